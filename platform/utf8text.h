#pragma once
// Text that comes from outside the program (an imported file, the answers
// typed to a command) is taken as UTF-8 only. Bytes of another encoding
// (Latin-1 "CL\xCDNICA") would otherwise be kept as replacement characters
// without a word, so the import and the terminal questions refuse them
// through this one check.

#include <QByteArray>
#include <QString>
#include <optional>

namespace inv {

// The text of `bytes`, or nothing when they are not UTF-8.
std::optional<QString> strictUtf8(const QByteArray &bytes);

}  // namespace inv
