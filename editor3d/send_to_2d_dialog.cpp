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
    for (ProjectWindow* window : host_.Projects()) {
        if (window->kind() == ProjectKind::Project2D)
            projects_->addItem(window->title());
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
    ProjectWindow* target = nullptr;
    const QList<ProjectWindow*> projects = host_.Projects();
    for (ProjectWindow* window : projects) {
        if (window->kind() == ProjectKind::Project2D && window->title() == chosen->text()) {
            target = window;
            break;
        }
    }
    if (!target)
        return; // closed meanwhile: the dialog stays open
    const bool withAlpha = includeAlpha_->isChecked();
    const bool sceneBackground = render_.SceneBackground();
    render_.SetSceneBackground(!withAlpha);
    bool rendered = false;
    try {
        rendered = render_.RenderAt(render_.TargetWidth, render_.TargetHeight);
    } catch (...) {
        render_.SetSceneBackground(sceneBackground);
        throw;
    }
    render_.SetSceneBackground(sceneBackground);
    if (!rendered)
        return;
    // The window names the layer by its own rule.
    target->AddBitmapLayer(render_.ColorResult, withAlpha ? render_.AlphaResult : QImage(),
                           QString());
    host_.ActivateProject(target);
    accept();
}
