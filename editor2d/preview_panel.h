#pragma once
// The 2D window's preview: a captioned panel with a button that folds it to its caption,
// and inside it the picture of the finished project, drawn with square pixels on white.

#include <QFrame>
#include <QImage>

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

    // The panel's size when unfolded, which the layout rules measure.
    static constexpr int PanelWidth = 201;
    static constexpr int PanelHeight = 112;

private:
    QLabel* caption_;
    QToolButton* minMax_;
    PreviewImage* image_;
    bool folded_ = false;
};
