#include "pages/LiveValueFont.h"

#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TCustomPanel.h"

#include <algorithm>

namespace {

// The smallest font height the gauge windows use, also in a tiny window.
constexpr int SmallestHeight = 14;

} // namespace

int FitLiveValueFont(TPanel* Panel, const QString& Text, bool Force)
{
    TCanvas* canvas = Panel->Canvas();
    canvas->Font()->Assign(*Panel->Font());
    const TRect client = Panel->ClientRect();
    int height = (client.Height() * 15 - 60) >> 4;
    const int room = (client.Width() * 15 - 60) >> 4;
    canvas->Font()->SetHeight(height);
    TSize size = canvas->TextExtent(Text);
    if (size.cx > room) {
        // Start from the proportional estimate, then step down until it fits.
        height = (room * size.cy + size.cx - 1) / size.cx;
        for (;;) {
            canvas->Font()->SetHeight(height);
            size = canvas->TextExtent(Text);
            if (size.cx <= room || height <= 1)
                break;
            --height;
        }
    }
    height = std::max(height, SmallestHeight);
    const int current = std::abs(Panel->Font()->Height());
    const int chosen = Force ? height : std::min(current, height);
    Panel->Font()->SetHeight(chosen);
    return chosen;
}
