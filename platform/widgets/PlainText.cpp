#include "platform/widgets/PlainText.h"

#include <QEvent>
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

// What a field was last given to show, measured again whenever its room or its font changes:
// before a window's layout has run, a field has not yet the width it is shown at.
class TFieldText : public QObject {
public:
    explicit TFieldText(QLineEdit* field) : QObject(field), field_(field) { field->installEventFilter(this); }

    static TFieldText* Of(QLineEdit* field)
    {
        for (QObject* child : field->children()) {
            if (auto* shown = dynamic_cast<TFieldText*>(child))
                return shown;
        }
        return new TFieldText(field);
    }

    // Shows `text` as the field's new text, the cursor where setText leaves it.
    void Show(const QString& shown)
    {
        field_->setText(shown);
        text = shown;
        movedToStart_ = false;
    }

    QString text;
    QString tip;

    // The tooltip and accessible description for the room the field has now; where `placeCursor`,
    // the beginning in sight where the text would scroll, and the cursor back where setText left
    // it once the text has room again.
    void Measure(bool placeCursor)
    {
        const QString shown = field_->text();
        // Only a field on screen has its width; a hidden one is measured again as it shows.
        if (placeCursor && field_->isVisible()) {
            if (!Aligned(field_, shown)) {
                field_->setCursorPosition(0);
                movedToStart_ = true;
            } else if (movedToStart_ && field_->cursorPosition() == 0) {
                field_->setCursorPosition(static_cast<int>(shown.size()));
                movedToStart_ = false;
            }
        }
        if (Fits(field_, shown)) {
            SetPlainToolTip(field_, tip);
            return;
        }
        const QString whole = tip.isEmpty() ? shown : shown + u'\n' + tip;
        field_->setToolTip(PlainToolTip(whole));
        field_->setAccessibleDescription(whole);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            // The cursor stays where the user put it, and with a text the user is typing.
            Measure(!field_->hasFocus() && field_->text() == text);
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* field_;
    bool movedToStart_ = false;
};

} // namespace

void ShowFieldText(QLineEdit* field, const QString& text, const QString& tip)
{
    TFieldText* shown = TFieldText::Of(field);
    shown->Show(text);
    shown->tip = tip;
    shown->Measure(true);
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
    TFieldText* shown = TFieldText::Of(field);
    shown->tip = tip;
    shown->Measure(false);
}

} // namespace vopra
