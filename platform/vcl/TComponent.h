#pragma once
#include "platform/vcl/TObject.h"

#include <QString>
#include <cstdint>
#include <vector>

// A component in the owner tree: it frees the components it owns when it is
// freed, and leaves its owner's list when it is freed first.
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

    intptr_t Tag() const { return tag_; }
    void SetTag(intptr_t Value) { tag_ = Value; }

    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Frees every owned component, the most recently inserted first.
    void DestroyComponents();

private:
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    QString name_;
    intptr_t tag_ = 0;
};
