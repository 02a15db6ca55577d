/*
 * Turns mouse and key input into changes of the selected curve node, the two scales, the option
 * buttons and the controller's settings. A key press runs from event through KeyDown to EditByKey,
 * which picks a handler by view mode and algorithm; the curve handlers share the selection and gap
 * helpers below. A mouse press sets the focus, then the hot scale, the node selection and the
 * options; moves work on the drag flags it left, and the release clears them. A node is two
 * neighbouring settings bytes, x first, and code here that writes one then calls the curve's
 * normalise method.
 */
#include "controls/TWykres3D.h"

#include "controller/TSterownik.h"
#include "platform/vcl/DialogCodes.h"
#include "platform/vcl/MessageBeep.h"
#include "platform/vcl/TMessage.h"
#include "platform/vcl/TTimer.h"
#include "platform/vcl/VirtualKeys.h"

#include <QKeyEvent>
#include <algorithm>
#include <functional>

namespace {

// The band reaches 33 pixels to either side of Scale.X and leaves out its own top and bottom line:
// with X at 100, columns 67 to 133 count. A hidden scale takes no point.
bool StrictlyInBand(const suwak& Scale, int X, int Y)
{
    return Scale.Visible && X > Scale.X - 34 && X < Scale.X + 34 && Y > Scale.Bottom - Scale.Height && Y < Scale.Bottom;
}

// PgUp and PgDn move the selection to the previous or next present node,
// Home and End to the first or last one; false when there is no way to go.
bool StepSelectedNode(std::uint16_t Key, int& Selected, int Last, const std::function<bool(int)>& Present)
{
    const bool back = Key == VK_PRIOR || Key == VK_HOME;
    // A selection of -1 stands for no node: the backward keys stop here, while PgDn starts its
    // search at node 0.
    if (back ? Selected <= 0 : Selected >= Last)
        return false;
    const bool oneStep = Key == VK_PRIOR || Key == VK_NEXT;
    // PgUp and PgDn stop at the first present node. Home and End run on and overwrite Selected at
    // each hit, so the furthest one remains. With nodes 0, 3 and 7 present and 7 selected, PgUp
    // gives 3, while Home passes 3 and ends on 0.
    for (int i = back ? Selected - 1 : Selected + 1; back ? i >= 0 : i <= Last; i += back ? -1 : 1)
        if (Present(i)) {
            Selected = i;
            if (oneStep)
                break;
        }
    return true;
}

// Left and Right on a middle node of 0..Last: the selection goes to a present
// node one step away that way, else the node itself moves by that step (Move
// gets its new x). False when its x would leave Lowest..Highest.
bool MoveSelectedNodeSideways(std::uint16_t Key, int& Selected, int Last, int Lowest, int Highest,
    const std::function<int(int)>& X, const std::function<bool(int)>& Present, const std::function<void(int)>& Move)
{
    const bool left = Key == VK_LEFT;
    // The two end nodes never move sideways, and a selection of -1 fails here too, before X is
    // asked for a node that does not exist.
    if (Selected <= 0 || Selected >= Last || (left ? X(Selected) <= Lowest : X(Selected) >= Highest))
        return false;
    const int to = X(Selected) + (left ? -1 : 1);
    // The scan runs from the far end towards the selected node, so among several nodes on the
    // target x the furthest by index wins. With node 3 at x 50, Left looks for x 49: a node 2
    // there gets the selection, and without such a node, node 3 itself moves to 49.
    for (int i = left ? 0 : Last; left ? i < Selected : i > Selected; i += left ? 1 : -1)
        if (Present(i) && X(i) == to) {
            Selected = i;
            return true;
        }
    Move(to);
    return true;
}

// Delete on a middle node of 0..Last: Clear empties it and the selection goes
// to the nearest present node below, node 0 at the least. False at either end.
bool DeleteSelectedNode(int& Selected, int Last, const std::function<bool(int)>& Present,
    const std::function<void(int)>& Clear)
{
    if (Selected <= 0 || Selected >= Last)
        return false;
    // Clear writes to the controller, and a paint while the write goes out
    // already moves a selection off the emptied node.
    const int deleted = Selected;
    Clear(deleted);
    int below = deleted - 1;
    // Present is asked after Clear, so it sees the curve as the deletion left it. Node 0 ends the
    // search without being asked. Deleting node 5 with 4 and 3 empty and 2 present selects 2.
    while (below > 0 && !Present(below))
        --below;
    Selected = below;
    return true;
}

// Where Insert may put a node: the first absent node from node 1 on and the
// first present node after it, each End when there is none before End.
std::pair<int, int> FirstGap(int End, const std::function<bool(int)>& Present)
{
    int free = 1;
    while (free < End && Present(free))
        ++free;
    // The search for the next present node starts at the gap itself. With End 8 and nodes 1, 2 and
    // 5 present the result is { 3, 5 }; the two numbers are equal only when no node before End is
    // free.
    int next = free;
    while (next < End && !Present(next))
        ++next;
    return { free, next };
}

} // namespace

