// The Author Copies window: it follows the main window's format, page count, price and
// catalogue; its inputs are taken on Enter or on leaving the field, an invalid text reported
// and the last value kept; Copy puts captions and amounts on the clipboard. Each test writes
// the catalogues it reads.

#include "common/DecimalSettings.h"
#include "common/MainWindowFixture.h"
#include "common/ScratchDir.h"
#include "common/WindowSystem.h"
#include "common/WindowTestMain.h"
#include "platform/FormatSettings.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/SpinEdit.h"
#include "pricing/PriceSplit.h"
#include "ui/AboutUnit.h"
#include "ui/AuthorCopiesUnit.h"
#include "ui/MainUnit.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace vopra;

namespace {

// Two formats whose base price covers 100 pages, and one more page costs 0.012 or 0.02. The
// second one's "%2" is text, no marker for the page count.
const QByteArray PlainCatalogue =
    "[General]\nBookCount=2\n"
    "[Book0]\nQuality=Standard\nStyle=Paperback\nBasePrice=4.5\nPricePerPage=0.012\n"
    "[Book1]\nQuality=Premium\nStyle=Hard %2 cover\nBasePrice=8.25\nPricePerPage=0.02\n";

// The same formats in euros after the amount with 7 % tax.
const QByteArray EuroCatalogue = "[General]\nBookCount=2\nCurrency=€\nCurrencyAfter=1\nSalesTax=0.07\n"
                                 "[Book0]\nQuality=Standard\nBasePrice=4.5\nPricePerPage=0.012\n"
                                 "[Book1]\nQuality=Premium\nBasePrice=8.25\nPricePerPage=0.02\n";

} // namespace

class TestAuthorCopiesForm : public MainWindowFixture {
    Q_OBJECT

    TAuthorCopiesForm* Copies() { return Window<TAuthorCopiesForm>(); }
    QString Figure(const char* name) { return Text(name, Copies()); }
    bool Open() { return OpenWindow<TAuthorCopiesForm>(Qt::Key_F4); }
    // Types `text` over the field's text, then leaves it with `leave` (Enter or Tab).
    void Type(QWidget* window, const char* field, const QString& text, Qt::Key leave = Qt::Key_Return)
    {
        QLineEdit* edit = Control(field, window);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, leave);
    }
    void TypePriceInMainWindow(const QString& text)
    {
        QVERIFY(ActivateWindow(MainForm));
        TypePrice(text);
    }

    TScratchDir dir_;

