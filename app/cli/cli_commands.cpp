#include "app/cli/cli_command.h"

// Add a subcommand here: declare its run function and append one row.

const std::vector<CliCommand>& cliCommands()
{
    static const std::vector<CliCommand> commands = {
    };
    return commands;
}
