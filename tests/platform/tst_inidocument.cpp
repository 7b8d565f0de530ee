// The text-keeping INI document: its bytes given back untouched, its edits byte for byte, values
// it refuses, saving, and the reader agreeing with it after any edits of any file.

#include "platform/Exceptions.h"
#include "platform/IniDocument.h"
#include "platform/IniFile.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>

using namespace vopra;
using namespace Qt::StringLiterals;

using TEdit = std::function<void(TIniDocument&)>;
// Lets an edit be a column of a test table, which Qt Test stores by its metatype. It specialises a
// Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TEdit)

namespace {

// Puts the byte order mark in front, which tells the two UTF-16 orders apart: "[S" in
// little-endian becomes FF FE 5B 00 53 00.
QByteArray Encoded(const QString& text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// A name as the reader compares it: each code point in simple case folding, an unpaired
// surrogate as it stands.
QString Folded(QStringView name)
{
    // Works on code points because letters beyond the first plane fold too: U+10400 becomes
    // U+10428, and neither of its surrogates would fold alone. The Kelvin sign U+212A becomes "k"
    // and U+1E9E becomes "ß", one character for one, so "Straße" does not equal "STRASSE".
    QString folded;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t code = name[i].unicode();
        // The bound is tested before the next unit is read, so a high surrogate at the end of the
        // name is taken by itself.
        if (QChar::isHighSurrogate(code) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        folded.append(QChar::fromUcs4(QChar::toCaseFolded(code)));
    }
    return folded;
}

// Every value of a file by its folded section and key names.
using TValues = std::map<std::pair<QString, QString>, QString>;

// What a document holds: its sections and their keys (folded, in the file's order) and values.
struct TContents {
    // Repeats the key names that Values holds, because the map sorts its entries and would lose
    // the file's order.
    QList<std::pair<QString, QStringList>> Sections;
    TValues Values;

    // Takes a name in any spelling and folds it, as the stored names are folded already; -1 means
    // that there is no such section.
    qsizetype IndexOf(const QString& section) const
    {
        for (qsizetype i = 0; i < Sections.size(); ++i)
            if (Sections[i].first == Folded(section))
                return i;
        return -1;
    }
    // Compares the order of sections and keys as well as the values, so an edit that puts a line
    // in the wrong place is noticed.
    bool operator==(const TContents&) const = default;
};

TContents ContentsOf(const TIniDocument& document)
{
    TContents contents;
    for (const QString& section : document.SectionNames()) {
        QStringList keys;
        for (const QString& key : document.KeyNames(section)) {
            keys << Folded(key);
            contents.Values[{Folded(section), Folded(key)}] =
                document.Value(section, key).value_or(u"<none>"_s);
        }
        contents.Sections.append({Folded(section), keys});
    }
    return contents;
}

// Makes bytes printable for failure messages: the bytes of "K=", C3 and a line feed come out as
// K=\xc3\n on one line.
QString Escaped(const QByteArray& bytes)
{
    QString text;
    for (const char byte : bytes) {
        // Plain char may be signed. Without the cast C3 would be a negative number and would print
        // as a long run of hexadecimal digits.
        const auto code = static_cast<unsigned char>(byte);
        if (code == '\n')
            text += u"\\n"_s;
        else if (code == '\r')
            text += u"\\r"_s;
        else if (code >= 0x20 && code < 0x7F)
            text += QChar(code);
        else
            text += u"\\x%1"_s.arg(code, 2, 16, QChar(u'0'));
    }
    return text;
}

// Where the reader, over the document's bytes, reads otherwise than the document: every section
// and key it lists, and every pair of `sections` and `keys` asked for, present or not.
QString Disagreement(const TIniDocument& document, const QStringList& sections, const QStringList& keys)
{
    // Reads from the document's current bytes, not from its names and values, so it sees what a
    // save would write.
    TIniFile reader(u"test.ini"_s, document.Bytes());
    // Holds a line break, which no value on a single line can contain, so it cannot be mistaken
    // for a value that was read.
    const QString absent = u"\n<absent>"_s;
    QStringList readerSections;
    TValues readerValues;
    for (const QStringView sectionView : reader.SectionNames()) {
        const QString section = sectionView.toString();
        readerSections << Folded(section);
        for (const QStringView key : reader.KeyNames(section))
            readerValues[{Folded(section), Folded(key)}] = reader.ReadString(section, key.toString(), absent);
    }
    const TContents contents = ContentsOf(document);
    QStringList documentSections;
    for (const auto& section : contents.Sections)
        documentSections << section.first;
    // Order is left out here; ContentsOf keeps it, and the random test compares it there.
    readerSections.sort();
    documentSections.sort();
    if (readerSections != documentSections)
        return u"the reader's sections are %1, the document's %2"_s.arg(readerSections.join(u'|'),
                                                                        documentSections.join(u'|'));
    if (readerValues != contents.Values)
        return u"the reader's keys or values are not the document's"_s;
    // The lists compared above show what both sides enumerate. Asking by name also covers other
    // spellings and names that are absent, which both sides have to deny.
    for (const QString& section : sections) {
        if (reader.SectionExists(section) != document.HasSection(section))
            return u"[%1] exists for one of them only"_s.arg(section);
        for (const QString& key : keys) {
            const QString read = reader.ReadString(section, key, absent);
            const std::optional<QString> value = document.Value(section, key);
            // The first part catches a key that one side finds and the other does not, the second
            // a key that both find with different values.
            if ((read == absent) != !value || (value && *value != read))
                return u"[%1] %2 reads \"%3\", the document says \"%4\""_s.arg(section, key, read,
                                                                               value.value_or(u"<none>"_s));
        }
    }
    // An empty string means agreement; callers print whatever else is returned as the reason of
    // the failure.
    return {};
}

// A file with what a hand-written catalogue holds: comments, blank lines, keys the program does
// not read, odd spacing, quotes, a line the reader ignores, a repeated key and a repeated section.
const QByteArray HandWritten = "; A catalogue written by hand\n"
                               "[General]\n"
                               "BookCount = 2\n"
                               "  Service=Test Print   \n"
                               "Unknown Key=kept ; as is\n"
                               "BookCount=9\n"
                               "\n"
                               "; The first format\n"
                               "[ Book0 ] ; paperback\n"
                               "Quality=Standard\n"
                               "PaperColor  =   Cream  \n"
                               "Notes=\"  spaced  \"\n"
                               "junk line\n"
                               "\n"
                               "; The second format\n"
                               "[Book1]\n"
                               "Quality=Premium\n"
                               "quality=shadowed\n"
                               "\n"
                               "[General]\n"
                               "Late=ignored\n";

// `from` with `before` replaced by `after`, which it must hold once.
QByteArray Replaced(const QByteArray& from, const QByteArray& before, const QByteArray& after)
{
    // A replacement that matched nothing, or two places, would make an expected text that tests
    // something else. That is a mistake in the table, so the whole run is stopped.
    if (from.count(before) != 1)
        qFatal("the fixture holds \"%s\" %lld times", before.constData(),
               static_cast<long long>(from.count(before)));
    QByteArray to = from;
    return to.replace(before, after);
}

// The random documents' names: each a few spellings that fold alike (the Kelvin sign and the
// capital sharp s among them, and a letter beyond the first plane), and a few the document
// refuses to write.
const QStringList SectionNames{u"General"_s, u"Book1"_s, u"Book2"_s,
                               u"Straße"_s,  u"Kilo"_s,  u"\U00010400x"_s};
const QStringList KeyNames{u"Quality"_s, u"BasePrice"_s, u"Kind"_s, u"Öl"_s, u"x"_s};
// Names that could not be read back from a header: the reader drops outer blanks, "]" ends the
// name and a line break ends the line.
const QStringList BadSectionNames{u" Book1"_s, u"a]b"_s, u"a\nb"_s};
// As the start of a key line these would read as a shorter key, a comment, a header, and a key
// without its last blank.
const QStringList BadKeyNames{u"a=b"_s, u";k"_s, u"[k"_s, u"k "_s};

// Changes the spelling but not the folded name. Each code point is left alone, put in upper or
// lower case, or, for k and ß, swapped for a rarer character that folds to the same letter; "Kilo"
// may come out as "kILo" or with a Kelvin sign in front.
QString Spelling(QRandomGenerator& random, const QString& name)
{
    // Taken as code points so that a letter made of two surrogates changes case as one.
    QList<uint> codes = name.toUcs4();
    for (uint& code : codes) {
        switch (random.bounded(4)) {
        case 1: code = QChar::toUpper(char32_t(code)); break;
        case 2: code = QChar::toLower(char32_t(code)); break;
        case 3:
            if (code == u'k' || code == u'K')
                code = 0x212A;
            else if (code == 0xDF)
                code = 0x1E9E;
            break;
        }
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.constData()), codes.size());
}

// The list must not be empty. The result refers into the list, so when the list is a temporary it
// has to be copied before the full expression ends, as Blanks does by returning a QString.
template <class T>
const T& Pick(QRandomGenerator& random, const QList<T>& list)
{
    return list[random.bounded(int(list.size()))];
}

QString Blanks(QRandomGenerator& random)
{
    // The empty string is listed twice, so two picks in five add no spacing.
    return Pick(random, QStringList{QString(), QString(), u" "_s, u"\t"_s, u" \t "_s});
}

// Half the time a section the document has, spelt anew.
QString RandomSection(QRandomGenerator& random, const TIniDocument& document)
{
    const QStringList present = document.SectionNames();
    if (!present.isEmpty() && random.bounded(2) == 0)
        return Spelling(random, Pick(random, present));
    // Reached for the other half and for a document without sections; one time in twelve it gives
    // a name that cannot be written. The good names may happen to be present as well.
    return random.bounded(12) == 0 ? Pick(random, BadSectionNames)
                                   : Spelling(random, Pick(random, SectionNames));
}

QString RandomKey(QRandomGenerator& random)
{
    // Does not look at the document. With five names to choose from, edits often meet a key that
    // is there already.
    return random.bounded(12) == 0 ? Pick(random, BadKeyNames) : Spelling(random, Pick(random, KeyNames));
}

// Values as a file may hold them, quotes and all.
const QStringList FileValues{
    u"v"_s,   QString(), u"a b"_s, u"\"q\""_s, u"'q'"_s, u"\" pad \""_s,      u"\""_s,
    u"a;b"_s, u"x=y"_s,  u"[z]"_s, u"Crème"_s, u"€5"_s,  QString(2100, u'a'), u"\"a' "_s};
// Values an edit may set, those the document refuses among them.
const QStringList EditValues{u"v2"_s,
                             QString(),
                             u" lead"_s,
                             u"trail "_s,
                             u"\"q\""_s,
                             u"'q'"_s,
                             u"\""_s,
                             u"\"\""_s,
                             u"a;b"_s,
                             u"="_s,
                             u"[Book1]"_s,
                             u";c"_s,
                             u"Crème"_s,
                             u"𝄞"_s,
                             u"\t"_s,
                             QString(2047, u'z'),
                             QString(2048, u'z'),
                             u"a\nb"_s,
                             u"a\rb"_s,
                             QString(QChar(0xD800))};

QString RandomLine(QRandomGenerator& random)
{
    // Of ten draws two give a header and five, the default, a key line; the remaining three give a
    // comment, a blank line and a malformed line.
    switch (random.bounded(10)) {
    case 0:
    case 1:
        // Text may follow the closing bracket, and "x]" adds a second bracket, so finding where
        // the name ends is tested too.
        return Blanks(random) + u'[' + Blanks(random) + Spelling(random, Pick(random, SectionNames))
               + Blanks(random) + u']'
               + Pick(random, QStringList{QString(), QString(), u" ; note"_s, u"x]"_s});
    case 7:
        // Some comments have the text of a header or of a key line, which has to stay without
        // effect behind the semicolon.
        return Blanks(random) + u';'
               + Pick(random, QStringList{QString(), u" a comment"_s, u"[Book1]"_s, u"K=v"_s});
    case 8: return Blanks(random);
    // An unclosed header, a line without an equals sign, one with no key before it, and one
    // beginning with a closing bracket.
    case 9: return Pick(random, QStringList{u"[Book1"_s, u"no equals"_s, u"= v"_s, u"]x=1"_s});
    default:
        return Blanks(random) + Spelling(random, Pick(random, KeyNames)) + Blanks(random) + u'='
               + Blanks(random) + Pick(random, FileValues) + Blanks(random);
    }
}

// A random file: its lines, each ending in LF, CRLF or CR but perhaps the last, in UTF-8 with or
// without a mark, UTF-16 or, where its text allows, Windows-1252.
QByteArray RandomFile(QRandomGenerator& random)
{
    QString text;
    // From 0 to 24 lines, so an empty file occurs too.
    const int lines = random.bounded(25);
    for (int line = 0; line < lines; ++line) {
        text += RandomLine(random);
        // The last line goes without its end one time in three, which an edit that appends has to
        // cope with.
        if (line + 1 < lines || random.bounded(3) != 0)
            text += Pick(random, QStringList{u"\n"_s, u"\r\n"_s, u"\r"_s});
    }
    // Draws 3 and 4 have no case and give plain UTF-8, as does draw 2 when the text does not fit.
    switch (random.bounded(5)) {
    case 0: return "\xEF\xBB\xBF" + text.toUtf8();
    case 1: return Encoded(text, random.bounded(2) ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    case 2:
        // Its characters in Latin-1, as Windows-1252 has them too.
        if (std::all_of(text.cbegin(), text.cend(), [](QChar c) {
                // Leaves out 0x80 to 0x9F, where Windows-1252 and Latin-1 differ. A text with "€",
                // U+20AC, fails the test as well and is written as UTF-8.
                return c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() < 0x100);
            }))
            return text.toLatin1();
        break;
    }
    return text.toUtf8();
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot's "_data" twin first to fill its table.
class TestIniDocument : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anUneditedDocumentGivesBackItsBytes_data();
    void anUneditedDocumentGivesBackItsBytes();
    void anEditRewritesOnlyWhatItChanges_data();
    void anEditRewritesOnlyWhatItChanges();
    void valuesReadBackAsGiven_data();
    void valuesReadBackAsGiven();
    void whatCannotBeWrittenIsRefused_data();
    void whatCannotBeWrittenIsRefused();
    void theReaderReadsWhatEveryEditSets();
    void savingWritesTheBytesAndReplacesAFileAtOnce();
    void aFailedSaveRaisesWithTheReasonAndWritesNothing_data();
    void aFailedSaveRaisesWithTheReasonAndWritesNothing();
};

void TestIniDocument::anUneditedDocumentGivesBackItsBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("hand-written") << HandWritten;
    QTest::newRow("no line end at the end") << QByteArray("[S]\nK=v");
    QTest::newRow("CRLF with a mark") << QByteArray("\xEF\xBB\xBF[S]\r\nK=v\r\n");
    // Mixes the three line ends so that they touch: a CR followed by LF is one end, while a CR
    // followed by another CR ends an empty line.
    QTest::newRow("lone CRs and mixed ends") << QByteArray("[S]\rK=v\r\n\r\r\n\nL=w\n\r");
    QTest::newRow("odd spacing") << QByteArray(" \t[ S ]  ; note\r\n  K \t=\t \"v\" \t\r\n\t\r\n");
    QTest::newRow("lines the reader ignores")
        << QByteArray("K=before any section\n[S\nno equals\n#K=1\n]x\n");
    QTest::newRow("repeated sections and keys") << QByteArray("[S]\nK=1\nk=2\n[T]\n[s]\nK=3\n");
    QTest::newRow("UTF-16 LE") << Encoded(u"[S]\r\nK=Crème 𝄞\r\n"_s, QStringConverter::Utf16LE);
    QTest::newRow("UTF-16 BE") << Encoded(u"[S]\nK=Crème\n"_s, QStringConverter::Utf16BE);
    // E8 followed by "m" is not valid UTF-8, and 80 is the euro sign in Windows-1252, as the table
    // of edits shows.
    QTest::newRow("Windows-1252") << QByteArray("[S]\nK=Cr\xE8me \x80\n");
    // The mark announces UTF-8 but FF and FE cannot occur in it, so the original bytes come back
    // only if they are kept and not encoded anew.
    QTest::newRow("bad UTF-8 after a mark") << QByteArray("\xEF\xBB\xBF[S]\nK=\xFF\xFE\n");
    // C3 begins a character of two bytes and the file ends before the second.
    QTest::newRow("a cut sequence at the end") << QByteArray("[S]\nK=ab\xC3");
}

