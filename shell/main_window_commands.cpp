// The main window's commands: actions, ribbon pages, application menu and quick-access bar.
#include "shell/main_window.h"

#include "platform/widgets/lazy_icon.h"
#include "platform/widgets/ribbon.h"
#include "platform/widgets/status_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUndoGroup>

namespace {

// Undo or Redo of the active stack, named after its next step. Qt's own action would read an
// "&" of a step's text as a mnemonic mark; here the text shows as written.
QAction* StepAction(QUndoGroup& group, bool redo, const QString& prefix, QObject* parent)
{
    // The action is owned by parent, so it lives as long as that object does; the group reaches it
    // only through the connections made below.
    auto* action = new QAction(prefix, parent);
    // Captures prefix by value because it runs on every later text change, long after this call
    // has returned. An empty step, as when the active stack has nothing to undo, leaves the bare
    // prefix. A step "Fill & Stroke" becomes "Undo Fill && Stroke", which shows as "Undo Fill &
    // Stroke".
    auto follow = [action, prefix](const QString& step) {
        action->setText(step.isEmpty() ? prefix
                                       : prefix + QLatin1Char(' ') +
                                             QString(step).replace(QLatin1Char('&'),
                                                                   QStringLiteral("&&")));
    };
    // Signals report only changes, so the present text and enabled state are copied in once before
    // the connections exist.
    follow(redo ? group.redoText() : group.undoText());
    action->setEnabled(redo ? group.canRedo() : group.canUndo());
    // Both signals carry the new text, so one lambda serves either. With action as the context
    // object, the connection is dropped when the action is destroyed.
    QObject::connect(&group, redo ? &QUndoGroup::redoTextChanged : &QUndoGroup::undoTextChanged,
                     action, follow);
    // The bool goes straight to setEnabled, so the action greys out whenever the active stack has
    // no step left in that direction.
    QObject::connect(&group, redo ? &QUndoGroup::canRedoChanged : &QUndoGroup::canUndoChanged,
                     action, &QAction::setEnabled);
    // The checked flag of triggered is dropped because undo and redo take no arguments. They act
    // on whichever stack is active in the group at the moment of the click.
    QObject::connect(action, &QAction::triggered, &group,
                     redo ? &QUndoGroup::redo : &QUndoGroup::undo);
    return action;
}

} // namespace

// Creates a window-owned action whose object name is the key that Action finds it by, so names
// must be unique among the window's direct children. An empty handler leaves the action
// unconnected, for actions whose behaviour is wired through another signal. Adding it to the
// window lets its shortcut work while the window is active, even when the action sits in no menu
// or ribbon.
QAction* TForm1::addCommand(const char* name, const QString& text,
                            const std::function<void()>& handler)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    if (handler)
        connect(action, &QAction::triggered, this, handler);
    addAction(action);
    return action;
}

// Only direct children are searched. That covers the actions made by addCommand and the undo and
// redo actions, all parented to the window, but not the proxies parented to the application menu.
// Returns null when no child has the name, so every caller relies on createActions having run
// first.
QAction* TForm1::Action(const QString& objectName) const
{
    return findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
}

