#pragma once
#include "platform/vcl/Exception.h"

// Raised by an integer division whose divisor is 0.
class EDivByZero : public Exception {
public:
    using Exception::Exception;
};
