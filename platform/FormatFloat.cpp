#include "platform/FormatFloat.h"
