/*
 * Prints one supplier's purchases at a warehouse between two dates, either as a ledger or as a
 * list of receiving reports. Both variants read the same pickers and supplier box by name but pass
 * the values in different orders. The constructor adds the supplier row, SearchSupplier fills it,
 * and Load narrows the locations to warehouses.
 */
#include "reports/frmPurchaseLedger_Supplier.h"

#include "app/combos.h"
#include "app/modInventory.h"
#include "reports/codesearchrow.h"
#include "suppliers_locations/clsSupplier.h"
#include "suppliers_locations/recordpicks.h"

#include <QComboBox>
#include <QLineEdit>

namespace reports {

namespace {

const QString SupplierLedgerCaption = QStringLiteral("Purchase Subsidiary Ledger");

// Shared by both variants, so the period reaches each template in the same text form.
QString supplierLedgerStart(const ReportRequest &r) { return mdy(r.date(QStringLiteral("dtpPeriod_0"))); }
QString supplierLedgerEnd(const ReportRequest &r) { return mdy(r.date(QStringLiteral("dtpPeriod_1"))); }

// Serves the ledger and its InvoiceSummary subreport alike; a change in the order here must suit
// both.
QVariantList supplierLedgerValues(const ReportRequest &r, inv::Db &)
{
    return {supplierLedgerStart(r), supplierLedgerEnd(r), r.locationId, r.text(QStringLiteral("txtSupplierCode"))};
}

}  // namespace

QList<ReportVariant> supplierLedgerVariants()
{
    return {
        {
            .name = QStringLiteral("bySupplier"),
            .caption = SupplierLedgerCaption,
            .report = QStringLiteral("rptSubsidiaryLedger_Per_Supplier.rpt"),
            .values = supplierLedgerValues,
            .subreports = {{QStringLiteral("InvoiceSummary"), supplierLedgerValues}},
            .viewerCaption = SupplierLedgerCaption,
        },
        {
            .name = QStringLiteral("receivingBySupplier"),
            .caption = SupplierLedgerCaption,
            .report = QStringLiteral("RRReport_Supplier.rpt"),
            .values = [](const ReportRequest &r, inv::Db &) {
                // Here the hospital's name and address stand between the dates and the location,
                // so supplierLedgerValues cannot be reused.
                return QVariantList{supplierLedgerStart(r), supplierLedgerEnd(r), r.hospitalName, r.hospitalAddress,
                                    r.locationId, r.text(QStringLiteral("txtSupplierCode"))};
            },
            .viewerCaption = SupplierLedgerCaption,
        },
    };
}

namespace {
// Must stay below the caption, which is copied when this constant is initialised; constants in one
// source file are built from top to bottom.
const DialogSpec SupplierLedgerSpec{
    .caption = SupplierLedgerCaption,
    .pickers = {{QStringLiteral("dtpPeriod_0"), QStringLiteral("Report Period"), QStringLiteral("Label1_0"), Picker::Day},
                {QStringLiteral("dtpPeriod_1"), QStringLiteral("to"), QStringLiteral("Label1_1"), Picker::Day}},
    .variants = supplierLedgerVariants(),
};
}  // namespace

}  // namespace reports

frmPurchaseLedger_Supplier::frmPurchaseLedger_Supplier() : ReportDialog(reports::SupplierLedgerSpec)
{
    // Cancel is passed as the exempt button, so an unknown supplier code does not block leaving
    // the dialog.
    const reports::CodeSearchRow row = reports::addCodeSearchRow(
        this, body(), nextRow(),
        {QStringLiteral("Supplier"), QStringLiteral("lblSupplier"), QStringLiteral("txtSupplierCode"),
         QStringLiteral("txtSupplierName")},
        cmdCancel, [this] { return SearchSupplier(); });
    txtSupplierCode = row.code;
    cmdSearch = row.search;
    txtSupplierName = row.name;
}

void frmPurchaseLedger_Supplier::Load()
{
    // Loading the base first lets the warehouse list below replace whatever it put in the location
    // box.
    ReportDialog::Load();
    // The ledgers are kept per warehouse.
    modInventory::LoadLocation(cboLocation, false, true, true);
}

bool frmPurchaseLedger_Supplier::SearchSupplier()
{
    return reports::searchCode(txtSupplierCode, txtSupplierName, [this]() -> std::optional<reports::Found> {
        clsSupplier supplier;
        supplier.ActiveConnection = &modInventory::Conn();
        // No supplier gives nullopt; otherwise the record's own id and name go back to fill the
        // two boxes.
        if (!picks::supplier(supplier, txtSupplierCode->text()))
            return std::nullopt;
        return reports::Found{supplier.SupplierID, supplier.SupplierName};
    });
}

INV_REGISTER_FORM(frmPurchaseLedger_Supplier);
