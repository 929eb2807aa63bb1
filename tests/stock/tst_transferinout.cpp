// The transfer entry: its openings (new, saved, correction, from a
// request), the header's checks, the pick of an issuance to correct and of
// its lines, the unit cost of a line, Ok's checks in order, the grid's
// keys, the keys of the boxes, and the document Save hands on.

#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/hospitalday.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "common/transferfixture.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"
#include "stock/frmIssuanceList.h"
#include "stock/frmTransferInOut.h"
#include "stock/transferentry.h"
#include "stock/transferlists.h"
#include "stock/transferpost.h"
#include "stock/transfersave.h"
#include "platform/db/transaction.h"
#include "common/refusal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace inv;
using hospitalday::click;
using hospitalday::clickCell;
using hospitalday::press;
using hospitalday::typeInto;
using Col = frmTransferInOut::Column;

namespace {

frmTransferInOut *entry() { return static_cast<frmTransferInOut *>(inv::form(QStringLiteral("frmTransferInOut"))); }
frmIssuanceList *picker() { return static_cast<frmIssuanceList *>(inv::form(QStringLiteral("frmIssuanceList"))); }

// The fixture with the entry's items, the user signed in.
bool seed(Db &db, const QString &site = {})
{
    transferfixture::seed(db);
    transferfixture::seedEntry(db);
    if (!transferfixture::signIn(db))
        return false;
    modInventory::ClientName = site;
    modInventory::isWDNumberEntered = false;
    return true;
}

// Opens the entry as the list opens it (its properties, then the opening
// steps) and shows it active; a screen left open by a test is closed first.
frmTransferInOut *open(qint32 record = 0, const QString &request = {})
{
    frmTransferInOut *e = entry();
    if (e->isLoaded())
        static_cast<QDialog *>(e)->done(QDialog::Rejected);
    e->RequestNumber = request;
    e->setRecordNumber(record);
    e->ensureLoaded();
    if (!asuser::activate(*e))
        qFatal("the transfer entry did not become active");
    return e;
}

void typeTarget(frmTransferInOut *e, const QString &name)
{
    typeInto(e->cboTargetLocation, name);
    press(e->cboTargetLocation, Qt::Key_Tab);
}

// The item's code typed and Tab, the quantity typed, then "&Ok" clicked.
void enterLine(frmTransferInOut *e, const QString &code, const QString &quantity)
{
    typeInto(e->txtProdCode, code);
    press(e->txtProdCode, Qt::Key_Tab);
    typeInto(e->txtWithdraw, quantity);
    click(e->cmdOK);
}

// code:quantity:unitCost:total shown:retail:ads of each line row.
QStringList gridLines(const frmTransferInOut *e)
{
    QStringList out;
    for (int r = 1; r < e->grdDetails->rows(); ++r)
        if (!e->grdDetails->text(r, Col::Code).isEmpty() && !e->grdDetails->isRowHidden(r))
            out << QStringList{e->grdDetails->text(r, Col::Code), e->grdDetails->shownText(r, Col::Quantity),
                               e->grdDetails->shownText(r, Col::UnitCost), e->grdDetails->shownText(r, Col::TotalCost),
                               e->grdDetails->text(r, Col::Retail), e->grdDetails->text(r, Col::ADS)}
                       .join(':');
    return out;
}

QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

// In the issuance picker: row `row` of the grid chosen, then Select (0: Close).
[[nodiscard]] testmodal::Steps choose(const char *gridName, int row)
{
    return testmodal::whenShown(picker(), [=] {
        if (row == 0) {
            click(picker()->cmdCancel);
            return;
        }
        auto *g = picker()->findChild<ListGrid *>(QLatin1String(gridName));
        QVERIFY(g && g->rows() > row);
        g->setCurrentCell(row, 0);
        click(picker()->cmdSelect);
    });
}

}  // namespace

