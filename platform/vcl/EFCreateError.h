#pragma once
#include "platform/vcl/Exception.h"

// A file that could not be created or written.
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};
