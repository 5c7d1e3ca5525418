#pragma once

// Size of the next 2D project: written by the new-project dialog (and quick new through it),
// read when the 2D project window is created.
extern int PendingWidth;
extern int PendingHeight;
