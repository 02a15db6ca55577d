// Collection items that hold a child control of the collection's owner.
#include "controls/TMyControlItem.h"
#include "ControlFixture.h"

#include <QPointer>

using namespace Vcl::Morvctrls;

namespace {

// Builds typed items. The new item gets the collection as its constructor argument and is passed
// to Insert as a unique_ptr, so the collection owns it. The cast relies on Insert returning that
// same item.
class TItems : public TCollection {
public:
    using TCollection::TCollection;
    template <class T>
    T* Add()
    {
        return static_cast<T*>(Insert(std::make_unique<T>(this)));
    }
};

TEST(TMyControlItem, HoldsAChildAndFreesItWithTheItem)
{
    auto form = ShownForm(100, 100);
    TItems items(form.get());
    auto* item = items.Add<TMyControlItem>();
    // A QPointer turns null when its object is destroyed, so it can be asked after the deletion.
    QPointer<TTestControl> child = new TTestControl(form.get(), QStringLiteral("child"), { 0, 0, 10, 10 }, Red);
    // The form owns the collection and is no child of itself, so the item refuses it and stays
    // empty.
    item->SetControl(form.get());
    EXPECT_EQ(item->Control(), nullptr);
    item->SetControl(child);
    EXPECT_EQ(item->Control(), child.data());

    auto* copy = items.Add<TMyGridControlItem>();
    copy->Assign(item);
    EXPECT_EQ(copy->Control(), child.data());
    EXPECT_FALSE(copy->GetPushed());
    // Two items now hold the same child. The copy lets go first, leaving the deleted item as the
    // one holder.
    copy->SetControl(nullptr);

    items.Delete(item->Index());
    EXPECT_TRUE(child.isNull());
}

TEST(TMyControlItem, LeavesTheControlWhileTheCollectionIsUpdated)
{
    auto form = ShownForm(100, 100);
    auto* child = new TTestControl(form.get(), QStringLiteral("child"), { 0, 0, 10, 10 }, Red);
    QPointer<TTestControl> watch = child;
    {
        TItems items(form.get());
        items.Add<TMyControlItem>()->SetControl(child);
        // An item deleted between BeginUpdate and EndUpdate must leave its control alive. The last
        // check runs after the collection itself is destroyed, so that must not free the child
        // either.
        items.BeginUpdate();
        items.Delete(0);
        items.EndUpdate();
        EXPECT_EQ(items.Count(), 0) << "the deleted item is gone";
    }
    EXPECT_FALSE(watch.isNull());
}

} // namespace
