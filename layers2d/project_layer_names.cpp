/*
 * Turns user layer names into names that can serve as file names and are unique regardless of
 * letter case, and adds the ".o2d" extension to a project file name. ProjectLayerNames first
 * cleans every name with fileSafeName, then makes a second pass that appends suffixes in layer
 * order. It checks each suffix against the names of all layers, not only those already seen.
 */
#include "layers2d/project_layer_names.h"

#include <QSet>

namespace {

// Only code points up to U+0020 (space and the C0 controls) count; U+007F and non-ASCII spaces are
// kept at the ends.
bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20;
}

QString fileSafeName(const QString& name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && isTrimmed(name[begin]))
        ++begin;
    while (end > begin && isTrimmed(name[end - 1]))
        --end;
    QString safe = name.mid(begin, end - begin);
    for (QChar& c : safe) {
        // U+007F survives trimming but is replaced here, like the listed characters; for example "
        // a:b\t" becomes "a_b".
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    return safe;
}

} // namespace

QStringList ProjectLayerNames(const QStringList& names)
{
    QStringList safe;
    safe.reserve(names.size());
    // Holds every layer's own cleaned name, case-folded, so that a suffix avoids a name that a
    // later layer keeps: for "A", "a", "a_2" the second layer gets "a_3", not "a_2".
    QSet<QString> wanted;
    for (const QString& name : names) {
        safe.append(fileSafeName(name));
        wanted.insert(safe.back().toCaseFolded());
    }
    // A suffix must not take a name that a later layer holds by itself.
    QSet<QString> taken;
    for (QString& name : safe) {
        QString key = name.toCaseFolded();
        if (taken.contains(key)) {
            QString candidate;
            // Ends because n grows without bound while both sets are finite.
            for (int n = 2;; ++n) {
                candidate = name + QLatin1Char('_') + QString::number(n);
                key = candidate.toCaseFolded();
                if (!taken.contains(key) && !wanted.contains(key))
                    break;
            }
            name = candidate;
        }
        // After a rename, key is the case-folded candidate, so later layers see the suffixed name
        // as taken.
        taken.insert(key);
    }
    return safe;
}

QString ProjectFileWithExtension(const QString& fileName)
{
    // Compares in lower case, so "Plan.O2D" is returned unchanged.
    if (fileName.toLower().endsWith(QLatin1String(".o2d")))
        return fileName;
    return fileName + QLatin1String(".o2d");
}
