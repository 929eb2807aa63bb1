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

// A stored hash of the program's cost (Interactive) whose secret nobody
// knows: a sign-in of an unknown user checks the password against it, so
// that it takes as long as a wrong password. A constant, so that no sign-in
// pays for making it.
const QString &unknownUserHash();

// How many hashes and checks this process has computed, each of them the
// cost of a hash (a sign-in computes one, whatever was wrong).
quint64 secretComputations();

}  // namespace inv
