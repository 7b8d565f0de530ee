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

namespace {

// Each set only where it changes: a field's tip is set again at every refresh, and each setting
// sends the widget an event, a screen reader a description changed.
void ShowTip(QWidget* widget, const QString& tip, const QString& description)
{
    if (widget->toolTip() != tip)
        widget->setToolTip(tip);
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

} // namespace

void SetPlainToolTip(QWidget* widget, const QString& text)
{
    const QString tip = PlainToolTip(text);
    ShowTip(widget, tip, tip == text ? QString() : text);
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

// How `text` stands in the field's line, as QLineEdit measures it.
struct TFit {
    // All of it in sight at once: no wider than the line, the cursor included.
    bool Fits;
    // Placed by the field's alignment, which QLineEdit does only with room for the overhangs of
    // the font's widest glyphs too; otherwise it scrolls to the cursor.
    bool Aligned;
};

TFit FitOf(const QLineEdit* field, const QString& text)
{
    const QFontMetrics metrics(field->font());
    const int width = LineWidth(field);
    const int needed = qRound(QFontMetricsF(field->font()).horizontalAdvance(text)) + 1;
    const int overhangs = std::max(0, -metrics.minLeftBearing()) + std::max(0, -metrics.minRightBearing());
    return {needed <= width, needed + overhangs <= width};
}

// What a field was last given to show, measured again whenever its room or its font changes:
// before a window's layout has run, a field has not yet the width it is shown at.
class TFieldText : public QObject {
public:
    explicit TFieldText(QLineEdit* field) : QObject(field), ownTip(field->toolTip()), field_(field)
    {
        field->installEventFilter(this);
    }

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

    // The tooltip the field had before it was first shown a text here.
    const QString ownTip;
    QString text;
    QString tip;

    // The tooltip and accessible description for the room the field has now; where `placeCursor`,
    // the beginning in sight where the text would scroll, and the cursor back where setText left
    // it once the text has room again.
    void Measure(bool placeCursor)
    {
        // Only a field on screen has its width, and shows its tip: a hidden one is measured as
        // it shows (a window sets its fields before it first shows, and again before each show).
        if (!field_->isVisible())
            return;
        const QString shown = field_->text();
        const TFit fit = FitOf(field_, shown);
        if (placeCursor) {
            if (!fit.Aligned) {
                field_->setCursorPosition(0);
                movedToStart_ = true;
            } else if (movedToStart_ && field_->cursorPosition() == 0) {
                field_->setCursorPosition(static_cast<int>(shown.size()));
                movedToStart_ = false;
            }
        }
        if (fit.Fits) {
            SetPlainToolTip(field_, tip);
            return;
        }
        const QString whole = tip.isEmpty() ? shown : shown + u'\n' + tip;
        ShowTip(field_, PlainToolTip(whole), whole);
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
    ShowFieldText(field, text, TFieldText::Of(field)->ownTip);
}

void ShowFieldTip(QLineEdit* field, const QString& tip)
{
    TFieldText* shown = TFieldText::Of(field);
    shown->tip = tip;
    shown->Measure(false);
}

} // namespace vopra
