// The purchase-order save over the entry's grids and header values: the
// three header roads and their value forms, the lines with their links and
// discounts saved and listed again, edit saves that keep receiving's
// statuses, re-orders, a failure half-way and the order numbers given.

#include "app/modInventory.h"
#include "common/ordersave.h"
#include "common/ordersite.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/values.h"
#include "purchasing/pocolumns.h"

using namespace inv;
namespace line = purchasing::line;
namespace freegoods = purchasing::freegoods;
using ordersave::Entry;
using ordersave::saveWithoutPrint;
using ordersite::count;

// Each database test opens the order site, fills an Entry (header values, a line grid and a
// free-goods grid) and saves it without printing. The outcome is read from e.saved, then checked
// by SQL or by listing the record in a second Entry. Entry(record) edits that order, and
// Entry(record, true) re-orders it. Edits and re-orders call ListForOrders before saving, as the
// save works from the rows in the grid.
class TestPurchaseOrderSave : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row, also when a check has ended the test early, so the
    // next row opens its own site.
    void cleanup() { ordersite::close(); }

    // The header values worked out from the typed fields.
    void headerValueForms_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14. The trailing
        // underscore in "12.5_" must not spoil the number.
        QTest::newRow("discount half down to even") << "discount" << "12.5_" << 12.0;
        QTest::newRow("discount half up to even") << "discount" << "13.5" << 14.0;
        QTest::newRow("fixed discount") << "fixed" << " 150.25 " << 150.25;
        QTest::newRow("no fixed discount") << "fixed" << "" << 0.0;
    }
    void headerValueForms()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(double, value);
        purchasing::POHeaderValues h;
        // Just the field named by the row is filled; the other stays as a new POHeaderValues has
        // it.
        if (field == "discount") h.discountText = text;
        if (field == "fixed") h.fixedDiscountText = text;
        const purchasing::POHeaderForms f = purchasing::headerForms(h);
        // Both results are put under their field names, so one comparison serves every row.
        const QHash<QString, double> got{{"discount", f.wholeDiscount}, {"fixed", f.fixedDiscount}};
        QCOMPARE(got.value(field), value);
        // Remarks lose their outer spaces, and the apostrophe becomes a backquote.
        h.remarks = "  it's urgent ";
        QCOMPARE(purchasing::headerForms(h).remarks, QString("it`s urgent"));
    }

    // Each kind of order's header: a new order numbered by the save and
    // kept under the one saving, one under a typed number (no one kept), an
    // edit written in place, a re-order as a new numbered order; beside a
    // saved order, with the supplier trimmed and the fixed discount read
    // whole.
    void headerRoads_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("poNumber");
        QTest::addColumn<int>("record");
        QTest::addColumn<bool>("rePO");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("savedRecord");
        QTest::addColumn<bool>("keptUnderUser");
        for (const QString &engine : testdb::engines()) {
            // "New" asks the save for a number. The record is 6 because the seeded header already
            // holds 5.
            testdb::newEngineRow(engine, "new, numbered by the database") << "New" << 0 << false << "PW00001" << 6 << true;
            testdb::newEngineRow(engine, "new, typed number") << "T-100" << 0 << false << "T-100" << 6 << false;
            // The same record 5 is written in place, so its stored number changes from PW-OLD to
            // T-100 and no second header appears.
            testdb::newEngineRow(engine, "edited") << "T-100" << 5 << false << "T-100" << 5 << false;
            // Record 5 is given here too, but the re-order flag makes it the source of a new
            // order, which gets record 6 and its own number.
            testdb::newEngineRow(engine, "re-order") << "New" << 5 << true << "PW00001" << 6 << true;
        }
    }
    void headerRoads()
    {
        QFETCH(QString, poNumber);
        QFETCH(int, record);
        QFETCH(bool, rePO);
        QFETCH(QString, stored);
        QFETCH(int, savedRecord);
        QFETCH(bool, keptUnderUser);
        TESTDB_OPEN(db);
        QVERIFY(ordersite::open(db));
        // Number, supplier and fixed discount all differ from what the entry sends, so an edit
        // that left one of them unwritten would fail.
        testdb::insertRow(db, "tbInvPOHeader", {{"RecordNumber", 5}, {"PONumber", "PW-OLD"}, {"SupplierID", "S2"},
                                                {"LocationID", "101"}, {"OrderStatus", "U"}, {"FixedDiscount", 3}});
        Entry e(record, rePO);
        e.po.header.poNumber = poNumber;
        e.po.header.fixedDiscountText = " 25 ";
        e.po.header.supplierCode = " S1 ";
        e.addLine("A1", "2", "3");
        QVERIFY(saveWithoutPrint(e));
        QCOMPARE(e.saved.recordNumber, savedRecord);
        QCOMPARE(e.saved.poNumber, stored);
        const Row h = db.queryRow("SELECT PONumber, SupplierID, FixedDiscount, EmployeeID FROM tbInvPOHeader WHERE RecordNumber = ?",
                                  {savedRecord});
        QCOMPARE(h.text("PONumber"), stored);
        QCOMPARE(h.text("SupplierID"), QString("S1"));
        QCOMPARE(h.number("FixedDiscount"), 25.0);
        QCOMPARE(h.text("EmployeeID"), keptUnderUser ? modInventory::CurrentUser->EmployeeCode.trimmed() : QString());
        // An edit leaves the one seeded header; the other roads add a second beside it.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPOHeader"), savedRecord == 5 ? 1 : 2);
        // The line names the order the header road gave.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPODetails WHERE RecordNumber = ? AND PONumber = ?", {savedRecord, stored}), 1);
    }

    // A new order: only chosen rows, in grid order; every saved cell comes
    // back on listing it again, links and discounts included; the free
    // goods carry the number the database gave.
    void newOrderSavedAndListedAgain_data() { testdb::addEngineRows(); }
    void newOrderSavedAndListedAgain()
    {
        TESTDB_OPEN(db);
        QVERIFY(ordersite::open(db));
        Entry e;
        e.po.header.fixedDiscountText = "40.5";
        e.po.header.totalCost = 1234.5;
        e.po.header.termsId = 7;
        e.po.header.remarks = "rush's";
        const int first = e.addLine("B2", "3", "12.5", "+");
        // The blank last argument leaves the row unchosen. It sits between the two chosen rows, so
        // grid rows and saved lines do not run in step.
        e.addLine("C3", "1", "1", " ", " ");  // a proposal not chosen
        // The padded " * " still counts as chosen, and the line comes back with a plain "*".
        const int second = e.addLine("A1", "2.5", "4.25", "", " * ");
        for (int row : {first, second}) {
            e.lines.setTextMatrix(row, line::RIV, "RIV-9");
            e.lines.setTextMatrix(row, line::AvgCons, "6.5");
            e.lines.setTextMatrix(row, line::MinStock, "2");
            e.lines.setTextMatrix(row, line::OnHand, "11");
            e.lines.setTextMatrix(row, line::DeliveryTime, "1.5");
            e.lines.setTextMatrix(row, line::StartDate, "01/01/2026");
            e.lines.setTextMatrix(row, line::EndDate, "02/28/2026");
            e.lines.setTextMatrix(row, line::UOMID, "4");
            e.lines.setTextMatrix(row, line::RIVRecord, "31");
            e.lines.setTextMatrix(row, line::OrigItemID, "Z0");
            // The link is taken from the grid row, so the two lines carry different values and a
            // mix-up between them shows.
            e.lines.setTextMatrix(row, line::RIVSequence, QString::number(row + 1));
            e.lines.setTextMatrix(row, line::Discount, "5");
            e.lines.setTextMatrix(row, line::AddDiscount, "7.25");
            e.lines.setTextMatrix(row, line::Free, "1");
            e.lines.setTextMatrix(row, line::VAT, "Y ");
        }
        // Set on the first line alone, so the listing has to give this cell back to the right
        // line.
        e.lines.setTextMatrix(first, line::MinOrAvg, "*");
        // Quantity and cost are left empty: the row is still saved, with 0 for both.
        e.addFree("F9", "NAME F9 DESC", "", "");
        e.addFree("", "", "4", "9");  // no description: skipped
        e.addFree("A1", "NAME A1 DESC", "2", "7.5000");
        QVERIFY(saveWithoutPrint(e));
        const int rec = e.saved.recordNumber;
        const QString number = e.saved.poNumber;
        QCOMPARE(number, QString("PW00001"));

        const Row h = db.queryRow("SELECT * FROM tbInvPOHeader WHERE RecordNumber = ?", {rec});
        QCOMPARE(h.text("PONumber"), number);
        QCOMPARE(h.number("TotalCost"), 1234.5);
        QCOMPARE(h.number("FixedDiscount"), 40.5);
        QCOMPARE(h.integer("TermsID"), 7);
        QCOMPARE(h.text("Remarks"), QString("rush`s"));
        QCOMPARE(h.text("OrderStatus"), QString("U"));
        // Sorted by sequence number, the lines must come out as B2 then A1, the order of the grid
        // and not of the item codes.
        const Rows lines = db.query("SELECT ItemID, SequenceNumber, AddDiscount, RIVRecordNumber, RIVSequenceNumber, OrigItemID "
                                    "FROM tbInvPODetails WHERE RecordNumber = ? ORDER BY SequenceNumber", {rec});
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].text("ItemID"), QString("B2"));
        QCOMPARE(lines[1].text("ItemID"), QString("A1"));
        QCOMPARE(lines[1].number("AddDiscount"), 7.25);
        // The link still refers to the line's own grid row, although the unchosen row before it
        // was left out.
        QCOMPARE(lines[1].integer("RIVSequenceNumber"), second + 1);
        const Rows free = db.query("SELECT ItemID, Quantity, TotalCost, PONumber FROM tbInvPOFree WHERE PORecordNumber = ? ORDER BY FreeID", {rec});
        QCOMPARE(free.size(), 2);
        QCOMPARE(free[0].number("Quantity"), 0.0);
        QCOMPARE(free[0].number("TotalCost"), 0.0);
        QCOMPARE(free[1].number("TotalCost"), 7.5);
        QCOMPARE(free[0].text("PONumber"), number);

        // A second entry on the saved record starts with its own grids, so what it lists has to
        // come from the database.
        Entry again(rec);
        QVERIFY(again.po.ListForOrders());
        // One heading row and the two saved lines.
        QCOMPARE(again.lines.Rows(), 3);
        QCOMPARE(again.po.LoadedPONumber, number);
        const QList<int> saved{line::RIV, line::Code, line::AvgCons, line::MinStock, line::OnHand, line::Packing,
                               line::Cost, line::Discount, line::Free, line::DeliveryTime, line::StartDate,
                               line::EndDate, line::MinOrAvg, line::UOMID, line::RIVRecord, line::OrigItemID,
                               line::RIVSequence};
        const QList<int> from{first, second};
        // Line i + 1 of the listing is compared with the grid row it was saved from, since the
        // unchosen row makes the two positions differ.
        for (int i = 0; i < 2; ++i) {
            const int row = i + 1;
            // Numbers are compared by value, because the listing may write them with other
            // decimals than were typed. A cell that is not numeric must also match as text: Val
            // alone reads just the leading digits of a date, so "01/01/2026" and "01/02/2026"
            // would pass as equal.
            for (int col : saved)
                QVERIFY2(Val(again.lines.TextMatrix(row, col)) == Val(e.lines.TextMatrix(from[i], col)) &&
                             (IsNumeric(again.lines.TextMatrix(row, col)) || again.lines.TextMatrix(row, col) == e.lines.TextMatrix(from[i], col)),
                         qPrintable(QString("row %1 column %2: %3 / %4").arg(row).arg(col)
                                        .arg(again.lines.TextMatrix(row, col), e.lines.TextMatrix(from[i], col))));
            // Units come back with two decimals, so "2.5" is listed as "2.50".
            QCOMPARE(again.lines.TextMatrix(row, line::Units), Format(Val(e.lines.TextMatrix(from[i], line::Units)), "####0.00"));
            QCOMPARE(Val(again.lines.TextMatrix(row, line::NetTotal)), Val(e.lines.TextMatrix(from[i], line::NetTotal)));
            QCOMPARE(again.lines.TextMatrix(row, line::AddDiscount), QString("7.2500"));
            // Saved as "Y " and listed without the space.
            QCOMPARE(again.lines.TextMatrix(row, line::VAT), QString("Y"));
            QCOMPARE(again.lines.TextMatrix(row, line::Mark), QString("*"));
            QCOMPARE(again.lines.TextMatrix(row, line::New), QString("N"));
            QCOMPARE(again.lines.TextMatrix(row, line::UOM), QString("BOX"));
        }
        again.po.LoadFreeGoods();
        // The heading and two goods; the row without a description was not saved.
        QCOMPARE(again.free.Rows(), 3);
        // The unit cost is worked out from the stored total and quantity: 7.5 / 2 = 3.75.
        QCOMPARE(again.free.TextMatrix(2, freegoods::UnitCost), QString("3.7500"));
    }

    // An edit save keeps each kept line's number and the status receiving
    // gave it; a dropped line goes, a new line takes the next number.
    void editSaveKeepsSequenceAndStatus_data() { testdb::addEngineRows(); }
    void editSaveKeepsSequenceAndStatus()
    {
        TESTDB_OPEN(db);
        QVERIFY(ordersite::open(db));
        Entry e;
        e.addLine("A1", "1", "1");
        e.addLine("B2", "2", "2");
        e.addLine("C3", "3", "3");
        QVERIFY(saveWithoutPrint(e));
        const int rec = e.saved.recordNumber;
        // Written straight to the table in place of receiving. A save that wrote the lines as new
        // ones would turn both statuses back to "U".
        db.exec("UPDATE tbInvPODetails SET OrderStatus = 'X' WHERE RecordNumber = ? AND ItemID = 'B2'", {rec});
        db.exec("UPDATE tbInvPODetails SET OrderStatus = 'B', BackOrder = 1 WHERE RecordNumber = ? AND ItemID = 'C3'", {rec});

        Entry edit(rec);
        edit.po.header.poNumber = e.saved.poNumber;
        // Listing fills the grid with the three saved lines; the save then keeps those still
        // marked.
        QVERIFY(edit.po.ListForOrders());
        edit.lines.setTextMatrix(1, line::Mark, QString());  // A1 dropped
        edit.addLine("F9", "4", "4");
        QVERIFY(saveWithoutPrint(edit));
        const Rows lines = db.query("SELECT ItemID, SequenceNumber, OrderStatus, BackOrder FROM tbInvPODetails "
                                    "WHERE RecordNumber = ? ORDER BY SequenceNumber", {rec});
        QCOMPARE(lines.size(), 3);
        // Item, sequence number and status are joined into one text: "B22X" is item B2, number 2,
        // status X. The gap left by A1 is not closed up, and F9 takes 4, one past the highest
        // number.
        QCOMPARE(lines[0].text("ItemID") + lines[0].text("SequenceNumber") + lines[0].text("OrderStatus"), QString("B22X"));
        QCOMPARE(lines[1].text("ItemID") + lines[1].text("SequenceNumber") + lines[1].text("OrderStatus"), QString("C33B"));
        // The quantity still on back order has to survive the edit along with the status.
        QCOMPARE(lines[1].number("BackOrder"), 1.0);
        QCOMPARE(lines[2].text("ItemID") + lines[2].text("SequenceNumber") + lines[2].text("OrderStatus"), QString("F94U"));
    }

    // A re-order: a new header, nothing of the old order deleted, and the
    // back order handed over only on the old order's 'B' line of each item.
    void reOrderLinksOnlyTheBackOrder_data() { testdb::addEngineRows(); }
    void reOrderLinksOnlyTheBackOrder()
    {
        TESTDB_OPEN(db);
        QVERIFY(ordersite::open(db));
        Entry old;
        old.addLine("A1", "5", "1");
        old.addLine("B2", "5", "1");
        old.addLine("C3", "5", "1");
        old.addFree("F9", "NAME F9 DESC", "1", "2");
        QVERIFY(saveWithoutPrint(old));
        const int oldRec = old.saved.recordNumber;
        // C3 stays out of this update, so it has no back order for the re-order to pick up.
        db.exec("UPDATE tbInvPODetails SET OrderStatus = 'B', BackOrder = 2 WHERE RecordNumber = ? AND ItemID IN ('A1', 'B2')", {oldRec});
        Entry other;  // another order with a back order of A1
        other.addLine("A1", "5", "1");
        QVERIFY(saveWithoutPrint(other));
        // The same item with the same status on an unrelated order: a link made by item code
        // alone, without the old record number, would touch it too.
        db.exec("UPDATE tbInvPODetails SET OrderStatus = 'B' WHERE RecordNumber = ?", {other.saved.recordNumber});

        Entry re(oldRec, true);
        QVERIFY(re.po.ListForOrders());
        // The heading row plus A1 and B2; C3 is not offered.
        QCOMPARE(re.lines.Rows(), 3);  // the two back orders
        // The units proposed are the 2 on back order, not the 5 first ordered.
        QCOMPARE(re.lines.TextMatrix(1, line::Units), QString("2.00"));
        // B2 is offered but unmarked, so it must neither be saved on the new order nor linked to
        // it.
        re.lines.setTextMatrix(2, line::Mark, QString());  // B2 not re-ordered
        // The free goods reach the new order through the grid, so they are loaded before the save.
        re.po.LoadFreeGoods();
        QVERIFY(saveWithoutPrint(re));
        const int newRec = re.saved.recordNumber;
        QVERIFY(newRec != oldRec);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPODetails WHERE RecordNumber = ?", {oldRec}), 3);
        // Of the two back orders just A1 was taken, so one line in the whole table may name the
        // new order.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPODetails WHERE RePONumber = ?", {newRec}), 1);
        // count() returns the query's single value as a number, here the link itself and not a
        // number of rows.
        QCOMPARE(count(db, "SELECT RePONumber FROM tbInvPODetails WHERE RecordNumber = ? AND ItemID = 'A1'", {oldRec}), newRec);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPODetails WHERE RecordNumber = ? AND ItemID = 'A1'", {newRec}), 1);
        // The new order gets its own copy of the free goods and the old order keeps its row.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPOFree WHERE PORecordNumber = ?", {oldRec}), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPOFree WHERE PORecordNumber = ?", {newRec}), 1);
        // COALESCE turns a link that was never set into 0, so Null and 0 both pass as not linked.
        QCOMPARE(count(db, "SELECT COALESCE(RePONumber, 0) FROM tbInvPODetails WHERE RecordNumber = ?", {other.saved.recordNumber}), 0);
    }

    // A line the database refuses on the third row: nothing of the order
    // remains, no number is used up, the database's text is shown, false.
    void failureOnTheThirdLineKeepsNothing_data()
    {
        // Both ways of numbering are run, since each uses its own counter and both must be undone
        // by the failure.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("client");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "location prefix") << "";
            testdb::newEngineRow(engine, "KRTA") << "KRTA";
        }
    }
    void failureOnTheThirdLineKeepsNothing()
    {
        QFETCH(QString, client);
        TESTDB_OPEN(db);
        QVERIFY(ordersite::open(db, client));
        // Gives the year-and-serial numbering a known start: a number taken by the failed save
        // would leave 42 here.
        testdb::insertRow(db, "ponumnew", {{"POYear", 2026}, {"PONumber", 41}});
        // SQLite lets the trigger body raise the error itself; the other engine needs a trigger
        // function for it. Both use the same message, so the check on the shown text serves
        // either.
        if (db.engine() == Engine::SQLite) {
            db.exec("CREATE TRIGGER refuse_third BEFORE INSERT ON tbInvPODetails WHEN NEW.SequenceNumber = 3 "
                    "BEGIN SELECT RAISE(ABORT, 'third line refused'); END");
        } else {
            db.exec("CREATE FUNCTION refuse_third() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                    "IF NEW.SequenceNumber = 3 THEN RAISE EXCEPTION 'third line refused'; END IF; RETURN NEW; END $$");
            db.exec("CREATE TRIGGER refuse_third BEFORE INSERT ON tbInvPODetails FOR EACH ROW EXECUTE FUNCTION refuse_third()");
        }
        Entry e;
        e.addLine("A1", "1", "1");
        e.addLine("B2", "1", "1");
        e.addLine("C3", "1", "1");
        e.addFree("F9", "NAME F9 DESC", "1", "1");
        QStringList shown;
        // The save must report the failure by returning false and showing one message, not by
        // letting the error out to the caller.
        QVERIFY(!saveWithoutPrint(e, &shown));
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("third line refused"), qPrintable(shown.first()));
        // The header and the two accepted lines must be gone as well, which holds if they were
        // written in the same transaction as the refused line.
        for (const char *table : {"tbInvPOHeader", "tbInvPODetails", "tbInvPOFree"})
            QCOMPARE(count(db, QString("SELECT COUNT(*) FROM %1").arg(table)), 0);
        // Both counters are checked in either case: the serial stays at 41 and no "PO" counter row
        // is left behind.
        QCOMPARE(count(db, "SELECT PONumber FROM ponumnew"), 41);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvDocCounter WHERE DocKind = 'PO'"), 0);
        // A transaction left open would hold on to the connection's later work.
        QVERIFY(!db.inTransaction());
    }

    // The numbers the database gives: KRTA's year and serial, else the
    // location's prefix on the hospital-wide counter; a typed number in use
    // is refused.
    void orderNumbers_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("krtaRow");
        QTest::addColumn<QStringList>("numbers");
        for (const QString &engine : testdb::engines()) {
            // The seeded serial 41 is raised first and padded to five digits after the year:
            // 2026-00042, then 2026-00043.
            testdb::newEngineRow(engine, "KRTA") << "KRTA" << true << QStringList{"2026-00042", "2026-00043"};
            // With no row in ponumnew to count from, this client falls back to the prefixed
            // numbers.
            testdb::newEngineRow(engine, "KRTA without ponumnew") << "KRTA" << false << QStringList{"PW00001", "PW00002"};
            // The ponumnew row is present but not used for this client, so 41 must not show in the
            // numbers.
            testdb::newEngineRow(engine, "elsewhere, one prefix") << "" << true << QStringList{"PW00001", "PW00002"};
        }
    }
    void orderNumbers()
    {
        QFETCH(QString, client);
        QFETCH(bool, krtaRow);
        QFETCH(QStringList, numbers);
        TESTDB_OPEN(db);
        QVERIFY(ordersite::open(db, client));
        if (krtaRow)
            testdb::insertRow(db, "ponumnew", {{"POYear", 2026}, {"PONumber", 41}});
        QStringList got;
        // Two locations save one after the other. PW00001 followed by PW00002 shows that they draw
        // on one counter; a counter for each location would give PW00001 twice.
        for (const QString &location : {QString("101"), QString("102")}) {
            Entry e;
            e.po.header.locationId = location;
            e.addLine("A1", "1", "1");
            QVERIFY(saveWithoutPrint(e));
            got << e.saved.poNumber;
        }
        QCOMPARE(got, numbers);
        // Typing the first number just given out makes a sure duplicate, whichever numbering the
        // row uses.
        Entry typed;
        typed.po.header.poNumber = numbers.first();
        typed.addLine("A1", "1", "1");
        QStringList shown;
        QVERIFY(!saveWithoutPrint(typed, &shown));
        // value(0) yields an empty text when nothing was shown, so the check fails cleanly instead
        // of reading past the end of the list.
        QVERIFY2(shown.value(0).contains("already in use"), qPrintable(shown.value(0)));
    }
};

INV_TEST_MAIN(TestPurchaseOrderSave)
#include "tst_purchaseordersave.moc"
