#include "shell/lazy_icon.h"

#include <QIconEngine>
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
