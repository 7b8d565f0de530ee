#include "platform/widgets/Labels.h"

#include <QLabel>

namespace vopra {

void AutoSizeLabels(QWidget* root)
{
    for (QLabel* label : root->findChildren<QLabel*>()) {
        const int width = label->fontMetrics().horizontalAdvance(label->text());
        QRect r = label->geometry();
        if (label->alignment() & Qt::AlignRight)
            r.setLeft(r.right() + 1 - width);
        else
            r.setWidth(width);
        label->setGeometry(r);
    }
}

} // namespace vopra
