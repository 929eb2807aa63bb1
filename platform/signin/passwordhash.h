#pragma once
// Password and access-code hashes (Argon2id through libsodium). Secrets are
// never stored or compared in clear.

#include <QString>

namespace inv {

QString hashSecret(const QString &secret);
bool verifySecret(const QString &storedHash, const QString &secret);

}  // namespace inv
