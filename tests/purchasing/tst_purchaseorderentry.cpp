// The purchase-order entry's working part without its screen: the line
// totals and the row rule, the free-goods grid's entry (item look-up, cost
// pick, step down, total cost), the procurement list, and a saved order's
// lines listed into the grid.

#include "app/modInventory.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/gridentry.h"
#include "platform/procedures/procedures.h"
#include "purchasing/frmCost.h"
#include "purchasing/pocolumns.h"
#include "purchasing/purchaseorderentry.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace inv;
using purchasing::PurchaseOrderEntry;
namespace line = purchasing::line;
namespace fg = purchasing::freegoods;

namespace {

// Test fixture: a PurchaseOrderEntry wired to two grids of its own, so tests start from fresh
// state. The grids are declared before `po` because members are built in that order and `po` is
// handed their addresses.
struct Entry {
    GridEntry lines;
    GridEntry free;
    PurchaseOrderEntry po{&lines, &free};
    Entry()
    {
        lines.setFormatString(PurchaseOrderEntry::lineFormatString(false));
        lines.setCols(line::Count);
        // Row 0 holds the headings, so two rows leave one blank line for entry; the tests write
        // their data from row 1.
        lines.setRows(2);
        po.InitializeFreeGrid();
        // The same location ID is given to the stock and location rows that freeLookups inserts;
        // change them together.
        po.header.locationId = "101";
        po.header.locationName = "WARD";
    }
};

}  // namespace

