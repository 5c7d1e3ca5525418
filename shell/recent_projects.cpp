#include "shell/recent_projects.h"

#include "platform/system/app_folders.h"
#include "platform/system/atomic_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

RecentProjects::RecentProjects(QString listPath) : path_(std::move(listPath)) {}

QString RecentProjects::DefaultPath()
{
    return QDir(ApplicationDataFolder()).filePath(QStringLiteral("recent_projects.txt"));
}

QByteArray RecentProjects::Serialize(const QStringList& files)
{
    QByteArray bytes;
    for (const QString& file : files) {
        // A name that would split or end its line cannot be read back as it was.
        if (file.contains(QLatin1Char('\n')) || file.contains(QLatin1Char('\r')))
            continue;
        bytes += file.toUtf8() + '\n';
    }
    return bytes;
}

QStringList RecentProjects::Parse(const QByteArray& bytes)
{
    QStringList files;
    if (bytes.size() > MaxFileBytes)
        return files;
    for (const QByteArray& raw : bytes.split('\n')) {
        if (files.size() == MaxFiles)
            break;
        // Blanks around a name are part of it; only a CR LF line end is not.
        const QByteArray text = raw.endsWith('\r') ? raw.chopped(1) : raw;
        // Bytes that are not UTF-8, a NUL, a CR or a relative path cannot be a name this list
        // wrote.
        if (!QByteArrayView(text).isValidUtf8() || text.contains('\0') || text.contains('\r'))
            continue;
        const QString line = QString::fromUtf8(text);
        if (line.isEmpty() || !QDir::isAbsolutePath(line))
            continue;
        // A resource path is no file, and a name that cleans to something else again (such
        // as ":/.." to ":") would not read back as it is written.
        const QString file = QDir::cleanPath(line);
        if (file.startsWith(QLatin1Char(':')) || !QDir::isAbsolutePath(file) ||
            QDir::cleanPath(file) != file)
            continue;
        if (!files.contains(file))
            files << file;
    }
    return files;
}

void RecentProjects::Load()
{
    files_.clear();
    QFile file(path_);
    if (!QFileInfo(path_).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    files_ = Parse(file.read(MaxFileBytes + 1));
}

void RecentProjects::Add(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    const QString absolute = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    files_.removeAll(absolute);
    files_.prepend(absolute);
    while (files_.size() > MaxFiles)
        files_.removeLast();
    Save();
}

void RecentProjects::Remove(const QString& fileName)
{
    if (files_.removeAll(fileName) > 0)
        Save();
}

void RecentProjects::RemoveMissing()
{
    const qsizetype before = files_.size();
    files_.removeIf([](const QString& file) { return !QFileInfo::exists(file); });
    if (files_.size() != before)
        Save();
}

void RecentProjects::Clear()
{
    files_.clear();
    Save();
}

void RecentProjects::Save() const
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    WriteFileAtomically(path_, Serialize(files_));
}
