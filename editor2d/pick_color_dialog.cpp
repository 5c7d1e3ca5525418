/*
 * Shows a picture in a scalable view and lets the user pick a colour from it. Moving the mouse
 * reads the pixel under the cursor into PickedColor and the three value labels. A press inside the
 * picture hands that colour to the active 2D form's SetTransparentColor and hides the dialog.
 * SetPicture loads the image, and the Scale edit sets the view's zoom in percent.
 */
#include "editor2d/pick_color_dialog.h"

#include "editor2d/form2d.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/named.h"
#include "platform/widgets/spin_edit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The label starts as "255" in the given text colour. Its minimum width of 30 leaves room for
// three digits.
QLabel* ValueLabel(QWidget* parent, const char* name, const QColor& color)
{
    auto* label = Named(new QLabel(QStringLiteral("255"), parent), name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setMinimumWidth(30);
    return label;
}

} // namespace

TfrmPickClr::TfrmPickClr(ProjectHost& host, QWidget* parent)
    : Form2dToolDialog(host, QStringLiteral("Pick Transparent Color"), parent)
{
    setObjectName(QStringLiteral("frmPickClr"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowSystemMenuHint);
    resize(634, 431);
    auto* outer = new QVBoxLayout(this);
    auto* body = new QWidget(this);
    outer->addWidget(body, 1);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    ImgView321 = Named(new ImageView(body), "ImgView321");
    ImgView321->viewport()->setCursor(Qt::ArrowCursor);
    // Grey around the picture, so its edges show against a white one.
    ImgView321->SetBackgroundPainter([](QImage& buffer) { buffer.fill(QColor(128, 128, 128)); });
    layout->addWidget(ImgView321, 1);
    auto* row = new QHBoxLayout;
    auto* scale = new QLabel(QStringLiteral("Scale "), body);
    BMSpinEdit1 = Named(new SpinEdit(body), "BMSpinEdit1");
    BMSpinEdit1->setRange(1, 800);
    BMSpinEdit1->setValue(100);
    BMSpinEdit1->setUnitText(QStringLiteral("%"));
    BMSpinEdit1->setTypingAllowed(false);
    BMSpinEdit1->setEnterRule(true);
    BMSpinEdit1->setAccessibleName(QStringLiteral("Scale"));
    scale->setBuddy(BMSpinEdit1);
    RedLabel = ValueLabel(body, "RedLabel", Qt::red);
    GreenLabel = ValueLabel(body, "GreenLabel", QColor(0, 128, 0));
    BlueLabel = ValueLabel(body, "BlueLabel", Qt::blue);
    CloseButton = Named(new QPushButton(QStringLiteral("Close"), this), "CloseButton");
    row->addWidget(scale);
    row->addWidget(BMSpinEdit1);
    row->addSpacing(12);
    row->addWidget(RedLabel);
    row->addWidget(GreenLabel);
    row->addWidget(BlueLabel);
    row->addStretch(1);
    layout->addLayout(row);
    outer->addWidget(CloseButton, 0, Qt::AlignRight);
    SetBody(body);
    // The percent value becomes a scale factor: the range 1 to 800 gives 0.01 to 8, and the
    // starting 100 gives 1.0.
    connect(BMSpinEdit1, &SpinEdit::valueChanged, this,
            [this](double value) { ImgView321->SetScale(value / 100.0); });
    // Only the position is used from these signals, so any mouse button picks and the layer
    // argument is ignored.
    connect(ImgView321, &ImageView::MouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, const QPoint& pos, TCustomLayer*) {
                ViewMouseMove(pos);
            });
    connect(ImgView321, &ImageView::MouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& pos, TCustomLayer*) {
                ViewMouseDown(pos);
            });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::hide);
}

void TfrmPickClr::SetPicture(const QImage& picture)
{
    // The picture is converted to ARGB32 before it goes into the view.
    ImgView321->View().SetBitmap(picture.convertToFormat(QImage::Format_ARGB32));
    ImgView321->Invalidate();
}

void TfrmPickClr::ViewMouseMove(const QPoint& pos)
{
    // Only the picture's own pixels can be picked: the right and bottom edges of its
    // rectangle already lie beside it.
    const QRectF picture = ImgView321->GetBitmapRect();
    // The test is half-open: a picture at left 10 with width 32 accepts x from 10 to 41, because
    // right() is 42.
    PickingOn = pos.x() >= picture.left() && pos.x() < picture.right() &&
                pos.y() >= picture.top() && pos.y() < picture.bottom();
    ImgView321->viewport()->setCursor(PickingOn ? Qt::CrossCursor : Qt::ArrowCursor);
    if (!PickingOn)
        return;
    const QImage& shown = ImgView321->RenderBuffer();
    // pos is checked against the render buffer as well, so pixel() is never asked for a point
    // outside it.
    if (!shown.rect().contains(pos)) {
        PickingOn = false;
        return;
    }
    // Reads the buffer as shown, so the colour is the view's rendered pixel at that point rather
    // than the source image's.
    PickedColor = QColor::fromRgb(shown.pixel(pos));
    RedLabel->setText(QString::number(PickedColor.red()));
    GreenLabel->setText(QString::number(PickedColor.green()));
    BlueLabel->setText(QString::number(PickedColor.blue()));
}

void TfrmPickClr::ViewMouseDown(const QPoint& pos)
{
    // Repeats the move logic, so a press without a prior move still reads the pixel under the
    // cursor. Without an active form, the colour is not applied but the dialog still hides.
    ViewMouseMove(pos);
    if (!PickingOn)
        return;
    if (TForm2d* form = ActiveForm())
        form->SetTransparentColor(PickedColor);
    hide();
}
