// Opens one of the master inventory list dialogs on a demo database, for
// looking at it under a real X server (with --grab, saves its window as a
// picture and ends), or renders the eight templates of the master lists
// and count sheets on last month's demo data to PNG pages:
//
//   shot_reports --data-dir /tmp/demo --dialog frmMasterInvList [--grab dialog.png]
//   shot_reports --data-dir /tmp/demo --pages /tmp/pages
//
// The demo is made when the folder is empty.

#include "common/demoshot.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "platform/apperror.h"
#include "platform/msgbox.h"
#include "reports/frmMasterInvList.h"
#include "reports/frmMasterInvListDate.h"
#include "reports/frmMasterInvListFormulary.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

using namespace inv;
using namespace reports;

namespace {

// One report to render: the variant to run and the dialog options that differ from its defaults,
// keyed by control name. An empty map runs it with no option set.
struct Page {
    ReportVariant variant;
    QVariantMap options;
};

// Runs the variants without their dialogs by filling each request by hand. runReport leaves the
// opened report as the current one, which renderCurrentReport then draws.
void renderPages(Db &db, const QString &folder)
{
    QDir().mkpath(folder);
    // Both hooks go in before the first runReport: messages are answered No without being shown,
    // and the viewer opener does nothing, so no window waits for a user.
    setMessageInterceptor([](const ShownMessage &) { return QMessageBox::No; });
    setViewerOpener([](bool, const QString &) {});
    // addMonths keeps to valid dates: from 31 March it gives the last day of February.
    const QDate lastMonth = QDate::currentDate().addMonths(-1);
    const QString warehouse = QStringLiteral("19");
    const QString name = db.scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = ?"), {warehouse}).toString();
    const QList<Page> pages{
        {masterListVariant(), {}},
        {masterListVariant(), {{"chkBySupplier", true}}},
        {masterListVariant(), {{"optNegQty", true}}},
        {formularyMonthVariant(), {}},
        {countSheetVariant(), {{"chkSupplier", true}, {"txtSupplierCode", ""}}},
        {countSheetVariant(), {{"chkUOM", true}, {"txtUOMCode", ""}}},
        {countSheetVariant(), {{"OptNone", true}}},
        {countSheetVariant(), {{"chkFormulary", true}}},
    };
    for (const Page &p : pages) {
        ReportRequest r;
        r.locationId = warehouse;
        r.locationName = name;
        // All three pickers get the same date, so each variant finds one under whichever name it
        // reads.
        for (const char *picker : {"dtpPeriod_0", "dtpPeriod_1", "dtpReportDate"})
            r.dates.insert(QLatin1String(picker), lastMonth);
        for (auto it = p.options.cbegin(); it != p.options.cend(); ++it)
            r.options.insert(it.key(), it.value());
        r.siteProfile = SiteProfile::of(modInventory::ClientName);
        r.hospitalName = modInventory::HospitalName;
        r.hospitalAddress = modInventory::HospitalAddress;
        r.now = QDateTime::currentDateTime();
        // Any other outcome ends the whole run: main prints the error and returns 1, and the
        // remaining pages are not rendered.
        if (runReport(p.variant, r) != Outcome::Shown)
            throw AppError(0, QStringLiteral("shot_reports"), p.variant.templateFor(r) + QStringLiteral(" did not open"));
        // Pages are named after the template file without folder and extension, so entries need
        // different templates to keep their pictures apart.
        demoshot::renderCurrentReport(db, folder, QFileInfo(p.variant.templateFor(r)).completeBaseName());
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char *name, const QString &fallback) { return demoshot::option(args, name, fallback); };
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-reports"));
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::LoadInventoryTypeAccess();
        modInventory::DefaultLocation = QStringLiteral("19");
        const QString pages = option("--pages", QString());
        // With --pages the run ends here, and --dialog and --grab are not looked at.
        if (!pages.isEmpty()) {
            renderPages(db, pages);
            return 0;
        }
        const QString name = option("--dialog", QStringLiteral("frmMasterInvList"));
        // The cast gives null for a form of another class, which is reported by name instead of
        // being used.
        auto *dialog = qobject_cast<ReportDialog *>(inv::form(name));
        if (!dialog)
            throw AppError(0, QStringLiteral("shot_reports"), name + QStringLiteral(" is no report dialog"));
        // As the menu items open them.
        static const QHash<QString, QString> variants{{"frmMasterInvList", "byLocation"},
                                                      {"frmMasterInvListFormulary", "formularyMonth"},
                                                      {"frmMasterInvListForDate", "formularyRange"},
                                                      {"frmMasterInvListDate", "newFormat"}};
        // Given before ensureLoaded so that the dialog loads as that variant. A name not in the
        // table gets an empty variant name.
        dialog->setVariantName(variants.value(name));
        dialog->ensureLoaded();
        showForm(dialog, ShowAs::Separate);
        const QString grab = option("--grab", QString());
        if (!grab.isEmpty())
            QTimer::singleShot(800, &app, [&] {
                dialog->grab().save(grab);
                std::printf("%s\n", qPrintable(grab));
                app.quit();
            });
        // Without --grab, unloading the dialog is what ends the event loop and with it the run.
        QObject::connect(dialog, &Form::unloaded, &app, &QApplication::quit);
        return app.exec();
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
