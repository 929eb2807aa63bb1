/*
 * Turns the list window's state into a procedure name with arguments, and that name into a SELECT
 * with its bound values. The Kinds table ties the steps together: the chooser builds names that
 * must be found in it, and the SQL and argument builders both look up the same row. A static
 * object registers each row's name as a procedure running that very SQL, so both ways of reading
 * give the same rows.
 */
#include "requisitions/requisitionlists.h"

#include "platform/kit/likeprefix.h"
#include "platform/procedures/procedures.h"
#include "platform/vocabulary.h"
#include "requisitions/orderedlines.h"

namespace requisitions {

namespace {

enum class Filter { All, Pending, Disapproved };

// What one procedure name means as conditions on the shared SELECT.
struct ListKind {
    const char *name;
    bool unprocessedOnly;
    Filter filter;
    bool search;
};

const ListKind Kinds[] = {
    {"sp_Inv_ListRIVHeader", false, Filter::All, false},
    {"sp_Inv_ListRIVHeaderUnProcessed", true, Filter::All, false},
    {"sp_Inv_ListRIVHeader_Pending", false, Filter::Pending, false},
    {"sp_InvListRIVHeaderUnProcessed_Pending", true, Filter::Pending, false},
    {"sp_Inv_ListRIVHeader_Cancel", false, Filter::Disapproved, false},
    {"sp_Inv_ListRIVHeaderUnProcessed_Cancel", true, Filter::Disapproved, false},
    {"sp_Inv_ListRIVHeader_SearchRIV", false, Filter::All, true},
    {"sp_Inv_ListRIVHeaderUnProcessed_SearchRIV", true, Filter::All, true},
};

// Letter case is ignored. The pointer leads into the static table, so it stays valid; an unknown
// name gives null.
const ListKind *kindOf(const QString &procedure)
{
    for (const ListKind &k : Kinds)
        if (procedure.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

}  // namespace

RequisitionListCall chooseRequisitionList(const ListState &state, bool wune, const QString &userId)
{
    if (state.searching && !state.search.isEmpty()) {
        QStringList args{userId, state.search};
        if (wune)
            args << QString();
        return {state.checks.value(QStringLiteral("chkClear")) ? QStringLiteral("sp_Inv_ListRIVHeaderUnProcessed_SearchRIV")
                                                                : QStringLiteral("sp_Inv_ListRIVHeader_SearchRIV"),
                args};
    }
    // The search box's Enter without text lists all, whatever "CLEAR Complete" shows.
    const bool all = state.searching || state.checks.value(QStringLiteral("chkClear"));
    // With chkClear on and both approval boxes off at WUNE, the result is sp_Inv_ListRIVHeader
    // plus _Cancel, the disapproved rows.
    QString suffix;
    if (wune && !state.checks.value(QStringLiteral("chkApproved")))
        suffix = state.checks.value(QStringLiteral("chkApprovalPending")) ? QStringLiteral("_Pending")
                                                                           : QStringLiteral("_Cancel");
    QString procedure = all ? QStringLiteral("sp_Inv_ListRIVHeader") : QStringLiteral("sp_Inv_ListRIVHeaderUnProcessed");
    // This one name has no underscore after sp_Inv, so the stem is swapped before the suffix goes
    // on; otherwise kindOf would not find it.
    if (!all && suffix == QLatin1String("_Pending"))
        procedure = QStringLiteral("sp_InvListRIVHeaderUnProcessed");
    return {procedure + suffix, {userId}};
}

bool isRequisitionList(const QString &procedure) { return kindOf(procedure) != nullptr; }

QString requisitionListSql(const QString &procedure)
{
    const ListKind *kind = kindOf(procedure);
    if (!kind)
        return {};
    // 'B' once an order line that is not cancelled names the requisition;
    // complete when none of its lines is unordered. Every value beside the
    // header's own is a subquery of the row, so the rows come in the order of
    // the (UserID, RecordNumber) index, each computed only when it is read:
    // the first rows show before the rest are built.
    const QString lastOrder = QStringLiteral(
        "(SELECT po.%1 FROM tbInvPOHeader po WHERE po.RecordNumber = (SELECT MAX(o.RecordNumber) FROM tbInvPODetails o "
        "WHERE o.RIVRecordNumber = h.RecordNumber AND COALESCE(o.OrderStatus, '') <> ") +
                              inv::quoted(inv::OrderStatus::Cancelled) + QStringLiteral("))");
    // %1 is filled twice, so RIVStatus tests the same subquery that gives "PO #". A requisitioner
    // without a name falls back to the stored id: two blank names join to ', ', TRIM leaves ',',
    // and NULLIF makes that null.
    QString sql = QStringLiteral(
        "SELECT h.RecordNumber AS RecordNumber, "
        "COALESCE((SELECT l.Location FROM tbInvLocation l WHERE l.LocationID = h.LocationID), '') AS \"Requesting Dept.\", "
        "h.RIVNumber AS \"RIV #\", h.RIVDate AS \"RIV Date\", %1 AS \"PO #\", %2 AS \"PO Date\", "
        "(SELECT ROUND(COALESCE(SUM(d.Qty * d.UnitCost), 0), 2) FROM tbInvRIVDetails d "
        "WHERE d.RecordNumber = h.RecordNumber) AS \"Total Cost\", "
        "COALESCE((SELECT NULLIF(TRIM(COALESCE(e.LastName, '') || ', ' || COALESCE(e.FirstName, '')), ',') "
        "FROM tbInvEmployee e WHERE e.EmployeeID = h.Requisitioner), h.Requisitioner) AS Requisitioner, "
        "h.LocationID AS LocationID, "
        "CASE WHEN h.Approvedby = 'D' THEN 'DISAPPROVED' WHEN COALESCE(h.Approvedby, '') <> '' THEN 'APPROVED' "
        "ELSE 'PENDING' END AS Status, "
        "CASE WHEN %1 IS NOT NULL THEN 'B' ELSE 'A' END AS RIVStatus "
        "FROM tbInvRIVHeader h "
        "WHERE h.UserID = ?")
                      .arg(lastOrder.arg(QStringLiteral("PONumber")), lastOrder.arg(QStringLiteral("OrderDate")));
    // Its placeholder comes after the user's, the order in which requisitionListArgs binds them.
    if (kind->search)
        sql += QStringLiteral(" AND h.RIVNumber {ilike} ?") + inv::LikeEscape;
    // A null and an empty mark both count as pending, as in the Status column.
    if (kind->filter == Filter::Pending)
        sql += QStringLiteral(" AND COALESCE(h.Approvedby, '') = ''");
    if (kind->filter == Filter::Disapproved)
        sql += QStringLiteral(" AND h.Approvedby = 'D'");
    // One unordered line is enough to keep a requisition; one with no lines has none and drops
    // out.
    if (kind->unprocessedOnly)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM tbInvRIVDetails u WHERE u.RecordNumber = h.RecordNumber AND %1)")
                   .arg(unorderedSql(QStringLiteral("u")));
    // UserID is the same in every row here, so the highest record number comes first.
    return sql + QStringLiteral(" ORDER BY h.UserID, h.RecordNumber DESC");
}

inv::Args requisitionListArgs(const RequisitionListCall &call)
{
    // value() gives an empty string for a missing argument. Only as many values are bound as the
    // SQL has placeholders: {"U1", "2027", ""} binds U1 and the pattern for 2027.
    inv::Args args{call.args.value(0)};
    const ListKind *kind = kindOf(call.procedure);
    if (kind && kind->search)
        args << inv::LikeContains(call.args.value(1));
    return args;
}

namespace {
// The list procedures, each its one reading statement.
struct ListProcedures {
    // Runs during static initialisation; Kinds holds only constants, so it is ready by then.
    ListProcedures()
    {
        for (const ListKind &k : Kinds) {
            // Captured by value below, because the registered function outlives this loop.
            const QString name = QLatin1String(k.name);
            inv::registerProcedure(
                name,
                [name](inv::Db &db, const inv::ProcArgs &args) {
                    QStringList values;
                    for (int i = 0; i < args.size(); ++i)
                        values << args.text(i);
                    return db.query(requisitionListSql(name), requisitionListArgs({name, values}));
                },
                inv::ProcedureKind::ReadOnly);
        }
    }
} const registered;
}  // namespace

}  // namespace requisitions
