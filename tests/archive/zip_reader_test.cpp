/*
 * These tests check the zip reader against archives broken on purpose. The helpers write a clean
 * two-entry archive and patch fields of one entry through offset helpers, or build stored entries
 * by hand for layouts the writer never makes. Damage confined to one entry must drop only that
 * entry, with a single warning naming it, while the other entry is still read. Damage to the
 * archive as a whole, or a limit that is exceeded, must throw ZipError. The per-entry reader is
 * also shown to list and read chosen entries on their own.
 */
#include "platform/archive/archive_error.h"
#include "platform/archive/zip_archive.h"
#include "tests/archive/zip_test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

namespace {

// A fixed time makes the modification time read back comparable exactly.
const QDateTime kWhen(QDate(2023, 6, 1), QTime(8, 0));
const QByteArray kTextA = QByteArray("alpha line\r\n").repeated(50);
const QByteArray kTextB = QByteArray("beta line\r\n").repeated(50);

// Two deflated entries, "a.txt" first; the cases below damage the second.
QByteArray twoEntries()
{
    return writeZipArchive({{"a.txt", kTextA, kWhen}, {"b.txt", kTextB, kWhen}});
}

// Writes the same value into one field of the entry's local header and of its central record, so
// the two copies agree. The offsets differ between the records; for example, the CRC sits at 14 in
// the local header and at 16 in the central record.
void patchBoth(QByteArray& zip, int entry, int localField, int centralField, int width,
               std::uint32_t value)
{
    writeLe(zip, localHeaderOffset(zip, entry) + localField, width, value);
    writeLe(zip, centralRecordOffset(zip, entry) + centralField, width, value);
}

// zlib's crc32 seeded with 0 gives the zip CRC of the whole buffer.
std::uint32_t crcOf(const QByteArray& data)
{
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(data.size())));
}

// A stored entry built by hand, for layouts our writer never makes.
QByteArray localHeader(const QByteArray& name, const QByteArray& data)
{
    // This is the 30-byte local header: signature, version 20, CRC at 14, compressed and
    // uncompressed size at 18 and 22, and name length at 26. Method, flags and time stay zero, so
    // the entry is stored without compression.
    QByteArray h(30, '\0');
    writeLe(h, 0, 4, 0x04034b50);
    writeLe(h, 4, 2, 20);
    writeLe(h, 14, 4, crcOf(data));
    writeLe(h, 18, 4, std::uint32_t(data.size()));
    writeLe(h, 22, 4, std::uint32_t(data.size()));
    writeLe(h, 26, 2, std::uint32_t(name.size()));
    return h + name;
}

QByteArray centralRecord(const QByteArray& name, const QByteArray& data, std::uint32_t offset)
{
    // The 46-byte central record holds the same fields two bytes later (CRC at 16, sizes at 20 and
    // 24, name length at 28), plus the offset of the local header at 42.
    QByteArray c(46, '\0');
    writeLe(c, 0, 4, 0x02014b50);
    writeLe(c, 4, 2, 20);
    writeLe(c, 6, 2, 20);
    writeLe(c, 16, 4, crcOf(data));
    writeLe(c, 20, 4, std::uint32_t(data.size()));
    writeLe(c, 24, 4, std::uint32_t(data.size()));
    writeLe(c, 28, 2, std::uint32_t(name.size()));
    writeLe(c, 42, 4, offset);
    return c + name;
}

QByteArray endRecord(int count, qsizetype directorySize, qsizetype directoryOffset)
{
    // The 22-byte end record gives the entry count twice, once for this disk and once in total,
    // followed by the directory's size and offset.
    QByteArray e(22, '\0');
    writeLe(e, 0, 4, 0x06054b50);
    writeLe(e, 8, 2, std::uint32_t(count));
    writeLe(e, 10, 2, std::uint32_t(count));
    writeLe(e, 12, 4, std::uint32_t(directorySize));
    writeLe(e, 16, 4, std::uint32_t(directoryOffset));
    return e;
}

// Entry "b" lies inside the stored data of entry "a", as in overlapping zip bombs.
QByteArray overlappingEntries()
{
    // "a" has a 30-byte header plus a one-byte name, so its data begins at 31, and that data is
    // "b"'s own header. The directory therefore points "b" at 31, inside "a".
    const QByteArray inner = localHeader("b", "BBBB") + "BBBB";
    const QByteArray outer = localHeader("a", inner) + inner;
    const QByteArray directory = centralRecord("a", inner, 0) + centralRecord("b", "BBBB", 31);
    return outer + directory + endRecord(2, directory.size(), outer.size());
}

} // namespace