void TWykres3D::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // The arrows stay with the chart instead of moving the focus.
        Message.Result = DLGC_WANTARROWS;
        return;
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}

bool TWykres3D::event(QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        std::uint16_t vk = VirtualKeys::FromKeyEvent(*key);
        // A key without a virtual key code, and Tab, keep Qt's own handling, so Tab still moves
        // the focus on.
        if (vk == 0 || vk == VK_TAB)
            return TCustomControl::event(Event);
        KeyDown(vk, TShiftState::FromQt(key->modifiers()));
        // The press counts as handled whatever KeyDown made of it, so Qt does not offer it to the
        // parent widget. KeyDown takes the key by reference, but a change to it ends with the
        // local variable.
        Event->accept();
        return true;
    }
    return TCustomControl::event(Event);
}

void TWykres3D::focusInEvent(QFocusEvent* Event)
{
    TCustomControl::focusInEvent(Event);
    // The keys step no scale until one is picked again: one picked before
    // the focus left would take a key meant for something else.
    if (FMixtureScale.Visible || FIdleScale.Visible) {
        // ScaleKeys steps a scale only while it is Hot, so clearing both flags is what disarms Up
        // and Down.
        FMixtureScale.Hot = FIdleScale.Hot = false;
        Invalidate();
    }
}

void TWykres3D::focusOutEvent(QFocusEvent* Event)
{
    TCustomControl::focusOutEvent(Event);
    DoExit();
}

void TWykres3D::DoExit()
{
    // A table drag ends with the focus, so later mouse moves select nothing in the table until a
    // new press starts a drag.
    FTableDragging = false;
    Invalidate();
}

void TWykres3D::Beep()
{
    MessageBeep(0);
}

// ---- mouse ------------------------------------------------------------------