void TestIniDocument::anUneditedDocumentGivesBackItsBytes()
{
    QFETCH(QByteArray, bytes);
    const TIniDocument document(bytes);
    QVERIFY(!document.IsModified());
    QCOMPARE(document.Bytes(), bytes);
    // Asks for the section in both cases, and for names that many of the rows do not have.
    const QString disagreement = Disagreement(document, {u"S"_s, u"s"_s, u"General"_s}, {u"K"_s, u"L"_s});
    QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
}

void TestIniDocument::anEditRewritesOnlyWhatItChanges_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TEdit>("edit");
    QTest::addColumn<QByteArray>("expected");

    // Section and key are given in another case than the file's; the file's spelling and the
    // blanks around the value stay.
    QTest::newRow("a value, its spacing kept")
        << HandWritten << TEdit([](TIniDocument& d) { d.SetValue(u"book0"_s, u"papercolor"_s, u"White"_s); })
        << Replaced(HandWritten, "PaperColor  =   Cream  \n", "PaperColor  =   White  \n");
    // The reader drops blanks around a value, so one that begins or ends with a blank is written
    // in quotes.
    QTest::newRow("a value with blanks, quoted")
        << HandWritten << TEdit([](TIniDocument& d) { d.SetValue(u"Book0"_s, u"Quality"_s, u" Gold "_s); })
        << Replaced(HandWritten, "Quality=Standard\n", "Quality=\" Gold \"\n");
    // The reader takes the quotes off, so the value is already the one given. Nothing is rewritten
    // and the document does not count as modified.
    QTest::newRow("the value it has, its quotes kept")
        << HandWritten << TEdit([](TIniDocument& d) { d.SetValue(u"Book0"_s, u"Notes"_s, u"  spaced  "_s); })
        << HandWritten;
    // The new line goes after Notes, the last key line, and so before the junk line and the blank
    // line that still belong to the section.
    QTest::newRow("a key after the section's last key line")
        << HandWritten << TEdit([](TIniDocument& d) { d.SetValue(u"Book0"_s, u"Style"_s, u"Hardcover"_s); })
        << Replaced(HandWritten, "  spaced  \"\n", "  spaced  \"\nStyle=Hardcover\n");
    // The key joins the first [General], the one that counts; in the repeat at the end of the file
    // it would not be read.
    QTest::newRow("a key before the next section's comment") << HandWritten << TEdit([](TIniDocument& d) {
        d.SetValue(u"general"_s, u"PriceDate"_s, u"2026-12-01"_s);
    }) << Replaced(HandWritten, "BookCount=9\n", "BookCount=9\nPriceDate=2026-12-01\n");
    QTest::newRow("a section at the end")
        << HandWritten << TEdit([](TIniDocument& d) { d.SetValue(u"Book2"_s, u"Quality"_s, u"New"_s); })
        << HandWritten + "\n[Book2]\nQuality=New\n";
    // Both lines have to go: with just the first one removed, the value 9, shadowed until then,
    // would come into force.
    QTest::newRow("a key removed with its repeat")
        << HandWritten << TEdit([](TIniDocument& d) { QVERIFY(d.RemoveKey(u"General"_s, u"bookcount"_s)); })
        << Replaced(Replaced(HandWritten, "BookCount = 2\n", ""), "BookCount=9\n", "");
    // The comment directly above the header, the junk line and the blank line after the section go
    // with it, so the next comment moves up to where the first one stood.
    QTest::newRow("a section removed with its comment")
        << HandWritten << TEdit([](TIniDocument& d) { QVERIFY(d.RemoveSection(u"BOOK0"_s)); })
        << Replaced(HandWritten,
                    "; The first format\n[ Book0 ] ; paperback\nQuality=Standard\nPaperColor  =   Cream  \n"
                    "Notes=\"  spaced  \"\njunk line\n\n",
                    "");
    // Both headers change. If the repeat kept its name it would become a section of its own, and
    // its key Late would begin to be read.
    QTest::newRow("a section renamed, its repeat too")
        << HandWritten << TEdit([](TIniDocument& d) { QVERIFY(d.RenameSection(u"General"_s, u"Terms"_s)); })
        << QByteArray(HandWritten).replace("[General]", "[Terms]");
    QTest::newRow("a section renamed inside its blanks")
        << HandWritten << TEdit([](TIniDocument& d) { QVERIFY(d.RenameSection(u"book0"_s, u"Book5"_s)); })
        << Replaced(HandWritten, "[ Book0 ] ; paperback", "[ Book5 ] ; paperback");
    // A format duplicated after the first: the second's comment stays above it.
    QTest::newRow("a format placed after another")
        << HandWritten << TEdit([](TIniDocument& d) {
               QVERIFY(d.AddSection(u"Book9"_s, u"Book0"_s));
               d.SetValue(u"Book9"_s, u"Quality"_s, u"Standard"_s);
               d.SetValue(u"Book9"_s, u"PaperColor"_s, u"Cream"_s);
           })
        << Replaced(HandWritten, "junk line\n\n",
                    "junk line\n\n[Book9]\nQuality=Standard\nPaperColor=Cream\n\n");
    // Without a section after it, the blank line that set it apart would be left dangling at the
    // end of the file.
    QTest::newRow("the last section removed, and the blank line before it")
        << QByteArray("[A]\nK=1\n\n; about B\n[B]\nX=2\n")
        << TEdit([](TIniDocument& d) { QVERIFY(d.RemoveSection(u"B"_s)); }) << QByteArray("[A]\nK=1\n");
    // The comment above [C] describes C although it stands among B's lines, so the removal stops
    // before it.
    QTest::newRow("a section removed, the next one's comment kept")
        << QByteArray("[A]\n; about B\n[B]\nX=2\n; about C\n[C]\n")
        << TEdit([](TIniDocument& d) { QVERIFY(d.RemoveSection(u"B"_s)); })
        << QByteArray("[A]\n; about C\n[C]\n");
    QTest::newRow("a key into a section of a header alone")
        << QByteArray("[S]\n\n[T]\n") << TEdit([](TIniDocument& d) { d.SetValue(u"S"_s, u"K"_s, u"v"_s); })
        << QByteArray("[S]\nK=v\n\n[T]\n");
    // New lines copy the file's CRLF. K=1 gains an end because a line now follows it, and the last
    // line is again left without one.
    QTest::newRow("CRLF, no line end at the end") << QByteArray("[S]\r\nK=1") << TEdit([](TIniDocument& d) {
        d.SetValue(u"S"_s, u"L"_s, u"2"_s);
        d.SetValue(u"T"_s, u"M"_s, u"3"_s);
    }) << QByteArray("[S]\r\nK=1\r\nL=2\r\n\r\n[T]\r\nM=3");
    // The CRs in place are kept, but a lone CR is not copied as the end of a new line.
    QTest::newRow("a first line ending in CR, LF added")
        << QByteArray("[S]\rK=1\r") << TEdit([](TIniDocument& d) { d.SetValue(u"S"_s, u"L"_s, u"2"_s); })
        << QByteArray("[S]\rK=1\rL=2\n");
    // A blank line goes before a section only when there is something above it, so the first one
    // starts at the top.
    QTest::newRow("a new catalogue") << QByteArray() << TEdit([](TIniDocument& d) {
        d.SetValue(u"General"_s, u"BookCount"_s, u"1"_s);
        d.SetValue(u"Book0"_s, u"Quality"_s, u"Standard"_s);
    }) << QByteArray("[General]\nBookCount=1\n\n[Book0]\nQuality=Standard\n");
    QTest::newRow("the UTF-8 mark kept") << QByteArray("\xEF\xBB\xBF[S]\nK=1\n")
                                         << TEdit([](TIniDocument& d) { d.SetValue(u"S"_s, u"K"_s, u"2"_s); })
                                         << QByteArray("\xEF\xBB\xBF[S]\nK=2\n");
    // An edited document is written as UTF-8, here without a mark, while its line ends stay CRLF.
    QTest::newRow("UTF-16 written as UTF-8")
        << Encoded(u"[S]\r\nK=Crème\r\n"_s, QStringConverter::Utf16LE)
        << TEdit([](TIniDocument& d) { d.SetValue(u"S"_s, u"K"_s, u"Brûlé"_s); })
        << u"[S]\r\nK=Brûlé\r\n"_s.toUtf8();
    // The line of L was not edited, yet its euro sign changes from the one byte 80 to three,
    // because a file has a single encoding.
    QTest::newRow("Windows-1252 written as UTF-8")
        << QByteArray("[S]\nK=Cr\xE8me\nL=\x80\n")
        << TEdit([](TIniDocument& d) { d.SetValue(u"S"_s, u"K"_s, u"x"_s); })
        << u"[S]\nK=x\nL=€\n"_s.toUtf8();
    // U+D800 by itself has no form in UTF-8, so the replacement character takes its place even
    // though the edit was to another key.
    QTest::newRow("an unpaired surrogate of UTF-16 written as U+FFFD")
        << Encoded(u"[S]\nK=a"_s + QChar(0xD800) + u"\nL=1\n"_s, QStringConverter::Utf16LE)
        << TEdit([](TIniDocument& d) { d.SetValue(u"S"_s, u"L"_s, u"2"_s); })
        << u"[S]\nK=a\uFFFD\nL=2\n"_s.toUtf8();
    QTest::newRow("an unpaired surrogate kept by edits that fail")
        << Encoded(u"[S]\nK=a"_s + QChar(0xD800) + u"\n"_s, QStringConverter::Utf16LE)
        << TEdit([](TIniDocument& d) {
               QVERIFY(!d.RemoveKey(u"S"_s, u"L"_s));
               // The value is refused before anything is converted, so the UTF-16 bytes, mark and
               // surrogate included, stay as they were.
               QVERIFY_THROWS_EXCEPTION(EConvertError, d.SetValue(u"S"_s, u"K"_s, u"a\nb"_s));
           })
        << Encoded(u"[S]\nK=a"_s + QChar(0xD800) + u"\n"_s, QStringConverter::Utf16LE);
    // The reader takes the first U+FEFF for a mark, and the second for text.
    QTest::newRow("a text beginning with U+FEFF, a mark before it")
        << Encoded(u"\uFEFF[S]\nK=1\n"_s, QStringConverter::Utf16BE)
        << TEdit([](TIniDocument& d) { d.SetValue(u"S"_s, u"K"_s, u"2"_s); })
        << "\xEF\xBB\xBF" + u"\uFEFF[S]\nK=1\n\n[S]\nK=2\n"_s.toUtf8();
}

