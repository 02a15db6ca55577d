/*
 * Maintains two kinds of links between components: ownership, where an owner frees what it owns,
 * and mutual free notifications. Destruction runs in a fixed order: the linked components are told
 * first, then the owned ones are freed, and last the component leaves its owner's list.
 */
#include "platform/vcl/TComponent.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Taken one at a time: a notified component may change the list.
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        // Links are held on both sides; without this, the other component would later notify one
        // that no longer exists.
        std::erase(other->freeNotifies_, this);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const QString& AName) const
{
    // Unnamed components have an empty name, so an empty search would find the first of them.
    if (AName.isEmpty())
        return nullptr;
    for (TComponent* c : components_)
        if (c->Name().compare(AName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::SetName(const QString& NewName)
{
    name_ = NewName;
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    // A component has one owner at a time. Inserting it again under the same owner moves it to the
    // end of the list, where it is freed first.
    if (AComponent->owner_)
        AComponent->owner_->RemoveComponent(AComponent);
    components_.push_back(AComponent);
    AComponent->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    auto it = std::find(components_.begin(), components_.end(), AComponent);
    if (it != components_.end()) {
        components_.erase(it);
        AComponent->owner_ = nullptr;
    }
}

void TComponent::DestroyComponents()
{
    // Each owned component removes itself from the list as it is freed.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        // Detached before the delete, so its destructor finds no owner to call back. The list is
        // read afresh each round because a destructor may change it.
        RemoveComponent(last);
        delete last;
    }
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    // Each side is checked by itself, so repeated requests leave one entry and one notification.
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end())
        freeNotifies_.push_back(AComponent);
    if (std::find(AComponent->freeNotifies_.begin(), AComponent->freeNotifies_.end(), this)
        == AComponent->freeNotifies_.end())
        AComponent->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (!AComponent)
        return;
    std::erase(freeNotifies_, AComponent);
    std::erase(AComponent->freeNotifies_, this);
}

void TComponent::Notification(TComponent*, TOperation)
{
}
