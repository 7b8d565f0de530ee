#include "platform/StrToFloat.h"
