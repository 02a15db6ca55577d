#include "mainwindow/TSidePanel.h"

#include "mainwindow/TSidePanelIndicators.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TWindowUpdateLock.h"

TSidePanel::TSidePanel(TPanel* Panel, TPanel* Toggle) : FPanel(Panel), FToggle(Toggle)
{
    FToggle->OnClick = TNotifyEvent(this, &TSidePanel::ToggleClick);
}

TSidePanel::~TSidePanel() = default;

void TSidePanel::SetIndicators(std::unique_ptr<TSidePanelIndicators> Indicators)
{
    FIndicators = std::move(Indicators);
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
        // One layout once every child came back, in the order they were
        // made: a status panel shown by a live frame while the panel was
        // collapsed has lost its place meanwhile.
        FPanel->DisableAlign();
        for (int index = 0; index < FPanel->ControlCount(); ++index)
            if (TControl* child = FPanel->Controls(index); child != FToggle) {
                child->SetVisible(FHidden);
                if (FHidden)
                    child->SetBounds(child->Left(), index, child->Width(), child->Height());
            }
        FPanel->EnableAlign();
        FHidden = !FHidden;
    }
    if (LayoutRequested)
        LayoutRequested();
}

void TSidePanel::Fit(int ClientWidth)
{
    SetPanelWidth(Width(ClientWidth, !FHidden));
    if (!FHidden && FIndicators)
        FIndicators->Fit();
}

void TSidePanel::SetPanelWidth(int Value)
{
    FPanel->SetBounds(FPanel->Left(), FPanel->Top(), Value, FPanel->Height());
}
