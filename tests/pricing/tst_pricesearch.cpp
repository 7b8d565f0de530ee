// The break-even price and the price for a target: answers worked out by hand from the decimal
// figures as written, and the closed forms against a scan of every cent with the exact split
// over random formats and terms.

#include "common/DecimalSettings.h"
#include "platform/Exceptions.h"
#include "platform/ExtendedFloat.h"
#include "platform/StrToFloat.h"
#include "pricing/ExactSplit.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"

#include <QtTest>

#include <bit>
#include <random>

using namespace vopra;

namespace {

double Number(const QString& text)
{
    return StoreDouble(StrToFloat(text, Settings(u'.')));
}

TBook Format(const QString& basePrice, const QString& pricePerPage)
{
    TBook book;
    book.BasePrice = Number(basePrice);
    book.PricePerPage = Number(pricePerPage);
    return book;
}

// Terms from "key=value" words: rate, share, tax, pages (in the base price) and band
// ("9.99:0.5", the price below which the band's rate holds, and that rate). Those not given are
// the program's own.
TTerms Terms(const QString& words)
{
    TTerms terms;
    for (const QString& word : words.split(u' ', Qt::SkipEmptyParts)) {
        // Only the first '=' splits the word, so a value keeps whatever follows it: band=9.99:0.5
        // has the value 9.99:0.5.
        const QString key = word.section(u'=', 0, 0);
        const QString value = word.section(u'=', 1);
        // Rates go to TDecimal::Parse as text, without a double in between; only the band's edge,
        // a price, passes through Number. A misspelt key ends the run rather than quietly testing
        // default terms.
        if (key == u"rate")
            terms.SetDistributionRate(TDecimal::Parse(value));
        else if (key == u"share")
            terms.SetAuthorShare(TDecimal::Parse(value));
        else if (key == u"tax")
            terms.SetSalesTax(TDecimal::Parse(value));
        else if (key == u"pages")
            terms.SetPagesInBasePrice(value.toInt());
        else if (key == u"band")
            terms.SetLowPriceBand(Number(value.section(u':', 0, 0)), TDecimal::Parse(value.section(u':', 1)));
        else
            qFatal("unknown key %s", qPrintable(key));
    }
    return terms;
}

// What an answer is in cents, -1 for none.
qint64 CentsOf(const TPriceSearch& found)
{
    return found.Found ? found.Cents : -1;
}

// One entry for both searches, so that a data row can choose by a flag. The target plays no part
// when breakEven is set; rows pass 0.0 there.
TPriceSearch Search(qint32 pages, const TBook& book, const TTerms& terms, bool breakEven, double target,
                    TPriceEnding ending)
{
    return breakEven ? BreakEvenPrice(pages, book, terms, ending)
                     : PriceForTarget(pages, book, terms, target, ending);
}

// The first cent from 0 up to `to` whose exact Your Make is at least `target`, cent by cent; -1
// when none.
qint64 Scan(qint32 pages, const TBook& book, const TTerms& stated, const TExactTerms& terms,
            const mpq_class& target, qint64 to)
{
    // The print cost does not depend on the price, so it is worked out once, ahead of the loop.
    const mpq_class cost = ExactPrintCost(pages, ChargesAt(book, pages, stated));
    // Walking up from 0 and stopping at the first hit gives the lowest cent without assuming that
    // Your Make rises evenly, which it does not at a band's edge. With the store terms it goes
    // from 0.63 at 9.98 to 1.634 at 9.99.
    for (qint64 cents = 0; cents <= to; ++cents) {
        if (ExactSplitOfCost(cost, cents, terms).YourMake >= target)
            return cents;
    }
    return -1;
}

} // namespace

