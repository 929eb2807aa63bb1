// Opens the purchase-order entry on a demo database, for looking at it under
// a real X server:
//
//   shot_poentry --data-dir /tmp/demo-purchasing --mode new|reorder|view|picker|typed [--out file.png]
//
// The folder is the one shot_purchasing seeds (run it once first): its two
// open orders become a back order to re-order (the first) and a processed
// order to view (the second). "picker" opens a new order of their supplier
// and its requisition-line picker over it. "typed" types the first order's
// first item into the first row of a new manual order, by its code and
// Enter, and 3 units. With --out the entry's picture is saved there once
// shown, and the entry closed.

#include "common/demoshot.h"
#include "common/gridtyping.h"
#include "app/modInventory.h"
#include "platform/apperror.h"
#include "platform/kit/gridentry.h"
#include "purchasing/frmPODetails.h"
#include "purchasing/pocolumns.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>

using namespace inv;

namespace {

constexpr int First = 880001;  // the orders shot_purchasing adds

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-purchasing"));
        const Row order = db.queryRow(QStringLiteral("SELECT h.SupplierID, s.SupplierName, h.LocationID FROM tbInvPOHeader h "
                                                     "JOIN tbInvSupplier s ON s.SupplierID = h.SupplierID WHERE h.RecordNumber = ?"),
                                      {First});
        if (order.columnCount() == 0)
            throw AppError(0, "shot", "Run shot_purchasing on this folder first.");
        db.exec(QStringLiteral("UPDATE tbInvPODetails SET OrderStatus = 'B', BackOrder = Quantity WHERE RecordNumber = ? "
                               "AND SequenceNumber <= 3"), {First});
        db.exec(QStringLiteral("UPDATE tbInvPOHeader SET OrderStatus = 'P' WHERE RecordNumber = ?"), {First + 1});
        db.exec(QStringLiteral("UPDATE tbInvPODetails SET OrderStatus = 'P' WHERE RecordNumber = ?"), {First + 1});
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::DefaultLocation = order.text("LocationID");
        const QString mode = demoshot::option(args, "--mode", QStringLiteral("new"));
        auto *entry = static_cast<frmPODetails *>(inv::form("frmPODetails"));
        entry->OrderStatus = mode == "view" ? QStringLiteral("P") : QStringLiteral("U");
        entry->RePO = mode == "reorder";
        entry->setRecordNumber(mode == "reorder" ? First : mode == "view" ? First + 1 : 0);
        if (mode == "picker")
            QTimer::singleShot(500, entry, [entry, &order] {
                entry->optAutomatic->click();
                entry->txtSupplierCode->setText(order.text("SupplierID"));
                entry->lblSupplierName->setText(order.text("SupplierName"));
                entry->AddItem();
            });
        if (mode == "typed") {
            const QString item = db.scalar(QStringLiteral("SELECT ItemID FROM tbInvPODetails WHERE RecordNumber = ? "
                                                          "ORDER BY SequenceNumber"),
                                           {First})
                                     .toString();
            QTimer::singleShot(500, entry, [entry, item, &order] {
                entry->optManual->click();
                entry->txtSupplierCode->setText(order.text("SupplierID"));
                entry->lblSupplierName->setText(order.text("SupplierName"));
                entry->grid()->setFocus();
                gridtyping::typeIntoCell(entry->grid(), 1, purchasing::line::Code, item);
                gridtyping::typeIntoCell(entry->grid(), 1, purchasing::line::Units, QStringLiteral("3"));
            });
        }
        const QString out = demoshot::option(args, "--out", QString());
        if (!out.isEmpty())
            QTimer::singleShot(1500, entry, [entry, out] {
                entry->grab().save(out);
                std::printf("%s\n", qPrintable(out));
                entry->reject();
            });
        return openForm<frmPODetails>(entry, ShowAs::Modal) >= 0 ? 0 : 1;
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
