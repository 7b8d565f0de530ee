#include "pricing/PriceSplit.h"
