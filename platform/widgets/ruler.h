#pragma once
// Rulers along the edges of an image view and the boxes in the corners between them.
//
// A ruler's zero lies at its own start (left or top edge); the distance between its marks
// follows the unit and the view's zoom: one canvas pixel is zoom / 100 screen pixels, one
// inch the screen's pixels per inch times zoom / 100, one centimetre that / 2.54 and one
// millimetre that / 25.4. A hair line marks the mouse position.

#include <QColor>
#include <QWidget>

enum class RulerUnit { Pixels, Millimeters, Centimeters, Inches };
enum class RulerDirection { Top, Right, Bottom, Left };

// Screen pixels per unit at a zoom in percent and a screen resolution in pixels per inch.
double RulerPixelsPerUnit(RulerUnit unit, double scalePercent, double pixelsPerInch);
// Short name shown in the corner boxes: "px", "mm", "cm", "in".
QString RulerUnitSymbol(RulerUnit unit);

// Colours shared by rulers and corners: background, scale (marks and numbers) and hair line.
struct RulerColors {
    QColor background = QColor(240, 240, 240);
    QColor scale = Qt::black;
    QColor hairLine = Qt::red;
};

class RsRuler : public QWidget {
    Q_OBJECT
public:
    explicit RsRuler(RulerDirection direction, QWidget* parent = nullptr);

    RulerDirection Direction() const { return direction_; }
    bool Horizontal() const
    {
        return direction_ == RulerDirection::Top || direction_ == RulerDirection::Bottom;
    }

    RulerUnit Units() const { return unit_; }
    void SetUnits(RulerUnit unit);
    // Zoom in percent.
    int Scale() const { return scale_; }
    void SetScale(int percent);
    // Screen resolution used for physical units; the screen's own when not set (0).
    void SetPixelsPerInch(double pixelsPerInch);
    double PixelsPerInch() const;
    double PixelsPerUnit() const;

    // Hair line at a position along the ruler (pixels from its start); -1 hides it.
    int HairLine() const { return hairLine_; }
    void SetHairLine(int position);

    const RulerColors& Colors() const { return colors_; }
    void SetColors(const RulerColors& colors);

    // Positions (pixels from the start) of the numbered marks over a length, and the value
    // each shows; the step is a round number of units at least about 50 pixels apart.
    struct Mark {
        int position;
        double value;
    };
    std::vector<Mark> MajorMarks(int length) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateHairLine(int oldPosition);

    RulerDirection direction_;
    RulerUnit unit_ = RulerUnit::Pixels;
    int scale_ = 100;
    double pixelsPerInch_ = 0;
    int hairLine_ = -1;
    RulerColors colors_;
};

class RsRulerCorner : public QWidget {
    Q_OBJECT
public:
    explicit RsRulerCorner(QWidget* parent = nullptr);

    RulerUnit Units() const { return unit_; }
    void SetUnits(RulerUnit unit);
    const RulerColors& Colors() const { return colors_; }
    void SetColors(const RulerColors& colors);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RulerUnit unit_ = RulerUnit::Pixels;
    RulerColors colors_;
};
