/*
 * Checks how a configuration file becomes a TCatalogue: what its keys read as, which files are
 * refused and in what words, and what a catalogue still holds after a refusal or a stopped
 * reading. Most tests hand bytes to TestCatalogue::Load, which writes them to a fresh file, opens
 * that with TIniFile and passes it to ReadCatalogue; the others call CheckIsCatalogue or the
 * named-file readers themselves. The file counter, the temporary folder and the format settings
 * are shared by the tests. Tests of refusals seed the catalogue with a recognisable count first,
 * so that an untouched catalogue can be told from one read as empty.
 */
#include "catalogue/Catalogue.h"
#include "catalogue/ConfigLoader.h"
#include "catalogue/Lengths.h"
#include "common/Catalogues.h"
#include "common/FileBytes.h"
#include "common/UnreadableFiles.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

using namespace vopra;

namespace {

// A format without a section counts as new: its names are empty and both prices are exactly 0.
// Bands, page limits and Size are not looked at, so a section that states nothing but those would
// pass here as well; tests that care about them check them separately.
bool IsNew(const TBook& book)
{
    return book.Quality.isEmpty() && book.Style.isEmpty() && book.Color.isEmpty() && book.PaperColor.isEmpty()
           && book.PaperWeight.isEmpty() && book.PaperSize.isEmpty() && book.BasePrice == 0.0
           && book.PricePerPage == 0.0;
}

// A catalogue as a loading leaves it: `count` formats, the first `books` of them with sections.
TCatalogue CatalogueOf(qint32 count, qint32 books)
{
    // The count and the number of sections are independent, which is the point of this helper.
    // CatalogueOf(5, 2) has five formats, of which positions 0 and 1 are held and 2 to 4 have no
    // section. A negative count is passed on as it is, and with no books the loop adds nothing.
    CatalogueMaker catalogue;
    catalogue.Count(count);
    for (qint32 i = 0; i < books; ++i)
        catalogue.Format(Format(QStringLiteral("Format %1").arg(i), 0.0, 0.0));
    return catalogue;
}

QString UnitText(TLengthUnit unit)
{
    // There is no default branch, so that a compiler which warns of unhandled enumerators points
    // here when a unit is added. The return after the switch covers a value outside the
    // enumerators and gives an empty text.
    switch (unit) {
    case TLengthUnit::Inch: return QStringLiteral("in");
    case TLengthUnit::Millimetre: return QStringLiteral("mm");
    case TLengthUnit::Centimetre: return QStringLiteral("cm");
    }
    return {};
}

// A length as read: its decimal as written and its unit ("0.0572 mm"), "none" where not stated.
QString Read(const std::optional<TLength>& length)
{
    // The conditional binds more loosely than the additions, so the number, the blank and the unit
    // together form one branch. An absent length and a stated length of 0 give different texts,
    // "none" and "0 in", and the size tests rely on telling them apart.
    return length ? length->Value.Text() + u' ' + UnitText(length->Unit) : QStringLiteral("none");
}

// A format's lengths in the order PageThickness, SpineExtra, Bleed, "|" between.
QString Read(const TSizeKeys& keys)
{
    // One comparison then covers three optional lengths. A thickness of 0.0025 in, no spine extra
    // and a bleed of 3 mm give "0.0025 in|none|3 mm".
    return Read(keys.PageThickness) + u'|' + Read(keys.SpineExtra) + u'|' + Read(keys.Bleed);
}

// A trim size as read: "5.5 8.5 in", "none" where not stated.
QString Read(const std::optional<TTrimSize>& size)
{
    // One unit serves both measures, since TTrimSize holds a single Unit for its width and height.
    return size ? size->Width.Text() + u' ' + size->Height.Text() + u' ' + UnitText(size->Unit)
                : QStringLiteral("none");
}

// The text opens with its own header, so whatever is put before it must end in a newline, and it
// fills position 1, leaving position 0 for the test to define or leave out. A test that wants it
// elsewhere replaces the header in a copy.
const QByteArray FullBook1 = "[Book1]\n"
                             "Quality=Premium\nStyle=Hardcover\nColor=Full Color\n"
                             "PaperColor=Cream\nPaperWeight=80#\nPaperSize=8.5 x 11\n"
                             "BasePrice=16.5\nPricePerPage=0.07\n";

} // namespace

// Qt Test runs the private slots on one object, in the order declared, and takes the rows of a
// test from the slot of the same name ending in _data. The folder and the file counter therefore
// live through the whole run, and anything a test changes in the members is seen by the next one
// unless cleanup puts it back.
class TestCatalogue : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Raised just before a file is named, so no two files written this way share a name, and
    // afterwards it is the number of the latest one. Tests rebuild that path from it to compare
    // messages that quote the file or to open the file again, so they must do so before the next
    // Load.
    int fileCount_ = 0;
    // Load gives these to ReadCatalogue, so a test that wants another decimal separator sets it
    // here before it calls Load.
    TFormatSettings settings_;

    // Loads `contents` as a configuration file into `catalogue`; exceptions pass on.
    void Load(const QByteArray& contents, TCatalogue& catalogue)
    {
        const QString path = dir_.filePath(QStringLiteral("c%1.ini").arg(++fileCount_));
        QFile file(path);
        // A check macro of Qt Test would return from this helper alone, and the calling test would
        // go on with a file that is not there. qFatal ends the whole run instead.
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            qFatal("cannot write %s", qPrintable(path));
        // Closing writes out what QFile still buffers. Without it the reader, which opens the file
        // by its path, could find it empty or cut short.
        file.close();
        TIniFile IniFile(path);
        ReadCatalogue(IniFile, catalogue, settings_);
    }

private Q_SLOTS:
    // When this check fails, Qt Test runs none of the tests, since they need the folder for their
    // files.
    void initTestCase() { QVERIFY(dir_.isValid()); }
    // Qt Test calls this after each row, also after one that failed, so a separator set for one
    // row cannot reach the next.
    void cleanup() { settings_ = TFormatSettings(); }

    void positionsStayInsideTheFormatsHeld_data();
    void positionsStayInsideTheFormatsHeld();
    void missingSectionGivesANewFormat();
    void sectionsOutsideTheCountAreIgnored();
    void bookCountFollowsTheIntegerRule_data();
    void bookCountFollowsTheIntegerRule();
    void pricesReadWithEitherSeparator_data();
    void pricesReadWithEitherSeparator();
    void withoutFormatsTheCatalogueIsEmpty_data();
    void withoutFormatsTheCatalogueIsEmpty();
    void theCurrentFormatInWords_data();
    void theCurrentFormatInWords();
    void negativeCountIsARangeError_data();
    void negativeCountIsARangeError();
    void theLargestCountKeepsOnlyItsSections();
    void sectionsCountWhenNamedBookAndTheirIndex_data();
    void sectionsCountWhenNamedBookAndTheirIndex();
    void longTextIsCut();
    void priceOverflowEndsTheLoading_data();
    void priceOverflowEndsTheLoading();
    void sampleCatalogueHoldsEverySection();
    void termsAreReadFromGeneral();
    void badTermsAreRefusedNamingFileKeyAndRange_data();
    void badTermsAreRefusedNamingFileKeyAndRange();
    void pageRangesBandsAndChannelsAreRead();
    void sizeKeysAreReadFromTheFormatsAndGeneral();
    void badNewKeysAreRefusedNamingFileSectionKeyAndWhatItAllows_data();
    void badNewKeysAreRefusedNamingFileSectionKeyAndWhatItAllows();
    void aRefusalCarriesTheSectionAndKeysItNames_data();
    void aRefusalCarriesTheSectionAndKeysItNames();
    void unreadPricesAreListedOnce_data();
    void unreadPricesAreListedOnce();
    void aFileWithoutACountIsNoCatalogue_data();
    void aFileWithoutACountIsNoCatalogue();
    void aNamedFileThatCannotBeReadIsRefusedWithItsReason_data();
    void aNamedFileThatCannotBeReadIsRefusedWithItsReason();
    void aFileTheUserMayNotReadIsRefusedWithTheSystemsReason();
    void aNamedFileReportsEveryStretchOfItsReading_data();
    void aNamedFileReportsEveryStretchOfItsReading();
    void aNamedFileDecodesAlikeInSteps_data();
    void aNamedFileDecodesAlikeInSteps();
};

// Each letter of `steps` is one move, N for the next format and P for the previous, and `expected`
// holds the position after that move, so the two must be equally long. `start` is put into
// BookIndex as it is, even where it lies outside the formats.
void TestCatalogue::positionsStayInsideTheFormatsHeld_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("books");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("expected");

    constexpr int maxInt = std::numeric_limits<int>::max();
    constexpr int minInt = std::numeric_limits<int>::min();
    QTest::newRow("one format") << 1 << 1 << 0 << "NPNP" << QList<int>{0, 0, 0, 0};
    QTest::newRow("three formats") << 3 << 3 << 0 << "NNNPPP" << QList<int>{1, 2, 2, 1, 0, 0};
    // The upper limit is the count less one and not the last section held: from 0, five moves
    // forward give 1, 2, 3, 4 and then 4 again, although sections exist for positions 0 and 1
    // alone.
    QTest::newRow("count above the sections held") << 5 << 2 << 0 << "NNNNNP" << QList<int>{1, 2, 3, 4, 4, 3};
    QTest::newRow("no format") << 0 << 0 << 0 << "NPN" << QList<int>{0, 0, 0};
    QTest::newRow("negative count, nothing held") << -1 << 0 << 0 << "NNPP" << QList<int>{0, 0, 0, 0};
    // Moving must not depend on stored formats, nor cost time or memory in proportion to the
    // count: two billion formats are stated here and none is held.
    QTest::newRow("huge count, no section") << 2000000000 << 0 << 0 << "NP" << QList<int>{1, 0};
    QTest::newRow("from the last of the largest count")
        << maxInt << 1 << maxInt - 1 << "NPN" << QList<int>{maxInt - 1, maxInt - 2, maxInt - 1};
    // The position is beyond the count of 3 and also the largest int, so adding 1 before comparing
    // would overflow. The step has to end at the last format, 2. The next row does the same at the
    // lower end, where taking 1 away would overflow and the step ends at 0.
    QTest::newRow("from the top of the range") << 3 << 3 << maxInt << "N" << QList<int>{2};
    QTest::newRow("from the bottom of the range") << 3 << 3 << minInt << "P" << QList<int>{0};
}

void TestCatalogue::positionsStayInsideTheFormatsHeld()
{
    QFETCH(int, count);
    QFETCH(int, books);
    QFETCH(int, start);
    QFETCH(QString, steps);
    QFETCH(QList<int>, expected);

    TCatalogue catalogue = CatalogueOf(count, books);
    // Set directly, past the stepping functions, because that is the one way to begin at a
    // position they would not themselves produce.
    catalogue.BookIndex = start;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (steps[i] == u'N')
            NextBook(catalogue);
        else
            PreviousBook(catalogue);
        QCOMPARE(catalogue.BookIndex, expected[i]);
        const TBook* current = CurrentBook(catalogue);
        // Three cases in this order: without formats there is no current one; at a position whose
        // section is held, the pointer must be to that very entry of Books and not to a copy;
        // beyond the held ones some format must still come back, and it must be a new one. The
        // index into Books equals the position here because CatalogueOf fills the first positions
        // without a gap.
        if (count <= 0)
            QCOMPARE(current, nullptr);
        else if (catalogue.BookIndex < books)
            QCOMPARE(current, &catalogue.Books.at(catalogue.BookIndex));
        else
            QVERIFY(current && IsNew(*current));
    }
    // Moving and looking must leave the catalogue as it was. In particular, asking for a format
    // without a section must not add an entry for it to Books.
    QCOMPARE(catalogue.BookCount, count);
    QCOMPARE(catalogue.Books.size(), books);
}

void TestCatalogue::missingSectionGivesANewFormat()
{
    TCatalogue catalogue;
    // Set before the loading to show that the loading leaves the position alone: it is still 1
    // afterwards, which a count of 2 allows.
    catalogue.BookIndex = 1;
    Load("[General]\nBookCount=2\nPriceDate=2026-12-01\n" + FullBook1, catalogue);

    QCOMPARE(catalogue.BookCount, 2);
    QCOMPARE(catalogue.PriceDate, QStringLiteral("2026-12-01"));
    QCOMPARE(catalogue.BookIndex, 1);
    QCOMPARE(ShownCount(catalogue), 2);
    // BookAt may be dereferenced here because position 0 is below the count. It gives a new format
    // for a missing section and null only outside the count.
    QVERIFY(IsNew(*BookAt(catalogue, 0)));
    const TBook& book = *BookAt(catalogue, 1);
    QCOMPARE(book.Quality, QStringLiteral("Premium"));
    QCOMPARE(book.Style, QStringLiteral("Hardcover"));
    QCOMPARE(book.Color, QStringLiteral("Full Color"));
    QCOMPARE(book.PaperColor, QStringLiteral("Cream"));
    QCOMPARE(book.PaperWeight, QStringLiteral("80#"));
    QCOMPARE(book.PaperSize, QStringLiteral("8.5 x 11"));
    QCOMPARE(book.BasePrice, 16.5);
    QCOMPARE(book.PricePerPage, 0.07);

    // The missing format is an ordinary one: it can be stepped to and shown.
    PreviousBook(catalogue);
    // The pointers themselves are compared, so CurrentBook and BookAt must give the same object
    // for a format without a section too.
    QCOMPARE(CurrentBook(catalogue), BookAt(catalogue, 0));
    QCOMPARE(catalogue.BookIndex, 0);
}

