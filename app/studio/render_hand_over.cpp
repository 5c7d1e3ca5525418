/*
 * Keeps one render dialog per main window and wires 3D windows to it. RenderDialogOf builds the
 * dialog lazily and gives it callbacks for the current page, the active 3D scene and the shared
 * export dialog. ConnectRenderCommands hooks each 3D window's render and send signals.
 * PlugShapeEditor installs a builder for the shape editor.
 */
#include "app/studio/render_hand_over.h"

#include "app/studio/export_hand_over.h"
#include "app/studio/main_window_project_host.h"
#include "editor3d/form3d.h"
#include "editor3d/scene_viewer.h"
#include "editor3d/send_to_2d_dialog.h"
#include "editor3d/shape_editor.h"
#include "export/render_dialog.h"
#include "platform/system/dialog_service.h"
#include "platform/widgets/project_pager.h"
#include "shell/main_window.h"

#include <QPointer>

TfrmRender* RenderDialogOf(TForm1& mainWindow)
{
    if (auto* dialog = mainWindow.findChild<TfrmRender*>(QString(), Qt::FindDirectChildrenOnly))
        return dialog;
    auto* dialog = new TfrmRender(&mainWindow);
    dialog->ActivePage = [&mainWindow] {
        // -1 when there are no pages, otherwise the pager's current index.
        return mainWindow.PageCount() > 0 ? mainWindow.Pager()->currentIndex() : -1;
    };
    // nullopt when the active page is not a 3D form, so the dialog has no scene to render.
    dialog->ActiveScene = [&mainWindow]() -> std::optional<RenderSource> {
        auto* form = qobject_cast<Tform3d*>(mainWindow.ActiveProject());
        if (!form)
            return std::nullopt;
        RenderSource source;
        source.document = &form->Document();
        SceneViewer* viewer = form->Scn();
        // An empty viewer size leaves viewerSize at its default.
        if (!viewer->size().isEmpty())
            source.viewerSize = viewer->size();
        source.sceneBackground = viewer->background();
        source.faceCulling = viewer->faceCulling();
        // The repaint callback does nothing once the viewer has been deleted.
        source.repaint = [viewer = QPointer<SceneViewer>(viewer)] {
            if (viewer)
                viewer->update();
        };
        return source;
    };
    dialog->ExportDialog = [&mainWindow] { return ExportDialogOf(mainWindow); };
    return dialog;
}

void ConnectRenderCommands(TForm1& mainWindow, Tform3d& form)
{
    QObject::connect(&form, &Tform3d::RenderRequested, &form,
                     [&mainWindow] { RenderDialogOf(mainWindow)->ShowRenderScene(); });
    QObject::connect(&form, &Tform3d::SendRequested, &form, [&mainWindow, &form] {
        TfrmRender* render = RenderDialogOf(mainWindow);
        QPointer<Tform3d> self = &form;
        {
            TfrmSend send(MainWindowProjectHost::Of(mainWindow), *render,
                          [self] {
                              if (self)
                                  self->actRenderPrew->trigger();
                          },
                          &mainWindow);
            dialogs().runDialog(send);
        }
        if (self)
            self->Scn()->update();
    });
}

void PlugShapeEditor(TForm1& mainWindow)
{
    // The editor outlives no main window: one closed meanwhile builds none.
    TfrmExtrusion::SetSharedBuilder([main = QPointer<TForm1>(&mainWindow)]() -> TfrmExtrusion* {
        return main ? new TfrmExtrusion(MainWindowProjectHost::Of(*main), main.data()) : nullptr;
    });
}
