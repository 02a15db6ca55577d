#pragma once
#include "platform/vcl/Exception.h"

// A zip archive that cannot be read: damaged, truncated or not a zip at all.
class EZipError : public Exception {
public:
    using Exception::Exception;
};
