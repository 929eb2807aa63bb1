#include "app/frmItemLookup.h"

#include "app/modInventory.h"
#include "platform/kit/likeprefix.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

INV_REGISTER_FORM(frmItemLookup);

frmItemLookup::frmItemLookup(QWidget *parent)
    : PickList(QStringLiteral("&Search"), QStringLiteral("&Close"), parent)
{
    setWindowTitle(QStringLiteral("Product Search"));
    auto *label = new QLabel(QStringLiteral("Location"), this);
    txtLocation = new QLineEdit(this);
    txtLocation->setObjectName(QStringLiteral("txtLocation"));
    txtLocation->setReadOnly(true);
    txtLocation->setFocusPolicy(Qt::NoFocus);
    fieldsLayout->addWidget(label, 0, 0);
    fieldsLayout->addWidget(txtLocation, 0, 1);
    resize(inv::twips(14400), inv::twips(7200));
}

QString frmItemLookup::Pick(const QString &text, const QString &locationName, const QString &locationCode)
{
    // One match is taken without the dialog, as its first search would take
    // it unseen: building and filling the list only to close it cost more
    // than the item's own look-ups (an order takes hundreds in a row).
    try {
        const Query q = productSearch(text, locationCode, modInventory::Rights.isViewMarkup);
        const inv::Rows found = modInventory::Conn().query(q.sql + QStringLiteral(" LIMIT 2"), q.args);
        if (found.size() == 1) {
            modInventory::LookupResult = found.first().text(QStringLiteral("Code"));
            return modInventory::LookupResult;
        }
    } catch (const inv::AppError &) {
        // The dialog's own search shows the failure.
    }
    auto *dialog = static_cast<frmItemLookup *>(inv::form(QStringLiteral("frmItemLookup")));
    dialog->SearchString = text;
    dialog->LocationName = locationName;
    dialog->LocationCode = locationCode;
    return dialog->pick();
}

void frmItemLookup::Load()
{
    startLoad();
    txtLocation->setText(LocationName);
    Search(SearchString);
}

PickList::Query frmItemLookup::searchQuery(const QString &typed) const
{
    return productSearch(typed, LocationCode, modInventory::Rights.isViewMarkup);
}

namespace {

// What a search text asks for: a product code (a numeric text), the
// products whose name starts with it, or every product (a blank text).
enum class Match { Key, Prefix, Every };

// The search statement for one kind of search: in the whole master or at a
// location, with the mark-up columns or without, and its kind of match.
QString productSearchText(bool atLocation, bool markup, Match match)
{
    // Status comes from the location's row when the search keeps to one.
    const QString row = atLocation ? QStringLiteral("D") : QStringLiteral("A");

    QString sql = QStringLiteral("SELECT A.ItemID AS \"Code\", A.ItemName AS \"Product Name\", "
                                 "A.ItemDesc AS \"Description\", B.SupplierName AS \"Supplier\", ");
    if (markup)
        sql += atLocation ? QStringLiteral("D.Markup_In AS \"In-Patient Markup\", D.Markup_Out AS \"Out-Patient Markup\", ")
                          : QStringLiteral("A.MarkupIn AS \"In-Patient Markup\", A.MarkupOut AS \"Out-Patient Markup\", ");
    sql += QStringLiteral("CASE WHEN %1.ItemStatus = 1 THEN 'Inactive' ELSE 'Active' END AS \"Status\", "
                          "A.Packing AS \"Packing\", ").arg(row);
    if (markup)
        sql += QStringLiteral("A.ListCost AS \"ListCost\", ");
    sql += QStringLiteral("C.ItemClassificationName AS \"ItemClassificationName\" FROM tbInvMaster A ");
    if (atLocation)
        sql += QStringLiteral("JOIN tbInvent D ON A.ItemID = D.ItemID ");
    sql += QStringLiteral("LEFT OUTER JOIN tbInvSupplier B ON A.SupplierID = B.SupplierID "
                          "LEFT OUTER JOIN tbInvClassification C ON A.ItemClassificationID = C.ItemClassificationID ");
    if (atLocation)
        sql += QStringLiteral("WHERE D.LocationID = ? AND (D.ItemStatus = 0 OR D.ItemStatus IS NULL) "
                              "AND (A.ItemStatus = 0 OR A.ItemStatus IS NULL) AND ");
    else
        sql += QStringLiteral("WHERE (A.ItemStatus = 0 OR A.ItemStatus IS NULL) AND ");
    switch (match) {
    case Match::Key:
        // A code finds one product at most (one row at a location): nothing to order.
        return sql + QStringLiteral("A.ItemID = ?");
    case Match::Prefix:
        sql += QStringLiteral("{upper}(A.ItemName) LIKE ?") + inv::LikeEscape;
        break;
    case Match::Every:
        // What a blank prefix ("%") matches, without a pattern to bind: a
        // LIKE's bound pattern makes SQLite prepare the statement again on
        // every run, and each row would be matched against it.
        sql += QStringLiteral("A.ItemName IS NOT NULL ");
        break;
    }
    return sql + QStringLiteral("ORDER BY A.ItemName, A.ItemDesc");
}

// IsNumeric without its expression for a code typed as digits alone (the
// usual code), short enough to be a number whatever its length.
bool isCode(const QString &text)
{
    if (!text.isEmpty() && text.size() <= 20
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return true;
    return inv::IsNumeric(text);
}

}  // namespace

PickList::Query frmItemLookup::productSearch(const QString &typed, const QString &locationCode, bool markup)
{
    const bool atLocation = !locationCode.trimmed().isEmpty();
    const QString text = typed.trimmed();
    const Match match = isCode(text) ? Match::Key : text.isEmpty() ? Match::Every : Match::Prefix;
    // Each kind's text is made once: a search repeats it.
    static QString made[12];
    QString &sql = made[(atLocation ? 6 : 0) + (markup ? 3 : 0) + int(match)];
    if (sql.isEmpty())
        sql = productSearchText(atLocation, markup, match);
    inv::Args args;
    if (atLocation)
        args << locationCode;
    if (match == Match::Key)
        args << text;
    else if (match == Match::Prefix)
        args << inv::LikePrefix(text.toUpper());
    return {sql, args, match == Match::Key};
}

void frmItemLookup::searched(bool found)
{
    if (!found) {
        grdLookup->bind({});
        return;
    }
    const int widths[] = {1000, 3000, 2000, 3000, 2000, 2000};
    for (int c = 0; c < int(std::size(widths)) && c < grdLookup->cols(); ++c)
        grdLookup->setColWidth(c, widths[c]);
}
