#pragma once

#include "platform/system/dialog_service.h"

class QColorDialog;
class QFileDialog;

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

// Sets up a file dialog, its accept mode set, for the request: file mode, overwrite question,
// filters (each pattern shown once), the chosen filter and name.
void PrepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request);
// The entry (1-based) of the request's filter left chosen in the dialog; the request's own
// when none is.
int ChosenFilterIndex(const QFileDialog& dialog, const FileDialogRequest& request);

// The caption of every message box; the application's name until set.
void SetMessageBoxTitle(const QString& title);

// Gives the colour picker the fixed English labels every picker of the program shows.
void LabelColorDialog(QColorDialog& dialog);
