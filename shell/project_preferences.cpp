/*
 * Copies the settings into the form the project windows read. Each editor colour becomes a QColor
 * through ColorFromValue, while face culling and the mouse intensities pass over unchanged.
 */
#include "shell/project_preferences.h"

ProjectPreferences ProjectPreferencesFrom(const Settings& settings)
{
    ProjectPreferences preferences;
    // The canvas colour is taken from the stored value, unlike the dialog's EditorPreferences,
    // which uses the last applied one.
    preferences.canvasColor = ColorFromValue(settings.canvasExtColor);
    preferences.viewportColorA = ColorFromValue(settings.vbA);
    preferences.viewportColorB = ColorFromValue(settings.vbB);
    preferences.gridColor2d = ColorFromValue(settings.gridColor2d);
    preferences.cpBrushColor = ColorFromValue(settings.cpBrushColor);
    preferences.cpBorderColor = ColorFromValue(settings.cpBorderColor);
    preferences.selBrushColor = ColorFromValue(settings.selBrushColor);
    preferences.selEdgeColor = ColorFromValue(settings.selEdgeColor);
    preferences.gridColor3d = ColorFromValue(settings.gridColor3d);
    preferences.gridBoldColor3d = ColorFromValue(settings.gridBold3d);
    preferences.faceCulling = settings.faceCulling;
    preferences.mouseIntensities = settings.intensities;
    return preferences;
}
