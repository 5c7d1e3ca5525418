#pragma once

#include <QDateTime>
#include <QStatusBar>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QTimer;

// What the platform tells about the lock keys; nullopt when it does not say.
struct LockKeyState {
    std::optional<bool> capsLock;
    std::optional<bool> scrollLock;
    std::optional<bool> numLock;
};

// Reads the lock keys from the X server when the application runs on one.
LockKeyState ReadLockKeys();

// Status bar with six panels: 0 clock, 1 message, 2 Caps Lock, 3 Scroll Lock, 4 date,
// 5 Num Lock. Clock, date and lock keys refresh every second.
class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    enum Panel { ClockPanel, MessagePanel, CapsPanel, ScrollPanel, DatePanel, NumPanel };

    explicit PanelStatusBar(QWidget* parent = nullptr);

    QLabel* panel(int index) const { return panels_.at(index); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);

    // Sources of time and lock state; tests give fixed ones.
    void setClock(std::function<QDateTime()> clock);
    void setLockKeyReader(std::function<LockKeyState()> reader);
    void refresh();

    void setBackground(const QColor& color);

private:
    void showLock(int index, std::optional<bool> on);

    std::array<QLabel*, 6> panels_{};
    std::function<QDateTime()> clock_;
    std::function<LockKeyState()> lockKeys_;
    QTimer* timer_;
};
