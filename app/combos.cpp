/*
 * Fills drop-down lists from the database and checks what was picked or typed in them. Most
 * loaders build entries that carry a key behind the visible name, through inv::HiddenKey, and some
 * also put the chosen key in the box's Tag. Location lists hold names only, so ValidateLocation
 * turns a name back into an id and asks MayUseLocation whether the user may work there. The
 * remaining functions colour grid cells, find repeated grid rows and filter typed keys.
 */
#include "app/combos.h"

#include "app/modInventory.h"
#include "app/userlocations.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>

namespace modInventory {

namespace {

// The run of blanks that the SQL below puts between a name and its id. Its length comes from
// HiddenKey, so entries joined in a query keep to that class's default gap.
const QString KeyGap(inv::HiddenKey::DefaultBlanks, QLatin1Char(' '));

// Picks the rows for LoadLocation. The first flag that holds decides, so the order of the tests
// matters: the case of both flags must come before the single ones, or it would shrink to
// warehouses alone. In both location flags 0 means yes.
inv::Rows locationList(bool dispensingOnly, bool warehouseOnly, bool orderableOnly, bool userLocationsOnly)
{
    if (userLocationsOnly)
        return inv::callProcedure(Conn(), QStringLiteral("sp_Inv_UserLocation"), {CurrentUser->EmployeeCode});
    QString only;
    // The brackets are needed because AND binds tighter than OR. Without them the Status condition
    // would apply to dispensing areas alone, and inactive warehouses would be listed. Each
    // fragment ends in AND so that the Status condition can follow it.
    if (warehouseOnly && dispensingOnly)
        only = QStringLiteral("(IsWareHouse = 0 OR isDispensingArea = 0) AND ");
    else if (warehouseOnly)
        only = QStringLiteral("IsWareHouse = 0 AND ");
    else if (dispensingOnly)
        only = QStringLiteral("isDispensingArea = 0 AND ");
    else if (orderableOnly)
        only = QStringLiteral("AllowOrder = 1 AND ");
    // COALESCE keeps locations whose Status is NULL; a plain comparison with NULL is not true and
    // would drop them.
    return Conn().query(QStringLiteral("SELECT Location, LocationID FROM tbInvLocation WHERE ") + only
                        + QStringLiteral("COALESCE(Status, '') <> 'I' ORDER BY Location"));
}

// What an empty location list is missing, by the same flags as the list.
QString emptyLocationListText(bool dispensingOnly, bool warehouseOnly, bool orderableOnly, bool userLocationsOnly)
{
    // The tests must stay in the order used by locationList, or the text would name something
    // other than what was searched for.
    if (userLocationsOnly)
        return QStringLiteral("No location given to you yet (\"User Settings\")");
    if (warehouseOnly && dispensingOnly)
        return QStringLiteral("No warehouse or dispensing area in \"Location Table\" yet");
    if (warehouseOnly)
        return QStringLiteral("No warehouse in \"Location Table\" yet");
    if (dispensingOnly)
        return QStringLiteral("No dispensing area in \"Location Table\" yet");
    if (orderableOnly)
        return QStringLiteral("No location in \"Location Table\" allows orders yet");
    return QStringLiteral("No location in \"Location Table\" yet");
}

// An empty box says what it is missing, in its own text area.
void showWhyEmpty(QComboBox *combo, const QString &why)
{
    // A box that cannot be edited shows its own placeholder, an editable one that of its line
    // edit, which is null otherwise. An empty `why` wipes the message of an earlier load.
    combo->setPlaceholderText(why);
    if (combo->lineEdit())
        combo->lineEdit()->setPlaceholderText(why);
    combo->setToolTip(why);
}

// Purchase types, card types and kits: the procedure builds the entries.
void loadKeyedList(QComboBox *combo, const QString &procedure, const QString &column)
{
    // The Tag is cleared before the query, so an empty list leaves no old key behind. A database
    // error is not caught here and reaches the caller of the three loaders that use this.
    inv::setTag(combo, QString());
    const inv::Rows rows = inv::callProcedure(Conn(), procedure);
    inv::HiddenKey(combo).bind(rows, column);
    if (rows.isEmpty())
        return;
    combo->setCurrentIndex(0);
    inv::setTag(combo, inv::HiddenKey::keyOf(rows.first().text(column)));
}

}  // namespace

void LoadLocation(QComboBox *combo, bool dispensingOnly, bool selectDefault, bool warehouseOnly,
                  bool orderableOnly, bool userLocationsOnly)
{
    try {
        // Cleared first, so that each early return below leaves an empty Tag; it gets an id only
        // when the default location was really chosen.
        inv::setTag(combo, QString());
        const inv::Rows rows = locationList(dispensingOnly, warehouseOnly, orderableOnly, userLocationsOnly);
        inv::bindCombo(combo, rows, QStringLiteral("Location"));
        showWhyEmpty(combo, rows.isEmpty() ? emptyLocationListText(dispensingOnly, warehouseOnly, orderableOnly,
                                                                   userLocationsOnly)
                                           : QString());
        if (!selectDefault)
            return;
        // The list holds names and DefaultLocation is an id, so the name is fetched before the
        // list can be searched. It may be absent from a narrowed list, for example a warehouse
        // when only dispensing areas were loaded.
        const inv::Row def = Conn().queryRow(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = ?"),
                                             {DefaultLocation});
        if (def.columnCount() == 0)
            return;
        const int i = combo->findText(def.text(QStringLiteral("Location")), Qt::MatchExactly);
        if (i < 0)
            return;  // not a location this list offers
        combo->setCurrentIndex(i);
        inv::setTag(combo, DefaultLocation);
    } catch (const inv::AppError &e) {
        inv::MsgBox(QStringLiteral("Called from: Sub LoadLocation -") + e.description());
    }
}

bool ValidateLocation(const QString &locationName, QString &locationID, bool &isStockLocation, bool checkAccess,
                      LocationScope scope)
{
    // Typing "main pharmacy" finds "MAIN PHARMACY", but a leading blank prevents the match. When
    // several locations share a name, the one whose LocationID sorts first is taken.
    try {
        // Names compare as the original server compared them: without regard
        // to letter case or trailing blanks.
        const inv::Row r = Conn().queryRow(QStringLiteral(
            "SELECT LocationID, IsWareHouse, isDispensingArea FROM tbInvLocation "
            "WHERE UPPER(RTRIM(Location)) = UPPER(RTRIM(?)) ORDER BY LocationID LIMIT 1"),
            {locationName});
        if (r.columnCount() == 0) {
            locationID.clear();
            isStockLocation = false;
            return false;
        }
        locationID = r.text(QStringLiteral("LocationID"));
        // The flag is inverted, so 0 means yes. NULL is ruled out first, which makes an unset flag
        // count as no.
        auto isYes = [&](const char *invertedFlag) {
            const QString c = QLatin1String(invertedFlag);
            return !r.isNull(c) && r.integer(c) == 0;
        };
        isStockLocation = isYes("IsWareHouse") || isYes("isDispensingArea");
        if (!checkAccess)
            return true;
        // On refusal the id is emptied but isStockLocation keeps what was found, so callers should
        // go by the returned value.
        if (!MayUseLocation(locationID, scope)) {
            locationID.clear();
            inv::MsgBox(inv::UnauthorizedAccess);
            return false;
        }
        return true;
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return false;
    }
}

bool MayUseLocation(const QString &locationID, LocationScope scope)
{
    // Without any inventory access the answer is no in both scopes, before the location is looked
    // at.
    if (InventoryTypeAccess.isEmpty())
        return false;
    // AnyLocation settles the answer without a query, and does not test that the id exists.
    // Otherwise the user's own locations decide, with an empty employee code when nobody is signed
    // in.
    return scope == LocationScope::AnyLocation
           || inv::worksAt(Conn(), CurrentUser ? CurrentUser->EmployeeCode : QString(), locationID);
}

void LoadTermsCombo(QComboBox *combo)
{
    try {
        // Joins name, gap and id into one text, such as "30 DAYS", the blanks and "2". Without
        // COALESCE a NULL on either side would make the whole entry NULL.
        const inv::Rows rows = Conn().query(QStringLiteral(
            "SELECT DISTINCT COALESCE(Terms, '') || ? || CAST(COALESCE(TermsID, 0) AS varchar(10)) AS Terms "
            "FROM tbInvTerms WHERE Status = 'A' ORDER BY Terms"),
            {KeyGap});
        inv::HiddenKey(combo).bind(rows, QStringLiteral("Terms"));
    } catch (const inv::AppError &) {
        inv::MsgBox(QStringLiteral("Error loading Terms Table..."), QMessageBox::Ok, QMessageBox::Critical);
    }
}

void LoadItemClass(QComboBox *combo)
{
    try {
        inv::setTag(combo, QString());
        const inv::Rows rows = Conn().query(QStringLiteral(
            "SELECT ItemClassificationName || ? || ItemClassificationID AS ItemClassificationName "
            "FROM tbInvClassification WHERE Status = 'A' ORDER BY ItemClassificationName"),
            {KeyGap});
        inv::HiddenKey keys(combo);
        keys.bind(rows, QStringLiteral("ItemClassificationName"));
        // The starter entry is put together from the same name, gap and id as the listed ones, so
        // that its text equals the entry to be selected.
        const inv::Row starter = Conn().queryRow(QStringLiteral(
            "SELECT COALESCE(ItemClassificationName, '') || ? || COALESCE(ItemClassificationID, '') "
            "AS ItemClassificationName FROM tbInvClassification WHERE Starter = 1"),
            {KeyGap});
        if (starter.columnCount() > 0)
            keys.selectEntry(starter.text(QStringLiteral("ItemClassificationName")));
    } catch (const inv::AppError &e) {
        inv::MsgBox(QStringLiteral("Called from: Sub LoadItemClass -") + e.description());
    }
}

void LoadPurchaseTypeCombo(QComboBox *combo)
{
    loadKeyedList(combo, QStringLiteral("sp_Inv_PUTypeList_TransactionOnly"), QStringLiteral("TransType"));
}

void LoadCardTypeCombo(QComboBox *combo)
{
    loadKeyedList(combo, QStringLiteral("sp_Inv_LoadCardType"), QStringLiteral("CardType"));
}

void LoadKitCombo(QComboBox *combo)
{
    loadKeyedList(combo, QStringLiteral("sp_Inv_LoadKit"), QStringLiteral("Kit"));
}

void LoadCurrencyCombo(QComboBox *combo)
{
    constexpr int CurrencyBlanks = 200;
    inv::HiddenKey keys(combo);
    try {
        // The peso is not in the table, so the query adds it with id 0. Ordering by id puts it
        // ahead of the currencies with positive ids.
        const inv::Rows rows = Conn().query(QStringLiteral(
            "SELECT 'Philippine Peso ' AS Currency, 0 AS VIP, 0 AS CurrencyID UNION ALL "
            "SELECT COALESCE(Currency, ''), COALESCE(ValueInPeso, 0), CurrencyID "
            "FROM tbInvCurrency ORDER BY CurrencyID"));
        for (const inv::Row &r : rows) {
            const qint64 id = r.integer(QStringLiteral("CurrencyID"));
            const QString name = r.text(QStringLiteral("Currency"));
            // A foreign currency shows its rate: one named "Dollar" worth 56.5 reads "Dollar (P
            // 56.50)" with its id as key. The peso shows no rate and has the key 0.
            if (id > 0)
                keys.add(name + QStringLiteral(" (P ") + inv::Format(r.number(QStringLiteral("VIP")), QStringLiteral("#########0.00"))
                             + QStringLiteral(") "),
                         inv::Format(double(id), QStringLiteral("##########")), CurrencyBlanks);
            else
                keys.add(name, QStringLiteral("0"), CurrencyBlanks);
        }
        if (!rows.isEmpty())
            combo->setCurrentIndex(0);
    } catch (const inv::AppError &) {
        inv::MsgBox(QStringLiteral("Error loading Currency Table..."), QMessageBox::Ok, QMessageBox::Critical);
    }
}

void SetGridSelectionColors(inv::ListGrid *grid, bool hasFocus)
{
    // With header rows alone, or no current cell, there is nothing to colour.
    if (grid->rows() <= grid->fixedRows() || !grid->currentIndex().isValid())
        return;
    SetGridSelectionColors(grid, grid->row(), grid->col(), hasFocus);
}

void SetGridSelectionColors(inv::ListGrid *grid, int row, int col, bool hasFocus)
{
    const QPalette &p = grid->palette();
    grid->setCellColors(row, col, hasFocus ? p.color(QPalette::ToolTipBase) : p.color(QPalette::Base),
                        p.color(QPalette::Text));
}

bool IsDuplicateGridEntry(const inv::ListGrid *grid, const QString &code, int startRow, int codeCol,
                          const QVariant &value, int valueCol)
{
    const QString wanted = code.trimmed();
    const QString wantedValue = value.toString().trimmed();
    // Tested before trimming: a value of blanks only still counts as given, and then matches rows
    // whose value cell is blank. With an empty value the code alone decides.
    const bool withValue = !value.toString().isEmpty();
    // The current row is skipped because it is the entry being checked and would match itself.
    // With no current cell, -1 equals no row and all of them are compared.
    const int current = grid->currentIndex().isValid() ? grid->row() : -1;
    for (int r = startRow; r <= grid->rows() - 1; ++r) {
        if (r == current)
            continue;
        if (grid->text(r, codeCol).trimmed() != wanted)
            continue;
        if (!withValue || grid->text(r, valueCol).trimmed() == wantedValue)
            return true;
    }
    return false;
}

int NumericKeyFilter(int keyAscii)
{
    // Each key is judged alone: 53 (the digit 5) comes back as 53 and 45 (a minus sign) as 0, but
    // a second decimal point in the same box also passes.
    const bool digit = keyAscii >= 48 && keyAscii <= 57;
    return digit || keyAscii == 46 || keyAscii == 8 ? keyAscii : 0;
}

}  // namespace modInventory