struct SkippedCase {
    const char* what;
    std::function<void(QByteArray&)> damage;
    const char* warning;
};

// A damaged entry is left out with a warning; the undamaged one is still read.
TEST(ZipReader, SkipsDamagedEntriesAndReadsTheRest)
{
    // Each pair of offsets names the same field in both records: 14/16 is the CRC, 8/10 the
    // method, 6/8 the flags (bit 0 marks encryption), and 22/24 the uncompressed size.
    const SkippedCase cases[] = {
        {"CRC mismatch", [](QByteArray& z) { patchBoth(z, 1, 14, 16, 4, 0x12345678); }, "CRC"},
        {"corrupt deflate data",
         [](QByteArray& z) {
             // Thirty header bytes plus the five-byte name "b.txt" reach the start of the deflated
             // data. Eight 0xFF bytes there spoil the stream.
             const qsizetype data = localHeaderOffset(z, 1) + 30 + 5;
             for (int i = 0; i < 8; ++i)
                 z[data + i] = char(0xFF);
         },
         "b.txt"},
        {"unknown method", [](QByteArray& z) { patchBoth(z, 1, 8, 10, 2, 12); }, "method 12"},
        {"encrypted", [](QByteArray& z) { patchBoth(z, 1, 6, 8, 2, 1); }, "encrypted"},
        {"stream longer than declared",
         [](QByteArray& z) { patchBoth(z, 1, 22, 24, 4, std::uint32_t(kTextB.size() / 2)); },
         "CRC"},
        {"stream shorter than declared",
         [](QByteArray& z) { patchBoth(z, 1, 22, 24, 4, std::uint32_t(kTextB.size() * 2)); },
         "shorter"},
        // Nothing is allocated for what a few bytes of deflate could never hold.
        {"declares far more than its data can hold",
         [](QByteArray& z) { patchBoth(z, 1, 22, 24, 4, 400u << 20); }, "shorter"},
        {"local header name differs", [](QByteArray& z) { z[localHeaderOffset(z, 1) + 30] = 'x'; },
         "does not match"},
        {"local header signature broken", [](QByteArray& z) { z[localHeaderOffset(z, 1)] = 'X'; },
         "local header"},
    };
    for (const SkippedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh archive, so cases cannot affect one another.
        QByteArray zip = twoEntries();
        c.damage(zip);
        const ZipReadResult result = readZipArchive(zip);
        ASSERT_EQ(result.entries.size(), 1u);
        EXPECT_EQ(result.entries[0].name, "a.txt");
        EXPECT_EQ(result.entries[0].data, kTextA);
        ASSERT_EQ(result.warnings.size(), 1);
        EXPECT_TRUE(result.warnings[0].contains("b.txt")) << result.warnings[0].toStdString();
        EXPECT_TRUE(result.warnings[0].contains(c.warning)) << result.warnings[0].toStdString();
    }
}

// One entry can be read without the others; a damaged one gives
// its warning and nothing else.
TEST(ZipReader, ReadsChosenEntriesOneAtATime)
{
    QByteArray zip = twoEntries();
    // Entry 0's CRC is wrong in both records. Listing names and sizes still gives no warning,
    // because the CRC is checked only when the entry is read.
    patchBoth(zip, 0, 14, 16, 4, 0x12345678);
    const ZipArchiveReader reader(zip);
    ASSERT_EQ(reader.count(), 2u);
    EXPECT_EQ(reader.name(0), "a.txt");
    EXPECT_EQ(reader.name(1), "b.txt");
    EXPECT_EQ(reader.size(1), kTextB.size());
    EXPECT_TRUE(reader.warnings().isEmpty());

    QString warning;
    const std::optional<ZipEntry> b = reader.read(1, warning);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->data, kTextB);
    EXPECT_EQ(b->modified, kWhen);
    EXPECT_TRUE(warning.isEmpty());
    // A failed read returns an empty optional and fills the warning instead of throwing.
    EXPECT_FALSE(reader.read(0, warning));
    EXPECT_TRUE(warning.contains("a.txt") && warning.contains("CRC")) << warning.toStdString();
}

