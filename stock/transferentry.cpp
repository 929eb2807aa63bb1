/*
 * Builds the statements behind the transfer entry's procedures and turns the rows that come back
 * into Transfer objects. The builders return text and arguments without touching the database; the
 * loaders call the procedures by name, and each procedure runs one builder's statement, so a
 * column alias in a statement and the name a row reader asks for must change together. Both loads
 * take the same path: a header row, the lines under the same key, then the number that marks the
 * result as a saved document or an answer to a request. Only the saved document's header is read
 * by a statement of its own.
 */
#include "stock/transferentry.h"

#include "platform/db/stockmovement.h"
#include "platform/procedures/procedures.h"
#include "platform/quantity.h"
#include "platform/vocabulary.h"

namespace stock {

namespace {

bool transferYes(const inv::Row &row, const QString &column) { return row.text(column).trimmed() == QLatin1String("Y"); }

QVector<TransferLine> transferLinesOf(const inv::Rows &rows)
{
    QVector<TransferLine> lines;
    lines.reserve(rows.size());
    for (const inv::Row &r : rows)
        lines << transferLineFromRow(r);
    return lines;
}

// One reader serves saved documents and requests because both header statements use the same
// aliases. The record number and request number are not among them, so the loader that knows the
// key fills them in afterwards.
Transfer transferHeaderFromRow(const inv::Row &row)
{
    Transfer t;
    t.sourceId = row.text(QStringLiteral("LocationID"));
    t.sourceName = row.text(QStringLiteral("Location"));
    t.targetId = row.text(QStringLiteral("TargetLocationID"));
    t.targetName = row.text(QStringLiteral("TLocation"));
    t.documentNumber = row.text(QStringLiteral("TransNum"));
    t.transDate = row.dateTime(QStringLiteral("TransDate"));
    t.correction = row.flag(QStringLiteral("CorrectionEntry"));  // Null: not a correction
    return t;
}

// The header's first row with the lines the procedure gives for `key`;
// nullopt without a header row.
std::optional<Transfer> transferWithLines(inv::Db &db, const inv::Rows &header, const QString &linesProcedure,
                                          const QVariant &key)
{
    if (header.isEmpty())
        return std::nullopt;
    Transfer t = transferHeaderFromRow(header.first());
    t.lines = transferLinesOf(inv::callProcedure(db, linesProcedure, {key}));
    return t;
}

}  // namespace

// The sign is turned back here: a correction stored as -4 at 2.5 comes out as 4 with a total of
// 10. The no-expiry date is bound before the record number because its placeholder stands in the
// select list, ahead of the WHERE.
TransferQuery savedTransferLines(qint32 recordNumber)
{
    return {QStringLiteral(
                "SELECT d.ItemID AS Code, TRIM(COALESCE(m.ItemName, '') || ' ' || COALESCE(m.ItemDesc, '')) AS Description, "
                "CASE WHEN h.CorrectionEntry = 1 THEN -d.Quantity ELSE d.Quantity END AS Quantity, d.UnitCost, "
                "CASE WHEN h.CorrectionEntry = 1 THEN -d.Quantity ELSE d.Quantity END * d.UnitCost AS TotalCost, "
                "CASE WHEN d.ForRetail = 'Y' THEN 'Y' ELSE 'N' END AS Retail, "
                "CASE WHEN d.isADS = 1 THEN 'Y' ELSE 'N' END AS ADS, COALESCE(d.ExpiryDate, ?) AS ExpDate, "
                "CASE WHEN d.isTrans = 1 THEN 'Y' ELSE 'N' END AS Transfer "
                "FROM tbInvWithdrawDetails d JOIN tbInvWithdrawHeader h ON h.RecordNumber = d.RecordNumber "
                "LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID "
                "WHERE d.RecordNumber = ? ORDER BY d.LineNumber"),
            {NoTransferExpiry, recordNumber}};
}

// The left joins keep a request whose location row is missing, with a Null name, where the inner
// joins in loadTransfer would return no row.
TransferQuery requestHeader(const QString &requestNumber)
{
    return {QStringLiteral(
                "SELECT r.LocationID, l.Location, r.TargetLocationID, t.Location AS TLocation, r.DocumentNumber AS TransNum, "
                "{now} AS TransDate, 0 AS CorrectionEntry "
                "FROM tbInvWithDrawRequest r "
                "LEFT JOIN tbInvLocation l ON l.LocationID = r.LocationID "
                "LEFT JOIN tbInvLocation t ON t.LocationID = r.TargetLocationID "
                "WHERE r.DocumentNumber = ?"),
            {requestNumber}};
}

// The constant columns let transferLineFromRow read request lines exactly as it reads saved ones.
// Quantities keep their stored sign, since a request never loads as a correction.
TransferQuery requestTransferLines(const QString &requestNumber)
{
    return {QStringLiteral(
                "SELECT d.ItemID AS Code, TRIM(COALESCE(m.ItemName, '') || ' ' || COALESCE(m.ItemDesc, '')) AS Description, "
                "d.Quantity, d.UnitCost, d.Quantity * d.UnitCost AS TotalCost, "
                "CASE WHEN d.ForRetail = 'Y' THEN 'Y' ELSE 'N' END AS Retail, 'N' AS ADS, ? AS ExpDate, 'N' AS Transfer "
                "FROM tbInvWithDrawRequestDetails d LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID "
                "WHERE d.DocumentNumber = ? ORDER BY d.LineNumber"),
            {NoTransferExpiry, requestNumber}};
}

// Corrections are not filtered out, so one can be the newest. The record number breaks ties: of
// two documents with the same date, the one with the higher record number comes first.
TransferQuery documentsBearing(const QString &documentNumber)
{
    return {QStringLiteral(
                "SELECT h.TransDate, h.LocationID, l.Location, h.TargetLocationID, t.Location AS TargetLocation "
                "FROM tbInvWithdrawHeader h "
                "LEFT JOIN tbInvLocation l ON l.LocationID = h.LocationID "
                "LEFT JOIN tbInvLocation t ON t.LocationID = h.TargetLocationID "
                "WHERE h.TransNum = ? AND h.Status = %1 ORDER BY h.TransDate DESC, h.RecordNumber DESC")
                .arg(inv::quoted(inv::PostingState::Posted)),
            {documentNumber}};
}

namespace {

double fixedFormulaPrice(double listCost) { return listCost * 1.2 * 1.6; }

}  // namespace

double typedItemUnitCost(double listCost, double packing, double averageCost, bool fixedPriceTarget, bool perPiece)
{
    if (!fixedPriceTarget)
        return averageCost;
    // At a list cost of 100 the pack costs 100 x 1.2 x 1.6 = 192; with 12 pieces to the pack a
    // piece costs 16, and with a packing of 0 it stays 192.
    const double pack = fixedFormulaPrice(listCost);
    // One piece of the pack: inv::pieces counts a packing of 0 as one piece.
    return perPiece ? pack / inv::pieces(1, packing) : pack;
}




// TotalCost is left unread, because TransferLine::total() works it out again from quantity and
// unit cost.
TransferLine transferLineFromRow(const inv::Row &row)
{
    TransferLine l;
    l.itemId = row.text(QStringLiteral("Code"));
    l.name = row.text(QStringLiteral("Description"));
    l.quantity = row.number(QStringLiteral("Quantity"));
    l.unitCost = row.number(QStringLiteral("UnitCost"));
    l.forRetail = transferYes(row, QStringLiteral("Retail"));
    l.ads = transferYes(row, QStringLiteral("ADS"));
    l.convert = transferYes(row, QStringLiteral("Transfer"));
    const QDate expiry = row.date(QStringLiteral("ExpDate"));
    // The date that stands for none, and anything before it, becomes a null date; 1900-01-02 is
    // the earliest one kept.
    l.expiry = expiry.isValid() && expiry > NoTransferExpiry ? expiry : QDate();
    return l;
}

std::optional<Transfer> loadTransfer(inv::Db &db, qint32 recordNumber)
{
    const inv::Rows header = db.query(
        QStringLiteral("SELECT h.LocationID, l.Location, h.TargetLocationID, t.Location AS TLocation, "
                       "h.TransDate, h.TransNum, h.CorrectionEntry FROM tbInvWithdrawHeader h "
                       "JOIN tbInvLocation l ON h.LocationID = l.LocationID "
                       "JOIN tbInvLocation t ON h.TargetLocationID = t.LocationID WHERE h.RecordNumber = ?"),
        {recordNumber});
    // The procedure has already made a correction's quantities positive, so they must not be
    // negated again here.
    std::optional<Transfer> t = transferWithLines(db, header, QStringLiteral("sp_Inv_Load_WithdrawalDetails"), recordNumber);
    if (t)
        t->recordNumber = recordNumber;
    return t;
}

std::optional<Transfer> loadRequestTransfer(inv::Db &db, const QString &requestNumber)
{
    std::optional<Transfer> t = transferWithLines(db, inv::callProcedure(db, QStringLiteral("sp_Inv_GetRequestHeader"), {requestNumber}),
                                                  QStringLiteral("sp_Inv_GetRequestDetails"), requestNumber);
    if (t)
        t->requestNumber = requestNumber;
    return t;
}

// Takes the first row and so depends on the order documentsBearing sets. The procedure trims the
// number, so blanks around it do not hide a match.
std::optional<UsedDocument> newestDocumentBearing(inv::Db &db, const QString &documentNumber)
{
    const inv::Rows rows = inv::callProcedure(db, QStringLiteral("sp_Inv_GetWithdrawHeader"), {documentNumber});
    if (rows.isEmpty())
        return std::nullopt;
    const inv::Row &r = rows.first();
    return UsedDocument{r.dateTime(QStringLiteral("TransDate")), r.text(QStringLiteral("LocationID")),
                        r.text(QStringLiteral("Location")), r.text(QStringLiteral("TargetLocationID")),
                        r.text(QStringLiteral("TargetLocation"))};
}

}  // namespace stock