void TestIniDocument::anEditRewritesOnlyWhatItChanges()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TEdit, edit);
    QFETCH(QByteArray, expected);
    TIniDocument document(bytes);
    edit(document);
    // A failed QVERIFY inside an edit returns from that lambda alone, so the failure has to be
    // looked for here before going on.
    if (QTest::currentTestFailed())
        return;
    // Compared in escaped form so that a failure shows line ends and bytes beyond ASCII.
    QCOMPARE(Escaped(document.Bytes()), Escaped(expected));
    // A row whose expected bytes equal its input thereby also demands that the document does not
    // call itself modified.
    QCOMPARE(document.IsModified(), expected != bytes);
    const QString disagreement = Disagreement(document, {u"General"_s, u"Book0"_s, u"Book9"_s, u"S"_s},
                                              {u"Quality"_s, u"K"_s, u"L"_s});
    QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
}

void TestIniDocument::valuesReadBackAsGiven_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("plain") << u"plain"_s << QByteArray("K=plain");
    QTest::newRow("empty") << QString() << QByteArray("K=");
    QTest::newRow("blank") << u" "_s << QByteArray("K=\" \"");
    QTest::newRow("leading blank") << u" lead"_s << QByteArray("K=\" lead\"");
    QTest::newRow("trailing tab") << u"trail\t"_s << QByteArray("K=\"trail\t\"");
    // A value that itself stands in quotes gets one more pair. The reader takes off a single pair,
    // which leaves the value's own quotes in place.
    QTest::newRow("in double quotes") << u"\"q\""_s << QByteArray("K=\"\"q\"\"");
    QTest::newRow("in single quotes") << u"'q'"_s << QByteArray("K=\"'q'\"");
    QTest::newRow("two quotes") << u"\"\""_s << QByteArray("K=\"\"\"\"");
    // One quote makes no pair, so there is nothing for the reader to take off and the value is
    // written bare; the same holds for two different quotes.
    QTest::newRow("a lone quote") << u"\""_s << QByteArray("K=\"");
    QTest::newRow("quotes that do not match") << u"\"q'"_s << QByteArray("K=\"q'");
    QTest::newRow("semicolon, equals sign, brackets") << u";a=[b]"_s << QByteArray("K=;a=[b]");
    QTest::newRow("beyond the first plane") << u"𝄞"_s << u"K=𝄞"_s.toUtf8();
    QTest::newRow("2047 units") << QString(2047, u'z') << "K=" + QByteArray(2047, 'z');
    // One blank and 2046 letters make 2047 units, the longest value accepted. The two added quotes
    // bring the written text to 2049, so the limit counts the value and not its quotes.
    QTest::newRow("2047 units, quoted")
        << u' ' + QString(2046, u'z') << "K=\" " + QByteArray(2046, 'z') + '"';
}

