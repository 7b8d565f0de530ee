#pragma once

#include "catalogue/Lengths.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace vopra {

// A band of a format's price list: from the page count From on, the print cost is BasePrice
// plus the pages beyond PagesInBasePrice (the format's own when not stated) times PricePerPage.
struct TPageBand {
    qint32 From = 0;
    double BasePrice = 0.0;
    double PricePerPage = 0.0;
    std::optional<qint32> PagesInBasePrice;

    bool operator==(const TPageBand&) const = default;
};

// What a format states of its size: its TrimSize and its own PageThickness, SpineExtra and
// Bleed.
struct TFormatSize {
    std::optional<TTrimSize> TrimSize;
    TSizeKeys Sizes;

    bool operator==(const TFormatSize&) const = default;
};

// One book format.
struct TBook {
    QString Quality;
    QString Style;
    QString Color;
    QString PaperColor;
    QString PaperWeight;
    QString PaperSize;
    double BasePrice = 0.0;
    double PricePerPage = 0.0;
    // The format's own price list beyond BasePrice and PricePerPage, its From values ascending
    // strictly; empty for a format priced alike at every page count.
    QList<TPageBand> Bands;
    // The format's own page range and the pages its base price covers, where its section states
    // them; the catalogue's otherwise. The range lies within the catalogue's.
    std::optional<qint32> MinPages;
    std::optional<qint32> MaxPages;
    std::optional<qint32> PagesInBasePrice;
    // Where its section states any key of its size; null otherwise, so that a format without them
    // costs no allocation, only the pointer's 16 bytes. Shared between copies, never changed
    // once read.
    std::shared_ptr<const TFormatSize> Size;
};

} // namespace vopra
