// The main block: the application object, the main window, the About window, the loop.

#include "platform/widgets/Application.h"
#include "ui/AboutUnit.h"
#include "ui/MainUnit.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication qtApplication(argc, argv);
    using namespace vopra;
    return RunMainBlock([] {
        Application->Initialize();
        Application->MainFormOnTaskBar = true;
        Application->CreateForm(MainForm);
        Application->CreateForm(AboutForm);
        Application->Run();
    });
}