private Q_SLOTS:
    void init() { ResetProgram(Settings(u'.')); }
    void cleanup() { Stop(); }

    void theWindowFollowsTheMainWindow()
    {
        QVERIFY(Start(dir_.Place(QStringLiteral("plain.ini"), PlainCatalogue)));
        QVERIFY(Open());
        QCOMPARE(Copies()->windowTitle(), QStringLiteral("Author Copies"));
        QCOMPARE(Figure("CopiesEdit"), QStringLiteral("50"));
        // The first format at 100 pages, and the hand-sale price following the Book Price.
        QCOMPARE(Figure("PrintCostEdit"), QStringLiteral("$04.50"));
        QCOMPARE(Figure("OrderCostEdit"), QStringLiteral("$225.00"));
        QCOMPARE(Figure("HandSaleEdit"), QStringLiteral("$05.99"));
        QCOMPARE(Control<QLabel>("InputsLabel", Copies())->text(),
                 QStringLiteral("Standard, Paperback at 100 pages and a Book Price of $05.99"));

        // The next format, 250 pages and a price of 19.99: 8.25 + 150 × 0.02 = 11.25 a copy; at
        // 19.99 half goes to distribution, 0.8 × (9.995 - 11.25) = -1.004, so -1.00 a copy in
        // stores.
        QTest::mouseClick(Control<QPushButton>("Button2"), Qt::LeftButton);
        auto* pages = Control<TSpinEdit>("SpinEdit1");
        pages->setFocus();
        pages->selectAll();
        QTest::keyClicks(pages, QStringLiteral("250"));
        TypePriceInMainWindow(QStringLiteral("19.99"));
        QCOMPARE(Figure("PrintCostEdit"), QStringLiteral("$11.25"));
        QCOMPARE(Figure("OrderCostEdit"), QStringLiteral("$562.50"));
        QCOMPARE(Figure("HandSaleEdit"), QStringLiteral("$19.99"));
        QCOMPARE(Figure("KeptPerSaleEdit"), QStringLiteral("$19.99"));
        QCOMPARE(Figure("ThroughStoresEdit"), QStringLiteral("-$50.00"));
        QCOMPARE(Control<QLabel>("InputsLabel", Copies())->text(),
                 QStringLiteral("Premium, Hard %2 cover at 250 pages and a Book Price of $19.99"));

        // Enter in the hand-sale price without typing takes nothing: it follows the Book Price on.
        QVERIFY(ActivateWindow(Copies()));
        Control("HandSaleEdit", Copies())->setFocus();
        QTest::keyClick(Control("HandSaleEdit", Copies()), Qt::Key_Return);
        TypePriceInMainWindow(QStringLiteral("21.99"));
        QCOMPARE(Figure("HandSaleEdit"), QStringLiteral("$21.99"));

        // A hand-sale price typed stays when the Book Price changes.
        QVERIFY(ActivateWindow(Copies()));
        Type(Copies(), "HandSaleEdit", QStringLiteral("15"));
        TypePriceInMainWindow(QStringLiteral("24.99"));
        QCOMPARE(Figure("HandSaleEdit"), QStringLiteral("$15.00"));
        QCOMPARE(Figure("KeptPerSaleEdit"), QStringLiteral("$15.00"));
        QVERIFY(Control("TaxPerSaleEdit", Copies())->isHidden());

        // Another catalogue: its currency, its tax; the inputs keep their cents. The tax in 15.00
        // at 7 % is 0.98, so 14.02 is kept.
        MainForm->AskCatalogueFileName = [this](QWidget*) {
            return dir_.Place(QStringLiteral("euro.ini"), EuroCatalogue);
        };
        MainForm->OpenCatalogueClick(nullptr);
        QCOMPARE(Figure("HandSaleEdit"), QStringLiteral("15.00 €"));
        QCOMPARE(Figure("PrintCostEdit"), QStringLiteral("06.30 €"));
        QCOMPARE(Figure("TaxPerSaleEdit"), QStringLiteral("00.98 €"));
        QVERIFY(!Control("TaxPerSaleEdit", Copies())->isHidden());
        QCOMPARE(Figure("KeptPerSaleEdit"), QStringLiteral("14.02 €"));
        QVERIFY(closer_->seen.isEmpty());

        // Closed and opened again, the window keeps what was typed.
        QVERIFY(ActivateWindow(Copies()));
        QTest::keyClick(Copies()->focusWidget(), Qt::Key_Escape);
        QVERIFY(!Copies()->isVisible());
        QVERIFY(ActivateWindow(MainForm));
        QVERIFY(Open());
        QCOMPARE(MainForm->findChildren<TAuthorCopiesForm*>().size(), 1);
        QCOMPARE(Figure("HandSaleEdit"), QStringLiteral("15.00 €"));
    }

    // A text a field cannot take is reported with what it allows; the field shows its last value
    // again and nothing changes, whether it is left with Enter or with Tab.
    void anInvalidInputKeepsTheLastValue_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("leave");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kept");
        QTest::newRow("copies, Enter")
            << QByteArray("CopiesEdit") << "0" << int(Qt::Key_Return)
            << "'0' cannot be taken: Copies must be a whole number from 1 to 1000000."
            << "50";
        QTest::newRow("shipping, Tab")
            << QByteArray("ShippingEdit") << "-5" << int(Qt::Key_Tab)
            << "'-5' cannot be taken: Shipping per Order must be an amount from $00.00 to $1000000000.00."
            << "$00.00";
        QTest::newRow("hand-sale, Enter")
            << QByteArray("HandSaleEdit") << "lots" << int(Qt::Key_Return)
            << "'lots' cannot be taken: Hand-sale Price must be an amount from $00.00 to $1000000000.00."
            << "$05.99";
        QTest::newRow("fee rate, Tab")
            << QByteArray("FeeRateEdit") << "101" << int(Qt::Key_Tab)
            << "'101' cannot be taken: Fee Rate must be a percentage from 0 to 100 with at most two decimals."
            << "0 %";
        QTest::newRow("fee per sale, Enter")
            << QByteArray("FeePerSaleEdit") << "1e10" << int(Qt::Key_Return)
            << "'1e10' cannot be taken: Fee per Sale must be an amount from $00.00 to $1000000000.00."
            << "$00.00";
    }
    void anInvalidInputKeepsTheLastValue()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, text);
        QFETCH(int, leave);
        QFETCH(QString, message);
        QFETCH(QString, kept);
        QVERIFY(Start(dir_.Place(QStringLiteral("plain.ini"), PlainCatalogue)));
        QVERIFY(Open());
        const TAuthorCopiesInputs before = Copies()->Inputs();
        const QString order = Figure("OrderCostEdit");
        const QString kept_ = Figure("KeptPerSaleEdit");
        Type(Copies(), field.constData(), text, static_cast<Qt::Key>(leave));
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text, message);
        QCOMPARE(Figure(field.constData()), kept);
        const TAuthorCopiesInputs after = Copies()->Inputs();
        QCOMPARE(after.Copies, before.Copies);
        QCOMPARE(after.ShippingCents, before.ShippingCents);
        QCOMPARE(after.HandSaleCents, before.HandSaleCents);
        QCOMPARE(after.FeeRateHundredths, before.FeeRateHundredths);
        QCOMPARE(after.FeePerSaleCents, before.FeePerSaleCents);
        QCOMPARE(Figure("OrderCostEdit"), order);
        QCOMPARE(Figure("KeptPerSaleEdit"), kept_);
    }

    // The order of the fair stall, typed field after field and each left with Tab.
    void copyPutsCaptionsAndAmountsOnTheClipboard()
    {
        SKIP_WHERE_THE_CLIPBOARD_NEEDS_A_SEAT();
        QVERIFY(Start(dir_.Place(QStringLiteral("plain.ini"), PlainCatalogue)));
        QVERIFY(Open());
        Type(Copies(), "CopiesEdit", QStringLiteral("50"), Qt::Key_Tab);
        Type(Copies(), "ShippingEdit", QStringLiteral("12"), Qt::Key_Tab);
        Type(Copies(), "HandSaleEdit", QStringLiteral("15"), Qt::Key_Tab);
        Type(Copies(), "FeeRateEdit", QStringLiteral("2.9"), Qt::Key_Tab);
        Type(Copies(), "FeePerSaleEdit", QStringLiteral("0.30"), Qt::Key_Tab);
        QVERIFY(closer_->seen.isEmpty());
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(Control<QPushButton>("CopyButton", Copies()), Qt::LeftButton);
        // 50 × 4.50 + 12.00 = 237.00; 15.00 × 2.9 % = 0.435, 0.44 + 0.30 in fees; 237.00 / 14.26
        // = 16.6, 17 sales; at the Book Price of 5.99, 0.8 × (2.995 - 4.50) = -1.204 a copy in
        // stores.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Copies\t50\nShipping per Order\t$12.00\nHand-sale Price\t$15.00\n"
                                "Fee Rate\t2.9 %\nFee per Sale\t$00.30\n"
                                "Print Cost per Copy\t$04.50\nOrder Cost\t$237.00\nCost per Copy\t$04.74\n"
                                "Fees per Sale\t$00.74\nKept per Sale\t$14.26\nProfit per Copy\t$09.52\n"
                                "Profit on the Order\t$476.00\nCopies to Cover the Order\t17\n"
                                "Through Stores\t-$60.00\n"));

        // Copy reached by its mnemonic, which leaves the focus in the field typed in, takes its
        // text first: 60 × 4.50 + 12.00 = 282.00, 4.70 a copy.
        QLineEdit* copies = Control("CopiesEdit", Copies());
        copies->setFocus();
        copies->selectAll();
        QTest::keyClicks(copies, QStringLiteral("60"));
        QSignalSpy clicked(Control<QPushButton>("CopyButton", Copies()), &QPushButton::clicked);
        QTest::keyClick(copies, Qt::Key_C, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return clicked.count() == 1; }, 2000));
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY2(copied.startsWith(QStringLiteral("Copies\t60\n")), qPrintable(copied));
        QVERIFY2(copied.contains(QStringLiteral("\nOrder Cost\t$282.00\nCost per Copy\t$04.70\n")),
                 qPrintable(copied));
        QVERIFY(closer_->seen.isEmpty());
    }
};

VOPRA_WINDOW_TEST_MAIN(TestAuthorCopiesForm)
#include "tst_authorcopiesform.moc"
