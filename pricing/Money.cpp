#include "pricing/Money.h"
