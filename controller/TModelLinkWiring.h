#pragma once
// The controller model on its packet link: the link pointer set in the model,
// the link's events bound to the model's handlers and its open result handed
// to the model's connect procedure. The main window holds one; so do the
// fixtures that run the model on a link. A holder that must see an event
// itself binds its own handler after Bind and forwards to the model's (for
// the open event, to HandleOpen).
#include <QString>

#include <cstdint>

class TMorvConnection;
class TObject;
class TSterownik;

class TModelLinkWiring {
public:
    // Binds nothing yet. Declare it after the link and the model it wires, so
    // that it is gone before them.
    TModelLinkWiring(TMorvConnection& Link, TSterownik& Model);
    ~TModelLinkWiring();
    TModelLinkWiring(const TModelLinkWiring&) = delete;
    TModelLinkWiring& operator=(const TModelLinkWiring&) = delete;

    void Bind();
    // Clears the link's events that Bind set (and any bound over them) and
    // the model's link pointer. Nothing happens when it is not bound.
    void Unbind();
    bool Bound() const { return FBound; }

    // The link's open event: the model starts its connect procedure on the
    // port just opened, or reports why it did not open.
    void HandleOpen(TObject* Sender, const QString& PortName, std::uint32_t Result);

private:
    TMorvConnection& FLink;
    TSterownik& FModel;
    bool FBound = false;
};
