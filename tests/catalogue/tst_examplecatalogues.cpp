// The example catalogues of data/catalogues, which the package installs for users to open: each
// reads as a catalogue, states the terms its comment promises, and divides a price as the README
// works it out by hand.

#include "catalogue/Catalogue.h"
#include "catalogue/ConfigLoader.h"
#include "platform/FormatSettings.h"
#include "platform/IniFile.h"
#include "pricing/Money.h"
#include "pricing/PriceSplit.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <limits>

using namespace vopra;

namespace {

const QString Examples = QStringLiteral(VOPRA_SOURCE_DIR "/data/catalogues");

// Every example, each with its row in statesTheTermsItsCommentPromises: a new example must say
// here what it promises.
const QStringList ExampleNames = {
    QStringLiteral("classic-terms.ini"),
    QStringLiteral("euro-market.ini"),
    QStringLiteral("store-with-price-band.ini"),
    QStringLiteral("wholesale.ini"),
};

TCatalogue Load(const QString& name)
{
    TIniFile IniFile(QDir(Examples).filePath(name));
    TCatalogue catalogue;
    ReadCatalogue(IniFile, catalogue);
    return catalogue;
}

// The amount in the whole cents the window shows it in; a value of no cents for none.
qint64 Cents(double amount)
{
    return ShownCents(amount).value_or(std::numeric_limits<qint64>::min());
}

// The comment at the top of a file, its lines joined by spaces without their ";".
QString TopComment(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        if (!line.startsWith(u';'))
            break;
        lines << line.mid(1).trimmed();
    }
    return lines.join(u' ');
}

// The decimal's text, "-" for none.
QString TextOf(const std::optional<TDecimal>& value)
{
    return value ? value->Text() : QStringLiteral("-");
}

} // namespace

class TestExampleCatalogues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyExampleIsACatalogueOfFormats();
    void statesTheTermsItsCommentPromises_data();
    void statesTheTermsItsCommentPromises();
    void splitsAPriceAsWorkedByHand_data();
    void splitsAPriceAsWorkedByHand();
};

