#pragma once
// The run's catalogue and its position operations. The formats that can be shown are the first
// min(BookCount, Books.size()) elements of Books, so a catalogue whose loading ended before
// Books was filled has none. With none, BookIndex is held at 0 and there is no current format.

#include "catalogue/Book.h"

#include <QList>
#include <QString>

namespace vopra {

// The run's catalogue and the position of the format shown.
struct TCatalogue {
    QList<TBook> Books;
    qint32 BookCount = 0;
    qint32 BookIndex = 0;
    QString PriceDate;
};

// One format back; stays at the first format (no wrap-around).
void PreviousBook(TCatalogue& catalogue);

// One format on; stays at the last format (no wrap-around).
void NextBook(TCatalogue& catalogue);

// The format at BookIndex, or nullptr when there is no format to show.
const TBook* CurrentBook(const TCatalogue& catalogue);

} // namespace vopra
