#pragma once
// A navigation bar: a column of captioned panels of which one is shown at a time, with a
// button per panel under it and a menu button listing the panels by caption. A panel holds
// captioned sections stacked from the top and scrolls when the bar is shorter than it.
//
//   NavigationBar bar;
//   NavigationPanel* panel = bar.AddPanel("Export");
//   QWidget* section = panel->AddSection("As 32 bit. Icon:");
//   new QCheckBox("Generate AlphaMap", section);    // sections lay out their children

#include <QFrame>
#include <QList>

class QButtonGroup;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

class NavigationPanel : public QWidget {
    Q_OBJECT
public:
    NavigationPanel(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    // Appends a section with a header line; children added to the returned widget are laid
    // out top to bottom (or use its own layout()).
    QWidget* AddSection(const QString& caption);
    QList<QWidget*> Sections() const { return sections_; }
    QWidget* Section(const QString& caption) const;
    // Lets the last section take the remaining height.
    void SetLastSectionStretches(bool stretch);

private:
    QString caption_;
    QVBoxLayout* layout_;
    QList<QWidget*> sections_;
};

class NavigationBar : public QFrame {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);

    NavigationPanel* AddPanel(const QString& caption);
    int PanelCount() const { return panels_.size(); }
    NavigationPanel* Panel(int index) const { return panels_.value(index); }
    QList<NavigationPanel*> Panels() const { return panels_; }

    int ActivePanelIndex() const;
    NavigationPanel* ActivePanel() const { return Panel(ActivePanelIndex()); }
    void SetActivePanel(int index);

    // The menu the menu button opens: one item per panel, in panel order; choosing one
    // activates that panel. Built by BuildPanelMenu.
    QMenu* PanelMenu() const { return menu_; }
    void BuildPanelMenu();
    QToolButton* MenuButton() const { return menuButton_; }

    // As wide as the widest panel needs; the height leaves the panels to scroll.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

signals:
    void ActivePanelChanged(int index);

private:
    int PanelsWidth(bool minimum) const;

    QLabel* header_;
    QStackedWidget* stack_;
    QVBoxLayout* buttons_;
    QButtonGroup* buttonGroup_;
    QToolButton* menuButton_;
    QMenu* menu_;
    QList<NavigationPanel*> panels_;
};
