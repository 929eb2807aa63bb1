/*
 * Reads a saved receiving report back from the database into a SavedReceipt. The header is read
 * first, because its location selects the prices fetched with the lines; each line then adds one
 * ReceiptLine and one ItemPrices. The orders behind a report are a separate query that needs only
 * the record number and location. Nothing is written, and database errors pass to the caller.
 */
#include "receiving/receiptload.h"

namespace receiving {

namespace {

// Fills everything but the lines and their prices; no header row gives nullopt, which loadReceipt
// passes on.
std::optional<SavedReceipt> savedHeader(inv::Db &db, qint32 recordNumber)
{
    // The LEFT JOINs keep the report readable when its location, supplier or purchase type no
    // longer exists; COALESCE then turns the missing names into empty text. DeliveryDate takes the
    // first value present: with none stored and a TransDate of 5 March 14:30, it comes back as 5
    // March.
    const inv::Rows rows = db.query(
        QStringLiteral(
            "SELECT h.LocationID, COALESCE(l.Location, '') AS Location, COALESCE(h.PU_ID, 0) AS PU_ID, "
            "COALESCE(h.TermsID, 0) AS TermsID, COALESCE(h.SupplierID, '') AS SupplierID, "
            "COALESCE(s.SupplierName, '') AS SupplierName, COALESCE(h.TransNum, '') AS TransNum, h.TransDate, "
            "COALESCE(h.DeliveryDate, CAST(h.TransDate AS {date}), {today}) AS DeliveryDate, "
            "COALESCE(h.PONumber, '') AS PONumber, h.InvoiceDate, h.PODate, h.RIVDate, COALESCE(h.RIVNumber, '') AS RIVNumber, "
            "COALESCE(h.RequisitionerUserID, '') AS Requisitioner, COALESCE(h.Remarks, '') AS Remarks, "
            "COALESCE(h.RRNumber, '') AS RRNumber, COALESCE(h.Purchaser, '') AS Purchaser, "
            "COALESCE((SELECT COALESCE(e.LastName, '') || ', ' || COALESCE(e.FirstName, '') || ' ' || COALESCE(e.MiddleName, '') "
            "FROM tbInvEmployee e WHERE e.EmployeeID = h.Purchaser), '') AS PurchaserName, "
            "p.NeedsPO, COALESCE(h.CorrectionEntry, 0) AS CorrectionEntry, COALESCE(h.DeliveryNum, '') AS DeliveryNum "
            "FROM tbInvRRHeader h LEFT JOIN tbInvLocation l ON l.LocationID = h.LocationID "
            "LEFT JOIN tbInvSupplier s ON s.SupplierID = h.SupplierID "
            "LEFT JOIN tbInvPurchaseType p ON p.PU_ID = h.PU_ID "
            "WHERE h.RecordNumber = ?"),
        {recordNumber});
    if (rows.isEmpty())
        return std::nullopt;
    const inv::Row &h = rows.first();
    const auto text = [&](const char *column) { return h.text(QLatin1String(column)); };
    // Keeps a Null column as a null QDate, which is how Receipt marks a date the report doesn't
    // have.
    const auto date = [&](const char *column) { return h.isNull(QLatin1String(column)) ? QDate() : h.date(QLatin1String(column)); };
    SavedReceipt saved;
    // A reference into saved, so that filling r fills the result itself.
    Receipt &r = saved.receipt;
    r.recordNumber = recordNumber;
    r.correction = h.integer(QStringLiteral("CorrectionEntry")) != 0;
    r.locationId = text("LocationID");
    r.supplierCode = text("SupplierID");
    r.docNum = text("TransNum");
    r.poNumber = text("PONumber");
    r.rivNumber = text("RIVNumber");
    r.requisitioner = text("Requisitioner");
    r.remarks = text("Remarks");
    r.deliveryNum = text("DeliveryNum");
    r.purchaserCode = text("Purchaser");
    r.puId = int(h.integer(QStringLiteral("PU_ID")));
    r.termsId = h.integer(QStringLiteral("TermsID"));
    r.transDate = h.dateTime(QStringLiteral("TransDate"));
    r.invoiceDate = date("InvoiceDate");
    r.poDate = date("PODate");
    r.rivDate = date("RIVDate");
    // Read without the Null check of the other dates, because the query's fallbacks end in today's
    // date.
    r.deliveryDate = h.date(QStringLiteral("DeliveryDate"));
    saved.locationName = text("Location");
    saved.supplierName = text("SupplierName");
    saved.rrNumber = text("RRNumber");
    saved.purchaserName = text("PurchaserName");
    // Left unset when the purchase type is missing or its NeedsPO is Null, so callers can tell
    // "unknown" from "no order needed".
    if (!h.isNull(QStringLiteral("NeedsPO")))
        saved.needsOrder = h.integer(QStringLiteral("NeedsPO")) != 0;
    return saved;
}

// Needs the header's recordNumber and locationId already in saved. Appends to receipt.lines and
// prices, so both should be empty on entry.
void addSavedLines(inv::Db &db, SavedReceipt &saved)
{
    // The location is tested in the join's ON clause, not in WHERE, so a line whose item has no
    // tbInvent row there still comes back, with markups and prices of 0. That also puts the
    // location first among the bound values. ListCost is the line's stored cost, while
    // MasterListCost is the product's present one, so the two may differ.
    const inv::Rows rows = db.query(
        QStringLiteral(
            "SELECT d.ItemID, TRIM(COALESCE(m.ItemName, '')) || ' ' || COALESCE(m.ItemDesc, '') AS Description, "
            "d.ListCost, d.Packing, d.Quantity, d.TotalNetCost, d.NetCost, d.QtyOrdered, d.BackOrder, d.ExpirationDate, "
            "COALESCE(d.LotNumber, '') AS LotNumber, d.Discount, d.Deal1, d.Deal2, d.VAT, d.AverageCost, "
            "COALESCE(d.AddDiscount, 0) AS AddDiscount, COALESCE(d.FreeGoods, 0) AS FreeGoods, "
            "COALESCE(d.Donation, 0) AS Donation, COALESCE(d.Regular, 0) AS Regular, COALESCE(d.isADS, 0) AS isADS, "
            "COALESCE(d.isTrans, 0) AS isTrans, COALESCE(d.isConvertKit, 0) AS isConvertKit, "
            "COALESCE(d.VatInclusive, 'N') AS VatInclusive, COALESCE(d.PORecordNumber, 0) AS PORecordNumber, "
            "COALESCE(d.POSequenceNumber, 0) AS POSequenceNumber, COALESCE(d.PONumber, '') AS PONumber, "
            "COALESCE(i.Markup_In, 0) AS MarkupIn, COALESCE(i.Markup_Out, 0) AS MarkupOut, "
            "COALESCE(i.SellingPriceIn, 0) AS PriceIn, COALESCE(i.SellingPriceOut, 0) AS PriceOut, "
            "COALESCE(m.ListCost, 0) AS MasterListCost "
            "FROM tbInvRRDetails d LEFT JOIN tbInvMaster m ON m.ItemID = d.ItemID "
            "LEFT JOIN tbInvent i ON i.ItemID = d.ItemID AND i.LocationID = ? "
            "WHERE d.RecordNumber = ? ORDER BY d.LineNumber"),
        {saved.receipt.locationId.trimmed(), saved.receipt.recordNumber});
    for (const inv::Row &r : rows) {
        const auto number = [&](const char *column) { return r.number(QLatin1String(column)); };
        // Only exactly 1 counts as marked, unlike the header's CorrectionEntry, where any nonzero
        // value does.
        const auto marked = [&](const char *column) { return r.integer(QLatin1String(column)) == 1; };
        ReceiptLine l;
        l.itemId = r.text(QStringLiteral("ItemID"));
        l.itemName = r.text(QStringLiteral("Description"));
        l.listCost = number("ListCost");
        l.packing = number("Packing");
        l.quantity = number("Quantity");
        l.totalCost = number("TotalNetCost");
        l.netCost = number("NetCost");
        l.qtyOrdered = number("QtyOrdered");
        l.backOrder = number("BackOrder");
        if (!r.isNull(QStringLiteral("ExpirationDate")))
            l.expiry = r.date(QStringLiteral("ExpirationDate"));
        l.lotNumber = r.text(QStringLiteral("LotNumber"));
        l.discount = number("Discount");
        l.deal1 = number("Deal1");
        l.deal2 = number("Deal2");
        l.vat = number("VAT");
        l.averageCost = number("AverageCost");
        l.addDiscount = number("AddDiscount");
        // The three columns collapse into one kind, and the first match wins: a row with both
        // FreeGoods and Regular at 1 loads as Free. With none set, kind stays empty, which means a
        // plain line typed by hand.
        if (marked("FreeGoods"))
            l.kind = inv::LineKind::Free;
        else if (marked("Donation"))
            l.kind = inv::LineKind::Donation;
        else if (marked("Regular"))
            l.kind = inv::LineKind::Regular;
        l.ads = marked("isADS");
        l.transfer = marked("isTrans");
        l.kit = marked("isConvertKit");
        // Any value other than a capital "Y" reads as a list cost without VAT, including the "N"
        // that stands in for Null.
        l.vatInclusive = r.text(QStringLiteral("VatInclusive")) == QLatin1String("Y");
        l.poRecordNumber = qint32(r.integer(QStringLiteral("PORecordNumber")));
        l.poSequence = r.integer(QStringLiteral("POSequenceNumber"));
        l.poNumber = r.text(QStringLiteral("PONumber"));
        saved.receipt.lines << l;
        // Appended in the same pass as the line, so prices[i] belongs to receipt.lines[i];
        // skipping a row for one list alone would shift all later prices.
        saved.prices << ItemPrices{number("MarkupIn"), number("MarkupOut"), number("PriceIn"), number("PriceOut"),
                                   number("MasterListCost")};
    }
}

}  // namespace

// A report without detail rows still comes back, with empty lines and prices; only a missing
// header gives nullopt.
std::optional<SavedReceipt> loadReceipt(inv::Db &db, qint32 recordNumber)
{
    std::optional<SavedReceipt> saved = savedHeader(db, recordNumber);
    if (saved)
        addSavedLines(db, *saved);
    return saved;
}

QVector<ReceiptOrder> loadReceiptOrders(inv::Db &db, qint32 recordNumber, const QString &locationId)
{
    // Selects from the order table and tests membership in subqueries instead of joining the
    // lines, so an order behind three lines and the header is still listed once. Orders of another
    // location are left out even if a line refers to them. The record number is bound twice, once
    // for each subquery.
    const inv::Rows rows = db.query(
        QStringLiteral("SELECT o.PONumber, o.OrderDate, COALESCE(o.TotalCost, 0) AS TotalCost, "
                       "COALESCE(o.RIVNumber, '') AS RIVNumber, o.RIVDate "
                       "FROM tbInvPOHeader o WHERE o.LocationID = ? AND (o.RecordNumber IN "
                       "(SELECT d.PORecordNumber FROM tbInvRRDetails d WHERE d.RecordNumber = ?) "
                       "OR o.RecordNumber = (SELECT h.PORecordNumber FROM tbInvRRHeader h WHERE h.RecordNumber = ?)) "
                       "ORDER BY o.PONumber"),
        {locationId.trimmed(), recordNumber, recordNumber});
    QVector<ReceiptOrder> orders;
    for (const inv::Row &r : rows) {
        // An order without a date or RIV date gets a null QDate.
        const auto date = [&](const char *column) { return r.isNull(QLatin1String(column)) ? QDate() : r.date(QLatin1String(column)); };
        orders << ReceiptOrder{r.text(QStringLiteral("PONumber")), date("OrderDate"), r.number(QStringLiteral("TotalCost")),
                               r.text(QStringLiteral("RIVNumber")), date("RIVDate")};
    }
    return orders;
}

}  // namespace receiving
