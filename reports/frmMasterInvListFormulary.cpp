/*
 * Supplies the formulary master list for a month or for a range of days, and a function that
 * refills its rows without a dialog. Both variants come from formularyVariant and differ only in
 * name and in how they derive start and end from the pickers. The dialogs and the function share
 * fillMasterListFormulary, so their rows are made the same way.
 */
#include "reports/frmMasterInvListFormulary.h"

#include "app/modInventory.h"
#include "platform/db/transaction.h"
#include "platform/msgbox.h"
#include "platform/report/report.h"
#include "reports/masterlists.h"

namespace reports {

namespace {

// The specs below use these texts during static initialisation, so they must stay defined first.
const QString FormularyTemplate = QStringLiteral("rptMasterInvList_Formulary.rpt");
const QString ListCaption = QStringLiteral("Master Inventory List");

// A formulary variant over the period the request's pickers give.
ReportVariant formularyVariant(const QString &name, std::function<std::pair<QDate, QDate>(const ReportRequest &)> period)
{
    // The lambdas capture the period function by copy because the variant outlives this call. Rows
    // and heading ask the same function, so the printed period is the one the rows were filled
    // for.
    return {
        .name = name,
        .report = FormularyTemplate,
        .fill = [period](inv::Db &db, const QString &session, const ReportRequest &r) {
            const auto [start, end] = period(r);
            fillMasterListFormulary(db, session, r.locationId, start, end);
        },
        .values = [period](const ReportRequest &r, inv::Db &) {
            const auto [start, end] = period(r);
            return QVariantList{periodText(start, end), r.locationName};
        },
        .viewerCaption = ListCaption,
    };
}

}  // namespace

ReportVariant formularyMonthVariant()
{
    // One picker gives both ends: any day in March 2024 becomes 2024-03-01 and 2024-04-01.
    return formularyVariant(QStringLiteral("formularyMonth"), [](const ReportRequest &r) {
        return std::pair{monthStart(r.date(QStringLiteral("dtpReportDate"))),
                         monthEnd(r.date(QStringLiteral("dtpReportDate")))};
    });
}

ReportVariant formularyRangeVariant()
{
    // The first day is taken as picked; only the last goes through rangeEnd, because the fill
    // expects an end that is itself not included.
    return formularyVariant(QStringLiteral("formularyRange"), [](const ReportRequest &r) {
        return std::pair{r.date(QStringLiteral("dtpReportDate")), rangeEnd(r.date(QStringLiteral("dtpEndDate")))};
    });
}

// The header's extern declaration gives these constants external linkage. They need it because the
// dialog types take them as template arguments.
const DialogSpec FormularyMonthSpec{
    .caption = QStringLiteral("Master Inventory List Formulary"),
    .pickers = {{QStringLiteral("dtpReportDate"), QStringLiteral("Report Month"), QStringLiteral("Label1_0"),
                 Picker::Month}},
    .variants = {formularyMonthVariant()},
};

const DialogSpec FormularyRangeSpec{
    .caption = QStringLiteral("Master Inventory List Formulary"),
    .pickers = {{QStringLiteral("dtpReportDate"), QStringLiteral("Report Date"), QStringLiteral("Label1_0"), Picker::Day},
                {QStringLiteral("dtpEndDate"), QStringLiteral("to"), QStringLiteral("Label1_1"), Picker::Day}},
    .variants = {formularyRangeVariant()},
};

}  // namespace reports

bool MasterInvListFormulary(const QString &locationId, const QDate &start, const QDate &end)
{
    try {
        inv::Db &db = modInventory::Conn();
        // The refill runs as a single transaction, and true is returned only after it has
        // finished. Only AppError is caught; other exceptions pass on to the caller.
        inv::runInTransaction(db, [&] {
            reports::fillMasterListFormulary(db, inv::report::sessionKey(), locationId, start, end);
        });
        return true;
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description(), QMessageBox::Ok);
        return false;
    }
}

// The two dialogs have no class of their own: the names are aliases of one template with different
// specs.
INV_REGISTER_FORM(frmMasterInvListFormulary);
INV_REGISTER_FORM(frmMasterInvListForDate);
