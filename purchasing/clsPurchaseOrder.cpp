/*
 * Loads one purchase-order header and fetches its supplier and terms only when asked.
 * LoadPurchaseOrder() converts the row through the strict column readers below, then keeps the
 * values together with the supplier and terms ids. Supplier() and Terms() use those ids later,
 * over the same ActiveConnection, and hold the record they made until another number is loaded. An
 * AppError raised on the way reaches the caller as a DataClassError naming the member that failed.
 */
#include "purchasing/clsPurchaseOrder.h"

#include "app/modErrorHandling.h"
#include "app/modInventory.h"
#include "platform/procedures/procedures.h"
#include "products/rowvalues.h"
#include "suppliers_locations/clsSupplier.h"
#include "suppliers_locations/clsTerms.h"

#include <limits>

namespace {

// Must not return: LoadPurchaseOrder() has no return value after its catch block and relies on the
// throw.
[[noreturn]] void raise(const char *member)
{
    modErrorHandling::RaiseAppError(modErrorHandling::DataClassError,
                                    QStringLiteral("clsPurchaseOrder:") + QLatin1String(member));
}

QVariant column(const inv::Row &row, const char *name) { return products::required(row.value(QLatin1String(name))); }

QString text(const inv::Row &row, const char *name) { return column(row, name).toString(); }

QDateTime date(const inv::Row &row, const char *name)
{
    const QDateTime value = inv::toDateTime(column(row, name));
    if (!value.isValid())
        throw inv::AppError(13, QStringLiteral("clsPurchaseOrder"), QStringLiteral("Type mismatch"));
    return value;
}

// The range is tested before rounding, so 2147483647.4 raises Overflow although it would round to
// a value that fits. Halves round away from zero: 2.5 gives 3. A text that is no number raises
// Overflow too.
qint32 whole(const inv::Row &row, const char *name)
{
    bool ok = false;
    const double value = column(row, name).toDouble(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw inv::AppError(6, QStringLiteral("clsPurchaseOrder"), QStringLiteral("Overflow"));
    return qint32(std::llround(value));
}

}  // namespace

clsPurchaseOrder::clsPurchaseOrder()
{
    // Set here because reset() leaves RIVDate alone.
    RIVDate = modInventory::zeroDate();
    reset();
}

clsPurchaseOrder::~clsPurchaseOrder() = default;

inv::Db &clsPurchaseOrder::connection() const { return ActiveConnection ? *ActiveConnection : modInventory::Conn(); }

void clsPurchaseOrder::reset()
{
    PONumber.clear();
    supplierId.clear();
    Notes.clear();
    Invoice.clear();
    PODate = modInventory::zeroDate();
    CancellationDate = modInventory::zeroDate();
    TotalAmount = 0;
    termsId = 0;
    OrderStatus = QStringLiteral("U");
}

bool clsPurchaseOrder::LoadPurchaseOrder(const QString &poNumber, const QString &locationId)
{
    // PONumber is public, so a caller that writes it changes which number counts as already
    // loaded. An empty number on an empty record ends here with false.
    if (poNumber == PONumber)
        return !poNumber.isEmpty();
    // Released before the read, so even after a failed load the next Supplier() or Terms() reads
    // again, by the ids still held.
    supplier.reset();
    terms.reset();
    if (poNumber.isEmpty()) {
        reset();
        return false;
    }
    try {
        const inv::Rows rows = inv::callProcedure(connection(), QStringLiteral("sp_Inv_SearchPOHeader"),
                                                  {0, poNumber.trimmed(), locationId});
        if (rows.isEmpty()) {
            reset();
            return false;
        }
        const inv::Row &r = rows.first();
        // Every value converts before any is kept.
        const QString number = text(r, "PO #");
        const QDateTime ordered = date(r, "PO Date");
        const QDateTime cancelled = date(r, "CancelDate");
        const QString status = text(r, "OrderStatus");
        const QString supplierCode = text(r, "SupplierID");
        const qint32 termsCode = whole(r, "TermsID");
        // Rounded to the money scale of 4 decimals: 1234.56789 is kept as 1234.5679.
        const double amount = inv::roundToScale(column(r, "Amount").toDouble(), inv::MoneyScale);
        const QString remarks = text(r, "Remarks");
        const QString requisitioner = text(r, "Requisitioner");
        const QString rivNumber = text(r, "RIV #");
        const QDateTime rivDate = date(r, "RIV Date");
        const qint32 record = whole(r, "RecordNumber");
        const QString invoice = text(r, "InvoiceNumber");

        // The number as the row gives it, not as it was typed, is what the next call compares
        // with.
        PONumber = number;
        PODate = ordered;
        CancellationDate = cancelled;
        OrderStatus = status;
        supplierId = supplierCode;
        termsId = termsCode;
        TotalAmount = amount;
        Notes = remarks;
        Requisitioner = requisitioner;
        RIVNumber = rivNumber;
        RIVDate = rivDate;
        RecordNumber = record;
        Invoice = invoice;
        return true;
    } catch (const inv::AppError &) {
        // The first error's own number, such as 94 for a Null or 6 for Overflow, gives way to
        // DataClassError here.
        raise("LoadPurchaseOrder Method");
    }
}

clsSupplier &clsPurchaseOrder::Supplier()
{
    if (!supplier) {
        try {
            auto record = std::make_shared<clsSupplier>();
            record->ActiveConnection = ActiveConnection;
            record->LoadSupplier(supplierId);
            // Kept only after the load succeeded, so a failure leaves the pointer empty and the
            // next call tries again.
            supplier = record;
        } catch (const inv::AppError &) {
            raise("Supplier Property Get");
        }
    }
    // The reference lasts while the record is held; loading another number or calling
    // setSupplier() can end it.
    return *supplier;
}

// Leaves supplierId unchanged, so passing a null pointer makes the next Supplier() load the
// order's own supplier.
void clsPurchaseOrder::setSupplier(std::shared_ptr<clsSupplier> record) { supplier = std::move(record); }

// Works as Supplier() does, with termsId as the key, which is 0 until an order is loaded.
clsTerms &clsPurchaseOrder::Terms()
{
    if (!terms) {
        try {
            auto record = std::make_shared<clsTerms>();
            record->ActiveConnection = ActiveConnection;
            record->LoadTerms(termsId);
            terms = record;
        } catch (const inv::AppError &) {
            raise("Terms Property Get");
        }
    }
    return *terms;
}

void clsPurchaseOrder::setTerms(std::shared_ptr<clsTerms> record) { terms = std::move(record); }
