/*
 * Runs work, sorts the AppError it raises into an answer, and keeps its refusal text in a
 * file-wide variable for lastRefusal.
 */
#include "dataclass.h"

#include "app/modErrorHandling.h"
#include "platform/apperror.h"

namespace testdataclass {

namespace {
QString refusal;
}

QString source(const std::function<void()> &work)
{
    // Without this, work that raises nothing would leave the previous call's text.
    refusal.clear();
    try {
        work();
    } catch (const inv::AppError &e) {
        refusal = modErrorHandling::RefusalText(e);
        if (e.number() == modErrorHandling::ObjectErrorBase + modErrorHandling::DataClassError
            && e.description() == QLatin1String("An unknown error has occurred!"))
            return e.source();
        return QStringLiteral("another error: ") + e.description();
    }
    return {};
}

QString lastRefusal() { return refusal; }

}  // namespace testdataclass