// Each file is a catalogue with terms that read, says at its top that its figures are made up,
// and has a section for every format it counts, each with its names and both prices: a price
// that does not read would count as 0 without a word.
void TestExampleCatalogues::everyExampleIsACatalogueOfFormats()
{
    QCOMPARE(QDir(Examples).entryList({QStringLiteral("*")}, QDir::Files, QDir::Name), ExampleNames);
    for (const QString& name : ExampleNames) {
        QFile file(QDir(Examples).filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        QVERIFY2(TopComment(QString::fromUtf8(file.readAll()))
                     .contains(QStringLiteral("are made-up examples, not any real service's price list")),
                 qPrintable(name));

        TIniFile IniFile(file.fileName());
        try {
            CheckIsCatalogue(IniFile);
        } catch (const Exception& e) {
            QFAIL(qPrintable(name + QStringLiteral(": ") + e.Message));
        }
        TCatalogue catalogue;
        try {
            catalogue = Load(name);
        } catch (const Exception& e) {
            QFAIL(qPrintable(name + QStringLiteral(": ") + e.Message));
        }
        QVERIFY2(catalogue.BookCount >= 3, qPrintable(name));
        QCOMPARE(catalogue.Books.size(), qsizetype{catalogue.BookCount});
        QVERIFY2(QDate::fromString(catalogue.PriceDate, Qt::ISODate).isValid(), qPrintable(name));
        QVERIFY2(catalogue.Terms.Service() != u"Vopra", qPrintable(name));
        for (qsizetype i = 0; i < catalogue.Books.size(); ++i) {
            const TBook& book = catalogue.Books[i];
            const QString where = name + QStringLiteral(" [Book%1]").arg(catalogue.BookNumbers[i]);
            QCOMPARE(qsizetype{catalogue.BookNumbers[i]}, i);
            for (const QString* names : {&book.Quality, &book.Style, &book.Color, &book.PaperColor,
                                         &book.PaperWeight, &book.PaperSize})
                QVERIFY2(!names->isEmpty(), qPrintable(where));
            QVERIFY2(book.BasePrice > 0 && book.PricePerPage > 0, qPrintable(where));
        }
    }
}

void TestExampleCatalogues::statesTheTermsItsCommentPromises_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("shown");    // the starting price as the window shows it
    QTest::addColumn<QString>("tax");      // "-" for none
    QTest::addColumn<QString>("rate");     // "-" for none: half the price
    QTest::addColumn<double>("bandBelow"); // 0 for no band
    QTest::addColumn<QString>("bandRate");
    QTest::addColumn<QString>("share");
    QTest::addColumn<int>("pagesInBase");
    QTest::addColumn<int>("minPages");
    QTest::addColumn<int>("maxPages");
    QTest::newRow("a store paying 60 %, 50 % below 9.99")
        << QStringLiteral("store-with-price-band.ini") << QStringLiteral("Marrowby Book Store")
        << QStringLiteral("$") << QStringLiteral("$05.99") << QStringLiteral("-") << QStringLiteral("0.4")
        << 9.99 << QStringLiteral("0.5") << QStringLiteral("1") << 0 << 100 << 500;
    QTest::newRow("a wholesale distributor at 55 %")
        << QStringLiteral("wholesale.ini") << QStringLiteral("Quenlow Wholesale") << QStringLiteral("$")
        << QStringLiteral("$05.99") << QStringLiteral("-") << QStringLiteral("0.55") << 0.0
        << QStringLiteral("-") << QStringLiteral("1") << 0 << 100 << 500;
    QTest::newRow("the program's own terms written out")
        << QStringLiteral("classic-terms.ini") << QStringLiteral("Tamsel Print House") << QStringLiteral("$")
        << QStringLiteral("$05.99") << QStringLiteral("-") << QStringLiteral("0.5") << 0.0
        << QStringLiteral("-") << QStringLiteral("0.8") << 100 << 100 << 500;
    QTest::newRow("a market in euros with 7 % VAT")
        << QStringLiteral("euro-market.ini") << QStringLiteral("Orvenne Marketplace") << QStringLiteral("€")
        << QStringLiteral("05.99 €") << QStringLiteral("0.07") << QStringLiteral("0.4") << 0.0
        << QStringLiteral("-") << QStringLiteral("0.85") << 0 << 24 << 800;
}

void TestExampleCatalogues::statesTheTermsItsCommentPromises()
{
    QFETCH(QString, file);
    QFETCH(QString, service);
    QFETCH(QString, currency);
    QFETCH(QString, shown);
    QFETCH(QString, tax);
    QFETCH(QString, rate);
    QFETCH(double, bandBelow);
    QFETCH(QString, bandRate);
    QFETCH(QString, share);
    QFETCH(int, pagesInBase);
    QFETCH(int, minPages);
    QFETCH(int, maxPages);
    const TTerms terms = Load(file).Terms;
    QCOMPARE(terms.Service(), service);
    QCOMPARE(terms.Currency(), currency);
    QCOMPARE(MoneyText(SplitPicture, InitialTotal, terms, TFormatSettings()), shown);
    QCOMPARE(TextOf(terms.SalesTax()), tax);
    QCOMPARE(terms.HasTax(), tax != u"-");
    QCOMPARE(TextOf(terms.DistributionRate()), rate);
    QCOMPARE(terms.HasBand(), bandBelow > 0);
    QCOMPARE(terms.LowPriceBelow().value_or(0.0), bandBelow);
    QCOMPARE(TextOf(terms.LowPriceDistributionRate()), bandRate);
    QCOMPARE(terms.AuthorShare().Text(), share);
    QCOMPARE(terms.PagesInBasePrice(), pagesInBase);
    QCOMPARE(terms.MinPages(), minPages);
    QCOMPARE(terms.MaxPages(), maxPages);
}

