#pragma once
// Helpers of the editor tests: a code-table editor opened on a test
// database, and a list grid's column.
//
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

// The registered editor `name` shown as a separate window on `db`; nullptr
// when there is none or it is not shown.
codetables::CodeTableEditor *open(const QString &name, inv::Db &db);

// The texts of column `col` of the grid's data rows.
QStringList column(const inv::ListGrid *grid, int col);

}  // namespace testeditors
