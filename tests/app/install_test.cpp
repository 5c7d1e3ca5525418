// "cmake --install" into a temporary prefix: what a desktop needs to know the studio and its
// files, checked by the desktop's own tools where Debian ships them.
#include "layers2d/project_2d.h"
#include "layers2d/project_file_2d.h"
#include "platform/archive/zip_archive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// exitCode stays -1 when the tool did not finish in time or crashed.
struct ToolRun {
    int exitCode = -1;
    QString output;
};

// Channels are merged, so output holds both stdout and stderr; a timeout returns the default {-1,
// empty}.
ToolRun RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// The "value" of a shared-mime-info string match, its octal escapes decoded.
QByteArray MagicValue(const QString& value)
{
    QByteArray bytes;
    const QByteArray raw = value.toLatin1();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // A backslash followed by an octal digit takes exactly three octal digits, e.g. "\101"
        // becomes 'A'; any other backslash is copied as is.
        if (raw[i] == '\\' && i + 3 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7') {
            bytes += char(raw.mid(i + 1, 3).toInt(nullptr, 8));
            // Together with the loop's ++i this skips the backslash and its three digits.
            i += 3;
        } else {
            bytes += raw[i];
        }
    }
    return bytes;
}

// A string match: value may start at any offset from `from` to `to`, both inclusive, and if there
// are children at least one of them must hit as well; sibling matches are alternatives.
struct Match {
    qsizetype from = 0, to = 0;
    QByteArray value;
    std::vector<Match> children;
    bool Hits(const QByteArray& data) const
    {
        bool here = false;
        // Near the end, mid gives a shorter piece, which cannot equal a non-empty value.
        for (qsizetype at = from; at <= to && !here; ++at)
            here = data.mid(at, value.size()) == value;
        if (!here)
            return false;
        if (children.empty())
            return true;
        for (const Match& child : children) {
            if (child.Hits(data))
                return true;
        }
        return false;
    }
};

// The magic of each MIME type in a shared-mime-info package (string matches only).
std::map<QString, std::vector<Match>> ReadMagic(const QString& path)
{
    QFile file(path);
    // EXPECT rather than ASSERT: an unreadable file fails the test and yields an empty map.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::map<QString, std::vector<Match>> magic;
    QString type;
    // A stack of the lists into which the next match element goes: a magic element starts it at
    // the type's list, each match start pushes its own children list, and each match end pops it.
    std::vector<std::vector<Match>*> open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("mime-type")) {
            type = xml.attributes().value("type").toString();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("magic")) {
            // operator[] creates the type's entry if it is not there yet.
            open = {&magic[type]};
        } else if (xml.isStartElement() && xml.name() == QLatin1String("match")) {
            EXPECT_EQ(xml.attributes().value("type"), QLatin1String("string"));
            // "a:b" is a range of offsets; a single number gives from equal to to.
            const QStringList offset = xml.attributes().value("offset").toString().split(':');
            Match match;
            match.from = offset[0].toLongLong();
            match.to = offset.size() > 1 ? offset[1].toLongLong() : match.from;
            match.value = MagicValue(xml.attributes().value("value").toString());
            open.back()->push_back(match);
            // This pointer is popped when the match ends, before any sibling is appended to the
            // parent list, so a regrowth of that list never leaves it on the stack.
            open.push_back(&open.back()->back().children);
        } else if (xml.isEndElement() && xml.name() == QLatin1String("match")) {
            open.pop_back();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return magic;
}

