// The kinds of service a new catalogue starts from: the answers, typed as the services' pages
// state their terms, turned into the keys of [General] exactly, and those keys as the reader
// takes or refuses them.

#include "catalogue/CatalogueEdit.h"
#include "catalogue/ServiceKinds.h"
#include "common/DecimalSettings.h"
#include "platform/Exceptions.h"

#include <QtTest>

using namespace vopra;
using namespace Qt::StringLiterals;

// Checks KindTerms from both sides: typed answers that must become exact key texts, and answers
// that must raise EConvertError with an exact message. A row's answers are one string, which
// Answers splits into a TServiceAnswers for KindTerms; Keys flattens the result back into one
// string to compare. Accepted keys are then set in a TCatalogueEdit, whose Problem must find
// nothing, so the two sides are held to agree. The last test takes terms that KindTerms lets
// through and Problem must refuse.
Q_DECLARE_METATYPE(vopra::TServiceKind)

namespace {

// The answers in a row: "Percent", "AuthorPercent", "LowPriceBelow", "LowPercent" and
// "SalesTaxPercent", in that order, separated by "|".
TServiceAnswers Answers(const QString& row)
{
    // The split keeps empty parts, and value() gives an empty string past the end, so a row may
    // stop at its last answer: "60" leaves the other four empty, and "55||||7" fills only the
    // first and the fifth.
    const QStringList answers = row.split(u'|');
    return {answers.value(0), answers.value(1), answers.value(2), answers.value(3), answers.value(4)};
}

// The keys stay in the order KindTerms gave them, so a comparison with this text also fails when
// keys are right but in another order.
QString Keys(const QList<std::pair<QString, QString>>& keys)
{
    QStringList lines;
    for (const auto& [key, text] : keys)
        lines << key + u'=' + text;
    return lines.join(u' ');
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
// row, so the two names must change together.
class TestServiceKinds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersBecomeKeysTheReaderTakes_data();
    void answersBecomeKeysTheReaderTakes();
    void answersThatAreNoneAreRefused_data();
    void answersThatAreNoneAreRefused();
    void aLowShareAboveTheShareIsTheReadersToRefuse();
};

void TestServiceKinds::answersBecomeKeysTheReaderTakes_data()
{
    // Each column's type must be the one QFETCH names in the test, and each row must stream its
    // values in this order.
    QTest::addColumn<TServiceKind>("kind");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("keys");

    using enum TServiceKind;
    // The answer is what the store pays and the key is what it keeps: 60 gives 1 − 0.60 = 0.4.
    // AuthorShare is 1 for this kind.
    QTest::newRow("a store's share") << StoreShare << u"60"_s << QChar(u'.')
                                     << u"DistributionRate=0.4 AuthorShare=1"_s;
    QTest::newRow("a store's share with its sign")
        << StoreShare << u" 60 % "_s << QChar(u'.') << u"DistributionRate=0.4 AuthorShare=1"_s;
    // 62.5 % leaves 37.5 %, so the key needs one decimal more than the answer's two places for a
    // whole percentage: 0.375.
    QTest::newRow("a store's share in tenths")
        << StoreShare << u"62.5%"_s << QChar(u'.') << u"DistributionRate=0.375 AuthorShare=1"_s;
    // 100 is the top of the range and is taken, giving a rate of 0; 0 is refused in the other
    // table.
    QTest::newRow("a store that pays everything")
        << StoreShare << u"100"_s << QChar(u'.') << u"DistributionRate=0 AuthorShare=1"_s;
    // Decimal, not binary: 1 − 0.7 is 0.3, not 0.30000000000000004.
    QTest::newRow("a store's share and its low band")
        << StoreShare << u"70||9,99|35|"_s << QChar(u'.')
        << u"DistributionRate=0.3 LowPriceBelow=9.99 LowPriceDistributionRate=0.65 AuthorShare=1"_s;
    // Equal shares are the edge the reader still takes: both rates are 0.4. The price is written
    // as typed, keeping the last zero of 2.50.
    QTest::newRow("a low band as high as the share")
        << StoreShare << u"60||2.50|60|"_s << QChar(u'.')
        << u"DistributionRate=0.4 LowPriceBelow=2.50 LowPriceDistributionRate=0.4 AuthorShare=1"_s;
    // The low band's boundary is a price before the tax, as LowPriceBelow is: not divided by it.
    QTest::newRow("a low band with a sales tax")
        << StoreShare << u"60||9.99|50|7"_s << QChar(u'.')
        << u"SalesTax=0.07 DistributionRate=0.4 LowPriceBelow=9.99 LowPriceDistributionRate=0.5 AuthorShare=1"_s;
    // A discount is already the distribution's part, so it is only divided by 100, not taken from
    // 1 as a store's share is.
    QTest::newRow("a wholesale discount")
        << WholesaleDiscount << u"55"_s << QChar(u'.') << u"DistributionRate=0.55 AuthorShare=1"_s;
    // The comma is read as a decimal separator although the settings name the point.
    QTest::newRow("a wholesale discount with a comma")
        << WholesaleDiscount << u"40,25 %"_s << QChar(u'.') << u"DistributionRate=0.4025 AuthorShare=1"_s;
    // 0 is allowed here, unlike for a store's share.
    QTest::newRow("no discount") << WholesaleDiscount << u"0"_s << QChar(u'.')
                                 << u"DistributionRate=0 AuthorShare=1"_s;
    // Here the second answer counts as well: 80 becomes AuthorShare=0.8.
    QTest::newRow("a share of what remains")
        << RemainderShare << u"50|80"_s << QChar(u'.') << u"DistributionRate=0.5 AuthorShare=0.8"_s;
    QTest::newRow("all that remains")
        << RemainderShare << u"33.3|100"_s << QChar(u'.') << u"DistributionRate=0.333 AuthorShare=1"_s;
    QTest::newRow("a sales tax") << WholesaleDiscount << u"55||||7"_s << QChar(u'.')
                                 << u"SalesTax=0.07 DistributionRate=0.55 AuthorShare=1"_s;
    QTest::newRow("a sales tax in hundredths") << RemainderShare << u"50|80|||19.25 %"_s << QChar(u'.')
                                               << u"SalesTax=0.1925 DistributionRate=0.5 AuthorShare=0.8"_s;
    // A tax typed as 0 is written as SalesTax=0, while an empty answer leaves the key out.
    QTest::newRow("no sales tax") << StoreShare << u"60||||0"_s << QChar(u'.')
                                  << u"SalesTax=0 DistributionRate=0.4 AuthorShare=1"_s;
    // The answers use the separator of the settings, but the keys are written with a point all the
    // same, and the reader must take them under those settings.
    QTest::newRow("the settings' separator")
        << StoreShare << u"62\u066B5||9\u066B99|50|"_s << QChar(u'\u066B')
        << u"DistributionRate=0.375 LowPriceBelow=9.99 "
           "LowPriceDistributionRate=0.5 AuthorShare=1"_s;
    // The 80, 9.99 and 50 belong to other kinds and must leave no trace: AuthorShare stays 1 and
    // no low band is written.
    QTest::newRow("answers the kind does not ask") << WholesaleDiscount << u"55|80|9.99|50|"_s << QChar(u'.')
                                                   << u"DistributionRate=0.55 AuthorShare=1"_s;
}

// Each kind's keys, exactly, and a catalogue of them that the reader takes.
void TestServiceKinds::answersBecomeKeysTheReaderTakes()
{
    QFETCH(TServiceKind, kind);
    QFETCH(QString, answers);
    QFETCH(QChar, separator);
    QFETCH(QString, keys);
    const TFormatSettings settings = Settings(separator);
    const QList<std::pair<QString, QString>> terms = KindTerms(kind, Answers(answers), settings);
    QCOMPARE(Keys(terms), keys);

    TCatalogueEdit edit(u"new.ini"_s);
    for (const auto& [key, text] : terms)
        edit.SetText(u"General"_s, key, text);
    const std::optional<TCatalogueProblem> problem = edit.Problem(settings);
    // The message may be built even when the check passes, so the conditional keeps an empty
    // optional from being dereferenced.
    QVERIFY2(!problem, qPrintable(problem ? problem->Message : QString()));
}

void TestServiceKinds::answersThatAreNoneAreRefused_data()
{
    QTest::addColumn<TServiceKind>("kind");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("message");

    using enum TServiceKind;
    // The part of the message common to several rows. An empty answer ends it with a full stop;
    // any other is quoted after it as typed.
    const QString share =
        u"The store's share of the list price less printing must be a percentage above 0 and at "
        "most 100, such as 60 or 62.5 %"_s;
    const QString discount =
        u"The wholesale discount must be a percentage from 0 up to but not including 100, such "
        "as 55 or 55 %"_s;
    QTest::newRow("no answer") << StoreShare << QString() << share + u'.';
    QTest::newRow("a store that pays nothing") << StoreShare << u"0"_s << share + u"; \"0\" is not."_s;
    QTest::newRow("above 100") << StoreShare << u"100.5"_s << share + u"; \"100.5\" is not."_s;
    QTest::newRow("a sign") << StoreShare << u"-60"_s << share + u"; \"-60\" is not."_s;
    // 6e1 would be 60 as a floating-point number, yet exponents are not taken.
    QTest::newRow("a fraction's exponent") << StoreShare << u"6e1"_s << share + u"; \"6e1\" is not."_s;
    QTest::newRow("two separators") << StoreShare << u"6.2.5"_s << share + u"; \"6.2.5\" is not."_s;
    QTest::newRow("a sign after the figure") << StoreShare << u"60 %%"_s << share + u"; \"60 %%\" is not."_s;
    QTest::newRow("a discount of everything")
        << WholesaleDiscount << u"100"_s << discount + u"; \"100\" is not."_s;
    QTest::newRow("a word") << WholesaleDiscount << u"half"_s << discount + u"; \"half\" is not."_s;
    // The 50 is valid, so the refusal must come from the second answer.
    QTest::newRow("no share of what remains") << RemainderShare << u"50|0"_s
                                              << u"Your share of what remains after printing and "
                                                 u"distribution must be a percentage above 0 and at most "
                                                 "100, such as 60 or 62.5 %; \"0\" is not."_s;
    QTest::newRow("distribution taking everything")
        << RemainderShare << u"100|80"_s
        << u"Distribution's share of the price must be a percentage from 0 up to but not including 100, such "
           u"as "
           "55 or 55 %; \"100\" is not."_s;
    QTest::newRow("a low price that is none")
        << StoreShare << u"60||0|50|"_s
        << u"The price before any sales tax below which the store pays less must be an "
           u"amount above 0, such as 9.99; \"0\" is "
           "not."_s;
    QTest::newRow("a low price with its currency")
        << StoreShare << u"60||$9.99|50|"_s
        << u"The price before any sales tax below which the store pays less must "
           u"be an amount above 0, such as 9.99; \"$9.99\" "
           "is not."_s;
    // Half a low band is refused, and the message names the missing half first; the next row is
    // its mirror.
    QTest::newRow("a low price without its share")
        << StoreShare << u"60||9.99||"_s
        << u"The store's share below that price must be given with the price before any sales tax below "
           u"which the store pays "
           "less: a store that pays less below a price needs both the price and its share."_s;
    QTest::newRow("a low share without its price")
        << StoreShare << u"60|||50|"_s
        << u"The price before any sales tax below which the store pays less must be given with the store's "
           u"share below that "
           "price: a store that pays less below a price needs both the price and its share."_s;
    // With a valid tax beside it, the price must still be quoted as typed, -1.
    QTest::newRow("a low price that is none, with a sales tax")
        << StoreShare << u"60||-1|50|7"_s
        << u"The price before any sales tax below which the store pays less must be an amount above 0, such "
           u"as "
           u"9.99; \"-1\" is not."_s;
    QTest::newRow("a tax of everything") << WholesaleDiscount << u"55||||100"_s
                                         << u"The sales tax the price includes must be a percentage from 0 "
                                            u"up to but not including 100, such as "
                                            "55 or 55 %; \"100\" is not."_s;
}

void TestServiceKinds::answersThatAreNoneAreRefused()
{
    QFETCH(TServiceKind, kind);
    QFETCH(QString, answers);
    QFETCH(QString, message);
    try {
        const QList<std::pair<QString, QString>> keys = KindTerms(kind, Answers(answers), TFormatSettings());
        // Reached only when nothing was thrown; the keys show what the answers were wrongly taken
        // as.
        QFAIL(qPrintable(u"taken as "_s + Keys(keys)));
    } catch (const EConvertError& e) {
        QCOMPARE(e.Message, message);
    }
}

// A store that pays more below the low price than above it gives a band below the rate: the
// kind writes what was asked, and the reader refuses it with its own message.
void TestServiceKinds::aLowShareAboveTheShareIsTheReadersToRefuse()
{
    // 70 gives 1 − 0.7 = 0.3, under the 0.4 that 60 gives.
    const QList<std::pair<QString, QString>> terms =
        KindTerms(TServiceKind::StoreShare, Answers(u"60||9.99|70|"_s), TFormatSettings());
    QCOMPARE(Keys(terms),
             u"DistributionRate=0.4 LowPriceBelow=9.99 LowPriceDistributionRate=0.3 AuthorShare=1"_s);
    TCatalogueEdit edit(u"new.ini"_s);
    for (const auto& [key, text] : terms)
        edit.SetText(u"General"_s, key, text);
    const std::optional<TCatalogueProblem> problem = edit.Problem(TFormatSettings());
    // A failed check returns from the test, so the optional is known to hold a problem when it is
    // dereferenced next.
    QVERIFY(problem);
    QCOMPARE(*problem,
             (TCatalogueProblem{
                 u"General"_s, u"LowPriceDistributionRate"_s,
                 u"The catalogue file new.ini has LowPriceDistributionRate=0.3 in [General]: "
                 "LowPriceDistributionRate must be a decimal fraction from the distribution rate 0.4 "
                 "up to but not including 1."_s}));
}

// The test needs no GUI application. The moc output is included below because the Q_OBJECT class
// is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(TestServiceKinds)
#include "tst_servicekinds.moc"