// The README's worked examples, each amount in the cents the window shows, worked out by hand.
void TestExampleCatalogues::splitsAPriceAsWorkedByHand_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("pages");
    QTest::addColumn<double>("price");
    QTest::addColumn<qint64>("printCost");
    QTest::addColumn<qint64>("distribution");
    QTest::addColumn<qint64>("serviceShare");
    QTest::addColumn<qint64>("yourMake");
    QTest::addColumn<qint64>("tax");
    // 0.90 + 128 × 0.014 = 2.692; 14.99 × 0.4 = 5.996; 14.99 - 5.996 - 2.692 = 6.302, all the author's.
    QTest::newRow("store, 128 pages at 14.99")
        << QStringLiteral("store-with-price-band.ini") << 1 << 128 << 14.99 << qint64{269} << qint64{600}
        << qint64{0} << qint64{630} << qint64{0};
    // At the band's price itself the rate is still 0.4: 9.99 × 0.4 = 3.996; 9.99 - 3.996 - 2.692 = 3.302.
    QTest::newRow("store, 128 pages at 9.99, not below the band")
        << QStringLiteral("store-with-price-band.ini") << 1 << 128 << 9.99 << qint64{269} << qint64{400}
        << qint64{0} << qint64{330} << qint64{0};
    // One cent below it half goes: 9.98 × 0.5 = 4.99; 9.98 - 4.99 - 2.692 = 2.298.
    QTest::newRow("store, 128 pages at 9.98, below the band")
        << QStringLiteral("store-with-price-band.ini") << 1 << 128 << 9.98 << qint64{269} << qint64{499}
        << qint64{0} << qint64{230} << qint64{0};
    // 0.85 + 280 × 0.015 = 5.05; 17.99 × 0.55 = 9.8945; 17.99 - 9.8945 - 5.05 = 3.0455.
    QTest::newRow("wholesale, 280 pages at 17.99")
        << QStringLiteral("wholesale.ini") << 1 << 280 << 17.99 << qint64{505} << qint64{989} << qint64{0}
        << qint64{305} << qint64{0};
    // 4.20 + (240 - 100) × 0.011 = 5.74; 20.00 / 2 = 10.00; 20.00 - 10.00 - 5.74 = 4.26;
    // × 0.2 = 0.852 to the service, × 0.8 = 3.408 to the author.
    QTest::newRow("classic terms, 240 pages at 20.00")
        << QStringLiteral("classic-terms.ini") << 0 << 240 << 20.00 << qint64{574} << qint64{1000}
        << qint64{85} << qint64{341} << qint64{0};
    // Net 14.90 / 1.07 = 13.92523…, tax 0.97477…; 1.10 + 200 × 0.013 = 3.70; net × 0.4 = 5.57009…;
    // 13.92523 - 5.57009 - 3.70 = 4.65514…; × 0.15 = 0.69827…, × 0.85 = 3.95687….
    QTest::newRow("euro market, 200 pages at 14.90")
        << QStringLiteral("euro-market.ini") << 1 << 200 << 14.90 << qint64{370} << qint64{557} << qint64{70}
        << qint64{396} << qint64{97};
}

void TestExampleCatalogues::splitsAPriceAsWorkedByHand()
{
    QFETCH(QString, file);
    QFETCH(int, book);
    QFETCH(int, pages);
    QFETCH(double, price);
    QFETCH(qint64, printCost);
    QFETCH(qint64, distribution);
    QFETCH(qint64, serviceShare);
    QFETCH(qint64, yourMake);
    QFETCH(qint64, tax);
    const TCatalogue catalogue = Load(file);
    const TBook* format = BookAt(catalogue, book);
    QVERIFY(format != nullptr);
    // A page count the window's field takes.
    QVERIFY(pages >= catalogue.Terms.MinPages() && pages <= catalogue.Terms.MaxPages());
    const TPriceSplit split = SplitPrice(pages, *format, price, catalogue.Terms);
    QCOMPARE(Cents(split.NewBase), printCost);
    QCOMPARE(Cents(split.NewDist), distribution);
    QCOMPARE(Cents(split.NewVopra), serviceShare);
    QCOMPARE(Cents(split.NewYou), yourMake);
    QCOMPARE(Cents(split.NewTax), tax);
}

QTEST_GUILESS_MAIN(TestExampleCatalogues)
#include "tst_examplecatalogues.moc"
