/*
 * Turns mesh files or bytes into a Mesh, with the parsing done by a separate helper program.
 * importMeshFile() opens the file and checks its size, then passes its bytes to importMeshData().
 * That function checks them again and starts the helper with the vertex and triangle limits and
 * the lower-case extension. It writes the bytes to the helper, collects the output under a
 * deadline and a size cap, and decodes it with the same limits.
 */
#include "platform/scene3d/mesh_import.h"

#include "platform/scene3d/mesh_import_assimp.h"
#include "platform/scene3d/mesh_transfer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orlanda::scene3d {

namespace {

struct MeshFormat {
    const char* extension;
    const char* description;
};

constexpr MeshFormat kMeshFormats[] = {
    {"obj", "Wavefront OBJ"},     {"3ds", "3D Studio"}, {"ply", "Stanford PLY"},
    {"stl", "Stereolithography"}, {"lwo", "LightWave"}, {"md2", "Quake II model"},
    {"ms3d", "MilkShape 3D"},     {"smd", "Valve SMD"},
};

#ifdef Q_OS_UNIX
// The helper may use this much memory before the system stops it.
constexpr rlim_t kHelperMemoryBytes = rlim_t(4) << 30;
#endif

QString& helperPathSetting()
{
    static QString path;
    return path;
}

QString helperFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("orlanda-mesh-import.exe");
#else
    return QStringLiteral("orlanda-mesh-import");
#endif
}

QString unsupported(const QString& extension)
{
    return QStringLiteral("Meshes of type \"%1\" can not be imported.").arg(extension);
}

// Largest reply a mesh within the limits can need.
qint64 replyLimit(const MeshImportLimits& limits)
{
    // With the default limits: 16 + 4,000,000 × 32 + 8,000,000 × 12 = 224,000,016 bytes.
    return 16 + limits.maxVertices * 32 + limits.maxTriangles * 12;
}

} // namespace

bool isOfferedMeshExtension(const QString& extension)
{
    // Case-insensitive, so OBJ and obj both pass.
    const QString lower = extension.toLower();
    for (const MeshFormat& f : kMeshFormats) {
        if (lower == QLatin1String(f.extension))
            return true;
    }
    return false;
}

QStringList meshFileExtensions()
{
    QStringList list;
    for (const MeshFormat& f : kMeshFormats)
        list << QString::fromLatin1(f.extension);
    return list;
}

QString meshFileFilter()
{
    QStringList all, each;
    for (const MeshFormat& f : kMeshFormats) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(f.extension);
        all << pattern;
        each << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(f.description), pattern);
    }
    // Example: "Mesh files (*.obj *.3ds ... *.smd);;Wavefront OBJ (*.obj);;3D Studio (*.3ds)" and
    // so on, one entry per format in table order.
    return QStringLiteral("Mesh files (%1);;%2")
        .arg(all.join(QLatin1Char(' ')), each.join(QStringLiteral(";;")));
}

void setMeshImportHelperPath(const QString& path)
{
    helperPathSetting() = path;
}