void TestCatalogue::sectionsOutsideTheCountAreIgnored()
{
    TCatalogue catalogue;
    // With a count of 2 the positions are 0 and 1. [Book2] is the first name past them, [Book-1]
    // carries a sign and [Book01] a leading zero, so [Book0] is the one section that fills a
    // format, and Books ends with one entry.
    Load("[General]\nBookCount=2\n[Book0]\nQuality=Zero\n[Book01]\nQuality=Padded\n"
         "[Book2]\nQuality=Two\n[Book-1]\nQuality=Minus\n",
         catalogue);

    QCOMPARE(ShownCount(catalogue), 2);
    QCOMPARE(BookAt(catalogue, 0)->Quality, QStringLiteral("Zero"));
    // "Book01" is not the section of format 1: numbers have no leading zeros.
    QVERIFY(IsNew(*BookAt(catalogue, 1)));
    // Position 2 equals the count and is the first one outside, so the answer is null and not a
    // new format.
    QCOMPARE(BookAt(catalogue, 2), nullptr);
    QCOMPARE(catalogue.Books.size(), 1);
}

// `before` is the count the catalogue holds when the loading starts. An unreadable or absent
// BookCount leaves that value standing, so the rows that expect 0 after a bad value get it from
// their `before` of 0, and the last two rows show the same rule with 3 and 1.
void TestCatalogue::bookCountFollowsTheIntegerRule_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("expected");

    QTest::newRow("decimal") << QByteArray("BookCount=2") << 0 << 2;
    QTest::newRow("hexadecimal 0x") << QByteArray("BookCount=0x2") << 0 << 2;
    QTest::newRow("hexadecimal $") << QByteArray("BookCount=$2") << 0 << 2;
    // A zero in front does not select octal, which would make 8 of these digits. The value is ten.
    QTest::newRow("leading zeros are not octal") << QByteArray("BookCount=010") << 0 << 10;
    QTest::newRow("blanks around the value") << QByteArray("BookCount=  2  ") << 0 << 2;
    // The quotes keep the blank inside the value, and the number after it still reads, whereas a
    // letter behind the digits, as in the next row, makes the whole value unreadable.
    QTest::newRow("quoted leading space") << QByteArray("BookCount=\" 2\"") << 0 << 2;
    QTest::newRow("letter after the digits") << QByteArray("BookCount=2x") << 0 << 0;
    QTest::newRow("fraction") << QByteArray("BookCount=1.5") << 0 << 0;
    // The value is 2 to the power of 32, one more than 32 bits can hold. Cutting off the upper
    // bits would also give 0, but like the other unreadable values it simply leaves the 0 held
    // before.
    QTest::newRow("beyond 32 bits") << QByteArray("BookCount=4294967296") << 0 << 0;
    QTest::newRow("empty") << QByteArray("BookCount=") << 0 << 0;
    QTest::newRow("unreadable keeps the count held before") << QByteArray("BookCount=2x") << 3 << 3;
    QTest::newRow("absent keeps the count held before") << QByteArray("Other=1") << 1 << 1;
}

void TestCatalogue::bookCountFollowsTheIntegerRule()
{
    QFETCH(QByteArray, line);
    QFETCH(int, before);
    QFETCH(int, expected);

    TCatalogue catalogue;
    catalogue.BookCount = before;
    // PriceDate stands behind the count line and is checked for every row, so an unreadable count
    // must not keep the rest of [General] from being read. Sections for positions 0 and 1 are
    // there in each row, whether or not the count reaches them.
    Load("[General]\n" + line + "\nPriceDate=June\n[Book0]\nQuality=Zero\n" + FullBook1, catalogue);

    QCOMPARE(catalogue.BookCount, expected);
    QCOMPARE(ShownCount(catalogue), expected);
    QCOMPARE(catalogue.PriceDate, QStringLiteral("June"));
    // For a smaller count BookAt gives null at position 1, so the look at both formats is made
    // only where both exist.
    if (expected >= 2) {
        QCOMPARE(BookAt(catalogue, 0)->Quality, QStringLiteral("Zero"));
        QCOMPARE(BookAt(catalogue, 1)->BasePrice, 16.5);
    }
}

// The separator of the settings and a lone separator of the other kind are both taken. Digit
// grouping is not: a value with both kinds, or with the other one twice, reads as nothing and
// counts as 0. The expected numbers are those the catalogue holds, so a 0 here can come from a
// value that reads or from one that does not.
void TestCatalogue::pricesReadWithEitherSeparator_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QByteArray>("basePrice");
    QTest::addColumn<QByteArray>("pricePerPage");
    QTest::addColumn<double>("expectedBase");
    QTest::addColumn<double>("expectedPerPage");

    const QChar stop = u'.';
    const QChar comma = u',';
    QTest::newRow("full stop") << stop << QByteArray("4.5") << QByteArray("0.012") << 4.5 << 0.012;
    QTest::newRow("comma where it separates")
        << comma << QByteArray("4,5") << QByteArray("0,012") << 4.5 << 0.012;
    QTest::newRow("full stop where comma separates")
        << comma << QByteArray("4.5") << QByteArray("0,012") << 4.5 << 0.012;
    QTest::newRow("comma where full stop separates")
        << stop << QByteArray("4.5") << QByteArray("0,012") << 4.5 << 0.012;
    // The other separator is also taken together with a sign and an exponent: 1,5e1 is 1.5 times
    // 10, hence 15, and -2,0E-2 is -0.02. A negative price is read here without complaint.
    QTest::newRow("other separator with exponent")
        << stop << QByteArray("1,5e1") << QByteArray("-2,0E-2") << 15.0 << -0.02;
    QTest::newRow("both separators: no grouping")
        << stop << QByteArray("1,234.5") << QByteArray("1.234,5") << 0.0 << 0.0;
    QTest::newRow("two of the other separator")
        << comma << QByteArray("1.2.3") << QByteArray("0.5") << 0.0 << 0.5;
    // The separator is U+066B, written as its two UTF-8 bytes. The literal is split before the 5
    // because a hexadecimal escape runs on over every hex digit that follows, so the 5 would
    // otherwise become part of the second byte. The price per page in this row still reads with a
    // full stop.
    QTest::newRow("other locale separator") << QChar(u'\u066B')
                                            << QByteArray("4\xD9\xAB"
                                                          "5")
                                            << QByteArray("0.012") << 4.5 << 0.012;

    QTest::newRow("exponent") << stop << QByteArray("1.5e1") << QByteArray("2E-2") << 15.0 << 0.02;
    QTest::newRow("lone separator") << stop << QByteArray(".") << QByteArray("-.") << 0.0 << 0.0;
    QTest::newRow("negative and whole") << stop << QByteArray("-3") << QByteArray("+7") << -3.0 << 7.0;
    QTest::newRow("empty") << stop << QByteArray("") << QByteArray("") << 0.0 << 0.0;
    QTest::newRow("currency sign") << stop << QByteArray("$4.50") << QByteArray("0.012") << 0.0 << 0.012;
    // This number exceeds even an 80-bit extended float, whose largest value is near 1.2e4932, so
    // it counts as unreadable and gives 0. A number such as 1e400, which fits there but not in a
    // double, raises EOverflow instead, as priceOverflowEndsTheLoading shows.
    QTest::newRow("beyond the extended range")
        << stop << QByteArray("1e5000") << QByteArray("1") << 0.0 << 1.0;
}

void TestCatalogue::pricesReadWithEitherSeparator()
{
    QFETCH(QChar, separator);
    QFETCH(QByteArray, basePrice);
    QFETCH(QByteArray, pricePerPage);
    QFETCH(double, expectedBase);
    QFETCH(double, expectedPerPage);

    // Must come before Load, which passes the settings on when it reads. cleanup puts the usual
    // separator back after the row.
    settings_.DecimalSeparator = separator;
    TCatalogue catalogue;
    // [Book1] writes its prices without any separator, 16 and 7e-2, so they read alike in every
    // row. They show that an unreadable price in [Book0] affects neither its other keys nor the
    // next section.
    Load("[General]\nBookCount=2\n[Book0]\nQuality=Standard\nPaperSize=5.5 x 8.5\nBasePrice=" + basePrice
             + "\nPricePerPage=" + pricePerPage
             + "\n[Book1]\nQuality=Premium\nBasePrice=16\nPricePerPage=7e-2\n",
         catalogue);

    const TBook& book = *BookAt(catalogue, 0);
    QCOMPARE(book.BasePrice, expectedBase);
    QCOMPARE(book.PricePerPage, expectedPerPage);
    QCOMPARE(book.Quality, QStringLiteral("Standard"));
    QCOMPARE(book.PaperSize, QStringLiteral("5.5 x 8.5"));
    QCOMPARE(BookAt(catalogue, 1)->BasePrice, 16.0);
    QCOMPARE(BookAt(catalogue, 1)->PricePerPage, 0.07);
}

void TestCatalogue::withoutFormatsTheCatalogueIsEmpty_data()
{
    QTest::addColumn<QByteArray>("contents");

    QTest::newRow("count 0") << QByteArray("[General]\nBookCount=0\n[Book0]\nQuality=Zero\n");
    // Without [General] there is no count to read, so the catalogue keeps its initial 0 and the
    // section of format 0 goes unused.
    QTest::newRow("no General section") << QByteArray("[Book0]\nQuality=Zero\n");
    QTest::newRow("empty General section") << QByteArray("[General]\n");
    QTest::newRow("empty file") << QByteArray();
}

void TestCatalogue::withoutFormatsTheCatalogueIsEmpty()
{
    QFETCH(QByteArray, contents);

    TCatalogue catalogue;
    Load(contents, catalogue);
    QCOMPARE(catalogue.BookCount, 0);
    QCOMPARE(ShownCount(catalogue), 0);
    QVERIFY(catalogue.PriceDate.isEmpty());
    QCOMPARE(CurrentBook(catalogue), nullptr);
    // With no formats the position must stay at 0 and not become -1, the count less one.
    NextBook(catalogue);
    QCOMPARE(catalogue.BookIndex, 0);
}

// The words are the position, then the names that are not empty in the order quality, style,
// colour, paper colour, paper weight and paper size. Prices are left out, as the row with a base
// price of 4.5 shows. With no name at all the colon goes too, and with no format the text is
// empty.
void TestCatalogue::theCurrentFormatInWords_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("words");

    const QByteArray two = "[General]\nBookCount=2\n";
    QTest::newRow("every name") << two + FullBook1 << 1
                                << QStringLiteral(
                                       "Index 1: Premium, Hardcover, Full Color, Cream, 80#, 8.5 x 11");
    QTest::newRow("empty names left out")
        << two + "[Book1]\nQuality=Standard\nPaperSize=6 x 9\nBasePrice=4.5\n"
        << 1 << QStringLiteral("Index 1: Standard, 6 x 9");
    QTest::newRow("no section") << two + FullBook1 << 0 << QStringLiteral("Index 0");
    QTest::newRow("no format") << QByteArray("[General]\nBookCount=0\n") << 0 << QString();
}

void TestCatalogue::theCurrentFormatInWords()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, index);
    QFETCH(QString, words);

    TCatalogue catalogue;
    Load(contents, catalogue);
    // The position is chosen after the loading, as a user would move to a format of a catalogue
    // already read.
    catalogue.BookIndex = index;
    QCOMPARE(CurrentBookInWords(catalogue), words);
}

// A negative count is a number that reads, unlike 2x, so it is stored and then fails. $FFFFFFFF
// has all 32 bits set, which as a signed 32-bit number is -1.
void TestCatalogue::negativeCountIsARangeError_data()
{
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<int>("expected");

    QTest::newRow("-1") << QByteArray("-1") << -1;
    QTest::newRow("$FFFFFFFF") << QByteArray("$FFFFFFFF") << -1;
    QTest::newRow("lowest") << QByteArray("-2147483648") << std::numeric_limits<int>::min();
}

void TestCatalogue::negativeCountIsARangeError()
{
    QFETCH(QByteArray, count);
    QFETCH(int, expected);

    TCatalogue catalogue;
    // QFAIL returns from the test without throwing, so the checks below the handler run only when
    // the range error really came.
    try {
        Load("[General]\nBookCount=" + count + "\nPriceDate=2026-12-01\n[Book0]\nQuality=Zero\n", catalogue);
        QFAIL("no ERangeError");
    } catch (const ERangeError& e) {
        QCOMPARE(e.Message, QStringLiteral("Range check error"));
    }
    // The error comes after [General] has been read: the count and the price date are in place,
    // while no format has been stored. The negative count then behaves like a count of 0, with
    // nothing shown and moves in either direction staying at 0.
    QCOMPARE(catalogue.BookCount, expected);
    QCOMPARE(catalogue.PriceDate, QStringLiteral("2026-12-01"));
    QVERIFY(catalogue.Books.isEmpty());
    QCOMPARE(ShownCount(catalogue), 0);
    QCOMPARE(catalogue.BookIndex, 0);
    QCOMPARE(CurrentBook(catalogue), nullptr);
    NextBook(catalogue);
    QCOMPARE(catalogue.BookIndex, 0);
    PreviousBook(catalogue);
    QCOMPARE(catalogue.BookIndex, 0);
}

void TestCatalogue::theLargestCountKeepsOnlyItsSections()
{
    // The largest count a 32-bit integer holds, 2147483647, which makes 2147483646 the last
    // position. Storage and time must follow the sections in the file, since a format object for
    // each position could not be held in memory.
    constexpr qint32 count = std::numeric_limits<qint32>::max();
    TCatalogue catalogue;
    Load("[General]\nBookCount=2147483647\nPriceDate=2026-12-01\n[Book0]\nQuality=Zero\n"
         "[Book1000000]\nQuality=Million\nBasePrice=2.5\n[Book2147483646]\nQuality=Last\n",
         catalogue);

    QCOMPARE(catalogue.BookCount, count);
    QCOMPARE(ShownCount(catalogue), count);
    QCOMPARE(catalogue.Books.size(), 3);
    // The size alone would not reveal a list that had reserved room for the count, so the capacity
    // is bounded as well.
    QCOMPARE_LE(catalogue.Books.capacity(), 3);
    // BookNumbers holds the position of each stored format, since with gaps between the sections
    // an index into Books no longer equals the position.
    QCOMPARE(catalogue.BookNumbers, (QList<qint32>{0, 1000000, 2147483646}));
    QCOMPARE(BookAt(catalogue, 0)->Quality, QStringLiteral("Zero"));
    QCOMPARE(BookAt(catalogue, 1000000)->BasePrice, 2.5);
    QCOMPARE(BookAt(catalogue, count - 1)->Quality, QStringLiteral("Last"));
    // Positions right beside the stored ones are asked for, where a search through BookNumbers
    // that is off by one would return a neighbour's format instead of a new one.
    for (const qint32 index : {1, 999999, 1000001, count - 2})
        QVERIFY2(IsNew(*BookAt(catalogue, index)), qPrintable(QString::number(index)));
    QCOMPARE(BookAt(catalogue, count), nullptr);

    // From 2147483645 the first step reaches the last format and the second must stay there. One
    // more would equal the count, and adding 1 to that would overflow.
    catalogue.BookIndex = count - 2;
    NextBook(catalogue);
    QCOMPARE(CurrentBook(catalogue)->Quality, QStringLiteral("Last"));
    NextBook(catalogue);
    QCOMPARE(catalogue.BookIndex, count - 1);
    PreviousBook(catalogue);
    QVERIFY(IsNew(*CurrentBook(catalogue)));
}

