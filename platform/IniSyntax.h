#pragma once
// The pieces of the INI rules (written down in IniFile.cpp) that the reader (TIniFile) and the
// text-keeping document (TIniDocument) both use, so that the two never read a file apart: the
// decoding, the blanks, what a line is, the quotes and length of a value, and names compared by
// simple case folding. For platform/'s own use.

#include "platform/Progress.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstddef>

namespace vopra::IniSyntax {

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

inline bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

inline QStringView TrimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Whether `value` is wrapped whole in one pair of matching quotes, double or single.
inline bool IsQuoted(QStringView value)
{
    if (value.size() < 2)
        return false;
    const QChar first = value.front();
    return (first == u'"' || first == u'\'') && value.back() == first;
}

// What the reader gives for a key line's value text (its blanks trimmed): one pair of quotes
// removed, then cut to its first MaxValueLength code units.
inline QStringView ReadValue(QStringView text)
{
    if (IsQuoted(text))
        text = text.sliced(1, text.size() - 2);
    return text.first(std::min(text.size(), MaxValueLength));
}

enum class TLineKind {
    Ignored, // empty, blank, a comment, a "[" without "]", or no "=": the reader passes over it
    Section, // a section header
    Key,     // a key line, read where it stands in a section that counts
};

struct TLine {
    TLineKind Kind = TLineKind::Ignored;
    // The section's or key's name, its blanks trimmed.
    QStringView Name;
    // A key line's value text, its blanks trimmed and its quotes kept: a view into the line,
    // so that its place in the line is known too.
    QStringView Value;
};

// What one line (the text between two line ends) is to the reader.
inline TLine ParseLine(QStringView text)
{
    const QStringView line = TrimBlanks(text);
    if (line.isEmpty() || line.front() == u';')
        return {};
    if (line.front() == u'[') {
        const qsizetype close = line.indexOf(u']');
        if (close < 0)
            return {};
        return {TLineKind::Section, TrimBlanks(line.sliced(1, close - 1)), {}};
    }
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return {};
    return {TLineKind::Key, TrimBlanks(line.first(equals)), TrimBlanks(line.sliced(equals + 1))};
}

// The text of a file's bytes: by a byte-order mark UTF-8, UTF-16 LE or UTF-16 BE (the mark
// dropped); without one UTF-8, or Windows-1252 where the bytes are no valid UTF-8. Each step of
// the decoding is reported to `progress`, which may stop it (EAbort).
QString DecodeFile(const QByteArray& bytes, const TProgress& progress);

} // namespace vopra::IniSyntax
