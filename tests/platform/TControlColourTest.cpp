// A control's colour as Qt shows it: a window fills its background with it,
// and the widgets inside a control (frames a style draws, a widget that fills
// itself) take it from the control's palette, whether the control has a
// colour of its own or takes its parent's, made with or without a parent.
#include "platform/vcl/TForm.h"
#include "platform/vcl/TWinControl.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr TColor Sand = 0x60C0E0;
constexpr TColor Moss = 0x40A060;
constexpr TColor Slate = 0x806040;

QRgb Rgb(TColor Colour)
{
    return qRgb(Colour & 0xFF, (Colour >> 8) & 0xFF, (Colour >> 16) & 0xFF);
}

// A plain widget inside the control that fills itself from the palette it
// inherits: what the control passes on to the widgets it holds.
QRgb Passed(TWinControl& Control)
{
    auto* probe = Control.findChild<QWidget*>(QStringLiteral("probe"), Qt::FindDirectChildrenOnly);
    if (!probe) {
        probe = new QWidget(&Control);
        probe->setObjectName(QStringLiteral("probe"));
        probe->setAutoFillBackground(true);
        probe->setGeometry(0, 0, 10, 10);
        probe->show();
    }
    return probe->grab().toImage().pixel(5, 5);
}

struct Scene {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TWinControl* panel = new TWinControl(nullptr);

    Scene()
    {
        form->resize(200, 100);
        form->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        panel->SetParent(form.get());
        panel->SetBounds(0, 0, 100, 100);
        panel->SetColor(Sand);
    }

    // A child of the panel, made without a parent as the windows make theirs.
    TWinControl* Child(bool ParentColor, TColor Colour) const
    {
        auto* child = new TWinControl(nullptr);
        child->SetColor(Colour);
        child->SetParentColor(ParentColor);
        child->SetParent(panel);
        child->SetBounds(10, 10, 50, 50);
        return child;
    }
};

TEST(ControlColour, AChildShowsItsOwnColourOrFollowsItsParents)
{
    struct Case {
        const char* name;
        bool parentColor;
        TColor colour;
        QRgb before;
        QRgb afterParentTurnsMoss;
    };
    const Case cases[] = {
        { "takes the parent's", true, Slate, Rgb(Sand), Rgb(Moss) },
        { "its own", false, Slate, Rgb(Slate), Rgb(Slate) },
        { "its own, the parent's at first", false, Sand, Rgb(Sand), Rgb(Sand) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        TWinControl* child = scene.Child(c.parentColor, c.colour);
        EXPECT_EQ(Passed(*child), c.before);
        scene.panel->SetColor(Moss);
        EXPECT_EQ(Passed(*child), c.afterParentTurnsMoss);
    }
}

TEST(ControlColour, AColourOfItsOwnGivesWayToTheParentsAgainAndBack)
{
    Scene scene;
    TWinControl* child = scene.Child(true, Slate);
    child->SetColor(Moss);
    EXPECT_EQ(Passed(*child), Rgb(Moss));
    child->SetParentColor(true);
    EXPECT_EQ(Passed(*child), Rgb(Sand));
    scene.panel->SetColor(Slate);
    EXPECT_EQ(Passed(*child), Rgb(Slate));
}

TEST(ControlColour, AControlTakingItsParentsMovesToAParentOfAnotherColour)
{
    Scene scene;
    TWinControl* child = scene.Child(true, Slate);
    auto* other = new TWinControl(nullptr);
    other->SetParent(scene.form.get());
    other->SetBounds(100, 0, 100, 100);
    other->SetColor(Moss);
    child->SetParent(other);
    EXPECT_EQ(child->Color(), Moss);
    EXPECT_EQ(Passed(*child), Rgb(Moss));
}

TEST(ControlColour, AControlShownAsAWindowFillsItsBackgroundWithItsColour)
{
    for (bool holdsAWidget : { false, true }) {
        SCOPED_TRACE(holdsAWidget ? "holding a widget" : "alone");
        TWinControl window(nullptr);
        window.SetColor(Moss);
        if (holdsAWidget) {
            EXPECT_EQ(Passed(window), Rgb(Moss));
        }
        window.resize(60, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.grab().toImage().pixel(50, 30), Rgb(Moss));
    }
}

} // namespace
