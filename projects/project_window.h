#pragma once

#include "projects/project_preferences.h"
#include "projects/theme_colors.h"

#include <QImage>
#include <QString>
#include <QWidget>

class QUndoStack;

enum class ProjectKind { Project2D, Project3D, Easy2D };

// What the main window needs from a project window (2D, 3D or Easy 2D). The main window
// puts it into a page of its pager, borderless and filling the page, and frees it with the
// page. Its window title is the project title shown in the close confirmation. The windows
// reach the main window only through a ProjectHost.
class ProjectWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual ProjectKind kind() const = 0;

    QString title() const { return windowTitle(); }
    void setTitle(const QString& title) { setWindowTitle(title); }

    // The file last opened or saved; empty until then.
    QString ProjectFileName() const { return fileName_; }
    void setProjectFileName(const QString& fileName) { fileName_ = fileName; }

    // The project's undo steps, which the main window's "Undo" and "Redo" follow while the
    // page is active; its clean state is the saved state. Null for kinds without undo.
    virtual QUndoStack* UndoStack() const { return nullptr; }

    // The Delete and Ctrl+D hot keys of the main window.
    virtual void DeleteCommand() {}
    virtual void DuplicateCommand() {}

    // Puts a picture into the project as a new bitmap layer named `name`, with the alpha
    // map (white opaque, black transparent; a null image for none). Kinds that hold no
    // layers refuse with false, changing nothing. Used by the windows that send pictures
    // (icon import, Easy 2D, 3D render) without knowing the 2D window.
    virtual bool AddBitmapLayer(const QImage& picture, const QImage& alphaMap,
                                const QString& name)
    {
        (void)picture, (void)alphaMap, (void)name;
        return false;
    }

    // The colour theme changed (rulers, 3D styling).
    virtual void RefreshTheme(const ThemeColors&) {}
    // The preferences' OK applied the settings (grid colours, 3D viewer settings).
    virtual void ApplyPreferences(const ProjectPreferences&) {}

private:
    QString fileName_;
};
