// The icon of a Windows program file, read from hand-built PE files of a few hundred bytes:
// the first group's largest image the icon list reads, and nothing (with the user's message)
// from files without icons, with offsets past the end or with a loop in the resource tree.
#include "export/icon_exception.h"
#include "export/icon_list.h"
#include "export/icon_program_file.h"
#include "platform/imaging/program_icons.h"
#include "tests/export/pe_builder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

constexpr quint32 RtIcon = 3, RtGroupIcon = 14;

// The image data of a one-image icon of the kind, size and colour.
QByteArray iconImage(int kind, int side, QRgb colour)
{
    TIconCursorList list;
    QImage picture(side, side, QImage::Format_ARGB32);
    picture.fill(colour);
    TIconCursorImage& image = list.Add(kind, side, side);
    image.SetColorBitmap(picture);
    image.EditMaskBitmap([](QImage& mask) { mask.fill(0); }); // every pixel opaque
    return list.SaveToBuffer().mid(22);
}

const QRgb Red = qRgb(255, 0, 0), Green = qRgba(0, 255, 0, 200), Blue = qRgb(0, 0, 255);

QByteArray oneGroup(const PeOptions& options = {})
{
    const QByteArray small = iconImage(1, 8, Red), large = iconImage(5, 12, Green);
    return PeFile(PeResourceSection({
                      {RtIcon, 1, small},
                      {RtIcon, 2, large},
                      {RtGroupIcon, 1, PeIconGroup({{8, 4, 1, 0}, {12, 32, 2, 0}})},
                  }),
                  options);
}

QByteArray twoGroups()
{
    return PeFile(PeResourceSection({
        {RtIcon, 1, iconImage(1, 8, Red)},
        {RtIcon, 2, iconImage(5, 10, Blue)},
        {RtGroupIcon, 1, PeIconGroup({{8, 4, 1, 0}})},
        {RtGroupIcon, 2, PeIconGroup({{10, 32, 2, 0}})},
    }));
}

// The largest image listed is one the icon list refuses (16 bits a pixel).
QByteArray unreadableLargest()
{
    QByteArray sixteenBit = iconImage(4, 14, Blue);
    putU16(sixteenBit, 14, 16);
    return PeFile(PeResourceSection({
        {RtIcon, 1, iconImage(1, 8, Red)},
        {RtIcon, 3, sixteenBit},
        {RtGroupIcon, 1, PeIconGroup({{14, 16, 3, 0}, {8, 4, 1, 0}})},
    }));
}

// One icon and one group: the root at 0, type directories at 32 and 56, name directories at
// 80 (icon) and 104 (group), each 24 bytes.
QByteArray singleIcon()
{
    return PeFile(PeResourceSection({
        {RtIcon, 1, iconImage(1, 8, Red)},
        {RtGroupIcon, 1, PeIconGroup({{8, 4, 1, 0}})},
    }));
}

QByteArray patched(QByteArray file, qsizetype sectionOffset, quint32 value)
{
    putU32(file, kRsrcFileOffset + sectionOffset, value);
    return file;
}

QByteArray resourceSizeTooLarge()
{
    QByteArray file = oneGroup();
    putU32(file, 0x58 + 96 + 2 * 8 + 4, 0x7FFFFFFFu); // the resource table's size
    return file;
}

QString errorOf(const QByteArray& file)
{
    try {
        ProgramFileIcon(file);
    } catch (const EIconException& error) {
        return error.message();
    }
    return QStringLiteral("(icon found)");
}

} // namespace

TEST(ProgramFileIcon, TakesTheFirstGroupsLargestImageTheIconListReads)
{
    const struct {
        const char* name;
        QByteArray file;
        int side;
        QRgb pixel;
    } cases[] = {
        {"one group", oneGroup(), 12, Green},
        {"PE32+", oneGroup({.plus = true}), 12, Green},
        {"two groups", twoGroups(), 8, Red},
        {"unreadable largest", unreadableLargest(), 8, Red},
        // A resource size far past the file is cut to what the section holds.
        {"resource size too large", resourceSizeTooLarge(), 12, Green},
        // The unpatched file the loop and past-the-end cases below start from.
        {"single icon", singleIcon(), 8, Red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(c.file.size(), 2048);
        try {
            const QImage icon = ProgramFileIcon(c.file);
            ASSERT_EQ(icon.size(), QSize(c.side, c.side));
            EXPECT_EQ(icon.pixel(c.side - 1, 0), c.pixel);
            EXPECT_EQ(icon.pixel(0, c.side - 1), c.pixel);
        } catch (const EIconException& error) {
            ADD_FAILURE() << error.message().toStdString();
        }
    }
    EXPECT_EQ(ReadProgramIconGroups(twoGroups()).size(), 2u);
}

TEST(ProgramFileIcon, FilesWithoutAReachableIconSayNoIconFound)
{
    QByteArray pastTheEnd = oneGroup();
    pastTheEnd.truncate(pastTheEnd.size() - 500); // the icon data is cut off
    QByteArray headerPastTheEnd = oneGroup();
    putU32(headerPastTheEnd, 0x3C, 0x7FFFFFF0u);
    QByteArray sectionPastTheEnd = oneGroup();
    putU32(sectionPastTheEnd, 0x44 + 20 + 224 + 20, 0xFFFFFF00u); // raw data offset
    QByteArray hugeCount = singleIcon();
    putU16(hugeCount, kRsrcFileOffset + 32 + 14, 0xFFFF); // icon ids past the section

    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"no resources", PeFile({}, {.withResources = false})},
        {"not a program", QByteArray("MZ just text, no headers")},
        {"empty", QByteArray()},
        {"icon data past the end", pastTheEnd},
        {"PE header past the end", headerPastTheEnd},
        {"section past the end", sectionPastTheEnd},
        {"entry count past the section", hugeCount},
        {"data entry address past the end", patched(singleIcon(), 128, 0xFFFFFFF0u)},
        // The group type's directory is the root again.
        {"group type loops to the root", patched(singleIcon(), 28, 0x80000000u)},
        // The group's language entry leads back to the root instead of to data.
        {"language loops to the root", patched(singleIcon(), 124, 0x80000000u)},
        {"group without icons", PeFile(PeResourceSection({{RtGroupIcon, 1, PeIconGroup({{8, 4, 9, 0}})}}))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.file), "No icon found in this file.") << c.name;

    // The fuzzer's seeds are these files; ORLANDA_WRITE_SEEDS names the folder to write.
    const QString seeds = qEnvironmentVariable("ORLANDA_WRITE_SEEDS");
    if (!seeds.isEmpty()) {
        const std::pair<const char*, QByteArray> files[] = {
            {"one-group.exe", oneGroup()},     {"pe32plus.exe", oneGroup({.plus = true})},
            {"two-groups.exe", twoGroups()},   {"unreadable-largest.exe", unreadableLargest()},
            {"loop.exe", cases[8].file},       {"past-end.exe", cases[7].file},
            {"no-resources.exe", cases[0].file},
        };
        QDir().mkpath(seeds);
        for (const auto& [name, bytes] : files) {
            QFile out(QDir(seeds).filePath(name));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
    }
}