// Set in place of a value and as a new key, each reads back as given.
void TestIniDocument::valuesReadBackAsGiven()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, line);
    TIniDocument document(QByteArray("[S]\nK=old\n"));
    document.SetValue(u"S"_s, u"K"_s, value);
    document.SetValue(u"S"_s, u"New"_s, value);
    // The table gives the line for K. The line for the new key differs in its name alone, as none
    // of the values contains "K=".
    const QByteArray newLine = QByteArray(line).replace("K=", "New=");
    QCOMPARE(document.Bytes(), "[S]\n" + line + '\n' + newLine + '\n');
    TIniFile reader(u"test.ini"_s, document.Bytes());
    QCOMPARE(reader.ReadString(u"S"_s, u"K"_s, u"<absent>"_s), value);
    QCOMPARE(reader.ReadString(u"S"_s, u"New"_s, u"<absent>"_s), value);
    // The document has to give back the value as well, not the quoted text it put in the file.
    QCOMPARE(document.Value(u"S"_s, u"K"_s), value);
}

void TestIniDocument::whatCannotBeWrittenIsRefused_data()
{
    QTest::addColumn<TEdit>("edit");
    QTest::addColumn<QString>("message");
    const auto set = [](const QString& section, const QString& key, const QString& value) {
        // Captures by value, because the edit runs after this function has returned and its
        // arguments are gone.
        return TEdit([=](TIniDocument& d) { d.SetValue(section, key, value); });
    };
    QTest::newRow("LF") << set(u"Book0"_s, u"Quality"_s, u"a\nb"_s)
                        << u"The value of Quality in [Book0] cannot be saved: it holds a line break."_s;
    // Style is not in Book0, so this takes the path that adds a line, where the value has to be
    // checked just as when one is replaced.
    QTest::newRow("CR, in a new key")
        << set(u"Book0"_s, u"Style"_s, u"a\r"_s)
        << u"The value of Style in [Book0] cannot be saved: it holds a line break."_s;
    // One unit more than the longest value that valuesReadBackAsGiven accepts.
    QTest::newRow("2048 units")
        << set(u"Book0"_s, u"Quality"_s, QString(2048, u'a'))
        << u"The value of Quality in [Book0] cannot be saved: it is longer than 2047 characters."_s;
    // U+DC01 is the second half of a pair and follows a plain letter, so it forms no character.
    QTest::newRow("an unpaired surrogate")
        << set(u"Book0"_s, u"Quality"_s, u"a"_s + QChar(0xDC01))
        << u"The value of Quality in [Book0] cannot be saved: it holds an incomplete character (U+DC01)."_s;
    // Written out it would be "[a]b]", which ends at the first bracket and reads as section a.
    QTest::newRow("a new section with ]")
        << set(u"a]b"_s, u"K"_s, u"v"_s) << u"A section cannot be saved under its name: it holds \"]\"."_s;
    QTest::newRow("a new section with a blank first")
        << set(u" Book0"_s, u"K"_s, u"v"_s)
        << u"A section cannot be saved under its name: it begins or ends with a blank."_s;
    // The line would be "a=b=v" and would read as key a with the value "b=v".
    QTest::newRow("a new key with =")
        << set(u"Book0"_s, u"a=b"_s, u"v"_s)
        << u"A key in [Book0] cannot be saved under its name: it holds \"=\"."_s;
    QTest::newRow("a new key as a comment")
        << set(u"Book0"_s, u";k"_s, u"v"_s)
        << u"A key in [Book0] cannot be saved under its name: it begins with \";\"."_s;
    QTest::newRow("a new key as a header")
        << set(u"Book0"_s, u"[k]"_s, u"v"_s)
        << u"A key in [Book0] cannot be saved under its name: it begins with \"[\"."_s;
    QTest::newRow("a new key with a blank last")
        << set(u"Book0"_s, u"k\t"_s, u"v"_s)
        << u"A key in [Book0] cannot be saved under its name: it begins or ends with a blank."_s;
    QTest::newRow("a section renamed with a line break")
        << TEdit([](TIniDocument& d) { d.RenameSection(u"Book0"_s, u"a\nb"_s); })
        << u"A section cannot be saved under its new name: it holds a line break."_s;
    QTest::newRow("a section added with ]")
        << TEdit([](TIniDocument& d) { d.AddSection(u"x]"_s, u"Book0"_s); })
        << u"A section cannot be saved under its name: it holds \"]\"."_s;
}

