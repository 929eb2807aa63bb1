// Opens the batch selling-price update of one kind on a demo database, for
// looking at it under a real X server, or renders its two templates and the
// proof list after an update to PNG pages:
//
//   shot_priceupdate --data-dir /tmp/demo [--kind IN|OUT] [--location ID]
//   shot_priceupdate --data-dir /tmp/demo --pages /tmp/pages
//
// The demo is made when the folder is empty. Forty items of the location
// wait for new prices: every fifth priced with VAT, every seventh without
// a mark-up, and every ninth kept at a second location with the supply
// formula and one left out of price updates, so every colour shows.

#include "common/demoshot.h"
#include "demo/demodata.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/signedin.h"
#include "platform/apperror.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"
#include "platform/report/reportoutput.h"
#include "products/frmUpdateSellingPrice.h"
#include "products/priceupdate.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

using namespace inv;

namespace {

// Puts the demo into the same known state on each run: the two extra locations are dropped and
// made again, and the items' statuses and mark-ups are reset. It is one transaction, so a failure
// leaves the earlier state. The location passed in must not be 97 or 98, because the stock rows of
// those two are deleted here.
void prepare(Db &db, const QString &location)
{
    runInTransaction(db, [&] {
        // Ordering by ItemID makes the position i, on which the cases below depend, fall on the
        // same items in each run.
        const Rows items = db.query(QStringLiteral("SELECT ItemID FROM tbInvent WHERE LocationID = ? ORDER BY ItemID LIMIT 40"),
                                    {location});
        // 98 is inserted with isXantebPrice = 1 and 97 with ExcludePriceUpdate = 1; otherwise
        // their flags are alike.
        const QString formulaAt = QStringLiteral("98"), excludedAt = QStringLiteral("97");
        db.exec(QStringLiteral("DELETE FROM tbInvLocation WHERE LocationID IN (?, ?)"), {formulaAt, excludedAt});
        db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea, "
                               "isXantebPrice, ExcludePriceUpdate) VALUES (?, 'SUPPLY FORMULA STORE', 'A', 1, 0, 1, 0), "
                               "(?, 'RESERVE PHARMACY', 'A', 1, 0, 0, 1)"),
                {formulaAt, excludedAt});
        // Copies left by an earlier run must go before the loop inserts them again, or the items
        // would be there twice.
        db.exec(QStringLiteral("DELETE FROM tbInvent WHERE LocationID IN (?, ?)"), {formulaAt, excludedAt});
        for (int i = 0; i < items.size(); ++i) {
            const QString item = items[i].text(QStringLiteral("ItemID"));
            // With 40 items, i = 1, 6, 11 up to 36 get VAT, and i = 3, 10, 17 up to 38 get a zero
            // mark-up; i = 31 gets both. For the rest, NULLIF and COALESCE replace a zero or null
            // mark-up by 25 or 35 and leave another value alone, so a mark-up already in the demo
            // survives.
            db.exec(QStringLiteral("UPDATE tbInvent SET PriceStatusIn = 'N', PriceStatusOut = 'N', WithVAT = ?, "
                                   "Markup_In = CASE WHEN ? = 1 THEN 0 ELSE COALESCE(NULLIF(Markup_In, 0), 25) END, "
                                   "Markup_Out = CASE WHEN ? = 1 THEN 0 ELSE COALESCE(NULLIF(Markup_Out, 0), 35) END "
                                   "WHERE LocationID = ? AND ItemID = ?"),
                    {i % 5 == 1 ? 1 : 0, i % 7 == 3 ? 1 : 0, i % 7 == 3 ? 1 : 0, location, item});
            // This follows the update on purpose, as the copies take over the VAT flag and
            // mark-ups just set. It picks i = 0, 9, 18, 27 and 36; of these only 36 has VAT, and
            // none has a zero mark-up.
            if (i % 9 == 0)
                for (const QString &other : {formulaAt, excludedAt})
                    db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, Markup_In, Markup_Out, SellingPriceIn, "
                                           "SellingPriceOut, AverageCost, WithVAT, PriceStatusIn, PriceStatusOut) "
                                           "SELECT ?, ItemID, Markup_In, Markup_Out, SellingPriceIn, SellingPriceOut, "
                                           "AverageCost, WithVAT, 'N', 'N' FROM tbInvent WHERE LocationID = ? AND ItemID = ?"),
                            {other, location, item});
        }
        const QString user = QLatin1String(demo::AdminUser);
        // Gives the demo administrator all three locations. The NOT EXISTS test keeps a second run
        // from adding the same right again.
        for (const QString &loc : {location, formulaAt, excludedAt})
            db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) SELECT ?, ? WHERE NOT EXISTS "
                                   "(SELECT 1 FROM tbInvUserLocation WHERE UserID = ? AND LocationID = ?)"),
                    {user, loc, user, loc});
    });
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char *name, const QString &fallback) { return demoshot::option(args, name, fallback); };
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-priceupdate"));
        const QString location = option("--location", QStringLiteral("19"));
        // Comes before the sign-in, so the added locations and the user's rights to them are
        // already stored when the user signs in.
        prepare(db, location);
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::LoadInventoryTypeAccess();
        modInventory::DefaultLocation = location;
        const QString pages = option("--pages", QString());
        if (!pages.isEmpty()) {
            QDir().mkpath(pages);
            // The prices are computed before the two templates are opened and before the proposals
            // are read back below.
            callProcedure(db, QStringLiteral("sp_Inv_ComputeSellingPrice"), {location});
            const QString base = QCoreApplication::applicationDirPath();
            modInventory::OpenReport(base + QStringLiteral("\\Reports\\rptPriceIncreaseIN.rpt"), {location, location});
            // The render call names no report; it works on the one opened just before, so each
            // OpenReport and its render must stay together.
            demoshot::renderCurrentReport(db, pages, QStringLiteral("rptPriceIncreaseIN"));
            modInventory::OpenReport(base + QStringLiteral("\\Reports\\rptPriceIncrease.rpt"), {location, location});
            demoshot::renderCurrentReport(db, pages, QStringLiteral("rptPriceIncrease"));
            QVector<products::PriceMark> marks;
            // The mark is chosen from the size before the append, so the 6th, 12th, 18th and so on
            // get D and the others Y. Forty proposals would give 6 D and 34 Y, which puts both
            // marks into the posting.
            for (const Row &r : db.query(QStringLiteral("SELECT ItemID FROM tbInvPriceProposal WHERE LocationID = ? "
                                                        "AND PriceKind = 'I' ORDER BY ItemID"), {location}))
                marks.append({location, r.text(QStringLiteral("ItemID")), marks.size() % 6 == 5 ? QStringLiteral("D") : QStringLiteral("Y")});
            // The marks are posted before the proof list is opened. That report is then asked for
            // kind "I" and for today as both first and last date, matching what was posted here.
            products::postPriceMarks(db, QLatin1String(demo::AdminUser), products::PriceKind::In, marks);
            const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
            const QString name = db.scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = ?"), {location}).toString();
            modInventory::OpenReport(base + QStringLiteral("\\reports\\rptPriceIncreaseProofList.rpt"),
                                     {location, QStringLiteral("I"), today, today, name});
            demoshot::renderCurrentReport(db, pages, QStringLiteral("rptPriceIncreaseProofList"));
            return 0;
        }
        auto *screen = qobject_cast<frmUpdateSellingPrice *>(inv::form(QStringLiteral("frmUpdateSellingPrice")));
        const QString kind = option("--kind", QStringLiteral("IN"));
        // The kind and location reach the form through this callback instead of through the
        // constructor. It may capture by reference, since main's locals last until exec returns.
        openForm<frmUpdateSellingPrice>(screen, ShowAs::Separate, [&](frmUpdateSellingPrice &f) {
            f.UpdateInOut = kind;
            f.LocationID = location;
        });
        QObject::connect(screen, &Form::unloaded, &app, &QApplication::quit);
        return app.exec();
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
