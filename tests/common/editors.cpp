/*
 * Opens a code-table editor on a given database and reads list columns as text.
 */
#include "editors.h"

#include "codetables/codetableeditor.h"
#include "common/waits.h"
#include "platform/kit/listgrid.h"

#include <QTest>

namespace testeditors {

codetables::CodeTableEditor *open(const QString &name, inv::Db &db)
{
    auto *form = qobject_cast<codetables::CodeTableEditor *>(inv::form(name));
    if (!form)
        return nullptr;
    // Set before opening, so the form already has its database when it is shown.
    form->ActiveConnection = &db;
    inv::openForm(static_cast<inv::Form *>(form), inv::ShowAs::Separate);
    return QTest::qWaitForWindowExposed(form, testwait::CeilingMs) ? form : nullptr;
}

QStringList column(const inv::ListGrid *grid, int col)
{
    QStringList values;
    // Skips the heading rows; EditorDriver::selectCode expects exactly one.
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        values << grid->text(r, col);
    return values;
}

}  // namespace testeditors
