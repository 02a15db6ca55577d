#include "mainwindow/TSidePanel.h"

#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TWindowUpdateLock.h"

TSidePanel::TSidePanel(TPanel* Panel, TPanel* Toggle) : FPanel(Panel), FToggle(Toggle)
{
    FToggle->OnClick = TNotifyEvent(this, &TSidePanel::ToggleClick);
}

int TSidePanel::Width(int ClientWidth, bool Shown) const
{
    return Shown ? ClientWidth * 17 / 60 : FToggle->Width();
}

void TSidePanel::ToggleClick(TObject*)
{
    Toggle(FPanel->Parent() ? FPanel->Parent()->contentsRect().width() : FPanel->Width());
}

void TSidePanel::Toggle(int ClientWidth)
{
    {
        TWindowUpdateLock lock(FPanel);
        FToggle->SetCaption(FHidden ? QStringLiteral("<") : QStringLiteral(">"));
        SetPanelWidth(Width(ClientWidth, FHidden));
        // One layout once every child came back, so that they take their
        // places in the order they had, not in the order they were shown.
        FPanel->DisableAlign();
        for (int index = 0; index < FPanel->ControlCount(); ++index)
            if (TControl* child = FPanel->Controls(index); child != FToggle)
                child->SetVisible(FHidden);
        FPanel->EnableAlign();
        FHidden = !FHidden;
    }
    if (LayoutRequested)
        LayoutRequested();
}

void TSidePanel::Fit(int ClientWidth)
{
    SetPanelWidth(Width(ClientWidth, !FHidden));
}

void TSidePanel::SetPanelWidth(int Value)
{
    FPanel->SetBounds(FPanel->Left(), FPanel->Top(), Value, FPanel->Height());
}
