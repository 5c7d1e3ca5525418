#pragma once

#include "platform/widgets/lazy_window.h"
#include "projects/project_kinds.h"
#include "shell/main_window_hooks.h"
#include "shell/preferences_dialog.h"
#include "shell/themes.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class PanelStatusBar;
class RecentProjects;
class ProjectPager;
class QActionGroup;
class QMenu;
class QMimeData;
class QUndoGroup;
class Ribbon;

// The main window: owns the open projects, one per pager page, and carries the ribbon, the
// application menu, the colour themes and the status bar. Start-up creates one (see app/),
// then plugs in through the setters below how the shared dialogs are built; each is built,
// as a child of the window, when first needed.
class TForm1 : public QMainWindow, public PreferencesHost {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The main window of the running program, or null before it exists.
    static TForm1* instance();

    // Projects.
    ProjectWindow* ActiveProject() const;
    ProjectWindow* ProjectAt(int page) const;
    int PageCount() const;
    void ShowStatusText(const QString& text);
    void UpdatePagerVisibility();
    QString ProjectPageName() const;
    // Creates a window of the kind, with the canvas size for a new project, in a new, active
    // page titled ProjectPageName. beforeShow runs after the window is placed in its page and
    // titled, before it is shown (the new-project dialog lays out the preview there). Null
    // when the kind is unknown.
    ProjectWindow* AddProjectPage(ProjectKind kind, QSize canvasSize = {},
                                  const std::function<void(ProjectWindow&)>& beforeShow = {});
    ProjectWindow* New3DProject();
    ProjectWindow* NewEasy2DProject();
    void QuickNew(const QString& itemCaption);
    void CloseActiveProject();
    void CloseAllProjects();
    void EditPageTitle();
    // Frees the page and its window, then updates the pager's visibility.
    void ClosePage(int index);
    void SetPageTitle(int index, const QString& title);

    // Undo: the group follows the active page's stack; a page whose project changed since
    // it was last saved or opened shows a mark on its tab.
    QUndoGroup* UndoGroup() const { return undoGroup_; }
    bool HasUnsavedMark(int index) const;
    // The project is as its file holds it (after a save or an open).
    void MarkSaved(ProjectWindow& window);

    // Look.
    void ApplyTheme(ColorTheme theme);
    ColorTheme CurrentTheme() const { return theme_; }
    ThemeColors CurrentThemeColors() const { return ThemeColorsFor(theme_); }
    void PlaceBesideTaskbar();
    void TogglePageToolbar();

    // Wiring done at start-up.
    ProjectKindRegistry& ProjectKinds() { return kinds_; }
    // The preferences dialog as the store of the settings.
    void setPreferences(TfrmPref* preferences) { preferences_ = preferences; }
    // Or the dialog built on first use: until then the settings LoadAndApplySettings read
    // stand in for it, and the dialog takes them over when built.
    void setPreferencesBuilder(std::function<TfrmPref*()> build);
    void LoadAndApplySettings();
    // The preferences dialog, built now if need be.
    TfrmPref* Preferences();
    // The current settings as the project windows take them.
    ProjectPreferences EditorPreferences() const;
    void setNewProjectDialog(std::function<NewProjectDialogHook*()> build);
    void setProjectFileCommands(ProjectFileCommands* commands) { fileCommands_ = commands; }
    void setAboutDialog(std::function<QDialog*()> build)
    {
        about_ = LazyWindow<QDialog>(std::move(build));
    }
    // The "Recent Projects" list; without one nothing is remembered.
    void setRecentProjects(std::unique_ptr<RecentProjects> recent);
    RecentProjects* Recent() const { return recent_.get(); }

    // Files from outside (command line, a later start, a drop): opened as "Open" would.
    void OpenFiles(const QStringList& fileNames);
    // A project file was opened or saved: it goes to the top of "Recent Projects".
    void NoteRecentProject(const QString& fileName);
    QMenu* RecentProjectsMenu() const { return recentMenu_; }

    Ribbon* ribbon() const { return ribbon_; }
    ProjectPager* Pager() const { return pager_; }
    PanelStatusBar* StatusPanels() const { return statusBar_; }
    QMenu* QuickNewMenu() const { return quickNewMenu_; }
    QAction* Action(const QString& objectName) const;

    // PreferencesHost
    QRect mainWindowRect() const override;
    void setMainWindowRect(const QRect& rect) override;
    int openPageCount() const override { return PageCount(); }
    QList<ProjectWindow*> projectWindows() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createActions();
    void createRibbon();
    void createApplicationMenu();
    void createQuickAccessBar();
    void createStandardShortcuts();
    void FillRecentProjectsMenu();
    QStringList DroppedProjectFiles(const QMimeData* data) const;
    QAction* addCommand(const char* name, const QString& text,
                        const std::function<void()>& handler);

    void TabCloseRequested(int index);
    void ShowPreferences();
    void ShowHelp();
    void ShowAbout();
    void OpenProject(ProjectFileCommands::OpenKind kind);
    void SaveProject();
    void SaveProjectAs();
    void SelectNeighbourPage(int step);
    void RunDeleteHotKey();
    void RunDuplicateHotKey();
    void FollowActiveUndoStack();
    NewProjectDialogHook* NewProjectDialog();
    void ShowUnsavedMark(ProjectWindow* window);

    Ribbon* ribbon_ = nullptr;
    ProjectPager* pager_ = nullptr;
    PanelStatusBar* statusBar_ = nullptr;
    QMenu* quickNewMenu_ = nullptr;
    QMenu* themeMenu_ = nullptr;
    QActionGroup* themeActions_ = nullptr;
    ColorTheme theme_ = ColorTheme::tsOffice2007Luna;
    ProjectKindRegistry kinds_;
    TfrmPref* preferences_ = nullptr;
    std::function<TfrmPref*()> buildPreferences_;
    Settings settings_;
    QRgb appliedCanvasExtColor_ = ColorFromValue(Settings{}.canvasExtColor).rgb();
    std::function<NewProjectDialogHook*()> buildNewProjectDialog_;
    NewProjectDialogHook* newProjectDialog_ = nullptr;
    ProjectFileCommands* fileCommands_ = nullptr;
    LazyWindow<QDialog> about_;
    std::unique_ptr<RecentProjects> recent_;
    QMenu* recentMenu_ = nullptr;
    QUndoGroup* undoGroup_ = nullptr;
};
