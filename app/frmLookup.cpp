/*
 * Runs one pick-list dialog over eight small tables, chosen by a lookup number that indexes a
 * table of captions and SQL fragments. Pick stores the number and text in the dialog and starts
 * it; Load then sets the title and runs the first search. searchQuery joins the fragments into a
 * statement with one bound value, and searched sizes the columns of the result. LookupType has to
 * be set before any of this, since the title, statement, chosen column and widths all depend on
 * it.
 */
#include "app/frmLookup.h"

#include "platform/kit/likeprefix.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"

INV_REGISTER_FORM(frmLookup);

namespace {

// A statement is select, then one of the two conditions, then rest, so each fragment after the
// first brings its own leading space.
struct Kind {
    const char *caption;
    // Columns and table, ending where the search condition starts.
    const char *select;
    // The condition on a numeric text (kinds 1 to 5; the others search by
    // prefix). A number code compares as a number, so "3.5" finds no code 4.
    const char *codeCondition;
    bool numericCode;  // the code column holds numbers
    // Starts with WHERE, or with AND where select already ends in a WHERE clause, as in kinds 6
    // and 8.
    const char *prefixCondition;
    const char *rest;
    int codeColumn;
    // Both columns hold the same text: the first, captioned, takes the
    // list's width and the second (the one chosen) is hidden.
    bool oneText = false;
};

// Inactive rows ('I') are left out; a missing status counts as active.
const Kind Kinds[] = {
    {"Supplier",
     "SELECT DISTINCT SupplierName AS \"Supplier\", SupplierID AS \"Code\" FROM tbInvSupplier",
     " WHERE SupplierID = ?", false, " WHERE SupplierName {ilike} ?",
     " AND (NOT Status = 'I' OR Status IS NULL) ORDER BY SupplierName", 1},
    {"Terms of Payment",
     "SELECT DISTINCT Terms AS \"Terms of Payment\", TermsID AS \"Code\" FROM tbInvTerms",
     " WHERE CAST(TermsID AS NUMERIC) = ?", true, " WHERE Terms {ilike} ?",
     " AND (NOT Status = 'I' OR Status IS NULL) ORDER BY Terms", 1},
    {"Unit of Measure",
     "SELECT UnitOfMeasure AS \"Unit of Measure\", UnitOfMeasureID AS \"Code\" FROM tbInvUnitOfMeasure",
     " WHERE CAST(UnitOfMeasureID AS NUMERIC) = ?", true, " WHERE UnitOfMeasure {ilike} ?",
     " AND (NOT Status = 'I' OR Status IS NULL) ORDER BY UnitOfMeasure", 1},
    {"Group Type",
     "SELECT GroupDescription AS \"Group Description\", GroupCode AS \"Code\" FROM tbInvGroupType",
     " WHERE CAST(GroupCode AS NUMERIC) = ?", true, " WHERE GroupDescription {ilike} ?",
     " AND (NOT Status = 'I' OR Status IS NULL) ORDER BY GroupDescription", 1},
    {"Card Type",
     "SELECT CardTypeName AS \"Card Type\", CardTypeID AS \"CardTypeID\" FROM tbPharmaCardType",
     " WHERE CAST(CardTypeID AS NUMERIC) = ?", true, " WHERE CardTypeName {ilike} ?",
     " AND (NOT Status = 'I' OR Status IS NULL) ORDER BY CardTypeName", 1},
    {"Justification / Reason",
     "SELECT DISTINCT COALESCE(Purpose, '') AS \"Justification / Reason\", Purpose AS \"PurposeID\" FROM tbInvRIVHeader "
     "WHERE COALESCE(Purpose, '') <> ''",
     nullptr, false, " AND Purpose {ilike} ?", " ORDER BY \"Justification / Reason\"", 0, true},
    {"Lot Number",
     "SELECT DISTINCT B.ItemName AS \"ItemName\", A.LotNumber AS \"Code\" FROM tbInvRRDetails A "
     "LEFT OUTER JOIN tbInvMaster B ON A.ItemID = B.ItemID",
     nullptr, false, " WHERE A.LotNumber {ilike} ?", " ORDER BY \"Code\"", 1},
    {"Adjustment Justification / Reason",
     "SELECT DISTINCT COALESCE(Purpose, '') AS \"Justification / Reason\", Purpose AS \"PurposeID\" FROM tbInvAdjustment "
     "WHERE COALESCE(Purpose, '') <> ''",
     nullptr, false, " AND Purpose {ilike} ?", " ORDER BY \"Justification / Reason\"", 0, true},
};

// Lookup numbers count from 1 and follow the order of Kinds, so 1 gives Supplier and 8 the last
// entry, while 0 or 9 gives nullptr. Inserting an entry anywhere but at the end renumbers those
// after it.
const Kind *kind(int lookupType)
{
    return lookupType >= 1 && lookupType <= int(std::size(Kinds)) ? &Kinds[lookupType - 1] : nullptr;
}

}  // namespace

frmLookup::frmLookup(QWidget *parent) : PickList(QStringLiteral("Search"), QStringLiteral("&Cancel"), parent)
{
    resize(inv::twips(7400), inv::twips(5600));
}

QString frmLookup::caption(int lookupType)
{
    const Kind *k = kind(lookupType);
    return k ? QString::fromLatin1(k->caption) : QString();
}

QString frmLookup::Pick(int lookupType, const QString &text)
{
    auto *dialog = static_cast<frmLookup *>(inv::form(QStringLiteral("frmLookup")));
    dialog->LookupType = qint16(lookupType);
    dialog->SearchString = text;
    return dialog->pick();
}

void frmLookup::Load()
{
    setWindowTitle(caption(LookupType));
    startLoad();
    Search(SearchString);
}

// Blank text takes the prefix branch and so lists the rows whose searched column is not null.
PickList::Query frmLookup::searchQuery(const QString &typed) const
{
    const Kind *k = kind(LookupType);
    // Without a kind there is no SQL to build, so this throws, whereas caption and codeColumn fall
    // back to a default.
    if (!k)
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("frmLookup"),
                            QStringLiteral("Command text was not set for the command object."));
    const QString text = typed.trimmed().toUpper();
    QString sql = QString::fromLatin1(k->select);
    inv::Args args;
    // Kinds 6 to 8 have no codeCondition, so a lot number typed as "123" is still searched by
    // prefix.
    if (k->codeCondition && inv::IsNumeric(text)) {
        sql += QString::fromLatin1(k->codeCondition);
        // With commas removed, "1,200" is bound as the number 1200. A supplier code stays text, so
        // "007" keeps its zeros.
        args << (k->numericCode ? QVariant(inv::Val(QString(text).remove(QLatin1Char(',')))) : QVariant(text));
    } else {
        sql += QString::fromLatin1(k->prefixCondition) + inv::LikeEscape;
        args << inv::LikePrefix(text);
    }
    return {sql + QString::fromLatin1(k->rest), args};
}

int frmLookup::codeColumn() const
{
    const Kind *k = kind(LookupType);
    return k ? k->codeColumn : 1;
}

void frmLookup::searched(bool)
{
    if (grdLookup->cols() == 0)
        return;
    const Kind *k = kind(LookupType);
    // Column 1 is touched only when the result has it.
    if (k && k->oneText && grdLookup->cols() > 1) {
        grdLookup->setColWidth(1, 0);
        grdLookup->setColWidth(0, 6600);  // the dialog's width less its margins and scroll bar
    } else {
        grdLookup->setColWidth(0, 4200);
    }
}