bool AnyHits(const std::vector<Match>& matches, const QByteArray& data)
{
    for (const Match& match : matches) {
        if (match.Hits(data))
            return true;
    }
    return false;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Install, PutsTheDesktopEntryMimeTypesAndIconsIntoTheXdgFolders)
{
    QTemporaryDir prefix;
    // Installs the build folder into the temporary prefix using the cmake found at configure time.
    const ToolRun install =
        RunTool(QStringLiteral(ORLANDA_CMAKE_COMMAND),
                {"--install", QStringLiteral(ORLANDA_BINARY_DIR), "--prefix", prefix.path()});
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    const QDir root(prefix.path());
    QStringList expected = {"bin/orlanda3d",
                            "bin/orlanda-cli",
                            "share/orlanda3d/help/index.html",
                            "share/applications/orlanda3d.desktop",
                            "share/mime/packages/orlanda3d.xml",
                            "share/icons/hicolor/scalable/apps/orlanda3d.svg"};
    // At each icon size both the application and the 2D-project icon must exist, and the
    // application PNG must really have that size.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("share/icons/hicolor/%1x%1/").arg(size);
        expected << folder + "apps/orlanda3d.png"
                 << folder + "mimetypes/application-x-orlanda-2d-project.png";
        const QImage icon(root.filePath(folder + "apps/orlanda3d.png"));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
    for (const QString& file : expected)
        EXPECT_TRUE(QFileInfo(root.filePath(file)).isFile()) << file.toStdString();
    EXPECT_TRUE(QFileInfo(root.filePath("bin/orlanda3d")).isExecutable());
    // GraphicsMagick and the studio's 3D side come as modules the programs load when a
    // format or a 3D project needs them.
    for (const QString module : {"orlanda-magick.so", "orlanda3d-3d.so"}) {
        QStringList modules;
        for (QDirIterator it(root.filePath("lib"), {module}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            modules << it.next();
        ASSERT_EQ(modules.size(), 1) << module.toStdString();
        EXPECT_TRUE(modules[0].endsWith("/orlanda3d/" + module)) << modules[0].toStdString();
    }

    const QString desktop = root.filePath("share/applications/orlanda3d.desktop");
    const QByteArray entry = ReadAll(desktop);
    // %F lets the desktop pass several files in one start.
    EXPECT_TRUE(entry.contains("\nExec=orlanda3d %F\n"));
    EXPECT_TRUE(entry.contains(
        "\nMimeType=application/x-orlanda-2d-project;application/x-orlanda-3d-project;\n"));
    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    // A missing validator fails the test, while xmllint and update-mime-database below are only
    // used where present.
    if (validate.isEmpty()) {
        ADD_FAILURE() << "desktop-file-validate is missing (Debian: desktop-file-utils)";
    } else {
        const ToolRun check = RunTool(validate, {desktop});
        EXPECT_EQ(check.exitCode, 0);
        // The validator can print warnings and still exit 0, so empty output is required too.
        EXPECT_TRUE(check.output.trimmed().isEmpty()) << check.output.toStdString();
    }

    const QString mime = root.filePath("share/mime/packages/orlanda3d.xml");
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (!xmllint.isEmpty()) {
        EXPECT_EQ(RunTool(xmllint, {"--noout", mime}).exitCode, 0);
    }
    const QString updater = QStandardPaths::findExecutable("update-mime-database");
    if (!updater.isEmpty()) {
        const ToolRun update = RunTool(updater, {root.filePath("share/mime")});
        EXPECT_EQ(update.exitCode, 0) << update.output.toStdString();
        EXPECT_TRUE(
            QFileInfo::exists(root.filePath("share/mime/application/x-orlanda-2d-project.xml")));
        EXPECT_TRUE(QFileInfo::exists(root.filePath("share/mime/magic")));
    }

    // The magic knows the files the studio writes, renamed or not, and no other archive.
    const auto magic = ReadMagic(mime);
    // One entry per MIME type: the 2D and the 3D project.
    ASSERT_EQ(magic.size(), 2u);
    QTemporaryDir dir;
    Project2D project;
    QImage canvas(QSize(256, 256), QImage::Format_ARGB32);
    canvas.fill(Qt::red);
    project.Content().SetBitmap(canvas);
    // Saved under a name with no extension, so a hit can only come from the content.
    const QByteArray o2d = ReadAll(Save2DProject(project, dir.filePath("any name")));
    // A 3D project archive made of a scene and a material entry, next to a plain zip that must
    // match neither type.
    const QByteArray o3d = writeZipArchive({{"a.3d", "scene", {}}, {"b.mat", "library", {}}});
    const QByteArray other = writeZipArchive({{"readme.txt", "text", {}}});
    const auto& magic2d = magic.at("application/x-orlanda-2d-project");
    const auto& magic3d = magic.at("application/x-orlanda-3d-project");
    // Each type must hit its own file and miss the other type's file and the plain zip.
    EXPECT_TRUE(AnyHits(magic2d, o2d));
    EXPECT_FALSE(AnyHits(magic3d, o2d));
    EXPECT_TRUE(AnyHits(magic3d, o3d));
    EXPECT_FALSE(AnyHits(magic2d, o3d));
    EXPECT_FALSE(AnyHits(magic2d, other));
    EXPECT_FALSE(AnyHits(magic3d, other));
}

} // namespace
