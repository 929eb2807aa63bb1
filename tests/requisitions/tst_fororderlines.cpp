// The lines handed between the requisition-line picker and the order entry.

#include "common/dbtestmain.h"
#include "platform/apperror.h"
#include "requisitions/clsForOrderCollection.h"

#include <QTest>

using namespace requisitions;

namespace {

// Adds a line whose ItemID is the given item and whose other values are mostly fixed, so a test
// names only what it checks. An empty key adds the line without one. The exception Add throws for
// a key already in use passes through to the caller.
clsForOrderCollection::Line addLine(clsForOrderCollection &lines, const QString &item, const QString &key = {},
                                    double cost = 12.5)
{
    const QDateTime now = QDateTime::currentDateTime();
    return lines.Add(item + " NAME", {}, "G1", item, now, now, 10, 0, 0, 0, 0, 0, 5, 350.5, 2, "PO-7", 40000,
                     "ORIG", key, cost, 3);
}

// Lists the item of each line in the collection's own order, so one comparison checks content and
// sequence together.
QStringList itemsOf(const clsForOrderCollection &lines)
{
    QStringList items;
    for (const auto &entry : lines)
        items << entry.line->ItemID;
    return items;
}

}  // namespace

// Checks the collection by its rules: positions count from 1 and close up after a removal, keys
// are optional and unique without regard to letter case, and the same item may stand on several
// lines.
class TestForOrderLines : public QObject {
    Q_OBJECT

private slots:
    void addSetsEveryValue()
    {
        clsForOrderCollection lines;
        const auto line = addLine(lines, "A");
        QCOMPARE(line->ItemName, QStringLiteral("A NAME"));
        QCOMPARE(line->AccountCode, QStringLiteral("G1"));
        QCOMPARE(line->Packing, 10.0);
        QCOMPARE(line->ForOrderQuantity, 5.0);
        // A percentage and a record number beyond 16 bits are kept.
        QCOMPARE(line->Percent, 350.5);
        QCOMPARE(line->RIVRecordNumber, 40000);
        QCOMPARE(line->POQty, 2.0);
        QCOMPARE(line->PONumber, QStringLiteral("PO-7"));
        QCOMPARE(line->OrigItemID, QStringLiteral("ORIG"));
        // The cost goes in as a number and is held as text in its shortest form, so 12.5 reads
        // "12.5" and 0 reads "0", not an empty text.
        QCOMPARE(line->UnitCost, QStringLiteral("12.5"));
        QCOMPARE(line->SequenceNumber, 3.0);
        QVERIFY(line->StartDate.isValid() && line->EndDate.isValid());
        QCOMPARE(addLine(lines, "B", {}, 0)->UnitCost, QStringLiteral("0"));
    }

    void sameItemTwiceAndEmptying()
    {
        clsForOrderCollection lines;
        addLine(lines, "A");
        addLine(lines, "B");
        addLine(lines, "A");
        QCOMPARE(itemsOf(lines), QStringList({"A", "B", "A"}));
        // Position 2 is B. Once it is gone, the second A moves from position 3 to 2.
        lines.Remove(2);
        QCOMPARE(lines.Item(2)->ItemID, QStringLiteral("A"));  // positions close up
        // Removing at Count() takes the last line each time, so the position stays valid while the
        // collection shrinks.
        while (lines.Count() > 0)
            lines.Remove(lines.Count());
        QCOMPARE(lines.Count(), 0);
    }

    void positionsAndKeys()
    {
        clsForOrderCollection lines;
        addLine(lines, "A");
        addLine(lines, "B", "key b");
        QCOMPARE(lines.Item(QStringLiteral("KEY B"))->ItemID, QStringLiteral("B"));
        // Without a key a line is reached by position only.
        QVERIFY_THROWS_EXCEPTION(inv::AppError, lines.Item(QString()));
        // With two lines, 0 and 3 are the nearest positions outside the valid range of 1 to 2.
        QVERIFY_THROWS_EXCEPTION(inv::AppError, lines.Item(0));
        QVERIFY_THROWS_EXCEPTION(inv::AppError, lines.Item(3));
        QVERIFY_THROWS_EXCEPTION(inv::AppError, lines.Remove(QStringLiteral("none")));
        // "Key B" clashes with "key b" because case is ignored. The refused line must not be left
        // behind, which the next check confirms.
        QVERIFY_THROWS_EXCEPTION(inv::AppError, addLine(lines, "C", "Key B"));
        QCOMPARE(itemsOf(lines), QStringList({"A", "B"}));
    }

    // The shared collection outlives this test, so the count of 1 holds only if it was empty
    // before, and it is emptied again at the end.
    void programWideCollectionIsOne()
    {
        addLine(RIVLinesForPO(), "A");
        QCOMPARE(&RIVLinesForPO(), &RIVLinesForPO());
        QCOMPARE(RIVLinesForPO().Count(), 1);
        RIVLinesForPO().RemoveAll();
        QCOMPARE(RIVLinesForPO().Count(), 0);
    }
};

INV_DB_TEST_MAIN(TestForOrderLines)
#include "tst_fororderlines.moc"
