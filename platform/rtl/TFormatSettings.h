#pragma once

#include <QChar>

// The separators the number texts are written and read with. The program's
// current settings come from the user's locale; code that writes texts for
// machines uses a fixed copy instead.
struct TFormatSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';

    // The separators of the user's locale (the first character of each).
    static TFormatSettings Create();
};

// The program's current format settings; main thread only.
extern TFormatSettings FormatSettings;
