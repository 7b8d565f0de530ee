// The break-even price and the price for a target, checked against a scan of every cent (or of
// every cent with the asked ending, .99 or .49/.99) with the real split and the money text, and on
// formats where the extended rounding decides the cent.

#include "common/DecimalSettings.h"
#include "platform/Exceptions.h"
#include "platform/ExtendedFloat.h"
#include "platform/FormatFloat.h"
#include "platform/StrToFloat.h"
#include "pricing/Money.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"

#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <bit>
#include <climits>
#include <random>

using namespace vopra;

namespace {

// Takes the prices as decimal text, so that a test row such as "0.012" goes through StrToFloat and
// StoreDouble before it reaches the book. The dot is passed as separator, so rows are written with
// it even where a test shows money with a comma.
TBook Format(const char* basePrice, const char* pricePerPage)
{
    TBook book;
    book.BasePrice = StoreDouble(StrToFloat(QString::fromLatin1(basePrice), Settings(u'.')));
    book.PricePerPage = StoreDouble(StrToFloat(QString::fromLatin1(pricePerPage), Settings(u'.')));
    return book;
}

// What the price field shows for `cents`, typed back in.
QString CentText(qint64 cents, QChar separator)
{
    // The sign comes off first because / and % keep it in C++: -205 would give -2 and -5. With the
    // magnitude 205 the parts are 2 and 5, and the text is "-2.05".
    const qint64 magnitude = cents < 0 ? -cents : cents;
    // The cents are padded to two digits, so 5 gives "0.05" and not "0.5", which would read back
    // as 50 cents.
    return QStringLiteral("%1%2%3%4")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(separator)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// The shown "Your Make" in cents, read from the money text's digits (a text of the picture
// "$00.00"); independent of the number reading.
qint64 ShownCents(const QString& text)
{
    // The sign has to be read before the digits are filtered, since the filter drops the minus
    // too. "-$01.20" becomes "0120", then 120, then -120. This holds only for text with exactly
    // two decimals.
    QString digits = text;
    const bool negative = digits.startsWith(u'-');
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const qint64 cents = digits.toLongLong();
    return negative ? -cents : cents;
}

// The reference side of these tests: one real split at one price under default terms, formatted as
// the user sees it. It calls none of the search functions, so an error in a search can't hide in
// it.
QString YouText(qint32 pages, const TBook& book, qint64 cents)
{
    return FormatFloat(
        SplitPicture, SplitPrice(pages, book.BasePrice, book.PricePerPage, CentPrice(cents), TTerms()).NewYou,
        Settings(u'.'));
}

// The first cent from `from` on whose shown "Your Make" passes, cent by cent; -1 when none up
// to `to`. For a target given in whole cents, "passes" compares the shown cents with it. With a
// `period`, only the cents that end each period are tried: 99 of every 100, or 49 of every 50.
qint64 Scan(qint32 pages, const TBook& book, bool breakEven, qint64 targetCents, qint64 from, qint64 to,
            qint64 period = 1)
{
    // Moves up to the first cent with the asked ending. With period 100, 0 becomes 99; with period
    // 50 it becomes 49, and the next steps give 99, 149 and so on. With period 1 the remainder is
    // 0 at once, and nothing is skipped.
    while (from % period != period - 1)
        ++from;
    // Going up and returning the first hit gives the lowest passing price without assuming that
    // the share rises with the price. The end `to` is tried as well, which the rows at the search
    // limit need.
    for (qint64 cents = from; cents <= to; cents += period) {
        const QString text = YouText(pages, book, cents);
        // Break-even is judged by the shown text, not by the raw share: -0.004 shows as $00.00 and
        // passes, -0.008 shows as -$00.01 and fails. The target is ignored in that case.
        if (breakEven ? !text.startsWith(u'-') : ShownCents(text) >= targetCents)
            return cents;
    }
    return -1;
}

// The counterpart of Scan for the code under test, with the same meaning of `breakEven` and
// `targetCents`. The target is turned into a double by CentPrice, as the prices are.
TPriceSearch Search(qint32 pages, const TBook& book, bool breakEven, qint64 targetCents)
{
    return breakEven ? BreakEvenPrice(pages, book, TTerms())
                     : PriceForTarget(pages, book, TTerms(), CentPrice(targetCents));
}

// The same split with every step in double precision and the double 0.8: what a careless
// implementation would show.
double YouInDoubles(qint32 pages, const TBook& book, double price)
{
    // Volatile makes each named step a stored double that is read back, so a more exact
    // intermediate can't be carried from one step to the next. Without it this could come closer
    // to the extended result it is meant to differ from.
    volatile double base = static_cast<double>(pages - 100) * book.PricePerPage + book.BasePrice;
    volatile double dist = price / 2;
    // For the $10.99 row the cost is 4.36125 + 95 * 0.012 = 5.50125, so the rest is 10.99 - 5.495
    // - 5.50125 = -0.00625 and the share exactly -0.005 on paper. The last bits decide between
    // $00.00 and -$00.01.
    volatile double rest = price - dist - base;
    volatile double you = rest * 0.8;
    return you;
}

} // namespace

// Checks the price searches against slower but simpler evidence: Scan walks the cents through the
// real split and the shown text, and the search must stop at the same cent. The slots ending in
// _data fill the rows for the test of the same name. The first test ties CentPrice to typed
// prices, which the others rely on when they use it for every price they try. Later tests cover
// rounding ties, the upper limit, price endings, overflow and the text of the answer.
class TestPriceSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void centPricesAreTheTypedDoubles()
    {
        std::mt19937_64 random(11);
        QList<qint64> cents;
        // Every cent from -$20.00 to $3000.00, so that negative prices and the change of sign are
        // covered without gaps; the random ones below reach the rest of the search range.
        for (qint64 c = -2000; c <= 300000; ++c)
            cents << c;
        for (int i = 0; i < 100000; ++i)
            cents << static_cast<qint64>(random() % (SearchLimitCents + 1));
        for (const qint64 c : cents) {
            for (const char16_t separator : {u'.', u','}) {
                const double typed = TakeTypedPrice(CentText(c, separator), TTerms(), Settings(separator));
                // Compares bits, since == would take 0.0 and -0.0 as equal. The first difference
                // ends the test and names the price.
                if (std::bit_cast<quint64>(CentPrice(c)) != std::bit_cast<quint64>(typed))
                    QFAIL(qPrintable(CentText(c, separator)));
            }
        }
    }

