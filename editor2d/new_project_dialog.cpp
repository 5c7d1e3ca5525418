/*
 * Builds a two-page dialog that turns a chosen size into a new 2D project page. The icon page
 * offers six fixed sizes or a custom size. The resolution page takes width and height from spin
 * edits that a preset combo fills. OK, or QuickNew, which selects the icon page and clicks OK,
 * chooses the maker by the current page, rounds and checks the size, then asks the host for a page
 * and sets up the new TForm2d in the host's callback before its preview is updated. A
 * ProjectLimitError keeps the dialog open; other errors and success both hide it.
 */
#include "editor2d/new_project_dialog.h"

#include "editor2d/form2d.h"
#include "layers2d/project_limits.h"
#include "platform/system/error_hook.h"
#include "platform/widgets/spin_edit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Indexes match sizes_ 0 to 5. QuickNew and MakeIconProject both loop to a literal 6, so this
// table must keep six entries.
const int iconSizes[] = {16, 24, 32, 48, 64, 72};

// Range 0 to max with a starting value; typing into the edit is turned off.
SpinEdit* SizeEdit(QWidget* parent, const char* name, double max, double value)
{
    auto* edit = new SpinEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setRange(0, max);
    edit->setValue(value);
    edit->setTypingAllowed(false);
    edit->setEnterRule(true);
    return edit;
}

} // namespace

TForm2::TForm2(ProjectHost& host, QWidget* parent) : QDialog(parent), host_(host)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("New 2D Project"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->addTab(BuildIconPage(), QStringLiteral("Icon Resolutions"));
    pages_->addTab(BuildResolutionPage(), QStringLiteral("Default Resolutions"));
    // The resolution page starts selected, so a plain OK makes a resolution project.
    pages_->setCurrentIndex(1);
    layout->addWidget(pages_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OkButton"));
    ok_->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    buttons->addWidget(ok_);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &TForm2::OkClick);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);

    // The design size, widened where this system's fonts need more for both page names to
    // show whole, without scroll arrows.
    const QMargins margins = layout->contentsMargins();
    const int frame =
        2 * pages_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pages_);
    const QSize needed(
        pages_->tabBar()->sizeHint().width() + margins.left() + margins.right() + frame, 0);
    // expandedTo keeps the larger width and the larger height, so the 265x277 design size can only
    // grow. For example, a tab bar 240 wide with margins 9+9 and a frame of 2 needs 260, and 265
    // stays. The needed height is 0, so the height comes from 277 or the layout's minimum.
    setFixedSize(QSize(265, 277).expandedTo(needed).expandedTo(layout->minimumSize()));
}

QWidget* TForm2::BuildIconPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int row = 0;
    for (int size : iconSizes) {
        auto* radio = new QRadioButton(QStringLiteral("%1x%1").arg(size), page);
        // sizes_ grows as the loop runs, so the names go from RadioButton1 for 16 to RadioButton6
        // for 72, and Custom is named 7 by hand.
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(sizes_.size() + 1));
        // Two per row: index 0 goes to (0,0), 1 to (0,1) and 5 to (2,1), which leaves row 3 for
        // Custom.
        grid->addWidget(radio, row / 2, row % 2);
        sizes_ << radio;
        ++row;
    }
    auto* custom = new QRadioButton(QStringLiteral("Custom"), page);
    custom->setObjectName(QStringLiteral("RadioButton7"));
    sizes_ << custom;
    grid->addWidget(custom, 3, 0);
    sizes_[3]->setChecked(true); // 48x48
    auto* hint = new QLabel(QStringLiteral("for Cursor making use 32x32 option"), page);
    hint->setStyleSheet(QStringLiteral("color: grey;"));
    grid->addWidget(hint, 4, 0, 1, 2);
    auto* widthLabel = new QLabel(QStringLiteral("Width : "), page);
    auto* heightLabel = new QLabel(QStringLiteral("Height :"), page);
    customWidth_ = SizeEdit(page, "BMSpinEdit1", 1024, 256);
    customHeight_ = SizeEdit(page, "BMSpinEdit2", 1024, 256);
    grid->addWidget(widthLabel, 5, 0);
    grid->addWidget(customWidth_, 5, 1);
    grid->addWidget(heightLabel, 6, 0);
    grid->addWidget(customHeight_, 6, 1);
    customLabels_ = {widthLabel, heightLabel};
    for (QRadioButton* radio : sizes_)
        connect(radio, &QRadioButton::toggled, this, &TForm2::SizeChoiceChanged);
    // Each toggle runs SizeChoiceChanged twice, once for the radio being unchecked and once for
    // the radio being checked. The direct call sets the starting state, which for 48x48 disables
    // the custom edits and labels.
    SizeChoiceChanged();
    return page;
}

