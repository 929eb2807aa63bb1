// The receiving entry screen on both engines, driven as the clerk uses it
// with the answers given through the message-box seam: the opening and
// Confirm, the supplier and document checks, Save's checks in order, a
// saved report loaded and saved again, the correction entry, the line
// entry's field checks and item code check, and the line list.

#include "app/modInventory.h"
#include "app/frmDeletePassword.h"
#include "app/frmLookup.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/linearea.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "receiving/frmInvoiceList.h"
#include "receiving/frmPurchaseRecording.h"
#include "receiving/receiptcolumns.h"
#include "receiving/rrsave.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace inv;
using modInventory::Conn;
namespace col = receiving::col;

namespace {

const QDateTime Now(QDate::currentDate(), QTime(10, 30, 15));

// Location 10, suppliers 7 and 8, the five purchase types, items 10001
// (packing 10, list cost 5) and 10002 (lot-tracked), and order PO-1 of
// supplier 7: 10001 with 10 packs and 2 free at 50, VAT-priced, sequence 1.
void setUp(Db &db, const QString &site = {})
{
    db.exec("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea) VALUES ('10', 'PHARMACY', 'A', 1, 0)");
    db.exec("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status) VALUES ('7', 'ACME', 'A'), ('8', 'BETA', 'A')");
    db.exec("INSERT INTO tbInvTerms (TermsID, Terms, NoDays, Status) VALUES (2, '30 DAYS', 30, 'A')");
    db.exec("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, isInventoryStaff) VALUES ('E1', 'CRUZ', 'ANA', 1)");
    testdb::insertRow(db, "tbHospitalInfo", {{"Company", "H"}, {"VAT", 12}});
    for (const auto &[id, lot] : {std::pair{"10001", 0}, std::pair{"10002", 1}}) {
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", id}, {"ItemName", QString("ITEM ") + id}, {"ItemDesc", "TAB"},
                                              {"Packing", 10}, {"ListCost", 5}, {"AverageCost", 0.4}, {"WithLotNumber", lot}});
        testdb::insertRow(db, "tbInvent", {{"LocationID", "10"}, {"ItemID", id}, {"OnHand", 30}, {"ADSStock", 0},
                                           {"Markup_In", 20}, {"Markup_Out", 30}});
    }
    testdb::insertRow(db, "tbInvPOHeader", {{"RecordNumber", 1}, {"PONumber", "PO-1"}, {"LocationID", "10"}, {"SupplierID", "7"},
                                            {"OrderStatus", "U"}});
    testdb::insertRow(db, "tbInvPODetails", {{"RecordNumber", 1}, {"SequenceNumber", 1}, {"PONumber", "PO-1"}, {"ItemID", "10001"},
                                             {"Quantity", 10}, {"Free", 2}, {"Packing", 12}, {"ListCost", 50}, {"Amount", 500},
                                             {"Discount", 5}, {"WithVAT", "Y"}, {"OrderStatus", "U"}});
    if (!signedin::signInTestUser(db))
        QFAIL("sign-in failed");
    testdb::insertRow(Conn(), "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", "10"}});
    modInventory::ClientName = site;
    modInventory::DefaultLocation = "10";
    modInventory::InventoryTypeAccess = "A";
    modInventory::ServerDate = Now;
}

frmPurchaseRecording *openEntry(qint32 record = 0)
{
    auto *e = static_cast<frmPurchaseRecording *>(inv::form("frmPurchaseRecording"));
    e->setRecordNumber(record);
    e->ensureLoaded();
    e->show();
    return e;
}

// Chooses the purchase type by id and confirms it.
void confirmType(frmPurchaseRecording *e, int puId)
{
    QVERIFY(HiddenKey(e->cboTransType).select(QString::number(puId)));
    e->Confirm();
}

