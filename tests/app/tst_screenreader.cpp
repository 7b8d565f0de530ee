// The real executable as a blind user meets it: Debian's screen reader (Orca) on a private
// desktop, keys sent as a keyboard sends them, and what Orca speaks read back as text. Each
// check waits for the words a user must hear and fails, saying what was heard instead, when they
// do not come.

#include "ScreenReader.h"

#include <QtTest>

namespace {

// Keys as the keyboard sends them, to whichever window has the focus.
void Press(const QStringList& keys)
{
    for (const QString& key : keys)
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
}

// Whether the utterance holds the words; words starting with '=' must end it as whole words (a
// later Orca says more before a cell's text, such as "not selected").
bool Said(const QString& utterance, const QString& words)
{
    if (words.startsWith(u'=')) {
        const QStringView last = QStringView(words).mid(1);
        return utterance == last || utterance.endsWith(u' ' + last.toString());
    }
    return utterance.contains(words);
}

} // namespace

class TestScreenReader : public QObject {
    Q_OBJECT

    TScreenReaderDesktop desktop_;
    QProcess program_;
    QString mainWindow_;

    // Presses the keys and waits until everything in `words` has been spoken since; returns the
    // words that were not, followed by what was heard.
    // With `any`, one of `words` is enough.
    QString Hear(const QStringList& keys, const QStringList& words, int timeoutMs = 5000, bool any = false)
    {
        const qsizetype from = desktop_.Spoken().size();
        Press(keys);
        QStringList missing = words;
        (void)QTest::qWaitFor(
            [&] {
                const QStringList heard = desktop_.Spoken().mid(from);
                const qsizetype before = missing.size();
                missing.removeIf([&](const QString& w) {
                    return std::any_of(heard.begin(), heard.end(),
                                       [&](const QString& u) { return Said(u, w); });
                });
                if (any && missing.size() < before)
                    missing.clear();
                return missing.isEmpty();
            },
            timeoutMs);
        if (missing.isEmpty())
            return {};
        const QString report = QStringLiteral("after %1: not heard [%2]; heard [%3]")
                                   .arg(keys.join(u' '), missing.join(QStringLiteral("], [")),
                                        desktop_.Spoken().mid(from).join(QStringLiteral("] [")));
        // Each in full: a failure's own message is cut short.
        qWarning("%s", qPrintable(report));
        return report;
    }

