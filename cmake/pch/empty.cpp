// Gives the precompiled test headers a file to belong to.
