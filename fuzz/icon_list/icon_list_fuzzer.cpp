// Fuzzes the icon and cursor reader (ParseBuffer through LoadFromBuffer). Whatever loads must
// also draw, write, and read back whole.
#include "export/icon_exception.h"
#include "export/icon_list.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TIconCursorList list;
    try {
        list.LoadFromBuffer(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EIconException&) {
        // Damaged files are expected; the images that did load are still checked.
    }
    if (list.Count() == 0)
        return 0;
    for (int i = 0; i < list.Count(); ++i)
        list.Items(i).ToImage();
    TIconCursorList reread;
    try {
        reread.LoadFromBuffer(list.SaveToBuffer());
    } catch (const EIconException&) {
        std::abort(); // a file we wrote must read back
    }
    if (reread.Count() != list.Count())
        std::abort();
    return 0;
}
