// Opens one of the control-report dialogs on a demo database, for looking
// at it under a real X server (with --grab, saves its window as a picture
// and ends), or renders the control reports' templates from the demo to
// PNG pages:
//
//   shot_monitor --data-dir /tmp/demo --dialog frmMonitor --variant understock [--site SUVA] [--grab dialog.png]
//   shot_monitor --data-dir /tmp/demo --dialog frmIssuancesTabular --grab yearly.png
//   shot_monitor --data-dir /tmp/demo --dialog frmPrintMRIS --picker --grab picker.png
//   shot_monitor --data-dir /tmp/demo --pages /tmp/pages
//
// The demo is made when the folder is empty.

#include "common/demoshot.h"
#include "app/combos.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "app/siteprofile.h"
#include "platform/apperror.h"
#include "platform/msgbox.h"
#include "reports/frmIssuancesTabular.h"
#include "reports/frmMonitor.h"
#include "reports/frmPrintMRIS.h"
#include "stock/frmIssuanceList.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>

using namespace inv;
using namespace reports;

namespace {

// Renders the stock control reports to pictures, or opens one of their dialogs and photographs it,
// frame included, from the screen. The page run builds a request per report from a location and a
// site code, adjusts its dates or options where a report needs others, and sends it through one
// helper that opens and renders it. The dialog run works with timers in the event loop, and for
// the transfer slip dialog it can also click through to the issuance picker and photograph that
// instead.
void grabWindow(QWidget *w, const QString &file)
{
    QWidget *window = w->window();
    // The frame's rectangle takes in the title bar and borders, which a widget's own grab would
    // leave out. As the pixels come from the screen, the window has to be visible, and anything
    // lying over it ends up in the picture.
    const QRect frame = window->frameGeometry();
    window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(file);
    std::printf("%s\n", qPrintable(file));
}

// Opens the report, then renders the one now current. The caller gives the file name because the
// monitoring variant is rendered for three sites, and names taken from templates might collide.
void render(Db &db, const QString &folder, const QString &name, const ReportVariant &v, const ReportRequest &r)
{
    if (runReport(v, r) != Outcome::Shown)
        throw AppError(0, QStringLiteral("shot_monitor"), v.templateFor(r) + QStringLiteral(" did not open"));
    demoshot::renderCurrentReport(db, folder, name);
}

// Runs each control report once or more with fitting dates. The hooks set first must be in place
// before the first report, so that no message or viewer window holds up the run.
void renderPages(Db &db, const QString &folder)
{
    QDir().mkpath(folder);
    setMessageInterceptor([](const ShownMessage &) { return QMessageBox::No; });
    setViewerOpener([](bool, const QString &) {});
    const QString warehouse = QStringLiteral("19");
    const QDate today = QDate::currentDate();
    // Going to the first of the month before stepping back avoids short months: 31 March 2026
    // becomes 1 March, then 1 February.
    const QDate lastMonth = QDate(today.year(), today.month(), 1).addMonths(-1);
    // The site comes in as an argument and goes into the request's profile, so one run can render
    // for several sites without touching the shared client name.
    const auto request = [&](const QString &location, const QString &siteCode) {
        ReportRequest r;
        r.locationId = location;
        r.locationName = db.scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = ?"), {location}).toString();
        // The period is the whole of last month: from 1 February, a month on and a day back gives
        // 28 February. The yearly picker is set six months back.
        r.dates = {{QStringLiteral("dtpPeriod_0"), lastMonth}, {QStringLiteral("dtpPeriod_1"), lastMonth.addMonths(1).addDays(-1)},
                   {QStringLiteral("dpYear"), today.addMonths(-6)}};
        r.siteProfile = SiteProfile::of(siteCode);
        r.hospitalName = modInventory::HospitalName;
        r.hospitalAddress = modInventory::HospitalAddress;
        r.now = QDateTime::currentDateTime();
        return r;
    };
    render(db, folder, QStringLiteral("InventoryMonitoring"), monitoringVariant(), request(warehouse, {}));
    // A copy of its own, so the exclude option applies to this one picture only.
    ReportRequest byCabinet = request(warehouse, QStringLiteral("SUVA"));
    byCabinet.options.insert(QStringLiteral("chkExclude"), true);
    render(db, folder, QStringLiteral("InventoryMonitoringSUVA"), monitoringVariant(), byCabinet);
    render(db, folder, QStringLiteral("InventoryReport-KRTA"), monitoringVariant(), request(warehouse, QStringLiteral("KRTA")));
    render(db, folder, QStringLiteral("InventoryReport-master"), inventoryMasterVariant(), request(warehouse, {}));
    render(db, folder, QStringLiteral("DispensedItems"), costCenterVariant(), request(warehouse, {}));
    // The demo's count was taken today.
    ReportRequest counted = request(warehouse, {});
    // Replaces the default dates, since last month's period would leave out a count taken today;
    // on 15 March the period becomes 1 to 15 March.
    counted.dates.insert(QStringLiteral("dtpPeriod_0"), QDate(today.year(), today.month(), 1));
    counted.dates.insert(QStringLiteral("dtpPeriod_1"), today);
    render(db, folder, QStringLiteral("rptCorrectionByDate"), correctionsVariant(), counted);
    // This year's half so far, of the class the dialog shows first.
    ReportRequest yearly = request(warehouse, {});
    yearly.dates.insert(QStringLiteral("dpYear"), today);
    // This combo box is never shown; it is filled only to learn which class stands selected after
    // loading.
    QComboBox classes;
    modInventory::LoadItemClass(&classes);
    yearly.listTexts.insert(QStringLiteral("cboClass"), classes.currentText());
    // True up to and including June, false from July on.
    yearly.options.insert(QStringLiteral("optFirst"), today.month() <= 6);
    render(db, folder, QStringLiteral("IssuancesReport"), yearlyIssuancesVariant(), yearly);
    // The latest transfers into the main pharmacy and into another location.
    for (const QString &target : {QStringLiteral("20"), QStringLiteral("21")}) {
        ReportRequest mris = request(target, {});
        // The document number is looked up per target, so the slip is one that was really issued
        // to that location.
        mris.options.insert(QStringLiteral("txtDocNum"),
                            db.scalar(QStringLiteral("SELECT TransNum FROM tbInvWithdrawHeader WHERE TargetLocationID = ? "
                                                     "ORDER BY TransDate DESC LIMIT 1"), {target}));
        render(db, folder, QFileInfo(mrisVariant().templateFor(mris)).completeBaseName(), mrisVariant(), mris);
    }
}

}  // namespace