    void searchesAgreeWithAScanOfEveryCent_data()
    {
        QTest::addColumn<QString>("basePrice");
        QTest::addColumn<QString>("pricePerPage");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("breakEven");
        // Values must match the column types exactly, hence qint64(0) in the rows: a plain 0 is an
        // int, and QTest refuses it for this column. Break-even rows carry a target of 0 that is
        // not used.
        QTest::addColumn<qint64>("targetCents");
        QTest::newRow("sample format, break-even") << "4.5"
                                                   << "0.012" << 100 << true << qint64(0);
        // The cost is 4.50 + 400 * 0.012 = 9.30. At $18.59 the share is 0.8 * (9.295 - 9.30) =
        // -0.004, shown $00.00; at $18.58 it is -0.008, shown -$00.01.
        QTest::newRow("sample format at 500 pages") << "4.5"
                                                    << "0.012" << 500 << true << qint64(0);
        QTest::newRow("target $1.00") << "4.5"
                                      << "0.012" << 250 << false << qint64(100);
        QTest::newRow("target $0.01") << "8.25"
                                      << "0.02" << 333 << false << qint64(1);
        QTest::newRow("target $0.10") << "6"
                                      << "0.015" << 117 << false << qint64(10);
        // At $3.99 the share is 0.8 * (1.995 - 4.50) = -2.004, shown -$02.00, which meets the
        // target; at $3.98 it is -2.008, shown -$02.01.
        QTest::newRow("negative target") << "4.5"
                                         << "0.012" << 100 << false << qint64(-200);
        // The share at $0.00 is already 0.8 * -4.50 = -3.60, far above -50.00, so the answer is
        // the lowest price searched, 0 cents.
        QTest::newRow("target below any share") << "4.5"
                                                << "0.012" << 100 << false << qint64(-5000);
        QTest::newRow("free format") << "0"
                                     << "0" << 100 << true << qint64(0);
        QTest::newRow("free format, target") << "0"
                                             << "0" << 100 << false << qint64(333);
        QTest::newRow("pages while typing: 5") << "4.5"
                                               << "0.012" << 5 << true << qint64(0);
        QTest::newRow("negative page count") << "4.5"
                                             << "0.012" << -1000 << true << qint64(0);
        QTest::newRow("negative page count, target") << "4.5"
                                                     << "0.012" << -300 << false << qint64(250);
        QTest::newRow("lowest page count") << "4.5"
                                           << "0.012" << INT_MIN << false << qint64(1000);
        // The cost is -3.50 + 100 * 0.012 = -2.30, so $0.00 already gives 0.8 * 2.30 = 1.84 and
        // meets the target of 1.50.
        QTest::newRow("negative base price") << "-3.5"
                                             << "0.012" << 200 << false << qint64(150);
        QTest::newRow("many decimals") << "3.14159265"
                                       << "0.00271828" << 421 << false << qint64(777);
    }
    void searchesAgreeWithAScanOfEveryCent()
    {
        QFETCH(QString, basePrice);
        QFETCH(QString, pricePerPage);
        QFETCH(int, pages);
        QFETCH(bool, breakEven);
        QFETCH(qint64, targetCents);
        const TBook book = Format(qPrintable(basePrice), qPrintable(pricePerPage));
        const qint64 scanned = Scan(pages, book, breakEven, targetCents, 0, 20000);
        // The scan stops at $200.00. A new row whose answer lies higher fails here, rather than in
        // a comparison with -1 that would look like a wrong search.
        QVERIFY(scanned >= 0);
        const TPriceSearch found = Search(pages, book, breakEven, targetCents);
        QVERIFY(found.Found);
        QCOMPARE(found.Cents, scanned);
        // QCOMPARE allows a tiny relative difference between doubles, so the exact check is the
        // one on Cents above.
        QCOMPARE(found.Price, CentPrice(scanned));
    }

