#pragma once
// Where the Easy 2D kind meets the shell: the kind's entry in the main window's registry (new
// projects, and ".ico" and ".cur" files opened into a new Easy 2D project), and the shared
// transfer dialog between 2D and Easy 2D projects with its two openers.

#include <QString>

class TForm1;
class TForm2d;
class TfrmEasy2d;
class TfrmSendDialog;

// Registers the Easy 2D kind and the opener of icon and cursor files.
void RegisterEasy2DProjectKind(TForm1& mainWindow);

// The main window's shared transfer dialog, built now when it has none.
TfrmSendDialog* SendDialogOf(TForm1& mainWindow);

// Opens an icon or cursor file: the file is read, then a new Easy 2D project named after the
// file holds one format per image. A file that cannot be read makes no page.
TfrmEasy2d* OpenIconFile(TForm1& mainWindow, const QString& fileName);

// "Send to Easy 2D..." of a 2D window: the transfer dialog sends that window's composite.
void ShowSendDialogFrom2D(TForm1& mainWindow, TForm2d& source);
