#include "receiving/returnsave.h"

#include "platform/db/transaction.h"
#include "platform/kit/linecells.h"
#include "receiving/returnlimit.h"
#include "receiving/rrposting.h"
#include "receiving/rrsave.h"

namespace receiving {

namespace {

const QString Source = QStringLiteral("SaveReturn");

struct Line {
    QString code;
    double quantity = 0, unitCost = 0, total = 0;
    QVariant expiry;
    QString lot;
};

// The return's lines, checked before anything is written: the quantity
// returned is a whole number of pieces above 0 (a correction's is stored
// negative whatever its sign).
QVector<Line> readLines(const SupplierReturn &r)
{
    QVector<Line> lines;
    for (int i = 0; i < r.lines.size(); ++i) {
        const QStringList &c = r.lines.at(i);
        Line l;
        l.code = c.value(retcol::Code).trimmed();
        if (l.code.isEmpty())
            continue;
        const inv::LineCells cells(Source, i + 1);
        l.quantity = cells.whole(c.value(retcol::Quantity), "quantity", r.correction ? inv::Least::Any : inv::Least::AboveZero);
        l.total = cells.number(c.value(retcol::TotalCost), "total cost");
        l.unitCost = qAbs(cells.number(c.value(retcol::UnitCost), "unit cost"));
        if (r.correction) {
            l.quantity = -qAbs(l.quantity);
            l.total = -qAbs(l.total);
        }
        l.expiry = cells.expiry(c.value(retcol::Expiry));
        l.lot = c.value(retcol::Lot);
        lines << l;
    }
    return lines;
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
    const QVector<Line> lines = readLines(r);
    QString remarks = r.remarks;
    remarks.replace(QLatin1Char('\''), QLatin1Char('`'));
    const inv::Args header{r.locationId, r.supplierCode.trimmed(), r.transDate, r.cmNo, r.invoiceNo,
                           r.correction ? 1 : 0, remarks, r.invoiceNo};
    qint32 record = r.recordNumber;
    if (record != 0 &&
        db.exec(QStringLiteral("UPDATE tbInvRRHeader SET LocationID = ?, SupplierID = ?, TransDate = ?, TransNum = ?, "
                               "SummaryCode = 'RS', PONumber = ?, CorrectionEntry = ?, Remarks = ?, DocNum = ? "
                               "WHERE RecordNumber = ? AND Status IS NULL"),
                header + inv::Args{record}) == 0)
        inv::refuseUnclaimed(db, QStringLiteral("tbInvRRHeader"), record, AlreadyPosted);

    QVector<ReturnedPieces> pieces;
    for (const Line &l : lines)
        pieces << ReturnedPieces{l.code, l.lot, l.quantity};
    checkWithinDelivered(db, {r.supplierCode, r.locationId, r.invoiceNo}, pieces, record);

    if (record == 0) {
        record = nextRecordNumber(db);
        db.exec(QStringLiteral("INSERT INTO tbInvRRHeader (LocationID, SupplierID, TransDate, TransNum, PONumber, "
                               "CorrectionEntry, Remarks, DocNum, SummaryCode, RecordNumber) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'RS', ?)"),
                header + inv::Args{record});
    } else {
        db.exec(QStringLiteral("DELETE FROM tbInvRRDetails WHERE RecordNumber = ?"), {record});
    }
    for (const Line &l : lines)
        db.exec(QStringLiteral("INSERT INTO tbInvRRDetails (RecordNumber, ItemID, Quantity, NetCost, ExpirationDate, "
                               "LotNumber, TotalNetCost) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {record, l.code, inv::roundToScale(l.quantity, inv::QtyScale), l.unitCost, l.expiry, l.lot,
                 inv::roundToScale(l.total, inv::MoneyScale)});
    return record;
}

}  // namespace receiving