    // Formats found by a scan of catalogue-like prices, where the split in double precision
    // with the double 0.8 gives another cent: the extended rounding decides it.
    void extendedRoundingDecidesTheCent_data()
    {
        QTest::addColumn<QString>("basePrice");
        QTest::addColumn<QString>("pricePerPage");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("breakEven");
        QTest::addColumn<qint64>("targetCents");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("break-even $10.99") << "4.36125"
                                           << "0.012" << 195 << true << qint64(0) << qint64(1099);
        QTest::newRow("break-even $14.42") << "3.21125"
                                           << "0.0125" << 420 << true << qint64(0) << qint64(1442);
        QTest::newRow("break-even $03.66") << "1.71125"
                                           << "0.012" << 110 << true << qint64(0) << qint64(366);
        QTest::newRow("$5.00 at $17.80") << "2.65125"
                                         << "0.015" << 100 << false << qint64(500) << qint64(1780);
        QTest::newRow("$1.00 at $24.04") << "9.545"
                                         << "0.00625" << 297 << false << qint64(100) << qint64(2404);
        QTest::newRow("$0.10 at $41.42") << "16.03125"
                                         << "0.012" << 480 << false << qint64(10) << qint64(4142);
        QTest::newRow("$3.33 at $28.31") << "7.73625"
                                         << "0.0125" << 281 << false << qint64(333) << qint64(2831);
    }
    void extendedRoundingDecidesTheCent()
    {
        QFETCH(QString, basePrice);
        QFETCH(QString, pricePerPage);
        QFETCH(int, pages);
        QFETCH(bool, breakEven);
        QFETCH(qint64, targetCents);
        QFETCH(qint64, cents);
        const TBook book = Format(qPrintable(basePrice), qPrintable(pricePerPage));
        // The expected cent is fixed in the row and checked twice, against the search and against
        // the scan. A rounding change shared by both would still show up.
        QCOMPARE(Search(pages, book, breakEven, targetCents).Cents, cents);
        QCOMPARE(Scan(pages, book, breakEven, targetCents, 0, cents + 100), cents);

        // In double precision one of the two neighbouring cents would answer differently.
        const auto passesInDoubles = [&](qint64 c) {
            const QString text =
                FormatFloat(SplitPicture, YouInDoubles(pages, book, CentPrice(c)), Settings(u'.'));
            return breakEven ? !text.startsWith(u'-') : ShownCents(text) >= targetCents;
        };
        // The row proves something only if doubles err, which can happen in two ways. Either they
        // reject the answer, where the tie lies on it (-0.005 at $10.99), or they accept the cent
        // below, where the tie lies there (-0.005 at $14.41, under the answer $14.42).
        QVERIFY(!passesInDoubles(cents) || passesInDoubles(cents - 1));
    }

