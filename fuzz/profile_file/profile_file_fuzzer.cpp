// The shape editor's profile file reader on arbitrary bytes: a refusal or a profile of
// points within the limits that reads back the same once written, never a crash.
#include "platform/scene3d/shape_profile.h"

#include <cstddef>
#include <cstdint>

using namespace orlanda::scene3d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const ProfileFileContent content = ParseProfileFile(bytes);
        if (content.lines.size() > kMaxProfileFilePoints)
            __builtin_trap();
        for (const QString& line : content.lines) {
            if (!ParseProfileLine(line))
                __builtin_trap();
        }
        if (ParseProfileFile(FormatProfileFile(content.lines)).lines != content.lines)
            __builtin_trap();
        (void)SkippedLinesMessage(content.badLines);
    } catch (const ProfileFileError&) {
    }
    return 0;
}
