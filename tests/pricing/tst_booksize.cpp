// A book's size: the lengths and trim sizes a catalogue writes, the spine and the cover worked
// out exactly from them, and the pages from a word count; every expected figure worked by hand.

#include "catalogue/Lengths.h"
#include "common/DecimalSettings.h"
#include "platform/Exceptions.h"
#include "pricing/BookSize.h"

#include <QtTest>

#include <memory>

using namespace vopra;

// Follows a book's size from catalogue text to shown text, with exact rationals in between so that
// an expected figure can be worked by hand to the last digit. The helpers build the inputs: Format
// makes a book from plain strings through the same parsers that the first slots test, and Stated
// turns an empty string into a key not given. BookSize then yields figures or the reason there are
// none, and BookSizeTexts words either one. The last slots go from a word count to a page count:
// the estimate, its range, the default words per page and the typed inputs.
Q_DECLARE_METATYPE(TBook)

namespace {

// For texts the tests themselves write: one that does not parse is a mistake in a row, so qFatal
// ends the run instead of letting it pass as a length not stated.
TLength Length(const char* text)
{
    const std::optional<TLength> length = ParseLength(QString::fromUtf8(text));
    if (!length)
        qFatal("no length: %s", text);
    return *length;
}

// An empty string means the key is absent, which differs from a length of zero: "0 in" is stated,
// and as a format's bleed it wins over the general one.
std::optional<TLength> Stated(const char* text)
{
    return *text == '\0' ? std::nullopt : std::optional<TLength>(Length(text));
}

// A format of `paperSize` that states the given keys of its size ("" for a key not stated); no
// size of its own when it states none.
TBook Format(const char* paperSize, const char* trimSize = "", const char* thickness = "",
             const char* extra = "", const char* bleed = "")
{
    TBook book;
    book.PaperSize = QString::fromUtf8(paperSize);
    TFormatSize size;
    // ParseTrimSize gives an empty optional for a text it refuses, so a trim size mistyped in a
    // row counts as not stated; a mistyped length stops the run instead.
    if (*trimSize != '\0')
        size.TrimSize = ParseTrimSize(QString::fromUtf8(trimSize));
    size.Sizes = {Stated(thickness), Stated(extra), Stated(bleed)};
    // The pointer stays null when no key is stated, so rows such as Format("A5") also check that a
    // book with no size object is handled.
    if (size != TFormatSize())
        book.Size = std::make_shared<const TFormatSize>(size);
    return book;
}

// An exact figure as a fraction in lowest terms, "none" where there is none.
QString Exact(const std::optional<mpq_class>& value)
{
    // get_str writes the fraction as it is stored and leaves out a denominator of 1, so comparing
    // its text also shows that the figure is in lowest terms.
    return value ? QString::fromStdString(value->get_str()) : QStringLiteral("none");
}

QString UnitName(TLengthUnit unit)
{
    // There is no default case, so a compiler that checks enum switches can point out a unit added
    // later. The empty return after it is for a value outside the enum.
    switch (unit) {
    case TLengthUnit::Inch: return QStringLiteral("in");
    case TLengthUnit::Millimetre: return QStringLiteral("mm");
    case TLengthUnit::Centimetre: return QStringLiteral("cm");
    }
    return {};
}

} // namespace

