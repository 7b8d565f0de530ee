/*
 * Finds the format or channel a position stands for and moves that position, in a TCatalogue the
 * caller owns. Format lookups go through BookAt, which checks the index against ShownCount and
 * then bisects BookNumbers, so those numbers must ascend. The two steps write BookIndex alone, and
 * CurrentBook reads it back.
 */
#include "catalogue/Catalogue.h"

#include <QStringList>

#include <algorithm>

namespace vopra {

namespace {

// Widened so that stepping from either end of the 32-bit range cannot overflow.
qint32 Clamped(qint64 index, const TCatalogue& catalogue)
{
    const qint64 last = qint64(ShownCount(catalogue)) - 1;
    // With no format to show, last is -1, and std::clamp is undefined when its upper bound is
    // below its lower one.
    if (last < 0)
        return 0;
    return static_cast<qint32>(std::clamp<qint64>(index, 0, last));
}

} // namespace

qint32 ShownCount(const TCatalogue& catalogue)
{
    return std::max(catalogue.FormatCount, 0);
}

qint32 ShownSections(const TCatalogue& catalogue)
{
    // Books and BookNumbers are kept the same length; a catalogue built otherwise reads only
    // what both hold.
    const qsizetype held = std::min(catalogue.Books.size(), catalogue.BookNumbers.size());
    const auto numbers = catalogue.BookNumbers.cbegin();
    // The first number not below the count ends the shown ones: numbers 0, 2, 5 with a count of 5
    // give 2.
    return static_cast<qint32>(std::lower_bound(numbers, numbers + held, ShownCount(catalogue)) - numbers);
}

int ChannelCount(const TCatalogue& catalogue)
{
    return 1 + static_cast<int>(catalogue.Channels.size());
}

const TTerms& ChannelTerms(const TCatalogue& catalogue, int channel)
{
    // Channel 2 is Channels[1]; a number out of range falls back to the first channel's terms. The
    // reference points into the catalogue.
    return channel <= 0 || channel > catalogue.Channels.size() ? catalogue.Terms
                                                               : catalogue.Channels[channel - 1].Terms;
}

QString ChannelName(const TCatalogue& catalogue, int channel)
{
    return channel <= 0 || channel > catalogue.Channels.size() ? catalogue.ChannelName
                                                               : catalogue.Channels[channel - 1].Name;
}

const TBook* BookAt(const TCatalogue& catalogue, qint32 index)
{
    // Static, so that the pointer outlives the call; all indices without a section share this one
    // object.
    static const TBook DefaultBook;
    if (index < 0 || index >= ShownCount(catalogue))
        return nullptr;
    // Books and BookNumbers are kept the same length; a catalogue built otherwise reads only
    // what both hold.
    const qsizetype held = std::min(catalogue.Books.size(), catalogue.BookNumbers.size());
    const auto numbers = catalogue.BookNumbers.cbegin();
    const auto found = std::lower_bound(numbers, numbers + held, index);
    // The end is tested before it is dereferenced. With numbers 0, 2, 5, index 3 stops at 5 and
    // gets the default.
    if (found == numbers + held || *found != index)
        return &DefaultBook;
    return &catalogue.Books.at(found - numbers);
}

void PreviousBook(TCatalogue& catalogue)
{
    // An index left beyond the end is pulled back too: 9 with three formats becomes 2.
    catalogue.BookIndex = Clamped(qint64(catalogue.BookIndex) - 1, catalogue);
}

void NextBook(TCatalogue& catalogue)
{
    catalogue.BookIndex = Clamped(qint64(catalogue.BookIndex) + 1, catalogue);
}

const TBook* CurrentBook(const TCatalogue& catalogue)
{
    return BookAt(catalogue, catalogue.BookIndex);
}

QString CurrentBookInWords(const TCatalogue& catalogue)
{
    const TBook* book = CurrentBook(catalogue);
    if (!book)
        return {};
    QStringList names{book->Quality,    book->Style,       book->Color,
                      book->PaperColor, book->PaperWeight, book->PaperSize};
    // A null QString equals an empty one, so this drops both.
    names.removeAll(QString());
    const QString index = QStringLiteral("Index %1").arg(catalogue.BookIndex);
    return names.isEmpty() ? index : index + QStringLiteral(": ") + names.join(QStringLiteral(", "));
}

} // namespace vopra
