// Takes the icon of arbitrary bytes as a Windows program file: the resource tree walk and
// the icon list's reading of what it finds.
#include "export/icon_exception.h"
#include "export/icon_program_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        ProgramFileIcon(bytes);
    } catch (const EIconException&) {
    }
    return 0;
}