QWidget* TForm2::BuildResolutionPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    predefRes_ = new QComboBox(page);
    predefRes_->setObjectName(QStringLiteral("PredefResCombo"));
    predefRes_->addItems({QStringLiteral("320x240"), QStringLiteral("400x300"),
                          QStringLiteral("512x384"), QStringLiteral("640x480"),
                          QStringLiteral("800x600"), QStringLiteral("1024x768"),
                          QStringLiteral("1280x800"), QStringLiteral("1280x1024")});
    // Index 3 is 640x480, matching the starting spin edit values. The combo is connected only
    // afterwards, so setting the index here does not run PredefResComboChange.
    predefRes_->setCurrentIndex(3);
    grid->addWidget(predefRes_, 0, 0, 1, 2);
    resWidth_ = SizeEdit(page, "BMSpinEdit3", 2048, 640);
    resHeight_ = SizeEdit(page, "BMSpinEdit4", 2048, 480);
    grid->addWidget(new QLabel(QStringLiteral("Width: "), page), 1, 0);
    grid->addWidget(resWidth_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Height: "), page), 2, 0);
    grid->addWidget(resHeight_, 2, 1);
    grid->setRowStretch(3, 1);
    connect(predefRes_, &QComboBox::currentIndexChanged, this, &TForm2::PredefResComboChange);
    return page;
}

void TForm2::SizeChoiceChanged()
{
    const bool custom = CustomChoice()->isChecked();
    customWidth_->setEnabled(custom);
    customHeight_->setEnabled(custom);
    for (QLabel* label : customLabels_)
        label->setEnabled(custom);
}

// Splits the item text at the first 'x': "1280x1024" gives 1280 and 1024, each then clamped by the
// edits' 0 to 2048 range. Text without an 'x' leaves both edits as they were.
void TForm2::PredefResComboChange(int index)
{
    const QString text = predefRes_->itemText(index);
    const qsizetype x = text.indexOf(QLatin1Char('x'));
    if (x < 0)
        return;
    resWidth_->setValue(text.left(x).toDouble());
    resHeight_->setValue(text.mid(x + 1).toDouble());
}

void TForm2::ShowNewProjectDialog()
{
    // Centres on the primary screen's available area. Without a primary screen the dialog keeps
    // its position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

// FixedSize checks the radio whose size equals size.size. A size not in iconSizes checks nothing,
// so the previous choice stands. CustomSize sets both sides to size.size. click() runs OkClick
// before returning.
void TForm2::QuickNew(const QuickNewSize& size)
{
    pages_->setCurrentIndex(0);
    switch (size.choice) {
    case QuickNewSize::Choice::FixedSize:
        for (int i = 0; i < 6; ++i) {
            if (iconSizes[i] == size.size)
                sizes_[i]->setChecked(true);
        }
        break;
    case QuickNewSize::Choice::CustomSize:
        CustomChoice()->setChecked(true);
        customWidth_->setValue(size.size);
        customHeight_->setValue(size.size);
        break;
    case QuickNewSize::Choice::Unchanged:
        break;
    }
    ok_->click();
}

// The icon page makes an icon project; any other page makes a resolution project.
void TForm2::OkClick()
{
    try {
        if (pages_->currentIndex() == 0)
            MakeIconProject();
        else
            MakeResolutionProject();
    } catch (const ProjectLimitError&) {
        // The dialog stays, so that the size can be mended.
        ShowApplicationError(std::current_exception());
        return;
    } catch (...) {
        // Other failures are reported but fall through to hide, the same as success.
        ShowApplicationError(std::current_exception());
    }
    hide();
}

TForm2d* TForm2::LastProject() const
{
    // Null once the window is destroyed, since lastProject_ is a QPointer, and null also when the
    // last made window is not a TForm2d.
    return qobject_cast<TForm2d*>(lastProject_.data());
}

void TForm2::MakeIconProject()
{
    // The custom size unless a fixed one is checked.
    QSize size(RoundedSide(customWidth_->value()), RoundedSide(customHeight_->value()));
    // If Custom (index 6) is checked, the loop changes nothing and the rounded custom size is
    // kept. At most one fixed radio is checked, since the group is exclusive.
    for (int i = 0; i < 6; ++i) {
        if (sizes_[i]->isChecked())
            size = QSize(iconSizes[i], iconSizes[i]);
    }
    // Runs before CreateProject, so if it throws, no page is added.
    CheckCanvasSize(size.width(), size.height());
    CreateProject(size, true);
}

void TForm2::MakeResolutionProject()
{
    const QSize size(RoundedSide(resWidth_->value()), RoundedSide(resHeight_->value()));
    CheckCanvasSize(size.width(), size.height());
    // The zoom is set only when the host returned a TForm2d.
    if (TForm2d* window = CreateProject(size, false))
        window->SetZoom(100);
}

// width and height are copied into locals because the callback captures by reference. The callback
// sets the preview layout and ProjectWidth and ProjectHeight on the window. UpdatePreview runs
// after AddProjectPage returns. lastProject_ records the result even when it is not a TForm2d.
TForm2d* TForm2::CreateProject(QSize size, bool iconProject)
{
    const int width = size.width();
    const int height = size.height();
    ProjectWindow* made =
        host_.AddProjectPage(ProjectKind::Project2D, size, [&](ProjectWindow& window) {
            auto* form = qobject_cast<TForm2d*>(&window);
            if (!form)
                return;
            form->LayoutPreview(width, height,
                                iconProject ? TForm2d::PreviewRule::IconProject
                                            : TForm2d::PreviewRule::ResolutionProject);
            form->ProjectWidth = width;
            form->ProjectHeight = height;
        });
    lastProject_ = made;
    auto* form = qobject_cast<TForm2d*>(made);
    if (form)
        form->UpdatePreview();
    return form;
}
