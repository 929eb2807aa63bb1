/*
 * Runs a report's queries without printing it, counting rows. The template is opened first,
 * because the sub-reports' values and both query runs go to the report then current.
 */
#include "common/benchreports.h"

#include "app/reportopener.h"
#include "platform/report/report.h"

#include <QCoreApplication>

namespace testbench {

qint64 templateQueries(inv::Db &db, const reports::ReportVariant &v, const reports::ReportRequest &r)
{
    modInventory::OpenReport(QCoreApplication::applicationDirPath() + v.templatePathFor(r),
                             v.values ? v.values(r, db) : QVariantList{});
    // A sub-report without a `when` condition gets its values for every request.
    for (const reports::Subreport &sub : v.subreports)
        if (!sub.when || sub.when(r))
            modInventory::SetSubreportParameters(sub.name, sub.values(r, db));
    qint64 rows = qint64(modInventory::CurrentReport->runQuery(db).size());
    for (const auto &sub : modInventory::CurrentReport->subreports())
        rows += qint64(sub->runQuery(db).size());
    return rows;
}

}  // namespace testbench
