#include "platform/report/reportcache.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <optional>
#include <sys/stat.h>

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
    // Called for every folder and template at each opening: a bare stat
    // costs a fifth of what QFileInfo does.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000,
            S_ISDIR(info.st_mode) ? 0 : qint64(info.st_size)};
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

QString keptFromFolders(const QString &key, const std::function<QString(QStringList &looked)> &find)
{
    struct Found {
        QVector<std::pair<QString, Stamp>> folders;
        QString value;
    };
    static QHash<QString, Found> kept;
    static QMutex lock;
    std::optional<Found> found;
    {
        QMutexLocker locker(&lock);
        if (const auto f = kept.constFind(key); f != kept.cend())
            found = *f;
    }
    if (found && std::all_of(found->folders.cbegin(), found->folders.cend(),
                             [](const auto &folder) { return stampOf(folder.first) == folder.second; }))
        return found->value;
    QStringList looked;
    Found now{{}, find(looked)};
    // Stamped after looking: a folder changed meanwhile is too young to keep.
    const qint64 settledBefore = QDateTime::currentMSecsSinceEpoch() - 1000;
    bool keep = true;
    for (const QString &folder : looked) {
        now.folders.append({folder, stampOf(folder)});
        keep = keep && now.folders.last().second.modified < settledBefore;  // a missing folder too
    }
    if (keep) {
        QMutexLocker locker(&lock);
        kept.insert(key, now);
    }
    return now.value;
}

std::shared_ptr<const Template> cachedTemplate(const QString &filePath)
{
    static QHash<QString, Kept<std::shared_ptr<const Template>>> kept;
    return keptOrRead(kept, filePath, filePath,
                      [&] { return std::shared_ptr<const Template>(loadTemplate(filePath)); });
}

}  // namespace inv::report
