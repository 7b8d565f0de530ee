#include "ui/AboutUnit.h"

namespace vopra {

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(520, 155);
    OnCreate = [this](QObject* Sender) { FormCreate(Sender); };
}

void TAboutForm::FormCreate(QObject* /*Sender*/) {}

} // namespace vopra
