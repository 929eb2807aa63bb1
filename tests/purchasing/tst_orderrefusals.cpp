// The purchase-order save refuses a cell of the entry's grids or a header
// discount it cannot read, and writes nothing.

#include "common/ordersave.h"
#include "common/ordersite.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "purchasing/pocolumns.h"

using namespace inv;
namespace line = purchasing::line;
namespace freegoods = purchasing::freegoods;
using ordersave::Entry;
using ordersave::saveWithoutPrint;
using ordersite::count;

namespace {
// badCellsRefused's stand-ins for the header's discount fields.
constexpr int HeaderDiscount = -1, FixedDiscount = -2;
}  // namespace

class TestOrderRefusals : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ordersite::close(); }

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
        QVERIFY(ordersite::open(db));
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
};

INV_TEST_MAIN(TestOrderRefusals)
#include "tst_orderrefusals.moc"
