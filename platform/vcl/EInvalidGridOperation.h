#pragma once
#include "platform/vcl/Exception.h"

// A grid asked for a cell, column or row it does not have.
class EInvalidGridOperation : public Exception {
public:
    using Exception::Exception;
};
