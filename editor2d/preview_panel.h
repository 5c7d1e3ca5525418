#pragma once
// The 2D window's preview: a captioned panel with a button that folds it to its caption,
// and inside it the picture of the finished project, drawn with square pixels on white. It
// renders the project's composite itself (project_composite.h), so it never sees the view's
// grid or selection frame and changes nothing of the project.

#include <QFrame>
#include <QImage>

class Project2D;
class QLabel;
class QToolButton;

class PreviewImage : public QWidget {
    Q_OBJECT
public:
    explicit PreviewImage(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    // Stretched over the widget, or at scale 1 in its middle.
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    bool stretch_ = false;
};

class PreviewPanel : public QFrame {
    Q_OBJECT
public:
    explicit PreviewPanel(QWidget* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    PreviewImage* Image() const { return image_; }
    QToolButton* MinMaxButton() const { return minMax_; }
    bool Folded() const { return folded_; }
    void SetFolded(bool folded);

    // Shows the project's composite at size (the project size: 1:1).
    void ShowProject(Project2D& project, QSize size);

    // Sets the caption to "Preview (WxH)" and places the picture as a new project of that
    // size, an opened file or a changed resolution wants it (preview_layout.h). An opened
    // file shows white until its first ShowProject.
    enum class Rule { IconProject, ResolutionProject, OpenedFile, ChangedResolution };
    void Layout(int width, int height, Rule rule);

    // The panel's size when unfolded, which the layout rules measure.
    static constexpr int PanelWidth = 201;
    static constexpr int PanelHeight = 112;

private:
    QLabel* caption_;
    QToolButton* minMax_;
    PreviewImage* image_;
    bool folded_ = false;
};
