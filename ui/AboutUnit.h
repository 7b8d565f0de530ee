#pragma once
// The About window.
//
//   layout      AboutUnit.ui (positions at 96 dpi, glyphs); fonts are set in code
//   creation    FormCreate: the version from the executable's own file, the picture from
//               "ZozivEduvodiriz.ico" beside the executable, both once for the whole run
//   showing     ShowModal from the main window; the first showing centres it over the main
//               window, later ones keep its place; closing only hides it

#include "platform/widgets/Application.h"

#include <memory>

namespace Ui {
class TAboutForm;
}

namespace vopra {

class TAboutForm : public TForm {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

    void FormCreate(QObject* Sender);
    void Button1Click(QObject* Sender);

    // The executable's fixed file version, "1.0.0.3". Raises EOSError when it cannot be read.
    QString GetAppVersionString();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CentreOverMainForm();

    std::unique_ptr<Ui::TAboutForm> ui;
    // Centring over the main window is for the first showing only.
    bool placed_ = false;
};

extern TAboutForm* AboutForm;

} // namespace vopra