// The header text is put between brackets as it stands, and the count in the test is 20, so
// positions 0 to 19 exist. A name fills a format if it equals Book and the plain decimal position,
// with letter case and outer blanks ignored.
void TestCatalogue::sectionsCountWhenNamedBookAndTheirIndex_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("index"); // the format it fills, or -1 for none

    QTest::newRow("as written") << "Book7" << 7;
    QTest::newRow("lower case") << "book3" << 3;
    QTest::newRow("upper case") << "BOOK12" << 12;
    QTest::newRow("blanks around the name") << "  Book4\t" << 4;
    // U+212A is no ASCII letter but folds to k when case is ignored, so this name equals Book5 to
    // a comparison by case folding, while one that lowers ASCII letters alone would miss it.
    QTest::newRow("Kelvin sign folds to k") << QStringLiteral(u"Boo\u212A5") << 5;
    QTest::newRow("zero") << "Book0" << 0;
    QTest::newRow("leading zeros") << "Book007" << -1;
    QTest::newRow("sign") << "Book+7" << -1;
    QTest::newRow("blank inside") << "Book 7" << -1;
    QTest::newRow("no index") << "Book" << -1;
    QTest::newRow("other prefix") << "Books7" << -1;
    QTest::newRow("fullwidth digit") << QStringLiteral(u"Book\uFF17") << -1;
    QTest::newRow("at the count") << "Book20" << -1;
    // The text closes its bracket early and opens a second section, so the file holds [Xook7] and
    // then [Book7], with the same value in both. The first one, which merely ends like a format's
    // name, must not be counted as another format or hide the right one.
    QTest::newRow("another name ending in the index") << "Xook7]\nQuality=Found\n[Book7" << 7;
    // The number is 2 to the power of 32 plus 7. Kept to its lower 32 bits it would be 7, a
    // position that exists, so the range has to be checked and the section ignored.
    QTest::newRow("beyond 32 bits") << "Book4294967303" << -1;
}

void TestCatalogue::sectionsCountWhenNamedBookAndTheirIndex()
{
    QFETCH(QString, header);
    QFETCH(int, index);

    TCatalogue catalogue;
    Load("[General]\nBookCount=20\n[" + header.toUtf8() + "]\nQuality=Found\n", catalogue);
    QCOMPARE(ShownCount(catalogue), 20);
    for (qint32 n = 0; n < 20; ++n) {
        // The reader's own lookup of each index is what decides.
        TIniFile reader(dir_.filePath(QStringLiteral("c%1.ini").arg(fileCount_)));
        // The reader is opened on the file that Load wrote last and asked for the plain name of
        // each position. ReadCatalogue may find its sections in another way, but has to agree with
        // this lookup for every position from 0 to 19.
        const bool found = reader.SectionExists(QStringLiteral("Book%1").arg(n));
        QCOMPARE(found, n == index);
        QCOMPARE(BookAt(catalogue, n)->Quality, n == index ? QStringLiteral("Found") : QString());
    }
    // A header that fills no format must leave no stored entry either, not even an empty one.
    QCOMPARE(catalogue.Books.size(), index < 0 ? 0 : 1);
}

void TestCatalogue::longTextIsCut()
{
    TCatalogue catalogue;
    // A value is cut after 2047 characters. The first one has exactly that length and stays whole;
    // the second has one more, and its closing exclamation mark is what gets lost.
    Load("[General]\nBookCount=1\n[Book0]\nQuality=" + QByteArray(2047, 'q')
             + "\nStyle=" + QByteArray(2047, 's') + "!\n",
         catalogue);
    QCOMPARE(BookAt(catalogue, 0)->Quality, QString(2047, u'q'));
    QCOMPARE(BookAt(catalogue, 0)->Style, QString(2047, u's'));
}

// 1e400 lies beyond a double, which ends near 1.8e308, yet within an 80-bit extended float. It
// therefore reads as a number and overflows when it is stored as a price. `expectedBase` tells how
// far the format got: 0 where the base price itself failed, 7.5 where the price per page did.
void TestCatalogue::priceOverflowEndsTheLoading_data()
{
    QTest::addColumn<QByteArray>("basePrice");
    QTest::addColumn<QByteArray>("pricePerPage");
    QTest::addColumn<double>("expectedBase");

    QTest::newRow("base price") << QByteArray("1e400") << QByteArray("0.5") << 0.0;
    QTest::newRow("price per page") << QByteArray("7.5") << QByteArray("-1e400") << 7.5;
    QTest::newRow("with the other separator") << QByteArray("1,0e400") << QByteArray("0.5") << 0.0;
}

void TestCatalogue::priceOverflowEndsTheLoading()
{
    QFETCH(QByteArray, basePrice);
    QFETCH(QByteArray, pricePerPage);
    QFETCH(double, expectedBase);

    TCatalogue catalogue;
    try {
        // The failing format stands between two good ones, with its names written before its
        // prices. FullBook1 is constant, so its header is replaced in a copy to make it the
        // section of position 2.
        Load("[General]\nBookCount=3\nPriceDate=May\n"
             "[Book0]\nQuality=Standard\nBasePrice=4.5\nPricePerPage=0.012\n"
             "[Book1]\nQuality=Premium\nStyle=Paperback\nColor=Black & White\nPaperColor=White\n"
             "PaperWeight=60#\nPaperSize=6 x 9\nBasePrice="
                 + basePrice + "\nPricePerPage=" + pricePerPage + "\n"
                 + QByteArray(FullBook1).replace("[Book1]", "[Book2]"),
             catalogue);
        QFAIL("no EOverflow");
    } catch (const EOverflow& e) {
        QCOMPARE(e.Message, QStringLiteral("Floating point overflow"));
    }
    // The overflow ends the loading where it happens, and what was read by then stays: [General],
    // the whole of format 0, the names of format 1 and perhaps its base price. The price that
    // overflowed is left at 0, and format 2 was not reached, so it looks new although the file has
    // its section.
    QCOMPARE(catalogue.BookCount, 3);
    QCOMPARE(catalogue.PriceDate, QStringLiteral("May"));
    QCOMPARE(ShownCount(catalogue), 3);
    QCOMPARE(BookAt(catalogue, 0)->BasePrice, 4.5);
    QCOMPARE(BookAt(catalogue, 0)->PricePerPage, 0.012);
    const TBook& book = *BookAt(catalogue, 1);
    QCOMPARE(book.Quality, QStringLiteral("Premium"));
    QCOMPARE(book.PaperSize, QStringLiteral("6 x 9"));
    QCOMPARE(book.BasePrice, expectedBase);
    QCOMPARE(book.PricePerPage, 0.0);
    QVERIFY(IsNew(*BookAt(catalogue, 2)));
}

