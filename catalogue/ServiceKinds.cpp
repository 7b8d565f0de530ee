#include "catalogue/ServiceKinds.h"

#include "catalogue/CatalogueKeys.h"
#include "catalogue/ConfigLoader.h"
#include "catalogue/Terms.h"
#include "platform/Exceptions.h"

#include <optional>

namespace vopra {

namespace {

// What a question takes: a percentage whose ends may each be allowed or not, or an amount.
struct TTaken {
    bool Price = false;
    bool ZeroAllowed = true;
    bool HundredAllowed = true;
    bool Optional = false;
};

TTaken Taken(TServiceKind kind, TServiceQuestion question)
{
    switch (question) {
    case TServiceQuestion::Percent:
        // A store's share gives DistributionRate = 1 − share, the others DistributionRate itself:
        // the rate must stay below 1.
        return kind == TServiceKind::StoreShare ? TTaken{.ZeroAllowed = false}
                                                : TTaken{.HundredAllowed = false};
    case TServiceQuestion::AuthorPercent: return {.ZeroAllowed = false};
    case TServiceQuestion::LowPriceBelow: return {.Price = true, .Optional = true};
    case TServiceQuestion::LowPercent: return {.ZeroAllowed = false, .Optional = true};
    case TServiceQuestion::SalesTaxPercent: return {.HundredAllowed = false, .Optional = true};
    }
    return {};
}

QString TakenText(const TTaken& taken)
{
    if (taken.Price)
        return QStringLiteral("an amount above 0, such as 9.99");
    if (!taken.ZeroAllowed)
        return QStringLiteral("a percentage above 0 and at most 100, such as 60 or 62.5 %");
    if (!taken.HundredAllowed)
        return QStringLiteral("a percentage from 0 up to but not including 100, such as 55 or 55 %");
    return QStringLiteral("a percentage from 0 to 100, such as 60 or 62.5 %");
}

// The decimal as typed: either separator or the settings', no sign, no exponent; for a
// percentage, a "%" after it with blanks or none.
std::optional<TDecimal> ParseAnswer(QString text, bool percent, const TFormatSettings& settings)
{
    text = text.trimmed();
    if (percent && text.endsWith(u'%'))
        text = text.chopped(1).trimmed();
    if (settings.DecimalSeparator != u'.' && settings.DecimalSeparator != u',')
        text.replace(settings.DecimalSeparator, u'.');
    return TDecimal::Parse(text);
}

const TDecimal& Hundred()
{
    static const TDecimal hundred = *TDecimal::Parse(u"100");
    return hundred;
}

const TDecimal& Zero()
{
    static const TDecimal zero = *TDecimal::Parse(u"0");
    return zero;
}

// The answer's value where it is one; nullopt for an empty answer.
std::optional<TDecimal> Answer(TServiceKind kind, TServiceQuestion question, const QString& text,
                               const TFormatSettings& settings)
{
    if (const QString problem = AnswerProblem(kind, question, text, settings); !problem.isEmpty())
        throw EConvertError(problem);
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return ParseAnswer(text, !Taken(kind, question).Price, settings);
}

} // namespace

QList<TServiceQuestion> KindQuestions(TServiceKind kind)
{
    using enum TServiceQuestion;
    switch (kind) {
    case TServiceKind::StoreShare: return {Percent, LowPriceBelow, LowPercent, SalesTaxPercent};
    case TServiceKind::WholesaleDiscount: return {Percent, SalesTaxPercent};
    case TServiceKind::RemainderShare: return {Percent, AuthorPercent, SalesTaxPercent};
    }
    return {};
}

QString QuestionText(TServiceKind kind, TServiceQuestion question)
{
    switch (question) {
    case TServiceQuestion::Percent:
        switch (kind) {
        case TServiceKind::StoreShare:
            return QStringLiteral("The store's share of the list price less printing");
        case TServiceKind::WholesaleDiscount: return QStringLiteral("The wholesale discount");
        case TServiceKind::RemainderShare: return QStringLiteral("Distribution's share of the price");
        }
        break;
    case TServiceQuestion::AuthorPercent:
        return QStringLiteral("Your share of what remains after printing and distribution");
    case TServiceQuestion::LowPriceBelow:
        return QStringLiteral("The price before any sales tax below which the store pays less");
    case TServiceQuestion::LowPercent: return QStringLiteral("The store's share below that price");
    case TServiceQuestion::SalesTaxPercent: return QStringLiteral("The sales tax the price includes");
    }
    return {};
}

QString AnswerProblem(TServiceKind kind, TServiceQuestion question, const QString& text,
                      const TFormatSettings& settings)
{
    const TTaken taken = Taken(kind, question);
    const QString must = QuestionText(kind, question) + QStringLiteral(" must be ") + TakenText(taken);
    if (text.trimmed().isEmpty())
        return taken.Optional ? QString() : must + u'.';
    const std::optional<TDecimal> value = ParseAnswer(text, !taken.Price, settings);
    const bool inRange =
        value
        && (taken.Price ? value->Compare(Zero()) > 0
                        : value->Compare(Zero()) >= (taken.ZeroAllowed ? 0 : 1)
                              && value->Compare(Hundred()) <= (taken.HundredAllowed ? 0 : -1));
    return inRange ? QString() : must + QStringLiteral("; \"%1\" is not.").arg(QuotedValue(text));
}

QList<std::pair<QString, QString>> KindTerms(TServiceKind kind, const TServiceAnswers& answers,
                                             const TFormatSettings& settings)
{
    using enum TServiceQuestion;
    const auto text = [&answers](TServiceQuestion question) -> const QString& {
        switch (question) {
        case Percent: return answers.Percent;
        case AuthorPercent: return answers.AuthorPercent;
        case LowPriceBelow: return answers.LowPriceBelow;
        case LowPercent: return answers.LowPercent;
        case SalesTaxPercent: return answers.SalesTaxPercent;
        }
        return answers.Percent;
    };
    std::optional<TDecimal> values[5];
    for (const TServiceQuestion question : KindQuestions(kind))
        values[int(question)] = Answer(kind, question, text(question), settings);
    const std::optional<TDecimal>& below = values[int(LowPriceBelow)];
    const std::optional<TDecimal>& low = values[int(LowPercent)];
    if (below.has_value() != low.has_value()) {
        const TServiceQuestion missing = below ? LowPercent : LowPriceBelow;
        throw EConvertError(QStringLiteral("%1 must be given with %2: a store that pays less below a price "
                                           "needs both the price and its share.")
                                .arg(QuestionText(kind, missing),
                                     QuestionText(kind, below ? LowPriceBelow : LowPercent).toLower()));
    }

    using enum TKeySection;
    QList<std::pair<QString, QString>> keys;
    if (const std::optional<TDecimal>& tax = values[int(SalesTaxPercent)])
        keys.append({KeyName(CatalogueKey(General, u"SalesTax")), tax->Hundredth().Text()});
    const TDecimal percent = *values[int(Percent)];
    const QString one = QStringLiteral("1");
    switch (kind) {
    case TServiceKind::StoreShare:
        keys.append(
            {KeyName(CatalogueKey(General, u"DistributionRate")), percent.Hundredth().OneMinus().Text()});
        if (below) {
            QString price = text(LowPriceBelow).trimmed();
            price.replace(u',', u'.').replace(settings.DecimalSeparator, u'.');
            keys.append({KeyName(CatalogueKey(General, u"LowPriceBelow")), price});
            keys.append({KeyName(CatalogueKey(General, u"LowPriceDistributionRate")),
                         low->Hundredth().OneMinus().Text()});
        }
        keys.append({KeyName(CatalogueKey(General, u"AuthorShare")), one});
        break;
    case TServiceKind::WholesaleDiscount:
        keys.append({KeyName(CatalogueKey(General, u"DistributionRate")), percent.Hundredth().Text()});
        keys.append({KeyName(CatalogueKey(General, u"AuthorShare")), one});
        break;
    case TServiceKind::RemainderShare:
        keys.append({KeyName(CatalogueKey(General, u"DistributionRate")), percent.Hundredth().Text()});
        keys.append(
            {KeyName(CatalogueKey(General, u"AuthorShare")), values[int(AuthorPercent)]->Hundredth().Text()});
        break;
    }
    return keys;
}

} // namespace vopra
