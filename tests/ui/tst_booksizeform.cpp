// The Book Size window: it follows the main window's format, page count and catalogue; its
// inputs are taken on Enter, on leaving the field or by a button that acts on them, an invalid
// text reported and the last value kept; Use These Pages makes the estimate the main window's
// page count; Copy puts captions and values on the clipboard; a screen reader is told the
// figures that change. Each test writes the catalogues it reads.

#include "common/Announcements.h"
#include "common/Catalogues.h"
#include "common/DecimalSettings.h"
#include "common/MainWindowFixture.h"
#include "common/ScratchDir.h"
#include "common/WindowSystem.h"
#include "common/WindowTestMain.h"
#include "platform/widgets/SpinEdit.h"
#include "ui/BookSizeUnit.h"
#include "ui/MainUnit.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using namespace vopra;

namespace {

// A paperback of 5.5 × 8.5 in, its pages 0.002252 in thick from [General], and a hardcover whose
// TrimSize, page thickness in millimetres and boards are its own, printing 150 to 400 pages of
// the catalogue's 100 to 500.
const QByteArray SizedCatalogue =
    CatalogueText()
        .General("PageThickness=0.002252 in")
        .Format("Quality=Standard\nStyle=Paperback\nPaperSize=5.5 x 8.5\nBasePrice=4.5\nPricePerPage=0.012")
        .Format("Quality=Premium\nStyle=Hard %2 cover\nPaperSize=Royal\nTrimSize=6 x 9\n"
                "PageThickness=0.0572 mm\nSpineExtra=0.25 in\nMinPages=150\nMaxPages=400\n"
                "BasePrice=8.25\nPricePerPage=0.02");

// An A4 format, its pages and bleed in millimetres.
const QByteArray MetricCatalogue =
    CatalogueText()
        .General("PageThickness=0.1 mm\nBleed=3 mm")
        .Format("Quality=A4\nPaperSize=210 x 297 mm\nBasePrice=5\nPricePerPage=0.01");

} // namespace

class TestBookSizeForm : public MainWindowFixture {
    Q_OBJECT

    TBookSizeForm* BookSize() { return Window<TBookSizeForm>(); }
    QString Figure(const char* name) { return Text(name, BookSize()); }
    QStringList Sizes()
    {
        return {Figure("TrimSizeEdit"), Figure("SpineWidthEdit"), Figure("CoverWidthEdit"),
                Figure("CoverHeightEdit")};
    }
    QString Inputs() { return Control<QLabel>("InputsLabel", BookSize())->text(); }
    bool Open() { return OpenWindow<TBookSizeForm>(Qt::Key_F5); }
    // Types `text` over the field's text and stays in the field.
    void TypeOver(const char* field, const QString& text)
    {
        QLineEdit* edit = Control(field, BookSize());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The same, then leaves the field with `leave` (Enter or Tab).
    void Type(const char* field, const QString& text, Qt::Key leave = Qt::Key_Return)
    {
        TypeOver(field, text);
        QTest::keyClick(Control(field, BookSize()), leave);
    }
    // Presses Alt and `key`, the mnemonic of `button`, which clicks it a moment later, as a button
    // shows itself pressed, and leaves the focus where it is.
    void PressMnemonic(const char* button, Qt::Key key)
    {
        QSignalSpy clicked(Control<QPushButton>(button, BookSize()), &QPushButton::clicked);
        QTest::keyClick(BookSize()->focusWidget(), key, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return clicked.count() == 1; }, 2000));
    }
    void TypePageCountInMainWindow(const QString& text)
    {
        QVERIFY(ActivateWindow(MainForm));
        auto* pages = Control<TSpinEdit>("SpinEdit1");
        pages->setFocus();
        pages->selectAll();
        QTest::keyClicks(pages, text);
    }
    void ClickInMainWindow(const char* button)
    {
        QVERIFY(ActivateWindow(MainForm));
        Click(button);
    }

    TScratchDir dir_;

