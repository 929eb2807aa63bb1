// The transfer entry: its openings (new, saved, correction, from a
// request), the header's checks, the pick of an issuance to correct and of
// its lines, and the document Save hands on. Its lines are tested in
// tst_transferlines.

#include "app/modInventory.h"
#include "common/hospitalday.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "common/transfersteps.h"
#include "common/transferfixture.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"
#include "stock/frmTransferInOut.h"
#include "stock/transferentry.h"
#include "stock/transfersave.h"
#include "platform/db/transaction.h"
#include "common/refusal.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace inv;
using namespace transfersteps;
using hospitalday::click;
using hospitalday::clickCell;
using hospitalday::press;
using hospitalday::typeInto;
using Col = frmTransferInOut::Column;

class TestTransferInOut : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { cleanUp(); }

    // Each opening: the caption, the number box, both locations, the
    // lines, the counter and the total; a correction's locks.
    void opening_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("numbered");  // isWDNumberEntered
        QTest::addColumn<QStringList>("header");  // caption, number, source, target, counter, total
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("correction");
        for (const QString &engine : testdb::engines()) {
            const QString caption = "Stock Transfer In/Out";
            testdb::newEngineRow(engine, "new") << 0 << "" << false
                << QStringList{caption, "", "PHARMACY", "", " 1/ 1", "0.0000"} << QStringList{} << false;
            testdb::newEngineRow(engine, "new numbered") << 0 << "" << true
                << QStringList{caption, "New", "PHARMACY", "", " 1/ 1", "0.0000"} << QStringList{} << false;
            testdb::newEngineRow(engine, "saved") << 1 << "" << false
                << QStringList{caption, "WD-0001", "PHARMACY", "WARD 3", " 1/ 3", "30.0000"}
                << QStringList{"A1:10:2.5000:25.0000:N:N", "B2:4:1.2500:5.0000:N:N"} << false;
            testdb::newEngineRow(engine, "saved numbered") << 1 << "" << true
                << QStringList{caption, "WD-0001", "PHARMACY", "WARD 3", " 1/ 3", "30.0000"}
                << QStringList{"A1:10:2.5000:25.0000:N:N", "B2:4:1.2500:5.0000:N:N"} << false;
            testdb::newEngineRow(engine, "saved correction") << 8 << "" << false
                << QStringList{caption + " ( CORRECTION ENTRY )", "WD-0004", "PHARMACY", "WARD 3", " 1/ 2", "10.0000"}
                << QStringList{"A1:4:2.5000:10.0000:N:N"} << true;
            testdb::newEngineRow(engine, "from a request") << 0 << "R-001" << false
                << QStringList{caption, "R-001", "PHARMACY", "WARD 3", " 1/ 3", "16.2500"}
                << QStringList{"A1:5:2.5000:12.5000:N:N", "B2:3:1.2500:3.7500:Y:N"} << false;
            testdb::newEngineRow(engine, "saved without lines") << 7 << "" << false
                << QStringList{caption, "WD-0005", "PHARMACY", "WARD 3", " 1/ 1", "0.0000"} << QStringList{} << false;
        }
    }
    void opening()
    {
        QFETCH(int, record);
        QFETCH(QString, request);
        QFETCH(bool, numbered);
        QFETCH(QStringList, header);
        QFETCH(QStringList, lines);
        QFETCH(bool, correction);
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        modInventory::isWDNumberEntered = numbered;
        frmTransferInOut *e = open(record, request);
        QCOMPARE(e->recordNumber(), record);
        QCOMPARE((QStringList{e->windowTitle(), e->txtDocNum->text(), e->cboLocation->currentText(),
                              e->cboTargetLocation->currentText(), e->txtLineCounter->text(), e->txtTotalCounter->text()}),
                 header);
        QCOMPARE(gridLines(e), lines);
        QCOMPARE(e->grdDetails->cols(), 9);
        QCOMPARE(e->grdDetails->rows(), lines.size() + 2);  // the heading and the entry row
        QCOMPARE(e->grdDetails->row(), 1);
        QCOMPARE(e->isCorrection(), correction);
        QCOMPARE(e->txtDocNum->isEnabled(), !numbered);
        QCOMPARE(e->txtProdCode->isReadOnly(), correction);
        QCOMPARE(e->txtDocNum->isReadOnly(), correction);
        QCOMPARE(e->cboLocation->isEnabled(), !correction);
        QCOMPARE(e->cboTargetLocation->isEnabled(), !correction);
        QVERIFY(!e->cmdCode->isEnabled());
        QCOMPARE(inv::tag(e->cboLocation), QString("10"));
        QCOMPARE(inv::tag(e->cboTargetLocation), header[3].isEmpty() ? QString() : QString("20"));
        // The first line in the boxes.
        QCOMPARE(e->txtProdCode->text(), lines.isEmpty() ? QString() : lines.first().section(':', 0, 0));
        QCOMPARE(e->txtWithdraw->text(), lines.isEmpty() ? QString() : lines.first().section(':', 1, 1));
        if (record == 0 && request.isEmpty()) {
            QCOMPARE(e->txtTransDate->dateTime(), modInventory::ServerDate);
            QCOMPARE(e->txtTransDate->maximumDateTime(), modInventory::ServerDate);
        }
        // The grid as the Part lays it out.
        const QList<int> widths{800, 5000, 1000, 1000, 1300, 700, 0, 0, 900};
        for (int c = 0; c < 9; ++c)
            QCOMPARE(e->grdDetails->colWidth(c), inv::twips(widths[c]) * 15);
        QCOMPARE(e->grdDetails->text(0, 1), QString("Product Name & Description"));
        QCOMPARE(e->grdDetails->text(0, 8), QString("Transfer?"));
    }
    // The target's check: one equal to the source, an unknown name, a ward
    // (only "No"), a store with a mark-up, a fixed-price target.
    void targetCheck_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("yes");  // "Yes" enabled and chosen
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("fixed");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "the source") << "PHARMACY" << QStringList{"Invalid Target Location..."}
                                                       << "cboTargetLocation" << "10" << true << "" << false;
            testdb::newEngineRow(engine, "unknown") << "NOWHERE" << QStringList{} << "cboTargetLocation" << "" << true
                                                    << "" << false;
            testdb::newEngineRow(engine, "a ward") << "ward 3" << QStringList{} << "txtProdCode" << "20" << false << "0"
                                                   << false;
            testdb::newEngineRow(engine, "a store") << "CSR STORE" << QStringList{} << "txtProdCode" << "11" << true
                                                    << "25" << false;
            testdb::newEngineRow(engine, "fixed price") << "EMERGENCY ROOM" << QStringList{} << "txtProdCode" << "21"
                                                        << false << "0" << true;
        }
    }
    void targetCheck()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, messages);
        QFETCH(QString, focus);
        QFETCH(QString, tag);
        QFETCH(bool, yes);
        QFETCH(QString, markup);
        QFETCH(bool, fixed);
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open();
        testdb::MessageLog log;
        typeTarget(e, name);
        QCOMPARE(log.texts(), messages);
        if (!messages.isEmpty()) {
            QCOMPARE(log.shown.first().icon, QMessageBox::Critical);
            QCOMPARE(log.shown.first().title, inv::applicationTitle());
        }
        QCOMPARE(focused(), focus);
        QCOMPARE(inv::tag(e->cboTargetLocation), tag);
        QCOMPARE(e->optYes->isEnabled(), yes);
        QCOMPARE(e->optYes->isChecked(), yes);
        QCOMPARE(e->optNo->isChecked(), !yes);
        QCOMPARE(e->lblMarkup->text(), markup);
        QCOMPARE(e->lblMarkupCaption->isVisible(), !markup.isEmpty());
        QCOMPARE(e->targetUsesFixedPrice(), fixed);
    }
    // The number of a new document: a pending one disables the entry and
    // Save until an accepted one; a used one asks, Yes takes its date and
    // locations, No keeps the focus in the box; a saved document checks none.
    void numberCheck_data() { testdb::addEngineRows(); }
    void numberCheck()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open();
        {
            testdb::MessageLog log;
            typeInto(e->txtDocNum, "wd-0001");
            press(e->txtDocNum, Qt::Key_Tab);
            QCOMPARE(log.texts(), QStringList{"Document number is still a pending record.  Please use the Edit button "
                                              "in Stock Transfer Entry."});
            QCOMPARE(log.shown.first().title, QString("MESSAGE'"));
            QCOMPARE(log.shown.first().icon, QMessageBox::Information);
            QCOMPARE(focused(), QString("cmdDoc"));  // the focus may leave
            QVERIFY(!e->fraItem->isEnabled() && !e->fraButton1->isEnabled() && !e->cmdSave->isEnabled());
            typeInto(e->txtDocNum, "WD-0099");
            press(e->txtDocNum, Qt::Key_Tab);
            QCOMPARE(log.texts().size(), 1);
            QVERIFY(e->fraItem->isEnabled() && e->fraButton1->isEnabled() && e->cmdSave->isEnabled());
        }
        const QString used = "Document # WD-0004 is already been used, dated 12/03/2026.\r\nDo you wish to continue?";
        {
            testdb::MessageLog no(QMessageBox::No);
            typeInto(e->txtDocNum, "WD-0004");
            press(e->txtDocNum, Qt::Key_Tab);
            QCOMPARE(no.texts(), QStringList{used});
            QCOMPARE(no.shown.first().title, QString("Message"));
            QCOMPARE(no.shown.first().icon, QMessageBox::Question);
            QCOMPARE(focused(), QString("txtDocNum"));
            QCOMPARE(e->cboLocation->currentText(), QString("PHARMACY"));
        }
        {
            testdb::MessageLog yes(QMessageBox::Yes);
            press(e->txtDocNum, Qt::Key_Tab);
            QCOMPARE(yes.texts(), QStringList{used});
            QCOMPARE(focused(), QString("cmdDoc"));
            QCOMPARE(e->txtTransDate->dateTime(), QDateTime(QDate(2026, 12, 3), QTime(11, 0)));
            QCOMPARE(e->cboLocation->currentText(), QString("CSR STORE"));
            QCOMPARE(inv::tag(e->cboLocation), QString("11"));
            QCOMPARE(e->cboTargetLocation->currentText(), QString("WARD 3"));
            QCOMPARE(inv::tag(e->cboTargetLocation), QString("20"));
            QVERIFY(!e->optYes->isEnabled() && e->optNo->isChecked());  // the ward's retail choice
        }
        // A saved document's number is not checked.
        e = open(1);
        testdb::MessageLog none;
        typeInto(e->txtDocNum, "WD-0004");
        press(e->txtDocNum, Qt::Key_Tab);
        QCOMPARE(none.texts(), QStringList{});
    }
    // A read the database refuses shows the database's text: the number
    // check keeps the focus in its box; a saved document whose lines cannot
    // be read shows none of it (never its header without its lines); the
    // line's item look-up empties the line's boxes.
    void failingReads_data() { testdb::addEngineRows(); }
    void failingReads()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open();
        db.exec("ALTER TABLE tbInvWithdrawHeader RENAME TO tbInvWithdrawHeaderGone");
        {
            testdb::MessageLog log;
            typeInto(e->txtDocNum, "WD-0200");
            press(e->txtDocNum, Qt::Key_Tab);
            QCOMPARE(log.shown.size(), 1);
            QVERIFY2(log.texts().first().contains("tbInvWithdrawHeader", Qt::CaseInsensitive), qPrintable(log.texts().first()));
            QCOMPARE(focused(), QString("txtDocNum"));
        }
        db.exec("ALTER TABLE tbInvWithdrawHeaderGone RENAME TO tbInvWithdrawHeader");
        db.exec("ALTER TABLE tbInvWithdrawDetails RENAME TO tbInvWithdrawDetailsGone");
        {
            testdb::MessageLog log;
            e = open(1);
            QCOMPARE(log.shown.size(), 1);
            QCOMPARE(log.shown.first().title, inv::applicationTitle());
            QCOMPARE(e->txtDocNum->text(), QString());
            QCOMPARE(e->cboTargetLocation->currentText(), QString());
            QCOMPARE(e->grdDetails->rows(), 2);
            QCOMPARE(e->txtLineCounter->text(), QString(" 1/ 1"));
        }
        db.exec("ALTER TABLE tbInvWithdrawDetailsGone RENAME TO tbInvWithdrawDetails");
        e = open(1);
        db.exec("ALTER TABLE tbInvent RENAME TO tbInventGone");
        {
            testdb::MessageLog log;
            clickCell(e->grdDetails, 2, 0);
            QCOMPARE(log.shown.size(), 1);
            QVERIFY(!log.texts().first().isEmpty());  // the item record's error text
            QCOMPARE(e->txtProdCode->text(), QString());
            QCOMPARE(e->txtUnitCost->text(), QString());
        }
        db.exec("ALTER TABLE tbInventGone RENAME TO tbInvent");
    }
    // The correction pick: Close empties the number and keeps the mode; a
    // pick takes the issuance's number and target (with its mark-up) and
    // turns the document into a correction.
    void correctionPick_data() { testdb::addEngineRows(); }
    void correctionPick()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open();
        typeInto(e->txtDocNum, "X-1");
        {
            const auto closed = choose("flexMSHInvoice", 0);
            click(e->cmdDoc);
        }
        hospitalday::backTo(e);
        QCOMPARE(e->txtDocNum->text(), QString());
        QVERIFY(!e->isCorrection());
        QCOMPARE(e->windowTitle(), QString("Stock Transfer In/Out"));
        QVERIFY(!e->cmdCode->isEnabled() && !e->txtProdCode->isReadOnly());
        {
            const auto picked = choose("flexMSHInvoice", 1);  // WD-0011, the newest
            click(e->cmdDoc);
        }
        hospitalday::backTo(e);
        QCOMPARE(e->txtDocNum->text(), QString("WD-0011"));
        QVERIFY(e->isCorrection());
        QCOMPARE(e->windowTitle(), QString("Stock Transfer In/Out ( Correction Entry )"));
        QCOMPARE(e->cboTargetLocation->currentText(), QString("CSR STORE"));
        QCOMPARE(inv::tag(e->cboTargetLocation), QString("11"));
        QCOMPARE(e->lblMarkup->text(), QString("25"));
        QVERIFY(e->cmdCode->isEnabled() && e->txtProdCode->isReadOnly());
        QCOMPARE(focused(), QString("txtProdCode"));
    }
    // A request answered at another workstation while the screen held it:
    // Save names who answered it, keeps nothing and leaves the dialog as
    // typed; the request keeps that answer.
    void requestAnsweredMeanwhile_data() { testdb::addEngineRows(); }
    void requestAnsweredMeanwhile()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open(0, "R-001");
        clickCell(e->grdDetails, 2, 0);
        {
            testdb::giveLocations(db, "U2", {"10", "11", "12"});
            Db other = Db::open(db.spec());
            std::optional<stock::Transfer> t = stock::loadRequestTransfer(other, "R-001");
            QVERIFY(t);
            runInTransaction(other, [&] { stock::saveTransfer(other, *t, {"U2", false, QDate::currentDate()}); });
        }
        testdb::MessageLog log;
        click(e->cmdSave);
        QCOMPARE(log.texts(), QStringList{stock::RequestAlreadyAnswered.arg("R-001", "U2")});
        QCOMPARE(log.shown.first().title, QString("Message"));
        QVERIFY(e->isVisible());
        QCOMPARE(gridLines(e), (QStringList{"A1:5:2.5000:12.5000:N:N", "B2:3:1.2500:3.7500:Y:N"}));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader WHERE TransNum = 'R-001'").toInt(), 1);
        QCOMPARE(db.scalar("SELECT ProcessBy FROM tbInvWithDrawRequest WHERE DocumentNumber = 'R-001'").toString(), QString("U2"));
    }
    // The line pick without a document number says so and still opens.
    void pickLineWithoutNumber_data() { testdb::addEngineRows(); }
    void pickLineWithoutNumber()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open();
        testdb::MessageLog log;
        {
            const auto closed = choose("flexInvDetails", 0);
            e->pickLine();
        }
        QCOMPARE(log.texts(), QStringList{"No document #."});
        QCOMPARE(log.shown.first().title, QString("MESSAGE"));
        QCOMPARE(e->txtProdCode->text(), QString());
    }
    // Save first wants a target and a number, each with its plain message
    // and the focus sent back to it; nothing is written before.
    void saveNeedsTargetAndNumber_data() { testdb::addEngineRows(); }
    void saveNeedsTargetAndNumber()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open();
        enterLine(e, "1002", "2");
        {
            testdb::MessageLog log;
            click(e->cmdSave);
            QCOMPARE(log.texts(), QStringList{"Invalid target location..."});
            QCOMPARE(log.shown.first().title, inv::applicationTitle());  // no title of its own
            QCOMPARE(log.shown.first().icon, QMessageBox::NoIcon);
        }
        QCOMPARE(focused(), QString("cboTargetLocation"));
        typeTarget(e, "ward 3");
        e->txtDocNum->clear();
        {
            testdb::MessageLog log;
            click(e->cmdSave);
            QCOMPARE(log.texts(), QStringList{"Invalid document number..."});
        }
        QCOMPARE(focused(), QString("txtDocNum"));
        QVERIFY(e->isVisible());
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader").toInt(), 13);
    }
    // Save takes the document as the screen shows it: header, lines in
    // order with their marks and expiry, the request it answers; a save
    // that fails shows its text, keeps nothing and the dialog as typed,
    // and leaves the request pending; the next one saves and marks it.
    void saveHandsDocument_data() { testdb::addEngineRows(); }
    void saveHandsDocument()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open(0, "R-001");
        const auto requestStatus = [&] {
            return db.scalar("SELECT COALESCE(Status, '-') FROM tbInvWithDrawRequest WHERE DocumentNumber = 'R-001'").toString();
        };
        refusal::refuse(db, "tbInvWithdrawDetails", "INSERT", "lines refused");
        {
            testdb::MessageLog log;
            QVERIFY(!e->Save());
            QCOMPARE(log.texts().size(), 1);
            QVERIFY2(log.texts().first().contains("lines refused"), qPrintable(log.texts().first()));
            QVERIFY(e->isVisible());
        }
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader").toInt(), 13);
        QCOMPARE(requestStatus(), QString("-"));
        refusal::allow(db, "tbInvWithdrawDetails", "INSERT");
        click(e->cmdAdd);
        e->dtExpDate->setDate(QDate(2027, 5, 31));
        enterLine(e, "1003", "2");
        QVERIFY(e->Save());
        QCOMPARE(requestStatus(), QString("P"));
        QCOMPARE(db.scalar("SELECT ProcessBy FROM tbInvWithDrawRequest WHERE DocumentNumber = 'R-001'").toString(), QString("U1"));
        const stock::Transfer &t = e->transfer();
        QCOMPARE(t.recordNumber, 14);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawDetails WHERE RecordNumber = 14").toInt(), 3);
        QCOMPARE(t.requestNumber, QString("R-001"));
        QCOMPARE((QStringList{t.sourceId, t.sourceName, t.targetId, t.targetName, t.documentNumber}),
                 (QStringList{"10", "PHARMACY", "20", "WARD 3", "R-001"}));
        QVERIFY(!t.correction);
        QCOMPARE(t.lines.size(), 3);
        QCOMPARE(t.lines[0].itemId, QString("A1"));
        QCOMPARE(t.lines[0].quantity, 5.0);
        QCOMPARE(t.lines[1].itemId, QString("B2"));
        QVERIFY(t.lines[1].forRetail);
        QCOMPARE(t.lines[1].expiry, QDate());
        const stock::TransferLine &typed = t.lines[2];
        QCOMPARE(typed.itemId, QString("1003"));
        QCOMPARE(typed.name, QString("HEPARIN 5000IU"));
        QCOMPARE(typed.quantity, 2.0);
        QCOMPARE(typed.unitCost, 100.0);
        QVERIFY(!typed.forRetail);  // a ward takes no retail line
        QVERIFY(typed.ads);
        QVERIFY(!typed.convert);
        QCOMPARE(typed.expiry, QDate(2027, 5, 31));
        QVERIFY(!e->isLoaded());
        QVERIFY(modInventory::ReloadHeaderList);
    }
};

INV_TEST_MAIN(TestTransferInOut)
#include "tst_transferinout.moc"