    // What a test expected and did not hear, each as Hear returned it.
    QStringList unheard_;
    // Hear, keeping what was not heard for the end of the test, which goes on meanwhile.
    void Expect(const QStringList& keys, const QStringList& words)
    {
        if (const QString missing = Hear(keys, words); !missing.isEmpty())
            unheard_ << missing;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString why;
        QVERIFY2(desktop_.Start(&why), qPrintable(why));
        const qsizetype from = desktop_.Spoken().size();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        program_.setProcessEnvironment(environment);
        program_.setWorkingDirectory(QStringLiteral(VOPRA_BUILD_DIR));
        program_.start(QStringLiteral(VOPRA_BUILD_DIR "/ZozivEduvodiriz"), {});
        QVERIFY(program_.waitForStarted());
        const QList<XWindow> windows = WaitForWindows(program_.processId(), [](const QList<XWindow>& w) {
            return !w.isEmpty() && w.front().name == QStringLiteral("Vopra Calculator");
        });
        QVERIFY(!windows.isEmpty());
        mainWindow_ = windows.front().id;
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow_});
        // Orca names the window once it takes it for the active one, and then the focused button.
        QVERIFY2(desktop_.WaitToHear(
                     from, [](const QString& u) { return Said(u, QStringLiteral("Previous")); }, 20000),
                 qPrintable(desktop_.Spoken().mid(from).join(u'|')));
    }
    void init() { unheard_.clear(); }
    void cleanupTestCase()
    {
        StopProcess(program_);
        desktop_.Stop();
    }

    // Tab goes through the main window in its designed order; each field is spoken with its
    // caption and its text.
    void tabSpeaksEachFieldByItsCaption()
    {
        // From the Previous button, which has the focus at start.
        const QList<QStringList> stops{{"Next"},
                                       {"Quality*", "Standard"},
                                       {"Style", "Paperback"},
                                       {"Color", "Black & White"},
                                       {"Paper Color", "White"},
                                       {"Paper Weight", "50#"},
                                       {"Paper Size", "6 x 9"},
                                       {"Base Price", "$4.50"},
                                       {"Price Per Page (> 100)", "$0.012"},
                                       {"Index", "0"},
                                       {"Number of Pages", "100"},
                                       {"Base Price", "$04.50"},
                                       {"Distribution Fees", "$03.00"},
                                       {"Vopra Share", "-$00.30"},
                                       {"Your Make", "-$01.20"},
                                       {"About"},
                                       {"Close"},
                                       {"Book Price", "$05.99"},
                                       {"Calculate"}};
        for (const QStringList& words : stops)
            Expect({QStringLiteral("Tab")}, words);
        QVERIFY2(unheard_.isEmpty(), qPrintable(unheard_.join(u'\n')));
    }

    // A page count typed, Enter (which the field drops), and "where am I": the focus is still in
    // the field. Up and Down then speak each new count; Up and Down in the Book Price step the
    // price by a cent and speak it; the split's fields then read the new amounts.
    void changedValuesAreSpoken()
    {
        // From Calculate back to Number of Pages, its text selected as Tab leaves it.
        const QStringList backToPages(8, QStringLiteral("shift+Tab"));
        Expect(backToPages, {QStringLiteral("Number of Pages")});
        Expect({QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("Return")}, {});
        // Orca's "where am I" on the desktop layout.
        Expect({QStringLiteral("KP_Enter")}, {QStringLiteral("Number of Pages"), QStringLiteral("250")});
        Expect({QStringLiteral("Up")}, {QStringLiteral("251")});
        Expect({QStringLiteral("Down")}, {QStringLiteral("250")});
        // To the Book Price: Base Price, Distribution Fees, Vopra Share, Your Make, About, Close.
        Expect(QStringList(7, QStringLiteral("Tab")), {QStringLiteral("Book Price")});
        Expect({QStringLiteral("Up")}, {QStringLiteral("$06.00")});
        Expect({QStringLiteral("Up")}, {QStringLiteral("$06.01")});
        Expect({QStringLiteral("Down")}, {QStringLiteral("$06.00")});
        // At 250 pages and $6.00: Your Make is (6.00 - 4.50 - 150 x 0.012 - 3.00) x 0.8.
        Expect(QStringList(3, QStringLiteral("shift+Tab")),
               {QStringLiteral("Your Make"), QStringLiteral("-$02.64")});
        QVERIFY2(unheard_.isEmpty(), qPrintable(unheard_.join(u'\n')));
    }

    // The About window: its button inside its panels is spoken by name.
    void theAboutWindowsButtonIsSpoken()
    {
        // From Your Make to About, which opens the window with its Ok button focused.
        Expect({QStringLiteral("Tab")}, {QStringLiteral("About")});
        Expect({QStringLiteral("space")}, {QStringLiteral("Ok")});
        // Back in the main window on About; Orca 43 calls it a push button, later ones a button.
        Expect({QStringLiteral("space")},
               {QStringLiteral("Vopra Calculator"), QStringLiteral("About"), QStringLiteral("button")});
        QVERIFY2(unheard_.isEmpty(), qPrintable(unheard_.join(u'\n')));
    }

    // Previous and Next show another format while the focus stays on the button; the new format
    // is said, at the ends too, where the format stays.
    void previousAndNextSayTheNewFormat()
    {
        // From About to Previous: Close, Book Price, Calculate, Previous.
        Expect(QStringList(4, QStringLiteral("Tab")), {QStringLiteral("Previous")});
        Expect({QStringLiteral("Tab")}, {QStringLiteral("Next")});
        Expect({QStringLiteral("space")},
               {QStringLiteral("Index 1: Standard, Paperback, Black & White, Cream, 50#, 5.5 x 8.5")});
        Expect({QStringLiteral("space")},
               {QStringLiteral("Index 2: Standard, Paperback, Black & White, White, 50#, 5 x 8")});
        Expect({QStringLiteral("shift+Tab")}, {QStringLiteral("Previous")});
        Expect({QStringLiteral("space")},
               {QStringLiteral("Index 1: Standard, Paperback, Black & White, Cream, 50#, 5.5 x 8.5")});
        Expect({QStringLiteral("space")},
               {QStringLiteral("Index 0: Standard, Paperback, Black & White, White, 50#, 6 x 9")});
        Expect({QStringLiteral("space")},
               {QStringLiteral("Index 0: Standard, Paperback, Black & White, White, 50#, 6 x 9")});
        // Back to About, where the next steps begin.
        Expect(QStringList(4, QStringLiteral("shift+Tab")), {QStringLiteral("About")});
        QVERIFY2(unheard_.isEmpty(), qPrintable(unheard_.join(u'\n')));
    }

    // The Compare Formats window opens on the table, at the current format's row.
    void theCompareWindowOpensOnTheCurrentFormat()
    {
        const QString missing = Hear({QStringLiteral("F3")},
                                     {QStringLiteral("Compare Formats"), QStringLiteral("current format")});
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    // Enter on another row makes its format current, and that is spoken; Tab reaches the plot,
    // read in words; a format made current in the main window is the one read when the table
    // next takes the keyboard.
    void theCurrentFormatAndThePlotAreSpoken()
    {
        // Format 1, Cream paper in 5.5 x 8.5.
        Expect({QStringLiteral("Down")}, {QStringLiteral("Cream")});
        // The keyboard's place is on the row's words, read again.
        Expect({QStringLiteral("Return")}, {QStringLiteral("1: Standard Paperback, Black & White, Cream"),
                                            QStringLiteral("current format")});
        // At 250 pages the print cost is 4.50 + 150 x 0.012 = 6.30: even at $12.60, where Your
        // Make is 0.8 x (6.30 - 6.30) = 0, while $12.59 still loses 0.004; -$02.64 at $6.00 (above).
        Expect({QStringLiteral("Tab")},
               {QStringLiteral("Your Make against the sale price"),
                QStringLiteral("5.5 x 8.5: break-even price $12.60, Your Make -$02.64 at $06.00.")});
        Expect({QStringLiteral("shift+Tab")}, {QStringLiteral("Cream")});
        // To the main window, back on About; its Next button is five Tabs on.
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow_});
        Expect(QStringList(5, QStringLiteral("Tab")), {QStringLiteral("Next")});
        Expect({QStringLiteral("space")}, {});
        // Format 2, White paper in 5 x 8, read in the table as the window comes back.
        Expect({QStringLiteral("F3")}, {QStringLiteral("Compare Formats"), QStringLiteral("=5 x 8."),
                                        QStringLiteral("current format")});
        QVERIFY2(unheard_.isEmpty(), qPrintable(unheard_.join(u'\n')));
    }

    // The price-ending choice is spoken with its caption and its choice, and with each new choice
    // as Down and Up change it.
    void thePriceEndingIsSpokenWithItsChoice()
    {
        // Back from the table.
        Expect({QStringLiteral("shift+Tab")}, {QStringLiteral("Prices end in"), QStringLiteral("any cent")});
        Expect({QStringLiteral("Down")}, {QStringLiteral(".99")});
        Expect({QStringLiteral("Up")}, {QStringLiteral("any cent")});
        QVERIFY2(unheard_.isEmpty(), qPrintable(unheard_.join(u'\n')));
    }

    // The Author Copies window opens on its first field, spoken with its caption; the figures a
    // taken input changes are spoken with theirs.
    void authorCopiesSpeaksItsFieldsAndChangedFigures()
    {
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow_});
        Expect({QStringLiteral("F4")},
               {QStringLiteral("Author Copies"), QStringLiteral("Copies"), QStringLiteral("50")});
        Expect({QStringLiteral("ctrl+a"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("Return")},
               {QStringLiteral("Order Cost"), QStringLiteral("Profit on the Order")});
        Expect({QStringLiteral("Tab")}, {QStringLiteral("Shipping per Order"), QStringLiteral("$00.00")});
        QVERIFY2(unheard_.isEmpty(), qPrintable(unheard_.join(u'\n')));
    }

    // The Book Size window opens on the word count, spoken with its caption; the estimate a word
    // count gives is spoken with its caption, and the words per page with theirs.
    void bookSizeSpeaksItsFieldsAndTheEstimate()
    {
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow_});
        Expect({QStringLiteral("F5")}, {QStringLiteral("Book Size"), QStringLiteral("Word Count")});
        Expect({QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("1"), QStringLiteral("Return")},
               {QStringLiteral("Estimated Pages")});
        Expect({QStringLiteral("Tab")}, {QStringLiteral("Words per Page")});
        Expect({QStringLiteral("Escape")}, {QStringLiteral("Vopra Calculator")});
        QVERIFY2(unheard_.isEmpty(), qPrintable(unheard_.join(u'\n')));
    }

    // The Catalogue Editor opens on its first field, spoken with its caption; a cell of the formats
    // table is spoken with its column's caption and its format.
    void theCatalogueEditorSpeaksItsFieldsAndCells()
    {
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow_});
        Expect({QStringLiteral("ctrl+e")},
               {QStringLiteral("Catalogue Editor"), QStringLiteral("Price Date")});
        Expect({QStringLiteral("alt+f")}, {QStringLiteral("Print Cost at")});
        Expect({QStringLiteral("Tab")}, {QStringLiteral("Quality, format 0: Standard")});
        QVERIFY2(unheard_.isEmpty(), qPrintable(unheard_.join(u'\n')));
    }

    // Add Catalogue… accepted with Return while the file name's completion list shows: the
    // Compare window is spoken as it takes the keyboard back.
    void theWindowIsSpokenAgainAfterAFileDialog()
    {
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow_});
        Expect({QStringLiteral("F3")}, {QStringLiteral("Compare Formats")});
        // The dialog starts in the example catalogues' folder, beside the program.
        Expect({QStringLiteral("alt+a")}, {QStringLiteral("Add Catalogue")});
        const auto shown = [this] {
            return RunTool(QStringLiteral("xdotool"),
                           {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                            QStringLiteral("--pid"), QString::number(program_.processId())})
                .split(u'\n', Qt::SkipEmptyParts);
        };
        const QStringList before = shown();
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--clearmodifiers"),
                                            QStringLiteral("wholesale.ini")});
        // The completion list, a window of the program's more (Qt names it after the program).
        const bool listShows = QTest::qWaitFor(
            [&] {
                const QStringList now = shown();
                return std::any_of(now.begin(), now.end(),
                                   [&](const QString& id) { return !before.contains(id); });
            },
            5000);
        QVERIFY2(listShows, "no completion list showed");
        // Orca names the window as it becomes the active one again, or (Debian 13's) speaks only
        // the control that has its keyboard: the price ending, where the last step left it.
        if (const QString missing =
                Hear({QStringLiteral("Return")},
                     {QStringLiteral("Compare Formats"), QStringLiteral("Prices end in")}, 5000, true);
            !missing.isEmpty())
            unheard_ << missing;
        QVERIFY2(unheard_.isEmpty(), qPrintable(unheard_.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
