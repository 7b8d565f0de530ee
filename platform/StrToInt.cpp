#include "platform/StrToInt.h"
