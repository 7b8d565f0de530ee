// The main window on a catalogue of several sales channels: choosing one from the context menu
// with the keyboard, the split and the break-even price under its distribution, the caption
// that names it, Copy Split's line, the Author Copies window's Through Stores, and a new
// catalogue starting on its first channel. The catalogue of channels is made here; the one the
// program starts on is written by the test.

#include "common/Catalogues.h"
#include "common/DecimalSettings.h"
#include "common/MainWindowFixture.h"
#include "common/ProgramWindows.h"
#include "common/ScratchDir.h"
#include "common/WindowSystem.h"
#include "common/WindowTestMain.h"
#include "platform/FormatSettings.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/SpinButton.h"
#include "platform/widgets/TimerSpeedButton.h"
#include "pricing/PriceSplit.h"
#include "ui/AboutUnit.h"
#include "ui/AuthorCopiesUnit.h"
#include "ui/MainUnit.h"

#include <QActionGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace vopra;

namespace {

const QByteArray PlainCatalogue = "[General]\nBookCount=2\n"
                                  "[Book0]\nQuality=Standard\nBasePrice=4.5\nPricePerPage=0.012\n"
                                  "[Book1]\nQuality=Premium\nBasePrice=8.25\nPricePerPage=0.02\n";

// The program's own terms (half the price to distribution, the rest 80 to 20) on the first
// channel, whose [General] names none; then `channels`, each a name and its distribution rate.
TCatalogue Channels(const QList<std::pair<QString, const char16_t*>>& channels)
{
    CatalogueMaker catalogue;
    catalogue.Format(Format(QStringLiteral("Standard"), 4.5, 0.012));
    for (const auto& [name, rate] : channels)
        catalogue.Channel(name, rate);
    return catalogue;
}

} // namespace

class TestMainFormChannels : public MainWindowFixture {
    Q_OBJECT

