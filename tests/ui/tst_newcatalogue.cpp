// The New Catalogue dialog: each kind of service asked in the words of the services' pages and
// the catalogue the Catalogue Editor then opens on, its [General] keys as Save writes them; an
// answer refused with its message, the dialog staying open on the field that holds it; what
// screen readers call each field.

#include "catalogue/CatalogueEdit.h"
#include "common/DecimalSettings.h"
#include "common/FileBytes.h"
#include "common/MainWindowFixture.h"
#include "common/ScratchDir.h"
#include "common/WindowTestMain.h"
#include "ui/CatalogueEditorUnit.h"
#include "ui/MainUnit.h"
#include "ui/NewCatalogueDialog.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace vopra;

using TTyped = QList<std::pair<QString, QString>>; // field's objectName, text

// Drives the dialog through mnemonics and typed keys, and checks what comes of it: catalogue
// bytes, refusal messages or accessible names. A data row names a kind, which ChooseKind selects,
// and a list of texts, which Type enters; the kind goes first, since it decides which fields are
// visible. Accepted answers run through Ctrl+N into the editor, where a timer answers the modal
// dialog; refused ones use a dialog the test shows itself. The main window is started and stopped
// again around each data row. The two declarations let QTest::addColumn and QFETCH carry a row's
// list and kind.
Q_DECLARE_METATYPE(TTyped)
Q_DECLARE_METATYPE(vopra::TServiceKind)

class TestNewCatalogue : public MainWindowFixture {
    Q_OBJECT

    TScratchDir dir_;