QString meshImportHelperPath()
{
    // Lookup order is the path set by setMeshImportHelperPath(), then an executable beside the
    // running program when an application object exists. After that comes the build-time path if
    // defined, and last the bare file name, which QProcess looks up on the search path.
    if (!helperPathSetting().isEmpty())
        return helperPathSetting();
    if (QCoreApplication::instance()) {
        const QString beside =
            QDir(QCoreApplication::applicationDirPath()).filePath(helperFileName());
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
#ifdef ORLANDA_MESH_IMPORT_HELPER
    return QStringLiteral(ORLANDA_MESH_IMPORT_HELPER);
#else
    return helperFileName();
#endif
}

Mesh importMeshData(const QByteArray& data, const QString& extension,
                    const MeshImportLimits& limits)
{
    if (!isOfferedMeshExtension(extension))
        throw MeshImportError(unsupported(extension));
    // Checked before emptiness. The size test also catches the extra byte importMeshFile() reads
    // past the limit.
    if (data.size() > limits.maxFileBytes)
        throw MeshImportError(QStringLiteral("The mesh is too large to be imported."));
    if (data.isEmpty())
        throw MeshImportError(QStringLiteral("The mesh file is empty."));

    QProcess helper;
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    helper.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    const int cpuSeconds = limits.timeoutSeconds;
    // Runs in the child before the helper starts. It caps address space at kHelperMemoryBytes and
    // CPU time at the timeout in seconds.
    helper.setChildProcessModifier([cpuSeconds] {
        rlimit memory{kHelperMemoryBytes, kHelperMemoryBytes};
        setrlimit(RLIMIT_AS, &memory);
        rlimit cpu{rlim_t(cpuSeconds), rlim_t(cpuSeconds)};
        setrlimit(RLIMIT_CPU, &cpu);
    });
#endif
    helper.start(meshImportHelperPath(),
                 {QStringLiteral("--limits"), QString::number(limits.maxVertices),
                  QString::number(limits.maxTriangles), extension.toLower()});
    if (!helper.waitForStarted(10000)) {
        throw MeshImportError(
            QStringLiteral("The mesh importer could not be started: %1").arg(helper.errorString()));
    }
    // All input is written, then the channel is closed so the helper sees the end of its input.
    helper.write(data);
    helper.closeWriteChannel();

    // Collect the reply, giving up when it runs too long or grows past any sound size.
    QByteArray reply;
    const qint64 maxReply = replyLimit(limits);
    QDeadlineTimer deadline(qint64(limits.timeoutSeconds) * 1000);
    bool failed = false;
    while (helper.state() != QProcess::NotRunning) {
        if (deadline.hasExpired() || reply.size() > maxReply) {
            failed = true;
            break;
        }
        // Each pass waits at most 200 ms, less near the deadline, so whileWaiting runs regularly
        // and the deadline and size are rechecked.
        helper.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 200)));
        reply += helper.readAllStandardOutput();
        if (limits.whileWaiting)
            limits.whileWaiting();
    }
    if (failed) {
        helper.kill();
        helper.waitForFinished(5000);
        throw MeshImportError(
            QStringLiteral("The mesh file could not be read: the importer took too long or "
                           "produced too much."));
    }
    // Picks up output that arrived between the last read and the helper's exit.
    reply += helper.readAllStandardOutput();
    // A crash, such as a stop by the resource limits, or a reply with no bytes counts as failure.
    if (helper.exitStatus() != QProcess::NormalExit || reply.isEmpty()) {
        throw MeshImportError(
            QStringLiteral("The mesh file could not be read: the importer stopped on it."));
    }
    return decodeMeshTransfer(reply, limits);
}

Mesh importMeshFile(const QString& path, const MeshImportLimits& limits)
{
    const QFileInfo info(path);
    // The extension is checked before opening, so an unsupported type is reported without touching
    // the file.
    const QString extension = info.suffix();
    if (!isOfferedMeshExtension(extension))
        throw MeshImportError(unsupported(extension));
    QFile file;
#ifdef Q_OS_UNIX
    // Opened without blocking and checked on the handle: a pipe would block, a device never
    // end. Only a regular file is read, and no more than the limit even if it grew.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    // errno is taken right after open or fstat, before another call can change it.
    const int error = fd < 0 || ::fstat(fd, &status) != 0 ? errno : 0;
    // On success QFile owns the handle and closes it, also when the throw below unwinds.
    if (fd >= 0 && !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        ::close(fd);
    if (error != 0 || !S_ISREG(status.st_mode)) {
        const QString reason =
            error != 0 ? qt_error_string(error) : QStringLiteral("It is not a regular file.");
        throw MeshImportError(QStringLiteral("The mesh file \"%1\" could not be opened: %2")
                                  .arg(info.fileName(), reason));
    }
    const qint64 size = status.st_size;
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw MeshImportError(QStringLiteral("The mesh file \"%1\" could not be opened: %2")
                                  .arg(info.fileName(), file.errorString()));
    }
    const qint64 size = file.size();
#endif
    if (size > limits.maxFileBytes)
        throw MeshImportError(QStringLiteral("The mesh is too large to be imported."));
    // Reading one byte past the limit lets importMeshData() reject a file that grew after the size
    // check.
    return importMeshData(file.read(limits.maxFileBytes + 1), extension, limits);
}

} // namespace orlanda::scene3d
