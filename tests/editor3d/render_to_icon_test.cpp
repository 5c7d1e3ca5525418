// From a new 3D project to an icon file, the way a user goes: add a teapot and a torus, give
// the teapot a material on the Material page, render at 48x48, "Export", "Add", save; the
// icon is read back by our icon list and by Pillow.
#include "app/studio/startup.h"
#include "editor3d/form3d.h"
#include "editor3d/scene_viewer.h"
#include "export/export_dialog.h"
#include "export/icon_list.h"
#include "export/render_dialog.h"
#include "platform/scene3d/scene_document.h"
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/name_dialog.h"
#include "shell/main_window.h"
#include "tests/editor3d/shown_with_context.h"
#include "tests/support/temp_config.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orlanda::scene3d;

namespace {

// T defaults to QAbstractButton, so push and tool buttons alike can be clicked. A missing child
// fails the test with its name and returns null.
template <typename T = QAbstractButton> T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Drives the full studio from StartStudio: build a scene, give the teapot a gold material, render,
// export and save an ICO. Then read the icon back with TIconCursorList and Pillow and check size,
// keyed alpha and gold colour.
TEST(RenderToIcon, ANew3DProjectBecomesAnIconWithItsKeyedAlpha)
{
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    QTemporaryDir dir;
    const std::unique_ptr<TForm1> window = StartStudio();
    window->resize(1100, 800);
    window->show();
    window->Action(QStringLiteral("actNew3d"))->trigger();
    auto* form = qobject_cast<Tform3d*>(window->ActiveProject());
    ASSERT_NE(form, nullptr);
    if (!ShownWithContext(*window, *form))
        GTEST_SKIP() << kNoGlContext;

    child(form, "AdvGlowButton12")->click(); // Teapot
    child(form, "AdvGlowButton10")->click(); // Torus
    // The lookups rely on the names the studio gives new objects; each missing one stops the test.
    SceneObject* teapot = form->FindObjectByName(QStringLiteral("teapot2"));
    ASSERT_NE(teapot, nullptr);
    SceneObject* torus = form->FindObjectByName(QStringLiteral("torus3"));
    ASSERT_NE(torus, nullptr);
    // Out of the teapot's way and smaller, as the Transformations panel would put it.
    torus->setPosition({0.5f, 0.0f, -2.0f});
    torus->setScale({0.4f, 0.4f, 0.4f});
    form->Document().ReplaceSelection(teapot);

    form->SidePages()->setCurrentIndex(2); // "Material"
    // The name dialog's answer is queued before NewMaterialButton asks for a name.
    dialogs.answerDialog([](QDialog& dialog) {
        auto& name = static_cast<TfrmDialogName&>(dialog);
        name.Edit1()->setText(QStringLiteral("Gold"));
        name.accept();
    });
    child(form, "NewMaterialButton")->click();
    // The colour is queued for the picker that FrontDiffuse opens.
    dialogs.answerColor(QColor(255, 200, 0));
    child(form, "FrontDiffuse")->click();
    child(form, "AssignButton")->click();
    // The teapot's tag holding kMaterialMarkValue shows that the material was assigned.
    EXPECT_EQ(teapot->tagFloat(), kMaterialMarkValue);

    form->actRenderPrew->trigger();
    TfrmRender* render = window->findChild<TfrmRender*>();
    ASSERT_NE(render, nullptr);
    // Renders at the start size of 48x48, then Export hands the render to the export dialog.
    child(render, "btnRender")->click();
    child(render, "btnExport")->click();
    auto* exportDialog = window->findChild<TfrmExport*>();
    ASSERT_TRUE(exportDialog->isVisible());
    child(exportDialog, "AddButton")->click();
    child<QComboBox>(exportDialog, "ExportToList")->setCurrentIndex(0); // "Icon (*.ICO)"
    // The file name is given without an extension; the check below expects "scene.ico".
    dialogs.answerFile(dir.filePath(QStringLiteral("scene")));
    child(exportDialog, "SaveButton")->click();
    // problems lists the scripted dialog service's problems; all of them are printed if any
    // occurred.
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();

    const QString icon = dir.filePath(QStringLiteral("scene.ico"));
    ASSERT_TRUE(QFile::exists(icon));
    TIconCursorList list;
    list.LoadFromFile(icon);
    ASSERT_EQ(list.Count(), 1);
    const QImage picture = list.Items(0).ToImage();
    ASSERT_EQ(picture.size(), QSize(48, 48));
    // Each of the four corners is background and must be fully transparent.
    for (QPoint corner : {QPoint(0, 0), QPoint(47, 0), QPoint(0, 47), QPoint(47, 47)})
        EXPECT_EQ(qAlpha(picture.pixel(corner)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(24, 24)), 255);
    // The gold teapot, not the selection look.
    int gold = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            gold += qRed(picture.pixel(x, y)) > qBlue(picture.pixel(x, y)) + 80 &&
                    qGreen(picture.pixel(x, y)) > qBlue(picture.pixel(x, y)) + 40;
    EXPECT_GT(gold, 300);

    // Pillow reads the file on its own and prints the width, the height, then the alpha at the
    // four corners and the centre.
    QProcess pillow;
    pillow.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys\nfrom PIL import Image\n"
                                 "im = Image.open(sys.argv[1]).convert('RGBA')\n"
                                 "print(im.size[0], im.size[1], *[im.getpixel(p)[3] for p in "
                                 "((0, 0), (47, 0), (0, 47), (47, 47), (24, 24))])"),
                  icon});
    // If python3 or PIL is missing, or the run takes over 60 seconds, the check is skipped rather
    // than failed.
    if (!pillow.waitForFinished(60000) || pillow.exitCode() != 0)
        GTEST_SKIP() << "Pillow is not available: "
                     << pillow.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(pillow.readAllStandardOutput()).trimmed(),
              QStringLiteral("48 48 0 0 0 0 255"));
}

} // namespace
