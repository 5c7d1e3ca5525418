// Saves that never lose the old file, and reads that take only regular files, bounded.
#include "platform/system/atomic_file.h"
#include "platform/system/atomic_save.h"
#include "platform/system/error_hook.h"
#include "platform/system/file_names.h"
#include "platform/system/quoted_value.h"
#include "platform/system/regular_file.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns a marker rather than empty bytes when the file cannot be opened, so a missing file never
// equals an expected empty content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// ASSERT_TRUE in a void helper returns from the helper only, not from the calling test.
void writePlain(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Bytes that are not a short repeat: i*7 wraps round the byte range, and i/251 shifts the cycle
// every 251 bytes; byte 251, for example, is 1757 + 1 = 1758, which is 222 as a byte.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

// Pixels that vary on every row and column, so the encoded picture is not tiny; the writer table
// counts on at least 1000 bytes.
QImage noisyPicture()
{
    QImage picture(96, 96, QImage::Format_ARGB32);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            picture.setPixel(x, y, qRgba(x * 31 ^ y * 7, x * y, y * 13 ^ x, 255 - x));
    return picture;
}

// Every way a save reaches the helper: whole bytes, a writer streaming into the device (as
// pictures are saved), and the throwing form the settings use.
struct Writer {
    const char* name;
    rlim_t leastBytes;                                // the content is at least this long
    std::function<QString(const QString& path)> save; // the failure's reason, empty on success
};

// Each save reports its failure as text, empty on success, so the full-disk test checks all four
// forms the same way.
const Writer kWriters[] = {
    {"small bytes", 100,
     [](const QString& path) {
         const auto failure = ReplaceFileAtomically(path, pattern(100));
         return failure ? failure->reason : QString();
     }},
    {"bytes beyond the device's buffer", 200000,
     [](const QString& path) {
         const auto failure = ReplaceFileAtomically(path, pattern(200000));
         return failure ? failure->reason : QString();
     }},
    {"picture writer", 1000,
     [](const QString& path) {
         // When the picture cannot be written, the writer's own error text becomes the failure
         // reason.
         const auto failure = ReplaceFileAtomically(path, [](QIODevice& device) {
             QImageWriter writer(&device, "png");
             return writer.write(noisyPicture()) ? QString() : writer.errorString();
         });
         return failure ? failure->reason : QString();
     }},
    {"settings", 3000,
     [](const QString& path) {
         // The throwing form reports through UserError, whose message is turned back into text
         // here.
         try {
             WriteFileAtomically(path, pattern(3000));
         } catch (const UserError& error) {
             return QString::fromUtf8(error.what());
         }
         return QString();
     }},
};

} // namespace

TEST(AtomicFile, FullDiskLeavesTheOldFileAndGivesTheSystemsReason)
{
    // 5000 bytes, more than the small limits allow, so a truncated or overwritten file would show
    // in the byte comparison.
    const QByteArray old = pattern(5000);
    // The system's text for EFBIG, the error a write past the file size limit gets.
    const QString reason = qt_error_string(EFBIG);
    // Nothing fits, a first part fits, nearly everything fits.
    for (const rlim_t limit : {rlim_t(0), rlim_t(64), rlim_t(150000)}) {
        for (const Writer& writer : kWriters) {
            // A limit at or above the content's least size might let the save succeed, so only
            // limits that must fail are tried: 150000 runs only with the 200000-byte case.
            if (limit >= writer.leastBytes)
                continue;
            SCOPED_TRACE(std::string(writer.name) + ", room for " + std::to_string(limit));
            QTemporaryDir dir;
            const QString path = dir.filePath("target.bin");
            writePlain(path, old);
            QString failure;
            {
                // The limit is lifted as soon as the save returns, so the checks below read and
                // list the folder without it.
                ScopedFileSizeLimit full(limit);
                failure = writer.save(path);
            }
            EXPECT_TRUE(failure.contains(reason)) << failure.toStdString();
            EXPECT_EQ(readAll(path), old) << "the old file stays byte for byte";
            // Hidden files are included so that a leftover temporary file is found whatever its
            // name.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{"target.bin"})
                << "no temporary file is left";
        }
    }
}

