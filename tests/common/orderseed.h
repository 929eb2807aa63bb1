#pragma once
// Purchase orders for tests and pictures, saved through the purchase-order
// save as the entry screen saves them: dated 2 March 2026, requisition RIV-5
// of 1 March, supplier invoice SI-9, packing 10 a line.
//
//   const qint32 record = orderseed::saveOrder("PO-1", "7", "10", "E1", {{"10001", "10", "50"}});

#include <QList>
#include <QString>

namespace orderseed {

struct Line {
    QString item;
    QString units;
    QString cost;
};

// The saved order's record number, 0 when the save refused it (its
// messages are printed as warnings).
qint32 saveOrder(const QString &number, const QString &supplier, const QString &location, const QString &requisitioner,
                 const QList<Line> &lines, bool emergency = false);

}  // namespace orderseed
