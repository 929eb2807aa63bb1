// A purchase order built as a record, saved, opened from the order list as
// a clerk opens it (its row and Enter), read back from the entry's screen,
// and saved again from it unchanged: every figure with its decimals, the
// dates, the marks and the odd texts (an apostrophe, letters beyond ASCII)
// come back as they went in, on both engines.

#include "app/documentlist.h"
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/modal.h"
#include "common/purchasinguser.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/transaction.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "purchasing/frmPODetails.h"
#include "purchasing/purchaseorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace inv;
using modInventory::Conn;
using purchasing::OrderLine;
using purchasing::PurchaseOrder;

namespace {

PurchaseOrder sampleOrder()
{
    PurchaseOrder o;
    o.supplierCode = "S1";
    o.locationId = "10";
    o.orderDate = QDate::currentDate().addDays(-3);
    o.requisitioner = "U1";
    o.rivNumber = "RIV-9";
    o.rivDate = QDate::currentDate().addDays(-5);
    o.cancelDate = QDate(2027, 1, 31);
    o.remarks = "O'BRIEN ÑIÑO";
    o.footer = "Señor's ward, 2nd floor\nno deliveries on Sunday";
    o.termsId = 7;
    o.currencyId = 3;
    o.procurementId = 12;
    o.vat = true;
    o.accredited = true;
    o.delivered = true;
    o.invoiceNumber = "SI-77";
    o.fixedDiscount = 2.5;
    o.enteredBy = "U1";
    OrderLine a{.itemId = "10001", .units = 2.5, .packing = 10, .cost = 12.3456, .discount = 5, .addDiscount = 1.25,
                .free = 1, .withVat = true, .avgCons = 6.5, .minStock = 2, .onHand = 11, .deliveryTime = 1.5,
                .startDate = QDate(2026, 1, 1), .endDate = QDate(2026, 6, 30), .fromMinimum = true, .uomId = 1,
                .rivNumber = "RIV-9", .rivRecord = 31, .rivSequence = 2, .origItemId = "10002"};
    OrderLine b{.itemId = "10003", .units = 4, .packing = 20, .cost = 30.0001, .addDiscount = 1.25, .uomId = 1};
    for (OrderLine *l : {&a, &b}) {
        purchasing::fillLineAmounts(*l);
        o.totalCost += l->total;
        o.lines.push_back(*l);
    }
    o.freeGoods.push_back({"10002", {}, 2, 40.5});
    return o;
}

// The stored fields of two lines, one by one.
void compareLines(const OrderLine &got, const OrderLine &want)
{
    QCOMPARE(got.itemId, want.itemId);
    QCOMPARE(got.units, want.units);
    QCOMPARE(got.packing, want.packing);
    QCOMPARE(got.cost, want.cost);
    QCOMPARE(got.total, want.total);
    QCOMPARE(got.discount, want.discount);
    QCOMPARE(got.addDiscount, want.addDiscount);
    QCOMPARE(got.net, want.net);
    QCOMPARE(got.free, want.free);
    QCOMPARE(got.withVat, want.withVat);
    QCOMPARE(got.avgCons, want.avgCons);
    QCOMPARE(got.minStock, want.minStock);
    QCOMPARE(got.onHand, want.onHand);
    QCOMPARE(got.deliveryTime, want.deliveryTime);
    QCOMPARE(got.startDate, want.startDate);
    QCOMPARE(got.endDate, want.endDate);
    QCOMPARE(got.fromMinimum, want.fromMinimum);
    QCOMPARE(got.uomId, want.uomId);
    QCOMPARE(got.rivNumber, want.rivNumber);
    QCOMPARE(got.rivRecord, want.rivRecord);
    QCOMPARE(got.rivSequence, want.rivSequence);
    QCOMPARE(got.origItemId, want.origItemId);
}

// The stored header against the record.
void compareHeader(int record, const PurchaseOrder &want)
{
    const Row h = Conn().queryRow("SELECT * FROM tbInvPOHeader WHERE RecordNumber = ?", {record});
    QCOMPARE(h.text("SupplierID"), want.supplierCode);
    QCOMPARE(h.text("LocationID"), want.locationId);
    QCOMPARE(h.date("OrderDate"), want.orderDate);
    QCOMPARE(h.text("Requisitioner"), want.requisitioner);
    QCOMPARE(h.text("RIVNumber"), want.rivNumber);
    QCOMPARE(h.date("RIVDate"), want.rivDate);
    QCOMPARE(h.date("CancelDate"), want.cancelDate);
    QCOMPARE(h.number("TotalCost"), want.totalCost);
    QCOMPARE(h.text("Remarks"), QString("O`BRIEN ÑIÑO"));  // the apostrophe is kept as a backtick
    QCOMPARE(h.text("Footer"), want.footer);
    QCOMPARE(h.integer("TermsID"), want.termsId);
    QCOMPARE(h.integer("CurrencyID"), want.currencyId);
    QCOMPARE(h.integer("ProcurementID"), want.procurementId);
    QCOMPARE(h.flag("isVAT"), want.vat);
    QCOMPARE(h.flag("isAccredited"), want.accredited);
    QCOMPARE(h.flag("isDelivered"), want.delivered);
    QCOMPARE(h.flag("isEP"), want.emergency);
    QCOMPARE(h.text("InvoiceNumber"), want.invoiceNumber);
    QCOMPARE(h.number("FixedDiscount"), want.fixedDiscount);
}

}  // namespace

class TestOrderRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { purchasinguser::reset(); }

    void savedOpenedAndSavedAgain_data() { testdb::addEngineRows(); }
    void savedOpenedAndSavedAgain()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        testdb::insertRow(db, "tbInvTerms", {{"TermsID", 7}, {"Terms", "NET 30"}, {"Status", "A"}});
        // The order's currency and procurement stand between others in their
        // lists: the load chooses them by the ids saved, not by place.
        testdb::insertRow(db, "tbInvCurrency", {{"CurrencyID", 2}, {"Currency", "EURO"}, {"ValueInPeso", 61}});
        testdb::insertRow(db, "tbInvCurrency", {{"CurrencyID", 3}, {"Currency", "US DOLLAR"}, {"ValueInPeso", 56}});
        testdb::insertRow(db, "tbInvCurrency", {{"CurrencyID", 4}, {"Currency", "YEN"}, {"ValueInPeso", 0.4}});
        testdb::insertRow(db, "tbInvProcurement", {{"ProcurementID", 5}, {"Procurement", "AUCTION"}});
        testdb::insertRow(db, "tbInvProcurement", {{"ProcurementID", 12}, {"Procurement", "BIDDING"}});
        testdb::insertRow(db, "tbInvProcurement", {{"ProcurementID", 20}, {"Procurement", "SHOPPING"}});
        PurchaseOrder order = sampleOrder();
        runInTransaction(Conn(), [&] { purchasing::savePurchaseOrder(Conn(), order); });
        const int record = order.saved.recordNumber;
        QVERIFY(record > 0);
        QVERIFY(!order.saved.poNumber.isEmpty() && order.saved.poNumber != "New");  // numbered by the save

        purchasinguser::Answers answers({{"Are you sure the entries are correct?", QMessageBox::Yes},
                                         {"Do you want to print Purchase Order?", QMessageBox::No}});
        const auto main = purchasinguser::mainWindow("mnuPO");
        auto *list = static_cast<DocumentList *>(inv::form(QStringLiteral("frmPOHeader")));
        QTRY_VERIFY(list->grid()->isEnabled());
        int row = 0;
        for (int r = 1; r < list->grid()->rows(); ++r)
            if (list->grid()->text(r, 1).toInt() == record)
                row = r;
        QVERIFY(row);
        list->grid()->setCurrentCell(row, 2);
        auto *e = static_cast<frmPODetails *>(inv::form(QStringLiteral("frmPODetails")));
        bool seen = false;
        {
            const auto edited = testmodal::whenShown(e, [&] {
                // The screen shows the record: each line read back from its row.
                QCOMPARE(e->txtPONumber->text(), order.saved.poNumber);
                QCOMPARE(e->txtRemarks->text(), QString("O`BRIEN ÑIÑO"));
                QCOMPARE(e->txtFooter->toPlainText(), order.footer);
                QVERIFY(e->chkAccredited->isChecked());
                QVERIFY(e->chkDelivered->isChecked());
                QVERIFY(e->cmbProcurement->currentText().startsWith("BIDDING"));
                QVERIFY(e->cboCurrency->currentText().startsWith("US DOLLAR"));
                QCOMPARE(e->grid()->Rows(), 3);
                for (int i = 0; i < 2; ++i) {
                    const OrderLine shown = e->po.readLine(i + 1);
                    compareLines(shown, order.lines[i]);
                    QCOMPARE(shown.sequence, i + 1);
                }
                const purchasing::FreeGood free = e->po.readFree(1);
                QCOMPARE(free.itemId, QString("10002"));
                QCOMPARE(free.quantity, 2.0);
                QCOMPARE(free.totalCost, 40.5);
                seen = true;
                QTest::keyClick(e, Qt::Key_S, Qt::AltModifier);
            });
            list->grid()->setFocus();
            QTest::keyClick(list->grid(), Qt::Key_Return);
        }
        QVERIFY(seen);
        QVERIFY(!e->isVisible());
        QCOMPARE(answers.texts, (QStringList{"Are you sure the entries are correct?", "Do you want to print Purchase Order?"}));

        // Saved again from the screen: the same order, field by field.
        compareHeader(record, order);
        QString number;
        const QVector<OrderLine> lines = purchasing::loadOrderLines(Conn(), record, false, &number);
        QCOMPARE(number, order.saved.poNumber);
        QCOMPARE(lines.size(), 2);
        for (int i = 0; i < 2; ++i)
            compareLines(lines[i], order.lines[i]);
        const QVector<purchasing::FreeGood> free = purchasing::loadFreeGoods(Conn(), record);
        QCOMPARE(free.size(), 1);
        QCOMPARE(free[0].quantity, 2.0);
        QCOMPARE(free[0].totalCost, 40.5);
    }

    // The record's figures the save refuses, named by the line's place in
    // the order; nothing is written.
    void figuresRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "packing a fraction") << "packing" << 2.5 << "Line 2: the packing must be a whole number.";
            testdb::newEngineRow(e, "packing 0") << "packing" << 0.0 << "Line 2: the packing must be at least 1.";
            testdb::newEngineRow(e, "units 0") << "units" << 0.0 << "Line 2: the number of units must be above 0.";
            testdb::newEngineRow(e, "cost NaN") << "cost" << qQNaN() << "Line 2: the cost is not a number.";
            testdb::newEngineRow(e, "cost infinite") << "cost" << qInf() << "Line 2: the cost is not a number.";
            testdb::newEngineRow(e, "free goods below 0") << "free" << -1.0 << "Line 1: the free goods quantity must not be below 0.";
        }
    }
    void figuresRefused()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        const int orders = Conn().scalar("SELECT COUNT(*) FROM tbInvPOHeader").toInt();
        PurchaseOrder order = sampleOrder();
        if (field == "packing") order.lines[1].packing = value;
        if (field == "units") order.lines[1].units = value;
        if (field == "cost") order.lines[1].cost = value;
        if (field == "free") order.freeGoods[0].quantity = value;
        try {
            runInTransaction(Conn(), [&] { purchasing::savePurchaseOrder(Conn(), order); });
            QFAIL("saved");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), refusal);
        }
        QCOMPARE(Conn().scalar("SELECT COUNT(*) FROM tbInvPOHeader").toInt(), orders);
        QCOMPARE(order.saved.recordNumber, 0);
    }

    // The line amounts: total = units x cost, net less the discount per cent
    // and the fixed share, each to four decimals.
    void lineAmounts_data()
    {
        QTest::addColumn<double>("units");
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("share");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("net");
        QTest::newRow("plain") << 3.0 << 12.5 << 0.0 << 0.0 << 37.5 << 37.5;
        QTest::newRow("per cent and share") << 2.5 << 12.3456 << 5.0 << 1.25 << 30.864 << 28.0708;
        QTest::newRow("rounded to 4") << 3.0 << 0.33336 << 10.0 << 0.0 << 1.0001 << 0.9001;
        QTest::newRow("share above total") << 1.0 << 1.0 << 0.0 << 2.0 << 1.0 << -1.0;
    }
    void lineAmounts()
    {
        QFETCH(double, units);
        QFETCH(double, cost);
        QFETCH(double, discount);
        QFETCH(double, share);
        QFETCH(double, total);
        QFETCH(double, net);
        const purchasing::LineAmounts a = purchasing::lineAmounts(units, cost, discount, share);
        QCOMPARE(a.total, total);
        QCOMPARE(a.net, net);
    }
};

INV_TEST_MAIN(TestOrderRoundTrip)
#include "tst_orderroundtrip.moc"
