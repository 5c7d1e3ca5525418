#include "platform/imaging/magick_module.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>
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
                          QStringLiteral("/" ORLANDA_MAGICK_FROM_BIN);
    }
    candidates << QStringLiteral(ORLANDA_MAGICK_BUILT);
    return candidates;
}

} // namespace

const MagickModule* LoadMagickModule(QString& problem)
{
    static QString failure;
    static const MagickModule* loaded = []() -> const MagickModule* {
        static MagickModule module;
        const QStringList candidates = moduleCandidates();
        for (const QString& candidate : candidates) {
            if (!QFileInfo(candidate).isFile())
                continue;
            void* handle = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                failure = QString::fromLocal8Bit(dlerror());
                continue;
            }
            module.encode = reinterpret_cast<decltype(module.encode)>(
                dlsym(handle, "OrlandaMagickEncode"));
            module.ping = reinterpret_cast<decltype(module.ping)>(dlsym(handle, "OrlandaMagickPing"));
            module.decode =
                reinterpret_cast<decltype(module.decode)>(dlsym(handle, "OrlandaMagickDecode"));
            if (module.encode && module.ping && module.decode)
                return &module;
            failure = QStringLiteral("the module \"%1\" lacks its entries").arg(candidate);
        }
        if (failure.isEmpty())
            failure = QStringLiteral("its module is missing (looked for \"%1\")")
                          .arg(candidates.join(QStringLiteral("\", \"")));
        return nullptr;
    }();
    problem = failure;
    return loaded;
}
