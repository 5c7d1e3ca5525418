/*
 * Implements the main window, which holds one project window per pager page. The constructor
 * builds the ribbon, pager and status bar, then the actions and menus, then applies the theme and
 * placement. Pages are made by AddProjectPage from the registered project kinds; each page's undo
 * stack joins undoGroup_, which follows the current page and drives the tab's unsaved mark, and
 * every path that removes a page first detaches that stack with ForgetUndoStack. Settings stay in
 * settings_ until Preferences builds the dialog on first use and hands them over; the new-project
 * dialog, About box and file commands are plugged in through setters and reached only when needed.
 */
#include "shell/main_window.h"

#include "platform/system/app_folders.h"
#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/lazy_icon.h"
#include "platform/widgets/name_dialog.h"
#include "platform/widgets/project_pager.h"
#include "platform/widgets/ribbon.h"
#include "platform/widgets/status_bar.h"
#include "shell/project_preferences.h"
#include "shell/recent_projects.h"
#include "shell/taskbar_placement.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QUndoGroup>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Set by the constructor and cleared only by the same window's destructor, so instance() is null
// before and after that window's life.
TForm1* theMainWindow = nullptr;

const QString defaultCaption = QStringLiteral("Orlanda 3D ver. 2.0");

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    theMainWindow = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(defaultCaption);
    // The design size, but never past the screen's free area.
    resize(QSize(932, 668).boundedTo(screen()->availableGeometry().size()));

    // Before any widget is built: widgets ask the style for icons they may never show.
    UseLazyIconStyle();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ribbon_ = new Ribbon(central);
    layout->addWidget(ribbon_);
    pager_ = new ProjectPager(central);
    pager_->setObjectName(QStringLiteral("AdvOfficePager1"));
    // Stretch factor 1 gives the pager all spare height; the zero stretch behind it keeps the
    // ribbon at the top while the pager is hidden with no pages.
    layout->addWidget(pager_, 1);
    layout->addStretch(0);
    setCentralWidget(central);
    statusBar_ = new PanelStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("LMDStatusBar1"));
    setStatusBar(statusBar_);
    // Made before pages can exist, since currentChanged calls FollowActiveUndoStack, which uses
    // it.
    undoGroup_ = new QUndoGroup(this);
    connect(pager_, &QTabWidget::tabCloseRequested, this, &TForm1::TabCloseRequested);
    connect(pager_, &QTabWidget::currentChanged, this, &TForm1::FollowActiveUndoStack);

    createActions();
    createRibbon();
    createApplicationMenu();
    createQuickAccessBar();
    // A page change may leave the ribbon collapsed; any height below 122, the expanded height
    // TogglePageToolbar uses, is raised back to it.
    connect(ribbon_, &Ribbon::currentPageChanged, this, [this] {
        if (ribbon_->ribbonHeight() < 122)
            ribbon_->setRibbonHeight(122);
    });

    // The theme needs the ribbon and status bar built, and placement starts from the size set
    // above.
    ApplyTheme(theme_);
    PlaceBesideTaskbar();
    UpdatePagerVisibility();
    ribbon_->setCurrentPage(0);
}

namespace {

// A page about to go: its stack's signals must not reach the main window while the window
// that owns the stack is half destroyed.
void ForgetUndoStack(TForm1& main, ProjectWindow* window)
{
    if (QUndoStack* stack = window ? window->UndoStack() : nullptr) {
        // Drops every connection from the stack to this window, including the cleanChanged lambda
        // made in AddProjectPage.
        QObject::disconnect(stack, nullptr, &main, nullptr);
        main.UndoGroup()->removeStack(stack);
    }
}

} // namespace

TForm1::~TForm1()
{
    // The stacks go with their pages after the pager has begun to go.
    for (ProjectWindow* window : projectWindows())
        ForgetUndoStack(*this, window);
    // The pages go while the window is whole: a project window going may still read the
    // preferences, which until the dialog is built are this window's own settings.
    disconnect(pager_, nullptr, this, nullptr);
    // Freed from the last page, so the indices still to free stay valid.
    while (pager_->count() > 0)
        pager_->freePage(pager_->count() - 1);
    // Only cleared while it still points here.
    if (theMainWindow == this)
        theMainWindow = nullptr;
}

