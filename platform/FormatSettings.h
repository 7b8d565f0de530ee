#pragma once
// Regional settings used for every number shown or read. Conversions never look at the C
// library's locale; they take the separator from here.

#include <QChar>

class QLocale;

namespace vopra {

struct TFormatSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
};

// The run-wide settings, filled at start-up from the user's locale, which the windows pass to the
// core's conversions. Tests may set them.
extern TFormatSettings FormatSettings;

// The settings for a locale: the first character of its decimal symbol, "." when it has none.
TFormatSettings FormatSettingsFor(const QLocale& locale);

// Reads the user's locale (Qt's system locale) into FormatSettings.
void LoadFormatSettings();

} // namespace vopra
