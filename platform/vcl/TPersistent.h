#pragma once
#include "platform/vcl/TObject.h"

// An object whose contents can be copied from another: Assign asks the
// source to copy itself into this object (AssignTo); a source that does not
// know the destination's kind raises EConvertError.
class TPersistent : public TObject {
public:
    virtual void Assign(TPersistent* Source);

protected:
    virtual void AssignTo(TPersistent* Dest);
};
