// The split, its texts and the price searches under a catalogue's terms: hand-worked cents for
// each kind of terms, the program's own terms bit for bit, and the searches against a scan of
// every cent.

#include "catalogue/ConfigLoader.h"
#include "common/Catalogues.h"
#include "common/DecimalSettings.h"
#include "common/DoubleBits.h"
#include "platform/Exceptions.h"
#include "platform/FormatFloat.h"
#include "platform/IniFile.h"
#include "pricing/ExactSplit.h"
#include "pricing/Money.h"
#include "pricing/PriceSearch.h"
#include "pricing/PriceSplit.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>

using namespace vopra;

namespace {

// The result of Parse is dereferenced unchecked, so the text must be one that Parse accepts. Texts
// it must refuse are tested by calling Parse directly.
TDecimal Decimal(const char* text)
{
    return *TDecimal::Parse(QString::fromLatin1(text));
}

// A text that Parse refuses also comes back as nullopt, so a mistyped figure in a row would act as
// a key not given instead of failing the test.
std::optional<TDecimal> OptionalDecimal(const QString& text)
{
    return text.isEmpty() ? std::nullopt : TDecimal::Parse(text);
}

// Terms from texts as a catalogue writes them; an empty text is a key not given.
struct TTermsRow {
    // The rows fill this struct by position, so the order of the fields is part of every row:
    // {"0.07", {}, {}, {}, {}, 100} states a tax and nothing else but the pages.
    QString Tax, Rate, BandBelow, BandRate, Share;
    // Pages covered by the base price; only those beyond it cost the per-page charge. With 100, a
    // book of 150 pages at 2.00 and 0.01 costs 2.50 to print; with 0 every page is charged.
    qint32 PagesInBase = 100;
};

TTerms MakeTerms(const TTermsRow& row)
{
    TTerms terms;
    terms.SetSalesTax(OptionalDecimal(row.Tax));
    terms.SetDistributionRate(OptionalDecimal(row.Rate));
    terms.SetLowPriceBand(row.BandBelow.isEmpty() ? std::nullopt
                                                  : std::optional<double>(row.BandBelow.toDouble()),
                          OptionalDecimal(row.BandRate));
    terms.SetAuthorShare(OptionalDecimal(row.Share));
    terms.SetPagesInBasePrice(row.PagesInBase);
    return terms;
}

// The cents a money text of the picture "$00.00" shows, read from its digits: independent of
// the program's own rounding to cents.
qint64 TextCents(const QString& text)
{
    QString digits = text;
    // The sign has to be taken before the next step strips everything but digits.
    const bool negative = digits.startsWith(u'-');
    // Symbol, space and separator all go, which leaves cents only because the picture shows
    // exactly two decimals: "-£01.20" becomes 0120 and then -120, and "05,99 €" becomes 599.
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    return negative ? -digits.toLongLong() : digits.toLongLong();
}

// Whether Your Make, worked out exactly from the decimals written, is at least `targetCents`.
bool MakesAtLeast(qint32 pages, const TBook& book, const TTerms& terms, qint64 cents, qint64 targetCents)
{
    // The cast is there because GMP's C++ classes take no long long. GMP compares rationals
    // correctly only in lowest terms, so 500/100 must be reduced to 5/1 before it is used.
    mpq_class target(static_cast<long>(targetCents), 100);
    target.canonicalize();
    return ExactSplit(pages, book, cents, terms).YourMake >= target;
}

} // namespace

// QVariant can carry the struct between addColumn and QFETCH only once it is declared as a
// metatype, and the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TTermsRow)