// Must run before createRibbon, createApplicationMenu and createQuickAccessBar, which look these
// actions up by name. createApplicationMenu also reuses quickNewMenu_, which is made here.
void TForm1::createActions()
{
    using OpenKind = ProjectFileCommands::OpenKind;
    // Used by quick new before the dialog is driven; does nothing itself.
    addCommand("actNew2d", QStringLiteral("2D Project"), {});
    addCommand("actNew2dDialog", QStringLiteral("2D Project..."), [this] {
        // When there is no hook, the command does nothing.
        if (NewProjectDialogHook* dialog = NewProjectDialog())
            dialog->ShowNewProjectDialog();
    });
    addCommand("actNew3d", QStringLiteral("3D Project"), [this] { New3DProject(); });
    addCommand("actAddEasy2D", QStringLiteral("Easy 2D Project"), [this] { NewEasy2DProject(); });

    QAction* open = addCommand("actLoadFromFile", QStringLiteral("Open Project..."),
                               [this] { OpenProject(OpenKind::Active); });
    // Icon text is set only where a shorter button label than the full text is wanted.
    open->setIconText(QStringLiteral("Open"));
    open->setIcon(LazyStandardIcon(QStyle::SP_DialogOpenButton));
    addCommand("actOpen2d", QStringLiteral("2D Projects..."),
               [this] { OpenProject(OpenKind::Project2D); });
    addCommand("actOpen3d", QStringLiteral("3D Projects..."),
               [this] { OpenProject(OpenKind::Project3D); });
    QAction* save =
        addCommand("actSaveProject", QStringLiteral("Save Project"), [this] { SaveProject(); });
    save->setIconText(QStringLiteral("Save"));
    save->setIcon(LazyStandardIcon(QStyle::SP_DialogSaveButton));
    QAction* saveAs = addCommand("actSaveToFile", QStringLiteral("Save Project As..."),
                                 [this] { SaveProjectAs(); });
    saveAs->setIconText(QStringLiteral("Save As"));
    // Save As shares the Save icon, so only its icon text tells the two apart.
    saveAs->setIcon(LazyStandardIcon(QStyle::SP_DialogSaveButton));
    QAction* closeTab = addCommand("actCloseTab", QStringLiteral("Close Active Project"),
                                   [this] { CloseActiveProject(); });
    closeTab->setIconText(QStringLiteral("Close"));
    closeTab->setIcon(LazyStandardIcon(QStyle::SP_DialogCloseButton));
    addCommand("actCloseAllTabs", QStringLiteral("Close All Projects"),
               [this] { CloseAllProjects(); });
    QAction* prior = addCommand("actPriorProject", QStringLiteral("Prior Project"),
                                [this] { SelectNeighbourPage(-1); });
    prior->setIcon(LazyStandardIcon(QStyle::SP_ArrowBack));
    QAction* next = addCommand("actNextProject", QStringLiteral("Next Project"),
                               [this] { SelectNeighbourPage(1); });
    next->setIcon(LazyStandardIcon(QStyle::SP_ArrowForward));
    addCommand("actPreferences", QStringLiteral("Preferences"), [this] { ShowPreferences(); });

    // There is no handler: the status bar follows the toggled signal instead, so any change to the
    // checked state, not only a trigger, shows or hides the bar.
    QAction* statusBarAction = addCommand("actStatusBar", QStringLiteral("StatusBar"), {});
    statusBarAction->setIconText(QStringLiteral("Statusbar"));
    statusBarAction->setIcon(LazyStandardIcon(QStyle::SP_TitleBarShadeButton));
    statusBarAction->setCheckable(true);
    // Checked before the connection exists, so this starting state does not touch the status bar.
    statusBarAction->setChecked(true);
    connect(statusBarAction, &QAction::toggled, this,
            [this](bool on) { statusBar_->setVisible(on); });
    QAction* title = addCommand("actEditPageTitle", QStringLiteral("Edit project page title"),
                                [this] { EditPageTitle(); });
    title->setIconText(QStringLiteral("Page Title"));
    title->setIcon(LazyStandardIcon(QStyle::SP_FileDialogDetailedView));

    QAction* duplicate =
        addCommand("actSC_dupli", QStringLiteral("Duplicate"), [this] { RunDuplicateHotKey(); });
    // createStandardShortcuts below binds this key again and also gives the action its tooltip.
    duplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    QAction* remove =
        addCommand("actSC_del", QStringLiteral("Delete"), [this] { RunDeleteHotKey(); });
    remove->setShortcut(QKeySequence(Qt::Key_Delete));

    // Texts follow the active project's next step: "Undo Create Ellipse". Buttons keep the
    // bare verb and tell the step in their tips, so the ribbon does not shift with each step.
    QAction* undo = StepAction(*undoGroup_, false, QStringLiteral("Undo"), this);
    undo->setIconText(QStringLiteral("Undo"));
    // StepAction gives no object name, so the names that Action and the ribbon look up are set
    // here.
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->setIcon(LazyThemeIcon(QStringLiteral("edit-undo"), QStyle::SP_ArrowLeft));
    // The action is parented to the window but not made by addCommand, so it has to be added here
    // for its shortcut to work.
    addAction(undo);
    QAction* redo = StepAction(*undoGroup_, true, QStringLiteral("Redo"), this);
    redo->setIconText(QStringLiteral("Redo"));
    redo->setObjectName(QStringLiteral("actRedo"));
    // Both common redo keys are bound.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    redo->setIcon(LazyThemeIcon(QStringLiteral("edit-redo"), QStyle::SP_ArrowRight));
    addAction(redo);

    addCommand("actExitApp", QStringLiteral("Exit Application"), [this] { close(); });
    QAction* help = addCommand("actHelp", QStringLiteral("Help"), [this] { ShowHelp(); });
    help->setIcon(LazyStandardIcon(QStyle::SP_DialogHelpButton));
    QAction* about = addCommand("actAbout", QStringLiteral("About"), [this] { ShowAbout(); });
    about->setIcon(LazyStandardIcon(QStyle::SP_MessageBoxInformation));
    addCommand("actTogglePageToolbar", QStringLiteral("Toggle page toolbar visible"),
               [this] { TogglePageToolbar(); });

    // Looks every action up by name, so it must follow all the commands above.
    createStandardShortcuts();

    quickNewMenu_ = new QMenu(QStringLiteral("Quick New Project"), this);
    quickNewMenu_->setObjectName(QStringLiteral("QuickNewMenu"));
    // Each item's own text is read when it is triggered and passed to QuickNew, so the caption is
    // what selects the preset.
    for (const QString& caption : QuickNewCaptions()) {
        QAction* item = quickNewMenu_->addAction(caption);
        connect(item, &QAction::triggered, this, [this, item] { QuickNew(item->text()); });
    }
}

