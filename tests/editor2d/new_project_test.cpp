// Creating 2D projects: the new-project dialog, quick new and the window they make.
#include "editor2d/preview_panel.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/spin_edit.h"
#include "tests/editor2d/studio_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using NewProjectTest = StudioFixture;

// Quick new's caption, the expected side in pixels, the expected zoom in percent (the view's scale
// is zoom / 100), and whether the preview panel is shown.
struct QuickNewCase {
    const char* caption;
    int size;
    double zoom;
    bool previewShown;
};

TEST_F(NewProjectTest, QuickNewMakesAnIconProjectOfTheSize)
{
    // Zoom falls as the size grows: 16x16 opens at 868, so scale 8.68; 255x255 opens at 390.
    const QuickNewCase cases[] = {
        {"16x16", 16, 868, true}, {"32x32", 32, 836, true},     {"48x48", 48, 804, true},
        {"72x72", 72, 756, true}, {"128x128", 128, 644, false}, {"255x255", 255, 390, false},
    };
    // The dialog is left on its other page: quick new must switch to the icon page itself.
    dialog->PageControl()->setCurrentIndex(1);
    // Each quick new adds a page, so the six cases leave six pages, titled with numbers 1 to 6.
    for (const QuickNewCase& c : cases) {
        SCOPED_TRACE(c.caption);
        TForm2d* form = quickNew(QString::fromLatin1(c.caption));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->ProjectWidth, c.size);
        EXPECT_EQ(form->ProjectHeight, c.size);
        EXPECT_EQ(form->View().Bitmap().size(), QSize(c.size, c.size));
        EXPECT_DOUBLE_EQ(form->Zoom(), c.zoom);
        EXPECT_DOUBLE_EQ(form->Image321()->Scale(), c.zoom / 100);
        EXPECT_EQ(form->FashionPanel1()->Caption(), QStringLiteral("Preview (%1x%1)").arg(c.size));
        // Panels are 201 x 112: from 87 pixels high on, an icon project hides its preview.
        EXPECT_EQ(form->FashionPanel1()->isVisible(), c.previewShown);
        EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_EQ(window.PageCount(), 6);
    EXPECT_EQ(tabText(0), QStringLiteral("2d or 3d project 1"));
    EXPECT_EQ(window.ProjectAt(5)->title(), QStringLiteral("2d or 3d project 6"));
}

