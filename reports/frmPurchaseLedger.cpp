/*
 * Builds four purchase ledger variants that share one month picker and one caption. Each report
 * takes the location and the bounds of the chosen month, which ledgerMonth works out from
 * whichever day the picker holds. Load then narrows the location box to warehouses.
 */
#include "reports/frmPurchaseLedger.h"

#include "app/combos.h"
#include "app/modInventory.h"

#include <QComboBox>

namespace reports {

std::pair<QDate, QDate> ledgerMonth(const QDate &day)
{
    // For 15 February 2024 this goes back 14 days to the 1st; a month on is 1 March, and a day
    // less is 29 February. Counting from the 1st avoids month lengths and leap years.
    const QDate first = day.addDays(1 - day.day());
    return {first, first.addMonths(1).addDays(-1)};
}

namespace {

const QString LedgerCaption = QStringLiteral("Purchase Subsidiary Ledger");

std::pair<QDate, QDate> purchaseLedgerPeriod(const ReportRequest &r)
{
    return ledgerMonth(r.date(QStringLiteral("dtpReportDate")));
}

QVariantList purchaseLedgerDates(const ReportRequest &r, inv::Db &)
{
    const auto [first, last] = purchaseLedgerPeriod(r);
    return {r.locationId, first, last};
}

ReportVariant purchaseLedgerVariant(const QString &name, const QString &report, bool invoiceSummary)
{
    ReportVariant v{
        .name = name,
        .caption = LedgerCaption,
        .report = report,
        .values = purchaseLedgerDates,
        .viewerCaption = LedgerCaption,
    };
    // The subreport gets the same values function as the main report, so both cover the same
    // location and month.
    if (invoiceSummary)
        v.subreports = {{QStringLiteral("InvoiceSummary"), purchaseLedgerDates}};
    return v;
}

}  // namespace

QList<ReportVariant> purchaseLedgerVariants()
{
    ReportVariant replacements = purchaseLedgerVariant(QStringLiteral("replacements"),
                                                       QStringLiteral("rptSubsidiaryLedger_4.rpt"), false);
    // This template takes its dates as text from mdy, where the others take QDate values. The
    // variant has no subreport, so replacing the one function is enough.
    replacements.values = [](const ReportRequest &r, inv::Db &) {
        const auto [first, last] = purchaseLedgerPeriod(r);
        return QVariantList{r.locationId, mdy(first), mdy(last)};
    };
    return {
        purchaseLedgerVariant(QStringLiteral("subsidiaryLedger"), QStringLiteral("rptSubsidiaryLedger.rpt"), false),
        purchaseLedgerVariant(QStringLiteral("freeGoods"), QStringLiteral("rptSubsidiaryLedger_2.rpt"), true),
        purchaseLedgerVariant(QStringLiteral("initialStocks"), QStringLiteral("rptSubsidiaryLedger_3.rpt"), true),
        replacements,
    };
}

namespace {
const DialogSpec PurchaseLedgerSpec{
    .caption = LedgerCaption,
    .pickers = {{QStringLiteral("dtpReportDate"), QStringLiteral("Report Month"), QStringLiteral("Label1_0"),
                 Picker::Month}},
    .variants = purchaseLedgerVariants(),
};
}  // namespace

}  // namespace reports

frmPurchaseLedger::frmPurchaseLedger() : ReportDialog(reports::PurchaseLedgerSpec) {}

void frmPurchaseLedger::Load()
{
    // The base class loads first; the warehouse list filled in afterwards is the one that stays.
    ReportDialog::Load();
    // The ledgers are kept per warehouse.
    modInventory::LoadLocation(cboLocation, false, true, true);
}

INV_REGISTER_FORM(frmPurchaseLedger);
