#pragma once
// A catalogue as the Catalogue Editor changes it: the file's text (platform/IniDocument.h) seen
// through the table of keys (catalogue/CatalogueKeys.h). Each field of the editor is one key's
// text; the formats are the sections [Book0] to [Book<BookCount - 1>] in order; and what the
// catalogue is, and whether it can be used, is always what the program's own reader
// (catalogue/ConfigLoader.h) reads from the document's bytes, so that the editor and the reader
// can never disagree about a value or its message.
//
// Every change is one call here, so that the window's undo stack can hold the document before and
// after it (Document(), SetDocument()).

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueKeys.h"
#include "platform/FormatSettings.h"
#include "platform/IniDocument.h"

#include <QString>

#include <optional>

namespace vopra {

// What the reader refuses, as it says it, and where: the section ("General", "Book3",
// "Channel1") and the key ("DistributionRate", "Band2From") the refusal names, the key empty
// where it names none (a section [Channel3] without [Channel2]). ECatalogueError carries the
// same (ConfigLoader.h); a file that is no catalogue names [General] and its BookCount.
struct TCatalogueProblem {
    QString Section;
    QString Key;
    QString Message;

    bool operator==(const TCatalogueProblem&) const = default;
};

// The number of a format's or a channel's section `name` as the reader takes it (no leading
// zero, at most ten digits, the stem in any case): "Book3" is 3 of the formats; nullopt for a
// section of another stem or none.
std::optional<qint64> SectionNumber(TKeySection section, const QString& name);

class TCatalogueEdit {
public:
    // A new catalogue: [General] with BookCount=0 and nothing else; named `fileName` in messages
    // (the window gives "Untitled.ini" until it is saved).
    explicit TCatalogueEdit(QString fileName);
    // The catalogue file `fileName`, from its bytes.
    TCatalogueEdit(QString fileName, QByteArray bytes);

    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& fileName) { fileName_ = fileName; }
    const TIniDocument& Document() const { return document_; }
    void SetDocument(TIniDocument document);

    // A key's text as the file writes it, as the reader reads it; empty where absent.
    QString Text(const QString& section, const QString& key) const;
    // Makes the key's text `text`; an empty text removes the key, which the reader takes alike.
    // Nothing is checked: a bad value is kept, and Problem() names it. Only a text that the file
    // cannot hold as it stands (TIniDocument::ValueProblem: a line break, an unpaired surrogate,
    // more than 2047 characters) raises EConvertError naming the section and the key, changing
    // nothing. A format's or a channel's section that is absent is added where its number puts
    // it: after the section of the number before it that the file holds, else before the first
    // of those after it, else at the end (a channel's after [General]).
    void SetText(const QString& section, const QString& key, const QString& text);

    // The formats, indexes 0 to FormatCount() - 1 (BookCount, 0 where it does not read or is
    // negative), each the section SectionName(TKeySection::Book, index), which may be absent (a
    // format of empty names and prices 0). Each change keeps BookCount equal to the formats'
    // count and renumbers the sections after the one changed by renaming them
    // (TIniDocument::RenameSection), so that each keeps its place in the file, its comments and
    // its keys; a moved format's section stays where it stands under its new number. A section
    // [Book<N>] that the file holds beyond the count, which the reader passes over, is renumbered
    // with the sections before it by Duplicate, Remove and Move, and so stays beyond the count;
    // but AddFormat takes it in (below). An index outside 0 to FormatCount() - 1 (and a count
    // beyond qint32) raises ERangeError, changing nothing.
    qint32 FormatCount() const;
    // One more format at the end, [Book<FormatCount()>]: the section of that name where the file
    // holds one (a format written by hand beyond the count comes back, keys and place as they
    // stand), else an empty one with no section yet. Where BookCount does not read as a whole
    // number (absent, as in a file written by hand), there is no count to keep, and it becomes
    // the number of sections [Book0], [Book1], … the file holds without a gap from [Book0], or 1
    // where it holds no [Book0]: the author's formats come in instead of being pushed aside.
    void AddFormat();
    void DuplicateFormat(qint32 index);      // a copy of every key of it, right after it
    void RemoveFormat(qint32 index);         // its section, with the comments above it
    void MoveFormat(qint32 from, qint32 to); // to its new index, the others keeping their order

    // The channels beside the catalogue's own, [Channel1] to [Channel<ChannelCount()>]: the
    // highest N to MaxChannels whose section the file holds (one missing below it is a channel
    // of no keys, which the reader refuses, as it refuses a section beyond MaxChannels).
    int ChannelCount() const;
    // [Channel<count + 1>], with no keys yet, after [Channel<count>] (the first after
    // [General]); at MaxChannels, ERangeError, changing nothing.
    void AddChannel();
    // 1 to ChannelCount(), else ERangeError; later ones renumbered as formats are.
    void RemoveChannel(int channel);

    // The first problem the reader finds in the catalogue as it stands, as opening the file
    // would: a file that is no catalogue (CheckIsCatalogue: no whole BookCount), what
    // ReadCatalogue refuses (ECatalogueError; a negative BookCount and a price beyond a double,
    // named as the windows name them, "FILE: Range check error."), and beyond the reader, a
    // format's price that does not read, which the reader counts as 0 and warns about (the
    // editor refuses to save one): the first such price's section and key, with the reader's
    // warning of them all (UnreadPricesText). None where the catalogue can be used.
    std::optional<TCatalogueProblem> Problem(const TFormatSettings& settings) const;
    // The problem of the key's text `text` in its section, as it would be with that text, by the
    // reader's own checks and message, with `section` and `key` as given; the problems of other
    // keys (which the reader would meet first) are passed over. None where the text can be used,
    // also for an empty text. A text the file cannot hold gets SetText's message.
    //
    // How: a copy of the document that holds only what the reader reads before and with this key
    // (every section but the formats', and for a format's key its own, with BookCount just above
    // its number), the text set in it, is read (BookCount's own check, CheckIsCatalogue, only for
    // BookCount). While the reader refuses another key, that key is taken out of the copy, the
    // reader's default standing in for it, and the copy read again. Where that key is missing (a
    // channel's Name) or the refusal names a section only (a gap in the channels), that section
    // is taken out; in this key's own section, a missing key a channel needs gets a stand-in the
    // reader takes instead (a rate of 0, a name no channel has), so that a channel's rate is
    // checked before its name is typed. Each read but the last takes something out or puts a
    // stand-in in, so there are at most as many reads as the copy's keys and sections, and three.
    // The first refusal of this key, or of a pair or range it belongs to
    // (ECatalogueError::OtherKey), is its problem; but one whose other key was taken out (a
    // pair's other half, the band before) is no problem of this key, whose own checks before it
    // have passed, and ends the search with none, as does a refusal of this key's section that
    // names no key.
    std::optional<TCatalogueProblem> ProblemOf(const QString& section, const QString& key,
                                               const QString& text, const TFormatSettings& settings) const;

    // The catalogue as the reader reads it from the document, CheckIsCatalogue first, as
    // opening the file would; its errors pass on.
    TCatalogue Catalogue(const TFormatSettings& settings) const;

private:
    struct TRefusal;
    std::optional<TRefusal> Refusal(const TIniDocument& document, bool isCatalogue, TCatalogue& catalogue,
                                    const TFormatSettings& settings) const;
    static void SetFormatCount(TIniDocument& document, qint64 count);
    void AddInOrder(TKeySection section, qint64 number);

    QString fileName_;
    TIniDocument document_;
};

} // namespace vopra
