/*
 * Edits and paints the curves kept in the controller's settings: 16 multiplier nodes at bytes 64
 * to 95 and three correction curves of 8 nodes at 128, 144 and 160. A node is an x byte followed
 * by a y byte, and y = 0 marks it absent. An edit changes those bytes, then a normalising method
 * sorts the nodes, expands them into a table and sends the result as commands. The paint methods
 * record the node positions, and can start the same path when a curve does not fit the limit or
 * has too few nodes.
 */
#include "controls/TWykres3D.h"

#include "controller/CorrectionCurve.h"
#include "controller/TSterownik.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr TColor Orange = 0x00A0FF;
constexpr TColor LabelBackground = 0xC4FFFF;
// The adaptation's offsets, reset whenever the mixture or the idle
// correction changes.
constexpr std::array<int, 3> AdaptationOffsetsWrite{ 0, 185, 2 };

} // namespace

// ---- the multiplier curve ---------------------------------------------------

bool TWykres3D::MultiplierNodePresent(int Node) const
{
    return Img(64 + 2 * Node) <= Limit() && Img(65 + 2 * Node) != 0;
}

// Moves one node when a node is selected outside the advanced mode; otherwise it shifts the whole
// curve, for which FSelectedNode is -1.
void TWykres3D::StepMultiplier(int Node, int Delta)
{
    if (!FController)
        return;
    std::uint8_t* img = FController->Settings.data();
    if (FSelectedNode != -1 && !Advanced()) {
        if (Node < 0 || Node > 15)
            return;
        // The lower bound is 1 because a y of 0 would remove the node.
        img[65 + 2 * Node] = static_cast<std::uint8_t>(std::clamp(img[65 + 2 * Node] + Delta, 1, 255));
        NormaliseMultiplierCurve(65 + 2 * Node, 1, false);
        return;
    }
    // Taken before the loop changes both bytes: the old flat value feeds the calculation in
    // ApplyFlatMixture, and the old mixture shows whether the step had an effect. At the top of
    // 200 a further step up sends nothing.
    const int oldFlat = img[65], oldMixture = img[95];
    const int top = Advanced() ? 200 : 255;
    for (int i = 0; i < 16; ++i)
        if (img[65 + 2 * i] != 0)
            img[65 + 2 * i] = static_cast<std::uint8_t>(std::clamp(img[65 + 2 * i] + Delta, 1, top));
    if (!Advanced())
        NormaliseMultiplierCurve(64, 32, false);
    else if (img[95] != oldMixture)
        ApplyFlatMixture(img[95], oldFlat);
}

// Repairs the nodes, rebuilds the multiplier table and sends both. First and Count name the bytes
// the caller edited; Changed is set when a repair touches others, which widens the write.
void TWykres3D::NormaliseMultiplierCurve(int First, int Count, bool Changed)
{
    if (!FController)
        return;
    std::uint8_t* img = FController->Settings.data();
    const auto x = [img](int Node) -> std::uint8_t& { return img[64 + 2 * Node]; };
    const auto y = [img](int Node) -> std::uint8_t& { return img[65 + 2 * Node]; };
    if (x(0) != 0) {
        x(0) = 0;
        Changed = true;
    }
    // The last node may sit at 200 or 255 and nowhere else: 180 becomes 200, and 230 becomes 255.
    if (x(15) < 200) {
        x(15) = 200;
        Changed = true;
    } else if (x(15) > 200 && x(15) < 255) {
        x(15) = 255;
        Changed = true;
    }
    for (int i = 1; i < 15; ++i) {
        // A node beyond the last one is dropped. One that has lost its y also gets x = 0, so it
        // cannot look out of order in the sort below.
        if (x(i) > x(15)) {
            x(i) = y(i) = 0;
            Changed = true;
        }
        if (x(i) != 0 && y(i) == 0) {
            x(i) = 0;
            Changed = true;
        }
    }
    // Sorts the inner nodes by x, comparing a node with the next present one. A swap starts the
    // pass again from node 1. The selection moves with its node, so the user keeps hold of the
    // same point.
    for (int i = 1; i < 14; ++i) {
        int j = i + 1;
        while (j < 15 && (x(j) == 0 || y(j) == 0))
            ++j;
        if (j < 15 && x(i) > x(j)) {
            std::swap(x(i), x(j));
            std::swap(y(i), y(j));
            if (FSelectedNode == i)
                FSelectedNode = j;
            else if (FSelectedNode == j)
                FSelectedNode = i;
            Changed = true;
            i = 0;
        }
    }
    std::uint8_t* table = FController->Multiplier.data();
    // g is the left end of the current segment, so absent nodes are bridged by one line between
    // their neighbours.
    int g = 0;
    for (int l = 1; l < 16; ++l) {
        if (y(l) == 0)
            continue;
        if (x(l) > x(g)) {
            // The last segment runs on to entry 255, which fills the table's tail when the last
            // node is at 200. Two nodes with the same x make no segment.
            const int end = l == 15 ? 255 : x(l);
            for (int m = x(g); m <= end; ++m)
                table[m] = CorrectionCurve::LineEntry(x(g), y(g), x(l), y(l), m);
        }
        g = l;
    }
    // The curve's settings and its table are one edit: one answer tells both.
    const int first = First >= 64 && Changed ? 64 : First, count = First >= 64 && Changed ? 32 : Count;
    SendMapCommands({ { 0, first, count }, { 3, 0, 256 } });
}

