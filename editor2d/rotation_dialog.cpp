/*
 * Sets a layer's rotation angle from a dial or a spin edit and applies it as the angle changes.
 * RotationDial only paints its picture and forwards press, move, release and leave as signals.
 * TfrmRot draws that picture, turns a point into an angle with AngleAt and keeps the angle in
 * DialAngle. A drag with the left button sets DialAngle, redraws the dial and rotates the layer.
 * The release passes the angle to the spin edit, and a spin change does the same redraw and
 * rotation.
 */
#include "editor2d/rotation_dialog.h"

#include "editor2d/form2d.h"
#include "layers2d/layer.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/named.h"
#include "platform/widgets/spin_edit.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

RotationDial::RotationDial(QWidget* parent) : QWidget(parent)
{
    // Tracking lets moves with no button pressed reach the dial, so the coordinate label follows
    // the mouse even when nothing is being dragged.
    setMouseTracking(true);
}

void RotationDial::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

void RotationDial::mousePressEvent(QMouseEvent* event)
{
    // A press is reported like a move, so a single click already sets the angle.
    emit MouseMoved(event->position().toPoint(), event->buttons() & Qt::LeftButton);
}

void RotationDial::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMoved(event->position().toPoint(), event->buttons() & Qt::LeftButton);
}

void RotationDial::mouseReleaseEvent(QMouseEvent*)
{
    emit MouseReleased();
}

void RotationDial::leaveEvent(QEvent*)
{
    emit MouseLeft();
}

TfrmRot::TfrmRot(ProjectHost& host, QWidget* parent)
    : Form2dToolDialog(host, QStringLiteral("Layer Rotation"), parent)
{
    setObjectName(QStringLiteral("frmRot"));
    resize(283, 259);
    auto* body = new QWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->addWidget(body);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    Img = Named(new RotationDial(body), "Img");
    Img->setFixedSize(248, 163);
    // The picture is made after setFixedSize so it is 248 x 163. DrawDial at the end of the
    // constructor fills it, since a new QImage holds no defined pixels.
    Img->picture = QImage(Img->size(), QImage::Format_ARGB32);
    grid->addWidget(Img, 0, 0, 1, 3);
    CoordLabel = Named(new QLabel(QStringLiteral("[ 0 , 0 ]"), body), "CoordLabel");
    AngleLabel = Named(new QLabel(QStringLiteral("[ 0 ]"), body), "AngleLabel");
    grid->addWidget(CoordLabel, 1, 0);
    grid->addWidget(AngleLabel, 1, 2);
    auto* caption = new QLabel(QStringLiteral("Angle : "), body);
    BMSpinEdit1 = Named(new SpinEdit(body), "BMSpinEdit1");
    BMSpinEdit1->setRange(0, 360);
    BMSpinEdit1->setUnitText(QStringLiteral("deg."));
    BMSpinEdit1->setTypingAllowed(false);
    BMSpinEdit1->setAccessibleName(QStringLiteral("Angle"));
    caption->setBuddy(BMSpinEdit1);
    grid->addWidget(caption, 2, 0);
    grid->addWidget(BMSpinEdit1, 2, 1, 1, 2);
    SetBody(body);
    connect(Img, &RotationDial::MouseMoved, this, &TfrmRot::DialMouseMove);
    connect(Img, &RotationDial::MouseReleased, this, [this] { BMSpinEdit1->setValue(DialAngle); });
    connect(Img, &RotationDial::MouseLeft, this,
            [this] { CoordLabel->setText(QStringLiteral("(X,Y)[ OUT, OUT ]")); });
    connect(BMSpinEdit1, &SpinEdit::valueChanged, this, &TfrmRot::SpinChange);
    DrawDial();
}

