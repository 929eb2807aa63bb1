/*
 * Walks the command table once for each site and hands every report that opens to a callback.
 * Commands of kind Report go straight to modInventory::OpenReport; the others get a ReportRequest
 * built in code from their dialog's spec and variant, and go through runReport.
 * modInventory::ClientName is shared state: it holds the site's name while the callback runs and
 * is put back at the end. Texts already met are skipped across sites as well as within one.
 */
#include "common/menureports.h"

#include "app/maincommands.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/testdb.h"
#include "platform/forms/form.h"
#include "reports/frmIssuance.h"
#include "reports/reportdialog.h"

#include <QCoreApplication>

using namespace reports;

namespace menureports {

namespace {

// The pickers of a dialog as a user sets them to see a few months of the
// demo's history: the start three months back, the end today, a single
// month last month; the expiry period looks two years ahead.
QMap<QString, QDate> demoPeriod(const DialogSpec &spec, const QString &screen)
{
    const QDate today = QDate::currentDate();
    QMap<QString, QDate> dates;
    const QList<Picker> &pickers = spec.pickers;
    for (int i = 0; i < pickers.size(); ++i) {
        const Picker &p = pickers[i];
        // A lone picker gets last month, which Qt clamps to a real day: 31 March 2024 gives 29
        // February. A year picker keeps today, because a month back would choose the previous year
        // in January.
        if (pickers.size() == 1)
            dates.insert(p.name, p.kind == Picker::Year ? today : today.addMonths(-1));
        else if (i == 0)
            dates.insert(p.name, today.addMonths(-3));
        else
            dates.insert(p.name, screen == QLatin1String("frmExpiringDrugs") ? today.addYears(2) : today);
    }
    return dates;
}

}  // namespace

QStringList fillEach(inv::Db &db, const QStringList &sites, const std::function<void(const QString &what)> &filled)
{
    QStringList refused, seen;
    const QString siteBefore = modInventory::ClientName;
    for (const QString &site : sites) {
        modInventory::ClientName = site;
        for (const maincommands::Command &command : maincommands::commands()) {
            if (command.kind == maincommands::Kind::Report) {
                const QString what = command.item + QLatin1Char(' ') + command.report;
                // The text leaves the site out, so a later site does not open the same item and
                // report again.
                if (seen.contains(what))
                    continue;
                seen << what;
                modInventory::OpenReport(QCoreApplication::applicationDirPath() + command.report,
                                         {modInventory::HospitalName, modInventory::HospitalAddress});
                filled(command.item);
                continue;
            }
            auto *dialog = qobject_cast<ReportDialog *>(inv::form(command.screen, command.role));
            // The cast also gives null for a screen that is not a ReportDialog, so such commands
            // are passed over.
            if (!dialog || command.variant.isEmpty() || !dialog->knowsVariant(command.variant))
                continue;
            dialog->setVariantName(command.variant);
            const ReportVariant &variant = dialog->variant();
            for (const QString &location : {QStringLiteral("19"), QStringLiteral("20")}) {
                ReportRequest r;
                r.locationId = location;
                r.locationName =
                    db.scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = ?"), {location}).toString();
                // The target is the other one of the two locations: 20 for a report at 19, and 19
                // for one at 20.
                r.options.insert(TargetOption, location == QLatin1String("19") ? QStringLiteral("20") : QStringLiteral("19"));
                r.dates = demoPeriod(dialog->spec(), command.screen);
                r.siteProfile = SiteProfile::of(site);
                r.hospitalName = modInventory::HospitalName;
                r.hospitalAddress = modInventory::HospitalAddress;
                r.now = QDateTime::currentDateTime();
                // The template path is asked of the filled request, so a site adds a new text only
                // where its template differs.
                const QString what = QStringList{command.item, variant.templatePathFor(r), location}.join(QLatin1Char(' '));
                if (seen.contains(what))
                    continue;
                seen << what;
                // Made anew for each report, so a refusal carries only its own messages. It lives
                // until the end of the pass, so boxes shown during `filled` are answered No too.
                const testdb::MessageLog messages(QMessageBox::No);
                if (runReport(variant, r) != Outcome::Shown) {
                    refused << what + QLatin1String(" did not open: ") + messages.texts().join(QLatin1Char('|'));
                    continue;
                }
                filled(site.isEmpty() ? what : site + QLatin1Char(' ') + what);
            }
        }
    }
    modInventory::ClientName = siteBefore;
    return refused;
}

}  // namespace menureports