TForm1* TForm1::instance()
{
    return theMainWindow;
}

ProjectWindow* TForm1::ProjectAt(int page) const
{
    // Null for a page with no content or content that is not a ProjectWindow; callers check.
    return qobject_cast<ProjectWindow*>(pager_->pageContent(page));
}

ProjectWindow* TForm1::ActiveProject() const
{
    // currentIndex is -1 with no pages, hence the count test.
    return pager_->count() > 0 ? ProjectAt(pager_->currentIndex()) : nullptr;
}

int TForm1::PageCount() const
{
    return pager_->count();
}

QList<ProjectWindow*> TForm1::projectWindows() const
{
    QList<ProjectWindow*> windows;
    for (int i = 0; i < pager_->count(); ++i) {
        // Pages without a ProjectWindow are skipped, so the list can be shorter than PageCount.
        if (ProjectWindow* window = ProjectAt(i))
            windows << window;
    }
    return windows;
}

void TForm1::ShowStatusText(const QString& text)
{
    if (statusBar_)
        statusBar_->setPanelText(PanelStatusBar::MessagePanel, text);
}

void TForm1::UpdatePagerVisibility()
{
    pager_->setVisible(pager_->count() > 0);
}

QString TForm1::ProjectPageName() const
{
    // Once built, the dialog decides the name; before that it comes from the loaded name format
    // and the page count.
    if (preferences_)
        return preferences_->ProjectPageName();
    return ::ProjectPageName(settings_.projectNameFormat, PageCount());
}

void TForm1::setPreferencesBuilder(std::function<TfrmPref*()> build)
{
    buildPreferences_ = std::move(build);
}

void TForm1::LoadAndApplySettings()
{
    // As the dialog does it: a file not wholly read is not applied.
    Guarded([this] {
        ReadSettingsFile(settings_, mainWindowRect());
        // The canvas colour as applied is kept, so EditorPreferences and the dialog's takeover
        // start from the same value.
        appliedCanvasExtColor_ = ColorFromValue(settings_.canvasExtColor).rgb();
        ApplySettingsTo(*this, settings_, EditorPreferences());
    });
}

TfrmPref* TForm1::Preferences()
{
    // Built once; later calls return the same dialog, which TakeOver gives the settings and canvas
    // colour applied so far.
    if (!preferences_ && buildPreferences_) {
        preferences_ = buildPreferences_();
        preferences_->TakeOver(settings_, appliedCanvasExtColor_);
    }
    return preferences_;
}

ProjectPreferences TForm1::EditorPreferences() const
{
    if (preferences_)
        return preferences_->EditorPreferences();
    // Without the dialog the settings come from settings_, with the canvas colour replaced by the
    // one applied.
    ProjectPreferences preferences = ProjectPreferencesFrom(settings_);
    preferences.canvasColor = QColor::fromRgb(appliedCanvasExtColor_);
    return preferences;
}

