#pragma once
#include "platform/vcl/Exception.h"

// An operation that the object's present state does not allow, such as
// drawing on a canvas that has no painter.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};
