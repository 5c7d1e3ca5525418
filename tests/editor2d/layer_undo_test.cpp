// Undo and redo in the 2D window: every command is one step whose undo gives back the project
// file's bytes from before it and whose redo gives back those from after it; drags and
// repeated edits of one control merge; operations in progress end before an undo; the tab's
// unsaved mark follows the saved state.
#include "editor2d/layer_dialogs.h"
#include "editor2d/layer_history.h"
#include "editor2d/rotation_dialog.h"
#include "editor2d/shadow_dialog.h"
#include "editor2d/text_dialog.h"
#include "layers2d/project_file_2d.h"
#include "platform/archive/zip_archive.h"
#include "platform/graphics2d/canvas_drawing.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/name_dialog.h"
#include "platform/widgets/spin_edit.h"
#include "tests/editor2d/layer_fixture.h"
#include "tests/editor2d/view_mouse.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <QUndoStack>
#include <functional>

namespace {

// A project file's entries as lines: the description's own lines, a digest of each picture.
QStringList Lines(const QByteArray& archive)
{
    QStringList lines;
    // Each entry becomes comparable lines: the "b.2d" entry is split at newlines so its text can
    // be compared line by line, and every other entry becomes its name followed by the MD5 hex
    // digest of its bytes, so a changed picture shows up as a single line.
    for (const ZipEntry& entry : readZipArchive(archive).entries) {
        if (entry.name == QStringLiteral("b.2d")) {
            lines << QString::fromLatin1(entry.data).split(QLatin1Char('\n'));
        } else {
            lines << entry.name + QLatin1Char(' ') +
                         QString::fromLatin1(
                             QCryptographicHash::hash(entry.data, QCryptographicHash::Md5)
                                 .toHex());
        }
    }
    return lines;
}

// The same bytes; where they differ, the lines that do.
void ExpectSameFile(const QByteArray& actual, const QByteArray& expected)
{
    // Equal bytes return at once, so the archives are only unpacked and split when there is
    // something to report.
    if (actual == expected)
        return;
    const QStringList a = Lines(actual);
    const QStringList b = Lines(expected);
    QString differ;
    // The report is a set difference: a line of the actual file missing from the expected one is
    // listed with "+", and the reverse with "-". Order and repeats are not compared, so a mismatch
    // that only reorders or repeats lines still fails, with an empty list.
    for (const QString& line : a)
        if (!b.contains(line))
            differ += QStringLiteral("  + ") + line.trimmed() + QLatin1Char('\n');
    for (const QString& line : b)
        if (!a.contains(line))
            differ += QStringLiteral("  - ") + line.trimmed() + QLatin1Char('\n');
    ADD_FAILURE() << "the project file differs:\n" << differ.toStdString();
}

// Mixes the layer fixture with ViewMouse for the mouse calls the tests make; open() sets the
// inherited view that those calls act on.
class LayerUndoTest : public LayerFixture, public ViewMouse {
protected:
    // Each call makes a fresh 32x32 project, so every case in a loop starts with an empty history.
    // The zoom is 400, so the scale is 4, and pending events run before the view is taken and
    // driven.
    void open()
    {
        form = quickNew(QStringLiteral("32x32"));
        ASSERT_NE(form, nullptr);
        form->SetZoom(400);
        QCoreApplication::processEvents();
        view = form->Image321();
    }
    // A rectangle layer named as given, the name its own step.
    static TLayerX* rect(TForm2d* form, const QString& name)
    {
        // LayerFixture::rect only assigns layername, which the history does not see. Recording
        // "Rename Layer" makes the rename a step of its own, so this helper always adds two steps:
        // the creation and the rename.
        TLayerX* layer = LayerFixture::rect(form, name);
        form->History().Record(QStringLiteral("Rename Layer"));
        return layer;
    }
    // The project file; the outlines it stores are those of the last paint, so it paints
    // at 1:1 first.
    QByteArray bytes() const
    {
        form->RenderComposite();
        // A fixed time is passed, so two archives built from an unchanged project cannot differ by
        // when they were built.
        return Build2DProjectArchive(form->Project(),
                                     QDateTime(QDate(2020, 1, 2), QTime(3, 4, 6)));
    }
    QUndoStack& stack() const { return *form->UndoStack(); }
    // Undo and redo go through the window's actions as a user's would, so whatever the action does
    // before the stack moves (such as ending an operation in progress) is exercised too.
    void undo() { run("actUndo"); }
    void redo() { run("actRedo"); }

