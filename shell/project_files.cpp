/*
 * Routes the main window's File commands to the registered project kinds. Opening picks a kind
 * from the file's extension through the main window's registry. It then calls the opener set for
 * that kind, or makes a new page and calls the kind's loader, and notes the file in the recent
 * projects. Saving uses the active project's kind writer, falls back to Save As when the project
 * has no file name yet, then marks it saved, retitles its page and shows a status text. The open
 * dialog's filter choice carries over between calls in openFilterIndex_, and the steps that can
 * throw run inside Guarded.
 */
#include "shell/project_files.h"

#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/project_pager.h"
#include "shell/main_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

const QString noProjectText = QStringLiteral("No project is active.");

// The registered kinds that are saved as files, in kind order.
std::vector<const ProjectKindInfo*> FileKinds(const ProjectKindRegistry& registry)
{
    // Kinds lacking a filter or an extension cannot be offered in the open dialog or matched to a
    // written file, so they are left out.
    std::vector<const ProjectKindInfo*> kinds;
    for (const ProjectKindInfo& info : registry.kinds()) {
        if (!info.filter.isEmpty() && !info.extension.isEmpty())
            kinds.push_back(&info);
    }
    // Sorting by kind makes this order, and so the 1-based indexes FilterIndexOf returns,
    // independent of the order in which kinds were registered.
    std::sort(kinds.begin(), kinds.end(),
              [](const ProjectKindInfo* a, const ProjectKindInfo* b) { return a->kind < b->kind; });
    return kinds;
}

// The file a writer makes of the chosen name: the extension is appended when missing.
QString WrittenFileName(const QString& chosen, const QString& extension)
{
    // The comparison ignores case: with ".o2d", "scene.O2D" is kept as it is, while "scene"
    // becomes "scene.o2d".
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

} // namespace

ProjectFileDispatch::ProjectFileDispatch(TForm1& mainWindow)
    : QObject(&mainWindow), main_(mainWindow)
{
    // Of finds this dispatch again among the main window's children by this object name.
    setObjectName(QStringLiteral("ProjectFileDispatch"));
}

ProjectFileDispatch& ProjectFileDispatch::Of(TForm1& mainWindow)
{
    // Only direct children are searched. The first call creates the dispatch with the window as
    // its QObject parent, which then owns it, and installs it as the window's File command
    // handler.
    auto* dispatch = mainWindow.findChild<ProjectFileDispatch*>(
        QStringLiteral("ProjectFileDispatch"), Qt::FindDirectChildrenOnly);
    if (!dispatch) {
        dispatch = new ProjectFileDispatch(mainWindow);
        mainWindow.setProjectFileCommands(dispatch);
    }
    return *dispatch;
}

void ProjectFileDispatch::SetOpener(ProjectKind kind, Opener opener)
{
    openers_[kind] = std::move(opener);
}

QString ProjectFileDispatch::OpenFilter() const
{
    QStringList parts;
    for (const ProjectKindInfo* info : FileKinds(main_.ProjectKinds()))
        parts << info->filter;
    return parts.join(QLatin1Char('|'));
}

int ProjectFileDispatch::FilterIndexOf(ProjectKind kind) const
{
    const auto kinds = FileKinds(main_.ProjectKinds());
    // The index is 1-based to match the dialog's filterIndex. 0 means the kind is not offered,
    // which OpenProject treats as keeping the remembered index.
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i]->kind == kind)
            return int(i) + 1;
    }
    return 0;
}

QString ProjectFileDispatch::SavedStatusPrefix(ProjectKind kind)
{
    return kind == ProjectKind::Project3D ? QStringLiteral("3D Scene saved -> ")
                                          : QStringLiteral("2D Scene saved -> ");
}

