#pragma once
#include <QFont>
#include <QString>

// The widths of texts in fonts, remembered. Shaping a text to measure it
// costs more than drawing it, and controls measure the same captions at
// every paint; a width depends on nothing but the font and the text.
class TTextWidths {
public:
    // The advance of Text in Font, as QFontMetrics(Font) gives it.
    static int Of(const QFont& Font, const QString& Text);
};
