// The example catalogues of data/catalogues, which the package installs for users to open: each
// reads as a catalogue, states the terms, channels, bands and page ranges its comment promises,
// and divides a price as the README works it out by hand.

#include "catalogue/Catalogue.h"
#include "catalogue/ConfigLoader.h"
#include "platform/FormatSettings.h"
#include "platform/IniFile.h"
#include "pricing/BookSize.h"
#include "pricing/Money.h"
#include "pricing/PriceSplit.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <limits>

using namespace vopra;

Q_DECLARE_METATYPE(TPageBand)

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
    ReadCatalogue(IniFile, catalogue, TFormatSettings());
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
    void statesTheChannelsItsCommentPromises_data();
    void statesTheChannelsItsCommentPromises();
    void statesTheBandsAndRangesItsCommentPromises_data();
    void statesTheBandsAndRangesItsCommentPromises();
    void splitsAPriceAsWorkedByHand_data();
    void splitsAPriceAsWorkedByHand();
    void everyFormatHasItsSize();
    void sizesAsWorkedByHand_data();
    void sizesAsWorkedByHand();
};

// Each file is a catalogue with terms that read, says at its top that its figures are made up,
// and has a section for every format it counts, each with its names and its prices, every one
// of which reads: a flat charge has a band with a price per page after it.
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
        QVERIFY2(catalogue.UnreadPrices.isEmpty(), qPrintable(name));
        for (qsizetype i = 0; i < catalogue.Books.size(); ++i) {
            const TBook& book = catalogue.Books[i];
            const QString where = name + QStringLiteral(" [Book%1]").arg(catalogue.BookNumbers[i]);
            QCOMPARE(qsizetype{catalogue.BookNumbers[i]}, i);
            for (const QString* names : {&book.Quality, &book.Style, &book.Color, &book.PaperColor,
                                         &book.PaperWeight, &book.PaperSize})
                QVERIFY2(!names->isEmpty(), qPrintable(where));
            QVERIFY2(book.BasePrice > 0, qPrintable(where));
            QVERIFY2(book.PricePerPage > 0 || (!book.Bands.isEmpty() && book.Bands.back().PricePerPage > 0),
                     qPrintable(where));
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
        << 9.99 << QStringLiteral("0.5") << QStringLiteral("1") << 0 << 24 << 800;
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

// The channels beside the first, each with the distribution its comment gives it and no other
// difference from the catalogue's terms.
void TestExampleCatalogues::statesTheChannelsItsCommentPromises_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names"); // the first channel's, then the others'
    QTest::addColumn<QStringList>("rates");
    QTest::addColumn<QList<double>>("bandsBelow"); // 0 for none
    QTest::newRow("the store and its expanded distribution")
        << QStringLiteral("store-with-price-band.ini")
        << QStringList{QStringLiteral("Store"), QStringLiteral("Expanded Distribution")}
        << QStringList{QStringLiteral("0.4"), QStringLiteral("0.6")} << QList<double>{9.99, 0.0};
    QTest::newRow("the wholesaler's two discounts")
        << QStringLiteral("wholesale.ini")
        << QStringList{QStringLiteral("Bookshop Discount"), QStringLiteral("Short Discount")}
        << QStringList{QStringLiteral("0.55"), QStringLiteral("0.4")} << QList<double>{0.0, 0.0};
    QTest::newRow("the program's own terms: one channel")
        << QStringLiteral("classic-terms.ini") << QStringList{QString()} << QStringList{QStringLiteral("0.5")}
        << QList<double>{0.0};
    QTest::newRow("the euro market: one channel")
        << QStringLiteral("euro-market.ini") << QStringList{QString()} << QStringList{QStringLiteral("0.4")}
        << QList<double>{0.0};
}

