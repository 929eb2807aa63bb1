// Opens the product master's price proposal or the supplier-only change
// screen on a demo database, for looking at them under a real X server:
//
//   shot_productsave --data-dir /tmp/demo --screen price      # a product's list cost raised, Save clicked
//   shot_productsave --data-dir /tmp/demo --screen supplier [--tab edit]
//
// The demo is made when the folder is empty. The price proposal starts from
// a product kept at location "19".

#include "common/demoshot.h"
#include "demo/demodata.h"
#include "app/modInventory.h"
#include "common/signedin.h"
#include "platform/apperror.h"
#include "platform/db/schema.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "products/frmBuildProductSupplierOnly.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

using namespace inv;

namespace {

// Chooses the listed product `code` and opens it on the edit tab.
void editProduct(frmBuildProduct *screen, const QString &code)
{
    auto *grid = screen->findChild<ListGrid *>(QStringLiteral("grdListing"));
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        if (grid->text(r, 0) == code) {
            grid->setCurrentCell(r, 0);
            break;
        }
    screen->findChild<QPushButton *>(QStringLiteral("cmdOptions_1"))->click();
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char *name, const QString &fallback) { return demoshot::option(args, name, fallback); };
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-productsave"));
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::LoadUserRights();
        modInventory::OutPatientRounding = 0.25;
        modInventory::InPatientRounding = 0.25;
        if (option("--screen", QStringLiteral("price")) == QLatin1String("supplier")) {
            auto *screen = static_cast<frmBuildProductSupplierOnly *>(inv::form(QStringLiteral("frmBuildProductSupplierOnly")));
            const bool edit = option("--tab", QStringLiteral("list")) == QLatin1String("edit");
            QTimer::singleShot(300, screen, [screen, edit] {
                if (edit)
                    editProduct(screen, screen->findChild<ListGrid *>(QStringLiteral("grdListing"))->text(3, 0));
            });
            return openForm<frmBuildProductSupplierOnly>(screen, ShowAs::Modal, [&](frmBuildProductSupplierOnly &f) {
                f.SupplierOnly = true;
                f.ActiveConnection = &db;
            }) >= 0 ? 0 : 1;
        }
        auto *screen = static_cast<frmBuildProduct *>(inv::form(QStringLiteral("frmBuildProduct")));
        const QString code = db.scalar(QStringLiteral("SELECT MIN(E.ItemID) FROM tbInvent E JOIN tbInvMaster M ON M.ItemID = E.ItemID "
                                                      "WHERE E.LocationID = '19' AND M.Packing = 1 AND M.ListCost > 0 AND E.SellingPriceIn > 0")).toString();
        QTimer::singleShot(300, screen, [screen, code] {
            editProduct(screen, code);
            screen->txtListCost->setText(CStr(Val(screen->txtListCost->text()) * 1.12));
            screen->txtMarkupOut->setText(QStringLiteral("25"));
            screen->findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        });
        openForm<frmBuildProduct>(screen, ShowAs::Separate, [&](frmBuildProduct &f) { f.ActiveConnection = &db; });
        return app.exec();
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
