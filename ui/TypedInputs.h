#pragma once
// What the windows beside the main window share of their fields: a field's caption, the figures
// shown and their changes spoken, and the fields typed in whose text is not yet taken as their
// value.
//
// A field takes its text on Enter and as it is left after typing. A button's mnemonic (Alt+U)
// clicks it without moving the focus, so the field being typed in is not left: a button that acts
// on the inputs takes what was typed first (TakeTyped).

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QWidget;

namespace vopra {

// The caption a field is read and copied with: its accessible name, which its window's layout
// gives as the text of its label without the mnemonic.
QString CaptionOf(const QLineEdit* edit);

// Shows `texts` in `figures`, one each, from their start; while `window` is active, a screen reader
// is told the figures that changed and show a value, each with its caption.
void ShowFigures(QWidget* window, const QList<QLineEdit*>& figures, const QStringList& texts);

class TTypedInputs : public QObject {
public:
    // Watches `edits` for typing; `take` takes one's text as its value, raising the program's
    // exception for a text it cannot take. Each take is entered through Application->Dispatch
    // where the toolkit calls it (leaving the field). To be destroyed before the fields, which
    // lose the focus as they are destroyed.
    TTypedInputs(const QList<QLineEdit*>& edits, std::function<void(QLineEdit*)> take);

    // Whether `edit` was typed in since its text was last taken.
    bool Typed(const QLineEdit* edit) const { return typed_.contains(edit); }
    // `edit`'s text is being taken, or set by the window: it is no longer typed.
    void Taken(const QLineEdit* edit) { typed_.removeAll(edit); }
    void Clear() { typed_.clear(); }
    // Takes every field typed in, in the order given; the first that cannot be taken stops it
    // with its exception.
    void TakeTyped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QLineEdit*> edits_;
    QList<const QLineEdit*> typed_;
    std::function<void(QLineEdit*)> take_;
};

} // namespace vopra