// Qt Test runs the private slots one by one and feeds each test from the slot of the same name
// ending in `_data`.
class TestPurchaseOrderEntry : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and data row, also when a check failed half-way, so one
    // row's sign-in can't reach the next.
    void cleanup() { signedin::signOut(); }

    // Rows as "marker|mark|total|net"; the totals count only chosen rows
    // with numeric cells, rounded to four decimals after each row.
    void lineTotals_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("net");
        QTest::addColumn<bool>("canSave");
        QTest::addColumn<bool>("additional");
        // One row is chosen by "+" in the marker column, the other by "*" in the mark column.
        // Plain double addition gives 0.30000000000000004; the rounding to four decimals brings it
        // back to 0.3. The "+" is also what makes `additional` true.
        QTest::newRow("0.1 and 0.2") << QStringList{"+||0.1|0.1", "|*|0.2|0.2"} << 0.3 << 0.3 << true << true;
        // The two columns are judged separately: "abc" drops the first row from the gross total
        // (2.5), yet its net of 1 still counts (1 + 1 = 2).
        QTest::newRow("non-numeric total skipped") << QStringList{"|*|abc|1", "|*|2.5|1"} << 2.5 << 2.0 << true << false;
        QTest::newRow("no row chosen") << QStringList{"||5|5", "||6|6"} << 0.0 << 0.0 << false << false;
        QTest::newRow("empty grid") << QStringList{} << 0.0 << 0.0 << false << false;
        // A marker of " + " is enough for CanSave, but the totals and TheresAdditional don't count
        // it as "+".
        QTest::newRow("blanks: saved, not totalled") << QStringList{" + ||5|5"} << 0.0 << 0.0 << true << false;
    }
    void lineTotals()
    {
        QFETCH(QStringList, rows);
        QFETCH(double, total);
        QFETCH(double, net);
        QFETCH(bool, canSave);
        QFETCH(bool, additional);
        Entry e;
        // One heading row plus the data, with at least one data row: the empty case gives max(1,
        // 0) + 1 = 2 rows, a grid with a single blank line.
        e.lines.setRows(1 + std::max<int>(1, rows.size()));
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList c = rows[i].split('|');
            e.lines.setTextMatrix(i + 1, line::Marker, c[0]);
            e.lines.setTextMatrix(i + 1, line::Mark, c[1]);
            e.lines.setTextMatrix(i + 1, line::Total, c[2]);
            e.lines.setTextMatrix(i + 1, line::NetTotal, c[3]);
        }
        // QCOMPARE compares doubles with a tolerance and would accept 0.30000000000000004 for 0.3,
        // so the exact check needs `==` inside QVERIFY.
        QVERIFY(e.po.TotalForColumn(&e.lines) == total);  // exactly: no binary remainder
        QCOMPARE(e.po.TotalForColumnNet(&e.lines), net);
        QCOMPARE(e.po.CanSave(), canSave);
        QCOMPARE(e.po.TheresAdditional(), additional);
    }

    void freeTotalAndStepDown()
    {
        Entry e;
        e.free.setRows(4);
        e.free.setTextMatrix(1, fg::Code, "A1");
        e.free.setTextMatrix(1, fg::TotalCost, "2.5");
        e.free.setTextMatrix(2, fg::TotalCost, "100");  // no code: not counted
        e.free.setTextMatrix(3, fg::Code, "B2");
        e.free.setTextMatrix(3, fg::TotalCost, "1.25");
        // Rows 1 and 3 have a code: 2.5 + 1.25 = 3.75. If the row without a code were counted, the
        // result would be 103.75.
        QCOMPARE(e.po.TotalFree(), 3.75);
        e.free.setCol(fg::Quantity);
        // Each step takes one off the quantity, and a result of zero or less leaves the cell empty
        // instead of "0" or a negative number: 1 and 0.5 both end blank, while 2.5 keeps its
        // fraction and becomes 1.5.
        for (const auto &[from, to] : QList<std::pair<QString, QString>>{{"5", "4"}, {"1", ""}, {"0.5", ""}, {"2.5", "1.5"}}) {
            e.free.setTextMatrix(1, fg::Quantity, from);
            e.free.setRow(1);
            e.po.FreeStepDown();
            QCOMPARE(e.free.TextMatrix(1, fg::Quantity), to);
        }
    }

    // Quantity then cost, or cost then quantity: the same total cost.
    void freeTotalCostEitherOrder()
    {
        Entry e;
        e.free.setRow(1);
        for (int order = 0; order < 2; ++order) {
            // Without this the total left by the first order would still stand in the row, and the
            // second order could pass without computing anything.
            PurchaseOrderEntry::ClearGridRow(1, &e.free);
            for (int step = 0; step < 2; ++step) {
                // True when the quantity is typed in this step. Order 0 gives quantity then cost;
                // order 1 gives cost then quantity.
                const bool quantity = (step == 0) == (order == 0);
                e.free.setCol(quantity ? fg::Quantity : fg::UnitCost);
                e.free.setText(quantity ? "3" : "2.3333");
                // Called after each of the two edits, as in real entry, so the first call sees a
                // row with only one of the factors filled.
                e.po.FreeAfterEdit();
            }
            // 3 x 2.3333 = 6.9999, shown with four decimals.
            QCOMPARE(e.free.TextMatrix(1, fg::TotalCost), QString("6.9999"));
        }
    }

    // A code another row holds empties only the current row; a found item
    // fills code and description; a unit cost needs a code; a closed cost
    // picker changes nothing.
    void freeLookups_data() { testdb::addEngineRows(); }
    void freeLookups()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        for (const QString &item : {QString("00011"), QString("00022")}) {
            // The blanks around the name are deliberate: the grid must show "NAME 00022 TAB", the
            // trimmed name, one blank and the description.
            testdb::insertRow(db, "tbInvMaster", {{"ItemID", item}, {"ItemName", " NAME " + item + " "}, {"ItemDesc", "TAB"}, {"ItemStatus", 0}});
            testdb::insertRow(db, "tbInvent", {{"ItemID", item}, {"LocationID", "101"}, {"ItemStatus", 0}});
        }
        testdb::insertRow(db, "tbInvLocation", {{"LocationID", "101"}, {"Location", "WARD"}});
        Entry e;
        e.free.setRows(3);
        e.free.setTextMatrix(1, fg::Code, "00011");
        e.free.setTextMatrix(1, fg::Description, "NAME 00011 TAB");
        e.free.setRow(2);
        e.free.setCol(fg::Code);
        e.free.setText("00022");
        // 13 is the carriage-return code: pressing Enter in the code column runs the item look-up.
        int enter = 13;
        e.po.FreeKeyPress(enter);
        QCOMPARE(e.free.TextMatrix(2, fg::Code), QString("00022"));
        QCOMPARE(e.free.TextMatrix(2, fg::Description), QString("NAME 00022 TAB"));
        // After a found item the cursor moves on from the code to the description.
        QCOMPARE(e.free.Col(), int(fg::Description));

        // Gives the row a filled cell beyond code and description, so the check below shows that
        // the whole row is emptied, not just the looked-up cells.
        e.free.setTextMatrix(2, fg::Quantity, "3");
        e.free.setCol(fg::Code);
        // Row 1 already holds this code, so row 2 now carries a duplicate.
        e.free.setText("00011");
        {
            // The log lives in its own block, so the next look-up's message is checked against a
            // new, empty log.
            testdb::MessageLog log;
            e.po.FreeLookup();
            QCOMPARE(log.texts(), QStringList{"Item is already in the list."});
            QCOMPARE(log.shown.first().title, QString("MESSAGE"));
        }
        for (int col = 0; col < fg::Count; ++col)
            QCOMPARE(e.free.TextMatrix(2, col), QString());
        QCOMPARE(e.free.TextMatrix(1, fg::Code), QString("00011"));

        // Row 2 was just emptied, so asking for a unit cost there meets the missing code; the
        // cursor is then sent back to the code column.
        e.free.setCol(fg::UnitCost);
        {
            testdb::MessageLog log;
            e.po.FreeLookup();
            QCOMPARE(log.texts(), QStringList{"You have not entered the item code."});
        }
        QCOMPARE(e.free.Col(), int(fg::Code));

        // Row 1 still has its code, so here the look-up gets as far as opening the cost picker.
        e.free.setRow(1);
        e.free.setCol(fg::UnitCost);
        e.free.setTextMatrix(1, fg::UnitCost, "1.0000");
        // With no quantity in this row, 2.0000 is not a figure a recalculation would produce, so
        // an unwanted one would show up.
        e.free.setTextMatrix(1, fg::TotalCost, "2.0000");
        auto *costs = static_cast<frmCost *>(inv::form("frmCost"));
        // Must be set up before FreeLookup, which doesn't return until the picker is closed; the
        // click closes it with no cost chosen.
        const auto closed = testmodal::whenShown(costs, [costs] { costs->findChild<QPushButton *>("cmdClose")->click(); });
        e.po.FreeLookup();
        QCOMPARE(e.free.TextMatrix(1, fg::UnitCost), QString("1.0000"));
        QCOMPARE(e.free.TextMatrix(1, fg::TotalCost), QString("2.0000"));
    }

    void procurement_data() { testdb::addEngineRows(); }
    void procurement()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        Entry e;
        QComboBox box;
        box.addItem("KEPT");
        // With no procurement rows in the table, the combo box keeps the items it had.
        e.po.LoadProcurement(&box);
        QCOMPARE(box.count(), 1);
        QCOMPARE(box.itemText(0), QString("KEPT"));
        // Inserted with 12 before 3, so the order checked below can't come from the order of
        // insertion.
        testdb::insertRow(db, "tbInvProcurement", {{"ProcurementID", 12}, {"Procurement", "SHOPPING"}});
        testdb::insertRow(db, "tbInvProcurement", {{"ProcurementID", 3}, {"Procurement", "BIDDING"}});
        e.po.LoadProcurement(&box);
        QCOMPARE(box.count(), 2);
        // The ID travels inside the item's text, pushed out of sight behind 200 blanks; the last
        // ten characters, trimmed, give it back, as the next check does. Changing the padding or
        // the cut breaks that.
        QCOMPARE(box.itemText(0), "BIDDING" + QString(200, ' ') + "3");
        QCOMPARE(box.itemText(1).right(10).trimmed(), QString("12"));
        // A QComboBox that is filled from empty selects its first item by itself, so the load has
        // to end with the selection cleared.
        QCOMPARE(box.currentIndex(), -1);
    }

    // Three saved lines: Rows 4, each chosen and marked "N", Units in
    // "####0.00", the gross total, the order's number kept; a Null
    // MinimumOrAverage leaves column 20 empty; an order without lines
    // lists nothing.
    void listSavedLines_data() { testdb::addEngineRows(); }
    void listSavedLines()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        // The three lines differ only in sequence, item and MinimumOrAverage, which is 1, 0 and
        // Null in turn; only the 1 shows as "*".
        for (int seq = 1; seq <= 3; ++seq)
            testdb::insertRow(db, "tbInvPODetails",
                              {{"RecordNumber", 8}, {"SequenceNumber", seq}, {"PONumber", "PW00008"},
                               {"ItemID", QString("I%1").arg(seq)}, {"Quantity", 3}, {"ListCost", 12.5}, {"Packing", 10},
                               {"MinimumOrAverage", seq == 1 ? QVariant(1) : seq == 2 ? QVariant(0) : QVariant()},
                               {"OrderStatus", "U"}});
        Entry e;
        QLabel gross, total;
        e.po.lblOrderTotal = &gross;
        e.po.lblTotal = &total;
        e.po.RecordNumber = 8;
        QVERIFY(e.po.ListForOrders());
        QCOMPARE(e.lines.Rows(), 4);
        QCOMPARE(e.po.LoadedPONumber, QString("PW00008"));
        for (int row = 1; row <= 3; ++row) {
            QCOMPARE(e.lines.TextMatrix(row, line::Mark), QString("*"));
            QCOMPARE(e.lines.TextMatrix(row, line::New), QString("N"));
            QCOMPARE(e.lines.TextMatrix(row, line::Units), QString("3.00"));
            QCOMPARE(e.lines.TextMatrix(row, line::Cost), QString("12.5000"));
            QCOMPARE(e.lines.TextMatrix(row, line::Total), QString("37.5000"));
            // Quantity times packing: 3 x 10 = 30.
            QCOMPARE(e.lines.TextMatrix(row, line::ForOrder), QString("30"));
            QCOMPARE(e.lines.TextMatrix(row, line::Sequence), QString::number(row));
        }
        QCOMPARE(e.lines.TextMatrix(1, line::MinOrAvg), QString("*"));
        QCOMPARE(e.lines.TextMatrix(2, line::MinOrAvg), QString());
        QCOMPARE(e.lines.TextMatrix(3, line::MinOrAvg), QString());
        // Three lines of 3 x 12.5 = 37.5 make 112.5; one label carries the "Gross: " prefix, the
        // other the bare figure.
        QCOMPARE(gross.text(), QString("Gross: 112.5000"));
        QCOMPARE(total.text(), QString("112.5000"));

        Entry none;
        // No line is saved under record 9: ListForOrders returns false and the grid keeps its two
        // starting rows.
        none.po.RecordNumber = 9;
        QVERIFY(!none.po.ListForOrders());
        QCOMPARE(none.lines.Rows(), 2);
    }

    // The texts a saved order's lines show, column by column, as loaded for
    // an edit and for a re-order: fractions at their columns' decimals,
    // dates "mm/dd/yyyy", the product's name and description and the unit's
    // name joined in, Null values as empty cells or 0. Record 8 holds a
    // line of every kind (two products at two locations' prices, a
    // back-ordered line, a cancelled one, one with every value Null); on a
    // re-order only the back order no re-order took over shows, with the
    // figures of its packs still due.
    void loadedLineTexts_data()
    {
        // The `engine` value is filled in by newEngineRow, which is why the values streamed after
        // it start with `rePO`.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("rePO");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("shown");  // the columns of `shownColumns`, in order
        for (const QString &e : testdb::engines()) {
            // The total is 2.5 x 12.3456 = 30.8640. The discount of 5 is a percentage: 30.8640 x
            // 0.95 = 29.3208, less the additional 0.75 gives the net 28.5708. For order: 2.5 x 12
            // = 30.
            testdb::newEngineRow(e, "fractions and dates") << false << 1
                << QStringList{"A1", "ASPIRIN 80MG TAB", "BOX", "2.50", "12", "12.3456", "30.8640", "5.0000", "28.5708",
                               "0.7500", "01/01/2026", "02/28/2026", "Y", "*", "1.5", "1", "3", "RIV-9", "30"};
            // The product has no description and the line no unit, so the name ends in the joining
            // blank and the unit's name is empty.
            testdb::newEngineRow(e, "back order") << false << 2
                << QStringList{"B2", "GAUZE ", "", "5.00", "10", "2.0000", "10.0000", "0.0000", "9.0000", "1.0000",
                               "", "", "", "", "0", "2", "0", "", "50"};
            // Row 4, not 3, because the cancelled line keeps its place in the grid on an edit. The
            // item isn't in the product table, so only the joining blank is left of its name.
            testdb::newEngineRow(e, "Null values") << false << 4
                << QStringList{"NOWHERE", " ", "", "0.00", "0", "0.0000", "0.0000", "0.0000", "0.0000", "0.0000",
                               "", "", "", "", "0", "4", "0", "", "0"};
            // Two of the five packs are still due: the total is 2 x 2 = 4, and the additional
            // discount shrinks in proportion, 1 x 2/5 = 0.40, leaving a net of 3.60. For order: 2
            // x 10 = 20. The line keeps its saved sequence number 2 although it stands in row 1.
            testdb::newEngineRow(e, "re-order: the packs still due") << true << 1
                << QStringList{"B2", "GAUZE ", "", "2.00", "10", "2.0000", "4.0000", "0.0000", "3.6000", "0.4000",
                               "", "", "", "", "0", "2", "0", "", "20"};
        }
    }
    void loadedLineTexts()
    {
        QFETCH(bool, rePO);
        QFETCH(int, row);
        QFETCH(QStringList, shown);
        // The order here must match the `shown` lists in the data slot, entry by entry.
        const QList<int> shownColumns{line::Code, line::Name, line::UOM, line::Units, line::Packing, line::Cost,
                                      line::Total, line::Discount, line::NetTotal, line::AddDiscount, line::StartDate,
                                      line::EndDate, line::VAT, line::MinOrAvg, line::Free, line::Sequence,
                                      line::UOMID, line::RIV, line::ForOrder};
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        testdb::insertRow(db, "tbInvUnitOfMeasure", {{"UnitOfMeasureID", 3}, {"UnitOfMeasure", "BOX"}});
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", "A1"}, {"ItemName", "ASPIRIN "}, {"ItemDesc", "80MG TAB"}});
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", "B2"}, {"ItemName", "GAUZE"}});
        const auto add = [&](int seq, QVariantMap values) {
            values.insert({{"RecordNumber", 8}, {"SequenceNumber", seq}, {"PONumber", "PW00008"}});
            testdb::insertRow(db, "tbInvPODetails", values);
        };
        add(1, {{"ItemID", "A1"}, {"LocationID", "101"}, {"Quantity", 2.5}, {"Packing", 12}, {"ListCost", 12.3456},
                {"Discount", 5}, {"AddDiscount", 0.75}, {"NetAmount", 28.5708}, {"StartDate", QDate(2026, 1, 1)},
                {"EndDate", QDate(2026, 2, 28)}, {"WithVAT", "Y"}, {"MinimumOrAverage", 1}, {"Free", 1.5},
                {"UnitOfMeasureID", 3}, {"RIVNumber", "RIV-9"}, {"OrderStatus", "U"}});
        add(2, {{"ItemID", "B2"}, {"LocationID", "102"}, {"Quantity", 5}, {"BackOrder", 2}, {"Packing", 10},
                {"ListCost", 2}, {"AddDiscount", 1}, {"NetAmount", 9}, {"OrderStatus", "B"}});
        add(3, {{"ItemID", "C3"}, {"Quantity", 1}, {"Packing", 1}, {"ListCost", 4}, {"OrderStatus", "C"}});
        add(4, {{"ItemID", "NOWHERE"}});
        Entry e;
        // RePO and RecordNumber must be set before ListForOrders, which picks the lines and their
        // figures by them.
        e.po.RePO = rePO;
        e.po.RecordNumber = 8;
        QVERIFY(e.po.ListForOrders());
        // With the heading row: four lines make 5 on an edit, the single back order makes 2 on a
        // re-order.
        QCOMPARE(e.lines.Rows(), rePO ? 2 : 5);
        QStringList texts;
        for (int col : shownColumns)
            texts << e.lines.TextMatrix(row, col);
        QCOMPARE(texts, shown);
        QCOMPARE(e.po.LoadedPONumber, QString("PW00008"));
    }
};

INV_TEST_MAIN(TestPurchaseOrderEntry)
#include "tst_purchaseorderentry.moc"
