#pragma once
// The kinds of service a new catalogue starts from, as the README's example catalogues explain
// them, each asking for its terms in the words of the services' own pages and writing the keys
// of [General] from the answers.

#include "platform/FormatSettings.h"

#include <QList>
#include <QString>

#include <utility>

namespace vopra {

// The kinds of service a new catalogue starts from, as the README explains them, and the
// questions each asks in the words of the services' own pages.
enum class TServiceKind {
    StoreShare,       // "The store pays 60 % of the list price less printing", optionally
                      // "and 50 % below a list price of 9.99": DistributionRate = 1 − 60 %,
                      // AuthorShare=1, LowPriceBelow, LowPriceDistributionRate = 1 − 50 %
    WholesaleDiscount,// "Wholesale discount 55 %": DistributionRate=0.55, AuthorShare=1
    RemainderShare,   // "Distribution takes 50 % of the price" and "You get 80 % of what
                      // remains after printing and distribution": DistributionRate=0.5,
                      // AuthorShare=0.8 (the program's own terms)
};

// The answers, as typed: percentages ("60", "60 %", "62.5") and a price; empty where not given.
struct TServiceAnswers {
    QString Percent;        // the store's share, the discount, or distribution's share
    QString AuthorPercent;  // RemainderShare only
    QString LowPriceBelow;  // StoreShare only, with LowPercent
    QString LowPercent;
    QString SalesTaxPercent;// any kind: "The price includes a sales tax of 7 %": SalesTax=0.07
};

// The [General] keys and their texts for the answers, in the table's order, each fraction
// worked out exactly from the decimal typed (100 − 60 = 40 → "0.4"). An answer that is no
// percentage from 0 to 100 (or, for a price, no amount) raises EConvertError naming the
// question and what it takes.
QList<std::pair<QString, QString>> KindTerms(TServiceKind kind, const TServiceAnswers& answers,
                                             const TFormatSettings& settings);

} // namespace vopra
