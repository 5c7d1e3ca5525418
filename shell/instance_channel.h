#pragma once
// One studio per user: a start that finds the studio running hands its files to it through a
// local socket and ends. The socket lives in the user's runtime folder (or, without one, in
// the temporary folder under a name with the user's id) and only the user may connect.
//
//   if (InstanceChannel::HandOver(files, InstanceChannel::DefaultServerName()))
//       return 0;                              // the running studio opens them
//   InstanceChannel channel;
//   channel.Listen(InstanceChannel::DefaultServerName());
//   connect(&channel, &InstanceChannel::FilesReceived, ...);

#include <QObject>
#include <QStringList>
#include <QtGlobal>
#include <optional>

#ifdef Q_OS_WIN
class QLocalServer;
class QLocalSocket;
#else
class LocalStreamServer;
#endif

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    // Bounds of one hand-over: a sender is only trusted to be the same user.
    static constexpr int MaxFiles = 256;
    static constexpr qint64 MaxMessageBytes = 1024 * 1024;

    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    static QString DefaultServerName();

    // Sends the files (made absolute) to the studio listening under the name and waits for
    // its answer. False when none listens or it did not answer in time.
    static bool HandOver(const QStringList& files, const QString& serverName, int timeoutMs = 5000);

    // Starts listening; a socket left behind by a studio that died is replaced. False when
    // another studio took the name meanwhile or the socket cannot be made.
    bool Listen(const QString& serverName);
    bool IsListening() const;

    // "ORLANDA3D OPEN 1", the paths, an empty line: one UTF-8 line each.
    static QByteArray Message(const QStringList& files);
    // The files of a complete message; nothing while it is incomplete; throws
    // std::invalid_argument for a message that breaks the format or its bounds.
    static std::optional<QStringList> ParseMessage(const QByteArray& bytes);

signals:
    // A later start handed these files over (possibly none: it only wants the window shown).
    void FilesReceived(const QStringList& files);

private:
#ifdef Q_OS_WIN
    void Accept();
    void Read(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
#else
    LocalStreamServer* server_ = nullptr;
#endif
};
