#include "platform/imaging/magick_module.h"

#include "platform/base/program_module.h"

const MagickModule* LoadMagickModule(QString& problem)
{
    static QString failure;
    static const MagickModule* loaded = []() -> const MagickModule* {
        static MagickModule module;
        const bool found = OpenProgramModule(
            ORLANDA_MAGICK_FROM_BIN, ORLANDA_MAGICK_BUILT,
            [](void* handle) {
                module.encode = reinterpret_cast<decltype(module.encode)>(
                    dlsym(handle, "OrlandaMagickEncode"));
                module.ping =
                    reinterpret_cast<decltype(module.ping)>(dlsym(handle, "OrlandaMagickPing"));
                module.decode = reinterpret_cast<decltype(module.decode)>(
                    dlsym(handle, "OrlandaMagickDecode"));
                return module.encode && module.ping && module.decode;
            },
            failure);
        return found ? &module : nullptr;
    }();
    problem = failure;
    return loaded;
}
