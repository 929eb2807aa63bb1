#include "requisitions/requisition.h"

#include "platform/apperror.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"

#include <cmath>
#include <limits>

using namespace inv;

namespace requisitions {

namespace {

const QString SaveSource = QStringLiteral("SaveRequisition");

// Refuses line `n`'s value when it is not a finite number at least `least`
// (none: any), or not whole when asked.
class LineCheck {
public:
    explicit LineCheck(int n) : n(n) {}

    double operator()(double value, const char *column, std::optional<double> least = {}, bool whole = false) const
    {
        if (!std::isfinite(value))
            refuse(column, "is not a number");
        if (least == 1.0 && value < 1)
            refuse(column, "must be at least 1");
        if (least == 0.0 && !(value > 0))
            refuse(column, "must be above 0");
        if (whole && value != std::trunc(value))
            refuse(column, "must be a whole number");
        return value;
    }

    [[noreturn]] void refuse(const char *column, const char *what) const
    {
        refuse(QStringLiteral("Line %1: the %2 %3.").arg(n).arg(QLatin1String(column), QLatin1String(what)));
    }
    [[noreturn]] void refuse(const QString &text) const { throw AppError(AppError::DatabaseErrorNumber, SaveSource, text); }

private:
    int n;
};

// The arguments of one line's save, after its checks: the quantity above 0,
// the packing a whole number of pieces from 1 up to 32767 (the argument is
// 16-bit), every number a number.
Args lineArguments(const RequisitionLine &l, int n, bool figures)
{
    const LineCheck check(n);
    check(l.packing, "packing", 1.0, true);
    if (l.packing > std::numeric_limits<qint16>::max())
        check.refuse(QStringLiteral("The packing \"%1\" of line %2 (%3) does not fit: give a whole number of pieces up to 32767.")
                         .arg(l.packing, 0, 'f', 0)
                         .arg(n)
                         .arg(l.itemId.trimmed()));
    Args values{0, l.itemId, check(l.onHand, "B.O.H."), check(l.quantity, "quantity", 0.0), l.unitId,
                check(l.monthlyAverage, "A.M.C."), l.lastDelivery, check(l.lastDeliveryQuantity, "last delivery quantity"),
                check(l.price1, "price 1"), l.generic ? 1 : 0, l.description, check(l.leadTime, "DT"), check(l.ssl, "SSL"),
                qint16(l.packing), check(l.price2, "price 2"), check(l.price3, "price 3"), check(l.price4, "price 4"),
                l.remarks.trimmed()};
    if (figures)
        values << check(l.stockUsed, "stock used") << check(l.interval, "interval") << check(l.consumption, "consumption")
               << check(l.reorderLevel, "reorder level");
    return values;
}

}  // namespace

std::optional<Requisition> readRequisitionHeader(Db &db, qint32 recordNumber)
{
    const Rows header = callProcedure(db, QStringLiteral("sp_Inv_SearchRIVHeader"), {recordNumber});
    if (header.isEmpty())
        return std::nullopt;
    const Row &h = header.first();
    Requisition r;
    r.recordNumber = recordNumber;
    r.number = h.text(QStringLiteral("RIV #"));
    r.date = h.dateTime(QStringLiteral("RIV Date"));
    r.locationId = h.text(QStringLiteral("LocationID"));
    r.locationName = h.text(QStringLiteral("Location"));
    r.purpose = h.text(QStringLiteral("Purpose"));
    r.requisitionerId = h.text(QStringLiteral("RequisitionerID"));
    r.emergency = h.flag(QStringLiteral("EP"));
    if (!h.isNull(QStringLiteral("Approved")))
        r.approved = h.integer(QStringLiteral("Approved")) == 1;
    return r;
}

QList<RequisitionLine> readRequisitionLines(Db &db, qint32 recordNumber)
{
    QList<RequisitionLine> lines;
    for (const Row &row : callProcedure(db, QStringLiteral("sp_Inv_SearchRIVDetails"), {recordNumber})) {
        RequisitionLine l;
        l.itemId = row.text(QStringLiteral("ItemID"));
        l.description = row.text(QStringLiteral("Description"));
        l.packing = row.number(QStringLiteral("Packing"));
        l.quantity = row.number(QStringLiteral("Qty"));
        l.unitId = int(row.integer(QStringLiteral("UOM")));
        l.unitName = row.text(QStringLiteral("UOMName"));
        l.price1 = row.number(QStringLiteral("UnitCost"));
        l.price2 = row.number(QStringLiteral("UnitCost1"));
        l.price3 = row.number(QStringLiteral("UnitCost2"));
        l.price4 = row.number(QStringLiteral("UnitCost3"));
        l.onHand = row.number(QStringLiteral("BOH"));
        l.monthlyAverage = row.number(QStringLiteral("AMC"));
        // The procedure gives 1 January 1900 for a line without a delivery.
        if (const QDate d = row.date(QStringLiteral("DDate")); d.isValid() && d > QDate(1900, 1, 1))
            l.lastDelivery = d;
        l.lastDeliveryQuantity = row.number(QStringLiteral("DQty"));
        l.generic = row.flag(QStringLiteral("Generic"));
        l.leadTime = row.number(QStringLiteral("DT"));
        l.ssl = row.number(QStringLiteral("SSL"));
        l.remarks = row.text(QStringLiteral("Remarks"));
        l.stockUsed = row.number(QStringLiteral("StockUsed"));
        l.interval = row.number(QStringLiteral("Interval"));
        l.consumption = row.number(QStringLiteral("Consumption"));
        l.reorderLevel = row.number(QStringLiteral("ReOrder"));
        lines << l;
    }
    return lines;
}

qint32 saveRequisition(Db &db, const Requisition &requisition, const RequisitionSave &how)
{
    // Every line is checked before anything is written.
    QList<Args> lines;
    for (int i = 0; i < requisition.lines.size(); ++i)
        lines << lineArguments(requisition.lines[i], i + 1, how.consumptionFigures);

    return runInTransaction(db, [&] {
        qint32 record = requisition.recordNumber;
        const QString number = requisition.number.trimmed(), requisitioner = requisition.requisitionerId.trimmed();
        if (record == 0) {
            Args header{0, number, requisition.date, requisition.locationId, requisition.purpose, requisitioner,
                        how.userId, requisition.emergency};
            if (how.approvals)
                header << how.verification.value_or(QString()).trimmed();
            const Rows made = callProcedure(db, QStringLiteral("sp_Inv_SaveRIVHeader_New"), header);
            record = qint32(made.first().integer(QStringLiteral("intRecordNumber")));
        } else {
            // The claim. An edited justification keeps its apostrophes as
            // backticks; the time is dropped.
            const Rows claimed = callProcedure(db, QStringLiteral("sp_Inv_SaveEditRIVHeader_New"),
                                               {record, number, requisition.date.date(), requisition.locationId,
                                                QString(requisition.purpose).replace(QLatin1Char('\''), QLatin1Char('`')).trimmed(),
                                                requisitioner, how.userId, requisition.emergency ? 1 : 0});
            if (claimed.first().integer(QStringLiteral("RowsChanged")) == 0)
                refuseUnclaimed(db, QStringLiteral("tbInvRIVHeader"), record, {});
        }
        db.exec(QStringLiteral("DELETE FROM tbInvRIVDetails WHERE RecordNumber = ?"), {record});
        for (Args values : lines) {
            values[0] = record;
            callProcedure(db, QStringLiteral("sp_Inv_SaveRIVDetails"), values);
        }
        if (how.verification)
            // Stamped on the requisition just saved, new or not, in the same transaction.
            db.exec(QStringLiteral("UPDATE tbInvRIVHeader SET Approvedby = ?, ApprovedDate = {now} WHERE RecordNumber = ?"),
                    {*how.verification, record});
        return record;
    });
}

void deleteRequisition(Db &db, qint32 recordNumber)
{
    runInTransaction(db, [&] {
        db.exec(QStringLiteral("DELETE FROM tbInvRIVHeader WHERE RecordNumber = ?"), {recordNumber});
        db.exec(QStringLiteral("DELETE FROM tbInvRIVDetails WHERE RecordNumber = ?"), {recordNumber});
    });
}

}  // namespace requisitions
