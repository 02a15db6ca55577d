/*
 * Builds a panel with two value panels in a grid and a check box in a column at the right. The
 * constructor creates the children with this panel as their owner and sets the bars up before they
 * join the grid. The setters afterwards only pass state on to the check box and the second bar.
 */
#include "controls/TKontrolkaCW.h"

#include "controls/IndicatorGrid.h"
#include "controls/TKontrolkaPB.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCursor.h"
#include "platform/vcl/TCustomGridPanel.h"

namespace Vcl::Morvctrls {

TKontrolkaCW::TKontrolkaCW(TComponent* AOwner) : TPanel(AOwner)
{
    SetShowCaption(true);
    SetBevelOuter(bvNone);
    SetBevelKind(bkTile);
    SetBevelEdges(TBevelEdges{ beBottom });
    Padding()->SetRight(2);

    FLabelPanel = new TPanel(this);
    FLabelPanel->SetName(QStringLiteral("label"));
    FLabelPanel->SetParent(this);
    FLabelPanel->SetAlign(alRight);
    FLabelPanel->SetBounds(0, 0, 15, Height());
    // With these side margins the column takes 15 + 8 + 3 = 26 pixels of the panel's width.
    FLabelPanel->Margins()->SetMargins(8, 0, 3, 0);
    FLabelPanel->SetAlignWithMargins(true);
    FLabelPanel->SetBevelOuter(bvNone);
    FLabelPanel->Font()->SetColor(TKontrolkaPB::CrossedOutColor);
    FLabelPanel->Font()->SetStyle(TFontStyles{ fsBold });

    FCheckBox = new TCheckBox(this);
    FCheckBox->SetName(QStringLiteral("check"));
    FCheckBox->SetParent(FLabelPanel);
    FCheckBox->SetTabStop(false);
    FCheckBox->SetAlign(alClient);
    FCheckBox->setCursor(CursorShape(crHandPoint));
    // No OnClick is assigned yet, so this first tick runs no handler.
    FCheckBox->SetChecked(true);
    FCheckBox->SetShowHint(true);

    FGrid = NewIndicatorGrid(this);
    // In one change: a grid laid out between two columns' shares would
    // scale the first to the whole row and leave the gas time a third.
    FGrid->SetPercentShares({ 49, 51 }, { 100 });

    FBar1 = new TKontrolkaPB(this, 0.5, 1.0);
    FBar1->SetName(QStringLiteral("bar1"));
    FBar1->SetAlign(alClient);
    FBar1->SetAlignWithMargins(false);
    FBar2 = new TKontrolkaPB(this, 0.5, 1.0);
    FBar2->SetName(QStringLiteral("bar2"));
    FBar2->SetAlign(alClient);
    FBar2->Margins()->SetMargins(5, 0, 0, 0);
    FBar2->SetAlignWithMargins(true);
    FBar2->NamePanel()->setCursor(CursorShape(crHandPoint));
    // bar1 goes in first, as a grid panel fills its cells in the order its controls arrive.
    FBar1->SetParent(FGrid);
    FBar2->SetParent(FGrid);
}

TKontrolkaCW::~TKontrolkaCW() = default;

void TKontrolkaCW::SetCheckBoxHint(const QString& Text)
{
    FCheckBox->SetHint(Text);
}

void TKontrolkaCW::SetCylinderState(bool Off, bool Marked)
{
    // Only the visibility changes here; the tick is not touched, so it is still there when the box
    // comes back.
    FCheckBox->SetVisible(!Off);
    FBar2->SetNameState(Off, Marked);
}

void TKontrolkaCW::SetCheckedSilently(bool Checked)
{
    const TNotifyEvent onClick = FCheckBox->OnClick;
    // Taken off just for the change and then put back, so later clicks by the user still reach the
    // owner.
    FCheckBox->OnClick = nullptr;
    FCheckBox->SetChecked(Checked);
    FCheckBox->OnClick = onClick;
}

} // namespace Vcl::Morvctrls
