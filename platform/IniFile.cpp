// The reader follows the rules of a Windows profile reader, as far as a configuration file
// written by hand can tell them apart:
//
// - The file is read on the first lookup, whole and once; later changes to it are not seen.
//   Only a regular file (symbolic links followed) is read. A missing file, a directory, a
//   device, pipe or socket, or a file that cannot be opened or read in full reads as an empty file,
//   so every lookup gives its default.
// - Encoding: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one the file
//   is UTF-8, and a file without a mark that is not valid UTF-8 is taken as Windows-1252 (a
//   legacy "ANSI" file), so that no byte turns into a replacement character.
// - Lines end at LF, CRLF or a lone CR.
// - Blanks are spaces and tabs. They are trimmed around section names, key names and values;
//   blanks inside a name or a value are kept.
// - A line whose first non-blank character is ";" is a comment. A ";" anywhere else is
//   ordinary text, so "Key=a;b" has the value "a;b". "#" starts no comment.
// - A line whose first non-blank character is "[" and that holds a "]" starts a section; its
//   name is the text between the "[" and the first "]", and whatever follows the "]" is
//   ignored. A "[" line without "]" is ignored.
// - Any other line is a key line: the key name is the text before its first "=", the value
//   the text after it. Lines without "=", and key lines before the first section, are ignored.
// - Section and key names are compared without regard to case (Unicode simple case folding).
//   Lookups take the names as given, untrimmed.
// - One pair of matching quotes, double or single, around the whole (trimmed) value is removed;
//   what lies inside them is kept as it stands, blanks included.
// - A value is cut to its first 2047 UTF-16 code units, after its quotes are removed.
// - The first of repeated keys in a section wins. Of repeated sections only the first counts:
//   the keys of a later section of the same name are not merged into it but ignored, since a
//   profile reader stops at the first section that matches.
// - A key present with an empty value gives the empty text, not the default.

#include "platform/IniFile.h"

#include "platform/ExtendedFloat.h"
#include "platform/StrToFloat.h"
#include "platform/StrToInt.h"
#include "platform/WholeFile.h"

#include <QStringDecoder>

#include <unordered_map>

namespace vopra {

namespace {

// The profile reader's buffer holds 2048 characters, one of them the terminating null.
constexpr qsizetype MaxValueLength = 2047;

// The code points of a name in simple case folding, one at a time. Folding each code point as
// it is compared keeps lookups free of allocations.
class TFoldedCodePoints {
public:
    explicit TFoldedCodePoints(QStringView text) : text_(text) {}

    bool Next(char32_t& code)
    {
        if (pos_ == text_.size())
            return false;
        code = text_[pos_++].unicode();
        if (code < 0x80) {
            if (code >= u'A' && code <= u'Z')
                code += u'a' - u'A';
            return true;
        }
        if (QChar::isHighSurrogate(code) && pos_ < text_.size() && text_[pos_].isLowSurrogate())
            code = QChar::surrogateToUcs4(char16_t(code), text_[pos_++].unicode());
        code = QChar::toCaseFolded(code);
        return true;
    }

private:
    QStringView text_;
    qsizetype pos_ = 0;
};

struct TFoldedHash {
    size_t operator()(QStringView name) const noexcept
    {
        // 64-bit FNV-1a over the folded code points.
        quint64 hash = 14695981039346656037ULL;
        TFoldedCodePoints codes(name);
        char32_t code = 0;
        while (codes.Next(code)) {
            hash ^= code;
            hash *= 1099511628211ULL;
        }
        return size_t(hash);
    }
};

struct TFoldedEqual {
    bool operator()(QStringView a, QStringView b) const noexcept
    {
        TFoldedCodePoints left(a);
        TFoldedCodePoints right(b);
        char32_t l = 0;
        char32_t r = 0;
        for (;;) {
            const bool moreLeft = left.Next(l);
            const bool moreRight = right.Next(r);
            if (moreLeft != moreRight)
                return false;
            if (!moreLeft)
                return true;
            if (l != r)
                return false;
        }
    }
};

// Names and values are views into the decoded text that the index keeps.
using TKeys = std::unordered_map<QStringView, QStringView, TFoldedHash, TFoldedEqual>;

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView TrimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QStringView Unquoted(QStringView value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.sliced(1, value.size() - 2);
    }
    return value;
}

QString DecodeWindows1252(const QByteArray& bytes)
{
    // 0x80..0x9F; the five unassigned bytes keep their C1 code points.
    static constexpr char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = (code >= 0x80 && code <= 0x9F) ? high[code - 0x80] : char16_t(code);
    }
    return text;
}

// How many bytes are decoded, and how many lines indexed, between two reports.
constexpr qsizetype DecodeStep = qsizetype(4) * 1024 * 1024;
constexpr int IndexStep = 8192;

// `bytes` through `decoder`, a step at a time, each reported to `progress`; an empty text for
// `stopAtError` once the decoder meets a byte it cannot decode.
QString DecodeInSteps(QStringDecoder& decoder, const QByteArray& bytes, bool stopAtError,
                      const TProgress& progress)
{
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    QChar* const begin = text.data();
    QChar* out = begin;
    for (qsizetype pos = 0; pos < bytes.size(); pos += DecodeStep) {
        out = decoder.appendToBuffer(
            out, QByteArrayView(bytes).sliced(pos, std::min(DecodeStep, bytes.size() - pos)));
        if (stopAtError && decoder.hasError())
            return {};
        ReportProgress(progress, std::min(pos + DecodeStep, bytes.size()), bytes.size());
    }
    text.truncate(out - begin);
    return text;
}