// Sets up the session, then renders pages or shows one dialog. Shared settings such as location
// and site are filled before the form is created, so the dialog finds them when it loads.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char *name, const QString &fallback) { return demoshot::option(args, name, fallback); };
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-monitor"));
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::LoadInventoryTypeAccess();
        modInventory::DefaultLocation = QStringLiteral("19");
        modInventory::ClientName = option("--site", QString());
        const QString pages = option("--pages", QString());
        if (!pages.isEmpty()) {
            renderPages(db, pages);
            return 0;
        }
        const QString name = option("--dialog", QStringLiteral("frmMonitor"));
        // The MRIS of the main pharmacy, which the warehouse issues to.
        if (name == QLatin1String("frmPrintMRIS"))
            modInventory::DefaultLocation = QStringLiteral("20");
        auto *dialog = inv::form(name);
        // Only report dialogs have variants; other forms skip this step. Without --variant the
        // first one in the dialog's own list is used.
        if (auto *report = qobject_cast<ReportDialog *>(dialog))
            report->setVariantName(option("--variant", report->spec().variants.first().name));
        dialog->ensureLoaded();
        showForm(dialog, ShowAs::Separate);
        const QString grab = option("--grab", QString());
        const bool picker = args.contains(QStringLiteral("--picker"));
        // The picker has its own chain of two timers and quits at its end even without --grab.
        // With --picker on another dialog, the plain grab below applies.
        if (auto *mris = qobject_cast<frmPrintMRIS *>(dialog); mris && picker)
            QTimer::singleShot(500, &app, [&app, mris, grab] {
                auto *list = inv::form(QStringLiteral("frmIssuanceList"));
                // Armed before the click on purpose: if the click opens the picker modally, it
                // doesn't return until the picker closes, and the timer then fires inside the
                // picker's own loop. Values are captured by copy because the outer lambda may be
                // gone by then.
                QTimer::singleShot(900, &app, [&app, list, grab] {
                    if (!grab.isEmpty())
                        grabWindow(list, grab);
                    app.quit();
                });
                mris->cmdInvoice->click();
            });
        else if (!grab.isEmpty())
            QTimer::singleShot(800, &app, [&] {
                grabWindow(dialog, grab);
                app.quit();
            });
        // Lets the user end the program by closing the dialog when no picture was asked for.
        QObject::connect(dialog, &Form::unloaded, &app, &QApplication::quit);
        return app.exec();
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
