#include "platform/vcl/TWinControl.h"

int TWinControl::ControlCount() const
{
    return static_cast<int>(findChildren<TControl*>(Qt::FindDirectChildrenOnly).size());
}

TControl* TWinControl::Controls(int Index) const
{
    return findChildren<TControl*>(Qt::FindDirectChildrenOnly).at(Index);
}