void TestCatalogue::sampleCatalogueHoldsEverySection()
{
    const QString path = QStringLiteral(VOPRA_SOURCE_DIR "/data/ZozivEduvodiriz.ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());

    // The file's own sections, counted apart from the reader.
    QSet<int> numbers;
    // The pattern takes the plain decimal numbers the reader accepts, 0 or digits without a
    // leading zero. With the multiline option the anchors hold for each line, and the blanks
    // allowed before the end also cover a carriage return.
    const QRegularExpression header(QStringLiteral("^\\[Book(0|[1-9][0-9]*)\\]\\s*$"),
                                    QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : header.globalMatch(text))
        numbers.insert(match.captured(1).toInt());

    TCatalogue catalogue;
    TIniFile IniFile(path);
    ReadCatalogue(IniFile, catalogue, TFormatSettings());

    // A set counts a repeated header once. Equal sizes here, and the check below that each
    // position from 0 up to the count is in the set, together prove that the file's numbers run
    // without a gap and that no section lies outside the count.
    QCOMPARE(catalogue.BookCount, numbers.size());
    QCOMPARE(catalogue.Books.size(), numbers.size());
    QCOMPARE(ShownCount(catalogue), numbers.size());
    QCOMPARE_GE(catalogue.BookCount, 12);
    QCOMPARE_LE(catalogue.BookCount, 20);
    for (int n = 0; n < catalogue.BookCount; ++n)
        QVERIFY2(numbers.contains(n), qPrintable(QStringLiteral("no section Book%1").arg(n)));
    QVERIFY(!catalogue.PriceDate.isEmpty());
    // Every price reads, and the sample states no channel, band or range of a format.
    QVERIFY(catalogue.UnreadPrices.isEmpty());
    // The catalogue's own terms count as the first channel, so a file without channel sections has
    // one channel and not none.
    QCOMPARE(ChannelCount(catalogue), 1);

    const TBook& first = *BookAt(catalogue, 0);
    QCOMPARE(first.Quality, QStringLiteral("Standard"));
    QCOMPARE(first.BasePrice, 4.5);
    QCOMPARE(first.PricePerPage, 0.012);
    // Looping over the constant view keeps the list from detaching, which for a shared Qt list
    // would copy its elements.
    for (const TBook& book : std::as_const(catalogue.Books)) {
        QVERIFY(!book.Quality.isEmpty() && !book.Style.isEmpty() && !book.Color.isEmpty());
        QVERIFY(!book.PaperColor.isEmpty() && !book.PaperWeight.isEmpty() && !book.PaperSize.isEmpty());
        // Wide bounds that catch a misplaced decimal point in a price without tying the test to
        // the prices themselves.
        QVERIFY(book.BasePrice > 0.0 && book.BasePrice < 50.0);
        QVERIFY(book.PricePerPage > 0.0 && book.PricePerPage < 0.1);
        QVERIFY(book.Bands.isEmpty() && !book.MinPages && !book.MaxPages && !book.PagesInBasePrice);
        QVERIFY(!book.Size);
    }
    QVERIFY(catalogue.Sizes == TSizeKeys());
}

void TestCatalogue::termsAreReadFromGeneral()
{
    TCatalogue catalogue;
    // Several ways of writing a number are mixed here: a decimal comma, a trailing zero, a missing
    // leading zero and a hexadecimal count, 0x18 being 24. The currency is in quotes, which are
    // not part of the value.
    Load("[General]\nBookCount=2\nService=Libro Uno\nCurrency=\"€\"\nCurrencyAfter=1\nSalesTax=0,07\n"
         "DistributionRate=0.40\nLowPriceBelow=9,99\nLowPriceDistributionRate=.5\nAuthorShare=1\n"
         "PagesInBasePrice=0\nMinPages=0x18\nMaxPages=800\n[Book0]\nQuality=Standard\n",
         catalogue);
    const TTerms& terms = catalogue.Terms;
    QCOMPARE(terms.Service(), QStringLiteral("Libro Uno"));
    QCOMPARE(terms.Currency(), QStringLiteral("€"));
    QVERIFY(terms.CurrencyAfter());
    // A decimal is kept in one normal form whatever the file wrote: 0,07 becomes 0.07, 0.40
    // becomes 0.4 and .5 becomes 0.5.
    QCOMPARE(terms.SalesTax()->Text(), QStringLiteral("0.07"));
    QCOMPARE(terms.DistributionRate()->Text(), QStringLiteral("0.4"));
    QCOMPARE(terms.LowPriceBelow(), std::optional<double>(9.99));
    QCOMPARE(terms.LowPriceDistributionRate()->Text(), QStringLiteral("0.5"));
    QCOMPARE(terms.AuthorShare().Text(), QStringLiteral("1"));
    QCOMPARE(terms.PagesInBasePrice(), 0);
    QCOMPARE(terms.MinPages(), 24);
    QCOMPARE(terms.MaxPages(), 800);
    // These are the factors that calculations use, compared exactly and as long double: the tax
    // divisor is 1 plus the tax, so 0.07 gives 1.07. With an author's share of 1 nothing is left
    // for the service, hence its factor of 0.
    QVERIFY(terms.TaxDivisor() == 1.07L && terms.Rate() == 0.4L && terms.BandRate() == 0.5L);
    QVERIFY(terms.AuthorFactor() == 1.0L && terms.ServiceFactor() == 0.0L);
    QCOMPARE(catalogue.BookCount, 2);
    QCOMPARE(catalogue.Books.first().Quality, QStringLiteral("Standard"));

    // No key, or keys with empty values: the program's own terms.
    for (const QByteArray& general :
         {QByteArray("BookCount=1\n"),
          QByteArray("BookCount=1\nService=\nCurrency=\nSalesTax=\nDistributionRate=\n"
                     "AuthorShare=\nPagesInBasePrice=\nMinPages=\nMaxPages=\n")}) {
        // The same catalogue still holds the terms of the load before, so comparing it with fresh
        // terms shows that they are replaced as a whole. This differs from BookCount, where a
        // missing key keeps the value held before. A key with an empty value counts as a missing
        // one.
        Load("[General]\n" + general, catalogue);
        QVERIFY(catalogue.Terms == TTerms());
        QCOMPARE(catalogue.Terms.Service(), QStringLiteral("Vopra"));
        QCOMPARE(catalogue.Terms.Currency(), QStringLiteral("$"));
        QVERIFY(catalogue.Terms.TaxDivisor() == 1.0L && catalogue.Terms.Rate() == 0.5L);
        // The program's own share for the author is 0.8, and the service gets the remainder of
        // 0.2.
        QVERIFY(catalogue.Terms.AuthorFactor() == 0.8L && catalogue.Terms.ServiceFactor() == 0.2L);
        QCOMPARE(catalogue.Terms.MinPages(), 100);
        QCOMPARE(catalogue.Terms.MaxPages(), 500);
        QCOMPARE(catalogue.Terms.PagesInBasePrice(), 100);
    }

    // Letters written from right to left are text, not format characters.
    Load("[General]\nBookCount=1\nService=שירות הדפסה\nCurrency=₪\n", catalogue);
    QCOMPARE(catalogue.Terms.Service(), QStringLiteral("שירות הדפסה"));
    QCOMPARE(catalogue.Terms.Currency(), QStringLiteral("₪"));
}

// Each row adds its keys to [General] and gives the rest of the message that must come back. Rows
// often sit just past a limit, such as 41 characters where 40 are allowed, so moving a limit or
// rewording a refusal means changing the rows with it.
void TestCatalogue::badTermsAreRefusedNamingFileKeyAndRange_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("message"); // what follows "The catalogue file <file> has "
    const QString fraction = QStringLiteral("a decimal fraction from 0 up to but not including 1");
    const auto bad = [](const char* key, const char* text, const QString& allowed) {
        // The three texts are inserted by one call, which replaces the markers in a single pass. A
        // percent sign inside a quoted value, as in 7%, is thus not taken for a marker by a later
        // call.
        return QStringLiteral("%1=%2 in [General]: %1 must be %3.")
            .arg(QString::fromLatin1(key), QString::fromUtf8(text), allowed);
    };
    const QString name = QStringLiteral(
        "a name of 1 to 40 characters with no invisible format character (such as a direction mark)");
    QTest::newRow("Service too long") << QByteArray("Service=" + QByteArray(41, 'x'))
                                      << bad("Service", QByteArray(41, 'x').constData(), name);
    const QString symbol =
        QStringLiteral("a symbol of 1 to 8 characters with no digit, sign, full stop, comma, "
                       "space or invisible format character (such as a direction mark)");
    QTest::newRow("Currency with a digit") << QByteArray("Currency=€1") << bad("Currency", "€1", symbol);
    QTest::newRow("Currency with a space") << QByteArray("Currency=E U") << bad("Currency", "E U", symbol);
    // A digit outside the basic plane takes two UTF-16 units, neither of which is a digit by
    // itself, so the check has to go by whole code points.
    QTest::newRow("Currency with a digit beyond the basic plane")
        << QByteArray("Currency=\xf0\x9d\x9f\x8e") << bad("Currency", "\xf0\x9d\x9f\x8e", symbol);
    QTest::newRow("Currency with a sign") << QByteArray("Currency=-") << bad("Currency", "-", symbol);
    QTest::newRow("Currency with a full stop")
        << QByteArray("Currency=Fr.") << bad("Currency", "Fr.", symbol);
    // Nine euro signs are one more than allowed. The limit counts characters and not bytes, of
    // which each sign takes three in UTF-8.
    QTest::newRow("Currency too long")
        << QByteArray("Currency=€€€€€€€€€") << bad("Currency", "€€€€€€€€€", symbol);
    // Format characters, refused by code point and quoted by their codes, so that the message
    // itself is neither turned around nor hides them.
    QTest::newRow("Currency with a right-to-left override")
        << QByteArray("Currency=\u202E$") << bad("Currency", "<U+202E>$", symbol);
    QTest::newRow("Currency with a zero-width space")
        << QByteArray("Currency=€\u200B") << bad("Currency", "€<U+200B>", symbol);
    // The mark stands inside the value, away from the start of the file, so it is an ordinary
    // character there and is refused like other invisible ones.
    QTest::newRow("Currency with a byte-order mark")
        << QByteArray("Currency=\uFEFF€") << bad("Currency", "<U+FEFF>€", symbol);
    QTest::newRow("Service with a right-to-left override")
        << QByteArray("Service=Main \u202Eecivres") << bad("Service", "Main <U+202E>ecivres", name);
    QTest::newRow("Service with a left-to-right mark")
        << QByteArray("Service=Main\u200E") << bad("Service", "Main<U+200E>", name);
    QTest::newRow("Service with an isolate")
        << QByteArray("Service=\u2068Main\u2069") << bad("Service", "<U+2068>Main<U+2069>", name);
    QTest::newRow("Service with a zero-width joiner")
        << QByteArray("Service=Ma\u200Din") << bad("Service", "Ma<U+200D>in", name);
    QTest::newRow("Service with a format character beyond the basic plane")
        << QByteArray("Service=Main\U000E0041") << bad("Service", "Main<U+E0041>", name);
    QTest::newRow("CurrencyAfter unreadable")
        << QByteArray("CurrencyAfter=yes") << bad("CurrencyAfter", "yes", QStringLiteral("0 or 1"));
    QTest::newRow("CurrencyAfter out of range")
        << QByteArray("CurrencyAfter=2") << bad("CurrencyAfter", "2", QStringLiteral("0 or 1"));
    const QString tax = fraction + QStringLiteral(", such as 0.07 for a tax of 7 %");
    QTest::newRow("SalesTax as a percentage") << QByteArray("SalesTax=7%") << bad("SalesTax", "7%", tax);
    QTest::newRow("SalesTax of 1") << QByteArray("SalesTax=1") << bad("SalesTax", "1", tax);
    QTest::newRow("SalesTax negative") << QByteArray("SalesTax=-0.1") << bad("SalesTax", "-0.1", tax);
    QTest::newRow("DistributionRate unreadable")
        << QByteArray("DistributionRate=half") << bad("DistributionRate", "half", fraction);
    QTest::newRow("DistributionRate of 1")
        << QByteArray("DistributionRate=1.0") << bad("DistributionRate", "1.0", fraction);
    // An exponent is not accepted in a fraction, although prices take one, so the same digits can
    // read in BasePrice and be refused here.
    QTest::newRow("DistributionRate with an exponent")
        << QByteArray("DistributionRate=5e-1") << bad("DistributionRate", "5e-1", fraction);
    const QString amount = QStringLiteral("an amount above 0");
    // The second key is a valid one. Without it the message would be the one about half a price
    // band, and the fault in the price would not be what is tested.
    QTest::newRow("LowPriceBelow unreadable")
        << QByteArray("LowPriceBelow=cheap\nLowPriceDistributionRate=0.6")
        << bad("LowPriceBelow", "cheap", amount);
    QTest::newRow("LowPriceBelow of 0")
        << QByteArray("LowPriceBelow=0\nLowPriceDistributionRate=0.6") << bad("LowPriceBelow", "0", amount);
    // In a term, a number beyond a double is refused with the key's own message; in a format's
    // BasePrice the same number raises EOverflow.
    QTest::newRow("LowPriceBelow beyond a double")
        << QByteArray("LowPriceBelow=1e400\nLowPriceDistributionRate=0.6")
        << bad("LowPriceBelow", "1e400", amount);
    // The lower limit of the band's rate is the distribution rate in force, so it is a marker to
    // be filled per row: 0.5 when the file states no rate, and 0.4 in the row that states one.
    const QString band =
        QStringLiteral("a decimal fraction from the distribution rate %1 up to but not including 1");
    QTest::newRow("band rate unreadable")
        << QByteArray("LowPriceBelow=9.99\nLowPriceDistributionRate=x")
        << bad("LowPriceDistributionRate", "x", band.arg(QStringLiteral("0.5")));
    QTest::newRow("band below the default rate")
        << QByteArray("LowPriceBelow=9.99\nLowPriceDistributionRate=0.45")
        << bad("LowPriceDistributionRate", "0.45", band.arg(QStringLiteral("0.5")));
    QTest::newRow("band below the stated rate")
        << QByteArray("DistributionRate=0.4\nLowPriceBelow=9.99\nLowPriceDistributionRate=0.35")
        << bad("LowPriceDistributionRate", "0.35", band.arg(QStringLiteral("0.4")));
    QTest::newRow("band rate of 1") << QByteArray("LowPriceBelow=9.99\nLowPriceDistributionRate=1")
                                    << bad("LowPriceDistributionRate", "1", band.arg(QStringLiteral("0.5")));
    // Half a price band is refused in either direction, with the key that is present named first
    // and the missing one second.
    QTest::newRow("a band without its rate")
        << QByteArray("LowPriceBelow=9.99")
        << QStringLiteral(
               "LowPriceBelow in [General] but not LowPriceDistributionRate: a price band needs both, "
               "or neither.");
    QTest::newRow("a band without its price")
        << QByteArray("LowPriceDistributionRate=0.6")
        << QStringLiteral(
               "LowPriceDistributionRate in [General] but not LowPriceBelow: a price band needs both, "
               "or neither.");
    const QString share = QStringLiteral("a decimal fraction above 0 up to and including 1");
    QTest::newRow("AuthorShare of 0") << QByteArray("AuthorShare=0") << bad("AuthorShare", "0", share);
    QTest::newRow("AuthorShare above 1")
        << QByteArray("AuthorShare=1.01") << bad("AuthorShare", "1.01", share);
    QTest::newRow("AuthorShare as a percentage")
        << QByteArray("AuthorShare=80%") << bad("AuthorShare", "80%", share);
    // The lower limit differs by key: no pages at all may be included in the base price, while a
    // page range has to begin at 1 or more.
    const QString pages = QStringLiteral("a whole number from %1 to 100000");
    QTest::newRow("PagesInBasePrice negative")
        << QByteArray("PagesInBasePrice=-1") << bad("PagesInBasePrice", "-1", pages.arg(0));
    QTest::newRow("PagesInBasePrice too large")
        << QByteArray("PagesInBasePrice=100001") << bad("PagesInBasePrice", "100001", pages.arg(0));
    QTest::newRow("PagesInBasePrice unreadable")
        << QByteArray("PagesInBasePrice=lots") << bad("PagesInBasePrice", "lots", pages.arg(0));
    QTest::newRow("MinPages of 0") << QByteArray("MinPages=0") << bad("MinPages", "0", pages.arg(1));
    QTest::newRow("MinPages unreadable")
        << QByteArray("MinPages=1.5") << bad("MinPages", "1.5", pages.arg(1));
    QTest::newRow("MaxPages too large")
        << QByteArray("MaxPages=100001") << bad("MaxPages", "100001", pages.arg(1));
    const QString range =
        QStringLiteral("a page range from MinPages=%1 to MaxPages=%2 in [General]: MinPages must be "
                       "below MaxPages (100 and 500 when not given).");
    QTest::newRow("equal bounds") << QByteArray("MinPages=300\nMaxPages=300") << range.arg(300).arg(300);
    // The bound that is not written takes its default before the two are compared, so MinPages=600
    // alone fails against 500, and the message shows both numbers.
    QTest::newRow("MinPages above the default MaxPages")
        << QByteArray("MinPages=600") << range.arg(600).arg(500);

    // A quoted value holds at most 60 characters as shown, "…" among them.
    QTest::newRow("60 characters quoted whole")
        << "MinPages=" + QByteArray(60, '9')
        << bad("MinPages", QByteArray(60, '9').constData(), pages.arg(1));
    // Of 400 digits the first 59 are shown, and the ellipsis is the sixtieth character.
    QTest::newRow("a 400-digit value cut")
        << "DistributionRate=" + QByteArray(400, '5')
        << bad("DistributionRate", (QByteArray(59, '5') + "…").constData(), fraction);
    // The value has 61 characters of two UTF-16 units each. Counting units would cut it at about
    // half this length and might split a pair, so the cut goes by code points: 59 of them and the
    // ellipsis.
    QTest::newRow("characters beyond the basic plane counted once")
        << "Service=" + QByteArray("\U0001D400").repeated(61)
        << bad("Service", (QByteArray("\U0001D400").repeated(59) + "…").constData(), name);
    // The replacement code for U+202E takes 8 characters with its angle brackets. After 55 letters
    // 4 places are left before the ellipsis, so the code is dropped as a whole and not shown in
    // part.
    QTest::newRow("a code never cut") << "Service=" + QByteArray(55, 'x') + "\u202Eyyyy"
                                      << bad("Service", (QByteArray(55, 'x') + "…").constData(), name);
    // The rate quoted as the lower limit is shortened as well: the leading zero and point with 57
    // ones make 59 characters, then comes the ellipsis. The band's rate of 0.1 is refused because
    // it is below that rate of 0.111 and so on.
    QTest::newRow("the distribution rate in the band's range cut")
        << "DistributionRate=0." + QByteArray(120, '1') + "\nLowPriceBelow=9.99\nLowPriceDistributionRate=0.1"
        << bad("LowPriceDistributionRate", "0.1", band.arg(QStringLiteral("0.") + QString(57, u'1') + u'…'));
    // 51 letters and the 8 characters of the code make 59, which leaves just the place for the
    // ellipsis. With one letter more the code would not fit.
    QTest::newRow("a code that fits kept whole")
        << "Service=" + QByteArray(51, 'x') + "\u202Eyyyy"
        << bad("Service", (QByteArray(51, 'x') + "<U+202E>…").constData(), name);
}

void TestCatalogue::badTermsAreRefusedNamingFileKeyAndRange()
{
    QFETCH(QByteArray, keys);
    QFETCH(QString, message);
    TCatalogue catalogue;
    // A count that differs both from the file's 3 and from an untouched 0, so that the check after
    // the refusal can tell a catalogue left alone from one reset or partly read.
    catalogue.BookCount = 7;
    try {
        Load("[General]\nBookCount=3\n" + keys + "\n", catalogue);
        QFAIL("the terms were taken");
    } catch (const ECatalogueError& e) {
        const QString file = dir_.filePath(QStringLiteral("c%1.ini").arg(fileCount_));
        // The row's text is joined on after the path has been inserted, so percent signs in it
        // cannot be taken for markers.
        QCOMPARE(e.Message, QStringLiteral("The catalogue file %1 has ").arg(file) + message);
    }
    // Nothing of the file was taken.
    QCOMPARE(catalogue.BookCount, 7);
    QVERIFY(catalogue.Terms == TTerms());
}