void ProjectFileDispatch::OpenProject(OpenKind kind)
{
    int index = 0;
    switch (kind) {
    case OpenKind::Project2D:
        index = FilterIndexOf(ProjectKind::Project2D);
        break;
    case OpenKind::Project3D:
        index = FilterIndexOf(ProjectKind::Project3D);
        break;
    case OpenKind::Active:
        // Another kind, or no page at all, leaves the filter the dialog had last time.
        if (ProjectWindow* active = main_.ActiveProject())
            index = FilterIndexOf(active->kind());
        break;
    }
    // Only a positive index replaces the remembered one, so a kind without a filter never resets
    // the dialog's last choice.
    if (index > 0)
        openFilterIndex_ = index;

    FileDialogRequest request;
    request.title = QStringLiteral("Open Project");
    request.filter = OpenFilter();
    request.filterIndex = openFilterIndex_;
    const std::optional<FileDialogResult> chosen = dialogs().openFile(request);
    // A cancelled dialog or an empty name does nothing, and the filter index stays as it was
    // before the dialog.
    if (!chosen || chosen->fileName.isEmpty())
        return;
    // The filter picked in the dialog is remembered for the next Open, but only when the dialog
    // reports one.
    if (chosen->filterIndex > 0)
        openFilterIndex_ = chosen->filterIndex;
    Guarded([&] { Open(chosen->fileName); });
}

void ProjectFileDispatch::OpenFiles(const QStringList& fileNames)
{
    for (const QString& fileName : fileNames) {
        Guarded([&] {
            // Only a file whose extension names a registered kind is checked for existence. An
            // unknown extension falls through to Open, which reports it as an invalid extension.
            // Checking before Open means no page is made for a missing file.
            if (main_.ProjectKinds().findForFile(fileName) && !QFileInfo(fileName).isFile())
                throw UserError(QStringLiteral("Cannot open file \"%1\": no such file.")
                                    .arg(QDir::toNativeSeparators(fileName)));
            Open(fileName);
        });
    }
}

void ProjectFileDispatch::Open(const QString& fileName)
{
    // No matching kind shows the message and returns before the recent-projects step.
    const ProjectKindInfo* info = main_.ProjectKinds().findForFile(fileName);
    if (!info) {
        dialogs().inform(QStringLiteral("Invalid Extension"));
        return;
    }
    const auto opener = openers_.find(info->kind);
    // An opener that is registered but empty counts as none and falls back to a new page.
    if (opener != openers_.end() && opener->second) {
        // Afterwards the active project is marked saved only when its file name equals fileName
        // exactly.
        opener->second(fileName);
        // The opener leaves the project it loaded active.
        if (ProjectWindow* loaded = main_.ActiveProject();
            loaded && loaded->ProjectFileName() == fileName)
            main_.MarkSaved(*loaded);
    } else {
        OpenInNewPage(info->kind, fileName);
    }
    // Reached only when the opener or loader returns, so a throw from either leaves the recent
    // list as it was.
    main_.NoteRecentProject(fileName);
}

void ProjectFileDispatch::OpenInNewPage(ProjectKind kind, const QString& fileName)
{
    const ProjectKindInfo* info = main_.ProjectKinds().find(kind);
    if (!info || !info->load)
        return;
    // Events run before the file is read may close the page, or register kinds anew.
    const auto load = info->load;
    // The loader is copied above because the events processed below may re-register kinds. The
    // QPointer becomes null if the page is closed during those events or during the load, and each
    // check stops before touching it.
    QPointer<ProjectWindow> window = main_.AddProjectPage(kind);
    if (!window)
        return;
    // Pending events run here, which is why window is checked again right after.
    QCoreApplication::processEvents();
    if (!window)
        return;
    load(*window, fileName);
    if (!window)
        return;
    // The title, file name and saved mark are set only after the loader has returned. The page
    // index is the pager's index of the window's parent widget.
    const int page = main_.Pager()->indexOf(window->parentWidget());
    main_.SetPageTitle(page, QFileInfo(fileName).fileName());
    window->setProjectFileName(fileName);
    main_.MarkSaved(*window);
}

