#include "platform/widgets/PlainText.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>

#include <algorithm>

namespace vopra {

QString PlainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

void SetPlainToolTip(QWidget* widget, const QString& text)
{
    const QString tip = PlainToolTip(text);
    widget->setToolTip(tip);
    widget->setAccessibleDescription(tip == text ? QString() : text);
}

QString MnemonicFree(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

void ShowLabelsAsPlainText(QWidget* root)
{
    if (auto* label = qobject_cast<QLabel*>(root))
        label->setTextFormat(Qt::PlainText);
    for (QLabel* label : root->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
}

namespace {

// The width QLineEdit lays the text out in: the contents less the text margins and two pixels a
// side.
int LineWidth(const QLineEdit* field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->contentsRect();
    option.lineWidth =
        field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (field->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    constexpr int HorizontalMargin = 2;
    return field->style()
               ->subElementRect(QStyle::SE_LineEditContents, &option, field)
               .marginsRemoved(field->textMargins())
               .width()
           - 2 * HorizontalMargin;
}

// Whether QLineEdit places `text` by the field's alignment, as it measures it: with the cursor
// and the overhangs of the font's widest glyphs. Otherwise it scrolls to the cursor.
bool Aligned(const QLineEdit* field, const QString& text)
{
    const QFontMetrics metrics(field->font());
    const int overhangs = std::max(0, -metrics.minLeftBearing()) + std::max(0, -metrics.minRightBearing());
    return qRound(QFontMetricsF(field->font()).horizontalAdvance(text)) + 1 + overhangs <= LineWidth(field);
}

// Whether all of `text` is in sight at once: it is no wider than the line, the cursor included.
bool Fits(const QLineEdit* field, const QString& text)
{
    return qRound(QFontMetricsF(field->font()).horizontalAdvance(text)) + 1 <= LineWidth(field);
}

} // namespace

void ShowFieldText(QLineEdit* field, const QString& text, const QString& tip)
{
    field->setText(text);
    // Where QLineEdit would scroll, it scrolls to the beginning.
    if (!Aligned(field, text))
        field->setCursorPosition(0);
    ShowFieldTip(field, tip);
}

void ShowFieldText(QLineEdit* field, const QString& text)
{
    static constexpr char OwnTip[] = "vopraOwnToolTip";
    if (!field->property(OwnTip).isValid())
        field->setProperty(OwnTip, field->toolTip());
    ShowFieldText(field, text, field->property(OwnTip).toString());
}

void ShowFieldTip(QLineEdit* field, const QString& tip)
{
    const QString text = field->text();
    const bool fits = Fits(field, text);
    if (fits) {
        SetPlainToolTip(field, tip);
        return;
    }
    const QString whole = tip.isEmpty() ? text : text + u'\n' + tip;
    field->setToolTip(PlainToolTip(whole));
    field->setAccessibleDescription(whole);
}

} // namespace vopra
