// The o2d and o3d rows of the command table, loading their module on first use.
#include "app/cli/project_commands.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <stdexcept>
#include <unistd.h>

namespace {

QStringList moduleCandidates()
{
    QStringList candidates;
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        self[length] = '\0';
        candidates << QFileInfo(QString::fromLocal8Bit(self)).absolutePath() +
                          QStringLiteral("/" ORLANDA_CLI_PROJECTS_FROM_BIN);
    }
    candidates << QStringLiteral(ORLANDA_CLI_PROJECTS_BUILT);
    return candidates;
}

const ProjectCommands& projectCommands()
{
    static const ProjectCommands* const loaded = [] {
        QString failure;
        const QStringList candidates = moduleCandidates();
        for (const QString& candidate : candidates) {
            if (!QFileInfo(candidate).isFile())
                continue;
            void* handle = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                failure = QString::fromLocal8Bit(dlerror());
                continue;
            }
            using Entry = const ProjectCommands* (*)();
            const auto entry =
                reinterpret_cast<Entry>(dlsym(handle, ORLANDA_CLI_PROJECTS_ENTRY));
            if (entry)
                return entry();
            failure = QStringLiteral("the module \"%1\" lacks its entry").arg(candidate);
        }
        if (failure.isEmpty())
            failure = QStringLiteral("its module is missing (looked for \"%1\")")
                          .arg(candidates.join(QStringLiteral("\", \"")));
        throw std::runtime_error(
            QStringLiteral("The o2d and o3d commands cannot run: %1").arg(failure).toStdString());
    }();
    return *loaded;
}

} // namespace

int runO2dCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    return projectCommands().runO2d(args, out, err);
}

QStringList o2dOutputs(const QStringList& args)
{
    return projectCommands().o2dOutputs(args);
}

int runO3dCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    return projectCommands().runO3d(args, out, err);
}
