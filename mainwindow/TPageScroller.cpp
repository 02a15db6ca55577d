#include "mainwindow/TPageScroller.h"

#include "platform/vcl/TCustomPanel.h"

#include <QResizeEvent>

#include <algorithm>

namespace {

// Below the lowest control of a section of rows, as above the first row.
constexpr int BottomMargin = 12;
// A chart or a list that fills what is left keeps this much: its texts
// and a few of its rows read. The calibration chart has a little more at
// the window's first size with the whole page area, so that page does not
// scroll there.
constexpr int LeastFill = 140;

int OuterMargins(const TControl& Control)
{
    return Control.AlignWithMargins() ? Control.Margins()->Top() + Control.Margins()->Bottom() : 0;
}

} // namespace

TPageScroller::TPageScroller(TComponent* Owner, TWinControl* Page, std::function<void()> Resized, int LeastHeight)
    : TScrollBox(Owner)
    , FBody(new TCustomPanel(Owner))
    , FResized(std::move(Resized))
    , FLeastHeight(LeastHeight)
{
    SetName(Page->Name() + QStringLiteral("Scroll"));
    FBody->SetName(Page->Name() + QStringLiteral("Body"));
    FBody->SetBevelOuter(bvNone);
    FBody->SetShowCaption(false);
    QList<TControl*> sections;
    for (int i = 0; i < Page->ControlCount(); ++i)
        sections.push_back(Page->Controls(i));
    SetParent(Page);
    SetAlign(alClient);
    FBody->SetParent(this);
    FBody->SetBounds(0, 0, Page->Width(), Page->Height());
    FBody->SetAlign(alTop);
    FBody->DisableAlign();
    for (TControl* section : sections)
        section->SetParent(FBody);
    FBody->EnableAlign();
}

int TPageScroller::Needed(const TWinControl& Body)
{
    // Sections on the top and bottom edges stack; those between them stand
    // side by side, each as high as its own content needs; controls placed
    // by hand reach as low as they stand.
    int edges = 0, between = 0;
    bool filled = false;
    for (int i = 0; i < Body.ControlCount(); ++i) {
        const TControl* section = Body.Controls(i);
        if (!section->isVisibleTo(&Body))
            continue;
        switch (section->Align()) {
        case alTop:
        case alBottom:
            edges += section->Height() + OuterMargins(*section);
            break;
        case alNone:
            between = std::max(between, section->Top() + section->Height() + BottomMargin);
            break;
        default: {
            const auto* inner = dynamic_cast<const TWinControl*>(section);
            const int content = inner && inner->ControlCount() > 0 ? Needed(*inner) : 0;
            filled = filled || content == 0;
            between = std::max(between, content + OuterMargins(*section));
        }
        }
    }
    return edges + std::max(between, filled ? LeastFill : 0);
}

void TPageScroller::Fit()
{
    // A hidden page's body follows its box as well: its rows are fitted to
    // the width they will show at. A control hidden with its page is not
    // realigned when its size changes, only when it shows: the box, the
    // body and the body's sections are aligned here.
    if (!isVisible())
        Parent()->Realign();
    // A body that grows past the page brings the scroll bar, which leaves
    // its rows narrower and so, where they fit their texts, higher: a second
    // round takes the height they stand at then.
    for (int round = 0; round < 2; ++round) {
        const int width = ClientRect().Width();
        const int height = std::max(this->height(), BodyNeeds());
        if (FBody->Height() == height && FBody->Width() == width)
            return;
        FBody->SetBounds(0, FBody->Top(), width, height);
        if (!FBody->isVisible())
            RealignSections();
    }
}

void TPageScroller::RealignSections()
{
    FBody->Realign();
    for (int i = 0; i < FBody->ControlCount(); ++i)
        if (auto* section = dynamic_cast<TWinControl*>(FBody->Controls(i)))
            section->Realign();
}

void TPageScroller::resizeEvent(QResizeEvent* Event)
{
    TScrollBox::resizeEvent(Event);
    // Only a change the body must follow asks for a layout: a new width
    // moves the rows, a new height matters where the body is fitted to it.
    const bool wider = Event->size().width() != Event->oldSize().width();
    if (isVisible() && (wider || Unfitted()))
        FResized();
}

void TPageScroller::showEvent(QShowEvent* Event)
{
    TScrollBox::showEvent(Event);
    // Resized while its page was hidden.
    if (Unfitted())
        FResized();
}

bool TPageScroller::Unfitted() const
{
    return std::max(height(), BodyNeeds()) != FBody->Height();
}

int TPageScroller::BodyNeeds() const
{
    return FLeastHeight > 0 ? FLeastHeight : Needed(*FBody);
}