    // Many random formats: the answer passes and the cent below it does not, and the shown
    // share never falls over a stretch of cents around it.
    void randomFormatsAnswerAtTheFirstPassingCent()
    {
        std::mt19937_64 random(2024);
        // The engine gives the same numbers for a seed everywhere, but the standard leaves the
        // distributions' method open, so another standard library may try other formats.
        std::uniform_real_distribution<double> bases(-20.0, 400.0);
        std::uniform_real_distribution<double> perPage(0.0, 0.1);
        std::uniform_real_distribution<double> targets(-50.0, 200.0);
        for (int i = 0; i < 3000; ++i) {
            TBook book;
            book.BasePrice = bases(random);
            book.PricePerPage = perPage(random);
            // 100 to 500 pages, both included.
            const qint32 pages = 100 + static_cast<qint32>(random() % 401);
            const bool breakEven = i % 2 == 0;
            const double target = targets(random);
            const TPriceSearch found = breakEven ? BreakEvenPrice(pages, book, TTerms())
                                                 : PriceForTarget(pages, book, TTerms(), target);
            // An answer must exist: the highest cost is about 400 + 400 * 0.1 = 440, and a share
            // of 200 then needs 2 * (440 + 250) = $1380, far below the limit.
            QVERIFY(found.Found);
            // Scan's comparison in whole cents won't do here, because these targets are random
            // doubles with many decimals; ShownAtLeast compares the shown amount with the target
            // as it is.
            const auto passes = [&](qint64 cents) {
                const double you =
                    SplitPrice(pages, book.BasePrice, book.PricePerPage, CentPrice(cents), TTerms()).NewYou;
                return breakEven ? !FormatFloat(SplitPicture, you).startsWith(u'-')
                                 : ShownAtLeast(you, target);
            };
            QVERIFY(passes(found.Cents));
            // At 0 there is no lower price in the search range, which happens when the cost is
            // negative or the target low enough. The test for 0 must come first to keep -1 out.
            QVERIFY(found.Cents == 0 || !passes(found.Cents - 1));
            qint64 previous = LLONG_MIN;
            // One cent of price adds 0.8 * 0.005 = 0.004 to the share, so the shown amount stays
            // or rises by a cent. If it could fall, looking at the single cent below the answer
            // would not show that it is the first. The start is held at $0.00.
            for (qint64 cents = std::max<qint64>(0, found.Cents - 30); cents <= found.Cents + 30; ++cents) {
                const qint64 shown = ShownCents(YouText(pages, book, cents));
                QVERIFY(shown >= previous);
                previous = shown;
            }
        }
    }

