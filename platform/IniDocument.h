#pragma once
// An INI file as the text it is, to be changed and saved: made from a file's bytes, it reads
// every value as the program's reader (TIniFile) reads it from those bytes, and an edit rewrites
// only the lines it concerns, so that the file's comments, blank lines, spacing, key order, the
// lines the reader passes over (repeated keys and sections among them) and the keys the program
// does not read stay where they stand. After any edit the reader reads from Bytes() exactly what
// Value() gives.
//
// Sections and keys are the reader's: a section is the first of its name in the file, a key the
// first of its name in that section, names compared as the reader compares them (case folded,
// taken as given, untrimmed).
//
// Unchanged, the document gives back the very bytes it was made from. Changed, it writes UTF-8,
// with a byte-order mark where the file had one: UTF-8 is the catalogue's documented encoding,
// the only one that holds every character a user may type, and one file cannot be part
// Windows-1252 or UTF-16 and part UTF-8, so a file in either is rewritten whole in UTF-8 (the
// reader reads the same text from it). Lines added end as the file's first line does where that
// is CRLF, else with LF; a file whose last line had no line end keeps its last line without one.
// A UTF-16 file's unpaired surrogates, which UTF-8 cannot hold, become U+FFFD with the first edit
// that neither raises nor returns false, and that edit is made to the text so replaced.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <unordered_map>
#include <vector>

namespace vopra {

class TIniDocument {
public:
    // An empty document, for a new file: UTF-8 without a byte-order mark, LF line ends.
    TIniDocument() = default;
    // The document of a file's bytes, decoded as the reader decodes them.
    explicit TIniDocument(QByteArray bytes);

    // The bytes it was made from while no edit has changed it; else its text as described above.
    QByteArray Bytes() const;
    // Whether an edit has changed the document since it was made.
    bool IsModified() const { return modified_; }

    // The value the reader gives for the key, as TIniFile::ReadString would (quotes removed, cut
    // to 2047 code units); none where the section or the key is absent.
    std::optional<QString> Value(const QString& section, const QString& key) const;
    bool HasSection(const QString& section) const;
    // The sections, each once, spelt as its first header has it, in the file's order.
    QStringList SectionNames() const;
    // A section's keys, each once, spelt as its first line has it, in the file's order; none for
    // a section that is absent.
    QStringList KeyNames(const QString& section) const;

    // Why `value` cannot be written so that the reader reads it back as it stands, or an empty
    // text where it can: "it holds a line break", "it is longer than 2047 characters", "it holds
    // an incomplete character (U+D800)" for an unpaired surrogate. Blanks at either end and a
    // value wrapped in matching quotes can be written: SetValue puts them inside one more pair of
    // double quotes, which the reader removes.
    static QString ValueProblem(QStringView value);
    // The same for a section's name: no line break, "]", blank at either end or unpaired
    // surrogate, since the reader ends the name at the first "]" and trims it.
    static QString SectionNameProblem(QStringView name);
    // The same for a key's name: no line break, "=", blank at either end or unpaired surrogate,
    // and no ";" or "[" first, which would make a comment or a header of the line.
    static QString KeyNameProblem(QStringView name);

    // Makes the key's value `value`. Where the key's line exists, only its value is rewritten,
    // its name's spelling, the blanks around "=" and its line end kept; nothing changes where it
    // gives that value already. Where the section exists without the key, "key=value" is added
    // after the section's last key line (so before the blank lines and comments that precede the
    // next section), else after its header. Where the section is absent, it is added at the end
    // of the file after one blank line (none in an empty file), then the key. A value, or a name that must be written,
    // with a problem (above) raises EConvertError naming the section and the key, and changes
    // nothing.
    void SetValue(const QString& section, const QString& key, const QString& value);
    // Removes the key's line, and the later lines of the same key in its section, which the
    // reader would read in its place: the key is absent afterwards. Nothing else is removed,
    // comments included. False, changing nothing, where the section or the key is absent.
    bool RemoveKey(const QString& section, const QString& key);
    // Removes the section: its header and every line up to the next header but the comments
    // directly above that one, which stay with it, and the comment lines directly above its own
    // header (no blank line between), which describe it (for the first section, a comment at the
    // top of the file with no blank line below it); the same for every later section of that
    // name, which the reader would read in its place. Blank lines at the end of the file that its
    // removal leaves there go with it. False, changing nothing,
    // where it is absent.
    bool RemoveSection(const QString& section);
    // Renames the section `from` to `to`, in its header and in those of every later section of
    // that name (which stay ignored under the new name); only the name between the brackets is
    // rewritten. True where the section is named `to` afterwards, respelt or not; false,
    // changing nothing, where `from` is absent or `to` is another section's name. A name with a
    // problem raises EConvertError.
    bool RenameSection(const QString& from, const QString& to);
    // Adds the empty section `name` after the section `after` (after its last line but the
    // comments that precede the next section's header, which stay with that header), or at the
    // end of the file where `after` is none, with one blank line before it and, where something
    // follows, one after it. False, changing nothing, where `name` exists or `after` is absent.
    // A name with a problem raises EConvertError.
    bool AddSection(const QString& name, const std::optional<QString>& after = std::nullopt);

private:
    enum class TLineEnd : quint8 { Lf, CrLf, Cr };
    struct TLine {
        QString Text;
        TLineEnd End = TLineEnd::Lf;
    };
    // A section header and the lines up to the next one; the first block holds the lines before
    // the first header, and may be empty.
    using TBlock = std::vector<TLine>;

    void IndexSections();
    int FindSection(const QString& section) const;
    int FindKey(int block, QStringView key) const;
    QString SectionName(int block) const;
    // What `edit` does to a copy with U+FFFD for each unpaired surrogate, the copy kept where
    // the edit neither raises nor returns false.
    template <class TEdit>
    auto OnReplacedCopy(TEdit edit);
    void InsertLine(int block, int pos, QString text);
    qsizetype CommentsAbove(int block) const;
    bool IsLastBlock(int block) const { return block + 1 == int(blocks_.size()); }

    std::vector<TBlock> blocks_{1};
    QByteArray bytes_;
    bool modified_ = false;
    // The text holds unpaired surrogates (only UTF-16 can), which UTF-8 cannot hold.
    bool unpaired_ = false;
    bool utf8Mark_ = false;
    // The file's last line had no line end: the last line is written without one.
    bool unterminated_ = false;
    TLineEnd newLineEnd_ = TLineEnd::Lf;
    // The block of each section's first header and how many headers have its name, by the
    // reader's comparison of names, kept as headers are added, removed or renamed.
    struct TSectionEntry {
        int Block;
        int Headers;
    };
    struct TFoldedKeyHash {
        size_t operator()(const QString& name) const noexcept;
    };
    struct TFoldedKeyEqual {
        bool operator()(const QString& a, const QString& b) const noexcept;
    };
    std::unordered_map<QString, TSectionEntry, TFoldedKeyHash, TFoldedKeyEqual> sections_;
};

// Writes the document's bytes as the whole of `fileName` through QSaveFile (SaveWholeFile): the
// file appears complete or not at all, a file there before replaced at once. A failure raises
// EOSError naming the file, with the system's reason, and leaves nothing behind.
void SaveIniDocument(const QString& fileName, const TIniDocument& document);

} // namespace vopra