    // Types each text over its field's, key by key.
    static void Type(QDialog* dialog, const TTyped& typed)
    {
        for (const auto& [name, text] : typed) {
            auto* field = dialog->findChild<QLineEdit*>(name);
            // A missing field ends Type alone, with the test marked as failed; the caller still
            // goes on to its next statement.
            QVERIFY2(field, qPrintable(name));
            field->setFocus();
            field->selectAll();
            // Clears whatever the field held, so the typed text replaces an earlier answer instead
            // of being added to it.
            QTest::keyClick(field, Qt::Key_Delete);
            for (const QChar c : text) {
                // keyClick takes a plain char, so a character beyond ASCII, such as the euro sign
                // U+20AC, is sent as a key event that carries it as text. The loop goes by UTF-16
                // units: a character outside the basic plane would arrive as two events.
                if (c.unicode() < 0x80)
                    QTest::keyClick(field, c.toLatin1());
                else
                    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }
    // The kind's button chosen by its mnemonic, as the keyboard chooses it; whether it is chosen
    // once its click has come.
    static bool ChooseKind(QDialog* dialog, TServiceKind kind)
    {
        // The branches must give the same pair type, here a C string and a Qt::Key. A kind that is
        // neither of the first two falls through to the remainder share.
        const auto [name, mnemonic] =
            kind == TServiceKind::StoreShare          ? std::pair{"StoreShareButton", Qt::Key_S}
            : kind == TServiceKind::WholesaleDiscount ? std::pair{"WholesaleDiscountButton", Qt::Key_W}
                                                      : std::pair{"RemainderShareButton", Qt::Key_R};
        auto* button = dialog->findChild<QRadioButton*>(QString::fromLatin1(name));
        // The key goes to the dialog's own focus widget, so the dialog must be showing with a
        // focused child before this is called.
        QTest::keyClick(dialog->focusWidget(), mnemonic, Qt::AltModifier);
        // A mnemonic presses a button with an animated click, so the check mark comes a moment
        // later. The wait runs the event loop until then and gives up after 2000 ms with false.
        return QTest::qWaitFor([button] { return button->isChecked(); }, 2000);
    }

private Q_SLOTS:
    // When this check fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(dir_.Entered()); }
    void init()
    {
        // The point becomes the decimal separator before the window starts; the price hint 9.99
        // checked further down depends on it.
        ResetProgram(Settings(u'.'));
        QVERIFY(Start(dir_.Place(QStringLiteral("main.ini"), "[General]\nBookCount=0\n")));
    }
    void cleanup() { Stop(); }

    // Ctrl+N, the kind, its answers, Enter: the editor opens on a new catalogue of those terms.
    void eachKindMakesItsTerms_data()
    {
        QTest::addColumn<TServiceKind>("kind");
        QTest::addColumn<TTyped>("typed");
        // The whole saved file is compared, so a row also fixes the order of the keys and which
        // are left out: a service, currency or tax not given has no key.
        QTest::addColumn<QByteArray>("document");

        // The store's share is what the author is paid on, so the rate written is its complement:
        // 50 % below 9.99 gives 1 - 0.5 = 0.5. The share above that price is left untouched and
        // yields 0.4, as 60 % would.
        QTest::newRow("a store, with a lower share below a price")
            << TServiceKind::StoreShare
            << TTyped{{"LowPercentEdit", "50"},
                      {"LowPriceEdit", "9.99"},
                      {"ServiceEdit", "Marrowby Book Store"}}
            << QByteArray("[General]\nBookCount=0\nService=Marrowby Book Store\nDistributionRate=0.4\n"
                          "LowPriceBelow=9.99\nLowPriceDistributionRate=0.5\nAuthorShare=1\n");
        // 62.5 % becomes 1 - 0.625 = 0.375 and 45 % becomes 0.55. The price typed as 9,99 is
        // written with a point, although the point is the separator in force.
        QTest::newRow("a store's share with a decimal, a tax, a price with a comma")
            << TServiceKind::StoreShare
            << TTyped{{"StorePercentEdit", "62.5 %"},
                      {"LowPercentEdit", "45"},
                      {"LowPriceEdit", "9,99"},
                      {"SalesTaxEdit", "7"}}
            << QByteArray(
                   "[General]\nBookCount=0\nSalesTax=0.07\nDistributionRate=0.375\nLowPriceBelow=9.99\n"
                   "LowPriceDistributionRate=0.55\nAuthorShare=1\n");
        // A discount is written as the rate itself, not as its complement: the untouched field
        // yields 0.55, as 55 % would. The euro sign takes the non-ASCII branch of Type.
        QTest::newRow("a wholesale discount in euros")
            << TServiceKind::WholesaleDiscount
            << TTyped{{"ServiceEdit", "Quenlow Wholesale"}, {"CurrencyEdit", "\u20ac"}}
            << QByteArray("[General]\nBookCount=0\nService=Quenlow Wholesale\nCurrency=\u20ac\n"
                          "DistributionRate=0.55\nAuthorShare=1\n");
        // Both percentages are written directly, 40 as 0.4 and 85 as 0.85. This is the kind whose
        // AuthorShare can differ from the 1 in the rows above.
        QTest::newRow("a share of what remains")
            << TServiceKind::RemainderShare
            << TTyped{{"DistributionPercentEdit", "40"}, {"AuthorPercentEdit", "85"}}
            << QByteArray("[General]\nBookCount=0\nDistributionRate=0.4\nAuthorShare=0.85\n");
    }
    void eachKindMakesItsTerms()
    {
        QFETCH(TServiceKind, kind);
        QFETCH(TTyped, typed);
        QFETCH(QByteArray, document);
        // The dialog answered as it opens, instead of closed as any other box would be.
        closer_.reset();
        bool answered = false;
        QTimer answer;
        answer.setInterval(1);
        // The timer ticks inside the dialog's own event loop, which is how the test reaches a
        // dialog while the key press that opened it has yet to return.
        connect(&answer, &QTimer::timeout, &answer, [&] {
            auto* dialog = qobject_cast<TNewCatalogueDialog*>(QApplication::activeModalWidget());
            if (answered || !dialog || !dialog->isVisible())
                return;
            // Set before the answering begins, because ChooseKind runs the event loop: no further
            // tick may start a second round of typing.
            answered = true;
            if (!ChooseKind(dialog, kind)) {
                // Without this the modal dialog would stay open and the test would hang. Rejected,
                // it opens no editor, and the check for one fails below.
                dialog->reject();
                return;
            }
            Type(dialog, typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        // Must be running before Ctrl+N is sent, since nothing after that key press executes until
        // the dialog has closed.
        answer.start();
        QTest::keyClick(MainForm, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(answered);
        auto* editor = MainForm->findChild<TCatalogueEditorForm*>();
        QVERIFY(editor && editor->isVisible());
        // A new catalogue has no file name until it is saved.
        QCOMPARE(editor->FileName(), QString());
        // Any box from here on is one too many.
        closer_ = std::make_unique<ModalBoxCloser>();
        // Saved as it stands, where the test names.
        const QString file = dir_.filePath(QStringLiteral("new.ini"));
        // Stands in for the file dialog, which would otherwise wait for a user.
        editor->AskSaveFileName = [file](QWidget*, const QString&) { return file; };
        QVERIFY(editor->Save());
        QCOMPARE(editor->FileName(), file);
        QCOMPARE(ReadAll(file), document);
        QVERIFY(closer_->seen.isEmpty());
    }

    // An answer refused: its message, the dialog open on its field, its text selected to be typed
    // over; Cancel then opens nothing.
    void aBadAnswerIsRefused_data()
    {
        QTest::addColumn<TServiceKind>("kind");
        QTest::addColumn<TTyped>("typed");
        // The objectName of the field that must hold the focus after the refusal, which need not
        // be one that was typed in.
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("message");

        // 0 is refused and 100 allowed, the reverse of the discount below: as complements, both
        // ranges give a distribution rate from 0 up to but not including 1.
        QTest::newRow("a store that pays nothing")
            << TServiceKind::StoreShare << TTyped{{"StorePercentEdit", "0"}} << "StorePercentEdit"
            << "The store's share of the list price less printing must be a percentage above 0 and at most "
               "100, "
               "such as 60 or 62.5 %; \"0\" is not.";
        QTest::newRow("a discount of more than the price")
            << TServiceKind::WholesaleDiscount << TTyped{{"DiscountEdit", "120"}} << "DiscountEdit"
            << "The wholesale discount must be a percentage from 0 up to but not including 100, such as 55 "
               "or "
               "55 %; \"120\" is not.";
        // 45 passes, so the refusal must name the second field and put the focus there, not on the
        // first.
        QTest::newRow("a share that is no number, after a good one")
            << TServiceKind::RemainderShare
            << TTyped{{"DistributionPercentEdit", "45"}, {"AuthorPercentEdit", "eighty"}}
            << "AuthorPercentEdit"
            << "Your share of what remains after printing and distribution must be a percentage above 0 and "
               "at "
               "most 100, such as 60 or 62.5 %; \"eighty\" is not.";
        QTest::newRow("a tax of a whole price")
            << TServiceKind::WholesaleDiscount << TTyped{{"SalesTaxEdit", "100"}} << "SalesTaxEdit"
            << "The sales tax the price includes must be a percentage from 0 up to but not including 100, "
               "such as "
               "55 or 55 %; \"100\" is not.";
        // The focus goes to the empty price, not to the share that was typed. Its selected text
        // and its text are then both empty, so the selection check still holds.
        QTest::newRow("a lower share without its price")
            << TServiceKind::StoreShare << TTyped{{"LowPercentEdit", "50"}} << "LowPriceEdit"
            << "The price before any sales tax below which the store pays less must be given with the "
               "store's share below "
               "that "
               "price: a store that pays less below a price needs both the price and its share.";
        // The reader's rule between two keys, in the reader's words.
        QTest::newRow("more below the price than above it")
            << TServiceKind::StoreShare << TTyped{{"LowPercentEdit", "70"}, {"LowPriceEdit", "9.99"}}
            << "LowPercentEdit"
            << "The catalogue file Untitled.ini has LowPriceDistributionRate=0.3 in [General]: "
               "LowPriceDistributionRate must be a decimal fraction from the distribution rate 0.4 up to but "
               "not "
               "including 1.";
    }
    void aBadAnswerIsRefused()
    {
        QFETCH(TServiceKind, kind);
        QFETCH(TTyped, typed);
        QFETCH(QString, focused);
        QFETCH(QString, message);
        TNewCatalogueDialog dialog(MainForm);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(ChooseKind(&dialog, kind));
        Type(&dialog, typed);
        // Drops anything recorded so far, so that the count of one below belongs to the OK click.
        closer_->seen.clear();
        // The message box opens within this call, and closer_ records and closes it before the
        // click returns.
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text, message);
        QVERIFY(dialog.isVisible());
        auto* field = dialog.findChild<QLineEdit*>(focused);
        QCOMPARE(dialog.focusWidget(), field);
        QCOMPARE(field->selectedText(), field->text());
        dialog.reject();
        // Neither the refused OK nor the cancel may leave an editor under the main window.
        QVERIFY(!MainForm->findChild<TCatalogueEditorForm*>());
    }

    // Each field is spoken as the sentence it stands in; the kinds are reached by the keyboard.
    void theFieldsAreNamedByTheirSentences()
    {
        TNewCatalogueDialog dialog(MainForm);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QStringList names;
        for (const char* kind : {"StoreShareButton", "WholesaleDiscountButton", "RemainderShareButton"}) {
            auto* button = dialog.findChild<QRadioButton*>(QString::fromLatin1(kind));
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
            QVERIFY(button->isChecked());
            for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
                // Fields of the other kinds exist but are hidden, so they are skipped. The tax,
                // service and currency fields serve all three kinds and are listed three times: 6
                // + 4 + 5 names.
                if (field->isVisible())
                    names << QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name);
            }
        }
        QCOMPARE(names, (QStringList{"The store pays % of the list price less printing",
                                     "and % below a price before any sales tax",
                                     "below a price before any sales tax of",
                                     "The price includes a sales tax of %", "Service name", "Currency",
                                     "Wholesale discount %", "The price includes a sales tax of %",
                                     "Service name", "Currency", "Distribution takes % of the price",
                                     "You get % of what remains after printing and distribution",
                                     "The price includes a sales tax of %", "Service name", "Currency"}));
        // Every label by its name, a caption with the field its mnemonic reaches.
        QStringList labels;
        // Hidden labels are found too, so one pass covers the three kinds. A label without a
        // buddy, such as a suffix, ends in a bare ">".
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            QVERIFY2(!label->objectName().isEmpty(), qPrintable(label->text()));
            labels << label->objectName() + u'>'
                          + (label->buddy() ? label->buddy()->objectName() : QString());
        }
        // Sorting frees the comparison from the order in which the dialog creates its labels.
        labels.sort();
        QCOMPARE(labels,
                 (QStringList{
                     "AuthorPercentLabel>AuthorPercentEdit", "AuthorPercentSuffixLabel>",
                     "CurrencyLabel>CurrencyEdit", "DiscountLabel>DiscountEdit", "DiscountSuffixLabel>",
                     "DistributionPercentLabel>DistributionPercentEdit", "DistributionPercentSuffixLabel>",
                     "LowPercentLabel>LowPercentEdit", "LowPriceLabel>LowPriceEdit", "LowPriceSuffixLabel>",
                     "SalesTaxLabel>SalesTaxEdit", "SalesTaxSuffixLabel>", "ServiceLabel>ServiceEdit",
                     "StorePercentLabel>StorePercentEdit", "StorePercentSuffixLabel>"}));
        // The examples' hints, the price's with its decimal separator.
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("LowPriceEdit"))->placeholderText(),
                 QStringLiteral("9.99"));
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("LowPercentEdit"))->placeholderText(),
                 QStringLiteral("50"));
    }
};

VOPRA_WINDOW_TEST_MAIN(TestNewCatalogue)
#include "tst_newcatalogue.moc"