void TWykres3D::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Taken before anything else, because ClickOptions rewrites this option before it hands the
    // earlier state to ToggleBank.
    const bool rpmWasOn = FOptions[coRpmCorrection].Checked;
    // This must come before the UpdateHot calls: gaining the focus runs focusInEvent, which clears
    // both Hot flags and would undo the pick made by this very click.
    setFocus();
    // Shared ending for the normal way out and the early returns, so the live cursor is refreshed
    // and the base class sees the press in either case.
    const auto close = [&] {
        UpdateLiveCursor();
        TCustomControl::MouseDown(Button, Shift, X, Y);
    };
    bool rightPress = Button == mbRight;
    bool scaleStepped = false;
    if (Button == mbLeft) {
        FTableDragging = TableMouseSelect(Shift, X, Y);
        if (Shift.Contains(ssDouble) && Shift.Contains(ssLeft)) {
            if (StrictlyInBand(FMixtureScale, X, Y) || StrictlyInBand(FIdleScale, X, Y)) {
                // A double click on a scale steps the placement mode through 0, 1, 2 and back to
                // 0.
                FScaleMode = (FScaleMode + 1) % 3;
                scaleStepped = true;
                Invalidate();
            } else {
                // A left double click off the scales acts as a right press, which in the table
                // area toggles the live cursor.
                rightPress = true;
            }
        }
    }
    if (rightPress && InTableArea(X, Y))
        ToggleLiveCursor();
    FMixtureScale.UpdateHot(X, Y);
    FIdleScale.UpdateHot(X, Y);
    if (scaleStepped) {
        // The scales move with the new placement: no value is dragged.
        FMixtureScale.Dragging = FIdleScale.Dragging = false;
    }
    if (FViewMode == 3)
        TurnViewBox(X, Y);
    // Taken from the Shift state, not from Button: what counts is that the right button is among
    // those held.
    const bool insert = Shift.Contains(ssRight);
    if (FViewMode == 5 && !FOptions[coRpmCorrection].Checked && X >= FPlotLeft && X <= FPlotLeft + FPlotWidth
        && Y >= FPlotBottom - FPlotHeight && Y <= FPlotBottom) {
        // The bounds above are inclusive, so a plot of zero width or height still accepts a click
        // on its own edge. PickCorrectionNode divides by both sizes and must not be reached then.
        if (FPlotWidth == 0 || FPlotHeight == 0) {
            close();
            return;
        }
        PickCorrectionNode(insert, X, Y);
    }
    if (!Advanced()) {
        const bool plotView = FViewMode <= 2 || (FViewMode == 4 && FOptions[coColumns].Checked);
        // Five pixels of margin let nodes on the plot's edge be caught from just outside it. The x
        // worked out from such a click can fall below 0, which PickMultiplierNode clamps when it
        // inserts.
        if (plotView && X >= FPlotLeft - 5 && X <= FPlotLeft + FPlotWidth + 5 && Y >= FPlotBottom - FPlotHeight - 5
            && Y <= FPlotBottom + 5) {
            if (FPlotWidth == 0 || FPlotHeight == 0) {
                close();
                return;
            }
            PickMultiplierNode(insert, X, Y);
        } else if (FViewMode == 3 && !insert) {
            // View 3 picks from the stored screen points: the first one less than 6 pixels away on
            // both axes wins, and FNodePointNodes turns its index into a node number. A miss
            // leaves no node selected.
            FSelectedNode = -1;
            for (int k = 0; k < FNodePointCount; ++k)
                if (std::abs(X - FNodePoints[k].X) < 6 && std::abs(Y - FNodePoints[k].Y) < 6) {
                    FSelectedNode = FNodePointNodes[k];
                    break;
                }
        }
    }
    ClickOptions(X, Y, rpmWasOn);
    close();
}

void TWykres3D::TurnViewBox(int X, int Y)
{
    if (!(X > Width() - 56 && X < Width() - 4 && Y > 5 && Y < 57))
        return;
    // Each pixel in the box counts two units. Y from 6 to 56 gives an elevation from 100 down to
    // 0, and X from Width() - 55 to Width() - 5 a rotation from 0 to 100.
    FTargetElevation = 112 - 2 * Y;
    int rotation = 2 * X - 2 * Width() + 110;
    // Rotations from 40 to 49 are skipped by going to the nearer side. X at Width() - 34 gives 42
    // and becomes 39; one at Width() - 32 gives 46 and becomes 50.
    if (rotation >= 40 && rotation <= 44)
        rotation = 39;
    else if (rotation >= 45 && rotation <= 49)
        rotation = 50;
    FTargetRotation = rotation;
    FAnimationTimer->SetEnabled(true);
}

void TWykres3D::PickCorrectionNode(bool Insert, int X, int Y)
{
    const bool pressure = FOptions[coGasPressureCurve].Checked;
    // The pressure curve spans 0 to 255 across the plot, the other curves 98 to 228. On a plot 260
    // pixels wide, a click 130 pixels in gives 130 * 130 / 260 + 98 = 163 for the latter. The
    // clamp keeps the result within a byte, since the right edge of the pressure curve would give
    // 256.
    const int x
        = std::clamp(pressure ? (X - FPlotLeft) * 256 / FPlotWidth : (X - FPlotLeft) * 130 / FPlotWidth + 98, 0, 255);
    const int y = (FPlotBottom - Y) * 128 / FPlotHeight + 64;
    if (!CorrectionCurveEditable())
        return;
    std::uint8_t* img = FController->Settings.data() + FCorrectionCurveBase;
    if (Insert) {
        // A value byte of 0 marks a free slot. The new node takes its height from
        // CorrectionValueAt, not from the click, and that value is fetched before the slot is
        // written. With no free slot nothing changes.
        for (int i = 1; i < 8; ++i)
            if (img[2 * i + 1] == 0) {
                const int value = CorrectionValueAt(x);
                img[2 * i] = static_cast<std::uint8_t>(x);
                img[2 * i + 1] = static_cast<std::uint8_t>(value);
                FSelectedCorrectionNode = i;
                NormaliseCorrectionCurve(i, 1);
                break;
            }
        return;
    }
    // Nearness is judged by x alone and a tie keeps the lower index; the height matters only in
    // the final check, which allows 6 units on either axis. A miss keeps the former selection,
    // whereas PickMultiplierNode drops it.
    int nearest = -1;
    for (int n = 0; n < 8; ++n)
        if (img[2 * n + 1] != 0 && (nearest < 0 || std::abs(img[2 * n] - x) < std::abs(img[2 * nearest] - x)))
            nearest = n;
    if (nearest >= 0 && std::abs(img[2 * nearest] - x) < 7 && std::abs(img[2 * nearest + 1] - y) < 7)
        FSelectedCorrectionNode = nearest;
}

