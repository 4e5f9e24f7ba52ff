// The command-line face of the compiler for teachers and scripts: compile, check or run one
// file, or compile and test a folder of programs, with no window.
#pragma once

// Handles `--compilar FILE|FOLDER`, `--verificar FILE`, `--executar FILE [ARGS...]`,
// `--testar FOLDER --casos CASES`, `--help` and `--version` given as the first argument and
// returns the exit code: 0 compiled without errors (or help/version), 1 errors, 2 the file
// cannot be read, the compiler cannot start or the arguments are wrong; --executar returns the
// program's own code. Returns -1 for any other command line, which then starts the IDE. Must
// run before any QApplication exists.
int RunBatchMode(int argc, char *argv[]);
