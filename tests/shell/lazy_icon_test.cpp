// Icons made when first drawn: the same pictures as made at once, made once.
#include "platform/system/scripted_dialog_service.h"
#include "shell/lazy_icon.h"
#include "shell/main_window.h"
#include "tests/support/temp_config.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

QImage Painted(const QIcon& icon, const QRect& rect)
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect);
    return image;
}

TEST(LazyIcon, IsMadeOnceWhenFirstUsedAndDrawsAsTheIconMadeAtOnce)
{
    int made = 0;
    const QIcon lazy = LazyIcon([&made] {
        ++made;
        return QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton);
    });
    const QIcon copy = lazy;
    EXPECT_FALSE(lazy.isNull());
    EXPECT_EQ(made, 0);

    const QIcon eager = QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton);
    EXPECT_EQ(copy.availableSizes(), eager.availableSizes());
    for (int size : {16, 24, 32, 48, 128}) {
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            EXPECT_EQ(lazy.actualSize(QSize(size, size), mode), eager.actualSize(QSize(size, size), mode));
            EXPECT_EQ(lazy.pixmap(size, mode).toImage(), eager.pixmap(size, mode).toImage())
                << size << " " << mode;
        }
    }
    for (const QRect& rect : {QRect(0, 0, 48, 48), QRect(3, 5, 20, 30)})
        EXPECT_EQ(Painted(copy, rect), Painted(eager, rect));
    EXPECT_EQ(made, 1);
}

// Where the pictures are read by name, they must be the very pictures the style gives.
TEST(LazyIcon, MainWindowCommandsShowTheStylesPictures)
{
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard(dialogs);
    TForm1 window;
    QStyle* style = QApplication::style();
    const std::vector<std::pair<const char*, QIcon>> table = {
        {"actLoadFromFile", style->standardIcon(QStyle::SP_DialogOpenButton)},
        {"actSaveProject", style->standardIcon(QStyle::SP_DialogSaveButton)},
        {"actSaveToFile", style->standardIcon(QStyle::SP_DialogSaveButton)},
        {"actCloseTab", style->standardIcon(QStyle::SP_DialogCloseButton)},
        {"actPriorProject", style->standardIcon(QStyle::SP_ArrowBack)},
        {"actNextProject", style->standardIcon(QStyle::SP_ArrowForward)},
        {"actStatusBar", style->standardIcon(QStyle::SP_TitleBarShadeButton)},
        {"actEditPageTitle", style->standardIcon(QStyle::SP_FileDialogDetailedView)},
        {"actUndo", QIcon::fromTheme(QStringLiteral("edit-undo"),
                                     style->standardIcon(QStyle::SP_ArrowLeft))},
        {"actRedo", QIcon::fromTheme(QStringLiteral("edit-redo"),
                                     style->standardIcon(QStyle::SP_ArrowRight))},
        {"actHelp", style->standardIcon(QStyle::SP_DialogHelpButton)},
        {"actAbout", style->standardIcon(QStyle::SP_MessageBoxInformation)},
    };
    for (const auto& [name, expected] : table) {
        QAction* action = window.Action(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        for (int size : {16, 24, 32, 48, 128}) {
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                EXPECT_EQ(action->icon().pixmap(size, mode).toImage(),
                          expected.pixmap(size, mode).toImage())
                    << name << " " << size << " " << mode;
            }
        }
    }
}

} // namespace