void TWykres3D::PickMultiplierNode(bool Insert, int X, int Y)
{
    std::uint8_t* img = FController->Settings.data();
    const int x = (X - FPlotLeft) * Limit() / FPlotWidth;
    const int y = (FPlotBottom - Y) * 256 / FPlotHeight;
    if (Insert) {
        int i = 1;
        // A slot counts as free as soon as one of its two bytes is 0. Nodes 0 and 15 are not
        // candidates, so a full curve gives i = 15 and the insert is dropped.
        while (i < 15 && img[64 + 2 * i] != 0 && img[65 + 2 * i] != 0)
            ++i;
        if (i > 14)
            return;
        // A node sits between node 0 and node 15, inside the expanded table.
        const int at = std::clamp(x, 1, std::max(img[94] - 1, 1));
        // Byte 94 is the x of node 15. With 100 there, a click at 120 is placed at 99; the inner
        // max keeps the upper limit from falling below the lower one, which std::clamp requires.
        img[64 + 2 * i] = static_cast<std::uint8_t>(at);
        // The height is read from the expanded table and raised to at least 1, because 0 would
        // mark the node as absent.
        img[65 + 2 * i] = std::max<std::uint8_t>(FController->Multiplier[at], 1);
        FSelectedNode = i;
        // This method is given a byte offset and a number of bytes, while NormaliseCorrectionCurve
        // is given a node index and a number of nodes.
        NormaliseMultiplierCurve(64 + 2 * i, 2, false);
        return;
    }
    int nearest = -1;
    for (int i = 0; i < 16; ++i)
        if (img[65 + 2 * i] != 0
            && (nearest < 0 || std::abs(img[64 + 2 * i] - x) < std::abs(img[64 + 2 * nearest] - x)))
            nearest = i;
    FSelectedNode = nearest >= 0 && std::abs(img[64 + 2 * nearest] - x) < 5 && std::abs(img[65 + 2 * nearest] - y) < 5
        ? nearest
        : -1;
}

