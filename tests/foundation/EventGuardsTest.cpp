/*
 * Tests two scope guards that take over an object's change event and put its handler back when the
 * scope ends. The suppressing guard empties the event, so changes made in its scope are lost. The
 * notifying guard hooks the event instead, counts the calls and, when told to suppress, makes one
 * call from its destructor in their place. The tests fire the event on a small sender and read the
 * calls from a listener that notes each sender.
 */
#include "foundation/TOnChangeNotifyHack.h"
#include "foundation/TOnChangeSuppress.h"
#include "platform/vcl/TObject.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace MySystem;

namespace {

struct Edit : TObject {
    TNotifyEvent OnChange;
    void Change()
    {
        if (OnChange)
            OnChange(this);
    }
};

struct Listener : TObject {
    std::vector<TObject*> senders;
    bool throws = false;
    // The sender is noted before the throw, so calls that end in an exception are counted as well.
    void Changed(TObject* Sender)
    {
        senders.push_back(Sender);
        if (throws)
            throw std::runtime_error("handler");
    }
};

} // namespace

TEST(EventSuppress, DetachesForTheScopeAndRestoresAlsoOnThrow)
{
    Edit edit;
    Listener listener;
    const TNotifyEvent handler(&listener, &Listener::Changed);
    edit.OnChange = handler;
    {
        TOnChangeSuppress guard(&edit);
        EXPECT_FALSE(edit.OnChange);
        edit.Change();
    }
    EXPECT_EQ(edit.OnChange, handler);
    EXPECT_TRUE(listener.senders.empty());

    EXPECT_THROW(
        {
            TEventSuppress guard(&edit.OnChange);
            throw std::runtime_error("guarded code");
        },
        std::runtime_error);
    EXPECT_EQ(edit.OnChange, handler);
    // The type is spelled out because nullptr gives the compiler nothing to deduce it from.
    TOnChangeSuppress<Edit> none(nullptr); // no object: nothing to guard
}

TEST(NotifyHack, SuppressedCallsBecomeOneCallAtTheEnd)
{
    // The last two fields are the calls the listener has seen just before the guard ends and after
    // it has ended.
    struct Case {
        bool suppress;
        bool handler;
        std::size_t during, after;
    };
    // clang-format off
    const Case cases[] = {
        {true, true, 0, 1},
        {false, true, 3, 3},
        {true, false, 0, 0},
        {false, false, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "suppress " << c.suppress << " handler " << c.handler);
        Edit edit, other;
        Listener listener;
        const TNotifyEvent handler = c.handler ? TNotifyEvent(&listener, &Listener::Changed) : TNotifyEvent();
        edit.OnChange = handler;
        {
            // The hook is in place even without a handler, so the event can be called directly and
            // the calls are still counted.
            TOnChangeNotifyHack hack(&edit, c.suppress);
            edit.OnChange(&other); // the hook passes the caller's sender on
            edit.OnChange(&other);
            edit.OnChange(&other);
            EXPECT_EQ(listener.senders.size(), c.during);
            EXPECT_EQ(hack.CallCount(), 3);
        }
        EXPECT_EQ(edit.OnChange, handler);
        ASSERT_EQ(listener.senders.size(), c.after);
        // back() needs a list that is not empty. The late call names the edit as sender, while
        // calls passed through keep their own.
        if (c.after) {
            EXPECT_EQ(listener.senders.back(), c.suppress ? &edit : &other);
        }
    }
}

TEST(NotifyHack, NoCallsMeansNoFinalCall)
{
    Edit edit;
    Listener listener;
    edit.OnChange = TNotifyEvent(&listener, &Listener::Changed);
    {
        TOnChangeNotifyHack hack(&edit, true);
    }
    EXPECT_TRUE(listener.senders.empty());
}

// The final call runs in the guard's destructor: its exception reaches the
// caller, and while another exception unwinds it is dropped instead of
// ending the program. The handler is put back in both cases.
TEST(NotifyHack, ExceptionsOfTheFinalCall)
{
    Edit edit;
    Listener listener;
    listener.throws = true;
    const TNotifyEvent handler(&listener, &Listener::Changed);
    edit.OnChange = handler;
    EXPECT_THROW(
        {
            TOnChangeNotifyHack hack(&edit, true);
            edit.Change();
        },
        std::runtime_error);
    EXPECT_EQ(edit.OnChange, handler);
    EXPECT_EQ(listener.senders.size(), 1u);

    // The guard's destructor runs while logic_error is unwinding. The handler is still called,
    // which raises the count to 2, but its exception must not replace the first one.
    try {
        TOnChangeNotifyHack hack(&edit, true);
        edit.Change();
        throw std::logic_error("guarded code");
    } catch (const std::logic_error&) {
        // the guarded code's exception, not the handler's
    }
    EXPECT_EQ(edit.OnChange, handler);
    EXPECT_EQ(listener.senders.size(), 2u);
}
