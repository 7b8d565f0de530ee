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
// "Channel1") and the key ("DistributionRate", "Band2From") the refusal names, empty where it
// names none (a missing [General] section). ECatalogueError carries the same (ConfigLoader.h).
struct TCatalogueProblem {
    QString Section;
    QString Key;
    QString Message;

    bool operator==(const TCatalogueProblem&) const = default;
};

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
    // Nothing is checked: a bad value is kept, and Problem() names it.
    void SetText(const QString& section, const QString& key, const QString& text);

    // The formats, indexes 0 to FormatCount() - 1 (BookCount, 0 where it does not read), each
    // the section SectionName(TKeySection::Book, index), which may be absent (a format of empty
    // names and prices 0). Each change keeps BookCount equal to the formats' count and renumbers
    // the sections after the one changed, each with its comments and keys.
    qint32 FormatCount() const;
    void AddFormat();                          // an empty one at the end
    void DuplicateFormat(qint32 index);        // a copy of every key of it, right after it
    void RemoveFormat(qint32 index);
    void MoveFormat(qint32 from, qint32 to);   // to its new index, the others keeping their order

    // The channels beside the catalogue's own, [Channel1] to [Channel<ChannelCount()>].
    int ChannelCount() const;
    void AddChannel();                         // [Channel<count + 1>], with no keys yet
    void RemoveChannel(int channel);           // 1 to ChannelCount(); later ones renumbered

    // The first problem the reader finds in the catalogue as it stands, as ReadCatalogue refuses
    // it, and beyond the reader, a format's price that does not read (which the reader counts as
    // 0 and warns about: the editor refuses to save one). None where the catalogue can be used.
    std::optional<TCatalogueProblem> Problem(const TFormatSettings& settings) const;
    // The problem of the key's text `text` in its section, as it would be with that text, by the
    // reader's own checks and message; the problems of other keys (which the reader would meet
    // first) are passed over. None where the text can be used, also for an empty text.
    std::optional<TCatalogueProblem> ProblemOf(const QString& section, const QString& key, const QString& text,
                                               const TFormatSettings& settings) const;

    // The catalogue as the reader reads it from the document; its errors pass on.
    TCatalogue Catalogue(const TFormatSettings& settings) const;

private:
    QString fileName_;
    TIniDocument document_;
};

} // namespace vopra
