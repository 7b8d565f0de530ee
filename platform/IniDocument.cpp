/*
 * Keeps an INI text as blocks of lines, each line with its own end, so that it can be edited and
 * written back with its comments and layout. Block 0 holds what stands before the first section
 * header; every later block begins with its header line. An index leads from a section name to the
 * first block of that name, so an edit that moves blocks or changes names has to bring the index
 * up to date. The editing methods make their checks before they touch a line, then set the
 * modified flag. Until that flag is set, the bytes given out are the very ones read in.
 */
#include "platform/IniDocument.h"

#include "platform/Exceptions.h"
#include "platform/IniSyntax.h"
#include "platform/WholeFile.h"

#include <type_traits>
#include <unordered_set>

namespace vopra {

namespace {

using IniSyntax::ParseLine;
using IniSyntax::TLineKind;

constexpr QStringView Utf8Mark = u"\uFEFF";

bool IsBlankLine(QStringView text)
{
    return IniSyntax::TrimBlanks(text).isEmpty();
}

bool IsComment(QStringView text)
{
    const QStringView line = IniSyntax::TrimBlanks(text);
    return !line.isEmpty() && line.front() == u';';
}

bool HoldsLineBreak(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// An empty text has no ends to look at, so it passes; front() and back() may not be called on it.
bool HasBlankEnd(QStringView text)
{
    return !text.isEmpty() && (IniSyntax::IsBlank(text.front()) || IniSyntax::IsBlank(text.back()));
}

// The first unpaired surrogate's problem, or an empty text.
QString SurrogateProblem(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A high surrogate followed by a low one is a whole character, so both are skipped. A lone
        // U+D83D is reported as "U+D83D".
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return QStringLiteral("it holds an incomplete character (U+%1)")
                .arg(QString::number(c.unicode(), 16).toUpper());
    }
    return {};
}

// Each unpaired surrogate as U+FFFD, as a UTF-8 encoder writes it.
void ReplaceUnpairedSurrogates(QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

// A value as a key line holds it: inside one more pair of double quotes where the reader would
// otherwise trim its blanks or remove its own quotes.
QString WrittenValue(const QString& value)
{
    // The value " a" with its leading blank is written inside quotes, and a value that is already
    // "a" with its quotes becomes ""a"", so that reading removes only the outer pair. Other values
    // are written bare.
    if (HasBlankEnd(value) || IniSyntax::IsQuoted(value))
        return u'"' + value + u'"';
    return value;
}

} // namespace

// Hash and equality both forward to the folded versions in IniSyntax. They have to agree: names
// that compare equal must hash alike, or a lookup in the section index would miss them.
size_t TIniDocument::TFoldedKeyHash::operator()(const QString& name) const noexcept
{
    return IniSyntax::TFoldedHash()(name);
}

bool TIniDocument::TFoldedKeyEqual::operator()(const QString& a, const QString& b) const noexcept
{
    return IniSyntax::TFoldedEqual()(a, b);
}

// Splits the decoded text into lines and starts a new block at each section header. The original
// bytes are kept beside the lines for as long as nothing is edited.
TIniDocument::TIniDocument(QByteArray bytes) : bytes_(std::move(bytes))
{
    utf8Mark_ = bytes_.startsWith("\xEF\xBB\xBF");
    const QString text = IniSyntax::DecodeFile(bytes_, {});
    const QStringView all(text);
    // Unpaired surrogates cannot be written as UTF-8, so the lines in memory would differ from
    // what is saved. The flag sends every editing method through OnReplacedCopy first.
    unpaired_ = !all.isValidUtf16();
    // The reader ends a line at every CR and LF; a CRLF is one line end here, the empty line the
    // reader sees between its two characters being one it passes over.
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = pos;
        while (end < all.size() && all[end] != u'\n' && all[end] != u'\r')
            ++end;
        // The text "a\r\nb\rc" gives "a" with CrLf, "b" with Cr and "c" with no end of its own. Lf
        // is only the starting value here.
        TLine line{all.sliced(pos, end - pos).toString(), TLineEnd::Lf};
        if (end == all.size()) {
            // Its end is set once the file's own is known.
            unterminated_ = true;
            pos = end;
        } else if (all[end] == u'\r' && end + 1 < all.size() && all[end + 1] == u'\n') {
            line.End = TLineEnd::CrLf;
            pos = end + 2;
        } else {
            line.End = all[end] == u'\r' ? TLineEnd::Cr : TLineEnd::Lf;
            pos = end + 1;
        }
        if (ParseLine(line.Text).Kind == TLineKind::Section)
            blocks_.emplace_back();
        blocks_.back().push_back(std::move(line));
    }
    // The first line of the text decides the end of added lines. Block 0 is empty when the text
    // starts with a header, hence the search for the first block that has a line. Only CrLf is
    // taken over; any other end leaves the default.
    for (const TBlock& block : blocks_) {
        if (!block.empty()) {
            if (block.front().End == TLineEnd::CrLf)
                newLineEnd_ = TLineEnd::CrLf;
            break;
        }
    }
    // A line added after the last one ends it as the file's lines end.
    if (unterminated_)
        blocks_.back().back().End = newLineEnd_;
    IndexSections();
}

// An edited document is put together from its lines and written as UTF-8, whatever the bytes read
// in looked like.
QByteArray TIniDocument::Bytes() const
{
    if (!modified_)
        return bytes_;
    QString text;
    for (const TBlock& block : blocks_) {
        for (const TLine& line : block) {
            text += line.Text;
            switch (line.End) {
            case TLineEnd::Lf: text += u'\n'; break;
            case TLineEnd::CrLf: text += u"\r\n"; break;
            case TLineEnd::Cr: text += u'\r'; break;
            }
        }
    }
    // Every line in memory has an end, so the one added to the last line is taken off again. If a
    // line was appended in the meantime, the former last line keeps its end and the new last one
    // goes without. Block 0 can be empty, so the search runs backwards to a block with lines; with
    // no lines at all there is nothing to chop.
    if (unterminated_) {
        // The last line's end was never the file's.
        const TLineEnd last = [this] {
            for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block)
                if (!block->empty())
                    return block->back().End;
            return TLineEnd::Lf;
        }();
        if (!text.isEmpty())
            text.chop(last == TLineEnd::CrLf ? 2 : 1);
    }
    // A text that begins with U+FEFF needs a mark before it, or the reader would take it for one.
    if (utf8Mark_ || text.startsWith(Utf8Mark))
        text.prepend(Utf8Mark);
    return text.toUtf8();
}

