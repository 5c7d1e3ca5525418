/*
 * Turns exceptions into an information box the user dismisses, after which the program keeps
 * running. ShowApplicationError rethrows a captured exception to pick its message by type.
 * OrlandaApplication::notify catches anything thrown while an event is delivered and sends it
 * there, so nothing escapes into Qt's event loop.
 */
#include "platform/system/error_hook.h"

#include "platform/system/dialog_service.h"

QString ApplicationErrorText(const QString& exceptionMessage)
{
    return QStringLiteral("Aplication Orlanda 3D found an error somewhere in application."
                          "This is information message.\r\r")
           + exceptionMessage;
}

void ShowApplicationError(const QString& exceptionMessage)
{
    dialogs().message(MessageKind::Information, ApplicationErrorText(exceptionMessage),
                      MessageButtons::Ok);
}

void ShowApplicationError(std::exception_ptr error)
{
    try {
        // Rethrowing is how the type behind an exception_ptr is found; the first matching catch
        // wins, so the more specific handlers come first.
        std::rethrow_exception(error);
    } catch (const OrlandaError& e) {
        ShowApplicationError(e.message());
    } catch (const std::bad_alloc&) {
        ShowApplicationError(QStringLiteral("Out of memory."));
    } catch (const std::exception& e) {
        ShowApplicationError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowApplicationError(QStringLiteral("Unknown error."));
    }
}

OrlandaApplication::OrlandaApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool OrlandaApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowApplicationError(std::current_exception());
        // The event is reported as not handled once the error box has been shown.
        return false;
    }
}
