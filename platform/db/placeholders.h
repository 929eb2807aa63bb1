#pragma once
// Statement text for libpq, which numbers its parameters.

#include <QByteArray>
#include <QString>

namespace inv {

// `?` placeholders as PostgreSQL's numbered ones ($1, $2, ...), outside
// quoted text and names.
QByteArray numberedPlaceholders(const QString &sql);

}  // namespace inv
