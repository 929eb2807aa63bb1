// Opens one of the purchase ledger dialogs on a demo database, for looking
// at it under a real X server (with --grab, saves its window as a picture
// and ends), or renders every ledger template of the warehouse's last two
// months to PNG pages:
//
//   shot_ledgers --data-dir /tmp/demo --dialog frmDateRange --variant consolidated [--site KRTA] [--grab d.png]
//   shot_ledgers --data-dir /tmp/demo --pages /tmp/pages
//
// The menu items show "All Purchase Type" on the consolidated and the
// all-suppliers ledgers; so does this program. The demo is made when the
// folder is empty.

#include "common/demoshot.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "platform/apperror.h"
#include "platform/msgbox.h"
#include "reports/frmDateRange.h"
#include "reports/frmIssuanceTransType.h"
#include "reports/frmPurchaseLedger.h"
#include "reports/frmPurchaseLedger_Item.h"
#include "reports/frmPurchaseLedger_Supplier.h"
#include "reports/frmSumofPoandPr.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

using namespace inv;
using namespace reports;

namespace {

// Renders the purchase ledgers of location 19 to pictures, or opens one ledger dialog by name for
// looking at. The page run first builds a list that pairs each report variant with the options it
// needs, then makes a new request for each pair, opens the report and renders it. Main signs in
// and fills the shared inventory settings before either way starts, since requests and dialogs
// draw on them. AppError is the way out for failures in both, and it ends the program with code 1.
void renderLedgerPages(Db &db, const QString &folder)
{
    QDir().mkpath(folder);
    // Both hooks make the run unattended: messages are answered with No instead of waiting, and no
    // viewer window comes up.
    setMessageInterceptor([](const ShownMessage &) { return QMessageBox::No; });
    setViewerOpener([](bool, const QString &) {});
    const QString warehouse = QStringLiteral("19");
    const QDate today = QDate::currentDate();
    // The item is taken from a receipt line whose header has status P rather than fixed in the
    // code, so the item ledger is asked about something that was really received.
    const QString item = db.scalar(QStringLiteral("SELECT d.ItemID FROM tbInvRRDetails d JOIN tbInvRRHeader h ON "
                                                  "h.RecordNumber = d.RecordNumber WHERE h.Status = 'P' "
                                                  "ORDER BY d.LineNumber LIMIT 1")).toString();
    // Builds a new request on every call, so options of one ledger, such as a supplier code, can't
    // carry over into the next.
    auto request = [&](const QMap<QString, QVariant> &options) {
        ReportRequest r;
        r.locationId = warehouse;
        r.locationName = db.scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = ?"), {warehouse}).toString();
        for (const char *picker : {"dtpPeriod_0", "dpStart"})
            r.dates.insert(QLatin1String(picker), today.addMonths(-1).addDays(1 - today.day()));
        for (const char *picker : {"dtpReportDate", "dtpPeriod_1", "dpEnd"})
            r.dates.insert(QLatin1String(picker), today);
        r.options = options;
        r.hospitalName = modInventory::HospitalName;
        r.hospitalAddress = modInventory::HospitalAddress;
        r.now = QDateTime::currentDateTime();
        return r;
    };
    // A variant together with the options its dialog would have supplied; the same variant may
    // appear in several entries.
    struct Shot {
        ReportVariant variant;
        QMap<QString, QVariant> options;
    };
    QList<Shot> shots;
    for (const ReportVariant &v : purchaseLedgerVariants())
        shots.append({v, {}});
    // The supplier ledgers need a supplier code to run, and all of them use supplier 1.
    for (const ReportVariant &v : supplierLedgerVariants())
        shots.append({v, {{QStringLiteral("txtSupplierCode"), QStringLiteral("1")}}});
    shots.append({itemLedgerVariant(), {{QStringLiteral("txtItemCode"), item}}});
    shots.append({allSuppliersVariant(), {{QStringLiteral("chkAll"), true}}});
    // The consolidated ledger is rendered three times: for all purchase types, for those with
    // locations included, and as a sum. The options are part of the request from which templateFor
    // picks the template.
    shots.append({consolidatedLedgerVariant(), {{QStringLiteral("chkAll"), true}}});
    shots.append({consolidatedLedgerVariant(), {{QStringLiteral("chkAll"), true}, {QStringLiteral("chkLocInclude"), true}}});
    shots.append({consolidatedLedgerVariant(), {{QStringLiteral("chkSum"), true}}});
    shots.append({ordersAndRequisitionsVariant(), {}});
    for (const Shot &s : shots) {
        const ReportRequest r = request(s.options);
        // Checked before rendering, because renderCurrentReport works on whichever report is
        // current. A failure stops the loop; pictures made up to then stay in the folder.
        if (runReport(s.variant, r) != Outcome::Shown)
            throw AppError(0, QStringLiteral("shot_ledgers"), s.variant.templateFor(r) + QStringLiteral(" did not open"));
        // The file takes its name from the template picked for these options, not from the
        // variant, so entries that use different templates don't overwrite each other.
        demoshot::renderCurrentReport(db, folder, QFileInfo(s.variant.templateFor(r)).completeBaseName());
    }
}

}  // namespace

// Prepares the database, sign-in and shared settings in that order, then branches: --pages renders
// and returns at once, otherwise a dialog is shown and the event loop runs.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char *name, const QString &fallback) { return demoshot::option(args, name, fallback); };
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-ledgers"));
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::LoadInventoryTypeAccess();
        // The same location that the page run uses, set before a dialog is created so that its
        // defaults can follow it.
        modInventory::DefaultLocation = QStringLiteral("19");
        modInventory::ClientName = option("--site", QString());
        modInventory::RefreshServerDate();
        const QString pages = option("--pages", QString());
        if (!pages.isEmpty()) {
            renderLedgerPages(db, pages);
            return 0;
        }
        auto *dialog = qobject_cast<ReportDialog *>(inv::form(option("--dialog", QStringLiteral("frmDateRange"))));
        // The cast gives null for a form that isn't a report dialog, so a wrong --dialog name ends
        // with a message and code 1 instead of a crash.
        if (!dialog)
            throw AppError(0, QStringLiteral("shot_ledgers"), QStringLiteral("no such dialog"));
        dialog->setVariantName(option("--variant", QString()));
        dialog->ensureLoaded();
        // Not every ledger dialog has this box, so it is shown only where the lookup finds one.
        if (auto *all = dialog->findChild<QWidget *>(QStringLiteral("chkAll")))
            all->show();
        showForm(dialog, ShowAs::Separate);
        const QString grab = option("--grab", QString());
        // The picture is taken from within the event loop, 800 ms after the start, when the dialog
        // has had time to paint; quitting then makes exec return.
        if (!grab.isEmpty())
            QTimer::singleShot(800, &app, [&] {
                dialog->grab().save(grab);
                std::printf("%s\n", qPrintable(grab));
                app.quit();
            });
        // Without --grab this is what ends the program: the loop runs until the dialog is
        // unloaded.
        QObject::connect(dialog, &Form::unloaded, &app, &QApplication::quit);
        return app.exec();
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
