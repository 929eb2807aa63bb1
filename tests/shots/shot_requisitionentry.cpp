// Opens the requisition list or a saved requisition on a demo database, for
// looking at them under a real X server, or renders the requisition's two
// templates to PNG pages:
//
//   shot_requisitionentry --data-dir /tmp/demo-riv [--site WUNE] --screen list|entry
//   shot_requisitionentry --data-dir /tmp/demo-riv --pages /tmp/pages
//
// The demo is made when the folder is empty; it gets, once, six requisitions
// of the administrator through the save procedures: one wholly ordered, one
// partly ordered, one approved and one disapproved (at WUNE), two untouched.

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/demoshot.h"
#include "platform/apperror.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"
#include "platform/report/reportoutput.h"
#include "requisitions/frmRIVDetails.h"
#include "requisitions/frmRIVHeader.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

using namespace inv;

namespace {

// The detail lines and the header of the demo order are inserted by separate statements, and this
// shared record number is what ties them together.
constexpr int OrderRecord = 870001;

// Saves each requisition header first, then its lines under the record number that came back, and
// adds order lines for some of them as it goes. The location must stock at least 12 items.
void addRequisitions(Db &db, const QString &location, const QString &user)
{
    // One header, whoever made it, is enough to skip the seeding. That keeps a second run from
    // inserting OrderRecord again.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRIVHeader")).toInt() > 0)
        return;
    const Rows items = db.query(QStringLiteral(
        "SELECT E.ItemID, M.ItemName, M.Packing, M.UnitOfMeasureID, M.ListCost, E.OnHand FROM tbInvent E "
        "JOIN tbInvMaster M ON M.ItemID = E.ItemID WHERE E.LocationID = ? ORDER BY E.ItemID LIMIT 30"), {location});
    // This check comes before the transaction, so nothing has been written when it throws. The
    // longest requisition has 6 lines, so 12 items also keep the wrapped index below from
    // repeating an item within one requisition.
    if (items.size() < 12)
        throw AppError(0, "shot", "The demo has too few items at the location.");
    const QStringList purposes{"Monthly replenishment of ward stock", "Emergency restock after weekend census",
                               "Additional antibiotics for the surgical ward", "Dressings for the out-patient clinic",
                               "Quarterly supply of IV fluids", "Replacement of expired items"};
    // Matched to the purposes by index, so both lists must stay the same length: index 2 is the
    // antibiotics request with "Y", index 3 the dressings with "D".
    const QStringList approvals{"", "", "Y", "D", "", ""};
    // All the inserts share one transaction. Headers left behind by a failed run would make the
    // count above take the demo for finished.
    runInTransaction(db, [&] {
        // Counts across requisitions, because all the order lines belong to one order: the first
        // requisition takes 1 to 3 and the second's first line takes 4. The requisition's own line
        // number, i + 1, starts again each time.
        int seq = 0;
        for (int r = 0; r < purposes.size(); ++r) {
            // Spaces the requisitions three days apart, oldest first: with six of them, r = 0 is
            // dated 18 days ago and r = 5 three days ago.
            const QDateTime when = QDateTime::currentDateTime().addDays(-3 * (purposes.size() - r));
            const Rows made = callProcedure(db, QStringLiteral("sp_Inv_SaveRIVHeader_New"),
                                            {0, QStringLiteral("NEW"), when, location, purposes[r], user, user, r == 1,
                                             approvals[r]});
            // The number and the RIVNumber are known only from the procedure's result row; the
            // detail and order lines below need both.
            const qint64 record = made.first().integer(QStringLiteral("intRecordNumber"));
            const QString rivNumber = made.first().text(QStringLiteral("RIVNumber"));
            // Gives 3, 4, 5, 6, 3 and 4 lines for r = 0 to 5.
            for (int i = 0; i < 3 + r % 4; ++i) {
                // Each requisition starts five items further on. With 30 items r = 3 takes indexes
                // 15 to 20; with 12 the same lines wrap to 3 to 8.
                const Row &item = items[(5 * r + i) % items.size()];
                // Stays between 2 and 10; the first requisition gets 2, 5 and 8. The order line
                // multiplies it by the packing, so 5 with a packing of 10 is ordered as 50.
                const double qty = 2 + (r + 3 * i) % 9;
                // The arguments go by position, so their order must follow the procedure's
                // parameters. A packing below 1 is raised to 1, here and in the order line.
                callProcedure(db, QStringLiteral("sp_Inv_SaveRIVDetails"),
                              {record, item.text("ItemID"), item.number("OnHand"), qty, item.integer("UnitOfMeasureID"),
                               12.5 + i, QStringLiteral("01/01/1900"), 0, item.number("ListCost"), 0,
                               item.text("ItemName"), 0, 0, std::max<qint64>(1, item.integer("Packing")), 0, 0, 0,
                               i == 0 ? QStringLiteral("For the night shift") : QString()});
                // The first requisition wholly ordered, the second's first line.
                if (r == 0 || (r == 1 && i == 0))
                    db.exec(QStringLiteral("INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, PONumber, ItemID, "
                                           "Quantity, Packing, ListCost, OrderStatus, LocationID, RIVNumber, RIVRecordNumber, "
                                           "RIVSequenceNumber) VALUES (?, ?, 'PO-2026-00417', ?, ?, ?, ?, 'U', ?, ?, ?, ?)"),
                            {OrderRecord, ++seq, item.text("ItemID"), qty * std::max<qint64>(1, item.integer("Packing")),
                             std::max<qint64>(1, item.integer("Packing")), item.number("ListCost"), location, rivNumber,
                             record, i + 1});
            }
        }
        // MIN without GROUP BY yields exactly one row, so one header is inserted however many
        // suppliers there are. TotalCost is a plain 0, not the sum of the lines.
        db.exec(QStringLiteral("INSERT INTO tbInvPOHeader (RecordNumber, PONumber, SupplierID, OrderDate, LocationID, "
                               "TotalCost, OrderStatus, isEP) SELECT ?, 'PO-2026-00417', MIN(SupplierID), ?, ?, 0, 'U', 0 "
                               "FROM tbInvSupplier"),
                {OrderRecord, QDateTime::currentDateTime().addDays(-2), location});
    });
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char *name, const QString &fallback) { return demoshot::option(args, name, fallback); };
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-riv"));
        // Must come before CurrentUser is read below.
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::LoadInventoryTypeAccess();
        modInventory::ClientName = option("--site", QString());
        const QString user = modInventory::CurrentUser->EmployeeCode;
        // Takes the lowest of the user's locations that has stock rows. If there is none, MIN
        // gives NULL and the location becomes an empty string.
        const QString location = db.scalar(QStringLiteral(
            "SELECT MIN(U.LocationID) FROM tbInvUserLocation U WHERE U.UserID = ? "
            "AND EXISTS (SELECT 1 FROM tbInvent E WHERE E.LocationID = U.LocationID)"), {user}).toString();
        modInventory::DefaultLocation = location;
        addRequisitions(db, location, user);
        // Picks the lowest record with isEP set, for the pages and the entry screen alike; without
        // one the NULL turns into 0.
        const qint64 shown = db.scalar(QStringLiteral("SELECT MIN(RecordNumber) FROM tbInvRIVHeader WHERE isEP = 1")).toLongLong();