void TWykres3D::SetFlatMixture(int Value)
{
    // The settings still hold the old flat value here, unlike in StepMultiplier, which has to save
    // it first.
    ApplyFlatMixture(Value, Img(65));
}

void TWykres3D::ApplyFlatMixture(int Value, int OldFlat)
{
    if (!FController || !Advanced())
        return;
    std::uint8_t* img = FController->Settings.data();
    // A weighted mean of two settings, skipped when the divisor is 0. If byte 54 is 50 and OldFlat
    // is 100, r is 0.5; a word of 800 in bytes 52 and 53 counts as 100, and with 60 in byte 28 the
    // result is 80.
    if (OldFlat != 0) {
        const double r = static_cast<double>(img[54]) / OldFlat;
        const double mixed = (1 - r) * (img[52] + 256 * img[53]) * 0.125 + r * img[28];
        img[24] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(mixed), 0, 255));
    }
    // Clears nodes 1 to 14, leaving a level line from x = 0 to the limit, both ends at Value.
    std::fill(img + 66, img + 94, 0);
    img[64] = 0;
    img[65] = static_cast<std::uint8_t>(Value);
    img[94] = static_cast<std::uint8_t>(Limit());
    img[95] = static_cast<std::uint8_t>(Value);
    img[185] = img[186] = 128;
    // The controller sets the multiplier itself; the rest of what changed
    // here is written too, so the next settings read keeps it. All of it is
    // one edit, told once.
    SendMapCommands({ { 14, Value, 0 }, { 0, 24, 1 }, { 0, 64, 31 }, AdaptationOffsetsWrite }, FMixtureScale.Caption);
    Invalidate();
}

void TWykres3D::StepIdleCorrection(int Delta)
{
    SetIdleCorrection(Img(56) + Delta);
}

void TWykres3D::SetIdleCorrection(int Value)
{
    if (!FController || !Advanced())
        return;
    // The range is 128 plus or minus 30, shown on the scale as -0.30 to 0.30. The test for no
    // change comes after the clamp, so a step at either end neither sends anything nor resets the
    // offsets.
    Value = std::clamp(Value, 98, 158);
    std::uint8_t* img = FController->Settings.data();
    if (Value == img[56])
        return;
    img[56] = static_cast<std::uint8_t>(Value);
    img[185] = img[186] = 128;
    SendMapCommands({ { 0, 56, 1 }, AdaptationOffsetsWrite }, FIdleScale.Caption);
    Invalidate();
}

