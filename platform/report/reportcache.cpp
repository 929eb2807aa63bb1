#include "platform/report/reportcache.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace inv::report {

namespace {

// What tells that a file or folder changed since it was read.
struct Stamp {
    qint64 modified = -1;  // milliseconds since the epoch
    qint64 size = -1;
    bool operator==(const Stamp &) const = default;
};

Stamp stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {info.lastModified().toMSecsSinceEpoch(), info.isDir() ? 0 : info.size()};
}

template <typename Value>
struct Kept {
    Stamp stamp;
    Value value;
};

// A file system keeps modification times in ticks of a few milliseconds: a
// second change within the tick of the one read would leave the stamp as it
// was. What changed within the last second is read again the next time.
bool settled(const Stamp &stamp)
{
    return stamp.modified >= 0 && stamp.modified < QDateTime::currentMSecsSinceEpoch() - 1000;
}

// The value kept under `key` while the file or folder at `path` is as it
// was when `read` read it; else what `read` reads now.
template <typename Key, typename Value, typename Read>
Value keptOrRead(QHash<Key, Kept<Value>> &kept, const Key &key, const QString &path, Read read)
{
    static QMutex lock;
    const Stamp stamp = stampOf(path);  // before reading: a change while reading shows next time
    {
        QMutexLocker locker(&lock);
        const auto found = kept.constFind(key);
        if (found != kept.cend() && found->stamp == stamp)
            return found->value;
    }
    Value value = read();
    if (settled(stamp)) {
        QMutexLocker locker(&lock);
        kept.insert(key, {stamp, value});
    }
    return value;
}

}  // namespace

QStringList folderEntries(const QString &dir, QDir::Filters filters)
{
    static QHash<std::pair<QString, int>, Kept<QStringList>> kept;
    return keptOrRead(kept, std::make_pair(dir, int(filters)), dir, [&] { return QDir(dir).entryList(filters); });
}

std::shared_ptr<const Template> cachedTemplate(const QString &filePath)
{
    static QHash<QString, Kept<std::shared_ptr<const Template>>> kept;
    return keptOrRead(kept, filePath, filePath,
                      [&] { return std::shared_ptr<const Template>(loadTemplate(filePath)); });
}

}  // namespace inv::report