        const QString pages = option("--pages", QString());
        // Page mode returns before any screen is opened, so --screen has no effect together with
        // --pages.
        if (!pages.isEmpty()) {
            QDir().mkpath(pages);
            // The templates beside the program, or beside the test programs' folder.
            const QDir here(QCoreApplication::applicationDirPath());
            const QString base = here.exists(QStringLiteral("Reports")) ? here.path() : here.absoluteFilePath(QStringLiteral(".."));
            for (const QString &name : {QStringLiteral("RIV"), QStringLiteral("RIV_Short")}) {
                // OpenReport sets the current report and the next call renders it, so the two must
                // stay paired for each template. The values are matched by position.
                modInventory::OpenReport(base + QStringLiteral("/Reports/%1.rpt").arg(name),
                                         {modInventory::HospitalName, modInventory::HospitalAddress, shown,
                                          modInventory::SharedEmployee().ValidatingOfficer});
                demoshot::renderCurrentReport(db, pages, name);
            }
            return 0;
        }
        Form *screen = nullptr;
        // Any value other than "entry" opens the list, a misspelt one included.
        if (option("--screen", QStringLiteral("list")) == QLatin1String("entry")) {
            screen = inv::form(QStringLiteral("frmRIVDetails"));
            // The properties are set by name, which the compiler does not check, so the names must
            // match those of the form.
            openForm<Form>(screen, ShowAs::Separate, [&](Form &f) {
                f.setProperty("RecordNumber", qint32(shown));
                f.setProperty("Options", 2);
            });
        } else {
            screen = inv::form(QStringLiteral("frmRIVHeader"));
            openForm<Form>(screen, ShowAs::Separate);
        }
        // The screen is opened without blocking, so the event loop below keeps the program alive
        // until the form reports that it is unloaded.
        QObject::connect(screen, &Form::unloaded, &app, &QApplication::quit);
        return app.exec();
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
