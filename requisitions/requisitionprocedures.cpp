// The requisition's own procedures: its header and lines read back, the
// three saves and the average monthly consumption of a line's item.

#include "app/modInventory.h"
#include "platform/apperror.h"
#include "platform/db/keys.h"
#include "platform/procedures/consumption.h"
#include "platform/procedures/procedures.h"
#include "products/searchitem.h"
#include "requisitions/requisitionnumbers.h"

using namespace inv;

namespace requisitions {

const CodeColumn RecordNumbers{QStringLiteral("tbInvRIVHeader"), QStringLiteral("RecordNumber"), 10, false, true};

QString formatRequisitionNumber(int year, int counter)
{
    return QStringLiteral("%1-%2").arg(year).arg(counter, 5, 10, QLatin1Char('0'));
}

}  // namespace requisitions

namespace {

// A last delivery sent as "01/01/1900" (or empty) is none.
QVariant deliveryDate(const ProcArgs &args, int i)
{
    const QDate d = args.date(i);
    if (!d.isValid() || d <= QDate(1900, 1, 1))
        return QVariant(QMetaType::fromType<QDate>());
    return d;
}

}  // namespace

// rec: the requisition's header; Approved 1 approved, 0 disapproved, Null neither.
INV_READ_PROCEDURE(sp_Inv_SearchRIVHeader)
{
    return db.query(QStringLiteral(
        "SELECT COALESCE(l.Location, '') AS Location, h.LocationID AS LocationID, h.RIVNumber AS \"RIV #\", "
        "h.RIVDate AS \"RIV Date\", COALESCE(h.Purpose, '') AS Purpose, COALESCE(h.Requisitioner, '') AS RequisitionerID, "
        "h.isEP AS EP, CASE WHEN h.Approvedby = 'D' THEN 0 WHEN COALESCE(h.Approvedby, '') <> '' THEN 1 END AS Approved "
        "FROM tbInvRIVHeader h LEFT JOIN tbInvLocation l ON l.LocationID = h.LocationID WHERE h.RecordNumber = ?"),
        {args.integer(0)});
}

// rec: the requisition's lines by sequence; a line without a delivery date gives 1 January 1900.
INV_READ_PROCEDURE(sp_Inv_SearchRIVDetails)
{
    return db.query(QStringLiteral(
        "SELECT d.ItemID AS ItemID, d.Description AS Description, d.BOH AS BOH, d.Qty AS Qty, "
        "COALESCE(u.UnitOfMeasure, '') AS UOMName, d.UOM AS UOM, d.AMC AS AMC, "
        "COALESCE(d.DDate, ?) AS DDate, d.DQty AS DQty, d.UnitCost AS UnitCost, d.UnitCost1 AS UnitCost1, "
        "d.UnitCost2 AS UnitCost2, d.UnitCost3 AS UnitCost3, d.StockUsed AS StockUsed, d.Interval AS Interval, "
        "d.Consumption AS Consumption, d.ReOrder AS ReOrder, d.Generic AS Generic, d.DT AS DT, d.SSL AS SSL, "
        "d.Packing AS Packing, COALESCE(d.Remarks, '') AS Remarks "
        "FROM tbInvRIVDetails d LEFT JOIN tbInvUnitOfMeasure u ON u.UnitOfMeasureID = d.UOM "
        "WHERE d.RecordNumber = ? ORDER BY d.SequenceNumber"),
        {QDate(1900, 1, 1), args.integer(0)});
}

