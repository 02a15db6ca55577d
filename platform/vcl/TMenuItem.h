#pragma once
#include "platform/vcl/TComponent.h"

#include <QString>

// One entry of a menu: a component with a caption, not a control.
class TMenuItem : public TComponent {
public:
    using TComponent::TComponent;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }

private:
    QString FCaption;
};
