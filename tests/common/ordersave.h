#pragma once
// A purchase order typed into the entry's grids, for the save's tests on the
// site of common/ordersite.h: supplier S1, dated 2 March 2026 at ward 101,
// requisition of 1 March, cancelled after 30 April; lines of packing 10.
//
//   ordersave::Entry e;
//   e.addLine("A1", "2", "3");
//   e.addFree("F9", "NAME F9 DESC", "1", "2");
//   QVERIFY(ordersave::saveWithoutPrint(e));  // e.saved: its record and number

#include "common/orderentry.h"

#include <QStringList>

namespace ordersave {

struct Entry : testorder::OrderEntry {
    purchasing::SavedOrder saved;  // by saveWithoutPrint
    explicit Entry(int record = 0, bool rePO = false);
    // A line at the end of the grid, its totals worked out; `marker` "+" or
    // `mark` "*" chooses it. Its row.
    int addLine(const QString &item, const QString &units, const QString &cost, const QString &marker = "+",
                const QString &mark = {});
    // A free good at the end of the free-goods grid.
    void addFree(const QString &code, const QString &description, const QString &qty, const QString &total);
};

// Saves with the print question answered No; whether the order was saved,
// with the refusal and the messages shown in `messages`.
bool saveWithoutPrint(Entry &e, QStringList *messages = nullptr);

}  // namespace ordersave