void TWykres3D::ClickOptions(int X, int Y, bool RpmWasOn)
{
    bool hit = false;
    for (int i = 0; i < coOptionCount; ++i) {
        przycisk& option = FOptions[i];
        if (!option.Visible
            || !(X > option.Bounds[0] && X < option.Bounds[2] && Y > option.Bounds[1] && Y < option.Bounds[3]))
            continue;
        hit = true;
        option.Checked = !option.Checked;
        // The two algorithm buttons exclude each other: clicking one clears its partner.
        if (i == coStandard || i == coAdvanced)
            FOptions[i == coStandard ? coAdvanced : coStandard].Checked = false;
        if (i == coRpmCorrection || i == coCopyingLabel || (i >= coOthersLabel && i <= coCorrection5)) {
            // These options work as radio buttons: the whole range is cleared first and the
            // clicked one set again, so clicking the active one leaves it on.
            for (int k = coRpmCorrection; k <= coCorrection5; ++k)
                FOptions[k].Checked = false;
            option.Checked = true;
        }
        if (i == coTable) {
            // The table button has three states, 0, 1, 2 and round again, and shows as checked in
            // the first two. This overrides the plain toggle above.
            FTableKind = (FTableKind + 1) % 3;
            option.Checked = FTableKind < 2;
        }
        if (FViewMode == 3) {
            FAnimationTimer->SetEnabled(true);
        } else {
            FAnimationTimer->SetEnabled(false);
            FElevation = 100;
            FRotation = 25;
        }
        // In this view the table times and the OBD values exclude each other; kind 2 is the state
        // in which the table button is off.
        if (FViewMode == 5 && FOptions[coRpmCorrection].Checked) {
            if (i == coTable && FOptions[coObd].Checked)
                FOptions[coObd].Checked = false;
            if (i == coObd) {
                FTableKind = 2;
                FOptions[coTable].Checked = false;
            }
        }
        // The actions run after the flags have settled, so those that read the options or the view
        // see the state after the click.
        switch (i) {
        case coCalibrate:
            SendMapCommand(11, 0, 0);
            break;
        case coAdjust:
            ApplyAdjustment();
            break;
        case coAdaptation:
            StartAdaptation();
            break;
        case coStandard:
            SetAlgorithm(0);
            break;
        case coAdvanced:
            SetAlgorithm(1);
            break;
        case coRpmCorrection:
            ToggleBank(RpmWasOn);
            break;
        case coCopyB1ToB2:
            SendMapCommand(21, 0, 0);
            break;
        case coCopyB2ToB1:
            SendMapCommand(22, 0, 0);
            break;
        case coReducerTempCurve:
            SelectCorrectionCurve(1);
            break;
        case coGasTempCurve:
            SelectCorrectionCurve(2);
            break;
        case coGasPressureCurve:
            SelectCorrectionCurve(0);
            break;
        case coBank:
            FObdMapSet = (FObdMapSet + 1) & 3;
            break;
        case coDeletePetrolMap:
            DeletePetrolMap();
            break;
        case coDeleteGasMap:
            DeleteGasMap();
            break;
        case coDeleteCorrection:
            DeleteCorrection();
            break;
        default:
            break;
        }
    }
    UpdateTableGrid();
    if (hit)
        Invalidate();
}

void TWykres3D::MouseMove(TShiftState Shift, int X, int Y)
{
    if (FTableDragging)
        TableMouseSelect(Shift, X, Y);
    DragScales(Y);
    if (FViewMode == 3 && Shift.Contains(ssLeft))
        TurnViewBox(X, Y);
    TCustomControl::MouseMove(Shift, X, Y);
}

void TWykres3D::DragScales(int Y)
{
    const auto dragged = [](const suwak& Scale) {
        // A scale too short for its knob's travel takes no drag.
        return Scale.Hot && Scale.Visible && Scale.Dragging && Scale.Height > 45;
    };
    if (dragged(FMixtureScale)) {
        const int h = FMixtureScale.Height - 45;
        // The value is zero 25 pixels above Bottom (5000 = 25 * 200), and h / 2 rounds to the
        // nearest step. With Height 245, h is 200, and a pointer 125 pixels above Bottom gives
        // (25000 + 100 - 5000) / 200 = 100.
        int v = ((FMixtureScale.Bottom - Y) * 200 + h / 2 - 5000) / h;
        v = v <= 0 ? 1 : std::min(v, 200);
        // Writing only on a change keeps moves within one step from sending the same value again.
        if (v != Img(95))
            SetFlatMixture(v);
    }
    if (dragged(FIdleScale)) {
        const int h = FIdleScale.Height - 45;
        // Same scheme with 60 steps on top of 98. With Height 165, h is 120, and 85 pixels above
        // Bottom gives (5100 + 60 - 1500) / 120 + 98 = 128.
        int v = ((FIdleScale.Bottom - Y) * 60 + h / 2 - 1500) / h + 98;
        v = std::clamp(v, 98, 158);
        if (v != Img(56))
            SetIdleCorrection(v);
    }
}

void TWykres3D::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Tested before the flag is cleared below: after a table drag the grid takes the focus, so the
    // keys that follow go to it.
    if (FTableDragging && Advanced() && FTableGrid->isVisible() && !FTableGrid->hasFocus())
        FTableGrid->setFocus();
    FTableDragging = false;
    FMixtureScale.Dragging = FIdleScale.Dragging = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---- options' actions -------------------------------------------------------

void TWykres3D::DeletePetrolMap()
{
    SendMapCommand(FViewMode == 6 ? 17 : 1, 0, 0);
}

void TWykres3D::DeleteGasMap()
{
    SendMapCommand(FViewMode == 6 ? 18 : 2, 0, 0);
}

