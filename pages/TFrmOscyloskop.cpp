/*
 * Builds a resizable window that is empty but for four spacers along its edges, and closes it on
 * Escape.
 */
#include "pages/TFrmOscyloskop.h"

#include "pages/FormParts.h"
#include "platform/vcl/TBevel.h"
#include "platform/vcl/VirtualKeys.h"

using FormParts::Make;

namespace {

constexpr int TitleTag = 12;
constexpr int Frame = 4;

} // namespace

TFrmOscyloskop::TFrmOscyloskop(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmOscyloskop"));
    SetTag(TitleTag);
    SetCaption(QStringLiteral("Осциллограф"));
    SetFormStyle(fsStayOnTop);
    // The form has to see keys before the focused control does, or Escape pressed inside a docked
    // panel would not reach KeyDown.
    SetKeyPreview(true);
    SetPosition(poOwnerFormCenter);
    resize(800, 417);
    SetConstraints({ 600, 400, 0, 0 });
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-11);
    const auto spacer = [this](const char* Name, TAlign Align) {
        auto* bevel = Make<TBevel>(this, this, Name);
        bevel->SetShape(bsSpacer);
        // Both sides are set to 4 because the alignment stretches one of them: the height counts
        // at the top and bottom, the width at the left and right.
        bevel->SetBounds(0, 0, Frame, Frame);
        bevel->SetAlign(Align);
        return bevel;
    };
    Bevel1 = spacer("Bevel1", alBottom);
    Bevel2 = spacer("Bevel2", alLeft);
    Bevel3 = spacer("Bevel3", alRight);
    Bevel4 = spacer("Bevel4", alTop);
}

void TFrmOscyloskop::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE)
        Close();
    TForm::KeyDown(Key, Shift);
}
