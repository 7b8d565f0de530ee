// The catalogues shown side by side: adding and removing them, the refusals, the service names
// that tell two of the same name apart, and what a new main catalogue drops.

#include "catalogue/CatalogueSet.h"
#include "catalogue/ConfigLoader.h"
#include "common/ScratchDir.h"
#include "platform/Exceptions.h"

#include <QFile>
#include <QtTest>

using namespace vopra;

namespace {

QByteArray CatalogueText(const char* terms)
{
    return QByteArray("[General]\nBookCount=1\n") + terms + "\n[Book0]\nQuality=Standard\nBasePrice=4.5\n";
}

// The main window's catalogue as it reads the file.
TCatalogue Read(const QString& file)
{
    return ReadCatalogueFile(file);
}

} // namespace

class TestCatalogueSet : public QObject {
    Q_OBJECT

    TScratchDir dir_;

    // The message Add raises for the file, or "" when it is added.
    static QString AddMessage(TCatalogueSet& set, const QString& file)
    {
        try {
            set.Add(file);
            return {};
        } catch (const Exception& e) {
            return e.Message;
        }
    }

private Q_SLOTS:
    void cataloguesAreAddedAndRemoved()
    {
        const QString mainFile = dir_.Place(QStringLiteral("main.ini"), CatalogueText(""));
        const TCatalogue main = Read(mainFile);
        TCatalogueSet set(main, mainFile);
        QCOMPARE(set.Count(), 1);
        QCOMPARE(set.ServiceName(0), QStringLiteral("Vopra"));

        set.Add(dir_.Place(QStringLiteral("acme.ini"), CatalogueText("Service=Acme\nAuthorShare=0.6")));
        set.Add(dir_.Place(QStringLiteral("classic.ini"), CatalogueText("")));
        QCOMPARE(set.Count(), 3);
        QCOMPARE(set.At(1).Terms.Service(), QStringLiteral("Acme"));
        QCOMPARE(set.At(1).Terms.AuthorShare().Text(), QStringLiteral("0.6"));
        // Two catalogues of the service "Vopra": each says its file.
        QCOMPARE(set.ServiceName(0), QStringLiteral("Vopra (main.ini)"));
        QCOMPARE(set.ServiceName(1), QStringLiteral("Acme"));
        QCOMPARE(set.ServiceName(2), QStringLiteral("Vopra (classic.ini)"));

        // The main window's catalogue stays; an added one goes.
        set.Remove(0);
        QCOMPARE(set.Count(), 3);
        set.Remove(2);
        QCOMPARE(set.Count(), 2);
        QCOMPARE(set.ServiceName(0), QStringLiteral("Vopra"));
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
            << CatalogueText("Currency=€")
            << "other.ini prices in € and the catalogue shown in $: amounts are not converted, so the two "
               "cannot be compared.";
        QTest::newRow("no catalogue")
            << QByteArray("just some text\n")
            << "other.ini is not a catalogue: it has no [General] section with a BookCount.";
        QTest::newRow("a count out of range")
            << QByteArray("[General]\nBookCount=-1\n") << "other.ini: Range check error";
        QTest::newRow("bad terms") << CatalogueText("AuthorShare=2")
                                   << "other.ini has AuthorShare=2 in [General]";
    }
    void refusalsNameTheFileAndChangeNothing()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        const QString mainFile = dir_.Place(QStringLiteral("main.ini"), CatalogueText(""));
        const TCatalogue main = Read(mainFile);
        TCatalogueSet set(main, mainFile);
        const QString actual = AddMessage(set, dir_.Place(QStringLiteral("other.ini"), text));
        QVERIFY2(actual.contains(message), qPrintable(actual));
        QCOMPARE(set.Count(), 1);
    }

    void aFileIsShownOnceAndEightAtMost()
    {
        const QString mainFile = dir_.Place(QStringLiteral("main.ini"), CatalogueText(""));
        const TCatalogue main = Read(mainFile);
        TCatalogueSet set(main, mainFile);
        // The main window's own file, also by another path to it.
        QCOMPARE(AddMessage(set, dir_.filePath(QStringLiteral("./main.ini"))),
                 QStringLiteral("main.ini is already shown."));
        QVERIFY(QFile::link(mainFile, dir_.filePath(QStringLiteral("link.ini"))));
        QCOMPARE(AddMessage(set, dir_.filePath(QStringLiteral("link.ini"))),
                 QStringLiteral("link.ini is already shown."));
        for (int n = 1; n < TCatalogueSet::MaxCatalogues; ++n)
            QCOMPARE(AddMessage(set, dir_.Place(QStringLiteral("c%1.ini").arg(n), CatalogueText(""))),
                     QString());
        QCOMPARE(AddMessage(set, dir_.Place(QStringLiteral("c1.ini"), CatalogueText(""))),
                 QStringLiteral("c1.ini is already shown."));
        QCOMPARE(AddMessage(set, dir_.Place(QStringLiteral("c9 %2.ini"), CatalogueText(""))),
                 QStringLiteral(
                     "c9 %2.ini cannot be added: at most 8 catalogues are shown side by side; remove one "
                     "first."));
        QCOMPARE(set.Count(), 8);
    }

    // A new main catalogue in euros keeps the added catalogues in euros and drops the others, and
    // an added one read from the new main file.
    void aNewMainCatalogueDropsAnotherCurrency()
    {
        const QString dollarsFile = dir_.Place(QStringLiteral("dollars.ini"), CatalogueText(""));
        TCatalogue main = Read(dollarsFile);
        TCatalogueSet set(main, dollarsFile);
        set.Add(dir_.Place(QStringLiteral("more-dollars.ini"), CatalogueText("Service=Acme")));
        set.Add(dir_.Place(QStringLiteral("cheap.ini"), CatalogueText("Service=Cheap")));
        QCOMPARE(set.Count(), 3);

        const QString eurosFile = dir_.Place(QStringLiteral("euros.ini"), CatalogueText("Currency=€"));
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

        set.Add(dir_.Place(QStringLiteral("more-euros.ini"), CatalogueText("Currency=€\nService=Euro")));
        main = Read(dir_.filePath(QStringLiteral("more-euros.ini")));
        QVERIFY(set.MainReplaced(dir_.filePath(QStringLiteral("more-euros.ini"))).isEmpty());
        QCOMPARE(set.Count(), 1);
        QCOMPARE(set.ServiceName(0), QStringLiteral("Euro"));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueSet)
#include "tst_catalogueset.moc"
