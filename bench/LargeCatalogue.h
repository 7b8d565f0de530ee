#pragma once
// A catalogue of `count` formats, each with a section, for the benchmarks: names drawn from a
// few of each kind as a real catalogue has them, prices drawn at random (the same every run).
// With `distinctNames` every format's Quality differs from every other's. The formats share
// their texts' data, as copies of one string do; SeparateTexts gives each its own, as reading
// a file does.

#include "catalogue/Catalogue.h"

#include <QStringList>

#include <random>

inline vopra::TCatalogue LargeCatalogue(qint32 count, bool distinctNames = false)
{
    const QStringList qualities{"Standard", "Premium"};
    const QStringList styles{"Paperback", "Hardcover", "Coil-Bound"};
    const QStringList colors{"Black & White", "Full Color"};
    const QStringList papers{"White", "Cream"};
    const QStringList weights{"50#", "60#", "70#", "80#"};
    const QStringList sizes{"6 x 9", "5.5 x 8.5", "5 x 8", "8.5 x 11"};
    std::mt19937 random(5);
    vopra::TCatalogue catalogue;
    catalogue.BookCount = catalogue.FormatCount = count;
    catalogue.Books.reserve(count);
    catalogue.BookNumbers.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        vopra::TBook book;
        book.Quality = qualities[random() % 2];
        book.Style = styles[random() % 3];
        book.Color = colors[random() % 2];
        book.PaperColor = papers[random() % 2];
        book.PaperWeight = weights[random() % 4];
        book.PaperSize = sizes[random() % 4];
        if (distinctNames)
            book.Quality += QStringLiteral(" %1").arg(random() % 1'000'000'000);
        book.BasePrice = static_cast<double>(300 + random() % 1500) / 100;
        book.PricePerPage = static_cast<double>(5 + random() % 30) / 1000;
        catalogue.Books << book;
        catalogue.BookNumbers << i;
    }
    return catalogue;
}

inline void SeparateTexts(vopra::TCatalogue& catalogue)
{
    for (vopra::TBook& book : catalogue.Books) {
        for (QString* text :
             {&book.Quality, &book.Style, &book.Color, &book.PaperColor, &book.PaperWeight, &book.PaperSize})
            *text = QString(text->constData(), text->size());
    }
}