    void noPriceUpToTheLimit_data()
    {
        QTest::addColumn<QString>("basePrice");
        QTest::addColumn<bool>("breakEven");
        QTest::addColumn<qint64>("targetCents");
        QTest::addColumn<bool>("found");
        QTest::addColumn<qint64>("cents");
        // At $1000000.00 the share is 0.8 * (500000 - base).
        QTest::newRow("break-even at the limit")
            << "500000.003" << true << qint64(0) << true << SearchLimitCents;
        // Even at the limit the share is 0.8 * -0.01 = -0.008, shown -$00.01, so no price is left
        // to find.
        QTest::newRow("break-even above the limit") << "500000.01" << true << qint64(0) << false << qint64(0);
        // At the limit the share is 0.8 * 999.997 = 799.9976, shown $800.00; a cent lower it is
        // 799.9936, shown $799.99. Only the last price meets the target.
        QTest::newRow("target at the limit")
            << "499000.003" << false << qint64(80000) << true << SearchLimitCents;
        // The limit gives 0.8 * (500000 - 4.50) = 399996.40, just short of 400000.00.
        QTest::newRow("target above the limit") << "4.5" << false << qint64(40000000) << false << qint64(0);
        // At 100 pages the cost is the base price alone and still fits a double, so the search has
        // to answer "not found" and not throw.
        QTest::newRow("print cost near the largest double")
            << "1e308" << true << qint64(0) << false << qint64(0);
    }
    void noPriceUpToTheLimit()
    {
        QFETCH(QString, basePrice);
        QFETCH(bool, breakEven);
        QFETCH(qint64, targetCents);
        QFETCH(bool, found);
        QFETCH(qint64, cents);
        const TBook book = Format(qPrintable(basePrice), "0");
        const TPriceSearch result = Search(100, book, breakEven, targetCents);
        QCOMPARE(result.Found, found);
        if (found) {
            QCOMPARE(result.Cents, cents);
            // Only the top $30.00 are scanned, as the whole range would take 100 million splits.
            // The scan must pass over 3000 failing cents and stop at the very last one.
            QCOMPARE(Scan(100, book, breakEven, targetCents, SearchLimitCents - 3000, SearchLimitCents),
                     SearchLimitCents);
        } else {
            // As the share does not fall with a rising price, failing in the top $30.00 stands for
            // failing everywhere below.
            QCOMPARE(Scan(100, book, breakEven, targetCents, SearchLimitCents - 3000, SearchLimitCents), -1);
        }
    }

