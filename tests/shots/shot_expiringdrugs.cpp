// Opens the expiring drugs dialog on a demo database, for looking at it
// under a real X server (with --grab, saves its window as a picture and
// ends), or renders its three templates for the next six months to PNG
// pages:
//
//   shot_expiringdrugs --data-dir /tmp/demo --variant purchases [--grab dialog.png]
//   shot_expiringdrugs --data-dir /tmp/demo --pages /tmp/pages
//
// The demo is made when the folder is empty.

#include "common/demoshot.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "platform/apperror.h"
#include "platform/msgbox.h"
#include "reports/frmExpiringDrugs.h"

#include <QApplication>
#include <QFileInfo>
#include <QDir>
#include <QTimer>
#include <cstdio>

using namespace inv;
using namespace reports;

namespace {

void renderExpiringPages(Db &db, const QString &folder)
{
    QDir().mkpath(folder);
    setMessageInterceptor([](const ShownMessage &) { return QMessageBox::No; });
    setViewerOpener([](bool, const QString &) {});
    const QString warehouse = QStringLiteral("19");
    const QString name = db.scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = ?"), {warehouse}).toString();
    for (const ReportVariant &v : {expiringPurchasesVariant(), expiringTransfersVariant(), expiringInventoryVariant()}) {
        ReportRequest r;
        r.locationId = warehouse;
        r.locationName = name;
        r.dates = {{QStringLiteral("dpStart"), QDate::currentDate().addYears(-2)},
                   {QStringLiteral("dpEnd"), QDate::currentDate().addMonths(6)}};
        r.hospitalName = modInventory::HospitalName;
        r.hospitalAddress = modInventory::HospitalAddress;
        r.now = QDateTime::currentDateTime();
        if (runReport(v, r) != Outcome::Shown)
            throw AppError(0, QStringLiteral("shot_expiringdrugs"), v.templateFor(r) + QStringLiteral(" did not open"));
        demoshot::renderCurrentReport(db, folder, QFileInfo(v.templateFor(r)).completeBaseName());
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char *name, const QString &fallback) { return demoshot::option(args, name, fallback); };
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-expiring"));
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::LoadInventoryTypeAccess();
        modInventory::DefaultLocation = QStringLiteral("19");
        const QString pages = option("--pages", QString());
        if (!pages.isEmpty()) {
            renderExpiringPages(db, pages);
            return 0;
        }
        auto *dialog = qobject_cast<ReportDialog *>(inv::form(QStringLiteral("frmExpiringDrugs")));
        dialog->setVariantName(option("--variant", QStringLiteral("purchases")));
        dialog->ensureLoaded();
        showForm(dialog, ShowAs::Separate);
        const QString grab = option("--grab", QString());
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