void TestIniDocument::whatCannotBeWrittenIsRefused()
{
    QFETCH(TEdit, edit);
    QFETCH(QString, message);
    TIniDocument document(HandWritten);
    try {
        edit(document);
        // Reached when the edit raised nothing. An exception of another type is not caught below
        // and fails the test too.
        QFAIL("written");
    } catch (const EConvertError& e) {
        QCOMPARE(e.Message, message);
    }
    // A refusal leaves no trace: where the section or key was new, no header or half-made line may
    // remain.
    QVERIFY(!document.IsModified());
    QCOMPARE(document.Bytes(), HandWritten);
}

// Random files edited at random: after every edit the reader reads from the bytes what the
// document says, the edit did what it says, and nothing else changed.
void TestIniDocument::theReaderReadsWhatEveryEditSets()
{
    // The variable moves the start of the range. A run still goes through 300 seeds, but the one
    // that failed comes first.
    const quint32 first = qEnvironmentVariableIsSet("VOPRA_INIDOC_SEED")
                              ? quint32(qEnvironmentVariableIntValue("VOPRA_INIDOC_SEED"))
                              : 20261231u;
    QStringList sections;
    // The upper case of a QString turns "ß" into "SS", so "STRASSE" folds to another name than
    // "Straße" and both sides have to say that it is absent.
    for (const QString& name : SectionNames)
        sections << name << name.toUpper() << name.toLower();
    sections << u"K\u212Alo"_s << u"STRAẞE"_s << BadSectionNames;
    QStringList keys;
    for (const QString& name : KeyNames)
        keys << name << name.toUpper() << name.toLower();
    keys << u"\u212Aind"_s << BadKeyNames;

    for (quint32 seed = first; seed < first + 300; ++seed) {
        // A generator for each seed lets one file and its edits be repeated without the seeds
        // before it.
        QRandomGenerator random(seed);
        const QByteArray bytes = RandomFile(random);
        TIniDocument document(bytes);
        // Refers to the document itself, so the message shows the bytes as they are at the moment
        // of the failure, next to those it began with.
        const auto context = [&](const QString& what) {
            return u"seed %1 (VOPRA_INIDOC_SEED=%1 repeats it), file \"%2\": %3; now \"%4\""_s.arg(
                QString::number(seed), Escaped(bytes), what, Escaped(document.Bytes()));
        };
        QVERIFY2(document.Bytes() == bytes, qPrintable(context(u"not given back"_s)));
        QString disagreement = Disagreement(document, sections, keys);
        QVERIFY2(disagreement.isEmpty(), qPrintable(context(disagreement)));

        QStringList edits;
        for (int step = 0; step < 8; ++step) {
            const TContents before = ContentsOf(document);
            const QByteArray beforeBytes = document.Bytes();
            // A simple model of the edit: it starts as a copy of the contents, is changed as the
            // edit promises, and is compared with the document at the end of the step.
            TContents expected = before;
            const QString section = RandomSection(random, document);
            const QString key = RandomKey(random);
            // An index into the contents before the edit. It fits the expected copy too, until
            // that copy has sections inserted or removed.
            const qsizetype at = before.IndexOf(section);
            bool refused = false;
            bool done = false;
            try {
                switch (random.bounded(6)) {
                case 0:
                case 1: {
                    const QString value = Pick(random, EditValues);
                    // Keeps the steps so far for the message; ten characters are enough to
                    // recognise a value of two thousand.
                    edits << u"SetValue(%1, %2, %3)"_s.arg(section, key, value.left(10));
                    document.SetValue(section, key, value);
                    if (at < 0)
                        expected.Sections.append({Folded(section), {}});
                    // Looked up after a missing section has been appended, since appending may
                    // move the list's elements and would leave an earlier reference dangling.
                    QStringList& keyNames = expected.Sections[expected.IndexOf(section)].second;
                    // A new key goes last, while one that exists keeps its place and its position
                    // in the order.
                    if (!keyNames.contains(Folded(key)))
                        keyNames << Folded(key);
                    expected.Values[{Folded(section), Folded(key)}] = value;
                    break;
                }
                case 2:
                    edits << u"RemoveKey(%1, %2)"_s.arg(section, key);
                    done = document.RemoveKey(section, key);
                    QVERIFY2(done == expected.Values.contains({Folded(section), Folded(key)}),
                             qPrintable(context(edits.join(u", "))));
                    if (done) {
                        // The index is valid here, because a removed key implies that its section
                        // was present.
                        expected.Sections[at].second.removeOne(Folded(key));
                        expected.Values.erase({Folded(section), Folded(key)});
                    }
                    break;
                case 3:
                    edits << u"RemoveSection(%1)"_s.arg(section);
                    done = document.RemoveSection(section);
                    QVERIFY2(done == (at >= 0), qPrintable(context(edits.join(u", "))));
                    if (done) {
                        // The values go first, as the key names needed to find them are lost with
                        // the section.
                        for (const QString& name : expected.Sections[at].second)
                            expected.Values.erase({Folded(section), name});
                        expected.Sections.removeAt(at);
                    }
                    break;
                case 4: {
                    const QString to = RandomSection(random, document);
                    edits << u"RenameSection(%1, %2)"_s.arg(section, to);
                    done = document.RenameSection(section, to);
                    const qsizetype other = before.IndexOf(to);
                    // Renaming fails when the section is missing or when the new name belongs to
                    // another one. A new spelling of its own name is allowed: for "Book1" to
                    // "BOOK1", other equals at.
                    QVERIFY2(done == (at >= 0 && (other < 0 || other == at)),
                             qPrintable(context(edits.join(u", "))));
                    if (done) {
                        expected.Sections[at].first = Folded(to);
                        for (const QString& name : expected.Sections[at].second) {
                            // Copied and erased before it is stored again. When both names fold
                            // alike the entry is the same one, and erasing it last would lose the
                            // value.
                            const QString value = expected.Values[{Folded(section), name}];
                            expected.Values.erase({Folded(section), name});
                            expected.Values[{Folded(to), name}] = value;
                        }
                        // The model compares folded names and would not notice a wrong case, so
                        // the exact spelling is checked apart.
                        QVERIFY2(document.SectionNames().contains(to),
                                 qPrintable(context(u"not spelt as asked"_s)));
                    }
                    break;
                }
                case 5: {
                    const std::optional<QString> after =
                        random.bounded(3) == 0 ? std::nullopt
                                               : std::optional<QString>(RandomSection(random, document));
                    edits << u"AddSection(%1, %2)"_s.arg(section, after.value_or(u"none"_s));
                    done = document.AddSection(section, after);
                    // Without a section to follow, the new one goes after the last. In an empty
                    // document that gives -1, and the insertion below lands at 0.
                    const qsizetype place = after ? before.IndexOf(*after) : before.Sections.size() - 1;
                    // Adding fails when the section exists already or when the one to follow does
                    // not.
                    QVERIFY2(done == (at < 0 && (!after || place >= 0)),
                             qPrintable(context(edits.join(u", "))));
                    if (done)
                        expected.Sections.insert(place + 1, {Folded(section), {}});
                    break;
                }
                }
            } catch (const EConvertError&) {
                // Accepted here without asking whether the refusal was due;
                // whatCannotBeWrittenIsRefused tests which edits are refused.
                refused = true;
            }
            if (refused) {
                QVERIFY2(document.Bytes() == beforeBytes,
                         qPrintable(context(edits.join(u", ") + u" refused"_s)));
                // The edit may have thrown before or after the model was touched, so the model
                // goes back to the contents before the step.
                expected = before;
            }
            // Checks the bytes against the document and then the document against the model.
            // Either one alone would miss an edit that is wrong in the same way on both of its
            // sides.
            disagreement = Disagreement(document, sections, keys);
            QVERIFY2(disagreement.isEmpty(), qPrintable(context(edits.join(u", ") + u": "_s + disagreement)));
            QVERIFY2(ContentsOf(document) == expected,
                     qPrintable(context(edits.join(u", ") + u": not as expected"_s)));
        }
    }
}

