// The compiler feature: the Projeto menu, the Compilação toolbar, the project window's compile
// buttons, the message list window.
#pragma once

struct TFeature;

const TFeature &CompilerFeature();
