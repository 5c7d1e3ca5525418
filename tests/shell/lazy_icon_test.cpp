// Icons made when first drawn, and standard pictures read at the size drawn: the same pictures
// as made at once, made once.
#include "platform/system/scripted_dialog_service.h"
#include "platform/widgets/lazy_icon.h"
#include "platform/widgets/qt_picture_pixels.h"
#include "platform/widgets/qt_pictures.h"
#include "shell/main_window.h"
#include "tests/support/temp_config.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMetaEnum>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QToolButton>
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
            EXPECT_EQ(lazy.actualSize(QSize(size, size), mode),
                      eager.actualSize(QSize(size, size), mode));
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
    QStyle::SP_DialogOpenButton,
    QStyle::SP_DialogSaveButton,
    QStyle::SP_DialogCloseButton,
    QStyle::SP_DialogOkButton,
    QStyle::SP_DialogCancelButton,
    QStyle::SP_DialogApplyButton,
    QStyle::SP_DialogDiscardButton,
    QStyle::SP_DialogHelpButton,
    QStyle::SP_ArrowBack,
    QStyle::SP_ArrowForward,
    QStyle::SP_ArrowLeft,
    QStyle::SP_ArrowRight,
    QStyle::SP_ArrowUp,
    QStyle::SP_ArrowDown,
    QStyle::SP_FileIcon,
    QStyle::SP_FileDialogDetailedView,
    QStyle::SP_TitleBarShadeButton,
    QStyle::SP_ToolBarHorizontalExtensionButton,
    QStyle::SP_ToolBarVerticalExtensionButton,
    QStyle::SP_MessageBoxInformation,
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

// Theme names the standard pictures might take, and near misses.
// clang-format off
const char* const kThemeNames[] = {
    "folder", "folder-open", "document-open", "document-save", "document-save-as", "window-close",
    "dialog-close", "dialog-ok", "dialog-ok-apply", "dialog-cancel", "process-stop", "edit-delete",
    "edit-clear", "help-contents", "help-about", "help-browser", "go-previous", "go-next", "go-up",
    "go-down", "go-first", "text-x-generic", "view-list-details", "view-list-text", "window-shade",
    "dialog-information", "edit-undo", "edit-redo", "folder-new", "document-new", "dialog-apply",
    "dialog-error", "user-trash", "list-remove", "go-home", "go-top", "go-bottom", "go-last",
    "arrow-left", "arrow-right", "arrow-up", "arrow-down", "text-plain", "unknown",
    "view-list-icons", "view-list-tree", "window-minimize", "application-exit", "help-faq",
    "go-previous-view", "go-next-view", "edit-clear-list",
};
// clang-format on

// Sets an icon theme for a test and puts back the one set before.
class IconThemeScope {
public:
    IconThemeScope()
        : name_(QIcon::themeName()), fallback_(QIcon::fallbackThemeName()),
          paths_(QIcon::themeSearchPaths())
    {
    }
    ~IconThemeScope()
    {
        QIcon::setThemeSearchPaths(paths_);
        QIcon::setFallbackThemeName(fallback_);
        QIcon::setThemeName(name_);
    }

