#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <stdexcept>

// An error that carries the text the user sees. Models throw it; windows and the error hook
// show it.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The text of the application's error box for an exception's message.
QString ApplicationErrorText(const QString& exceptionMessage);

// Shows the application's error box for the exception in flight (call from a catch block)
// or for a given exception. The program goes on afterwards.
void ShowApplicationError(std::exception_ptr error);
void ShowApplicationError(const QString& exceptionMessage);

// The studio's application object: every exception that a command leaves uncaught reaches
// the error hook instead of ending the process.
class OrlandaApplication : public QApplication {
public:
    OrlandaApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