// Groups hold the shared window actions rather than copies, so changes to enabled state, checked
// state and text show here too. Needs createActions to have run.
void TForm1::createRibbon()
{
    RibbonPage* file = ribbon_->addPage(QStringLiteral("File"));
    RibbonGroup* project = file->addGroup(QStringLiteral("Project"));
    for (const char* name : {"actLoadFromFile", "actSaveProject", "actSaveToFile", "actCloseTab"})
        project->addAction(Action(QString::fromLatin1(name)));
    RibbonGroup* edit = file->addGroup(QStringLiteral("Edit"));
    edit->addAction(Action(QStringLiteral("actUndo")));
    edit->addAction(Action(QStringLiteral("actRedo")));
    RibbonGroup* navigate = file->addGroup(QStringLiteral("Projects"));
    navigate->addAction(Action(QStringLiteral("actPriorProject")));
    navigate->addAction(Action(QStringLiteral("actNextProject")));

    RibbonPage* view = ribbon_->addPage(QStringLiteral("View"));
    RibbonGroup* show = view->addGroup(QStringLiteral("Show"));
    show->addAction(Action(QStringLiteral("actStatusBar")));
    show->addAction(Action(QStringLiteral("actEditPageTitle")));

    RibbonPage* helpPage = ribbon_->addPage(QStringLiteral("Help"));
    RibbonGroup* help = helpPage->addGroup(QStringLiteral("Help"));
    help->addAction(Action(QStringLiteral("actHelp")));
    help->addAction(Action(QStringLiteral("actAbout")));
}

