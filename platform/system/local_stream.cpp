#include "platform/system/local_stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

#ifdef MSG_NOSIGNAL
constexpr int sendFlags = MSG_NOSIGNAL; // a peer that went away is an error, not a signal
#else
constexpr int sendFlags = 0;
#endif

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    // Keeps errno, so a failure can still be told after the descriptor is let go.
    void Reset()
    {
        if (fd_ >= 0) {
            const int error = errno;
            ::close(fd_);
            errno = error;
        }
        fd_ = -1;
    }

private:
    int fd_;
};

// Non-blocking, closed on exec, and (where sends cannot say so) without SIGPIPE.
bool Prepare(int fd)
{
#ifndef SOCK_CLOEXEC
    const int flags = fcntl(fd, F_GETFL);
    const int fdFlags = fcntl(fd, F_GETFD);
    if (flags < 0 || fdFlags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0 ||
        fcntl(fd, F_SETFD, fdFlags | FD_CLOEXEC) != 0)
        return false;
#endif
#ifdef SO_NOSIGPIPE
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
    return fd >= 0;
}

int NewSocket()
{
#ifdef SOCK_CLOEXEC
    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
#else
    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM, 0));
#endif
    return fd.Get() >= 0 && Prepare(fd.Get()) ? fd.Release() : -1;
}

int AcceptOne(int listener)
{
#ifdef SOCK_CLOEXEC
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
#else
    Descriptor fd(::accept(listener, nullptr, nullptr));
    return fd.Get() >= 0 && Prepare(fd.Get()) ? fd.Release() : -1;
#endif
}

std::optional<uid_t> PeerUser(int fd)
{
#if defined(__linux__)
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
        length == sizeof credentials)
        return credentials.uid;
#else
    uid_t user = 0;
    gid_t group = 0;
    if (getpeereid(fd, &user, &group) == 0)
        return user;
#endif
    return std::nullopt;
}

std::optional<sockaddr_un> Address(const QByteArray& native)
{
    if (native.isEmpty() || native.contains('\0') ||
        native.size() >= qsizetype(sizeof(sockaddr_un::sun_path)))
        return std::nullopt;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return address;
}

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

// Waits until the socket is ready for the events (or failed, which the next call reports);
// false once the deadline passed.
bool Wait(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const int left = MillisecondsLeft(deadline);
        if (left == 0)
            return false;
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, left);
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

enum class Connected { Yes, Busy, Refused, Absent, Failed };

Connected FromError(int error)
{
    switch (error) {
    case 0:
        return Connected::Yes;
    case ECONNREFUSED:
        return Connected::Refused; // a socket nobody listens on, or no socket at all
    case ENOENT:
        return Connected::Absent;
    default:
        return Connected::Failed;
    }
}

Connected Connect(int fd, const sockaddr_un& address, Clock::time_point deadline)
{
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return Connected::Yes;
        const int error = errno;
        if (error == EAGAIN) { // Linux: the listener's queue is full; it is alive
            const int left = MillisecondsLeft(deadline);
            if (left == 0)
                return Connected::Busy;
            ::poll(nullptr, 0, std::min(left, 10));
            continue;
        }
        if (error != EINPROGRESS && error != EINTR && error != EALREADY)
            return FromError(error);
        if (!Wait(fd, POLLOUT, deadline))
            return Connected::Busy;
        int status = 0;
        socklen_t length = sizeof status;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &status, &length) != 0)
            return Connected::Failed;
        return FromError(status);
    }
}

bool SameFile(const QByteArray& native, dev_t device, ino_t inode)
{
    struct stat now {};
    return ::lstat(native.constData(), &now) == 0 && now.st_dev == device && now.st_ino == inode;
}

// The folder holding the socket's name, with its closing slash; empty for the current one.
QByteArray FolderOf(const QByteArray& native)
{
    return native.left(native.lastIndexOf('/') + 1);
}

// The socket is bound inside a folder only we may enter and made user-only there, so no one
// can reach it before its mode is right; the folder goes when the socket has its name.
class PrivateFolder {
public:
    static constexpr char prefix[] = ".ls";
    static constexpr int randomLetters = 6; // the X's mkdtemp fills

