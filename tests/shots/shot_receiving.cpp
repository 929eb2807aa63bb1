// Renders the receiving-report templates to PNG pages on a demo database:
//
//   shot_receiving --data-dir /tmp/demo-rr --pages /tmp/rr-pages [--lines 40]
//
// The demo is made when the folder is empty; each run saves one more report
// of many lines through the receiving save, posts it, saves a correction of
// it, and renders the long and short forms of both, as pictures and as the
// PDF the viewer exports (pdftoppm -png turns it into the printed pages).

#include "demo/demodata.h"
#include "app/siteprofile.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/demoshot.h"
#include "receiving/linecost.h"
#include "platform/apperror.h"
#include "platform/msgbox.h"
#include "platform/report/report.h"
#include "platform/report/reportoutput.h"
#include "receiving/rrposting.h"
#include "receiving/rrsave.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

using namespace inv;

namespace {

receiving::ReceiptLine lineOf(const Row &item, int row)
{
    const double packing = std::max<qint64>(1, item.integer(QStringLiteral("Packing")));
    // Costs to four places, in the thousands: the widest figures a column shows.
    receiving::ReceiptLine l;
    l.itemId = item.text(QStringLiteral("ItemID"));
    l.listCost = roundToScale(1100.1234 + row * 317.2519, 4);
    l.packing = packing;
    l.quantity = 1 + row % 6;
    l.discount = row % 4 == 0 ? 5 : 0;
    l.deal1 = row % 7 == 0 ? 10 : 0;
    l.deal2 = row % 7 == 0 ? 1 : 0;
    // The costs as the entry screen works them out, as its boxes show them.
    const receiving::LineFigures cost = receiving::lineCost(
        {.listCost = l.listCost, .quantity = l.quantity, .packing = l.packing, .discount = l.discount, .deal1 = l.deal1, .deal2 = l.deal2});
    l.totalCost = roundToScale(cost.total, 5);
    l.netCost = cost.net;
    if (row % 9 == 0)
        l.kind = LineKind::Free;
    l.expiry = QDate(2028, 1 + row % 12, 1);
    // Every fifth lot as long as the column holds (30 characters).
    l.lotNumber = row % 5 == 0 ? QStringLiteral("LOT-%1-ABCDEFGHIJKLMNOPQRSTUVW").arg(row % 100, 2, 10, QLatin1Char('0'))
                               : QStringLiteral("LOT-%1").arg(7000 + row);
    return l;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    inv::setMessageInterceptor([](const ShownMessage &m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return QMessageBox::No;
    });
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-rr"));
        if (!demoshot::signInAdmin(db))
            return 1;
        const receiving::PostingContext context{QLatin1String(demo::AdminUser), site().marksOrderLinesBySequence};
        const int count = demoshot::option(args, "--lines", QStringLiteral("40")).toInt();
        const Rows items = db.query(QStringLiteral("SELECT ItemID, Packing FROM tbInvMaster ORDER BY ItemID "
                                                   "LIMIT ?"),
                                    {count});
        if (items.size() < count)
            throw AppError(0, "shot", "The demo has too few items.");

        receiving::Receipt rr;
        rr.locationId = QStringLiteral("19");
        rr.supplierCode = QStringLiteral("1");
        rr.docNum = QStringLiteral("SI-30112");
        rr.poNumber = QStringLiteral("PO00042");
        rr.rivNumber = QStringLiteral("RIV-2026-0042");
        rr.deliveryNum = QStringLiteral("DR-5521");
        rr.termsId = 2;  // 30 days
        rr.remarks = QStringLiteral("Two cartons dented; contents checked and complete.");
        rr.transDate = QDateTime::currentDateTime();
        rr.invoiceDate = rr.deliveryDate = rr.transDate.date();
        for (int row = 0; row < count; ++row)
            rr.lines << lineOf(items[row], row + 1);
        receiving::saveReceipt(db, rr, context);
        if (receiving::postDocument(db, rr.recordNumber, context) != receiving::PostOutcome::Posted)
            throw AppError(0, "shot", "The report was not posted.");

        receiving::Receipt correction = rr;
        correction.recordNumber = 0;
        correction.correction = true;
        correction.correctedRecordNumber = rr.recordNumber;
        correction.remarks = QStringLiteral("Two lines billed twice.");
        correction.lines = {lineOf(items[0], 1), lineOf(items[1], 2)};
        receiving::saveReceipt(db, correction, context);

        const QString pages = demoshot::option(args, "--pages", QStringLiteral("/tmp/rr-pages"));
        QDir().mkpath(pages);
        const QString base = QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/");
        for (const bool isShort : {false, true})
            for (const auto &[record, what] : {std::pair{rr.recordNumber, "report"}, std::pair{correction.recordNumber, "correction"}}) {
                const QString name = isShort ? QStringLiteral("RRFormNew_Short") : QStringLiteral("RRFormNew");
                modInventory::OpenReport(base + name + QStringLiteral(".rpt"),
                                         {modInventory::HospitalName, modInventory::HospitalAddress, record});
                demoshot::renderCurrentReport(db, pages, name + QLatin1Char('-') + QLatin1String(what));
                const QString pdf = pages + QLatin1Char('/') + name + QLatin1Char('-') + QLatin1String(what) + QStringLiteral(".pdf");
                inv::report::exportPdf(*modInventory::CurrentReport->fill(db), pdf);
                std::printf("%s\n", qPrintable(pdf));
            }
        return 0;
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
