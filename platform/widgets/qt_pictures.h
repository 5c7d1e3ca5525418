#pragma once

// Qt's own standard pictures that Fusion builds from PNG files, and the files of each.

#include <QSize>
#include <QString>
#include <QStyle>
#include <array>

// One of Qt's own pictures: the file NAME-NUMBER.png of each size.
struct PictureFile {
    int number;
    QSize size;
};

struct QtPicture {
    QStyle::StandardPixmap picture;
    const char* name;
    // The icon theme's names Fusion tries, in turn, when an icon theme is set; none for
    // pictures it never takes from a theme.
    std::array<const char*, 2> themeNames;
    std::array<PictureFile, 3> files;
};

inline constexpr std::array<PictureFile, 3> kCommonSizes = {
    {{16, {16, 16}}, {32, {32, 32}}, {128, {128, 128}}}};

// Fusion's standard icons that are built from the common style's PNG pictures (the others are
// drawn from XPM data, which loads no plugin; the apply picture is no size Fusion names). A file
// that is not the size listed is Fusion's own icon once read, as Fusion treats it differently.
inline constexpr QtPicture kQtPictures[] = {
    {QStyle::SP_DialogOpenButton, "standardbutton-open", {"folder", "folder-open"}, kCommonSizes},
    {QStyle::SP_DialogSaveButton, "standardbutton-save", {"document-save"}, kCommonSizes},
    {QStyle::SP_DialogCloseButton, "standardbutton-close", {"window-close"}, kCommonSizes},
    {QStyle::SP_DialogOkButton, "standardbutton-ok", {"dialog-ok"}, kCommonSizes},
    {QStyle::SP_DialogCancelButton,
     "standardbutton-cancel",
     {"dialog-cancel", "process-stop"},
     kCommonSizes},
    {QStyle::SP_DialogDiscardButton, "standardbutton-delete", {"edit-delete"}, kCommonSizes},
    {QStyle::SP_DialogHelpButton, "standardbutton-help", {"help-contents"}, kCommonSizes},
    {QStyle::SP_ArrowBack, "left", {"go-previous"}, kCommonSizes},
    {QStyle::SP_ArrowLeft, "left", {"go-previous"}, kCommonSizes},
    {QStyle::SP_ArrowForward, "right", {"go-next"}, kCommonSizes},
    {QStyle::SP_ArrowRight, "right", {"go-next"}, kCommonSizes},
    {QStyle::SP_ArrowUp, "up", {"go-up"}, kCommonSizes},
    {QStyle::SP_ArrowDown, "down", {"go-down"}, kCommonSizes},
    {QStyle::SP_FileIcon, "file", {"text-x-generic"}, kCommonSizes},
    {QStyle::SP_FileDialogDetailedView, "viewdetailed", {"view-list-details"}, kCommonSizes},
    {QStyle::SP_TitleBarShadeButton,
     "titlebar-shade",
     {},
     {{{16, {16, 16}}, {32, {32, 32}}, {48, {48, 48}}}}},
    {QStyle::SP_ToolBarHorizontalExtensionButton,
     "toolbar-ext-h",
     {},
     {{{8, {8, 5}}, {16, {16, 10}}, {32, {32, 20}}}}},
    {QStyle::SP_ToolBarVerticalExtensionButton,
     "toolbar-ext-v",
     {},
     {{{5, {5, 8}}, {10, {10, 16}}, {20, {20, 32}}}}},
};

// The resource path of one of the files.
inline QString QtPicturePath(const char* name, int number)
{
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
        .arg(QLatin1String(name))
        .arg(number);
}