// A format's own page range and bands, and the catalogue's channels, as hand-written sections
// state them; a format or a catalogue that states none has none.
void TestCatalogue::pageRangesBandsAndChannelsAreRead()
{
    TCatalogue catalogue;
    // Two things show by the loading simply succeeding: Band10 has values that would be refused if
    // they were read, and Band0 has a From alone, which would be refused in a numbered band.
    // Neither number belongs to a band, since bands run from 1 to 9.
    Load("[General]\nBookCount=4\nService=Marrowby\nCurrency=€\nSalesTax=0.07\nDistributionRate=0.4\n"
         "LowPriceBelow=9.99\nLowPriceDistributionRate=0.5\nAuthorShare=1\nPagesInBasePrice=0\n"
         "MinPages=24\nMaxPages=828\nChannelName=Store\n"
         // The program's own kind of format, alongside.
         "[Book0]\nQuality=Plain\nBasePrice=4.5\nPricePerPage=0.012\n"
         // Flat up to 108 pages, then a charge and a price per page from 110 on.
         "[Book1]\nQuality=Paperback\nBasePrice=2.30\nPricePerPage=0\n"
         "Band1From=110\nBand1BasePrice=1,00\nBand1PricePerPage=0.012\n"
         // A range and pages in the base price of its own, and a band with its own.
         "[Book2]\nQuality=Hardcover\nBasePrice=5.90\nPricePerPage=0.012\nMinPages=75\nMaxPages=0x226\n"
         "PagesInBasePrice=100\nBand1From=200\nBand1BasePrice=7\nBand1PricePerPage=0.01\n"
         "Band1PagesInBasePrice=0\n"
         // Keys in any case; nine bands, each from a page count above the last.
         "[Book3]\nband1from=2\nBAND1BASEPRICE=1\nBand2From=3\nBand2BasePrice=2\nBand3From=4\nBand3BasePrice="
         "3\n"
         "Band4From=5\nBand4BasePrice=4\nBand5From=6\nBand5BasePrice=5\nBand6From=7\nBand6BasePrice=6\n"
         "Band7From=8\nBand7BasePrice=7\nBand8From=9\nBand8BasePrice=8\nBand9From=100000\nBand9BasePrice=9\n"
         "Band10From=100001\nBand10BasePrice=x\nBand0From=1\n"
         "[Channel1]\nName=Expanded Distribution\nDistributionRate=0.6\n"
         "[channel2]\nName=Bookshops\nDistributionRate=0.55\nLowPriceBelow=5\nLowPriceDistributionRate=0.6\n"
         // Not a channel's section: numbers have no leading zeros.
         "[Channel03]\nName=Padded\n",
         catalogue);

    const TBook& plain = *BookAt(catalogue, 0);
    QVERIFY(plain.Bands.isEmpty());
    QVERIFY(!plain.MinPages && !plain.MaxPages && !plain.PagesInBasePrice);

    const TBook& flat = *BookAt(catalogue, 1);
    QCOMPARE(flat.BasePrice, 2.30);
    QCOMPARE(flat.PricePerPage, 0.0);
    // The base price written 1,00 reads as 1, and the missing page allowance is kept as absent.
    // The band of the hardcover below states 0, which is a different value from none.
    QCOMPARE(flat.Bands, (QList<TPageBand>{{110, 1.0, 0.012, std::nullopt}}));
    QVERIFY(!flat.MinPages && !flat.MaxPages && !flat.PagesInBasePrice);

    const TBook& hardcover = *BookAt(catalogue, 2);
    QCOMPARE(hardcover.MinPages, std::optional<qint32>(75));
    // The file writes this limit as 0x226, which is 2 times 256 plus 2 times 16 plus 6, hence 550.
    QCOMPARE(hardcover.MaxPages, std::optional<qint32>(550));
    QCOMPARE(hardcover.PagesInBasePrice, std::optional<qint32>(100));
    QCOMPARE(hardcover.Bands, (QList<TPageBand>{{200, 7.0, 0.01, 0}}));

    // The expected bands are built in a loop: the size before each append, plus 1, is the base
    // price, so the prices run from 1 to 9. The price per page, which the file leaves out, is 0.
    QList<TPageBand> nine;
    for (const qint32 from : {2, 3, 4, 5, 6, 7, 8, 9, 100000})
        nine.append({from, double(nine.size() + 1), 0.0, std::nullopt});
    QCOMPARE(BookAt(catalogue, 3)->Bands, nine);

    // Each channel under the catalogue's terms but for its distribution: the [General] price band
    // is the first channel's alone.
    QCOMPARE(ChannelCount(catalogue), 3);
    QCOMPARE(ChannelName(catalogue, 0), QStringLiteral("Store"));
    QCOMPARE(ChannelName(catalogue, 1), QStringLiteral("Expanded Distribution"));
    QCOMPARE(ChannelName(catalogue, 2), QStringLiteral("Bookshops"));
    const TTerms& store = ChannelTerms(catalogue, 0);
    // The addresses are compared: the first channel has no terms of its own but refers to those of
    // the catalogue. The reference is good only as long as the catalogue is.
    QCOMPARE(&store, &catalogue.Terms);
    QVERIFY(store.Rate() == 0.4L && store.HasBand() && store.BandRate() == 0.5L);
    const TTerms& expanded = ChannelTerms(catalogue, 1);
    QCOMPARE(expanded.DistributionRate()->Text(), QStringLiteral("0.6"));
    // The channel states no price band, and the one in [General] must not be passed down to it
    // with the other terms.
    QVERIFY(expanded.Rate() == 0.6L && !expanded.HasBand() && !expanded.LowPriceDistributionRate());
    const TTerms& bookshops = ChannelTerms(catalogue, 2);
    QCOMPARE(bookshops.DistributionRate()->Text(), QStringLiteral("0.55"));
    QCOMPARE(bookshops.LowPriceBelow(), std::optional<double>(5.0));
    QCOMPARE(bookshops.LowPriceDistributionRate()->Text(), QStringLiteral("0.6"));
    // What a channel cannot state for itself, such as the tax, the author's share and the page
    // limits, has to equal what [General] says.
    for (const TTerms* terms : {&expanded, &bookshops}) {
        QCOMPARE(terms->Service(), QStringLiteral("Marrowby"));
        QCOMPARE(terms->Currency(), QStringLiteral("€"));
        QCOMPARE(terms->SalesTax()->Text(), QStringLiteral("0.07"));
        QCOMPARE(terms->AuthorShare().Text(), QStringLiteral("1"));
        QCOMPARE(terms->PagesInBasePrice(), 0);
        QCOMPARE(terms->MinPages(), 24);
        QCOMPARE(terms->MaxPages(), 828);
    }

    // A catalogue of no channel names and no sections of its own has only its first channel.
    Load("[General]\nBookCount=1\n[Book0]\nQuality=Plain\n", catalogue);
    QCOMPARE(ChannelCount(catalogue), 1);
    QCOMPARE(ChannelName(catalogue, 0), QString());
    QVERIFY(catalogue.Channels.isEmpty());
    QVERIFY(catalogue.Books.first().Bands.isEmpty());
}

void TestCatalogue::sizeKeysAreReadFromTheFormatsAndGeneral()
{
    TCatalogue catalogue;
    // The limits are reached exactly in [Book3], in mixed units: 25.4 mm is 1 in of thickness,
    // 25.4 cm is 10 in of spine extra, and 2540 mm is 100 in of trim height. All of them must be
    // accepted, so a conversion that rounds upwards would show here.
    Load("[General]\nBookCount=6\nPageThickness=0.0025 in\nSpineExtra=\nBleed=3 mm\n"
         // A paper size that is no trim size is no error, and gives the format no size of its own.
         "[Book0]\nQuality=Plain\nPaperSize=Digest\nBasePrice=4.5\n"
         "[Book1]\nPaperSize=6 x 9\nTrimSize=5,5 X 8,5 in\nPageThickness=0.0572 mm\nSpineExtra=0.25in\n"
         "Bleed=0 in\n"
         // Empty values count as absent.
         "[Book2]\nPaperSize=A5\nTrimSize=\nPageThickness=\nMinPages=120\n"
         // Keys in any case, and the ends of their ranges.
         "[Book3]\nbleed=1 IN\nPAGETHICKNESS=25.4 mm\nSpineExtra=25.4 cm\nTrimSize=0.001 x 2540 mm\n"
         // A format's own lengths alone, without a trim size.
         "[Book4]\nPaperSize=8.5 x 11\nSpineExtra=0 mm\n"
         "[Book5]\nPaperSize=13.5 x 21.5 cm\n",
         catalogue);
    QCOMPARE(Read(catalogue.Sizes), QStringLiteral("0.0025 in|none|3 mm"));

    // Size is null for a format that states none of the size keys. PaperSize alone does not create
    // one, whether it is a word as here or a real measure as in [Book5].
    QCOMPARE(BookAt(catalogue, 0)->Size, nullptr);
    QCOMPARE(BookAt(catalogue, 0)->PaperSize, QStringLiteral("Digest"));
    const TBook& own = *BookAt(catalogue, 1);
    QVERIFY(own.Size);
    QCOMPARE(Read(own.Size->TrimSize), QStringLiteral("5.5 8.5 in"));
    // The lengths are the format's own. A stated bleed of 0 in is kept as a value and does not
    // fall back to the 3 mm of [General].
    QCOMPARE(Read(own.Size->Sizes), QStringLiteral("0.0572 mm|0.25 in|0 in"));
    // The size keys are there but empty, which counts as absent, so no Size is made; the page
    // limit of the same section is still read.
    QCOMPARE(BookAt(catalogue, 2)->Size, nullptr);
    QCOMPARE(BookAt(catalogue, 2)->MinPages, std::optional<qint32>(120));
    const TBook& ends = *BookAt(catalogue, 3);
    QVERIFY(ends.Size);
    QCOMPARE(Read(ends.Size->TrimSize), QStringLiteral("0.001 2540 mm"));
    QCOMPARE(Read(ends.Size->Sizes), QStringLiteral("25.4 mm|25.4 cm|1 in"));
    // A single length is enough to give the format a Size, with the trim size and the other
    // lengths left as not stated.
    QVERIFY(BookAt(catalogue, 4)->Size);
    QCOMPARE(Read(BookAt(catalogue, 4)->Size->TrimSize), QStringLiteral("none"));
    QCOMPARE(Read(BookAt(catalogue, 4)->Size->Sizes), QStringLiteral("none|0 mm|none"));
    QCOMPARE(BookAt(catalogue, 5)->Size, nullptr);

    // A catalogue without any of them: no format has a size of its own, [General] states none.
    Load("[General]\nBookCount=2\nMinPages=24\n" + FullBook1, catalogue);
    QCOMPARE(catalogue.Books.size(), 1);
    QCOMPARE(catalogue.Books.first().Size, nullptr);
    QVERIFY(catalogue.Sizes == TSizeKeys());
}

