/*
 * Turns failures in record classes into numbered application errors, and lets a failed save carry
 * a second text in a private subclass that RefusalText recognises by its dynamic type.
 */
#include "app/modErrorHandling.h"

namespace modErrorHandling {

namespace {

class RefusedSave : public inv::AppError {
public:
    RefusedSave(const QString &source, QString refusal)
        : AppError(ObjectErrorBase + DataClassError, source, GetErrorText(DataClassError)), refusal(std::move(refusal)) {}
    QString refusal;
};

}  // namespace

QString GetErrorText(long)
{
    return QStringLiteral("An unknown error has occurred!");
}

// DataClassError, for example, is thrown as -2147221504 + 9999 = -2147211505.
void RaiseAppError(long number, const QString &source)
{
    throw inv::AppError(ObjectErrorBase + number, source, GetErrorText(number));
}

void RaiseRefusedSave(const QString &source, const inv::AppError &failure, bool anyFailure)
{
    const bool refused = anyFailure || failure.number() == inv::AppError::DatabaseErrorNumber;
    throw RefusedSave(source, refused ? failure.description() : QString());
}

// Pass the error as caught by reference; a copy made as a plain AppError loses the refusal.
QString RefusalText(const inv::AppError &error)
{
    const auto *refused = dynamic_cast<const RefusedSave *>(&error);
    return refused ? refused->refusal : QString();
}

}  // namespace modErrorHandling
