#pragma once
// TfrmSaveWindow, "Save As": shows one picture of a 2D project (its composite or its alpha
// map) and saves it as BMP, GIF, JPEG or TGA. Every file is written whole beside the target
// and then put in its place, so a failed save leaves the old file as it was.

#include <QDialog>
#include <QImage>

class ImageView;
class QPushButton;

class TfrmSaveWindow : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSaveWindow(QWidget* parent = nullptr);

    ImageView* ImgView321;
    QPushButton* AdvGlowButton1; // "Save as"
    QPushButton* CloseButton;
    // "BMP", "GIF", "JPEG" or "TGA".
    QString SaveFormat = QStringLiteral("BMP");

    // The format (upper-cased) and the button's caption "Save as <format>".
    void SetSaveFormat(const QString& format);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const;

    // "Save as": asks for a file name and writes the picture; errors reach the error box.
    void SaveClick();
};