void TestExampleCatalogues::statesTheChannelsItsCommentPromises()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QFETCH(QStringList, rates);
    QFETCH(QList<double>, bandsBelow);
    const TCatalogue catalogue = Load(file);
    QCOMPARE(ChannelCount(catalogue), names.size());
    for (int channel = 0; channel < ChannelCount(catalogue); ++channel) {
        const TTerms& terms = ChannelTerms(catalogue, channel);
        QCOMPARE(ChannelName(catalogue, channel), names[channel]);
        QCOMPARE(TextOf(terms.DistributionRate()), rates[channel]);
        QCOMPARE(terms.LowPriceBelow().value_or(0.0), bandsBelow[channel]);
        QCOMPARE(terms.Service(), catalogue.Terms.Service());
        QCOMPARE(terms.AuthorShare(), catalogue.Terms.AuthorShare());
        QCOMPARE(terms.PagesInBasePrice(), catalogue.Terms.PagesInBasePrice());
    }
}

// The store's flat charges with a price per page after them, and its hardcover's range.
void TestExampleCatalogues::statesTheBandsAndRangesItsCommentPromises_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("book");
    QTest::addColumn<double>("basePrice");
    QTest::addColumn<double>("pricePerPage");
    QTest::addColumn<QList<TPageBand>>("bands");
    QTest::addColumn<int>("minPages"); // 0: the catalogue's
    QTest::addColumn<int>("maxPages");
    const QString store = QStringLiteral("store-with-price-band.ini");
    const QList<TPageBand> paperback{{98, 0.95, 0.013, std::nullopt}};
    QTest::newRow("store, white paperback: flat to 96 pages")
        << store << 0 << 2.15 << 0.0 << paperback << 0 << 0;
    QTest::newRow("store, cream paperback: flat to 96 pages")
        << store << 1 << 2.15 << 0.0 << paperback << 0 << 0;
    QTest::newRow("store, standard colour: a price for every page")
        << store << 2 << 1.0 << 0.036 << QList<TPageBand>{} << 0 << 0;
    QTest::newRow("store, premium colour: flat to 36 pages")
        << store << 3 << 3.50 << 0.0 << QList<TPageBand>{{38, 0.90, 0.07, std::nullopt}} << 0 << 0;
    QTest::newRow("store, hardcover: 72 to 540 pages")
        << store << 4 << 5.90 << 0.012 << QList<TPageBand>{} << 72 << 540;
}

void TestExampleCatalogues::statesTheBandsAndRangesItsCommentPromises()
{
    QFETCH(QString, file);
    QFETCH(int, book);
    QFETCH(double, basePrice);
    QFETCH(double, pricePerPage);
    QFETCH(QList<TPageBand>, bands);
    QFETCH(int, minPages);
    QFETCH(int, maxPages);
    const TCatalogue catalogue = Load(file);
    const TBook* format = BookAt(catalogue, book);
    QVERIFY(format != nullptr);
    QCOMPARE(format->BasePrice, basePrice);
    QCOMPARE(format->PricePerPage, pricePerPage);
    QCOMPARE(format->Bands, bands);
    QCOMPARE(format->MinPages.value_or(0), minPages);
    QCOMPARE(format->MaxPages.value_or(0), maxPages);
    QVERIFY(!format->PagesInBasePrice);
}

