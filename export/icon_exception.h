#pragma once

#include "platform/base/orlanda_error.h"

// Every failure of the icon list and its images; the message is the text the user sees.
class EIconException : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
    const QString& Message() const { return message(); }
};

// A file the list could not open, create or write. Kept apart from EIconException so that
// callers can tell a bad icon from a bad disk.
class EIconFileError : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
    const QString& Message() const { return message(); }
};