ProjectWindow* TForm1::AddProjectPage(ProjectKind kind, QSize canvasSize,
                                      const std::function<void(ProjectWindow&)>& beforeShow)
{
    const ProjectKindInfo* info = kinds_.find(kind);
    // An unknown kind, or one with no create function, adds nothing and returns null.
    if (!info || !info->create)
        return nullptr;
    const QString name = ProjectPageName();
    // Guarded pointers turn null if the page or window is closed during create or beforeShow.
    const QPointer<QWidget> page = pager_->appendPage(name);
    QPointer<ProjectWindow> window;
    try {
        window = info->create(canvasSize);
        // Turns the created window into a plain child widget so it can sit inside the page.
        window->setWindowFlags(Qt::Widget);
        pager_->setPageContent(page, window);
        window->setTitle(name);
        if (beforeShow)
            beforeShow(*window);
    } catch (...) {
        // No half-made project stays behind; the page takes its window with it.
        if (window && !window->parent())
            delete window.data();
        if (page)
            pager_->freePage(pager_->indexOf(page));
        UpdatePagerVisibility();
        throw;
    }
    if (!window || !page)
        return nullptr; // closed while it was being set up
    window->show();
    UpdatePagerVisibility();
    // The stack joins the group only after setup succeeded, so the failure path never has one to
    // remove.
    if (QUndoStack* stack = window->UndoStack()) {
        undoGroup_->addStack(stack);
        // The captured guarded pointer makes ShowUnsavedMark return early once the window is gone.
        connect(stack, &QUndoStack::cleanChanged, this,
                [this, w = QPointer<ProjectWindow>(window)] { ShowUnsavedMark(w); });
    }
    pager_->setCurrentWidget(page);
    // If the page already became current when it was appended, currentChanged does not fire again,
    // so the group is told here.
    FollowActiveUndoStack();
    return window;
}

void TForm1::FollowActiveUndoStack()
{
    ProjectWindow* active = ActiveProject();
    // With no page or no stack the group has no active stack, and its undo and redo actions are
    // disabled.
    undoGroup_->setActiveStack(active ? active->UndoStack() : nullptr);
}

namespace {

// The unsaved mark: a small filled dot before the caption.
QIcon UnsavedMarkIcon()
{
    // A transparent 12 by 12 pixmap with an 8 by 8 dot inset 2 pixels on each side.
    QPixmap dot(12, 12);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 60, 40));
    painter.drawEllipse(QRectF(2, 2, 8, 8));
    return QIcon(dot);
}

} // namespace

void TForm1::ShowUnsavedMark(ProjectWindow* window)
{
    if (!window || !window->UndoStack())
        return;
    // The tab is found from the page holding the window; -1 once the window is no longer in a
    // page.
    const int index = pager_->indexOf(window->parentWidget());
    if (index < 0)
        return;
    const bool unsaved = !window->UndoStack()->isClean();
    pager_->setTabIcon(index, unsaved ? UnsavedMarkIcon() : QIcon());
    // The flag is stored as tab data so HasUnsavedMark can read it without comparing icons.
    pager_->tabBar()->setTabData(index, unsaved);
}

bool TForm1::HasUnsavedMark(int index) const
{
    return pager_->tabBar()->tabData(index).toBool();
}

void TForm1::MarkSaved(ProjectWindow& window)
{
    // If the stack was not clean, setClean emits cleanChanged and the lambda from AddProjectPage
    // clears the tab's mark.
    if (QUndoStack* stack = window.UndoStack())
        stack->setClean();
}

ProjectWindow* TForm1::New3DProject()
{
    return AddProjectPage(ProjectKind::Project3D);
}

ProjectWindow* TForm1::NewEasy2DProject()
{
    return AddProjectPage(ProjectKind::Easy2D);
}

void TForm1::QuickNew(const QString& itemCaption)
{
    // The "actNew2d" action runs and pending events are processed before the caption is parsed; an
    // unparsable caption stops after that.
    Action(QStringLiteral("actNew2d"))->trigger();
    QCoreApplication::processEvents();
    const std::optional<QuickNewSize> size = ParseQuickNewCaption(itemCaption);
    if (!size)
        return;
    if (NewProjectDialogHook* dialog = NewProjectDialog())
        dialog->QuickNew(*size);
}

void TForm1::ClosePage(int index)
{
    if (index < 0 || index >= pager_->count())
        return;
    // The window is closed and its stack detached before the page is freed, so no stack signal
    // reaches this window during teardown.
    if (ProjectWindow* window = ProjectAt(index)) {
        window->close();
        ForgetUndoStack(*this, window);
    }
    pager_->freePage(index);
    UpdatePagerVisibility();
}

void TForm1::SetPageTitle(int index, const QString& title)
{
    pager_->setPageCaption(index, title);
    if (ProjectWindow* window = ProjectAt(index))
        window->setTitle(title);
    pager_->update();
}

