// The o2d and o3d rows of the command table and the rest that needs Qt Gui, loading their
// module on first use.
#include "app/cli/project_commands.h"

#include "platform/base/program_module.h"

#include <stdexcept>

const ProjectCommands& CliGuiModule()
{
    // The lambda runs once, on the first call from any thread. If it throws, the static counts as
    // uninitialised, so a later call tries loading the module again.
    static const ProjectCommands* const loaded = [] {
        const ProjectCommands* commands = nullptr;
        QString failure;
        // The callback reports success only when the entry symbol resolves and returns a non-null
        // table. In every other case commands stays null and the throw below carries the text
        // OpenProgramModule left in failure.
        OpenProgramModule(ORLANDA_CLI_PROJECTS_FROM_BIN, ORLANDA_CLI_PROJECTS_BUILT,
                          [&commands](void* handle) {
                              using Entry = const ProjectCommands* (*)();
                              // The symbol is looked up by the versioned entry name, so a module
                              // exporting only another version's name yields a null entry and is
                              // refused.
                              const auto entry = reinterpret_cast<Entry>(
                                  dlsym(handle, ORLANDA_CLI_PROJECTS_ENTRY));
                              commands = entry ? entry() : nullptr;
                              return commands != nullptr;
                          },
                          failure);
        if (!commands)
            throw std::runtime_error(
                QStringLiteral("The command cannot run: %1").arg(failure).toStdString());
        return commands;
    }();
    // Reached only with a non-null table, since a null one throws inside the initialiser.
    return *loaded;
}

int runO2dCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Each forwarder loads the module on its first use, so a load failure reaches these callers as
    // std::runtime_error.
    return CliGuiModule().runO2d(args, out, err);
}

QStringList o2dOutputs(const QStringList& args)
{
    return CliGuiModule().o2dOutputs(args);
}

int runO3dCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    return CliGuiModule().runO3d(args, out, err);
}