void ProjectFileDispatch::SaveProject()
{
    ProjectWindow* window = main_.ActiveProject();
    if (!window) {
        dialogs().inform(noProjectText);
        return;
    }
    const ProjectKindInfo* info = main_.ProjectKinds().find(window->kind());
    if (!info || !info->save || info->extension.isEmpty())
        return; // this kind is not saved through the File commands
    // A project never saved has no name to write to, so Save becomes Save As.
    if (window->ProjectFileName().isEmpty()) {
        SaveProjectAs();
        return;
    }
    Guarded([&] {
        // The status text shows the stored name, while the recent list gets the name with the
        // writer's extension; for example, a stored "scene" with ".o2d" is listed as "scene.o2d".
        info->save(*window, window->ProjectFileName());
        main_.MarkSaved(*window);
        main_.ShowStatusText(SavedStatusPrefix(window->kind()) + window->ProjectFileName());
        main_.NoteRecentProject(WrittenFileName(window->ProjectFileName(), info->extension));
    });
}

void ProjectFileDispatch::SaveProjectAs()
{
    // The file dialogs run events of their own.
    const QPointer<ProjectWindow> window = main_.ActiveProject();
    if (!window) {
        dialogs().inform(noProjectText);
        return;
    }
    const ProjectKindInfo* info = main_.ProjectKinds().find(window->kind());
    if (!info || !info->save || info->filter.isEmpty())
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Save Project As");
    request.filter = info->filter;
    // The save dialog offers only this kind's own filter, so its single entry is index 1.
    request.filterIndex = 1;
    request.promptOverwrite = true;
    for (;;) {
        const std::optional<FileDialogResult> chosen = dialogs().saveFile(request);
        if (!chosen || chosen->fileName.isEmpty())
            return;
        // No to replacing the file the writer would write goes back to the file dialog, so
        // that another name can be chosen, as the dialog's own question does.
        if (!ConfirmReplacingExtendedName(chosen->fileName, info->extension)) {
            // Reopening with the chosen name keeps what was typed filled in.
            request.fileName = chosen->fileName;
            continue;
        }
        // The window may have been closed while the dialogs ran; in that case nothing is written.
        if (window)
            Guarded([&] { SaveActive(*window, chosen->fileName); });
        return;
    }
}

bool ProjectFileDispatch::ConfirmReplacingExtendedName(const QString& chosen,
                                                       const QString& extension)
{
    // The dialog asked about the name as typed; the writer adds the extension when it is
    // missing, and that file must not be replaced without asking either.
    const QString written = WrittenFileName(chosen, extension);
    // No question is asked when the name already ends in the extension (the dialog asked about
    // that very file) or when the extended file does not exist. For example, "scene" with
    // "scene.o2d" present asks about "scene.o2d".
    if (written == chosen || !QFileInfo::exists(written))
        return true;
    return dialogs().confirm(
        QStringLiteral("The file \"%1\" already exists. Do you want to replace it?").arg(written));
}

void ProjectFileDispatch::SaveActive(ProjectWindow& window, const QString& fileName)
{
    const ProjectKindInfo* info = main_.ProjectKinds().find(window.kind());
    // Every step after the writer runs only if it returns, so a throwing writer leaves the saved
    // mark, title, file name and recent list unchanged.
    info->save(window, fileName);
    main_.MarkSaved(window);
    const int page = main_.Pager()->indexOf(window.parentWidget());
    // page is -1 when the window's parent is not in the pager; the title is then left alone.
    if (page >= 0)
        main_.SetPageTitle(page, QFileInfo(fileName).fileName());
    window.setProjectFileName(fileName);
    main_.ShowStatusText(SavedStatusPrefix(window.kind()) + fileName);
    main_.NoteRecentProject(WrittenFileName(fileName, info->extension));
}
