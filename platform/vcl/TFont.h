#pragma once
#include "platform/vcl/TColor.h"
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TObject.h"
#include "platform/vcl/TSet.h"

#include <QFont>
#include <QString>
#include <cstdint>

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural };
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = std::uint8_t;
constexpr TFontCharset DEFAULT_CHARSET = 1;

// The font a canvas writes text with. Height < 0 is the character height in
// pixels; Height > 0 is the cell height (ascent + descent), met by the largest
// pixel size whose cell is no taller. Size is in points at 96 pixels an inch.
// Every change that takes effect fires OnChange. Orientation (tenths of a
// degree) and Charset are kept for whoever reads them; the text is drawn
// upright in Unicode.
class TFont : public TObject {
public:
    QString Name() const { return FName; }
    void SetName(const QString& Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    int Size() const;
    void SetSize(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    int Orientation() const { return FOrientation; }
    void SetOrientation(int Value);
    TFontQuality Quality() const { return FQuality; }
    void SetQuality(TFontQuality Value);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);

    // Takes every attribute of Source; one OnChange when anything differed.
    void Assign(const TFont& Source);

    const QFont& ToQFont() const;

    TNotifyEvent OnChange;

private:
    // Shaping: the change makes another Qt font (name, height, style,
    // quality, pitch).
    template <class T>
    void Change(T& Field, const T& Value, bool Shaping);
    void Changed(bool Shaping);

    QString FName = QStringLiteral("Tahoma");
    int FHeight = -11;
    TColor FColor = clWindowText;
    TFontStyles FStyle;
    int FOrientation = 0;
    TFontQuality FQuality = fqDefault;
    TFontCharset FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = fpDefault;
    mutable QFont FFont;
    mutable bool FFontValid = false;
};