QString TIniDocument::SectionName(int block) const
{
    return ParseLine(blocks_[size_t(block)].front().Text).Name.toString();
}

// The first block of a name gets the entry, and each header of that name raises its count. Headers
// [A], [B], [A] give A block 1 with 2 headers and B block 2 with 1. Block 0 has no header and is
// left out.
void TIniDocument::IndexSections()
{
    sections_.clear();
    for (int block = 1; block < int(blocks_.size()); ++block)
        ++sections_.try_emplace(SectionName(block), TSectionEntry{block, 0}).first->second.Headers;
}

int TIniDocument::FindSection(const QString& section) const
{
    const auto found = sections_.find(section);
    return found == sections_.end() ? -1 : found->second.Block;
}

// Returns the line's position within the block, or -1. The search starts at 1, past the header,
// and the first of several equal keys wins.
int TIniDocument::FindKey(int block, QStringView key) const
{
    const TBlock& lines = blocks_[size_t(block)];
    for (int pos = 1; pos < int(lines.size()); ++pos) {
        const IniSyntax::TLine line = ParseLine(lines[size_t(pos)].Text);
        if (line.Kind == TLineKind::Key && IniSyntax::TFoldedEqual()(line.Name, key))
            return pos;
    }
    return -1;
}

// Only the first block of a repeated section is searched. A missing section or key gives nullopt,
// which keeps it apart from a key whose value is empty.
std::optional<QString> TIniDocument::Value(const QString& section, const QString& key) const
{
    const int block = FindSection(section);
    if (block < 0)
        return std::nullopt;
    const int pos = FindKey(block, key);
    if (pos < 0)
        return std::nullopt;
    return IniSyntax::ReadValue(ParseLine(blocks_[size_t(block)][size_t(pos)].Text).Value).toString();
}

bool TIniDocument::HasSection(const QString& section) const
{
    return FindSection(section) >= 0;
}