// The third column says at which of two stages the file is refused. Faults in [General] or in a
// channel come with the terms and leave the catalogue untouched; faults in a format come later,
// when the terms have already been taken.
void TestCatalogue::badNewKeysAreRefusedNamingFileSectionKeyAndWhatItAllows_data()
{
    QTest::addColumn<QByteArray>("sections"); // after [General] with a page range from 24 to 828
    QTest::addColumn<QString>("message");     // what follows "The catalogue file <file> has "
    QTest::addColumn<bool>("formats");        // whether a format's section is refused
    const auto bad = [](const char* key, const char* text, const char* section, const QString& allowed) {
        return QStringLiteral("%1=%2 in [%3]: %1 must be %4.")
            .arg(QString::fromLatin1(key), QString::fromUtf8(text), QString::fromLatin1(section), allowed);
    };
    const QString name = QStringLiteral(
        "a name of 1 to 40 characters with no invisible format character (such as a direction mark)");
    const QString fraction = QStringLiteral("a decimal fraction from 0 up to but not including 1");
    const QString band =
        QStringLiteral("a decimal fraction from the distribution rate %1 up to but not including 1");
    const QString amount = QStringLiteral("an amount of 0 or more");
    // A complete and valid channel for rows to add to. It ends in a newline, so keys written
    // behind it still belong to [Channel1], and a header starts the next section.
    const QByteArray channel = "[Channel1]\nName=Expanded\nDistributionRate=0.4\n";
    const QString channels =
        QStringLiteral("a catalogue's channels are [Channel1] to [Channel7], numbered without a gap.");

    QTest::newRow("ChannelName too long")
        << QByteArray("[General]\nChannelName=" + QByteArray(41, 'x'))
        << bad("ChannelName", QByteArray(41, 'x').constData(), "General", name) << false;
    QTest::newRow("ChannelName with a right-to-left override")
        << QByteArray("[General]\nChannelName=\u202EStore")
        << bad("ChannelName", "<U+202E>Store", "General", name) << false;
    const QString onlyItsOwn =
        QStringLiteral("a channel states only its Name, DistributionRate and its own LowPriceBelow and "
                       "LowPriceDistributionRate; every other term is the catalogue's, in [General].");
    QTest::newRow("a share written for a channel")
        << channel + "AuthorShare=0.5\n"
        << QStringLiteral("AuthorShare=0.5 in [Channel1]: ") + onlyItsOwn << false;
    // The key is refused for standing in a channel at all, before its value is read. Otherwise the
    // message would be the one about a bad tax.
    QTest::newRow("a tax written for a channel, even one that would not read")
        << channel + "SalesTax=abc\n"
        << QStringLiteral("SalesTax=abc in [Channel1]: ") + onlyItsOwn << false;
    QTest::newRow("a channel without a name")
        << QByteArray("[Channel1]\nDistributionRate=0.4")
        << QStringLiteral("no Name in [Channel1]: Name must be %1.").arg(name) << false;
    QTest::newRow("a channel with an empty name")
        << QByteArray("[Channel1]\nName=\nDistributionRate=0.4")
        << QStringLiteral("no Name in [Channel1]: Name must be %1.").arg(name) << false;
    QTest::newRow("a channel's name too long")
        << QByteArray("[Channel1]\nDistributionRate=0.4\nName=" + QByteArray(41, 'y'))
        << bad("Name", QByteArray(41, 'y').constData(), "Channel1", name) << false;
    QTest::newRow("a channel's name with a zero-width space")
        << QByteArray("[Channel1]\nName=Ex\u200Bpanded\nDistributionRate=0.4")
        << bad("Name", "Ex<U+200B>panded", "Channel1", name) << false;
    // Names are compared across all channels, and the first channel's name, ChannelName in
    // [General], counts as one of them. The later section is the one named in the message.
    const QString unique = QStringLiteral("a name that no other channel of the catalogue has");
    QTest::newRow("a channel named as the first")
        << QByteArray("[General]\nChannelName=Store\n[Channel1]\nName=Store\nDistributionRate=0.4")
        << bad("Name", "Store", "Channel1", unique) << false;
    QTest::newRow("a channel named as another")
        << QByteArray(channel + "[Channel2]\nName=Expanded\nDistributionRate=0.55")
        << bad("Name", "Expanded", "Channel2", unique) << false;
    QTest::newRow("a channel without a rate")
        << QByteArray("[Channel1]\nName=Expanded")
        << QStringLiteral("no DistributionRate in [Channel1]: DistributionRate must be %1.").arg(fraction)
        << false;
    QTest::newRow("a channel's rate of 1") << QByteArray("[Channel1]\nName=Expanded\nDistributionRate=1")
                                           << bad("DistributionRate", "1", "Channel1", fraction) << false;
    QTest::newRow("a channel's rate as a percentage")
        << QByteArray("[Channel1]\nName=Expanded\nDistributionRate=40%")
        << bad("DistributionRate", "40%", "Channel1", fraction) << false;
    QTest::newRow("a channel's band of 0")
        << QByteArray(channel + "LowPriceBelow=0\nLowPriceDistributionRate=0.5")
        << bad("LowPriceBelow", "0", "Channel1", QStringLiteral("an amount above 0")) << false;
    // A comma and a full stop together mean grouping, which no amount accepts. The comma is not
    // dropped to read the value as 1234.50.
    QTest::newRow("a channel's band unreadable")
        << QByteArray(channel + "LowPriceBelow=1,234.50\nLowPriceDistributionRate=0.5")
        << bad("LowPriceBelow", "1,234.50", "Channel1", QStringLiteral("an amount above 0")) << false;
    // The lower limit is the channel's own rate of 0.4, though [General] states none and its
    // default would be 0.5.
    QTest::newRow("a channel's band rate below its rate")
        << QByteArray(channel + "LowPriceBelow=9.99\nLowPriceDistributionRate=0.35")
        << bad("LowPriceDistributionRate", "0.35", "Channel1", band.arg(QStringLiteral("0.4"))) << false;
    QTest::newRow("a channel's band without its rate")
        << QByteArray(channel + "LowPriceBelow=9.99")
        << QStringLiteral("LowPriceBelow in [Channel1] but not LowPriceDistributionRate: a price band needs "
                          "both, or neither.")
        << false;
    // The [General] band is not the channel's.
    QTest::newRow("a channel's band rate without its price")
        << QByteArray("[General]\nLowPriceBelow=9.99\nLowPriceDistributionRate=0.6\n" + channel
                      + "LowPriceDistributionRate=0.5")
        << QStringLiteral("LowPriceDistributionRate in [Channel1] but not LowPriceBelow: a price band needs "
                          "both, or neither.")
        << false;
    // Channels 2 to 7 are empty and would each be refused for having no name. That the message is
    // about [Channel8] shows that the numbering is checked before these sections are read.
    QTest::newRow("an eighth channel")
        << QByteArray(channel
                      + "[Channel2]\n[Channel3]\n[Channel4]\n[Channel5]\n[Channel6]\n[Channel7]\n"
                        "[Channel8]\nName=Eighth\nDistributionRate=0.1")
        << QStringLiteral("a section [Channel8]: ") + channels << false;
    QTest::newRow("a channel numbered 0") << QByteArray("[Channel0]\nName=Zero\nDistributionRate=0.1")
                                          << QStringLiteral("a section [Channel0]: ") + channels << false;
    // The header is written in capitals, while the message spells it as the format defines it, so
    // the name is built from the number and not copied from the file.
    QTest::newRow("a channel without the first")
        << QByteArray("[CHANNEL2]\nName=Second\nDistributionRate=0.1")
        << QStringLiteral("a section [Channel2] but not [Channel1]: ") + channels << false;
    QTest::newRow("a gap between channels")
        << QByteArray(channel + "[Channel3]\nName=Third\nDistributionRate=0.1")
        << QStringLiteral("a section [Channel3] but not [Channel2]: ") + channels << false;

    const QString thickness = QStringLiteral(
        "a length above 0 and at most 1 in, with its unit in, mm or cm, such as 0.0025 in or 0.064 mm");
    const QString extra =
        QStringLiteral("a length from 0 to 10 in, with its unit in, mm or cm, such as 0.25 in");
    const QString bleed =
        QStringLiteral("a length from 0 to 1 in, with its unit in, mm or cm, such as 0.125 in or 3 mm");
    const QString trim =
        QStringLiteral("a width and a height joined by x, such as 6 x 9 or 210 x 297 mm, each above 0 and at "
                       "most 100 in; in inches unless mm or cm follows");
    QTest::newRow("a page's thickness without its unit")
        << QByteArray("[General]\nPageThickness=0.0025")
        << bad("PageThickness", "0.0025", "General", thickness) << false;
    QTest::newRow("a page's thickness of 0") << QByteArray("[General]\nPageThickness=0 mm")
                                             << bad("PageThickness", "0 mm", "General", thickness) << false;
    // 25.41 mm is slightly more than 1.0003 in, just past the limit. The comparison has to be made
    // after converting to one unit, and the value is quoted in the unit the file used.
    QTest::newRow("a page's thickness above an inch")
        << QByteArray("[General]\nPageThickness=25.41 mm")
        << bad("PageThickness", "25.41 mm", "General", thickness) << false;
    QTest::newRow("a spine's extra negative") << QByteArray("[General]\nSpineExtra=-0.1 in")
                                              << bad("SpineExtra", "-0.1 in", "General", extra) << false;
    // 25.5 cm is about 10.04 in, a little over the limit of 10 in.
    QTest::newRow("a spine's extra above 10 in") << QByteArray("[General]\nSpineExtra=25.5 cm")
                                                 << bad("SpineExtra", "25.5 cm", "General", extra) << false;
    QTest::newRow("a bleed in feet") << QByteArray("[General]\nBleed=0.01 ft")
                                     << bad("Bleed", "0.01 ft", "General", bleed) << false;
    QTest::newRow("a bleed above an inch")
        << QByteArray("[General]\nBleed=1.0001 in") << bad("Bleed", "1.0001 in", "General", bleed) << false;
    // [General]'s keys in the order of the keys table, before the channels' sections.
    QTest::newRow("a page's thickness before a channel without a name")
        << QByteArray("[General]\nPageThickness=thick\n[Channel1]\nDistributionRate=0.4")
        << bad("PageThickness", "thick", "General", thickness) << false;
    // The bad thickness comes first in the file, yet the refusal is about the channel name. Keys
    // are checked in a fixed order, so one file with several faults gives the same message however
    // its lines are arranged.
    QTest::newRow("the channel's name before a page's thickness")
        << QByteArray("[General]\nPageThickness=thick\nChannelName=" + QByteArray(41, 'x'))
        << bad("ChannelName", QByteArray(41, 'x').constData(), "General", name) << false;
    QTest::newRow("a page's thickness written for a channel")
        << channel + "PageThickness=0.0025 in\n"
        << QStringLiteral(
               "PageThickness=0.0025 in in [Channel1]: a channel states only its Name, DistributionRate "
               "and its own LowPriceBelow and LowPriceDistributionRate; a book's size is stated in "
               "[General] or in a format's [BookN].")
        << false;
    QTest::newRow("a trim size in words")
        << QByteArray("[Book1]\nTrimSize=6 by 9") << bad("TrimSize", "6 by 9", "Book1", trim) << true;
    QTest::newRow("a trim size of no width")
        << QByteArray("[Book1]\nTrimSize=0 x 9") << bad("TrimSize", "0 x 9", "Book1", trim) << true;
    // The height of 2541 mm is just over 100 in, which is 2540 mm. One side beyond the limit is
    // enough to refuse the whole size.
    QTest::newRow("a trim size above 100 in") << QByteArray("[Book1]\nTrimSize=210 x 2541 mm")
                                              << bad("TrimSize", "210 x 2541 mm", "Book1", trim) << true;
    QTest::newRow("a trim size in feet") << QByteArray("[Book1]\nPaperSize=6 x 9\nTrimSize=6 x 9 ft")
                                         << bad("TrimSize", "6 x 9 ft", "Book1", trim) << true;
    QTest::newRow("a format's page thickness without its unit")
        << QByteArray("[Book1]\nPageThickness=0,0025") << bad("PageThickness", "0,0025", "Book1", thickness)
        << true;
    QTest::newRow("a format's spine extra in words")
        << QByteArray("[Book1]\nSpineExtra=boards") << bad("SpineExtra", "boards", "Book1", extra) << true;
    QTest::newRow("a format's bleed negative")
        << QByteArray("[Book1]\nBleed=-3 mm") << bad("Bleed", "-3 mm", "Book1", bleed) << true;

    // The two limits are numbers inserted one after the other, which is harmless because a number
    // brings no marker of its own.
    const QString pages = QStringLiteral("a whole number from %1 to %2");
    const QString within = pages.arg(24).arg(828) + QStringLiteral(", within the catalogue's page range");
    QTest::newRow("a format's pages in the base price negative")
        << QByteArray("[Book1]\nPagesInBasePrice=-1")
        << bad("PagesInBasePrice", "-1", "Book1", pages.arg(0).arg(100000)) << true;
    // The general limits of the test's file are 24 and 828, and a format may narrow that range but
    // not widen it: 20 and 900 are refused though both would do in [General].
    QTest::newRow("a format's fewest pages below the catalogue's")
        << QByteArray("[Book1]\nMinPages=20") << bad("MinPages", "20", "Book1", within) << true;
    QTest::newRow("a format's most pages above the catalogue's")
        << QByteArray("[Book1]\nMaxPages=900") << bad("MaxPages", "900", "Book1", within) << true;
    QTest::newRow("a format's fewest pages unreadable")
        << QByteArray("[Book1]\nMinPages=75 pages") << bad("MinPages", "75 pages", "Book1", within) << true;
    const QString range =
        QStringLiteral("a page range from MinPages=%1 to MaxPages=%2 in [Book1]: MinPages must "
                       "be below MaxPages (24 and 828 when not given).");
    // Each bound is valid by itself, between 24 and 828, so it is the comparison of the two that
    // refuses the file.
    QTest::newRow("a format's range turned round")
        << QByteArray("[Book1]\nMinPages=550\nMaxPages=75") << range.arg(550).arg(75) << true;
    // Only the lower bound is stated. The upper one comes from the catalogue, 828, and an equal
    // pair is no range.
    QTest::newRow("a format's fewest pages at the catalogue's most")
        << QByteArray("[Book1]\nMinPages=828") << range.arg(828).arg(828) << true;

    const QString needs = QStringLiteral("a page band needs its From and its BasePrice.");
    const QString gap = QStringLiteral("page bands are numbered from 1 without a gap.");
    QTest::newRow("a band from 0") << QByteArray("[Book1]\nBand1From=0\nBand1BasePrice=1")
                                   << bad("Band1From", "0", "Book1", pages.arg(1).arg(100000)) << true;
    QTest::newRow("a band from no number")
        << QByteArray("[Book1]\nBand1From=110 pages\nBand1BasePrice=1")
        << bad("Band1From", "110 pages", "Book1", pages.arg(1).arg(100000)) << true;
    // Each band must start above the one before, so after 110 the lowest allowed start is 111, and
    // the message names that number and the band it comes from.
    QTest::newRow("a band from the page count of the one before")
        << QByteArray("[Book1]\nBand1From=110\nBand1BasePrice=1\nBand2From=110\nBand2BasePrice=2")
        << bad("Band2From", "110", "Book1", pages.arg(111).arg(100000) + QStringLiteral(", above Band1From"))
        << true;
    QTest::newRow("bands in falling order")
        << QByteArray("[Book1]\nBand1From=110\nBand1BasePrice=1\nBand2From=42\nBand2BasePrice=2")
        << bad("Band2From", "42", "Book1", pages.arg(111).arg(100000) + QStringLiteral(", above Band1From"))
        << true;
    QTest::newRow("a band's price with grouping")
        << QByteArray("[Book1]\nBand1From=110\nBand1BasePrice=1,234.50")
        << bad("Band1BasePrice", "1,234.50", "Book1", amount) << true;
    QTest::newRow("a band's price negative") << QByteArray("[Book1]\nBand1From=110\nBand1BasePrice=-1")
                                             << bad("Band1BasePrice", "-1", "Book1", amount) << true;
    // As with the terms, a band's price beyond a double is a refusal with a message and not the
    // EOverflow that a format's own BasePrice raises.
    QTest::newRow("a band's price beyond a double")
        << QByteArray("[Book1]\nBand1From=110\nBand1BasePrice=1e400")
        << bad("Band1BasePrice", "1e400", "Book1", amount) << true;
    QTest::newRow("a band's price per page unreadable")
        << QByteArray("[Book1]\nBand1From=110\nBand1BasePrice=1\nBand1PricePerPage=$0.01")
        << bad("Band1PricePerPage", "$0.01", "Book1", amount) << true;
    QTest::newRow("a band's pages in the base price too many")
        << QByteArray("[Book1]\nBand1From=110\nBand1BasePrice=1\nBand1PagesInBasePrice=100001")
        << bad("Band1PagesInBasePrice", "100001", "Book1", pages.arg(0).arg(100000)) << true;
    QTest::newRow("a band without its price")
        << QByteArray("[Book1]\nBand1From=110")
        << QStringLiteral("Band1From in [Book1] but not Band1BasePrice: ") + needs << true;
    QTest::newRow("a band without its page count")
        << QByteArray("[Book1]\nBand1BasePrice=1")
        << QStringLiteral("Band1BasePrice in [Book1] but not Band1From: ") + needs << true;
    // Any one key of a band makes the band exist, and a band must have its From and its BasePrice.
    // The next row shows the same for a page allowance of 0, which is stated and therefore counts.
    QTest::newRow("a band's price per page alone")
        << QByteArray("[Book1]\nBand1PricePerPage=0.012")
        << QStringLiteral("Band1PricePerPage in [Book1] but not Band1From: ") + needs << true;
    QTest::newRow("a band's pages in the base price alone")
        << QByteArray("[Book1]\nBand1PagesInBasePrice=0")
        << QStringLiteral("Band1PagesInBasePrice in [Book1] but not Band1From: ") + needs << true;
    QTest::newRow("a second band without the first")
        << QByteArray("[Book1]\nBand2From=110\nBand2BasePrice=1")
        << QStringLiteral("Band2From in [Book1] but not Band1From: ") + gap << true;
    // Bands 1 and 3 are complete. The message names the band found after the gap and then the one
    // that should have come before it, which is where the numbering breaks.
    QTest::newRow("a gap between bands")
        << QByteArray("[Book1]\nBand1From=42\nBand1BasePrice=1\nBand3From=110\nBand3BasePrice=1")
        << QStringLiteral("Band3From in [Book1] but not Band2From: ") + gap << true;
    // Quoted as every refusal quotes a value.
    QTest::newRow("a band's page count of 400 digits cut")
        << "[Book1]\nBand1BasePrice=1\nBand1From=" + QByteArray(400, '1')
        << bad("Band1From", (QByteArray(59, '1') + "…").constData(), "Book1", pages.arg(1).arg(100000))
        << true;
    QTest::newRow("a band's price with a direction mark")
        << QByteArray("[Book1]\nBand1From=110\nBand1BasePrice=\u200F1")
        << bad("Band1BasePrice", "<U+200F>1", "Book1", amount) << true;
}

