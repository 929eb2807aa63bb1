/*
 * Hashes secrets with libsodium and checks them against stored hash strings. Both ways start the
 * library first and count the hash runs they make. The cost set for the process applies to hashes
 * made from then on; a check takes its cost from the stored string itself.
 */
#include "platform/signin/passwordhash.h"

#include "platform/apperror.h"

#include <sodium.h>

#include <atomic>

namespace inv {

namespace {
void ensureSodium()
{
    // Tried once per process: a failure is remembered too, and later calls throw again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw AppError(-1, QStringLiteral("Sign-in"), QStringLiteral("The password library failed to start."));
}
PasswordHashCost hashCost = PasswordHashCost::Interactive;
std::atomic<quint64> computations{0};
}  // namespace

void setPasswordHashCost(PasswordHashCost cost) { hashCost = cost; }

QString hashSecret(const QString &secret)
{
    ensureSodium();
    const QByteArray utf8 = secret.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const bool lowest = hashCost == PasswordHashCost::Lowest;
    ++computations;
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          lowest ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          lowest ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw AppError(-1, QStringLiteral("Sign-in"), QStringLiteral("Out of memory while hashing a password."));
    return QString::fromLatin1(out);
}

bool verifySecret(const QString &storedHash, const QString &secret)
{
    ensureSodium();
    const QByteArray hash = storedHash.toLatin1();
    const QByteArray utf8 = secret.toUtf8();
    // crypto_pwhash_STRBYTES includes the closing zero, so a valid hash is shorter. These cases
    // return without a hash run.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    ++computations;
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

// A well-formed hash, so verifySecret() does a full run on it instead of returning early as for an
// empty one.
const QString &unknownUserHash()
{
    static const QString hash = QStringLiteral(
        "$argon2id$v=19$m=65536,t=2,p=1$9NE3GXj7LzIenSPIVhspqQ$lVslUrZiWZWfn/09C/LhPPoPuM7bIwtauivD0fS2L/s");
    return hash;
}

quint64 secretComputations() { return computations; }

}  // namespace inv
