#include "catalogue/Terms.h"

#include "platform/FormatSettings.h"
#include "platform/StrToFloat.h"

#include <algorithm>

namespace vopra {

namespace {

// ASCII digits only, because AddDigits turns a character into its value by subtracting '0'.
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The digits of a + b, or a - b for a >= b, both whole numbers in decimal digits.
QString AddDigits(const QString& a, const QString& b, bool subtract)
{
    QString result;
    int carry = 0;
    // Works from the last digit, reading the shorter number as if padded with zeros on the left.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a[a.size() - 1 - i].unicode() - u'0' : 0;
        const int y = i < b.size() ? b[b.size() - 1 - i].unicode() - u'0' : 0;
        int digit = subtract ? x - y - carry : x + y + carry;
        carry = subtract ? (digit < 0 ? 1 : 0) : digit / 10;
        // A borrow leaves digit between -10 and -1, so adding 10 brings it into 0 to 9.
        digit = subtract ? (digit + 10) % 10 : digit % 10;
        result.prepend(QChar(u'0' + digit));
    }
    if (carry != 0 && !subtract)
        result.prepend(u'1');
    return result;
}

// The split's factors of the program's own terms, worked out once from the keys' defaults.
struct TDefaultFactors {
    long double Rate = DefaultDistributionRate().Extended();
    long double Author = DefaultAuthorShare().Extended();
    long double Service = DefaultAuthorShare().OneMinus().Extended();
};

const TDefaultFactors& DefaultFactors()
{
    static const TDefaultFactors factors;
    return factors;
}

} // namespace

TDecimal::TDecimal(QString units, int scale) : units_(std::move(units)), scale_(scale)
{
    Normalise();
}

// Gives equal numbers one representation, which the defaulted operator== needs: "0.50" and ",5"
// both end as units "5", scale 1.
void TDecimal::Normalise()
{
    // Only zeros after the decimal point may go; at scale 0 a trailing zero is part of the value,
    // as in "100".
    while (scale_ > 0 && units_.size() > 1 && units_.endsWith(u'0')) {
        units_.chop(1);
        --scale_;
    }
    qsizetype zeros = 0;
    while (zeros + 1 < units_.size() && units_[zeros] == u'0')
        ++zeros;
    units_.remove(0, zeros);
    // ".0" arrives as "0" with scale 1, which the first loop leaves alone to keep one digit.
    if (units_ == u"0")
        scale_ = 0;
}

