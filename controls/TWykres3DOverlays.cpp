/*
 * Writes numbers over the map table: injection times or their differences from the petrol and gas
 * maps, or values of the four OBD maps. Both painters call PaintBlockGrid first and rely on the
 * clear brush it leaves. They then work either cell by cell or, without FTableDetails, on averages
 * of blocks 4 cells wide and 5 high. A map byte of 0 means no entry, and such cells stay out of
 * the sums and are not drawn.
 */
#include "controls/TWykres3D.h"

#include "controller/TSterownik.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TCanvas.h"

#include <algorithm>
#include <optional>

namespace {

// A value with its presence: an overlay shows only what the maps hold.
using TValue = std::optional<int>;

} // namespace

void TWykres3D::PaintBlockGrid(TCanvas* Canvas) const
{
    const int x0 = FCellLeft, y0 = FCellBottom, cw = FCellWidth, ch = FCellHeight;
    Canvas->Pen()->SetColor(clGray);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psSolid);
    // Cells start one cell width to the right of FCellLeft, hence k + 1. With FCellLeft 10 and a
    // width of 20 the first line stands at x 110. Just the inner block borders are drawn, not the
    // outer frame.
    for (int k = 4; k <= 16; k += 4) {
        Canvas->MoveTo((k + 1) * cw + x0, y0);
        Canvas->LineTo((k + 1) * cw + x0, y0 - 25 * ch);
    }
    for (int j = 5; j <= 20; j += 5) {
        Canvas->MoveTo(x0 + cw, y0 - j * ch);
        Canvas->LineTo(x0 + 21 * cw, y0 - j * ch);
    }
    // Left clear for the caller: text drawn afterwards does not fill its background and so keeps
    // the cell beneath visible.
    Canvas->Brush()->SetStyle(bsClear);
}

void TWykres3D::PaintTableTimes(TCanvas* Canvas, bool Cv)
{
    PaintBlockGrid(Canvas);
    const int x0 = FCellLeft, y0 = FCellBottom, cw = FCellWidth, ch = FCellHeight;
    const int shown = ShownMaps();
    // ShownMaps is read as two bits, 1 for petrol and 2 for gas, so 3 means both and leads to
    // differences, as Cv does. Percentages need Cv together with table kind 1.
    const bool both = shown == 3, percent = Cv && FTableKind == 1;
    // Rows lie 32 entries apart although 25 are used. R runs across the screen and C upwards.
    const auto p = [this](int R, int C) { return static_cast<int>(FPetrolMap[R * 32 + C]); };
    const auto g = [this](int R, int C) { return static_cast<int>(FGasMap[R * 32 + C]); };
    const auto text = [percent](int Value, bool Block) {
        if (percent)
            return Format(Block ? QStringLiteral("% 3i%%") : QStringLiteral("% 3i"), { std::int64_t(Value) });
        // Map values are in tenths, so 37 is written as 3.7.
        return Format(QStringLiteral("% 4.1f"), { Value * 0.1 });
    };
    if (FTableDetails) {
        Canvas->Font()->SetStyle({ fsBold });
        Canvas->Font()->SetHeight(std::max(8, std::min(cw / 2, ch)));
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 25; ++c) {
                TValue value;
                TColor colour = clGray;
                if (Cv || both) {
                    // A difference needs both entries, which also keeps the percentage from
                    // dividing by 0.
                    if (p(r, c) != 0 && g(r, c) != 0) {
                        int d = p(r, c) - g(r, c);
                        if (percent)
                            d = d * 100 / p(r, c);
                        value = d;
                        // The limits apply to whatever is shown. Petrol 50 and gas 40 differ by 10
                        // and stay gray, but as a percentage they give 20 and take the petrol
                        // colour.
                        colour = d >= 11 ? FPetrolColor : d < -10 ? FGasColor : clGray;
                    }
                } else if (shown & 1) {
                    if (p(r, c) != 0)
                        value = p(r, c);
                    colour = FPetrolColor;
                } else if ((shown & 2) && g(r, c) != 0) {
                    value = g(r, c);
                    colour = FGasColor;
                }
                if (!value)
                    continue;
                const QString s = text(*value, false);
                const TSize size = Canvas->TextExtent(s);
                Canvas->Font()->SetColor(colour);
                // Screen y grows downwards, so (c + 1) * ch leads to the top of the cell, with c =
                // 0 in the lowest row. Half of the space left over centres the text.
                Canvas->TextOut((r + 1) * cw + x0 + (cw - size.cx) / 2, y0 + (ch - size.cy) / 2 - (c + 1) * ch, s);
            }
        Canvas->Font()->SetStyle({});
        return;
    }
    if (!Cv && shown == 0)
        return;
    Canvas->Font()->SetHeight(std::max(8, std::min(ch * 10 / 3, cw * 512 / 339)));
    for (int R = 0; R < 20; R += 4)
        for (int C = 0; C < 25; C += 5) {
            // nb and s gather the differences of cells filled in both maps; np with sp and ng with
            // sg gather petrol and gas on their own.
            int nb = 0, s = 0, np = 0, sp = 0, ng = 0, sg = 0;
            for (int r = R; r < R + 4; ++r)
                for (int c = C; c < C + 5; ++c) {
                    if (p(r, c) != 0 && g(r, c) != 0) {
                        ++nb;
                        s += p(r, c) - g(r, c);
                    }
                    if (p(r, c) != 0) {
                        ++np;
                        sp += p(r, c);
                    }
                    if (g(r, c) != 0) {
                        ++ng;
                        sg += g(r, c);
                    }
                }
            TValue value;
            TColor colour = clGray;
            if (Cv || both) {
                if (percent) {
                    // The mean difference is divided by the mean petrol value. Four pairs with a
                    // total difference of 20 and a petrol mean of 50 give (2000 / 4) / 50 = 10. A
                    // block with fewer than two pairs stays blank.
                    if (nb >= 2 && np >= 2 && sp / np != 0)
                        value = (s * 100 / nb) / (sp / np);
                } else if (nb >= 2) {
                    value = s / nb;
                }
                if (value)
                    colour = *value >= 7 ? FPetrolColor : *value < -6 ? FGasColor : clGray;
            } else if (shown & 1) {
                if (np >= 2)
                    value = sp / np;
                colour = FPetrolColor;
            } else {
                if (ng >= 2)
                    value = sg / ng;
                colour = FGasColor;
            }
            if (!value)
                continue;
            const QString t = text(*value, true);
            const TSize size = Canvas->TextExtent(t);
            Canvas->Font()->SetColor(colour);
            Canvas->TextOut((R + 1) * cw + x0 + (4 * cw - size.cx) / 2, y0 + (5 * ch - size.cy) / 2 - (C + 5) * ch, t);
        }
}

