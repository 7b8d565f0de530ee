// A program on the application shell that ends in the way its argument names, printing what
// happens on the way: message boxes (closed at once), window destruction, the final clean-up.
//
//   normal        the main window is closed from inside the loop
//   halt-create   the main window's OnCreate halts with code 4
//   halt-loop     a handler run by the loop halts with code 3
//   ctor-throws   the second window's construction fails

#include "common/ModalBoxCloser.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/MessageBox.h"

#include <QApplication>

#include <cstdio>

using namespace vopra;

namespace {

QString scenario;

void Print(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Stands for the state a unit releases in its final clean-up.
struct UnitState {
    QList<QString> held{QStringLiteral("a"), QStringLiteral("b")};
    ~UnitState() { Print(QStringLiteral("finalized")); }
} unitState;

class TChildForm : public TForm {
public:
    explicit TChildForm(QWidget* parent) : TForm(parent)
    {
        static int count = 0;
        setObjectName(++count == 1 ? QStringLiteral("main") : QStringLiteral("about"));
        if (count == 2 && scenario == QLatin1String("ctor-throws"))
            throw EReadError(QStringLiteral("Error reading AboutForm.Image1.Picture"));
        OnCreate = [this](QObject*) {
            if (objectName() == QLatin1String("main") && scenario == QLatin1String("halt-create")) {
                MessageDlg(QStringLiteral("Configuration file x could not be found."), TMsgDlgType::mtError);
                Halt(4);
            }
        };
    }
    ~TChildForm() override { Print(QStringLiteral("destroy ") + objectName()); }

protected:
    void showEvent(QShowEvent* event) override
    {
        TForm::showEvent(event);
        Print(QStringLiteral("shown ") + objectName());
    }
};

TChildForm* MainWindow = nullptr;
TChildForm* OtherWindow = nullptr;

} // namespace

int main(int argc, char* argv[])
{
    QApplication qtApplication(argc, argv);
    scenario = QString::fromLocal8Bit(argc > 1 ? argv[1] : "normal");
    ModalBoxCloser closer;
    closer.onSeen = [](const SeenBox& box) {
        Print(QStringLiteral("box [") + box.title + QStringLiteral("] ") + box.text);
    };
    const int code = RunMainBlock([] {
        Application->MainFormOnTaskBar = true;
        Application->CreateForm(MainWindow);
        Application->CreateForm(OtherWindow);
        QTimer::singleShot(0, MainWindow, [] {
            Application->Dispatch(MainWindow, [] {
                if (scenario == QLatin1String("halt-loop"))
                    Halt(3);
                MainWindow->close();
            });
        });
        Application->Run();
        Print(QStringLiteral("run returned"));
    });
    Print(QStringLiteral("exit %1").arg(code));
    return code;
}
