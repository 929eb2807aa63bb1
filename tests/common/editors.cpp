#include "editors.h"

#include "app/modErrorHandling.h"
#include "codetables/codetableeditor.h"
#include "platform/kit/listgrid.h"

#include <QTest>

namespace testeditors {

QString dataClassSource(const std::function<void()> &work)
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

codetables::CodeTableEditor *open(const QString &name, inv::Db &db)
{
    auto *form = qobject_cast<codetables::CodeTableEditor *>(inv::form(name));
    if (!form)
        return nullptr;
    form->ActiveConnection = &db;
    inv::openForm(static_cast<inv::Form *>(form), inv::ShowAs::Separate);
    return QTest::qWaitForWindowExposed(form) ? form : nullptr;
}

QStringList column(const inv::ListGrid *grid, int col)
{
    QStringList values;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        values << grid->text(r, col);
    return values;
}

}  // namespace testeditors
