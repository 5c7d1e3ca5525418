// The property controls of the 2D window: loading them from the selected layer, writing each
// change into it, and which of them a layer kind offers.
#include "editor2d/command_pages.h"
#include "editor2d/layer_property_binder.h"
#include "editor2d/preview_panel.h"
#include "editor2d/tool_controller.h"
#include "layers2d/layer.h"
#include "layers2d/project_2d.h"
#include "platform/widgets/color_swatch.h"
#include "platform/widgets/spin_edit.h"
#include "tests/editor2d/studio_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

// Before each test, a 32x32 quick-new project is opened, and controls are looked up by object name
// within that form.
class PropertyControlsTest : public StudioFixture {
protected:
    void SetUp() override
    {
        form = quickNew(QStringLiteral("32x32"));
        ASSERT_NE(form, nullptr);
    }
    // A missing control is reported as a failure with its name, and nullptr is still returned to
    // the caller.
    template <typename T> T* find(const char* name)
    {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The caller relies on the tool button's click both creating a layer and selecting it, since
    // the selected layer is returned.
    TLayerX* newLayer(const char* tool)
    {
        find<QToolButton>(tool)->click();
        return form->SelectedLayer();
    }
    QRgb previewAt(int x, int y) const
    {
        return form->FashionPanel1()->Image()->Picture().pixel(x, y);
    }

    // Set by SetUp; tests that open another form keep using this one through find<>.
    TForm2d* form = nullptr;
};

// Each value is set on a control and read back from the layer straight away, with no event
// processing in between, so the write must happen during setValue itself.
TEST_F(PropertyControlsTest, SpinEditsWriteTheirFieldAtOnce)
{
    struct Case {
        const char* name;
        double value;
        std::function<double(const TLayerX&)> field;
    };
    // A control listed twice writes two fields: LayerOpacity sets falpha and the bitmap's
    // masterAlpha, and BMSpinEdit1 sets pw and linesize. The negative values for tension and bias
    // lie inside those controls' ranges.
    const Case cases[] = {
        {"LayerOpacity", 100, [](const TLayerX& l) { return l.falpha; }},
        {"LayerOpacity", 100, [](const TLayerX& l) { return l.Bitmap().masterAlpha; }},
        {"BMSpinEdit6", 77, [](const TLayerX& l) { return l.borderopacity; }},
        {"BMSpinEdit2", 9, [](const TLayerX& l) { return l.seg; }},
        {"BMSpinEdit1", 7, [](const TLayerX& l) { return l.pw; }},
        {"BMSpinEdit1", 7, [](const TLayerX& l) { return l.linesize; }},
        {"BMSpinEdit3", 40, [](const TLayerX& l) { return l.gradient.shift(); }},
        {"BMSpinEdit5", 60, [](const TLayerX& l) { return l.gradient.rotation(); }},
        {"rndPolyRadius", 25, [](const TLayerX& l) { return l.polyinterface.roundness; }},
        {"tenPolyTen", -3, [](const TLayerX& l) { return l.polyinterface.tension; }},
        {"tPolyRadius", 4, [](const TLayerX& l) { return l.polyinterface.radius; }},
        {"tPolyBias", -2, [](const TLayerX& l) { return l.polyinterface.bias; }},
    };
    TLayerX* ellipse = newLayer("LMDSpeedButton3");
    for (const Case& c : cases) {
        auto* edit = find<SpinEdit>(c.name);
        edit->setValue(c.value);
        EXPECT_EQ(c.field(*ellipse), c.value) << c.name;
    }
}

// Each control flips its flag on every click. Two rounds test both directions, and the control's
// checked state must follow the field each time.
TEST_F(PropertyControlsTest, ButtonsAndCheckBoxesWriteTheirFlag)
{
    struct Case {
        const char* name;
        std::function<bool(const TLayerX&)> field;
    };
    const Case cases[] = {
        {"SpeedButton6", [](const TLayerX& l) { return l.useoutlinepoly; }},
        {"SpeedButton7", [](const TLayerX& l) { return l.arenderbrush; }},
        {"SpeedButton9", [](const TLayerX& l) { return l.bitmapfill; }},
        {"LMDCheckBox2", [](const TLayerX& l) { return l.arenderedge; }},
        {"CheckBox1", [](const TLayerX& l) { return l.xpfill; }},
        {"CheckBox2", [](const TLayerX& l) { return l.gradient.reverse(); }},
        {"BezierPolyCheck", [](const TLayerX& l) { return l.polyinterface.fenabled; }},
    };
    TLayerX* rect = newLayer("LMDSpeedButton4");
    for (const Case& c : cases) {
        // The controls are found as QAbstractButton so that tool buttons and check boxes share one
        // list of cases.
        auto* button = find<QAbstractButton>(c.name);
        // "Reverse" is offered only with a gradient.
        if (!button->isEnabled())
            find<QAbstractButton>("CheckBox1")->click();
        ASSERT_TRUE(button->isEnabled()) << c.name;
        for (int round = 0; round < 2; ++round) {
            const bool before = c.field(*rect);
            button->click();
            EXPECT_EQ(c.field(*rect), !before) << c.name;
            EXPECT_EQ(button->isChecked(), c.field(*rect)) << c.name;
        }
    }
}

// Each swatch opens the colour dialog, which is answered with (0x12, 0x34, 0x56), and the matching
// layer field must hold that colour as a TColor.
TEST_F(PropertyControlsTest, ColourSelectorsWriteTheirColour)
{
    struct Case {
        const char* name;
        std::function<TColor(const TLayerX&)> field;
    };
    const Case cases[] = {
        {"Panel3", [](const TLayerX& l) { return l.pc; }},
        {"Panel4", [](const TLayerX& l) { return l.bc; }},
        {"Panel21", [](const TLayerX& l) { return l.aedgecolor; }},
        {"Panel15", [](const TLayerX& l) { return l.gradient.colorbegin(); }},
        {"Panel16", [](const TLayerX& l) { return l.gradient.colorend(); }},
    };
    TLayerX* rect = newLayer("LMDSpeedButton4");
    for (const Case& c : cases) {
        dialogs.answerColor(QColor(0x12, 0x34, 0x56));
        find<ColorSwatch>(c.name)->click();
        EXPECT_EQ(c.field(*rect), RgbToColor(0x12, 0x34, 0x56)) << c.name;
    }
    // Every queued colour was taken, so each click really opened the dialog.
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(PropertyControlsTest, LoadingShowsTheLayerAndWritesNothingBack)
{
    TLayerX* first = newLayer("LMDSpeedButton3");
    TLayerX* second = newLayer("LMDSpeedButton3");
    // These fields are changed directly while the second layer is selected, so the controls see
    // them only when SelectLayer(first) loads them.
    first->gradient.setStyle(gsDiamond);
    first->gradient.setShift(-40); // outside the control's 0..100
    first->falpha = 90;
    first->pw = 3;
    first->xpfill = true;
    first->polyinterface.fenabled = true;
    first->polyinterface.fmode = PolyKind::AdvPoly;
    first->polyinterface.tension = 2;
    first->polyinterface.radius = -3;
    first->polyinterface.bias = 5;
    second->gradient.setStyle(gsArrowU);

    form->SelectLayer(first);
    EXPECT_EQ(find<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Diamond"));
    // A shift of -40 shows as 0, the control's lower limit, while the layer keeps -40.
    EXPECT_EQ(find<SpinEdit>("BMSpinEdit3")->value(), 0) << "shown clamped";
    EXPECT_EQ(first->gradient.shift(), -40) << "and not written back";
    EXPECT_EQ(find<SpinEdit>("LayerOpacity")->value(), 90);
    EXPECT_EQ(find<SpinEdit>("BMSpinEdit1")->value(), 3);
    EXPECT_TRUE(find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("BezierPolyCheck")->isChecked());
    EXPECT_EQ(find<QComboBox>("BezierType")->currentText(), QStringLiteral("Advanced Polygon"));
    EXPECT_EQ(find<SpinEdit>("tenPolyTen")->value(), 2);
    EXPECT_EQ(find<SpinEdit>("tPolyRadius")->value(), -3);
    EXPECT_EQ(find<SpinEdit>("tPolyBias")->value(), 5);

    form->SelectLayer(second);
    EXPECT_EQ(find<QComboBox>("ComboBox1")->currentText(), QStringLiteral("arrow up"));
    EXPECT_FALSE(find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(first->falpha, 90);
    EXPECT_EQ(first->pw, 3);
    // The second layer still has the default 255, and the first keeps 90 and 3, so switching
    // layers moved no value between them.
    EXPECT_EQ(second->falpha, 255);
}

TEST_F(PropertyControlsTest, GradientTypeAndPolygonKindWriteTheirChoice)
{
    TLayerX* rect = newLayer("LMDSpeedButton4");
    auto* type = find<QComboBox>("ComboBox1");
    ASSERT_EQ(type->count(), 23);
    type->setCurrentIndex(type->findText(QStringLiteral("radial bottom right")));
    // activated is emitted by hand because Qt emits it only on user interaction, not on
    // setCurrentIndex.
    emit type->activated(type->currentIndex());
    EXPECT_EQ(rect->gradient.style(), gsRadialBR);

    // The polygon kind box is enabled only after BezierPolyCheck is turned on. Index 1 then
    // selects TenPoly.
    find<QCheckBox>("BezierPolyCheck")->click();
    auto* kind = find<QComboBox>("BezierType");
    EXPECT_TRUE(kind->isEnabled());
    kind->setCurrentIndex(1);
    emit kind->activated(1);
    EXPECT_EQ(rect->polyinterface.fmode, PolyKind::TenPoly);
}

TEST_F(PropertyControlsTest, PenWidthSelectorAndTheEnterRuleOfTension)
{
    newLayer("LMDSpeedButton4");
    auto* selector = find<QComboBox>("AdvOfficePenWidthSelector1");
    auto* width = find<SpinEdit>("BMSpinEdit1");
    selector->setCurrentIndex(2);
    emit selector->activated(2);
    // Choosing index 2 sets both the width edit and the layer's pw to 2. Index 0 ends at 1, the
    // edit's minimum.
    EXPECT_EQ(width->value(), 2);
    EXPECT_EQ(form->SelectedLayer()->pw, 2);
    selector->setCurrentIndex(0);
    emit selector->activated(0);
    EXPECT_EQ(width->value(), 1) << "clamped to the minimum";

    auto* tension = find<SpinEdit>("tenPolyTen");
    tension->setValue(3);
    QTest::keyClick(tension, Qt::Key_Return);
    EXPECT_EQ(tension->minimum(), -6);
    EXPECT_EQ(tension->maximum(), 6);
}

// With no layer selected, the pen width and colour go to the tool controller's canvas pen. The
// controls that act only on a layer are disabled, while the pen width and the fill tool stay
// enabled.
TEST_F(PropertyControlsTest, WithoutSelectionThePenControlsSetTheCanvasPen)
{
    find<SpinEdit>("BMSpinEdit1")->setValue(4);
    dialogs.answerColor(QColor(0, 0, 255));
    find<ColorSwatch>("Panel3")->click();
    EXPECT_EQ(form->Tools().CanvasPenWidth, 4);
    EXPECT_EQ(form->Tools().CanvasPenColor, QColor(0, 0, 255));
    for (const char* name : {"LayerOpacity", "BMSpinEdit6", "BMSpinEdit3", "BMSpinEdit5",
                             "ComboBox1", "Panel4", "Panel21", "CheckBox1", "SpeedButton7"})
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(find<QWidget>("BMSpinEdit1")->isEnabled());
    EXPECT_TRUE(find<QWidget>("SpeedButton3")->isEnabled()) << "the fill tool";
}

// Each case checks only the controls whose state that kind fixes; controls not listed are not
// checked.
TEST_F(PropertyControlsTest, ControlStatesFollowTheLayerKind)
{
    struct Case {
        const char* what;
        ShapeKind kind;
        std::vector<const char*> enabled;
        std::vector<const char*> disabled;
    };
    const Case cases[] = {
        {"text",
         ShapeKind::Text,
         {"LayerOpacity", "LayerInterpolate", "Panel3", "LMDSpeedButton5"},
         {"Panel4", "Panel21", "CheckBox1", "ComboBox1", "SpeedButton6", "SpeedButton7",
          "SpeedButton9", "BMSpinEdit1", "LMDSpeedButton12", "LMDSpeedButton15", "BMSpinEdit2",
          "BezierPolyCheck", "SpeedButton3"}},
        {"picture",
         ShapeKind::Bitmap,
         {"LayerOpacity", "LayerInterpolate"},
         {"Panel4", "LMDSpeedButton5", "LMDSpeedButton15", "BezierPolyCheck"}},
        {"ellipse",
         ShapeKind::Ellipse,
         {"Panel4", "Panel21", "CheckBox1", "ComboBox1", "BMSpinEdit1", "BMSpinEdit2",
          "LMDSpeedButton12", "LMDSpeedButton15", "LMDSpeedButton5", "BezierPolyCheck"},
         {"LayerInterpolate", "CheckBox2", "SpeedButton3"}},
        {"rectangle", ShapeKind::Rectangle, {"Panel4", "BezierPolyCheck"}, {"BMSpinEdit2"}},
    };
    for (const Case& c : cases) {
        // Layers pile up on the same view across cases, and each new one is selected before its
        // check.
        TLayerX* layer = TLayerX::Create(form->View());
        layer->shapetype = c.kind;
        layer->SetLocation({0, 0, 8, 8});
        form->SelectLayer(layer);
        // The states are recomputed explicitly, so the check does not depend on whether
        // SelectLayer refreshes them.
        form->Properties().UpdateControlStates();
        for (const char* name : c.enabled)
            EXPECT_TRUE(find<QWidget>(name)->isEnabled()) << c.what << " " << name;
        for (const char* name : c.disabled)
            EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << c.what << " " << name;
    }
}

TEST_F(PropertyControlsTest, SegmentsOfASmallProjectShowClampedWithoutWriting)
{
    TForm2d* small = quickNew(QStringLiteral("16x16"));
    ASSERT_NE(small, nullptr);
    // The lookup goes through small directly, because find<> searches the fixture's 32x32 form.
    auto* segments = small->findChild<SpinEdit*>("BMSpinEdit2");
    // On a 16x16 project the segment edit's maximum is 14.4, while a new ellipse starts with seg
    // 15.
    EXPECT_DOUBLE_EQ(segments->maximum(), 14.4);
    small->findChild<QToolButton*>("LMDSpeedButton3")->click();
    TLayerX* ellipse = small->SelectedLayer();
    ASSERT_EQ(ellipse->seg, 15);
    // Deselecting and then reselecting reloads the controls from the layer, which must show 14.4
    // without writing it into seg.
    small->SelectLayer(nullptr);
    small->SelectLayer(ellipse);
    EXPECT_DOUBLE_EQ(segments->value(), 14.4);
    EXPECT_EQ(ellipse->seg, 15);
}

TEST_F(PropertyControlsTest, AnEditRefreshesThePreview)
{
    TLayerX* rect = newLayer("LMDSpeedButton4");
    rect->bc = 0x0000FF;
    rect->useoutlinepoly = false;
    // The preview is refreshed first so it starts from these direct field writes, which no control
    // made.
    form->UpdatePreview();
    find<QToolButton>("SpeedButton7")->click(); // brush off: the canvas shows through
    // With the brush and outline both off, the rectangle leaves the centre pixel alone, so the
    // preview must equal both the composite and the bare canvas.
    EXPECT_EQ(previewAt(16, 16), form->RenderComposite().pixel(16, 16));
    EXPECT_EQ(previewAt(16, 16), form->Project().Canvas().pixel(16, 16));
}

} // namespace
