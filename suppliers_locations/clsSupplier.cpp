/*
 * Keeps one supplier row in memory, together with a terms record that is fetched only when asked
 * for. LoadSupplier fills the members and remembers the terms code; Terms() turns that code into a
 * record on first use, and setTerms can put another in its place. Update writes the members and
 * the terms code in one transaction, trying an UPDATE first and inserting under a new code when no
 * row was changed. Loading a different supplier drops the terms record, so changes to it must be
 * saved before that.
 */
#include "suppliers_locations/clsSupplier.h"

#include "app/modErrorHandling.h"
#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "platform/db/keys.h"
#include "platform/db/transaction.h"

#include <QStringList>

namespace {

// The months and days columns keep two decimals.
constexpr int MonthsScale = 2;

// A flag column: non-zero is true; a Null cannot be read.
bool flagOf(const inv::Row &row, const QString &column)
{
    // Refusing a Null here keeps it from passing as false; LoadSupplier catches the error and
    // raises its own.
    if (row.isNull(column))
        throw inv::AppError(94, QStringLiteral("clsSupplier"), QStringLiteral("Invalid use of Null"));
    return row.flag(column);
}

}  // namespace

clsSupplier::clsSupplier() { clear(); }

bool clsSupplier::keepsDeliveryDays() { return site().keepsDeliveryDays; }

void clsSupplier::clear()
{
    SupplierID.clear();
    SupplierName.clear();
    SupplierType.clear();
    Address1.clear();
    Address2.clear();
    Address3.clear();
    TelNum.clear();
    // With 0 the next Terms() call gives an empty record without a query.
    termsCode = 0;
}

inv::Db &clsSupplier::db() const { return ActiveConnection ? *ActiveConnection : modInventory::Conn(); }

bool clsSupplier::LoadSupplier(const QString &code)
{
    // This shortcut comes before the reset below, so a terms record already linked stays in place.
    if (code == SupplierID)
        return true;
    try {
        // The old terms must go before the new code is read, or Terms() would go on returning
        // those of the previous supplier.
        terms.reset();
        if (code.trimmed().isEmpty()) {
            clear();
            return true;
        }
        const inv::Row row = db().queryRow(QStringLiteral("SELECT * FROM tbInvSupplier WHERE SupplierID = ?"), {code});
        if (!row.columnCount()) {
            clear();
            return false;
        }
        SupplierID = row.text(QStringLiteral("SupplierID"));
        SupplierName = row.text(QStringLiteral("SupplierName"));
        Status = row.text(QStringLiteral("Status"));
        SupplierType = row.text(QStringLiteral("SupplierType"));
        Address1 = row.text(QStringLiteral("Address1"));
        Address2 = row.text(QStringLiteral("Address2"));
        Address3 = row.text(QStringLiteral("Address3"));
        FreeGoods = flagOf(row, QStringLiteral("FreeGoods"));
        termsCode = qint32(row.integer(QStringLiteral("TermsID")));
        TelNum = row.text(QStringLiteral("TelNum"));
        VATSupplier = flagOf(row, QStringLiteral("isVAT"));
        ContactPerson = row.text(QStringLiteral("ContactPerson"));
        SSL = row.number(QStringLiteral("SSL"));
        DT = row.number(QStringLiteral("POMonthsToDeliver"));
        DOHSupplierCode = row.text(QStringLiteral("DOHSupplierCode"));
        if (keepsDeliveryDays())
            DTDay = row.number(QStringLiteral("DTDay"));
        return true;
    } catch (const inv::AppError &) {
        modErrorHandling::RaiseAppError(modErrorHandling::DataClassError,
                                        QStringLiteral("clsSupplier:LoadSupplier Method"));
    }
}

clsTerms &clsSupplier::Terms()
{
    if (!terms) {
        // The record is linked only after its load has succeeded; when the read raises, `terms`
        // stays empty and the next call tries again.
        auto loaded = std::make_shared<clsTerms>();
        loaded->ActiveConnection = ActiveConnection;
        loaded->LoadTerms(termsCode);  // no row: an empty record
        terms = std::move(loaded);
    }
    return *terms;
}

// The record is shared, not copied, so Update sees what the caller changes in it later. A null
// pointer makes Terms() read by the loaded code again.
void clsSupplier::setTerms(std::shared_ptr<clsTerms> linked) { terms = std::move(linked); }

bool clsSupplier::Update()
{
    inv::Db &db = this->db();
    // A linked terms record outranks the loaded code: with TermsID 3 loaded and Terms().Code then
    // set to 5, 5 is stored. If Terms() was never called, the 3 is written back.
    const qint32 termsID = terms ? terms->Code : termsCode;
    // Both statements share this list and `values`, matched by position, so a new column needs its
    // value at the same place in the other list.
    QStringList columns{QStringLiteral("SupplierName"),  QStringLiteral("Status"),   QStringLiteral("SupplierType"),
                        QStringLiteral("Address1"),      QStringLiteral("Address2"), QStringLiteral("Address3"),
                        QStringLiteral("TelNum"),        QStringLiteral("FreeGoods"), QStringLiteral("isVAT"),
                        QStringLiteral("ContactPerson"), QStringLiteral("SSL"),      QStringLiteral("POMonthsToDeliver"),
                        QStringLiteral("DOHSupplierCode")};
    inv::Args values{SupplierName, Status, SupplierType, Address1, Address2, Address3, TelNum,
                     FreeGoods ? 1 : 0, VATSupplier ? 1 : 0, ContactPerson,
                     inv::roundToScale(SSL, MonthsScale), inv::roundToScale(DT, MonthsScale), DOHSupplierCode};
    if (keepsDeliveryDays()) {
        columns << QStringLiteral("DTDay");
        values << inv::roundToScale(DTDay, MonthsScale);
    }
    // The join puts " = ?, " between the names only, so the last one gets its " = ?" separately.
    const QString sets = columns.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?");
    inv::runInTransaction(db, [&] {
        // An existing supplier without terms keeps none (Null); a new one stores 0.
        // A blank code is always a new supplier.
        const QVariant existingTerms = termsID == 0 ? QVariant() : QVariant(termsID);
        // The UPDATE doubles as the test for an existing row: a count above 0 ends the work here,
        // 0 goes on to the insert.
        if (!SupplierID.trimmed().isEmpty()
            && db.exec(QStringLiteral("UPDATE tbInvSupplier SET TermsID = ?, %1 WHERE SupplierID = ?").arg(sets),
                    inv::Args{existingTerms} + values + inv::Args{SupplierID})
            > 0)
            return;
        const QString code = inv::nextCode(db, inv::codes::Supplier);
        // Two placeholders for the code and the terms come before one for each column: 15 in all,
        // or 16 with DTDay.
        db.exec(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, TermsID, %1) VALUES (?, ?%2)")
                    .arg(columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size())),
                inv::Args{code, termsID} + values);
    });
    return true;
}
