#pragma once

#include "platform/base/orlanda_error.h"

#include <QApplication>
#include <QString>
#include <exception>

// A failure of the windows and the shell that the user is told about (a settings file that
// cannot be read, a folder that cannot be made). Models throw their own kinds of
// OrlandaError; the error hook shows them all alike.
class UserError : public OrlandaError {
public:
    using OrlandaError::OrlandaError;
};

// The text of the application's error box for an exception's message.
QString ApplicationErrorText(const QString& exceptionMessage);

// Shows the application's error box for the exception in flight (call from a catch block)
// or for a given exception. The program goes on afterwards.
void ShowApplicationError(std::exception_ptr error);
void ShowApplicationError(const QString& exceptionMessage);

// Runs a command step, sending whatever it throws to the application's error box.
template <typename Step> void Guarded(Step&& step)
{
    try {
        step();
    } catch (...) {
        ShowApplicationError(std::current_exception());
    }
}

// The studio's application object: every exception that a command leaves uncaught reaches
// the error hook instead of ending the process.
class OrlandaApplication : public QApplication {
public:
    OrlandaApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