void TForm1::CloseActiveProject()
{
    if (pager_->count() == 0)
        return;
    ProjectWindow* window = ActiveProject();
    // Easy2D projects appear with empty quotes in the prompt.
    const QString title =
        window && window->kind() != ProjectKind::Easy2D ? window->title() : QString();
    if (dialogs().message(
            MessageKind::Confirmation,
            QStringLiteral("Do you really would like to close active project \"%1\" ?").arg(title),
            MessageButtons::YesNo) == DialogAnswer::No)
        return;
    ClosePage(pager_->currentIndex());
}

void TForm1::CloseAllProjects()
{
    if (pager_->count() == 0)
        return;
    if (dialogs().message(MessageKind::Confirmation,
                          QStringLiteral("Do you really would like to close all projects?"),
                          MessageButtons::YesNo) == DialogAnswer::No)
        return;
    // Backwards, so freeing page i leaves the lower indices unchanged; one confirmation covers
    // every page.
    for (int i = pager_->count() - 1; i >= 0; --i) {
        if (ProjectWindow* window = ProjectAt(i)) {
            window->close();
            ForgetUndoStack(*this, window);
        }
        pager_->freePage(i);
    }
    UpdatePagerVisibility();
}

void TForm1::TabCloseRequested(int index)
{
    if (!dialogs().confirm(QStringLiteral("Are you sure to close current project ?")))
        return;
    ClosePage(index);
}

void TForm1::EditPageTitle()
{
    if (pager_->count() == 0)
        return;
    // The page widget is kept rather than its index, because the modal dialog runs an event loop
    // during which pages may move.
    QWidget* page = pager_->currentWidget();
    for (;;) {
        TfrmDialogName dialog(this);
        dialog.setLabelText(QStringLiteral("Project Page Title"));
        dialog.setText(pager_->tabText(pager_->indexOf(page)));
        if (dialogs().runDialog(dialog) != QDialog::Accepted)
            return;
        // An empty title reopens the dialog, filled from the tab's current text.
        if (dialog.text().isEmpty()) {
            dialogs().inform(
                QStringLiteral("Text Field is Clear.Please, enter the name of project."));
            continue;
        }
        // The page is found again: whatever ran meanwhile may have moved it.
        const int index = pager_->indexOf(page);
        if (index >= 0)
            SetPageTitle(index, dialog.text());
        return;
    }
}

void TForm1::ApplyTheme(ColorTheme theme)
{
    theme_ = theme;
    UseLazyIconStyle();
    QApplication::setPalette(ThemePalette(theme));
    // A widget with a style sheet keeps the palette it was polished with; polishing it again
    // lets its text and "palette(...)" colours follow the new theme.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!widget->styleSheet().isEmpty())
            widget->setStyleSheet(widget->styleSheet());
    }

    const ThemeColors colors = ThemeColorsFor(theme);
    // The accent's pressed colour is darker(130), its value divided by 1.3: a value of 200 becomes
    // about 154.
    ribbon_->setBackground(colors.ribbonTop, colors.ribbonBottom);
    ribbon_->setApplicationButtonColors(colors.accent, colors.accentText,
                                        colors.accent.darker(130));
    statusBar_->setBackground(colors.panel);

    // Checks the menu entry of the applied theme even when ApplyTheme is not called from the menu;
    // null themeActions_ means no entries.
    for (QAction* action : themeActions_ ? themeActions_->actions() : QList<QAction*>()) {
        if (action->data().toInt() == int(theme))
            action->setChecked(true);
    }
    for (ProjectWindow* window : projectWindows())
        window->RefreshTheme(colors);
}

void TForm1::PlaceBesideTaskbar()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect geometry = screen->geometry();
    const std::optional<EdgeRect> taskbar = TaskbarRect(geometry, screen->availableGeometry());
    if (!taskbar)
        return; // no taskbar: the default size stays
    // Placement works in screen-relative coordinates: a window at (2000, 100) on a screen starting
    // at (1920, 0) is handled as (80, 100) and shifted back afterwards.
    const QRect current = mainWindowRect().translated(-geometry.topLeft());
    const QRect placed =
        ::PlaceBesideTaskbar(*taskbar, geometry.width(), geometry.height(), current);
    setMainWindowRect(placed.translated(geometry.topLeft()));
}

