#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QWidget>

class QAction;
class QBoxLayout;
class QLabel;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QToolButton;

// One captioned group of commands on a ribbon page.
class RibbonGroup : public QFrame {
    Q_OBJECT
public:
    RibbonGroup(const QString& title, QWidget* parent = nullptr);
    QString title() const;
    // A large button (icon above the text) bound to the action.
    QToolButton* addAction(QAction* action);
    void addWidget(QWidget* widget);

private:
    QBoxLayout* buttons_;
    QLabel* title_;
};

// One page of the ribbon: groups side by side.
class RibbonPage : public QWidget {
    Q_OBJECT
public:
    explicit RibbonPage(QWidget* parent = nullptr);
    RibbonGroup* addGroup(const QString& title);
    QList<RibbonGroup*> groups() const { return groups_; }

private:
    QBoxLayout* layout_;
    QList<RibbonGroup*> groups_;
};

// The drop-down of the ribbon's application button: a column of items (an item whose
// action has a menu opens it) and a captioned list on the right.
class RibbonApplicationMenu : public QFrame {
    Q_OBJECT
public:
    explicit RibbonApplicationMenu(QWidget* parent = nullptr);
    void addItem(QAction* action);
    QList<QAction*> items() const { return items_; }
    void setRightTitle(const QString& title);
    QString rightTitle() const;
    void addRightItem(QAction* action);
    QList<QAction*> rightItems() const { return rightItems_; }

    void popup(const QPoint& globalPos);

private:
    QToolButton* makeButton(QAction* action);

    QBoxLayout* left_;
    QBoxLayout* right_;
    QLabel* rightTitle_;
    QList<QAction*> items_;
    QList<QAction*> rightItems_;
};

// Command ribbon: quick-access bar, application button, page tabs and the page of groups
// under them. Below a height of roughly two rows only the tabs remain.
class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);

    RibbonPage* addPage(const QString& title);
    int pageCount() const;
    RibbonPage* page(int index) const;
    QString pageTitle(int index) const;
    int currentPage() const;
    void setCurrentPage(int index);

    QToolButton* applicationButton() const { return appButton_; }
    RibbonApplicationMenu* applicationMenu() const { return appMenu_; }
    QToolBar* quickAccessBar() const { return quickAccess_; }

    void setApplicationButtonColors(const QColor& background, const QColor& text,
                                    const QColor& border);

    // Background gradient from top to bottom.
    void setBackground(const QColor& top, const QColor& bottom);

    int ribbonHeight() const { return height_; }
    void setRibbonHeight(int height);
    bool pagesVisible() const;

signals:
    void currentPageChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* appButton_;
    RibbonApplicationMenu* appMenu_;
    QToolBar* quickAccess_;
    QTabBar* tabs_;
    QStackedWidget* pages_;
    int height_ = 0;
    QColor top_, bottom_;
};
