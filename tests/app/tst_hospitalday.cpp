// A hospital's day on both engines, in one run, through the screens as the
// pharmacist uses them: signed in through the sign-in window, the for-order
// chart into a requisition, the order from its lines and a typed one with a
// free good, two deliveries against the order (a back order, lots and
// expiries, an ADS line), the balances on the product screen and the stock
// card, a correction and a return; every list relisted after each step.

#include "app/documentlist.h"
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/hospitalday.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <QSettings>
#include <QTemporaryDir>

using namespace hospitalday;

namespace {

const QString Riv52 = requisitionNumber(52);


// Each item's OnHand and ADSStock at the location: item|on hand|ADS.
QStringList balances(inv::Db &db, const QString &location)
{
    QStringList out;
    for (const inv::Row &r : db.query("SELECT ItemID, OnHand, ADSStock FROM tbInvent WHERE LocationID = ? ORDER BY ItemID",
                                      {location}))
        out << QStringLiteral("%1|%2|%3").arg(r.text("ItemID")).arg(r.number("OnHand")).arg(r.number("ADSStock"));
    return out;
}

// What the stock card gives for each item kept at the location, as
// balances() writes it: on hand from the latest count on, ADS lines apart.
QStringList cardSums(inv::Db &db, const QString &location)
{
    QMap<QString, std::pair<double, double>> sums;
    for (const inv::Row &r : db.query("SELECT ItemID FROM tbInvent WHERE LocationID = ?", {location}))
        sums[r.text("ItemID")] = {0, 0};
    const inv::Rows lines = db.query(
        "SELECT c.ItemID, c.SummaryCode, c.Quantity, COALESCE((SELECT MAX(d.isADS) FROM tbInvRRDetails d "
        "WHERE d.RecordNumber = c.RRecordNumber AND d.ItemID = c.ItemID), 0) AS ADS FROM tbInvStockCard c "
        "WHERE c.LocationID = ? ORDER BY c.TransDate, c.StockCardID",
        {location});
    for (const inv::Row &r : lines) {
        auto &[onHand, ads] = sums[r.text("ItemID")];
        const QString code = r.text("SummaryCode");
        const double q = r.number("Quantity");
        if (code == "AD")
            onHand = q;
        else
            (r.integer("ADS") ? ads : onHand) += code == "PU" ? q : -q;
    }
    QStringList out;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        out << QStringLiteral("%1|%2|%3").arg(it.key()).arg(it->first).arg(it->second);
    return out;
}

// The order's lines: item|packs|status, in line order.
QStringList orderLines(inv::Db &db, const QString &number)
{
    QStringList out;
    for (const inv::Row &r : db.query("SELECT ItemID, Quantity, OrderStatus FROM tbInvPODetails WHERE PONumber = ? "
                                      "ORDER BY SequenceNumber",
                                      {number}))
        out << QStringLiteral("%1|%2|%3").arg(r.text("ItemID")).arg(r.number("Quantity")).arg(r.text("OrderStatus"));
    return out;
}

}  // namespace

class TestHospitalDay : public QObject {
    Q_OBJECT