void TForm1::TogglePageToolbar()
{
    // Anything below 58 counts as collapsed: 57 becomes 122 and 122 becomes 57.
    ribbon_->setRibbonHeight(ribbon_->ribbonHeight() < 58 ? 122 : 57);
}

QRect TForm1::mainWindowRect() const
{
    return QRect(pos(), size());
}

void TForm1::setMainWindowRect(const QRect& rect)
{
    // The rectangle is fitted to the available screen areas before it is applied.
    const QRect fitted =
        FitOnScreens(rect.x(), rect.y(), rect.width(), rect.height(), AvailableScreenAreas());
    move(fitted.topLeft());
    resize(fitted.size());
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window and its projects open.
    if (dialogs().confirm(QStringLiteral("Are you sure to quit the application ?")))
        event->accept();
    else
        event->ignore();
}

void TForm1::ShowPreferences()
{
    TfrmPref* preferences = Preferences();
    if (!preferences)
        return;
    preferences->TakeSnapshot();
    dialogs().runDialog(*preferences);
}

void TForm1::ShowHelp()
{
    const QString index = QDir(HelpFolder()).filePath(QStringLiteral("index.html"));
    // A missing file and a file no program opens get separate warnings.
    if (!QFileInfo::exists(index)) {
        dialogs().message(MessageKind::Warning,
                          QStringLiteral("The help file \"%1\" is missing.").arg(index),
                          MessageButtons::Ok);
        return;
    }
    if (!OpenWithDesktop(QUrl::fromLocalFile(index)))
        dialogs().message(MessageKind::Warning,
                          QStringLiteral("No program could open the help file \"%1\".").arg(index),
                          MessageButtons::Ok);
}

void TForm1::ShowAbout()
{
    // Nothing is shown when the builder gives no dialog.
    if (QDialog* about = about_.get())
        dialogs().runDialog(*about);
}

void TForm1::setNewProjectDialog(std::function<NewProjectDialogHook*()> build)
{
    buildNewProjectDialog_ = std::move(build);
    // Cleared so the next NewProjectDialog call uses the new builder; the old dialog is not
    // deleted here.
    newProjectDialog_ = nullptr;
}

NewProjectDialogHook* TForm1::NewProjectDialog()
{
    // Built as a child of this window, so it lives as long as the pointer kept here.
    if (!newProjectDialog_ && buildNewProjectDialog_)
        newProjectDialog_ = buildNewProjectDialog_();
    return newProjectDialog_;
}

void TForm1::OpenProject(ProjectFileCommands::OpenKind kind)
{
    // Until file commands are plugged in, opening and saving do nothing.
    if (fileCommands_)
        fileCommands_->OpenProject(kind);
}

void TForm1::SaveProject()
{
    if (fileCommands_)
        fileCommands_->SaveProject();
}

void TForm1::SaveProjectAs()
{
    if (fileCommands_)
        fileCommands_->SaveProjectAs();
}

void TForm1::SelectNeighbourPage(int step)
{
    // No wrap-around: on page 0 a step of -1 gives -1 and the selection stays.
    const int index = pager_->currentIndex() + step;
    if (index >= 0 && index < pager_->count())
        pager_->setCurrentIndex(index);
}

void TForm1::RunDeleteHotKey()
{
    ProjectWindow* window = ActiveProject();
    // Delete works for every kind but Easy2D, Duplicate only for 3D projects.
    if (window && window->kind() != ProjectKind::Easy2D)
        window->DeleteCommand();
}

void TForm1::RunDuplicateHotKey()
{
    ProjectWindow* window = ActiveProject();
    if (window && window->kind() == ProjectKind::Project3D)
        window->DuplicateCommand();
}
