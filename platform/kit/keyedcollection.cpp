/*
 * Turns a position or key into a KeyedCollection index, or -1.
 */
#include "platform/kit/keyedcollection.h"

namespace inv {

AppError collectionError(const QString &source, const QString &text)
{
    return AppError(5, source, text);
}

int collectionIndexOf(const QVariant &positionOrKey, const std::vector<QString> &keys)
{
    // Text "2" is a key, not a position.
    if (positionOrKey.typeId() == QMetaType::QString) {
        const QString key = positionOrKey.toString().toUpper();
        // An empty key must not match keyless lines.
        for (size_t i = 0; i < keys.size(); ++i)
            if (!key.isEmpty() && keys[i] == key)
                return int(i);
        return -1;
    }
    bool ok = false;
    const qlonglong position = positionOrKey.toLongLong(&ok);
    // Of three lines, 3 gives 2; 0 and 4 give -1.
    return ok && position >= 1 && position <= qlonglong(keys.size()) ? int(position - 1) : -1;
}

}  // namespace inv
