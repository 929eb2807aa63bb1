// Opens the item profile or the order line's for-order dialog on a demo
// database, for looking at them under a real X server:
//
//   shot_consumption --data-dir /tmp/demo [--dialog profile|line] [--line-chart] [--no-data] [--free-goods]
//
// The item is the one with the most withdrawals in the demo; --no-data shows
// the line dialog over a period without consumption rows, --free-goods hands
// it two free-goods lines of the order.

#include "app/modInventory.h"
#include "common/demoshot.h"
#include "fororder/frmForOrderInfo.h"
#include "fororder/frmGraphCons.h"
#include "platform/apperror.h"
#include "platform/procedures/procedures.h"

#include <QApplication>
#include <QComboBox>
#include <cstdio>
#include <optional>

using namespace inv;

namespace {

// Picks one busy item from the demo database and shows it in one of two modal dialogs. After
// sign-in, the profile choice fills its form and returns early; otherwise the optional empty
// consumption result and free-goods list are prepared before the line dialog opens. Each dialog
// gets its values through a callback passed to openForm, and a negative result becomes exit code
// 1. main only creates the application and turns an AppError into a message and the same exit
// code.
int showDialog(const QStringList &args)
{
    Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-consumption"));
    if (!demoshot::signInAdmin(db))
        return 1;
    // Busiest means the most WD rows, not the largest quantity. The join to tbInvent leaves out
    // items not stocked at that location, and ties go to the lowest ItemID, so the choice is
    // repeatable.
    const Row busiest = db.queryRow(QStringLiteral(
            "SELECT C.LocationID, C.ItemID, L.Location FROM tbInvStockCard C JOIN tbInvLocation L ON L.LocationID = C.LocationID "
            "JOIN tbInvent E ON E.LocationID = C.LocationID AND E.ItemID = C.ItemID "
            "WHERE C.SummaryCode = 'WD' GROUP BY C.LocationID, C.ItemID, L.Location ORDER BY COUNT(*) DESC, C.ItemID LIMIT 1"));
    const QString locationId = busiest.text(QStringLiteral("LocationID")), itemId = busiest.text(QStringLiteral("ItemID")),
                  location = busiest.text(QStringLiteral("Location"));
    const QDate today = QDate::currentDate();
    // The day before the first of this month: on 15 March it is the last day of February, so the
    // running month is left out.
    const QDate end = QDate(today.year(), today.month(), 1).addDays(-1);

    // Any value other than profile, or no switch at all, leads to the line dialog.
    if (demoshot::option(args, "--dialog", QStringLiteral("line")) == QLatin1String("profile")) {
        auto *f = static_cast<frmForOrderInfo *>(inv::form(QStringLiteral("frmForOrderInfo")));
        return openForm<frmForOrderInfo>(f, ShowAs::Modal, [&](frmForOrderInfo &p) {
            p.ItemID = itemId;
            p.LocationID = locationId;
            p.Location = location;
            // With an end of 30 June this gives 1 January, a span of six whole months.
            p.StartDate = QDate(end.year(), end.month(), 1).addMonths(-5);
            p.EndDate = end;
        }) >= 0 ? 0 : 1;
    }
    // Declared outside the if so that the override lives until the function returns, and thus for
    // as long as the modal dialog is open.
    std::optional<ProcedureOverride> noRows;
    if (args.contains(QStringLiteral("--no-data")))
        noRows.emplace(QStringLiteral("sp_Inv_ConsumptionPerMonth"), [](Db &, const ProcArgs &) { return Rows{}; });
    // Stays empty without the switch. Otherwise it takes up to two other items of the same
    // location, leaving out the dialog's own; a ListCost of 12.50 gives a TotalCost of 25, and a
    // null cost counts as 0.
    QVariantList freeGoods;
    if (args.contains(QStringLiteral("--free-goods")))
        for (const Row &r : db.query(QStringLiteral("SELECT M.ItemID, M.ItemName, COALESCE(M.ItemDesc, '') AS ItemDesc, "
                                                    "COALESCE(M.ListCost, 0) AS ListCost FROM tbInvent E "
                                                    "JOIN tbInvMaster M ON M.ItemID = E.ItemID "
                                                    "WHERE E.LocationID = ? AND M.ItemID <> ? ORDER BY M.ItemID LIMIT 2"),
                                     {locationId, itemId}))
            freeGoods << QVariantMap{{"Code", r.text("ItemID")},
                                     {"Description", r.text("ItemName").trimmed() + ' ' + r.text("ItemDesc")},
                                     {"Quantity", 2.0}, {"UnitCost", r.number("ListCost")},
                                     {"TotalCost", 2 * r.number("ListCost")}};
    auto *f = static_cast<frmGraphCons *>(inv::form(QStringLiteral("frmGraphCons")));
    return openForm<frmGraphCons>(f, ShowAs::Modal,
                                  [&](frmGraphCons &g) {
                                      g.PONumber = QStringLiteral("New");
                                      g.ItemCode = itemId;
                                      g.LocationID = locationId;
                                      g.Location = location;
                                      g.Free = 1;
                                      g.FreeGoods = freeGoods;
                                  },
                                  [&](frmGraphCons &g) {
                                      // The text must match an entry of the list, as a combo box
                                      // that is not editable ignores unknown text.
                                      if (args.contains(QStringLiteral("--line-chart")))
                                          g.cboGraph->setCurrentText(QStringLiteral("Line"));
                                  }) >= 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    try {
        // No app.exec() is needed, since the modal dialog runs its own event loop inside this
        // call.
        return showDialog(app.arguments());
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
