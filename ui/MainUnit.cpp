#include "ui/MainUnit.h"

namespace vopra {

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Vopra Calculator"));
    setFixedSize(507, 341);
    OnCreate = [this](QObject* Sender) { FormCreate(Sender); };
}

void TMainForm::FormCreate(QObject* /*Sender*/) {}

} // namespace vopra
