#include "platform/widgets/Labels.h"

#include "platform/Isolate.h"
#include "platform/widgets/PlainText.h"

#include <QFontMetrics>
#include <QLabel>

namespace vopra {

void AutoSizeLabel(QLabel* label)
{
    // The size hint, not the text's advance: a glyph may reach past its advance by a pixel.
    const int width = label->sizeHint().width();
    QRect r = label->geometry();
    if (label->alignment() & Qt::AlignRight)
        r.setLeft(r.right() + 1 - width);
    else
        r.setWidth(width);
    label->setGeometry(r);
}

bool ShowCaptionWithin(QLabel* label, const QString& head, const QString& tail, int leftmost)
{
    const int right = label->geometry().right();
    // Cut as the plain text it is, then isolated as a whole, its ellipsis too.
    const auto shown = [label](const QString& text) {
        return label->buddy() ? MnemonicFree(Isolated(text)) : Isolated(text);
    };
    label->setText(shown(head) + tail);
    AutoSizeLabel(label);
    const QFontMetrics metrics = label->fontMetrics();
    bool cut = false;
    // The size hint may reach a pixel or two past the text's advance: a few tries at most.
    for (int room = right + 1 - leftmost - metrics.horizontalAdvance(tail); label->x() < leftmost && room > 0;
         room -= 2) {
        label->setText(shown(metrics.elidedText(head, Qt::ElideRight, room)) + tail);
        AutoSizeLabel(label);
        cut = true;
    }
    return cut;
}

void AutoSizeLabels(QWidget* root)
{
    for (QLabel* label : root->findChildren<QLabel*>())
        AutoSizeLabel(label);
}

} // namespace vopra
