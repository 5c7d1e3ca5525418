// The export's remembered size-set choice on arbitrary bytes: always a choice the dialog can
// show, never a crash.
#include "export/export_size_set.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const SizeSetChoice choice = ParseSizeSetChoice(bytes);
    for (int side : choice.sizes) {
        if (!SizeSetSizes().contains(side))
            __builtin_trap();
    }
    // What was read is read back the same.
    if (!(ParseSizeSetChoice(FormatSizeSetChoice(choice)) == choice))
        __builtin_trap();
    return 0;
}
