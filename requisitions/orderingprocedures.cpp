// The procedures of the requisition query and of the requisition-line
// picker. Every figure of how far a line was ordered comes from
// requisitions/orderedlines.h.

#include "platform/kit/likeprefix.h"
#include "platform/procedures/procedures.h"
#include "requisitions/genericbrands.h"
#include "requisitions/orderedlines.h"
#include "requisitions/prquery.h"

using namespace inv;
using namespace requisitions;

namespace {

// The generic a requisition line stands for: its own code on a generic
// line, else its item's generic ('' for none).
QString lineGenericSql(const QString &line, const QString &master)
{
    return QStringLiteral("(CASE WHEN %1.Generic = 1 THEN %1.ItemID ELSE COALESCE(%2.GenericID, '') END)")
        .arg(line, master);
}

// A line is the supplier's when its item is, or, on a generic line, when a
// brand of the generic is.
QString supplierLineSql(const QString &line, const QString &master)
{
    return QStringLiteral("(CASE WHEN %1.Generic = 1 THEN (SELECT COUNT(*) FROM tbInvMaster b_ "
                          "WHERE b_.GenericID = %1.ItemID AND b_.SupplierID = ?) ELSE "
                          "(CASE WHEN %2.SupplierID = ? THEN 1 ELSE 0 END) END) > 0")
        .arg(line, master);
}

// Requisitions of the month of `day` at the location with unordered lines
// (of the supplier unless `emergency`).
Rows requisitionsOfMonth(Db &db, const ProcArgs &args, bool emergency)
{
    const QDate day = args.requiredDate(0);
    const QDate first(day.year(), day.month(), 1);
    const DayRange month = dayRange(QStringLiteral("h.RIVDate"), first, first.addMonths(1).addDays(-1));
    Args values = Args{args.text(1), emergency ? 1 : 0} + month.args;
    QString supplier = QStringLiteral("1 = 1");
    if (!emergency) {
        supplier = supplierLineSql(QStringLiteral("d"), QStringLiteral("m"));
        values << args.text(2) << args.text(2);
    }
    return db.query(QStringLiteral("SELECT h.RIVNumber AS \"RIV #\", h.RecordNumber FROM tbInvRIVHeader h "
                                   "WHERE h.LocationID = ? AND h.isEP = ? AND ")
                        + month.sql
                        + QStringLiteral(" AND EXISTS (SELECT 1 FROM tbInvRIVDetails d "
                                         "LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID "
                                         "WHERE d.RecordNumber = h.RecordNumber AND ")
                        + supplier + QStringLiteral(" AND ") + unorderedSql(QStringLiteral("d"))
                        + QStringLiteral(") ORDER BY h.RIVNumber"),
                    values);
}

// The lines of one requisition (of the supplier unless `emergency`), in
// their order, with how far each was ordered.
Rows linesOfRequisition(Db &db, qint64 rec, const QString &supplierID, bool emergency)
{
    Args values{rec};
    QString supplier = QStringLiteral("1 = 1");
    if (!emergency) {
        supplier = supplierLineSql(QStringLiteral("d"), QStringLiteral("m"));
        values << supplierID << supplierID;
    }
    return db.query(
        QStringLiteral("SELECT d.ItemID AS Code, COALESCE(d.Description, m.ItemName) AS Description, d.Packing, ")
            + lineGenericSql(QStringLiteral("d"), QStringLiteral("m"))
            + QStringLiteral(" AS GenericID, d.Qty AS \"For Order\", ") + orderedQuantitySql(QStringLiteral("d"))
            + QStringLiteral(" AS \"PO Qty.\", ") + orderNumberSql(QStringLiteral("d"))
            + QStringLiteral(" AS \"PO #\", d.UnitCost, d.SequenceNumber, h.LocationID "
                             "FROM tbInvRIVDetails d JOIN tbInvRIVHeader h ON h.RecordNumber = d.RecordNumber "
                             "LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID "
                             "WHERE d.RecordNumber = ? AND ")
            + supplier + QStringLiteral(" ORDER BY d.SequenceNumber"),
        values);
}

}  // namespace

BrandsStatement requisitions::brandsStatement(const QStringList &generics, const QString &locationId,
                                              const QString &supplierId, bool emergency)
{
    const InList ofGenerics = inList(QStringLiteral("m.GenericID"), generics);
    Args values = ofGenerics.args;
    values << locationId;
    QString supplier;
    if (!emergency) {
        supplier = QStringLiteral(" AND m.SupplierID = ?");
        values << supplierId;
    }
    return {QStringLiteral("SELECT m.GenericID, m.ItemID AS Code, m.ItemName AS Description, m.Packing, g.GenericName "
                           "FROM tbInvMaster m LEFT JOIN tbforGeneric g ON g.GenericID = m.GenericID WHERE ")
                + ofGenerics.sql
                + QStringLiteral(" AND EXISTS (SELECT 1 FROM tbInvent i WHERE i.ItemID = m.ItemID AND i.LocationID = ?)")
                + supplier + QStringLiteral(" ORDER BY m.GenericID, m.ItemName, m.ItemID"),
            values};
}

GenericBrands requisitions::brandsOfGenerics(Db &db, const QStringList &generics, const QString &locationId,
                                             const QString &supplierId, bool emergency)
{
    GenericBrands brands;
    if (generics.isEmpty())
        return brands;
    const BrandsStatement statement = brandsStatement(generics, locationId, supplierId, emergency);
    for (const Row &brand : db.query(statement.sql, statement.args))
        brands[brand.text(0)].append(brand);
    return brands;
}

