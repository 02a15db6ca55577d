#pragma once
#include "platform/vcl/Exception.h"

// Raised when a text cannot be converted to the value asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