// The README's worked examples, each amount in the cents the window shows, worked out by hand.
// Each row names the band in force at its page count (0 for the format's own prices) and the
// channel it sells through.
void TestExampleCatalogues::splitsAPriceAsWorkedByHand_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("pages");
    QTest::addColumn<double>("price");
    QTest::addColumn<qint64>("printCost");
    QTest::addColumn<qint64>("distribution");
    QTest::addColumn<qint64>("serviceShare");
    QTest::addColumn<qint64>("yourMake");
    QTest::addColumn<qint64>("tax");
    const QString store = QStringLiteral("store-with-price-band.ini");
    // Below Band1From, the flat charge: 2.15 + 90 × 0 = 2.15; 9.99 × 0.4 = 3.996;
    // 9.99 - 3.996 - 2.15 = 3.844, all the author's.
    QTest::newRow("store, 90 pages at 9.99, flat") << store << 1 << 0 << 0 << 90 << 9.99 << qint64{215}
                                                   << qint64{400} << qint64{0} << qint64{384} << qint64{0};
    // The last page count of the flat charge: 2.15 again.
    QTest::newRow("store, 96 pages at 9.99, flat") << store << 1 << 0 << 0 << 96 << 9.99 << qint64{215}
                                                   << qint64{400} << qint64{0} << qint64{384} << qint64{0};
    // From Band1From on: 0.95 + 98 × 0.013 = 0.95 + 1.274 = 2.224; 9.99 - 3.996 - 2.224 = 3.77.
    QTest::newRow("store, 98 pages at 9.99, band 1") << store << 1 << 1 << 0 << 98 << 9.99 << qint64{222}
                                                     << qint64{400} << qint64{0} << qint64{377} << qint64{0};
    // 0.95 + 128 × 0.013 = 0.95 + 1.664 = 2.614; 14.99 × 0.4 = 5.996; 14.99 - 5.996 - 2.614 = 6.38.
    QTest::newRow("store, 128 pages at 14.99") << store << 1 << 1 << 0 << 128 << 14.99 << qint64{261}
                                               << qint64{600} << qint64{0} << qint64{638} << qint64{0};
    // At the low-price band's price itself the rate is still 0.4: 9.99 - 3.996 - 2.614 = 3.38.
    QTest::newRow("store, 128 pages at 9.99, not below the band")
        << store << 1 << 1 << 0 << 128 << 9.99 << qint64{261} << qint64{400} << qint64{0} << qint64{338}
        << qint64{0};
    // One cent below it half goes: 9.98 × 0.5 = 4.99; 9.98 - 4.99 - 2.614 = 2.376.
    QTest::newRow("store, 128 pages at 9.98, below the band")
        << store << 1 << 1 << 0 << 128 << 9.98 << qint64{261} << qint64{499} << qint64{0} << qint64{238}
        << qint64{0};
    // 0.95 + 280 × 0.013 = 0.95 + 3.64 = 4.59; 14.99 × 0.4 = 5.996; 14.99 - 5.996 - 4.59 = 4.404.
    QTest::newRow("store, 280 pages at 14.99") << store << 1 << 1 << 0 << 280 << 14.99 << qint64{459}
                                               << qint64{600} << qint64{0} << qint64{440} << qint64{0};
    // The expanded distribution keeps 60 %: 14.99 × 0.6 = 8.994; 14.99 - 8.994 - 4.59 = 1.406.
    QTest::newRow("expanded, 280 pages at 14.99") << store << 1 << 1 << 1 << 280 << 14.99 << qint64{459}
                                                  << qint64{899} << qint64{0} << qint64{141} << qint64{0};
    // Below 9.99 the store takes half, 4.75, leaving 9.50 - 4.75 - 4.59 = 0.16; the expanded
    // distribution has no band of its own and keeps 60 %, 5.70, leaving 9.50 - 5.70 - 4.59 = -0.79.
    QTest::newRow("store, 280 pages at 9.50") << store << 1 << 1 << 0 << 280 << 9.50 << qint64{459}
                                              << qint64{475} << qint64{0} << qint64{16} << qint64{0};
    QTest::newRow("expanded, 280 pages at 9.50") << store << 1 << 1 << 1 << 280 << 9.50 << qint64{459}
                                                 << qint64{570} << qint64{0} << qint64{-79} << qint64{0};
    // Premium colour flat to 36 pages: 3.50; 12.99 × 0.4 = 5.196; 12.99 - 5.196 - 3.50 = 4.294.
    QTest::newRow("store, premium colour, 36 pages at 12.99")
        << store << 3 << 0 << 0 << 36 << 12.99 << qint64{350} << qint64{520} << qint64{0} << qint64{429}
        << qint64{0};
    // The hardcover's fewest pages: 5.90 + 72 × 0.012 = 5.90 + 0.864 = 6.764; 19.99 × 0.4 = 7.996;
    // 19.99 - 7.996 - 6.764 = 5.23.
    QTest::newRow("store, hardcover, 72 pages at 19.99")
        << store << 4 << 0 << 0 << 72 << 19.99 << qint64{676} << qint64{800} << qint64{0} << qint64{523}
        << qint64{0};
    // 0.85 + 280 × 0.015 = 5.05; 17.99 × 0.55 = 9.8945; 17.99 - 9.8945 - 5.05 = 3.0455.
    QTest::newRow("wholesale, 280 pages at 17.99")
        << QStringLiteral("wholesale.ini") << 1 << 0 << 0 << 280 << 17.99 << qint64{505} << qint64{989}
        << qint64{0} << qint64{305} << qint64{0};
    // The short discount: 17.99 × 0.4 = 7.196; 17.99 - 7.196 - 5.05 = 5.744.
    QTest::newRow("wholesale, short discount, 280 pages at 17.99")
        << QStringLiteral("wholesale.ini") << 1 << 0 << 1 << 280 << 17.99 << qint64{505} << qint64{720}
        << qint64{0} << qint64{574} << qint64{0};
    // 4.20 + (240 - 100) × 0.011 = 5.74; 20.00 / 2 = 10.00; 20.00 - 10.00 - 5.74 = 4.26;
    // × 0.2 = 0.852 to the service, × 0.8 = 3.408 to the author.
    QTest::newRow("classic terms, 240 pages at 20.00")
        << QStringLiteral("classic-terms.ini") << 0 << 0 << 0 << 240 << 20.00 << qint64{574} << qint64{1000}
        << qint64{85} << qint64{341} << qint64{0};
    // Net 14.90 / 1.07 = 13.92523…, tax 0.97477…; 1.10 + 200 × 0.013 = 3.70; net × 0.4 = 5.57009…;
    // 13.92523 - 5.57009 - 3.70 = 4.65514…; × 0.15 = 0.69827…, × 0.85 = 3.95687….
    QTest::newRow("euro market, 200 pages at 14.90")
        << QStringLiteral("euro-market.ini") << 1 << 0 << 0 << 200 << 14.90 << qint64{370} << qint64{557}
        << qint64{70} << qint64{396} << qint64{97};
}

