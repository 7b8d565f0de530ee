/*
 * Builds number separators from a locale; LoadFormatSettings replaces the shared settings with
 * those of the system locale.
 */
#include "platform/FormatSettings.h"

#include <QLocale>

namespace vopra {

TFormatSettings FormatSettings;

TFormatSettings FormatSettingsFor(const QLocale& locale)
{
    TFormatSettings settings;
    const QString decimal = locale.decimalPoint();
    // The field holds one character, so a longer symbol is cut; front() needs a non-empty string.
    settings.DecimalSeparator = decimal.isEmpty() ? QChar(u'.') : decimal.front();
    const QString group = locale.groupSeparator();
    settings.ThousandSeparator = group.isEmpty() ? QChar(u',') : group.front();
    return settings;
}

void LoadFormatSettings()
{
    FormatSettings = FormatSettingsFor(QLocale::system());
}

} // namespace vopra
