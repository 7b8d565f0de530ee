#include "platform/widgets/Labels.h"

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

void AutoSizeLabels(QWidget* root)
{
    for (QLabel* label : root->findChildren<QLabel*>())
        AutoSizeLabel(label);
}

} // namespace vopra