void TestExampleCatalogues::splitsAPriceAsWorkedByHand()
{
    QFETCH(QString, file);
    QFETCH(int, book);
    QFETCH(int, band);
    QFETCH(int, channel);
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
    // A page count the format prints, and the band the row names the one in force at it.
    QVERIFY(pages >= format->MinPages.value_or(catalogue.Terms.MinPages())
            && pages <= format->MaxPages.value_or(catalogue.Terms.MaxPages()));
    QVERIFY(band >= 0 && band <= format->Bands.size());
    QVERIFY(band == 0 ? format->Bands.isEmpty() || pages < format->Bands.front().From
                      : pages >= format->Bands[band - 1].From
                            && (band == format->Bands.size() || pages < format->Bands[band].From));
    QVERIFY(channel < ChannelCount(catalogue));
    // The split of the prices in force, with the pages their base price covers.
    const TTerms& terms = ChannelTerms(catalogue, channel);
    const TPageBand inForce =
        band == 0 ? TPageBand{0, format->BasePrice, format->PricePerPage, {}} : format->Bands[band - 1];
    const TPrintCharges charges{
        inForce.BasePrice, inForce.PricePerPage,
        inForce.PagesInBasePrice.value_or(format->PagesInBasePrice.value_or(terms.PagesInBasePrice())), band};
    const TPriceSplit split = SplitPrice(pages, charges, price, terms);
    QCOMPARE(Cents(split.NewBase), printCost);
    QCOMPARE(Cents(split.NewDist), distribution);
    QCOMPARE(Cents(split.NewVopra), serviceShare);
    QCOMPARE(Cents(split.NewYou), yourMake);
    QCOMPARE(Cents(split.NewTax), tax);
}

