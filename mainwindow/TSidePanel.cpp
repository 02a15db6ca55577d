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

void TSidePanel::SetChildVisible(TControl* Child, bool Visible)
{
    FWanted[Child] = Visible;
    // The collapsed strip holds its button alone: a status panel shown in
    // it would show slivers of its colour and caption.
    if (!FHidden)
        Child->SetVisible(Visible);
}

bool TSidePanel::Wanted(const TControl* Child) const
{
    const auto wanted = FWanted.find(Child);
    return wanted == FWanted.end() || wanted->second;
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
                child->SetVisible(FHidden && Wanted(child));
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
