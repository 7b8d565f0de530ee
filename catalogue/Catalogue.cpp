#include "catalogue/Catalogue.h"

#include <algorithm>

namespace vopra {

namespace {

// The number of formats that may be shown: never more than Books holds, whatever BookCount says.
qint64 ShownCount(const TCatalogue& catalogue)
{
    return std::clamp<qint64>(catalogue.BookCount, 0, catalogue.Books.size());
}

// Widened so that stepping from either end of the 32-bit range cannot overflow.
qint32 Clamped(qint64 index, const TCatalogue& catalogue)
{
    const qint64 last = ShownCount(catalogue) - 1;
    if (last < 0)
        return 0;
    return static_cast<qint32>(std::clamp<qint64>(index, 0, last));
}

} // namespace

void PreviousBook(TCatalogue& catalogue)
{
    catalogue.BookIndex = Clamped(qint64(catalogue.BookIndex) - 1, catalogue);
}

void NextBook(TCatalogue& catalogue)
{
    catalogue.BookIndex = Clamped(qint64(catalogue.BookIndex) + 1, catalogue);
}

const TBook* CurrentBook(const TCatalogue& catalogue)
{
    if (catalogue.BookIndex < 0 || catalogue.BookIndex >= ShownCount(catalogue))
        return nullptr;
    return &catalogue.Books.at(catalogue.BookIndex);
}

} // namespace vopra
