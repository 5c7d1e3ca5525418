#pragma once
// The "Recent Projects" list: the last files opened or saved, newest first. It is kept in a
// file of its own beside the settings file, so the settings file keeps exactly its lines.
//
//   RecentProjects recent(RecentProjects::DefaultPath());
//   recent.Load();                  // a missing or unreadable list is an empty one
//   recent.Add("/home/u/star.o2d"); // moves it to the top and saves
//   for (const QString& file : recent.Files()) ...

#include <QString>
#include <QStringList>

class RecentProjects {
public:
    static constexpr int MaxFiles = 10;
    // A list file is a few lines of paths; anything larger is not ours.
    static constexpr qint64 MaxFileBytes = 64 * 1024;

    explicit RecentProjects(QString listPath);

    // "recent_projects.txt" in the program's data folder, beside "data.dat".
    static QString DefaultPath();

    // Reads the list file: one absolute path per line; empty and relative lines, duplicates
    // and lines past the tenth are dropped. A missing, oversized or unreadable file gives an
    // empty list; reading never throws, since the list is only a convenience.
    void Load();
    // Puts the file at the top (made absolute; an earlier entry for it moves up), keeps the
    // ten newest and saves. Throws UserError when the list cannot be written.
    void Add(const QString& fileName);
    void Remove(const QString& fileName);
    // Drops the files that no longer exist and saves.
    void RemoveMissing();
    void Clear();

    const QStringList& Files() const { return files_; }
    QString ListPath() const { return path_; }

    // The list as written: one path per line, "\n" after each.
    static QByteArray Serialize(const QStringList& files);
    // The reverse, bounded as Load says.
    static QStringList Parse(const QByteArray& bytes);

private:
    void Save() const;

    QString path_;
    QStringList files_;
};
