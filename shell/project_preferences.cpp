#include "shell/project_preferences.h"

ProjectPreferences ProjectPreferencesFrom(const Settings& settings)
{
    ProjectPreferences preferences;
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
    static_assert(Settings::IntensityCount ==
                  std::tuple_size_v<decltype(preferences.mouseIntensities)>);
    for (int i = 0; i < Settings::IntensityCount; ++i)
        preferences.mouseIntensities[size_t(i)] = settings.intensities[size_t(i)];
    return preferences;
}
