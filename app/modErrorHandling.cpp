#include "app/modErrorHandling.h"

namespace modErrorHandling {

QString GetErrorText(long)
{
    return QStringLiteral("An unknown error has occurred!");
}

void RaiseAppError(long number, const QString &source)
{
    throw inv::AppError(ObjectErrorBase + number, source, GetErrorText(number));
}

}  // namespace modErrorHandling
