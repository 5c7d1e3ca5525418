// The settings file reader on arbitrary bytes: an error or a value, never a crash.
#include "platform/system/error_hook.h"
#include "shell/settings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Settings settings;
    try {
        ParseSettings(bytes, settings);
        // What was read is written back as 24 lines.
        if (FormatSettings(settings).count('\n') != SettingsLineCount)
            __builtin_trap();
    } catch (const UserError&) {
    }
    return 0;
}