class TestTransferInOut : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        if (entry()->isLoaded())
            static_cast<QDialog *>(entry())->done(QDialog::Rejected);
        modInventory::ClientName.clear();
        modInventory::isWDNumberEntered = false;
        signedin::signOut();
    }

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

    // A typed item's unit cost: the fixed formula for a fixed-price target
    // (per piece at RIQ, a packing of 0 dividing by one), else the average
    // cost; an item kept as ADS stock shows its box ticked.
    void typedCost_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("shown");  // unit cost, list cost, packing, on hand, average, ADS stock
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "fixed") << "" << "EMERGENCY ROOM" << "1001"
                                                  << QStringList{"19.2000", "10", "10", "50", "3.5000", ""};
            testdb::newEngineRow(engine, "fixed per piece") << "RIQ" << "EMERGENCY ROOM" << "1001"
                                                            << QStringList{"1.9200", "10", "10", "50", "3.5000", ""};
            testdb::newEngineRow(engine, "per piece, packing 0") << "RIQ" << "EMERGENCY ROOM" << "1002"
                                                                 << QStringList{"3.8400", "2", "0", "8", "1.1000", ""};
            testdb::newEngineRow(engine, "average") << "" << "WARD 3" << "1001"
                                                    << QStringList{"3.5000", "10", "10", "50", "3.5000", ""};
            testdb::newEngineRow(engine, "ADS stock") << "" << "CSR STORE" << "1003"
                                                      << QStringList{"100.0000", "80", "1", "20", "100.0000", "6"};
        }
    }
    void typedCost()
    {
        QFETCH(QString, site);
        QFETCH(QString, target);
        QFETCH(QString, code);
        QFETCH(QStringList, shown);
        TESTDB_OPEN(db);
        QVERIFY(seed(db, site));
        frmTransferInOut *e = open();
        typeTarget(e, target);
        typeInto(e->txtProdCode, code);
        press(e->txtProdCode, Qt::Key_Tab);
        QCOMPARE(e->txtProdCode->text(), code);
        QCOMPARE((QStringList{e->txtUnitCost->text(), e->txtListCost->text(), e->txtPacking->text(), e->txtOnhand->text(),
                              e->txtAverageCost->text(), e->lblADSStock->text()}),
                 shown);
        QCOMPARE(e->chkAdS->isVisible(), !shown[5].isEmpty());
        QCOMPARE(e->chkAdS->isChecked(), !shown[5].isEmpty());
        // An unknown code keeps the focus (the search offers nothing).
    }

    // The target's price settings and retail choice follow the target box
    // also when an opening filled it: a saved or requested transfer into
    // the fixed-price room prices a new line by the formula; one into a
    // ward offers no retail line.
    void openedTargetPrices_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<bool>("yes");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "saved, fixed price") << 2 << "" << "19.2000" << false;
            testdb::newEngineRow(engine, "requested, fixed price") << 0 << "R-002" << "19.2000" << false;
            testdb::newEngineRow(engine, "saved, a ward") << 1 << "" << "3.5000" << false;
        }
    }
    void openedTargetPrices()
    {
        QFETCH(int, record);
        QFETCH(QString, request);
        QFETCH(QString, cost);
        QFETCH(bool, yes);
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open(record, request);
        click(e->cmdAdd);
        typeInto(e->txtProdCode, "1001");
        press(e->txtProdCode, Qt::Key_Tab);
        QCOMPARE(e->txtUnitCost->text(), cost);
        QCOMPARE(e->optYes->isEnabled(), yes);
        QCOMPARE(e->optNo->isChecked(), !yes);
    }

    // A line picked from the corrected issuance costs what that line issued
    // at, whatever the target's mark-up (0, 25) or fixed formula, and over
    // a cost the boxes showed before.
    void pickedCost_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("issuance");  // its row in the picker
        QTest::addColumn<QString>("target");  // typed after the pick; "" keeps the issuance's
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QStringList>("shown");  // code, unit cost, list cost (the line's), issued
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "mark-up 0") << 1 << "WARD 3" << ""
                                                      << QStringList{"1001", "3.5000", "3.5", "5"};
            testdb::newEngineRow(engine, "mark-up 25") << 1 << "" << "" << QStringList{"1001", "3.5000", "3.5", "5"};
            testdb::newEngineRow(engine, "fixed") << 2 << "" << "" << QStringList{"1002", "1.1000", "1.1", "4"};
            testdb::newEngineRow(engine, "another cost shown") << 1 << "" << "7.0000" << QStringList{"1001", "3.5000", "3.5", "5"};
        }
    }
    void pickedCost()
    {
        QFETCH(int, issuance);
        QFETCH(QString, target);
        QFETCH(QString, preset);
        QFETCH(QStringList, shown);
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open();
        {
            const auto picked = choose("flexMSHInvoice", issuance);
            click(e->cmdDoc);
        }
        hospitalday::backTo(e);
        if (!target.isEmpty())
            typeTarget(e, target);
        e->txtUnitCost->setText(preset);
        {
            const auto picked = choose("flexInvDetails", 1);
            click(e->cmdCode);
        }
        hospitalday::backTo(e);
        QCOMPARE((QStringList{e->txtProdCode->text(), e->txtUnitCost->text(), e->txtListCost->text(), e->lblStockQty->text()}),
                 shown);
        QCOMPARE(focused(), QString("txtWithdraw"));
    }

    // A correction takes back stock at what the corrected line issued at:
    // 2 of the 5 of 1001 that WD-0011 issued to the store at 3.50 come back
    // at 3.50 (not at the list cost 10 with the store's mark-up 25, 12.50).
    // Posted, its card line is -2 x 3.50 = -7.00 and the issuance keeps 3
    // worth 5 x 3.50 - 2 x 3.50 = 10.50.
    void correctionPrice_data() { testdb::addEngineRows(); }
    void correctionPrice()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open();
        {
            const auto picked = choose("flexMSHInvoice", 1);  // WD-0011
            click(e->cmdDoc);
        }
        hospitalday::backTo(e);
        {
            const auto picked = choose("flexInvDetails", 1);  // 1001, 5 issued
            click(e->cmdCode);
        }
        hospitalday::backTo(e);
        typeInto(e->txtWithdraw, "2");
        press(e->txtWithdraw, Qt::Key_Tab);
        click(e->cmdOK);
        QCOMPARE(gridLines(e), QStringList{"1001:2:3.5000:7.0000:Y:N"});
        QCOMPARE(e->txtTotalCounter->text(), QString("7.0000"));
        click(e->cmdSave);
        QVERIFY(!e->isLoaded());
        const qint32 record = e->transfer().recordNumber;
        QCOMPARE(stock::postTransferDocument(db, record, {"U1", false, {}}), stock::TransferPostOutcome::Posted);
        const Row card = db.queryRow("SELECT Quantity, NetCost FROM tbInvStockCard WHERE RefNum = 'WD-0011' AND SummaryCode = 'WD'");
        QCOMPARE(card.number("Quantity"), -2.0);
        QCOMPARE(card.number("Quantity") * card.number("NetCost"), -7.0);
        const stock::TransferStatement left = stock::issuanceLines(stock::IssuanceSide::Source, "10", "WD-0011");
        const Row kept = db.queryRow(left.sql, left.args);
        QCOMPARE(kept.text("Code"), QString("1001"));
        QCOMPARE(kept.number("Qty."), 3.0);
        QCOMPARE(kept.number("Amount"), 10.5);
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

    // Ok's checks in their order, with their texts, titles and focus; a
    // line that passes is written (a chosen line replaced).
    void okChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("row");  // the grid row Ok writes: 1 the line 1001, 2 the empty row
        QTest::addColumn<QStringList>("boxes");  // code, quantity, unit cost
        QTest::addColumn<QString>("issued");  // "": no correction
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");  // text|title|icon
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("lines");
        const QString first = "1001:2:3.5000:7.0000:N:N";
        const auto msg = [](const QString &text, const QString &title, int icon) {
            return text + '|' + title + '|' + QString::number(icon);
        };
        const int info = QMessageBox::Information, question = QMessageBox::Question, none = QMessageBox::NoIcon;
        const QString ask = "Quantity is greater than current stock.  Do you want to continue?";
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "repeat on the empty row") << "" << 2 << QStringList{"1001", "3", "3.5"} << ""
                << int(QMessageBox::Ok)
                << QStringList{msg("Item is already entered.  Please select another item!", "MESSAGE", info)}
                << "txtProdCode" << QStringList{first};
            testdb::newEngineRow(engine, "same item on its own line") << "" << 1 << QStringList{"1001", "3", "3.5"} << ""
                << int(QMessageBox::Ok) << QStringList{} << "grdDetails" << QStringList{"1001:3:3.5000:10.5000:N:N"};
            testdb::newEngineRow(engine, "quantity abc") << "" << 2 << QStringList{"1002", "abc", "1.1"} << ""
                << int(QMessageBox::Ok) << QStringList{msg("Invalid quantity...", "MESSAGE", info)} << "txtWithdraw"
                << QStringList{first};
            // Read whole or refused: never the 1 before the comma.
            for (const QString &typed : {QString("1,234"), QString("1,234.5"), QString("12abc")})
                testdb::newEngineRow(engine, qPrintable("quantity " + typed)) << "" << 2 << QStringList{"1002", typed, "1.1"}
                    << "" << int(QMessageBox::Ok) << QStringList{msg("Invalid quantity...", "MESSAGE", info)}
                    << "txtWithdraw" << QStringList{first};
            testdb::newEngineRow(engine, "quantity 0") << "" << 2 << QStringList{"1002", "0", "1.1"} << ""
                << int(QMessageBox::Ok) << QStringList{msg("Please enter a value for Quantity.", "MESSAGE", info)}
                << "txtWithdraw" << QStringList{first};
            testdb::newEngineRow(engine, "no code") << "" << 2 << QStringList{"", "2", "1.1"} << "" << int(QMessageBox::Ok)
                << QStringList{msg("Invalid product code...", "MESSAGE", info)} << "txtProdCode" << QStringList{first};
            testdb::newEngineRow(engine, "cost -1") << "" << 2 << QStringList{"1002", "2", "-1"} << "" << int(QMessageBox::Ok)
                << QStringList{msg("Invalid unit cost...", "MESSAGE", info)} << "txtUnitCost" << QStringList{first};
            testdb::newEngineRow(engine, "correction over issued") << "" << 2 << QStringList{"1002", "6", "1.1"} << "5"
                << int(QMessageBox::Ok) << QStringList{msg("Correction exceeds actual issued quantity!", "HEY!", info)}
                << "txtWithdraw" << QStringList{first};
            testdb::newEngineRow(engine, "correction within issued") << "" << 2 << QStringList{"1002", "5", "1.1"} << "5"
                << int(QMessageBox::Ok) << QStringList{} << "txtProdCode" << QStringList{first, "1002:5:1.1000:5.5000:N:N"};
            testdb::newEngineRow(engine, "above stock, Yes") << "" << 2 << QStringList{"1002", "9", "1.1"} << ""
                << int(QMessageBox::Yes) << QStringList{msg(ask, "", question)} << "txtProdCode"
                << QStringList{first, "1002:9:1.1000:9.9000:N:N"};
            testdb::newEngineRow(engine, "above stock, No") << "" << 2 << QStringList{"1002", "9", "1.1"} << ""
                << int(QMessageBox::No) << QStringList{msg(ask, "", question)} << "txtWithdraw" << QStringList{first};
            testdb::newEngineRow(engine, "negative") << "" << 2 << QStringList{"1002", "-3", "1.1"} << ""
                << int(QMessageBox::Ok) << QStringList{msg("Quantity must not be lesser than zero.", "MESSAGE!", info)}
                << "txtWithdraw" << QStringList{first};
            testdb::newEngineRow(engine, "HOB above stock") << "HOB" << 2 << QStringList{"1002", "9", "1.1"} << ""
                << int(QMessageBox::Yes)
                << QStringList{msg(ask, "", question),
                               msg("Quantity must be lesser than or equal to the current stock. Please check the quantity.",
                                   "", none)}
                << "txtWithdraw" << QStringList{first};
            testdb::newEngineRow(engine, "HOB within stock") << "HOB" << 2 << QStringList{"1002", "8", "1.1"} << ""
                << int(QMessageBox::Yes) << QStringList{} << "txtProdCode" << QStringList{first, "1002:8:1.1000:8.8000:N:N"};
        }
    }
    void okChecks()
    {
        QFETCH(QString, site);
        QFETCH(int, row);
        QFETCH(QStringList, boxes);
        QFETCH(QString, issued);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, focus);
        QFETCH(QStringList, lines);
        TESTDB_OPEN(db);
        QVERIFY(seed(db, site));
        frmTransferInOut *e = open();
        typeTarget(e, "WARD 3");
        enterLine(e, "1001", "2");
        QCOMPARE(gridLines(e), QStringList{"1001:2:3.5000:7.0000:N:N"});
        QCOMPARE(focused(), QString("txtProdCode"));
        if (!issued.isEmpty()) {
            const auto picked = choose("flexMSHInvoice", 2);  // WD-0012: 1002, 4 issued
            click(e->cmdDoc);
        }
        hospitalday::backTo(e);
        if (row == 1)
            clickCell(e->grdDetails, 1, 0);
        // The item's figures as the look-up shows them, then the boxes as
        // given, the focus out of them (Ok is disabled after a written line).
        e->cmdAdd->setFocus();
        if (!boxes[0].isEmpty() && row == 2) {
            e->txtProdCode->setText(boxes[0]);
            e->LoadLineItem();
        }
        e->txtProdCode->setText(boxes[0]);
        e->txtWithdraw->setText(boxes[1]);
        e->txtUnitCost->setText(boxes[2]);
        if (!issued.isEmpty())
            e->lblStockQty->setText(issued);
        testdb::MessageLog log{QMessageBox::StandardButton(answer)};
        click(e->cmdOK);
        QStringList shown;
        for (const ShownMessage &m : log.shown)
            shown << m.text + '|' + (m.title == inv::applicationTitle() ? QString() : m.title) + '|' +
                         QString::number(m.icon);
        QCOMPARE(shown, messages);
        QCOMPARE(focused(), focus);
        QCOMPARE(gridLines(e), lines);
        QCOMPARE(e->cmdOK->isEnabled(), lines.size() == 1 && row == 2);
    }

    // A quantity typed with a thousands comma or trailing text is refused
    // as the box is left, and stays as typed; a plain number is taken.
    void quantityTyped_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // empty: refused
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "thousands") << "1,234" << "";
            testdb::newEngineRow(engine, "thousands and decimals") << "1,234.5" << "";
            testdb::newEngineRow(engine, "trailing text") << "12ABC" << "";
            testdb::newEngineRow(engine, "a number") << "1234" << "1234";
        }
    }
    void quantityTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open();
        typeTarget(e, "WARD 3");
        typeInto(e->txtProdCode, "1002");
        press(e->txtProdCode, Qt::Key_Tab);
        QCOMPARE(focused(), QString("txtWithdraw"));
        typeInto(e->txtWithdraw, typed);
        testdb::MessageLog log;
        press(e->txtWithdraw, Qt::Key_Tab);
        if (shown.isEmpty()) {
            QCOMPARE(log.texts(), QStringList{"Invalid entry..."});
            QCOMPARE(focused(), QString("txtWithdraw"));
            QCOMPARE(e->txtWithdraw->text(), typed);
        } else {
            QCOMPARE(log.texts(), QStringList{});
            QCOMPARE(e->txtWithdraw->text(), shown);
        }
    }

    // The grid's keys: Enter shows the line in the boxes, "." deletes it at
    // once (hidden, out of the counter and the total, the next line
    // current), the Delete key does nothing; Delete on the empty row deletes
    // nothing; a line total of 1,234.5000 counts 1234.5 in the grand total.
    void gridKeys_data() { testdb::addEngineRows(); }
    void gridKeys()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open();
        typeTarget(e, "CSR STORE");
        enterLine(e, "1001", "2");
        typeInto(e->txtProdCode, "1003");
        press(e->txtProdCode, Qt::Key_Tab);
        e->txtUnitCost->setText("1234.5");  // a cost the boxes show as typed
        typeInto(e->txtWithdraw, "1");
        click(e->cmdOK);
        QCOMPARE(gridLines(e), (QStringList{"1001:2:3.5000:7.0000:Y:N", "1003:1:1234.5000:1,234.5000:Y:Y"}));
        QCOMPARE(e->txtTotalCounter->text(), QString("1,241.5000"));
        QCOMPARE(e->txtLineCounter->text(), QString(" 3/ 3"));

        clickCell(e->grdDetails, 2, 0);
        QCOMPARE(e->txtLineCounter->text(), QString(" 2/ 3"));
        press(e->grdDetails, Qt::Key_Delete);
        QCOMPARE(e->grdDetails->rows(), 4);
        press(e->grdDetails, Qt::Key_Return);
        QCOMPARE(focused(), QString("txtProdCode"));
        QCOMPARE(e->txtProdCode->text(), QString("1003"));
        QCOMPARE(e->txtWithdraw->text(), QString("1"));
        QVERIFY(e->chkAdS->isChecked() && e->chkAdS->isVisible());
        clickCell(e->grdDetails, 1, 0);
        QTest::keyClicks(e->grdDetails, ".");
        QCOMPARE(gridLines(e), QStringList{"1003:1:1234.5000:1,234.5000:Y:Y"});
        QCOMPARE(e->txtTotalCounter->text(), QString("1,234.5000"));
        QCOMPARE(e->txtLineCounter->text(), QString(" 1/ 2"));
        QCOMPARE(focused(), QString("grdDetails"));
        QVERIFY(e->grdDetails->isRowHidden(1));  // hidden until the save, which leaves it out
        QCOMPARE(e->grdDetails->row(), 2);
        clickCell(e->grdDetails, 3, 0);
        click(e->cmdDelete);
        QCOMPARE(e->grdDetails->rows(), 4);
        QCOMPARE(gridLines(e), QStringList{"1003:1:1234.5000:1,234.5000:Y:Y"});
        QCOMPARE(e->txtProdCode->text(), QString());
        // Add goes to the empty row.
        clickCell(e->grdDetails, 2, 0);
        click(e->cmdAdd);
        QCOMPARE(e->grdDetails->row(), 3);
        QCOMPARE(focused(), QString("txtProdCode"));
        QVERIFY(e->newLineMode());
    }

    // Add needs a target where the site says so.
    void addNeedsTarget_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("focus");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "KRTA without target") << "KRTA" << "" << QStringList{"Please Enter Value for Target Location"}
                                                                << "cboTargetLocation";
            testdb::newEngineRow(engine, "KRTA with target") << "KRTA" << "WARD 3" << QStringList{} << "txtProdCode";
            testdb::newEngineRow(engine, "elsewhere without target") << "" << "" << QStringList{} << "txtProdCode";
        }
    }
    void addNeedsTarget()
    {
        QFETCH(QString, site);
        QFETCH(QString, target);
        QFETCH(QStringList, messages);
        QFETCH(QString, focus);
        TESTDB_OPEN(db);
        QVERIFY(seed(db, site));
        frmTransferInOut *e = open();
        if (!target.isEmpty())
            typeTarget(e, target);
        testdb::MessageLog log;
        click(e->cmdAdd);
        QCOMPARE(log.texts(), messages);
        if (!messages.isEmpty()) {
            QCOMPARE(log.shown.first().icon, QMessageBox::NoIcon);
            QCOMPARE(log.shown.first().title, inv::applicationTitle());
        }
        QCOMPARE(focused(), focus);
    }

    // The boxes' keys: the apostrophe dropped, upper case, Enter moves on
    // to the next field;
    // a button takes Enter as its own, the grid as a double-click.
    void keys_data() { testdb::addEngineRows(); }
    void keys()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open();
        typeInto(e->txtDocNum, "wd'x1");
        QCOMPARE(e->txtDocNum->text(), QString("WDX1"));
        press(e->txtDocNum, Qt::Key_Return);  // over "...", which only Tab stops on
        QCOMPARE(focused(), QString("txtTransDate"));
        typeInto(e->txtDocNum, "ABCDEFGHIJKL");
        QCOMPARE(e->txtDocNum->text(), QString("ABCDEFGHIJ"));  // ten characters
        e->cmdAdd->setFocus();
        press(e->cmdAdd, Qt::Key_Space);
        QCOMPARE(focused(), QString("txtProdCode"));
        clickCell(e->grdDetails, 1, 0);
        QTest::keyClicks(e->grdDetails, "a'");
        QCOMPARE(focused(), QString("grdDetails"));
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