TEST_F(NewProjectTest, IconPreviewSitsCentredBelowTheMiddle)
{
    TForm2d* form = quickNew(QStringLiteral("48x48"));
    PreviewImage* image = form->FashionPanel1()->Image();
    // For a 48x48 icon in a 201 x 112 panel, integer division gives x = 100 - 24 = 76 and y = 56 -
    // 24 + 10 = 42.
    EXPECT_EQ(image->geometry(), QRect(201 / 2 - 24, 112 / 2 - 24 + 10, 48, 48));
    EXPECT_FALSE(image->Stretch());
    // The preview shows the canvas: white by default.
    EXPECT_EQ(image->Picture().size(), QSize(48, 48));
    EXPECT_EQ(image->Picture().pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(NewProjectTest, CustomIconSizeOpensAtTheSmallestZoom)
{
    // The custom choice with 512 x 512 on the icon page opens at zoom 1, which is scale 0.01.
    dialog->PageControl()->setCurrentIndex(0);
    dialog->CustomChoice()->setChecked(true);
    dialog->findChild<SpinEdit*>("BMSpinEdit1")->setValue(512);
    dialog->findChild<SpinEdit*>("BMSpinEdit2")->setValue(512);
    dialog->OkButton()->click();
    TForm2d* form = active2d();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ProjectWidth, 512);
    EXPECT_DOUBLE_EQ(form->Zoom(), 1);
    EXPECT_DOUBLE_EQ(form->Image321()->Scale(), 0.01);
}

TEST_F(NewProjectTest, ResolutionProjectOpensAtFullSizeWithAStretchedPreview)
{
    dialog->ShowNewProjectDialog();
    EXPECT_TRUE(dialog->isVisible());
    // The dialog opens on page 1, where the predefined resolutions are.
    EXPECT_EQ(dialog->PageControl()->currentIndex(), 1);
    dialog->findChild<QComboBox*>("PredefResCombo")->setCurrentText(QStringLiteral("1024x768"));
    dialog->OkButton()->click();
    TForm2d* form = active2d();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->View().Bitmap().size(), QSize(1024, 768));
    EXPECT_EQ(form->ProjectWidth, 1024);
    EXPECT_DOUBLE_EQ(form->Zoom(), 100);
    EXPECT_DOUBLE_EQ(form->Image321()->Scale(), 1.0);
    PreviewImage* image = form->FashionPanel1()->Image();
    EXPECT_TRUE(image->Stretch());
    // The stretched preview fills the panel less its margins: 10 at the left and right, 35 at the
    // top and 10 at the bottom, so 181 x 67.
    EXPECT_EQ(image->geometry(), QRect(10, 35, 201 - 20, 112 - 45));
    EXPECT_TRUE(form->FashionPanel1()->isVisible());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(NewProjectTest, PageControlsFollowTheChoices)
{
    auto* width = dialog->findChild<SpinEdit*>("BMSpinEdit1");
    // While a fixed icon size is chosen the width field is disabled; the custom choice enables it,
    // and size choice 0 disables it again.
    EXPECT_FALSE(width->isEnabled()); // 48x48 is chosen at start
    dialog->CustomChoice()->setChecked(true);
    EXPECT_TRUE(width->isEnabled());
    dialog->SizeChoices()[0]->setChecked(true);
    EXPECT_FALSE(width->isEnabled());

    dialog->findChild<QComboBox*>("PredefResCombo")->setCurrentText(QStringLiteral("1280x1024"));
    // Choosing a predefined resolution copies its width and height into the page's two fields.
    EXPECT_DOUBLE_EQ(dialog->findChild<SpinEdit*>("BMSpinEdit3")->value(), 1280);
    EXPECT_DOUBLE_EQ(dialog->findChild<SpinEdit*>("BMSpinEdit4")->value(), 1024);
}

TEST_F(NewProjectTest, SizesOutsideTheProjectLimitsAreRefusedAndTheDialogStays)
{
    const QString tooLarge = QStringLiteral(" is too large: a canvas can have at most 16384 "
                                            "pixels on a side and 67108864 pixels in all.");
    // Each case gives a page and the two sides to type there. An empty message means the project
    // must be made; otherwise the message is the one error expected.
    const struct {
        int page;
        double width, height;
        QString message; // empty: the project is made
    } cases[] = {
        {0, 0, 256, "The canvas must be at least 1 by 1 pixel."},
        {1, 640, 0, "The canvas must be at least 1 by 1 pixel."},
        {0, 16385, 16, "The canvas size 16385 x 16" + tooLarge},
        {1, 9000, 8000, "The canvas size 9000 x 8000" + tooLarge},
        // The Enter rule lets the size fields grow without bound.
        {1, 1e12, 2, "The canvas size 2147483647 x 2" + tooLarge},
        {1, 16384, 1, ""},
    };
    // fields[page][side]: the width and height fields of page 0 and of page 1.
    SpinEdit* fields[2][2] = {
        {dialog->findChild<SpinEdit*>("BMSpinEdit1"), dialog->findChild<SpinEdit*>("BMSpinEdit2")},
        {dialog->findChild<SpinEdit*>("BMSpinEdit3"), dialog->findChild<SpinEdit*>("BMSpinEdit4")}};
    // The custom choice must be on for page 0's fields to be used.
    dialog->CustomChoice()->setChecked(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Clears the texts shown so far, so each case sees only its own error.
        dialogs.clear();
        dialog->ShowNewProjectDialog();
        dialog->PageControl()->setCurrentIndex(c.page);
        const double sides[2] = {c.width, c.height};
        for (int i = 0; i < 2; ++i) {
            // The maximum is raised to at least the side, so setValue is not clamped before OK
            // checks it.
            fields[c.page][i]->setMaximum(std::max(sides[i], 2048.0));
            fields[c.page][i]->setValue(sides[i]);
        }
        const int pages = window.PageCount();
        dialog->OkButton()->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.texts().isEmpty());
            ASSERT_EQ(window.PageCount(), pages + 1);
            EXPECT_EQ(active2d()->View().Bitmap().size(), QSize(int(c.width), int(c.height)));
            EXPECT_FALSE(dialog->isVisible());
            // 16384 x 1 is at the side limit and far under 67108864 pixels, so it is accepted;
            // 9000 x 8000 = 72000000 has both sides within the limit and is refused only for its
            // total.
            continue;
        }
        // The 1e12 case is reported as 2147483647, the largest int, as the expected text shows.
        EXPECT_EQ(dialogs.texts(), QStringList{ApplicationErrorText(c.message)});
        EXPECT_EQ(window.PageCount(), pages) << "no page for a refused size";
        EXPECT_TRUE(dialog->isVisible()) << "the size can be mended";
    }
}

TEST_F(NewProjectTest, MainWindowCommandShowsTheDialog)
{
    run("actNew2dDialog");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_WState_Visible));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New 2D Project"));
    // Shown from the main window's command without being modal, so the window stays usable while
    // the dialog is open.
    EXPECT_FALSE(dialog->isModal());
}

} // namespace
