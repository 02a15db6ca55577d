// The wiring of a model to its link: every link event the model handles is
// bound to it, the open event through the wiring, and nothing is left
// pointing at the model or the wiring once it is unbound or gone. (The
// fixtures that run the model on a line go through it end to end.)
#include "controller/TModelLinkWiring.h"
#include "link/TMorvConnection.h"
#include "tests/controller/ModelFixture.h"

#include <memory>

namespace {

class ModelLinkWiring : public ModelFixture {
protected:
    // Each event with the object it is bound to, null when unbound.
    std::vector<std::pair<const char*, void*>> Bindings() const
    {
        return { { "OnOpening", Link.OnOpening.Object() }, { "OnOpen", Link.OnOpen.Object() },
            { "OnClosed", Link.OnClosed.Object() }, { "OnTransmit", Link.OnTransmit.Object() },
            { "OnError", Link.OnError.Object() }, { "OnRxSpeed", Link.OnRxSpeed.Object() },
            { "OnPacketLoss", Link.OnPacketLoss.Object() }, { "OnPacketReceived", Link.OnPacketReceived.Object() },
            { "OnReplyLoss", Link.OnReplyLoss.Object() }, { "OnModemLost", Link.OnModemLost.Object() } };
    }

    TMorvConnection Link{ nullptr };
};

TEST_F(ModelLinkWiring, BindsEveryEventAndLeavesNoneBehind)
{
    auto wiring = std::make_unique<TModelLinkWiring>(Link, Model);
    wiring->Bind();
    EXPECT_EQ(Model.Link(), &Link);
    for (const auto& [name, object] : Bindings())
        EXPECT_EQ(object, std::string(name) == "OnOpen" ? static_cast<void*>(wiring.get()) : &Model) << name;

    wiring->Unbind();
    EXPECT_EQ(Model.Link(), nullptr);
    for (const auto& [name, object] : Bindings())
        EXPECT_EQ(object, nullptr) << name;

    wiring->Bind();
    wiring.reset();
    EXPECT_EQ(Model.Link(), nullptr) << "a wiring gone unbinds";
    for (const auto& [name, object] : Bindings())
        EXPECT_EQ(object, nullptr) << name;
}

} // namespace
