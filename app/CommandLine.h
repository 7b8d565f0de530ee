#pragma once
// The command line. The program takes no arguments; --help and --version answer on standard
// output and end without needing a display, and anything else is a usage error. No option
// changes how the windows behave.

#include <optional>

namespace vopra {

// Answers the command line before any window exists. Returns the exit code when it answered:
// 0 after --help or --version, 2 after a usage error (the usage goes to standard error), 1 when
// the version cannot be read from the executable. Returns nothing for an empty command line,
// and the program starts.
std::optional<int> AnswerCommandLine(int& argc, char** argv);

} // namespace vopra
