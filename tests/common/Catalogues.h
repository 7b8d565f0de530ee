#pragma once
// The tests' one way to make a catalogue: a format by its prices and quality (BookPrices, Format),
// a catalogue made in code as a reading would leave it (CatalogueMaker), and the text of a
// catalogue file (CatalogueText).

#include "catalogue/Catalogue.h"
#include "catalogue/Terms.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A format that has only its two prices, for tests of what the prices decide.
inline vopra::TBook BookPrices(double basePrice, double pricePerPage)
{
    vopra::TBook book;
    book.BasePrice = basePrice;
    book.PricePerPage = pricePerPage;
    return book;
}

// A format named by its quality alone, with its two prices.
inline vopra::TBook Format(const QString& quality, double basePrice, double pricePerPage)
{
    vopra::TBook book = BookPrices(basePrice, pricePerPage);
    book.Quality = quality;
    return book;
}

// A catalogue made in code. Each format added takes the section after the one before (0 for the
// first) unless Section numbers it, numbers ascending; there are as many formats as the last
// section's number and one unless Count says more. The program's own terms unless Terms gives
// others; a channel added takes terms of its own, or the terms given so far with a distribution
// of its own.
class CatalogueMaker {
public:
    CatalogueMaker& Terms(const vopra::TTerms& terms)
    {
        catalogue_.Terms = terms;
        return *this;
    }
    CatalogueMaker& Section(qint32 number, const vopra::TBook& book)
    {
        catalogue_.Books << book;
        catalogue_.BookNumbers << number;
        if (!counted_)
            catalogue_.BookCount = catalogue_.FormatCount = number + 1;
        return *this;
    }
    CatalogueMaker& Format(const vopra::TBook& book)
    {
        return Section(catalogue_.BookNumbers.isEmpty() ? 0 : catalogue_.BookNumbers.back() + 1, book);
    }
    CatalogueMaker& Formats(const QList<vopra::TBook>& books)
    {
        for (const vopra::TBook& book : books)
            Format(book);
        return *this;
    }
    CatalogueMaker& Count(qint32 count)
    {
        counted_ = true;
        catalogue_.BookCount = catalogue_.FormatCount = count;
        return *this;
    }
    // The name of the first channel, the one of the catalogue's own terms.
    CatalogueMaker& FirstChannel(const QString& name)
    {
        catalogue_.ChannelName = name;
        return *this;
    }
    CatalogueMaker& Channel(const QString& name, const char16_t* distributionRate)
    {
        vopra::TTerms terms = catalogue_.Terms;
        terms.SetDistributionRate(vopra::TDecimal::Parse(distributionRate));
        return Channel(name, terms);
    }
    CatalogueMaker& Channel(const QString& name, const vopra::TTerms& terms)
    {
        catalogue_.Channels << vopra::TChannel{name, terms};
        return *this;
    }

    const vopra::TCatalogue& Made() const { return catalogue_; }
    operator vopra::TCatalogue() const { return catalogue_; }

private:
    vopra::TCatalogue catalogue_;
    bool counted_ = false;
};

// The text of a catalogue file: [General] with a BookCount, as many formats as were added unless
// Count says otherwise, and the lines given for it; then each format's section, [Book0] first,
// with its lines. Lines are "Key=Value", several of them apart by line breaks.
class CatalogueText {
public:
    CatalogueText& General(const QByteArray& lines)
    {
        general_ += Lines(lines);
        return *this;
    }
    CatalogueText& Format(const QByteArray& lines)
    {
        formats_ << Lines(lines);
        return *this;
    }
    CatalogueText& Count(qint32 count)
    {
        count_ = count;
        return *this;
    }

    QByteArray Text() const
    {
        QByteArray text = "[General]\nBookCount=" + QByteArray::number(count_ < 0 ? formats_.size() : count_)
                          + '\n' + general_;
        for (qsizetype i = 0; i < formats_.size(); ++i)
            text += "[Book" + QByteArray::number(i) + "]\n" + formats_[i];
        return text;
    }
    operator QByteArray() const { return Text(); }

private:
    // The lines, each ended by a line break.
    static QByteArray Lines(const QByteArray& lines)
    {
        return lines.isEmpty() || lines.endsWith('\n') ? lines : lines + '\n';
    }

    QByteArray general_;
    QList<QByteArray> formats_;
    qint64 count_ = -1;
};

// A catalogue of one format under the program's own terms, and one of a service of its own, for
// the window tests that open, add and compare catalogue files.
inline const QByteArray StandardCatalogue =
    CatalogueText().Format("Quality=Standard\nBasePrice=4.5\nPricePerPage=0.012");
inline const QByteArray ShopCatalogue =
    CatalogueText().General("Service=Shop").Format("Quality=Shop Standard\nBasePrice=5\nPricePerPage=0.01");
