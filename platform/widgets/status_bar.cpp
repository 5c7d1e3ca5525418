/*
 * Builds a status bar out of one row of six fixed-width sunken label panels. The panels are
 * reached by index through panelText and setPanelText. A one-second timer calls refresh, which
 * writes the time and date from the clock function and greys out each lock-key panel whose key is
 * not known to be on. The clock and the lock-key reader are replaceable functions; replacing
 * either refreshes at once.
 */
#include "platform/widgets/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace {

// The gap QStatusBar leaves between the widgets it holds.
constexpr int panelSpacing = 6;

} // namespace

PanelStatusBar::PanelStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    // The panels go into the bar as one row: the bar lays itself out anew for every widget
    // added, measuring all it holds each time.
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(panelSpacing);
    // Widths and captions are indexed by panel. The lock panels carry fixed captions and change
    // only their enabled state.
    static const int widths[6] = {70, 500, 50, 50, 90, 50};
    static const char* lockTexts[6] = {"", "", "CAPS", "SCRL", "", "NUM"};
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QString::fromLatin1(lockTexts[i]), row);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setFixedWidth(widths[i]);
        // The clock panel is right-aligned and the others centred, except the message panel, which
        // is set just below.
        label->setAlignment(i == ClockPanel ? (Qt::AlignRight | Qt::AlignVCenter)
                                            : (Qt::AlignCenter));
        if (i == MessagePanel) {
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // Plain text keeps message strings from being read as rich-text markup.
            label->setTextFormat(Qt::PlainText);
        }
        rowLayout->addWidget(label);
        panels_[i] = label;
    }
    addWidget(row);
    clock_ = [] { return QDateTime::currentDateTime(); };
    lockKeys_ = &ReadLockKeys;
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &PanelStatusBar::refresh);
    timer_->start(1000);
    // The first refresh fills the time and lock panels at once, rather than a second later on the
    // first tick.
    refresh();
}

QString PanelStatusBar::panelText(int index) const
{
    return panels_.at(index)->text();
}

void PanelStatusBar::setPanelText(int index, const QString& text)
{
    panels_.at(index)->setText(text);
}

void PanelStatusBar::setClock(std::function<QDateTime()> clock)
{
    clock_ = std::move(clock);
    refresh();
}

void PanelStatusBar::setLockKeyReader(std::function<LockKeyState()> reader)
{
    lockKeys_ = std::move(reader);
    refresh();
}

void PanelStatusBar::refresh()
{
    const QDateTime now = clock_();
    // Example: a clock at 9:05:03 pm shows "21:05:03".
    panels_[ClockPanel]->setText(now.toString(QStringLiteral("hh:mm:ss")));
    panels_[DatePanel]->setText(now.toString(QStringLiteral("MM/dd/yyyy")));
    const LockKeyState locks = lockKeys_();
    showLock(CapsPanel, locks.capsLock);
    showLock(ScrollPanel, locks.scrollLock);
    showLock(NumPanel, locks.numLock);
}

void PanelStatusBar::setBackground(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    // Without auto-fill, the palette's Window colour would be set but not painted behind the bar.
    setAutoFillBackground(true);
}

void PanelStatusBar::showLock(int index, std::optional<bool> on)
{
    // An unknown state shows like an unlit one: the indicator never claims what it cannot see.
    panels_[index]->setEnabled(on.value_or(false));
}
