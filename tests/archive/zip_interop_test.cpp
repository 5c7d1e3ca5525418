// Outside tools read what we write, and we read what they write.
#include "platform/archive/zip_archive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Python's zipfile module serves as the outside reader and writer. The tests skip when this
// interpreter is absent.
const char* kPython = "/usr/bin/python3";

// Runs a tool in workDir with stdout and stderr merged into one stream. It returns true only if
// the tool finished within a minute, exited normally and returned 0. When asked for, output holds
// everything the tool printed, for failure messages.
bool runTool(const QString& program, const QStringList& args, const QString& workDir,
             QByteArray* output = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForFinished(60000))
        return false;
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // On failure, this ASSERT returns from the helper only; the calling test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file gives empty bytes instead of an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The repetitive text compresses well, so the writer is expected to deflate it.
const QByteArray kText = QByteArray("OBJECT layer\r\nvisible=y\r\nEND_OBJ\r\n").repeated(30);

// A linear congruential generator with a fixed seed gives the same 2000 bytes on every call, so
// two calls compare equal. Taking the top byte of each state leaves deflate nothing to shrink.
QByteArray incompressible()
{
    QByteArray bytes(2000, Qt::Uninitialized);
    quint32 state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

} // namespace

TEST(ZipInterop, PythonZipfileListsAndTestsOurArchive)
{
    if (!QFile::exists(kPython))
        GTEST_SKIP() << "Debian's python3 is not installed";
    QTemporaryDir dir;
    const QByteArray zip =
        writeZipArchive({{"b.2d", kText, QDateTime::currentDateTime()},
                         {"a.bmp", incompressible(), QDateTime::currentDateTime()},
                         {"Lc.bmp", {}, QDateTime::currentDateTime()}});
    writeFile(dir.filePath("ours.zip"), zip);
    // The script fails with an assertion if testzip finds a damaged entry. Otherwise it prints the
    // name, method, size and external attributes of each entry.
    const QString script = QStringLiteral("import zipfile,sys\n"
                                          "z=zipfile.ZipFile('ours.zip')\n"
                                          "assert z.testzip() is None\n"
                                          "for i in z.infolist(): print(i.filename, "
                                          "i.compress_type, i.file_size, i.external_attr)\n");
    QByteArray output;
    ASSERT_TRUE(runTool(kPython, {"-c", script}, dir.path(), &output)) << output.toStdString();
    // Lines follow the archive's order, sorted by byte value ('L' before 'a' before 'b'), not the
    // order given above. The incompressible and empty entries are stored (method 0), the text is
    // deflated (method 8), and every entry carries external attributes 32.
    EXPECT_EQ(output, QByteArray("Lc.bmp 0 0 32\na.bmp 0 2000 32\nb.2d 8 ") +
                          QByteArray::number(kText.size()) + " 32\n");
}

TEST(ZipInterop, ReadsArchivesOfPythonZipfile)
{
    if (!QFile::exists(kPython))
        GTEST_SKIP() << "Debian's python3 is not installed";
    QTemporaryDir dir;
    // Three entries come from zipfile: one stored through a bare ZipInfo, one deflated, and an
    // empty deflated entry inside a folder.
    const QString script = QStringLiteral(
        "import zipfile\n"
        "with zipfile.ZipFile('py.zip','w') as z:\n"
        "  z.writestr(zipfile.ZipInfo('stored.txt'), 'stored text'*20)\n"
        "  z.writestr('deflated.txt', 'deflated text'*50, compress_type=zipfile.ZIP_DEFLATED)\n"
        "  z.writestr('folder/inner.txt', b'', compress_type=zipfile.ZIP_DEFLATED)\n");
    ASSERT_TRUE(runTool(kPython, {"-c", script}, dir.path()));
    const ZipReadResult result = readZipArchive(readFile(dir.filePath("py.zip")));
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join('\n').toStdString();
    ASSERT_EQ(result.entries.size(), 3u);
    EXPECT_EQ(result.find("stored.txt")->data, QByteArray("stored text").repeated(20));
    EXPECT_EQ(result.find("deflated.txt")->data, QByteArray("deflated text").repeated(50));
    EXPECT_TRUE(result.find("folder/inner.txt")->data.isEmpty());
}

// A writer that cannot seek puts sizes and CRC after the data (flag bit 3).
TEST(ZipInterop, ReadsStreamedArchivesOfPythonZipfile)
{
    if (!QFile::exists(kPython))
        GTEST_SKIP() << "Debian's python3 is not installed";
    QTemporaryDir dir;
    // Pipe can only be written and cannot seek. This makes zipfile put each entry's sizes and CRC
    // in a descriptor after its data.
    const QString script = QStringLiteral(
        "import zipfile,io\n"
        "class Pipe(io.RawIOBase):\n"
        "  def __init__(s): s.buf=bytearray()\n"
        "  def writable(s): return True\n"
        "  def write(s,b): s.buf+=b; return len(b)\n"
        "p=Pipe()\n"
        "with zipfile.ZipFile(p,'w',compression=zipfile.ZIP_DEFLATED) as z:\n"
        "  with z.open('b.2d','w') as f: f.write(b'visible=y\\r\\n'*40)\n"
        "  with z.open('a.bmp','w') as f: f.write(b'BM')\n"
        "open('streamed.zip','wb').write(bytes(p.buf))\n");
    ASSERT_TRUE(runTool(kPython, {"-c", script}, dir.path()));
    const ZipReadResult result = readZipArchive(readFile(dir.filePath("streamed.zip")));
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join('\n').toStdString();
    ASSERT_EQ(result.entries.size(), 2u);
    EXPECT_EQ(result.find("b.2d")->data, QByteArray("visible=y\r\n").repeated(40));
    EXPECT_EQ(result.find("a.bmp")->data, "BM");
}

TEST(ZipInterop, ReadsArchivesOfTheZipCommand)
{
    // The zip command is looked up on PATH, and the test is skipped when it is not found.
    const QString zipTool = QStandardPaths::findExecutable("zip");
    if (zipTool.isEmpty())
        GTEST_SKIP() << "the zip command is not installed";
    QTemporaryDir dir;
    writeFile(dir.filePath("b.2d"), kText);
    writeFile(dir.filePath("a.bmp"), incompressible());
    // -n stores .bmp files as they are; the text is deflated.
    ASSERT_TRUE(
        runTool(zipTool, {"-q", "-X", "-n", ".bmp", "cmd.zip", "b.2d", "a.bmp"}, dir.path()));
    const ZipReadResult result = readZipArchive(readFile(dir.filePath("cmd.zip")));
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join('\n').toStdString();
    ASSERT_EQ(result.entries.size(), 2u);
    EXPECT_EQ(result.find("b.2d")->data, kText);
    // incompressible() gives the same bytes on each call, so the stored entry is compared with a
    // fresh copy.
    EXPECT_EQ(result.find("a.bmp")->data, incompressible());
}
