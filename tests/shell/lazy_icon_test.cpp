// Icons made when first drawn, and standard pictures read at the size drawn: the same pictures
// as made at once, made once.
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/lazy_icon.h"
#include "shell/main_window.h"
#include "tests/support/temp_config.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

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

// Every standard picture the program asks for, those Qt keeps as PNG files and others.
const QStyle::StandardPixmap kPictures[] = {
    QStyle::SP_DialogOpenButton,  QStyle::SP_DialogSaveButton,
    QStyle::SP_DialogCloseButton, QStyle::SP_DialogOkButton,
    QStyle::SP_DialogCancelButton, QStyle::SP_DialogApplyButton,
    QStyle::SP_DialogDiscardButton, QStyle::SP_DialogHelpButton,
    QStyle::SP_ArrowBack,         QStyle::SP_ArrowForward,
    QStyle::SP_ArrowLeft,         QStyle::SP_ArrowRight,
    QStyle::SP_ArrowUp,           QStyle::SP_ArrowDown,
    QStyle::SP_FileIcon,          QStyle::SP_FileDialogDetailedView,
    QStyle::SP_TitleBarShadeButton, QStyle::SP_ToolBarHorizontalExtensionButton,
    QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_MessageBoxInformation,
};

// Sizes, pixels in every mode and painting, as the icon made by the style itself.
void ExpectSameIcon(const QIcon& icon, const QIcon& expected, const QString& what)
{
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
        EXPECT_EQ(icon.availableSizes(mode), expected.availableSizes(mode)) << what.toStdString();
    for (int size : {8, 16, 20, 24, 32, 48, 64, 128}) {
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            EXPECT_EQ(icon.actualSize(QSize(size, size), mode),
                      expected.actualSize(QSize(size, size), mode))
                << what.toStdString() << " " << size;
            EXPECT_EQ(icon.pixmap(size, mode).toImage(), expected.pixmap(size, mode).toImage())
                << what.toStdString() << " " << size << " " << mode;
        }
    }
    for (const QRect& rect : {QRect(0, 0, 48, 48), QRect(3, 5, 20, 30), QRect(2, 2, 24, 24)})
        EXPECT_EQ(Painted(icon, rect), Painted(expected, rect)) << what.toStdString();
}

TEST(LazyIcon, StandardPicturesAreFusionsAtEverySize)
{
    ASSERT_EQ(QIcon::themeName(), QString());
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    LazyIconStyle lazy;
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    for (QStyle::StandardPixmap picture : kPictures) {
        const QString what =
            QLatin1String(QMetaEnum::fromType<QStyle::StandardPixmap>().valueToKey(picture));
        ExpectSameIcon(lazy.standardIcon(picture), fusion->standardIcon(picture), what);
        ExpectSameIcon(lazy.standardIcon(picture, &rightToLeft),
                       fusion->standardIcon(picture, &rightToLeft), what + QStringLiteral(" rtl"));
        // The application's style is Fusion here, or a lazy one over it.
        ExpectSameIcon(LazyStandardIcon(picture), fusion->standardIcon(picture),
                       what + QStringLiteral(" lazy"));
    }
}

// With an icon theme, the theme's picture wins where Fusion would take it, Qt's elsewhere.
TEST(LazyIcon, StandardPicturesFollowAnIconThemeAsFusionDoes)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("lazytest/16x16/actions"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile index(root.filePath(QStringLiteral("lazytest/index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=lazytest\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // Theme names of the standard pictures and near misses; "go-up" and "dialog-cancel" left
    // out so that those come from Qt's files.
    for (const char* name :
         {"folder", "document-open", "document-save", "window-close", "dialog-close", "dialog-ok",
          "dialog-ok-apply", "edit-delete", "help-contents", "help-about", "go-previous",
          "go-next", "go-down", "text-x-generic", "view-list-details", "window-shade",
          "dialog-information"})
        ASSERT_TRUE(red.save(folder + QLatin1Char('/') + QLatin1String(name) + ".png"));

    const QStringList paths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({root.path()});
    QIcon::setThemeName(QStringLiteral("lazytest"));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    LazyIconStyle lazy;
    for (QStyle::StandardPixmap picture : kPictures) {
        const QIcon icon = lazy.standardIcon(picture);
        const QIcon expected = fusion->standardIcon(picture);
        EXPECT_EQ(icon.name(), expected.name()) << int(picture);
        for (int size : {16, 32})
            EXPECT_EQ(icon.pixmap(size).toImage(), expected.pixmap(size).toImage())
                << int(picture) << " " << size;
    }
    QIcon::setThemeName(QString());
    QIcon::setThemeSearchPaths(paths);
}

// Where the pictures are read by name, they must be the very pictures the style gives.
TEST(LazyIcon, MainWindowCommandsShowTheStylesPictures)
{
    TempConfigHome config;
    ScriptedDialogService dialogs;
    DialogServiceGuard guard(dialogs);
    TForm1 window;
    // Plain Fusion, not the application's style, which reads the pictures as the icons do.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QStyle* style = fusion.get();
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
