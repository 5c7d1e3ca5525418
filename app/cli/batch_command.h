#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <vector>

// orlanda-cli batch: many commands in one process.
//
//   BatchScript script = ReadBatchScript(args); // throws BatchError: nothing has run then
//   int code = RunBatchScript(script, out, err);
struct BatchCommand {
    int line = 0;       // in the script, from 1
    QString text;       // as written, for the status line
    QStringList words;  // the command's name first
};

struct BatchScript {
    std::vector<BatchCommand> commands;
    bool keepGoing = false;
    bool needsGuiApplication = false; // true when any of its commands needs one
};

// A script that cannot run at all: unreadable, a quote left open, an unknown command.
struct BatchError {
    QString text;
};

// args are the words after "batch": [--keep-going] FILE|-.
BatchScript ReadBatchScript(const QStringList& args);

// Runs the commands, several at a time where the files they touch differ, and prints each
// one's output, errors and status line in the script's order. Returns 0 when all succeeded,
// else the exit code of the first that failed.
int RunBatchScript(const BatchScript& script, QTextStream& out, QTextStream& err);

// The words of one line as a shell would split them: blanks separate, '...' keeps
// everything, "..." keeps all but \" and \\, and a backslash outside quotes keeps the next
// character. Throws BatchError when a quote is left open.
QStringList SplitCommandLine(const QString& line);
