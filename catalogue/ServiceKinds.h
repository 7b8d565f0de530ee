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
    // "The store pays 60 % of the list price less printing", optionally "and 50 % below a price
    // of 9.99 before any sales tax": DistributionRate = 1 − 60 %, AuthorShare=1, LowPriceBelow,
    // LowPriceDistributionRate = 1 − 50 %. LowPriceBelow is compared with the net price, so the
    // question asks for the price before the tax, whatever tax is given.
    StoreShare,
    // "Wholesale discount 55 %": DistributionRate=0.55, AuthorShare=1.
    WholesaleDiscount,
    // "Distribution takes 50 % of the price" and "You get 80 % of what remains after printing
    // and distribution": DistributionRate=0.5, AuthorShare=0.8 (the program's own terms).
    RemainderShare,
};

// The answers, as typed: percentages ("60", "60 %", "62.5", "62,5") and a price ("9.99",
// "9,99"); empty where not given. A percentage or a price may use the full stop, the comma or the
// decimal separator of the settings.
struct TServiceAnswers {
    // The store's share, the discount, or distribution's share.
    QString Percent;
    // RemainderShare only.
    QString AuthorPercent;
    // StoreShare only, the two together.
    QString LowPriceBelow;
    QString LowPercent;
    // Any kind: "The price includes a sales tax of 7 %": SalesTax=0.07.
    QString SalesTaxPercent;
};

// The questions, one for each answer of TServiceAnswers.
enum class TServiceQuestion { Percent, AuthorPercent, LowPriceBelow, LowPercent, SalesTaxPercent };

// The questions a kind asks, in the order it asks them.
QList<TServiceQuestion> KindQuestions(TServiceKind kind);

// A question of a kind as its answer's field and its messages name it: "The store's share of the
// list price less printing", "The wholesale discount".
QString QuestionText(TServiceKind kind, TServiceQuestion question);

// Why `text` is no answer to the question, as KindTerms refuses it: the question, what it takes
// and the text ("The wholesale discount must be a percentage from 0 up to but not including 100,
// such as 55 or 55 %; "120" is not."); empty where it is one. An empty text is an answer to the
// questions that may go unanswered (the low price and its share, the tax), whose pairing
// KindTerms checks; each range is the one whose key the reader takes (a store that pays 0 % would
// make DistributionRate=1).
QString AnswerProblem(TServiceKind kind, TServiceQuestion question, const QString& text,
                      const TFormatSettings& settings);

// The [General] keys and their texts for the answers, in the table's order, each fraction
// worked out exactly from the decimal typed (100 − 60 = 40 → "0.4"), the low price written as
// typed with a full stop for its separator. The first answer with a problem (AnswerProblem, in
// KindQuestions' order), or a low price without its share or a share without its price, raises
// EConvertError with its message. Answers to questions the kind does not ask are passed over.
//
// The rules between keys are the reader's: a store's share below the low price above its main
// share gives a LowPriceDistributionRate below DistributionRate, which the reader refuses with
// its own message.
QList<std::pair<QString, QString>> KindTerms(TServiceKind kind, const TServiceAnswers& answers,
                                             const TFormatSettings& settings);

} // namespace vopra
