#include "platform/vcl/TComponent.h"
#include "platform/vcl/TForm.h"
#include "tests/support/QtPrinters.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Records the order in which components are freed.
struct Tracked : TComponent {
    Tracked(TComponent* owner, std::vector<QString>* log, QString name) : TComponent(owner), log(log)
    {
        SetName(std::move(name));
    }
    ~Tracked() override { log->push_back(Name()); }
    std::vector<QString>* log;
};

} // namespace

TEST(TComponent, OwnerFreesOwnedComponentsNewestFirstAndFreedChildLeavesTheList)
{
    std::vector<QString> freed;
    auto* root = new Tracked(nullptr, &freed, "root");
    auto* a = new Tracked(root, &freed, "a");
    new Tracked(root, &freed, "b");
    new Tracked(a, &freed, "a1");
    auto* c = new Tracked(root, &freed, "c");
    ASSERT_EQ(root->ComponentCount(), 3);
    EXPECT_EQ(root->FindComponent("B"), root->Components(1));
    EXPECT_EQ(root->FindComponent(""), nullptr);

    delete c;
    EXPECT_EQ(root->ComponentCount(), 2);

    delete root;
    // The owner's own destructor body runs before it frees what it owns.
    EXPECT_EQ(freed, (std::vector<QString>{ "c", "root", "b", "a", "a1" }));
}

TEST(TComponent, InsertingIntoAnotherOwnerMovesTheComponent)
{
    TComponent first(nullptr), second(nullptr);
    auto* child = new TComponent(&first);
    second.InsertComponent(child);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(child->Owner(), &second);
}

TEST(TControl, ParentAndOwnerMayDifferWithoutDoubleFree)
{
    auto* form = new TForm(nullptr);
    auto* panel = new TWinControl(form);
    panel->SetParent(form);
    auto* label = new TControl(form); // owned by the form, shown on the panel
    label->SetParent(panel);
    label->SetName("lblStatus");
    QPointer<QWidget> watch(label);

    EXPECT_EQ(form->findChild<QWidget*>("lblStatus"), label);
    delete panel; // the panel frees its child control, which leaves its owner
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(form->ComponentCount(), 0);
    delete form;
}