    QStringList SplitTexts()
    {
        return {Text("Edit9"), Text("Edit11"), Text("Edit12"), Text("Edit13"), Text("Edit14")};
    }
    QString PricingCaption() { return Control<QLabel>("Label20")->text(); }
    // The entries of the window's menu as it opens on a button, each with its shortcut.
    QStringList MenuItems()
    {
        QStringList items;
        const bool shown = UseContextMenu(Control<QPushButton>("Button1"), QPoint(2, 2), [&](QMenu* menu) {
            for (QAction* action : menu->actions())
                items << action->text() + u'\t' + action->shortcut().toString();
            menu->close();
        });
        return shown ? items : QStringList{QStringLiteral("no menu")};
    }
    // Opens the window's menu as the Menu key does, on the control with the keyboard focus, and
    // presses `keys` one after the other in whichever of its menus is open; returns whether they
    // were all pressed and the menus have closed.
    bool PressInMenu(const QList<Qt::Key>& keys)
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return false;
        qsizetype pressed = 0;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            QWidget* menu = QApplication::activePopupWidget();
            if (menu && pressed < keys.size())
                QTest::keyClick(menu, keys[pressed++]);
        });
        poll.start();
        const QPoint centre = focus->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, focus->mapToGlobal(centre));
        QApplication::sendEvent(focus, &event);
        return QTest::qWaitFor([&] { return pressed == keys.size() && !QApplication::activePopupWidget(); },
                               2000);
    }
    QStringList CheckedEntries()
    {
        QStringList checked;
        for (QAction* entry : Control<QMenu>("SalesChannelMenu")->actions())
            checked << (entry->isChecked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + entry->text();
        return checked;
    }

    TScratchDir dir_;

private Q_SLOTS:
    void init()
    {
        ResetProgram(Settings(u'.'));
        QVERIFY(Start(dir_.Place(QStringLiteral("plain.ini"), PlainCatalogue)));
    }
    void cleanup() { Stop(); }

    // At $15.00 and 100 pages the standard format prints for $4.50. On the first channel
    // distribution takes 7.50 and the 3.00 left goes 0.60 and 2.40; through the expanded
    // distribution (60 %) 9.00, leaving 1.50: 0.30 and 1.20.
    void aChannelIsChosenFromTheMenuWithTheKeyboard()
    {
        const QStringList asToday = MenuItems();
        QCOMPARE(asToday, (QStringList{QStringLiteral("Compare Formats\u2026\tF3"),
                                       QStringLiteral("Author Copies\u2026\tF4"),
                                       QStringLiteral("Book Size\u2026\tF5"), QStringLiteral("Copy Split\t"),
                                       QStringLiteral("Open Catalogue\u2026\tCtrl+O"),
                                       QStringLiteral("New Catalogue\u2026\tCtrl+N"),
                                       QStringLiteral("Edit Catalogue\u2026\tCtrl+E")}));
        MainForm->ReplaceFormats(
            Channels({{QStringLiteral("Expanded"), u"0.6"}, {QStringLiteral("Libraries"), u"0.65"}}));
        TypePrice(QStringLiteral("15"));
        QCOMPARE(SplitTexts(), (QStringList{"$04.50", "$07.50", "$00.60", "$02.40", "$15.00"}));
        QCOMPARE(MenuItems(), (QStringList{QStringLiteral("Compare Formats\u2026\tF3"),
                                           QStringLiteral("Author Copies\u2026\tF4"),
                                           QStringLiteral("Book Size\u2026\tF5"),
                                           QStringLiteral("Copy Split\t"), QStringLiteral("Sales Channel\t"),
                                           QStringLiteral("Open Catalogue\u2026\tCtrl+O"),
                                           QStringLiteral("New Catalogue\u2026\tCtrl+N"),
                                           QStringLiteral("Edit Catalogue\u2026\tCtrl+E")}));
        // The first channel is named by its service, as [General] names none.
        QCOMPARE(CheckedEntries(), (QStringList{"[x] Vopra", "[ ] Expanded", "[ ] Libraries"}));
        QCOMPARE(PricingCaption(), QStringLiteral("Book Pricing: Vopra"));
        QVERIFY(Control<QMenu>("SalesChannelMenu")->findChild<QActionGroup*>()->isExclusive());

        // From Calculate: down to Sales Channel, into it, down to Expanded.
        Control<QPushButton>("Button5")->setFocus();
        QVERIFY(PressInMenu({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                             Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}));
        QCOMPARE(MainForm->SalesChannel(), 1);
        QCOMPARE(SplitTexts(), (QStringList{"$04.50", "$09.00", "$00.30", "$01.20", "$15.00"}));
        QCOMPARE(CheckedEntries(), (QStringList{"[ ] Vopra", "[x] Expanded", "[ ] Libraries"}));
        QCOMPARE(PricingCaption(), QStringLiteral("Book Pricing: Expanded"));
        QVERIFY(Control<QLabel>("Label20")->toolTip().isEmpty());
        // Breaking even where the 40 % left covers the print cost: 4.50 / 0.4 = 11.25.
        QCOMPARE(Control("Edit13")->toolTip(), QStringLiteral("Break-even price at 100 pages: $11.25"));
        QCOMPARE(QApplication::focusWidget(), Control<QPushButton>("Button5"));

        // The price steps under it too: at $15.01, 15.01 - 9.006 - 4.50 = 1.504, 0.301 and 1.203.
        QTest::mouseClick(Control<TSpinButton>("SpinButton1")->UpButton(), Qt::LeftButton);
        QCOMPARE(SplitTexts(), (QStringList{"$04.50", "$09.01", "$00.30", "$01.20", "$15.01"}));

        // The third entry, chosen again from its menu: 15.01 * 0.65 = 9.7565, leaving 0.7535.
        Control<QMenu>("SalesChannelMenu")->actions().at(2)->trigger();
        QCOMPARE(SplitTexts(), (QStringList{"$04.50", "$09.76", "$00.15", "$00.60", "$15.01"}));
        QCOMPARE(CheckedEntries(), (QStringList{"[ ] Vopra", "[ ] Expanded", "[x] Libraries"}));
        QVERIFY(closer_->seen.isEmpty());
    }

    // A channel's long name is cut short over the split, where the panel ends; the whole of it
    // is in the caption's tooltip.
    void aLongChannelNameIsCutShort()
    {
        const QString name = QStringLiteral("Libraries and Schools Everywhere Today");
        MainForm->ReplaceFormats(Channels({{name, u"0.6"}}));
        MainForm->ChooseSalesChannel(1);
        auto* caption = Control<QLabel>("Label20");
        QVERIFY2(caption->text().startsWith(QStringLiteral("Book Pricing: Libraries")),
                 qPrintable(caption->text()));
        QVERIFY2(caption->text().endsWith(u'\u2026'), qPrintable(caption->text()));
        QVERIFY(caption->geometry().right() <= Control<QWidget>("Panel3")->geometry().right());
        QCOMPARE(caption->toolTip(), QStringLiteral("Book Pricing: ") + name);
    }

    // A channel's name is text from a file: shown as written, in the menu, over the split and in
    // the Author Copies window.
    void aChannelsNameIsShownAsWritten()
    {
        const QString name = QStringLiteral("R&K <b>Trade</b>");
        MainForm->ReplaceFormats(Channels({{name, u"0.6"}}));
        MainForm->ChooseSalesChannel(1);
        QCOMPARE(Control<QMenu>("SalesChannelMenu")->actions().at(1)->iconText(), name);
        auto* caption = Control<QLabel>("Label20");
        QCOMPARE(caption->textFormat(), Qt::PlainText);
        QCOMPARE(caption->text(), QStringLiteral("Book Pricing: ") + name);
        QTest::keyClick(MainForm, Qt::Key_F4);
        auto* copies = MainForm->findChild<TAuthorCopiesForm*>();
        QVERIFY(copies);
        auto* through = Control<QLabel>("ThroughStoresLabel", copies);
        QCOMPARE(through->textFormat(), Qt::PlainText);
        QCOMPARE(through->text(), QStringLiteral("Through Stores (R&&K <b>Trade</b>)"));
        QCOMPARE(Control("ThroughStoresEdit", copies)->accessibleName(),
                 QStringLiteral("Through Stores (") + name + u')');
    }

    // Copy Split says the channel on a line of its own, only where there are several.
    void copySplitSaysTheChannel()
    {
        SKIP_WHERE_THE_CLIPBOARD_NEEDS_A_SEAT();
        auto* copy = MainForm->findChild<QAction*>(QStringLiteral("CopySplitAction"));
        const QString split =
            QStringLiteral("Base Price\t$04.50\nDistribution Fees\t$03.00\nVopra Share\t-$00.30\n"
                           "Your Make\t-$01.20\nBook Price\t$05.99\n");
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), split);
        MainForm->ReplaceFormats(Channels({{QStringLiteral("Expanded"), u"0.6"}}));
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), split + QStringLiteral("Sales Channel\tVopra\n"));
        MainForm->ChooseSalesChannel(1);
        // 5.99 * 0.6 = 3.594; 5.99 - 3.594 - 4.50 = -2.104: -0.4208 and -1.6832.
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Base Price\t$04.50\nDistribution Fees\t$03.59\nVopra Share\t-$00.42\n"
                                "Your Make\t-$01.68\nBook Price\t$05.99\nSales Channel\tExpanded\n"));
    }

    // Through Stores is made under the main window's channel, and says which: 50 copies at
    // $15.00 make 50 * 2.40 = 120.00 on the first channel and 50 * 1.20 = 60.00 through the
    // expanded distribution.
    void throughStoresSaysTheChannel()
    {
        MainForm->ReplaceFormats(Channels({{QStringLiteral("Expanded"), u"0.6"}}));
        TypePrice(QStringLiteral("15"));
        QTest::keyClick(MainForm, Qt::Key_F4);
        auto* copies = MainForm->findChild<TAuthorCopiesForm*>();
        QVERIFY(copies && QTest::qWaitForWindowExposed(copies));
        auto* caption = Control<QLabel>("ThroughStoresLabel", copies);
        auto* through = Control("ThroughStoresEdit", copies);
        QCOMPARE(caption->text(), QStringLiteral("Through Stores (Vopra)"));
        QCOMPARE(through->text(), QStringLiteral("$120.00"));
        MainForm->ChooseSalesChannel(1);
        QCOMPARE(caption->text(), QStringLiteral("Through Stores (Expanded)"));
        QCOMPARE(through->accessibleName(), QStringLiteral("Through Stores (Expanded)"));
        QCOMPARE(through->text(), QStringLiteral("$60.00"));
        // A catalogue of one channel: as it has always been.
        MainForm->AskCatalogueFileName = [this](QWidget*) {
            return dir_.filePath(QStringLiteral("plain.ini"));
        };
        MainForm->OpenCatalogueClick(nullptr);
        QCOMPARE(caption->text(), QStringLiteral("Through Stores"));
        QCOMPARE(through->accessibleName(), QStringLiteral("Through Stores"));
        QVERIFY(closer_->seen.isEmpty());
    }

    // A new catalogue starts on its first channel; one of a single channel leaves the window and
    // its menu as they have always been.
    void aNewCatalogueStartsOnItsFirstChannel()
    {
        auto* caption = Control<QLabel>("Label20");
        const QRect designed = caption->geometry();
        const QList<QAction*> actions = MainForm->actions();
        MainForm->ReplaceFormats(Channels({{QStringLiteral("Expanded"), u"0.6"}}));
        MainForm->ChooseSalesChannel(1);
        MainForm->ReplaceFormats(
            Channels({{QStringLiteral("Expanded"), u"0.6"}, {QStringLiteral("Other"), u"0.7"}}));
        QCOMPARE(MainForm->SalesChannel(), 0);
        QCOMPARE(CheckedEntries(), (QStringList{"[x] Vopra", "[ ] Expanded", "[ ] Other"}));
        QCOMPARE(SplitTexts(), (QStringList{"$04.50", "$03.00", "-$00.30", "-$01.20", "$05.99"}));

        MainForm->ChooseSalesChannel(2);
        // Open Catalogue… with Ctrl+O.
        MainForm->AskCatalogueFileName = [this](QWidget*) {
            return dir_.filePath(QStringLiteral("plain.ini"));
        };
        QTest::keyClick(MainForm, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(MainForm->SalesChannel(), 0);
        QCOMPARE(MainForm->actions(), actions);
        QCOMPARE(PricingCaption(), QStringLiteral("Book Pricing"));
        QCOMPARE(caption->geometry(), designed);
        QVERIFY(caption->toolTip().isEmpty());
        QCOMPARE(SplitTexts(), (QStringList{"$04.50", "$03.00", "-$00.30", "-$01.20", "$05.99"}));
        // A channel beyond the catalogue's changes nothing.
        MainForm->ChooseSalesChannel(1);
        QCOMPARE(MainForm->SalesChannel(), 0);
        QVERIFY(closer_->seen.isEmpty());
    }
};

VOPRA_WINDOW_TEST_MAIN(TestMainFormChannels)
#include "tst_mainform_channels.moc"
