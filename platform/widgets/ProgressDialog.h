#pragma once
// Long work behind Qt's progress dialog, modal to the whole application: the dialog shows once
// the work has gone on for MinimumDuration, and its Cancel stops the work at its next step (the
// report returns false). Work in several parts reports each part as its own share of the bar.

#include "platform/Progress.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QString>

namespace vopra {

class TProgressDialog {
public:
    // How long work goes on before the dialog shows, in milliseconds; tests set 0 to have it
    // show at the first step.
    static int MinimumDuration;

    TProgressDialog(QWidget* parent, const QString& label);
    ~TProgressDialog();
    TProgressDialog(const TProgressDialog&) = delete;
    TProgressDialog& operator=(const TProgressDialog&) = delete;

    // What part `part` of `parts` reports to; kept no longer than this dialog.
    TProgress Part(int part = 0, int parts = 1);

private:
    static constexpr int Steps = 1000;
    QProgressDialog dialog_;
    QElapsedTimer clock_;
    int seen_ = -1; // the bar's value as last reported
    bool started_ = false;
};

} // namespace vopra
