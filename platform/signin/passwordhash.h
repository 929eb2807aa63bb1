#pragma once
// Password and access-code hashes (Argon2id through libsodium). Secrets are
// never stored or compared in clear.

#include <QString>

namespace inv {

// The cost of new hashes. The program uses Interactive; test programs use
// Lowest so that creating users costs milliseconds. A stored hash carries its
// own cost, so verifying works whatever the current setting.
enum class PasswordHashCost { Interactive, Lowest };
void setPasswordHashCost(PasswordHashCost cost);

QString hashSecret(const QString &secret);
bool verifySecret(const QString &storedHash, const QString &secret);

}  // namespace inv
