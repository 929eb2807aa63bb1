// Opens the requisition query, the requisition-line picker or the packing
// dialog on the requisition test fixture, for looking at them under a real
// X server:
//
//   shot_requisitions --data-dir /tmp/req --screen query|picker|picker-expanded|packing
//
// The fixture is made when the folder is empty; the picker opens for the
// supplier "ALPHA SUPPLY" with the order holding CALPOL 250MG.

#include "app/modInventory.h"
#include "common/requisitionseed.h"
#include "common/demoshot.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/apperror.h"
#include "platform/db/schema.h"
#include "requisitions/clsForOrderCollection.h"
#include "requisitions/frmChangePacking.h"
#include "requisitions/frmListRIV.h"
#include "requisitions/frmPRQuery.h"

#include <QApplication>
#include <QDateEdit>
#include <QTimer>
#include <cstdio>

using namespace inv;

namespace {

// Shows the screen until it is closed; the program's exit code.
int showScreen(const QString &screen)
{
    {
        Db db = demoshot::openDatabase(qApp->arguments(), QStringLiteral("/tmp/shot-requisitions"));
        // ADMIN is created only together with the seed, so a folder that already holds
        // requisitions must also hold this user, with the same password.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRIVHeader")).toInt() == 0) {
            requisitionseed::seed(db);
            testdb::createUser(db, QStringLiteral("ADMIN"), QStringLiteral("admin123"), QStringLiteral("00"),
                               QStringLiteral("ADMINISTRATOR"));
        }
        if (!signedin::signIn(db, QStringLiteral("ADMIN"), QStringLiteral("admin123"))) {
            std::fprintf(stderr, "sign-in failed\n");
            return 1;
        }
        // These globals are set by hand after sign-in and before any form is fetched. Location
        // "10" is also the one handed to the picker below.
        modInventory::DefaultLocation = QStringLiteral("10");
        modInventory::InventoryTypeAccess = QStringLiteral("A");
        modInventory::ServerDate = QDate::currentDate().startOfDay();
        if (screen == QLatin1String("query")) {
            // The cast is unchecked, so the form name and the class must agree; the same goes for
            // the two forms below.
            auto *query = static_cast<frmPRQuery *>(inv::form(QStringLiteral("frmPRQuery")));
            // Loaded explicitly first, so that the start date is set on a form that is already
            // built.
            query->ensureLoaded();
            query->findChild<QDateEdit *>(QStringLiteral("dpStart"))->setDate(QDate::currentDate().addDays(-1));
            query->show();
            // The window is not modal, so the program's own event loop runs until the last window
            // is closed.
            return qApp->exec();
        }
        // Matches by prefix, so "picker-expanded" comes here too and differs only in the timer
        // below.
        if (screen.startsWith(QLatin1String("picker"))) {
            const QDateTime now = QDateTime::currentDateTime();
            // The shared collection must hold the order's line before the picker opens. The
            // arguments are positional; 24 and 7 are the only numbers that are not zero.
            requisitions::RIVLinesForPO().Add(QStringLiteral("CALPOL 250MG"), {}, {}, QStringLiteral("B1B"), now, now, 24, 0,
                                              0, 0, 0, 0, 7, 0, 0, {}, 0, QStringLiteral("B1B"), {}, 0, 0);
            auto *picker = static_cast<frmListRIV *>(inv::form(QStringLiteral("frmListRIV")));
            // Started before the modal call, which does not return until the picker closes; the
            // timer fires inside that call's event loop, 300 ms on.
            if (screen.endsWith(QLatin1String("expanded")))
                QTimer::singleShot(300, picker, &frmListRIV::ToggleOtherItems);
            // The function fills in the form's inputs. A result of zero or more becomes exit code
            // 0, a negative one 1.
            return openForm<frmListRIV>(picker, ShowAs::Modal, [](frmListRIV &f) {
                f.Title = QStringLiteral("ALPHA SUPPLY");
                f.LocationID = QStringLiteral("10");
                f.SupplierID = QStringLiteral("S1");
                f.EP = false;
            }) >= 0 ? 0 : 1;
        }
        // Every name not matched above ends here, not just "packing".
        auto *packing = static_cast<frmChangePacking *>(inv::form(QStringLiteral("frmChangePacking")));
        return openForm<frmChangePacking>(packing, ShowAs::Modal, [](frmChangePacking &f) {
            f.Packing = QStringLiteral("10");
            f.Quantity = QStringLiteral("3");
            f.UnitCost = QStringLiteral("50");
        }) >= 0 ? 0 : 1;
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    try {
        // The application object must exist by now, because showScreen reads the arguments and
        // runs the loop through qApp.
        return showScreen(demoshot::option(app.arguments(), "--screen", QStringLiteral("query")));
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