    // The endings .99 and .49/.99 against a scan of every price with that ending, from $0.00 (or,
    // near the limit, from $999970.00) up to $1000000.00; -1 for none. The any-cent answer is
    // given too, to show how far each ending raised it.
    void endingsAgreeWithAScanOfTheirCents_data()
    {
        QTest::addColumn<QString>("basePrice");
        QTest::addColumn<QString>("pricePerPage");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("breakEven");
        QTest::addColumn<qint64>("targetCents");
        QTest::addColumn<qint64>("scanFrom");
        QTest::addColumn<qint64>("anyCent");
        QTest::addColumn<qint64>("ninetyNine");
        QTest::addColumn<qint64>("fortyNine");
        // A row that scans from here needs its answers at or above this cent, since the scan can't
        // see a lower one and would return its own first price.
        const qint64 nearLimit = SearchLimitCents - 3000;
        // Formats where the extended rounding decides the cent (the double-precision split
        // answers another): met exactly at a .99, at a .49, and raised to either.
        QTest::newRow("break-even met at $10.99") << "4.36125"
                                                  << "0.012" << 195 << true << qint64(0) << qint64(0)
                                                  << qint64(1099) << qint64(1099) << qint64(1099);
        // The cost is 5.66383 + 108 * 0.00574 = 6.28375. At $26.49 the share is 5.569, shown
        // $05.57; at $26.48 it is exactly 5.565 on paper, the tie that rounding decides. The
        // answer already ends in .49, so only the .99 ending raises it.
        QTest::newRow("$5.57 met at $26.49") << "5.66383"
                                             << "0.00574" << 208 << false << qint64(557) << qint64(0)
                                             << qint64(2649) << qint64(2699) << qint64(2649);
        QTest::newRow("break-even $14.42") << "3.21125"
                                           << "0.0125" << 420 << true << qint64(0) << qint64(0)
                                           << qint64(1442) << qint64(1499) << qint64(1449);
        QTest::newRow("$1.00 at $24.04") << "9.545"
                                         << "0.00625" << 297 << false << qint64(100) << qint64(0)
                                         << qint64(2404) << qint64(2499) << qint64(2449);
        // $17.49 lies below the any-cent answer $17.80, so the next .49 or .99 is $17.99, the same
        // price as for .99 alone.
        QTest::newRow("$5.00 at $17.80") << "2.65125"
                                         << "0.015" << 100 << false << qint64(500) << qint64(0)
                                         << qint64(1780) << qint64(1799) << qint64(1799);
        // Near $0.00: with a negative print cost every price breaks even.
        QTest::newRow("negative print cost")
            << "-3.5"
            << "0" << 100 << true << qint64(0) << qint64(0) << qint64(0) << qint64(99) << qint64(49);
        // At $0.47 the share is 0.8 * 0.235 = 0.188, shown $00.19; at $0.46 it is 0.184, shown
        // $00.18.
        QTest::newRow("free format, target $0.19")
            << "0"
            << "0" << 100 << false << qint64(19) << qint64(0) << qint64(47) << qint64(99) << qint64(49);
        // At the limit the share is 0.8 * (500000 - base); the last prices with an ending are
        // $999999.49 and $999999.99.
        QTest::newRow("limit: met only at $1000000.00")
            << "500000.003"
            << "0" << 100 << true << qint64(0) << nearLimit << SearchLimitCents << qint64(-1) << qint64(-1);
        // At $999999.99 the share is 0.8 * -0.005 = -0.004, shown $00.00; a cent lower it is
        // -0.008. All three endings therefore share the last .99 below the limit.
        QTest::newRow("limit: met at $999999.99") << "500000"
                                                  << "0" << 100 << true << qint64(0) << nearLimit
                                                  << qint64(99999999) << qint64(99999999) << qint64(99999999);
        QTest::newRow("limit: met at $999999.49") << "499999.75"
                                                  << "0" << 100 << true << qint64(0) << nearLimit
                                                  << qint64(99999949) << qint64(99999999) << qint64(99999949);
        QTest::newRow("limit: target never met")
            << "4.5"
            << "0" << 100 << false << qint64(40000000) << nearLimit << qint64(-1) << qint64(-1) << qint64(-1);
    }
    void endingsAgreeWithAScanOfTheirCents()
    {
        QFETCH(QString, basePrice);
        QFETCH(QString, pricePerPage);
        QFETCH(int, pages);
        QFETCH(bool, breakEven);
        QFETCH(qint64, targetCents);
        QFETCH(qint64, scanFrom);
        QFETCH(qint64, anyCent);
        QFETCH(qint64, ninetyNine);
        QFETCH(qint64, fortyNine);
        const TBook book = Format(qPrintable(basePrice), qPrintable(pricePerPage));
        const double target = CentPrice(targetCents);
        // Pairs each ending with the period that makes Scan try the same prices. Period 50 gives
        // both .49 and .99, as both leave 49 when divided by 50.
        const struct {
            TPriceEnding Ending;
            qint64 Period;
            qint64 Expected;
        } endings[] = {{TPriceEnding::AnyCent, 1, anyCent},
                       {TPriceEnding::NinetyNine, 100, ninetyNine},
                       {TPriceEnding::FortyNineOrNinetyNine, 50, fortyNine}};
        for (const auto& e : endings) {
            // Rows that start at 0 are scanned up to $200.00, so their answers must lie within
            // that; rows near the limit are cut off at the limit, which no answer may pass.
            const qint64 to = std::min(scanFrom + 20000, SearchLimitCents);
            QCOMPARE(Scan(pages, book, breakEven, targetCents, scanFrom, to, e.Period), e.Expected);
            const TPriceSearch found = breakEven ? BreakEvenPrice(pages, book, TTerms(), e.Ending)
                                                 : PriceForTarget(pages, book, TTerms(), target, e.Ending);
            // An expected -1 means no price with that ending, and then Cents and Price are not
            // looked at.
            QCOMPARE(found.Found, e.Expected >= 0);
            if (found.Found) {
                QCOMPARE(found.Cents, e.Expected);
                QCOMPARE(found.Price, CentPrice(e.Expected));
            }
        }
        // AnyCent is what the overloads without an ending give.
        const TPriceSearch plain =
            breakEven ? BreakEvenPrice(pages, book, TTerms()) : PriceForTarget(pages, book, TTerms(), target);
        QCOMPARE(plain.Found ? plain.Cents : qint64(-1), anyCent);
    }

