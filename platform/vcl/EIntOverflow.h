#pragma once
#include "platform/vcl/Exception.h"

// Raised when an integer counter leaves its range.
class EIntOverflow : public Exception {
public:
    using Exception::Exception;
};
