#pragma once

#include <QList>
#include <QString>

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
};

} // namespace vopra