void TWykres3D::BuildDefaultMultiplierCurve()
{
    if (!FController)
        return;
    if (Advanced()) {
        Invalidate();
        return;
    }
    std::uint8_t* img = FController->Settings.data();
    std::fill(img + 66, img + 94, 0);
    // The low byte comes first, so a stored word of 8000 gives a = 40. Node 0 keeps its y, which
    // is the level the rest is derived from.
    const int a = static_cast<int>((img[52] + 256 * img[53]) * 0.005);
    const int y0 = img[65];
    const int limit = Limit();
    const auto node = [img](int Index, int X, int Y) {
        img[64 + 2 * Index] = static_cast<std::uint8_t>(std::clamp(X, 0, 255));
        img[65 + 2 * Index] = static_cast<std::uint8_t>(std::clamp(Y, 0, 255));
    };
    node(1, a, y0);
    node(15, limit, y0);
    // From 60 upwards the curve stays level. Below that, it falls to 75% of y0. With a = 40 and y0
    // = 120 the nodes are (40, 120), (48, 118), (60, 108), (80, 96), (100, 91), (120, 90), and 90
    // at the limit.
    if (a < 60) {
        // The bands keep a < c < d for a below 60, so the nodes are already in order: a = 20 gives
        // 40 and 60, while a = 55 gives 60 and 70.
        const int c = a < 30 ? 40 : a <= 45 ? static_cast<int>(a * 1.2) : static_cast<int>(a * 1.1);
        const int d = a <= 50 ? 60 : 70;
        node(2, c, y0 - 2);
        node(3, d, static_cast<int>(y0 * 0.9));
        node(4, 80, static_cast<int>(y0 * 0.8));
        node(5, 100, static_cast<int>(y0 * 0.76));
        node(6, 120, static_cast<int>(y0 * 0.75));
        node(15, limit, static_cast<int>(y0 * 0.75));
    }
    NormaliseMultiplierCurve(64, 32, false);
    Invalidate();
}

// Needs a controller, and also refreshes FNodePoints. Dimension 0 draws on the 2D plot; other
// values draw in the 3D box.
void TWykres3D::PaintMultiplierCurve(TCanvas* Canvas, int Dimension)
{
    std::uint8_t* img = FController->Settings.data();
    const int limit = Limit();
    // Fits the curve to a limit that has changed since it was stored. Going down to 200 removes
    // inner nodes from 200 upwards, which would meet or pass the last one. Afterwards byte 94
    // equals the limit, so the next paint does not send again.
    if (!Advanced()) {
        if (limit == 255 && img[94] < 255) {
            img[94] = 255;
            NormaliseMultiplierCurve(64, 32, false);
        } else if (limit == 200 && img[94] > 200) {
            for (int i = 1; i < 15; ++i)
                if (img[64 + 2 * i] >= 200)
                    img[64 + 2 * i] = img[65 + 2 * i] = 0;
            img[94] = 200;
            NormaliseMultiplierCurve(64, 32, false);
        }
    }
    if (FSelectedNode >= 0 && FSelectedNode < 16 && img[65 + 2 * FSelectedNode] == 0)
        FSelectedNode = 0;
    if (Advanced())
        FSelectedNode = 15;
    const auto place = [&](double X, double Y, int Shift) {
        TPoint p;
        if (Dimension == 0) {
            // A y of 100 is 40% of the height, level with 1.00 on the right-hand scale, and 250
            // reaches the top.
            p.X = static_cast<int>(X * FPlotWidth / limit + FPlotLeft + Shift);
            p.Y = static_cast<int>(FPlotBottom - Y * FPlotHeight * 0.004 + 1);
        } else if (FRotation > 45) {
            // Above 45 degrees y runs along load and x along time; otherwise x runs down the load
            // axis and y along time. This follows the multiplier labels of Paint3DAxisLabels.
            ProjectPoint(p.X, p.Y, -128, 0.4 * Y - 50, X - FBoxDepth / 2);
        } else {
            ProjectPoint(p.X, p.Y, -128, 50 - (100.0 / limit) * X, (limit / 255.0) * Y - FBoxDepth / 2);
        }
        return p;
    };
    FNodePointCount = 0;
    int selected = -1;
    for (int i = 0; i < 16; ++i) {
        if (!MultiplierNodePresent(i))
            continue;
        // selected is an index into the points, not a node number, since absent nodes take no
        // point. FNodePointNodes maps a point back to its node.
        if (i == FSelectedNode)
            selected = FNodePointCount;
        FNodePointNodes[FNodePointCount] = i;
        FNodePoints[FNodePointCount++] = place(img[64 + 2 * i], img[65 + 2 * i], 1);
    }
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Pen()->SetStyle(psSolid);
    // The expanded table goes underneath in silver, so the node curve painted later stays on top.
    if (!FOfflineMode && !Advanced()) {
        std::vector<TPoint> points(limit);
        for (int k = 0; k < limit; ++k)
            points[k] = place(k, FController->Multiplier[k], 2);
        Canvas->Pen()->SetColor(clSilver);
        Canvas->Pen()->SetWidth(1);
        Canvas->Polyline(points.data(), limit);
    }
    // The advanced mode has no curve to show, but its node points are already refreshed by now.
    if (Advanced())
        return;
    const bool focused = hasFocus();
    Canvas->Pen()->SetWidth(3);
    Canvas->Pen()->SetColor(FSelectedNode == -1 && focused ? Orange : clPurple);
    Canvas->Polyline(FNodePoints.data(), FNodePointCount);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(0);
    for (int k = 0; k < FNodePointCount; ++k) {
        const TPoint& p = FNodePoints[k];
        Canvas->Brush()->SetColor(k == selected && focused ? Orange : clPurple);
        Canvas->Rectangle(p.X - 4, p.Y - 4, p.X + 4, p.Y + 4);
    }
    if (selected >= 0 && focused) {
        QString first = SysUtils::FormatFloat(QStringLiteral("0.0"), img[64 + 2 * FSelectedNode] * 0.1);
        // Pads a value such as 5.0 to bring it in line with longer ones such as 12.5.
        if (first.size() == 3)
            first = QStringLiteral("  ") + first;
        PaintNodeLabel(Canvas, FNodePoints[selected].X, FNodePoints[selected].Y, first,
            SysUtils::FormatFloat(QStringLiteral("0.00"), img[65 + 2 * FSelectedNode] * 0.01));
    }
}

