/*
 * Builds the list of one location's products, picks a colour for each listed row, and saves one
 * edited row. The list's text and its arguments grow side by side, so each placeholder must be
 * added in the same order as its argument. The save runs as one transaction: it reads the master's
 * fixed prices, finds out whether the row exists, chooses the decimals to keep, logs the old and
 * new prices, writes the row and then renews its price-update mark. The log has to come before the
 * write because it takes the old prices from the row itself.
 */
#include "products/productdept.h"

#include "platform/kit/values.h"

#include "platform/db/transaction.h"
#include "platform/kit/likeprefix.h"

namespace products {

namespace {

// Decimals each number keeps in the row: a new row and an update, at site
// KRTA and elsewhere, keep different ones.
struct RowScales {
    // The constants below fill these by position, so a field added or moved here shifts the
    // meaning of their numbers.
    int markupIn, markupOut, priceIn, priceOut, averageCost, minStock, consumption, fixedPrices;
};
// A new row keeps MinStockLevel and AveConsumption as whole numbers, while an update keeps
// decimals: a level of 2.4 is stored as 2 by the insert and as 2.4 when the same entry is saved
// again.
constexpr RowScales InsertScales{2, 2, 4, 4, 4, 0, 0, 4};
constexpr RowScales InsertScalesKRTA{5, 5, 5, 5, 5, 0, 0, 5};
constexpr RowScales UpdateScales{2, 2, 4, 4, 4, 2, 4, 4};
constexpr RowScales UpdateScalesKRTA{2, 5, 5, 5, 5, 5, 5, 5};

}  // namespace

// The arguments are the location twice, then those of the search; the status filter adds none.
// Location 20 sorted by Description with prefix PARA and typed text para gives 20, 20, the pattern
// for PARA, para.
DeptListQuery deptListQuery(const inv::Db &db, const QString &locationId, DeptSort sort, const QString &prefix,
                            const QString &typed, bool inactive)
{
    // The left joins keep items that have no supplier, class or order, while the plain join drops
    // a row whose item is not in the master. deptRowColour reads three of these columns by
    // position, so a column inserted before them must be matched there.
    QString sql = QStringLiteral(
        "SELECT A.ItemID AS \"Code\", D.ItemName AS \"Product Name\", D.ItemDesc AS \"Description\", "
        "B.SupplierName AS \"Supplier\", A.Markup_In AS \"In-Patient Markup\", A.Markup_Out AS \"Out-Patient Markup\", "
        "CASE WHEN A.ItemStatus = 1 THEN 'Inactive' ELSE 'Active' END AS \"Status\", D.Packing AS \"Packing\", "
        "%1 AS \"List Cost\", C.ItemClassificationName AS \"ItemClassificationName\", "
        "CASE WHEN D.ItemStatus = 1 THEN 'Inactive' ELSE 'Active' END AS \"Active Master\", "
        "COALESCE(A.MinStockLevel, 0) AS \"StockLevel\", COALESCE(A.OnHand, 0) AS \"OnHand\", "
        "COALESCE(%2, '') AS \"LastOrderDate\" "
        "FROM tbInvent A "
        "JOIN tbInvMaster D ON A.ItemID = D.ItemID "
        "LEFT JOIN tbInvSupplier B ON D.SupplierID = B.SupplierID "
        "LEFT JOIN tbInvClassification C ON D.ItemClassificationID = C.ItemClassificationID "
        // The latest order date of each of the location's items (over every
        // location) in one grouped pass, compared as a date.
        "LEFT JOIN (SELECT X.ItemID AS ItemID, MAX(Y.OrderDate) AS OrderDate FROM tbInvPODetails X "
        "JOIN tbInvPOHeader Y ON X.RecordNumber = Y.RecordNumber "
        "WHERE X.ItemID IN (SELECT ItemID FROM tbInvent WHERE LocationID = ?) GROUP BY X.ItemID) L "
        "ON L.ItemID = A.ItemID "
        "WHERE A.LocationID = ? ")
                      .arg(db.decimalText(QStringLiteral("D.ListCost"), 4), db.mdyText(QStringLiteral("L.OrderDate")));
    inv::Args args{locationId, locationId};
    // The pieces are joined without separators, so this one brings its own blanks at both ends.
    // Each use takes exactly one argument.
    const QString like = QStringLiteral(" {ilike} ?") + inv::LikeEscape + QLatin1Char(' ');
    switch (sort) {
    case DeptSort::Description:
        // The parentheses hold the OR inside the AND chain; without them a code match would bring
        // in rows of other locations.
        sql += QStringLiteral("AND (D.ItemName") + like + QStringLiteral("OR D.ItemID = ?) ");
        args << inv::LikePrefix(prefix) << typed;
        break;
    case DeptSort::Supplier:
        // An item without a supplier has a Null name here, which matches no pattern, so it is left
        // out under this sort. The class search below works the same way.
        sql += QStringLiteral("AND B.SupplierName") + like;
        args << inv::LikePrefix(prefix);
        break;
    case DeptSort::Class:
        sql += QStringLiteral("AND C.ItemClassificationName") + like;
        args << inv::LikePrefix(prefix);
        break;
    case DeptSort::Code:
        sql += QStringLiteral("AND D.ItemID") + like;
        args << inv::LikePrefix(prefix);
        break;
    }
    // NOT A.ItemStatus = 1 yields Null for a Null status and would drop the row, hence the
    // separate IS NULL test.
    sql += inactive ? QStringLiteral("AND A.ItemStatus = 1 ") : QStringLiteral("AND (NOT A.ItemStatus = 1 OR A.ItemStatus IS NULL) ");
    // Every order ends with the item code, so rows with equal names and descriptions keep a fixed
    // order.
    switch (sort) {
    case DeptSort::Description: sql += QStringLiteral("ORDER BY D.ItemName, D.ItemDesc, A.ItemID"); break;
    case DeptSort::Supplier: sql += QStringLiteral("ORDER BY B.SupplierName, D.ItemName, D.ItemDesc, A.ItemID"); break;
    case DeptSort::Class: sql += QStringLiteral("ORDER BY C.ItemClassificationName, D.ItemName, D.ItemDesc, A.ItemID"); break;
    case DeptSort::Code: sql += QStringLiteral("ORDER BY A.ItemID"); break;
    }
    return {sql, args};
}

// Positions count from 0 in the select list of deptListQuery. The stock test comes first: 3 on
// hand against a level of 5 gives the stock colour even for an inactive item, while 5 against 5 is
// not below.
QColor deptRowColour(const QVector<QVariant> &values)
{
    if (inv::Val(values.value(12)) < inv::Val(values.value(11)))  // OnHand, StockLevel
        return BelowStockLevel;
    // Compares with the word written by the CASE in deptListQuery, so the two must change
    // together.
    if (values.value(10).toString() == QLatin1String("Inactive"))  // Active Master
        return InactiveInMaster;
    return {};
}

void logLocationPriceChange(inv::Db &db, const InventEntry &e)
{
    const inv::Row old = db.queryRow(QStringLiteral("SELECT SellingPriceIn, SellingPriceOut FROM tbInvent "
                                                    "WHERE ItemID = ? AND LocationID = ?"),
                                     {e.ItemID, e.LocationID});
    // A missing row and a Null price both count as 0. The column count is tested first because
    // without a row there is no column to read.
    auto oldPrice = [&](const char *column) {
        return old.columnCount() == 0 || old.isNull(QLatin1String(column)) ? 0.0 : old.number(QLatin1String(column));
    };
    // The arguments follow the column list, leaving out the date and the two literals. New prices
    // are kept to 4 decimals at every site, and the packing goes in as a whole number, 2.5
    // becoming 3.
    db.exec(QStringLiteral("INSERT INTO tbInvChangePrice (ChangeDate, UserID, Source, PriceKind, LocationID, ItemID, "
                           "ListCost, Packing, AverageCost, MarkupIn, MarkupOut, OldPriceIn, NewPriceIn, OldPriceOut, "
                           "NewPriceOut) VALUES ({now}, ?, 'L', 'B', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {e.UserID, e.LocationID, e.ItemID, e.ListCost, qRound64(e.Packing), inv::roundToScale(e.AverageCost, 4),
             inv::roundToScale(e.MarkupIn, 5), inv::roundToScale(e.MarkupOut, 5), oldPrice("SellingPriceIn"),
             inv::roundToScale(e.PriceIn, 4), oldPrice("SellingPriceOut"), inv::roundToScale(e.PriceOut, 4)});
}

void saveInventEntry(inv::Db &db, const InventEntry &e, bool krta, bool suva)
{
    inv::runInTransaction(db, [&] {
        // The fixed prices come from the master and not from the entry, so each save copies the
        // master's current figures into the row. A Null there becomes 0.
        const inv::Row fixed = db.queryRow(
            QStringLiteral("SELECT COALESCE(FixedPrice, 0) AS FixedPrice, COALESCE(FixedCharge, 0) AS FixedCharge, "
                           "COALESCE(FixedEmp, 0) AS FixedEmp FROM tbInvMaster WHERE ItemID = ?"),
            {e.ItemID.trimmed()});
        // No columns means no row was found; throwing here stops the save before its first write.
        if (fixed.columnCount() == 0)
            throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("frmBuildProductDept"),
                                QStringLiteral("Item ") + e.ItemID.trimmed() + QStringLiteral(" is not in the item master."));
        const bool exists = db.queryRow(QStringLiteral("SELECT ItemID FROM tbInvent WHERE LocationID = ? AND ItemID = ?"),
                                        {e.LocationID, e.ItemID})
                                .columnCount() > 0;
        // With a price of 12.34567, KRTA keeps all five decimals and the other sites store
        // 12.3457.
        const RowScales &s = exists ? (krta ? UpdateScalesKRTA : UpdateScales) : (krta ? InsertScalesKRTA : InsertScales);
        auto fixedPrice = [&](const char *column) {
            return inv::roundToScale(fixed.number(QLatin1String(column)), s.fixedPrices);
        };
        // Logged before the write, so that the log reads the prices it replaces.
        logLocationPriceChange(db, e);
        // One list of pairs serves both the update and the insert. The location and item code are
        // left out because they are the key, which each statement places itself.
        QList<QPair<QString, QVariant>> values{
            {QStringLiteral("Markup_In"), inv::roundToScale(e.MarkupIn, s.markupIn)},
            {QStringLiteral("Markup_Out"), inv::roundToScale(e.MarkupOut, s.markupOut)},
            {QStringLiteral("SellingPriceIn"), inv::roundToScale(e.PriceIn, s.priceIn)},
            {QStringLiteral("SellingPriceOut"), inv::roundToScale(e.PriceOut, s.priceOut)},
            {QStringLiteral("AverageCost"), inv::roundToScale(e.AverageCost, s.averageCost)},
            {QStringLiteral("MinStockLevel"), inv::roundToScale(e.MinStockLevel, s.minStock)},
            {QStringLiteral("AveConsumption"), inv::roundToScale(e.AveConsumption, s.consumption)},
            {QStringLiteral("ItemStatus"), e.Status},
            {QStringLiteral("GLCode"), e.GLCode.trimmed()},
            {QStringLiteral("isFloor"), int(e.IsFloor)},
            {QStringLiteral("isCeiling"), int(e.IsCeiling)},
            {QStringLiteral("Floor"), e.Floor},
            {QStringLiteral("Ceiling"), e.Ceiling},
            {QStringLiteral("isADSStock"), int(e.IsADSStock)},
            {QStringLiteral("TransCode"), e.TransCode.trimmed()},
            {QStringLiteral("isConvenience"), int(e.IsConvenience)},
            {QStringLiteral("WithVAT"), int(e.WithVAT)},
            {QStringLiteral("FixedPrice"), fixedPrice("FixedPrice")},
            {QStringLiteral("FixedCharge"), fixedPrice("FixedCharge")},
            {QStringLiteral("FixedEmp"), fixedPrice("FixedEmp")},
        };
        // This is the entry's CompanyListCost; its ListCost goes to the log only. At other sites
        // the column is not named in the statement, so an update leaves it as it is.
        if (krta)
            values.append({QStringLiteral("ListCost"), e.CompanyListCost});
        QStringList columns;
        inv::Args args;
        for (const auto &[column, value] : values) {
            columns << column;
            args << value;
        }
        // For columns A and B the join gives "A = ?, B = ?", the last mark being added by hand.
        // The key's arguments go last in the update, for its WHERE, and first in the insert, whose
        // 20 columns (21 at KRTA) follow two marks for the key.
        if (exists)
            db.exec(QStringLiteral("UPDATE tbInvent SET ") + columns.join(QStringLiteral(" = ?, "))
                        + QStringLiteral(" = ? WHERE LocationID = ? AND ItemID = ?"),
                    args + inv::Args{e.LocationID, e.ItemID});
        else
            db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, ") + columns.join(QStringLiteral(", "))
                        + QStringLiteral(") VALUES (?, ?") + QStringLiteral(", ?").repeated(columns.size())
                        + QStringLiteral(")"),
                    inv::Args{e.LocationID, e.ItemID} + args);
        // Runs after the write above, so that a new row is already there to be updated.
        if (suva)
            db.exec(QStringLiteral("UPDATE tbInvent SET CabinetID = ? WHERE ItemID = ? AND LocationID = ?"),
                    {e.CabinetID, e.ItemID.trimmed(), e.LocationID});
        // The delete does not filter by user, so marks that other users set for this item and
        // location go too, and one row remains.
        db.exec(QStringLiteral("DELETE FROM tbInvUpdatePrice WHERE ItemID = ? AND LocationID = ?"), {e.ItemID, e.LocationID});
        db.exec(QStringLiteral("INSERT INTO tbInvUpdatePrice (UserID, LocationID, ItemID, UpdateType) VALUES (?, ?, ?, 'Y')"),
                {e.UserID, e.LocationID, e.ItemID});
    });
}

}  // namespace products
