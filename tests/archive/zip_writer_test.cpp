/*
 * Tests the ZIP writer against the ZIP format itself: raw header fields of each entry, round trips
 * through readZipArchive, the UTF-8 name flag, refusals of bad names and bad packed data, and
 * entries whose compressed bytes come from a ZipArchiveReader. Byte offsets come from the helpers
 * in zip_test_support.h, which find the end record at the archive's tail and walk the central
 * directory from there. zlib serves as a separate inflater and CRC, so a mistake shared by the
 * archive writer and reader cannot hide a writing mistake.
 */
#include "platform/archive/archive_error.h"
#include "platform/archive/zip_archive.h"
#include "tests/archive/zip_test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QRandomGenerator>

namespace {

// An even second count, because the DOS time field keeps seconds in two-second units and could not
// hold an odd one exactly; the round trips below compare times for equality.
const QDateTime kWhen(QDate(2024, 3, 15), QTime(13, 45, 58));

// The fixed seed 7 gives the same bytes on every run and for every call of one size. Random bytes
// do not shrink under deflate, which is why the header test expects them stored.
QByteArray noise(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char& c : bytes)
        c = static_cast<char>(random.bounded(256));
    return bytes;
}

// Inflates raw deflate data (negative window bits: no zlib header or trailer) into exactly size
// bytes. Any result other than a complete stream, including a size too small for the output, gives
// an empty array.
QByteArray inflateRaw(const QByteArray& deflated, qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    z_stream stream{};
    inflateInit2(&stream, -MAX_WBITS);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.constData()));
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

// Standard CRC-32 started from zero, the value ZIP headers hold for the uncompressed data.
std::uint32_t crcOf(const QByteArray& data)
{
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(data.size())));
}

} // namespace

