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
#include "platform/IniSyntax.h"
#include "platform/StrToFloat.h"
#include "platform/StrToInt.h"
#include "platform/WholeFile.h"

#include <unordered_map>

namespace vopra {

namespace {

using IniSyntax::TFoldedEqual;
using IniSyntax::TFoldedHash;

// Names and values are views into the decoded text that the index keeps.
using TKeys = std::unordered_map<QStringView, QStringView, TFoldedHash, TFoldedEqual>;

// How many lines are indexed between two reports.
constexpr int IndexStep = 8192;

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
            ParseLine(all.sliced(pos, end - pos), current);
            pos = end + 1;
            if (progress && ++lines == IndexStep) {
                lines = 0;
                ReportProgress(progress, pos, size);
            }
        }
        ReportProgress(progress, size, size);
    }

private:
    void ParseLine(QStringView text, TKeys*& current)
    {
        const IniSyntax::TLine line = IniSyntax::ParseLine(text);
        if (line.Kind == IniSyntax::TLineKind::Section) {
            const auto [section, added] = Sections.try_emplace(line.Name);
            current = added ? &section->second : nullptr;
        } else if (line.Kind == IniSyntax::TLineKind::Key && current != nullptr) {
            current->try_emplace(line.Name, IniSyntax::ReadValue(line.Value));
        }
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
    index->Parse(IniSyntax::DecodeFile(*bytes_, ProgressSpan(progress, 0, 1, 5)),
                 ProgressSpan(progress, 1, 5, 5));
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
