#include "controls/TKontrolkaCW.h"

#include "controls/TKontrolkaPB.h"
#include "controls/TMyCustomGridPanel.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TCursor.h"

namespace Vcl::Morvctrls {

TKontrolkaCW::TKontrolkaCW(TComponent* AOwner) : TMyPanel(AOwner)
{
    SetShowCaption(true);
    SetBevelOuter(bvNone);
    SetBevelKind(bkTile);
    SetBevelEdges(TBevelEdges{ beBottom });

    FLabelPanel = new TMyPanel(this);
    FLabelPanel->SetName(QStringLiteral("label"));
    FLabelPanel->SetParent(this);
    FLabelPanel->SetAlign(alRight);
    FLabelPanel->SetBevelOuter(bvNone);
    FLabelPanel->Font()->SetColor(TKontrolkaPB::CrossedOutColor);
    FLabelPanel->Font()->SetStyle(TFontStyles{ fsBold });
    FLabelPanel->SetStyleElements(TStyleElements{ seClient, seBorder });

    FCheckBox = new TCheckBox(this);
    FCheckBox->SetName(QStringLiteral("check"));
    FCheckBox->SetParent(FLabelPanel);
    FCheckBox->SetTabStop(false);
    FCheckBox->SetAlign(alClient);
    FCheckBox->setCursor(CursorShape(crHandPoint));
    FCheckBox->SetChecked(true);
    FCheckBox->SetShowHint(true);

    FGrid = new TMyCustomGridPanel(this);
    FGrid->SetName(QStringLiteral("grid"));
    FGrid->SetParent(this);
    FGrid->SetBevelOuter(bvNone);
    FGrid->SetShowCaption(false);
    FGrid->RowCollection()->Clear();
    FGrid->RowCollection()->Add();
    FGrid->ColumnCollection()->Clear();
    FGrid->ColumnCollection()->Add(ssPercent, 49);
    FGrid->ColumnCollection()->Add(ssPercent, 51);

    FBar1 = new TKontrolkaPB(this, 0.5, 1.0);
    FBar1->SetName(QStringLiteral("bar1"));
    FBar1->SetAlign(alClient);
    // The grid keeps the second panel at the right of its cell, its width
    // leaving the margin on the left.
    FBar2 = new TKontrolkaPB(this, 0.5, 1.0);
    FBar2->SetName(QStringLiteral("bar2"));
    FBar2->NamePanel()->setCursor(CursorShape(crHandPoint));
    FBar1->SetParent(FGrid);
    FBar2->SetParent(FGrid);
    FBar2->SetAnchors(TAnchors{ akRight });
}

TKontrolkaCW::~TKontrolkaCW() = default;

void TKontrolkaCW::SetCheckBoxHint(const QString& Text)
{
    FCheckBox->SetHint(Text);
}

void TKontrolkaCW::SetCylinderState(bool Off, bool Marked)
{
    FCheckBox->SetVisible(!Off);
    FBar2->SetNameState(Off, Marked);
}

void TKontrolkaCW::SetCheckedSilently(bool Checked)
{
    const TNotifyEvent onClick = FCheckBox->OnClick;
    FCheckBox->OnClick = nullptr;
    FCheckBox->SetChecked(Checked);
    FCheckBox->OnClick = onClick;
}

void TKontrolkaCW::resizeEvent(QResizeEvent* Event)
{
    TMyPanel::resizeEvent(Event);
    const QRect r = contentsRect().adjusted(0, 0, -PaddingRight, 0);
    const int labelLeft = r.right() + 1 - LabelMarginRight - LabelWidth;
    FLabelPanel->SetAlignedBounds(labelLeft, r.top(), LabelWidth, r.height());
    FCheckBox->SetAlignedBounds(0, 0, LabelWidth, r.height());
    FGrid->SetAlignedBounds(r.left(), r.top(), std::max(0, labelLeft - LabelMarginLeft - r.left()), r.height());
    FGrid->Realign();
    const TRect cell = FGrid->GetCellRect(1, 0);
    FBar2->SetBounds(0, 0, std::max(0, cell.Width() - Bar2MarginLeft), cell.Height());
}

} // namespace Vcl::Morvctrls
