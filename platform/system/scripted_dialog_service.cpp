/*
 * Each answer method appends one step to the script deque. Each dialog method first records what
 * was shown in shown_, then takes the front step if it is the kind that dialog expects. The
 * template next leaves an empty or mismatched script untouched and notes a problem, and the caller
 * then returns its cancel value. A mismatched step stays at the front for the next dialog. Steps
 * are popped only after their value has been copied out.
 */
#include "platform/system/scripted_dialog_service.h"

#include <QDialog>

void ScriptedDialogService::answer(DialogAnswer answer)
{
    script_.emplace_back(answer);
}

void ScriptedDialogService::answerFile(const QString& fileName, int filterIndex)
{
    script_.emplace_back(FileAnswer{fileName, filterIndex});
}

// A FileAnswer without a name, which file() turns into nullopt just as a cancelled dialog would.
void ScriptedDialogService::cancelFile()
{
    script_.emplace_back(FileAnswer{});
}

void ScriptedDialogService::answerColor(const QColor& color)
{
    script_.emplace_back(color);
}

void ScriptedDialogService::answerFont(const QFont& font)
{
    script_.emplace_back(font);
}

void ScriptedDialogService::cancelChoice()
{
    script_.emplace_back(ChoiceCancelled{});
}

void ScriptedDialogService::answerDialog(DialogScript script)
{
    script_.emplace_back(std::move(script));
}

QStringList ScriptedDialogService::texts() const
{
    QStringList result;
    for (const Shown& item : shown_)
        result << item.text;
    return result;
}

void ScriptedDialogService::clear()
{
    script_.clear();
    shown_.clear();
    problems_.clear();
}

// Returns a pointer into the front step without removing it. The pointer is only good until the
// deque changes, so callers copy the value before popping.
template <typename T> T* ScriptedDialogService::next(const QString& what)
{
    if (script_.empty()) {
        problems_ << QStringLiteral("unanswered: %1").arg(what);
        return nullptr;
    }
    if (!std::holds_alternative<T>(script_.front())) {
        problems_ << QStringLiteral("answer of another kind for: %1").arg(what);
        return nullptr;
    }
    return &std::get<T>(script_.front());
}

DialogAnswer ScriptedDialogService::message(MessageKind kind, const QString& text,
                                            MessageButtons buttons)
{
    shown_.push_back({Kind::Message, text, kind, buttons, {}});
    // An OK-only box is recorded but takes no step, so a script lists only the answers to real
    // questions.
    if (buttons == MessageButtons::Ok)
        return DialogAnswer::Ok;
    const DialogAnswer* scripted = next<DialogAnswer>(text);
    if (!scripted)
        return buttons == MessageButtons::YesNo ? DialogAnswer::No : DialogAnswer::Cancel;
    const DialogAnswer result = *scripted;
    script_.pop_front();
    return result;
}

std::optional<FileDialogResult> ScriptedDialogService::file(Kind kind,
                                                            const FileDialogRequest& request)
{
    shown_.push_back({kind, request.title, MessageKind::Information, MessageButtons::Ok, request});
    const FileAnswer* scripted = next<FileAnswer>(request.title);
    if (!scripted)
        return std::nullopt;
    std::optional<FileDialogResult> result;
    // A filterIndex of 0 keeps the request's filter. For example, answerFile("a.png") against a
    // request with filterIndex 2 returns index 2.
    if (scripted->fileName) {
        result = FileDialogResult{*scripted->fileName,
                                  scripted->filterIndex ? scripted->filterIndex
                                                        : request.filterIndex};
    }
    script_.pop_front();
    return result;
}

std::optional<FileDialogResult> ScriptedDialogService::openFile(const FileDialogRequest& request)
{
    return file(Kind::OpenFile, request);
}

std::optional<FileDialogResult> ScriptedDialogService::saveFile(const FileDialogRequest& request)
{
    return file(Kind::SaveFile, request);
}

std::optional<QColor> ScriptedDialogService::chooseColor(const QColor& initial)
{
    shown_.push_back({Kind::Color, initial.name(), MessageKind::Information, MessageButtons::Ok, {}});
    // A ChoiceCancelled step ends a colour dialog, although next<QColor> would reject it as
    // another kind.
    if (!script_.empty() && std::holds_alternative<ChoiceCancelled>(script_.front())) {
        script_.pop_front();
        return std::nullopt;
    }
    const QColor* scripted = next<QColor>(QStringLiteral("colour dialog"));
    if (!scripted)
        return std::nullopt;
    const QColor result = *scripted;
    script_.pop_front();
    return result;
}

std::optional<QFont> ScriptedDialogService::chooseFont(const QFont& initial)
{
    shown_.push_back({Kind::Font, initial.family(), MessageKind::Information, MessageButtons::Ok, {}});
    if (!script_.empty() && std::holds_alternative<ChoiceCancelled>(script_.front())) {
        script_.pop_front();
        return std::nullopt;
    }
    const QFont* scripted = next<QFont>(QStringLiteral("font dialog"));
    if (!scripted)
        return std::nullopt;
    const QFont result = *scripted;
    script_.pop_front();
    return result;
}

int ScriptedDialogService::runDialog(QDialog& dialog)
{
    shown_.push_back(
        {Kind::Dialog, dialog.windowTitle(), MessageKind::Information, MessageButtons::Ok, {}});
    const DialogScript* scripted = next<DialogScript>(dialog.windowTitle());
    if (!scripted)
        return QDialog::Rejected;
    // Taken off the script first: the script may show further dialogs itself.
    const DialogScript run = *scripted;
    script_.pop_front();
    // The result stays Rejected unless the script accepts the dialog, so a script that presses
    // nothing reads as cancelled.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    run(dialog);
    dialog.hide();
    return dialog.result();
}
