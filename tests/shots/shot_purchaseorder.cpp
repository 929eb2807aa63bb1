// Renders the purchase-order templates to PNG pages for a long order with
// free goods, saved through the order entry on a demo database:
//
//   shot_purchaseorder --data-dir /tmp/demo-po --pages /tmp/po-pages [--lines 60]
//
// The demo is made when the folder is empty; each run saves one more order
// (with VAT, a fixed discount, remarks and a footer) and renders the long and
// short templates, with and without VAT.

#include "common/demoshot.h"
#include "demo/demodata.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/signedin.h"
#include "platform/apperror.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/report/reportoutput.h"
#include "purchasing/pocolumns.h"
#include "purchasing/poprint.h"
#include "purchasing/purchaseorderentry.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

using namespace inv;
namespace line = purchasing::line;
namespace freegoods = purchasing::freegoods;

namespace {

// Fills both grids from one item list: the first count items become order lines and the ones after
// them free goods. The caller must supply at least count items. Values follow from the row number,
// so each run with the same demo gives the same order and the cases are spread over the pages.
void fill(GridEntry &lines, GridEntry &free, const Rows &items, int count)
{
    lines.setFormatString(purchasing::PurchaseOrderEntry::lineFormatString(false));
    lines.setCols(line::Count);
    // One row more than there are lines, because row 0 is left to the headings and the data starts
    // at row 1.
    lines.setRows(count + 1);
    for (int row = 1; row <= count; ++row) {
        // The remainder is taken before the multiplication, so units run from 1 (row 7) to 73 (row
        // 6). Row 4 has 49 units at 8.95, a total of 438.55, and with its 5 percent discount a net
        // total of 416.6225.
        const double units = 1 + row % 7 * 12, cost = 3.75 + row * 1.3, discount = row % 4 == 0 ? 5 : 0;
        const double total = units * cost;
        lines.setTextMatrix(row, line::Marker, QStringLiteral("+"));
        lines.setTextMatrix(row, line::Code, items[row - 1].text(QStringLiteral("ItemID")));
        lines.setTextMatrix(row, line::Units, QString::number(units));
        lines.setTextMatrix(row, line::Packing, QStringLiteral("1"));
        lines.setTextMatrix(row, line::Cost, Format(cost, QStringLiteral("0.0000")));
        lines.setTextMatrix(row, line::Total, Format(total, QStringLiteral("0.0000")));
        lines.setTextMatrix(row, line::Discount, QString::number(discount));
        // discount is a double, so dividing by 100 keeps the fraction; as an integer, 5 / 100
        // would be 0 and the discount would vanish.
        lines.setTextMatrix(row, line::NetTotal, Format(total * (1 - discount / 100), QStringLiteral("0.0000")));
        // Every ninth line carries 2 free units and every third is marked for VAT. Row 36 is the
        // first to have free units, VAT and a discount together.
        lines.setTextMatrix(row, line::Free, row % 9 == 0 ? QStringLiteral("2") : QStringLiteral("0"));
        lines.setTextMatrix(row, line::UOMID, items[row - 1].text(QStringLiteral("UnitOfMeasureID")));
        lines.setTextMatrix(row, line::VAT, row % 3 == 0 ? QStringLiteral("Y") : QString());
        lines.setTextMatrix(row, line::StartDate, QStringLiteral("01/01/2026"));
        lines.setTextMatrix(row, line::EndDate, QStringLiteral("06/30/2026"));
    }
    // At most 12 free items, or fewer when the list is short: 65 items with 60 lines leave 5. The
    // size is cast so that both arguments of std::min are int.
    const int freeCount = std::min(12, int(items.size()) - count);
    free.setCols(freegoods::Count);
    free.setRows(freeCount + 1);
    for (int row = 1; row <= freeCount; ++row) {
        // Starts right behind the last order line. With 60 lines, row 1 reads items[60], the 61st
        // item, so no entry of the list serves as both a line and a free item.
        const Row &item = items[count + row - 1];
        free.setTextMatrix(row, freegoods::Code, item.text(QStringLiteral("ItemID")));
        free.setTextMatrix(row, freegoods::Description, item.text(QStringLiteral("Name")));
        free.setTextMatrix(row, freegoods::Quantity, QString::number(row % 4 + 1));
        // Each free unit counts as 2.5, with the same quantity expression as the column before:
        // row 3 has 4 units and a cost of 10.0000. The two expressions must be changed together.
        free.setTextMatrix(row, freegoods::TotalCost, Format((row % 4 + 1) * 2.5, QStringLiteral("0.0000")));
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char *name, const QString &fallback) { return demoshot::option(args, name, fallback); };
    // Installed before anything else runs, so that no message box holds up the run. Messages are
    // answered No and written to stderr, apart from the print question, which is expected here.
    inv::setMessageInterceptor([](const ShownMessage &m) {
        if (!m.text.startsWith(QLatin1String("Do you want to print")))
            std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return QMessageBox::No;
    });
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-po"));
        if (!demoshot::signInAdmin(db))
            return 1;
        const int count = option("--lines", QStringLiteral("60")).toInt();
        // Twelve items beyond the lines are asked for, to match the upper limit of free goods in
        // fill.
        const Rows items = db.query(QStringLiteral("SELECT ItemID, TRIM(COALESCE(ItemName, '')) || ' ' || COALESCE(ItemDesc, '') AS Name, "
                                                   "UnitOfMeasureID FROM tbInvMaster ORDER BY ItemID LIMIT ?"),
                                    {count + 12});
        // Equality is refused too, since at least one item must be left for the free goods: 60
        // lines need 61 items.
        if (items.size() <= count)
            throw AppError(0, "shot", "The demo has too few items.");
        const Row supplier = db.queryRow(QStringLiteral("SELECT SupplierID FROM tbInvSupplier ORDER BY SupplierID LIMIT 1"));
        const Row location = db.queryRow(QStringLiteral("SELECT LocationID FROM tbInvLocation ORDER BY LocationID LIMIT 1"));

        GridEntry lines, free;
        fill(lines, free, items, count);
        // The entry works on the two grids through pointers. They are declared before it and so
        // outlive it, and they are filled before it reads them.
        purchasing::PurchaseOrderEntry po(&lines, &free);
        po.header.supplierCode = supplier.text(QStringLiteral("SupplierID"));
        po.header.locationId = location.text(QStringLiteral("LocationID"));
        // Fixed dates instead of today's keep the pages comparable from one run to the next.
        po.header.orderDate = QDate(2026, 3, 2);
        po.header.cancelDate = QDate(2026, 4, 30);
        po.header.rivNumber = QStringLiteral("RIV-2026-0042");
        po.header.vat = 1;
        po.header.remarks = QStringLiteral("Deliver on weekdays, 8 to 4; call a day before.");
        po.header.footer = QStringLiteral("Prices include delivery to the hospital.");
        po.header.fixedDiscountText = QStringLiteral("250");
        // The totals are refreshed once the lines and header are complete, and before collectOrder
        // gathers them into the order that is saved.
        po.RefreshLineTotals();
        // Saved as the entry's Save road saves it (a refusal throws).
        purchasing::PurchaseOrder order = po.collectOrder();
        // One transaction, so a failure part-way leaves no partial order. The save has to come
        // before the rendering, because the record number in order.saved is what the reports are
        // opened with.
        runInTransaction(modInventory::Conn(), [&] { purchasing::savePurchaseOrder(modInventory::Conn(), order); });

        const QString pages = option("--pages", QStringLiteral("/tmp/po-pages"));
        QDir().mkpath(pages);
        const QString base = QCoreApplication::applicationDirPath() + QStringLiteral("\\Reports\\");
        // Gives four passes: long without VAT, long with VAT, then the short pair.
        for (const bool isShort : {false, true})
            for (const bool withVat : {false, true}) {
                const QString name = purchasing::purchaseOrderTemplate(isShort, withVat);
                // The last parameter is filled only for the VAT templates, so one run shows the
                // pages both with and without the REPRINTED text.
                modInventory::OpenReport(base + name, {modInventory::HospitalName, modInventory::HospitalAddress,
                                                       QString::number(order.saved.recordNumber),
                                                       withVat ? QStringLiteral("REPRINTED") : QString()});
                // Only the long templates are given parameters for the free-goods subreport. They
                // are set after the report is opened and before it is rendered, and carry the same
                // record number as the main report.
                if (!isShort)
                    modInventory::SetSubreportParameters(QStringLiteral("POSubFree.rpt"), {QString::number(order.saved.recordNumber)});
                demoshot::renderCurrentReport(db, pages, QFileInfo(name).completeBaseName());
            }
        return 0;
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
