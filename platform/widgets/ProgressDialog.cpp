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
    dialog_.setMinimumDuration(MinimumDuration);
    dialog_.setRange(0, Steps);
    // The clock starts here, before the work's first step.
    dialog_.setValue(0);
}

TProgressDialog::~TProgressDialog()
{
    dialog_.hide();
}

TProgress TProgressDialog::Part(int part, int parts)
{
    return [this, part, parts](qint64 done, qint64 total) {
        const qint64 share = total > 0 ? std::clamp(done, qint64{0}, total) * Steps / total : Steps;
        dialog_.setValue(static_cast<int>((part * Steps + share) / parts));
        return !dialog_.wasCanceled();
    };
}

} // namespace vopra