void TWykres3D::DeleteCorrection()
{
    SendMapCommand(FOptions[coRpmCorrection].Checked ? 10 : 9, 100, 0);
}

void TWykres3D::SetAlgorithm(int Value)
{
    // Clicking the algorithm already in force sends nothing.
    if (Value != Img(63))
        SendMapCommand(8, Value, 0);
}

void TWykres3D::ApplyAdjustment()
{
    // Nothing is sent without a positive verdict. Past this point each proposal still needs enough
    // differences behind it, 4 for idle and 6 for the mixture, and must not be 0; command 15 goes
    // out after them even if neither was applied.
    if (FAdjustVerdict <= 0 || !Advanced())
        return;
    if (FIdleDiffCount >= 4 && FProposedIdle != 0)
        SetIdleCorrection(FProposedIdle);
    if (FHighDiffCount >= 6 && FProposedMixture != 0)
        SetFlatMixture(FProposedMixture);
    SendMapCommand(15, 0, 0);
}

void TWykres3D::StartAdaptation()
{
    if (!Advanced())
        return;
    // A non-zero byte 184 makes the button send 0; otherwise it sends 2 in view 6 and 1 in the
    // other views.
    SendMapCommand(16, Img(184) != 0 ? 0 : FViewMode == 6 ? 2 : 1, 0);
}

// ---- keys -------------------------------------------------------------------

void TWykres3D::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    // The edit handlers use FController without a check of their own, so this test guards them.
    // The base class gets the key either way.
    if (FController)
        EditByKey(Key, Shift);
    TCustomControl::KeyDown(Key, Shift);
}

void TWykres3D::EditByKey(std::uint16_t& Key, TShiftState Shift)
{
    // View 5 is decided first, so its keys go to the grid or the correction curve under either
    // algorithm. When that curve is not editable the key changes nothing.
    if (FViewMode == 5) {
        if (FOptions[coRpmCorrection].Checked)
            FTableGrid->KeyDown(Key, Shift);
        else if (CorrectionCurveEditable())
            CorrectionKeys(Key);
    } else if (Advanced()) {
        ScaleKeys(Key);
    } else if (FViewMode <= 3 || (FViewMode == 4 && FOptions[coColumns].Checked)) {
        MultiplierKeys(Key);
    }
}

void TWykres3D::MultiplierKeys(std::uint16_t Key)
{
    std::uint8_t* img = FController->Settings.data();
    const auto x = [img](int Node) { return static_cast<int>(img[64 + 2 * Node]); };
    const auto y = [img](int Node) { return static_cast<int>(img[65 + 2 * Node]); };
    const auto present = [this](int Node) { return MultiplierNodePresent(Node); };
    // A reference, so that the helpers change the selection member itself.
    int& s = FSelectedNode;
    switch (Key) {
    case VK_PRIOR:
    case VK_HOME:
    case VK_NEXT:
    case VK_END:
        if (!StepSelectedNode(Key, s, 15, present))
            Beep();
        break;
    case VK_UP:
    case VK_DOWN:
        StepMultiplier(s, Key == VK_UP ? 1 : -1);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // A middle node stays left of node 15 and within its byte.
        if (!MoveSelectedNodeSideways(Key, s, 15, 0, x(15) - 1, x, present, [&](int X) {
                img[64 + 2 * s] = static_cast<std::uint8_t>(X);
                NormaliseMultiplierCurve(64 + 2 * s, 1, false);
            }))
            Beep();
        break;
    case VK_INSERT: {
        if (s < 0 || s >= 15) {
            Beep();
            break;
        }
        // A node with either byte 0 counts as free here, which is a separate test from the one
        // used for selecting.
        const auto [i, j] = FirstGap(15, [&](int Node) { return x(Node) != 0 && y(Node) != 0; });
        if (i == 1 && j == 15) {
            // No middle node exists yet: node 1 is set at x 100, halfway between the heights of
            // the end nodes, so 100 and 150 give 125.
            img[66] = 100;
            img[67] = static_cast<std::uint8_t>((y(0) + y(15)) / 2);
            s = 1;
            NormaliseMultiplierCurve(66, 2, true);
        } else if (i == j) {
            Beep();
        } else {
            // The new node goes 10 to the right of the selected one if the node after the gap
            // leaves room, else 1, and stays below node 15. From x 40, a following node at 60
            // gives 50, and one at 45 gives 41.
            const int nx = std::min(x(j) > x(s) + 10 ? x(s) + 10 : x(s) + 1, std::max(x(15) - 1, 1));
            img[64 + 2 * i] = static_cast<std::uint8_t>(nx);
            img[65 + 2 * i] = static_cast<std::uint8_t>(y(s));
            // The selection moves only after x(s) and y(s) were read; moved earlier, they would
            // read the new slot instead of the node being copied.
            s = i;
            NormaliseMultiplierCurve(64 + 2 * i, 2, true);
        }
        break;
    }
    case VK_DELETE:
        if (!DeleteSelectedNode(s, 15, present, [&](int Node) {
                img[64 + 2 * Node] = img[65 + 2 * Node] = 0;
                NormaliseMultiplierCurve(64 + 2 * Node, 2, true);
            }))
            Beep();
        break;
    default:
        return;
    }
    Invalidate();
}

