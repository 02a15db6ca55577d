#pragma once
#include "platform/vcl/Exception.h"

// Picture data that its format's decoder does not accept.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};
