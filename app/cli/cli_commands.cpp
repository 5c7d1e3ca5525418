/*
 * Holds the one table of subcommands that help, main and batch look up by name, and declares here
 * the run and outputs functions its rows point to. The table is a function-local static, built
 * once on the first call and returned by reference. A row's fifth and sixth fields say whether the
 * command needs the GUI application and which files it writes. Rows that leave them out need the
 * GUI and run alone in a batch.
 */
#include "app/cli/cli_command.h"

// Add a subcommand here: declare its run function and append one row.
int runIcoCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int runO2dCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int runBatchCommand(const QStringList& args, QTextStream& out, QTextStream& err);
QStringList icoOutputs(const QStringList& args);
QStringList o2dOutputs(const QStringList& args);
int runO3dCommand(const QStringList& args, QTextStream& out, QTextStream& err);

const std::vector<CliCommand>& cliCommands()
{
    // Rows are matched by exact name and listed in this order by --help; o3d and batch take both
    // defaults.
    static const std::vector<CliCommand> commands = {
        {"o2d",
         "info FILE | resave IN OUT | render FILE OUT.EXT [--alpha ALPHA.EXT] | export FILE "
         "OUT.(ico|cur|bmp) [--depth 8|24|32] [--sizes 16,32,48] [--hotspot X,Y] [--no-alpha]",
         "lists a 2D project's canvas and layers, loads and saves it again, renders it, or "
         "exports it as an icon, cursor or bitmap",
         runO2dCommand, true, o2dOutputs},
        {"o3d",
         "info FILE | render FILE OUT.(png|bmp|ico) [--size 48|32|16|WxH] "
         "[--filter nearest|linear|draft|spline] [--scene-background [#RRGGBB]] "
         "[--sizes 16,32,48]",
         "lists a 3D project's objects, materials and camera, or renders it with its keyed "
         "alpha as the render dialog does (framed for a 600x480 view; 48, 32 and 16 widened "
         "by 0.15), as a picture or an icon with one 32-bit entry per size",
         runO3dCommand},
        {"ico",
         "info FILE | extract FILE INDEX OUT.EXT [--mask] | make OUT [--cursor] "
         "[--hotspot X,Y] PICTURE[:DEPTH]...",
         "lists the images of an icon or cursor file, extracts one as PNG, or makes a file",
         runIcoCommand, false, icoOutputs},
        {"batch", "[--keep-going] FILE|-",
         "runs the commands of FILE (or of the standard input), one a line with the words of "
         "the command line, in one process; commands on different files run side by side, "
         "and the first that fails stops the rest unless --keep-going",
         runBatchCommand},
    };
    return commands;
}
