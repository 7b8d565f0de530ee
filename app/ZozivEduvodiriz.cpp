// The main block: the command line, the application object, the main window, the About window,
// the loop.

#include "app/CommandLine.h"
#include "platform/widgets/Application.h"
#include "ui/AboutUnit.h"
#include "ui/MainUnit.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    using namespace vopra;
    const TCommandLine commandLine = AnswerCommandLine(argc, argv);
    if (commandLine.ExitCode)
        return *commandLine.ExitCode;
    QApplication qtApplication(argc, argv);
    // The desktop entry's ID: the Wayland app ID and the X11 desktop file hint, by which a shell
    // shows the entry's icon and name for the program's windows.
    QGuiApplication::setDesktopFileName(QStringLiteral(VOPRA_APP_ID));
    return EndBeforePlatformTeardown(RunMainBlock([&commandLine] {
        Application->Initialize();
        Application->MainFormOnTaskBar = true;
        Application->CreateForm(MainForm, commandLine.CatalogueFile);
        Application->CreateForm(AboutForm);
        Application->Run();
    }));
}
