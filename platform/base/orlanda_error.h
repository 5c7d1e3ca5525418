#pragma once

#include <QString>
#include <stdexcept>

// The base of every error whose message is meant for the user. Models throw kinds of it
// (a damaged archive, a bad icon, a project past its limits); windows and the error hook
// catch the base and show message() as it is. Core only, so any model can throw it.
//
//   class ZipError : public OrlandaError { using OrlandaError::OrlandaError; };
//   try { ... } catch (const OrlandaError& e) { ShowApplicationError(e.message()); }
class OrlandaError : public std::runtime_error {
public:
    explicit OrlandaError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    const QString& message() const { return message_; }

private:
    QString message_;
};
