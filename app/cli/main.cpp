// orlanda-cli: inspects and writes icon files and renders projects without the studio.
#include "app/cli/batch_command.h"
#include "app/cli/cli_command.h"
#include "app/cli/cli_files.h"
#include "app/cli/project_commands.h"
#include "platform/system/file_names.h"

#include <QCoreApplication>
#include <QTextStream>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>

namespace {

void printHelp(QTextStream& out)
{
    out << "Usage: orlanda-cli COMMAND [ARGS...]\n"
        << "       orlanda-cli --help | --version\n\n"
        << "Commands:\n";
    for (const CliCommand& command : cliCommands())
        out << "  " << command.name << ' ' << command.usage << "\n      " << command.summary
            << '\n';
    out << "\nPictures are written in the format their extension names: png, bmp, jpg, tif, "
           "webp, gif or tga.\n";
}

// Qt's notes about its surroundings (no XDG_RUNTIME_DIR, what the offscreen platform lacks)
// tell a user of the tool nothing; only its errors are shown, as every error line is.
void showOnlyQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "orlanda-cli: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(showOnlyQtErrors);
    // Help, the version and a word that is no command need no GUI application either.
    bool needsGui = false;
    for (const CliCommand& command : cliCommands()) {
        if (argc > 1 && std::strcmp(argv[1], command.name) == 0)
            needsGui = command.needsGuiApplication;
    }
    // A batch is read before the application object exists: its commands tell which one
    // it needs, and the standard input can be read only once.
    std::optional<BatchScript> batch;
    if (argc > 1 && std::strcmp(argv[1], "batch") == 0) {
        QStringList words;
        for (int i = 2; i < argc; ++i)
            words.append(FileNameFromNative(QByteArray(argv[i])));
        try {
            batch = ReadBatchScript(words);
        } catch (const BatchError& error) {
            QTextStream err(stderr);
            PrintError(err, error.text);
            return 2;
        }
        needsGui = batch->needsGuiApplication;
    }
    // Rendering text needs a GUI application object; no display is ever needed.
    if (needsGui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The commands that only read and write files run without an application object, which
    // would cost them a fifth of their time; they take the user's locale as it would.
    // The GUI application comes from the module of what needs Qt Gui, which the tool itself
    // never loads.
    std::unique_ptr<QCoreApplication> app;
    if (needsGui) {
        try {
            app.reset(CliGuiModule().makeGuiApplication(argc, argv));
        } catch (const std::exception& e) {
            QTextStream err(stderr);
            PrintError(err, QString::fromUtf8(e.what()));
            return 1;
        }
    } else
        std::setlocale(LC_ALL, "");
    QCoreApplication::setApplicationName("orlanda-cli");
    QCoreApplication::setApplicationVersion(ORLANDA_VERSION);
    if (!needsGui)
        HoldBackImagePlugins();

    QTextStream out(stdout);
    QTextStream err(stderr);
    // Byte for byte, so that a file whose name is not UTF-8 can be named; the application
    // object has taken its own options out of argv by now.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(FileNameFromNative(QByteArray(argv[i])));
    if (args.isEmpty()) {
        PrintError(err, QStringLiteral("no command given"));
        printHelp(err);
        return 2;
    }
    const QString& first = args.front();
    if (first == "--help" || first == "-h") {
        printHelp(out);
        return 0;
    }
    if (first == "--version") {
        out << "orlanda-cli " << ORLANDA_VERSION << '\n';
        return 0;
    }
    for (const CliCommand& command : cliCommands()) {
        if (first == QLatin1String(command.name)) {
            try {
                if (batch)
                    return RunBatchScript(*batch, out, err);
                return command.run(args.mid(1), out, err);
            } catch (const std::exception& e) {
                out.flush();
                PrintError(err, QString::fromUtf8(e.what()));
                return 1;
            }
        }
    }
    err << "orlanda-cli: unknown command '" << first << "' (see --help)\n";
    return 2;
}
