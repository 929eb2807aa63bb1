// The requisition record's reads and saves (requisition.h), its numbers
// (requisitionnumbers.h), and the registry's adapters that still give them by
// their old names.

#include "requisitions/requisition.h"

#include "app/userlocations.h"
#include "platform/apperror.h"
#include "platform/db/keys.h"
#include "platform/db/transaction.h"
#include "platform/procedures/consumption.h"
#include "platform/procedures/procedures.h"
#include "products/searchitem.h"
#include "requisitions/requisitionnumbers.h"

#include <cmath>
#include <limits>

using namespace inv;

namespace requisitions {

const CodeColumn RecordNumbers{QStringLiteral("tbInvRIVHeader"), QStringLiteral("RecordNumber"), 10, false, true};

// The counter is padded to five digits: year 2024 and counter 37 give "2024-00037". Within a year
// this makes text order equal number order up to 99999, which the ORDER BY on RIVNumber in the
// requisition lists relies on. A longer counter is not cut: 123456 gives "2024-123456".
QString formatRequisitionNumber(int year, int counter)
{
    return QStringLiteral("%1-%2").arg(year).arg(counter, 5, 10, QLatin1Char('0'));
}

namespace {

const QString SaveSource = QStringLiteral("SaveRequisition");

// Refuses line `n`'s value when it is not a finite number at least `least`
// (none: any), or not whole when asked.
class LineCheck {
public:
    explicit LineCheck(int n) : n(n) {}

    // The tests run in a fixed order and the first that fails throws, so a line is refused for one
    // reason at a time. With no bound and whole left false, being finite is enough: zero and
    // negative values pass.
    double operator()(double value, const char *column, std::optional<double> least = {}, bool whole = false) const
    {
        // This has to come first. Not-a-number compares false with everything, so it would slip
        // past the "at least 1" test below, and infinity equals its own truncation, so it would
        // pass as a whole number.
        if (!std::isfinite(value))
            refuse(column, "is not a number");
        // An empty optional equals no number, so a column without a bound skips both bound tests.
        // The bounds differ in kind: 1.0 lets 1 itself through, while 0.0 below refuses 0. Only
        // these two bounds have a test, so a new one needs its own branch and text.
        if (least == 1.0 && value < 1)
            refuse(column, "must be at least 1");
        if (least == 0.0 && !(value > 0))
            refuse(column, "must be above 0");
        // 2.5 truncates to 2 and is refused; 10 stays 10 and passes.
        if (whole && value != std::trunc(value))
            refuse(column, "must be a whole number");
        return value;
    }

