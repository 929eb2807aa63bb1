#pragma once
// A program-wide list of lines reached by 1-based position or by an optional
// key (letter case aside), as the screens hand lines to each other. Lines
// keep the order they were added in; the same value may be added twice.
//
//   inv::KeyedCollection<Line> lines(QStringLiteral("colLines"));
//   auto line = lines.append(std::make_shared<Line>(), {});   // no key: by position only
//   lines.Item(1); lines.Remove(lines.Count());
//   for (const auto &entry : lines) use(*entry.line);
//
// A position outside 1 to Count, an unknown key, or a key already held
// raises AppError number 5 from `source`.

#include "platform/apperror.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace inv {

// The collection's refusal, as AppError number 5.
AppError collectionError(const QString &source, const QString &text);
// The index of a 1-based position (a number) or a key (a text) among `keys`
// (upper case, empty for none); -1 when there is none.
int collectionIndexOf(const QVariant &positionOrKey, const std::vector<QString> &keys);

template <class T>
class KeyedCollection {
public:
    using Line = std::shared_ptr<T>;
    struct Entry {
        Line line;
        QString key;  // upper case; empty for none
    };

    explicit KeyedCollection(QString source) : source_(std::move(source)) {}

    // Appends `line` under `key` (none when empty); a key already held raises
    // and adds nothing.
    Line append(Line line, const QString &key)
    {
        const QString upper = key.toUpper();
        if (!upper.isEmpty() && indexOf(key) >= 0)
            throw collectionError(source_, QStringLiteral("This key is already associated with an element of this collection"));
        entries.push_back({line, upper});
        keys.push_back(upper);
        return line;
    }
    Line Item(const QVariant &positionOrKey) const { return entries[size_t(checkedIndex(positionOrKey))].line; }
    int Count() const { return int(entries.size()); }
    void Remove(const QVariant &positionOrKey)
    {
        const int i = checkedIndex(positionOrKey);
        entries.erase(entries.begin() + i);
        keys.erase(keys.begin() + i);
    }
    // Iteration yields the entries in insertion order (NewEnum).
    auto begin() const { return entries.cbegin(); }
    auto end() const { return entries.cend(); }

private:
    int indexOf(const QVariant &positionOrKey) const { return collectionIndexOf(positionOrKey, keys); }
    int checkedIndex(const QVariant &positionOrKey) const
    {
        const int i = indexOf(positionOrKey);
        if (i < 0)
            throw collectionError(source_, QStringLiteral("Invalid procedure call or argument"));
        return i;
    }
    QString source_;
    std::vector<Entry> entries;
    std::vector<QString> keys;
};

}  // namespace inv
