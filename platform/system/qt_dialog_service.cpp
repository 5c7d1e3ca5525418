/*
 * Implements the dialog service with Qt's standard dialogs, each run modally over the topmost
 * modal widget or, if there is none, the active window. Message boxes take their title from one
 * process-wide value set by SetMessageBoxTitle and fall back to the application name. File dialogs
 * share PrepareFileDialog, which applies a request's mode, filters and preset name.
 * ChosenFilterIndex turns the filter the user picked back into the request's 1-based index.
 * LabelColorDialog rewrites the labels of Qt's own color picker.
 */
#include "platform/system/qt_dialog_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

QWidget* dialogParent()
{
    // An open modal dialog is preferred so that a nested dialog is its child; with no active
    // window the parent is null and the dialog is top-level.
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                             : QApplication::activeWindow();
}

QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    }
    // Reached only for a value outside the enumerators.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsFor(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    }
    // Reached only for a value outside the enumerators; a single Ok button is the fallback.
    return QMessageBox::Ok;
}

std::optional<FileDialogResult> runFileDialog(const FileDialogRequest& request,
                                              QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(dialogParent(), request.title, request.directory);
    dialog.setAcceptMode(mode);
    PrepareFileDialog(dialog, request);
    // Cancelling, closing, or accepting with nothing selected all give no result.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileDialogResult result;
    // Only the first selected file is used; in open mode the dialog allows just one existing file.
    result.fileName = dialog.selectedFiles().front();
    result.filterIndex = ChosenFilterIndex(dialog, request);
    return result;
}

QString& messageBoxTitle()
{
    // A function-local static shared by every message box; it stays empty until SetMessageBoxTitle
    // is called.
    static QString title;
    return title;
}

} // namespace

void PrepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request)
{
    // Opening needs a file that exists, while saving accepts any name.
    dialog.setFileMode(dialog.acceptMode() == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                                      : QFileDialog::AnyFile);
    // The overwrite question is asked only when the request wants it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.promptOverwrite);
    // The filters end with the patterns to match by; the dialog shows the captions alone.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = qtFilterList(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex is 1-based. For example, 2 selects filters[1], while 0 or an index past the
        // list selects nothing and leaves the dialog's default.
        const int index = request.filterIndex - 1;
        if (index >= 0 && index < filters.size())
            dialog.selectNameFilter(filters[index]);
    }
    // Preselects the suggested name, which also sets the field a save dialog starts with.
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
}

int ChosenFilterIndex(const QFileDialog& dialog, const FileDialogRequest& request)
{
    // The dialog names the entry by its whole filter or, hiding the details, by its caption.
    const QString selected = dialog.selectedNameFilter();
    const QStringList filters = qtFilterList(request.filter);
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QString& filter = filters[i];
        // Example: for "Images (*.png)" the caption "Images" also matches, as the text before the
        // last " (". Without " (", lastIndexOf gives -1, and left(-1) returns the whole filter.
        if (filter == selected || filter.left(filter.lastIndexOf(QStringLiteral(" ("))) == selected)
            return int(i) + 1;
    }
    // If nothing matches, the index the request came with is kept.
    return request.filterIndex;
}

void SetMessageBoxTitle(const QString& title)
{
    messageBoxTitle() = title;
}

DialogAnswer QtDialogService::message(MessageKind kind, const QString& text, MessageButtons buttons)
{
    const QString title =
        messageBoxTitle().isEmpty() ? QApplication::applicationName() : messageBoxTitle();
    QMessageBox box(iconFor(kind), title, text, buttonsFor(buttons), dialogParent());
    // exec returns the standard button that closed the box.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return DialogAnswer::Yes;
    case QMessageBox::No:
        return DialogAnswer::No;
    case QMessageBox::Ok:
        return DialogAnswer::Ok;
    default:
        // Escape or the title bar's close button on a Yes/No box counts as No.
        return buttons == MessageButtons::YesNo ? DialogAnswer::No : DialogAnswer::Cancel;
    }
}

std::optional<FileDialogResult> QtDialogService::openFile(const FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

std::optional<FileDialogResult> QtDialogService::saveFile(const FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptSave);
}

std::optional<QColor> QtDialogService::chooseColor(const QColor& initial)
{
    QColorDialog dialog(initial, dialogParent());
    // Qt's own widget dialog is needed because LabelColorDialog finds and changes its child
    // labels; a native dialog has no such children.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    LabelColorDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.currentColor();
}

std::optional<QFont> QtDialogService::chooseFont(const QFont& initial)
{
    bool ok = false;
    // ok is false when the user cancels, and the returned font is then discarded.
    const QFont font = QFontDialog::getFont(&ok, initial, dialogParent());
    if (!ok)
        return std::nullopt;
    return font;
}

int QtDialogService::runDialog(QDialog& dialog)
{
    // Returns the dialog's result code, for example QDialog::Accepted.
    return dialog.exec();
}

void LabelColorDialog(QColorDialog& dialog)
{
    // Qt's picker is HSV, so its value label stays as it is.
    static const std::pair<const char*, const char*> labels[] = {
        {"&Basic colors", "Basic Colors:"},
        {"&Custom colors", "Custom Colors:"},
        {"&Add to Custom Colors", "Add to Custom Colors"},
        {"Hu&e:", "Hue:"},
        {"&Sat:", "Sat:"},
        {"&Red:", "Red:"},
        {"&Green:", "Green:"},
        {"Bl&ue:", "Blue:"},
        {"OK", "OK"},
        {"Cancel", "Cancel"}};
    dialog.setWindowTitle(QStringLiteral("Colors"));
    // A generic lambda lets one loop serve both QLabel and QAbstractButton, since both have text()
    // and setText() but no shared base class declares them.
    auto relabel = [](auto* widget) {
        for (const auto& [qtText, ours] : labels) {
            // Only Qt's exact English texts match, mnemonic ampersands included, so labels in any
            // other language stay untouched; the new texts drop the mnemonics.
            if (widget->text() == QLatin1String(qtText))
                widget->setText(QString::fromLatin1(ours));
        }
    };
    // findChildren searches recursively, so it also reaches labels nested inside the dialog's
    // layouts and sub-widgets.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        relabel(label);
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        relabel(button);
}