    explicit PrivateFolder(const QByteArray& besides)
        : path_(FolderOf(besides) + prefix + QByteArray(randomLetters, 'X'))
    {
        if (!::mkdtemp(path_.data()))
            path_.clear();
    }
    ~PrivateFolder()
    {
        if (path_.isEmpty())
            return;
        ::unlink(Socket().constData());
        ::rmdir(path_.constData());
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    bool Made() const { return !path_.isEmpty(); }
    QByteArray Socket() const { return path_ + "/s"; }

private:
    QByteArray path_;
};

bool PrivateFolderName(const char* name)
{
    const size_t prefixLength = sizeof PrivateFolder::prefix - 1;
    if (std::strncmp(name, PrivateFolder::prefix, prefixLength) != 0 ||
        std::strlen(name) != prefixLength + PrivateFolder::randomLetters)
        return false;
    for (const char* c = name + prefixLength; *c; ++c) {
        if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')))
            return false;
    }
    return true;
}

// A Listen under way in another process has its folder for moments; one untouched this long
// was left by a process that died there.
constexpr std::time_t staleAfterSeconds = 60;

// Removes the private folder of that name in the parent if it is one we left: a real folder
// (links are never followed) of our user, user-only, untouched for a while, and holding
// nothing or only our socket with no one answering on it. Anything else stays.
void RemoveIfStale(int parent, const QByteArray& parentPath, const char* name)
{
    struct stat found {};
    if (::fstatat(parent, name, &found, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(found.st_mode))
        return;
    const Descriptor folder(
        ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    if (folder.Get() < 0 || ::fstat(folder.Get(), &opened) != 0 || opened.st_dev != found.st_dev ||
        opened.st_ino != found.st_ino || opened.st_uid != ::geteuid() ||
        (opened.st_mode & 07777) != S_IRWXU ||
        std::time(nullptr) - opened.st_mtime < staleAfterSeconds)
        return;

    bool holdsSocket = false;
    {
        const int listing = ::fcntl(folder.Get(), F_DUPFD_CLOEXEC, 0);
        DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
        if (!entries) {
            if (listing >= 0)
                ::close(listing);
            return;
        }
        bool foreign = false;
        while (const dirent* entry = ::readdir(entries)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            if (std::strcmp(entry->d_name, "s") != 0) {
                foreign = true;
                break;
            }
            holdsSocket = true;
        }
        ::closedir(entries);
        if (foreign)
            return;
    }
    if (holdsSocket) {
        struct stat socket {};
        if (::fstatat(folder.Get(), "s", &socket, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISSOCK(socket.st_mode) || socket.st_uid != ::geteuid())
            return;
        const std::optional<sockaddr_un> address =
            Address(parentPath + name + QByteArrayLiteral("/s"));
        const Descriptor probe(NewSocket());
        if (!address || probe.Get() < 0)
            return;
        const Connected answered = Connect(probe.Get(), *address, Clock::now() + 1s);
        if (answered != Connected::Refused && answered != Connected::Absent)
            return;
        if (::unlinkat(folder.Get(), "s", 0) != 0 && errno != ENOENT)
            return;
    }
    // Only an empty folder goes, and only the one checked above.
    if (::fstatat(parent, name, &found, AT_SYMLINK_NOFOLLOW) == 0 &&
        found.st_dev == opened.st_dev && found.st_ino == opened.st_ino)
        ::unlinkat(parent, name, AT_REMOVEDIR);
}

// Clears the private folders that processes which died while listening left beside the name.
void RemoveStaleFolders(const QByteArray& besides)
{
    const QByteArray parentPath = FolderOf(besides);
    DIR* entries = ::opendir(parentPath.isEmpty() ? "." : parentPath.constData());
    if (!entries)
        return;
    // Others may make names like ours where they can write; only folders of ours count
    // towards the few hundred we look at, so theirs cannot hide ours.
    constexpr qsizetype maxCandidates = 256;
    QList<QByteArray> candidates;
    while (const dirent* entry = ::readdir(entries)) {
        if (candidates.size() == maxCandidates)
            break;
        struct stat found {};
        if (PrivateFolderName(entry->d_name) &&
            ::fstatat(::dirfd(entries), entry->d_name, &found, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(found.st_mode) && found.st_uid == ::geteuid())
            candidates << QByteArray(entry->d_name);
    }
    for (const QByteArray& name : std::as_const(candidates))
        RemoveIfStale(::dirfd(entries), parentPath, name.constData());
    ::closedir(entries);
}

} // namespace

QString LocalSocketPath(const QString& name)
{
    if (QDir::isAbsolutePath(name))
        return name;
    return QDir::tempPath() + QLatin1Char('/') + name;
}

bool PeerTrusted(std::optional<uid_t> peer, uid_t own)
{
    return peer && *peer == own;
}

std::optional<QByteArray> LocalStreamRequest(const QString& path, const QByteArray& request,
                                             qsizetype answerBytes, int timeoutMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const std::optional<sockaddr_un> address = Address(QFile::encodeName(path));
    if (!address)
        return std::nullopt;
    const Descriptor socket(NewSocket());
    const int fd = socket.Get();
    if (fd < 0 || Connect(fd, *address, deadline) != Connected::Yes)
        return std::nullopt;
    // Whoever listens there gets the request only if it is us.
    if (!PeerTrusted(PeerUser(fd), ::getuid()))
        return std::nullopt;
    for (qsizetype sent = 0; sent < request.size();) {
        const ssize_t n =
            ::send(fd, request.constData() + sent, size_t(request.size() - sent), sendFlags);
        const int error = n < 0 ? errno : 0;
        if (n > 0)
            sent += n;
        else if (error == EINTR)
            continue;
        else if ((error == EAGAIN || error == EWOULDBLOCK) && Wait(fd, POLLOUT, deadline))
            continue;
        else
            return std::nullopt;
    }
    QByteArray answer;
    while (answer.size() < answerBytes) {
        char chunk[256];
        const size_t wanted =
            size_t(std::min<qsizetype>(qsizetype(sizeof chunk), answerBytes - answer.size()));
        const ssize_t n = ::recv(fd, chunk, wanted, 0);
        const int error = n < 0 ? errno : 0;
        if (n > 0)
            answer.append(chunk, n);
        else if (n == 0)
            break;
        else if (error == EINTR)
            continue;
        else if ((error == EAGAIN || error == EWOULDBLOCK) && Wait(fd, POLLIN, deadline))
            continue;
        else
            return std::nullopt;
    }
    return answer;
}

class LocalStreamServer::Connection : public QObject {
public:
    Connection(int fd, LocalStreamServer& server, QObject* parent)
        : QObject(parent), fd_(fd), server_(server), notifier_(fd, QSocketNotifier::Read)
    {
        connect(&notifier_, &QSocketNotifier::activated, this, &Connection::Read);
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] { server_.Finish(*this, nullptr); });
        deadline_.start(server.limits_.timeoutMs);
    }

    int Fd() const { return fd_.Get(); }

    // True the first time only.
    bool Stop()
    {
        if (stopped_)
            return false;
        stopped_ = true;
        notifier_.setEnabled(false);
        deadline_.stop();
        return true;
    }

private:
    void Read()
    {
        const qint64 bound = server_.limits_.maxRequestBytes;
        bool ended = false;
        while (received_.size() <= bound) {
            const qsizetype had = received_.size();
            received_.resize(had + qsizetype(std::min<qint64>(bound + 1 - had, 64 * 1024)));
            const ssize_t n =
                ::recv(fd_.Get(), received_.data() + had, size_t(received_.size() - had), 0);
            // Taken before the resize, which may free memory and so change errno.
            const int error = n < 0 ? errno : 0;
            received_.resize(had + std::max<qsizetype>(n, 0));
            if (n > 0)
                continue;
            if (n == 0) {
                ended = true;
                break;
            }
            if (error == EINTR)
                continue;
            if (error == EAGAIN || error == EWOULDBLOCK)
                break;
            return server_.Finish(*this, nullptr);
        }
        if (received_.size() > bound)
            return server_.Finish(*this, nullptr);
        std::optional<QVariant> request;
        try {
            request = server_.read_(received_);
        } catch (const std::invalid_argument&) {
            return server_.Finish(*this, nullptr);
        }
        if (request)
            return server_.Finish(*this, &*request);
        if (ended)
            server_.Finish(*this, nullptr);
    }

    Descriptor fd_;
    LocalStreamServer& server_;
    QSocketNotifier notifier_;
    QTimer deadline_;
    QByteArray received_;
    bool stopped_ = false;
};

LocalStreamServer::LocalStreamServer(Reader read, QByteArray answer, Limits limits, QObject* parent)
    : QObject(parent), read_(std::move(read)), answer_(std::move(answer)), limits_(limits)
{
    // A bound of zero or less would serve no one or never time out, a huge one would let a
    // peer hold any amount of memory; both are mistakes of the caller.
    if (!read_)
        throw std::invalid_argument("a local stream server needs a reader");
    if (limits_.maxRequestBytes < 1 || limits_.maxRequestBytes > RequestBytesCeiling ||
        limits_.timeoutMs < 1 || limits_.timeoutMs > TimeoutCeilingMs ||
        limits_.maxConnections < 1 || limits_.maxConnections > ConnectionsCeiling)
        throw std::invalid_argument("local stream limits out of range");
}

LocalStreamServer::~LocalStreamServer()
{
    Close();
}

bool LocalStreamServer::Listen(const QString& path)
{
    Close();
    const QByteArray native = QFile::encodeName(path);
    const std::optional<sockaddr_un> address = Address(native);
    if (!address)
        return false;
    struct stat before {};
    const bool existed = ::lstat(native.constData(), &before) == 0;
    if (existed) {
        const Descriptor probe(NewSocket());
        if (probe.Get() < 0)
            return false;
        const Connected found = Connect(probe.Get(), *address, Clock::now() + 1s);
        // Answered, busy, or not ours to judge (no permission): not taken.
        if (found != Connected::Refused && found != Connected::Absent)
            return false;
    }

    RemoveStaleFolders(native);
    const PrivateFolder folder(native);
    const std::optional<sockaddr_un> bound = Address(folder.Socket());
    if (!folder.Made() || !bound)
        return false;
    Descriptor listener(NewSocket());
    if (listener.Get() < 0 ||
        ::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&*bound), sizeof *bound) != 0 ||
        ::chmod(folder.Socket().constData(), S_IRUSR | S_IWUSR) != 0 ||
        ::listen(listener.Get(), 16) != 0)
        return false;
    struct stat made {};
    if (::lstat(folder.Socket().constData(), &made) != 0)
        return false;

