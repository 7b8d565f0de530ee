#pragma once

#include "platform/widgets/Application.h"

namespace vopra {

class TAboutForm : public TForm {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    void FormCreate(QObject* Sender);
};

extern TAboutForm* AboutForm;

} // namespace vopra