void TestCatalogue::badNewKeysAreRefusedNamingFileSectionKeyAndWhatItAllows()
{
    QFETCH(QByteArray, sections);
    QFETCH(QString, message);
    QFETCH(bool, formats);
    TCatalogue catalogue;
    catalogue.BookCount = 7;
    // [General] first, so that a row's keys for it join its section.
    const QByteArray general = "[General]\nBookCount=3\nMinPages=24\nMaxPages=828\n";
    // A row that begins with the [General] header has its first 10 characters removed, the 9 of
    // the header and the newline, so that its keys continue the section already open. Other rows
    // are put after [Book0]. A second [General] header would otherwise appear in the file.
    const QByteArray contents = sections.startsWith("[General]\n")
                                    ? general + sections.mid(10) + "\n[Book0]\nQuality=Plain\n"
                                    : general + "[Book0]\nQuality=Plain\n" + sections + "\n";
    try {
        Load(contents, catalogue);
        QFAIL("the file was taken");
    } catch (const ECatalogueError& e) {
        const QString file = dir_.filePath(QStringLiteral("c%1.ini").arg(fileCount_));
        QCOMPARE(e.Message, QStringLiteral("The catalogue file %1 has ").arg(file) + message);
    }
    if (formats) {
        // The terms were read; of the formats, none is shown.
        QCOMPARE(catalogue.BookCount, 3);
        QCOMPARE(catalogue.Terms.MinPages(), 24);
        QCOMPARE(ShownCount(catalogue), 0);
        QVERIFY(catalogue.Books.isEmpty() && catalogue.BookNumbers.isEmpty());
        QCOMPARE(CurrentBook(catalogue), nullptr);
    } else {
        // Refused with the terms: nothing of the file was taken.
        QCOMPARE(catalogue.BookCount, 7);
        QVERIFY(catalogue.Terms == TTerms());
        QVERIFY(catalogue.Channels.isEmpty());
    }
}

// Where a refusal's message names a section and keys, the refusal carries them for the editor,
// spelt as the message spells them.
void TestCatalogue::aRefusalCarriesTheSectionAndKeysItNames_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("otherKey");

    // The file writes the section and the key in small letters, and the refusal carries them in
    // their standard spelling.
    QTest::newRow("a term") << QByteArray("[general]\nBookCount=1\ndistributionrate=2\n") << "General"
                            << "DistributionRate"
                            << "";
    QTest::newRow("a price band's half")
        << QByteArray("[General]\nBookCount=1\nLowPriceBelow=5\n") << "General"
        << "LowPriceBelow"
        << "LowPriceDistributionRate";
    QTest::newRow("a page range") << QByteArray("[General]\nBookCount=1\nMinPages=300\nMaxPages=200\n")
                                  << "General"
                                  << "MinPages"
                                  << "MaxPages";
    // The section states MaxPages=100 alone, and the catalogue's own minimum is the default of
    // 100, so the range is empty. MinPages is carried as the key although the section does not
    // contain it, since the fault lies between the two.
    QTest::newRow("a format's page range")
        << QByteArray("[General]\nBookCount=2\n[Book1]\nMaxPages=100\n") << "Book1"
        << "MinPages"
        << "MaxPages";
    QTest::newRow("a band's price without its From")
        << QByteArray("[General]\nBookCount=1\n[Book0]\nBand1BasePrice=3\n") << "Book0"
        << "Band1BasePrice"
        << "Band1From";
    QTest::newRow("a band after a gap")
        << QByteArray("[General]\nBookCount=1\n[Book0]\nBand2From=3\nBand2BasePrice=1\n") << "Book0"
        << "Band2From"
        << "Band1From";
    QTest::newRow("a format's size") << QByteArray("[General]\nBookCount=1\n[Book0]\nTrimSize=6 by 9\n")
                                     << "Book0"
                                     << "TrimSize"
                                     << "";
    QTest::newRow("a channel without its name")
        << QByteArray("[General]\nBookCount=1\n[Channel1]\n") << "Channel1"
        << "Name"
        << "";
    QTest::newRow("a channel named as another")
        << QByteArray("[General]\nBookCount=1\n[Channel1]\nName=A\nDistributionRate=0\n"
                      "[Channel2]\nName=A\nDistributionRate=0\n")
        << "Channel2"
        << "Name"
        << "";
    QTest::newRow("a term in a channel")
        << QByteArray("[General]\nBookCount=1\n[Channel1]\nName=A\nDistributionRate=0\nSalesTax=0.1\n")
        << "Channel1"
        << "SalesTax"
        << "";
    // The fault is the section's number and not one of its keys, so both keys are empty and the
    // section is all there is to point at.
    QTest::newRow("a gap in the channels") << QByteArray("[General]\nBookCount=1\n[Channel2]\n") << "Channel2"
                                           << ""
                                           << "";
    QTest::newRow("a channel beyond the last")
        << QByteArray("[General]\nBookCount=1\n[Channel8]\n") << "Channel8"
        << ""
        << "";
    QTest::newRow("no catalogue") << QByteArray("[General]\nBookCount=many\n") << "General"
                                  << "BookCount"
                                  << "";
}

void TestCatalogue::aRefusalCarriesTheSectionAndKeysItNames()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, otherKey);
    // The reader is given the bytes directly. The name serves for messages, and no file is written
    // for this test.
    TIniFile IniFile(QStringLiteral("refused.ini"), file);
    TCatalogue catalogue;
    try {
        // The order matters for the row with an unreadable count. ReadCatalogue alone would keep
        // the count held before and read on, so the file has to be recognised as a catalogue
        // first.
        CheckIsCatalogue(IniFile);
        ReadCatalogue(IniFile, catalogue, settings_);
        QFAIL("the file was taken");
    } catch (const ECatalogueError& e) {
        QCOMPARE(e.Section, section);
        QCOMPARE(e.Key, key);
        QCOMPARE(e.OtherKey, otherKey);
        QVERIFY2(e.Message.contains(u'[' + section + u']'), qPrintable(e.Message));
        // An empty text is contained in any other, so rows without a key or a second key pass this
        // check by themselves.
        QVERIFY2(e.Message.contains(key) && e.Message.contains(otherKey), qPrintable(e.Message));
    }
}

void TestCatalogue::unreadPricesAreListedOnce_data()
{
    QTest::addColumn<QByteArray>("formats");
    QTest::addColumn<QString>("message"); // what follows "The catalogue file <file> has "; empty for none
    // Nothing is to be reported here: a comma in place of the full stop, an empty value and a lone
    // separator all count as prices that read, the last two as 0.
    QTest::newRow("every price reads")
        << QByteArray("[Book0]\nBasePrice=4,5\nPricePerPage=1.5e-2\n[Book1]\nBasePrice=\nPricePerPage=.\n")
        << QString();
    QTest::newRow("one") << QByteArray("[Book1]\nBasePrice=1,234.50\nPricePerPage=0.012\n")
                         << QStringLiteral(
                                "a price that does not read, counted as 0: [Book1] BasePrice=1,234.50.");
    // [Book2] comes first in the file but last in the message, because formats are read by
    // position. The key written in small letters is listed in its standard spelling.
    QTest::newRow("in the order read, keys as the table names them")
        << QByteArray("[Book2]\npriceperpage=abc\n[Book0]\nBasePrice=$4.50\nPricePerPage=1e5000\n")
        << QStringLiteral("prices that do not read, each counted as 0: [Book0] BasePrice=$4.50; "
                          "[Book0] PricePerPage=1e5000; [Book2] PricePerPage=abc.");
    QTest::newRow("quoted by code") << QByteArray("[Book0]\nBasePrice=\u202E4.50\n")
                                    << QStringLiteral("a price that does not read, counted as 0: [Book0] "
                                                      "BasePrice=<U+202E>4.50.");
    // Twelve unreadable prices are made, two more than the message lists, so positions 0 to 9 are
    // written out and the rest become "and 2 more".
    QByteArray many;
    QStringList listed;
    for (int n = 0; n < 12; ++n) {
        many += "[Book" + QByteArray::number(n) + "]\nBasePrice=" + QByteArray::number(n) + " USD\n";
        if (n < 10)
            listed << QStringLiteral("[Book%1] BasePrice=%1 USD").arg(n);
    }
    QTest::newRow("ten listed, and how many more")
        << many
        << QStringLiteral("prices that do not read, each counted as 0: %1; and 2 more.")
               .arg(listed.join(QStringLiteral("; ")));
}

void TestCatalogue::unreadPricesAreListedOnce()
{
    QFETCH(QByteArray, formats);
    QFETCH(QString, message);
    TCatalogue catalogue;
    // The count of 12 covers the highest section used by a row, [Book11]. Sections beyond the
    // count would not be read and their prices would be missing from the list.
    Load("[General]\nBookCount=12\n" + formats, catalogue);
    const QString file = dir_.filePath(QStringLiteral("c%1.ini").arg(fileCount_));
    QCOMPARE(UnreadPricesText(file, catalogue),
             message.isEmpty() ? QString()
                               : QStringLiteral("The catalogue file %1 has ").arg(file) + message);
    // Each still counts as 0.
    for (const TUnreadPrice& price : std::as_const(catalogue.UnreadPrices)) {
        // The section is Book and its position, so the text from the fifth character on is the
        // number: Book10 gives 10.
        const TBook& book = *BookAt(catalogue, price.Section.mid(4).toInt());
        QCOMPARE(price.Key == u"BasePrice" ? book.BasePrice : book.PricePerPage, 0.0);
    }

    // A catalogue read again starts a list of its own.
    Load("[General]\nBookCount=1\n[Book0]\nBasePrice=1\n", catalogue);
    QVERIFY(catalogue.UnreadPrices.isEmpty());
}

void TestCatalogue::aFileWithoutACountIsNoCatalogue_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("catalogue");
    // The length is given because the bytes contain zeros, at the first of which a plain C string
    // would end.
    QTest::newRow("random bytes") << QByteArray("\x7f\x45\x4c\x46\x02\x01\x00\xff\xfe[\x00=\x01", 14)
                                  << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("plain text") << QByteArray("Dear reader,\nthis is a letter.\n") << false;
    QTest::newRow("count unreadable") << QByteArray("[General]\nBookCount=abc\n") << false;
    QTest::newRow("no count") << QByteArray("[General]\nPriceDate=today\n[Book0]\nQuality=A\n") << false;
    QTest::newRow("count in another section") << QByteArray("[Book0]\nBookCount=3\n") << false;
    QTest::newRow("a count") << QByteArray("[General]\nBookCount=3\n") << true;
    QTest::newRow("a hexadecimal count") << QByteArray("[general]\nbookcount=$10\n") << true;
    // A negative number still is a count that reads, so the file passes as a catalogue. The range
    // error comes later, from ReadCatalogue, as negativeCountIsARangeError shows.
    QTest::newRow("a negative count") << QByteArray("[General]\nBookCount=-3\n") << true;
}

