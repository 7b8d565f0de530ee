#pragma once
// The catalogues shown side by side: the main window's first, then up to seven more the user
// adds, each with the file it was read from. Amounts are never converted, so every catalogue
// prices in the main one's currency; no file is shown twice.

#include "catalogue/Catalogue.h"
#include "platform/Progress.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vopra {

class TCatalogueSet {
public:
    static constexpr int MaxCatalogues = 8;

    // The main window's catalogue, kept by reference, read from `mainFile`.
    TCatalogueSet(const TCatalogue& main, const QString& mainFile);

    int Count() const { return static_cast<int>(added_.size()) + 1; }
    // Catalogue 0 is the main window's.
    const TCatalogue& At(int index) const;
    QString FileOf(int index) const;
    // The service a catalogue names, with its file's name in brackets where another catalogue
    // shown names the same service: "Vopra", "Vopra (wholesale.ini)".
    QString ServiceName(int index) const;
    // The same to stand beside other text in one string: the service's name and the file's each
    // isolated (Isolated).
    QString ServiceNameBeside(int index) const;

    // Reads the catalogue file and adds it last. Raises ECatalogueError, naming the file, for a
    // file already shown, for one in another currency (naming both), and when eight are shown;
    // the reading's errors pass on, each naming the file. Nothing changes then, nor when the
    // reading reported to `progress` is stopped (EAbort).
    void Add(const QString& fileName, const TProgress& progress = {});
    // The same for a catalogue already read from the file.
    void Add(const QString& fileName, TCatalogue catalogue);
    // Takes an added catalogue out again; the main window's stays.
    void Remove(int index);

    // After the main window's catalogue was replaced by the one read from `mainFile`: the added
    // catalogues of another currency are dropped, and one read from the same file; returns a
    // message for each dropped for its currency.
    QStringList MainReplaced(const QString& mainFile);

private:
    QString ServiceName(int index, QString (*shown)(const QString&)) const;

    struct TAdded {
        QString file;
        std::unique_ptr<const TCatalogue> catalogue;
    };
    bool IsShown(const QString& file) const;
    void CheckAddable(const QString& fileName) const;

    const TCatalogue& main_;
    QString mainFile_;
    std::vector<TAdded> added_;
};

// The message refusing to show amounts of a catalogue file in another currency beside those of
// the catalogue shown.
QString OtherCurrencyText(const QString& fileName, const TTerms& other, const TTerms& shown);

} // namespace vopra