    QTemporaryDir settings;

private slots:
    // The workstation's settings: the pharmacy is its default location.
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        QSettings().setValue(QStringLiteral("Settings/DefaultLocation"), Pharmacy);
    }

    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmInvMain *>(w))
                w->close();
        signedin::signOut();
    }

    void aDay_data() { testdb::addEngineRows(); }
    void aDay()
    {
        TESTDB_OPEN(db);
        seed(db);
        Answers answers;
        Day day{db, nullptr, {}};

        // 1. Signed in through the sign-in window: the pharmacist at the pharmacy.
        QVERIFY(day.signIn());
        QCOMPARE(modInventory::CurrentUser->EmployeeCode, User);
        QCOMPARE(modInventory::DefaultLocation, Pharmacy);

        // Before the day's work the pharmacist looks at the gauze on the
        // product screen, and leaves it there in the middle of an edit.
        QWidget *products = day.openProducts();
        QVERIFY(products);
        QCOMPARE(child<QComboBox>(products, "cboLocation")->currentText(), QStringLiteral("PHARMACY"));
        QVERIFY(Day::editProduct(products, "01003"));
        QCOMPARE(child<QLineEdit>(products, "txtOnHand")->text(), QStringLiteral("0"));

        // 2. The requisition list: the user's own requisitions only.
        DocumentList *requisitions = day.openList("mnuPr", "frmRIVHeader");
        QVERIFY(requisitions);
        const QList<int> requisitionColumns{3, 2, 5, 7, 11};  // number, department, order, total, status
        QCOMPARE(Day::rows(requisitions, requisitionColumns), QStringList{requisitionNumber(50) + "|WARD||360.00|A"});

        // First left mid-work: a chart line taken, then Escape.
        const RequisitionSeen left = day.requisition(requisitions, {"01001"}, {});
        QCOMPARE(left.numberOnOpen, QStringLiteral("NEW"));
        QCOMPARE(left.linesOnOpen, 0);
        const QStringList chart{"01001|AMOXICILLIN|8", "01007|BETADINE|2", "01003|GAUZE PAD|4", "01002|PARACETAMOL|5",
                                "01004|SYRINGE|2"};
        QCOMPARE(left.chart, chart);
        QCOMPARE(left.lines, QStringList{"01001|AMOXICILLIN|10|8|120|960"});
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRIVHeader").toInt(), 2);
        QCOMPARE(Day::rows(requisitions, requisitionColumns), QStringList{requisitionNumber(50) + "|WARD||360.00|A"});

        // Then opened clean: the chart's four lines ordered, printed and saved.
        const RequisitionSeen made = day.requisition(requisitions, {"01001", "01002", "01003", "01004"}, "WARD STOCK FOR MARCH");
        QCOMPARE(made.numberOnOpen, QStringLiteral("NEW"));
        QCOMPARE(made.linesOnOpen, 0);
        QCOMPARE(made.totalOnOpen, QStringLiteral("0.00"));
        QCOMPARE(made.chart, chart);
        QCOMPARE(made.tickedOnOpen, QStringList{});
        QCOMPARE(made.lines, (QStringList{"01001|AMOXICILLIN|10|8|120|960", "01003|GAUZE PAD|12|4|30|120",
                                          "01002|PARACETAMOL|100|5|50|250", "01004|SYRINGE|100|2|350|700"}));
        QCOMPARE(made.total, QStringLiteral("2,030.00"));
        QCOMPARE(made.printout.caption, QStringLiteral("Request Invoice Voucher"));
        QVERIFY(made.printout.pages > 0);
        for (const QString &text : {Riv52, QStringLiteral("AMOXICILLIN"), QStringLiteral("SYRINGE"), QStringLiteral("GENERAL HOSPITAL")})
            QVERIFY2(made.printout.texts.join(' ').contains(text), qPrintable(text));
        QCOMPARE(Day::rows(requisitions, requisitionColumns),
                 (QStringList{Riv52 + "|PHARMACY||2030.00|A", requisitionNumber(50) + "|WARD||360.00|A"}));
        QCOMPARE(answers.take(), QStringList{});

        // 3. The order list: the open orders at the user's locations.
        DocumentList *orders = day.openList("mnuPO", "frmPOHeader");
        QVERIFY(orders);
        const QList<int> orderColumns{4, 2, 3, 6, 8, 10};  // number, department, supplier, total, RIV, status
        QCOMPARE(Day::rows(orders, orderColumns), QStringList{"PO-W-0001|WARD|ALPHA MEDICAL SUPPLY|0.00||U"});

        // First left mid-work: the requisition's lines taken, then Escape.
        const OrderSeen draft = day.order(orders, Riv52, std::nullopt);
        QCOMPARE(draft.numberOnOpen, QStringLiteral("New"));
        QVERIFY(draft.manualOnOpen);
        QCOMPARE(draft.supplierName, QStringLiteral("ALPHA MEDICAL SUPPLY"));
        QCOMPARE(draft.requisitionsOffered, (QStringList{requisitionNumber(51), Riv52}));
        QCOMPARE(draft.offered, (QStringList{"01001|8|120", "01003|4|30", "01002|5|50"}));
        const QStringList fromRequisition{"01001|" + Riv52 + "|10|8|120|960|960", "01003|" + Riv52 + "|12|4|30|120|120",
                                          "01002|" + Riv52 + "|100|5|50|250|250"};
        QCOMPARE(draft.lines, fromRequisition);
        QCOMPARE(draft.riv, Riv52);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvPOHeader").toInt(), 2);

        // Then opened clean: the same lines, a line typed by its code, a free good; saved and printed.
        const OrderSeen ordered = day.order(orders, Riv52, Day::Typed{"01005", "3", "01006", "2", "80"});
        QCOMPARE(ordered.numberOnOpen, QStringLiteral("New"));
        QCOMPARE(ordered.linesOnOpen, 0);
        QVERIFY(ordered.manualOnOpen);
        QCOMPARE(ordered.lines, fromRequisition + QStringList{"01005||10|3|15|45|45"});
        QCOMPARE(ordered.gross, QStringLiteral("Total: 1,375.0000"));
        QCOMPARE(ordered.freeGoods, QStringList{"01006|VITAMIN C 500MG TAB|2|80|160"});
        QCOMPARE(ordered.freeTotal, QStringLiteral("Total: 160.0000"));
        QCOMPARE(answers.take(), (QStringList{"Are you sure the entries are correct?", "Do you want to print Purchase Order?"}));
        const QString po = db.scalar("SELECT PONumber FROM tbInvPOHeader WHERE RecordNumber = 3").toString();
        QVERIFY(!po.isEmpty());
        for (const QString &text : {po, QStringLiteral("AMOXICILLIN"), QStringLiteral("COTTON ROLL"), QStringLiteral("VITAMIN C")})
            QVERIFY2(ordered.printout.texts.join(' ').contains(text), qPrintable(text));
        QCOMPARE(Day::rows(orders, orderColumns),
                 (QStringList{po + "|PHARMACY|ALPHA MEDICAL SUPPLY|1375.00|" + Riv52 + "|U",
                              "PO-W-0001|WARD|ALPHA MEDICAL SUPPLY|0.00||U"}));
        QCOMPARE(db.query("SELECT ItemID, Quantity, ListCost, OrderStatus FROM tbInvPODetails WHERE RecordNumber = 3 "
                          "ORDER BY SequenceNumber").size(), 4);
        QCOMPARE(db.scalar("SELECT Quantity FROM tbInvPOFree WHERE PORecordNumber = 3 AND ItemID = '01006'").toDouble(), 2.0);
        // The requisition now has its order.
        day.openList("mnuPr", "frmRIVHeader");
        QCOMPARE(Day::rows(requisitions, requisitionColumns),
                 (QStringList{Riv52 + "|PHARMACY|" + po + "|2030.00|B", requisitionNumber(50) + "|WARD||360.00|A"}));

        // 4. Receiving: the pending receipts at the user's locations.
        DocumentList *receipts = day.openList("mnuPurchase", "frmRRHeader", "PU");
        QVERIFY(receipts);
        const QList<int> receiptColumns{3, 1, 5, 7};  // invoice, location, total, order
        QCOMPARE(Day::rows(receipts, receiptColumns, {5}), QStringList{"SI-W-77|WARD|240|"});

        // First left mid-work: confirmed, the supplier looked up, then Escape.
        const ReceiptSeen leftReceipt = day.receive(receipts, {}, {}, {}, false);
        QVERIFY(leftReceipt.openedClean);
        QCOMPARE(leftReceipt.supplierName, QStringLiteral("ALPHA MEDICAL SUPPLY"));
        answers.take();
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRHeader").toInt(), 2);

        // The first delivery: part of the amoxicillin, the rest whole, the gauze as ADS stock.
        const QDate amxExpiry(2028, 6, 30);
        const ReceiptSeen first = day.receive(receipts, "SI-1001", po,
                                              {{"01001", "5", "AMX-1", amxExpiry, false},
                                               {"01003", "4", "GZ-2", QDate(2030, 12, 31), true},
                                               {"01002", "5", "PCM-7", QDate(2029, 1, 31), false},
                                               {"01005", "3", "CR-1", QDate(2031, 3, 31), false}});
        QVERIFY(first.openedClean);
        QCOMPARE(first.ordersOffered, QStringList{po});  // not the ward's, nor the one complete
        QCOMPARE(first.invoiceAfterOrder, QStringLiteral("SI-1001"));
        QCOMPARE(first.orderNumber, po);
        QCOMPARE(first.ordered, (QStringList{"01001|8|120", "01003|4|30", "01002|5|50", "01005|3|15"}));
        QCOMPARE(first.lines, (QStringList{"01001|5|120|600|12|AMX-1|06/30/2028|3|N", "01003|4|30|120|2.5|GZ-2|12/31/2030|0|Y",
                                           "01002|5|50|250|0.5|PCM-7|01/31/2029|0|N", "01005|3|15|45|1.5|CR-1|03/31/2031|0|N"}));
        QCOMPARE(first.grandTotal, QStringLiteral("1,015.00000"));
        QCOMPARE(answers.take(), QStringList{});
        QCOMPARE(Day::rows(receipts, receiptColumns, {5}),
                 (QStringList{"SI-1001|PHARMACY|1015|" + po, "SI-W-77|WARD|240|"}));
        day.post(receipts, "SI-1001");
        QCOMPARE(answers.take(), (QStringList{PostQuestion, "Do you want to print Receiving Report?"}));
        QCOMPARE(Day::rows(receipts, receiptColumns, {5}), QStringList{"SI-W-77|WARD|240|"});
        QCOMPARE(balances(db, Pharmacy), (QStringList{"01001|70|0", "01002|600|0", "01003|0|48", "01004|50|0", "01005|60|0",
                                                       "01006|0|0", "01007|5|0"}));
        QCOMPARE(orderLines(db, po), (QStringList{"01001|8|B", "01003|4|P", "01002|5|P", "01005|3|P"}));
        day.openList("mnuPO", "frmPOHeader");
        QCOMPARE(Day::rows(orders, orderColumns),
                 (QStringList{po + "|PHARMACY|ALPHA MEDICAL SUPPLY|1375.00|" + Riv52 + "|B",
                              "PO-W-0001|WARD|ALPHA MEDICAL SUPPLY|0.00||U"}));

        // The second delivery: the three packs owed.
        day.openList("mnuPurchase", "frmRRHeader", "PU");
        const ReceiptSeen second = day.receive(receipts, "SI-1002", po, {{"01001", "3", "AMX-2", QDate(2028, 9, 30), false}});
        QVERIFY(second.openedClean);
        QCOMPARE(second.ordersOffered, QStringList{po});
        QCOMPARE(second.ordered, QStringList{"01001|3|120"});
        QCOMPARE(second.lines, QStringList{"01001|3|120|360|12|AMX-2|09/30/2028|0|N"});
        day.post(receipts, "SI-1002");
        QCOMPARE(answers.take(), (QStringList{PostQuestion, "Do you want to print Receiving Report?"}));
        QCOMPARE(balances(db, Pharmacy).first(), QStringLiteral("01001|100|0"));
        QCOMPARE(balances(db, Ward), (QStringList{"01001|40|0", "01002|300|0"}));
        QCOMPARE(orderLines(db, po), (QStringList{"01001|8|P", "01003|4|P", "01002|5|P", "01005|3|P"}));
        day.openList("mnuPO", "frmPOHeader");
        QCOMPARE(Day::rows(orders, orderColumns), QStringList{"PO-W-0001|WARD|ALPHA MEDICAL SUPPLY|0.00||U"});
        click(orders->check("chkClear"));  // complete orders too
        QCOMPARE(Day::rows(orders, orderColumns),
                 (QStringList{po + "|PHARMACY|ALPHA MEDICAL SUPPLY|1375.00|" + Riv52 + "|P",
                              "PO-P-0002|PHARMACY|ALPHA MEDICAL SUPPLY|0.00||P", "PO-W-0001|WARD|ALPHA MEDICAL SUPPLY|0.00||U"}));

        // 5. Back on the product screen, still in the gauze's edit: a new
        // minimum stock saved leaves the balances the deliveries made.
        QCOMPARE(day.openProducts(), products);
        day.saveProduct(products, "12");
        QCOMPARE(answers.take(), QStringList{});
        QCOMPARE(db.scalar("SELECT MinStockLevel FROM tbInvent WHERE LocationID = '10' AND ItemID = '01003'").toDouble(), 12.0);
        QCOMPARE(balances(db, Pharmacy).at(2), QStringLiteral("01003|0|48"));
        click(child<QPushButton>(products, "cmdOptions_4"));
        QVERIFY(!products->isVisible());
        // Opened again it starts on its list; the amoxicillin shows its new balance.
        QCOMPARE(day.openProducts(), products);
        QCOMPARE(child<QTabWidget>(products, "tabBuildFile")->currentIndex(), 0);
        QVERIFY(Day::editProduct(products, "01001"));
        QCOMPARE(child<QLineEdit>(products, "txtOnHand")->text(), QStringLiteral("100"));
        click(child<QPushButton>(products, "cmdCancel"));
        // The stock card, read from the database, gives every balance.
        for (const QString &location : {Pharmacy, Ward})
            QCOMPARE(cardSums(db, location), balances(db, location));

        // 6. A correction of the second delivery: a pack of amoxicillin was not there.
        day.openList("mnuPurchase", "frmRRHeader", "PU");
        const auto recordOf = [&](const QString &invoice) {
            return db.scalar("SELECT RecordNumber FROM tbInvRRHeader WHERE TransNum = ? AND CorrectionEntry = 0", {invoice}).toInt();
        };
        const ReceiptSeen corrected = day.correct(receipts, recordOf("SI-1002"), "01001", "1");
        QVERIFY(corrected.openedClean);
        QCOMPARE(corrected.invoiceAfterOrder, QStringLiteral("SI-1002"));
        QCOMPARE(corrected.orderNumber, po);
        QCOMPARE(corrected.lines.size(), 1);
        QCOMPARE(corrected.lines.first().section('|', 0, 6), QStringLiteral("01001|1|120|120|12|AMX-2|09/30/2028"));
        QCOMPARE(answers.take(), QStringList{});
        QCOMPARE(Day::rows(receipts, receiptColumns, {5}), (QStringList{"SI-1002|PHARMACY|-120|" + po, "SI-W-77|WARD|240|"}));
        day.post(receipts, "SI-1002");
        QCOMPARE(answers.take(), (QStringList{PostQuestion, "Do you want to print Receiving Report?"}));
        QCOMPARE(Day::rows(receipts, receiptColumns, {5}), QStringList{"SI-W-77|WARD|240|"});
        QCOMPARE(balances(db, Pharmacy).first(), QStringLiteral("01001|90|0"));
        // The pack is owed again, and the order shows it.
        QCOMPARE(orderLines(db, po), (QStringList{"01001|8|B", "01003|4|P", "01002|5|P", "01005|3|P"}));
        day.openList("mnuPO", "frmPOHeader");
        QCOMPARE(Day::rows(orders, orderColumns).first(), po + "|PHARMACY|ALPHA MEDICAL SUPPLY|1375.00|" + Riv52 + "|B");

        // 7. A return of part of the first delivery: a pack of paracetamol.
        DocumentList *returns = day.openList("mnuReturn", "frmRRHeader", "RS");
        QVERIFY(returns);
        QCOMPARE(Day::rows(returns, receiptColumns, {5}), QStringList{"CM-W-3|WARD|50|"});
        // First left mid-work: the invoice line picked, then Escape.
        const ReturnSeen leftReturn = day.giveBack(returns, {}, recordOf("SI-1001"), "01002", {}, false);
        QVERIFY(leftReturn.openedClean);
        QCOMPARE(leftReturn.invoice, QStringLiteral("SI-1001"));
        QCOMPARE(leftReturn.received, QStringLiteral("500"));
        answers.take();
        QCOMPARE(Day::rows(returns, receiptColumns, {5}), QStringList{"CM-W-3|WARD|50|"});
        const ReturnSeen returned = day.giveBack(returns, "CM-1001", recordOf("SI-1001"), "01002", "100");
        QVERIFY(returned.openedClean);
        QCOMPARE(returned.supplierName, QStringLiteral("ALPHA MEDICAL SUPPLY"));
        QCOMPARE(returned.lines, QStringList{"01002|100|0.5|50|PCM-7"});
        QCOMPARE(answers.take(), QStringList{});
        QCOMPARE(Day::rows(returns, receiptColumns, {5}), (QStringList{"CM-1001|PHARMACY|50|SI-1001", "CM-W-3|WARD|50|"}));
        day.post(returns, "CM-1001");
        QCOMPARE(answers.take(), QStringList{PostQuestion});
        QCOMPARE(Day::rows(returns, receiptColumns, {5}), QStringList{"CM-W-3|WARD|50|"});

        // 8. The day's balances, each as the stock card gives it; every list once more.
        QCOMPARE(balances(db, Pharmacy), (QStringList{"01001|90|0", "01002|500|0", "01003|0|48", "01004|50|0", "01005|60|0",
                                                       "01006|0|0", "01007|5|0"}));
        QCOMPARE(balances(db, Ward), (QStringList{"01001|40|0", "01002|300|0"}));
        for (const QString &location : {Pharmacy, Ward})
            QCOMPARE(cardSums(db, location), balances(db, location));
        QCOMPARE(day.openList("mnuPr", "frmRIVHeader"), requisitions);
        QCOMPARE(Day::rows(requisitions, requisitionColumns),
                 (QStringList{Riv52 + "|PHARMACY|" + po + "|2030.00|B", requisitionNumber(50) + "|WARD||360.00|A"}));
        QCOMPARE(day.openList("mnuPO", "frmPOHeader"), orders);
        QCOMPARE(Day::rows(orders, orderColumns).first(), po + "|PHARMACY|ALPHA MEDICAL SUPPLY|1375.00|" + Riv52 + "|B");
        QCOMPARE(day.openList("mnuPurchase", "frmRRHeader", "PU"), receipts);
        QCOMPARE(Day::rows(receipts, receiptColumns, {5}), QStringList{"SI-W-77|WARD|240|"});
        QCOMPARE(answers.take(), QStringList{});
    }
};

INV_TEST_MAIN(TestHospitalDay)
#include "tst_hospitalday.moc"