QStringList TIniDocument::SectionNames() const
{
    QStringList names;
    for (int block = 1; block < int(blocks_.size()); ++block) {
        QString name = SectionName(block);
        // A repeated section is listed once, at its first header and in that header's spelling.
        if (FindSection(name) == block)
            names << std::move(name);
    }
    return names;
}

QStringList TIniDocument::KeyNames(const QString& section) const
{
    QStringList names;
    const int block = FindSection(section);
    if (block < 0)
        return names;
    // The set holds views into the lines' own texts, which stay valid because nothing is edited
    // during the loop.
    std::unordered_set<QStringView, IniSyntax::TFoldedHash, IniSyntax::TFoldedEqual> seen;
    for (const TLine& line : blocks_[size_t(block)]) {
        const IniSyntax::TLine parsed = ParseLine(line.Text);
        if (parsed.Kind == TLineKind::Key && seen.insert(parsed.Name).second)
            names << parsed.Name.toString();
    }
    return names;
}

// An empty result means the value can be saved; otherwise it is the clause that completes the
// exception's message. The two name checks below work the same way.
QString TIniDocument::ValueProblem(QStringView value)
{
    if (HoldsLineBreak(value))
        return QStringLiteral("it holds a line break");
    if (value.size() > IniSyntax::MaxValueLength)
        return QStringLiteral("it is longer than %1 characters").arg(IniSyntax::MaxValueLength);
    return SurrogateProblem(value);
}

QString TIniDocument::SectionNameProblem(QStringView name)
{
    if (HoldsLineBreak(name))
        return QStringLiteral("it holds a line break");
    if (name.contains(u']'))
        return QStringLiteral("it holds \"]\"");
    if (HasBlankEnd(name))
        return QStringLiteral("it begins or ends with a blank");
    return SurrogateProblem(name);
}

QString TIniDocument::KeyNameProblem(QStringView name)
{
    if (HoldsLineBreak(name))
        return QStringLiteral("it holds a line break");
    if (name.contains(u'='))
        return QStringLiteral("it holds \"=\"");
    // With such a beginning the written line would no longer be a key line: ";" makes it a comment
    // and "[" marks a header.
    if (name.startsWith(u';') || name.startsWith(u'['))
        return QStringLiteral("it begins with \"%1\"").arg(name.front());
    if (HasBlankEnd(name))
        return QStringLiteral("it begins or ends with a blank");
    return SurrogateProblem(name);
}

// Runs an edit on a copy whose unpaired surrogates have been replaced. A bool edit that returns
// false drops the copy, replacements included.
template <class TEdit>
auto TIniDocument::OnReplacedCopy(TEdit edit)
{
    // On a copy, so that an edit that raises or fails leaves the document as it was. One that
    // succeeds keeps the copy even where it changes nothing more, since what it set must read
    // back from the document as it will be written.
    TIniDocument copy = *this;
    for (TBlock& block : copy.blocks_)
        for (TLine& line : block)
            ReplaceUnpairedSurrogates(line.Text);
    // The edit calls the same public method again on the copy; with the flag still set it would
    // come back here without end.
    copy.unpaired_ = false;
    copy.modified_ = true;
    // The replacement can change header names, and can even make two different ones equal, so the
    // copied index no longer holds.
    copy.IndexSections();
    if constexpr (std::is_void_v<decltype(edit(copy))>) {
        edit(copy);
        *this = std::move(copy);
    } else {
        const bool done = edit(copy);
        if (done)
            *this = std::move(copy);
        return done;
    }
}

void TIniDocument::InsertLine(int block, int pos, QString text)
{
    TBlock& lines = blocks_[size_t(block)];
    lines.insert(lines.begin() + pos, TLine{std::move(text), newLineEnd_});
}

// Counts the unbroken run of comment lines at the end of the preceding block; a blank line stops
// it. `block` must be at least 1. The size check matters for block 0, which may consist of
// comments alone.
qsizetype TIniDocument::CommentsAbove(int block) const
{
    // The comments directly above the header of `block` end the block before it, whose own
    // header is no comment.
    const TBlock& before = blocks_[size_t(block - 1)];
    qsizetype count = 0;
    while (count < qsizetype(before.size()) && IsComment(before[before.size() - 1 - size_t(count)].Text))
        ++count;
    return count;
}