void TWykres3D::PaintTableObd(TCanvas* Canvas, bool Cv)
{
    PaintBlockGrid(Canvas);
    const int x0 = FCellLeft, y0 = FCellBottom, cw = FCellWidth, ch = FCellHeight;
    const int shown = ShownMaps(), set = FObdMapSet;
    const bool both = shown == 3;
    if (!Cv && shown == 0)
        return;
    // Needs a controller: the pointer is used without a check.
    const auto& maps = FController->ObdMaps;
    const bool zeroPetrol = Img(190) & 1, inverted = Img(190) & 2;
    // Per-map values of a cell or a block: the map's value minus 128.
    const auto combine = [&](const std::array<TValue, 4>& a, TValue& Main, TValue& Second) {
        // Maps 0 and 1 are the first petrol and gas pair, 2 and 3 the second. Petrol 10 and gas 4
        // give 6; with zeroPetrol set petrol counts as 0, giving -4 even where the petrol map has
        // no entry.
        const auto pair = [&](int Petrol, int Gas) -> TValue {
            if (Cv || both) {
                if (!a[Gas])
                    return {};
                if (zeroPetrol)
                    return -*a[Gas];
                if (!a[Petrol])
                    return {};
                return *a[Petrol] - *a[Gas];
            }
            const int k = (shown & 1) ? Petrol : Gas;
            return a[k];
        };
        const TValue first = pair(0, 1), second = pair(2, 3);
        Main = Second = {};
        switch (set) {
        case 1:
            Main = second;
            break;
        case 2:
            // The mean of both pairs, 5 and 8 giving 6, or the one that has a value when the other
            // is empty.
            Main = first && second ? TValue((*first + *second) / 2) : first ? first : second;
            break;
        case 3:
            Main = first;
            Second = second;
            break;
        default:
            Main = first;
            break;
        }
        // The sign is turned last, after averaging, and for differences only; plain map values
        // keep theirs.
        if ((Cv || both) && inverted) {
            if (Main)
                Main = -*Main;
            if (Second)
                Second = -*Second;
        }
    };
    const auto colour = [&](int Value) {
        if (Cv || both)
            return Value > 3 ? FPetrolColor : Value < -3 ? FGasColor : clGray;
        return (shown & 1) ? FPetrolColor : FGasColor;
    };
    const auto text = [](int Value, bool Block) {
        // 0.78125 is 100 / 128, so a deviation of 128 reads as 100 and one of 16 as 12.5.
        return SysUtils::FormatFloat(QStringLiteral("0.0"), Value * 0.78125)
            + (Block ? QStringLiteral("%") : QString());
    };
    const auto put = [&](int Value, bool Block, int X, int Y, bool RightAligned) {
        const QString t = text(Value, Block);
        Canvas->Font()->SetColor(colour(Value));
        // For right alignment X is the right edge of the text, so its width is measured with the
        // current font and taken off.
        Canvas->TextOut(RightAligned ? X - Canvas->TextWidth(t) : X, Y, t);
    };
    if (FTableDetails) {
        Canvas->Font()->SetStyle({ fsBold });
        Canvas->Font()->SetHeight(set == 3 ? std::max(8, std::min(cw, ch) / 2) : std::max(8, std::min(cw / 2, ch)));
        const int a = Canvas->TextHeight(QStringLiteral("A"));
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 25; ++c) {
                std::array<TValue, 4> values;
                for (int k = 0; k < 4; ++k)
                    if (const int v = maps[k][r * 32 + c]; v != 0)
                        values[k] = v - 128;
                TValue main, second;
                combine(values, main, second);
                if (main) {
                    if (set == 3) {
                        // With set 3 two numbers share the cell: the first pair goes to the top
                        // left corner, the second to the bottom right.
                        put(*main, false, (r + 1) * cw + x0 + 2, y0 - (c + 1) * ch, false);
                    } else {
                        const QString t = text(*main, false);
                        Canvas->Font()->SetColor(colour(*main));
                        Canvas->TextOut((r + 1) * cw + x0 + (cw - Canvas->TextWidth(t)) / 2,
                            y0 + (ch - a) / 2 - (c + 1) * ch, t);
                    }
                }
                if (second)
                    put(*second, false, (r + 2) * cw + x0 - 2, y0 - c * ch - a, true);
            }
        Canvas->Font()->SetStyle({});
        return;
    }
    const int full = std::max(8, std::min(ch * 10 / 3, cw * 512 / 339));
    Canvas->Font()->SetHeight(set == 3 ? std::max(8, std::min(ch * 10 / 3, cw * 512 / 339) * 7 / 10) : full);
    const int a = Canvas->TextHeight(QStringLiteral("A"));
    for (int R = 0; R < 20; R += 4)
        for (int C = 0; C < 25; C += 5) {
            std::array<TValue, 4> values;
            for (int k = 0; k < 4; ++k) {
                int count = 0, sum = 0;
                for (int r = R; r < R + 4; ++r)
                    for (int c = C; c < C + 5; ++c)
                        if (const int v = maps[k][r * 32 + c]; v != 0) {
                            ++count;
                            sum += v - 128;
                        }
                // Each map is averaged by itself before the pairs are combined, and one filled
                // cell is enough, where PaintTableTimes asks for two. The division drops the
                // fraction towards 0: a sum of -5 over 2 cells gives -2.
                if (count > 0)
                    values[k] = sum / count;
            }
            TValue main, second;
            combine(values, main, second);
            if (main) {
                if (set == 3) {
                    // The first pair is centred on the line one cell below the block's top, at the
                    // left edge; the second on the line one cell above its bottom, ending at the
                    // right edge.
                    put(*main, true, (R + 1) * cw + x0, y0 - (C + 4) * ch - a / 2, false);
                } else {
                    const QString t = text(*main, true);
                    Canvas->Font()->SetColor(colour(*main));
                    Canvas->TextOut((R + 1) * cw + x0 + (4 * cw - Canvas->TextWidth(t)) / 2,
                        static_cast<int>(y0 - (C + 2.5) * ch - a / 2), t);
                }
            }
            if (second)
                put(*second, true, (R + 5) * cw + x0, y0 - C * ch - ch - a / 2, true);
        }
}
