// The purchase-order save over the entry's grids and header values: the
// three header roads and their value forms, the lines with their links and
// discounts saved and listed again, edit saves that keep receiving's
// statuses, re-orders, free goods, a failure half-way, order numbers from
// many workstations at once, and the print that follows.

#include "app/frmReportViewerModal.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/concurrent.h"
#include "common/reporttexts.h"
#include "common/orderentry.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/transaction.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"
#include "purchasing/pocolumns.h"
#include "purchasing/poprint.h"
#include "purchasing/purchaseorder.h"
#include "purchasing/purchaseorderentry.h"

#include <QApplication>
#include <QSet>
#include <QTimer>
#include <functional>
#include <limits>
#include <memory>

using namespace inv;
namespace line = purchasing::line;
namespace freegoods = purchasing::freegoods;

namespace {

// An entry over two grids of its own, as the screen lays them out.
struct Entry : testorder::OrderEntry {
    purchasing::SavedOrder saved;  // by saveWithoutPrint
    Entry(int record = 0, bool rePO = false) : OrderEntry(record, rePO)
    {
        po.header.supplierCode = "S1";
        po.header.orderDate = QDate(2026, 3, 2);
        po.header.locationId = "101";
        po.header.rivDate = QDate(2026, 3, 1);
        po.header.cancelDate = QDate(2026, 4, 30);
    }
    // A line at the end of the grid; `marker` "+" or `mark` "*" chooses it.
    int addLine(const QString &item, const QString &units, const QString &cost, const QString &marker = "+",
                const QString &mark = {})
    {
        int row = lines.Rows() - 1;
        if (!lines.TextMatrix(row, line::Code).isEmpty()) {
            lines.setRows(lines.Rows() + 1);
            ++row;
        }
        lines.setTextMatrix(row, line::Marker, marker);
        lines.setTextMatrix(row, line::Mark, mark);
        lines.setTextMatrix(row, line::Code, item);
        lines.setTextMatrix(row, line::Units, units);
        lines.setTextMatrix(row, line::Cost, cost);
        lines.setTextMatrix(row, line::Packing, "10");
        lines.setTextMatrix(row, line::Total, Format(Val(units) * Val(cost), "#########0.0000"));
        lines.setTextMatrix(row, line::NetTotal, Format(Val(units) * Val(cost), "#########0.0000"));
        return row;
    }
    void addFree(const QString &code, const QString &description, const QString &qty, const QString &total)
    {
        int row = free.Rows() - 1;
        if (!free.TextMatrix(row, freegoods::Code).isEmpty() || !free.TextMatrix(row, freegoods::Description).isEmpty()) {
            free.setRows(free.Rows() + 1);
            ++row;
        }
        free.setTextMatrix(row, freegoods::Code, code);
        free.setTextMatrix(row, freegoods::Description, description);
        free.setTextMatrix(row, freegoods::Quantity, qty);
        free.setTextMatrix(row, freegoods::TotalCost, total);
    }
};

void seedSite(Db &db, const QString &client = {})
{
    db.exec("DELETE FROM tbHospitalInfo");
    testdb::insertRow(db, "tbHospitalInfo", {{"Company", "GENERAL HOSPITAL"}, {"ClientName", client}});
    for (const QString &loc : {QString("101"), QString("102")})
        testdb::insertRow(db, "tbInvLocation", {{"LocationID", loc}, {"Location", "WARD " + loc}, {"POPrefix", "PW"}});
    testdb::insertRow(db, "tbInvUnitOfMeasure", {{"UnitOfMeasureID", 4}, {"UnitOfMeasure", "BOX"}});
    for (const QString &item : {QString("A1"), QString("B2"), QString("C3"), QString("F9")})
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", item}, {"ItemName", "NAME " + item}, {"ItemDesc", "DESC"}, {"GLCode", "GL" + item}});
}

bool open(Db &db, const QString &client = {})
{
    if (!signedin::signInTestUser(db))
        return false;
    seedSite(db, client);
    testdb::giveLocations(db, "U1", {"101", "102"});
    modInventory::ClientName = client;
    return true;
}

// Saves with the print question answered No; the refusal and the
// messages shown.
bool saveWithoutPrint(Entry &e, QStringList *messages = nullptr)
{
    testdb::MessageLog log(QMessageBox::No);
    QString refusal;
    e.saved = e.save(&refusal);
    if (messages)
        *messages = (refusal.isEmpty() ? QStringList{} : QStringList{refusal}) + log.texts();
    return e.saved.recordNumber != 0;
}

int count(Db &db, const QString &sql, const Args &args = {}) { return db.scalar(sql, args).toInt(); }

// badCellsRefused's stand-ins for the header's discount fields.
constexpr int HeaderDiscount = -1, FixedDiscount = -2;

// Records the report each modal viewer shows and closes it.
struct ViewerWatch {
    QStringList templates;
    QStringList marks;
    QList<bool> freeGoodsGiven;
    std::function<void()> whileShown;  // runs on each viewer before it closes
    QTimer timer;
    ViewerWatch()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *viewer = qobject_cast<frmReportViewerModal *>(QApplication::activeModalWidget());
            if (!viewer)
                return;
            const auto &report = modInventory::CurrentReport;
            templates << (report ? report->name() : QString());
            marks << (report ? report->parameterValue(3).toString() : QString());
            bool given = false;
            if (report)
                for (const auto &sub : report->subreports())
                    given = given || (sub->name().contains("POSubFree") && sub->hasParameterValue(0));
            freeGoodsGiven << given;
            if (whileShown)
                whileShown();
            viewer->close();
        });
        timer.start();
    }
};

}  // namespace

