/*
 * Supplies document numbers in look-alike pairs and the search texts that tell them apart. addRows
 * states which numbers each text must find, while addRequisitions and addOrders store one document
 * per number, so the expected lists hold for either kind.
 */
#include "common/literalsearch.h"

#include "common/testdb.h"

#include <QDateTime>
#include <QTest>

namespace literalsearch {

QStringList numbers()
{
    // Each odd number has a neighbour that a wrong reading would also find: "50%" as a pattern
    // finds R-50X beside R-50%. The expected lists in addRows follow this order, so a new number
    // may need adding there too.
    return {"R-50%", "R-50X", "R-A_B", "R-AXB", "R-C\\D", "R-CD", "R-O'B", "R-[X]", "R-X", "R-A%B", "R-AB"};
}

void addRows()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    for (const QString &engine : testdb::engines()) {
        testdb::newEngineRow(engine, "percent") << "%" << QStringList{"R-50%", "R-A%B"};
        testdb::newEngineRow(engine, "percent after text") << "50%" << QStringList{"R-50%"};
        testdb::newEngineRow(engine, "underscore") << "_" << QStringList{"R-A_B"};
        // As a wildcard the underscore would also find R-AXB and R-A%B.
        testdb::newEngineRow(engine, "underscore between") << "a_b" << QStringList{"R-A_B"};
        testdb::newEngineRow(engine, "backslash") << "\\" << QStringList{"R-C\\D"};
        // With the backslash read as an escape, the search would look for "cd" and find R-CD
        // instead.
        testdb::newEngineRow(engine, "backslash between") << "c\\d" << QStringList{"R-C\\D"};
        testdb::newEngineRow(engine, "quote") << "'" << QStringList{"R-O'B"};
        testdb::newEngineRow(engine, "a%b") << "a%b" << QStringList{"R-A%B"};
        // Read as a set of characters, this would find every number with an X in it.
        testdb::newEngineRow(engine, "brackets") << "[x]" << QStringList{"R-[X]"};
        testdb::newEngineRow(engine, "plain text, any case") << "ax" << QStringList{"R-AXB"};
    }
}

// Takes eleven record numbers in a row, `firstRecord` to `firstRecord` + 10, which must be free in
// both tables. The dates are all equal, so sorting by date alone does not settle the order.
void addRequisitions(inv::Db &db, int firstRecord, const QString &location, const QString &user)
{
    const QStringList all = numbers();
    for (int i = 0; i < all.size(); ++i) {
        const int record = firstRecord + i;
        testdb::insertRow(db, "tbInvRIVHeader", {{"RecordNumber", record}, {"RIVNumber", all[i]}, {"LocationID", location},
                                                 {"UserID", user}, {"Requisitioner", user},
                                                 {"RIVDate", QDateTime(QDate(2026, 3, 2), QTime(9, 0))}});
        testdb::insertRow(db, "tbInvRIVDetails", {{"RecordNumber", record}, {"SequenceNumber", 1}, {"ItemID", "00001"},
                                                  {"Description", "GAUZE"}, {"Qty", 5}, {"Packing", 10}, {"UnitCost", 2.5}});
    }
}

void addOrders(inv::Db &db, int firstRecord, const QString &location)
{
    const QStringList all = numbers();
    for (int i = 0; i < all.size(); ++i) {
        const int record = firstRecord + i;
        // Each order is dated a day after the one before, 1 to 11 March, so sorting by date gives
        // the order of numbers().
        testdb::insertRow(db, "tbInvPOHeader", {{"RecordNumber", record}, {"PONumber", all[i]}, {"LocationID", location},
                                                {"SupplierID", "7"}, {"OrderStatus", "U"}, {"isEP", 0},
                                                {"OrderDate", QDateTime(QDate(2026, 3, 1), QTime(9, 0)).addDays(i)}});
        testdb::insertRow(db, "tbInvPODetails", {{"RecordNumber", record}, {"SequenceNumber", 1}, {"ItemID", "00001"},
                                                 {"Quantity", 5}, {"Packing", 10}, {"OrderStatus", "U"}});
    }
}

}  // namespace literalsearch
