#pragma once

#include <QString>
#include <stdexcept>

// Raised when an archive cannot be written or read as a whole. The message is meant for
// the user.
class ZipError : public std::runtime_error {
public:
    explicit ZipError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