    [[noreturn]] void refuse(const char *column, const char *what) const
    {
        refuse(QStringLiteral("Line %1: the %2 %3.").arg(n).arg(QLatin1String(column), QLatin1String(what)));
    }
    // Both overloads end in this throw. saveRequisition checks its lines before it opens its
    // transaction, so a refusal here has no writes of that save to undo.
    [[noreturn]] void refuse(const QString &text) const { throw AppError(AppError::DatabaseErrorNumber, SaveSource, text); }

private:
    int n;
};

// Refuses a line that does not check: the quantity above 0, the packing a
// whole number of pieces from 1 up to 32767 (the column is 16-bit), every
// number a number.
void checkLine(const RequisitionLine &l, int n, bool figures)
{
    const LineCheck check(n);
    check(l.packing, "packing", 1.0, true);
    // The call above has already made sure of a finite whole number of at least 1, so the text can
    // show it without decimals: 32767 passes, 32768 is refused as "32768". The qint64 cast in
    // addRequisitionLine also counts on a value in this range. The item code is filled in last, so
    // a percent sign in it cannot be taken for a place marker.
    if (l.packing > std::numeric_limits<qint16>::max())
        check.refuse(QStringLiteral("The packing \"%1\" of line %2 (%3) does not fit: give a whole number of pieces up to 32767.")
                         .arg(l.packing, 0, 'f', 0)
                         .arg(n)
                         .arg(l.itemId.trimmed()));
    // Of the columns from here on, the quantity alone has a bound; the others may be zero or
    // negative.
    check(l.onHand, "B.O.H.");
    check(l.quantity, "quantity", 0.0);
    check(l.monthlyAverage, "A.M.C.");
    check(l.lastDeliveryQuantity, "last delivery quantity");
    check(l.price1, "price 1");
    check(l.leadTime, "DT");
    check(l.ssl, "SSL");
    check(l.price2, "price 2");
    check(l.price3, "price 3");
    check(l.price4, "price 4");
    // The four figures are tested under the same flag that makes addRequisitionLine write them, so
    // a bad figure that would not be stored does not stop the save.
    if (figures) {
        check(l.stockUsed, "stock used");
        check(l.interval, "interval");
        check(l.consumption, "consumption");
        check(l.reorderLevel, "reorder level");
    }
}

// An empty text becomes a Null that still carries the string type, so Approvedby is stored as Null
// and not as an empty string.
QVariant nullable(const QString &text) { return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text); }

// The header, Approved 1 approved, 0 disapproved, Null neither.
Rows headerRows(Db &db, qint32 recordNumber)
{
    // The CASE has no ELSE, so a Null or empty Approvedby gives Null. The left join keeps a header
    // whose location is missing from tbInvLocation, with an empty name. readRequisitionHeader
    // fetches the columns by these aliases and sp_Inv_SearchRIVHeader returns them as they are, so
    // renaming one changes both.
    return db.query(QStringLiteral(
        "SELECT COALESCE(l.Location, '') AS Location, h.LocationID AS LocationID, h.RIVNumber AS \"RIV #\", "
        "h.RIVDate AS \"RIV Date\", COALESCE(h.Purpose, '') AS Purpose, COALESCE(h.Requisitioner, '') AS RequisitionerID, "
        "h.isEP AS EP, CASE WHEN h.Approvedby = 'D' THEN 0 WHEN COALESCE(h.Approvedby, '') <> '' THEN 1 END AS Approved "
        "FROM tbInvRIVHeader h LEFT JOIN tbInvLocation l ON l.LocationID = h.LocationID WHERE h.RecordNumber = ?"),
        {recordNumber});
}

// The lines by sequence; a line without a delivery date gives 1 January 1900.
Rows lineRows(Db &db, qint32 recordNumber)
{
    // The date's place marker stands in the select list, before the one in WHERE, so the date has
    // to be bound ahead of the record number. The left join keeps lines whose unit is not in the
    // unit table.
    return db.query(QStringLiteral(
        "SELECT d.ItemID AS ItemID, d.Description AS Description, d.BOH AS BOH, d.Qty AS Qty, "
        "COALESCE(u.UnitOfMeasure, '') AS UOMName, d.UOM AS UOM, d.AMC AS AMC, "
        "COALESCE(d.DDate, ?) AS DDate, d.DQty AS DQty, d.UnitCost AS UnitCost, d.UnitCost1 AS UnitCost1, "
        "d.UnitCost2 AS UnitCost2, d.UnitCost3 AS UnitCost3, d.StockUsed AS StockUsed, d.Interval AS Interval, "
        "d.Consumption AS Consumption, d.ReOrder AS ReOrder, d.Generic AS Generic, d.DT AS DT, d.SSL AS SSL, "
        "d.Packing AS Packing, COALESCE(d.Remarks, '') AS Remarks "
        "FROM tbInvRIVDetails d LEFT JOIN tbInvUnitOfMeasure u ON u.UnitOfMeasureID = d.UOM "
        "WHERE d.RecordNumber = ? ORDER BY d.SequenceNumber"),
        {QDate(1900, 1, 1), recordNumber});
}

}  // namespace

// Fills the header alone: lines stays empty, and a caller that wants the whole record adds the
// result of readRequisitionLines. Saving the record without them would remove the stored lines.
std::optional<Requisition> readRequisitionHeader(Db &db, qint32 recordNumber)
{
    const Rows header = headerRows(db, recordNumber);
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
    // Without a mark, approved keeps no value, which is different from false: false means
    // disapproved, stored as 'D'.
    if (!h.isNull(QStringLiteral("Approved")))
        r.approved = h.integer(QStringLiteral("Approved")) == 1;
    return r;
}