std::optional<TDecimal> TDecimal::Parse(QStringView text)
{
    QString units;
    int scale = 0;
    bool separator = false;
    for (const QChar c : text) {
        if (IsDigit(c)) {
            units += c;
            if (separator)
                ++scale;
        } else if ((c == u'.' || c == u',') && !separator) {
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    if (units.isEmpty())
        return std::nullopt;
    return TDecimal(units, scale);
}

int TDecimal::Compare(const TDecimal& other) const
{
    // Both numbers are brought to the larger scale: 0.5 against 0.07 becomes "50" against "7".
    const int scale = std::max(scale_, other.scale_);
    const QString a = units_ + QString(scale - scale_, u'0');
    const QString b = other.units_ + QString(scale - other.scale_, u'0');
    // Normalised: no leading zeros, so the longer is the larger.
    const bool aZero = a.count(u'0') == a.size();
    const bool bZero = b.count(u'0') == b.size();
    // A padded zero such as "000" would look longer than "7", so zeros are settled before lengths
    // count.
    if (aZero || bZero)
        return aZero && bZero ? 0 : aZero ? -1 : 1;
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

TDecimal TDecimal::OnePlus() const
{
    // One at this scale is "1" followed by scale_ zeros: 0.07 gives 7 + 100 = 107, read as 1.07.
    return TDecimal(AddDigits(units_, u'1' + QString(scale_, u'0'), false), scale_);
}

TDecimal TDecimal::OneMinus() const
{
    return TDecimal(AddDigits(u'1' + QString(scale_, u'0'), units_, true), scale_);
}

long double TDecimal::Extended() const
{
    // The program's decimal rule rounds correctly to extended; the text is plain, so it reads.
    TFormatSettings settings;
    settings.DecimalSeparator = u'.';
    long double value = 0;
    TryStrToFloat(Text(), value, settings);
    return value;
}

QString TDecimal::Text() const
{
    if (scale_ == 0)
        return units_;
    // Pads so that a digit stands before the full stop: "7" with scale 2 becomes "007", then
    // "0.07".
    const QString padded =
        units_.size() <= scale_ ? QString(scale_ + 1 - units_.size(), u'0') + units_ : units_;
    return padded.left(padded.size() - scale_) + u'.' + padded.right(scale_);
}

QString TDecimal::PercentText() const
{
    // Two more zeros at the same scale multiply by 100, and the constructor strips the surplus:
    // 0.075 goes from "7500" to "7.5".
    TDecimal percent(units_ + QStringLiteral("00"), scale_);
    return percent.Text();
}

mpq_class Rational(const TDecimal& decimal)
{
    mpq_class value;
    // A catalogue's figures have few digits: where the digits and the power of ten fit in 64
    // bits, without a text or a power worked out.
    if (decimal.units_.size() <= 19 && decimal.scale_ <= 19) {
        quint64 scale = 1;
        for (int i = 0; i < decimal.scale_; ++i)
            scale *= 10;
        static_assert(sizeof(unsigned long) == sizeof(quint64));
        mpq_set_ui(value.get_mpq_t(), static_cast<unsigned long>(decimal.units_.toULongLong()),
                   static_cast<unsigned long>(scale));
    } else {
        value.get_num() = mpz_class(decimal.units_.toStdString(), 10);
        mpz_ui_pow_ui(value.get_den().get_mpz_t(), 10, static_cast<unsigned long>(decimal.scale_));
    }
    value.canonicalize();
    return value;
}

TDecimal TDecimal::Hundredth() const
{
    return TDecimal(units_, scale_ + 2);
}

TTerms::TTerms()
    : rateFactor_(DefaultFactors().Rate),
      bandRateFactor_(DefaultFactors().Rate),
      authorFactor_(DefaultFactors().Author),
      serviceFactor_(DefaultFactors().Service)
{}

QString TTerms::Service() const
{
    return service_.isEmpty() ? DefaultServiceName() : service_;
}

QString TTerms::Currency() const
{
    return currency_.isEmpty() ? DefaultCurrency() : currency_;
}

TDecimal TTerms::AuthorShare() const
{
    return authorShare_ ? *authorShare_ : DefaultAuthorShare();
}

void TTerms::SetCurrency(const QString& symbol, bool after)
{
    currency_ = symbol == DefaultCurrency() ? QString() : symbol;
    currencyAfter_ = after;
}

void TTerms::SetSalesTax(const std::optional<TDecimal>& tax)
{
    salesTax_ = tax;
    taxDivisor_ = tax ? tax->OnePlus().Extended() : 1.0L;
}

void TTerms::SetDistributionRate(const std::optional<TDecimal>& rate)
{
    rate_ = rate;
    rateFactor_ = rate ? rate->Extended() : DefaultFactors().Rate;
}

void TTerms::SetLowPriceBand(const std::optional<double>& below, const std::optional<TDecimal>& rate)
{
    bandBelow_ = below && rate ? below : std::nullopt;
    bandRate_ = below && rate ? rate : std::nullopt;
    bandBelowValue_ = bandBelow_ ? *bandBelow_ : 0.0;
    bandRateFactor_ = bandRate_ ? bandRate_->Extended() : DefaultFactors().Rate;
}

void TTerms::SetAuthorShare(const std::optional<TDecimal>& share)
{
    authorShare_ = share;
    // AuthorShare() reads authorShare_, so this must follow the assignment; without a share it
    // supplies 0.8.
    authorFactor_ = AuthorShare().Extended();
    serviceFactor_ = AuthorShare().OneMinus().Extended();
}

void TTerms::SetPageRange(qint32 minPages, qint32 maxPages)
{
    minPages_ = minPages;
    maxPages_ = maxPages;
}

bool SameCurrency(const TTerms& a, const TTerms& b)
{
    return a.Currency() == b.Currency();
}

} // namespace vopra
