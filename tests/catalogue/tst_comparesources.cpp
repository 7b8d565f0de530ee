// What the Compare window shows: the catalogues side by side, adding and removing them, the
// refusals, the service names that tell two of the same name apart, each channel as a service,
// a comparison with another catalogue and what it ends, and what a new main catalogue drops.

#include "catalogue/CompareSources.h"
#include "catalogue/ConfigLoader.h"
#include "common/Catalogues.h"
#include "common/ScratchDir.h"
#include "platform/Exceptions.h"

#include <QFile>
#include <QtTest>

using namespace vopra;

namespace {

// A catalogue file of one format under `terms`, the lines of its [General] section.
QByteArray OneFormatText(const char* terms)
{
    return CatalogueText().General(terms).Format("Quality=Standard\nBasePrice=4.5");
}

// The main window's catalogue as it reads the file.
TCatalogue Read(const QString& file)
{
    return ReadCatalogueFile(file, TFormatSettings());
}

// The terms of `service`, pricing in `currency`, as a file states them.
TTerms ServiceTerms(const QString& service, const QString& currency = QStringLiteral("$"))
{
    TTerms terms;
    terms.SetService(service);
    terms.SetCurrency(currency, false);
    return terms;
}

// A catalogue of one format made here under those terms, its channels and their names as a file
// states them.
CatalogueMaker Made(const QString& service, const QString& currency = QStringLiteral("$"))
{
    CatalogueMaker catalogue;
    catalogue.Terms(ServiceTerms(service, currency)).Format(TBook{});
    return catalogue;
}

} // namespace

class TestCompareSources : public QObject {
    Q_OBJECT

    TScratchDir dir_;

    // The message Add raises for the file, or "" when it is added.
    static QString AddMessage(TCompareSources& set, const QString& file)
    {
        try {
            set.Add(file, TFormatSettings());
            return {};
        } catch (const Exception& e) {
            return e.Message;
        }
    }

private Q_SLOTS:
    void cataloguesAreAddedAndRemoved()
    {
        const QString mainFile = dir_.Place(QStringLiteral("main.ini"), OneFormatText(""));
        const TCatalogue main = Read(mainFile);
        TCompareSources set(main, mainFile);
        QCOMPARE(set.Count(), 1);
        QCOMPARE(set.CatalogueName(0), QStringLiteral("Vopra"));

        set.Add(dir_.Place(QStringLiteral("acme.ini"), OneFormatText("Service=Acme\nAuthorShare=0.6")),
                TFormatSettings());
        set.Add(dir_.Place(QStringLiteral("classic.ini"), OneFormatText("")), TFormatSettings());
        QCOMPARE(set.Count(), 3);
        QCOMPARE(set.At(1).Terms.Service(), QStringLiteral("Acme"));
        QCOMPARE(set.At(1).Terms.AuthorShare().Text(), QStringLiteral("0.6"));
        // Two catalogues of the service "Vopra": each says its file.
        QCOMPARE(set.CatalogueName(0), QStringLiteral("Vopra (main.ini)"));
        QCOMPARE(set.CatalogueName(1), QStringLiteral("Acme"));
        QCOMPARE(set.CatalogueName(2), QStringLiteral("Vopra (classic.ini)"));
        // A catalogue of one channel is one service, named as the catalogue.
        QCOMPARE(set.ServiceCount(), 3);
        QCOMPARE(set.ServiceName(2), QStringLiteral("Vopra (classic.ini)"));
        QCOMPARE(set.ServiceAt(2), (TSource{2, 0}));

        // The main window's catalogue stays; an added one goes.
        set.Remove(0);
        QCOMPARE(set.Count(), 3);
        set.Remove(2);
        QCOMPARE(set.Count(), 2);
        QCOMPARE(set.CatalogueName(0), QStringLiteral("Vopra"));
        set.Remove(1);
        QCOMPARE(set.Count(), 1);
    }

    void refusalsNameTheFileAndChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        // What the message says, after the folder where the reading names the file's whole path.
        // What the message says, after the folder where the reading names the file's whole path.
        QTest::addColumn<QString>("message");
        QTest::newRow("another currency")
            << OneFormatText("Currency=€")
            << "other.ini prices in € and the catalogue shown in $: amounts are not converted, so the two "
               "cannot be compared.";
        QTest::newRow("no catalogue")
            << QByteArray("just some text\n")
            << "other.ini is not a catalogue: it has no [General] section with a BookCount.";
        QTest::newRow("a count out of range")
            << QByteArray("[General]\nBookCount=-1\n") << "other.ini: Range check error";
        QTest::newRow("bad terms") << OneFormatText("AuthorShare=2")
                                   << "other.ini has AuthorShare=2 in [General]";
    }
    void refusalsNameTheFileAndChangeNothing()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        const QString mainFile = dir_.Place(QStringLiteral("main.ini"), OneFormatText(""));
        const TCatalogue main = Read(mainFile);
        TCompareSources set(main, mainFile);
        const QString actual = AddMessage(set, dir_.Place(QStringLiteral("other.ini"), text));
        QVERIFY2(actual.contains(message), qPrintable(actual));
        QCOMPARE(set.Count(), 1);
    }

    void aFileIsShownOnceAndEightAtMost()
    {
        const QString mainFile = dir_.Place(QStringLiteral("main.ini"), OneFormatText(""));
        const TCatalogue main = Read(mainFile);
        TCompareSources set(main, mainFile);
        // The main window's own file, also by another path to it.
        QCOMPARE(AddMessage(set, dir_.filePath(QStringLiteral("./main.ini"))),
                 QStringLiteral("main.ini is already shown."));
        QVERIFY(QFile::link(mainFile, dir_.filePath(QStringLiteral("link.ini"))));
        QCOMPARE(AddMessage(set, dir_.filePath(QStringLiteral("link.ini"))),
                 QStringLiteral("link.ini is already shown."));
        for (int n = 1; n < TCompareSources::MaxCatalogues; ++n)
            QCOMPARE(AddMessage(set, dir_.Place(QStringLiteral("c%1.ini").arg(n), OneFormatText(""))),
                     QString());
        QCOMPARE(AddMessage(set, dir_.Place(QStringLiteral("c1.ini"), OneFormatText(""))),
                 QStringLiteral("c1.ini is already shown."));
        QCOMPARE(AddMessage(set, dir_.Place(QStringLiteral("c9 %2.ini"), OneFormatText(""))),
                 QStringLiteral(
                     "c9 %2.ini cannot be added: at most 8 catalogues are shown side by side; remove one "
                     "first."));
        QCOMPARE(set.Count(), 8);
    }

    // A new main catalogue in euros keeps the added catalogues in euros and drops the others, and
    // an added one read from the new main file.
    void aNewMainCatalogueDropsAnotherCurrency()
    {
        const QString dollarsFile = dir_.Place(QStringLiteral("dollars.ini"), OneFormatText(""));
        TCatalogue main = Read(dollarsFile);
        TCompareSources set(main, dollarsFile);
        set.Add(dir_.Place(QStringLiteral("more-dollars.ini"), OneFormatText("Service=Acme")),
                TFormatSettings());
        set.Add(dir_.Place(QStringLiteral("cheap.ini"), OneFormatText("Service=Cheap")), TFormatSettings());
        QCOMPARE(set.Count(), 3);

        const QString eurosFile = dir_.Place(QStringLiteral("euros.ini"), OneFormatText("Currency=€"));
        main = Read(eurosFile);
        const QStringList messages = set.MainReplaced(eurosFile);
        QCOMPARE(messages,
                 (QStringList{
                     QStringLiteral("more-dollars.ini is no longer shown: it prices in $, the catalogue "
                                    "now shown in €, and amounts are not converted."),
                     QStringLiteral("cheap.ini is no longer shown: it prices in $, the catalogue now shown "
                                    "in €, and amounts are not converted.")}));
        QCOMPARE(set.Count(), 1);
        QCOMPARE(set.FileOf(0), eurosFile);

        set.Add(dir_.Place(QStringLiteral("more-euros.ini"), OneFormatText("Currency=€\nService=Euro")),
                TFormatSettings());
        main = Read(dir_.filePath(QStringLiteral("more-euros.ini")));
        QVERIFY(set.MainReplaced(dir_.filePath(QStringLiteral("more-euros.ini"))).isEmpty());
        QCOMPARE(set.Count(), 1);
        QCOMPARE(set.CatalogueName(0), QStringLiteral("Euro"));
    }
    // Each channel of each catalogue is a service of its own, in catalogue order, under the
    // channel's terms; a first channel without a name is the service alone.
    void eachChannelIsAServiceOfItsOwn()
    {
        const TCatalogue main = Made(QString()).Channel(QStringLiteral("Expanded Distribution"), u"0.6");
        TCompareSources set(main, QStringLiteral("main.ini"));
        TTerms trade = ServiceTerms(QStringLiteral("Wholesale"));
        trade.SetDistributionRate(TDecimal::Parse(u"0.4"));
        QVERIFY(
            set.Add(QStringLiteral("wholesale.ini"), CatalogueMaker()
                                                         .Terms(trade)
                                                         .Format(TBook{})
                                                         .FirstChannel(QStringLiteral("Trade 40 %"))
                                                         .Channel(QStringLiteral("Bookshops 55 %"), u"0.55"))
                .isEmpty());
        // A name a file states for its one channel names no other: the service alone.
        QVERIFY(set.Add(QStringLiteral("classic.ini"), Made(QString()).FirstChannel(QStringLiteral("Own")))
                    .isEmpty());

        QStringList names;
        QStringList rates;
        QList<TSource> sources;
        for (int service = 0; service < set.ServiceCount(); ++service) {
            names << set.ServiceName(service);
            const std::optional<TDecimal>& rate = set.ServiceTerms(service).DistributionRate();
            rates << (rate ? rate->Text() : QStringLiteral("none"));
            sources << set.ServiceAt(service);
        }
        QCOMPARE(names,
                 (QStringList{"Vopra (main.ini)", "Vopra: Expanded Distribution (main.ini)",
                              "Wholesale: Trade 40 %", "Wholesale: Bookshops 55 %", "Vopra (classic.ini)"}));
        QCOMPARE(rates, (QStringList{"none", "0.6", "0.4", "0.55", "none"}));
        QCOMPARE(sources, (QList<TSource>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}));
        QCOMPARE(set.ServiceOf({1, 1}), 3);
        QCOMPARE(set.ServiceOf({1, 2}), -1);
        // The catalogue keeps its own name, which Remove and the messages give.
        QCOMPARE(set.CatalogueName(1), QStringLiteral("Wholesale"));

        // Beside other text, the service's name and the channel's are isolated each.
        set.Remove(2);
        set.Remove(1);
        set.Add(QStringLiteral("hebrew.ini"),
                Made(QStringLiteral("\u05d3\u05e4\u05d5\u05e1"))
                    .Channel(QStringLiteral("\u05d7\u05e0\u05d5\u05ea"), u"0.3"));
        QCOMPARE(set.ServiceNameBeside(3), QStringLiteral("\u2068\u05d3\u05e4\u05d5\u05e1\u2069: "
                                                          "\u2068\u05d7\u05e0\u05d5\u05ea\u2069"));
        QCOMPARE(set.ServiceNameBeside(1), QStringLiteral("Vopra: Expanded Distribution"));
    }

    // Eight catalogues at most, whatever their channels.
    void eightCataloguesOfSeveralChannels()
    {
        const TCatalogue main = Made(QString()).Channel(QStringLiteral("Two"), u"0.6");
        TCompareSources set(main, QStringLiteral("main.ini"));
        for (int n = 1; n < TCompareSources::MaxCatalogues; ++n)
            set.Add(QStringLiteral("s%1.ini").arg(n), Made(QStringLiteral("S%1").arg(n))
                                                          .Channel(QStringLiteral("Two"), u"0.4")
                                                          .Channel(QStringLiteral("Three"), u"0.3"));
        QCOMPARE(set.ServiceCount(), 2 + 7 * 3);
        QVERIFY_THROWS_EXCEPTION(ECatalogueError,
                                 set.Add(QStringLiteral("s9.ini"), Made(QStringLiteral("S9"))));
        QCOMPARE(set.Count(), 8);
    }

    // Several catalogues or one comparison, never both: each ends the other, and says so.
    void addingAndComparingEndEachOther()
    {
        const TCatalogue main = Made(QString());
        TCompareSources set(main, QStringLiteral("/books/main.ini"));
        QVERIFY(set.Add(QStringLiteral("/books/store.ini"), Made(QStringLiteral("Store"))).isEmpty());
        QVERIFY(set.Add(QStringLiteral("/books/classic.ini"), Made(QString())).isEmpty());
        QCOMPARE(set.CompareWith(QStringLiteral("/books/new prices.ini"), Made(QString())),
                 QStringList{
                     QStringLiteral("The catalogues added are no longer shown (Store, Vopra (classic.ini)): "
                                    "the table compares the formats of one catalogue with new prices.ini "
                                    "instead.")});
        QVERIFY(set.HasOther());
        QCOMPARE(set.OtherFile(), QStringLiteral("/books/new prices.ini"));
        QCOMPARE(set.Count(), 1);
        QCOMPARE(set.ServiceCount(), 1);
        // Compared again, with nothing added: nothing to say.
        QVERIFY(set.CompareWith(QStringLiteral("/books/newer.ini"), Made(QString())).isEmpty());
        QCOMPARE(set.Add(QStringLiteral("/books/store.ini"), Made(QStringLiteral("Store"))),
                 QStringList{
                     QStringLiteral("The comparison with newer.ini has stopped: the table shows the formats "
                                    "of several catalogues side by side instead.")});
        QVERIFY(!set.HasOther());
        QCOMPARE(set.OtherFile(), QString());
        QCOMPARE(set.ServiceCount(), 2);

        // Refused for its currency, a comparison changes nothing, nor does an added one.
        QVERIFY_THROWS_EXCEPTION(ECatalogueError, set.CompareWith(QStringLiteral("/books/euros.ini"),
                                                                  Made(QString(), QStringLiteral("€"))));
        QCOMPARE(set.Count(), 2);
        QVERIFY(!set.HasOther());
        set.CompareWith(QStringLiteral("/books/newer.ini"), Made(QString()));
        try {
            set.Add(QStringLiteral("/books/euros.ini"), Made(QString(), QStringLiteral("€")));
            QFAIL("added in another currency");
        } catch (const ECatalogueError& e) {
            QCOMPARE(e.Message,
                     QStringLiteral("euros.ini prices in € and the catalogue shown in $: amounts are not "
                                    "converted, so the two cannot be compared."));
        }
        QVERIFY(set.HasOther());
        set.StopComparing();
        QVERIFY(!set.HasOther());
        QCOMPARE(set.ServiceCount(), 1);
    }

    // A comparison prices the main catalogue under the main window's channel and the other under
    // its channel of the same name, else its first; otherwise every channel is shown and the
    // main window's changes none.
    void aComparisonIsOfTheMainWindowsChannel()
    {
        const TCatalogue main = Made(QString())
                                    .Channel(QStringLiteral("Expanded"), u"0.6")
                                    .Channel(QStringLiteral("Libraries"), u"0.7");
        TCompareSources set(main, QStringLiteral("main.ini"));
        QVERIFY(!set.SetMainChannel(1));
        QCOMPARE(set.MainChannel(), 1);
        QCOMPARE(set.ServiceCount(), 3);

        set.CompareWith(QStringLiteral("other.ini"), Made(QString())
                                                         .Channel(QStringLiteral("Extra"), u"0.1")
                                                         .Channel(QStringLiteral("Expanded"), u"0.65"));
        QCOMPARE(set.ServiceCount(), 1);
        QCOMPARE(set.ServiceAt(0), (TSource{0, 1}));
        QCOMPARE(set.OtherChannel(), 2);
        QCOMPARE(set.OtherTerms().DistributionRate()->Text(), QStringLiteral("0.65"));
        // Libraries, which the other has not: its first.
        QVERIFY(set.SetMainChannel(2));
        QCOMPARE(set.ServiceAt(0), (TSource{0, 2}));
        QCOMPARE(set.OtherChannel(), 0);
        QVERIFY(!set.OtherTerms().DistributionRate().has_value());
        QVERIFY(!set.SetMainChannel(2));
        // Beyond the channels: the last.
        QVERIFY(!set.SetMainChannel(7));
        QCOMPARE(set.MainChannel(), 2);
    }

    // A new main catalogue in another currency ends a comparison too, and starts on its first
    // channel.
    void aNewMainCatalogueEndsAComparisonInAnotherCurrency()
    {
        TCatalogue main = Made(QString()).Channel(QStringLiteral("Expanded"), u"0.6");
        TCompareSources set(main, QStringLiteral("dollars.ini"));
        set.SetMainChannel(1);
        set.CompareWith(QStringLiteral("other.ini"), Made(QString()));
        main = Made(QStringLiteral("Euro"), QStringLiteral("€"));
        QCOMPARE(set.MainReplaced(QStringLiteral("euros.ini")),
                 QStringList{QStringLiteral("The comparison with other.ini has stopped: it prices in $, the "
                                            "catalogue now shown in €, and amounts are not converted.")});
        QVERIFY(!set.HasOther());
        QCOMPARE(set.MainChannel(), 0);
        QCOMPARE(set.ServiceCount(), 1);
        // One in the same currency goes on.
        set.CompareWith(QStringLiteral("more euros.ini"), Made(QString(), QStringLiteral("€")));
        main = Made(QStringLiteral("Euro 2"), QStringLiteral("€"));
        QVERIFY(set.MainReplaced(QStringLiteral("euros 2.ini")).isEmpty());
        QVERIFY(set.HasOther());
    }
};

QTEST_GUILESS_MAIN(TestCompareSources)
#include "tst_comparesources.moc"
