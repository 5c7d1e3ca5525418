#pragma once

#include "projects/project_preferences.h"
#include "shell/settings.h"

// The preferences the project windows read, taken from the settings; system colours resolve
// through the application's palette.
ProjectPreferences ProjectPreferencesFrom(const Settings& settings);