private Q_SLOTS:
    void init() { ResetProgram(Settings(u'.')); }
    void cleanup() { Stop(); }

    void theWindowFollowsTheMainWindow()
    {
        QVERIFY(Start(dir_.Place(QStringLiteral("sized.ini"), SizedCatalogue)));
        QVERIFY(Open());
        QCOMPARE(BookSize()->windowTitle(), QStringLiteral("Book Size"));
        QCOMPARE(Inputs(), QStringLiteral("Standard, Paperback, 5.5 x 8.5 at 100 pages"));
        // 250 × 46.75 / 54 = 216.4 words a page of 5.5 × 8.5 in.
        QCOMPARE(Figure("WordCountEdit"), QString());
        QCOMPARE(Figure("WordsPerPageEdit"), QStringLiteral("216"));
        QCOMPARE(Figure("EstimatedPagesEdit"), QString());
        QVERIFY(!Control<QPushButton>("UsePagesButton", BookSize())->isEnabled());
        // 100 × 0.002252 = 0.2252 in of spine; 2 × 5.5 + 0.2252 + 2 × 0.125 = 11.4752 in.
        QCOMPARE(Sizes(), (QStringList{"5.500 × 8.500 in (139.7 × 215.9 mm)", "0.225 in (5.7 mm)",
                                       "11.475 in (291.5 mm)", "8.750 in (222.3 mm)"}));

        // 50000 / 216 = 231.5, so 232 pages.
        Type("WordCountEdit", QStringLiteral("50000"));
        QCOMPARE(Figure("EstimatedPagesEdit"), QStringLiteral("232"));
        QVERIFY(Control<QPushButton>("UsePagesButton", BookSize())->isEnabled());

        // A page count typed: 250 × 0.002252 = 0.563 in.
        TypePageCountInMainWindow(QStringLiteral("250"));
        QCOMPARE(Inputs(), QStringLiteral("Standard, Paperback, 5.5 x 8.5 at 250 pages"));
        QCOMPARE(Sizes(), (QStringList{"5.500 × 8.500 in (139.7 × 215.9 mm)", "0.563 in (14.3 mm)",
                                       "11.813 in (300.1 mm)", "8.750 in (222.3 mm)"}));

        // Enter in Words per Page without typing takes nothing: the words go on following the
        // format.
        QVERIFY(ActivateWindow(BookSize()));
        QLineEdit* perPage = Control("WordsPerPageEdit", BookSize());
        perPage->setFocus();
        QTest::keyClick(perPage, Qt::Key_Return);

        // The next format: its TrimSize over its PaperSize, its own page thickness and boards,
        // 250 × 0.0572 mm + 0.25 in = 14.3 + 6.35 = 20.65 mm, and 250 words of a 6 × 9 in page.
        ClickInMainWindow("Button2");
        QCOMPARE(Inputs(), QStringLiteral("Premium, Hard %2 cover, Royal at 250 pages"));
        QCOMPARE(Figure("WordsPerPageEdit"), QStringLiteral("250"));
        QCOMPARE(Figure("EstimatedPagesEdit"), QStringLiteral("200"));
        QCOMPARE(Sizes(), (QStringList{"6.000 × 9.000 in (152.4 × 228.6 mm)", "0.813 in (20.7 mm)",
                                       "13.063 in (331.8 mm)", "9.250 in (235.0 mm)"}));

        // Words per page typed stay the user's through another format and another catalogue:
        // 50000 / 300 = 166.7, so 168 pages.
        QVERIFY(ActivateWindow(BookSize()));
        Type("WordsPerPageEdit", QStringLiteral("300"), Qt::Key_Tab);
        QCOMPARE(Figure("EstimatedPagesEdit"), QStringLiteral("168"));
        ClickInMainWindow("Button1");
        QCOMPARE(Figure("WordsPerPageEdit"), QStringLiteral("300"));
        QCOMPARE(Figure("SpineWidthEdit"), QStringLiteral("0.563 in (14.3 mm)"));

        // 250 × 0.1 mm = 25 mm; 2 × 210 + 25 + 2 × 3 = 451 mm.
        MainForm->AskCatalogueFileName = [this](QWidget*) {
            return dir_.Place(QStringLiteral("metric.ini"), MetricCatalogue);
        };
        MainForm->OpenCatalogueClick(nullptr);
        QCOMPARE(Inputs(), QStringLiteral("A4, 210 x 297 mm at 250 pages"));
        QCOMPARE(Sizes(), (QStringList{"8.268 × 11.693 in (210.0 × 297.0 mm)", "0.984 in (25.0 mm)",
                                       "17.756 in (451.0 mm)", "11.929 in (303.0 mm)"}));
        QCOMPARE(Figure("WordsPerPageEdit"), QStringLiteral("300"));
        QCOMPARE(Figure("EstimatedPagesEdit"), QStringLiteral("168"));
        QVERIFY(closer_->seen.isEmpty());

        // Closed and opened again, the window keeps what was typed.
        QVERIFY(ActivateWindow(BookSize()));
        QTest::keyClick(BookSize()->focusWidget(), Qt::Key_Escape);
        QVERIFY(!BookSize()->isVisible());
        QVERIFY(ActivateWindow(MainForm));
        QVERIFY(Open());
        QCOMPARE(MainForm->findChildren<TBookSizeForm*>().size(), 1);
        QCOMPARE(Figure("WordCountEdit"), QStringLiteral("50000"));
        QCOMPARE(Figure("WordsPerPageEdit"), QStringLiteral("300"));
        QCOMPARE(Figure("EstimatedPagesEdit"), QStringLiteral("168"));

        // Emptied, Words per Page follow the format again: 250 × 96.674 / 54 = 447.6, so 448
        // words of an A4 page, and 50000 / 448 = 111.6, so 112 pages.
        Type("WordsPerPageEdit", QString());
        QCOMPARE(Figure("WordsPerPageEdit"), QStringLiteral("448"));
        QCOMPARE(Figure("EstimatedPagesEdit"), QStringLiteral("112"));
        QVERIFY(closer_->seen.isEmpty());
    }

    // The estimate as the main window's page count, clamped to the catalogue's 100 to 500 pages
    // as the field clamps; a format's own range only gets a note.
    void useThesePagesSetsTheMainWindowsPageCount_data()
    {
        QTest::addColumn<bool>("hardcover"); // the second format, 250 words a page, else 216
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("estimate");
        QTest::addColumn<qint32>("pages");
        QTest::newRow("within the range") << false << "50000"
                                          << "232" << 232;
        // 49896 = 231 × 216, an odd page count.
        QTest::newRow("an exact multiple, made even") << false << "49896"
                                                      << "232" << 232;
        QTest::newRow("above the range") << false << "200000"
                                         << "926 (outside this format's 100 to 500 pages)" << 500;
        QTest::newRow("below the range") << false << "1000"
                                         << "6 (outside this format's 100 to 500 pages)" << 100;
        QTest::newRow("outside the format's own range")
            << true << "112500"
            << "450 (outside this format's 150 to 400 pages)" << 450;
    }
    void useThesePagesSetsTheMainWindowsPageCount()
    {
        QFETCH(bool, hardcover);
        QFETCH(QString, words);
        QFETCH(QString, estimate);
        QFETCH(qint32, pages);
        QVERIFY(Start(dir_.Place(QStringLiteral("sized.ini"), SizedCatalogue)));
        if (hardcover)
            Click("Button2");
        QVERIFY(Open());
        Type("WordCountEdit", words);
        QCOMPARE(Figure("EstimatedPagesEdit"), estimate);
        // Its mnemonic clicks it a moment later, as a button shows itself pressed.
        QSignalSpy clicked(Control<QPushButton>("UsePagesButton", BookSize()), &QPushButton::clicked);
        QTest::keyClick(BookSize()->focusWidget(), Qt::Key_U, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return clicked.count() == 1; }, 2000));
        QCOMPARE(MainForm->PageCountText(), QString::number(pages));
        QVERIFY2(Inputs().endsWith(QStringLiteral(" at %1 pages").arg(pages)), qPrintable(Inputs()));
        QCOMPARE(Figure("EstimatedPagesEdit"), estimate);
        QVERIFY(closer_->seen.isEmpty());
    }

    // A button reached by its mnemonic takes what was typed in the field first, though the focus
    // stays in it: the first word count, one typed over a value taken, and one it cannot take,
    // which is reported, and the button does nothing more.
    void aMnemonicTakesWhatWasTypedFirst()
    {
        QVERIFY(Start(dir_.Place(QStringLiteral("sized.ini"), SizedCatalogue)));
        QVERIFY(Open());
        // 50000 / 216 = 231.5, so 232 pages.
        TypeOver("WordCountEdit", QStringLiteral("50000"));
        PressMnemonic("UsePagesButton", Qt::Key_U);
        QCOMPARE(MainForm->PageCountText(), QStringLiteral("232"));
        QCOMPARE(Figure("EstimatedPagesEdit"), QStringLiteral("232"));
        // 100000 / 216 = 463.0, so 464 pages.
        TypeOver("WordCountEdit", QStringLiteral("100000"));
        PressMnemonic("UsePagesButton", Qt::Key_U);
        QCOMPARE(MainForm->PageCountText(), QStringLiteral("464"));
        QCOMPARE(Figure("EstimatedPagesEdit"), QStringLiteral("464"));
        QVERIFY(closer_->seen.isEmpty());

        TypeOver("WordCountEdit", QStringLiteral("lots"));
        PressMnemonic("UsePagesButton", Qt::Key_U);
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(
            closer_->seen.front().text,
            QStringLiteral("'lots' cannot be taken: Word Count must be a whole number from 1 to 10000000."));
        QCOMPARE(Figure("WordCountEdit"), QStringLiteral("100000"));
        QCOMPARE(MainForm->PageCountText(), QStringLiteral("464"));
    }

    // While a page count outside the catalogue's 100 to 500 pages is typed in the main window
    // (which clamps it as it is left), the spine and the cover's width say what they need.
    void aPageCountOutsideTheRangeIsNamed_data()
    {
        QTest::addColumn<QString>("pages");
        QTest::newRow("negative") << "-50";
        QTest::newRow("none") << "0";
        QTest::newRow("one above") << "501";
    }
    void aPageCountOutsideTheRangeIsNamed()
    {
        QFETCH(QString, pages);
        QVERIFY(Start(dir_.Place(QStringLiteral("sized.ini"), SizedCatalogue)));
        QVERIFY(Open());
        TypePageCountInMainWindow(pages);
        QCOMPARE(Inputs(), QStringLiteral("Standard, Paperback, 5.5 x 8.5 at %1 pages").arg(pages));
        const QString needs = QStringLiteral("needs a Number of Pages from 100 to 500");
        QCOMPARE(Sizes(),
                 (QStringList{"5.500 × 8.500 in (139.7 × 215.9 mm)", needs, needs, "8.750 in (222.3 mm)"}));
        QVERIFY(closer_->seen.isEmpty());
    }

    // What a screen reader is told while the window is active: the estimate as a word count is
    // taken, and the figures that Use These Pages changes with the page count, each with its
    // caption, and none that stays as it was.
    void theChangedFiguresAreAnnounced()
    {
        TAnnouncements heard;
        QVERIFY(heard.Listening());
        QVERIFY(Start(dir_.Place(QStringLiteral("sized.ini"), SizedCatalogue)));
        QVERIFY(Open());
        heard.Take();
        Type("WordCountEdit", QStringLiteral("50000"));
        QCOMPARE(heard.Take(), QStringList{"Estimated Pages 232"});
        // 232 × 0.002252 = 0.522464 in (13.2705856 mm); 11 + 0.522464 + 0.25 = 11.772464 in
        // (299.0205856 mm).
        PressMnemonic("UsePagesButton", Qt::Key_U);
        QCOMPARE(MainForm->PageCountText(), QStringLiteral("232"));
        QCOMPARE(heard.Take(),
                 QStringList{"Spine Width 0.522 in (13.3 mm), Cover Width 11.772 in (299.0 mm)"});
        QVERIFY(closer_->seen.isEmpty());
    }

    // A text a field cannot take is reported with what it allows; the field shows its last value
    // again and the estimate stays, whether it is left with Enter or with Tab.
    void anInvalidInputKeepsTheLastValue_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("leave");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kept");
        const QString words = QStringLiteral("Word Count must be a whole number from 1 to 10000000.");
        const QString perPage = QStringLiteral("Words per Page must be a whole number from 50 to 2000.");
        QTest::newRow("no words") << QByteArray("WordCountEdit") << "0" << int(Qt::Key_Return)
                                  << "'0' cannot be taken: " + words << "50000";
        QTest::newRow("no number") << QByteArray("WordCountEdit") << "abc" << int(Qt::Key_Tab)
                                   << "'abc' cannot be taken: " + words << "50000";
        QTest::newRow("too many words") << QByteArray("WordCountEdit") << "10000001" << int(Qt::Key_Return)
                                        << "'10000001' cannot be taken: " + words << "50000";
        QTest::newRow("too few a page") << QByteArray("WordsPerPageEdit") << "49" << int(Qt::Key_Tab)
                                        << "'49' cannot be taken: " + perPage << "216";
        QTest::newRow("too many a page") << QByteArray("WordsPerPageEdit") << "2001" << int(Qt::Key_Return)
                                         << "'2001' cannot be taken: " + perPage << "216";
    }
    void anInvalidInputKeepsTheLastValue()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, text);
        QFETCH(int, leave);
        QFETCH(QString, message);
        QFETCH(QString, kept);
        QVERIFY(Start(dir_.Place(QStringLiteral("sized.ini"), SizedCatalogue)));
        QVERIFY(Open());
        Type("WordCountEdit", QStringLiteral("50000"));
        QCOMPARE(Figure("EstimatedPagesEdit"), QStringLiteral("232"));
        Type(field.constData(), text, static_cast<Qt::Key>(leave));
        QCOMPARE(closer_->seen.size(), 1);
        QCOMPARE(closer_->seen.front().text, message);
        QCOMPARE(Figure(field.constData()), kept);
        QCOMPARE(Figure("EstimatedPagesEdit"), QStringLiteral("232"));
        // The format's words per page still follow it.
        ClickInMainWindow("Button2");
        QCOMPARE(Figure("WordsPerPageEdit"), QStringLiteral("250"));
        QCOMPARE(Figure("EstimatedPagesEdit"), QStringLiteral("200"));
    }

    // Each figure that a key is missing for says which.
    void aFigureNamesTheKeysItNeeds_data()
    {
        QTest::addColumn<QByteArray>("catalogue");
        QTest::addColumn<QStringList>("sizes");
        const QString thickness = QStringLiteral("needs PageThickness in the catalogue");
        const QString trim = QStringLiteral("needs TrimSize in the catalogue");
        QTest::newRow("no page thickness")
            << CatalogueText().Format("Quality=Standard\nPaperSize=5.5 x 8.5").Text()
            << QStringList{"5.500 × 8.500 in (139.7 × 215.9 mm)", thickness, thickness,
                           "8.750 in (222.3 mm)"};
        QTest::newRow("no trim size") << CatalogueText()
                                             .General("PageThickness=0.002252 in")
                                             .Format("Quality=Standard\nPaperSize=Royal")
                                             .Text()
                                      << QStringList{trim, "0.225 in (5.7 mm)", trim, trim};
        QTest::newRow("neither") << CatalogueText().Format("Quality=Standard").Text()
                                 << QStringList{
                                        trim, thickness,
                                        QStringLiteral("needs TrimSize and PageThickness in the catalogue"),
                                        trim};
    }
    void aFigureNamesTheKeysItNeeds()
    {
        QFETCH(QByteArray, catalogue);
        QFETCH(QStringList, sizes);
        QVERIFY(Start(dir_.Place(QStringLiteral("keys.ini"), catalogue)));
        QVERIFY(Open());
        QCOMPARE(Sizes(), sizes);
        QVERIFY(closer_->seen.isEmpty());
    }

    void copyPutsCaptionsAndValuesOnTheClipboard()
    {
        SKIP_WHERE_THE_CLIPBOARD_NEEDS_A_SEAT();
        QVERIFY(Start(dir_.Place(QStringLiteral("sized.ini"), SizedCatalogue)));
        TypePageCountInMainWindow(QStringLiteral("250"));
        QVERIFY(Open());
        // Neither a word count nor an estimate without one.
        QGuiApplication::clipboard()->clear();
        Click("CopyButton", BookSize());
        QCOMPARE(
            QGuiApplication::clipboard()->text(),
            QStringLiteral("Number of Pages\t250\nWords per Page\t216\n"
                           "Trim Size\t5.500 × 8.500 in (139.7 × 215.9 mm)\nSpine Width\t0.563 in (14.3 mm)\n"
                           "Cover Width\t11.813 in (300.1 mm)\nCover Height\t8.750 in (222.3 mm)\n"));
        // A word count typed and left with a click on Copy.
        QLineEdit* words = Control("WordCountEdit", BookSize());
        words->setFocus();
        QTest::keyClicks(words, QStringLiteral("50000"));
        Click("CopyButton", BookSize());
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral(
                     "Number of Pages\t250\nWord Count\t50000\nWords per Page\t216\nEstimated Pages\t232\n"
                     "Trim Size\t5.500 × 8.500 in (139.7 × 215.9 mm)\nSpine Width\t0.563 in (14.3 mm)\n"
                     "Cover Width\t11.813 in (300.1 mm)\nCover Height\t8.750 in (222.3 mm)\n"));
        // Another typed, and Copy reached by its mnemonic with the focus still in the field:
        // 100000 / 216 = 463.0, so 464 pages.
        TypeOver("WordCountEdit", QStringLiteral("100000"));
        PressMnemonic("CopyButton", Qt::Key_C);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral(
                     "Number of Pages\t250\nWord Count\t100000\nWords per Page\t216\nEstimated Pages\t464\n"
                     "Trim Size\t5.500 × 8.500 in (139.7 × 215.9 mm)\nSpine Width\t0.563 in (14.3 mm)\n"
                     "Cover Width\t11.813 in (300.1 mm)\nCover Height\t8.750 in (222.3 mm)\n"));
        QVERIFY(closer_->seen.isEmpty());
    }

    // Book Size… comes right after Author Copies… in the main window's menu, and opens the window.
    void theMenuEntryOpensTheWindow()
    {
        QVERIFY(Start(dir_.Place(QStringLiteral("sized.ini"), SizedCatalogue)));
        const QList<QAction*> actions = MainForm->actions();
        const auto at = [&actions](const char* name) {
            return std::find_if(actions.begin(), actions.end(),
                                [name](const QAction* action) {
                                    return action->objectName() == QLatin1StringView(name);
                                })
                   - actions.begin();
        };
        QCOMPARE(at("BookSizeAction"), at("AuthorCopiesAction") + 1);
        QAction* entry = actions.at(at("BookSizeAction"));
        QCOMPARE(entry->text(), QStringLiteral("Book Size\u2026"));
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F5));
        entry->trigger();
        QVERIFY(BookSize());
        QVERIFY(QTest::qWaitForWindowExposed(BookSize()));
        QCOMPARE(Inputs(), QStringLiteral("Standard, Paperback, 5.5 x 8.5 at 100 pages"));
    }
};

VOPRA_WINDOW_TEST_MAIN(TestBookSizeForm)
#include "tst_booksizeform.moc"