void TForm1::createApplicationMenu()
{
    RibbonApplicationMenu* menu = ribbon_->applicationMenu();
    // The menu's buttons show an action's icon text, which Qt derives from the text without
    // "&" and "...": they must show the captions as written.
    auto showWhole = [](QAction* action) { action->setIconText(action->text()); };
    // Each item is a new action owned by the menu that forwards to the named window action through
    // trigger, so the window action's handler runs once per click. The proxy does not share the
    // target's enabled state or shortcut. A null command gives an item with no behaviour.
    auto item = [this, menu, showWhole](const QString& caption, const char* command) {
        auto* action = new QAction(caption, menu);
        showWhole(action);
        if (command) {
            QAction* target = Action(QString::fromLatin1(command));
            connect(action, &QAction::triggered, target, &QAction::trigger);
        }
        menu->addItem(action);
        return action;
    };
    // The New entry carries a submenu instead of a command. quickNewMenu_ must already exist,
    // which ties this method to createActions.
    auto* newMenu = new QMenu(this);
    newMenu->setObjectName(QStringLiteral("NewMenu"));
    newMenu->addAction(Action(QStringLiteral("actNew2dDialog")));
    newMenu->addAction(Action(QStringLiteral("actAddEasy2D")));
    newMenu->addAction(Action(QStringLiteral("actNew3d")));
    newMenu->addMenu(quickNewMenu_);
    auto* newItem = new QAction(QStringLiteral("&New"), menu);
    showWhole(newItem);
    newItem->setMenu(newMenu);
    menu->addItem(newItem);
    item(QStringLiteral("&Open"), "actLoadFromFile");
    item(QStringLiteral("&Save"), "actSaveProject");
    item(QStringLiteral("Save &As"), "actSaveToFile");
    item(QStringLiteral("Close Active Project"), "actCloseTab");
    item(QStringLiteral("Close All opened projects"), "actCloseAllTabs");
    item(QStringLiteral("Preferences"), "actPreferences");
    item(QStringLiteral("Exit"), "actExitApp");
    // After the table's eight items, so their places stay as they are.
    recentMenu_ = new QMenu(this);
    recentMenu_->setObjectName(QStringLiteral("RecentProjectsMenu"));
    // The menu is refilled each time it opens, so it reflects changes to the list made since it
    // was last shown.
    connect(recentMenu_, &QMenu::aboutToShow, this, &TForm1::FillRecentProjectsMenu);
    auto* recentItem = new QAction(QStringLiteral("Recent Projects"), menu);
    showWhole(recentItem);
    recentItem->setObjectName(QStringLiteral("actRecentProjects"));
    recentItem->setMenu(recentMenu_);
    menu->addItem(recentItem);
    menu->setRightTitle(QStringLiteral("Open document type"));
    // The right column shows the real window actions, not proxies, so showWhole changes their icon
    // text everywhere else they appear as well.
    for (const char* name : {"actOpen2d", "actOpen3d"}) {
        QAction* open = Action(QString::fromLatin1(name));
        showWhole(open);
        menu->addRightItem(open);
    }
}

void TForm1::createQuickAccessBar()
{
    QToolBar* bar = ribbon_->quickAccessBar();
    themeMenu_ = new QMenu(QStringLiteral("Color Theme"), this);
    themeMenu_->setObjectName(QStringLiteral("ThemeMenu"));
    // A QActionGroup is exclusive by default, so checking one theme unchecks the others. No theme
    // is checked here.
    themeActions_ = new QActionGroup(this);
    for (const ThemeEntry& entry : ColorThemes()) {
        QAction* action = themeMenu_->addAction(entry.caption);
        action->setObjectName(QString::fromLatin1(entry.id));
        action->setCheckable(true);
        // The theme is also kept in the action's data as an int, so code that holds only the
        // action can tell which theme it stands for.
        action->setData(int(entry.theme));
        themeActions_->addAction(action);
        // Copied out so that the lambda holds the value itself rather than a reference into the
        // list that ColorThemes returned.
        const ColorTheme theme = entry.theme;
        connect(action, &QAction::triggered, this, [this, theme] { ApplyTheme(theme); });
    }
    auto* themeButton = new QToolButton(bar);
    themeButton->setObjectName(QStringLiteral("ThemeButton"));
    themeButton->setText(QStringLiteral("Color Theme"));
    themeButton->setMenu(themeMenu_);
    // InstantPopup opens the theme menu on any click, since the button has no action of its own.
    themeButton->setPopupMode(QToolButton::InstantPopup);
    themeButton->setAutoRaise(true);
    bar->addWidget(themeButton);
    bar->addAction(Action(QStringLiteral("actTogglePageToolbar")));
}
