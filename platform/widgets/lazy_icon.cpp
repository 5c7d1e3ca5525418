#include "platform/widgets/lazy_icon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace {

QSize DeviceSize(const QPainter* painter, const QRect& rect)
{
    const qreal ratio =
        painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
    return rect.size() * ratio;
}

// Paints as Qt's pixmap and theme engines do: the pixmap for the rectangle, stretched to fill
// it. (QIcon::paint would fit it into the rectangle once more, a pixel off for icons that are
// not square.)
void PaintPixmap(QPainter* painter, const QRect& rect, const QIcon& icon, QIcon::Mode mode,
                 QIcon::State state)
{
    painter->drawPixmap(rect, icon.pixmap(DeviceSize(painter, rect), 1.0, mode, state));
}

// The made icon is shared by the engine's clones, so it is made once however often Qt copies
// the engine (every QIcon::detach does).
struct LazyIconState {
    std::function<QIcon()> make;
    std::optional<QIcon> icon;

    const QIcon& get()
    {
        if (!icon) {
            icon = make();
            make = nullptr;
        }
        return *icon;
    }
};

class LazyIconEngine : public QIconEngine {
public:
    explicit LazyIconEngine(std::shared_ptr<LazyIconState> state) : state_(std::move(state)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        PaintPixmap(painter, rect, state_->get(), mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Device pixels already: the QIcon that asks scales the size itself.
        return state_->get().pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return state_->get().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return state_->get().availableSizes(mode, state);
    }

    QString iconName() override { return state_->get().name(); }

    bool isNull() override { return false; }

    QString key() const override { return QStringLiteral("LazyIconEngine"); }

    QIconEngine* clone() const override { return new LazyIconEngine(state_); }

private:
    std::shared_ptr<LazyIconState> state_;
};

// One of Qt's own pictures: the file NAME-NUMBER.png of each size.
struct PictureFile {
    int number;
    QSize size;
};

struct QtPicture {
    QStyle::StandardPixmap picture;
    const char* name;
    // The icon theme's names Fusion tries, in turn, when an icon theme is set; none for
    // pictures it never takes from a theme.
    std::array<const char*, 2> themeNames;
    std::array<PictureFile, 3> files;
};

constexpr std::array<PictureFile, 3> kCommonSizes = {
    {{16, {16, 16}}, {32, {32, 32}}, {128, {128, 128}}}};

// Fusion's standard icons that are built from the common style's PNG pictures (the others are
// drawn from XPM data, which loads no plugin; the apply picture is no size Fusion names). A file
// that is not the size listed is Fusion's own icon once read, as Fusion treats it differently.
const QtPicture kQtPictures[] = {
    {QStyle::SP_DialogOpenButton, "standardbutton-open", {"folder", "folder-open"}, kCommonSizes},
    {QStyle::SP_DialogSaveButton, "standardbutton-save", {"document-save"}, kCommonSizes},
    {QStyle::SP_DialogCloseButton, "standardbutton-close", {"window-close"}, kCommonSizes},
    {QStyle::SP_DialogOkButton, "standardbutton-ok", {"dialog-ok"}, kCommonSizes},
    {QStyle::SP_DialogCancelButton,
     "standardbutton-cancel",
     {"dialog-cancel", "process-stop"},
     kCommonSizes},
    {QStyle::SP_DialogDiscardButton, "standardbutton-delete", {"edit-delete"}, kCommonSizes},
    {QStyle::SP_DialogHelpButton, "standardbutton-help", {"help-contents"}, kCommonSizes},
    {QStyle::SP_ArrowBack, "left", {"go-previous"}, kCommonSizes},
    {QStyle::SP_ArrowLeft, "left", {"go-previous"}, kCommonSizes},
    {QStyle::SP_ArrowForward, "right", {"go-next"}, kCommonSizes},
    {QStyle::SP_ArrowRight, "right", {"go-next"}, kCommonSizes},
    {QStyle::SP_ArrowUp, "up", {"go-up"}, kCommonSizes},
    {QStyle::SP_ArrowDown, "down", {"go-down"}, kCommonSizes},
    {QStyle::SP_FileIcon, "file", {"text-x-generic"}, kCommonSizes},
    {QStyle::SP_FileDialogDetailedView, "viewdetailed", {"view-list-details"}, kCommonSizes},
    {QStyle::SP_TitleBarShadeButton,
     "titlebar-shade",
     {},
     {{{16, {16, 16}}, {32, {32, 32}}, {48, {48, 48}}}}},
    {QStyle::SP_ToolBarHorizontalExtensionButton,
     "toolbar-ext-h",
     {},
     {{{8, {8, 5}}, {16, {16, 10}}, {32, {32, 20}}}}},
    {QStyle::SP_ToolBarVerticalExtensionButton,
     "toolbar-ext-v",
     {},
     {{{5, {5, 8}}, {10, {10, 16}}, {20, {20, 32}}}}},
};

const QtPicture* FindQtPicture(QStyle::StandardPixmap picture)
{
    for (const QtPicture& entry : kQtPictures) {
        if (entry.picture == picture)
            return &entry;
    }
    return nullptr;
}

int Area(const QSize& size)
{
    return size.width() * size.height();
}

// The file Qt's pixmap icon engine would draw for that size: the smallest that is at least as
// large, else the largest (chosen in the order the style adds the files).
const PictureFile& BestFile(const QtPicture& picture, const QSize& size)
{
    const PictureFile* best = &picture.files[0];
    for (const PictureFile& file : picture.files) {
        const int a = Area(file.size);
        const int b = Area(best->size);
        const int chosen = std::min(a, b) >= Area(size) ? std::min(a, b) : std::max(a, b);
        if (chosen == a)
            best = &file;
    }
    return *best;
}

// Read once for every icon that shows it (several commands share a picture).
QImage ReadQtPicture(const QString& path)
{
    static QHash<QString, QImage> read;
    const auto found = read.constFind(path);
    if (found != read.constEnd())
        return *found;
    // An explicit format with detection off keeps to the built-in PNG reader; detection
    // would ask every picture plugin first.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    read.insert(path, image);
    return image;
}

struct PictureState {
    const QtPicture* picture;
    QIcon read; // the sizes read so far
    unsigned readMask = 0;
    std::optional<QIcon> fallback; // Fusion's own icon when a file is not this Qt's picture
};

// Reads a picture file only when a size it is the best for is drawn; sizes are known unread.
class QtPictureEngine : public QIconEngine {
public:
    explicit QtPictureEngine(std::shared_ptr<PictureState> state) : state_(std::move(state)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        PaintPixmap(painter, rect, iconFor(DeviceSize(painter, rect)), mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return iconFor(size).pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (state_->fallback)
            return state_->fallback->actualSize(size, mode, state);
        QSize actual = BestFile(*state_->picture, size).size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (state_->fallback)
            return state_->fallback->availableSizes(mode, state);
        // As the pixmap engine: only sizes added for that mode and state.
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const PictureFile& file : state_->picture->files)
                sizes << file.size;
        }
        return sizes;
    }

