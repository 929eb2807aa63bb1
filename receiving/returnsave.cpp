#include "receiving/returnsave.h"

#include "platform/kit/values.h"
#include "receiving/rrsave.h"

namespace receiving {

namespace {

[[noreturn]] void refuse(const QString &text)
{
    throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("SaveReturn"), text);
}

// A cell that must hold a number.
double number(const QStringList &cells, int column, int row, const char *what)
{
    const QString text = cells.value(column).trimmed();
    if (!inv::IsNumeric(text))
        refuse(QStringLiteral("Line %1: the %2 is not a number.").arg(row).arg(QLatin1String(what)));
    return inv::Val(text);
}

}  // namespace

bool isCMNumberTaken(inv::Db &db, const QString &cmNo, qint32 recordNumber)
{
    return db.queryRow(QStringLiteral("SELECT RecordNumber FROM tbInvRRHeader WHERE SummaryCode = 'RS' "
                                       "AND COALESCE(Status, '') <> 'P' AND TransNum = ? AND RecordNumber <> ? LIMIT 1"),
                        {cmNo, recordNumber})
                .has(QStringLiteral("RecordNumber"));
}

qint32 saveReturn(inv::Db &db, const SupplierReturn &r)
{
    QString remarks = r.remarks;
    remarks.replace(QLatin1Char('\''), QLatin1Char('`'));
    const inv::Args header{r.locationId, r.supplierCode.trimmed(), r.transDate, r.cmNo, r.invoiceNo,
                           r.correction ? 1 : 0, remarks, r.invoiceNo};
    qint32 record = 0;
    if (r.recordNumber != 0) {
        const inv::Row stored = db.queryRow(QStringLiteral("SELECT Status FROM tbInvRRHeader WHERE RecordNumber = ?"),
                                            {r.recordNumber});
        if (stored.columnCount() > 0) {
            if (stored.text(QStringLiteral("Status")) == QLatin1String("P"))
                refuse(QStringLiteral("The selected RR has already been posted."));
            record = r.recordNumber;
            db.exec(QStringLiteral("UPDATE tbInvRRHeader SET LocationID = ?, SupplierID = ?, TransDate = ?, TransNum = ?, "
                                   "SummaryCode = 'RS', PONumber = ?, CorrectionEntry = ?, Remarks = ?, DocNum = ? "
                                   "WHERE RecordNumber = ?"),
                    header + inv::Args{record});
        }
    }
    if (record == 0) {
        // New, or deleted elsewhere while it was open: a return of its own.
        record = nextRecordNumber(db);
        db.exec(QStringLiteral("INSERT INTO tbInvRRHeader (LocationID, SupplierID, TransDate, TransNum, PONumber, "
                               "CorrectionEntry, Remarks, DocNum, SummaryCode, RecordNumber) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'RS', ?)"),
                header + inv::Args{record});
    }
    db.exec(QStringLiteral("DELETE FROM tbInvRRDetails WHERE RecordNumber = ?"), {record});
    for (int i = 0; i < r.lines.size(); ++i) {
        const QStringList &c = r.lines.at(i);
        const QString code = c.value(retcol::Code).trimmed();
        if (code.isEmpty())
            continue;
        double quantity = number(c, retcol::Quantity, i + 1, "quantity");
        double total = number(c, retcol::TotalCost, i + 1, "total cost");
        if (r.correction) {
            quantity = -qAbs(quantity);
            total = -qAbs(total);
        }
        const QDate expiry = QDate::fromString(c.value(retcol::Expiry).trimmed(), QStringLiteral("MM/dd/yyyy"));
        db.exec(QStringLiteral("INSERT INTO tbInvRRDetails (RecordNumber, ItemID, Quantity, NetCost, ExpirationDate, "
                               "LotNumber, TotalNetCost) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {record, code, inv::roundToScale(quantity, inv::QtyScale), qAbs(number(c, retcol::UnitCost, i + 1, "unit cost")),
                 expiry.isValid() ? QVariant(expiry) : QVariant(), c.value(retcol::Lot),
                 inv::roundToScale(total, inv::MoneyScale)});
    }
    return record;
}

}  // namespace receiving
