#pragma once
// Every report of the Reports menu, filled on the signed-in demo hospital as
// its menu item's dialog asks for it: at the warehouse and at the main
// pharmacy (which receives the transfers), a few months of the history.
//
//   const QStringList refused = menureports::fillEach(db, {"", "ZEKTI"}, [&](const QString &what) {
//       const auto doc = modInventory::CurrentReport->fill(db);
//       ...
//   });

#include "platform/db/db.h"

#include <QStringList>
#include <functional>

namespace menureports {

// Opens each report as each site of `sites` (its ClientName) opens it and
// calls `filled` with the report open as modInventory::CurrentReport and a
// text naming it; a template a site opens as an earlier one did, at the
// same location, is filled once. Gives the reports that did not open, with
// their messages.
QStringList fillEach(inv::Db &db, const QStringList &sites, const std::function<void(const QString &what)> &filled);

}  // namespace menureports