void TWykres3D::PaintNodeLabel(TCanvas* Canvas, int X, int Y, const QString& First, const QString& Second)
{
    Canvas->Font()->SetSize(8);
    Canvas->Font()->SetColor(0);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(LabelBackground);
    Canvas->TextOut(X + 3, Y + 3, First);
    Canvas->TextOut(X + 3, Y + 15, Second);
}

// ---- the correction curves --------------------------------------------------

bool TWykres3D::CorrectionCurveEditable() const
{
    return FController && IsCorrectionCurveShown()
        && (FCorrectionCurveBase == 128 || FCorrectionCurveBase == 144 || FCorrectionCurveBase == 160);
}

// Expands into a local table, so the controller's CorrectionBuffer is left alone. The controller
// must be set.
int TWykres3D::CorrectionValueAt(int X) const
{
    std::array<std::uint8_t, 256> table{};
    CorrectionCurve::Expand(FController->Settings.data(), FCorrectionCurveBase, table.data());
    return table[std::clamp(X, 0, 255)];
}

void TWykres3D::StepCorrectionNode(int Node, int Delta)
{
    if (!FController || FCorrectionCurveBase < 128)
        return;
    const bool curve = FCorrectionCurveBase == 128 || FCorrectionCurveBase == 144 || FCorrectionCurveBase == 160;
    // 64 to 192 is the plotted range of -50% to +50%. Both lower bounds are above 0, so stepping
    // cannot remove a node.
    const int low = curve ? 64 : 1, high = curve ? 192 : 255;
    std::uint8_t* y = FController->Settings.data() + FCorrectionCurveBase + 1;
    const auto step = [&](int N) { y[2 * N] = static_cast<std::uint8_t>(std::clamp(y[2 * N] + Delta, low, high)); };
    if (FSelectedCorrectionNode == -1) {
        for (int n = 0; n < 8; ++n)
            if (y[2 * n] != 0)
                step(n);
        NormaliseCorrectionCurve(0, 8);
    } else if (Node >= 0 && Node < 8 && y[2 * Node] != 0) {
        step(Node);
        NormaliseCorrectionCurve(Node, 1);
    }
}