QList<RequisitionLine> readRequisitionLines(Db &db, qint32 recordNumber)
{
    QList<RequisitionLine> lines;
    for (const Row &row : lineRows(db, recordNumber)) {
        RequisitionLine l;
        l.itemId = row.text(QStringLiteral("ItemID"));
        l.description = row.text(QStringLiteral("Description"));
        l.packing = row.number(QStringLiteral("Packing"));
        l.quantity = row.number(QStringLiteral("Qty"));
        l.unitId = int(row.integer(QStringLiteral("UOM")));
        l.unitName = row.text(QStringLiteral("UOMName"));
        // The price names run one ahead of the columns: price1 is UnitCost, price2 is UnitCost1,
        // up to price4 in UnitCost3. addRequisitionLine binds them the same way.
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

NewRequisition addRequisitionHeader(Db &db, const Requisition &r, const QString &userId, const QString &approval)
{
    NewRequisition made;
    made.recordNumber = nextCode(db, RecordNumbers).toInt();
    // The year comes from the requisition's own date, so one dated December 2023 and saved in
    // January 2024 takes its number from the 2023 series. Today's year stands in when the date is
    // invalid.
    const int year = r.date.isValid() ? r.date.date().year() : QDate::currentDate().year();
    // The same year picks the counter and goes into the text, so the two cannot disagree.
    made.number = formatRequisitionNumber(year, nextDocNumber(db, QStringLiteral("RIV"), {}, year));
    // A mark of nothing but spaces counts as no mark once trimmed.
    const QString approve = approval.trimmed();
    // The mark is bound twice in different forms: as a Null when empty for Approvedby, and as
    // plain text for the CASE. A Null in the CASE would make the comparison with '' unknown, take
    // the ELSE and stamp an approval time on an unapproved requisition.
    db.exec(QStringLiteral("INSERT INTO tbInvRIVHeader (RecordNumber, RIVNumber, RIVDate, LocationID, Purpose, "
                           "Requisitioner, UserID, isEP, Approvedby, ApprovedDate) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, CASE WHEN ? = '' THEN NULL ELSE {now} END)"),
            {made.recordNumber, made.number, r.date, r.locationId, r.purpose, r.requisitionerId, userId, r.emergency ? 1 : 0,
             nullable(approve), approve});
    return made;
}

// Approvedby and ApprovedDate are not in the SET list, so an edit keeps an earlier approval. The
// RIV number is in it, so the record must carry the number it was read with.
bool updateRequisitionHeader(Db &db, const Requisition &r, const QString &userId)
{
    return db.exec(QStringLiteral("UPDATE tbInvRIVHeader SET RIVNumber = ?, RIVDate = ?, LocationID = ?, Purpose = ?, "
                                  "Requisitioner = ?, UserID = ?, isEP = ? WHERE RecordNumber = ?"),
                   {r.number, r.date, r.locationId, r.purpose, r.requisitionerId, userId, r.emergency ? 1 : 0,
                    r.recordNumber}) > 0;
}

void addRequisitionLine(Db &db, qint32 recordNumber, const RequisitionLine &l, bool consumptionFigures)
{
    // One prepared statement for each form: a site without the four figures
    // leaves their columns Null by not naming them.
    static const QString lineColumns = QStringLiteral(
        "INSERT INTO tbInvRIVDetails (RecordNumber, SequenceNumber, ItemID, BOH, Qty, UOM, AMC, DDate, DQty, UnitCost, "
        "Generic, Description, DT, SSL, Packing, UnitCost1, UnitCost2, UnitCost3, Remarks");
    static const QString lineValues = QStringLiteral(
        ") VALUES (?, (SELECT COALESCE(MAX(SequenceNumber), 0) + 1 FROM tbInvRIVDetails WHERE RecordNumber = ?), "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    static const QString plainLine = lineColumns + lineValues + QStringLiteral(")");
    static const QString lineWithFigures =
        lineColumns + QStringLiteral(", StockUsed, Interval, Consumption, ReOrder") + lineValues + QStringLiteral(", ?, ?, ?, ?)");
    // A delivery on 1 January 1900 or before is none.
    const QVariant delivery = l.lastDelivery.isValid() && l.lastDelivery > QDate(1900, 1, 1)
                                  ? QVariant(l.lastDelivery)
                                  : QVariant(QMetaType::fromType<QDate>());
    // The record number appears twice, once for its column and once for the subquery. The rest
    // must follow the order of lineColumns, where price1 stands apart from the other three prices.
    Args values{recordNumber, recordNumber, l.itemId, l.onHand, l.quantity, l.unitId, l.monthlyAverage, delivery,
                l.lastDeliveryQuantity, l.price1, l.generic ? 1 : 0, l.description, l.leadTime, l.ssl, qint64(l.packing),
                l.price2, l.price3, l.price4, l.remarks};
    // These four go last, in the order in which lineWithFigures names their columns.
    if (consumptionFigures)
        values << l.stockUsed << l.interval << l.consumption << l.reorderLevel;
    db.exec(consumptionFigures ? lineWithFigures : plainLine, values);
}

std::optional<double> monthlyAverageConsumption(Db &db, const QString &itemId, const QString &locationId, const QString &code)
{
    const products::ConsumptionPeriod period = products::consumptionPeriod(db, itemId, locationId);
    // No value is not the same as an average of 0: sp_Inv_AMC turns it into an empty result.
    if (!period.kept)
        return std::nullopt;
    return averageConsumptionPerMonth(db, itemId, locationId, code, period.start, period.end);
}

qint32 saveRequisition(Db &db, const Requisition &requisition, const RequisitionSave &how)
{
    // Every line is checked before anything is written.
    for (int i = 0; i < requisition.lines.size(); ++i)
        checkLine(requisition.lines[i], i + 1, how.consumptionFigures);

    return runInTransaction(db, [&] {
        // Checked ahead of the first write, against the location in the record being saved.
        inv::requireUserLocation(db, how.userId, requisition.locationId);
        // The trimming and the new record number go into this copy; the caller's record stays as
        // it was, and the return value is how it learns the number.
        Requisition r = requisition;
        r.number = r.number.trimmed();
        r.requisitionerId = r.requisitionerId.trimmed();
        // Zero marks a requisition without a stored header; other numbers take the editing branch,
        // which needs the row to exist.
        if (r.recordNumber == 0) {
            // The mark is passed on when the site approves requisitions and this save verifies;
            // otherwise it is empty and the header starts unapproved.
            r.recordNumber =
                addRequisitionHeader(db, r, how.userId, how.approvals ? how.verification.value_or(QString()) : QString())
                    .recordNumber;
        } else {
            // The claim. An edited justification keeps its apostrophes as
            // backticks; the time is dropped.
            r.date = r.date.date().startOfDay();
            r.purpose = r.purpose.replace(QLatin1Char('\''), QLatin1Char('`')).trimmed();
            // False means that no header has this record number any more.
            if (!updateRequisitionHeader(db, r, how.userId))
                refuseUnclaimed(db, QStringLiteral("tbInvRIVHeader"), r.recordNumber, {});
        }
        // With the old lines gone, the numbering in addRequisitionLine starts again at 1, so the
        // order of r.lines sets the sequence numbers. Order lines refer to those numbers through
        // RIVSequenceNumber (orderedlines.h), so the list should keep the order in which it was
        // read.
        db.exec(QStringLiteral("DELETE FROM tbInvRIVDetails WHERE RecordNumber = ?"), {r.recordNumber});
        // Each line is a copy, so its remarks can be trimmed for storing.
        for (RequisitionLine line : r.lines) {
            line.remarks = line.remarks.trimmed();
            addRequisitionLine(db, r.recordNumber, line, how.consumptionFigures);
        }
        // Tests whether a verification was given, not what it holds; an ordinary save skips this
        // and leaves the stored mark alone.
        if (how.verification)
            // Stamped on the requisition just saved, new or not, in the same transaction.
            db.exec(QStringLiteral("UPDATE tbInvRIVHeader SET Approvedby = ?, ApprovedDate = {now} WHERE RecordNumber = ?"),
                    {*how.verification, r.recordNumber});
        return r.recordNumber;
    });
}

// The row counts are not looked at, so a record number that is already gone passes without an
// error.
void deleteRequisition(Db &db, qint32 recordNumber)
{
    runInTransaction(db, [&] {
        db.exec(QStringLiteral("DELETE FROM tbInvRIVHeader WHERE RecordNumber = ?"), {recordNumber});
        db.exec(QStringLiteral("DELETE FROM tbInvRIVDetails WHERE RecordNumber = ?"), {recordNumber});
    });
}

}  // namespace requisitions

// ---- The registry's names ---------------------------------------------------

using namespace requisitions;

namespace {

// A last delivery sent as "01/01/1900" (or empty) is none.
QDate deliveryDate(const ProcArgs &args, int i)
{
    // The same cutoff as in addRequisitionLine and readRequisitionLines: 1 January 1900 is none, 2
    // January 1900 is a real date.
    const QDate d = args.date(i);
    return d.isValid() && d > QDate(1900, 1, 1) ? d : QDate();
}

// Both header procedures share these argument positions. The record number (0) and the user (6)
// are left to them, and so is the approval mark (8), which the new header alone takes. The "NEW"
// sent as the number is harmless, since addRequisitionHeader makes its own.
Requisition headerOf(const ProcArgs &args)
{
    Requisition r;
    r.number = args.text(1);
    r.date = args.dateTime(2);
    r.locationId = args.text(3);
    r.purpose = args.text(4);
    r.requisitionerId = args.text(5);
    r.emergency = args.flag(7);
    return r;
}

}  // namespace

// (rec): the header; Approved 1 approved, 0 disapproved, Null neither.
INV_READ_PROCEDURE(sp_Inv_SearchRIVHeader) { return headerRows(db, qint32(args.integer(0))); }

// (rec): the lines by sequence; a line without a delivery date gives 1 January 1900.
INV_READ_PROCEDURE(sp_Inv_SearchRIVDetails) { return lineRows(db, qint32(args.integer(0))); }

// (0, "NEW", date and time, location, purpose, requisitioner, user, emergency
// [, approval mark]): returns intRecordNumber and RIVNumber.
INV_PROCEDURE(sp_Inv_SaveRIVHeader_New)
{
    const NewRequisition made = addRequisitionHeader(db, headerOf(args), args.text(6), args.text(8, QString()));
    // Selecting the bound values wraps them in a row with the column names that callers read.
    return db.query(QStringLiteral("SELECT ? AS intRecordNumber, ? AS RIVNumber"), {made.recordNumber, made.number});
}

// (rec, RIV number, date, location, purpose, requisitioner, user, emergency):
// returns RowsChanged, 0 when the requisition is gone.
INV_PROCEDURE(sp_Inv_SaveEditRIVHeader_New)
{
    Requisition r = headerOf(args);
    r.recordNumber = qint32(args.integer(0));
    // A missing requisition is reported as 0 and not thrown, unlike in saveRequisition, so the
    // caller has to look at the result.
    return db.query(QStringLiteral("SELECT ? AS RowsChanged"), {updateRequisitionHeader(db, r, args.text(6)) ? 1 : 0});
}

// (rec, item, BOH, Qty, UOM, AMC, DDate, DQty, UnitCost, Generic, Description,
// DT, SSL, Packing, UnitCost1..3, Remarks [, StockUsed, Interval,
// Consumption, ReOrder]): one line under the next sequence number.
INV_PROCEDURE(sp_Inv_SaveRIVDetails)
{
    RequisitionLine l;
    l.itemId = args.text(1);
    l.onHand = args.number(2);
    l.quantity = args.number(3);
    l.unitId = int(args.integer(4));
    l.monthlyAverage = args.number(5);
    l.lastDelivery = deliveryDate(args, 6);
    l.lastDeliveryQuantity = args.number(7);
    l.price1 = args.number(8);
    l.generic = args.flag(9);
    l.description = args.text(10);
    l.leadTime = args.number(11);
    l.ssl = args.number(12);
    l.packing = double(args.integer(13));
    l.price2 = args.number(14);
    l.price3 = args.number(15);
    l.price4 = args.number(16);
    l.remarks = args.text(17);
    // The count of arguments decides: 18 store the line without the figures, leaving their columns
    // Null, and 22 store all four. They come as a set, since the positions up to 21 are read once
    // there are more than 18.
    const bool figures = args.size() > 18;
    if (figures) {
        l.stockUsed = args.number(18);
        l.interval = args.number(19);
        l.consumption = args.number(20);
        l.reorderLevel = args.number(21);
    }
    addRequisitionLine(db, qint32(args.integer(0)), l, figures);
    return {};
}

// (item, location, movement code): the average monthly consumption over the
// item's consumption period at the location; no row without the item there.
INV_PROCEDURE(sp_Inv_AMC)
{
    const std::optional<double> amc = monthlyAverageConsumption(db, args.text(0), args.text(1), args.text(2));
    return amc ? db.query(QStringLiteral("SELECT ? AS AMC"), {*amc}) : Rows{};
}
