#pragma once
// Helpers of the record and editor tests: the source of a record's
// DataClassError, a code-table editor opened on a test database, and a
// list grid's column.
//
//   QCOMPARE(testeditors::dataClassSource([&] { record.Update(); }), "clsDivision:Update Method");
//   auto *form = testeditors::open("frmBuildDivision", db);
//   QCOMPARE(testeditors::column(grid, 1), QStringList{"NURSING"});

#include "platform/db/db.h"

#include <QStringList>
#include <functional>

namespace codetables {
class CodeTableEditor;
}
namespace inv {
class ListGrid;
}

namespace testeditors {

// The source of the DataClassError ("An unknown error has occurred!") that
// `work` raises; empty when it raises none, "another error: ..." for any other.
QString dataClassSource(const std::function<void()> &work);

// The registered editor `name` shown as a separate window on `db`; nullptr
// when there is none or it is not shown.
codetables::CodeTableEditor *open(const QString &name, inv::Db &db);

// The texts of column `col` of the grid's data rows.
QStringList column(const inv::ListGrid *grid, int col);

}  // namespace testeditors
