#pragma once

#include "platform/system/dialog_service.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <variant>
#include <vector>

// Test double of the dialog service: answers from a script, in order, and records every
// dialog shown. A message box with only an OK button needs no scripted answer. Anything
// shown without a fitting answer is recorded in problems() and answered as cancelled, so a
// test sees it instead of hanging.
//
//     ScriptedDialogService script;
//     DialogServiceGuard guard(script);
//     script.answer(DialogAnswer::No);
//     window.close();
//     EXPECT_EQ(script.texts(), QStringList{"Are you sure to quit the application ?"});
class ScriptedDialogService : public DialogService {
public:
    enum class Kind { Message, OpenFile, SaveFile, Color, Font, Dialog };

    struct Shown {
        Kind kind;
        QString text; // message text, file dialog title, dialog window title
        MessageKind messageKind = MessageKind::Information;
        MessageButtons buttons = MessageButtons::Ok;
        FileDialogRequest fileRequest; // file dialogs only
    };

    // Fills a dialog run through runDialog and presses its buttons, as a user would. The
    // dialog is shown while the script runs; runDialog returns the dialog's result.
    using DialogScript = std::function<void(QDialog&)>;

    void answer(DialogAnswer answer);
    void answerFile(const QString& fileName, int filterIndex = 0); // 0: keep the request's
    void cancelFile();
    void answerColor(const QColor& color);
    void answerFont(const QFont& font);
    void cancelChoice(); // colour or font dialog cancelled
    void answerDialog(DialogScript script);

    const std::vector<Shown>& shown() const { return shown_; }
    QStringList texts() const;       // the text of every dialog shown, in order
    QStringList problems() const { return problems_; }
    bool allAnswered() const { return script_.empty(); }
    void clear();

    DialogAnswer message(MessageKind kind, const QString& text, MessageButtons buttons) override;
    std::optional<FileDialogResult> openFile(const FileDialogRequest& request) override;
    std::optional<FileDialogResult> saveFile(const FileDialogRequest& request) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    int runDialog(QDialog& dialog) override;

private:
    struct FileAnswer {
        std::optional<QString> fileName;
        int filterIndex = 0;
    };
    struct ChoiceCancelled {};
    using Step = std::variant<DialogAnswer, FileAnswer, QColor, QFont, ChoiceCancelled, DialogScript>;

    template <typename T> T* next(const QString& what);
    std::optional<FileDialogResult> file(Kind kind, const FileDialogRequest& request);

    std::deque<Step> script_;
    std::vector<Shown> shown_;
    QStringList problems_;
};