    // Only the file found dead goes; anything that came meanwhile stays and wins.
    if (existed && SameFile(native, before.st_dev, before.st_ino))
        ::unlink(native.constData());
    if (::link(folder.Socket().constData(), native.constData()) != 0) {
        const int error = errno;
        // A file system without hard links: moving is as good unless a socket came meanwhile.
        struct stat meanwhile {};
        if (error != EPERM || ::lstat(native.constData(), &meanwhile) == 0 ||
            ::rename(folder.Socket().constData(), native.constData()) != 0)
            return false;
    }

    listener_ = listener.Release();
    path_ = path;
    device_ = made.st_dev;
    inode_ = made.st_ino;
    watch_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(watch_, &QSocketNotifier::activated, this, &LocalStreamServer::Accept);
    return true;
}

bool LocalStreamServer::IsListening() const
{
    return listener_ >= 0;
}

void LocalStreamServer::Close()
{
    delete watch_;
    watch_ = nullptr;
    connections_ = 0;
    if (listener_ < 0)
        return;
    // A later server may own the name by now; its socket stays.
    const QByteArray native = QFile::encodeName(path_);
    if (SameFile(native, device_, inode_))
        ::unlink(native.constData());
    ::close(listener_);
    listener_ = -1;
}

void LocalStreamServer::Accept()
{
    for (;;) {
        if (connections_ >= limits_.maxConnections) {
            // Later peers wait in the listen queue, bounded by their own timeout, until a
            // place frees: closing them would make each start a studio of its own.
            watch_->setEnabled(false);
            return;
        }
        Descriptor peer(AcceptOne(listener_));
        if (peer.Get() < 0) {
            const int error = errno;
            if (error == EINTR || error == ECONNABORTED)
                continue;
            if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
                // Out of descriptors: the waiting peer stays queued; try again shortly
                // rather than spin on a listener that stays readable.
                QSocketNotifier* watch = watch_;
                watch->setEnabled(false);
                QTimer::singleShot(100, watch, [watch] { watch->setEnabled(true); });
            }
            return;
        }
        if (!PeerTrusted(PeerUser(peer.Get()), ::getuid()))
            continue;
        ++connections_;
        new Connection(peer.Release(), *this, watch_);
    }
}

void LocalStreamServer::Finish(Connection& connection, const QVariant* request)
{
    if (!connection.Stop())
        return;
    if (connections_-- == limits_.maxConnections && watch_)
        watch_->setEnabled(true);
    if (request) {
        for (qsizetype sent = 0; sent < answer_.size();) {
            const ssize_t n = ::send(connection.Fd(), answer_.constData() + sent,
                                     size_t(answer_.size() - sent), sendFlags);
            if (n > 0)
                sent += n;
            else if (n < 0 && errno == EINTR)
                continue;
            else
                break; // the peer is gone or reads nothing: it will time out
        }
    }
    ::shutdown(connection.Fd(), SHUT_RDWR);
    connection.deleteLater();
    if (request)
        emit RequestReceived(*request);
}
