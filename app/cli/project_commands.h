#pragma once
// The o2d and o3d commands live in a module the tool loads when one of them runs, so that
// the icon commands start without the 2D, 3D and archive libraries and what they bring.

#include <QStringList>
#include <QTextStream>

struct ProjectCommands {
    int (*runO2d)(const QStringList& args, QTextStream& out, QTextStream& err);
    QStringList (*o2dOutputs)(const QStringList& args);
    int (*runO3d)(const QStringList& args, QTextStream& out, QTextStream& err);
};

// The module's one entry; the version guards against a module left from another build.
#define ORLANDA_CLI_PROJECTS_ENTRY "OrlandaCliProjectCommands_1"