// Every header field the project files fix, checked byte by byte: order of entries, the
// stored-or-deflated choice, CRC, sizes, time, version, flags, attributes, no extras.
TEST(ZipWriter, WritesExactHeaderFields)
{
    // 29 bytes repeated 40 times gives 1160 bytes of text that deflate shrinks well, so the writer
    // is expected to pick method 8.
    const QByteArray text = QByteArray("polyinterface.fmode=rndpoly\r\n").repeated(40);
    const QByteArray random = noise(300);
    const std::vector<ZipEntry> entries = {
        {"b.2d", text, kWhen}, {"zc.bmp", {}, kWhen}, {"a.bmp", random, kWhen}};
    const QByteArray zip = writeZipArchive(entries);

    // DOS time packs hours, minutes and halved seconds: 13<<11 | 45<<5 | 29 = 28093. The date
    // packs years since 1980, month and day: 44<<9 | 3<<5 | 15 = 22639.
    const std::uint32_t dosTime = (13u << 11) | (45u << 5) | (58u / 2);
    const std::uint32_t dosDate = ((2024u - 1980) << 9) | (3u << 5) | 15u;
    struct Expected {
        const char* name;
        QByteArray data;
        int method;
    };
    // Listed in sorted name order, the order the central directory must have; method 0 is stored,
    // 8 deflated.
    const Expected expected[] = {{"a.bmp", random, 0}, {"b.2d", text, 8}, {"zc.bmp", {}, 0}};

    // The end record sits 22 bytes before the end only when there is no archive comment, so its
    // signature is asserted first. Offset 10 is the total entry count and offset 20 the comment
    // length.
    ASSERT_EQ(readLe(zip, endRecordOffset(zip), 4), 0x06054b50u);
    EXPECT_EQ(readLe(zip, endRecordOffset(zip) + 10, 2), 3u);
    EXPECT_EQ(readLe(zip, endRecordOffset(zip) + 20, 2), 0u) << "archive comment";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        // The two offsets are found separately: the central record by stepping over earlier
        // records' name, extra and comment lengths, and the local header through the offset stored
        // in the central record.
        const qsizetype central = centralRecordOffset(zip, i);
        const qsizetype local = localHeaderOffset(zip, i);
        const QByteArray name = expected[i].name;
        ASSERT_EQ(readLe(zip, central, 4), 0x02014b50u);
        EXPECT_EQ(readLe(zip, central + 4, 2), 20u) << "version made by";
        EXPECT_EQ(readLe(zip, central + 6, 2), 20u) << "version needed";
        EXPECT_EQ(readLe(zip, central + 8, 2), 0u) << "flags";
        EXPECT_EQ(readLe(zip, central + 10, 2), std::uint32_t(expected[i].method));
        EXPECT_EQ(readLe(zip, central + 12, 2), dosTime);
        EXPECT_EQ(readLe(zip, central + 14, 2), dosDate);
        // CRC and uncompressed size describe the original data, whichever method was used.
        EXPECT_EQ(readLe(zip, central + 16, 4), crcOf(expected[i].data));
        EXPECT_EQ(readLe(zip, central + 24, 4), std::uint32_t(expected[i].data.size()));
        EXPECT_EQ(readLe(zip, central + 30, 2), 0u) << "extra field";
        EXPECT_EQ(readLe(zip, central + 32, 2), 0u) << "comment";
        EXPECT_EQ(readLe(zip, central + 36, 2), 0u) << "internal attributes";
        EXPECT_EQ(readLe(zip, central + 38, 4), 0x20u) << "external attributes";
        EXPECT_EQ(zip.mid(central + 46, name.size()), name);

        ASSERT_EQ(readLe(zip, local, 4), 0x04034b50u);
        EXPECT_EQ(readLe(zip, local + 4, 2), 20u);
        EXPECT_EQ(readLe(zip, local + 6, 2), 0u);
        EXPECT_EQ(readLe(zip, local + 8, 2), std::uint32_t(expected[i].method));
        EXPECT_EQ(readLe(zip, local + 10, 2), dosTime);
        EXPECT_EQ(readLe(zip, local + 12, 2), dosDate);
        EXPECT_EQ(readLe(zip, local + 14, 4), crcOf(expected[i].data));
        EXPECT_EQ(readLe(zip, local + 22, 4), std::uint32_t(expected[i].data.size()));
        EXPECT_EQ(readLe(zip, local + 28, 2), 0u) << "local extra field";
        // The compressed size is read from the local header and must equal the central directory's
        // copy.
        const std::uint32_t packed = readLe(zip, local + 18, 4);
        EXPECT_EQ(readLe(zip, central + 20, 4), packed);
        // Data follows the 30-byte fixed local header and the name; the extra length was checked
        // to be zero just above.
        const QByteArray payload = zip.mid(local + 30 + name.size(), packed);
        if (expected[i].method == 8) {
            // Deflate must actually shrink the text, and zlib must inflate it back to the exact
            // bytes.
            EXPECT_LT(packed, std::uint32_t(text.size()));
            EXPECT_EQ(inflateRaw(payload, text.size()), text);
        } else {
            EXPECT_EQ(payload, expected[i].data);
        }
    }
}

TEST(ZipWriter, RoundTripsNamesDataAndTimes)
{
    // A non-ASCII name, 5000 compressible bytes with a time one hour earlier, and an empty entry;
    // each is looked up by name after reading.
    const std::vector<ZipEntry> entries = {{QString::fromUtf8("Ébauche d.bmp"), noise(1000), kWhen},
                                           {"b.2d", QByteArray(5000, 'x'), kWhen.addSecs(-3600)},
                                           {"empty", {}, kWhen}};
    const ZipReadResult back = readZipArchive(writeZipArchive(entries));
    EXPECT_TRUE(back.warnings.isEmpty()) << back.warnings.join('\n').toStdString();
    ASSERT_EQ(back.entries.size(), entries.size());
    for (const ZipEntry& entry : entries) {
        SCOPED_TRACE(entry.name.toStdString());
        const ZipEntry* read = back.find(entry.name);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->data, entry.data);
        // Exact equality relies on even seconds; 13:45:58 minus an hour is 12:45:58, still even.
        EXPECT_EQ(read->modified, entry.modified);
    }
}

TEST(ZipWriter, MarksOnlyNonAsciiNamesAsUtf8)
{
    const QByteArray zip =
        writeZipArchive({{"plain", "x", kWhen}, {QString::fromUtf8("Ωmega"), "y", kWhen}});
    // Flags are 0 for the ASCII name and 0x800, the ZIP bit for UTF-8 names, for the other. Ωmega
    // sorts after plain in both byte and character order, so it is record 1.
    EXPECT_EQ(readLe(zip, centralRecordOffset(zip, 0) + 8, 2), 0u);
    EXPECT_EQ(readLe(zip, centralRecordOffset(zip, 1) + 8, 2), 0x800u);
}

