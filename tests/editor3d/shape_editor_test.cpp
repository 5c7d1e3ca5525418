// The shape editor window as a user drives it from a 3D project: a new extrusion drawn
// point by point and added to the scene, a profile saved and loaded, "Edit Structure" on an
// existing solid, and the messages of the point and OK commands.
#include "editor3d/form3d.h"
#include "editor3d/profile_scene_view.h"
#include "editor3d/scene_viewer.h"
#include "editor3d/shape_editor.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/profile_solids.h"
#include "platform/scene3d/scene_document.h"
#include "platform/system/scripted_dialog_service.h"
#include "tests/editor3d/shown_with_context.h"
#include "tests/support/temp_config.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using namespace orlanda::scene3d;

namespace {

// A host whose active project is whatever the test sets in `active`. Setting it to null makes OK
// report that no 3D project is selected. AddProjectPage returns null, and the other members return
// empty values.
class ActiveProjectHost : public ProjectHost {
public:
    ProjectWindow* AddProjectPage(ProjectKind, QSize,
                                  const std::function<void(ProjectWindow&)>&) override
    {
        return nullptr;
    }
    ProjectWindow* ActiveProject() const override { return active; }
    void ShowStatusText(const QString&) override {}
    ThemeColors CurrentThemeColors() const override { return {}; }
    ProjectPreferences Preferences() const override { return {}; }

    ProjectWindow* active = nullptr;
};

class ShapeEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<Tform3d>(host);
        // The active project is set before the editor is built, so the editor is constructed with
        // the form already active.
        host.active = form.get();
        editor = std::make_unique<TfrmExtrusion>(host);
        form->resize(900, 650);
        form->show();
        if (!ShownWithContext(*form, *form))
            GTEST_SKIP() << kNoGlContext;
    }

    template <typename T = QAbstractButton> T* find(QWidget* in, const QString& name)
    {
        T* found = in->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QAbstractButton* editorButton(const char* name)
    {
        return find(editor.get(), QLatin1String(name));
    }
    ShapeEditorModel& model() { return editor->Model(); }
    // True once the editor window is exposed and its preview view has drawn at least one frame.
    bool waitForEditor()
    {
        return QTest::qWaitForWindowExposed(editor.get()) &&
               QTest::qWaitFor([this] { return editor->PreviewView()->framesDrawn() > 0; });
    }
    // A left click where a ground point shows in the structure view.
    void clickGround(const QVector3D& ground)
    {
        // Maps the ground point through the structure camera's projection and view to normalised
        // device coordinates, then to widget pixels. Widget y grows downward, so y is flipped: NDC
        // (0, 0) lands at the view's centre and NDC (1, 1) at its top-right corner (width, 0).
        ProfileSceneView* view = editor->StructureView();
        const Camera& camera = *model().StructureCamera();
        const QVector3D ndc =
            (camera.projectionMatrix(view->size()) * camera.viewMatrix()).map(ground);
        const QPointF pos((ndc.x() + 1) / 2 * view->width(),
                          view->height() - (ndc.y() + 1) / 2 * view->height());
        // A press and release at the same point with no move between them is a plain click, not a
        // drag.
        QMouseEvent press(QEvent::MouseButtonPress, pos, view->mapToGlobal(pos), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, view->mapToGlobal(pos), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &release);
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // The file is written into the test's temporary directory. The QFile is closed when it
        // goes out of scope, before the path is used.
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    TempConfigHome config;
    QTemporaryDir files;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    // The host is declared before `form` and `editor`, so it is built before both and destroyed
    // after both.
    ActiveProjectHost host;
    std::unique_ptr<Tform3d> form;
    std::unique_ptr<TfrmExtrusion> editor;
};

} // namespace

