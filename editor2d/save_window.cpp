/*
 * Shows one picture and writes it to a file in the chosen format. SetPicture stores an ARGB32 copy
 * in the view's bitmap, and Picture returns that same bitmap, so what is saved is what is shown.
 * SetSaveFormat should come before a save, because the file filter, the extension and the format
 * handed to SavePictureFile all come from SaveFormat.
 */
#include "editor2d/save_window.h"

#include "layers2d/picture_save.h"
#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/image_view.h"
#include "platform/widgets/named.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSaveWindow::TfrmSaveWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSaveWindow"));
    setWindowTitle(QStringLiteral("Save As"));
    resize(509, 419);
    auto* layout = new QVBoxLayout(this);
    ImgView321 = Named(new ImageView(this), "ImgView321");
    // Grey around the picture, so its edges show against a white one.
    ImgView321->SetBackgroundPainter([](QImage& buffer) { buffer.fill(QColor(128, 128, 128)); });
    layout->addWidget(ImgView321, 1);
    auto* buttons = new QHBoxLayout;
    AdvGlowButton1 = Named(new QPushButton(QStringLiteral("Save as"), this), "AdvGlowButton1");
    CloseButton = Named(new QPushButton(QStringLiteral("Close"), this), "CloseButton");
    buttons->addStretch(1);
    buttons->addWidget(AdvGlowButton1);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmSaveWindow::SaveClick);
    // Close only hides the dialog, which keeps its picture and format for the next showing.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::hide);
}

void TfrmSaveWindow::SetSaveFormat(const QString& format)
{
    SaveFormat = format.toUpper();
    AdvGlowButton1->setText(QStringLiteral("Save as ") + SaveFormat);
}

void TfrmSaveWindow::SetPicture(const QImage& picture)
{
    ImgView321->View().SetBitmap(picture.convertToFormat(QImage::Format_ARGB32));
    ImgView321->Invalidate();
}

const QImage& TfrmSaveWindow::Picture() const
{
    return ImgView321->View().Bitmap();
}

void TfrmSaveWindow::SaveClick()
{
    // The format is upper-cased again here, so a SaveFormat set directly rather than through
    // SetSaveFormat still names the format in upper case. The extension in the filter uses
    // SaveFormat as it is.
    const QString format = SaveFormat.toUpper();
    FileDialogRequest request;
    request.title = windowTitle();
    // With SaveFormat "TGA", the filter reads "TGA (*.TGA)|*.TGA".
    request.filter = format + QStringLiteral(" (*.") + SaveFormat + QStringLiteral(")|*.") +
                     SaveFormat;
    const std::optional<FileDialogResult> chosen = dialogs().saveFile(request);
    // A cancelled dialog or an empty name saves nothing.
    if (!chosen || chosen->fileName.isEmpty())
        return;
    const QString fileName = SavedPictureFileName(chosen->fileName, SaveFormat);
    // The dialog asked about the name as typed; a longer name must not be replaced unasked.
    if (fileName != chosen->fileName && QFileInfo::exists(fileName) &&
        !dialogs().confirm(
            QStringLiteral("The file \"%1\" already exists. Do you want to replace it?")
                .arg(fileName)))
        return;
    Guarded([&] { SavePictureFile(fileName, Picture(), format); });
}
