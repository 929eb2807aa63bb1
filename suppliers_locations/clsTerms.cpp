/*
 * Reads one terms-of-payment row by its code, or by its name when the code has no row, and empties
 * the record when neither is found.
 */
#include "suppliers_locations/clsTerms.h"

#include "app/modErrorHandling.h"
#include "app/modInventory.h"
#include "platform/kit/values.h"

bool clsTerms::LoadTerms(qint32 code, const QString &description)
{
    // Nothing is read when the code is already held, even if a description is given.
    if (code == Code)
        return true;
    if (code == 0) {
        clear();
        return true;
    }
    try {
        inv::Db &db = ActiveConnection ? *ActiveConnection : modInventory::Conn();
        const QString name = description.trimmed();
        // With a name given, the row of the code sorts first and a name match is only the
        // fallback. For code 7 without a row and a name held by rows 3 and 9, row 3 is taken and
        // Code becomes 3.
        const inv::Row row =
            name.isEmpty()
                ? db.queryRow(QStringLiteral("SELECT * FROM tbInvTerms WHERE TermsID = ?"), {code})
                : db.queryRow(QStringLiteral("SELECT * FROM tbInvTerms WHERE TermsID = ? OR Terms = ? "
                                             "ORDER BY CASE WHEN TermsID = ? THEN 0 ELSE 1 END, TermsID LIMIT 1"),
                              {code, name, code});
        if (!row.columnCount()) {
            clear();
            return false;
        }
        Code = qint32(row.integer(QStringLiteral("TermsID")));
        if (row.isNull(QStringLiteral("Terms")))
            throw inv::AppError(94, QStringLiteral("clsTerms"), QStringLiteral("Invalid use of Null"));
        Description = row.text(QStringLiteral("Terms"));
        NumberOfDays = inv::CInt(row.number(QStringLiteral("NoDays")));
        Status = row.text(QStringLiteral("Status"));
        return true;
    } catch (const inv::AppError &) {
        modErrorHandling::RaiseAppError(modErrorHandling::DataClassError, QStringLiteral("clsTerms:LoadTerms Method"));
    }
}

void clsTerms::clear()
{
    // Code 0 stands for no terms, which LoadTerms answers without a query.
    Code = 0;
    Description.clear();
    NumberOfDays = 0;
    Status.clear();
}
