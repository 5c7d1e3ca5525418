#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QDialog;

// The buttons a message box offers; the answer is one of them.
enum class MessageButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class MessageKind { Information, Confirmation, Warning, Error };
enum class DialogAnswer { Ok, Cancel, Yes, No };

struct FileDialogRequest {
    QString title;
    QString filter;             // "Orlanda 2D Project|*.o2d|Orlanda 3D Project|*.o3d"
    int filterIndex = 1;        // 1-based, as the filter lists its entries
    QString directory;
    QString fileName;
    bool promptOverwrite = true; // save dialogs only
};

struct FileDialogResult {
    QString fileName;
    int filterIndex = 1; // the entry the user left chosen
};

// The one way anything in the program shows a message box or a standard dialog. The studio
// installs the Qt implementation; tests install ScriptedDialogService.
class DialogService {
public:
    virtual ~DialogService() = default;

    virtual DialogAnswer message(MessageKind kind, const QString& text, MessageButtons buttons) = 0;
    virtual std::optional<FileDialogResult> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<FileDialogResult> saveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
    virtual std::optional<QFont> chooseFont(const QFont& initial) = 0;
    // Runs one of our own dialogs modally and returns QDialog::DialogCode. Going through here
    // lets tests fill and accept the dialog instead of waiting for a user.
    virtual int runDialog(QDialog& dialog) = 0;

    // Shortcuts for the two common cases.
    void inform(const QString& text) { message(MessageKind::Information, text, MessageButtons::Ok); }
    bool confirm(const QString& text)
    {
        return message(MessageKind::Confirmation, text, MessageButtons::YesNo) == DialogAnswer::Yes;
    }
};

// The process-wide service. Never null: a Qt implementation is used until another is set.
DialogService& dialogs();
// Installs a service (not owned); nullptr goes back to the Qt implementation.
void setDialogService(DialogService* service);

// Installs a service for the lifetime of the guard, then restores the previous one.
class DialogServiceGuard {
public:
    explicit DialogServiceGuard(DialogService& service);
    ~DialogServiceGuard();
    DialogServiceGuard(const DialogServiceGuard&) = delete;
    DialogServiceGuard& operator=(const DialogServiceGuard&) = delete;

private:
    DialogService* previous_;
};

// Converts "Text|*.a|Other|*.b" into Qt's filters, one per entry: the caption the dialog shows,
// as written, followed by the patterns Qt matches with ("Text (*.a)"). The dialog hides that
// last group (QFileDialog::HideNameFilterDetails), so it shows "Text".
QStringList qtFilterList(const QString& filter);
