#pragma once
// Requests between processes of one user over a local stream socket (AF_UNIX), without
// QtNetwork and the libraries it loads. Unix only.
//
// The server lives in Qt's event loop and never blocks it: sockets are non-blocking and
// watched by socket notifiers, every connection has a deadline and a byte bound, at most a
// few are served at once, and a peer of another user is dropped before a byte is read. The
// socket file is user-only from its first moment: it is bound inside a private folder and
// only then linked to its name, which also never replaces a socket that appeared meanwhile.
// Such private folders left by a process that died there are cleared at the next Listen.
//
//   LocalStreamServer server(ReadRequest, QByteArrayLiteral("OK\n"), {1 << 20, 5000, 8});
//   connect(&server, &LocalStreamServer::RequestReceived, ...);
//   server.Listen(path);
//   ...
//   const auto answer = LocalStreamRequest(path, request, 3, 5000); // another process

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <sys/types.h>

class QSocketNotifier;

// Where a socket of this name lives: an absolute path as it is, any other name in the
// temporary folder.
QString LocalSocketPath(const QString& name);

// Only a peer of our own user is trusted; one whose user cannot be told is not.
bool PeerTrusted(std::optional<uid_t> peer, uid_t own);

// Connects to the socket, sends the request and reads up to answerBytes bytes (fewer when
// the server closes first). Nothing when none listens, the server is another user's, or the
// timeout passes first.
std::optional<QByteArray> LocalStreamRequest(const QString& path, const QByteArray& request,
                                             qsizetype answerBytes, int timeoutMs);

class LocalStreamServer : public QObject {
    Q_OBJECT
public:
    // Each at least 1 and at most its ceiling below; the constructor throws
    // std::invalid_argument for any other.
    struct Limits {
        qint64 maxRequestBytes;
        int timeoutMs;      // from accepting to a complete request
        int maxConnections; // served at once; more wait in the listen queue
    };
    static constexpr qint64 RequestBytesCeiling = qint64(256) << 20;
    static constexpr int TimeoutCeilingMs = 60 * 60 * 1000;
    static constexpr int ConnectionsCeiling = 256;

    // The request the bytes received form once they are complete, nothing while they are
    // not yet; throws std::invalid_argument for bytes that never will. It is read once, so
    // what it finds is what RequestReceived passes on.
    using Reader = std::function<std::optional<QVariant>(const QByteArray&)>;

    LocalStreamServer(Reader read, QByteArray answer, Limits limits, QObject* parent = nullptr);
    // Closes every connection and removes the socket file if it is still ours.
    ~LocalStreamServer() override;

    // Listens under the path. A socket nobody answers on (left by a process that died) is
    // replaced, and so are the private folders such a process left; a live one is never
    // taken. False then, or when the socket cannot be made.
    bool Listen(const QString& path);
    bool IsListening() const;
    void Close();

signals:
    // A complete request as the reader found it, after the answer went out.
    void RequestReceived(const QVariant& request);

private:
    class Connection;
    void Accept();
    // Ends a connection; answers and passes the request on when there is one.
    void Finish(Connection& connection, const QVariant* request);

    Reader read_;
    QByteArray answer_;
    Limits limits_;
    int listener_ = -1;
    QString path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    QSocketNotifier* watch_ = nullptr; // the listener's, parent of every connection
    int connections_ = 0;
};
