// Laying out child controls: the order of the edges, margins, padding, the
// area a panel keeps for its bevels and border, custom placement, and
// anchors when the parent is resized.
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TForm.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A plain container of 200 x 100 on a shown form: shown widgets are told
// of their new sizes at once.
struct Scene {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TWinControl* container;

    explicit Scene(TWinControl* Container = new TWinControl(nullptr)) : container(Container)
    {
        form->resize(400, 300);
        form->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        container->SetParent(form.get());
        container->SetBounds(0, 0, 200, 100);
    }

    TControl* Add(TAlign Align, const QRect& Bounds) const
    {
        auto* control = new TWinControl(nullptr);
        control->SetParent(container);
        control->SetBounds(Bounds.x(), Bounds.y(), Bounds.width(), Bounds.height());
        control->SetAlign(Align);
        return control;
    }
};

TEST(AlignControls, EdgesTakeTheirRoomInOrderAndTheClientTheRest)
{
    Scene scene;
    // Added in the reverse of the order they are laid out in; a control
    // being moved goes before those of its edge that it lies above.
    TControl* client = scene.Add(alClient, { 0, 0, 5, 5 });
    TControl* right = scene.Add(alRight, { 0, 0, 40, 5 });
    TControl* left = scene.Add(alLeft, { 0, 0, 30, 5 });
    TControl* bottom = scene.Add(alBottom, { 0, 0, 5, 20 });
    TControl* lowerTop = scene.Add(alTop, { 0, 50, 5, 10 });
    TControl* upperTop = scene.Add(alTop, { 0, 5, 5, 8 });
    EXPECT_EQ(upperTop->geometry(), QRect(0, 10, 200, 8));
    upperTop->SetBounds(0, 0, 5, 8);
    const std::vector<std::pair<TControl*, QRect>> expected = {
        { upperTop, { 0, 0, 200, 8 } },
        { lowerTop, { 0, 8, 200, 10 } },
        { bottom, { 0, 80, 200, 20 } },
        { left, { 0, 18, 30, 62 } },
        { right, { 160, 18, 40, 62 } },
        { client, { 30, 18, 130, 62 } },
    };
    for (const auto& [control, rect] : expected)
        EXPECT_EQ(control->geometry(), rect);
    // Growing the container stretches them with it.
    scene.container->SetBounds(0, 0, 300, 150);
    EXPECT_EQ(client->geometry(), QRect(30, 18, 230, 112));
    EXPECT_EQ(bottom->geometry(), QRect(0, 130, 300, 20));
}

TEST(AlignControls, MarginsPaddingAndThePanelsBevels)
{
    struct {
        const char* name;
        int padding;
        bool withMargins;
        int borderWidth;
        TBevelCut inner;
        QRect top;
        QRect client;
    } cases[] = {
        { "plain", 0, false, 0, bvNone, { 1, 1, 198, 10 }, { 1, 11, 198, 88 } },
        { "margins", 0, true, 0, bvNone, { 4, 4, 192, 10 }, { 4, 20, 192, 76 } },
        { "padding", 5, false, 0, bvNone, { 6, 6, 188, 10 }, { 6, 16, 188, 78 } },
        { "bevels and border", 0, false, 3, bvLowered, { 5, 5, 190, 10 }, { 5, 15, 190, 80 } },
    };
    for (const auto& c : cases) {
        auto* panel = new TCustomPanel(nullptr); // raised outer bevel, 1 wide
        Scene scene(panel);
        panel->SetBorderWidth(c.borderWidth);
        panel->SetBevelInner(c.inner);
        panel->Padding()->SetMargins(c.padding, c.padding, c.padding, c.padding);
        TControl* top = scene.Add(alTop, { 0, 0, 5, 10 });
        TControl* client = scene.Add(alClient, { 0, 0, 5, 5 });
        top->SetAlignWithMargins(c.withMargins);
        client->SetAlignWithMargins(c.withMargins);
        EXPECT_EQ(top->geometry(), c.top) << c.name;
        EXPECT_EQ(client->geometry(), c.client) << c.name;
    }
}