TEST(AtomicFile, ReplacesOnlyRegularFilesAndFollowsLinks)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    // A named pipe; opening it for writing would wait for a reader.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString& path : {fifo, folder}) {
        SCOPED_TRACE(path.toStdString());
        const auto failure = ReplaceFileAtomically(path, QByteArray("x"));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->reason, "It is not a regular file.");
    }
    EXPECT_FALSE(QFileInfo(fifo).isFile()) << "the pipe is still a pipe";
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // No regular file, temporary or otherwise, is left after the two refusals.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});

    const QString real = dir.filePath("real.txt");
    const QString link = dir.filePath("link.txt");
    writePlain(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    // An empty result means success: the write goes into the file the link points to, and the link
    // stays a link.
    EXPECT_FALSE(ReplaceFileAtomically(link, QByteArray("new")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(real), "new");
}

TEST(RegularFile, ReadsOnlyRegularFilesUpToTheLimit)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString small = dir.filePath("small");
    writePlain(small, pattern(300));
    using Kind = FileReadFailure::Kind;
    struct Case {
        QString path;
        qint64 limit;
        std::optional<Kind> failure;
        QString reason;
    };
    // 299 is one byte short of the file, so the exact size passes and one byte less fails as too
    // large.
    const Case cases[] = {
        {small, 300, std::nullopt, {}},
        {small, 299, Kind::TooLarge, "It is larger than the 299 bytes accepted."},
        {fifo, 1000, Kind::NotRegular, "It is not a regular file."},        // would block
        {"/dev/zero", 1000, Kind::NotRegular, "It is not a regular file."}, // would never end
        {dir.path(), 1000, Kind::NotRegular, "It is not a regular file."},
        {dir.filePath("missing"), 1000, Kind::Open, qt_error_string(ENOENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const FileReadResult read = ReadRegularFile(c.path, c.limit);
        ASSERT_EQ(read.failure.has_value(), c.failure.has_value());
        // A failed read carries no bytes; a successful one carries the whole file.
        if (c.failure) {
            EXPECT_EQ(read.failure->kind, *c.failure);
            EXPECT_EQ(read.failure->reason, c.reason);
            EXPECT_TRUE(read.bytes.isEmpty());
        } else {
            EXPECT_EQ(read.bytes, pattern(300));
        }
    }
}

TEST(QuotedValue, QuotesAtMostFortyCharacters)
{
    const QString forty(40, QLatin1Char('7'));
    // 39 letters plus one four-byte UTF-8 character, which QString holds as two UTF-16 units, 41
    // in all; cutting at 40 would split it, so the expected text keeps 39.
    const QString surrogates =
        QString(39, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        QString value;
        QString quoted;
    };
    // Up to forty characters pass unchanged; longer text keeps forty and ends with the ellipsis
    // U+2026. 100 << 20 is 104857600 characters, checking that a huge value is cut the same way.
    const Case cases[] = {
        {"", ""},
        {forty, forty},
        {forty + "8", forty + QChar(0x2026)},
        {QString(100 << 20, QLatin1Char('9')), QString(40, QLatin1Char('9')) + QChar(0x2026)},
        {surrogates, QString(39, QLatin1Char('a')) + QChar(0x2026)}, // no half a character
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuotedValue(c.value), c.quoted);
}

TEST(FileNames, EveryNativeNameComesBackByteForByte)
{
    const QByteArray names[] = {
        "plain.ico",
        "caf\xc3\xa9.ico", // UTF-8
        "caf\xe9.ico",     // Latin-1
        "a\xe9"
        "b\xc3\xa9"
        "c",                      // both
        "cut \xc3",               // a sequence cut short
        "overlong \xc0\xaf",      // no overlong forms
        "surrogate \xed\xa0\x80", // no encoded surrogates
        "smile \xf0\x9f\x98\x80", // beyond the basic plane
        "\xff\xfe",
    };
    // Each name must come back as the very same bytes after the trip to text and back.
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toHex().toStdString());
        const QString text = FileNameFromNative(name);
        EXPECT_EQ(NativeFileName(text), name);
        // Only names that are valid UTF-8, those that fromUtf8 and toUtf8 return unchanged, must
        // also read as plain UTF-8 text.
        if (QString::fromUtf8(name).toUtf8() == name) {
            EXPECT_EQ(text, QString::fromUtf8(name)) << "valid UTF-8 reads as text";
        }
    }
}

TEST(FileNames, FilesWhoseNamesAreNotUtf8AreSavedAndRead)
{
    QTemporaryDir dir;
    // The name's last byte is not valid UTF-8, yet the helpers must still write and read the file
    // under it.
    const QString name = dir.path() + "/" + FileNameFromNative("caf\xe9.bin");
    EXPECT_FALSE(ReplaceFileAtomically(name, QByteArray("first")));
    EXPECT_FALSE(ReplaceFileAtomically(name, QByteArray("second")));
    EXPECT_EQ(ReadRegularFile(name, 100).bytes, "second");
    // The file carries exactly those bytes as its name.
    const QByteArray native = QFile::encodeName(dir.path()) + "/caf\xe9.bin";
    struct stat status {};
    EXPECT_EQ(::stat(native.constData(), &status), 0);
    // Nothing else is left: Qt itself does not list a name that is not UTF-8.
    QStringList others;
    // The raw listing sees the name that QDir would skip.
    if (DIR* folder = ::opendir(QFile::encodeName(dir.path()).constData())) {
        while (const dirent* entry = ::readdir(folder))
            others << QString::fromLatin1(entry->d_name);
        ::closedir(folder);
    }
    others.sort();
    // Latin-1 maps each byte to one character, so the expected entry matches the raw name exactly.
    EXPECT_EQ(others, (QStringList{".", "..", QString::fromLatin1("caf\xe9.bin")}));
    ::unlink(native.constData()); // Qt could not remove it with the folder
}