TEST_F(ShapeEditorTest, DrawsANewExtrusionSavesItsProfileAndAddsItToTheProject)
{
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Orlanda 3D: Shape Editor"));
    // The same editor reports itself as "Shape Editor" until a button opens it for a kind of
    // solid. AdvGlowButton7 then makes it the extrusion editor.
    find(form.get(), QStringLiteral("AdvGlowButton7"))->click();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Orlanda 3D: Extrusion Editor"));
    ASSERT_TRUE(waitForEditor());
    EXPECT_TRUE(find<QWidget>(editor.get(), QStringLiteral("DirectionPanel"))->isVisible());

    // After CreateCPButton, each ground click adds one profile line. Five clicks give five lines
    // and a preview contour of five nodes.
    editorButton("CreateCPButton")->click();
    for (const QVector3D& ground : {QVector3D(0, 0, 0), QVector3D(1, 0, 0), QVector3D(1, 0, 1),
                                    QVector3D(0, 0, 1), QVector3D(-0.5f, 0, 0.5f)})
        clickGround(ground);
    ASSERT_EQ(model().Profile().size(), 5);
    EXPECT_EQ(model().PreviewExtrusion()->contours().front().nodes.size(), 5u);
    find<QSlider>(editor.get(), QStringLiteral("ParameterSlider"))->setValue(100);
    EXPECT_FLOAT_EQ(model().PreviewExtrusion()->height(), 0.4f);

    // Both views draw, each with its own renderer; the preview shows the solid.
    QTest::qWait(50);
    const QImage preview = editor->PreviewView()->grabFramebuffer();
    EXPECT_TRUE(editor->StructureView()->lastError().isEmpty());
    EXPECT_TRUE(editor->PreviewView()->lastError().isEmpty());
    EXPECT_GT(editor->StructureView()->framesDrawn(), 0);
    // Every fourth pixel in each direction is sampled, and those with grey above 90 are counted.
    // More than 20 such pixels means the solid shows in the preview.
    int lit = 0;
    for (int y = 0; y < preview.height(); y += 4)
        for (int x = 0; x < preview.width(); x += 4)
            lit += qGray(preview.pixel(x, y)) > 90;
    EXPECT_GT(lit, 20);

    // Saved without an extension: ".txt" is added; the lines are the profile's.
    dialogs.answerFile(files.filePath(QStringLiteral("outline")));
    editorButton("SaveProfileButton")->click();
    // The only dialog shown is the file request. Its filter lists TXT first and then all files, in
    // "label|pattern" pairs.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].fileRequest.filter,
              QStringLiteral("TXT (*.txt)|*.txt|All Files (*.*)|*.*"));
    QFile saved(files.filePath(QStringLiteral("outline.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Each profile line ends in CRLF, the last one included. For example, "0;0" and "1;0" are
    // written as "0;0\r\n1;0\r\n".
    EXPECT_EQ(saved.readAll(), model().Profile().join(QStringLiteral("\r\n")).toUtf8() + "\r\n");

    editorButton("OKButton")->click();
    EXPECT_FALSE(editor->isVisible());
    // After OK the model keeps no target object.
    EXPECT_EQ(model().Target(), nullptr);
    auto* added =
        qobject_cast<ExtrusionSolid*>(form->FindObjectByName(QStringLiteral("Extrusion4")));
    ASSERT_NE(added, nullptr);
    // The new solid is a top-level object, a direct child of the scene's object root.
    EXPECT_EQ(added->parentObject(), form->Document().scnObjects());
    EXPECT_FLOAT_EQ(added->height(), 0.4f);
    ASSERT_EQ(added->contours().size(), 1u);
    EXPECT_EQ(added->contours()[0].nodes.size(), 5u);
    // The third click was at ground (1, 0, 1), so its node is near (1, 1). The small tolerance
    // allows for the click being rounded to whole pixels.
    EXPECT_NEAR(added->contours()[0].nodes[2].x(), 1.0f, 0.02f);
    EXPECT_NEAR(added->contours()[0].nodes[2].y(), 1.0f, 0.02f);
    // Any dialog the script did not expect shows up in problems().
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join(' ').toStdString();
}

TEST_F(ShapeEditorTest, EditStructureLoadsAProfileAndWritesItBack)
{
    auto* pipe = static_cast<PipeSolid*>(
        form->Document().scnObjects()->insertChild(0, std::make_unique<PipeSolid>()));
    pipe->setName(QStringLiteral("Hose"));
    pipe->setNodes({{0, 0, 0}, {0, 0, 1}});
    // The pipe is both the selection and the primary, which is what the "Edit Structure" button
    // acts on.
    form->Document().ReplaceSelection(pipe);
    form->Document().SetPrimary(pipe);
    QPushButton* editStructure = nullptr;
    for (QPushButton* b : form->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("Edit Structure"))
            editStructure = b;
    ASSERT_NE(editStructure, nullptr);
    editStructure->click();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Orlanda 3D: Structure Editor"));
    EXPECT_EQ(model().mode(), ShapeEditorModel::kEditPipe);
    // The pipe's nodes (0, 0, 0) and (0, 0, 1) become "0;0" and "1;0": the first number comes from
    // z and the second from x.
    EXPECT_EQ(model().Profile(), (QStringList{QStringLiteral("0;0"), QStringLiteral("1;0")}));
    ASSERT_TRUE(waitForEditor());
    EXPECT_FALSE(find<QWidget>(editor.get(), QStringLiteral("DirectionPanel"))->isVisible());

    editorButton("DeletePointButton")->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No point selected.")});

    // A file with a bad line and "," marks: the rest loads, the line is named.
    dialogs.clear();
    // "half;1" is not two numbers and gives the warning. The "0,5" lines are accepted and kept as
    // written.
    dialogs.answerFile(writeFile(QStringLiteral("p.txt"), "0,5;0\r\nhalf;1\r\n0,5;2\r\n"));
    editorButton("EditPointsButton")->click();
    editorButton("LoadProfileButton")->click();
    // Loading a profile turns off the point-editing mode that was switched on just before.
    EXPECT_FALSE(editorButton("EditPointsButton")->isChecked());
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("Load Control Points From File..."),
                           QStringLiteral("Line 2 of the profile file is not two numbers "
                                          "separated by \";\" and was skipped.")}));
    EXPECT_EQ(model().Profile(), (QStringList{QStringLiteral("0,5;0"), QStringLiteral("0,5;2")}));

    // Files past the limits are refused and keep the profile.
    QByteArray many;
    // The loop runs from 0 through the limit, so it writes kMaxProfileFilePoints + 1 lines. The
    // second file is one byte over kMaxProfileFileBytes.
    for (int i = 0; i <= kMaxProfileFilePoints; ++i)
        many += "1;1\r\n";
    for (const QByteArray& bytes : {many, QByteArray(kMaxProfileFileBytes + 1, '\n')}) {
        dialogs.clear();
        dialogs.answerFile(writeFile(QStringLiteral("big.txt"), bytes));
        editorButton("LoadProfileButton")->click();
        // Two dialogs: the file request, then the error refusing the file.
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown()[1].messageKind, MessageKind::Error);
        EXPECT_TRUE(dialogs.texts()[1].contains(QLatin1String("profile file")))
            << dialogs.texts()[1].toStdString();
        EXPECT_EQ(model().Profile().size(), 2);
    }

    // Writing back keeps the same object at the same index. "0,5;0" becomes (0, 0, 0.5) and
    // "0,5;2" becomes (2, 0, 0.5), because the first number sets z and the second sets x.
    editorButton("OKButton")->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(form->FindObjectByName(QStringLiteral("Hose")), pipe);
    EXPECT_EQ(pipe->indexInParent(), 0);
    EXPECT_EQ(pipe->nodes(), (std::vector<QVector3D>{{0, 0, 0.5f}, {2, 0, 0.5f}}));
    EXPECT_FLOAT_EQ(pipe->radius(), 0.3f);
}

