/*
 * Copies a picture between a 2D project and an Easy 2D project. The dialog remembers the project
 * that opened it, and in mode 0 also a callback that produces that project's picture. ShowFrom2D
 * or ShowFromEasy2D fills the tree or the list, sets the mode and shows the window, and Send later
 * picks the direction from that mode. Each entry carries a guarded pointer to its project window.
 * At send time openProject checks that pointer against the host's open projects, so a project
 * closed in between gives no target. WhiteKeyMask builds the optional mask for mode 1.
 */
#include "easy2d/send_dialog.h"

#include "easy2d/easy2d_window.h"
#include "easy2d/format_panel.h"
#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/named.h"
#include "projects/project_host.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

// Entries stand for their project window and format panel, never for their captions, which
// may repeat: two projects of one title, two formats of one size.
constexpr int projectRole = Qt::UserRole;
constexpr int formatRole = Qt::UserRole + 1; // the panel's Number, which undo keeps

QVariant projectData(ProjectWindow* project)
{
    // A QPointer becomes null when its object is destroyed, so an entry for a closed window reads
    // as null instead of dangling.
    return QVariant::fromValue(QPointer<QObject>(project));
}

// The entry's project while it is still open (and, given a caption, still carries it).
ProjectWindow* openProject(const ProjectHost& host, const QVariant& data,
                           const std::optional<QString>& caption = std::nullopt)
{
    // The pointer can be non-null while the window is no longer among the host's projects, so the
    // list below is also checked.
    const QObject* remembered = data.value<QPointer<QObject>>().data();
    if (!remembered)
        return nullptr;
    for (ProjectWindow* project : host.Projects()) {
        if (project == remembered)
            return !caption || project->title() == *caption ? project : nullptr;
    }
    return nullptr;
}

} // namespace

QImage WhiteKeyMask(const QImage& source, const std::function<void(int column)>& step)
{
    const QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    QImage mask(picture.size(), QImage::Format_RGB32);
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            // Only the low 24 bits are compared, so 0x00FFFFFF, which is fully transparent white,
            // is keyed like 0xFFFFFFFF.
            const bool white = (picture.pixel(x, y) & 0x00FFFFFFu) == 0x00FFFFFFu;
            // Example: a white pixel gives a black mask pixel, and 0xFFFF0000 gives white.
            mask.setPixel(x, y, white ? 0xFF000000u : 0xFFFFFFFFu);
        }
        if (step)
            step(x);
    }
    return mask;
}

