/*
 * Loads the GraphicsMagick module once per process and hands every caller the same result. The
 * static initialiser resolves the four entries and counts the module as found only if all of them
 * are present. It then sets the resource limits before any other entry can run. On failure it
 * leaves nullptr, with the reason in failure, which is copied to problem on each call.
 */
#include "platform/imaging/magick_module.h"

#include "platform/base/program_module.h"
#include "platform/imaging/picture_reader.h"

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
                module.setLimits = reinterpret_cast<decltype(module.setLimits)>(
                    dlsym(handle, "OrlandaMagickSetLimits"));
                return module.encode && module.ping && module.decode && module.setLimits;
            },
            failure);
        if (!found)
            return nullptr;
        const PictureBounds widest;
        // 8 bytes a pixel at 16 bits a sample, twice over for a coder's working copy.
        module.setLimits(widest.maxSide, widest.maxPixels, widest.maxPixels * 8 * 2);
        return &module;
    }();
    problem = failure;
    return loaded;
}