void TestCatalogue::aFileWithoutACountIsNoCatalogue()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, catalogue);
    // Written here and not by Load, which would go on to read the catalogue, while this test is
    // about the check made before that. The counter is raised all the same, so the name is a new
    // one.
    const QString path = dir_.filePath(QStringLiteral("c%1.ini").arg(++fileCount_));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    TIniFile IniFile(path);
    if (catalogue) {
        // Returning without an exception is the expected result; one that escapes from here fails
        // the test.
        CheckIsCatalogue(IniFile);
    } else {
        try {
            CheckIsCatalogue(IniFile);
            QFAIL("taken for a catalogue");
        } catch (const ECatalogueError& e) {
            QCOMPARE(e.Message,
                     path
                         + QStringLiteral(" is not a catalogue: it has no [General] section with a "
                                          "BookCount."));
        }
    }
}

void TestCatalogue::aNamedFileThatCannotBeReadIsRefusedWithItsReason_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"folder", "named pipe", "device", "socket", "symbolic-link loop", "I/O error",
                             "too large", "far too large", "vanished"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestCatalogue::aNamedFileThatCannotBeReadIsRefusedWithItsReason()
{
    QFETCH(QString, kind);
    // A name with markers of its own, which the message keeps as they are.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/50%2 off %1-XXXXXX"));
    QVERIFY(folder.isValid());
    // The helper supplies the path and the expected message with a marker for that path. Not every
    // system can make every kind, and then the path is empty and the row is skipped, not failed.
    const TUnreadableFile file = PlaceUnreadable(folder.path(), kind);
    if (file.Path.isEmpty())
        QSKIP("this system cannot make such a file here");

    // Chosen in a file dialog.
    try {
        ReadNamedCatalogueFile(file.Path, TFormatSettings());
        QFAIL("read as a catalogue");
    } catch (const Exception& e) {
        // The path is inserted last and in one pass, so the %1 and %2 in the folder's name stay as
        // they are. The readers have to build their message with the same care.
        QCOMPARE(e.Message, file.Message.arg(file.Path));
    }
    // Named on the command line: the same, but for a name with no file, and nothing is taken.
    TCatalogue catalogue;
    catalogue.BookCount = 7;
    try {
        ReadNamedCatalogue(file.Path, TNamedIn::CommandLine, catalogue, TFormatSettings());
        QFAIL("read as a catalogue");
    } catch (const Exception& e) {
        // For a name from the command line a file that is gone gets the text for a missing
        // configuration file. Chosen in a dialog, the same file gets the message of its kind.
        QCOMPARE(e.Message,
                 kind == u"vanished" ? MissingConfigurationText(file.Path) : file.Message.arg(file.Path));
    }
    QCOMPARE(catalogue.BookCount, 7);
    QVERIFY(catalogue.Terms == TTerms());
}

// A file without the right to read it, read by a user who is not root: where the test runs as
// root, in a child process that has given up root's rights.
void TestCatalogue::aFileTheUserMayNotReadIsRefusedWithTheSystemsReason()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The folder open to everyone, so that it is the file that is refused.
    QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                     | QFileDevice::ExeOther));
    const QString locked = folder.filePath(QStringLiteral("locked.ini"));
    QVERIFY(WriteAll(locked, "[General]\nBookCount=1\n"));
    // The owner keeps the right to write alone, so reading is what the system refuses. Root would
    // not be stopped by this, hence the child process below.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));

    // The pipe must exist before the fork, so that both processes have it and the child can send
    // its message to the parent through it.
    int channel[2];
    QVERIFY(::pipe(channel) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(channel[0]);
        constexpr uid_t nobody = 65534;
        // The user id has to be given up last: once it is gone, the process may no longer change
        // its groups. Any failure ends the child with status 3, which the parent turns into a
        // skipped test. If the test does not run as root, nothing is changed.
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(3);
        // This text stays if no exception comes, so a file that was read after all reaches the
        // parent as a message that does not match.
        QByteArray message = "read as a catalogue";
        try {
            ReadNamedCatalogueFile(locked, TFormatSettings());
        } catch (const Exception& e) {
            message = e.Message.toUtf8();
        }
        // A short write is reported as status 4. The child leaves through _exit in either case, so
        // it does not run on into the remaining tests or remove the temporary folders, which the
        // parent still uses.
        const bool written =
            ::write(channel[1], message.constData(), size_t(message.size())) == message.size();
        ::_exit(written ? 0 : 4);
    }
    ::close(channel[1]);
    // The parent has closed its own writing end just before. Otherwise the read below would not
    // see the end of the data and would wait for good, even after the child had finished.
    QByteArray message;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, got);
    ::close(channel[0]);
    // The child is waited for after its message has been read to the end, so it cannot be stuck
    // writing while the parent waits for it to finish.
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        QSKIP("root's rights cannot be given up here");
    QCOMPARE(WEXITSTATUS(status), 0);
    // The reason is the system's own text for EACCES, obtained in the same way as the message
    // should obtain it, so the test does not depend on the wording or language.
    QCOMPARE(QString::fromUtf8(message),
             QStringLiteral("%1 cannot be read: %2.").arg(locked, SystemReason(EACCES)));
}

// Makes a main function with a core application and no window system, so the test can run without
// a display. The slots defined below it still belong to the run, since the class is declared
// above.
QTEST_GUILESS_MAIN(TestCatalogue)
void TestCatalogue::aNamedFileReportsEveryStretchOfItsReading_data()
{
    // Where the stop is asked for: at the first report beyond `from` of the bar.
    QTest::addColumn<double>("from");
    // The bar shows how far the reading is, and this column what the catalogue may have taken by
    // that point. Up to the look through the sections nothing is taken, then the terms, then the
    // formats one after another.
    QTest::addColumn<QString>("read"); // what of the catalogue is read by then
    QTest::newRow("reading its bytes") << 0.0 << "nothing";
    QTest::newRow("indexing its lines") << 0.1 << "nothing";
    QTest::newRow("looking through its sections") << 0.4 << "its terms";
    QTest::newRow("reading its formats") << 0.6 << "some formats";
    QTest::newRow("near its end") << 0.95 << "some formats";
}

// A file of 5 MB: every stretch of its reading reports, so that a stop comes at once, and one
// asked for before the catalogue is read leaves it as it was.
void TestCatalogue::aNamedFileReportsEveryStretchOfItsReading()
{
    QFETCH(double, from);
    QFETCH(QString, read);
    constexpr int count = 40000;
    const QString path = dir_.filePath(QStringLiteral("large.ini"));
    // The first row makes the file and the other rows use it again, which works because the folder
    // lasts for the whole run.
    if (!QFileInfo::exists(path)) {
        QByteArray ini = "[General]\nBookCount=" + QByteArray::number(count) + "\nService=Large\n";
        for (int n = 0; n < count; ++n)
            ini += "[Book" + QByteArray::number(n)
                   + "]\nQuality=Standard\nStyle=Paperback\nColor=Black & White\nPaperColor=Cream\n"
                     "PaperWeight=60#\nPaperSize=6 x 9\nBasePrice=4.5\nPricePerPage=0.012\n";
        QVERIFY(ini.size() > 5000000);
        QVERIFY(WriteAll(path, ini));
    }

    // Read through: one bar, from its start to its end.
    QList<std::pair<qint64, qint64>> reports;
    // The progress function is given the amount done and the total, and its answer decides whether
    // the reading goes on; here it lets everything through and records the reports.
    const TCatalogue whole = ReadNamedCatalogueFile(path, TFormatSettings(), [&](qint64 done, qint64 total) {
        reports.append({done, total});
        return true;
    });
    QCOMPARE(whole.Books.size(), count);
    QVERIFY(!reports.isEmpty());
    // One bar for all stretches means that the total stays the same and the amount done does not
    // fall, also where one stretch gives way to the next.
    for (qsizetype i = 0; i < reports.size(); ++i) {
        QCOMPARE(reports[i].second, reports.front().second);
        QVERIFY(reports[i].first >= (i > 0 ? reports[i - 1].first : 0));
    }
    QCOMPARE(reports.back().first, reports.back().second);

    TCatalogue catalogue;
    catalogue.BookCount = 7;
    // Stays negative if no report ever passes `from`, and then the range check below fails.
    double stoppedAt = -1;
    try {
        ReadNamedCatalogue(path, TNamedIn::Dialog, catalogue, TFormatSettings(),
                           [&](qint64 done, qint64 total) {
                               // With a `from` of 0, reports of nothing done yet are let through,
                               // and the first one that shows progress is the one refused.
                               if (double(done) / double(total) <= from)
                                   return true;
                               stoppedAt = double(done) / double(total);
                               return false;
                           });
        QFAIL("not stopped");
    } catch (const EAbort&) {
    }
    // The stop came within the stretch it was asked for in (each is a tenth of the bar or more).
    QVERIFY2(stoppedAt > from && stoppedAt < from + 0.1, qPrintable(QString::number(stoppedAt)));
    if (read == u"nothing") {
        QCOMPARE(catalogue.BookCount, 7);
        QVERIFY(catalogue.Terms == TTerms());
    } else {
        QCOMPARE(catalogue.BookCount, count);
        QCOMPARE(catalogue.Terms.Service(), QStringLiteral("Large"));
    }
    // Formats are held in the last two rows alone; in the row that stops at the sections the terms
    // have been taken, but no format yet. Even near the end of the bar the list is not complete.
    QCOMPARE(catalogue.Books.isEmpty(), read != u"some formats");
    QVERIFY(catalogue.Books.size() < count);
}

void TestCatalogue::aNamedFileDecodesAlikeInSteps_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("quality");
    QTest::newRow("UTF-8") << "UTF-8" << QStringLiteral("\u00e9\u20ac\U0001F600");
    // The mark at the start settles that the file is UTF-8, so a byte that does not fit becomes
    // the replacement character U+FFFD. Without a mark such a byte makes the whole file
    // Windows-1252.
    QTest::newRow("UTF-8 with its mark, a bad byte") << "UTF-8 mark" << QStringLiteral("\u00e9\uFFFD");
    QTest::newRow("UTF-16 LE") << "UTF-16LE" << QStringLiteral("\u00e9\u20ac\U0001F600");
    QTest::newRow("UTF-16 BE") << "UTF-16BE" << QStringLiteral("\u00e9\u20ac\U0001F600");
    // The bytes are E9 and 80, which are é and the euro sign in this encoding. The first would
    // open a three-byte sequence in UTF-8, and the newline that shows it to be broken is the first
    // byte of the second step.
    QTest::newRow("Windows-1252") << "Windows-1252" << QStringLiteral("\u00e9\u20ac");
}

// A file is decoded a few MiB at a time, so that its reading can be stopped between steps; it
// reads the same, with a progress to report to or without: a character whose bytes straddle the
// end of the first step is whole, and a byte beyond it that is no UTF-8 makes the file
// Windows-1252 from its start.
void TestCatalogue::aNamedFileDecodesAlikeInSteps()
{
    QFETCH(QString, encoding);
    QFETCH(QString, quality);
    // Must match the amount the reader decodes at a time, 4194304 bytes. With another value the
    // characters below would no longer lie across the border, and the test would pass without
    // testing it.
    constexpr qsizetype step = qsizetype(4) * 1024 * 1024;
    // The value's first character, then `rest`, its bytes from `at` on.
    const auto file = [&](const QByteArray& mark, const auto& encode, qsizetype at, const QByteArray& rest) {
        // The first lines end in a semicolon, which opens a comment, and the filler lengthens that
        // comment until the key and its first character end exactly at `at`. In UTF-16 the filler
        // is 2 bytes wide, so the space to fill has to be even for `rest` to begin there.
        const QByteArray head = mark + encode(QStringLiteral("[General]\nBookCount=1\n[Book0]\n;"));
        const QByteArray key = encode(QStringLiteral("\nQuality=\u00e9"));
        const QByteArray filler = encode(QStringLiteral("x"));
        return head + filler.repeated((at - head.size() - key.size()) / filler.size()) + key + rest
               + encode(QStringLiteral("\n"));
    };
    QByteArray bytes;
    if (encoding == u"UTF-8") {
        // The euro sign's three bytes straddle the step's end.
        const auto encode = [](const QString& text) { return text.toUtf8(); };
        // The sign begins on the last byte of the first step, and its other two bytes open the
        // second.
        bytes = file(QByteArray(), encode, step - 1, QStringLiteral("\u20ac\U0001F600").toUtf8());
    } else if (encoding == u"UTF-8 mark") {
        // The bad byte is the first one of the second step, so the whole first step is sound when
        // it is decoded.
        bytes = file(
            "\xEF\xBB\xBF", [](const QString& text) { return text.toUtf8(); }, step, "\xFF");
    } else if (encoding.startsWith(u"UTF-16")) {
        // The two halves of U+1F600 on either side of the step's end.
        const bool little = encoding == u"UTF-16LE";
        const auto encode = [little](const QString& text) {
            QStringEncoder encoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
            return QByteArray(encoder.encode(text));
        };
        // Four bytes before the border come the 2 bytes of the euro sign, then the high half of
        // U+1F600; its low half starts the next step.
        bytes = file(little ? "\xFF\xFE" : "\xFE\xFF", encode, step - 4,
                     encode(QStringLiteral("\u20ac\U0001F600")));
    } else {
        // \xE9 opens a UTF-8 sequence at the step's end that \x80 after it does not complete.
        bytes = file(
            QByteArray(), [](const QString& text) { return text.toLatin1(); }, step - 1, "\x80");
    }
    QVERIFY(bytes.size() > step);
    const QString path = dir_.filePath(QStringLiteral("steps.ini"));
    QVERIFY(WriteAll(path, bytes));

    TIniFile atOnce(path);
    // Read without any progress function first, so that a wrong expectation or a wrong test file
    // shows here and is not blamed on the decoding in steps.
    QCOMPARE(atOnce.ReadString(QStringLiteral("Book0"), QStringLiteral("Quality"), QString()), quality);
    // The progress function lets the reading run to its end. It is passed because this test
    // compares the reading that can be stopped with the plain one above.
    const TCatalogue inSteps =
        ReadNamedCatalogueFile(path, TFormatSettings(), [](qint64, qint64) { return true; });
    QCOMPARE(inSteps.Books.size(), 1);
    QCOMPARE(inSteps.Books.front().Quality, quality);
}

#include "tst_catalogue.moc"
