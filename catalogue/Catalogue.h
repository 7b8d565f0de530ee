#pragma once
// The run's catalogue and its position operations.
//
// Formats 0 to BookCount - 1 can be shown once the loading has sized the catalogue. Only the
// formats whose sections the file holds are kept, in Books; every other index is a format with
// the default values (empty texts, both prices 0), so a count costs nothing by itself. A
// catalogue whose loading ended before it was sized (a negative count) has no format to show;
// then BookIndex is held at 0 and there is no current format.

#include "catalogue/Book.h"
#include "catalogue/Terms.h"

#include <QList>
#include <QString>

namespace vopra {

// A sales channel of a catalogue: a way to the readers with a distribution of its own, on the
// catalogue's price list and otherwise under its terms.
struct TChannel {
    QString Name;
    TTerms Terms; // the catalogue's terms with the channel's distribution
};

// A format's price that does not read, as the catalogue's reading found it: it counts as 0.
struct TUnreadPrice {
    QString Section;
    QString Key;
    QString Text;
};

struct TCatalogue {
    // The formats whose sections the file holds, in index order, and the index of each.
    QList<TBook> Books;
    QList<qint32> BookNumbers;
    qint32 BookCount = 0;
    qint32 BookIndex = 0;
    QString PriceDate;
    // The print service's terms, as the file's [General] section states them: the terms of the
    // catalogue's first channel, named by ChannelName (empty when [General] names none).
    TTerms Terms;
    QString ChannelName;
    // The channels of the [Channel<N>] sections, in order, after the first.
    QList<TChannel> Channels;
    // The keys of a book's size that [General] states for every format that does not state its
    // own.
    TSizeKeys Sizes;
    // The formats' prices that did not read, in the order read.
    QList<TUnreadPrice> UnreadPrices;
    // How many formats can be shown: BookCount once the loading has sized the catalogue.
    qint32 FormatCount = 0;
};

// The number of formats that can be shown, 0 when there is none.
qint32 ShownCount(const TCatalogue& catalogue);

// How many of Books can be shown: those numbered below ShownCount, the first ones in Books as
// their numbers ascend.
qint32 ShownSections(const TCatalogue& catalogue);

// Format `index`: the one read from its section, the default format for an index without a
// section, or nullptr outside 0 to ShownCount - 1.
const TBook* BookAt(const TCatalogue& catalogue, qint32 index);

// One format back; stays at the first format (no wrap-around).
void PreviousBook(TCatalogue& catalogue);

// One format on; stays at the last format (no wrap-around).
void NextBook(TCatalogue& catalogue);

// The catalogue's channels: the first, under Terms, then each of Channels.
int ChannelCount(const TCatalogue& catalogue);
// The terms and the name of channel `channel`, 0 to ChannelCount - 1; the name of the first is
// ChannelName, which may be empty.
const TTerms& ChannelTerms(const TCatalogue& catalogue, int channel);
QString ChannelName(const TCatalogue& catalogue, int channel);
// What a channel is called where it is chosen or said: its name, or for a first channel that
// [General] names none, the service's ("Vopra").
QString ChannelCaption(const TCatalogue& catalogue, int channel);
// The channel as a service of its own: "<Service>: <Channel>" while the catalogue has several
// channels, but the service alone for a first channel without a name and for the one channel of
// a catalogue that has no other. ChannelServiceBeside is the same to stand beside other text in
// one string: the service's and the channel's names each isolated (Isolated).
QString ChannelService(const TCatalogue& catalogue, int channel);
QString ChannelServiceBeside(const TCatalogue& catalogue, int channel);

// The format at BookIndex, or nullptr when there is no format to show.
const TBook* CurrentBook(const TCatalogue& catalogue);

// The current format as a screen reader says it when Previous or Next shows it: "Index", the
// index, and the format's names that are not empty, as "Index 2: Standard, Paperback, Black &
// White, White, 50#, 5 x 8". Empty when there is no format to show.
QString CurrentBookInWords(const TCatalogue& catalogue);

} // namespace vopra
