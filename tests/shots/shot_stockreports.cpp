// Opens the BIR list dialog or the date-range dialog on a demo database,
// for looking at them under a real X server (with --grab, saves the window
// as a picture and ends), or renders every template of the two dialogs to
// PNG pages and writes the health department's upload file:
//
//   shot_stockreports --data-dir /tmp/demo --dialog bir --site ZEKTI [--grab bir.png]
//   shot_stockreports --data-dir /tmp/demo --dialog range --variant essentialDrugs [--grab range.png]
//   shot_stockreports --data-dir /tmp/demo --pages /tmp/pages
//
// The demo is made when the folder is empty; its medicines get DOH codes,
// the warehouse a count last month and an open order, once.

#include "common/demoshot.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "platform/apperror.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/msgbox.h"
#include "platform/report/reportoutput.h"
#include "reports/frmMasterInvListBIR.h"
#include "reports/frmReportRangeDate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

using namespace inv;
using namespace reports;

namespace {

// Prepares a demo database with figures the stock reports can print, then either renders report
// templates to pages or shows one dialog on screen. main signs in and adds the figures before
// anything else, since both paths read the same database. For pages, renderPages builds the
// requests itself through demoRequest, without any dialog, and passes them to render, which runs
// the report and draws the one now current. The upload file is taken from that same shared
// modInventory::CurrentReport, so the order of the calls matters.
const QString Warehouse = QStringLiteral("19");

// DOH codes for the medicines, a count of the warehouse's first medicine
// on the 10th of last month and an open order of the warehouse, once.
void addReportFigures(Db &db)
{
    // The DOH- prefix doubles as the mark of an earlier run: one medicine carrying it is enough to
    // return, which prevents a second count and a second PO-DEMO-1.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvMaster WHERE DOHCode LIKE 'DOH-%'")).toInt() > 0)
        return;
    // Codes, count and order go in as one transaction. If the codes were kept but the order
    // failed, the next run would find the mark and never add the rest.
    runInTransaction(db, [&] {
        db.exec(QStringLiteral("UPDATE tbInvMaster SET DOHCode = 'DOH-' || ItemID WHERE ItemClassificationID IN "
                               "(SELECT ItemClassificationID FROM tbInvClassification WHERE ClassificationType = 'D')"));
        // Runs after the update, which gives the medicines the codes that this search requires.
        // The lowest ItemID wins, so the choice does not depend on row order.
        const QString item = db.scalar(QStringLiteral("SELECT i.ItemID FROM tbInvent i JOIN tbInvMaster m ON m.ItemID = i.ItemID "
                                                      "WHERE i.LocationID = ? AND m.DOHCode IS NOT NULL ORDER BY i.ItemID LIMIT 1"),
                                       {Warehouse}).toString();
        const QDate lastMonth = QDate::currentDate().addMonths(-1);
        StockMovement count;
        count.locationId = Warehouse;
        count.itemId = item;
        count.code = movement::Count;
        count.quantity = 120;
        // Only year and month come from lastMonth, because addMonths shortens the day where
        // needed: 31 March gives the end of February, yet the count still falls on 10 February at
        // 16:00.
        count.transDate = QDateTime(QDate(lastMonth.year(), lastMonth.month(), 10), QTime(16, 0));
        count.refNum = QStringLiteral("COUNT-1");
        count.userId = QStringLiteral("ADMIN");
        postMovement(db, count);
        const int record = db.scalar(QStringLiteral("SELECT COALESCE(MAX(RecordNumber), 0) + 1 FROM tbInvPOHeader")).toInt();
        // MIN without GROUP BY yields exactly one row, so a single header is inserted however many
        // suppliers there are.
        db.exec(QStringLiteral("INSERT INTO tbInvPOHeader (RecordNumber, PONumber, SupplierID, OrderDate, LocationID, OrderStatus) "
                               "SELECT ?, 'PO-DEMO-1', MIN(SupplierID), ?, ?, 'U' FROM tbInvSupplier"),
                {record, QDateTime::currentDateTime().addDays(-3), Warehouse});
        // Takes up to six of the warehouse's items and numbers them from 1 by ItemID. The counted
        // item gets status B if it is among them, the others U; each line orders 10 with a back
        // order of 4.
        db.exec(QStringLiteral("INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, PONumber, ItemID, Quantity, Packing, "
                               "ListCost, LocationID, OrderStatus, BackOrder) "
                               "SELECT ?, ROW_NUMBER() OVER (ORDER BY i.ItemID), 'PO-DEMO-1', i.ItemID, 10, 1, 2.5, ?, "
                               "CASE WHEN i.ItemID = ? THEN 'B' ELSE 'U' END, 4 FROM tbInvent i "
                               "WHERE i.LocationID = ? ORDER BY i.ItemID LIMIT 6"),
                {record, Warehouse, item, Warehouse});
    });
}

// Fills a request as plain data. Site profile and options are left at their defaults, for the
// caller to set where a variant needs them.
ReportRequest demoRequest(Db &db, const QString &location, const QDate &start, const QDate &end)
{
    ReportRequest r;
    r.locationId = location;
    r.locationName = db.scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = ?"), {location}).toString();
    r.dates = {{QStringLiteral("dtpReportDate"), start}, {QStringLiteral("dtEndDate"), end}};
    r.hospitalName = modInventory::HospitalName;
    r.hospitalAddress = modInventory::HospitalAddress;
    r.now = QDateTime::currentDateTime();
    return r;
}

// Runs the variant, then draws whatever report it left current. Any outcome but Shown throws, so
// that an older report is not drawn under this name; main catches it and ends with 1.
void render(Db &db, const QString &folder, const ReportVariant &v, const ReportRequest &r, const QString &name)
{
    if (runReport(v, r) != Outcome::Shown)
        throw AppError(0, QStringLiteral("shot_stockreports"), v.templateFor(r) + QStringLiteral(" did not open"));
    demoshot::renderCurrentReport(db, folder, name);
}

void renderPages(Db &db, const QString &folder)
{
    QDir().mkpath(folder);
    // Questions are answered No and the viewer opener does nothing, so the batch neither waits for
    // a user nor opens windows.
    setMessageInterceptor([](const ShownMessage &) { return QMessageBox::No; });
    setViewerOpener([](bool, const QString &) {});
    const QDate today = QDate::currentDate();
    const QDate monthAgo = today.addMonths(-1);
    const QDate firstOfLastMonth(monthAgo.year(), monthAgo.month(), 1);
    ReportRequest month = demoRequest(db, Warehouse, monthAgo, monthAgo);
    render(db, folder, birListVariant(), month, QStringLiteral("ReportInventoryMasterListBIR"));
    month.siteProfile = SiteProfile::of(QStringLiteral("ZEKTI"));
    month.options.insert(QStringLiteral("chkRentals"), true);
    render(db, folder, birListVariant(), month, QStringLiteral("ReportInventoryMasterListBIR-ZEKTI"));
    // A fresh request drops the ZEKTI profile and the chkRentals option, which would otherwise
    // carry over into this report.
    month = demoRequest(db, Warehouse, monthAgo, monthAgo);
    render(db, folder, slowMovingVariant(), month, QStringLiteral("SlowMovingDrugs"));
    for (const char *location : {"19", "20"}) {
        ReportRequest r = demoRequest(db, QLatin1String(location), today, today);
        for (const char *site : {"", "RIQ"}) {
            r.siteProfile = SiteProfile::of(QLatin1String(site));
            // The template is chosen from the request, so its base name tells the variants apart;
            // the location is appended to keep the pages of 19 and 20 from overwriting each other.
            const QString name = QFileInfo(belowMinimumVariant().templateFor(r)).completeBaseName();
            render(db, folder, belowMinimumVariant(), r, name + QLatin1Char('-') + QLatin1String(location));
        }
    }
    // On 15 March this period runs from 1 February to 15 March, which takes in the count made on
    // 10 February.
    const ReportRequest period = demoRequest(db, Warehouse, firstOfLastMonth, today);
    for (const ReportVariant &v : rangeDateVariants()) {
        render(db, folder, v, period, QFileInfo(v.templateFor(period)).completeBaseName());
        // Must follow this variant's render directly, because the next pass of the loop makes
        // another report current.
        if (v.name == QLatin1String("essentialDrugsUpload")) {
            const QString file = folder + QStringLiteral("/doh_d_bal.txt");
            report::exportText(*modInventory::CurrentReport->fill(db), file);
            std::printf("%s\n", qPrintable(file));
        }
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char *name, const QString &fallback) { return demoshot::option(args, name, fallback); };
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-stockreports"));
        if (!demoshot::signInAdmin(db))
            return 1;
        addReportFigures(db);
        modInventory::LoadInventoryTypeAccess();
        modInventory::DefaultLocation = Warehouse;
        // With --pages the dialog options are not looked at, and the run ends without entering the
        // event loop.
        const QString pages = option("--pages", QString());
        if (!pages.isEmpty()) {
            renderPages(db, pages);
            return 0;
        }
        modInventory::ClientName = option("--site", QString());
        const bool bir = option("--dialog", QStringLiteral("bir")) == QLatin1String("bir");
        auto *dialog = qobject_cast<ReportDialog *>(inv::form(bir ? QStringLiteral("frmMasterInvListBIR")
                                                                  : QStringLiteral("frmReportRangeDate")));
        // The variant is named before ensureLoaded, so it is already in place when the form loads.
        dialog->setVariantName(option("--variant", bir ? QStringLiteral("bir") : QStringLiteral("essentialDrugs")));
        dialog->ensureLoaded();
        showForm(dialog, ShowAs::Separate);
        const QString grab = option("--grab", QString());
        // The timer can fire only once app.exec runs, giving the window 800 ms to be laid out and
        // painted. The captured locals outlive it, as exec returns before they go out of scope.
        if (!grab.isEmpty())
            QTimer::singleShot(800, &app, [&] {
                dialog->grab().save(grab);
                std::printf("%s\n", qPrintable(grab));
                app.quit();
            });
        QObject::connect(dialog, &Form::unloaded, &app, &QApplication::quit);
        return app.exec();
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