void TWykres3D::CorrectionKeys(std::uint16_t Key)
{
    const int b = FCorrectionCurveBase;
    std::uint8_t* img = FController->Settings.data() + b;
    const auto x = [img](int Node) { return static_cast<int>(img[2 * Node]); };
    const auto present = [img](int Node) { return img[2 * Node + 1] != 0; };
    // The same ranges that PickCorrectionNode maps the plot's width to: 98 + 130 = 228 for the
    // curves not based at 128.
    const int lo = b == 128 ? 0 : 98, hi = b == 128 ? 255 : 228;
    int& s = FSelectedCorrectionNode;
    switch (Key) {
    case VK_PRIOR:
    case VK_HOME:
    case VK_NEXT:
    case VK_END:
        if (!StepSelectedNode(Key, s, 7, present))
            Beep();
        break;
    case VK_UP:
    case VK_DOWN:
        StepCorrectionNode(s, Key == VK_UP ? 1 : -1);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // A step past the curve's end would leave its range or wrap the byte.
        if (!MoveSelectedNodeSideways(Key, s, 7, lo, hi, x, present, [&](int X) {
                img[2 * s] = static_cast<std::uint8_t>(X);
                NormaliseCorrectionCurve(s, 1);
            }))
            Beep();
        break;
    case VK_INSERT: {
        const auto [i, j] = FirstGap(8, present);
        // Slot 7 is not filled by this key, and a gap needs a present node after it, since the new
        // node goes midway between its two neighbours: 100 and 140 give 120.
        if (i >= 7 || j >= 8) {
            Beep();
            break;
        }
        const int nx = (x(i - 1) + x(j)) / 2;
        const int ny = CorrectionValueAt(nx);
        img[2 * i] = static_cast<std::uint8_t>(nx);
        img[2 * i + 1] = static_cast<std::uint8_t>(ny);
        s = i;
        NormaliseCorrectionCurve(i, 1);
        break;
    }
    case VK_DELETE:
        if (!DeleteSelectedNode(s, 7, present, [&](int Node) {
                img[2 * Node] = img[2 * Node + 1] = 0;
                // A deletion normalises all eight nodes, where a move or an insert passes just the
                // node it touched.
                NormaliseCorrectionCurve(0, 8);
            }))
            Beep();
        break;
    default:
        return;
    }
    Invalidate();
}

void TWykres3D::ScaleKeys(std::uint16_t Key)
{
    switch (Key) {
    case VK_LEFT:
    case VK_RIGHT:
        if (!FMixtureScale.Visible || !FIdleScale.Visible)
            return;
        // The idle scale takes the old mixture flag before that is flipped, so exactly one scale
        // is hot afterwards. With neither hot, the first press picks the mixture scale.
        FIdleScale.Hot = FMixtureScale.Hot;
        FMixtureScale.Hot = !FMixtureScale.Hot;
        break;
    case VK_UP:
    case VK_DOWN: {
        const int step = Key == VK_UP ? 1 : -1;
        if (FMixtureScale.Hot && FMixtureScale.Visible)
            StepMultiplier(15, step);
        if (FIdleScale.Hot && FIdleScale.Visible)
            StepIdleCorrection(step);
        break;
    }
    default:
        return;
    }
    Invalidate();
}
