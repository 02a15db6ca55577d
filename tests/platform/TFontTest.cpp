#include "platform/vcl/TFont.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct TChanges {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
};

struct FontChange {
    const char* name;
    std::function<void(TFont&)> change;
    // Whether Qt's font is another one after the change.
    bool shapes;
};

// Every change tells its listeners; only those that give another Qt font
// make it anew, so a canvas recoloured at every paint keeps the font Qt has
// loaded.
TEST(Font, OnlyChangesOfShapeMakeQtsFontAnew)
{
    const FontChange changes[] = {
        { "colour", [](TFont& f) { f.SetColor(0x123456); }, false },
        { "orientation", [](TFont& f) { f.SetOrientation(900); }, false },
        { "charset", [](TFont& f) { f.SetCharset(238); }, false },
        { "height", [](TFont& f) { f.SetHeight(-20); }, true },
        { "name", [](TFont& f) { f.SetName(QStringLiteral("DejaVu Serif")); }, true },
        { "style", [](TFont& f) { f.SetStyle(TFontStyles() << fsBold); }, true },
        { "quality", [](TFont& f) { f.SetQuality(fqNonAntialiased); }, true },
        { "pitch", [](TFont& f) { f.SetPitch(fpFixed); }, true },
    };
    for (const FontChange& c : changes) {
        SCOPED_TRACE(c.name);
        TFont font;
        TChanges notified;
        font.OnChange = TNotifyEvent(&notified, &TChanges::Changed);
        const QFont before = font.ToQFont();
        c.change(font);
        EXPECT_EQ(notified.Count, 1);
        EXPECT_EQ(!font.ToQFont().isCopyOf(before), c.shapes);

        // Taking the attributes of another font the same way.
        TFont copy;
        const QFont copyBefore = copy.ToQFont();
        copy.Assign(font);
        EXPECT_EQ(!copy.ToQFont().isCopyOf(copyBefore), c.shapes);
        EXPECT_EQ(copy.ToQFont(), font.ToQFont());
    }
}

} // namespace