TfrmSendDialog::TfrmSendDialog(ProjectHost& host, QWidget* parent)
    : QDialog(parent, Qt::Tool), host_(host), tree_(Named(new QTreeWidget(this), "EasyTree")),
      list_(Named(new QListWidget(this), "ProjectList")),
      transparent_(Named(new QCheckBox(QStringLiteral("Transparent"), this), "Transparent"))
{
    setObjectName(QStringLiteral("frmSendDialog"));
    setWindowTitle(QStringLiteral("Send"));
    setModal(false);
    tree_->setHeaderHidden(true);
    tree_->setAccessibleName(QStringLiteral("Easy 2D formats"));
    list_->setAccessibleName(QStringLiteral("2D projects"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_, 1);
    layout->addWidget(list_, 1);
    layout->addWidget(transparent_);
    auto* buttons = new QHBoxLayout;
    auto* send = Named(new QPushButton(QStringLiteral("Send"), this), "SendButton");
    auto* close = Named(new QPushButton(QStringLiteral("Close"), this), "CloseButton");
    connect(send, &QPushButton::clicked, this, &TfrmSendDialog::Send);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    buttons->addStretch(1);
    buttons->addWidget(send);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(300, 320);
}

void TfrmSendDialog::ShowFromEasy2D(TfrmEasy2d& opener)
{
    // picture_ is cleared because mode 1 reads the opener's current picture at send time.
    mode_ = 1;
    opener_ = &opener;
    picture_ = {};
    tree_->hide();
    list_->show();
    transparent_->setEnabled(true);
    list_->clear();
    for (ProjectWindow* project : host_.Projects()) {
        // Only 2D projects are offered as targets in mode 1.
        if (project->kind() != ProjectKind::Project2D)
            continue;
        auto* item = new QListWidgetItem(project->title(), list_);
        item->setData(projectRole, projectData(project));
    }
    Present();
}

void TfrmSendDialog::ShowFrom2D(ProjectWindow& opener, std::function<QImage()> picture)
{
    mode_ = 0;
    opener_ = &opener;
    picture_ = std::move(picture);
    list_->hide();
    tree_->show();
    transparent_->setEnabled(false);
    tree_->clear();
    const QList<ProjectWindow*> projects = host_.Projects();
    for (ProjectWindow* project : projects) {
        // qobject_cast keeps only Easy 2D windows; others give null and are skipped.
        auto* easy = qobject_cast<TfrmEasy2d*>(project);
        if (!easy)
            continue;
        auto* node = new QTreeWidgetItem(tree_, {easy->title()});
        for (TFormatPanel* panel : easy->Panels()) {
            auto* format = new QTreeWidgetItem(
                node, {QStringLiteral("%1x%2").arg(panel->FormatWidth()).arg(panel->FormatHeight())});
            format->setData(0, projectRole, projectData(easy));
            format->setData(0, formatRole, panel->Number());
        }
        node->setExpanded(true);
    }
    Present();
}

void TfrmSendDialog::Present()
{
    show();
    raise();
    activateWindow();
}

void TfrmSendDialog::Send()
{
    Guarded([this] {
        // mode_ 0 came from ShowFrom2D and sends into an Easy 2D format; any other mode sends to a
        // 2D project.
        if (mode_ == 0)
            SendToEasy2D();
        else
            SendTo2D();
    });
}

void TfrmSendDialog::SendTo2D()
{
    QListWidgetItem* chosen = list_->currentItem();
    // Both checks are needed because a list can keep a current item while nothing is selected.
    if (!chosen || !chosen->isSelected()) {
        dialogs().inform(QStringLiteral("Please select project."));
        return;
    }
    ProjectWindow* target = openProject(host_, chosen->data(projectRole), chosen->text());
    auto* easy = qobject_cast<TfrmEasy2d*>(opener_.data());
    // A closed target or opener closes the dialog without a message.
    if (!target || !easy) {
        hide();
        return;
    }
    const QImage picture = easy->CurrentPicture();
    if (picture.isNull()) {
        dialogs().inform(QStringLiteral("The Easy 2D project has no format to send."));
        return;
    }
    QImage mask;
    if (transparent_->isChecked()) {
        QProgressBar* bar = easy->ProgressBar();
        const int min = bar->minimum(), max = bar->maximum();
        // Example: a picture 100 columns wide sets the range to 0..99, so column 99 fills the bar.
        // std::max keeps the range valid for an empty width.
        bar->setRange(0, std::max(0, picture.width() - 1));
        mask = WhiteKeyMask(picture, [bar](int column) {
            bar->setValue(column);
            // The mask is built inside one call with no event loop, so repaint draws the bar now,
            // once every five columns, to limit the cost.
            if (column % 5 == 0)
                bar->repaint();
        });
        // The bar's own range is put back and its value reset, so the project sees it as before.
        bar->setRange(min, max);
        bar->setValue(0);
    }
    // copy() gives the layer its own pixel data. The mask is a null image when "Transparent" is
    // off.
    target->AddBitmapLayer(picture.copy(), mask, QString());
    host_.ActivateProject(target);
    hide();
}

void TfrmSendDialog::SendToEasy2D()
{
    QTreeWidgetItem* node = tree_->currentItem();
    if (!node || !node->isSelected()) {
        dialogs().inform(QStringLiteral("Please select a resolution."));
        return;
    }
    // Project nodes have no parent and format nodes have no children. A project with no formats
    // has no children but still no parent, so it is rejected too.
    if (node->childCount() > 0 || !node->parent()) {
        dialogs().inform(QStringLiteral("Please select a resolution. \"%1\" is invalid resolution.")
                             .arg(node->text(0)));
        return;
    }
    if (!opener_ || !picture_) {
        hide();
        return;
    }
    // The project or the format may have gone since the tree was filled: then nothing is sent.
    auto* easy = qobject_cast<TfrmEasy2d*>(openProject(host_, node->data(0, projectRole)));
    // The format is found by the panel's Number, not by its place in the tree, so panels added or
    // removed since still match correctly.
    const int number = node->data(0, formatRole).toInt();
    for (TFormatPanel* panel : easy ? easy->Panels() : QList<TFormatPanel*>()) {
        if (panel->Number() != number)
            continue;
        // The picture callback runs only once a matching panel is found, so nothing is rendered
        // when the format is gone.
        easy->ReceivePicture(panel, picture_());
        host_.ActivateProject(easy);
        break;
    }
    hide();
}
