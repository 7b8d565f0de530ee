#pragma once
// A book format that has only its two prices, for tests of what the prices decide.

#include "catalogue/Book.h"

inline vopra::TBook BookPrices(double basePrice, double pricePerPage)
{
    vopra::TBook book;
    book.BasePrice = basePrice;
    book.PricePerPage = pricePerPage;
    return book;
}
