#include "ui/AboutUnit.h"

#include "platform/ExeInfo.h"
#include "platform/VersionInfo.h"
#include "platform/widgets/BakedIcon.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/IconFile.h"
#include "platform/widgets/Labels.h"
#include "ui_AboutUnit.h"

#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace vopra {

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm(QWidget* parent) : TForm(parent), ui(std::make_unique<Ui::TAboutForm>())
{
    // The design font before the controls exist, so that each is laid out once, in that font.
    setFont(DesignFont(11));
    ui->setupUi(this);
    ui->Label1->setFont(DesignFont(13, true));
    // Set here rather than in the layout file, which would load each through the SVG engine.
    ui->SpeedButton1->setIcon(BakedIcon(QStringLiteral(":/icons/web.svg")));
    ui->SpeedButton2->setIcon(BakedIcon(QStringLiteral(":/icons/gplus.svg")));
    ui->SpeedButton3->setIcon(BakedIcon(QStringLiteral(":/icons/facebook.svg")));
    ui->SpeedButton4->setIcon(BakedIcon(QStringLiteral(":/icons/linkedin.svg")));
    ui->Button1->setIcon(BakedIcon(QStringLiteral(":/icons/check.svg")));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    // Image1 is a picture box, not a caption, so only the captions are sized.
    for (QLabel* label :
         {ui->Label1, ui->Label2, ui->LinkLabel1, ui->LinkLabel2, ui->LinkLabel3, ui->LinkLabel4})
        AutoSizeLabel(label);

    Bind(this, ui->Button1, &QPushButton::clicked, &TAboutForm::Button1Click);
    OnCreate = [this](QObject* Sender) { FormCreate(Sender); };

    ui->Button1->setFocus();
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::FormCreate(QObject* /*Sender*/)
{
    ui->Label1->setText(QStringLiteral("Vopra Calculator v") + GetAppVersionString());
    AutoSizeLabel(ui->Label1);
    // Beside the executable, like the catalogue: never from whatever folder the program was
    // started in.
    ui->Image1->setPixmap(QPixmap::fromImage(LoadIconFile(ChangeFileExt(ExeName(), QStringLiteral(".ico")))));
}

void TAboutForm::Button1Click(QObject* /*Sender*/)
{
    close();
}

QString TAboutForm::GetAppVersionString()
{
    return FileVersionText(ReadFileVersion(ExeName()));
}

void TAboutForm::showEvent(QShowEvent* event)
{
    if (!placed_) {
        CentreOverMainForm();
        placed_ = true;
    }
    TForm::showEvent(event);
}

void TAboutForm::CentreOverMainForm()
{
    const TForm* main = Application ? Application->MainForm() : nullptr;
    if (!main || main == this)
        return;
    const QRect mainOuter = main->frameGeometry();
    // Before its first showing this window has no frame yet; it will get the main window's.
    QSize outer = frameGeometry().size();
    if (outer == size())
        outer = size().grownBy(QMargins(
            main->geometry().left() - mainOuter.left(), main->geometry().top() - mainOuter.top(),
            mainOuter.right() - main->geometry().right(), mainOuter.bottom() - main->geometry().bottom()));
    int left = mainOuter.left() + (mainOuter.width() - outer.width()) / 2;
    int top = mainOuter.top() + (mainOuter.height() - outer.height()) / 2;
    if (const QScreen* screen = main->screen()) {
        const QRect area = screen->availableGeometry();
        left = std::max(left, area.left());
        top = std::max(top, area.top());
    }
    move(left, top);
}

} // namespace vopra
