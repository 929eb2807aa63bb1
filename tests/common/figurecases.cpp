/*
 * Turns a table case into an opened and filled report and compares it with the expected print.
 * misprinted runs the whole path: openAndFill opens the report through the main window or through
 * a request built by requestOf, and mismatch hands the filled document to figurerows. Both roads
 * leave the report in modInventory::CurrentReport, which is where the fill takes it from.
 */
#include "common/figurecases.h"

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/figurerows.h"
#include "common/mainwindow.h"
#include "common/testdb.h"
#include "platform/report/report.h"
#include "reports/frmConsolidated.h"
#include "reports/frmReportRangeDate.h"
#include "reports/reportdialog.h"

namespace figurecases {

QMap<QString, QVariant> ticked(const QStringList &ids, const QString &names)
{
    // The same ids in three forms: 19 and 20 give the plain list, '19','20' and *19*,*20*.
    QStringList quoted, asterisks;
    for (const QString &id : ids) {
        quoted << QLatin1Char('\'') + id + QLatin1Char('\'');
        asterisks << QLatin1Char('*') + id + QLatin1Char('*');
    }
    return {{reports::IdsOption, ids}, {reports::QuotedIdsOption, quoted.join(QLatin1Char(','))},
            {reports::AsteriskIdsOption, asterisks.join(QLatin1Char(','))}, {reports::NamesOption, names}};
}

reports::ReportVariant rangeDateVariant(const char *name)
{
    for (const reports::ReportVariant &v : reports::rangeDateVariants())
        if (v.name == QLatin1String(name))
            return v;
    return {};
}

reports::ReportRequest requestOf(const Case &c)
{
    reports::ReportRequest r;
    r.locationId = c.location;
    // Any location other than 19 and 20 is named LABORATORY, so a case with a new location needs
    // its name added here.
    r.locationName = c.location == QLatin1String("19") ? QStringLiteral("PHARMACY WAREHOUSE")
                   : c.location == QLatin1String("20") ? QStringLiteral("MAIN PHARMACY")
                                                       : QStringLiteral("LABORATORY");
    r.dates = c.dates;
    r.options = c.options;
    r.listTexts = c.listTexts;
    if (!c.site.isEmpty())
        r.siteProfile = SiteProfile::of(c.site);
    r.hospitalName = modInventory::HospitalName;
    r.hospitalAddress = modInventory::HospitalAddress;
    // A fixed time keeps a printed date or clock the same on every run.
    r.now = QDateTime(QDate(2024, 5, 17), QTime(14, 3, 9));
    return r;
}

std::shared_ptr<const inv::report::Document> openAndFill(inv::Db &db, const Case &c)
{
    // Stays in scope for the whole function, so messages on either road are answered No and
    // collected for the warnings.
    testdb::MessageLog messages(QMessageBox::No);  // no export
    if (c.fromMain) {
        // Without this a report left by an earlier case would pass for one this road opened.
        modInventory::ReleaseCurrentReport();
        const std::unique_ptr<frmInvMain> main = mainwindow::openActive();
        if (!main)
            return {};
        c.fromMain(*main);
        // Any message counts as a failure, even when a report did open.
        if (!modInventory::CurrentReport || !messages.shown.isEmpty()) {
            qWarning("%s%s", modInventory::CurrentReport ? "" : "no report opened. ",
                     qPrintable(messages.texts().join(QLatin1Char('|'))));
            return {};
        }
        // Filled before the main window closes: its closing lets the report go.
        return modInventory::CurrentReport->fill(db);
    }
    if (reports::runReport(c.variant(), requestOf(c)) != reports::Outcome::Shown) {
        qWarning("%s", qPrintable(messages.texts().join(QLatin1Char('|'))));
        return {};
    }
    return modInventory::CurrentReport->fill(db);
}

void addRows(const QList<Case> &cases) { figurerows::addCaseRows(cases); }

QString mismatch(const inv::report::Document &doc, const Case &c)
{
    return figurerows::mismatch(doc, c.columns, c.rows, c.printed, c.leftOut);
}

QString misprinted(inv::Db &db, const Case &c)
{
    const auto doc = openAndFill(db, c);
    // An empty text means success, so a report that never opened needs words of its own.
    return doc ? mismatch(*doc, c) : QStringLiteral("the report was not opened");
}

}  // namespace figurecases
