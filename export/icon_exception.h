#pragma once

#include <QString>
#include <stdexcept>

// Every failure of the icon list and its images; the message is the text the user sees.
class EIconException : public std::runtime_error {
public:
    explicit EIconException(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};

// A file the list could not open, create or write. Kept apart from EIconException so that
// callers can tell a bad icon from a bad disk.
class EIconFileError : public std::runtime_error {
public:
    explicit EIconFileError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};
