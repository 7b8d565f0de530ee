#pragma once

#include "platform/widgets/Application.h"

namespace vopra {

class TMainForm : public TForm {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    void FormCreate(QObject* Sender);
};

extern TMainForm* MainForm;

} // namespace vopra