void TWykres3D::NormaliseCorrectionCurve(int First, int Count)
{
    const int base = FCorrectionCurveBase;
    if (!FController || base < 128 || base > 160)
        return;
    std::uint8_t* img = FController->Settings.data();
    const auto x = [&](int Node) -> std::uint8_t& { return img[base + 2 * Node]; };
    const auto y = [&](int Node) -> std::uint8_t& { return img[base + 2 * Node + 1]; };
    // Nodes 0 and 7 stay in place as the ends. The search stops at node 6 without testing it,
    // which is why y(k) is checked again before the swap. After a swap the whole curve is sent.
    for (int i = 1; i < 6; ++i) {
        int k = i + 1;
        while (k < 6 && y(k) == 0)
            ++k;
        if (y(k) != 0 && x(i) > x(k)) {
            std::swap(x(i), x(k));
            std::swap(y(i), y(k));
            if (FSelectedCorrectionNode == i)
                FSelectedCorrectionNode = k;
            else if (FSelectedCorrectionNode == k)
                FSelectedCorrectionNode = i;
            First = 0;
            Count = 8;
            i = 0;
        }
    }
    // The curve's nodes and the table expanded from them are one edit.
    CorrectionCurve::Expand(img, base, FController->CorrectionBuffer.data());
    if (base % 16 == 0)
        SendMapCommands({ { 0, base + 2 * First, 2 * Count }, { 13, (base - 128) / 16, 0 } });
    else
        SendMapCommand(0, base + 2 * First, 2 * Count);
}

void TWykres3D::ResetCorrectionCurve()
{
    // The same precedence as in PaintCorrectionCurve, so the curve being reset is the one on
    // display.
    const int base = FOptions[coReducerTempCurve].Checked ? 144
        : FOptions[coGasTempCurve].Checked                ? 160
        : FOptions[coGasPressureCurve].Checked            ? 128
                                                          : 0;
    FCorrectionCurveBase = base;
    if (base == 0 || !FController)
        return;
    std::uint8_t* img = FController->Settings.data();
    const bool pressure = base == 128;
    // Leaves two end nodes at 128, which is 0%, spanning 0 to 255 for pressure or -30 to 100
    // degrees for temperature. The fill clears nodes 1 to 6.
    img[base] = pressure ? 0 : 98;
    img[base + 1] = 128;
    std::fill(img + base + 2, img + base + 14, 0);
    img[base + 14] = pressure ? 255 : 228;
    img[base + 15] = 128;
    NormaliseCorrectionCurve(0, 8);
}

// Refills the buffer without sending anything. A null image means the controller's own settings.
void TWykres3D::ExpandCorrectionCurve(int Curve, const std::uint8_t* SettingsImage)
{
    const int base = CorrectionCurve::Base(Curve);
    if (base == 0 || !FController)
        return;
    CorrectionCurve::Expand(SettingsImage ? SettingsImage : FController->Settings.data(), base,
        FController->CorrectionBuffer.data());
}

