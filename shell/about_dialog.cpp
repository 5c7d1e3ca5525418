/*
 * Builds the About dialog: an enlarged bold title, a text with the application and Qt versions,
 * and an OK button that accepts. The layout's SetFixedSize constraint fixes the dialog at its
 * contents' size.
 */
#include "shell/about_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

TFrmAbout::TFrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("About Orlanda 3D"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Orlanda 3D ver. 2.0"), this);
    QFont big = title->font();
    // 1.6 times the label's default size, so 9 points become 14.4.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);
    // With no application version set, "2.0" is shown. qVersion() gives the Qt version the program
    // runs with.
    auto* text = new QLabel(
        QStringLiteral("A studio for Windows icons and cursors: layered 2D projects, 3D scenes\n"
                       "rendered into icon layers, and export to ICO, CUR and BMP files.\n\n"
                       "Version %1, built with Qt %2.")
            .arg(QApplication::applicationVersion().isEmpty()
                     ? QStringLiteral("2.0")
                     : QApplication::applicationVersion(),
                 QString::fromLatin1(qVersion())),
        this);
    text->setObjectName(QStringLiteral("AboutText"));
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