QString DecodeWindows1252InSteps(const QByteArray& bytes, const TProgress& progress)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype pos = 0; pos < bytes.size(); pos += DecodeStep) {
        text += DecodeWindows1252(bytes.sliced(pos, std::min(DecodeStep, bytes.size() - pos)));
        ReportProgress(progress, text.size(), bytes.size());
    }
    return text;
}

QString DecodeFile(const QByteArray& bytes, const TProgress& progress)
{
    const auto startsWith = [&bytes](std::initializer_list<unsigned char> mark) {
        if (bytes.size() < qsizetype(mark.size()))
            return false;
        qsizetype i = 0;
        for (const unsigned char m : mark)
            if (static_cast<unsigned char>(bytes[i++]) != m)
                return false;
        return true;
    };
    // A step at a time, so that a stop can be asked for between steps; a decoder keeps what a
    // step ends inside of for the next, and drops the initial byte-order mark itself.
    if (startsWith({0xFF, 0xFE}) || startsWith({0xFE, 0xFF})) {
        QStringDecoder utf16(startsWith({0xFF, 0xFE}) ? QStringConverter::Utf16LE
                                                      : QStringConverter::Utf16BE);
        return DecodeInSteps(utf16, bytes, false, progress);
    }
    const bool marked = startsWith({0xEF, 0xBB, 0xBF});
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = DecodeInSteps(utf8, bytes, !marked, progress);
    if (marked || !utf8.hasError())
        return text;
    return DecodeWindows1252InSteps(bytes, progress);
}

} // namespace

struct TIniFile::Index {
    // Never changed once parsed: every name and value in the maps points into it.
    QString Text;
    std::unordered_map<QStringView, TKeys, TFoldedHash, TFoldedEqual> Sections;

    void Parse(QString text, const TProgress& progress)
    {
        Text = std::move(text);
        const QStringView all(Text);
        TKeys* current = nullptr;
        qsizetype pos = 0;
        const qsizetype size = all.size();
        int lines = 0;
        while (pos < size) {
            qsizetype end = pos;
            while (end < size && all[end] != u'\n' && all[end] != u'\r')
                ++end;
            ParseLine(TrimBlanks(all.sliced(pos, end - pos)), current);
            pos = end + 1;
            if (progress && ++lines == IndexStep) {
                lines = 0;
                ReportProgress(progress, pos, size);
            }
        }
        ReportProgress(progress, size, size);
    }

private:
    void ParseLine(QStringView line, TKeys*& current)
    {
        if (line.isEmpty() || line.front() == u';')
            return;
        if (line.front() == u'[') {
            const qsizetype close = line.indexOf(u']');
            if (close < 0)
                return;
            const auto [section, added] = Sections.try_emplace(TrimBlanks(line.sliced(1, close - 1)));
            current = added ? &section->second : nullptr;
            return;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || current == nullptr)
            return;
        const QStringView value = Unquoted(TrimBlanks(line.sliced(equals + 1)));
        current->try_emplace(TrimBlanks(line.first(equals)),
                             value.first(std::min(value.size(), MaxValueLength)));
    }
};

TIniFile::TIniFile(QString fileName) : fileName_(std::move(fileName))
{}

TIniFile::TIniFile(QString fileName, QByteArray bytes)
    : fileName_(std::move(fileName)),
      bytes_(std::move(bytes))
{}

TIniFile::~TIniFile() = default;

void TIniFile::Load(const TProgress& progress)
{
    if (index_)
        return;
    if (!bytes_) {
        TWholeFile file = ReadWholeFile(fileName_);
        if (file.Failure != TFileFailure::None) {
            index_ = std::make_unique<Index>();
            return;
        }
        bytes_ = std::move(file.Bytes);
    }
    // The decoding is fast beside the indexing: a fifth of the bar.
    auto index = std::make_unique<Index>();
    index->Parse(DecodeFile(*bytes_, ProgressSpan(progress, 0, 1, 5)), ProgressSpan(progress, 1, 5, 5));
    index_ = std::move(index);
    bytes_.reset();
}

const TIniFile::Index& TIniFile::Loaded()
{
    Load({});
    return *index_;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& fallback)
{
    const Index& index = Loaded();
    const auto keys = index.Sections.find(QStringView(section));
    if (keys == index.Sections.end())
        return fallback;
    const auto value = keys->second.find(QStringView(key));
    if (value == keys->second.end())
        return fallback;
    return value->second.toString();
}

qint32 TIniFile::ReadInteger(const QString& section, const QString& key, qint32 fallback)
{
    return StrToIntDef(ReadString(section, key, QString()), fallback);
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double fallback,
                           const TFormatSettings& settings)
{
    const QString text = ReadString(section, key, QString());
    if (text.isEmpty())
        return fallback;
    long double value = 0;
    if (!TryStrToFloat(text, value, settings))
        return fallback;
    return StoreDouble(value);
}

bool TIniFile::SectionExists(const QString& section)
{
    return Loaded().Sections.contains(QStringView(section));
}

QList<QStringView> TIniFile::SectionNames()
{
    const Index& index = Loaded();
    QList<QStringView> names;
    names.reserve(qsizetype(index.Sections.size()));
    for (const auto& section : index.Sections)
        names.append(section.first);
    return names;
}

QList<QStringView> TIniFile::KeyNames(const QString& section)
{
    const Index& index = Loaded();
    QList<QStringView> names;
    const auto keys = index.Sections.find(QStringView(section));
    if (keys == index.Sections.end())
        return names;
    names.reserve(qsizetype(keys->second.size()));
    for (const auto& key : keys->second)
        names.append(key.first);
    return names;
}

} // namespace vopra
