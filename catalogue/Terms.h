#pragma once
// A print service's terms, as a catalogue states them in its [General] section: how the net
// price divides, what the base price covers, the page range, the currency and the sales tax.
// Terms that state nothing are the program's own: distribution takes half the price, the rest
// goes 80 to 20 to the author and the service "Vopra", the base price covers 100 pages, the
// page count runs from 100 to 500, amounts are in "$" and there is no tax.
//
// The fractions (rates, shares, the tax) are kept as the decimal numbers the file writes, so
// that 1 + tax and 1 - share are formed exactly; the split takes the extended values nearest to
// them (0.8 and 0.2 give exactly the constants 0.8L and 0.2L).

#include "catalogue/CatalogueKeys.h"

#include <QString>
#include <QStringView>

#include <gmpxx.h>

#include <optional>

namespace vopra {

// A decimal number of no sign: Units × 10^-Scale, kept as digits.
class TDecimal {
public:
    TDecimal() = default;
    // Digits with at most one decimal separator, a full stop or a comma, and a digit on at
    // least one side of it ("0.07", "0,07", ".5", "1", "1."); nothing else, no sign, no
    // exponent. nullopt for any other text.
    static std::optional<TDecimal> Parse(QStringView text);

    // -1, 0 or 1 as this is below, equal to or above `other`.
    int Compare(const TDecimal& other) const;
    // 1 + this, and 1 - this for a number not above 1.
    TDecimal OnePlus() const;
    TDecimal OneMinus() const;
    // The extended value nearest to the number.
    long double Extended() const;
    // The number written plainly with a full stop, no trailing zeros after it ("0.07", "1").
    QString Text() const;
    // The number times 100, written the same way ("7" for 0.07, "7.5" for 0.075).
    QString PercentText() const;
    // The number divided by 100, exactly: the fraction a percentage stands for (0.075 for 7.5).
    TDecimal Hundredth() const;

    bool operator==(const TDecimal&) const = default;

    friend mpq_class Rational(const TDecimal& decimal);

private:
    TDecimal(QString units, int scale);
    void Normalise();

    QString units_ = QStringLiteral("0"); // decimal digits, no leading zero but for "0" itself
    int scale_ = 0;                       // digits after the decimal point
};

// The decimal number itself, exactly.
mpq_class Rational(const TDecimal& decimal);

class TTerms {
public:
    // The program's own terms, the defaults of the catalogue's keys.
    TTerms();

    // The service's name, "Vopra" when the catalogue states none.
    QString Service() const;
    // The currency symbol, "$" when the catalogue states none, and whether it goes after the
    // amount with a space.
    QString Currency() const;
    bool CurrencyAfter() const { return currencyAfter_; }
    // Whether amounts are written as the program's own "$" before the amount.
    bool PlainDollars() const { return currency_.isEmpty() && !currencyAfter_; }

    const std::optional<TDecimal>& SalesTax() const { return salesTax_; }
    const std::optional<TDecimal>& DistributionRate() const { return rate_; }
    const std::optional<double>& LowPriceBelow() const { return bandBelow_; }
    const std::optional<TDecimal>& LowPriceDistributionRate() const { return bandRate_; }
    // The author's share, 0.8 when the catalogue states none; the service gets 1 minus it.
    TDecimal AuthorShare() const;
    qint32 PagesInBasePrice() const { return pagesInBasePrice_; }
    qint32 MinPages() const { return minPages_; }
    qint32 MaxPages() const { return maxPages_; }

    // Setting a value checks nothing: the catalogue's loading checks each against its range.
    void SetService(const QString& name) { service_ = name; }
    void SetCurrency(const QString& symbol, bool after);
    void SetSalesTax(const std::optional<TDecimal>& tax);
    void SetDistributionRate(const std::optional<TDecimal>& rate);
    void SetLowPriceBand(const std::optional<double>& below, const std::optional<TDecimal>& rate);
    void SetAuthorShare(const std::optional<TDecimal>& share);
    void SetPagesInBasePrice(qint32 pages) { pagesInBasePrice_ = pages; }
    void SetPageRange(qint32 minPages, qint32 maxPages);

    bool operator==(const TTerms&) const = default;

    // The split's factors: the extended values nearest to 1 + tax (1 without a tax), to the
    // rates, to the author's share and to 1 minus it.
    bool HasTax() const { return salesTax_.has_value(); }
    long double TaxDivisor() const { return taxDivisor_; }
    bool HasRate() const { return rate_.has_value(); }
    long double Rate() const { return rateFactor_; }
    bool HasBand() const { return bandBelow_.has_value(); }
    double BandBelow() const { return bandBelowValue_; }
    long double BandRate() const { return bandRateFactor_; }
    long double AuthorFactor() const { return authorFactor_; }
    long double ServiceFactor() const { return serviceFactor_; }

private:
    QString service_;
    QString currency_;
    bool currencyAfter_ = false;
    std::optional<TDecimal> salesTax_;
    std::optional<TDecimal> rate_;
    std::optional<double> bandBelow_;
    std::optional<TDecimal> bandRate_;
    std::optional<TDecimal> authorShare_;
    qint32 pagesInBasePrice_ = DefaultWhole(CatalogueKey(TKeySection::General, u"PagesInBasePrice"));
    qint32 minPages_ = DefaultWhole(CatalogueKey(TKeySection::General, u"MinPages"));
    qint32 maxPages_ = DefaultWhole(CatalogueKey(TKeySection::General, u"MaxPages"));

    long double taxDivisor_ = 1.0L;
    long double rateFactor_;
    double bandBelowValue_ = 0.0;
    long double bandRateFactor_;
    long double authorFactor_;
    long double serviceFactor_;
};

// Whether two catalogues' amounts are in the same currency: the same symbol, wherever it goes.
bool SameCurrency(const TTerms& a, const TTerms& b);

} // namespace vopra