    // The cost is about 400 * 1e308, well beyond the largest double of about 1.8e308. The searches
    // must throw EOverflow for it, with or without an ending, and not report that no price was
    // found.
    void aPrintCostBeyondADoubleOverflows()
    {
        const TBook book = Format("1e308", "1e308");
        QVERIFY_THROWS_EXCEPTION(EOverflow, BreakEvenPrice(500, book, TTerms()));
        QVERIFY_THROWS_EXCEPTION(EOverflow, PriceForTarget(500, book, TTerms(), 1.0));
        QVERIFY_THROWS_EXCEPTION(EOverflow, BreakEvenPrice(500, book, TTerms(), TPriceEnding::NinetyNine));
        QVERIFY_THROWS_EXCEPTION(
            EOverflow, PriceForTarget(500, book, TTerms(), 1.0, TPriceEnding::FortyNineOrNinetyNine));
    }

    // The shown text is read back as the target was taken, so a target of 0.1 is met by a share
    // shown as $00.10 although the extended value of 0.10 lies below the double 0.1.
    void shownAtLeastComparesTheShownAmount_data()
    {
        QTest::addColumn<double>("you");
        QTest::addColumn<double>("target");
        QTest::addColumn<bool>("atLeast");
        QTest::newRow("$00.10 against 0.1") << 0.1 << 0.1 << true;
        QTest::newRow("0.095 shows $00.10") << 0.095 << 0.1 << true;
        QTest::newRow("0.0949 shows $00.09") << 0.0949 << 0.1 << false;
        QTest::newRow("1000.005 shows $1000.01") << 1000.005 << 1000.01 << true;
        // The share shows as $01.00, and 1.00 is below 1.005.
        QTest::newRow("target with three decimals") << 1.004 << 1.005 << false;
        QTest::newRow("negative, shown -$00.99") << -0.995 << -1.0 << true;
        QTest::newRow("negative, shown -$01.00") << -1.0 << -1.0 << true;
        QTest::newRow("negative, shown -$01.01") << -1.006 << -1.0 << false;
        // The raw share is below 0, but it shows as $00.00 without a sign and so meets a target of
        // 0. This is the rule that the break-even search follows too.
        QTest::newRow("zero target, -$00.00 never shown") << -0.004 << 0.0 << true;
        QTest::newRow("general number form") << 1e18 << 9e17 << true;
    }
    void shownAtLeastComparesTheShownAmount()
    {
        QFETCH(double, you);
        QFETCH(double, target);
        QFETCH(bool, atLeast);
        QCOMPARE(ShownAtLeast(you, target), atLeast);
    }

    void answersAreShownAsThePriceField_data()
    {
        QTest::addColumn<bool>("found");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("text");
        QTest::newRow("found") << true << qint64(901) << QChar(u'.') << "$09.01";
        // Dollars get at least two digits, as in $09.01 above, but no thousands separator.
        QTest::newRow("found, comma") << true << qint64(123456) << QChar(u',') << "$1234,56";
        QTest::newRow("none") << false << qint64(0) << QChar(u'.') << "none up to $1000000.00";
        QTest::newRow("none, comma") << false << qint64(0) << QChar(u',') << "none up to $1000000,00";
    }
    void answersAreShownAsThePriceField()
    {
        QFETCH(bool, found);
        QFETCH(qint64, cents);
        QFETCH(QChar, separator);
        QFETCH(QString, text);
        // The result is put together by hand in the order Found, Cents, Price, so this checks the
        // wording alone and runs no search.
        const TPriceSearch result{found, cents, CentPrice(cents)};
        QCOMPARE(PriceSearchText(result, TTerms(), Settings(separator)), text);
    }
};

// Starts the tests without a GUI application, so they need no display.
QTEST_GUILESS_MAIN(TestPriceSearch)
#include "tst_pricesearch.moc"
