// The formats of two catalogues paired by their six names, on small catalogues written out:
// which pair, in which order duplicates pair, and which formats take part at all.

#include "common/Catalogues.h"
#include "pricing/CatalogueMatch.h"

#include <QtTest>

using namespace vopra;

namespace {

// A catalogue of `count` formats from sections written "number: Quality/Style/Color/PaperColor/
// PaperWeight/PaperSize", numbers ascending; the names left out stay null.
TCatalogue Catalogue(qint32 count, const QStringList& sections)
{
    // The maker takes the count and each section as given, so a case can ask for -1 formats or for
    // section numbers beyond the count.
    CatalogueMaker catalogue;
    catalogue.Count(count);
    for (const QString& section : sections) {
        // The number ends at the first colon. "1: " leaves an empty text after trimming, and
        // splitting that gives one empty name, so the section exists with an empty Quality and
        // five null names.
        const qsizetype colon = section.indexOf(u':');
        const QStringList names = section.sliced(colon + 1).trimmed().split(u'/');
        TBook book;
        // The pointers stand in the order the names are written, so name i lands in field i. There
        // are six of them, so a section must not hold more than six names, or the loop below would
        // write past the array.
        QString* texts[] = {&book.Quality,    &book.Style,       &book.Color,
                            &book.PaperColor, &book.PaperWeight, &book.PaperSize};
        for (qsizetype i = 0; i < names.size(); ++i)
            *texts[i] = names[i];
        catalogue.Section(section.first(colon).toInt(), book);
    }
    return catalogue;
}

} // namespace

// Qt Test runs each private slot as a test, and the slot with the suffix _data fills the table
// whose rows the slot of the same name is run with.
class TestCatalogueMatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pairsByTheSixNames_data();
    void pairsByTheSixNames();
};

