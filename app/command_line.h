#pragma once

// What tervalo answers without opening its window: --help and --version,
// as GNU programs do, before any display is needed.

#include <optional>

// The exit status when the arguments ask for the help or the version (either
// printed on standard output), else nothing: the window is to be opened, and
// Qt takes the arguments. The first of --help and --version before a "--"
// counts.
std::optional<int> answerWithoutWindow(int argc, char** argv);
