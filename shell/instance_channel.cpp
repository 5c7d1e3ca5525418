/*
 * Lets a later start of the program pass a list of files to a running one over a per-user local
 * socket. Message builds the wire format: a fixed header line, one absolute UTF-8 path per line,
 * then an empty line. ParseMessage checks a buffer that may still be growing and returns nothing
 * until the closing empty line arrives. HandOver is the sending side and succeeds only when the
 * exact answer comes back. Listen sets up the receiving side: on Windows a QLocalServer whose
 * Accept and Read gather each connection's bytes, elsewhere a LocalStreamServer given the parser;
 * both emit FilesReceived once a message is complete.
 */
#include "shell/instance_channel.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <QLocalServer>
#include <QLocalSocket>
#else
#include "platform/system/local_stream.h"

#include <unistd.h>
#endif

namespace {

// Every message starts with this line, and ParseMessage also uses it to tell a message still
// arriving from a foreign one.
const QByteArray header = QByteArrayLiteral("ORLANDA3D OPEN 1\n");
// The whole reply; the sender compares it byte for byte, so anything else counts as failure.
const QByteArray answer = QByteArrayLiteral("OK\n");
#ifdef Q_OS_WIN
// Dynamic property on each socket that keeps the bytes received so far, since one message may
// arrive over several readyRead signals.
const char* bufferProperty = "handOverBuffer";
#else
// A later start that has not said everything by then is dropped.
constexpr int receiveTimeoutMs = 5000;
// Starts handing over at the same moment; more are turned away until one is done.
constexpr int maxSenders = 8;
#endif

// Part of the server name, so each user gets a socket of their own.
QString UserId()
{
#ifdef Q_OS_UNIX
    return QString::number(getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

} // namespace

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel() = default;

// With a runtime folder the name becomes a path inside it; without one the bare name is returned
// and left for the local-socket layer to place.
QString InstanceChannel::DefaultServerName()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString name = QStringLiteral("orlanda3d-%1").arg(UserId());
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(name);
    return name;
}

// Paths are made absolute against the sender's working directory, which the receiver does not
// share. Example: {"a.obj"} started in /home/u gives the header, "/home/u/a.obj\n", "\n"; an empty
// list gives the header and "\n", which parses to an empty list.
QByteArray InstanceChannel::Message(const QStringList& files)
{
    QByteArray message = header;
    for (const QString& file : files)
        message += QFileInfo(file).absoluteFilePath().toUtf8() + '\n';
    return message + '\n';
}

std::optional<QStringList> InstanceChannel::ParseMessage(const QByteArray& bytes)
{
    // Checked first, so an oversized buffer is refused without being scanned.
    if (bytes.size() > MaxMessageBytes)
        throw std::invalid_argument("hand-over message too large");
    if (!bytes.startsWith(header)) {
        // A prefix of the header, empty bytes included, may be a message still arriving; bytes
        // that already differ from it are refused at once.
        if (header.startsWith(bytes))
            return std::nullopt;
        throw std::invalid_argument("not a hand-over message");
    }
    QStringList files;
    qsizetype start = header.size();
    for (;;) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            return std::nullopt;
        // The empty line ends the message and must be the last byte: "header\n\nx" throws instead
        // of dropping the x.
        if (end == start) {
            if (end + 1 != bytes.size())
                throw std::invalid_argument("bytes after the end of a hand-over message");
            return files;
        }
        // Tested before adding, so MaxFiles paths are accepted and the next line throws.
        if (files.size() == MaxFiles)
            throw std::invalid_argument("too many files in a hand-over message");
        const QString file = QString::fromUtf8(bytes.mid(start, end - start));
        // Relative paths would resolve against the receiver's directory, so only absolute ones
        // without NUL pass.
        if (file.contains(QChar(0)) || !QDir::isAbsolutePath(file))
            throw std::invalid_argument("hand-over paths must be absolute");
        files << file;
        start = end + 1;
    }
}

#ifdef Q_OS_WIN

// Each wait gets its own timeoutMs, so connecting, writing and every read step can each use the
// full budget; any timeout returns false.
bool InstanceChannel::HandOver(const QStringList& files, const QString& serverName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(Message(files));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray reply;
    // The reply may come in pieces; asking only for what is missing never reads past the answer's
    // length.
    while (reply.size() < answer.size()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
        reply += socket.read(answer.size() - reply.size());
    }
    return reply == answer;
}

bool InstanceChannel::Listen(const QString& serverName)
{
    // The old server goes first, so a failed Listen leaves none and IsListening is false.
    delete server_;
    server_ = nullptr;
    // A studio that answers owns the name; a socket nobody answers on is left over. (The
    // server replaces whatever file has the name, so the check must come first.)
    QLocalSocket probe;
    probe.connectToServer(serverName);
    if (probe.waitForConnected(1000))
        return false;
    // Nobody answered, so the name is a leftover; it is removed so listen does not fail on it.
    QLocalServer::removeServer(serverName);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::Accept);
    if (server_->listen(serverName))
        return true;
    delete server_;
    server_ = nullptr;
    return false;
}

bool InstanceChannel::IsListening() const
{
    return server_ && server_->isListening();
}

void InstanceChannel::Accept()
{
    // One newConnection signal may stand for several pending connections, hence the loop.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        // Bytes that arrived before readyRead was connected are read here.
        Read(socket);
    }
}

void InstanceChannel::Read(QLocalSocket* socket)
{
    QByteArray buffer = socket->property(bufferProperty).toByteArray();
    // At most one byte past the limit is taken, so ParseMessage sees an oversized message and
    // throws instead of the buffer growing. Example: with 1000 bytes buffered, up to 1048577 -
    // 1000 more are read.
    buffer += socket->read(MaxMessageBytes + 1 - buffer.size());
    std::optional<QStringList> files;
    try {
        files = ParseMessage(buffer);
    } catch (const std::invalid_argument&) {
        // The sender gets no answer, so its HandOver returns false.
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (!files) {
        socket->setProperty(bufferProperty, buffer);
        return;
    }
    socket->setProperty(bufferProperty, QByteArray());
    // The answer is written and flushed before disconnecting so the sender's wait sees it; the
    // signal comes last.
    socket->write(answer);
    socket->flush();
    socket->disconnectFromServer();
    emit FilesReceived(*files);
}

#else

bool InstanceChannel::HandOver(const QStringList& files, const QString& serverName, int timeoutMs)
{
    return LocalStreamRequest(LocalSocketPath(serverName), Message(files), answer.size(),
                              timeoutMs) == answer;
}

bool InstanceChannel::Listen(const QString& serverName)
{
    delete server_;
    server_ = nullptr;
    // The parser's list is wrapped in a QVariant for the generic server; nullopt means the message
    // is still incomplete.
    auto* server = new LocalStreamServer(
        [](const QByteArray& bytes) -> std::optional<QVariant> {
            if (std::optional<QStringList> files = ParseMessage(bytes))
                return QVariant(*files);
            return std::nullopt;
        },
        answer, {MaxMessageBytes, receiveTimeoutMs, maxSenders}, this);
    connect(server, &LocalStreamServer::RequestReceived, this,
            [this](const QVariant& files) { emit FilesReceived(files.toStringList()); });
    if (!server->Listen(LocalSocketPath(serverName))) {
        delete server;
        return false;
    }
    server_ = server;
    return true;
}

bool InstanceChannel::IsListening() const
{
    return server_ && server_->IsListening();
}

#endif
