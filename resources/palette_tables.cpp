#include "resources/palette_tables.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <map>

QList<PaletteRgb> DecodePaletteTable(const QByteArray& bytes)
{
    constexpr int entrySize = 6;
    QList<PaletteRgb> entries;
    entries.reserve(bytes.size() / entrySize);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype at = 0; at + entrySize <= bytes.size(); at += entrySize)
        entries.append(PaletteOpaqueRgb(data[at], data[at + 2], data[at + 4]));
    return entries;
}

const QList<PaletteRgb>& PaletteTable(const QString& name)
{
    static QMutex mutex;
    // A node-based map keeps the references handed out valid while other tables are added.
    static std::map<QString, QList<PaletteRgb>> cache;
    QMutexLocker lock(&mutex);
    auto found = cache.find(name);
    if (found == cache.end()) {
        QList<PaletteRgb> entries;
        // Only our own resource names: a caller's text never becomes a file path.
        if (!name.isEmpty() && !name.contains(QLatin1Char('/'))) {
            QFile resource(QStringLiteral(":/") + name);
            if (resource.open(QIODevice::ReadOnly))
                entries = DecodePaletteTable(resource.readAll());
        }
        if (entries.isEmpty()) {
            static const QList<PaletteRgb> none;
            return none;
        }
        found = cache.emplace(name, std::move(entries)).first;
    }
    return found->second;
}
