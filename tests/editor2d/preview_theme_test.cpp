// The preview panel's header in every colour theme.
#include "editor2d/preview_panel.h"
#include "shell/themes.h"
#include "tests/editor2d/studio_fixture.h"

#include <QLabel>
#include <QToolButton>

namespace {

using PreviewThemeTest = StudioFixture;

// For every entry that ColorThemes() returns, the theme is applied and the header is checked two
// ways: the caption's Button colour must equal the theme palette's Button colour, and both the
// caption text and the min/max button text must reach a contrast ratio of at least 4.5 against
// that colour.
TEST_F(PreviewThemeTest, HeaderFollowsTheThemeAndStaysReadable)
{
    TForm2d* form = quickNew(QStringLiteral("32x32"));
    ASSERT_NE(form, nullptr);
    // Both widgets are found by object name, so renaming either one in the preview panel fails the
    // ASSERTs below.
    auto* caption = form->FashionPanel1()->findChild<QLabel*>(QStringLiteral("PreviewCaption"));
    auto* button =
        form->FashionPanel1()->findChild<QToolButton*>(QStringLiteral("PreviewMinMaxButton"));
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(button, nullptr);
    for (const ThemeEntry& entry : ColorThemes()) {
        // Any failure in this iteration is tagged with the theme's id, so the failing theme can be
        // told apart from the others.
        SCOPED_TRACE(entry.id);
        window.ApplyTheme(entry.theme);
        const QColor header = ThemePalette(entry.theme).color(QPalette::Button);
        EXPECT_EQ(caption->palette().color(QPalette::Button), header);
        EXPECT_GE(ContrastRatio(caption->palette().color(QPalette::WindowText), header), 4.5);
        EXPECT_GE(ContrastRatio(button->palette().color(QPalette::ButtonText), header), 4.5);
    }
}

} // namespace
