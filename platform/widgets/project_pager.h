#pragma once

#include <QTabWidget>

class QMenu;
class QToolButton;

// Tabs of open projects: every tab has a close button (the owner decides whether a close
// request closes it), tabs reorder by dragging, and a button at the right lists all pages.
// Each page is a plain container that fills itself with the one window put into it. Many
// tabs shorten their captions in the middle only down to MinimumVisibleCharacters, then the
// bar scrolls; each tab's tool tip is its full caption.
class ProjectPager : public QTabWidget {
    Q_OBJECT
public:
    static constexpr int MinimumVisibleCharacters = 12;

    explicit ProjectPager(QWidget* parent = nullptr);

    // Appends a page with the caption and returns it; the window put into it (setPageContent)
    // fills it.
    QWidget* appendPage(const QString& caption);
    // Sets the caption of a page and its tool tip.
    void setPageCaption(int index, const QString& caption);
    void setPageContent(QWidget* page, QWidget* content);
    QWidget* pageContent(int index) const;
    // Removes the page and frees it together with what it holds.
    void freePage(int index);

    QToolButton* pageListButton() const { return listButton_; }

private:
    void fillPageList();

    QToolButton* listButton_;
    QMenu* listMenu_;
};
