#pragma once
// The shared drop-down loaders and the location check, plus three small
// helpers of entry grids and number boxes. Every loader binds its values.
//
//   modInventory::LoadLocation(cboLocation, false, true);           // active locations, default chosen
//   QString id; bool stock = false;
//   if (!modInventory::ValidateLocation(cboLocation->currentText(), id, stock, true)) ...
//   modInventory::LoadTermsCombo(cboTerms);  inv::HiddenKey(cboTerms).key();
//   if (modInventory::IsDuplicateGridEntry(grdItems, code, 1, 0, lot, 7)) ...

#include <QString>
#include <QVariant>

class QComboBox;
namespace inv { class ListGrid; }

namespace modInventory {

// Fills `combo` with location names by the first flag that holds:
// userLocationsOnly, warehouseOnly with dispensingOnly (every stock-keeping
// location), warehouseOnly, dispensingOnly, orderableOnly, else every active
// location. Clears the box's Tag; with `selectDefault` shows the
// workstation's DefaultLocation and puts its id in the Tag, when the list
// holds it. An empty list empties the box, which then says in its text area
// (and tool tip) what is missing, such as "No location given to you yet
// ("User Settings")". A failure is shown; the box then keeps what it had.
void LoadLocation(QComboBox *combo, bool dispensingOnly, bool selectDefault, bool warehouseOnly = false,
                  bool orderableOnly = false, bool userLocationsOnly = false);

// Which locations the access check lets through (app/userlocations.h says
// which screens take which).
enum class LocationScope {
    UserLocations,  // the signed-in user's own: entries that write documents or stock
    AnyLocation,    // every location: screens that only read or set up
};

// Finds a location by name (letter case and trailing blanks aside): its id
// and whether it keeps stock (a warehouse or a dispensing area). False, with
// an empty id, for an unknown name. With `checkAccess`, a location is
// refused with "Unauthorized Access..." shown, an empty id and False when
// the user has no inventory access, or, in `scope` UserLocations, when it
// is not one of the signed-in user's locations.
bool ValidateLocation(const QString &locationName, QString &locationID, bool &isStockLocation, bool checkAccess,
                      LocationScope scope = LocationScope::UserLocations);
// The access check alone, without a message: whether the signed-in user may
// use the location `locationID` in `scope`.
bool MayUseLocation(const QString &locationID, LocationScope scope = LocationScope::UserLocations);

// Keyed lists (inv::HiddenKey entries).
void LoadTermsCombo(QComboBox *combo);          // active terms; Tag and choice kept
void LoadItemClass(QComboBox *combo);           // active classifications; the starter one chosen
void LoadPurchaseTypeCombo(QComboBox *combo);   // the first chosen, its key in the Tag
void LoadCardTypeCombo(QComboBox *combo);       // the same
void LoadKitCombo(QComboBox *combo);            // the same
// Adds the local currency and every foreign one (name, value in pesos, key:
// the currency id) to what the list holds, and chooses the first entry.
void LoadCurrencyCombo(QComboBox *combo);

// Colours the current cell of a list grid: tool-tip background while the
// grid has the focus, window background when it loses it.
void SetGridSelectionColors(inv::ListGrid *grid, bool hasFocus);
// The same for the data cell at `row`, `col` (the cell the current one leaves).
void SetGridSelectionColors(inv::ListGrid *grid, int row, int col, bool hasFocus);

// True when a data row from `startRow` on, other than the current row, holds
// `code` in `codeCol` (and `value` in `valueCol` when `value` is not empty);
// blanks around either side do not count, letter case does.
bool IsDuplicateGridEntry(const inv::ListGrid *grid, const QString &code, int startRow, int codeCol,
                          const QVariant &value, int valueCol);

// The key code when it is a digit, the decimal point or Backspace, else 0.
int NumericKeyFilter(int keyAscii);

}  // namespace modInventory
