#pragma once
// What the Compare window shows the formats of: the main window's catalogue first, then up to
// seven more the user adds, each with the file it was read from; or, instead of those, another
// catalogue the main one is compared with. Each channel of a catalogue shown is a service of its
// own, on the catalogue's formats under the channel's terms.
//
//   services    in catalogue order, each catalogue's channels in turn; while another catalogue is
//               compared, one only: the main catalogue under the main window's channel, compared
//               with the other under its channel of the same name, else its first
//   rules       held here and nowhere else: several catalogues or one comparison, never both
//               (adding ends a comparison, comparing drops the added catalogues); amounts are
//               never converted, so every catalogue prices in the main one's currency; at most
//               MaxCatalogues catalogues; no file shown twice
//   messages    a refusal raises ECatalogueError naming the file, and nothing changes; a change
//               that ends something else returns the messages that say so, each for a box of its
//               own, or none

#include "catalogue/Catalogue.h"
#include "platform/FormatSettings.h"
#include "platform/Progress.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vopra {

// Whether two names name the same file: their paths with links resolved where the files exist,
// absolute paths where they do not.
bool SameFile(const QString& one, const QString& other);

// A service shown: a catalogue's channel.
struct TSource {
    int Catalogue = 0;
    int Channel = 0;
    bool operator==(const TSource&) const = default;
};

class TCompareSources {
public:
    static constexpr int MaxCatalogues = 8;

    // The main window's catalogue, kept by reference, read from `mainFile`.
    TCompareSources(const TCatalogue& main, const QString& mainFile);

    // The catalogues shown; catalogue 0 is the main window's.
    int Count() const { return static_cast<int>(added_.size()) + 1; }
    const TCatalogue& At(int catalogue) const;
    QString FileOf(int catalogue) const;
    // The service a catalogue names, with its file's name in brackets where another catalogue
    // shown names the same service: "Vopra", "Vopra (wholesale.ini)"; beside other text, each
    // isolated (Isolated).
    QString CatalogueName(int catalogue) const;
    QString CatalogueNameBeside(int catalogue) const;

    // The catalogue compared with, nullptr while none is; the file it was read from, and the
    // channel it is priced under.
    const TCatalogue* Other() const { return other_.get(); }
    bool HasOther() const { return other_ != nullptr; }
    const QString& OtherFile() const { return otherFile_; }
    int OtherChannel() const;
    const TTerms& OtherTerms() const;

    // The main window's channel, which a comparison prices the main catalogue under. Returns
    // whether the services changed with it (while another catalogue is compared).
    int MainChannel() const { return mainChannel_; }
    bool SetMainChannel(int channel);

    // The services shown, as the Service column names them: the catalogue's service, or
    // "<Service>: <Channel>" for a channel of a catalogue with several (ChannelService), with
    // the file's name in brackets where another catalogue shown names the same service.
    int ServiceCount() const { return static_cast<int>(services_.size()); }
    TSource ServiceAt(int service) const { return services_[static_cast<std::size_t>(service)]; }
    // The service that shows a catalogue's channel, -1 where none does.
    int ServiceOf(const TSource& source) const;
    const TTerms& ServiceTerms(int service) const;
    QString ServiceName(int service) const;
    QString ServiceNameBeside(int service) const;

    // Reads the catalogue file and adds it last, with its channels. Refused (ECatalogueError,
    // naming the file) for a file already shown, when MaxCatalogues are shown, and for a file in
    // another currency (naming both); the reading's errors pass on, each naming the file. Nothing
    // changes then, nor when the reading reported to `progress` is stopped (EAbort). A comparison
    // ends: the message says so. Its prices are read with `settings` (ReadCatalogue).
    QStringList Add(const QString& fileName, const TFormatSettings& settings, const TProgress& progress = {});
    // The same for a catalogue already read from the file.
    QStringList Add(const QString& fileName, TCatalogue catalogue);
    // Takes an added catalogue out again, with its channels; the main window's stays.
    void Remove(int catalogue);

    // Reads the catalogue file and compares the main catalogue with it. Refused (ECatalogueError)
    // for a file in another currency; the reading's errors pass on. Nothing changes then, nor
    // when the reading is stopped (EAbort). The added catalogues are no longer shown: the
    // message says which.
    QStringList CompareWith(const QString& fileName, const TFormatSettings& settings,
                            const TProgress& progress = {});
    QStringList CompareWith(const QString& fileName, TCatalogue other);
    void StopComparing();

    // After the main window's catalogue was replaced by the one read from `mainFile`, on its
    // first channel: the added catalogues in another currency are dropped, and one read from the
    // same file; a comparison in another currency ends. Returns a message for each dropped or
    // ended for its currency.
    QStringList MainReplaced(const QString& mainFile);

    // Whether an added catalogue or the one compared with was read from the file `fileName`.
    bool ShowsBeside(const QString& fileName) const;
    // After the file `fileName` was written anew: `catalogue`, read from it, takes the place of
    // each added catalogue and of the one compared with that were read from it, the services in
    // their order. Refused (ECatalogueError, naming the file) where it now prices in another
    // currency than the main one's; nothing changes then. Returns whether anything changed.
    bool Reread(const QString& fileName, const TCatalogue& catalogue);

private:
    struct TAdded {
        QString file;
        std::unique_ptr<const TCatalogue> catalogue;
    };
    QString CatalogueName(int catalogue, int channel, QString (*shown)(const QString&)) const;
    bool IsShown(const QString& file) const;
    void CheckAddable(const QString& fileName) const;
    void CheckCurrency(const QString& fileName, const TCatalogue& catalogue) const;
    void MakeServices();

    const TCatalogue& main_;
    QString mainFile_;
    int mainChannel_ = 0;
    std::vector<TAdded> added_;
    std::unique_ptr<const TCatalogue> other_;
    QString otherFile_;
    std::vector<TSource> services_;
};

} // namespace vopra
