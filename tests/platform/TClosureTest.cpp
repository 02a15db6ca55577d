/*
 * Checks that a closure pairs an object with a member function: two are equal when both parts
 * match, an empty one is false, and a call reaches the bound method.
 */
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TObject.h"

#include <gtest/gtest.h>

namespace {

struct Base : TObject {
    int calls = 0;
    void Handle(TObject*) { ++calls; }
    void Other(TObject*) {}
};
struct Derived : Base {
    int Twice(int x) const { return 2 * x; }
};

} // namespace

TEST(TClosure, EqualWhenSameMethodOfSameObject)
{
    Base a, b;
    Derived d;
    EXPECT_EQ(TNotifyEvent(&a, &Base::Handle), TNotifyEvent(&a, &Base::Handle));
    EXPECT_FALSE(TNotifyEvent(&a, &Base::Handle) == TNotifyEvent(&b, &Base::Handle));
    EXPECT_FALSE(TNotifyEvent(&a, &Base::Handle) == TNotifyEvent(&a, &Base::Other));
    // Binding through a Derived pointer or through its Base names the same object, so the closures
    // are equal.
    EXPECT_EQ(TNotifyEvent(&d, &Base::Handle), TNotifyEvent(static_cast<Base*>(&d), &Base::Handle));
    EXPECT_EQ(TNotifyEvent(), TNotifyEvent(nullptr));
    EXPECT_FALSE(TNotifyEvent());
}

TEST(TClosure, CallsTheBoundMethod)
{
    Derived d;
    TNotifyEvent e(&d, &Base::Handle);
    e(nullptr);
    e(nullptr);
    EXPECT_EQ(d.calls, 2);
    EXPECT_EQ(e.Object(), static_cast<Base*>(&d));
    TClosure<int(int)> twice(&d, &Derived::Twice);
    EXPECT_EQ(twice(21), 42);
}