// Answers each message box in turn (OK after the list runs out); what was shown is kept.
struct Answers {
    QList<ShownMessage> shown;
    QList<QMessageBox::StandardButton> answers;
    explicit Answers(QList<QMessageBox::StandardButton> a = {}) : answers(std::move(a))
    {
        inv::setMessageInterceptor([this](const ShownMessage &m) {
            shown << m;
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
    }
    ~Answers() { inv::setMessageInterceptor({}); }
    QStringList texts() const
    {
        QStringList t;
        for (const ShownMessage &m : shown)
            t << m.text;
        return t;
    }
};

// A typed line of item 10001 in the entry boxes, its item information loaded.
void typeLine(frmPurchaseRecording *e, const QString &code, const QString &quantity, const QString &lot = {})
{
    e->txtProdCode->setText(code);
    QVERIFY(e->CheckItemCode());
    e->txtWithdraw->setText(quantity);
    e->txtLotNumber->setText(lot);
    e->ComputeLineCost();
}

// A pending report of supplier 7 and type `puId` with one line of 10001, saved through the screen's save.
qint32 savedReport(int puId, const QString &doc = "INV-1", const QString &status = {}, const QString &supplier = "7")
{
    receiving::Receipt r;
    r.locationId = "10";
    r.supplierCode = supplier;
    r.docNum = doc;
    r.puId = puId;
    r.transDate = QDateTime(QDate::currentDate().addDays(-3), QTime(14, 25, 36));
    r.deliveryNum = "DR-77";
    r.deliveryDate = QDate::currentDate().addDays(-4);
    receiving::ReceiptLine line{.itemId = "10001", .listCost = 5, .packing = 10, .quantity = 3, .totalCost = 15, .netCost = 0.5};
    if (puId == 3)
        line.kind = LineKind::Free;
    else if (puId == 4)
        line.kind = LineKind::Donation;
    r.lines << line;
    receiving::saveReceipt(Conn(), r, {"U1", {}});
    if (!status.isEmpty())
        Conn().exec("UPDATE tbInvRRHeader SET Status = ?, RRNumber = ? WHERE RecordNumber = ?",
                    {status, QString("RR-%1").arg(r.recordNumber), r.recordNumber});
    return r.recordNumber;
}

int count(const QString &sql, const Args &args = {}) { return Conn().scalar(sql, args).toInt(); }

bool shown(const QWidget *w) { return !w->isHidden(); }

}  // namespace

class TestReceivingEntry : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        inv::releaseForms();
        modInventory::ClientName.clear();
        modInventory::SearchClicked = false;
        modInventory::ReloadHeaderList = false;
        modInventory::UseCorrectionApproval = false;
        modInventory::UseItemTransfer = false;
        signedin::signOut();
    }

    // A new report offers only the type, the manual box, Confirm and Exit;
    // Confirm opens the frames, fixes the type and shows what the type asks.
    void openingAndConfirm_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("puId");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("needsPO");
        QTest::addColumn<bool>("purchaser");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "regular") << 1 << false << true << false;
            testdb::newEngineRow(engine, "emergency") << 2 << false << true << true;
            testdb::newEngineRow(engine, "free goods") << 3 << false << false << false;
            testdb::newEngineRow(engine, "regular, manual") << 1 << true << true << false;
        }
    }
    void openingAndConfirm()
    {
        QFETCH(int, puId);
        QFETCH(bool, manual);
        QFETCH(bool, needsPO);
        QFETCH(bool, purchaser);
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        QCOMPARE(e->windowTitle(), QString("Receiving Stock Entry"));
        for (QWidget *w : {static_cast<QWidget *>(e->cboTransType), static_cast<QWidget *>(e->chkManual),
                           static_cast<QWidget *>(e->cmdConfirm), static_cast<QWidget *>(e->cmdExit)})
            QVERIFY(w->isEnabled());
        for (QWidget *w : {static_cast<QWidget *>(e->txtSupplierCode), static_cast<QWidget *>(e->txtProdCode),
                           static_cast<QWidget *>(e->cmdSave), static_cast<QWidget *>(e->cmdAdd),
                           static_cast<QWidget *>(e->grdDetails)})
            QVERIFY(!w->isEnabled());
        QVERIFY(shown(e->fraCaption));
        QCOMPARE(e->txtTransDate->maximumDateTime(), Now);

        QVERIFY(HiddenKey(e->cboTransType).select(QString::number(puId)));
        QCOMPARE(e->purchaseType.needsOrder, needsPO);
        QCOMPARE(e->cmdPO->isEnabledTo(e->fraTrans), needsPO);
        QCOMPARE(e->txtPONumber->isEnabledTo(e->fraTrans), !needsPO);
        QCOMPARE(e->txtProdCode->isReadOnly(), needsPO);
        if (manual) {
            // Clicked twice and once more: the caption carries one mark.
            for (int i = 0; i < 3; ++i)
                e->chkManual->click();
            QCOMPARE(e->windowTitle(), QString("Receiving Stock Entry (Manual Entry)"));
        }
        e->Confirm();
        QCOMPARE(e->windowTitle(), manual ? QString("Receiving Stock Entry (Manual Entry)") : QString("Receiving Stock Entry"));
        QCOMPARE(e->source == frmPurchaseRecording::LineSource::Manual, manual);
        QVERIFY(e->fraTrans->isEnabled() && e->fraItem->isEnabled() && e->grdDetails->isEnabled() && e->cmdSave->isEnabled());
        QVERIFY(!e->cboTransType->isEnabled() && !e->cmdConfirm->isEnabled() && !shown(e->fraCaption) && !shown(e->chkManual));
        QCOMPARE(shown(e->txtPurchaserCode), purchaser);
        QCOMPARE(shown(e->chkAll), purchaser);
        QCOMPARE(e->txtPONumber->isEnabled(), !needsPO || manual);
        QCOMPARE(tag(e->cboTransType), QString::number(puId));
    }

    // The supplier check takes an exact code; at TOLVA the box and its
    // button stay open.
    void supplierCheck_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "closes") << QString();
            testdb::newEngineRow(engine, "TOLVA keeps open") << QString("TOLVA");
            testdb::newEngineRow(engine, "KRTA, no fixed discount") << QString("KRTA");
        }
    }
    void supplierCheck()
    {
        QFETCH(QString, site);
        TESTDB_OPEN(db);
        setUp(db, site);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 1);
        e->txtPONumber->setText("PO-9");
        e->txtSupplierCode->setText("7");
        QVERIFY(e->CheckSupplier());
        QCOMPARE(e->txtSupplierName->text(), QString("ACME"));
        QCOMPARE(e->txtPONumber->text(), QString());
        QCOMPARE(e->txtSupplierCode->isEnabled(), site == "TOLVA");
        QCOMPARE(e->cmdSearch->isEnabled(), site == "TOLVA");
        QVERIFY(!modInventory::SearchClicked);
        QCOMPARE(shown(e->txtAddDiscount), site != "KRTA");
        QCOMPARE(shown(e->lblAddDiscount), site != "KRTA");
    }

    // The two grids' columns: headings, widths in twips, hidden columns.
    void gridLayout_data() { testdb::addEngineRows(); }
    void gridLayout()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        ListGrid *g = e->grdDetails;
        QCOMPARE(g->cols(), 35);
        QCOMPARE(g->rows(), 2);
        QCOMPARE(g->text(0, 1), QString("Product Name & Description"));
        QCOMPARE(g->text(0, 22), QString("Convert Kit"));
        QCOMPARE(g->text(0, 23), QString());
        auto twipsOf = [](int twips) { return inv::twips(twips) * 15; };
        const QList<std::pair<int, int>> widths{{0, 800}, {1, 4000}, {5, 1400}, {15, 0}, {20, 0}, {26, 0}, {27, 1000},
                                                {30, 500}, {34, 1000}};
        for (const auto &[column, width] : widths)
            QCOMPARE(g->colWidth(column), twipsOf(width));
        QVERIFY(g->colWidth(9) > 0);
        QCOMPARE(e->grdPO->cols(), 5);
        QCOMPARE(e->grdPO->text(0, 0), QString("P.O. #"));
        QCOMPARE(e->grdPO->text(0, 4), QString("R.I.V Date"));
        for (int c = 0; c < 5; ++c)
            QCOMPARE(e->grdPO->colWidth(c), twipsOf(2000));
    }

    // The item's transfer code (offered only while the switch is on) and
    // its kit are shown with the item code check.
    void transferAndKit_data() { testdb::addEngineRows(); }
    void transferAndKit()
    {
        TESTDB_OPEN(db);
        setUp(db);
        Conn().exec("INSERT INTO tbInvKit (KitID, Kit, Active) VALUES ('1', 'IV KIT', 'A')");
        Conn().exec("UPDATE tbInvMaster SET KitID = '1' WHERE ItemID = '10001'");
        Conn().exec("UPDATE tbInvent SET TransCode = '10002' WHERE ItemID = '10001'");
        modInventory::UseItemTransfer = true;
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 3);
        e->AddLine();
        typeLine(e, "10001", "1");
        modInventory::UseItemTransfer = false;
        QVERIFY(shown(e->chkKit));
        QCOMPARE(e->chkKit->text(), QString("Convert Kit: IV KIT"));
        QVERIFY(shown(e->chkTransfer));
        QCOMPARE(e->chkTransfer->text(), QString("Transfer into Code: (10002) ITEM 10002"));
        e->txtProdCode->setText("10002");
        QVERIFY(e->CheckItemCode());
        QVERIFY(!shown(e->chkKit));
        QVERIFY(!shown(e->chkTransfer));
    }

    // "..." beside an empty supplier box lists every supplier; the one
    // chosen is taken.
    void supplierSearchListsAll_data() { testdb::addEngineRows(); }
    void supplierSearchListsAll()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 1);
        auto *lookup = static_cast<frmLookup *>(inv::form("frmLookup"));
        QStringList listed;
        const auto steps = testmodal::whenShown(lookup, [&] {
            auto *g = lookup->findChild<ListGrid *>("grdLookup");
            for (int r = 1; r < g->rows(); ++r)
                listed << g->text(r, 1);
            g->setCurrentCell(2, 0);
            lookup->findChild<QPushButton *>("cmdOptions_1")->click();
        });
        e->cmdSearch->click();
        QCOMPARE(listed, (QStringList{"7", "8"}));
        QCOMPARE(e->txtSupplierCode->text(), QString("8"));
        QCOMPARE(e->txtSupplierName->text(), QString("BETA"));
        QVERIFY(!modInventory::SearchClicked);
    }

    // The location check keeps an unknown name out of the tag; a
    // requisitioner the employee search finds is taken with its name.
    void locationAndRequisitioner_data() { testdb::addEngineRows(); }
    void locationAndRequisitioner()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 1);
        QCOMPARE(e->cboLocation->currentText(), QString("PHARMACY"));
        QCOMPARE(tag(e->cboLocation), QString("10"));
        e->cboLocation->setCurrentText("NOWHERE");
        QVERIFY(!e->CheckLocation());
        QCOMPARE(tag(e->cboLocation), QString());
        e->cboLocation->setCurrentText("pharmacy");
        QVERIFY(e->CheckLocation());
        QCOMPARE(tag(e->cboLocation), QString("10"));
        e->txtReq->setText("e1");
        e->PickRequisitioner();
        QCOMPARE(e->txtReq->text(), QString("e1"));
        QCOMPARE(e->lblReq->text(), QString("CRUZ, ANA "));
    }

    // With the approval switch on, a correction is saved only after a
    // supervisor verified it, and the approval is stored with it.
    void correctionApproval_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("verified");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "verified") << true;
            testdb::newEngineRow(engine, "not verified") << false;
        }
    }
    void correctionApproval()
    {
        QFETCH(bool, verified);
        TESTDB_OPEN(db);
        setUp(db);
        const qint32 posted = savedReport(1, "INV-7", "P");
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 1);
        e->txtSupplierCode->setText("7");
        QVERIFY(e->CheckSupplier());
        e->TakeCorrectionDocument(posted, "INV-7");
        const QStringList cells{"10001", "ITEM 10001 TAB", "5", "10", "1", "5", "0.5"};
        for (int c = 0; c < cells.size(); ++c)
            e->grdDetails->setText(1, c, cells.at(c));
        modInventory::UseCorrectionApproval = true;
        auto *prompt = static_cast<frmDeletePassword *>(inv::form("frmDeletePassword"));
        const auto steps = testmodal::whenShown(prompt, [&] {
            prompt->OKCharge = verified;
            prompt->VerifyID = "SUP1";
            prompt->close();
        });
        Answers answers;
        QCOMPARE(e->SaveReport(), verified);
        QCOMPARE(answers.texts(), verified ? QStringList{"Request successfully Verified!"} : QStringList());
        const Row saved = Conn().queryRow("SELECT h.Approvedby, h.OldRecordNumber, h.RRNumber, d.Quantity FROM tbInvRRHeader h "
                                          "JOIN tbInvRRDetails d ON d.RecordNumber = h.RecordNumber WHERE h.CorrectionEntry = 1");
        QCOMPARE(saved.columnCount() > 0, verified);
        if (verified) {
            QCOMPARE(saved.text("Approvedby"), QString("SUP1"));
            QCOMPARE(saved.integer("OldRecordNumber"), qint64(posted));
            QCOMPARE(saved.text("RRNumber"), QString("RR-%1").arg(posted));
            QCOMPARE(saved.number("Quantity"), -1.0);
        }
    }

    // "E&xit" asks first; Escape closes at once without a question.
    void exitAndEscape_data() { testdb::addEngineRows(); }
    void exitAndEscape()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        Answers answers({QMessageBox::No, QMessageBox::Yes});
        e->cmdExit->click();
        QVERIFY(e->isVisible());
        e->cmdExit->click();
        QVERIFY(!e->isVisible());
        QCOMPARE(answers.texts(), QStringList(2, "Are you sure you want to exit without saving?"));
        e = openEntry();
        QTest::keyClick(e, Qt::Key_Escape);
        QVERIFY(!e->isVisible());
        QCOMPARE(answers.shown.size(), 2);
        QVERIFY(!modInventory::ReloadHeaderList);
    }

    // An unposted report of the same supplier and type holds its document
    // number; a posted one, another supplier's or another type's do not.
    void documentCheck_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("puId");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<bool>("refused");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "pending, same") << 3 << QString() << QString("7") << true;
            testdb::newEngineRow(engine, "posted") << 3 << QString("P") << QString("7") << false;
            testdb::newEngineRow(engine, "other supplier") << 3 << QString() << QString("8") << false;
            testdb::newEngineRow(engine, "other type") << 4 << QString() << QString("7") << false;
        }
    }
    void documentCheck()
    {
        QFETCH(int, puId);
        QFETCH(QString, status);
        QFETCH(QString, supplier);
        QFETCH(bool, refused);
        TESTDB_OPEN(db);
        setUp(db);
        savedReport(puId, "INV-5", status, supplier);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 3);
        e->txtSupplierCode->setText("7");
        QVERIFY(e->CheckSupplier());
        e->txtDocNum->setText("INV-5");
        Answers answers;
        QCOMPARE(e->CheckDocumentNumber(), !refused);
        if (refused) {
            QCOMPARE(answers.texts(),
                     QStringList{"Document number is still a pending record.  Please use the Edit button in Purchase Recording Area."});
            QCOMPARE(answers.shown.first().title, QString("MESSAGE'"));
        } else {
            QVERIFY(answers.shown.isEmpty());
        }
        QCOMPARE(e->fraItem->isEnabled(), !refused);
        QCOMPARE(e->cmdSave->isEnabled(), !refused);
        QVERIFY(!e->cmdAdd->isEnabled());
    }

    // Save's checks in their order; a success sets the list's flag and
    // closes, a failure keeps every entry.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "no lines") << "no lines" << "You have not entered any items yet.";
            testdb::newEngineRow(engine, "pending entry")
                << "pending" << "You have a pending entry. Please click UPDATE LIST button first to add the item in the list.";
            testdb::newEngineRow(engine, "no document") << "no document" << "Invalid document number...";
            testdb::newEngineRow(engine, "no supplier") << "no supplier" << "Invalid supplier...";
            testdb::newEngineRow(engine, "lot row") << "lot" << "No expiration date for item # 2.";
            testdb::newEngineRow(engine, "correction without RR #") << "correction" << "Please enter value for the RRNumber.";
            testdb::newEngineRow(engine, "failing save") << "failing" << "Line 1: the packing is not a number.";
            testdb::newEngineRow(engine, "saved, pending quantity 0") << "success" << "";
        }
    }
    void saveChecks()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 3);
        e->txtSupplierCode->setText("7");
        QVERIFY(e->CheckSupplier());
        e->txtDocNum->setText("INV-1");
        if (situation != "no lines") {
            e->AddLine();
            typeLine(e, "10001", "3");
            QVERIFY(e->UpdateList());
        }
        if (situation == "lot") {
            typeLine(e, "10002", "2", "L1");
            QVERIFY(e->UpdateList());
        }
        if (situation == "pending") {
            typeLine(e, "10001", "1");
        } else if (situation == "success") {
            typeLine(e, "10001", "0");   // an entry with quantity 0 is not pending
        }
        if (situation == "no document")
            e->txtDocNum->clear();
        if (situation == "no supplier")
            e->txtSupplierCode->clear();
        if (situation == "correction")
            e->document = frmPurchaseRecording::Document::Correction;
        if (situation == "failing")
            e->grdDetails->setText(1, col::Packing, "abc");
        Answers answers;
        const bool saved = e->SaveReport();
        QCOMPARE(saved, situation == "success");
        QCOMPARE(answers.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(modInventory::ReloadHeaderList, saved);
        QCOMPARE(e->isVisible(), !saved);
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRRHeader"), saved ? 1 : 0);
        if (situation == "lot") {
            QCOMPARE(e->grdDetails->row(), 2);
            QCOMPARE(e->grdDetails->col(), 1);
        }
        if (situation == "failing") {
            // Every entry is kept for another try.
            QCOMPARE(e->txtDocNum->text(), QString("INV-1"));
            QCOMPARE(e->grdDetails->text(1, col::Item), QString("10001"));
            e->grdDetails->setText(1, col::Packing, "10");
            QVERIFY(e->SaveReport());
            QCOMPARE(count("SELECT COUNT(*) FROM tbInvRRDetails"), 1);
        }
    }

    // A saved report comes back with its modes, its lines and their colours;
    // saved again it keeps its time of day and its delivery number.
    void loadSaved_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("puId");
        QTest::addColumn<bool>("correction");
        QTest::addColumn<bool>("withLines");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "free goods, coloured") << 3 << false << true;
            testdb::newEngineRow(engine, "donation, coloured") << 4 << false << true;
            testdb::newEngineRow(engine, "emergency purchase") << 2 << false << true;
            testdb::newEngineRow(engine, "correction") << 1 << true << true;
            testdb::newEngineRow(engine, "no lines") << 5 << false << false;
        }
    }
    void loadSaved()
    {
        QFETCH(int, puId);
        QFETCH(bool, correction);
        QFETCH(bool, withLines);
        TESTDB_OPEN(db);
        setUp(db);
        const qint32 record = savedReport(puId);
        Conn().exec("UPDATE tbInvRRHeader SET Purchaser = 'E1', CorrectionEntry = ?, RRNumber = 'RR-9', TermsID = 2 "
                    "WHERE RecordNumber = ?",
                    {correction ? 1 : 0, record});
        if (!withLines)
            Conn().exec("DELETE FROM tbInvRRDetails");
        frmPurchaseRecording *e = openEntry(record);
        const QDateTime received(QDate::currentDate().addDays(-3), QTime(14, 25, 36));
        QCOMPARE(e->txtTransDate->dateTime(), received);
        QCOMPARE(e->txtDeliveryNum->text(), QString("DR-77"));
        QCOMPARE(e->txtSupplierName->text(), QString("ACME"));
        QCOMPARE(tag(e->cboTransType), QString::number(puId));
        QCOMPARE(HiddenKey(e->cboTerms).key(), QString("2"));
        QVERIFY(e->cboTerms->currentText().startsWith("30 DAYS"));
        QVERIFY(!e->cboTransType->isEnabled() && !e->cboLocation->isEnabled() && !e->cmdSearch->isEnabled());
        QVERIFY(!e->cmdInvoice->isEnabled());
        const bool typed = puId >= 3;
        QCOMPARE(!e->purchaseType.needsOrder, typed);
        QCOMPARE(e->txtProdCode->isReadOnly(), !typed);
        QCOMPARE(shown(e->txtPurchaserCode), puId == 2);
        if (puId == 2)
            QCOMPARE(e->txtPurchaserName->text(), QString("CRUZ, ANA "));
        QCOMPARE(e->isCorrection(), correction);
        QCOMPARE(e->windowTitle().count("( CORRECTION ENTRY )"), correction ? 1 : 0);
        QCOMPARE(shown(e->txtRRNumber), correction);
        QCOMPARE(e->txtRIV->isReadOnly(), correction);
        QCOMPARE(e->dpInvoice->isEnabled(), !correction);
        QCOMPARE(e->grdDetails->rows(), 2);
        QCOMPARE(e->grdDetails->cols(), 35);
        QCOMPARE(e->grdDetails->text(1, col::Item), withLines ? QString("10001") : QString());
        const QColor colour = puId == 3   ? frmPurchaseRecording::FreeGoodsColour
                              : puId == 4 ? frmPurchaseRecording::DonationColour
                                          : QColor();
        QCOMPARE(e->grdDetails->cellBackColor(1, 0), colour);
        QCOMPARE(e->txtLineCounter->text(), QString("1/1"));

        // Saved again unchanged (from the empty entry row, as the shown line
        // would count as pending): time of day and delivery number stay.
        e->AddLine();
        Answers answers;
        QCOMPARE(e->SaveReport(), withLines);
        if (!withLines) {
            QCOMPARE(answers.texts(), QStringList{"You have not entered any items yet."});
            return;
        }
        const Row h = Conn().queryRow("SELECT TransDate, DeliveryNum, TermsID FROM tbInvRRHeader WHERE RecordNumber = ?", {record});
        QCOMPARE(h.dateTime("TransDate"), received);
        QCOMPARE(h.text("DeliveryNum"), QString("DR-77"));
        QCOMPARE(h.integer("TermsID"), 2);
    }

    // The correction entry: a closed picker changes nothing; the picked
    // report's RR # is taken, though another supplier's report shares its
    // invoice number; the caption is marked once; a missing date shows today.
    void correctionEntry_data() { testdb::addEngineRows(); }
    void correctionEntry()
    {
        TESTDB_OPEN(db);
        setUp(db);
        const qint32 picked = savedReport(1, "INV-7", "P");
        Conn().exec("UPDATE tbInvRRHeader SET PONumber = 'PO-1', RIVNumber = 'RIV-3', InvoiceDate = NULL WHERE RecordNumber = ?",
                    {picked});
        const qint32 other = savedReport(1, "INV-7", "P", "8");
        Conn().exec("UPDATE tbInvRRHeader SET TransDate = ? WHERE RecordNumber = ?", {Now.addSecs(-60), other});
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 1);
        {
            Answers answers;
            e->CorrectionEntry();
            QCOMPARE(answers.texts(), QStringList{"Please enter the suppliercode."});
        }
        e->txtSupplierCode->setText("7");
        QVERIFY(e->CheckSupplier());
        e->TakeCorrectionDocument(0, QString());
        QVERIFY(!e->isCorrection());
        QCOMPARE(e->txtDocNum->text(), QString());
        QCOMPARE(e->windowTitle(), QString("Receiving Stock Entry"));

        const QDate dayBefore = QDate::currentDate();  // the run may pass midnight
        for (int i = 0; i < 2; ++i)
            e->TakeCorrectionDocument(picked, "INV-7");
        QVERIFY(e->isCorrection());
        QCOMPARE(e->windowTitle(), QString("Receiving Stock Entry ( CORRECTION ENTRY )"));
        QCOMPARE(e->txtDocNum->text(), QString("INV-7"));
        QCOMPARE(e->txtRRNumber->text(), QString("RR-%1").arg(picked));
        QVERIFY(shown(e->txtRRNumber) && e->txtRRNumber->isReadOnly());
        QCOMPARE(e->txtPONumber->text(), QString("PO-1"));
        QCOMPARE(e->intPORecordNumber, qint32(1));
        QCOMPARE(e->txtRIV->text(), QString("RIV-3"));
        QVERIFY(e->txtRIV->isReadOnly() && !e->dpInvoice->isEnabled() && !e->txtTransDate->isEnabled());
        QVERIFY2(e->dpInvoice->date() == dayBefore || e->dpInvoice->date() == QDate::currentDate(),
                 qPrintable(e->dpInvoice->date().toString(Qt::ISODate)));
    }

    // The invoice button opens the supplier document picker: the report chosen there is corrected,
    // and closing the picker changes nothing.
    void correctionThroughPicker_data() { testdb::addEngineRows(); }
    void correctionThroughPicker()
    {
        TESTDB_OPEN(db);
        setUp(db);
        savedReport(1, "INV-6", "P");
        const qint32 picked = savedReport(1, "INV-7", "P");
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 1);
        e->txtSupplierCode->setText("7");
        QVERIFY(e->CheckSupplier());
        auto *pick = static_cast<frmInvoiceList *>(inv::form(QStringLiteral("frmInvoiceList")));
        {
            const auto closed = testmodal::whenShown(pick, [pick] { pick->findChild<QPushButton *>("cmdCancel")->click(); });
            e->CorrectionEntry();
        }
        QVERIFY(!e->isCorrection());
        QCOMPARE(e->txtDocNum->text(), QString());
        {
            const auto chosen = testmodal::whenShown(pick, [pick] {
                auto *g = pick->findChild<ListGrid *>("flexMSHInvoice");
                int row = -1;
                for (int r = 1; r < g->rows(); ++r)
                    if (g->text(r, 0) == "INV-7")
                        row = r;
                QVERIFY(row > 0);
                g->setCurrentCell(row, 0);
                pick->findChild<QPushButton *>("cmdSelect")->click();
            });
            e->CorrectionEntry();
        }
        QVERIFY(e->isCorrection());
        QCOMPARE(e->txtDocNum->text(), QString("INV-7"));
        QCOMPARE(e->txtRRNumber->text(), QString("RR-%1").arg(picked));
    }

    // The field checks of the line entry: formats, messages and refusals.
    void fieldChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QString>("message");
        const QString invalid = "Invalid entry...";
        const QString costChange = "Warning! The List Cost has been changed from the previous delivery. Are you certain that it is correct?";
        const QString packingChange =
            "Warning! The packing has been changed from the previous delivery. Are you certain that it is correct?";
        const int yes = QMessageBox::Yes, no = QMessageBox::No;
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "deal abc") << "txtDeal1" << "abc" << "" << yes << false << "abc" << invalid;
            testdb::newEngineRow(engine, "deal -3") << "txtDeal1" << "-3" << "" << yes << true << "0" << "";
            testdb::newEngineRow(engine, "deal 4.4") << "txtDeal2" << "4.4" << "" << yes << true << "4" << "";
            testdb::newEngineRow(engine, "discount -0.4") << "txtDiscount" << "-0.4" << "" << yes << true << "-0.40" << "";
            testdb::newEngineRow(engine, "discount empty") << "txtDiscount" << "" << "" << yes << true << "" << "";
            testdb::newEngineRow(engine, "VAT beyond 16 bits") << "txtVAT" << "40000" << "" << yes << false << "40000" << invalid;
            testdb::newEngineRow(engine, "list cost 0") << "txtUnitCost" << "0" << "" << yes << false << "0"
                                                         << "Invalid entry for List Cost.";
            testdb::newEngineRow(engine, "list cost abc") << "txtUnitCost" << "abc" << "" << yes << false << "abc"
                                                           << "Invalid entry for List Cost.";
            testdb::newEngineRow(engine, "list cost 12abc") << "txtUnitCost" << "12abc" << "" << yes << false << "12abc" << invalid;
            testdb::newEngineRow(engine, "list cost 12") << "txtUnitCost" << "12" << "" << yes << true << "12." << costChange;
            testdb::newEngineRow(engine, "list cost 12, No") << "txtUnitCost" << "12" << "" << no << false << "12." << costChange;
            testdb::newEngineRow(engine, "list cost 5 unchanged") << "txtUnitCost" << "5" << "" << yes << true << "5." << "";
            testdb::newEngineRow(engine, "list cost 12.123456") << "txtUnitCost" << "12.123456" << "" << yes << true << "12.12346"
                                                                 << costChange;
            testdb::newEngineRow(engine, "list cost GEXO") << "txtUnitCost" << "12.123456" << "GEXO" << yes << true << "12.123456"
                                                            << costChange;
            testdb::newEngineRow(engine, "list cost 12 TOLVA") << "txtUnitCost" << "12" << "TOLVA" << yes << true << "12." << costChange;
            testdb::newEngineRow(engine, "list cost -5") << "txtUnitCost" << "-5" << "" << yes << true << "0.00" << costChange;
            testdb::newEngineRow(engine, "packing 0") << "txtNewPacking" << "0" << "" << yes << true << "1" << packingChange;
            testdb::newEngineRow(engine, "packing 0, No") << "txtNewPacking" << "0" << "" << no << false << "1" << packingChange;
            testdb::newEngineRow(engine, "packing 10") << "txtNewPacking" << "10" << "" << yes << true << "10" << "";
            testdb::newEngineRow(engine, "packing beyond 16 bits") << "txtNewPacking" << "40000" << "" << yes << false << "40000"
                                                                    << invalid;
            testdb::newEngineRow(engine, "quantity empty") << "txtWithdraw" << "" << "" << yes << true << "0.00" << "";
            testdb::newEngineRow(engine, "quantity abc") << "txtWithdraw" << "abc" << "" << yes << false << "abc" << invalid;
            testdb::newEngineRow(engine, "quantity 2.5") << "txtWithdraw" << "2.5" << "" << yes << true << "2.50" << "";
            // Never the 1 before the comma.
            testdb::newEngineRow(engine, "quantity 1,234") << "txtWithdraw" << "1,234" << "" << yes << false << "1,234"
                                                           << invalid;
            testdb::newEngineRow(engine, "quantity 1,234.5") << "txtWithdraw" << "1,234.5" << "" << yes << false << "1,234.5"
                                                             << invalid;
        }
    }
    void fieldChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, site);
        QFETCH(int, answer);
        QFETCH(bool, accepted);
        QFETCH(QString, shows);
        QFETCH(QString, message);
        TESTDB_OPEN(db);
        setUp(db, site);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 3);
        e->AddLine();
        typeLine(e, "10001", "4");
        auto *box = e->findChild<QLineEdit *>(field);
        QVERIFY(box);
        box->setText(typed);
        Answers answers({QMessageBox::StandardButton(answer)});
        bool result = false;
        if (box == e->txtUnitCost)
            result = e->CheckListCost();
        else if (box == e->txtNewPacking)
            result = e->CheckPacking();
        else if (box == e->txtWithdraw)
            result = e->CheckQuantity();
        else
            result = e->CheckPercentOrDeal(box);
        QCOMPARE(result, accepted);
        QCOMPARE(box->text(), shows);
        QCOMPARE(answers.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // A quantity above what was posted is refused in a correction; the back
    // order follows the deal; an expiry date not after today is told.
    void quantityRules_data() { testdb::addEngineRows(); }
    void quantityRules()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 3);
        e->document = frmPurchaseRecording::Document::Correction;
        e->lblStockQty->setText("5");
        e->txtWithdraw->setText("6");
        {
            Answers answers;
            QVERIFY(!e->CheckQuantity());
            QCOMPARE(answers.texts(), QStringList{"Correction entry is greater than quantity received."});
            QCOMPARE(answers.shown.first().title, QString("MESSAGE"));
        }
        e->lblQtyOrdered->setText("10 ");
        e->txtDeal1->setText("10");
        e->txtWithdraw->setText("8");
        QCOMPARE(e->txtBackOrder->text(), QString("2"));
        e->txtWithdraw->setText("10");
        QCOMPARE(e->txtBackOrder->text(), QString());

        Answers answers;
        e->txtExpiration->setText(Now.date().toString("MM/dd/yyyy"));
        e->CheckExpiry();
        e->txtExpiration->setText(Now.date().addDays(1).toString("MM/dd/yyyy"));
        e->CheckExpiry();
        QCOMPARE(answers.texts(), QStringList{"Expiration date should be greater than current date."});
        QCOMPARE(e->txtExpiration->displayText(), Now.date().addDays(1).toString("MM/dd/yyyy"));
    }

    // The item code check: an order line fills the entry; no order row fills
    // nothing; an order already corrected refuses; NAFU looks up by
    // sequence; a database failure is shown and keeps the focus.
    void itemCodeCheck_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("situation");
        for (const QString &engine : testdb::engines())
            for (const char *s : {"order line", "no order row", "already corrected", "NAFU sequence", "database failure"})
                testdb::newEngineRow(engine, s) << QString(s);
    }
    void itemCodeCheck()
    {
        QFETCH(QString, situation);
        TESTDB_OPEN(db);
        setUp(db, situation == "NAFU sequence" ? "NAFU" : "");
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 1);
        e->txtPONumber->setText("PO-1");
        e->AddLine();
        QVERIFY(e->nextLineFromOrder);
        e->txtNewPacking->setText("24");   // a typed packing is kept
        e->txtProdCode->setText(situation == "no order row" ? "10002" : "10001");
        if (situation == "already corrected") {
            savedReport(1, "INV-2", "P");
            Conn().exec("UPDATE tbInvRRHeader SET PONumber = 'PO-1', CorrectionEntry = 1");
            e->nextLineFromOrder = false;
            e->document = frmPurchaseRecording::Document::Correction;
        }
        if (situation == "NAFU sequence")
            e->lblSequenceNumber->setText("2");   // no such line of the order
        std::unique_ptr<ProcedureOverride> failing;
        if (situation == "database failure")
            failing = std::make_unique<ProcedureOverride>("sp_Inv_ListPOItemOnly", [](Db &, const ProcArgs &) -> Rows {
                throw AppError(AppError::DatabaseErrorNumber, "sp_Inv_ListPOItemOnly", "relation tbInvPODetails is gone");
            });
        Answers answers;
        const bool accepted = e->CheckItemCode();
        if (situation == "order line") {
            QVERIFY(accepted);
            QVERIFY(answers.shown.isEmpty());
            QCOMPARE(e->txtWithdraw->text(), QString("12"));
            QCOMPARE(e->txtDeal1->text(), QString("10"));
            QCOMPARE(e->txtDeal2->text(), QString("2"));
            QCOMPARE(e->txtVAT->text(), QString("12"));
            QVERIFY(e->chkVatInclusive->isChecked());
            QVERIFY(e->chkRegular->isChecked());
            QCOMPARE(e->txtNewPacking->text(), QString("24"));
            QCOMPARE(e->txtUnitCost->text(), QString("50"));
            QCOMPARE(e->txtTotalCost->text(), QString("500"));
            QCOMPARE(e->txtProdName->text(), QString("ITEM 10001 TAB"));
            QCOMPARE(e->lblQtyOrdered->text(), QString("10 "));
            QCOMPARE(e->lblStockQty->text(), QString("0"));
        } else if (situation == "no order row" || situation == "NAFU sequence") {
            QVERIFY(accepted);
            QVERIFY(answers.shown.isEmpty());
            QCOMPARE(e->txtWithdraw->text(), QString());
            QCOMPARE(e->txtProdName->text(), QString(" "));   // as the empty row showed it
        } else if (situation == "already corrected") {
            QVERIFY(!accepted);
            QCOMPARE(answers.texts(), QStringList{"Item was already corrected."});
            QCOMPARE(e->txtWithdraw->text(), QString());
        } else {
            QVERIFY(!accepted);
            QCOMPARE(answers.texts(), QStringList{"relation tbInvPODetails is gone"});
        }
    }

    // Update List's checks 1 to 9 in order, with their texts and titles, and
    // a net cost below 0 after check 6; nothing is written on a refusal or a
    // No.
    void updateListChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "1 repeat") << "repeat" << "Item is already entered. " << "MESSAGE";
            testdb::newEngineRow(engine, "2 no code, no quantity") << "empty" << "Invalid quantity received..." << "MESSAGE";
            testdb::newEngineRow(engine, "2 quantity 0") << "quantity 0" << "Invalid quantity received..." << "MESSAGE";
            testdb::newEngineRow(engine, "3 no code") << "no code" << "Invalid product code..." << "MESSAGE";
            testdb::newEngineRow(engine, "4 list cost") << "cost" << "Invalid list cost..." << "MESSAGE";
            testdb::newEngineRow(engine, "5 packing") << "packing" << "Invalid packing" << "MESSAGE";
            testdb::newEngineRow(engine, "6 item packing") << "item packing" << "Invalid packing" << "MESSAGE";
            // The save's and the posting's rule, checked here first (a discount beyond the cost).
            testdb::newEngineRow(engine, "net cost below 0") << "net cost" << "Invalid net cost..." << "MESSAGE";
            testdb::newEngineRow(engine, "7 negative") << "negative" << "Quantity must not be lesser than zero." << "HEY!";
            testdb::newEngineRow(engine, "8 correction, No")
                << "correction" << "Correction exceeds actual purchased quantity.  Do you wish to proceed?" << "HEY!";
            testdb::newEngineRow(engine, "9 ordered, No")
                << "ordered" << "Quantity received is greater than quantity ordered.  Do you wish to proceed?" << "MESSAGE";
        }
    }
    void updateListChecks()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QFETCH(QString, title);
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 3);
        e->AddLine();
        if (situation == "repeat") {
            typeLine(e, "10001", "3");
            QVERIFY(e->UpdateList());
        }
        typeLine(e, "10001", "4");
        if (situation == "empty") {
            e->txtProdCode->clear();
            e->txtWithdraw->clear();
        }
        if (situation == "quantity 0")
            e->txtWithdraw->setText("0");
        if (situation == "no code")
            e->txtProdCode->setText("  ");
        if (situation == "cost")
            e->txtUnitCost->setText("-1");
        if (situation == "packing")
            e->txtNewPacking->setText("abc");
        if (situation == "item packing")
            e->txtPacking->setText("0");
        if (situation == "net cost")
            e->txtNetCost->setText("-2");
        if (situation == "negative")
            e->txtWithdraw->setText("-2");
        if (situation == "correction") {
            e->document = frmPurchaseRecording::Document::Correction;
            e->lblStockQty->setText("3");
        }
        if (situation == "ordered")
            e->lblQtyOrdered->setText("3 ");
        const int rows = e->grdDetails->rows();
        const QString total = e->txtTotalCounter->text();
        Answers answers({QMessageBox::No});
        QVERIFY(!e->UpdateList());
        QCOMPARE(answers.texts(), QStringList{message});
        QCOMPARE(answers.shown.first().title, title);
        QCOMPARE(e->grdDetails->rows(), rows);
        QCOMPARE(e->grdDetails->text(rows - 1, col::Item), QString());
        QCOMPARE(e->txtTotalCounter->text(), total);
    }

    // Which repeats the first check refuses: same code without or with the
    // same lot; another order line, a deleted line and a line being changed
    // are let through.
    void repeats_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("refused");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "same code") << "same code" << true;
            testdb::newEngineRow(engine, "same lot") << "same lot" << true;
            testdb::newEngineRow(engine, "other lot") << "other lot" << false;
            testdb::newEngineRow(engine, "other order line") << "other order line" << false;
            testdb::newEngineRow(engine, "deleted line") << "deleted line" << false;
            testdb::newEngineRow(engine, "line changed") << "line changed" << false;
        }
    }
    void repeats()
    {
        QFETCH(QString, situation);
        QFETCH(bool, refused);
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 3);
        e->AddLine();
        typeLine(e, "10002", "3", situation.contains("lot") ? "L1" : "");
        QVERIFY(e->UpdateList());
        typeLine(e, "10001", "1");
        QVERIFY(e->UpdateList());
        if (situation == "deleted line") {
            e->grdDetails->setCurrentCell(1, 0);
            Answers yes({QMessageBox::Yes});
            e->DeleteLine();
            e->AddLine();
        }
        if (situation == "line changed") {
            e->grdDetails->setCurrentCell(2, 0);
            QVERIFY(!e->lines->isNewLine());
        }
        typeLine(e, "10002", "2", situation == "same lot" ? "L1" : situation == "other lot" ? "L2" : "");
        if (situation == "other order line")
            e->lblSequenceNumber->setText("4");
        Answers answers;
        QCOMPARE(e->UpdateList(), !refused);
        QCOMPARE(answers.texts(), refused ? QStringList{"Item is already entered. "} : QStringList());
    }

    // Keys of the line grid: moving up shows that line in the entry, "."
    // deletes it, Enter on the empty row starts a new line.
    void gridKeys_data() { testdb::addEngineRows(); }
    void gridKeys()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 3);
        e->AddLine();
        typeLine(e, "10001", "4");
        QVERIFY(e->UpdateList());
        ListGrid *g = e->grdDetails;
        QCOMPARE(g->row(), 2);
        e->activateWindow();
        g->setFocus();
        QTRY_VERIFY(g->hasFocus());
        QCOMPARE(e->txtProdCode->text(), QString());
        QTest::keyClick(g, Qt::Key_Up);
        QTRY_COMPARE(e->txtProdCode->text(), QString("10001"));
        QCOMPARE(g->row(), 1);
        QVERIFY(!e->lines->isNewLine());
        {
            Answers yes({QMessageBox::Yes});
            QTest::keyClick(g, '.');
            QCOMPARE(yes.texts(), QStringList{"Are you sure to delete this item?"});
        }
        QVERIFY(g->isRowHidden(1));
        g->setCurrentCell(2, 0);
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(g->rows(), 3);
        QCOMPARE(g->row(), 2);
        QVERIFY(e->lines->isNewLine());
    }

    // Update List writes the columns, colours the row by its kind (a change
    // back gets the plain colour again), ends on an empty last row; Delete
    // hides the row and the counter still counts it; "." in the order grid
    // deletes too.
    void writeColourAndDelete_data() { testdb::addEngineRows(); }
    void writeColourAndDelete()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 3);
        e->AddLine();
        typeLine(e, "10001", "4");
        e->txtDiscount->clear();
        e->txtBackOrder->clear();
        e->chkFree->setChecked(true);
        QVERIFY(e->UpdateList());
        ListGrid *g = e->grdDetails;
        QCOMPARE(g->rows(), 3);
        QCOMPARE(g->row(), 2);
        QCOMPARE(e->txtProdCode->text(), QString());
        QCOMPARE(g->text(1, col::Item), QString("10001"));
        QCOMPARE(g->text(1, col::Quantity), QString("4"));
        QCOMPARE(g->text(1, col::Discount), QString("0"));
        QCOMPARE(g->text(1, col::BackOrder), QString("0"));
        const receiving::ReceiptLine written = receiving::receiptColumns().read(*g, 1);
        QVERIFY(written.expiry.isNull());
        QVERIFY(written.is(LineKind::Free));
        QVERIFY(!written.vatInclusive);
        QCOMPARE(g->text(1, col::POSequence), QString("0"));
        QCOMPARE(g->text(1, 15), QString("20"));
        QCOMPARE(g->text(1, 17), QString("6"));
        QCOMPARE(g->cellBackColor(1, 5), frmPurchaseRecording::FreeGoodsColour);
        QCOMPARE(e->txtTotalCounter->text(), QString("20.00000"));

        typeLine(e, "10002", "1", "L9");
        e->chkDonation->setChecked(true);
        QVERIFY(e->UpdateList());
        QCOMPARE(g->cellBackColor(2, 0), frmPurchaseRecording::DonationColour);
        QVERIFY(!e->chkFree->isChecked());

        // The free-goods line changed back to a plain one.
        g->setCurrentCell(1, 0);
        QVERIFY(e->chkFree->isChecked());
        e->chkFree->setChecked(false);
        QVERIFY(e->UpdateList());
        QVERIFY(!receiving::receiptColumns().read(*g, 1).is(LineKind::Free));
        QCOMPARE(g->cellBackColor(1, 0), e->plainRowColour());
        QCOMPARE(g->row(), 3);

        g->setCurrentCell(1, 0);
        {
            Answers no({QMessageBox::No});
            e->DeleteLine();
            QCOMPARE(no.texts(), QStringList{"Are you sure to delete this item?"});
        }
        QVERIFY(!g->isRowHidden(1));
        {
            Answers yes({QMessageBox::Yes});
            QTest::keyClick(e->grdPO, '.');
        }
        QVERIFY(receiving::receiptColumns().read(*g, 1).dropped);
        QVERIFY(g->isRowHidden(1));
        QCOMPARE(g->rows(), 4);
        QCOMPARE(e->txtLineCounter->text(), QString("1/3"));
        QCOMPARE(e->txtTotalCounter->text(), QString("5.00000"));
        QVERIFY(e->TheresEntry());
    }
};

INV_TEST_MAIN(TestReceivingEntry)
#include "tst_receivingentry.moc"
