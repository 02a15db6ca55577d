/*
 * Routes the link's events straight to the model's handlers, except the open event, which passes
 * through HandleOpen here because StartAfterPortOpen also takes the link. Bind and Unbind are
 * paired through FBound, and the destructor ends the binding, so the link and the model must
 * outlive this object.
 */
#include "controller/TModelLinkWiring.h"

#include "controller/TSterownik.h"
#include "link/TMorvConnection.h"

TModelLinkWiring::TModelLinkWiring(TMorvConnection& Link, TSterownik& Model) : FLink(Link), FModel(Model)
{
}

TModelLinkWiring::~TModelLinkWiring()
{
    Unbind();
}

void TModelLinkWiring::Bind()
{
    // A second Bind sets the same closures again, which drops a handler the holder had put over
    // one of them.
    FModel.SetLink(&FLink);
    FLink.OnOpening = TCommOpenEvent(&FModel, &TSterownik::HandleOpening);
    FLink.OnOpen = TCommOpenEvent(this, &TModelLinkWiring::HandleOpen);
    FLink.OnClosed = TCommCloseEvent(&FModel, &TSterownik::HandleClosed);
    FLink.OnTransmit = TMorvTransmitTxEvent(&FModel, &TSterownik::HandleTransmit);
    FLink.OnError = TCommErrorEvent(&FModel, &TSterownik::HandleCommError);
    FLink.OnRxSpeed = TCommSpeedEvent(&FModel, &TSterownik::HandleRxSpeed);
    FLink.OnPacketLoss = TCommTransferEvent(&FModel, &TSterownik::HandlePacketLoss);
    FLink.OnPacketReceived = TMorvPacketEvent(&FModel, &TSterownik::HandlePacketReceived);
    FLink.OnReplyLoss = TMorvTransmitTxEvent(&FModel, &TSterownik::HandleReplyLoss);
    FLink.OnModemLost = TCommModemLostEvent(&FModel, &TSterownik::HandleModemLost);
    FBound = true;
}

void TModelLinkWiring::Unbind()
{
    // Without this check an object that was never bound would wipe handlers others had set on the
    // link.
    if (!FBound)
        return;
    FLink.OnOpening = FLink.OnOpen = nullptr;
    FLink.OnClosed = nullptr;
    FLink.OnTransmit = FLink.OnReplyLoss = nullptr;
    FLink.OnError = nullptr;
    FLink.OnRxSpeed = nullptr;
    FLink.OnPacketLoss = nullptr;
    FLink.OnPacketReceived = nullptr;
    FLink.OnModemLost = nullptr;
    FModel.SetLink(nullptr);
    FBound = false;
}

void TModelLinkWiring::HandleOpen(TObject*, const QString& PortName, std::uint32_t Result)
{
    FModel.StartAfterPortOpen(&FLink, PortName, Result);
}