// Custom controls go where the container says: here, one under the other
// at the right edge of what is left.
class TStackingContainer : public TWinControl {
public:
    using TWinControl::TWinControl;

protected:
    void CustomAlignPosition(TControl*, int& NewLeft, int& NewTop, int&, int& NewHeight, TRect& Rect) override
    {
        NewLeft = Rect.Right - 20;
        NewTop = Rect.Top;
        Rect.Top += NewHeight;
    }
};

TEST(AlignControls, CustomControlsGoWhereTheContainerSays)
{
    Scene scene(new TStackingContainer(nullptr));
    TControl* top = scene.Add(alTop, { 0, 0, 5, 10 });
    TControl* first = scene.Add(alCustom, { 0, 0, 20, 15 });
    TControl* second = scene.Add(alCustom, { 0, 0, 20, 25 });
    // The one that asked goes first; a layout of its own keeps their order.
    EXPECT_EQ(second->geometry(), QRect(180, 10, 20, 25));
    scene.container->Realign();
    EXPECT_EQ(top->geometry(), QRect(0, 0, 200, 10));
    EXPECT_EQ(first->geometry(), QRect(180, 10, 20, 15));
    EXPECT_EQ(second->geometry(), QRect(180, 25, 20, 25));
}

TEST(AlignControls, AnchorsKeepTheirDistancesWhenTheParentIsResized)
{
    struct {
        TAnchors anchors;
        QRect after;
    } cases[] = {
        { { akLeft, akTop }, { 10, 10, 50, 20 } },
        { { akRight, akBottom }, { 110, 60, 50, 20 } },
        { { akLeft, akTop, akRight, akBottom }, { 10, 10, 150, 70 } },
        // Neither edge: the centre keeps its proportion, rounded to the
        // nearest pixel (52.5 goes up to 53).
        { {}, { 28, 20, 50, 20 } },
    };
    for (const auto& c : cases) {
        Scene scene;
        TControl* control = scene.Add(alNone, { 10, 10, 50, 20 });
        control->SetAnchors(c.anchors);
        scene.container->SetBounds(0, 0, 300, 150);
        EXPECT_EQ(control->geometry(), c.after) << c.after.x();
    }
}

} // namespace

TEST(ChildControls, FollowQtsChildrenThroughRaiseReparentAndDelete)
{
    Scene scene;
    const auto children = [&scene] {
        std::vector<TControl*> list;
        for (int i = 0; i < scene.container->ControlCount(); ++i)
            list.push_back(scene.container->Controls(i));
        return list;
    };
    TControl* first = scene.Add(alNone, { 0, 0, 5, 5 });
    TControl* second = scene.Add(alNone, { 0, 0, 5, 5 });
    new QWidget(scene.container); // no control: not counted
    EXPECT_EQ(children(), (std::vector<TControl*>{ first, second }));
    first->raise();
    EXPECT_EQ(children(), (std::vector<TControl*>{ second, first })) << "the top of the z-order comes last";
    TControl* third = scene.Add(alNone, { 0, 0, 5, 5 });
    EXPECT_EQ(children(), (std::vector<TControl*>{ second, first, third }));
    first->SetParent(scene.form.get());
    EXPECT_EQ(children(), (std::vector<TControl*>{ second, third }));
    delete second;
    EXPECT_EQ(children(), (std::vector<TControl*>{ third }));
    // A child going away realigns a container that lays out what is left.
    auto* client = scene.Add(alClient, { 0, 0, 5, 5 });
    auto* top = scene.Add(alTop, { 0, 0, 5, 30 });
    delete top;
    scene.container->Realign();
    EXPECT_EQ(client->geometry(), QRect(0, 0, 200, 100));
}