    // The view point of the first control point of an outline being edited.
    QPoint controlPoint() const
    {
        // Takes the first layer of kind CtrlPoint and returns the centre of its adjusted
        // rectangle, truncated to int; for example, Left 10 and Right 15 give x 12.
        for (TLayerX* layer : form->Project().Layers()) {
            if (layer->shapetype == ShapeKind::CtrlPoint) {
                const FloatRect r = layer->AdjustedLocation();
                return QPoint(int((r.Left + r.Right) / 2), int((r.Top + r.Bottom) / 2));
            }
        }
        ADD_FAILURE() << "no control point";
        return {};
    }
    void answerText(const QString& text)
    {
        // Queues a handler for the next dialog shown, which must be the text dialog: it fills
        // Edit1 and presses OK. It has to be queued before the click that opens the dialog.
        dialogs.answerDialog([text](QDialog& d) {
            auto& dialog = static_cast<TfrmTextEdit&>(d);
            dialog.Edit1->setText(text);
            dialog.OkButton->click();
        });
    }

    // Null until open() runs or a test assigns a quick-new project itself.
    TForm2d* form = nullptr;
};

TEST_F(LayerUndoTest, EveryCommandIsOneStepThatUndoesAndRedoesToTheFileBytes)
{
    // The cases reach the fixture's members through this test's own class.
    using T = std::remove_reference_t<decltype(*this)>;
    // Whatever setup does happens before the step count and the "before" bytes are taken, so only
    // act is measured, and act must add exactly one step.
    struct Command {
        const char* name;
        std::function<void(T&)> setup;
        std::function<void(T&)> act;
    };
    // These three are shared by several cases, as setup or as act.
    auto none = [](T&) {};
    auto oneRect = [](T& t) { t.rect(t.form, QStringLiteral("R")); };
    auto ellipse = [](T& t) { click(t.form, "LMDSpeedButton3"); };
    const Command commands[] = {
        {"create ellipse", none, ellipse},
        {"create rectangle", none, [](T& t) { click(t.form, "LMDSpeedButton4"); }},
        {"create text", none,
         [](T& t) {
             t.answerText(QStringLiteral("Hi"));
             click(t.form, "LMDSpeedButton9");
         }},
        {"edit text",
         [](T& t) {
             t.answerText(QStringLiteral("Hi"));
             click(t.form, "LMDSpeedButton9");
         },
         [](T& t) {
             // Unlike "create text", the dialog is not answered through the queue: after
             // ShowTextDialog, the instance the shared layer dialogs built is edited and confirmed
             // directly.
             t.form->ShowTextDialog(t.form->SelectedLayer());
             TfrmTextEdit* text = SharedLayerDialogs().text.built();
             text->Edit1->setText(QStringLiteral("Bye"));
             text->OkButton->click();
         }},
        {"delete", oneRect,
         [](T& t) {
             // The command asks a question first; allAnswered later checks that the queued Yes was
             // used.
             t.dialogs.answer(DialogAnswer::Yes);
             click(t.form, "SpeedButton4");
         }},
        {"paste",
         [](T& t) {
             // Both setup clicks fall before the snapshot, so only SpeedButton1's effect is
             // compared.
             t.rect(t.form, QStringLiteral("R"));
             click(t.form, "SpeedButton10");
         },
         [](T& t) { click(t.form, "SpeedButton1"); }},
        {"rename", oneRect,
         [](T& t) {
             t.dialogs.answerDialog([](QDialog& d) {
                 static_cast<TfrmDialogName&>(d).setText(QStringLiteral("Renamed"));
                 d.accept();
             });
             click(t.form, "SpeedButton2");
         }},
        {"move up",
         [](T& t) {
             // rect leaves the newly made layer selected, so B is selected here for "move up",
             // while "move down" below has to select A again.
             t.rect(t.form, QStringLiteral("A"));
             t.rect(t.form, QStringLiteral("B"));
         },
         [](T& t) { click(t.form, "SpeedButton8"); }},
        {"move down",
         [](T& t) {
             TLayerX* a = t.rect(t.form, QStringLiteral("A"));
             t.rect(t.form, QStringLiteral("B"));
             t.form->SelectLayer(a);
         },
         [](T& t) { click(t.form, "SpeedButton5"); }},
        {"hide", oneRect,
         [](T& t) { t.form->LayerList().list->item(0)->setCheckState(Qt::Unchecked); }},
        {"flatten selected", ellipse,
         [](T& t) {
             t.dialogs.answer(DialogAnswer::Yes);
             click(t.form, "LMDButton8");
         }},
        {"flatten all",
         [](T& t) {
             // Two shapes are made, so that "flatten all" has more than one layer to merge.
             click(t.form, "LMDSpeedButton3");
             click(t.form, "LMDSpeedButton4");
         },
         [](T& t) {
             t.dialogs.answer(DialogAnswer::Yes);
             click(t.form, "LMDButton7");
         }},
        {"frame drag", oneRect,
         [](T& t) {
             // The press lands inside the rectangle, and the two drag moves must merge with the
             // release into one "move" step.
             t.press(t.at(16, 16));
             t.drag(t.at(18, 17));
             t.drag(t.at(21, 19));
             t.release(t.at(21, 19));
         }},
        {"structure editing with a control point dragged", ellipse,
         [](T& t) {
             // LMDSpeedButton5 is clicked twice, switching structure editing on and then off.
             // Control points exist only while it is on, so the point is looked up after the first
             // click.
             click(t.form, "LMDSpeedButton5");
             const QPoint point = t.controlPoint();
             t.press(point);
             t.drag(point + QPoint(12, 8));
             t.release(point + QPoint(12, 8));
             click(t.form, "LMDSpeedButton5");
         }},
        {"polygon", none,
         [](T& t) {
             // Three left clicks place the corners and the right click ends the polygon.
             click(t.form, "LMDSpeedButton7");
             t.clickAt(t.at(4, 4));
             t.clickAt(t.at(20, 6));
             t.clickAt(t.at(12, 24));
             t.clickAt(t.at(12, 12), Qt::RightButton);
         }},
        {"line", none,
         [](T& t) {
             click(t.form, "LMDSpeedButton6");
             t.press(t.at(4, 4));
             t.drag(t.at(24, 20));
             t.release(t.at(24, 20));
             t.clickAt(t.at(0, 0), Qt::RightButton);
         }},
        {"pencil stroke", none,
         [](T& t) {
             click(t.form, "LMDSpeedButton2");
             t.press(t.at(3, 3));
             t.drag(t.at(10, 5));
             t.drag(t.at(12, 20));
             t.release(t.at(12, 20));
         }},
        {"flood fill", none,
         [](T& t) {
             // The colour is set to red first, so filling the white canvas from pixel (1, 1)
             // changes the file.
             find<ColorSwatch>(t.form, "AdvOfficeColorSelector1")->setColor(Qt::red);
             click(t.form, "SpeedButton3");
             t.clickAt(t.at(1, 1));
         }},
        {"pen width", oneRect,
         [](T& t) { find<SpinEdit>(t.form, "BMSpinEdit1")->setValue(5); }},
        {"rotate", oneRect,
         [](T& t) {
             t.dialogs.answerDialog([](QDialog& d) {
                 static_cast<TfrmRot&>(d).BMSpinEdit1->setValue(45);
                 d.accept();
             });
             click(t.form, "LMDSpeedButton12");
         }},
        {"enable shadows", oneRect,
         [](T& t) {
             t.form->findChild<QAction*>(QStringLiteral("actEnableShadows"))->trigger();
         }},
        {"shadow dialog session", oneRect,
         [](T& t) {
             // Three fields are changed in one open session, and closing the dialog must leave
             // them as a single step.
             t.form->findChild<QAction*>(QStringLiteral("actShadowProperties"))->trigger();
             TfrmShad* shadow = SharedLayerDialogs().shadow.built();
             shadow->BMSpinEdit1->setValue(5);
             shadow->BMSpinEdit2->setValue(7);
             shadow->BMSpinEdit5->setValue(120);
             shadow->CloseButton->click();
         }},
        {"reset structure",
         [](T& t) {
             // The rotation by 30 is part of setup, so the reset in act has a structure to change;
             // otherwise the ASSERT_NE on the bytes would stop the test.
             t.rect(t.form, QStringLiteral("R"));
             t.dialogs.answerDialog([](QDialog& d) {
                 static_cast<TfrmRot&>(d).BMSpinEdit1->setValue(30);
                 d.accept();
             });
             click(t.form, "LMDSpeedButton12");
         },
         [](T& t) {
             t.dialogs.answer(DialogAnswer::Yes);
             click(t.form, "LMDSpeedButton11");
         }},
        {"bitmap into layer", oneRect,
         [](T& t) {
             QImage picture(3, 3, QImage::Format_ARGB32);
             picture.fill(qRgb(1, 2, 250));
             const QString file = t.path(QStringLiteral("fill.bmp"));
             ASSERT_TRUE(picture.save(file));
             // Queues the file name for the file dialog the action opens.
             t.dialogs.answerFile(file);
             t.form->findChild<QAction*>(QStringLiteral("actBitmapIntoLayer"))->trigger();
         }},
        {"dropped pictures", none,
         [](T& t) {
             QImage picture(4, 4, QImage::Format_ARGB32);
             picture.fill(qRgb(90, 90, 9));
             const QString file = t.path(QStringLiteral("dropped.bmp"));
             ASSERT_TRUE(picture.save(file));
             // The same file dropped twice in one call must still be a single step.
             t.form->DropPictures({file, file}, t.at(8, 8));
         }},
        {"change resolution", oneRect,
         [](T& t) {
             find<QRadioButton>(t.form, "ResolutionRadio48")->setChecked(true);
             click(t.form, "ChangeButton");
         }},
        {"picture sent from another window", none,
         [](T& t) {
             QImage picture(6, 4, QImage::Format_ARGB32);
             picture.fill(qRgb(10, 200, 30));
             QImage alpha(6, 4, QImage::Format_ARGB32);
             alpha.fill(qRgb(128, 128, 128));
             // The picture and its separate grey alpha image enter through the ProjectWindow
             // interface, as they would from another window.
             static_cast<ProjectWindow*>(t.form)->AddBitmapLayer(picture, alpha,
                                                                 QStringLiteral("sent"));
         }},
        {"new bitmap layer", none,
         [](T& t) {
             QImage picture(5, 7, QImage::Format_ARGB32);
             picture.fill(qRgb(200, 10, 30));
             const QString file = t.path(QStringLiteral("picture.bmp"));
             ASSERT_TRUE(picture.save(file));
             t.dialogs.answerFile(file);
             t.form->findChild<QAction*>(QStringLiteral("actNewBitmapLayer"))->trigger();
         }},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        open();
        command.setup(*this);
        // The step index is taken after setup, so the checks below count only act's steps.
        const int steps = stack().index();
        const QByteArray before = bytes();
        command.act(*this);
        // Fails if a queued answer was never used, that is, if a dialog the case expects was not
        // shown.
        EXPECT_TRUE(dialogs.allAnswered());
        const QByteArray after = bytes();
        // ASSERT, because a command that changed nothing would make the undo comparisons below
        // pass vacuously.
        ASSERT_NE(after, before) << "the command changed the project";
        EXPECT_EQ(stack().index(), steps + 1) << "one step";
        // count equal to steps + 1 as well as the index means no redo steps remain above the new
        // one.
        EXPECT_EQ(stack().count(), steps + 1);
        undo();
        ExpectSameFile(bytes(), before);
        redo();
        ExpectSameFile(bytes(), after);
        // Once more, now from layers the history made again.
        undo();
        ExpectSameFile(bytes(), before);
        redo();
        ExpectSameFile(bytes(), after);
        // Whatever operation act ran (structure editing included) must not leave a structure layer
        // behind after undo and redo.
        EXPECT_EQ(form->Tools().StructureLayer, nullptr);
    }
}

TEST_F(LayerUndoTest, UndoSelectsTheLayerItTouchedAndShowsItsValues)
{
    open();
    TLayerX* a = rect(form, QStringLiteral("A"));
    rect(form, QStringLiteral("B"));
    // The pen width is changed while A is selected, then the selection is cleared, so the undo has
    // to select A again by itself.
    form->SelectLayer(a);
    SpinEdit* penWidth = find<SpinEdit>(form, "BMSpinEdit1");
    penWidth->setValue(7);
    form->SelectLayer(nullptr); // selection changes are no steps
    EXPECT_EQ(stack().undoText(), QStringLiteral("Change Pen Width"));
    undo();
    EXPECT_EQ(form->SelectedLayer(), a);
    // A new rectangle's pen width is 1, so the undo put back the value from before the change.
    EXPECT_EQ(a->pw, 1);
    EXPECT_EQ(penWidth->value(), 1);
    EXPECT_EQ(form->LayerList().list->currentRow(), 0);

    // Undoing a creation leaves nothing selected; redo selects the layer made again.
    undo();
    undo();
    EXPECT_EQ(names(form), QStringList{"A"});
    EXPECT_EQ(rows(form), QStringList{"A"});
    redo();
    redo();
    ASSERT_NE(form->SelectedLayer(), nullptr);
    EXPECT_EQ(form->SelectedLayer()->layername, QStringLiteral("B"));
}

TEST_F(LayerUndoTest, PropertyStepsAreNamedForTheirControl)
{
    struct Case {
        const char* control;
        std::function<void(TForm2d*)> edit;
        const char* undo;
    };
    const Case cases[] = {
        {"pen width", [](TForm2d* f) { find<SpinEdit>(f, "BMSpinEdit1")->setValue(5); },
         "Undo Change Pen Width"},
        {"pen width list",
         [](TForm2d* f) { emit find<QComboBox>(f, "AdvOfficePenWidthSelector1")->activated(4); },
         "Undo Change Pen Width"},
        {"layer opacity", [](TForm2d* f) { find<SpinEdit>(f, "LayerOpacity")->setValue(90); },
         "Undo Change Layer opacity"},
        {"gradient type", [](TForm2d* f) { emit find<QComboBox>(f, "ComboBox1")->activated(3); },
         "Undo Change Gradient type"},
        {"edge colour",
         [](TForm2d* f) { emit find<ColorSwatch>(f, "Panel21")->colorPicked(QColor(1, 2, 3)); },
         "Undo Change Edge Color"},
        // Check boxes are named by their own text.
        {"bezier polygons", [](TForm2d* f) { find<QCheckBox>(f, "BezierPolyCheck")->click(); },
         "Undo Change Enabled Bezier Polygons"},
        {"layer edge", [](TForm2d* f) { find<QCheckBox>(f, "LMDCheckBox2")->click(); },
         "Undo Change Show layer edge"},
        // A mnemonic mark goes, an escaped ampersand stays one, as the box shows them; the
        // action escapes it again to show it.
        {"ampersands",
         [](TForm2d* f) {
             // "&Edge && Border" loses the mnemonic "&" before E and keeps "&&" as one "&", giving
             // "Edge & Border". The action escapes that again, so its text reads "Undo Change Edge
             // && Border".
             auto* box = find<QCheckBox>(f, "LMDCheckBox2");
             box->setText(QStringLiteral("&Edge && Border"));
             box->click();
         },
         "Undo Change Edge && Border"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        open();
        // Each case gets a fresh project with a selected rectangle for the property to apply to.
        rect(form, QStringLiteral("R"));
        const int steps = stack().index();
        c.edit(form);
        EXPECT_EQ(stack().index(), steps + 1);
        // Reads the main window's undo action text, not the stack's undo text, so the "Undo "
        // prefix and the escaping are checked too.
        EXPECT_EQ(window.Action("actUndo")->text().toStdString(), c.undo);
    }
}

TEST_F(LayerUndoTest, TwentyMovesOfOneDragAreOneStep)
{
    open();
    TLayerX* layer = rect(form, QStringLiteral("R"));
    const FloatRect start = layer->Location();
    const int steps = stack().index();
    press(at(16, 16));
    for (int i = 1; i <= 20; ++i)
        drag(at(16 + i / 4.0, 16 + i / 5.0));
    release(at(21, 20));
    ASSERT_NE(layer->Location(), start);
    EXPECT_EQ(stack().index(), steps + 1);
    EXPECT_EQ(stack().undoText(), QStringLiteral("Move Layer"));
    undo();
    EXPECT_EQ(layer->Location(), start);

    // A click that moves nothing adds no step and keeps the redo.
    clickAt(at(12, 12));
    EXPECT_TRUE(stack().canRedo());
}

TEST_F(LayerUndoTest, TwentyChangesOfOneControlOnOneLayerAreOneStep)
{
    open();
    TLayerX* a = rect(form, QStringLiteral("A"));
    const int steps = stack().index();
    SpinEdit* penWidth = find<SpinEdit>(form, "BMSpinEdit1");
    // The values 1 + i % 7 cycle from 2 to 7 and back; the last one, i = 20, gives 20 % 7 = 6, so
    // 7, which the undos below expect.
    for (int i = 1; i <= 20; ++i)
        penWidth->setValue(1 + i % 7);
    EXPECT_EQ(stack().index(), steps + 1);
    // Another control, or the same control on another layer, is a step of its own.
    find<SpinEdit>(form, "BMSpinEdit6")->setValue(100);
    // BMSpinEdit6 is a different control, so it starts a new step rather than merging into the pen
    // width one.
    EXPECT_EQ(stack().index(), steps + 2);
    TLayerX* b = rect(form, QStringLiteral("B")); // created and renamed: two steps
    penWidth->setValue(3);
    penWidth->setValue(4);
    // steps + 2, plus B's creation and rename, plus one merged step for both of B's pen widths,
    // gives steps + 5.
    EXPECT_EQ(stack().index(), steps + 5);
    undo();
    EXPECT_EQ(b->pw, 1);
    // Undoes B's rename, B's creation and the BMSpinEdit6 change, which leaves A at the last
    // merged value, 7.
    for (int i = 0; i < 3; ++i)
        undo();
    EXPECT_EQ(a->pw, 7);
    undo();
    EXPECT_EQ(a->pw, 1);
    EXPECT_EQ(stack().index(), steps);
}

TEST_F(LayerUndoTest, UndoDuringAnOperationFinishesItFirstAndUndoesAllOfIt)
{
    open();
    rect(form, QStringLiteral("R"));
    const QByteArray start = bytes();
    const int steps = stack().index();

    // A polygon half drawn.
    click(form, "LMDSpeedButton7");
    clickAt(at(4, 4));
    clickAt(at(20, 6));
    clickAt(at(12, 24));
    // Three points have been placed with no closing right click; the undo must end the polygon and
    // then undo all of it.
    undo();
    EXPECT_FALSE(form->Tools().PolygonToolActive);
    EXPECT_EQ(form->Tools().StructureLayer, nullptr);
    EXPECT_TRUE(find<QWidget>(form, "LMDSpeedButton1")->isVisible());
    ExpectSameFile(bytes(), start);
    EXPECT_EQ(stack().index(), steps);
    redo();
    // Redo brings back the finished polygon next to the rectangle, making two layers; the undo
    // after it removes it again.
    EXPECT_EQ(form->Project().Layers().size(), 2u);
    undo();

    // Structure editing with a point dragged: control points go, the outline comes back.
    form->SelectLayer(form->Project().Layers()[0]);
    click(form, "LMDSpeedButton5");
    const QPoint point = controlPoint();
    press(point);
    drag(point + QPoint(12, 8));
    release(point + QPoint(12, 8));
    undo();
    EXPECT_EQ(form->Project().Layers().size(), 1u) << "no control point left";
    EXPECT_EQ(form->Tools().EditStructureButton()->text(), QStringLiteral("Edit Structure ON"));
    ExpectSameFile(bytes(), start);

    // A frame drag with the button still held: the rest of the drag moves nothing.
    TLayerX* layer = form->Project().Layers()[0];
    form->SelectLayer(layer);
    press(at(16, 16));
    drag(at(19, 19));
    // The undo comes between drag moves, while the button is still held.
    undo();
    drag(at(24, 24));
    release(at(24, 24));
    ExpectSameFile(bytes(), start);
    // The redo is still there, so the rest of the drag and the release pushed no step.
    EXPECT_TRUE(stack().canRedo());

    // A pencil stroke held down.
    click(form, "LMDSpeedButton2");
    press(at(2, 2));
    drag(at(9, 9));
    // The stroke is still held when the undo comes; the redo must then bring the whole stroke
    // back.
    undo();
    release(at(9, 9));
    ExpectSameFile(bytes(), start);
    redo();
    EXPECT_NE(bytes(), start);
}

TEST_F(LayerUndoTest, APolygonGoneWhileDrawnStillEndsItsStep)
{
    open();
    const int steps = stack().index();
    click(form, "LMDSpeedButton7");
    clickAt(at(4, 4));
    clickAt(at(20, 6));
    // The structure layer is freed while the polygon is still being drawn, before the right click
    // that ends it.
    form->Tools().StructureLayer->Free(); // deleted from elsewhere while drawn
    clickAt(at(12, 24), Qt::RightButton);
    EXPECT_FALSE(form->Tools().PolygonToolActive);

    // The next command is a step of its own, not part of an unfinished one (the polygon's
    // step, having changed nothing, is gone).
    click(form, "LMDSpeedButton3");
    EXPECT_EQ(stack().index(), steps + 1);
    EXPECT_EQ(stack().undoText(), QStringLiteral("Create Ellipse"));
    undo();
    // Undoing the ellipse leaves an empty project, so the abandoned polygon left no layer or step
    // behind.
    EXPECT_TRUE(form->Project().Layers().empty());
}

TEST_F(LayerUndoTest, CanvasStepsHoldOnlyTheRectangleTheyChanged)
{
    form = quickNew(QStringLiteral("32x32"));
    ASSERT_NE(form, nullptr);
    // The canvas is replaced before AttachLayerHandlers, so the 512x512 white canvas is the state
    // the history starts from.
    form->Project().Canvas() = QImage(512, 512, QImage::Format_ARGB32);
    form->Project().Canvas().fill(Qt::white);
    form->AttachLayerHandlers(); // as after an open: the history starts here
    // The two pixels span x 100 to 109 and y 200 to 203, a 10 x 4 rectangle.
    SetCanvasPixel(form->Project().Canvas(), QPoint(100, 200), qRgb(0, 0, 0));
    SetCanvasPixel(form->Project().Canvas(), QPoint(109, 203), qRgb(0, 0, 0));
    form->History().Record(QStringLiteral("Pencil"));
    auto& capped = static_cast<CappedUndoStack&>(stack());
    EXPECT_EQ(capped.count(), 1);
    // Two 10 x 4 ARGB32 pictures take 2 * 40 * 4 = 320 bytes, while one 512 x 512 picture alone
    // would take 1048576.
    EXPECT_LT(capped.heldBytes(), 4096) << "two 10 x 4 pictures, not two 512 x 512 ones";
    undo();
    EXPECT_EQ(form->Project().Canvas().pixel(100, 200), qRgb(255, 255, 255));
    EXPECT_EQ(form->Project().Canvas().pixel(109, 203), qRgb(255, 255, 255));
    redo();
    EXPECT_EQ(form->Project().Canvas().pixel(109, 203), qRgb(0, 0, 0));
}

TEST_F(LayerUndoTest, UndoingBackToTheSavedStateClearsTheUnsavedMark)
{
    open();
    QAction* undoAction = window.Action("actUndo");
    // The action's enabled state follows the active window's stack.
    EXPECT_FALSE(undoAction->isEnabled()) << "a new project has nothing to undo";
    click(form, "LMDSpeedButton3");
    EXPECT_EQ(undoAction->text(), QStringLiteral("Undo Create Ellipse"));
    const int page = window.Pager()->currentIndex();
    EXPECT_TRUE(window.HasUnsavedMark(page));
    const QString file = path(QStringLiteral("saved.o2d"));
    dialogs.answerFile(file);
    run("actSaveToFile");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_FALSE(window.HasUnsavedMark(page));

    click(form, "LMDSpeedButton4");
    EXPECT_TRUE(window.HasUnsavedMark(page));
    undo();
    // Undoing "create rectangle" returns to the state that was saved, so the stack is clean again.
    EXPECT_TRUE(stack().isClean());
    EXPECT_FALSE(window.HasUnsavedMark(page));
    redo();
    EXPECT_TRUE(window.HasUnsavedMark(page));
    undo();
    // The second undo removes the saved ellipse as well, so the project differs from the file once
    // more.
    undo(); // past the saved state
    EXPECT_TRUE(window.HasUnsavedMark(page));

    // Opening the file starts afresh: nothing to undo, nothing unsaved.
    window.OpenFiles({file});
    QCoreApplication::processEvents();
    // The opened file is a new active 2D window with an empty stack, and the shared undo action
    // follows it.
    TForm2d* opened = active2d();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->ProjectFileName(), file);
    EXPECT_EQ(opened->UndoStack()->count(), 0);
    EXPECT_FALSE(undoAction->isEnabled());
    EXPECT_FALSE(window.HasUnsavedMark(window.Pager()->currentIndex()));
}

TEST_F(LayerUndoTest, CommandsThatChangeNothingAddNoStep)
{
    open();
    rect(form, QStringLiteral("A"));
    // Zooming and refreshing the preview only change the view, never the project, so they add no
    // step.
    form->SetZoom(800);
    QCoreApplication::processEvents();
    form->UpdatePreview();
    const int steps = stack().index();
    // Up and down do nothing with a single layer; after the zoom change, up is clicked again.
    click(form, "SpeedButton8"); // up: it is the only layer
    click(form, "SpeedButton5");
    QCoreApplication::processEvents();
    form->SetZoom(300);
    QCoreApplication::processEvents();
    click(form, "SpeedButton8");
    EXPECT_EQ(stack().index(), steps);
    // A press and release at the same point, with nothing dragged, adds no step.
    press(at(16, 16));
    release(at(16, 16));
    EXPECT_EQ(stack().index(), steps);
    // A drag that comes back to where it started leaves no step behind.
    form->SelectLayer(form->Project().Layers()[0]);
    press(at(16, 16));
    drag(at(20, 18));
    drag(at(16, 16));
    release(at(16, 16));
    EXPECT_EQ(stack().index(), steps);
    EXPECT_EQ(stack().count(), steps);
    // The rectangle's own two steps remain, so canUndo is still true.
    EXPECT_TRUE(stack().canUndo());
}

TEST_F(LayerUndoTest, PastTheCapTheOldestStepsGoAndTheRestStillUndo)
{
    open();
    auto& capped = static_cast<CappedUndoStack&>(stack());
    click(form, "LMDSpeedButton2");
    // canvases[k] holds the canvas after k strokes, so index 0 is the blank start and index 12 is
    // after the last stroke.
    std::vector<QImage> canvases{form->Project().Canvas().copy()};
    for (int i = 0; i < 12; ++i) {
        // Stroke i is a vertical line from (2i, 1) to (2i + 1, 30), so each stroke changes a
        // different part of the canvas.
        press(at(i * 2, 1));
        drag(at(i * 2 + 1, 30));
        release(at(i * 2 + 1, 30));
        canvases.push_back(form->Project().Canvas().copy());
        // After the fourth stroke, the cap is set to the bytes held at that moment, and every
        // stroke after it pushes the oldest steps out.
        if (i == 3) // room for about four strokes from here on
            capped.setMemoryCap(capped.heldBytes());
    }
    EXPECT_LE(capped.heldBytes(), capped.memoryCap());
    // Fewer than 12 steps shows some strokes were dropped, and more than one shows the cap did not
    // empty the stack.
    ASSERT_LT(capped.count(), 12) << "old strokes dropped";
    ASSERT_GT(capped.count(), 1);
    const int kept = capped.count();
    for (int i = 0; i < kept; ++i) {
        undo();
        // Each kept step must undo to the canvas before its stroke: undo 0 gives canvases[11],
        // undo 1 gives canvases[10], and so on.
        EXPECT_EQ(form->Project().Canvas(), canvases[size_t(12 - 1 - i)]) << i;
    }
    // The dropped strokes cannot be undone; stopping early is all the cap allows.
    EXPECT_FALSE(capped.canUndo());
    while (capped.canRedo())
        redo();
    EXPECT_EQ(form->Project().Canvas(), canvases.back());
}

} // namespace