class TestPurchaseOrderSave : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        modInventory::isPORePrint = false;
        signedin::signOut();
    }

    // The header values worked out from the typed fields.
    void headerValueForms_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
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
        if (field == "discount") h.discountText = text;
        if (field == "fixed") h.fixedDiscountText = text;
        const purchasing::POHeaderForms f = purchasing::headerForms(h);
        const QHash<QString, double> got{{"discount", f.wholeDiscount}, {"fixed", f.fixedDiscount}};
        QCOMPARE(got.value(field), value);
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
            testdb::newEngineRow(engine, "new, numbered by the database") << "New" << 0 << false << "PW00001" << 6 << true;
            testdb::newEngineRow(engine, "new, typed number") << "T-100" << 0 << false << "T-100" << 6 << false;
            testdb::newEngineRow(engine, "edited") << "T-100" << 5 << false << "T-100" << 5 << false;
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
        QVERIFY(open(db));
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
        QVERIFY(open(db));
        Entry e;
        e.po.header.fixedDiscountText = "40.5";
        e.po.header.totalCost = 1234.5;
        e.po.header.termsId = 7;
        e.po.header.remarks = "rush's";
        const int first = e.addLine("B2", "3", "12.5", "+");
        e.addLine("C3", "1", "1", " ", " ");  // a proposal not chosen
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
            e.lines.setTextMatrix(row, line::RIVSequence, QString::number(row + 1));
            e.lines.setTextMatrix(row, line::Discount, "5");
            e.lines.setTextMatrix(row, line::AddDiscount, "7.25");
            e.lines.setTextMatrix(row, line::Free, "1");
            e.lines.setTextMatrix(row, line::VAT, "Y ");
        }
        e.lines.setTextMatrix(first, line::MinOrAvg, "*");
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
        const Rows lines = db.query("SELECT ItemID, SequenceNumber, AddDiscount, RIVRecordNumber, RIVSequenceNumber, OrigItemID "
                                    "FROM tbInvPODetails WHERE RecordNumber = ? ORDER BY SequenceNumber", {rec});
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].text("ItemID"), QString("B2"));
        QCOMPARE(lines[1].text("ItemID"), QString("A1"));
        QCOMPARE(lines[1].number("AddDiscount"), 7.25);
        QCOMPARE(lines[1].integer("RIVSequenceNumber"), second + 1);
        const Rows free = db.query("SELECT ItemID, Quantity, TotalCost, PONumber FROM tbInvPOFree WHERE PORecordNumber = ? ORDER BY FreeID", {rec});
        QCOMPARE(free.size(), 2);
        QCOMPARE(free[0].number("Quantity"), 0.0);
        QCOMPARE(free[0].number("TotalCost"), 0.0);
        QCOMPARE(free[1].number("TotalCost"), 7.5);
        QCOMPARE(free[0].text("PONumber"), number);

        Entry again(rec);
        QVERIFY(again.po.ListForOrders());
        QCOMPARE(again.lines.Rows(), 3);
        QCOMPARE(again.po.LoadedPONumber, number);
        const QList<int> saved{line::RIV, line::Code, line::AvgCons, line::MinStock, line::OnHand, line::Packing,
                               line::Cost, line::Discount, line::Free, line::DeliveryTime, line::StartDate,
                               line::EndDate, line::MinOrAvg, line::UOMID, line::RIVRecord, line::OrigItemID,
                               line::RIVSequence};
        const QList<int> from{first, second};
        for (int i = 0; i < 2; ++i) {
            const int row = i + 1;
            for (int col : saved)
                QVERIFY2(Val(again.lines.TextMatrix(row, col)) == Val(e.lines.TextMatrix(from[i], col)) &&
                             (IsNumeric(again.lines.TextMatrix(row, col)) || again.lines.TextMatrix(row, col) == e.lines.TextMatrix(from[i], col)),
                         qPrintable(QString("row %1 column %2: %3 / %4").arg(row).arg(col)
                                        .arg(again.lines.TextMatrix(row, col), e.lines.TextMatrix(from[i], col))));
            QCOMPARE(again.lines.TextMatrix(row, line::Units), Format(Val(e.lines.TextMatrix(from[i], line::Units)), "####0.00"));
            QCOMPARE(Val(again.lines.TextMatrix(row, line::NetTotal)), Val(e.lines.TextMatrix(from[i], line::NetTotal)));
            QCOMPARE(again.lines.TextMatrix(row, line::AddDiscount), QString("7.2500"));
            QCOMPARE(again.lines.TextMatrix(row, line::VAT), QString("Y"));
            QCOMPARE(again.lines.TextMatrix(row, line::Mark), QString("*"));
            QCOMPARE(again.lines.TextMatrix(row, line::New), QString("N"));
            QCOMPARE(again.lines.TextMatrix(row, line::UOM), QString("BOX"));
        }
        again.po.LoadFreeGoods();
        QCOMPARE(again.free.Rows(), 3);
        QCOMPARE(again.free.TextMatrix(2, freegoods::UnitCost), QString("3.7500"));
    }

    // Cells the save refuses, whoever filled them: the text names the line
    // and the column, and nothing is written (a packing of 2.5 would be 2.5
    // on SQLite and 3 on PostgreSQL).
    //
    // The header's discount fields are read the same way: "NaN", "1,234"
    // or "150.25 less" is no discount, never 0, 1 or 150.25.
    void badCellsRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("freeGoods");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "fraction of a packing") << false << line::Packing << "2.5"
                                                            << "Line 2: the packing must be a whole number.";
            testdb::newEngineRow(e, "packing 0") << false << line::Packing << "0" << "Line 2: the packing must be at least 1.";
            testdb::newEngineRow(e, "thousands") << false << line::Units << "1,234.5"
                                                << "Line 2: the number of units is not a number.";
            testdb::newEngineRow(e, "NaN") << false << line::Cost << "NaN" << "Line 2: the cost is not a number.";
            testdb::newEngineRow(e, "trailing text") << false << line::Discount << "12abc"
                                                    << "Line 2: the discount is not a number.";
            testdb::newEngineRow(e, "negative units") << false << line::Units << "-5"
                                                     << "Line 2: the number of units must be above 0.";
            // Neither is read as no period or no VAT.
            testdb::newEngineRow(e, "impossible start date") << false << line::StartDate << "02/30/2026"
                                                            << "Line 2: the start date is not a date.";
            testdb::newEngineRow(e, "VAT mark YY") << false << line::VAT << "YY" << "Line 2: the VAT must be \"Y\" or empty.";
            testdb::newEngineRow(e, "free goods, text") << true << freegoods::Quantity << "2x"
                                                       << "Line 1: the free goods quantity is not a number.";
            // A 32-bit field is never cut: 10000000000 would be stored as 1410065408.
            testdb::newEngineRow(e, "requisition beyond 32 bits")
                << false << line::RIVRecord << "10000000000"
                << "Line 2: the requisition must be from -2,147,483,648 to 2,147,483,647.";
            testdb::newEngineRow(e, "header discount NaN") << false << HeaderDiscount << "NaN"
                                                          << "The discount is not a number.";
            testdb::newEngineRow(e, "fixed discount thousands") << false << FixedDiscount << "1,234"
                                                               << "The fixed discount is not a number.";
            testdb::newEngineRow(e, "fixed discount trailing text") << false << FixedDiscount << "150.25 less"
                                                                   << "The fixed discount is not a number.";
        }
    }
    void badCellsRefused()
    {
        QFETCH(bool, freeGoods);
        QFETCH(int, column);
        QFETCH(QString, cell);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        QVERIFY(open(db));
        Entry e;
        e.addLine("A1", "2", "3");
        const int row = e.addLine("B2", "1", "4");
        e.addFree("F9", "NAME F9 DESC", "1", "2");
        if (column == HeaderDiscount)
            e.po.header.discountText = cell;
        else if (column == FixedDiscount)
            e.po.header.fixedDiscountText = cell;
        else if (freeGoods)
            e.free.setTextMatrix(1, column, cell);
        else
            e.lines.setTextMatrix(row, column, cell);
        QStringList messages;
        QVERIFY(!saveWithoutPrint(e, &messages));
        QCOMPARE(messages, QStringList{refusal});
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPOHeader"), 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPODetails"), 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPOFree"), 0);
    }

    // The order line's procedure by name reads its VAT mark strictly: "YY"
    // is refused and stores no line, "Y" and "N" store VAT and none.
    void lineProcedureReadsTheVatMark_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "YY") << "YY" << "Conversion failed when converting the value 'YY' to data type bit." << "";
            testdb::newEngineRow(e, "Y") << "Y" << "" << "Y";
            testdb::newEngineRow(e, "N") << "N" << "" << "";
        }
    }
    void lineProcedureReadsTheVatMark()
    {
        QFETCH(QString, mark);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        TESTDB_OPEN(db);
        QVERIFY(open(db));
        const QVariantList args{7, "PW-7", "A1", 2, 10, 1, 0, 0, 0, "01/01/2026", "02/28/2026", 3, 6, 0, "101", 0, "",
                                "", 0, "", 0, 6, mark};
        QString refused;
        try {
            runInTransaction(db, [&] { callProcedure(db, "sp_Inv_SavePODetails", args); });
        } catch (const AppError &e) {
            refused = e.description();
        }
        QCOMPARE(refused, refusal);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPODetails"), refusal.isEmpty() ? 1 : 0);
        if (refusal.isEmpty())
            QCOMPARE(db.scalar("SELECT COALESCE(WithVAT, '') FROM tbInvPODetails").toString(), stored);
    }

    // The save itself refuses a header figure no column holds, whoever
    // filled the record, with the figure's name.
    void headerFiguresRefusedBySave_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("refusal");
        const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "discount NaN") << "discount" << nan << "The discount is not a number.";
            testdb::newEngineRow(e, "fixed discount infinite") << "fixed" << inf << "The fixed discount is not a number.";
            testdb::newEngineRow(e, "total cost -infinity") << "total" << -inf << "The total cost is not a number.";
        }
    }
    void headerFiguresRefusedBySave()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        QVERIFY(open(db));
        purchasing::PurchaseOrder order;
        order.supplierCode = "S1";
        order.orderDate = QDate(2026, 3, 2);
        order.locationId = "101";
        order.enteredBy = "U1";
        order.lines.push_back({.itemId = "A1", .units = 2, .packing = 10, .cost = 3});
        purchasing::fillLineAmounts(order.lines.back());
        (field == "discount" ? order.discount : field == "fixed" ? order.fixedDiscount : order.totalCost) = value;
        try {
            runInTransaction(db, [&] { purchasing::savePurchaseOrder(db, order); });
            QFAIL("saved");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), refusal);
        }
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPOHeader"), 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPODetails"), 0);
    }

    // An edit save keeps each kept line's number and the status receiving
    // gave it; a dropped line goes, a new line takes the next number.
    void editSaveKeepsSequenceAndStatus_data() { testdb::addEngineRows(); }
    void editSaveKeepsSequenceAndStatus()
    {
        TESTDB_OPEN(db);
        QVERIFY(open(db));
        Entry e;
        e.addLine("A1", "1", "1");
        e.addLine("B2", "2", "2");
        e.addLine("C3", "3", "3");
        QVERIFY(saveWithoutPrint(e));
        const int rec = e.saved.recordNumber;
        db.exec("UPDATE tbInvPODetails SET OrderStatus = 'X' WHERE RecordNumber = ? AND ItemID = 'B2'", {rec});
        db.exec("UPDATE tbInvPODetails SET OrderStatus = 'B', BackOrder = 1 WHERE RecordNumber = ? AND ItemID = 'C3'", {rec});

        Entry edit(rec);
        edit.po.header.poNumber = e.saved.poNumber;
        QVERIFY(edit.po.ListForOrders());
        edit.lines.setTextMatrix(1, line::Mark, QString());  // A1 dropped
        edit.addLine("F9", "4", "4");
        QVERIFY(saveWithoutPrint(edit));
        const Rows lines = db.query("SELECT ItemID, SequenceNumber, OrderStatus, BackOrder FROM tbInvPODetails "
                                    "WHERE RecordNumber = ? ORDER BY SequenceNumber", {rec});
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].text("ItemID") + lines[0].text("SequenceNumber") + lines[0].text("OrderStatus"), QString("B22X"));
        QCOMPARE(lines[1].text("ItemID") + lines[1].text("SequenceNumber") + lines[1].text("OrderStatus"), QString("C33B"));
        QCOMPARE(lines[1].number("BackOrder"), 1.0);
        QCOMPARE(lines[2].text("ItemID") + lines[2].text("SequenceNumber") + lines[2].text("OrderStatus"), QString("F94U"));
    }

    // A re-order: a new header, nothing of the old order deleted, and the
    // back order handed over only on the old order's 'B' line of each item.
    void reOrderLinksOnlyTheBackOrder_data() { testdb::addEngineRows(); }
    void reOrderLinksOnlyTheBackOrder()
    {
        TESTDB_OPEN(db);
        QVERIFY(open(db));
        Entry old;
        old.addLine("A1", "5", "1");
        old.addLine("B2", "5", "1");
        old.addLine("C3", "5", "1");
        old.addFree("F9", "NAME F9 DESC", "1", "2");
        QVERIFY(saveWithoutPrint(old));
        const int oldRec = old.saved.recordNumber;
        db.exec("UPDATE tbInvPODetails SET OrderStatus = 'B', BackOrder = 2 WHERE RecordNumber = ? AND ItemID IN ('A1', 'B2')", {oldRec});
        Entry other;  // another order with a back order of A1
        other.addLine("A1", "5", "1");
        QVERIFY(saveWithoutPrint(other));
        db.exec("UPDATE tbInvPODetails SET OrderStatus = 'B' WHERE RecordNumber = ?", {other.saved.recordNumber});

        Entry re(oldRec, true);
        QVERIFY(re.po.ListForOrders());
        QCOMPARE(re.lines.Rows(), 3);  // the two back orders
        QCOMPARE(re.lines.TextMatrix(1, line::Units), QString("2.00"));
        re.lines.setTextMatrix(2, line::Mark, QString());  // B2 not re-ordered
        re.po.LoadFreeGoods();
        QVERIFY(saveWithoutPrint(re));
        const int newRec = re.saved.recordNumber;
        QVERIFY(newRec != oldRec);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPODetails WHERE RecordNumber = ?", {oldRec}), 3);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPODetails WHERE RePONumber = ?", {newRec}), 1);
        QCOMPARE(count(db, "SELECT RePONumber FROM tbInvPODetails WHERE RecordNumber = ? AND ItemID = 'A1'", {oldRec}), newRec);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPODetails WHERE RecordNumber = ? AND ItemID = 'A1'", {newRec}), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPOFree WHERE PORecordNumber = ?", {oldRec}), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPOFree WHERE PORecordNumber = ?", {newRec}), 1);
        QCOMPARE(count(db, "SELECT COALESCE(RePONumber, 0) FROM tbInvPODetails WHERE RecordNumber = ?", {other.saved.recordNumber}), 0);
    }

    // A line the database refuses on the third row: nothing of the order
    // remains, no number is used up, the database's text is shown, false.
    void failureOnTheThirdLineKeepsNothing_data()
    {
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
        QVERIFY(open(db, client));
        testdb::insertRow(db, "ponumnew", {{"POYear", 2026}, {"PONumber", 41}});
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
        QVERIFY(!saveWithoutPrint(e, &shown));
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("third line refused"), qPrintable(shown.first()));
        for (const char *table : {"tbInvPOHeader", "tbInvPODetails", "tbInvPOFree"})
            QCOMPARE(count(db, QString("SELECT COUNT(*) FROM %1").arg(table)), 0);
        QCOMPARE(count(db, "SELECT PONumber FROM ponumnew"), 41);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvDocCounter WHERE DocKind = 'PO'"), 0);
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
            testdb::newEngineRow(engine, "KRTA") << "KRTA" << true << QStringList{"2026-00042", "2026-00043"};
            testdb::newEngineRow(engine, "KRTA without ponumnew") << "KRTA" << false << QStringList{"PW00001", "PW00002"};
            testdb::newEngineRow(engine, "elsewhere, one prefix") << "" << true << QStringList{"PW00001", "PW00002"};
        }
    }
    void orderNumbers()
    {
        QFETCH(QString, client);
        QFETCH(bool, krtaRow);
        QFETCH(QStringList, numbers);
        TESTDB_OPEN(db);
        QVERIFY(open(db, client));
        if (krtaRow)
            testdb::insertRow(db, "ponumnew", {{"POYear", 2026}, {"PONumber", 41}});
        QStringList got;
        for (const QString &location : {QString("101"), QString("102")}) {
            Entry e;
            e.po.header.locationId = location;
            e.addLine("A1", "1", "1");
            QVERIFY(saveWithoutPrint(e));
            got << e.saved.poNumber;
        }
        QCOMPARE(got, numbers);
        Entry typed;
        typed.po.header.poNumber = numbers.first();
        typed.addLine("A1", "1", "1");
        QStringList shown;
        QVERIFY(!saveWithoutPrint(typed, &shown));
        QVERIFY2(shown.value(0).contains("already in use"), qPrintable(shown.value(0)));
    }

    // Eight workstations saving 50 new orders each at once: distinct record
    // and order numbers, none lost.
    void manyWorkstationsAtOnce_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("client");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "KRTA") << "KRTA";
            testdb::newEngineRow(engine, "elsewhere") << "";
        }
    }
    void manyWorkstationsAtOnce()
    {
        QFETCH(QString, client);
        TESTDB_OPEN(db);
        QVERIFY(open(db, client));
        testdb::insertRow(db, "ponumnew", {{"POYear", 2026}, {"PONumber", 0}});
        const ConnectionSpec spec = db.spec();
        const QStringList errors = testconcurrent::runAtOnce(8, [&](int n) {
            Db mine = Db::open(spec);
            for (int i = 0; i < 50; ++i)
                runInTransaction(mine, [&] {
                    const Rows out = callProcedure(mine, "sp_Inv_SavePOHeader",
                                                   {QVariant(), "New", "S1", QDate(2026, 3, 2), n % 2 ? "101" : "102", "", "",
                                                    QDate(2026, 3, 2), 1.0, "", 0, QDate(2026, 4, 2), "", 0, 0, 0, 0, 0, 0, 0, "", "U1"});
                    callProcedure(mine, "sp_Inv_SavePODetails",
                                  {out.first().integer("@intRecordNumber"), out.first().text("@tempPONumber"), "A1", 1, 1, 0, 0,
                                   0, 0, "", "", 1, 1, 0, "101", 0, "", "", 0, "", 0, 1, ""});
                });
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM tbInvPOHeader"), 400);
        QCOMPARE(count(db, "SELECT COUNT(DISTINCT PONumber) FROM tbInvPOHeader"), 400);
        QCOMPARE(count(db, "SELECT COUNT(DISTINCT RecordNumber) FROM tbInvPODetails"), 400);
        if (client == "KRTA")
            QCOMPARE(count(db, "SELECT PONumber FROM ponumnew"), 400);
    }

    // The print after the save: the template by VAT and short form, the
    // free goods below a long order, "REPRINTED" from the second print
    // when reprints are marked, nothing written when they are not.
    void printTemplates_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("isShort");
        QTest::addColumn<int>("vat");
        QTest::addColumn<QString>("name");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "long") << false << 0 << "PO";
            testdb::newEngineRow(engine, "long, VAT") << false << 1 << "PO_Vat";
            testdb::newEngineRow(engine, "short") << true << 0 << "PO_Short";
            testdb::newEngineRow(engine, "short, VAT") << true << 1 << "Po_Short_VAT";
        }
    }
    void printTemplates()
    {
        QFETCH(bool, isShort);
        QFETCH(int, vat);
        QFETCH(QString, name);
        TESTDB_OPEN(db);
        QVERIFY(open(db));
        modInventory::isPORePrint = true;
        Entry e;
        e.po.header.vat = vat;
        e.po.header.printShort = isShort;
        e.addLine("A1", "1", "1");
        e.addFree("F9", "NAME F9 DESC", "1", "1");
        ViewerWatch watch;
        {
            testdb::MessageLog yes(QMessageBox::Yes);
            e.saved = e.save();
            QVERIFY(e.saved.recordNumber != 0);
            QCOMPARE(yes.texts(), QStringList{"Do you want to print Purchase Order?"});
        }
        purchasing::PrintPurchaseOrder(e.saved.recordNumber, isShort, true);
        QCOMPARE(watch.templates.size(), 2);
        QVERIFY2(watch.templates.first().startsWith(name + ".rpt", Qt::CaseInsensitive), qPrintable(watch.templates.first()));
        QCOMPARE(watch.marks, (QStringList{"", "REPRINTED"}));
        QCOMPARE(watch.freeGoodsGiven.first(), !isShort);
        QCOMPARE(count(db, "SELECT isPrinted FROM tbInvPOHeader"), 1);
    }

    // Each printed line names its item once: the description follows the
    // name unless the name already holds it; the free goods alike.
    void printedItemNames_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("isShort");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "long") << false;
            testdb::newEngineRow(engine, "short") << true;
        }
    }
    void printedItemNames()
    {
        QFETCH(bool, isShort);
        TESTDB_OPEN(db);
        QVERIFY(open(db));
        db.exec("UPDATE tbInvMaster SET ItemName = 'AMOXICILLIN 500MG CAPSULE', ItemDesc = 'AMOXICILLIN 500MG' WHERE ItemID = 'B2'");
        db.exec("UPDATE tbInvMaster SET ItemName = 'GAUZE PAD', ItemDesc = '' WHERE ItemID = 'C3'");
        Entry e;
        e.addLine("A1", "1", "1");
        e.addLine("B2", "1", "1");
        e.addLine("C3", "1", "1");
        e.addFree("B2", "AMOXICILLIN 500MG CAPSULE", "1", "1");
        QVERIFY(saveWithoutPrint(e));
        // The texts of the order the viewer shows, read while it is open.
        QStringList texts;
        ViewerWatch watch;
        watch.whileShown = [&] { texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db)); };
        purchasing::PrintPurchaseOrder(e.saved.recordNumber, isShort, true);
        QVERIFY(!texts.isEmpty());
        const QString all = texts.join('|');
        QVERIFY2(texts.contains("NAME A1 DESC"), qPrintable(all));
        QVERIFY2(texts.contains("GAUZE PAD"), qPrintable(all));
        QCOMPARE(texts.count("AMOXICILLIN 500MG CAPSULE"), isShort ? 1 : 2);  // the line, and the free good on a long order
        QVERIFY2(!all.contains("CAPSULE AMOXICILLIN"), qPrintable(all));
    }

    void printWithoutReprintsOrOnNo_data() { testdb::addEngineRows(); }
    void printWithoutReprintsOrOnNo()
    {
        TESTDB_OPEN(db);
        QVERIFY(open(db));
        Entry e;
        e.addLine("A1", "1", "1");
        ViewerWatch watch;
        QVERIFY(saveWithoutPrint(e));
        QVERIFY(watch.templates.isEmpty());
        modInventory::isPORePrint = false;
        purchasing::PrintPurchaseOrder(e.saved.recordNumber, false, true);
        purchasing::PrintPurchaseOrder(e.saved.recordNumber, false, true);
        QCOMPARE(watch.marks, (QStringList{"", ""}));
        QCOMPARE(count(db, "SELECT isPrinted FROM tbInvPOHeader"), 0);
    }
};

INV_TEST_MAIN(TestPurchaseOrderSave)
#include "tst_purchaseordersave.moc"
