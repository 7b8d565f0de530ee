#pragma once
// Format settings that differ from the defaults in the decimal separator only.

#include "platform/FormatSettings.h"

inline vopra::TFormatSettings Settings(QChar separator)
{
    vopra::TFormatSettings settings;
    settings.DecimalSeparator = separator;
    return settings;
}
