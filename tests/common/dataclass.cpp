#include "dataclass.h"

#include "app/modErrorHandling.h"
#include "platform/apperror.h"

namespace testdataclass {

QString source(const std::function<void()> &work)
{
    try {
        work();
    } catch (const inv::AppError &e) {
        if (e.number() == modErrorHandling::ObjectErrorBase + modErrorHandling::DataClassError
            && e.description() == QLatin1String("An unknown error has occurred!"))
            return e.source();
        return QStringLiteral("another error: ") + e.description();
    }
    return {};
}

}  // namespace testdataclass
