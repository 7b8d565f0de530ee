#include "platform/widgets/ProgressDialog.h"

#include <QLabel>

#include <algorithm>

namespace vopra {

int TProgressDialog::MinimumDuration = 500;

TProgressDialog::TProgressDialog(QWidget* parent, const QString& label) : dialog_(parent)
{
    dialog_.setObjectName(QStringLiteral("ProgressDialog"));
    dialog_.setWindowTitle(parent ? parent->window()->windowTitle() : QString());
    // Plain text: the label may name a file.
    auto* text = new QLabel(&dialog_);
    text->setTextFormat(Qt::PlainText);
    dialog_.setLabel(text);
    dialog_.setLabelText(label);
    dialog_.setWindowModality(Qt::ApplicationModal);
    // Shown until the work is over, whichever part reaches the end of the bar.
    dialog_.setAutoReset(false);
    dialog_.setAutoClose(false);
    // Shown by the time the work has taken, not by Qt's estimate from its first steps, which
    // parts of uneven pace mislead: a file's bytes come from the system's cache in a blink, its
    // lines are then indexed far more slowly.
    dialog_.setMinimumDuration(0);
    dialog_.setRange(0, Steps);
    clock_.start();
}

TProgressDialog::~TProgressDialog()
{
    dialog_.hide();
}

TProgress TProgressDialog::Part(int part, int parts)
{
    return [this, part, parts](qint64 done, qint64 total) {
        if (dialog_.wasCanceled())
            return false;
        const qint64 share = total > 0 ? std::clamp(done, qint64{0}, total) * Steps / total : Steps;
        const int value = static_cast<int>((part * Steps + share) / parts);
        if (value == seen_)
            return true;
        seen_ = value;
        // The clock read only when the bar would move.
        if (!dialog_.isVisible() && clock_.elapsed() < MinimumDuration)
            return true;
        if (!started_) {
            // Where QProgressDialog's own clock starts: the next value shows it.
            dialog_.setValue(0);
            started_ = true;
        }
        // Shown, the dialog runs the event loop here, where Cancel is pressed.
        dialog_.setValue(value);
        return !dialog_.wasCanceled();
    };
}

} // namespace vopra
