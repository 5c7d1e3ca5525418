#pragma once
// Opens one of our own modules (a shared library loaded when first needed): first where it
// is installed, relative to the running program's folder, then where the build tree put it.
//
//   QString failure;
//   void* handle = OpenProgramModule("../lib/orlanda3d/x.so", "/build/x.so",
//                                    [](void* h) { return dlsym(h, "Entry") != nullptr; },
//                                    failure);

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <dlfcn.h>
#include <functional>
#include <unistd.h>

// The running program's file; empty when the system does not say.
inline QString RunningProgramPath()
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    self[length] = '\0';
    return QString::fromLocal8Bit(self);
}

// `takeEntries` looks the module's symbols up and says whether all are there. Returns the
// handle of the first candidate that has them, else nullptr with the reason in `failure`.
inline void* OpenProgramModule(const char* besideProgram, const char* built,
                               const std::function<bool(void* handle)>& takeEntries,
                               QString& failure)
{
    QStringList candidates;
    const QString self = RunningProgramPath();
    if (!self.isEmpty())
        candidates << QFileInfo(self).absolutePath() + QLatin1Char('/') +
                          QString::fromUtf8(besideProgram);
    candidates << QString::fromUtf8(built);

    failure.clear();
    for (const QString& candidate : candidates) {
        if (!QFileInfo(candidate).isFile())
            continue;
        void* handle = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            failure = QString::fromLocal8Bit(dlerror());
            continue;
        }
        if (takeEntries(handle))
            return handle;
        dlclose(handle);
        failure = QStringLiteral("the module \"%1\" lacks its entries").arg(candidate);
    }
    if (failure.isEmpty())
        failure = QStringLiteral("its module is missing (looked for \"%1\")")
                      .arg(candidates.join(QStringLiteral("\", \"")));
    return nullptr;
}
