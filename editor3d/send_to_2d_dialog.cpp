#include "editor3d/send_to_2d_dialog.h"

#include "export/render_dialog.h"
#include "platform/system/dialog_service.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/named.h"
#include "projects/project_host.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSend::TfrmSend(ProjectHost& host, TfrmRender& render, std::function<void()> showRenderOptions,
                   QWidget* parent)
    : QDialog(parent), host_(host), render_(render)
{
    setObjectName(QStringLiteral("TfrmSend"));
    setWindowTitle(QStringLiteral("Send to 2D Project"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("2D Project:"), this);
    projects_ = Named(new QListWidget(this), "ListBox1");
    projects_->setAccessibleName(QStringLiteral("2D Project"));
    caption->setBuddy(projects_);
    // Each entry stands for its window: captions may repeat.
    for (ProjectWindow* window : host_.Projects()) {
        if (window->kind() != ProjectKind::Project2D)
            continue;
        auto* item = new QListWidgetItem(window->title(), projects_);
        item->setData(Qt::UserRole, QVariant::fromValue(QPointer<QObject>(window)));
    }
    layout->addWidget(caption);
    layout->addWidget(projects_);
    includeAlpha_ = Named(new QCheckBox(QStringLiteral("Include Alpha Channel"), this), "CheckBox1");
    includeAlpha_->setAccessibleName(includeAlpha_->text());
    layout->addWidget(includeAlpha_);

    auto* options = Named(new QPushButton(QStringLiteral("Show render options..."), this),
                          "btnRenderOptions");
    auto* send = Named(new QPushButton(QStringLiteral("Send to selected project"), this), "btnSend");
    auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {options, send, cancel}) {
        b->setAccessibleName(b->text());
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(options, &QPushButton::clicked, this,
            [show = std::move(showRenderOptions)] { Guarded([&] { if (show) show(); }); });
    connect(send, &QPushButton::clicked, this, [this] { Guarded([&] { SendClick(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSend::SendClick()
{
    const QListWidgetItem* chosen = projects_->currentItem();
    if (!chosen || !chosen->isSelected()) {
        dialogs().inform(QStringLiteral("Please select 2D Project."));
        return;
    }
    // The chosen window, while it is open and still has the caption shown.
    const QObject* remembered = chosen->data(Qt::UserRole).value<QPointer<QObject>>().data();
    ProjectWindow* target = nullptr;
    for (ProjectWindow* window : host_.Projects()) {
        if (remembered && window == remembered && window->title() == chosen->text())
            target = window;
    }
    if (!target)
        return; // closed or renamed meanwhile: the dialog stays open
    // With alpha the scene goes on black, which the key makes transparent; without it on the
    // scene's own background. The render dialog's own choice stays as the user left it.
    const bool withAlpha = includeAlpha_->isChecked();
    if (!render_.RenderAt(render_.TargetWidth, render_.TargetHeight, !withAlpha))
        return;
    // The window names the layer by its own rule.
    target->AddBitmapLayer(render_.ColorResult, withAlpha ? render_.AlphaResult : QImage(),
                           QString());
    host_.ActivateProject(target);
    accept();
}
