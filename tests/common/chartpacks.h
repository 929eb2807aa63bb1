#pragma once
// What the for-order chart shows to order: its rows laid out as the chart
// lays them out, read back cell by cell, so a report's packs can be held
// against the screen's.

#include "platform/db/db.h"

#include <QMap>

namespace chartpacks {

// The chart's packs of each item row at the location (under the program's
// site and scheme), 0 where it shows none.
QMap<QString, double> at(inv::Db &db, const QString &location);

}  // namespace chartpacks