TEST(ZipWriter, RefusesDuplicateAndEmptyNames)
{
    // A repeated name and an empty name each throw ZipError instead of giving an archive.
    EXPECT_THROW(writeZipArchive({{"a.bmp", "1", kWhen}, {"a.bmp", "2", kWhen}}), ZipError);
    EXPECT_THROW(writeZipArchive({{"", "1", kWhen}}), ZipError);
}

TEST(ZipWriter, EmptyArchiveIsReadable)
{
    // An archive with no entries must still read back cleanly: no entries and no warnings.
    const ZipReadResult back = readZipArchive(writeZipArchive({}));
    EXPECT_TRUE(back.entries.empty());
    EXPECT_TRUE(back.warnings.isEmpty());
}

// Entries taken over from another archive keep their compressed bytes; entries of equal
// content are compressed once; the result reads back whole either way.
TEST(ZipWriter, WritesPackedEntriesAsReadAndEqualContentsOnce)
{
    // 25 bytes repeated 200 times gives 5000 bytes of text.
    const QByteArray text = QByteArray("layername=Picture Layer\r\n").repeated(200);
    const QByteArray random = noise(700);
    // first holds t deflated and r stored. source gives each entry as a ZipPackedData carrying its
    // archive, offset, length, method and CRC.
    const QByteArray first = writeZipArchive({{"t", text, kWhen}, {"r", random, kWhen}});
    const ZipArchiveReader source(first);
    ASSERT_EQ(source.count(), 2u);

    std::vector<ZipPackedEntry> packed;
    for (size_t i = 0; i < source.count(); ++i)
        packed.push_back({"kept " + source.name(i), source.packed(i), kWhen.addSecs(60)});
    const QByteArray second = writeZipArchive(
        {{"same 1", text, kWhen}, {"same 2", text, kWhen}, {"other", random, kWhen}}, packed);

    const ZipReadResult back = readZipArchive(second);
    EXPECT_TRUE(back.warnings.isEmpty()) << back.warnings.join('\n').toStdString();
    const std::pair<const char*, QByteArray> expected[] = {{"kept t", text},
                                                           {"kept r", random},
                                                           {"same 1", text},
                                                           {"same 2", text},
                                                           {"other", random}};
    ASSERT_EQ(back.entries.size(), std::size(expected));
    for (const auto& [name, data] : expected) {
        SCOPED_TRACE(name);
        const ZipEntry* read = back.find(name);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->data, data);
    }
    // The packed entry's own time wins over the time stored in first.
    EXPECT_EQ(back.find("kept t")->modified, kWhen.addSecs(60));

    // Names sort as: kept r, kept t, other, same 1, same 2.
    const ZipArchiveReader again(second);
    // The compressed bytes of an entry as they sit in its archive.
    auto payload = [](const ZipPackedData& p) { return p.archive.mid(p.offset, p.length); };
    // Index 1 is kept t in second and t in source, so equal bytes show the packed data was copied
    // as read and not compressed again.
    EXPECT_EQ(payload(again.packed(1)), payload(source.packed(1))) << "taken over as read";
    EXPECT_TRUE(again.packed(1).deflated);
    EXPECT_FALSE(again.packed(0).deflated) << "stored stays stored";
    // same 1 and same 2 share one compressed payload, and their CRC equals kept t's because all
    // three hold the same text.
    EXPECT_EQ(payload(again.packed(3)), payload(again.packed(4)));
    EXPECT_EQ(again.packed(3).crc, again.packed(1).crc);
}

TEST(ZipWriter, RefusesPackedDataOutsideItsArchive)
{
    const QByteArray first = writeZipArchive({{"t", QByteArray(100, 't'), kWhen}});
    ZipPackedData beyond = ZipArchiveReader(first).packed(0);
    // The data starts after its local header, so a length equal to the whole archive runs past the
    // end.
    beyond.length = first.size();
    EXPECT_THROW(writeZipArchive({}, {{"t", beyond, kWhen}}), ZipError);
    beyond.length = 1;
    // A negative offset is refused even with a length of one.
    beyond.offset = -1;
    EXPECT_THROW(writeZipArchive({}, {{"t", beyond, kWhen}}), ZipError);
}
