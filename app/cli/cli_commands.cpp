#include "app/cli/cli_command.h"

// Add a subcommand here: declare its run function and append one row.

int runO2dCommand(const QStringList& args, QTextStream& out, QTextStream& err);

const std::vector<CliCommand>& cliCommands()
{
    static const std::vector<CliCommand> commands = {
        {"o2d", "info FILE | resave IN OUT",
         "lists a 2D project's canvas and layers, or loads and saves it again", runO2dCommand},
    };
    return commands;
}