class TestBookSize : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A trim size as "width height unit", its decimals as written; "" for a text refused.
    void trimSizesReadFromTheirForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::newRow("inches by default") << "6 x 9"
                                           << "6 9 in";
        QTest::newRow("decimals") << "8.5 x 11"
                                  << "8.5 11 in";
        QTest::newRow("centimetres") << "12 x 19 cm"
                                     << "12 19 cm";
        QTest::newRow("millimetres") << "210 x 297 mm"
                                     << "210 297 mm";
        QTest::newRow("capital X, no spaces") << "6X9"
                                              << "6 9 in";
        // ParseTrimSize is given the text alone, so a comma and a point are both read as decimal
        // marks without any format settings.
        QTest::newRow("decimal commas") << "5,5 x 8,5"
                                        << "5.5 8.5 in";
        QTest::newRow("multiplication sign, unit joined") << "210×297mm"
                                                          << "210 297 mm";
        QTest::newRow("unit in capitals, spaces around") << "  6 x 9 IN "
                                                         << "6 9 in";
        QTest::newRow("trailing zeros") << "6.00 x 9.0"
                                        << "6 9 in";
        // Paper names such as A5 are refused because the text must be two numbers. An unknown
        // unit, as in inch, ft or m, is refused rather than ignored in favour of the default
        // inches. A sign or an exponent is refused as well.
        for (const char* refused : {"6 x", "x 9", "6 by 9", "-6 x 9", "6 x 9 ft", "6 x 9 x 1", "", "A5",
                                    "Digest", "6 x 9 in in", "6 x 9 inch", "6 x 1e1", "6 x 9 m"})
            QTest::addRow("refused '%s'", refused) << QString::fromUtf8(refused) << "";
    }
    void trimSizesReadFromTheirForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        const std::optional<TTrimSize> size = ParseTrimSize(text);
        QCOMPARE(size ? size->Width.Text() + u' ' + size->Height.Text() + u' ' + UnitName(size->Unit)
                      : QString(),
                 read);
    }

    // A length as "value unit"; "" for a text refused.
    void lengthsReadWithTheirUnit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::newRow("inches") << "0.002252 in"
                                << "0.002252 in";
        QTest::newRow("millimetres, joined") << "0.0572mm"
                                             << "0.0572 mm";
        QTest::newRow("centimetres in capitals") << "1 CM"
                                                 << "1 cm";
        QTest::newRow("decimal comma, spaces around") << "  0,125 in "
                                                      << "0.125 in";
        QTest::newRow("no leading digit") << ".5 in"
                                          << "0.5 in";
        QTest::newRow("zero") << "0 in"
                              << "0 in";
        // The first text shows the difference from a trim size: 0.002252 without a unit is
        // refused, while 6 x 9 without one is taken as inches. Zero, by contrast, is a length in
        // its own right.
        for (const char* refused : {"0.002252", "in", "-1 in", "1 ft", "1 in in", "1e-3 in", "", "1 inch",
                                    "1 m", "0.5 x 1 in", "1.2.3 mm"})
            QTest::addRow("refused '%s'", refused) << QString::fromUtf8(refused) << "";
    }
    void lengthsReadWithTheirUnit()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        const std::optional<TLength> length = ParseLength(text);
        QCOMPARE(length ? length->Value.Text() + u' ' + UnitName(length->Unit) : QString(), read);
    }

    // 1 in = 25.4 mm exactly: each length's inches as a fraction in lowest terms.
    void lengthsInInchesExactly_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("inches");
        QTest::newRow("an inch") << "1 in"
                                 << "1";
        QTest::newRow("an inch in millimetres") << "25.4 mm"
                                                << "1";
        QTest::newRow("an inch in centimetres") << "2.54 cm"
                                                << "1";
        QTest::newRow("an eighth") << "0.125 in"
                                   << "1/8";
        // 3 / 25.4 = 30 / 254 = 15 / 127.
        QTest::newRow("3 mm") << "3 mm"
                              << "15/127";
        // 0.0572 / 25.4 = 572 / 254000 = 143 / 63500.
        QTest::newRow("a metric page") << "0.0572 mm"
                                       << "143/63500";
    }
    void lengthsInInchesExactly()
    {
        QFETCH(QString, length);
        QFETCH(QString, inches);
        // The bytes from toUtf8 live until the end of the full expression, long enough for Length
        // to parse them; a pointer kept beyond it would dangle. The result is compared as a
        // fraction's text, so there is no tolerance in which a rounding could hide.
        QCOMPARE(QString::fromStdString(Inches(Length(length.toUtf8().constData())).get_str()), inches);
    }

    // The figures' texts for a format at a page count, each worked by hand in exact decimals, in a
    // catalogue of 24 to 800 pages.
    void sizesAreWorkedExactlyAndRoundedHalfUp_data()
    {
        QTest::addColumn<TBook>("book");
        QTest::addColumn<QString>("general"); // [General]'s PageThickness, SpineExtra and Bleed, by "|"
        QTest::addColumn<qint32>("pages");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QStringList>("texts"); // trim size, spine width, cover width, cover height

        // 250 × 0.002252 = 0.563 in (14.30 mm); 2 × 5.5 + 0.563 + 2 × 0.125 = 11.813 in
        // (300.0502 mm); 8.5 + 0.25 = 8.75 in, 222.25 mm, which rounds up to 222.3.
        const TBook paperback = Format("5.5 x 8.5", "", "0.002252 in");
        // No bleed is stated here or in the general keys, yet 0.125 in is added at each edge: that
        // is the bleed used when neither gives one. The cover height takes the bleed twice but no
        // spine, and the spine gets no extra.
        QTest::newRow("paperback") << paperback << "||" << 250 << QChar(u'.')
                                   << QStringList{"5.500 × 8.500 in (139.7 × 215.9 mm)", "0.563 in (14.3 mm)",
                                                  "11.813 in (300.1 mm)", "8.750 in (222.3 mm)"};
        QTest::newRow("paperback, decimal comma")
            << paperback << "||" << 250 << QChar(u',')
            << QStringList{"5,500 × 8,500 in (139,7 × 215,9 mm)", "0,563 in (14,3 mm)",
                           "11,813 in (300,1 mm)", "8,750 in (222,3 mm)"};
        // 24 × 0.002252 = 0.054048 in (1.3728192 mm); 11.304048 in (287.1228192 mm).
        QTest::newRow("paperback, the fewest pages")
            << paperback << "||" << 24 << QChar(u'.')
            << QStringList{"5.500 × 8.500 in (139.7 × 215.9 mm)", "0.054 in (1.4 mm)", "11.304 in (287.1 mm)",
                           "8.750 in (222.3 mm)"};
        // 800 × 0.002252 = 1.8016 in (45.76064 mm); 13.0516 in (331.51064 mm).
        QTest::newRow("paperback, the most pages")
            << paperback << "||" << 800 << QChar(u'.')
            << QStringList{"5.500 × 8.500 in (139.7 × 215.9 mm)", "1.802 in (45.8 mm)",
                           "13.052 in (331.5 mm)", "8.750 in (222.3 mm)"};
        // A page count outside the catalogue's range, as it is while typed: no spine, nor a cover
        // width, rather than a length of no pages or fewer.
        const QString needsPages = QStringLiteral("needs a Number of Pages from 24 to 800");
        // The range includes its ends: 23 and 801 are refused, while 24 and 800 have widths in the
        // rows above. Trim size and cover height stay on show, as neither depends on the pages.
        for (const qint32 outside : {0, -50, 23, 801})
            QTest::addRow("paperback at %d pages", outside)
                << paperback << "||" << outside << QChar(u'.')
                << QStringList{"5.500 × 8.500 in (139.7 × 215.9 mm)", needsPages, needsPages,
                               "8.750 in (222.3 mm)"};
        // 210 / 25.4 = 8.26771…, 297 / 25.4 = 11.69291…; 300 × 0.0572 = 17.16 mm = 0.67559… in;
        // 2 × 210 + 17.16 + 2 × 3 = 443.16 mm = 17.44724… in; 297 + 6 = 303 mm = 11.92913… in.
        QTest::newRow("metric") << Format("A4", "210 x 297 mm", "0.0572 mm", "", "3 mm") << "||" << 300
                                << QChar(u'.')
                                << QStringList{"8.268 × 11.693 in (210.0 × 297.0 mm)", "0.676 in (17.2 mm)",
                                               "17.447 in (443.2 mm)", "11.929 in (303.0 mm)"};
        // 300 × 0.0025 + 0.25 = 1 in; 12 + 1 + 0.25 = 13.25 in, 336.55 mm; 9.25 in, 234.95 mm.
        QTest::newRow("hardcover") << Format("6 x 9", "", "0.0025 in", "0.25 in") << "||" << 300
                                   << QChar(u'.')
                                   << QStringList{"6.000 × 9.000 in (152.4 × 228.6 mm)", "1.000 in (25.4 mm)",
                                                  "13.250 in (336.6 mm)", "9.250 in (235.0 mm)"};
        // 250 × 0.002498 = 0.6245 in exactly (a double's product lies below it), 15.8623 mm.
        const QString needsTrim = QStringLiteral("needs TrimSize in the catalogue");
        // Digest gives no trim size, so this row and the next test the spine alone. 0.6245 is
        // exactly halfway between 0.624 and 0.625 and goes up; a product even slightly below it
        // would go down to 0.624.
        QTest::newRow("half a thousandth of an inch up")
            << Format("Digest", "", "0.002498 in") << "||" << 250 << QChar(u'.')
            << QStringList{needsTrim, "0.625 in (15.9 mm)", needsTrim, needsTrim};
        // 250 × 0.0498 = 12.45 mm exactly, 0.49015… in.
        QTest::newRow("half a tenth of a millimetre up")
            << Format("Digest", "", "0.0498 mm") << "||" << 250 << QChar(u'.')
            << QStringList{needsTrim, "0.490 in (12.5 mm)", needsTrim, needsTrim};
        const QString needsThickness = QStringLiteral("needs PageThickness in the catalogue");
        QTest::newRow("no page thickness")
            << Format("6 x 9") << "||" << 100 << QChar(u'.')
            << QStringList{"6.000 × 9.000 in (152.4 × 228.6 mm)", needsThickness, needsThickness,
                           "9.250 in (235.0 mm)"};
        // The reasons add up: the cover width needs both keys and names both, while the spine
        // names the thickness and the cover height the trim size alone.
        QTest::newRow("nothing of its size")
            << Format("A5") << "||" << 100 << QChar(u'.')
            << QStringList{needsTrim, needsThickness,
                           QStringLiteral("needs TrimSize and PageThickness in the catalogue"), needsTrim};
        // A key the catalogue lacks is named before the pages.
        QTest::newRow("no page thickness, no pages")
            << Format("6 x 9") << "||" << 0 << QChar(u'.')
            << QStringList{"6.000 × 9.000 in (152.4 × 228.6 mm)", needsThickness, needsThickness,
                           "9.250 in (235.0 mm)"};
        // The spine has its thickness, so pages are what it lacks. The cover width lacks pages
        // too, but it names the missing trim size, since a valid page count alone would not give
        // it a figure.
        QTest::newRow("no trim size, no pages")
            << Format("Digest", "", "0.002 in") << "||" << 0 << QChar(u'.')
            << QStringList{needsTrim, needsPages, needsTrim, needsTrim};
        // A paper size beyond what TrimSize allows is no trim size.
        QTest::newRow("a paper size too large")
            << Format("200 x 300") << "||" << 100 << QChar(u'.')
            << QStringList{needsTrim, needsThickness,
                           QStringLiteral("needs TrimSize and PageThickness "
                                          "in the catalogue"),
                           needsTrim};
        // TrimSize wins over the paper size; 100 × 0.002 = 0.2 in; 10 + 0.2 + 0.25 = 10.45 in,
        // 265.43 mm.
        QTest::newRow("TrimSize over PaperSize")
            << Format("6 x 9", "5 x 8", "0.002 in") << "||" << 100 << QChar(u'.')
            << QStringList{"5.000 × 8.000 in (127.0 × 203.2 mm)", "0.200 in (5.1 mm)", "10.450 in (265.4 mm)",
                           "8.250 in (209.6 mm)"};
        // [General]'s lengths for a format that states none: 100 × 0.002 + 0.1 = 0.3 in (7.62 mm);
        // 12 + 0.3 + 2 × 0.5 = 13.3 in (337.82 mm); 9 + 1 = 10 in.
        const QString general = QStringLiteral("0.002 in|0.1 in|0.5 in");
        // The general lengths fill in key by key: a thickness of 0.002 in, an extra of 0.1 in and
        // a bleed of 0.5 in, which here replaces the 0.125 in of the earlier rows.
        QTest::newRow("[General]'s lengths")
            << Format("6 x 9") << general << 100 << QChar(u'.')
            << QStringList{"6.000 × 9.000 in (152.4 × 228.6 mm)", "0.300 in (7.6 mm)", "13.300 in (337.8 mm)",
                           "10.000 in (254.0 mm)"};
        // Each of the format's own over [General]'s, a bleed of 0 too, and [General]'s where it
        // states none: 100 × 0.003 + 0.1 = 0.4 in (10.16 mm); 12 + 0.4 = 12.4 in (314.96 mm).
        QTest::newRow("the format's own lengths first")
            << Format("6 x 9", "", "0.003 in", "", "0 in") << general << 100 << QChar(u'.')
            << QStringList{"6.000 × 9.000 in (152.4 × 228.6 mm)", "0.400 in (10.2 mm)",
                           "12.400 in (315.0 mm)", "9.000 in (228.6 mm)"};
    }
    void sizesAreWorkedExactlyAndRoundedHalfUp()
    {
        QFETCH(TBook, book);
        QFETCH(QString, general);
        QFETCH(qint32, pages);
        QFETCH(QChar, separator);
        QFETCH(QStringList, texts);
        // split keeps empty parts, so "||" gives three empty strings and keys[0] to keys[2] exist
        // whatever is stated. A row must therefore write both bars.
        const QStringList keys = general.split(u'|');
        const TSizeKeys generalKeys{Stated(keys[0].toUtf8().constData()),
                                    Stated(keys[1].toUtf8().constData()),
                                    Stated(keys[2].toUtf8().constData())};
        // The range is fixed at 24 to 800 for these rows. The field's caption is passed in because
        // the message for a page count outside the range names that field.
        const TBookSizeTexts shown = BookSizeTexts(BookSize(book, generalKeys, pages, {24, 800}),
                                                   QStringLiteral("Number of Pages"), Settings(separator));
        // The outer parentheses keep the commas of the braced list from being read as further
        // arguments of the macro.
        QCOMPARE((QStringList{shown.TrimSize, shown.SpineWidth, shown.CoverWidth, shown.CoverHeight}), texts);
    }

    // The figures themselves, exact: 250 × 0.002252 = 563/1000 in, and the cover's 11813/1000.
    void figuresAreExactRationals()
    {
        // Looks at the figures before they become text, so a rounding inside BookSize could not
        // hide behind the three decimals shown.
        const TBookSize size = BookSize(Format("5.5 x 8.5", "", "0.002252 in"), {}, 250, {24, 800});
        QCOMPARE(Exact(size.TrimWidth.Inches), QStringLiteral("11/2"));
        QCOMPARE(Exact(size.SpineWidth.Inches), QStringLiteral("563/1000"));
        QCOMPARE(Exact(size.CoverWidth.Inches), QStringLiteral("11813/1000"));
        QCOMPARE(Exact(size.CoverHeight.Inches), QStringLiteral("35/4"));
        QVERIFY(size.SpineWidth.Missing.isEmpty() && size.CoverWidth.Missing.isEmpty());
        QVERIFY(!size.SpineWidth.PagesNeeded && !size.CoverWidth.PagesNeeded);
        const TBookSize none = BookSize(Format("A5"), {}, 250, {24, 800});
        QCOMPARE(Exact(none.TrimWidth.Inches), QStringLiteral("none"));
        QCOMPARE(Exact(none.CoverWidth.Inches), QStringLiteral("none"));
        QCOMPARE(none.CoverWidth.Missing, (QStringList{"TrimSize", "PageThickness"}));
        // With -50 pages the plain product would be a spine of -0.1126 in, so a count outside the
        // range has to give no length at all.
        const TBookSize outside = BookSize(Format("5.5 x 8.5", "", "0.002252 in"), {}, -50, {24, 800});
        QCOMPARE(Exact(outside.SpineWidth.Inches), QStringLiteral("none"));
        // The range itself is returned, for the text to quote. Missing stays empty, because it
        // lists catalogue keys and the spine has the one it needs.
        QCOMPARE(outside.SpineWidth.PagesNeeded, (std::optional<TPageRange>(TPageRange{24, 800})));
        QVERIFY(outside.SpineWidth.Missing.isEmpty());
    }

    void estimatedPagesRoundUpToAnEvenCount_data()
    {
        QTest::addColumn<qint32>("words");
        QTest::addColumn<qint32>("perPage");
        QTest::addColumn<qint32>("pages");
        QTest::newRow("an exact multiple") << 25000 << 250 << 100;
        // Rounded up twice: 25001 / 250 = 100.004 gives 101 pages, then 102 as the next even
        // count.
        QTest::newRow("one word over") << 25001 << 250 << 102;
        QTest::newRow("an exact odd multiple made even") << 24750 << 250 << 100;
        QTest::newRow("one word over an odd multiple") << 24751 << 250 << 100;
        QTest::newRow("one word") << 1 << 250 << 2;
        QTest::newRow("one word at the most per page") << 1 << 2000 << 2;
        // The extremes that the inputs further down accept, 10000000 words and 50 per page, still
        // give a page count well within 32 bits.
        QTest::newRow("the most words at the fewest per page") << 10'000'000 << 50 << 200'000;
        QTest::newRow("the most words at the most per page") << 10'000'000 << 2000 << 5000;
    }
    void estimatedPagesRoundUpToAnEvenCount()
    {
        QFETCH(qint32, words);
        QFETCH(qint32, perPage);
        QFETCH(qint32, pages);
        QCOMPARE(EstimatedPages(words, perPage), pages);
    }

    void estimatedPagesSayWhenOutsideTheRange_data()
    {
        QTest::addColumn<qint32>("pages");
        QTest::addColumn<QString>("text");
        QTest::newRow("inside") << 342 << "342";
        QTest::newRow("the fewest") << 24 << "24";
        QTest::newRow("the most") << 828 << "828";
        // An estimate outside the range is still shown, with the range after it, rather than
        // replaced or brought inside.
        QTest::newRow("below") << 22 << "22 (outside this format's 24 to 828 pages)";
        QTest::newRow("above") << 830 << "830 (outside this format's 24 to 828 pages)";
        QTest::newRow("far above") << 200'000 << "200000 (outside this format's 24 to 828 pages)";
    }
    void estimatedPagesSayWhenOutsideTheRange()
    {
        QFETCH(qint32, pages);
        QFETCH(QString, text);
        QCOMPARE(EstimatedPagesText(pages, 24, 828), text);
    }

    // 250 words on a 6 × 9 in page, scaled by the trim's area and rounded halves up.
    void defaultWordsPerPageFollowTheTrimArea_data()
    {
        QTest::addColumn<TBook>("book");
        QTest::addColumn<qint32>("words");
        QTest::newRow("6 x 9") << Format("6 x 9") << 250;
        // 250 × 46.75 / 54 = 216.43.
        QTest::newRow("5.5 x 8.5") << Format("5.5 x 8.5") << 216;
        // 250 × 13.5 / 54 = 62.5 exactly.
        QTest::newRow("a half up") << Format("5 x 2.7") << 63;
        // 210 × 297 mm² = 96.674 in²; × 250 / 54 = 447.56.
        QTest::newRow("A4 in millimetres") << Format("", "210 x 297 mm") << 448;
        // 250 × 10000 / 54 = 46296.3; 250 × 6 / 54 = 27.8.
        QTest::newRow("the largest trim, brought down") << Format("100 x 100") << 2000;
        // The limits 50 and 2000 are those of the Words per Page input, so a default always lies
        // in the range that input takes: 27.8 is raised to 50.
        QTest::newRow("a small trim, brought up") << Format("2 x 3") << 50;
        // With no trim size there is no area to scale by, so the default stays at the 250 words of
        // a 6 × 9 page.
        QTest::newRow("no trim size") << Format("Digest") << 250;
        QTest::newRow("no paper size") << Format("") << 250;
    }
    void defaultWordsPerPageFollowTheTrimArea()
    {
        QFETCH(TBook, book);
        QFETCH(qint32, words);
        QCOMPARE(DefaultWordsPerPage(book), words);
    }

    // Each input's text: what it takes, or the message for what it does not ("" when taken).
    void inputsAreTakenFromTheirTexts_data()
    {
        QTest::addColumn<bool>("perPage"); // Words per Page, else Word Count
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint32>("taken");
        QTest::addColumn<QString>("message");
        const QString count =
            QStringLiteral("'%1' cannot be taken: Word Count must be a whole number from 1 to 10000000.");
        const QString perPage =
            QStringLiteral("'%1' cannot be taken: Words per Page must be a whole number from 50 to 2000.");
        QTest::newRow("count") << false << " 80000 " << 80000 << "";
        QTest::newRow("count, the fewest") << false << "1" << 1 << "";
        QTest::newRow("count, the most") << false << "10000000" << 10'000'000 << "";
        QTest::newRow("count, leading zeros") << false << "00000007" << 7 << "";
        // Past the digits the most has, the zeros in front do not count, nor overflow.
        QTest::newRow("count, many leading zeros")
            << false << "000000000000000000000000080000" << 80000 << "";
        // Leading zeros do not bring a number into range: 000000000010000001 is still 10000001,
        // one above the most. The texts of 12 and 30 digits exceed 32 and 64 bits and must be
        // refused, not wrapped. A thousands comma is refused too.
        for (const char* bad :
             {"0", "0000", "10000001", "000000000010000001", "123456789012", "123456789012345678901234567890",
              "", " ", "80,000", "1.5", "-5", "+5", "1e6", "lots"})
            QTest::addRow("count '%s'", bad) << false << bad << 0 << count.arg(QString::fromUtf8(bad));
        QTest::newRow("per page") << true << "250" << 250 << "";
        QTest::newRow("per page, the fewest") << true << "50" << 50 << "";
        QTest::newRow("per page, the most") << true << " 2000" << 2000 << "";
        QTest::newRow("per page, leading zeros") << true << "00250" << 250 << "";
        for (const char* bad : {"49", "2001", "", "00049", "250.0", "x"})
            QTest::addRow("per page '%s'", bad) << true << bad << 0 << perPage.arg(QString::fromUtf8(bad));
    }
    void inputsAreTakenFromTheirTexts()
    {
        QFETCH(bool, perPage);
        QFETCH(QString, text);
        QFETCH(qint32, taken);
        QFETCH(QString, message);
        try {
            // The call is evaluated inside the try, so a refusal goes to the handler before
            // anything is compared. A refused row carries 0, which neither input takes, so a text
            // wrongly taken fails at this comparison.
            QCOMPARE(perPage ? TakeWordsPerPage(text) : TakeWordCount(text), taken);
            QVERIFY2(message.isEmpty(), "taken");
        } catch (const EConvertError& e) {
            QCOMPARE(e.Message, message);
        }
    }
};

// Lengths, pages and texts need no window, so this main makes a core application only and the
// tests run without a display. The moc output follows because the Q_OBJECT class is declared in
// this source.
QTEST_GUILESS_MAIN(TestBookSize)
#include "tst_booksize.moc"
