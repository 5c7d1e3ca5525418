// The entry of the o2d and o3d module: the one symbol it exports.
#include "app/cli/project_commands.h"

int runO2dCommand(const QStringList& args, QTextStream& out, QTextStream& err);
QStringList o2dOutputs(const QStringList& args);
int runO3dCommand(const QStringList& args, QTextStream& out, QTextStream& err);

extern "C" __attribute__((visibility("default"))) const ProjectCommands*
OrlandaCliProjectCommands_1()
{
    static const ProjectCommands commands{runO2dCommand, o2dOutputs, runO3dCommand};
    return &commands;
}
