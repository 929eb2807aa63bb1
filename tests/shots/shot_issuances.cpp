// Opens the issuance summaries or a consolidated report's dialog on a demo
// database, for looking at it under a real X server (with --grab, saves its
// window as a picture and ends), or renders every template of them to PNG
// pages over the last full month:
//
//   shot_issuances --data-dir /tmp/demo --screen frmIssuance --variant byTargetLocation [--grab dialog.png]
//   shot_issuances --data-dir /tmp/demo --pages /tmp/pages
//
// The demo is made when the folder is empty.

#include "common/demoshot.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "platform/apperror.h"
#include "platform/kit/ticklist.h"
#include "platform/msgbox.h"
#include "reports/frmConsolidated.h"
#include "reports/frmIssuance.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

using namespace inv;
using namespace reports;

namespace {

// Renders the issuance, sales, count and reordering reports to pictures without showing a viewer,
// or opens one of their dialogs with its controls set up for looking at. Both ways share the demo
// database, the signed-in administrator and the inventory type access that main prepares first.
// For pages, one request is filled from the demo's own data and passed through each report
// variant, with altered copies for those that need other options. For a dialog, the event loop
// runs until the window is closed or its picture has been saved.
void render(Db &db, const ReportVariant &v, const ReportRequest &r, const QString &folder, const QString &suffix = {})
{
    // The report has to be open before the next call, which is given no report and works on the
    // current one. A report that doesn't open ends the whole run, so a missing page can't go
    // unnoticed.
    if (runReport(v, r) != Outcome::Shown)
        throw AppError(0, QStringLiteral("shot_issuances"), v.templateFor(r) + QStringLiteral(" did not open"));
    // The picture is named after the template chosen for this request; completeBaseName drops the
    // folder and only the last extension.
    demoshot::renderCurrentReport(db, folder, QFileInfo(v.templateFor(r)).completeBaseName() + suffix);
}

// Fills one request for the last full month and renders the variants from it. Options that only
// one report needs go into a copy, so they don't reach the others.
void renderPages(Db &db, const QString &folder)
{
    QDir().mkpath(folder);
    // Every message is answered with No at once; a real box would wait for a click that no one
    // makes.
    setMessageInterceptor([](const ShownMessage &) { return QMessageBox::No; });
    // An opener that does nothing keeps viewer windows from appearing, while the report still
    // counts as shown for render.
    setViewerOpener([](bool, const QString &) {});
    // The warehouse's busiest source month: the last full month.
    const QDate first = QDate::currentDate().addMonths(-1);
    // On 31 March 2026, going back a month gives 28 February, as Qt cuts the day to the month's
    // length; the period then runs from 1 to 28 February.
    const QDate start(first.year(), first.month(), 1);
    const QDate last = start.addMonths(1).addDays(-1);
    // The source is the location with the most withdrawals and the target the one it issues to
    // most often, so the pages have rows to show. Both counts take in the whole table, not just
    // the chosen month.
    const QString source = db.scalar(QStringLiteral("SELECT LocationID FROM tbInvWithdrawHeader GROUP BY LocationID "
                                                    "ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    const QString target = db.scalar(QStringLiteral("SELECT TargetLocationID FROM tbInvWithdrawHeader WHERE LocationID = ? "
                                                    "GROUP BY TargetLocationID ORDER BY COUNT(*) DESC LIMIT 1"),
                                     {source}).toString();
    QStringList locations, names;
    // Ids and names are collected in the same pass, so entry n of one list belongs to entry n of
    // the other.
    for (const Row &row : db.query(QStringLiteral("SELECT LocationID, Location FROM tbInvLocation ORDER BY Location"))) {
        locations << row.text(0);
        names << row.text(1);
    }
    QStringList classes;
    for (const Row &row : db.query(QStringLiteral("SELECT ItemClassificationID FROM tbInvClassification")))
        classes << row.text(0);
    ReportRequest r;
    r.locationId = source;
    r.locationName = db.scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = ?"), {source}).toString();
    // The same two dates are stored under the names of several date pickers, so one request serves
    // dialogs whose pickers are named differently.
    r.dates = {{QStringLiteral("dtpPeriod_0"), start}, {QStringLiteral("dtpPeriod_1"), last},
               {QStringLiteral("dpStart"), start}, {QStringLiteral("dpEnd"), last}, {QStringLiteral("dtpReportDate"), start}};
    // The ids go in both as a list and as one string with each id between asterisks: 19 and 20
    // become *19*,*20*.
    r.options = {{QStringLiteral("optAll"), true}, {TargetOption, target}, {IdsOption, locations},
                 {AsteriskIdsOption, QLatin1Char('*') + locations.join(QStringLiteral("*,*")) + QLatin1Char('*')},
                 {NamesOption, names.join(QStringLiteral(" , "))}};
    r.hospitalName = modInventory::HospitalName;
    r.hospitalAddress = modInventory::HospitalAddress;
    r.now = QDateTime::currentDateTime();
    for (const ReportVariant &v : {issuanceDetailedVariant(), issuanceByItemVariant(), issuanceByClassVariant(),
                                   issuanceByTargetVariant(), physicalCountOldVariant(), salesByLocationVariant(),
                                   salesSummaryVariant(), masterConsolidatedVariant(), masterConsolidatedPerClassVariant()})
        render(db, v, r, folder);
    ReportRequest expired = r;
    expired.options.insert(QStringLiteral("chkExpired"), true);
    render(db, issuanceDetailedVariant(), expired, folder);
    ReportRequest all = r;
    all.options.insert(QStringLiteral("chkAllLocations"), true);
    render(db, salesAllLocationsVariant(), all, folder);
    ReportRequest reorder = r;
    // The reordering report gets classification ids under the same two keys that hold location ids
    // for the others; insert replaces the old value in this copy.
    reorder.options.insert(IdsOption, classes);
    reorder.options.insert(AsteriskIdsOption, QLatin1Char('*') + classes.join(QStringLiteral("*,*")) + QLatin1Char('*'));
    render(db, reorderingVariant(), reorder, folder);
}

}  // namespace

