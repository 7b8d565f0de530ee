#pragma once

#include <QList>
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

// The run's catalogue and the position of the format shown.
struct TCatalogue {
    QList<TBook> Books;
    qint32 BookCount = 0;
    qint32 BookIndex = 0;
    QString PriceDate;
};

} // namespace vopra