    // A fresh theme (a new name, so nothing of an earlier one is cached) holding a picture of
    // its own colour for each of the names; the fallback theme as well when asked, as on a
    // desktop with no theme of its own.
    void use(const QStringList& names, bool asFallback = false)
    {
        const QString theme = QStringLiteral("lazytest%1").arg(++count_);
        const QString folder = root_.filePath(theme + QStringLiteral("/16x16/actions"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile index(root_.filePath(theme + QStringLiteral("/index.theme")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=" + theme.toLatin1() +
                    "\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
        index.close();
        for (const QString& name : names) {
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(QColor::fromHsv(int(qHash(name) % 360), 200, 200));
            ASSERT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
        }
        QIcon::setThemeSearchPaths({root_.path()});
        QIcon::setFallbackThemeName(asFallback ? theme : fallback_);
        QIcon::setThemeName(theme);
    }

private:
    QString name_;
    QString fallback_;
    QStringList paths_;
    QTemporaryDir root_;
    int count_ = 0;
};

// The lazy style's picture is Fusion's under the current theme, whichever names it holds.
void ExpectFusionsPicturesUnderTheTheme(const QString& theme)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    LazyIconStyle lazy;
    for (QStyle::StandardPixmap picture : kPictures) {
        const QString what =
            QLatin1String(QMetaEnum::fromType<QStyle::StandardPixmap>().valueToKey(picture)) +
            QStringLiteral(" with ") + theme;
        const QIcon icon = lazy.standardIcon(picture);
        const QIcon expected = fusion->standardIcon(picture);
        EXPECT_EQ(icon.name().toStdString(), expected.name().toStdString()) << what.toStdString();
        for (int size : {16, 32})
            EXPECT_EQ(icon.pixmap(size).toImage(), expected.pixmap(size).toImage())
                << what.toStdString() << " " << size;
    }
}

// With an icon theme, the theme's picture wins where Fusion would take it, Qt's elsewhere: for
// each theme name the style knows, a theme lacking just that name and one holding only it (and
// one lacking all of a picture's names).
TEST(LazyIcon, StandardPicturesFollowAnIconThemeAsFusionDoes)
{
    QStringList all;
    for (const char* name : kThemeNames)
        all << QLatin1String(name);
    IconThemeScope scope;
    scope.use(all);
    ExpectFusionsPicturesUnderTheTheme(QStringLiteral("every name"));
    int named = 0;
    for (QStyle::StandardPixmap picture : kPictures) {
        const QStringList own = LazyIconThemeNames(picture);
        for (const QString& name : own) {
            ++named;
            QStringList others = all;
            others.removeAll(name);
            scope.use(others);
            ExpectFusionsPicturesUnderTheTheme(QStringLiteral("all but ") + name);
            scope.use({name});
            ExpectFusionsPicturesUnderTheTheme(QStringLiteral("only ") + name);
        }
        if (own.size() > 1) {
            QStringList others = all;
            for (const QString& name : own)
                others.removeAll(name);
            scope.use(others);
            ExpectFusionsPicturesUnderTheTheme(QStringLiteral("none of ") + own.join(u' '));
        }
    }
    EXPECT_GT(named, 0);
}

// Counts the paints of a widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

QImage Pixels(const QIcon& icon)
{
    return icon.pixmap(16).toImage();
}

// With only the fallback theme, pictures made while lookups are deferred are Qt's own; once
// settled they are what Fusion draws under the theme, and the widgets showing them repaint. Pictures made afterwards, or under a theme of the user's own, ask at once.
TEST(LazyIcon, DeferredLookupsInTheFallbackThemeSettleToFusionsPictures)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QImage qtSave = Pixels(fusion->standardIcon(QStyle::SP_DialogSaveButton));
    const QImage qtLeft = Pixels(fusion->standardIcon(QStyle::SP_ArrowLeft));
    IconThemeScope scope;
    scope.use({QStringLiteral("document-save"), QStringLiteral("edit-undo")}, true);

    DeferIconThemeLookups();
    const QIcon save = LazyStandardIcon(QStyle::SP_DialogSaveButton);
    const QIcon undo = LazyThemeIcon(QStringLiteral("edit-undo"), QStyle::SP_ArrowLeft);
    const QIcon open = LazyStandardIcon(QStyle::SP_DialogOpenButton);
    QToolButton button;
    button.setIcon(save);
    button.show();
    QApplication::processEvents();
    EXPECT_EQ(Pixels(save), qtSave);
    EXPECT_EQ(Pixels(undo), qtLeft);
    const QImage qtOpen = Pixels(open);

    PaintCount painted(button);
    QApplication::processEvents();
    painted.count = 0;
    SettleIconThemeLookups();
    QApplication::processEvents();
    EXPECT_GT(painted.count, 0) << "the button should show the theme's picture";
    const QImage themed = Pixels(fusion->standardIcon(QStyle::SP_DialogSaveButton));
    EXPECT_NE(themed, qtSave) << "the theme's picture should differ from Qt's";
    EXPECT_EQ(Pixels(save), themed);
    EXPECT_EQ(Pixels(undo), Pixels(QIcon::fromTheme(QStringLiteral("edit-undo"))));
    EXPECT_EQ(Pixels(open), qtOpen) << "the theme holds no such picture";
    EXPECT_EQ(Pixels(LazyStandardIcon(QStyle::SP_DialogSaveButton)), themed);

    scope.use({QStringLiteral("document-save")});
    DeferIconThemeLookups();
    EXPECT_EQ(Pixels(LazyStandardIcon(QStyle::SP_DialogSaveButton)),
              Pixels(fusion->standardIcon(QStyle::SP_DialogSaveButton)));
    SettleIconThemeLookups();
}

// The pictures decoded when building are the files as the program reads them, byte for byte.
TEST(LazyIcon, PicturesDecodedWhenBuildingAreTheFiles)
{
    ASSERT_GT(kQtPicturePixelsCount, 0);
    for (int i = 0; i < kQtPicturePixelsCount; ++i) {
        const QtPicturePixels& entry = kQtPicturePixels[i];
        const QImage built = QtPicturePixelsImage(entry.name, entry.number);
        QImageReader reader(QtPicturePath(entry.name, entry.number), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage read = reader.read().convertToFormat(built.format());
        EXPECT_EQ(built, read) << entry.name << "-" << entry.number;
    }
    EXPECT_TRUE(QtPicturePixelsImage("no-such-picture", 16).isNull());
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
        {"actUndo",
         QIcon::fromTheme(QStringLiteral("edit-undo"), style->standardIcon(QStyle::SP_ArrowLeft))},
        {"actRedo",
         QIcon::fromTheme(QStringLiteral("edit-redo"), style->standardIcon(QStyle::SP_ArrowRight))},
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
