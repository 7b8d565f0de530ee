/*
 * Joins a book's descriptive texts into one line, from quality to paper size.
 */
#include "ui/FormatInWords.h"

#include "platform/Isolate.h"

#include <QStringList>

namespace vopra {

QString FormatInWords(const TBook& book)
{
    QStringList names;
    for (const QString* name :
         {&book.Quality, &book.Style, &book.Color, &book.PaperColor, &book.PaperWeight, &book.PaperSize}) {
        // An empty name left in would double a comma; six empty ones give an empty text.
        if (!name->isEmpty())
            names << Isolated(*name);
    }
    return names.join(QStringLiteral(", "));
}

QString FormatInWords(const TBook* book)
{
    return book ? FormatInWords(*book) : QStringLiteral("No format");
}

} // namespace vopra
