#include "shell/lazy_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <memory>
#include <optional>

namespace {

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
        state_->get().paint(painter, rect, Qt::AlignCenter, mode, state);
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

} // namespace

QIcon LazyIcon(std::function<QIcon()> make)
{
    auto state = std::make_shared<LazyIconState>();
    state->make = std::move(make);
    return QIcon(new LazyIconEngine(std::move(state)));
}

namespace {

// Qt's own pictures (16, 32 and 128 pixels) for the standard pictures the window shows
// first. Read by name they skip identifying each file, which loads every picture plugin.
const char* QtPictureName(QStyle::StandardPixmap picture)
{
    switch (picture) {
    case QStyle::SP_DialogOpenButton:
        return "standardbutton-open";
    case QStyle::SP_DialogSaveButton:
        return "standardbutton-save";
    case QStyle::SP_DialogCloseButton:
        return "standardbutton-close";
    case QStyle::SP_ArrowBack:
    case QStyle::SP_ArrowLeft:
        return "left";
    case QStyle::SP_ArrowForward:
    case QStyle::SP_ArrowRight:
        return "right";
    default:
        return nullptr;
    }
}

QIcon StandardIconNow(QStyle::StandardPixmap picture)
{
    QStyle* style = QApplication::style();
    const char* name = QtPictureName(picture);
    // An icon theme, another style or a right-to-left layout choose other pictures.
    if (!name || !QIcon::themeName().isEmpty() || QGuiApplication::isRightToLeft() ||
        style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return style->standardIcon(picture);
    QIcon icon;
    for (int size : {16, 32, 128}) {
        QImageReader reader(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                .arg(QLatin1String(name))
                .arg(size),
            "png");
        const QImage image = reader.read();
        if (image.size() != QSize(size, size))
            return style->standardIcon(picture); // not this Qt's pictures
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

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
