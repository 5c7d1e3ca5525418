// Where the main window meets the desktop: standard keys, "Recent Projects", files from the
// command line, a later start or a drop.
#include "shell/main_window.h"

#include "platform/system/error_hook.h"
#include "platform/widgets/ribbon.h"
#include "shell/project_files.h"
#include "shell/recent_projects.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>

void TForm1::createStandardShortcuts()
{
    // Keys every desktop editor has, where the program's own table gives none; Delete and
    // Ctrl+D keep the meaning the table gives them.
    const struct {
        const char* action;
        QKeySequence key;
    } keys[] = {
        {"actNew2dDialog", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"actLoadFromFile", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"actSaveProject", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"actSaveToFile", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"actCloseTab", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {"actExitApp", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"actHelp", QKeySequence(Qt::Key_F1)},
        {"actNextProject", QKeySequence(Qt::CTRL | Qt::Key_Tab)},
        {"actPriorProject", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)},
        {"actSC_dupli", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"actSC_del", QKeySequence(Qt::Key_Delete)},
    };
    for (const auto& entry : keys) {
        QAction* action = Action(QString::fromLatin1(entry.action));
        QList<QKeySequence> sequences{entry.key};
        // Ctrl+Shift+Tab arrives as Backtab on X11 and as Tab on other platforms.
        if (entry.key == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab))
            sequences << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab);
        action->setShortcuts(sequences);
        action->setToolTip(
            QStringLiteral("%1 (%2)").arg(QString(action->text()).remove(QLatin1Char('&')),
                                          entry.key.toString(QKeySequence::NativeText)));
    }
    setAcceptDrops(true);
}

void TForm1::setRecentProjects(std::unique_ptr<RecentProjects> recent)
{
    recent_ = std::move(recent);
    if (recent_)
        recent_->Load();
}

void TForm1::NoteRecentProject(const QString& fileName)
{
    // The project itself was opened or saved; only the list can fail to be written.
    if (recent_)
        Guarded([&] { recent_->Add(fileName); });
}

void TForm1::FillRecentProjectsMenu()
{
    recentMenu_->clear();
    const QStringList files = recent_ ? recent_->Files() : QStringList();
    int number = 0;
    for (const QString& file : files) {
        ++number;
        const QString caption =
            number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(QDir::toNativeSeparators(file))
                        : QStringLiteral("1&0 %1").arg(QDir::toNativeSeparators(file));
        QAction* item = recentMenu_->addAction(caption);
        item->setData(file);
        // A file that is gone stays listed, greyed, until the user removes it.
        item->setEnabled(QFileInfo(file).isFile());
        connect(item, &QAction::triggered, this, [this, file] { OpenFiles({file}); });
    }
    if (files.isEmpty()) {
        recentMenu_->addAction(QStringLiteral("(none)"))->setEnabled(false);
        return;
    }
    recentMenu_->addSeparator();
    QAction* removeMissing = recentMenu_->addAction(QStringLiteral("Remove Missing Projects"));
    removeMissing->setObjectName(QStringLiteral("actRemoveMissingRecent"));
    // Only the list file can fail to be written; the error box says so.
    connect(removeMissing, &QAction::triggered, this,
            [this] { Guarded([this] { recent_->RemoveMissing(); }); });
    QAction* clear = recentMenu_->addAction(QStringLiteral("Clear List"));
    clear->setObjectName(QStringLiteral("actClearRecent"));
    connect(clear, &QAction::triggered, this, [this] { Guarded([this] { recent_->Clear(); }); });
}

void TForm1::OpenFiles(const QStringList& fileNames)
{
    ProjectFileDispatch::Of(*this).OpenFiles(fileNames);
}

QStringList TForm1::DroppedProjectFiles(const QMimeData* data) const
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && kinds_.findForFile(url.toLocalFile()))
            files << url.toLocalFile();
    }
    return files;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedProjectFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QStringList files = DroppedProjectFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    OpenFiles(files);
}