void TestCatalogueMatch::pairsByTheSixNames_data()
{
    QTest::addColumn<qint32>("currentCount");
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<qint32>("otherCount");
    QTest::addColumn<QStringList>("other");
    // One value for each shown format of the current catalogue: the index of its partner among the
    // other's shown formats, or -1. The next column lists the indices of the other that no current
    // format took.
    QTest::addColumn<QList<int>>("otherOf");
    QTest::addColumn<QList<int>>("onlyInOther");

    const QString a = QStringLiteral("Standard/Paperback/Black & White/White/50#/6 x 9");
    const QString b = QStringLiteral("Premium/Hardcover/Full Color/Cream/60#/5 x 8");
    const QString c = QStringLiteral("Standard/Coil-Bound/Full Color/White/70#/8.5 x 11");
    const QString d = QStringLiteral("Premium/Paperback/Black & White/Cream/80#/5.5 x 8.5");

    QTest::newRow("the same formats")
        << 3 << QStringList{"0: " + a, "1: " + b, "2: " + c} << 3
        << QStringList{"0: " + a, "1: " + b, "2: " + c} << QList<int>{0, 1, 2} << QList<int>{};
    QTest::newRow("the same, reordered")
        << 3 << QStringList{"0: " + a, "1: " + b, "2: " + c} << 3
        << QStringList{"0: " + c, "1: " + a, "2: " + b} << QList<int>{1, 2, 0} << QList<int>{};
    QTest::newRow("one added") << 2 << QStringList{"0: " + a, "1: " + b} << 3
                               << QStringList{"0: " + a, "1: " + d, "2: " + b} << QList<int>{0, 2}
                               << QList<int>{1};
    QTest::newRow("one removed") << 3 << QStringList{"0: " + a, "1: " + b, "2: " + c} << 2
                                 << QStringList{"0: " + c, "1: " + a} << QList<int>{1, -1, 0} << QList<int>{};
    QTest::newRow("added and removed")
        << 2 << QStringList{"0: " + a, "1: " + b} << 2 << QStringList{"0: " + c, "1: " + a}
        << QList<int>{1, -1} << QList<int>{0};
    // The text a stands at 0, 2 and 3 here and at 0, 1 and 3 there, so the first pairs with the
    // first and so on: 0 with 0, 2 with 1, 3 with 3.
    QTest::newRow("duplicates pair in order")
        << 4 << QStringList{"0: " + a, "1: " + b, "2: " + a, "3: " + a} << 4
        << QStringList{"0: " + a, "1: " + a, "2: " + b, "3: " + a} << QList<int>{0, 2, 1, 3} << QList<int>{};
    QTest::newRow("a surplus duplicate in current")
        << 3 << QStringList{"0: " + a, "1: " + a, "2: " + a} << 3
        << QStringList{"0: " + b, "1: " + a, "2: " + a} << QList<int>{1, 2, -1} << QList<int>{0};
    // The first b and the first a of the other are taken, at 1 and 0; the later copies at 2 and 3
    // stay over, listed in ascending order.
    QTest::newRow("a surplus duplicate in other")
        << 2 << QStringList{"0: " + b, "1: " + a} << 4
        << QStringList{"0: " + a, "1: " + b, "2: " + a, "3: " + b} << QList<int>{1, 0} << QList<int>{2, 3};
    QTest::newRow("a name differing only in case")
        << 1 << QStringList{"0: Standard/Paperback/Black & White/White/50#/6 x 9"} << 1
        << QStringList{"0: Standard/Paperback/Black & white/White/50#/6 x 9"} << QList<int>{-1}
        << QList<int>{0};
    // Formats 0 to 5 each differ from the other's only format in a single name, a different one
    // each time. A match that ignored one of the names would pair that format instead of the last.
    QTest::newRow("each of the six names counts")
        << 7 << QStringList{"0: x/b/c/d/e/f", "1: a/x/c/d/e/f", "2: a/b/x/d/e/f", "3: a/b/c/x/e/f",
                            "4: a/b/c/d/x/f", "5: a/b/c/d/e/x", "6: a/b/c/d/e/f"}
        << 1 << QStringList{"0: a/b/c/d/e/f"} << QList<int>{-1, -1, -1, -1, -1, -1, 0} << QList<int>{};
    // Joined without a separator, all four sections read "abcdefg". Only equal names in equal
    // places may pair, so format 1 pairs with 0 and the rest stay alone.
    QTest::newRow("names do not run together")
        << 2 << QStringList{"0: ab/c/d/e/f/g", "1: a/bc/d/e/f/g"} << 2
        << QStringList{"0: a/bc/d/e/f/g", "1: abc/d/e/f/g/"} << QList<int>{-1, 0} << QList<int>{1};
    // The short text leaves four names null, the slashes make them empty but not null, and the two
    // must still pair.
    QTest::newRow("a missing name is an empty one")
        << 1 << QStringList{"0: Standard/Paperback"} << 1 << QStringList{"0: Standard/Paperback////"}
        << QList<int>{0} << QList<int>{};
    // Sections 1, 4 and 9 of the other have indices 0, 1 and 2. So a, in section 9, is expected as
    // 2, and b, in section 1, as 0.
    QTest::newRow("indices into Books, not format numbers")
        << 10 << QStringList{"3: " + a, "7: " + b} << 10 << QStringList{"1: " + b, "4: " + c, "9: " + a}
        << QList<int>{2, 0} << QList<int>{1};
    // With a count of 2 only section 0 is shown here, and with 3 only sections 0 and 1 there. The
    // c and b that both catalogues hold beyond that must not pair.
    QTest::newRow("sections at or beyond the count are not shown")
        << 2 << QStringList{"0: " + a, "2: " + c, "5: " + b} << 3
        << QStringList{"0: " + c, "1: " + a, "3: " + c, "4: " + b} << QList<int>{1} << QList<int>{0};
    // Every format without a section has empty names, as these sections do.
    QTest::newRow("formats without a section are left out")
        << 4 << QStringList{"1: ", "2: " + a} << 4 << QStringList{"0: ", "3: "} << QList<int>{0, -1}
        << QList<int>{1};
    QTest::newRow("a catalogue never sized shows nothing")
        << -1 << QStringList{"0: " + a} << 1 << QStringList{"0: " + a} << QList<int>{} << QList<int>{0};
    QTest::newRow("current empty") << 0 << QStringList{} << 2 << QStringList{"0: " + a, "1: " + b}
                                   << QList<int>{} << QList<int>{0, 1};
    QTest::newRow("other empty") << 2 << QStringList{"0: " + a, "1: " + b} << 0 << QStringList{}
                                 << QList<int>{-1, -1} << QList<int>{};
    QTest::newRow("both empty") << 0 << QStringList{} << 0 << QStringList{} << QList<int>{} << QList<int>{};
}

void TestCatalogueMatch::pairsByTheSixNames()
{
    QFETCH(qint32, currentCount);
    QFETCH(QStringList, current);
    QFETCH(qint32, otherCount);
    QFETCH(QStringList, other);
    QFETCH(QList<int>, otherOf);
    QFETCH(QList<int>, onlyInOther);
    const TCatalogueMatch match =
        MatchCatalogues(Catalogue(currentCount, current), Catalogue(otherCount, other));
    // Both lists are copied into QList<int> so that QCOMPARE sees the same type on either side;
    // order counts as well as content.
    QCOMPARE(QList<int>(match.OtherOf.cbegin(), match.OtherOf.cend()), otherOf);
    QCOMPARE(QList<int>(match.OnlyInOther.cbegin(), match.OnlyInOther.cend()), onlyInOther);
}

QTEST_GUILESS_MAIN(TestCatalogueMatch)
#include "tst_cataloguematch.moc"
