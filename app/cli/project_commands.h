#pragma once
// Whatever needs Qt Gui lives in a module the tool loads when first needed: the o2d and o3d
// commands, the GUI application object, pictures read and written through Qt. The icon
// commands start without Qt Gui, the 2D, 3D and archive libraries and what they bring.

#include "export/icon_file_format.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

struct ProjectCommands {
    int (*runO2d)(const QStringList& args, QTextStream& out, QTextStream& err);
    QStringList (*o2dOutputs)(const QStringList& args);
    int (*runO3d)(const QStringList& args, QTextStream& out, QTextStream& err);
    // The application object of commands that render text.
    QCoreApplication* (*makeGuiApplication)(int& argc, char** argv);
    // Writes image `index` of an icon file (its picture, or its mask) as a picture file;
    // returns the exit code, errors printed to err.
    int (*extractIconImage)(const QString& file, int index, const QString& target, bool mask,
                            QTextStream& out, QTextStream& err);
    // A picture as Qt reads it (the named format, or any it detects when empty), 32-bit with
    // straight alpha; nothing, with Qt's reason in `failure`, when it cannot.
    std::optional<TIconRgbaPicture> (*readPicture)(const QByteArray& bytes,
                                                   const QByteArray& format, bool autoTransform,
                                                   QString& failure);
};

// The module's one entry; the version guards against a module left from another build.
#define ORLANDA_CLI_PROJECTS_ENTRY "OrlandaCliProjectCommands_2"

// The module, loaded on first use; std::runtime_error when it cannot be. In the tool only.
const ProjectCommands& CliGuiModule();
