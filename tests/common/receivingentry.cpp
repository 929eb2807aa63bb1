/*
 * Builds the receiving entry's fixture and performs the clerk's steps on the real form by calling
 * its own methods. A test runs setUp, opens the entry, confirms a purchase type and types lines;
 * openWithTypedLine chains those steps for type 3. savedReport skips the form and stores a receipt
 * through the save function directly. Answers replies to message boxes meanwhile, and cleanUp
 * releases the forms and resets the switches.
 */
#include "common/receivingentry.h"

#include "app/modInventory.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/forms/form.h"
#include "platform/kit/hiddenkey.h"
#include "receiving/frmPurchaseRecording.h"
#include "receiving/rrsave.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

using namespace inv;
using modInventory::Conn;

namespace receivingentry {

void setUp(Db &db, const QString &site)
{
    db.exec("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea) VALUES ('10', 'PHARMACY', 'A', 1, 0)");
    db.exec("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status) VALUES ('7', 'ACME', 'A'), ('8', 'BETA', 'A')");
    db.exec("INSERT INTO tbInvTerms (TermsID, Terms, NoDays, Status) VALUES (2, '30 DAYS', 30, 'A')");
    db.exec("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, isInventoryStaff) VALUES ('E1', 'CRUZ', 'ANA', 1)");
    testdb::insertRow(db, "tbHospitalInfo", {{"Company", "H"}, {"VAT", 12}});
    // The second value is the lot-number flag: 0 for 10001, 1 for 10002.
    for (const auto &[id, lot] : {std::pair{"10001", 0}, std::pair{"10002", 1}}) {
        // The average cost of 0.4 differs from the list cost per piece (5 / 10 = 0.5), so a test
        // can tell which one was used.
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", id}, {"ItemName", QString("ITEM ") + id}, {"ItemDesc", "TAB"},
                                              {"Packing", 10}, {"ListCost", 5}, {"AverageCost", 0.4}, {"WithLotNumber", lot}});
        testdb::insertRow(db, "tbInvent", {{"LocationID", "10"}, {"ItemID", id}, {"OnHand", 30}, {"ADSStock", 0},
                                           {"Markup_In", 20}, {"Markup_Out", 30}});
    }
    testdb::insertRow(db, "tbInvPOHeader", {{"RecordNumber", 1}, {"PONumber", "PO-1"}, {"LocationID", "10"}, {"SupplierID", "7"},
                                            {"OrderStatus", "U"}});
    // Packing 12 and cost 50 differ from the master's 10 and 5, which shows whether a value came
    // from the order or the item. Amount is 10 x 50 = 500, before the discount.
    testdb::insertRow(db, "tbInvPODetails", {{"RecordNumber", 1}, {"SequenceNumber", 1}, {"PONumber", "PO-1"}, {"ItemID", "10001"},
                                             {"Quantity", 10}, {"Free", 2}, {"Packing", 12}, {"ListCost", 50}, {"Amount", 500},
                                             {"Discount", 5}, {"WithVAT", "Y"}, {"OrderStatus", "U"}});
    // QFAIL only leaves setUp: the site and the server date stay unset and the caller runs on.
    if (!signedin::signInAt(db, {"10"}))
        QFAIL("sign-in failed");
    modInventory::ClientName = site;
    modInventory::ServerDate = Now;
}

void cleanUp()
{
    // The forms go first, while the user is still signed in and the settings still stand.
    inv::releaseForms();
    modInventory::ClientName.clear();
    modInventory::SearchClicked = false;
    modInventory::ReloadHeaderList = false;
    modInventory::UseCorrectionApproval = false;
    modInventory::UseItemTransfer = false;
    signedin::signOut();
}

frmPurchaseRecording *openEntry(qint32 record)
{
    auto *e = static_cast<frmPurchaseRecording *>(inv::form("frmPurchaseRecording"));
    // Set before loading, so the form already has its record number when it loads.
    e->setRecordNumber(record);
    e->ensureLoaded();
    e->show();
    return e;
}

void confirmType(frmPurchaseRecording *e, int puId)
{
    // Selects by the entry's hidden key, not its text. If the id is not in the list, Confirm is
    // not reached.
    QVERIFY(HiddenKey(e->cboTransType).select(QString::number(puId)));
    e->Confirm();
}

Answers::Answers(QList<QMessageBox::StandardButton> a) : answers(std::move(a))
{
    inv::setMessageInterceptor([this](const ShownMessage &m) {
        shown << m;
        // Each box uses up one answer, in the order shown, so an unexpected extra box shifts all
        // later answers.
        return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
    });
}

Answers::~Answers() { inv::setMessageInterceptor({}); }

QStringList Answers::texts() const
{
    QStringList t;
    for (const ShownMessage &m : shown)
        t << m.text;
    return t;
}

void typeLine(frmPurchaseRecording *e, const QString &code, const QString &quantity, const QString &lot)
{
    e->txtProdCode->setText(code);
    // setText does not fire what leaving a box by hand would, so the item check and, once the
    // quantity is in, the cost computation are called directly.
    QVERIFY(e->CheckItemCode());
    e->txtWithdraw->setText(quantity);
    e->txtLotNumber->setText(lot);
    e->ComputeLineCost();
}

frmPurchaseRecording *openWithTypedLine(const QString &code, const QString &quantity, const QString &lot)
{
    frmPurchaseRecording *e = openEntry();
    confirmType(e, 3);
    e->AddLine();
    typeLine(e, code, quantity, lot);
    return e;
}

qint32 savedReport(int puId, const QString &doc, const QString &status, const QString &supplier)
{
    receiving::Receipt r;
    r.locationId = "10";
    r.supplierCode = supplier;
    r.docNum = doc;
    r.puId = puId;
    r.transDate = QDateTime(QDate::currentDate().addDays(-3), QTime(14, 25, 36));
    r.deliveryNum = "DR-77";
    r.deliveryDate = QDate::currentDate().addDays(-4);
    // Three packs at 5 make the total of 15; the net cost is per piece, 5 / 10 = 0.5.
    receiving::ReceiptLine line{.itemId = "10001", .listCost = 5, .packing = 10, .quantity = 3, .totalCost = 15, .netCost = 0.5};
    // Types other than 3 and 4 keep the line's default kind.
    if (puId == 3)
        line.kind = LineKind::Free;
    else if (puId == 4)
        line.kind = LineKind::Donation;
    r.lines << line;
    receiving::saveReceipt(Conn(), r, {"U1", {}});
    // Writes the status and number straight into the header, after the save because the record
    // number comes from it. Record 4 becomes RR-4.
    if (!status.isEmpty())
        Conn().exec("UPDATE tbInvRRHeader SET Status = ?, RRNumber = ? WHERE RecordNumber = ?",
                    {status, QString("RR-%1").arg(r.recordNumber), r.recordNumber});
    return r.recordNumber;
}

int count(const QString &sql, const Args &args) { return Conn().scalar(sql, args).toInt(); }

// Tests the widget's own hidden flag, so a widget not hidden itself counts as shown even if a
// parent is not visible.
bool shown(const QWidget *w) { return !w->isHidden(); }

}  // namespace receivingentry
