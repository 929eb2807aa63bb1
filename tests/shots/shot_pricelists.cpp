// Opens one of the price-list and formulary dialogs on a demo database, for
// looking at it under a real X server (with --grab, saves the window as a
// picture and ends), or renders every template of the four dialogs to PNG
// pages:
//
//   shot_pricelists --data-dir /tmp/demo --dialog frmPriceList [--grab price.png]
//   shot_pricelists --data-dir /tmp/demo --dialog frmFormulary --variant undeliveredRequisitions
//   shot_pricelists --data-dir /tmp/demo --dialog frmPriceIncreaseProoflistFromMaster --site GEXO
//   shot_pricelists --data-dir /tmp/demo --pages /tmp/pages

#include "common/demoshot.h"
#include "app/modInventory.h"
#include "platform/apperror.h"
#include "platform/msgbox.h"
#include "reports/frmFormulary.h"
#include "reports/frmPriceList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

using namespace inv;
using namespace reports;

namespace {

// Location the price-list and formulary pages are run for, and the default location when a dialog
// is opened. It is text because it is bound to LocationID and stored in text fields.
const QString Warehouse = QStringLiteral("19");

// Builds one request that holds the dates and options of several dialogs side by side, keyed by
// control name, so the same request can be handed to each variant below. Both hospital fields are
// copied from the globals as they stand at the call.
ReportRequest demoRequest(Db &db, const QString &location)
{
    const QDate today = QDate::currentDate();
    ReportRequest r;
    r.locationId = location;
    r.locationName = db.scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = ?"), {location}).toString();
    // addMonths keeps to real days: on 31 March the start becomes the last day of February. The
    // other two ranges count 30 days back instead.
    r.dates = {{QStringLiteral("dtpReportDate"), today.addMonths(-1)}, {QStringLiteral("dtEndDate"), today},
               {QStringLiteral("txtStartDate"), today.addDays(-30)}, {QStringLiteral("txtEndDate"), today},
               {QStringLiteral("dtpPeriod_0"), today.addDays(-30)}, {QStringLiteral("dtpPeriod_1"), today}};
    r.options = {{QStringLiteral("optSorting_0"), true}, {QStringLiteral("optInPatient_0"), true}};
    r.hospitalName = modInventory::HospitalName;
    r.hospitalAddress = modInventory::HospitalAddress;
    r.now = QDateTime::currentDateTime();
    return r;
}

// Runs one variant and draws its pages. An outcome other than Shown is turned into an AppError, so
// a template that fails to open ends the whole run with exit code 1 instead of being left out
// silently.
void render(Db &db, const QString &folder, const ReportVariant &v, const ReportRequest &r)
{
    if (runReport(v, r) != Outcome::Shown)
        throw AppError(0, QStringLiteral("shot_pricelists"), v.templateFor(r) + QStringLiteral(" did not open"));
    // The pages are named after the template the request selects, without folder and extension.
    // Two requests that lead to the same template therefore also share the name.
    demoshot::renderCurrentReport(db, folder, QFileInfo(v.templateFor(r)).completeBaseName());
}

// Renders the templates one after another without anyone at the screen; the first failure stops
// the rest.
void renderPages(Db &db, const QString &folder)
{
    QDir().mkpath(folder);
    // Both hooks must be in place before the first render: messages are answered No instead of
    // waiting for a click, and the viewer opener does nothing, since only the pages are wanted.
    setMessageInterceptor([](const ShownMessage &) { return QMessageBox::No; });
    setViewerOpener([](bool, const QString &) {});
    ReportRequest r = demoRequest(db, Warehouse);
    render(db, folder, priceListVariant(), r);
    // The same request is changed step by step, so the options add up: the third price list has
    // optSorting_0 still off and chkPrint on.
    r.options.insert(QStringLiteral("optSorting_0"), false);
    render(db, folder, priceListVariant(), r);
    r.options.insert(QStringLiteral("chkPrint"), true);
    render(db, folder, priceListVariant(), r);
    render(db, folder, proofListVariant(), demoRequest(db, QStringLiteral("20")));
    ReportRequest master = demoRequest(db, Warehouse);
    // The item is looked up among the price changes with Source 'M' instead of being fixed, so the
    // page follows whatever the demo contains; the lowest ItemID keeps the choice stable.
    master.options.insert(QStringLiteral("txtItemCode"),
                          db.scalar(QStringLiteral("SELECT ItemID FROM tbInvChangePrice WHERE Source = 'M' ORDER BY ItemID LIMIT 1")));
    render(db, folder, proofListFromMasterVariant(), master);
    modInventory::ROPScheme = 2;
    // Each variant gets a fresh request, so the options changed for the price list above do not
    // carry over.
    for (const ReportVariant &v : {formularyVariant(), formularyPricesVariant(), forOrderByGenericVariant(),
                                   forOrderByBrandVariant(), unprocessedRequisitionsVariant(), undeliveredOrdersVariant()})
        render(db, folder, v, demoRequest(db, Warehouse));
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char *name, const QString &fallback) { return demoshot::option(args, name, fallback); };
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-pricelists"));
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::LoadInventoryTypeAccess();
        modInventory::DefaultLocation = Warehouse;
        const QString pages = option("--pages", QString());
        if (!pages.isEmpty()) {
            renderPages(db, pages);
            return 0;
        }
        modInventory::ClientName = option("--site", QString());
        // The cast gives null when the name yields no form or a form that is not a ReportDialog,
        // and the run then ends with 1.
        auto *dialog = qobject_cast<ReportDialog *>(inv::form(option("--dialog", QStringLiteral("frmPriceList"))));
        if (!dialog)
            return 1;
        const QString variant = option("--variant", QString());
        if (!variant.isEmpty())
            dialog->setVariantName(variant);
        // Loading is forced only after the variant name is set, so that whatever loads can already
        // see it.
        dialog->ensureLoaded();
        showForm(dialog, ShowAs::Separate);
        const QString grab = option("--grab", QString());
        // The timer can fire only once app.exec() runs below. Capturing by reference is sound
        // because dialog and grab are locals of main, which stay alive until exec returns.
        if (!grab.isEmpty())
            QTimer::singleShot(800, &app, [&] {
                dialog->grab().save(grab);
                std::printf("%s\n", qPrintable(grab));
                app.quit();
            });
        // The dialog is shown separately, so the event loop keeps the program going; unloading the
        // dialog is what ends it.
        QObject::connect(dialog, &Form::unloaded, &app, &QApplication::quit);
        return app.exec();
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
