// Requests between processes of one user over a local socket: addresses and peers checked,
// the socket file user-only and never taken from a live server, silent peers dropped and
// surplus ones kept waiting without stopping the server, folders left by a dead one cleared.
#include <QtGlobal>
#ifndef Q_OS_WIN
#include "platform/system/local_stream.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <ctime>
#include <future>
#include <limits>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

const QByteArray ok = QByteArrayLiteral("OK\n");

// A request is one line, passed on without its end; one starting with '!' never becomes one.
std::optional<QVariant> ReadLine(const QByteArray& bytes)
{
    // Throwing is how a reader refuses a request. RequestsAreAnsweredAndBrokenOnesDropped expects
    // such a request to get no answer and to raise no RequestReceived.
    if (bytes.startsWith('!'))
        throw std::invalid_argument("refused");
    // nullopt means the line is not complete yet, so the server keeps reading until the end of the
    // line, the byte bound or its deadline. The "half a line" case below ends at the deadline.
    if (!bytes.endsWith('\n'))
        return std::nullopt;
    // chopped(1) drops the newline, so "first\n" is reported as "first".
    return QVariant(bytes.chopped(1));
}

// Sends from another thread while this one serves; the answer, or nothing when the client
// gave up.
std::optional<QByteArray> Ask(const QString& path, const QByteArray& request)
{
    // The client runs on its own thread because the server answers from this thread's event loop.
    // Blocking here in get() would stop the server from serving.
    std::future<std::optional<QByteArray>> reply = std::async(
        std::launch::async, [=] { return LocalStreamRequest(path, request, ok.size(), 30000); });
    // qWaitFor keeps processing events while it polls the future. Its 60 s is twice the client's
    // 30 s, so the client normally ends first and the future is ready before get() runs.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return reply.wait_for(0s) == std::future_status::ready; }, 60000));
    return reply.get();
}

sockaddr_un AddressOf(const QString& path)
{
    // The address is zeroed first, so the copied path ends in a NUL only if its encoded length is
    // less than sun_path. Callers must keep to that.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return address;
}

// A raw client that connects (blocking) and says nothing yet; -1 when it cannot.
int ConnectRaw(const sockaddr_un& address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // On success the caller owns the descriptor and must close it.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    ::close(fd);
    return -1;
}

TEST(LocalStream, AddressesMustFitAndPeersMustBeTheUser)
{
    QTemporaryDir dir;
    // Worked example: if the temporary folder encodes to 20 bytes, name is room minus 21. Folder,
    // slash and name then take exactly room bytes, the longest path that leaves space for the NUL,
    // and one more character does not fit.
    const qsizetype room = sizeof(sockaddr_un::sun_path) - 1; // the closing NUL
    const qsizetype name = room - QFile::encodeName(dir.path()).size() - 1; // after a slash
    // A very long temporary folder would leave no useful room for a file name.
    ASSERT_GT(name, 12) << "the temporary folder's path is too long for this test";
    const struct {
        QString path;
        bool fits;
    } paths[] = {
        {dir.filePath(QString(name, QLatin1Char('s'))), true},
        {dir.filePath(QString(name + 1, QLatin1Char('t'))), false},
        {dir.filePath(QStringLiteral("a")) + QChar(0) + QStringLiteral("b"), false},
        {QString(), false},
    };
    // Each case uses a fresh server. Where Listen fails, Ask must get nothing, since no one
    // listens at that path.
    for (const auto& path : paths) {
        LocalStreamServer server(ReadLine, ok, {64, 30000, 4});
        EXPECT_EQ(server.Listen(path.path), path.fits) << path.path.size();
        EXPECT_EQ(Ask(path.path, "x\n"), path.fits ? std::optional(ok) : std::nullopt)
            << path.path.size();
    }
    // A path with no socket behind it yields no answer.
    EXPECT_FALSE(LocalStreamRequest(dir.filePath(QStringLiteral("none")), "x\n", 3, 1000));
    // LocalSocketPath keeps an absolute path as it is and puts a bare name under QDir::tempPath().
    EXPECT_EQ(LocalSocketPath(QStringLiteral("/run/x")), QStringLiteral("/run/x"));
    EXPECT_EQ(LocalSocketPath(QStringLiteral("x")), QDir::tempPath() + QStringLiteral("/x"));

    const struct {
        std::optional<uid_t> peer;
        uid_t own;
        bool trusted;
    } peers[] = {
        {1000, 1000, true},
        {0, 0, true},
        {0, 1000, false},
        {1001, 1000, false},
        {std::nullopt, 1000, false},
        {std::nullopt, 0, false},
    };
    // A peer is trusted only when its uid is known and equals our own. So a root peer is refused
    // by a non-root user, and an unknown peer is refused even by root.
    for (const auto& peer : peers)
        EXPECT_EQ(PeerTrusted(peer.peer, peer.own), peer.trusted) << peer.own;
}

