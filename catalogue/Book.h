/*
 * A plain value record of descriptive texts and two prices, which start at zero.
 */
#pragma once

#include <QString>

namespace vopra {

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
};

} // namespace vopra
