/*
 * Defines the size of the next 2D project, both sides starting at 48.
 */
#include "shell/pending_size.h"

int PendingWidth = 48;
int PendingHeight = 48;