TEST_F(ShapeEditorTest, OkWantsA3DProjectForANewSolidAndAnEmptyProfileJustCloses)
{
    find(form.get(), QStringLiteral("AdvGlowButton16"))->click();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Orlanda 3D: Revolve Editor"));
    ASSERT_TRUE(waitForEditor());
    const int objects = form->Document().scene().objectCount();
    // With an empty profile, OK only closes the editor, and the object count stays as it was.
    editorButton("OKButton")->click(); // nothing drawn: closes, nothing added
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(form->Document().scene().objectCount(), objects);

    find(form.get(), QStringLiteral("AdvGlowButton14"))->click();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Orlanda 3D: Pipe Editor"));
    editorButton("CreateCPButton")->click();
    clickGround({0.5f, 0, 0.5f});
    // With no active project, OK shows the message and keeps the editor open along with its drawn
    // point. Once the form is active again, the same OK adds the pipe.
    host.active = nullptr;
    editorButton("OKButton")->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Please select a 3D project.")});
    EXPECT_TRUE(editor->isVisible());
    host.active = form.get();
    editorButton("OKButton")->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_NE(form->FindObjectByName(QStringLiteral("Pipe4")), nullptr);
    EXPECT_EQ(form->Document().scene().objectCount(), objects + 1);
}
