/*
 * Parses the arguments with a short-lived core application, before main constructs its
 * QApplication, and turns them into either an exit code or a catalogue file name. Usage errors are
 * settled first, then help, then version, and whatever is left lets the program start. An unset
 * ExitCode is what tells main to go on. All output passes through one helper that converts it to
 * the local encoding.
 */
#include "app/CommandLine.h"

#include "platform/Exceptions.h"
#include "platform/ExeInfo.h"
#include "platform/VersionInfo.h"
#include "ui/MainUnit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace vopra {
namespace {

void Write(std::FILE* stream, const QString& text)
{
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // for the whole call.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

TCommandLine AnswerCommandLine(int& argc, char** argv)
{
    if (argc <= 1)
        return {};

    // Only the usage line's program name needs an application object, and this one needs no
    // display.
    const QCoreApplication core(argc, argv);
    QCommandLineParser parser;
    const QString examples = ExampleCataloguesFolder();
    // Both values go into one arg call, so a "%2" inside the first path is not taken for a
    // placeholder.
    parser.setApplicationDescription(
        QStringLiteral("Vopra Calculator shows how the sale price of a printed book divides between "
                       "printing, distribution, the print service and the author.\n"
                       "Book formats are read from %1.\n"
                       "--catalogue reads them from another file, with the print service's terms it "
                       "states.%2")
            .arg(ChangeFileExt(ExeName(), QStringLiteral(".ini")),
                 examples.isEmpty() ? QString()
                                    : QStringLiteral("\nExample catalogues are in %1.").arg(examples)));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the program's version and end."));
    const QCommandLineOption catalogue(
        QStringLiteral("catalogue"),
        QStringLiteral(
            "Read the book formats and the service's terms from FILE instead; the program ends with "
            "exit code 1 when FILE is missing, cannot be read, is not a catalogue or states terms out of "
            "range."),
        QStringLiteral("FILE"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(catalogue);

    const QStringList arguments = QCoreApplication::arguments();
    QString error;
    // parse reports a failure instead of ending the process, which leaves the exit code to this
    // function. The first fault found is the one reported: "--catalogue= extra" complains about
    // "extra", not about the empty file name.
    if (!parser.parse(arguments))
        error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    else if (parser.isSet(catalogue) && parser.value(catalogue).isEmpty())
        error = QStringLiteral("Missing file name after '--catalogue'.");
    // Checked ahead of the options, so "--help extra" ends with 2 and not 0.
    if (!error.isEmpty()) {
        Write(stderr, QFileInfo(arguments.constFirst()).fileName() + QStringLiteral(": ") + error
                          + QStringLiteral("\n\n") + parser.helpText());
        return {2, {}};
    }

    if (parser.isSet(help)) {
        Write(stdout, parser.helpText());
        return {0, {}};
    }
    if (parser.isSet(version)) {
        // The text is complete before Write is called, so a failed read leaves standard output
        // empty.
        try {
            // The version block the About window reads.
            Write(stdout, QStringLiteral("Vopra Calculator ") + FileVersionText(ReadFileVersion(ExeName()))
                              + QStringLiteral("\n"));
        } catch (const Exception& e) {
            Write(stderr, e.Message + QStringLiteral("\n"));
            return {1, {}};
        }
        return {0, {}};
    }
    // The catalogue, or only "--": the program starts.
    return {std::nullopt, parser.value(catalogue)};
}

} // namespace vopra
