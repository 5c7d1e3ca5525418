#pragma once

#include "platform/base/orlanda_error.h"

// Raised when an archive cannot be written or read as a whole. The message is meant for
// the user.
class ZipError : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
};