// Signs in before anything is built, then either renders pages and returns without an event loop,
// or shows one dialog and stays in the loop until it ends.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char *name, const QString &fallback) { return demoshot::option(args, name, fallback); };
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-issuances"));
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::LoadInventoryTypeAccess();
        const QString pages = option("--pages", QString());
        if (!pages.isEmpty()) {
            renderPages(db, pages);
            return 0;
        }
        auto *dialog = qobject_cast<ReportDialog *>(inv::form(option("--screen", QStringLiteral("frmIssuance"))));
        // The variant is set before loading, and the child controls are looked up only after it.
        dialog->setVariantName(option("--variant", QStringLiteral("detailed")));
        dialog->ensureLoaded();
        // What the menu items show.
        for (const char *name : {"Frame1"})
            if (auto *w = dialog->findChild<QWidget *>(QLatin1String(name)); w && dialog->variantName() != QLatin1String("physicalCountOld"))
                w->show();
        if (dialog->variantName() == QLatin1String("byTargetLocation"))
            for (const char *name : {"cboTargetLocation", "Label1_3"})
                dialog->findChild<QWidget *>(QLatin1String(name))->show();
        // Ticks every other row, so with five rows 0, 2 and 4 are on and the picture shows both
        // states.
        if (auto *list = dialog->findChild<inv::TickList *>())
            for (int row = 0; row < list->count(); row += 2)
                list->setTicked(row, true);
        showForm(dialog, ShowAs::Separate);
        const QString grab = option("--grab", QString());
        // The timer fires only once exec runs, which gives the dialog 800 ms to paint. Capturing
        // by reference works because main's variables outlive the loop.
        if (!grab.isEmpty())
            QTimer::singleShot(800, &app, [&] {
                dialog->grab().save(grab);
                std::printf("%s\n", qPrintable(grab));
                app.quit();
            });
        // Closing the dialog by hand ends the program; without this the loop would depend on Qt's
        // own last-window rule.
        QObject::connect(dialog, &Form::unloaded, &app, &QApplication::quit);
        return app.exec();
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
