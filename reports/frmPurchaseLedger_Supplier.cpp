#include "reports/frmPurchaseLedger_Supplier.h"

#include "app/combos.h"
#include "app/modInventory.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/keyrules.h"
#include "platform/msgbox.h"
#include "suppliers_locations/clsSupplier.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace reports {

namespace {

const QString SupplierLedgerCaption = QStringLiteral("Purchase Subsidiary Ledger");

QString supplierLedgerStart(const ReportRequest &r) { return mdy(r.date(QStringLiteral("dtpPeriod_0"))); }
QString supplierLedgerEnd(const ReportRequest &r) { return mdy(r.date(QStringLiteral("dtpPeriod_1"))); }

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
                return QVariantList{supplierLedgerStart(r), supplierLedgerEnd(r), r.hospitalName, r.hospitalAddress,
                                    r.locationId, r.text(QStringLiteral("txtSupplierCode"))};
            },
            .viewerCaption = SupplierLedgerCaption,
        },
    };
}

namespace {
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
    auto *label = new QLabel(QStringLiteral("Supplier"), this);
    txtSupplierCode = new QLineEdit(this);
    txtSupplierCode->setMaximumWidth(inv::twips(1200));
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setMaximumWidth(inv::twips(450));
    txtSupplierName = new QLineEdit(this);
    txtSupplierName->setReadOnly(true);
    txtSupplierName->setFocusPolicy(Qt::NoFocus);
    inv::nameControls({{label, "lblSupplier"}, {txtSupplierCode, "txtSupplierCode"}, {cmdSearch, "cmdSearch"},
                       {txtSupplierName, "txtSupplierName"}});

    auto *row = new QHBoxLayout;
    row->addWidget(txtSupplierCode);
    row->addWidget(cmdSearch);
    row->addWidget(txtSupplierName, 1);
    const int at = nextRow();
    body()->addWidget(label, at, 0);
    body()->addLayout(row, at, 1, 1, 2);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { SearchSupplier(); });
    inv::onEnter(txtSupplierCode, [this] { SearchSupplier(); });
    auto *leaving = new inv::FieldChecks(this);
    leaving->add(txtSupplierCode, [this] { return SearchSupplier(); });
    leaving->exempt(cmdCancel);
}

void frmPurchaseLedger_Supplier::Load()
{
    ReportDialog::Load();
    // The ledgers are kept per warehouse.
    modInventory::LoadLocation(cboLocation, false, true, true);
}

bool frmPurchaseLedger_Supplier::SearchSupplier()
{
    if (txtSupplierCode->text().trimmed().isEmpty()) {
        txtSupplierName->clear();
        return true;
    }
    try {
        clsSupplier supplier;
        supplier.ActiveConnection = &modInventory::Conn();
        if (!supplier.SearchSupplier(txtSupplierCode->text()))
            return false;
        txtSupplierCode->setText(supplier.SupplierID);
        txtSupplierName->setText(supplier.SupplierName);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
    return true;
}

INV_REGISTER_FORM(frmPurchaseLedger_Supplier);