// Changes the first matching key, or adds the key, and the section too if it is missing. All
// checks come before the first change, so an exception leaves the document as it was.
void TIniDocument::SetValue(const QString& section, const QString& key, const QString& value)
{
    if (unpaired_)
        return OnReplacedCopy([&](TIniDocument& copy) { copy.SetValue(section, key, value); });
    int block = FindSection(section);
    // A name is checked only when it has to be written. A section or key already in the text is
    // found as it stands, and its value can be changed whatever its name holds.
    if (block < 0) {
        if (const QString problem = SectionNameProblem(section); !problem.isEmpty())
            throw EConvertError(QStringLiteral("A section cannot be saved under its name: %1.").arg(problem));
    }
    const int pos = block < 0 ? -1 : FindKey(block, key);
    if (pos < 0) {
        if (const QString problem = KeyNameProblem(key); !problem.isEmpty())
            throw EConvertError(
                QStringLiteral("A key in [%1] cannot be saved under its name: %2.").arg(section, problem));
    }
    if (const QString problem = ValueProblem(value); !problem.isEmpty())
        throw EConvertError(
            QStringLiteral("The value of %1 in [%2] cannot be saved: %3.").arg(key, section, problem));

    if (pos >= 0) {
        // The comparison is with the value as read, so a line that differs only in its quoting is
        // left alone and the document stays unmodified.
        if (Value(section, key) == value)
            return;
        modified_ = true;
        QString& text = blocks_[size_t(block)][size_t(pos)].Text;
        const QStringView old = ParseLine(text).Value;
        // The parsed value is a view into the line's text, so its distance from the start gives
        // the place to replace. The rest of the line, such as the key's spelling, stays. The
        // offset has to be taken before the text changes.
        const qsizetype start = old.data() - text.constData();
        text.replace(start, old.size(), WrittenValue(value));
        return;
    }
    modified_ = true;
    if (block < 0) {
        AddSection(section);
        block = FindSection(section);
    }
    const TBlock& lines = blocks_[size_t(block)];
    // A new key goes right below the last one, or below the header if there is none. In a block of
    // [A], x=1, a blank line and a comment, `last` is 1 and the key is inserted at 2, so the
    // comment stays next to the header that follows.
    int last = 0;
    for (int line = 1; line < int(lines.size()); ++line)
        if (ParseLine(lines[size_t(line)].Text).Kind == TLineKind::Key)
            last = line;
    InsertLine(block, last + 1, key + u'=' + WrittenValue(value));
}

bool TIniDocument::RemoveKey(const QString& section, const QString& key)
{
    if (unpaired_)
        return OnReplacedCopy([&](TIniDocument& copy) { return copy.RemoveKey(section, key); });
    const int block = FindSection(section);
    if (block < 0 || FindKey(block, key) < 0)
        return false;
    modified_ = true;
    TBlock& lines = blocks_[size_t(block)];
    // All lines with this key go, since a later duplicate would otherwise become the value that is
    // read. Each erase shifts the positions, so the search starts afresh.
    for (int pos = FindKey(block, key); pos >= 0; pos = FindKey(block, key))
        lines.erase(lines.begin() + pos);
    return true;
}

bool TIniDocument::RemoveSection(const QString& section)
{
    if (unpaired_)
        return OnReplacedCopy([&](TIniDocument& copy) { return copy.RemoveSection(section); });
    if (FindSection(section) < 0)
        return false;
    modified_ = true;
    // Every block of this name is removed. Going from the end keeps the indexes of the blocks
    // still to be visited valid after an erase.
    for (int block = int(blocks_.size()) - 1; block > 0; --block) {
        if (!IniSyntax::TFoldedEqual()(SectionName(block), section))
            continue;
        TBlock& lines = blocks_[size_t(block)];
        TBlock& before = blocks_[size_t(block - 1)];
        // Comments directly above the header count as the section's own and go with it. With a
        // comment "; b" above [B] and "; c" above [C], removing B drops "; b" and moves "; c" to
        // the end of the block before, so it still stands above [C].
        before.resize(before.size() - size_t(CommentsAbove(block)));
        // With no section after it, the blank lines that separated the removed one would be left
        // at the end of the text. The header of the preceding block is kept; block 0 has none and
        // may become empty.
        if (IsLastBlock(block)) {
            const size_t header = block - 1 > 0 ? 1 : 0;
            while (before.size() > header && IsBlankLine(before.back().Text))
                before.pop_back();
        } else {
            // The comments above the next header stay with it.
            const auto comments = lines.end() - CommentsAbove(block + 1);
            before.insert(before.end(), std::make_move_iterator(comments),
                          std::make_move_iterator(lines.end()));
        }
        blocks_.erase(blocks_.begin() + block);
    }
    IndexSections();
    return true;
}