TEST(LocalStream, LimitsOutOfRangeAreRefused)
{
    using Server = LocalStreamServer;
    // Each row breaks one field. Every limit must be at least 1 and at most its ceiling, and
    // qint64 max stands for an overflowing request size.
    const Server::Limits wrong[] = {
        {0, 1000, 1},
        {-1, 1000, 1},
        {Server::RequestBytesCeiling + 1, 1000, 1},
        {std::numeric_limits<qint64>::max(), 1000, 1},
        {64, 0, 1},
        {64, -1, 1},
        {64, Server::TimeoutCeilingMs + 1, 1},
        {64, 1000, 0},
        {64, 1000, -1},
        {64, 1000, Server::ConnectionsCeiling + 1},
    };
    for (const Server::Limits& limits : wrong)
        EXPECT_THROW(Server(ReadLine, ok, limits), std::invalid_argument)
            << limits.maxRequestBytes << " " << limits.timeoutMs << " " << limits.maxConnections;
    // Both ends of each range are accepted, so the bounds are inclusive.
    EXPECT_NO_THROW(Server(ReadLine, ok, {1, 1, 1}));
    EXPECT_NO_THROW(Server(ReadLine, ok,
                           {Server::RequestBytesCeiling, Server::TimeoutCeilingMs,
                            Server::ConnectionsCeiling}));
    // An empty reader is refused just like a bad limit.
    EXPECT_THROW(Server({}, ok, {64, 1000, 1}), std::invalid_argument);
}

TEST(LocalStream, RequestsAreAnsweredAndBrokenOnesDropped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s"));
    // The 300 ms deadline keeps the silent and half-line cases short. Requests may be at most 64
    // bytes.
    LocalStreamServer server(ReadLine, ok, {64, 300, 4});
    ASSERT_TRUE(server.Listen(path));
    // The spy records what the reader returned, one signal per answered request.
    QSignalSpy received(&server, &LocalStreamServer::RequestReceived);

    // A request is answered only when the reader returns a value. A '!' line throws, the 66-byte
    // request passes the 64-byte bound, and the empty and unterminated ones never complete before
    // the deadline.
    const struct {
        QByteArray request;
        bool answered;
    } cases[] = {
        {"first\n", true},
        {"!never a request\n", false},
        {QByteArray(65, 'x') + '\n', false}, // over the bound
        {"", false},                         // silent until the server's deadline
        {"half a line", false},
        {"last\n", true},
    };
    QList<QByteArray> expected;
    for (const auto& c : cases) {
        const std::optional<QByteArray> reply = Ask(path, c.request);
        // Comparing the optional with ok is false both for nullopt and for an empty reply.
        EXPECT_EQ(reply == ok, c.answered) << c.request.toStdString();
        if (c.answered) {
            expected << c.request.chopped(1); // as the reader found it
        } else if (c.request.size() <= 64) { // the server ended it, the client did not give up
            EXPECT_EQ(reply, QByteArray()) << c.request.toStdString();
        }
    }
    // Dropped requests raise no signal, so the signals match the answered requests one to one and
    // in order.
    ASSERT_EQ(received.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(received[i][0].toByteArray(), expected[i]);
}

TEST(LocalStream, SurplusPeersWaitForAPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s"));
    // There is room for two connections with a 600 s deadline, so the two silent peers hold both
    // places for the whole test.
    LocalStreamServer server(ReadLine, ok, {64, 600000, 2});
    ASSERT_TRUE(server.Listen(path));
    // These two connect, send nothing and take both places.
    const int silent[] = {ConnectRaw(AddressOf(path)), ConnectRaw(AddressOf(path))};
    EXPECT_TRUE(silent[0] >= 0 && silent[1] >= 0);
    std::future<std::optional<QByteArray>> third = std::async(std::launch::async, [=] {
        return LocalStreamRequest(path, "third\n", ok.size(), 30000);
    });
    // The event loop runs for 300 ms, giving the server every chance to serve the third client if
    // it were going to.
    QTest::qWait(300);
    EXPECT_NE(third.wait_for(0s), std::future_status::ready) << "served beyond the limit";
    ::close(silent[0]);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return third.wait_for(0s) == std::future_status::ready; }, 60000));
    EXPECT_EQ(third.get(), ok);
    ::close(silent[1]);
    // A fresh request still works after both peers are gone, so the server kept listening
    // throughout.
    EXPECT_EQ(Ask(path, "again\n"), ok);
}