void TestIniDocument::savingWritesTheBytesAndReplacesAFileAtOnce()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"catalogue.ini"_s);
    TIniDocument created;
    created.SetValue(u"General"_s, u"BookCount"_s, u"0"_s);
    SaveIniDocument(path, created);
    // Opened before the second save and kept open across it, to see whether that save writes into
    // this file or puts another in its place.
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("[General]\nBookCount=0\n"));

    // The old file is replaced whole, not rewritten: what had it open still reads it as it was.
    TIniDocument edited(QByteArray("[General]\nBookCount=0\n"));
    edited.SetValue(u"General"_s, u"BookCount"_s, u"1"_s);
    SaveIniDocument(path, edited);
    // The first readAll left the position at the end, so without this the second would return
    // nothing.
    QVERIFY(old.seek(0));
    QCOMPARE(old.readAll(), QByteArray("[General]\nBookCount=0\n"));
    // Opened by path, it reaches the new file, while the older handle still reads the replaced
    // one.
    QFile now(path);
    QVERIFY(now.open(QIODevice::ReadOnly));
    QCOMPARE(now.readAll(), QByteArray("[General]\nBookCount=1\n"));
    // Hidden entries are listed too, so a temporary file left over by a save would be found.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"catalogue.ini"_s});
}

void TestIniDocument::aFailedSaveRaisesWithTheReasonAndWritesNothing_data()
{
    // The column error is the reason expected from the failed save, and refusal the sentence
    // SaveRefusal gives beforehand. A %1 in the first stands for the file's path, in the second
    // for the folder's.
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("refusal");
    // The folder is made read-only around the test, for root too (tests/read-only-folder.sh).
    const QString readOnly = QStringLiteral(VOPRA_READ_ONLY_FOLDER);
    QTest::newRow("a missing folder")
        << false << u"missing/catalogue.ini"_s << qt_error_string(ENOENT)
        << u"You may not write a new file in %1/missing: No such file or directory."_s;
    // The parent in this path is the ordinary file that the test creates in its scratch folder.
    QTest::newRow("a file for a folder") << false << u"file/catalogue.ini"_s << qt_error_string(ENOTDIR)
                                         << u"You may not write a new file in %1/file: Not a directory."_s;
    QTest::newRow("a folder no one may write")
        << true << u"catalogue.ini"_s << u"Existing file %1 is not writable"_s
        << u"You may not write %1/catalogue.ini: Read-only file system."_s;
    // QSaveFile needs a new file beside the one it replaces: it is the folder that refuses.
    QTest::newRow("a file that may be written in a folder that may not")
        << true << u"writable.ini"_s << qt_error_string(EROFS)
        << u"You may not write a new file in %1: Read-only file system."_s;
}

