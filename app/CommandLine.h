#pragma once
// The command line. --help and --version answer on standard output and end without needing a
// display; --catalogue FILE starts the program with that catalogue instead of the one beside
// the executable; anything else is a usage error. No other option changes how the windows
// behave.

#include <QString>

#include <optional>

namespace vopra {

struct TCommandLine {
    // Set when the command line was answered and the program ends with this code: 0 after --help
    // or --version, 2 after a usage error (the usage goes to standard error, also for --catalogue
    // without a file), 1 when the version cannot be read from the executable.
    std::optional<int> ExitCode;
    // The file --catalogue names, as given; empty without the option.
    QString CatalogueFile;
};

// Answers the command line before any window exists.
TCommandLine AnswerCommandLine(int& argc, char** argv);

} // namespace vopra
