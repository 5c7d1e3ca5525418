#pragma once

#include <QFrame>

class QLabel;
class QToolButton;
class QVBoxLayout;

// A side-page panel with its caption and a button in the caption that folds the body away.
class CollapsiblePanel : public QFrame {
    Q_OBJECT
public:
    CollapsiblePanel(const QString& caption, QWidget* parent = nullptr);

    QVBoxLayout* body() const { return bodyLayout_; }
    QWidget* bodyWidget() const { return body_; }
    QToolButton* collapseButton() const { return button_; }
    bool isCollapsed() const;
    void setCollapsed(bool collapsed);
    // Draws the collapse button in the given colour.
    void styleButton(const QColor& color);

private:
    QLabel* caption_;
    QToolButton* button_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
};
