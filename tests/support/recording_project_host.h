#pragma once
// A project host with no studio around it, for windows tested or measured alone: it makes no
// pages, keeps the last status text and gives the preferences the test sets.

#include "projects/project_host.h"

class RecordingProjectHost : public ProjectHost {
public:
    ProjectWindow* AddProjectPage(ProjectKind, QSize,
                                  const std::function<void(ProjectWindow&)>&) override
    {
        return nullptr;
    }
    void ShowStatusText(const QString& text) override { status = text; }
    ThemeColors CurrentThemeColors() const override { return {}; }
    ProjectPreferences Preferences() const override { return preferences; }

    QString status = QStringLiteral("untouched");
    ProjectPreferences preferences;
};
