/*
 * Sends the text to a grid as key clicks; toLatin1 turns a character outside Latin-1 into 0, so
 * such text cannot be typed.
 */
#include "gridtyping.h"

#include "platform/kit/gridentry.h"

#include <QTest>

namespace gridtyping {

void typeIntoCell(inv::GridEntry *grid, int row, int col, const QString &text)
{
    grid->setRow(row);
    grid->setCol(col);
    for (const QChar c : text)
        QTest::keyClick(grid, c.toLatin1());
    QTest::keyClick(grid, Qt::Key_Return);
}

}  // namespace gridtyping