void TestIniDocument::aFailedSaveRaisesWithTheReasonAndWritesNothing()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, name);
    QFETCH(QString, error);
    QFETCH(QString, refusal);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // Serves the row that uses a file as a folder; it also gives the scratch folder an entry whose
    // contents can be compared.
    QFile file(scratch.filePath(u"file"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QDir folder(readOnly ? QStringLiteral(VOPRA_READ_ONLY_FOLDER) : scratch.path());
    // Takes a picture of the folder: the path of each entry below it with its contents, hidden
    // ones included. A directory cannot be read and is listed by its path alone.
    const auto entries = [&folder] {
        QStringList found;
        QDirIterator it(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            QFile content(entry);
            found << entry + u' '
                         + QString::fromUtf8(content.open(QIODevice::ReadOnly) ? content.readAll() : "");
        }
        // The iterator promises no order, so two pictures are comparable only once sorted.
        found.sort();
        return found;
    };
    const QStringList before = entries();

    const QString path = folder.filePath(name);
    // Asked before the save is tried. The picture compared at the end therefore also shows that
    // the question itself left no trial file behind.
    QCOMPARE(SaveRefusal(path), refusal.arg(folder.path()));
    TIniDocument document;
    document.SetValue(u"General"_s, u"BookCount"_s, u"0"_s);
    try {
        SaveIniDocument(path, document);
        QFAIL("saved");
    } catch (const EOSError& e) {
        // For the missing folder this reads "Could not write", the path, a colon and the system's
        // text for ENOENT, so the cause reaches the user and not just the failure.
        QCOMPARE(e.Message, u"Could not write %1: %2"_s.arg(path, error.arg(path)));
    }
    QCOMPARE(entries(), before);
}

// Nothing here needs a window, so a core application is enough and the tests run without a
// display.
QTEST_GUILESS_MAIN(TestIniDocument)
#include "tst_inidocument.moc"
