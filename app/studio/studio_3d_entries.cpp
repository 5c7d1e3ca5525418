// The 3D module's entry: the table the studio calls through.
#include "app/studio/project_kind_3d.h"
#include "app/studio/render_hand_over.h"
#include "app/studio/studio_3d_module.h"

namespace {

const Studio3DEntries kEntries = {
    ORLANDA_VERSION,
    [](TForm1& mainWindow) {
        PlugShapeEditor(mainWindow);
        return Create3DProjectWindow(mainWindow);
    },
    Load3DProjectWindow,
    Save3DProjectWindow,
    Open3DProjectFile,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const Studio3DEntries* OrlandaStudio3DEntries()
{
    return &kEntries;
}