void TfrmRot::DrawDial()
{
    QImage& p = Img->picture;
    const int w = p.width(), h = p.height();
    const int cx = w / 2, cy = h / 2;
    p.fill(Qt::black);
    QPainter painter(&p);
    painter.setPen(QColor(0, 255, 0));
    painter.drawLine(cx, 0, cx, h);
    painter.drawLine(0, cy, w, cy);
    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::yellow);
    const int ascent = painter.fontMetrics().ascent();
    // Kept inside the picture where this system's font is wider than the dial leaves room.
    auto text = [&](int x, int y, const QString& s) {
        const int width = painter.fontMetrics().horizontalAdvance(s);
        // drawText takes the baseline, so adding the ascent makes y the top of the text; min keeps
        // the text's right end 2 pixels inside the picture.
        painter.drawText(std::min(x, w - width - 2), y + ascent, s);
    };
    text(cx + cx / 2, cy + 10, QStringLiteral("0° - 90°"));
    text(10, cy + 10, QStringLiteral("90° - 180°"));
    text(10, 10, QStringLiteral("180° - 270°"));
    text(cx + cx / 2, 10, QStringLiteral("270° - 360°"));
    constexpr double degree = std::numbers::pi / 180.0;
    // The sector is drawn as one 45-pixel line every half degree from 0 to DialAngle, which is 2 *
    // DialAngle + 1 translucent lines. Their red grows with the angle: 0 at 0 degrees, 128 at 180.
    for (int i = 0; i <= 2 * DialAngle; ++i) {
        const double r = i / 2.0;
        painter.setPen(QColor(int(std::nearbyint(r * 255 / 360)), 186, 204, 80));
        const double a = r * degree;
        painter.drawLine(QPoint(cx, cy),
                         QPoint(int(std::nearbyint(cx + 45 * std::cos(a) - std::sin(a))),
                                int(std::nearbyint(cy + 45 * std::sin(a) - std::cos(a)))));
    }
    const double a = DialAngle * degree;
    painter.setPen(Qt::red);
    // The red hand is half the dial's width long, 124 pixels.
    painter.drawLine(QPoint(cx, cy), QPoint(int(std::nearbyint(cx + cx * std::cos(a) - std::sin(a))),
                                            int(std::nearbyint(cy + cx * std::sin(a) - std::cos(a)))));
    painter.end();
    Img->update();
}

int TfrmRot::AngleAt(QPoint at, QSize dialSize)
{
    // Here the y axis points up, so dy is positive above the centre. Example on the 248 x 163
    // dial, whose centre is (124, 81): the point (134, 91) gives dx 10 and dy -10, so theta is 315
    // degrees and the result is 45, below and to the right.
    const double dx = at.x() - dialSize.width() / 2;
    const double dy = dialSize.height() / 2 - at.y();
    constexpr double pi = std::numbers::pi;
    double theta;
    if (dx == 0)
        theta = dy < 0 ? 3 * pi / 2 : pi / 2;
    else
        theta = std::atan(dy / dx) + (dx < 0 ? pi : 0);
    theta = std::fmod(theta + 2 * pi, 2 * pi);
    const double degrees = (2 * pi - theta) * 180.0 / pi;
    // The clamp keeps the result inside the spin edit's 0..360 range.
    return std::clamp(int(std::nearbyint(degrees)), 0, 360);
}

void TfrmRot::DialMouseMove(QPoint at, bool leftHeld)
{
    CoordLabel->setText(QStringLiteral("(X,Y)[ %1 , %2 ]").arg(at.x()).arg(at.y()));
    if (!leftHeld)
        return;
    // The angle changes only while the left button is held; other moves just update the
    // coordinates.
    DialAngle = AngleAt(at, Img->picture.size());
    DrawDial();
    ShowAngle();
    ApplyRotation();
}

void TfrmRot::ShowAngle()
{
    AngleLabel->setText(QStringLiteral("[ %1 °]").arg(DialAngle));
}

void TfrmRot::SpinChange(double value)
{
    // The spin edit gives a double, which is rounded to the whole degree the dial works in.
    DialAngle = int(std::nearbyint(value));
    ShowAngle();
    DrawDial();
    ApplyRotation();
}

void TfrmRot::ApplyRotation()
{
    TForm2d* form = ActiveForm();
    TLayerX* layer = form ? form->SelectedLayer() : nullptr;
    // With no active window, no selected layer or a picture layer, nothing is changed.
    if (!layer || layer->Tag == PictureLayerTag)
        return;
    layer->frotationangle = float(DialAngle);
    if (layer->structchanged)
        layer->opt_flag = 1;
    // Painted at once: the Rotate command takes the outline this paint rotates.
    layer->Changed();
    form->Image321()->RenderBuffer();
}