// The hand-worked rows fix what the answers are, and the scan extends that to random terms. Both
// deal in whole cents, which the first test ties to the doubles that typing the same price gives.
class TestPriceSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void centPricesAreTheTypedDoubles()
    {
        std::mt19937_64 random(11);
        QList<qint64> cents;
        for (qint64 c = -2000; c <= 300000; ++c)
            cents << c;
        for (int i = 0; i < 100000; ++i)
            cents << static_cast<qint64>(random() % (SearchLimitCents + 1));
        for (const qint64 c : cents) {
            for (const char16_t separator : {u'.', u','}) {
                // The sign is set aside first because C++ division truncates towards zero: -5 /
                // 100 is 0, which would lose the minus, and -5 % 100 is -5. With the magnitude, -5
                // cents becomes -0.05.
                const qint64 magnitude = c < 0 ? -c : c;
                const QString text = QStringLiteral("%1%2%3%4")
                                         .arg(c < 0 ? QStringLiteral("-") : QString())
                                         .arg(magnitude / 100)
                                         .arg(QChar(separator))
                                         .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
                const double typed = TakeTypedPrice(text, TTerms(), Settings(separator));
                // Bits are compared because a search answer must be the same double as the typed
                // price; QCOMPARE on doubles would let a small difference pass.
                if (std::bit_cast<quint64>(CentPrice(c)) != std::bit_cast<quint64>(typed))
                    QFAIL(qPrintable(text));
            }
        }
    }

    // Each answer worked out on paper; the cent below it fails the goal by the amount given in
    // the row's name.
    void answersAsWorkedOutByHand_data()
    {
        QTest::addColumn<QString>("terms");
        QTest::addColumn<QString>("basePrice");
        QTest::addColumn<QString>("pricePerPage");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("breakEven");
        QTest::addColumn<double>("target");
        QTest::addColumn<int>("ending");
        QTest::addColumn<qint64>("cents");
        // The store terms: 40 % for distribution, 50 % below a net $9.99, all of the remainder to
        // the author, and no pages in the base price, so all 280 pages are charged.
        const QString store = QStringLiteral("rate=0.4 band=9.99:0.5 share=1 pages=0");
        const int any = int(TPriceEnding::AnyCent);
        const int ninetyNine = int(TPriceEnding::NinetyNine);
        const int fortyNine = int(TPriceEnding::FortyNineOrNinetyNine);
        // $1.00 + 280 * $0.012 = $4.36; 60 % of the price, 50 % below $9.99.
        QTest::newRow("store: 0.5 * 8.71 - 4.36 = -0.005, so 8.72")
            << store << "1"
            << "0.012" << 280 << true << 0.0 << any << qint64(872);
        QTest::newRow("store: 0.6 * 12.26 - 4.36 = 2.996 < 3, so 12.27")
            << store << "1"
            << "0.012" << 280 << false << 3.0 << any << qint64(1227);
        QTest::newRow("store: met in the band at 9.92")
            << store << "1"
            << "0.012" << 280 << false << 0.6 << any << qint64(992);
        // 0.5 * 9.98 - 4.36 = 0.63; at 9.99 the band ends: 0.6 * 9.99 - 4.36 = 1.634.
        QTest::newRow("store: met where the band ends, 9.99")
            << store << "1"
            << "0.012" << 280 << false << 0.64 << any << qint64(999);
        // Break-even is at 8.72, and 7.99 falls short by 0.365, so 8.99 is the first .99 that
        // serves.
        QTest::newRow("store: .99 ending") << store << "1"
                                           << "0.012" << 280 << true << 0.0 << ninetyNine << qint64(899);
        QTest::newRow("store: .49 or .99 ending")
            << store << "1"
            << "0.012" << 280 << true << 0.0 << fortyNine << qint64(899);
        // A price that includes a tax of 20 %, the band on the net price: 10.46 / 1.2 = 8.71666...
        QTest::newRow("store with a tax: 0.5 * 10.46 / 1.2 - 4.36 = -0.00166..., so 10.47")
            << store + QStringLiteral(" tax=0.2") << "1"
            << "0.012" << 280 << true << 0.0 << any << qint64(1047);
        // Meeting the target exactly is enough: 14.71 gives 2.995, 14.72 gives 3.
        QTest::newRow("store with a tax: 0.6 * 14.72 / 1.2 - 4.36 = 3 exactly")
            << store + QStringLiteral(" tax=0.2") << "1"
            << "0.012" << 280 << false << 3.0 << any << qint64(1472);
        // The program's own terms: 0.8 * (P / 2 - 4.50).
        QTest::newRow("own terms: 0.8 * (8.99 / 2 - 4.5) = -0.004, so 9.00")
            << ""
            << "4.5"
            << "0.012" << 100 << true << 0.0 << any << qint64(900);
        QTest::newRow("own terms: .99 ending") << ""
                                               << "4.5"
                                               << "0.012" << 100 << true << 0.0 << ninetyNine << qint64(999);
        // 9.49 lies between 9.00 and 9.99, so here the .49 ending does give a lower price.
        QTest::newRow("own terms: .49 or .99 ending")
            << ""
            << "4.5"
            << "0.012" << 100 << true << 0.0 << fortyNine << qint64(949);
        QTest::newRow("own terms: $1.00 met exactly at 11.50")
            << ""
            << "4.5"
            << "0.012" << 100 << false << 1.0 << any << qint64(1150);
        QTest::newRow("own terms: a target of 1.005 needs 11.5125, so 11.52")
            << ""
            << "4.5"
            << "0.012" << 100 << false << 1.005 << any << qint64(1152);
        QTest::newRow("own terms at 250 pages: 0.8 * (12.59 / 2 - 6.3) = -0.004, so 12.60")
            << ""
            << "4.5"
            << "0.012" << 250 << true << 0.0 << any << qint64(1260);
        // 9.63 / 1.07 = 9 exactly; 9.62 / 1.07 = 8.99065...
        // 0.011227 reads as the double next to the nearest one: still 2 * (4.5 + 10000 * 0.011227).
        QTest::newRow("a price per page read off the nearest double: 233.54")
            << ""
            << "4.5"
            << "0.011227" << 10100 << true << 0.0 << any << qint64(23354);
        QTest::newRow("7 % tax: break-even exactly at 9.63")
            << "tax=0.07"
            << "4.5"
            << "0" << 100 << true << 0.0 << any << qint64(963);
        QTest::newRow("7 % tax: $1.00 needs a net 11.50, 12.305, so 12.31")
            << "tax=0.07"
            << "4.5"
            << "0" << 100 << false << 1.0 << any << qint64(1231);
        // Wholesale: a discount of 55 % and everything else to the author: 0.45 * 14.13 = 6.3585.
        QTest::newRow("wholesale 55 %: $2.00 at 14.14")
            << "rate=0.55 share=1 pages=0"
            << "1"
            << "0.012" << 280 << false << 2.0 << any << qint64(1414);
        // At 0.00 Your Make is already 0.8 * 3.5 = 2.8; the search does not go to negative prices
        // to find where it reaches zero.
        QTest::newRow("negative print cost breaks even at 0.00")
            << ""
            << "-3.5"
            << "0" << 100 << true << 0.0 << any << qint64(0);
        // 0.49 is the lowest price with an allowed ending, so it is the answer although 0.00 would
        // do.
        QTest::newRow("negative print cost, .49 ending")
            << ""
            << "-3.5"
            << "0" << 100 << true << 0.0 << fortyNine << qint64(49);
        QTest::newRow("negative target met at 0.00") << ""
                                                     << "4.5"
                                                     << "0" << 100 << false << -3.6 << any << qint64(0);
        // Up to $1000000.00: 0.8 * (P / 2 - base).
        QTest::newRow("met at the limit") << ""
                                          << "500000"
                                          << "0" << 100 << true << 0.0 << any << SearchLimitCents;
        // Half a cent more on the base price asks for $1000000.01, and the answer is none rather
        // than the limit.
        QTest::newRow("a cent past the limit") << ""
                                               << "500000.005"
                                               << "0" << 100 << true << 0.0 << any << qint64(-1);
        QTest::newRow("the limit has no .99") << ""
                                              << "500000"
                                              << "0" << 100 << true << 0.0 << ninetyNine << qint64(-1);
        QTest::newRow("met at 999999.99") << ""
                                          << "499999.995"
                                          << "0" << 100 << true << 0.0 << ninetyNine << qint64(99999999);
        QTest::newRow("met at 999999.49") << ""
                                          << "499999.745"
                                          << "0" << 100 << true << 0.0 << fortyNine << qint64(99999949);
        // Even $1000000.00 makes only 0.8 * (500000 - 4.5) = 399996.40.
        QTest::newRow("target never met") << ""
                                          << "4.5"
                                          << "0" << 100 << false << 400000.0 << any << qint64(-1);
        // At 100 pages the cost is the base price alone, which a double still holds, so the search
        // reports none; aPrintCostBeyondADoubleOverflows covers a cost that does not fit.
        QTest::newRow("print cost near the largest double") << ""
                                                            << "1e308"
                                                            << "0" << 100 << true << 0.0 << any << qint64(-1);
    }
    void answersAsWorkedOutByHand()
    {
        QFETCH(QString, terms);
        QFETCH(QString, basePrice);
        QFETCH(QString, pricePerPage);
        QFETCH(int, pages);
        QFETCH(bool, breakEven);
        QFETCH(double, target);
        QFETCH(int, ending);
        QFETCH(qint64, cents);
        const TPriceSearch found = Search(pages, Format(basePrice, pricePerPage), Terms(terms), breakEven,
                                          target, TPriceEnding(ending));
        QCOMPARE(CentsOf(found), cents);
        // The price is checked only for a found answer, and by its bits, so that it is the double
        // CentPrice gives and not a near one.
        if (found.Found)
            QCOMPARE(std::bit_cast<quint64>(found.Price), std::bit_cast<quint64>(CentPrice(cents)));
    }

    // Random formats and terms, each figure a decimal of a few places as a catalogue writes it:
    // the closed form is the first cent that a scan of every cent with the exact split finds.
    void closedFormsAgreeWithAScanOfEveryCent()
    {
        std::mt19937_64 random(2027);
        const auto pick = [&random](const QStringList& values) {
            return values[static_cast<qsizetype>(random() % static_cast<quint64>(values.size()))];
        };
        // decimal(1500, 2) draws 0.00 to 14.99 and writes it with just that many places, so 705
        // becomes 7.05.
        const auto decimal = [&random](int units, int places) {
            const qint64 value = static_cast<qint64>(random() % static_cast<quint64>(units));
            return QString::number(static_cast<double>(value) / std::pow(10.0, places), 'f', places);
        };
        // Half of the 240 rounds have a band, so the final check wants more than 10 answers below
        // an edge and more than 10 at or past one.
        int inBand = 0;
        for (int i = 0; i < 240; ++i) {
            const QString rate = pick({"0", "0.3", "0.4", "0.45", "0.5", "0.55"});
            QString words = QStringLiteral("rate=%1 share=%2 pages=%3")
                                .arg(rate, pick({"1", "0.8", "0.7", "0.5"}), pick({"0", "100", "24"}));
            const QString tax = pick({"", "0.07", "0.2", "0.19", "0.055"});
            if (!tax.isEmpty())
                words += QStringLiteral(" tax=") + tax;
            const bool band = i % 2 == 0;
            // The band's rate is 0.1 above the ordinary one, and QString::number with its six
            // digits writes 0.3 + 0.1 as plain 0.4.
            if (band)
                words += QStringLiteral(" band=%1:%2")
                             .arg(decimal(1500, 2), QString::number(rate.toDouble() + 0.1));
            const TTerms terms = Terms(words);
            const TBook book = Format(decimal(800, 2), decimal(250, 4));
            const qint32 pages = 1 + static_cast<qint32>(random() % 500);
            const bool breakEven = i % 3 == 0;
            // A target as typed: whole cents up to $9.99, now and then a loss to stay within.
            const double target = breakEven ? 0.0 : Number(decimal(1000, 2)) - (i % 5 == 1 ? 1.0 : 0.0);
            const TExactTerms exact(terms);
            // $120.00 is enough for the dearest draw: 7.99 + 500 * 0.0249 = 20.44 of print cost
            // plus 9.99 / 0.5 = 19.98, over 0.45 and times 1.2, is about 107.8. Wider ranges above
            // need a higher bound here.
            const qint64 scanned = Scan(pages, book, terms, exact, WrittenDecimal(target), 12000);
            QVERIFY2(scanned >= 0, qPrintable(words));
            const TPriceSearch found =
                breakEven ? BreakEvenPrice(pages, book, terms) : PriceForTarget(pages, book, terms, target);
            QVERIFY2(found.Found, qPrintable(words));
            QCOMPARE(found.Cents, scanned);
            // BandBelow is a net price, so the tax divisor and 100 turn it into cents of the full
            // price: 9.99 with a 20 % tax gives 1198.8, which puts 11.98 in the band and 11.99
            // past it.
            if (band && exact.BandBelow * exact.TaxDivisor * 100 > static_cast<long>(found.Cents))
                ++inBand;
        }
        // Both sides of a band's edge were met.
        QVERIFY(inBand > 10 && inBand < 110);
    }

    void aPrintCostBeyondADoubleOverflows()
    {
        // With the program's own 100 pages in the base price, 500 pages cost 1e308 + 400 * 1e308,
        // far above the largest double of about 1.8e308.
        const TBook book = Format("1e308", "1e308");
        QVERIFY_THROWS_EXCEPTION(EOverflow, BreakEvenPrice(500, book, TTerms()));
        QVERIFY_THROWS_EXCEPTION(EOverflow, PriceForTarget(500, book, TTerms(), 1.0));
        // The endings are tried as well, so that rounding to .49 or .99 cannot swallow the
        // overflow.
        QVERIFY_THROWS_EXCEPTION(EOverflow, BreakEvenPrice(500, book, TTerms(), TPriceEnding::NinetyNine));
        QVERIFY_THROWS_EXCEPTION(
            EOverflow, PriceForTarget(500, book, TTerms(), 1.0, TPriceEnding::FortyNineOrNinetyNine));
    }

    void answersAreShownAsThePriceField_data()
    {
        QTest::addColumn<bool>("found");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("text");
        QTest::newRow("found") << true << qint64(901) << QChar(u'.') << "$09.01";
        QTest::newRow("found, comma") << true << qint64(123456) << QChar(u',') << "$1234,56";
        // Cents of 0 must not show up as $00.00 when found is false; the text gives the limit
        // instead.
        QTest::newRow("none") << false << qint64(0) << QChar(u'.') << "none up to $1000000.00";
        QTest::newRow("none, comma") << false << qint64(0) << QChar(u',') << "none up to $1000000,00";
    }
    void answersAreShownAsThePriceField()
    {
        QFETCH(bool, found);
        QFETCH(qint64, cents);
        QFETCH(QChar, separator);
        QFETCH(QString, text);
        // The result is put together by hand, so this test depends on the text alone and not on a
        // search.
        const TPriceSearch result{found, cents, CentPrice(cents)};
        QCOMPARE(PriceSearchText(result, TTerms(), Settings(separator)), text);
    }
};

// Needs no display: the guiless main makes a QCoreApplication. The moc include belongs after the
// class, since Q_OBJECT stands in a .cpp file.
QTEST_GUILESS_MAIN(TestPriceSearch)
#include "tst_pricesearch.moc"