TEST(LocalStream, TheSocketFileIsTheUsersAndNeverTakenFromALiveServer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("studio"));
    const QByteArray native = QFile::encodeName(path);
    {
        // A socket bound by a server that died without removing it.
        const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = AddressOf(path);
        // Binding without listening, then closing without unlinking, leaves a socket file that no
        // one accepts on.
        ASSERT_EQ(::bind(dead, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(dead);
    }
    // With umask 0 nothing is masked, so the 0600 checked below must be set by the server itself.
    // The mask is restored before the ASSERT, which could return early.
    const mode_t previousMask = ::umask(0); // the mode must not depend on the caller's mask
    auto first = std::make_unique<LocalStreamServer>(ReadLine, ok,
                                                     LocalStreamServer::Limits{64, 30000, 4});
    const bool listening = first->Listen(path);
    ::umask(previousMask);
    ASSERT_TRUE(listening);
    struct stat made {};
    // lstat is used so that a symlink at the path does not pass as the socket.
    ASSERT_EQ(::lstat(native.constData(), &made), 0);
    EXPECT_TRUE(S_ISSOCK(made.st_mode));
    EXPECT_EQ(made.st_mode & 07777, mode_t(0600));
    // Hidden and System are included, so dot-folders and sockets are listed as well. Only the
    // socket may remain.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("studio")}); // no private folder left behind

    LocalStreamServer second(ReadLine, ok, {64, 30000, 4});
    // Listen on a path that a live server answers must fail and leave the first server serving, as
    // the next request shows.
    EXPECT_FALSE(second.Listen(path));
    EXPECT_EQ(Ask(path, "still mine\n"), ok);

    // A server whose name was given to another leaves the other's socket alone.
    ASSERT_EQ(::unlink(native.constData()), 0);
    ASSERT_TRUE(second.Listen(path));
    // Destroying the first server must not unlink the path it no longer owns. The second server
    // still answers afterwards.
    first.reset();
    EXPECT_EQ(Ask(path, "second\n"), ok);
    second.Close();
    // Close by the current owner removes the file.
    EXPECT_FALSE(QFile::exists(path));
}

// Whether something is at the path, links not followed.
bool Exists(const QString& path)
{
    struct stat found {};
    // lstat is used so that a dangling link still counts as present.
    return ::lstat(QFile::encodeName(path).constData(), &found) == 0;
}

TEST(LocalStream, FoldersLeftByADeadServerAreClearedAndNothingElse)
{
    QTemporaryDir dir;
    // More puts an unexpected file x in the folder in place of a socket.
    enum class Holds { Nothing, DeadSocket, LiveSocket, File, More };
    const bool root = ::geteuid() == 0;
    // The test expects a folder to be cleared only when it is named .ls plus six letters or
    // digits, has mode 0700, is an hour old and holds nothing or just a dead socket s. Live,
    // fresh, wider-mode, file-holding or crowded folders are kept, as are other names and a folder
    // reached by a link.
    const struct {
        const char* name;
        Holds holds;
        mode_t mode;
        bool old;
        bool cleared;
    } folders[] = {
        {".lsDead01", Holds::DeadSocket, 0700, true, true},
        {".lsEmpty1", Holds::Nothing, 0700, true, true},
        {".lsLive01", Holds::LiveSocket, 0700, true, false},
        {".lsFresh1", Holds::DeadSocket, 0700, false, false}, // a Listen under way elsewhere
        {".lsOpen01", Holds::DeadSocket, 0750, true, false},
        {".lsFile01", Holds::File, 0700, true, false},
        {".lsMore01", Holds::More, 0700, true, false},
        {".lsShort", Holds::Nothing, 0700, true, false},
        {".lsTooLong", Holds::Nothing, 0700, true, false},
        {".ls_bad_1", Holds::Nothing, 0700, true, false},
        {"xlsDead01", Holds::DeadSocket, 0700, true, false},
        {"target", Holds::DeadSocket, 0700, true, false}, // reached only through the link below
    };
    std::vector<int> live;
    // With keep set, the socket listens and its descriptor stays open, making a live socket.
    // Without it, the file is left with no listener.
    const auto bindIn = [&](const QString& path, bool keep) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = AddressOf(path);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        if (keep) {
            EXPECT_EQ(::listen(fd, 4), 0);
            live.push_back(fd);
        } else {
            ::close(fd);
        }
    };
    const auto age = [](const QString& path) {
        // Both times are set an hour back. AT_SYMLINK_NOFOLLOW ages a link itself rather than its
        // target.
        const timespec times[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
        EXPECT_EQ(
            ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW),
            0);
    };
    for (const auto& f : folders) {
        const QString folder = dir.filePath(QString::fromLatin1(f.name));
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString inside = folder + QStringLiteral("/s");
        if (f.holds == Holds::DeadSocket || f.holds == Holds::LiveSocket)
            bindIn(inside, f.holds == Holds::LiveSocket);
        if (f.holds == Holds::File || f.holds == Holds::More) {
            QFile file(f.holds == Holds::File ? inside : folder + QStringLiteral("/x"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // chmod after filling the folder gives the exact mode whatever the umask is.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), f.mode), 0);
        // Ageing comes last, because creating entries inside a folder updates its modification
        // time.
        if (f.old)
            age(folder);
    }
    const QString link = dir.filePath(QStringLiteral(".lsLink01"));
    // The link is named like our folders and points at target. It must be neither followed nor
    // removed.
    ASSERT_EQ(::symlink("target", QFile::encodeName(link).constData()), 0);
    age(link);
    const QString theirs = dir.filePath(QStringLiteral(".lsThem01"));
    // Only root can hand a folder to uid 65534. Otherwise theirs never exists, and the Exists
    // check below is false, matching root.
    if (root) { // a folder like ours of another user
        ASSERT_TRUE(QDir().mkdir(theirs));
        bindIn(theirs + QStringLiteral("/s"), false);
        ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
        age(theirs);
    }

    LocalStreamServer server(ReadLine, ok, {64, 30000, 4});
    // Listen performs the sweep, so every check comes after it.
    ASSERT_TRUE(server.Listen(dir.filePath(QStringLiteral("studio"))));
    for (const auto& f : folders) {
        const QString folder = dir.filePath(QString::fromLatin1(f.name));
        EXPECT_NE(Exists(folder), f.cleared) << f.name;
        // A kept folder that held s must still hold it, not be emptied.
        if (!f.cleared && f.holds != Holds::Nothing && f.holds != Holds::More) {
            EXPECT_TRUE(Exists(folder + QStringLiteral("/s"))) << f.name;
        }
    }
    EXPECT_TRUE(Exists(link));
    EXPECT_EQ(Exists(theirs + QStringLiteral("/s")), root);
    // The sweep must not disturb serving on the new socket.
    EXPECT_EQ(Ask(dir.filePath(QStringLiteral("studio")), "x\n"), ok);
    for (const int fd : live)
        ::close(fd);
}

// Anyone may make names like those of our folders in a shared folder; however many, they
// never keep a folder we left from being cleared.
TEST(LocalStream, NamesLikeOursMadeByOthersDoNotHideOurLeftFolders)
{
    QTemporaryDir dir;
    // There are 62 symbols. Each name writes n in base 62, least significant digit first: n = 63
    // gives ".lsbbaaaa".
    const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int n = 0; n < 10000; ++n) {
        QByteArray name = ".ls";
        for (int k = 0, rest = n; k < 6; ++k, rest /= 62)
            name += letters[rest % 62];
        // These are ten thousand dangling links in the same name form. The server has to pass over
        // all of them and still reach the real folder.
        ASSERT_EQ(::symlink("elsewhere", QFile::encodeName(dir.filePath(name)).constData()), 0);
    }
    const QString ours = dir.filePath(QStringLiteral(".lsOurs01"));
    ASSERT_TRUE(QDir().mkdir(ours));
    ASSERT_EQ(::chmod(QFile::encodeName(ours).constData(), 0700), 0);
    const timespec times[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    // Flag 0 follows links, which is harmless here because ours is a real folder. It is aged an
    // hour so that it counts as left behind.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(ours).constData(), times, 0), 0);

    LocalStreamServer server(ReadLine, ok, {64, 30000, 4});
    ASSERT_TRUE(server.Listen(dir.filePath(QStringLiteral("studio"))));
    // The folder is cleared despite the ten thousand look-alikes.
    EXPECT_FALSE(Exists(ours));
}

TEST(LocalStream, AnotherUserIsTurnedAwayOnBothSides)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to act as another user";
    QTemporaryDir dir;
    // 0755 lets the other user reach the socket file inside the folder.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString path = dir.filePath(QStringLiteral("s"));
    LocalStreamServer server(ReadLine, ok, {64, 30000, 4});
    ASSERT_TRUE(server.Listen(path));
    // Open the file itself, so only the check of the peer stands in the way.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    QSignalSpy received(&server, &LocalStreamServer::RequestReceived);
    const sockaddr_un address = AddressOf(path);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) { // system calls only: the parent has threads
        // The group is set first, because after setuid to another user the process could no longer
        // change its group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ConnectRaw(address);
        if (fd < 0)
            ::_exit(3);
        // The array's closing NUL is not sent, since the send uses sizeof request - 1.
        const char request[] = "from nobody\n";
        char reply[4] = {};
        // The server may have closed already: no SIGPIPE, and a failed send is no answer.
        (void)::send(fd, request, sizeof request - 1, MSG_NOSIGNAL);
        // A trusted peer would get "OK\n"; this one only sees the end.
        ::_exit(::read(fd, reply, sizeof reply) > 0 ? 1 : 0);
    }
    int status = 0;
    // Polling with WNOHANG inside qWaitFor keeps this thread's event loop running, and the server
    // needs it to accept and refuse the child.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 30000));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // Exit 3 means the connect itself failed, which is a setup limit and not a refusal. Exit 2
    // falls through and fails the check below.
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "the other user cannot reach the temporary folder";
    // Exit 0 means the child read the end of the stream with no bytes, so it was refused. Exit 1
    // would mean it got an answer.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The refused peer must also have raised no signal.
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(Ask(path, "from us\n"), ok);

    // Nor does a request go to a server of another user.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    // The folder is now 0777, so the other user can create its socket here.
    const QString theirs = dir.filePath(QStringLiteral("theirs"));
    const sockaddr_un theirAddress = AddressOf(theirs);
    int ready[2];
    // The pipe signals readiness only by closing. The child closes its write end once it listens,
    // or exits on failure, and the parent's read then returns 0.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t server2 = ::fork();
    ASSERT_GE(server2, 0);
    if (server2 == 0) {
        ::close(ready[0]);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // setuid comes before bind, so the socket file belongs to the other user. Mode 0666 lets
        // us connect, which leaves the owner check as the only thing stopping the request.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0 ||
            ::bind(fd, reinterpret_cast<const sockaddr*>(&theirAddress), sizeof theirAddress) ||
            ::chmod(theirAddress.sun_path, 0666) != 0 || ::listen(fd, 4) != 0)
            ::_exit(2);
        ::close(ready[1]);
        const int peer = ::accept(fd, nullptr, nullptr);
        char request[64];
        // Answers whatever comes, as a server that harvests paths would.
        ::_exit(::read(peer, request, sizeof request) > 0 && ::write(peer, "OK\n", 3) == 3 ? 1 : 0);
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent's own write end is closed first, otherwise this read would never see end of file.
    EXPECT_EQ(::read(ready[0], &byte, 1), 0); // the child listens (or failed)
    ::close(ready[0]);
    // The client must refuse a server owned by another user and come back with no value.
    EXPECT_FALSE(LocalStreamRequest(theirs, "secret\n", ok.size(), 30000).has_value());
    ::kill(server2, SIGKILL);
    // Reaping the child makes its status readable.
    ASSERT_EQ(::waitpid(server2, &status, 0), server2);
    // Killed while waiting, or ended by our closing unread: either way it got no request.
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "the other user's server got the request";
}

} // namespace
#endif
