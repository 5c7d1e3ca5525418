/*
 * Finds the icon a program file shows. It reads the file's icon groups in order and sorts each
 * group's images, largest area first and deepest first at equal areas. It then returns the first
 * image that the icon list loads and that holds at least one item. Images the list rejects are
 * skipped, and a file where no group yields one raises EIconException.
 */
#include "export/icon_program_file.h"

#include "export/icon_exception.h"
#include "export/icon_file_io.h"
#include "export/icon_list.h"
#include "platform/imaging/program_icons.h"

#include <algorithm>

namespace {

// A stored side of 0 means 256, as in icon directory entries, so width 0 and height 0 give an area
// of 65536.
int side(int stored)
{
    return stored == 0 ? 256 : stored;
}

} // namespace

QImage ProgramFileIcon(const QByteArray& file)
{
    for (ProgramIconGroup& group : ReadProgramIconGroups(file)) {
        // stable_sort keeps file order among images of equal area and bit count.
        std::stable_sort(group.images.begin(), group.images.end(),
                         [](const ProgramIconImage& a, const ProgramIconImage& b) {
                             const int areaA = side(a.width) * side(a.height);
                             const int areaB = side(b.width) * side(b.height);
                             return areaA != areaB ? areaA > areaB : a.bitCount > b.bitCount;
                         });
        for (const ProgramIconImage& image : group.images) {
            TIconCursorList list;
            try {
                list.LoadFromBuffer(image.icoFile);
            } catch (const EIconException&) {
                continue; // an image the list cannot read: the next smaller one may do
            }
            if (list.Count() > 0)
                return list.Items(0).ToImage();
        }
    }
    throw EIconException(QStringLiteral("No icon found in this file."));
}

QImage ReadProgramFileIcon(const QString& fileName)
{
    return ProgramFileIcon(ReadIconFile(fileName, ProgramFileMaxSize));
}
