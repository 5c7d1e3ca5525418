#pragma once

// What a quick-new menu item asks of the new-project dialog.
struct QuickNewSize {
    enum class Choice {
        FixedSize,  // check the "<n>x<n>" choice of the icon page
        CustomSize, // check "Custom" with width and height n
        Unchanged   // leave the page as it is
    };
    int size = 0;
    Choice choice = Choice::Unchanged;
    bool operator==(const QuickNewSize&) const = default;
};

// The new 2D project dialog as the main window reaches it.
class NewProjectDialogHook {
public:
    virtual ~NewProjectDialogHook() = default;
    // "2D Project...": shows the dialog, not modally.
    virtual void ShowNewProjectDialog() = 0;
    // Quick new: make the icon page active, choose the size as told and press OK.
    virtual void QuickNew(const QuickNewSize& size) = 0;
};