class TestTerms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each data row, so a changed global separator cannot leak from one
    // row into the next.
    void init() { FormatSettings = Settings(u'.'); }

    // The split of the program's own terms as hard-coded bits, whether no key is given or every
    // key is written at its default value.
    void theProgramsOwnTermsGiveTheSameBits_data()
    {
        QTest::addColumn<qint32>("pages");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("perPage");
        QTest::addColumn<double>("price");
        QTest::addColumn<QList<quint64>>("bits"); // print cost, distribution, service, author
        // Half of 5.99 is 2.995; less the print cost of 4.50 that leaves -1.505, shared as -0.301
        // and -1.204. A loss is divided 20 to 80 just as a gain is.
        QTest::newRow("start-up") << 100 << 4.5 << 0.012 << 5.99
                                  << QList<quint64>{0x4012000000000000, 0x4007f5c28f5c28f6,
                                                    0xbfd34395810624dd, 0xbff34395810624dd};
        QTest::newRow("250 pages at 19.99")
            << 250 << 4.5 << 0.012 << 19.99
            << QList<quint64>{0x4019333333333333, 0x4023fd70a3d70a3d, 0x3fe7a5e353f7ced8, 0x4007a5e353f7ced8};
        // 8.25 + 233 * 0.02 = 12.91 and half of 12.99 is 6.495, so -6.415 remains: -1.283 for the
        // service and -5.132 for the author.
        QTest::newRow("333 pages at 12.99")
            << 333 << 8.25 << 0.02 << 12.99
            << QList<quint64>{0x4029d1eb851eb852, 0x4019fae147ae147b, 0xbff4872b020c49ba, 0xc014872b020c49ba};
        QTest::newRow("500 pages at 1000.01")
            << 500 << 0.1 << 0.003 << 1000.01
            << QList<quint64>{0x3ff4cccccccccccd, 0x407f40147ae147ae, 0x4058ef6c8b439581, 0x4078ef6c8b439581};
    }
    void theProgramsOwnTermsGiveTheSameBits()
    {
        QFETCH(qint32, pages);
        QFETCH(double, base);
        QFETCH(double, perPage);
        QFETCH(double, price);
        QFETCH(QList<quint64>, bits);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("defaults.ini"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("[General]\nBookCount=1\nService=Vopra\nCurrency=$\nCurrencyAfter=0\nSalesTax=0\n"
                  "DistributionRate=0.5\nLowPriceBelow=9.99\nLowPriceDistributionRate=0.5\nAuthorShare=0.8\n"
                  "PagesInBasePrice=100\nMinPages=100\nMaxPages=500\n");
        // The file must be closed before it is read, since QFile may still hold the written text
        // in its buffer.
        out.close();
        TIniFile IniFile(file);
        const TTerms written = ReadTerms(IniFile, FormatSettings);
        // Proves that the keys were really read. Otherwise the second pass below would only repeat
        // the default terms. A tax written as 0 counts as given.
        QVERIFY(written.HasTax() && written.HasRate() && written.HasBand());
        for (const TTerms& terms : {TTerms(), written}) {
            const TPriceSplit split =
                SplitPrice(pages, TPrintCharges{base, perPage, terms.PagesInBasePrice()}, price, terms);
            // The bits are compared because QCOMPARE on doubles allows a small relative difference
            // and would let a change in the last place through.
            QCOMPARE((QList<quint64>{Bits(split.NewBase), Bits(split.NewDist), Bits(split.NewVopra),
                                     Bits(split.NewYou)}),
                     bits);
            // Positive zero exactly: a negative zero has its sign bit set and would fail here.
            QCOMPARE(Bits(split.NewTax), quint64{0});
            QCOMPARE(MoneyText(SplitPicture, split.NewYou, terms, FormatSettings),
                     FormatFloat(SplitPicture, split.NewYou, FormatSettings));
        }
    }

    void theSplitUnderTermsGivesHandWorkedCents_data()
    {
        QTest::addColumn<TTermsRow>("terms");
        QTest::addColumn<qint32>("pages");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("perPage");
        QTest::addColumn<double>("price");
        // Print cost, distribution, the service's share, Your Make and the tax, in cents.
        QTest::addColumn<QList<qint64>>("cents");
        // Print-on-demand style terms with a band: half goes to distribution below 9.99 and 40 %
        // from there on. The author's share of 1 leaves the service nothing, and with no pages in
        // the base price all of them are charged.
        const TTermsRow store{{}, "0.4", "9.99", "0.5", "1", 0};
        // 333 * 0.012 + 1.00 = 4.996; 15.00 * 0.4 = 6.00; 15.00 - 6.00 - 4.996 = 4.004.
        QTest::newRow("60 % less printing") << TTermsRow{{}, "0.4", {}, {}, "1", 0} << 333 << 1.0 << 0.012
                                            << 15.0 << QList<qint64>{500, 600, 0, 400, 0};
        // 100 * 0.012 + 1.00 = 2.20; below 9.99 half goes: 4.99, leaving 2.79.
        QTest::newRow("band: 9.98") << store << 100 << 1.0 << 0.012 << 9.98
                                    << QList<qint64>{220, 499, 0, 279, 0};
        // From 9.99 on 40 %: 3.996, leaving 3.794.
        QTest::newRow("band: 9.99") << store << 100 << 1.0 << 0.012 << 9.99
                                    << QList<qint64>{220, 400, 0, 379, 0};
        // 12.99 / 1.07 = 12.1401869...; tax 0.8498131...; half of the net 6.0700934...;
        // remainder 1.5700934..., of which 80 % is 1.2560747... and 20 % 0.3140186....
        QTest::newRow("7 % tax at 12.99") << TTermsRow{"0.07", {}, {}, {}, {}, 100} << 100 << 4.5 << 0.012
                                          << 12.99 << QList<qint64>{450, 607, 31, 126, 85};
        // 200 * 0.013 + 0.85 = 3.45; 19.99 * 0.55 = 10.9945; remainder 5.5455.
        QTest::newRow("wholesale 55 %") << TTermsRow{{}, "0.55", {}, {}, "1", 0} << 200 << 0.85 << 0.013
                                        << 19.99 << QList<qint64>{345, 1099, 0, 555, 0};
        // The service's 40 % and the author's 60 % of 12.00 - 6.00 - 2.50 = 3.50.
        QTest::newRow("60 % share") << TTermsRow{{}, {}, {}, {}, "0.6", 100} << 150 << 2.0 << 0.01 << 12.0
                                    << QList<qint64>{250, 600, 140, 210, 0};
    }
    void theSplitUnderTermsGivesHandWorkedCents()
    {
        QFETCH(TTermsRow, terms);
        QFETCH(qint32, pages);
        QFETCH(double, base);
        QFETCH(double, perPage);
        QFETCH(double, price);
        QFETCH(QList<qint64>, cents);
        const TTerms made = MakeTerms(terms);
        const TPriceSplit split =
            SplitPrice(pages, TPrintCharges{base, perPage, made.PagesInBasePrice()}, price, made);
        const TSplitTexts texts = SplitTexts(split, price, made, Settings(u'.'));
        // A text without tax is not read; 0 stands in for it, matching the last figure of the rows
        // that state no tax.
        QCOMPARE((QList<qint64>{TextCents(texts.PrintCost), TextCents(texts.DistributionFees),
                                TextCents(texts.ServiceShare), TextCents(texts.YourMake),
                                made.HasTax() ? TextCents(texts.SalesTax) : 0}),
                 cents);
        // The unformatted figures must round to the same cents as the texts, so a caller of
        // ShownCents and a reader of the window see one result.
        QCOMPARE((QList<std::optional<qint64>>{ShownCents(split.NewBase), ShownCents(split.NewDist),
                                               ShownCents(split.NewVopra), ShownCents(split.NewYou),
                                               ShownCents(split.NewTax)}),
                 (QList<std::optional<qint64>>{cents[0], cents[1], cents[2], cents[3], cents[4]}));
        // The tax text is empty exactly when the terms state no tax.
        QCOMPARE(made.HasTax(), !texts.SalesTax.isEmpty());
    }

    // The factors are the extended values nearest to the decimals the catalogue writes, and to
    // 1 + tax and 1 - share formed in decimal: for a share of 0.6 the service's factor is 0.4L,
    // which 1 - 0.6L is not.
    void theFactorsComeFromTheDecimals()
    {
        TTerms terms;
        // Parse takes a comma as well as a point, and further down a missing digit on either side
        // of it, as in ".45" and "1.".
        terms.SetAuthorShare(Decimal("0,6"));
        QVERIFY(terms.AuthorFactor() == 0.6L);
        QVERIFY(terms.ServiceFactor() == 0.4L);
        // Guards the check above it: if the two values were equal, that check could not tell a
        // factor formed in decimal from one formed by subtracting in floating point.
        QVERIFY(1.0L - 0.6L != 0.4L);
        terms.SetSalesTax(Decimal("0.07"));
        QVERIFY(terms.TaxDivisor() == 1.07L);
        terms.SetDistributionRate(Decimal(".45"));
        QVERIFY(terms.Rate() == 0.45L);
        // Moving the point two places must also drop the zeros this leaves at either end: 0.0750
        // is 7.5 percent, not 07.50.
        QCOMPARE(Decimal("0.0750").PercentText(), QStringLiteral("7.5"));
        QCOMPARE(Decimal("1.").Text(), QStringLiteral("1"));
        QCOMPARE(Decimal("0.8").OneMinus().Text(), QStringLiteral("0.2"));
        QCOMPARE(Decimal("0.07").OnePlus().Text(), QStringLiteral("1.07"));
        QCOMPARE(Decimal("0.999").OnePlus().Text(), QStringLiteral("1.999"));
        QCOMPARE(Decimal("1").OneMinus().Text(), QStringLiteral("0"));
        QCOMPARE(Decimal("0.5").Compare(Decimal("0.50")), 0);
        QCOMPARE(Decimal("0.45").Compare(Decimal("0.5")), -1);
        // The two differ by less than a double can hold apart, so only a comparison digit by digit
        // gives 1 here.
        QCOMPARE(Decimal("1").Compare(Decimal("0.99999999999999999999999999")), 1);
        // Nothing but digits and one separator is accepted: no sign, exponent, percent sign, space
        // or hexadecimal form, and at least one digit is needed.
        for (const char* bad : {"", ".", "1.2.3", "-0.1", "1e-1", "0.1%", " 0.1", "0x1"})
            QVERIFY2(!TDecimal::Parse(QString::fromLatin1(bad)), bad);
    }

    // The break-even price, the price for a target and their .99 endings under each kind of
    // terms, against a scan of every cent of the exact Your Make.
    void searchesUnderTermsAgreeWithAScanOfEveryCent_data()
    {
        QTest::addColumn<TTermsRow>("terms");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("perPage");
        QTest::addColumn<qint32>("pages");
        // Printing costs 4.60. At 9.98 half is kept, which makes 0.39; at 9.99 60 % is kept, which
        // makes 1.394. The target of 1.37 is therefore first met at the limit itself, where a
        // search that solves for one rate alone would miss it.
        QTest::newRow("60 % with a band")
            << TTermsRow{{}, "0.4", "9.99", "0.5", "1", 0} << 1.0 << 0.012 << 300;
        // Printing costs 3.50. Below the limit 7.00 breaks even and 9.74 makes 1.37; a target of
        // 5.00 is met only above it, at 14.17, where 60 % is 8.502.
        QTest::newRow("band edge") << TTermsRow{{}, "0.4", "9.99", "0.5", "1", 0} << 3.5 << 0.0 << 100;
        QTest::newRow("wholesale") << TTermsRow{{}, "0.55", {}, {}, "1", 0} << 0.85 << 0.013 << 320;
        QTest::newRow("tax and a 70 % share")
            << TTermsRow{"0.19", "0.35", {}, {}, "0.7", 24} << 2.75 << 0.021 << 412;
        // At a price of zero the remainder is already 1.00, of which the author gets 0.80.
        // Break-even and the targets of 0 and 1 cent must then give a price of 0, which is a found
        // price and not a failure.
        QTest::newRow("negative print cost") << TTermsRow{"0.07", {}, {}, {}, {}, 100} << -1.0 << 0.0 << 100;
    }
    void searchesUnderTermsAgreeWithAScanOfEveryCent()
    {
        QFETCH(TTermsRow, terms);
        QFETCH(double, base);
        QFETCH(double, perPage);
        QFETCH(qint32, pages);
        const TTerms made = MakeTerms(terms);
        const TBook book = BookPrices(base, perPage);
        for (const qint64 targetCents : {qint64(-1), qint64(0), qint64(1), qint64(137), qint64(500)}) {
            // -1: the break-even price, where Your Make is no longer below zero.
            const bool breakEven = targetCents < 0;
            qint64 scanned = -1;
            // Stops at the first cent that qualifies, so the result is the lowest one. The rows
            // must reach every target by 100.00, or the check after the loop fails.
            for (qint64 cents = 0; cents <= 10000 && scanned < 0; ++cents) {
                if (MakesAtLeast(pages, book, made, cents, breakEven ? 0 : targetCents))
                    scanned = cents;
            }
            QVERIFY(scanned >= 0);
            const TPriceSearch found = breakEven ? BreakEvenPrice(pages, book, made)
                                                 : PriceForTarget(pages, book, made, CentPrice(targetCents));
            QVERIFY(found.Found);
            QCOMPARE(found.Cents, scanned);
            const TPriceSearch ending =
                breakEven
                    ? BreakEvenPrice(pages, book, made, TPriceEnding::NinetyNine)
                    : PriceForTarget(pages, book, made, CentPrice(targetCents), TPriceEnding::NinetyNine);
            // The first .99 price not below the scanned one: 9.20 gives 9.99, and 9.99 stays. This
            // holds because Your Make never falls as the price rises under these rows; a band with
            // a lower rate than the one above it would break that.
            QCOMPARE(ending.Cents, scanned / 100 * 100 + 99);
        }
    }

    void moneyTextsTakeTheCurrency_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<bool>("after");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("euro before") << "€" << false << QChar(u'.') << 5.99 << "€05.99";
        QTest::newRow("minus before the symbol") << "£" << false << QChar(u'.') << -1.2 << "-£01.20";
        QTest::newRow("after, comma") << "€" << true << QChar(u',') << 5.99 << "05,99 €";
        QTest::newRow("after, negative") << "kr" << true << QChar(u'.') << -1.2 << "-01.20 kr";
        // From 1e18 on the amount has no cents to show. TextCents would read 118 out of this text,
        // so the test expects nullopt from ShownCents instead.
        QTest::newRow("general form has no symbol") << "€" << false << QChar(u'.') << 1e18 << "1E18";
        QTest::newRow("a dollar stated") << "$" << false << QChar(u'.') << 0.5 << "$00.50";
    }
    void moneyTextsTakeTheCurrency()
    {
        QFETCH(QString, currency);
        QFETCH(bool, after);
        QFETCH(QChar, separator);
        QFETCH(double, amount);
        QFETCH(QString, text);
        TTerms terms;
        terms.SetCurrency(currency, after);
        QCOMPARE(MoneyText(SplitPicture, amount, terms, Settings(separator)), text);
        // The shown cents do not depend on how the amount is written.
        QCOMPARE(ShownCents(amount), amount < 1e18 ? std::optional<qint64>(TextCents(text)) : std::nullopt);
    }

    void aPriceIsTypedWithEitherSymbol_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<bool>("valid");
        QTest::newRow("symbol before") << "€12.99" << QChar(u'.') << true;
        QTest::newRow("symbol after") << "12.99 €" << QChar(u'.') << true;
        // The dollar sign is accepted although the terms state the euro.
        QTest::newRow("dollar") << "$12.99" << QChar(u'.') << true;
        QTest::newRow("comma, symbol after") << "12,99 €" << QChar(u',') << true;
        QTest::newRow("another symbol") << "12.99 EUR" << QChar(u'.') << false;
    }
    void aPriceIsTypedWithEitherSymbol()
    {
        QFETCH(QString, typed);
        QFETCH(QChar, separator);
        QFETCH(bool, valid);
        TTerms terms;
        // The symbol is set to follow the amount, yet the rows type it on either side: its place
        // matters for writing a price, not for reading one.
        terms.SetCurrency(QStringLiteral("€"), true);
        if (valid)
            QCOMPARE(TakeTypedPrice(typed, terms, Settings(separator)), 12.99);
        else
            QVERIFY_THROWS_EXCEPTION(EConvertError, TakeTypedPrice(typed, terms, Settings(separator)));
    }
};

// No window is opened, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestTerms)
#include "tst_terms.moc"