void TWykres3D::PaintCorrectionCurve(TCanvas* Canvas)
{
    const int base = FOptions[coReducerTempCurve].Checked ? 144
        : FOptions[coGasTempCurve].Checked                ? 160
        : FOptions[coGasPressureCurve].Checked            ? 128
                                                          : 0;
    // The stepping and normalising methods work on this base, so painting decides which curve they
    // edit. The point count is cleared before the early return so that no old points remain.
    FCorrectionCurveBase = base;
    FCorrectionNodePointCount = 0;
    if (base == 0)
        return;
    const std::uint8_t* img = FController->Settings.data();
    const bool pressure = base == 128;
    // Pressure uses x directly over 256. Temperature starts at 98, so byte 128, which is 0
    // degrees, lies 30/130 of the way across.
    const auto px = [&](int X) {
        return pressure ? X * FPlotWidth / 256 + FPlotLeft + 1 : (X - 98) * FPlotWidth / 130 + FPlotLeft + 1;
    };
    const auto py = [&](int Y) { return static_cast<int>(FPlotBottom - FPlotHeight * (Y - 64) / 128.0 + 1); };
    if (base != 160) {
        // The divisor follows the same flag as the pressure axis: byte 41 at 128 lies halfway
        // across, or a quarter of the way in the wide range.
        const int x = pressure ? img[41] * FPlotWidth / ((img[31] & 4) ? 512 : 256) + FPlotLeft
                               : (img[32] - 98) * FPlotWidth / 130 + FPlotLeft;
        Canvas->Pen()->SetColor(FPetrolLighter);
        Canvas->Pen()->SetStyle(psDash);
        Canvas->Pen()->SetWidth(1);
        Canvas->Brush()->SetColor(0xFFF6F6);
        Canvas->MoveTo(x, FPlotBottom);
        Canvas->LineTo(x, FPlotBottom - FPlotHeight);
        Canvas->Pen()->SetStyle(psSolid);
        if (FPlotWidth >= 401) {
            const QString label = pressure
                ? QStringLiteral(" %1 ").arg(SysUtils::FormatFloat(QStringLiteral("0.00"), img[41] * 0.01))
                : QStringLiteral(" %1 ").arg(img[32] - 128);
            Canvas->Font()->SetSize(8);
            Canvas->Font()->SetColor(FPetrolColor);
            Canvas->Brush()->SetStyle(bsClear);
            Canvas->TextOut(x + 2, FPlotBottom - 14, label);
            Canvas->Brush()->SetStyle(bsSolid);
        }
    }
    int selected = -1;
    for (int n = 0; n < 8; ++n) {
        if (img[base + 2 * n + 1] == 0)
            continue;
        if (n == FSelectedCorrectionNode)
            selected = FCorrectionNodePointCount;
        FCorrectionNodePoints[FCorrectionNodePointCount++] = { px(img[base + 2 * n]), py(img[base + 2 * n + 1]) };
    }
    // One node cannot make a curve, so the default is stored and sent instead. It is not drawn in
    // this pass.
    if (FCorrectionNodePointCount < 2) {
        FCorrectionNodePointCount = 0;
        ResetCorrectionCurve();
        return;
    }
    if (!FOfflineMode) {
        const int from = pressure ? 0 : 98, to = pressure ? 255 : 228;
        std::vector<TPoint> points;
        for (int k = from; k <= to; ++k)
            points.push_back({ px(k), py(FController->CorrectionBuffer[k]) });
        Canvas->Pen()->SetColor(clSilver);
        Canvas->Pen()->SetWidth(1);
        Canvas->Polyline(points.data(), static_cast<int>(points.size()));
    }
    const bool focused = hasFocus();
    Canvas->Pen()->SetWidth(3);
    Canvas->Pen()->SetColor(FSelectedCorrectionNode == -1 && focused ? Orange : clPurple);
    Canvas->Polyline(FCorrectionNodePoints.data(), FCorrectionNodePointCount);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(0);
    Canvas->Brush()->SetStyle(bsSolid);
    for (int k = 0; k < FCorrectionNodePointCount; ++k) {
        const TPoint& p = FCorrectionNodePoints[k];
        Canvas->Brush()->SetColor(k == selected && focused ? Orange : clPurple);
        Canvas->Rectangle(p.X - 3, p.Y - 3, p.X + 3, p.Y + 3);
    }
    if (selected >= 0 && focused) {
        const int x = img[base + 2 * FSelectedCorrectionNode], y = img[base + 2 * FSelectedCorrectionNode + 1];
        const QString first = pressure ? SysUtils::FormatFloat(QStringLiteral("0.00"), x * 0.01) + QStringLiteral("Bar")
                                       : QString::number(x - 128) + QStringLiteral("°C");
        // 0.78125 is 100/128, so 192 gives 50 and 64 gives -50. The cast drops the fraction
        // towards zero: 100 gives -21.
        const int percent = static_cast<int>(y * 0.78125 - 100);
        const QString second = (y >= 129 ? QStringLiteral("+") : QString()) + QString::number(percent) + "%";
        PaintNodeLabel(Canvas, FCorrectionNodePoints[selected].X, FCorrectionNodePoints[selected].Y, first, second);
    }
}
