#include "platform/IniSyntax.h"

#include <QStringDecoder>

#include <initializer_list>

namespace vopra::IniSyntax {

namespace {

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

// How many bytes are decoded between two reports.
constexpr qsizetype DecodeStep = qsizetype(4) * 1024 * 1024;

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

} // namespace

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

} // namespace vopra::IniSyntax
