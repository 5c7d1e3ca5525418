#pragma once

#include "platform/system/dialog_service.h"

class QColorDialog;

// Dialogs shown with Qt's own message box, file, colour and font dialogs, parented to the
// active window.
class QtDialogService : public DialogService {
public:
    DialogAnswer message(MessageKind kind, const QString& text, MessageButtons buttons) override;
    std::optional<FileDialogResult> openFile(const FileDialogRequest& request) override;
    std::optional<FileDialogResult> saveFile(const FileDialogRequest& request) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    int runDialog(QDialog& dialog) override;
};

// The caption of every message box; the application's name until set.
void SetMessageBoxTitle(const QString& title);

// Gives the colour picker the fixed English labels every picker of the program shows.
void LabelColorDialog(QColorDialog& dialog);
