#include "platform/widgets/lazy_icon.h"

#include "platform/widgets/qt_picture_pixels.h"
#include "platform/widgets/qt_pictures.h"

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
#include <utility>
#include <vector>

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
    // Drawn instead: Fusion's own icon when a file is not this Qt's picture, or the icon
    // theme's once a deferred lookup finds the picture there.
    std::optional<QIcon> fallback;
    // Looked up before the picture's own theme names when the lookup is deferred.
    QString preferredThemeName;
};

// Pictures made while the icon theme is only the fallback theme and lookups are deferred.
struct DeferredLookups {
    bool deferring = false;
    std::vector<std::weak_ptr<PictureState>> pending;
};

DeferredLookups& Deferred()
{
    static DeferredLookups deferred;
    return deferred;
}

bool ThemeSet()
{
    return QGuiApplication::desktopSettingsAware() && !QIcon::themeName().isEmpty();
}

// No theme of the user's own: the fallback theme (hicolor) is the theme.
bool LookupDeferred()
{
    return Deferred().deferring && ThemeSet() && QIcon::themeName() == QIcon::fallbackThemeName();
}

bool ThemeHoldsAny(const QtPicture& entry)
{
    for (const char* name : entry.themeNames) {
        if (name && QIcon::hasThemeIcon(QLatin1String(name)))
            return true;
    }
    return false;
}

// The theme's icon of that name, or a null icon (as QIcon::fromTheme's fallback form decides).
QIcon ThemeIcon(const QString& name)
{
    const QIcon icon = QIcon::fromTheme(name);
    return icon.isNull() || icon.availableSizes().isEmpty() ? QIcon() : icon;
}

QIcon FusionStandardIcon(QStyle::StandardPixmap picture)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardIcon(picture);
}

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
        QImage image = QtPicturePixelsImage(picture.name, file.number);
        if (image.isNull())
            image = ReadQtPicture(QtPicturePath(picture.name, file.number));
        if (image.size() != file.size) {
            s.fallback = FusionStandardIcon(picture.picture);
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
// (an icon theme's, a right-to-left one, one drawn from XPM data). While lookups are deferred
// the theme is not asked yet: the picture is Qt's until they are settled.
QIcon QtPictureIcon(QStyle::StandardPixmap picture, Qt::LayoutDirection direction,
                    const QString& preferredThemeName = {})
{
    const QtPicture* entry = FindQtPicture(picture);
    if (!entry || direction == Qt::RightToLeft)
        return {};
    const bool deferred = LookupDeferred();
    if (!deferred && ThemeSet() && ThemeHoldsAny(*entry))
        return {};
    auto state = std::make_shared<PictureState>();
    state->picture = entry;
    state->preferredThemeName = preferredThemeName;
    if (deferred)
        Deferred().pending.push_back(state);
    return QIcon(new QtPictureEngine(std::move(state)));
}

// Widgets size icons by the size asked, not the picture's: repainting shows the new ones.
void RefreshShownIcons()
{
    for (QWidget* widget : QApplication::allWidgets())
        widget->update();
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
        if (LookupDeferred() && IsFusion(QApplication::style())) {
            const QIcon icon = QtPictureIcon(fallback, QGuiApplication::layoutDirection(), name);
            if (!icon.isNull())
                return icon;
        }
        const QIcon icon = ThemeIcon(name);
        return icon.isNull() ? StandardIconNow(fallback) : icon;
    });
}

void DeferIconThemeLookups()
{
    Deferred().deferring = true;
}

void SettleIconThemeLookups()
{
    DeferredLookups& deferred = Deferred();
    deferred.deferring = false;
    bool changed = false;
    for (const std::weak_ptr<PictureState>& pending : std::exchange(deferred.pending, {})) {
        const std::shared_ptr<PictureState> state = pending.lock();
        if (!state)
            continue;
        QIcon themed;
        if (!state->preferredThemeName.isEmpty())
            themed = ThemeIcon(state->preferredThemeName);
        // A picture already drawn as Fusion's own (not this Qt's file) is Fusion's either way.
        if (themed.isNull() && !state->fallback && ThemeHoldsAny(*state->picture))
            themed = FusionStandardIcon(state->picture->picture);
        if (!themed.isNull()) {
            state->fallback = themed;
            changed = true;
        }
    }
    if (changed)
        RefreshShownIcons();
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
