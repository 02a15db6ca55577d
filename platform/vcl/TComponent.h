#pragma once
#include "platform/vcl/TObject.h"
#include "platform/vcl/TSet.h"

#include <QString>
#include <cstdint>
#include <vector>

enum TOperation { opInsert, opRemove };

// What a component is going through: being read from a stored form, or
// being designed.
enum TComponentStateItem { csLoading, csReading, csDesigning };
using TComponentState = TSet<TComponentStateItem>;

// A component in the owner tree: it frees the components it owns when it is
// freed, and leaves its owner's list when it is freed first. Components that
// hold a pointer to another ask it with FreeNotification to be told through
// Notification(…, opRemove) when it is freed. That call comes from the
// TComponent destructor, when the freed component's own parts are gone:
// Notification must only forget the pointer.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int Index) const { return components_.at(static_cast<size_t>(Index)); }
    TComponent* FindComponent(const QString& AName) const;

    const QString& Name() const { return name_; }
    virtual void SetName(const QString& NewName);

    TComponentState ComponentState() const { return FComponentState; }
    void SetComponentState(TComponentState Value) { FComponentState = Value; }

    intptr_t Tag() const { return tag_; }
    void SetTag(intptr_t Value) { tag_ = Value; }

    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Frees every owned component, the most recently inserted first.
    void DestroyComponents();

    // Both components are told when the other is freed.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

protected:
    virtual void Notification(TComponent* AComponent, TOperation Operation);

private:
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    QString name_;
    intptr_t tag_ = 0;
    TComponentState FComponentState;
};
