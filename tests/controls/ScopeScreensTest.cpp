// Renders the oscilloscope for people to look at: build/screens/scope-*.png.
#include "ScopeFixture.h"

#include <QDir>
#include <QtMath>

namespace {

// TColor keeps red in its lowest byte, so 0x0000C0 is a dark red and 0xC00000 a dark blue.
constexpr TColor Palette[] = { 0x0000C0, 0x008000, 0xC00000, 0x008080, 0x800080, 0x808000, 0x004080, 0x404040 };

// 34 traces on words from byte 20 on, and the two status strips on byte 8.
void ConfigureChannels(TScope& Scope)
{
    for (int i = 0; i < 34; ++i) {
        wykres* channel = Scope.AddChannel(i + 1);
        channel->Name = QStringLiteral("Value %1").arg(i + 1);
        channel->Format = QStringLiteral("0.0");
        // Gives offsets 20 to 86, matching the places Feed writes to; the last word ends at byte
        // 87, inside the 128-byte record.
        channel->Offset = 20 + 2 * (i % 50);
        channel->ValueType = 0;
        channel->Factor = 0.1;
        channel->PixelScale = 1.0 / 1000;
        // The positions step down by 3 from 100 to 1, which spreads the traces over the chart.
        channel->Display = { 1.0, 100 - i * 3, Palette[i % 8], true };
        channel->Shown = true;
    }
    // Both strips read the same byte and differ in their value type, so each picks its own part of
    // it.
    for (int id : { -2, -1 }) {
        wykres* strip = Scope.AddChannel(id);
        strip->Offset = 8;
        strip->ValueType = id == -2 ? -3 : -2;
        strip->PixelScale = 1;
        strip->Format = QStringLiteral("0");
        strip->Shown = true;
    }
}

void Feed(TScope& Scope, int Count)
{
    Scope.StartLive(128, 100);
    for (int r = 0; r < Count; ++r) {
        TRecord record{};
        // Three parts change at different rates: bit 5 every 400 records, the low two bits every
        // 250, bit 7 every 900. Record 500 gives 0x20 | 2 = 0x22, and record 1000 gives 0x80.
        record[8] = static_cast<std::uint8_t>((r / 400 % 2 ? 0x20 : 0) | (r / 250 % 4) | (r / 900 % 2 ? 0x80 : 0));
        for (int i = 0; i < 34; ++i) {
            // Stays between 80 and 920, so it is never negative and needs both bytes. Record 0 of
            // trace 0 is 500, or 0x1F4, stored as F4 then 01. The divisor grows with i, so later
            // traces swing more slowly.
            const int value = static_cast<int>(500 + 420 * std::sin(r / (40.0 + 7 * i) + i));
            record[20 + 2 * i] = static_cast<std::uint8_t>(value);
            record[21 + 2 * i] = static_cast<std::uint8_t>(value >> 8);
        }
        Scope.AddRecord(record.data());
    }
}

struct TStatus {
    void Text(TObject*, int State, int Flag, QString& Out)
    {
        Out = QStringLiteral("State %1%2").arg(State).arg(Flag ? " *" : "");
    }
};

TEST(ScopeScreens, RendersLayoutsAndBrowsing)
{
    const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
    ASSERT_TRUE(QDir().mkpath(folder));
    TStatus status;
    auto scope = MakeScope(1200, 700);
    scope->SetTimeUnit(QStringLiteral("s"));
    scope->SetCursorName(QStringLiteral("T"));
    scope->OnStatusText = TScope::TStatusTextEvent(&status, &TStatus::Text);
    ConfigureChannels(*scope);
    Feed(*scope, 3000);
    for (int layout : { 0, 1, 2 }) {
        scope->SetLayout(layout);
        scope->SetZeroLine(layout != 2);
        const QImage image = scope->grab().toImage();
        ASSERT_TRUE(image.save(folder + QStringLiteral("/scope-layout%1.png").arg(layout)));
    }
    scope->SetLayout(1);
    scope->ZoomOut();
    scope->SetBrowseMode(true);
    scope->SetScrollOffset(600);
    // The keys below need a shown window with the focus; the layouts above could be grabbed
    // without one.
    Show(*scope);
    MoveMouse(*scope, { 300, 200 });
    // The key carries no position, so the mouse move before it decides where the cursor is set.
    QTest::keyClick(scope.get(), Qt::Key_F6);
    MoveMouse(*scope, { 700, 200 });
    QTest::keyClick(scope.get(), Qt::Key_F7);
    // Pixels are turned into records only now, because the mapping depends on the zoom and scroll
    // offset chosen above.
    scope->AddTimeSpan(scope->XToRecord(400), scope->XToRecord(600), 0.3);
    scope->AddTimeSpan(scope->XToRecord(800), scope->XToRecord(1000), 0.7);
    MoveMouse(*scope, { 500, 350 });
    // 3 is both low bits set, as expected once F6 and F7 have each placed a cursor.
    EXPECT_EQ(scope->CursorFlags(), 3u);
    ASSERT_TRUE(scope->grab().toImage().save(folder + QStringLiteral("/scope-browse.png")));
}

} // namespace