// @intRecordNumber (0), "NEW", date and time, location, purpose, requisitioner,
// user, emergency [, approval mark]: a new requisition under the highest record
// number plus one and the year's next RIV number; returns both.
INV_PROCEDURE(sp_Inv_SaveRIVHeader_New)
{
    const QDateTime date = args.dateTime(2);
    const qint32 record = nextCode(db, requisitions::RecordNumbers).toInt();
    const int year = date.isValid() ? date.date().year() : QDate::currentDate().year();
    const QString rivNumber = requisitions::formatRequisitionNumber(year, nextDocNumber(db, QStringLiteral("RIV"), {}, year));
    const QString approve = args.text(8, QString()).trimmed();
    db.exec(QStringLiteral("INSERT INTO tbInvRIVHeader (RecordNumber, RIVNumber, RIVDate, LocationID, Purpose, "
                           "Requisitioner, UserID, isEP, Approvedby, ApprovedDate) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, CASE WHEN ? = '' THEN NULL ELSE {now} END)"),
            {record, rivNumber, date, args.text(3), args.text(4), args.text(5), args.text(6), args.flag(7) ? 1 : 0,
             approve.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(approve), approve});
    return db.query(QStringLiteral("SELECT ? AS intRecordNumber, ? AS RIVNumber"), {record, rivNumber});
}

// rec, RIV number, date, location, purpose, requisitioner, user, emergency;
// returns RowsChanged, 0 when the requisition is gone.
INV_PROCEDURE(sp_Inv_SaveEditRIVHeader_New)
{
    const int changed = db.exec(QStringLiteral("UPDATE tbInvRIVHeader SET RIVNumber = ?, RIVDate = ?, LocationID = ?, "
                                               "Purpose = ?, Requisitioner = ?, UserID = ?, isEP = ? WHERE RecordNumber = ?"),
                                {args.text(1), args.dateTime(2), args.text(3), args.text(4), args.text(5), args.text(6),
                                 args.flag(7) ? 1 : 0, args.integer(0)});
    return db.query(QStringLiteral("SELECT ? AS RowsChanged"), {changed});
}

// rec, item, BOH, Qty, UOM, AMC, DDate, DQty, UnitCost, Generic, Description,
// DT, SSL, Packing, UnitCost1..3, Remarks [, StockUsed, Interval,
// Consumption, ReOrder]: one line under the next sequence number.
INV_PROCEDURE(sp_Inv_SaveRIVDetails)
{
    // One prepared statement for each form of the call: a site without the
    // four figures leaves their columns Null by not naming them.
    static const QString lineColumns = QStringLiteral(
        "INSERT INTO tbInvRIVDetails (RecordNumber, SequenceNumber, ItemID, BOH, Qty, UOM, AMC, DDate, DQty, UnitCost, "
        "Generic, Description, DT, SSL, Packing, UnitCost1, UnitCost2, UnitCost3, Remarks");
    static const QString lineValues = QStringLiteral(
        ") VALUES (?, (SELECT COALESCE(MAX(SequenceNumber), 0) + 1 FROM tbInvRIVDetails WHERE RecordNumber = ?), "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    static const QString plainLine = lineColumns + lineValues + QStringLiteral(")");
    static const QString lineWithFigures =
        lineColumns + QStringLiteral(", StockUsed, Interval, Consumption, ReOrder") + lineValues + QStringLiteral(", ?, ?, ?, ?)");
    const qint64 record = args.integer(0);
    Args values{record, record, args.text(1), args.number(2), args.number(3), args.integer(4), args.number(5),
                deliveryDate(args, 6), args.number(7), args.number(8), args.flag(9) ? 1 : 0, args.text(10),
                args.number(11), args.number(12), args.integer(13), args.number(14), args.number(15), args.number(16),
                args.text(17)};
    const bool siteFigures = args.size() > 18;
    if (siteFigures)
        values << args.number(18) << args.number(19) << args.number(20) << args.number(21);
    db.exec(siteFigures ? lineWithFigures : plainLine, values);
    return {};
}

// item, location, movement code: the average monthly consumption over the
// item's consumption period at the location; no row without the item there.
INV_PROCEDURE(sp_Inv_AMC)
{
    const products::ConsumptionPeriod period = products::consumptionPeriod(db, args.text(0), args.text(1));
    if (!period.kept)
        return {};
    const Rows average = callProcedure(db, QStringLiteral("sp_Inv_AverageConsumptionPerMonth"),
                                       {args.text(0), args.text(1), args.text(2), period.start, period.end});
    return db.query(QStringLiteral("SELECT ? AS AMC"),
                    {average.isEmpty() ? 0.0 : average.first().number(QStringLiteral("AverageConsumption"))});
}
