#pragma once
#include "platform/vcl/Exception.h"

// Raised when a requested size cannot be had, such as an array length that
// overflows.
class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
};
