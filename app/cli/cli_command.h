#pragma once

#include <QStringList>
#include <QTextStream>
#include <vector>

// One subcommand of orlanda-cli. Every subcommand is listed once, in cli_commands.cpp.
struct CliCommand {
    const char* name;    // first word on the command line ("ico", "o2d")
    const char* usage;   // argument synopsis shown by --help
    const char* summary; // one line for --help
    // Runs with the words after the name; returns the exit code. Errors are printed as one
    // line to err; exceptions that escape are reported by the caller the same way.
    int (*run)(const QStringList& args, QTextStream& out, QTextStream& err);
    // Commands that only read and write pictures skip the GUI application object, whose
    // platform plugin costs most of a short command's time.
    bool needsGuiApplication = true;
    // The files a run with these words writes, so that batch can run commands that touch
    // different files side by side. Left out, the command runs alone in a batch.
    QStringList (*outputs)(const QStringList& args) = nullptr;
};

// The table of subcommands, in the order --help lists them.
const std::vector<CliCommand>& cliCommands();