// Names that would leave a folder when extracted are never entries of ours.
TEST(ZipReader, SkipsUnsafeNames)
{
    // Parent steps, an absolute path, a drive letter and a backslash each make a name unsafe. A
    // plain folder path, checked last, is kept.
    for (const char* name : {"../x", "a/../../x", "/etc/x", "C:x", "a\\b"}) {
        SCOPED_TRACE(name);
        const ZipReadResult result =
            readZipArchive(writeZipArchive({{"ok", "1", kWhen}, {name, "2", kWhen}}));
        ASSERT_EQ(result.entries.size(), 1u);
        EXPECT_EQ(result.entries[0].name, "ok");
        ASSERT_EQ(result.warnings.size(), 1);
        EXPECT_TRUE(result.warnings[0].contains("name")) << result.warnings[0].toStdString();
    }
    EXPECT_EQ(readZipArchive(writeZipArchive({{"dir/inner.txt", "1", kWhen}})).entries.size(), 1u);
}

struct RefusedCase {
    const char* what;
    std::function<QByteArray()> make;
    ZipReadLimits limits;
};

TEST(ZipReader, RefusesArchivesBeyondLimitsOrBroken)
{
    ZipReadLimits twoEntriesOnly;
    twoEntriesOnly.maxEntries = 2;
    ZipReadLimits smallTotal;
    // The budget is one byte less than both texts together, so it is exceeded only once both
    // entries are counted.
    smallTotal.maxTotalSize = kTextA.size() + kTextB.size() - 1;
    const RefusedCase cases[] = {
        {"empty input", [] { return QByteArray(); }, {}},
        {"not an archive", [] { return QByteArray("plain text, not a zip"); }, {}},
        {"truncated archive", [] { return twoEntries().left(twoEntries().size() / 2); }, {}},
        {"end record cut", [] { return twoEntries().chopped(5); }, {}},
        {"declared size beyond 512 MiB (zip bomb)",
         [] {
             QByteArray z = twoEntries();
             // This declares 600 MiB in both records. Unlike the 400 MiB case above, which only
             // drops the entry, this refuses the whole archive.
             patchBoth(z, 1, 22, 24, 4, 600u << 20);
             return z;
         },
         {}},
        {"too many entries",
         [] {
             return writeZipArchive({{"1", "", kWhen}, {"2", "", kWhen}, {"3", "", kWhen}});
         },
         twoEntriesOnly},
        {"total beyond the budget", [] { return twoEntries(); }, smallTotal},
        {"duplicate names",
         [] {
             QByteArray z = twoEntries();
             // The name starts at 30 in the local header and at 46 in the central record.
             // Overwriting the first letter of "b.txt" in both makes a second "a.txt".
             z[localHeaderOffset(z, 1) + 30] = 'a';
             z[centralRecordOffset(z, 1) + 46] = 'a';
             return z;
         },
         {}},
        {"overlapping entries", [] { return overlappingEntries(); }, {}},
        {"directory offset past the end",
         [] {
             QByteArray z = twoEntries();
             // Offset 16 of the end record holds the directory's offset; the value written lies
             // far past the archive's end.
             writeLe(z, endRecordOffset(z) + 16, 4, 0x7FFFFFF0);
             return z;
         },
         {}},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readZipArchive(c.make(), c.limits);
            ADD_FAILURE() << "accepted";
        } catch (const ZipError& e) {
            // The check asks only for a message of some length, not for a fixed text.
            EXPECT_GT(std::strlen(e.what()), 10u);
        }
    }
}

TEST(ZipReader, ReadsTheHandMadeLayoutWhenEntriesDoNotOverlap)
{
    // These are the same hand-made records as in the overlapping case, laid end to end instead.
    // "b" starts right after "a"'s 35 bytes (30 header, 1 name, 4 data), so the layout itself is
    // accepted.
    const QByteArray first = localHeader("a", "AAAA") + "AAAA";
    const QByteArray second = localHeader("b", "BBBB") + "BBBB";
    const QByteArray directory =
        centralRecord("a", "AAAA", 0) + centralRecord("b", "BBBB", std::uint32_t(first.size()));
    const ZipReadResult result = readZipArchive(
        first + second + directory + endRecord(2, directory.size(), first.size() + second.size()));
    ASSERT_EQ(result.entries.size(), 2u);
    EXPECT_EQ(result.find("b")->data, "BBBB");
}