    bool isNull() override { return false; }

    QString key() const override { return QStringLiteral("QtPictureEngine"); }

    QIconEngine* clone() const override { return new QtPictureEngine(state_); }

private:
    const QIcon& iconFor(const QSize& size)
    {
        PictureState& s = *state_;
        if (s.fallback)
            return *s.fallback;
        const QtPicture& picture = *s.picture;
        const PictureFile& file = BestFile(picture, size);
        const unsigned bit = 1u << (&file - picture.files.data());
        if (s.readMask & bit)
            return s.read;
        const QImage image = ReadQtPicture(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                .arg(QLatin1String(picture.name))
                .arg(file.number));
        if (image.size() != file.size) {
            const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
            s.fallback = fusion->standardIcon(picture.picture);
            return *s.fallback;
        }
        s.read.addPixmap(QPixmap::fromImage(image));
        s.readMask |= bit;
        return s.read;
    }

    std::shared_ptr<PictureState> state_;
};

bool IsFusion(const QStyle* style)
{
    if (const auto* lazy = qobject_cast<const LazyIconStyle*>(style))
        style = lazy->baseStyle();
    return style && style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

// Qt's picture as Fusion would give it, read when drawn; null where Fusion would take another
// (an icon theme's, a right-to-left one, one drawn from XPM data).
QIcon QtPictureIcon(QStyle::StandardPixmap picture, Qt::LayoutDirection direction)
{
    const QtPicture* entry = FindQtPicture(picture);
    if (!entry || direction == Qt::RightToLeft)
        return {};
    if (QGuiApplication::desktopSettingsAware() && !QIcon::themeName().isEmpty()) {
        for (const char* name : entry->themeNames) {
            if (name && QIcon::hasThemeIcon(QLatin1String(name)))
                return {};
        }
    }
    auto state = std::make_shared<PictureState>();
    state->picture = entry;
    return QIcon(new QtPictureEngine(std::move(state)));
}

QIcon StandardIconNow(QStyle::StandardPixmap picture)
{
    QStyle* style = QApplication::style();
    if (IsFusion(style)) {
        const QIcon icon = QtPictureIcon(picture, QGuiApplication::layoutDirection());
        if (!icon.isNull())
            return icon;
    }
    return style->standardIcon(picture);
}

} // namespace

QStringList LazyIconThemeNames(QStyle::StandardPixmap picture)
{
    QStringList names;
    if (const QtPicture* entry = FindQtPicture(picture)) {
        for (const char* name : entry->themeNames) {
            if (name)
                names << QLatin1String(name);
        }
    }
    return names;
}

QIcon LazyIcon(std::function<QIcon()> make)
{
    auto state = std::make_shared<LazyIconState>();
    state->make = std::move(make);
    return QIcon(new LazyIconEngine(std::move(state)));
}

QIcon LazyStandardIcon(QStyle::StandardPixmap picture)
{
    return LazyIcon([picture] { return StandardIconNow(picture); });
}

QIcon LazyThemeIcon(const QString& name, QStyle::StandardPixmap fallback)
{
    return LazyIcon([name, fallback] {
        const QIcon icon = QIcon::fromTheme(name);
        if (icon.isNull() || icon.availableSizes().isEmpty())
            return StandardIconNow(fallback);
        return icon;
    });
}

LazyIconStyle::LazyIconStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QIcon LazyIconStyle::standardIcon(StandardPixmap picture, const QStyleOption* option,
                                  const QWidget* widget) const
{
    const QIcon icon =
        QtPictureIcon(picture, option ? option->direction : QGuiApplication::layoutDirection());
    return icon.isNull() ? QProxyStyle::standardIcon(picture, option, widget) : icon;
}

void UseLazyIconStyle()
{
    if (!qobject_cast<LazyIconStyle*>(QApplication::style()))
        QApplication::setStyle(new LazyIconStyle);
}
