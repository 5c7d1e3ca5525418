/*
 * Keeps the registered kinds in registration order, plus further open-only extensions as pairs of
 * kind and extension. findForFile takes the suffix after the last dot, so "icon.tar.O2D" gives
 * ".O2D", which matches ".o2d" in any case; a name without a suffix finds nothing.
 */
#include "projects/project_kinds.h"

#include <QFileInfo>

// A kind added again is replaced in place and keeps its position in kinds().
void ProjectKindRegistry::add(ProjectKindInfo info)
{
    for (ProjectKindInfo& existing : kinds_) {
        if (existing.kind == info.kind) {
            existing = std::move(info);
            return;
        }
    }
    kinds_.push_back(std::move(info));
}

const ProjectKindInfo* ProjectKindRegistry::find(ProjectKind kind) const
{
    for (const ProjectKindInfo& info : kinds_) {
        if (info.kind == kind)
            return &info;
    }
    return nullptr;
}

const ProjectKindInfo* ProjectKindRegistry::findForFile(const QString& fileName) const
{
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.isEmpty())
        return nullptr;
    const QString extension = QLatin1Char('.') + suffix;
    for (const ProjectKindInfo& info : kinds_) {
        if (!info.extension.isEmpty() &&
            info.extension.compare(extension, Qt::CaseInsensitive) == 0)
            return &info;
    }
    // The first matching pair wins. Its kind is looked up again, so a further extension of an
    // unregistered kind finds nothing.
    for (const auto& [kind, further] : openExtensions_) {
        if (further.compare(extension, Qt::CaseInsensitive) == 0)
            return find(kind);
    }
    return nullptr;
}

void ProjectKindRegistry::addOpenExtension(ProjectKind kind, const QString& extension)
{
    openExtensions_.emplace_back(kind, extension);
}