// The search text finds the RIV number, code or description holding it.
PRQueryStatement requisitions::prQueryStatement(const QString &location, const QDate &from, const QDate &to,
                                                const QString &search)
{
    const DayRange days = dayRange(QStringLiteral("h.RIVDate"), from, to);
    // Without a search text every line is found: no condition, so the
    // server plans for all of them.
    QString searched;
    Args searchArgs;
    if (!search.isEmpty()) {
        const QString pattern = LikeContains(search);
        searched = QStringLiteral(" AND (UPPER(h.RIVNumber) LIKE UPPER(?)") + LikeEscape
                   + QStringLiteral("OR UPPER(d.ItemID) LIKE UPPER(?)") + LikeEscape
                   + QStringLiteral("OR UPPER(COALESCE(d.Description, '')) LIKE UPPER(?)") + LikeEscape + QLatin1Char(')');
        searchArgs = {pattern, pattern, pattern};
    }
    // The order figures of all the lines are found in one pass and joined,
    // not looked up line by line. The lines are read where they are used
    // (NOT MATERIALIZED): each part of the figures then reaches them through
    // the tables' indexes and statistics, twice as fast on SQLite as from a
    // copy and a little faster on PostgreSQL.
    return {
        QStringLiteral("WITH t AS NOT MATERIALIZED (SELECT h.RIVNumber, h.RIVDate, h.Requisitioner, d.RecordNumber, "
                       "d.SequenceNumber, d.ItemID, d.Generic, d.Description, d.Qty, d.Packing "
                       "FROM tbInvRIVHeader h JOIN tbInvRIVDetails d ON d.RecordNumber = h.RecordNumber "
                       "WHERE h.LocationID = ? AND ")
            + days.sql + searched + QStringLiteral("), f AS (") + orderedFiguresSql(QStringLiteral("t"))
            + QStringLiteral(") SELECT t.RIVNumber AS \"RIV #\", t.RIVDate AS \"RIV Date\", t.ItemID AS Code, "
                       "t.Description, t.Qty AS \"PR Qty\", f.PONumber AS \"PO #\", "
                       "(SELECT MAX(ph.OrderDate) FROM tbInvPOHeader ph WHERE ph.PONumber = f.PONumber) AS \"PO Date\", "
                       "CASE WHEN f.PONumber IS NULL THEN NULL ELSE f.POQty END AS \"PO Qty\", "
                       "CASE WHEN f.PONumber IS NOT NULL AND f.POQty >= COALESCE(t.Qty, 0) AND f.OpenLines = 0 THEN "
                       "(SELECT MAX(rh.RRNumber) FROM tbInvRRHeader rh JOIN tbInvRRDetails rd "
                       "ON rd.RecordNumber = rh.RecordNumber JOIN tbInvPODetails o ON "
                       "o.RecordNumber = rd.PORecordNumber AND o.ItemID = rd.ItemID WHERE ")
            + linkedOrderLineSql(QStringLiteral("o"), QStringLiteral("t"))
            + QStringLiteral(") END AS \"RR #\", t.Requisitioner FROM t LEFT JOIN f ON f.RecordNumber = t.RecordNumber "
                             "AND f.SequenceNumber = t.SequenceNumber ORDER BY t.RIVDate, t.RIVNumber, t.SequenceNumber"),
        Args{location} + days.args + searchArgs};
}

INV_READ_PROCEDURE(sp_Inv_PRQuery)
{
    const PRQueryStatement statement =
        prQueryStatement(args.text(0), args.requiredDate(1), args.requiredDate(2), args.text(3));
    return db.query(statement.sql, statement.args);
}

INV_READ_PROCEDURE(sp_Inv_List_RIV)
{
    return requisitionsOfMonth(db, args, false);
}

INV_READ_PROCEDURE(sp_Inv_List_RIV_EP)
{
    return requisitionsOfMonth(db, args, true);
}

INV_READ_PROCEDURE(sp_Inv_List_RIV_Details)
{
    return linesOfRequisition(db, args.integer(0), args.text(1), false);
}

INV_READ_PROCEDURE(sp_Inv_List_RIV_Details_EP)
{
    return linesOfRequisition(db, args.integer(0), {}, true);
}

INV_READ_PROCEDURE(sp_Inv_List_RIV_Details_GLCode_Only)
{
    return brandsOfGenerics(db, {args.text(0)}, args.text(1), args.text(2), false).value(args.text(0));
}

INV_READ_PROCEDURE(sp_Inv_List_RIV_Details_GLCode_Only_EP)
{
    return brandsOfGenerics(db, {args.text(0)}, args.text(1), {}, true).value(args.text(0));
}

// The requisition's unordered item lines whose item another supplier
// delivers, so the user may move the item to the order's supplier.
INV_READ_PROCEDURE(sp_Inv_List_RIV_OtherSupplier)
{
    return db.query(QStringLiteral("SELECT d.ItemID AS Code, m.GLCode, COALESCE(d.Description, m.ItemName) AS Description, "
                                   "m.SupplierID, s.SupplierName, d.Qty AS ForOrder, d.Packing "
                                   "FROM tbInvRIVDetails d JOIN tbInvMaster m ON m.ItemID = d.ItemID "
                                   "LEFT JOIN tbInvSupplier s ON s.SupplierID = m.SupplierID "
                                   "WHERE d.RecordNumber = ? AND d.Generic = 0 AND COALESCE(m.SupplierID, '') <> ? AND ")
                        + unorderedSql(QStringLiteral("d")) + QStringLiteral(" ORDER BY d.SequenceNumber"),
                    {args.integer(0), args.text(1).trimmed()});
}
