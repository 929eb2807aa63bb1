/*
 * Maps the state of the order list to a procedure name, and a procedure name to its SQL and bound
 * values. The table Kinds joins the two halves: chooseOrderList returns one of its names, and
 * orderListSql and orderListArgs look that name up again to learn filter, sort and search. The
 * same table registers the procedures at program start, so the window and a call by name share one
 * statement. A new list needs a row in Kinds, and a branch in chooseOrderList if the window is to
 * reach it.
 */
#include "purchasing/orderheaderlists.h"

#include "platform/kit/likeprefix.h"
#include "platform/procedures/procedures.h"
#include "platform/vocabulary.h"
#include "purchasing/orderlists.h"

namespace purchasing {

namespace {

enum class Orders { All, Unprocessed, ReOrder };
enum class Sort { Date, Number, Supplier };

// Filter, sort and search are separate fields, so orderListSql can build each statement from parts
// instead of holding one text per procedure.
struct ListKind {
    const char *name;
    Orders orders;
    Sort sort;
    // Adds a second placeholder to the SQL and a second value to the arguments. Both functions
    // read this flag, which keeps the two counts equal.
    bool search;
};

// Names must differ by more than case, because kindOf ignores case and returns the first match.
const ListKind Kinds[] = {
    {"sp_Inv_ListPOHeader", Orders::All, Sort::Date, false},
    {"sp_Inv_ListPOHeader_ByPO", Orders::All, Sort::Number, false},
    {"sp_Inv_ListPOHeader_BySupplier", Orders::All, Sort::Supplier, false},
    {"sp_Inv_ListPOHeaderUnProcessed", Orders::Unprocessed, Sort::Date, false},
    {"sp_Inv_ListPOHeaderUnProcessed_ByPO", Orders::Unprocessed, Sort::Number, false},
    {"sp_Inv_ListPOHeaderUnProcessed_BySupplier", Orders::Unprocessed, Sort::Supplier, false},
    {"sp_Inv_ListforRePO", Orders::ReOrder, Sort::Date, false},
    {"sp_Inv_ListPOHeader_Search", Orders::All, Sort::Date, true},
    {"sp_Inv_SearchPOHeader_UnProcessedPO", Orders::Unprocessed, Sort::Date, true},
};

// The pointer leads into the static table, so it stays valid and must not be freed. An unknown
// name gives null.
const ListKind *kindOf(const QString &procedure)
{
    for (const ListKind &k : Kinds)
        if (procedure.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

QString withSort(const QString &base, const QString &sorted, const QString &bySupplier, const ListState &s,
                 bool numberCounts)
{
    // With both boxes ticked the number wins if `numberCounts` is true; if it is false, chkSort is
    // passed over and the supplier order is taken.
    if (numberCounts && s.checks.value(QStringLiteral("chkSort")))
        return sorted;
    if (s.checks.value(QStringLiteral("chkSupplier")))
        return bySupplier;
    return base;
}

}  // namespace

OrderListCall chooseOrderList(const ListState &s, const QString &userId)
{
    const bool unprocessed = s.checks.value(QStringLiteral("chkClear"));
    // Tested first, so a search overrides the re-order and sort boxes. With text "12" and chkClear
    // ticked, the result is sp_Inv_SearchPOHeader_UnProcessedPO with the user and "12".
    if (s.searching && !s.search.isEmpty())
        return {unprocessed ? QStringLiteral("sp_Inv_SearchPOHeader_UnProcessedPO") : QStringLiteral("sp_Inv_ListPOHeader_Search"),
                {userId, s.search}};
    // The search box's Enter without text takes no re-order list.
    if (!s.searching && s.checks.value(QStringLiteral("chkRePO")))
        return {QStringLiteral("sp_Inv_ListforRePO"), {userId}};
    // Also reached by Enter on an empty search box, even with chkRePO ticked.
    if (unprocessed)
        return {withSort(QStringLiteral("sp_Inv_ListPOHeaderUnProcessed"), QStringLiteral("sp_Inv_ListPOHeaderUnProcessed_ByPO"),
                         QStringLiteral("sp_Inv_ListPOHeaderUnProcessed_BySupplier"), s, !s.search.isEmpty()),
                {userId}};
    return {withSort(QStringLiteral("sp_Inv_ListPOHeader"), QStringLiteral("sp_Inv_ListPOHeader_ByPO"),
                     QStringLiteral("sp_Inv_ListPOHeader_BySupplier"), s, true),
            {userId}};
}

bool isOrderList(const QString &procedure) { return kindOf(procedure) != nullptr; }

QString orderListSql(const inv::Db &db, const QString &procedure, bool withMarkers)
{
    const ListKind *kind = kindOf(procedure);
    // An unknown name yields an empty statement rather than an error; isOrderList tells
    // beforehand.
    if (!kind)
        return {};
    // The user's locations and the names of location and supplier are
    // looked up per row, so the rows come in the order of an index on the
    // header (order date, PO number), each computed only when it is read:
    // the first rows show before the rest are built.
    QString sql = QStringLiteral(
        "SELECT %1h.RecordNumber AS \"RecordNumber\", "
        "COALESCE((SELECT l.Location FROM tbInvLocation l WHERE l.LocationID = h.LocationID), '') AS \"Purchasing Dept.\", "
        "%2 AS \"Supplier\", h.PONumber AS \"P.O. #\", %4 AS \"Trans. Date\", "
        "%5 AS \"Total Cost\", h.SupplierID AS \"SupplierID\", h.RIVNumber AS \"R.I.V #\", "
        "h.Remarks AS \"Remarks\", h.OrderStatus AS \"Status\"%3 "
        "FROM tbInvPOHeader h "
        "WHERE EXISTS (SELECT 1 FROM tbInvUserLocation u WHERE u.UserID = ? AND u.LocationID = h.LocationID)");
    // Used for the Supplier column and again for the supplier sort, so the rows are ordered by
    // exactly the text shown. An order whose supplier is not found gets an empty name and stays in
    // the list.
    const QString supplierName =
        QStringLiteral("COALESCE((SELECT s.SupplierName FROM tbInvSupplier s WHERE s.SupplierID = h.SupplierID), '')");
    // All five texts go in with one arg call, matched by number and not by position. Chained calls
    // would also replace any place marker that an inserted text happened to contain.
    sql = sql.arg(withMarkers ? QStringLiteral("'' AS \" \", ") : QString(), supplierName,
                  withMarkers ? QStringLiteral(", '' AS \"  \"") : QString(), db.mdyText(QStringLiteral("h.OrderDate")),
                  db.decimalText(QStringLiteral("h.TotalCost"), 2));
    // This placeholder must come after the one for the user, the order in which orderListArgs
    // gives the values.
    if (kind->search)
        sql += QStringLiteral(" AND h.PONumber {ilike} ?") + inv::LikeEscape;
    if (kind->orders == Orders::Unprocessed)
        sql += QStringLiteral(" AND h.OrderStatus IN (%1, %2)")
                   .arg(inv::quoted(inv::OrderStatus::Unserved), inv::quoted(inv::OrderStatus::BackOrder));
    // EXISTS keeps one row per order: an order with three back-ordered lines would appear three
    // times with a join.
    if (kind->orders == Orders::ReOrder)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM tbInvPODetails d WHERE d.RecordNumber = h.RecordNumber AND %1)")
                   .arg(awaitingReOrderSql(QStringLiteral("d")));
    switch (kind->sort) {
    case Sort::Number: return sql + QStringLiteral(" ORDER BY h.PONumber");
    case Sort::Supplier: return sql + QStringLiteral(" ORDER BY %1, h.OrderDate DESC, h.RecordNumber DESC").arg(supplierName);
    case Sort::Date: break;
    }
    // The record number settles the order among orders of the same date, so their rows do not
    // change places between reloads.
    return sql + QStringLiteral(" ORDER BY h.OrderDate DESC, h.RecordNumber DESC");
}

inv::Args orderListArgs(const OrderListCall &call)
{
    // value(0) gives an empty text when no argument came, so the user's placeholder still has
    // something to bind.
    inv::Args args{call.args.value(0)};
    const ListKind *kind = kindOf(call.procedure);
    if (kind && kind->search)
        args << inv::LikeContains(call.args.value(1));
    return args;
}

namespace {
// The list procedures, each its one reading statement.
struct ListProcedures {
    // Runs during static initialisation, through the constant declared with this type below.
    ListProcedures()
    {
        for (const ListKind &k : Kinds) {
            const QString name = QLatin1String(k.name);
            // The lambda holds its own copy of the name because it is called long after this loop
            // has ended. It asks for no markers, so callers by name get the ten plain fields.
            inv::registerProcedure(
                name,
                [name](inv::Db &db, const inv::ProcArgs &args) {
                    QStringList values;
                    for (int i = 0; i < args.size(); ++i)
                        values << args.text(i);
                    return db.query(orderListSql(db, name), orderListArgs({name, values}));
                },
                inv::ProcedureKind::ReadOnly);
        }
    }
} const registered;
}  // namespace

}  // namespace purchasing