// Returns false if `from` is missing or `to` already names another section. A new spelling of the
// same name is allowed, because both then lead to the same block.
bool TIniDocument::RenameSection(const QString& from, const QString& to)
{
    if (unpaired_)
        return OnReplacedCopy([&](TIniDocument& copy) { return copy.RenameSection(from, to); });
    if (const QString problem = SectionNameProblem(to); !problem.isEmpty())
        throw EConvertError(QStringLiteral("A section cannot be saved under its new name: %1.").arg(problem));
    const int block = FindSection(from);
    if (block < 0)
        return false;
    const int other = FindSection(to);
    if (other >= 0 && other != block)
        return false;
    if (SectionName(block) == to)
        return true;
    modified_ = true;
    const auto entry = sections_.find(from);
    const TSectionEntry renamed = entry->second;
    // Headers of the same name are all renamed, or the later ones would turn up as a section under
    // the old name. The count in the index ends the loop once the last one is done.
    for (int header = block, left = renamed.Headers; left > 0 && header < int(blocks_.size()); ++header) {
        QString& text = blocks_[size_t(header)].front().Text;
        const QStringView name = ParseLine(text).Name;
        if (IniSyntax::TFoldedEqual()(name, from)) {
            text.replace(name.data() - text.constData(), name.size(), to);
            --left;
        }
    }
    // The old entry has to go first. If `to` is only another spelling of `from`, try_emplace would
    // find the old entry and add nothing. The blocks have not moved, so the copied entry still
    // fits.
    sections_.erase(entry);
    sections_.try_emplace(to, renamed);
    return true;
}

// Adds an empty section after the first block of `after`, or at the end when none is given.
// Returns false if the name exists already or `after` is not found.
bool TIniDocument::AddSection(const QString& name, const std::optional<QString>& after)
{
    if (unpaired_)
        return OnReplacedCopy([&](TIniDocument& copy) { return copy.AddSection(name, after); });
    if (const QString problem = SectionNameProblem(name); !problem.isEmpty())
        throw EConvertError(QStringLiteral("A section cannot be saved under its name: %1.").arg(problem));
    if (FindSection(name) >= 0)
        return false;
    const int block = after ? FindSection(*after) : int(blocks_.size()) - 1;
    if (block < 0)
        return false;
    modified_ = true;
    // The comments above the next header move with it, below the new section.
    TBlock& lines = blocks_[size_t(block)];
    // Take a block of [A], x=1, a blank line and "; b", with [B] next. Adding N after A keeps 3
    // lines, and the new block becomes [N], a blank line and "; b", so the comment still stands
    // directly above [B].
    const size_t kept = IsLastBlock(block) ? lines.size() : lines.size() - size_t(CommentsAbove(block + 1));
    TBlock added;
    added.push_back(TLine{u'[' + name + u']', newLineEnd_});
    if (!IsLastBlock(block))
        added.push_back(TLine{QString(), newLineEnd_});
    added.insert(added.end(), std::make_move_iterator(lines.begin() + qsizetype(kept)),
                 std::make_move_iterator(lines.end()));
    lines.resize(kept);
    // One blank line sets the new header off, unless there is one already or the block is empty,
    // as block 0 is in a text without lines.
    if (!lines.empty() && !IsBlankLine(lines.back().Text))
        lines.push_back(TLine{QString(), newLineEnd_});
    blocks_.insert(blocks_.begin() + block + 1, std::move(added));
    // Blocks behind the inserted one have moved up by one. The new section enters the index only
    // after this shift, or its own entry would be moved too.
    if (!IsLastBlock(block + 1))
        for (auto& section : sections_)
            if (section.second.Block > block)
                ++section.second.Block;
    sections_.try_emplace(name, TSectionEntry{block + 1, 1});
    return true;
}

void SaveIniDocument(const QString& fileName, const TIniDocument& document)
{
    SaveWholeFile(fileName, document.Bytes());
}

} // namespace vopra
