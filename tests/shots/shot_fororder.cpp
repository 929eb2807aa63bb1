// Opens the For Order Chart on a demo database, as the requisition entry
// does, for looking at it under a real X server:
//
//   shot_fororder --data-dir /tmp/demo [--site KRTA|WUNE|YEP] [--location ID]
//
// The demo is made when the folder is empty; it gets one open order line of
// the location's first item so that a quantity in transit shows.

#include "demo/demodata.h"
#include "app/modInventory.h"
#include "common/demoshot.h"
#include "common/signedin.h"
#include "fororder/frmGLCode.h"
#include "platform/apperror.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"

#include <QApplication>
#include <cstdio>

using namespace inv;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char *name, const QString &fallback) { return demoshot::option(args, name, fallback); };
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-fororder"));
        const QString location = option("--location", QStringLiteral("19"));
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvPODetails WHERE LocationID = ? AND OrderStatus = 'U'"),
                      {location}).toInt() == 0)
            runInTransaction(db, [&] {
                db.exec(QStringLiteral("INSERT INTO tbInvPODetails (RecordNumber, SequenceNumber, ItemID, Quantity, Packing, "
                                       "OrderStatus, LocationID) SELECT 990001, 1, MIN(E.ItemID), 2, 10, 'U', ? "
                                       "FROM tbInvent E JOIN tbInvMaster M ON M.ItemID = E.ItemID "
                                       "WHERE E.LocationID = ? AND M.GenericID IS NOT NULL"),
                        {location, location});
            });
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::LoadInventoryTypeAccess();
        modInventory::ClientName = option("--site", QString());
        modInventory::ROPScheme = 2;
        auto *chart = static_cast<frmGLCode *>(inv::form(QStringLiteral("frmGLCode")));
        const QString name = db.scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = ?"), {location}).toString();
        return openForm<frmGLCode>(chart, ShowAs::Modal, [&](frmGLCode &f) {
            f.Location = name;
            f.LocationID = location;
        }) >= 0 ? 0 : 1;
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
