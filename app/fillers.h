#pragma once
// The report work tables (tbInvRpt...) that report templates read. Each
// workstation fills and reads only the rows of its own session key
// (inv::report::sessionKey(), which templates read as {?SessionKey}), so two
// workstations printing the same report at once each get their own rows. A
// fill replaces the session's rows of its table in one transaction with
// set-based statements; on failure it shows the error's text, keeps the
// rows the table held before, and returns false, so the caller opens no
// report over it:
//
//   if (!modInventory::FillIssuanceReport(location, first, last.addDays(1)))
//       return;
//   modInventory::OpenReport(path, values);

#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace modInventory {

// tbInvRptMasterInvList: every active item of the location with its balance
// and the quantity that left it from `firstDay` to `lastDay`, both whole days
// included.
bool FillMasterInventoryList(const QString &locationId, const QDate &firstDay, const QDate &lastDay);

// tbInvRptIssuance: the location's withdrawal lines ("WD") from `firstDay` up
// to, not including, `endDay` (the day after the last one printed). Each row
// holds the receiving location, the line's cost and its document number.
bool FillIssuanceReport(const QString &locationId, const QDate &firstDay, const QDate &endDay);

// tbInvRptMasterInvList for several locations at once, over `firstDay` up to,
// not including, `endDay` (a month: its first day and the next month's).
bool FillConsolidatedMasterList(const QStringList &locationIds, const QDate &firstDay, const QDate &endDay);

// tbInvRptFormulary: every active item of the location with its names,
// generic and therapeutic class (the generic's nodes of type 2 only; of
// several, the greatest class name). Mode 1 puts the balance in OnHand and
// the master's average cost (two decimals) in AverageCost; any other mode
// the in-patient and the out-patient selling prices, with the list cost (0
// when empty) and the packing (1 when empty).
bool FillFormularyReport(const QString &locationId, short mode);

// tbInvRptPriceList: every active item of the location (ItemStatus 0 or
// empty) with its names ('' without a master row), balance, both selling
// prices and mark-ups, classification name ('' without one), list cost and
// packing (empty without a master row).
bool FillPriceList(const QString &locationId);

// Removes this workstation's rows from every work table; the main window
// does it when the program ends.
void ClearWorkTables();

// The same fills for any session on any connection; they raise AppError.
// A fill's transaction holds work rows only (its commit does not wait for
// the disk, see inv::workRowsOnlyTransaction): never join one to a save.
namespace worktables {
void masterInventoryList(inv::Db &db, const QString &session, const QString &locationId, const QDate &firstDay,
                         const QDate &lastDay);
void issuance(inv::Db &db, const QString &session, const QString &locationId, const QDate &firstDay,
              const QDate &endDay);
void consolidatedMasterList(inv::Db &db, const QString &session, const QStringList &locationIds,
                            const QDate &firstDay, const QDate &endDay);
void formulary(inv::Db &db, const QString &session, const QString &locationId, short mode);
void priceList(inv::Db &db, const QString &session, const QString &locationId);
void clear(inv::Db &db, const QString &session);

// The INSERT ... SELECT of a fill above and its values, for the benchmarks
// to run bare; the fill runs it after deleting the session's rows.
struct Insert {
    QString sql;
    inv::Args args;
};
Insert issuanceInsert(const QString &session, const QString &locationId, const QDate &firstDay, const QDate &endDay);
Insert formularyInsert(const QString &session, const QString &locationId, short mode);
Insert priceListInsert(const QString &session, const QString &locationId);
}  // namespace worktables

}  // namespace modInventory