// Every format of every example states enough for each figure of its size: a trim size and a
// page's thickness, its own or [General]'s.
void TestExampleCatalogues::everyFormatHasItsSize()
{
    for (const QString& name : ExampleNames) {
        const TCatalogue catalogue = Load(name);
        for (qsizetype i = 0; i < catalogue.Books.size(); ++i) {
            const TBookSize size = BookSize(catalogue.Books[i], catalogue.Sizes, catalogue.Terms.MinPages(),
                                            {catalogue.Terms.MinPages(), catalogue.Terms.MaxPages()});
            const QString where = name + QStringLiteral(" [Book%1]").arg(catalogue.BookNumbers[i]);
            QVERIFY2(size.CoverWidth.Inches && size.CoverHeight.Inches, qPrintable(where));
        }
    }
}

// A format of each example at a page count: its trim size, spine width, cover width and cover
// height, worked by hand from the file's figures.
void TestExampleCatalogues::sizesAsWorkedByHand_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("book");
    QTest::addColumn<qint32>("pages");
    QTest::addColumn<QStringList>("texts");
    const QString sixByNine = QStringLiteral("6.000 × 9.000 in (152.4 × 228.6 mm)");
    const QString nineAndAQuarter = QStringLiteral("9.250 in (235.0 mm)");
    // 128 × 0.0027 = 0.3456 in (8.778 mm); 12 + 0.3456 + 0.25 = 12.5956 in (319.928 mm).
    QTest::newRow("store, cream paperback")
        << QStringLiteral("store-with-price-band.ini") << 1 << 128
        << QStringList{sixByNine, "0.346 in (8.8 mm)", "12.596 in (319.9 mm)", nineAndAQuarter};
    // 72 × 0.0027 + 0.25 = 0.4444 in (11.288 mm); 12 + 0.4444 + 0.25 = 12.6944 in (322.438 mm).
    QTest::newRow("store, hardcover")
        << QStringLiteral("store-with-price-band.ini") << 4 << 72
        << QStringList{sixByNine, "0.444 in (11.3 mm)", "12.694 in (322.4 mm)", nineAndAQuarter};
    // [General]'s 0.0025 in: 240 × 0.0025 = 0.6 in (15.24 mm); 12.85 in (326.39 mm).
    QTest::newRow("classic terms, white paperback")
        << QStringLiteral("classic-terms.ini") << 0 << 240
        << QStringList{sixByNine, "0.600 in (15.2 mm)", "12.850 in (326.4 mm)", nineAndAQuarter};
    // [General]'s thickness and the format's boards: 280 × 0.0025 + 0.2 = 0.9 in (22.86 mm);
    // 12 + 0.9 + 0.25 = 13.15 in (334.01 mm).
    QTest::newRow("wholesale, hardcover")
        << QStringLiteral("wholesale.ini") << 2 << 280
        << QStringList{sixByNine, "0.900 in (22.9 mm)", "13.150 in (334.0 mm)", nineAndAQuarter};
    // A4 by its TrimSize, [General]'s bleed of 3 mm: 200 × 0.09 = 18 mm (0.70866 in); 2 × 210 +
    // 18 + 6 = 444 mm (17.48031 in); 297 + 6 = 303 mm (11.92913 in).
    QTest::newRow("euro market, A4 colour")
        << QStringLiteral("euro-market.ini") << 3 << 200
        << QStringList{"8.268 × 11.693 in (210.0 × 297.0 mm)", "0.709 in (18.0 mm)", "17.480 in (444.0 mm)",
                       "11.929 in (303.0 mm)"};
}

void TestExampleCatalogues::sizesAsWorkedByHand()
{
    QFETCH(QString, file);
    QFETCH(int, book);
    QFETCH(qint32, pages);
    QFETCH(QStringList, texts);
    const TCatalogue catalogue = Load(file);
    const TBook* format = BookAt(catalogue, book);
    QVERIFY(format != nullptr);
    const TBookSizeTexts shown = BookSizeTexts(
        BookSize(*format, catalogue.Sizes, pages, {catalogue.Terms.MinPages(), catalogue.Terms.MaxPages()}),
        QStringLiteral("Number of Pages"), TFormatSettings());
    QCOMPARE((QStringList{shown.TrimSize, shown.SpineWidth, shown.CoverWidth, shown.CoverHeight}), texts);
}

QTEST_GUILESS_MAIN(TestExampleCatalogues)
#include "tst_examplecatalogues.moc"
