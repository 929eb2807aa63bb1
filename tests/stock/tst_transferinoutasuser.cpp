// The transfer entry as the pharmacist reaches it from the main window's
// "Withdrawal Posting": a new transfer typed and saved, opened again from
// the list, a correction left by Exit, and the next New starting clean.

#include "app/frmInvMain.h"
#include "common/hospitalday.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "common/transferfixture.h"
#include "common/transfersteps.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "stock/frmIssuanceList.h"
#include "stock/frmTransferInOut.h"
#include "stock/frmWithdrawHeader.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace inv;
using hospitalday::altKey;
using hospitalday::backTo;
using hospitalday::click;
using hospitalday::press;
using hospitalday::typeAndEnter;
using hospitalday::typeInto;
using transfersteps::entry;
using transfersteps::focused;
using transfersteps::openList;
using transfersteps::picker;
using Col = frmTransferInOut::Column;

namespace {

const QString ExitQuestion = QStringLiteral("Are you sure you want to exit without saving?");

// The line's item, quantity and expiry typed, each with Enter, then Enter on Ok.
void typeLine(frmTransferInOut *e, const QString &code, const QString &quantity)
{
    typeAndEnter(e->txtProdCode, code);
    QCOMPARE(focused(), QString("txtWithdraw"));
    typeAndEnter(e->txtWithdraw, quantity);
    QCOMPARE(focused(), QString("dtExpDate"));
    press(e->dtExpDate, Qt::Key_Return);
    QCOMPARE(focused(), QString("cmdOK"));
    press(e->cmdOK, Qt::Key_Return);   // Enter on Ok writes the line
}

// In the picker: Down from the first row of the grid, then Select.
[[nodiscard]] testmodal::Steps downAndSelect(const char *gridName, int downs)
{
    return testmodal::whenShown(picker(), [=] {
        auto *g = picker()->findChild<ListGrid *>(QLatin1String(gridName));
        QVERIFY(g);
        g->setFocus();
        for (int i = 0; i < downs; ++i)
            press(g, Qt::Key_Down);
        click(picker()->cmdSelect);
    });
}

QStringList shownLines(const frmTransferInOut *e)
{
    QStringList out;
    for (int r = 1; r < e->grdDetails->rows(); ++r)
        if (!e->grdDetails->text(r, Col::Code).isEmpty() && !e->grdDetails->isRowHidden(r))
            out << e->grdDetails->text(r, Col::Code) + ':' + e->grdDetails->shownText(r, Col::Quantity) + ':' +
                       e->grdDetails->shownText(r, Col::UnitCost);
    return out;
}

// The stored lines of a document, in order: code, quantity, unit cost.
QStringList savedLines(Db &db, int record)
{
    QStringList out;
    for (const inv::Row &r : db.query("SELECT ItemID, Quantity, UnitCost FROM tbInvWithdrawDetails WHERE RecordNumber = ? "
                                      "ORDER BY LineNumber",
                                      {record}))
        out << r.text("ItemID") + ':' + QString::number(r.number("Quantity")) + ':' + QString::number(r.number("UnitCost"));
    return out;
}

// New with Alt+N in the list, `steps` worked in the entry it opens.
void throughNew(frmWithdrawHeader *list, const std::function<void(frmTransferInOut *)> &steps)
{
    frmTransferInOut *e = entry();
    {
        const auto worked = testmodal::whenShown(e, [&] { steps(e); });
        altKey(list, Qt::Key_N);
    }
    backTo(list);
}

// A location's name typed over the one a box shows, then Tab.
void retype(QComboBox *box, const QString &name)
{
    box->setFocus(Qt::TabFocusReason);
    press(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, name);
    press(box, Qt::Key_Tab);
}

}  // namespace

class TestTransferInOutAsUser : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    void twiceInOneRun_data() { testdb::addEngineRows(); }
    void twiceInOneRun()
    {
        TESTDB_OPEN(db);
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        frmWithdrawHeader *list = openList(db, main.get());
        QVERIFY(list);
        frmTransferInOut *e = entry();

        {
            const auto typed = testmodal::whenShown(e, [&] {
                QCOMPARE(e->windowTitle(), QString("Stock Transfer In/Out"));
                typeInto(e->cboTargetLocation, "ward 3");
                press(e->cboTargetLocation, Qt::Key_Tab);
                QCOMPARE(inv::tag(e->cboTargetLocation), QString("20"));
                QCOMPARE(focused(), QString("txtProdCode"));
                typeAndEnter(e->txtDocNum, "wd-0100");
                QCOMPARE(e->txtDocNum->text(), QString("WD-0100"));
                // Enter passes the "..." by, and leaves the date and time
                // with one press, from whichever section.
                QCOMPARE(focused(), QString("txtTransDate"));
                const QDateTime when = e->txtTransDate->dateTime();
                e->txtTransDate->setCurrentSectionIndex(0);
                press(e->txtTransDate, Qt::Key_Return);
                QCOMPARE(focused(), QString("cboLocation"));
                QCOMPARE(e->txtTransDate->dateTime(), when);
                typeLine(e, "1001", "3");
                QCOMPARE(focused(), QString("txtProdCode"));
                typeLine(e, "1002", "2");
                QCOMPARE(shownLines(e), (QStringList{"1001:3:3.5000", "1002:2:1.1000"}));
                QCOMPARE(e->txtTotalCounter->text(), QString("12.7000"));
                QCOMPARE(e->txtLineCounter->text(), QString(" 3/ 3"));
                altKey(e, Qt::Key_S);
            });
            altKey(list, Qt::Key_N);
        }
        backTo(list);
        const inv::Row savedHeader = db.queryRow("SELECT RecordNumber, LocationID, TargetLocationID FROM tbInvWithdrawHeader "
                                                 "WHERE TransNum = 'WD-0100' AND Status IS NULL");
        QCOMPARE(savedHeader.integer("RecordNumber"), 14);  // the highest plus one
        QCOMPARE(savedHeader.text("TargetLocationID"), QString("20"));
        QCOMPARE(savedLines(db, 14), (QStringList{"1001:3:3.5", "1002:2:1.1"}));

        // Enter on the saved document in the list opens it again.
        ListGrid *g = list->grid();
        int row = 0;
        for (int r = 1; r < g->rows(); ++r)
            if (g->text(r, 3) == QLatin1String("WD-0100"))
                row = r;
        QVERIFY(row > 0);
        hospitalday::clickCell(g, row, 1);
        testdb::MessageLog yes(QMessageBox::Yes);
        {
            const auto edited = testmodal::whenShown(e, [&] {
                QCOMPARE(e->recordNumber(), 14);
                QCOMPARE(e->txtDocNum->text(), QString("WD-0100"));
                QCOMPARE(e->cboTargetLocation->currentText(), QString("WARD 3"));
                QCOMPARE(shownLines(e), (QStringList{"1001:3:3.5000", "1002:2:1.1000"}));
                press(e, Qt::Key_Escape);
            });
            press(g, Qt::Key_Return);
        }
        backTo(list);
        QCOMPARE(yes.texts(), QStringList{ExitQuestion});

        // A correction: the issuance picked, a line of it picked, Ok; a
        // pending number typed; then Exit.
        {
            const auto corrected = testmodal::whenShown(e, [&] {
                {
                    const auto picked = downAndSelect("flexMSHInvoice", 1);  // WD-0012
                    click(e->cmdDoc);
                }
                backTo(e);
                QVERIFY(e->isCorrection());
                QCOMPARE(e->txtDocNum->text(), QString("WD-0012"));
                QCOMPARE(e->cboTargetLocation->currentText(), QString("EMERGENCY ROOM"));
                {
                    const auto line = downAndSelect("flexInvDetails", 0);
                    click(e->cmdCode);
                }
                backTo(e);
                QCOMPARE(e->txtProdCode->text(), QString("1002"));
                QCOMPARE(e->txtUnitCost->text(), QString("1.1000"));  // what the issuance's line left at
                QCOMPARE(e->lblStockQty->text(), QString("4"));
                typeAndEnter(e->txtWithdraw, "4");
                press(e->dtExpDate, Qt::Key_Return);
                press(e->cmdOK, Qt::Key_Space);
                QCOMPARE(shownLines(e), QStringList{"1002:4:1.1000"});
                typeInto(e->txtDocNum, "WD-0001");
                press(e->txtDocNum, Qt::Key_Tab);
                QVERIFY(!e->fraItem->isEnabled() && !e->cmdSave->isEnabled());
                click(e->cmdExit);
            });
            altKey(list, Qt::Key_N);
        }
        backTo(list);
        QCOMPARE(yes.texts().last(), ExitQuestion);

        // The next New starts clean.
        {
            const auto fresh = testmodal::whenShown(e, [&] {
                QCOMPARE(e->windowTitle(), QString("Stock Transfer In/Out"));
                QVERIFY(!e->isCorrection());
                QCOMPARE(e->recordNumber(), 0);
                QCOMPARE(e->grdDetails->rows(), 2);
                QCOMPARE(e->txtLineCounter->text(), QString(" 1/ 1"));
                QCOMPARE(e->txtTotalCounter->text(), QString("0.0000"));
                for (QLineEdit *b : {e->txtDocNum, e->txtProdCode, e->txtWithdraw, e->txtUnitCost})
                    QVERIFY2(b->text().isEmpty(), qPrintable(b->objectName()));
                QCOMPARE(e->cboTargetLocation->currentText(), QString());
                QCOMPARE(e->cboLocation->currentText(), QString("PHARMACY"));
                QVERIFY(e->lblStockQty->text().isEmpty());
                QVERIFY(e->fraItem->isEnabled() && e->fraButton1->isEnabled() && e->cmdSave->isEnabled());
                QVERIFY(!e->cmdCode->isEnabled());
                QVERIFY(!e->txtProdCode->isReadOnly());
                QVERIFY(!e->targetUsesFixedPrice());
                click(e->cmdExit);
            });
            altKey(list, Qt::Key_N);
        }
        backTo(list);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader").toInt(), 14);  // nothing more saved
    }

    // Two lines typed, the first chosen in the grid and deleted with
    // "&Delete", then saved: the deleted line leaves the grid's shown lines,
    // the counter and the total at once, and the saved transfer holds the
    // other line only.
    void deletedLineIsNeitherSavedNorCounted_data() { testdb::addEngineRows(); }
    void deletedLineIsNeitherSavedNorCounted()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog log;
        const auto main = mainwindow::openActive();
        frmWithdrawHeader *list = openList(db, main.get());
        QVERIFY(list);
        throughNew(list, [&](frmTransferInOut *e) {
            retype(e->cboTargetLocation, "ward 3");
            typeLine(e, "1001", "3");
            typeLine(e, "1002", "2");
            QCOMPARE(e->txtLineCounter->text(), QString(" 3/ 3"));
            hospitalday::clickCell(e->grdDetails, 1, 0);
            QCOMPARE(e->txtProdCode->text(), QString("1001"));
            click(e->cmdDelete);
            QCOMPARE(shownLines(e), QStringList{"1002:2:1.1000"});
            QCOMPARE(e->txtProdCode->text(), QString("1002"));  // the next line current
            QCOMPARE(e->txtLineCounter->text(), QString(" 1/ 2"));
            QCOMPARE(e->txtTotalCounter->text(), QString("2.2000"));
            typeAndEnter(e->txtDocNum, "wd-0102");
            altKey(e, Qt::Key_S);
        });
        QVERIFY(log.texts().isEmpty());
        const qint64 record =
            db.scalar("SELECT RecordNumber FROM tbInvWithdrawHeader WHERE TransNum = 'WD-0102'").toLongLong();
        QCOMPARE(record, 14);
        QCOMPARE(savedLines(db, 14), QStringList{"1002:2:1.1"});
    }

    // Alt+S with a pending document's number still in its box: the number
    // is refused as Save settles the box, and the save goes no further (a
    // second pending WD-0001 was written before); Alt+S on the disabled
    // Save does nothing; with a new number Save saves once.
    void saveByKeysAfterRefusedNumber_data() { testdb::addEngineRows(); }
    void saveByKeysAfterRefusedNumber()
    {
        TESTDB_OPEN(db);
        const auto main = mainwindow::openActive();
        frmWithdrawHeader *list = openList(db, main.get());
        QVERIFY(list);
        testdb::MessageLog log;
        throughNew(list, [&](frmTransferInOut *e) {
            typeInto(e->cboTargetLocation, "ward 3");
            press(e->cboTargetLocation, Qt::Key_Tab);
            typeLine(e, "1001", "3");
            typeInto(e->txtDocNum, "wd-0001");
            altKey(e, Qt::Key_S);
            QCOMPARE(log.texts(), QStringList{"Document number is still a pending record.  Please use the Edit button in Stock "
                                              "Transfer Entry."});
            QVERIFY(e->isVisible());
            QVERIFY(!e->cmdSave->isEnabled() && !e->fraItem->isEnabled());
            altKey(e, Qt::Key_S);
            QVERIFY(e->isVisible());
            typeAndEnter(e->txtDocNum, "wd-0101");
            QVERIFY(e->cmdSave->isEnabled());
            altKey(e, Qt::Key_S);
        });
        QCOMPARE(log.texts().size(), 1);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader WHERE TransNum = 'WD-0001'").toInt(), 1);
        QCOMPARE(db.scalar("SELECT TransNum FROM tbInvWithdrawHeader WHERE RecordNumber = 14").toString(), QString("WD-0101"));
        QCOMPARE(savedLines(db, 14), QStringList{"1001:3:3.5"});
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader").toInt(), 14);
    }

    // Lines typed at the pharmacy, then the source changed to the store,
    // which keeps 1001 but not 1002, by its name typed or by a used number
    // whose locations are taken over: the question names the 1002 line, Yes
    // removes it and keeps the store, No keeps the pharmacy and both lines
    // (the focus staying in the source box). Saved as shown.
    void sourceChange_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("byNumber");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("total");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "typed, Yes") << false << int(QMessageBox::Yes) << "11"
                                                       << QStringList{"1001:2:3.5000"} << "7.0000";
            testdb::newEngineRow(engine, "typed, No") << false << int(QMessageBox::No) << "10"
                                                      << QStringList{"1001:2:3.5000", "1002:1:1.1000"} << "8.1000";
            testdb::newEngineRow(engine, "used number, Yes") << true << int(QMessageBox::Yes) << "11"
                                                             << QStringList{"1001:2:3.5000"} << "7.0000";
        }
    }
    void sourceChange()
    {
        QFETCH(bool, byNumber);
        QFETCH(int, answer);
        QFETCH(QString, source);
        QFETCH(QStringList, lines);
        QFETCH(QString, total);
        TESTDB_OPEN(db);
        const auto main = mainwindow::openActive();
        frmWithdrawHeader *list = openList(db, main.get());
        QVERIFY(list);
        const QString question = "CSR STORE does not keep 1002 DEXTROSE 5% 1L. Their lines will be removed.\r\n"
                                 "Change the source location to CSR STORE?";
        testdb::MessageLog log{QMessageBox::StandardButton(answer)};
        throughNew(list, [&](frmTransferInOut *e) {
            typeInto(e->cboTargetLocation, "ward 3");
            press(e->cboTargetLocation, Qt::Key_Tab);
            typeLine(e, "1001", "2");
            typeLine(e, "1002", "1");
            if (byNumber) {
                typeAndEnter(e->txtDocNum, "wd-0004");
                QCOMPARE(log.texts(), (QStringList{"Document # WD-0004 is already been used, dated 12/03/2026.\r\n"
                                                   "Do you wish to continue?",
                                                   question}));
            } else {
                retype(e->cboLocation, "csr store");
                QCOMPARE(log.texts(), QStringList{question});
                QCOMPARE(focused(), QString(answer == QMessageBox::Yes ? "cboTargetLocation" : "cboLocation"));
                typeAndEnter(e->txtDocNum, "wd-0102");
            }
            QCOMPARE(log.shown.first().icon, QMessageBox::Question);
            QCOMPARE(inv::tag(e->cboLocation), source);
            QCOMPARE(e->cboLocation->currentText(), QString(source == "11" ? "CSR STORE" : "PHARMACY"));
            QCOMPARE(shownLines(e), lines);
            QCOMPARE(e->txtTotalCounter->text(), total);
            altKey(e, Qt::Key_S);
        });
        QCOMPARE(db.scalar("SELECT LocationID FROM tbInvWithdrawHeader WHERE RecordNumber = 14").toString(), source);
        QStringList stored;
        for (const QString &l : lines)
            stored << l.section(':', 0, 1) + ':' + QString::number(l.section(':', 2).toDouble());
        QCOMPARE(savedLines(db, 14), stored);
    }

    // Yes to "Document # ER-7 is already been used ... continue?" for a
    // number OR COMPLEX used, a location not the user's: the entry refuses
    // to take its source there, naming it, and keeps its own source, date
    // and target; the focus stays in the number. The first New is left by
    // Exit mid-work; the second starts clean. Another number then saves.
    void usedNumberOfAnotherLocation_data() { testdb::addEngineRows(); }
    void usedNumberOfAnotherLocation()
    {
        TESTDB_OPEN(db);
        const auto main = mainwindow::openActive();
        frmWithdrawHeader *list = openList(db, main.get());
        QVERIFY(list);
        transferfixture::header(db, 30, "12", "21", "ER-7", {{"1002", 1, 1.1}}, true, QDateTime(QDate(2026, 12, 4), QTime(9, 0)));
        throughNew(list, [&](frmTransferInOut *e) {
            typeInto(e->cboTargetLocation, "ward 3");
            press(e->cboTargetLocation, Qt::Key_Tab);
            typeLine(e, "1002", "2");
            QCOMPARE(shownLines(e), QStringList{"1002:2:1.1000"});
            testdb::MessageLog yes(QMessageBox::Yes);
            click(e->cmdExit);
            QCOMPARE(yes.texts(), QStringList{ExitQuestion});
        });
        QStringList shown;
        throughNew(list, [&](frmTransferInOut *e) {
            QCOMPARE(shownLines(e), QStringList{});
            QCOMPARE(e->cboTargetLocation->currentText(), QString());
            QCOMPARE(inv::tag(e->cboLocation), QString("10"));
            typeInto(e->cboTargetLocation, "ward 3");
            press(e->cboTargetLocation, Qt::Key_Tab);
            const QDateTime date = e->txtTransDate->dateTime();
            {
                testdb::MessageLog yes(QMessageBox::Yes);
                typeAndEnter(e->txtDocNum, "ER-7");
                shown = yes.texts();
            }
            QCOMPARE(focused(), QString("txtDocNum"));
            QCOMPARE(inv::tag(e->cboLocation), QString("10"));
            QCOMPARE(e->cboLocation->currentText(), QString("PHARMACY"));
            QCOMPARE(inv::tag(e->cboTargetLocation), QString("20"));
            QCOMPARE(e->txtTransDate->dateTime(), date);
            typeAndEnter(e->txtDocNum, "WD-0104");
            typeLine(e, "1002", "2");
            altKey(e, Qt::Key_S);
        });
        QCOMPARE(shown, (QStringList{"Document # ER-7 is already been used, dated 12/04/2026.\r\nDo you wish to continue?",
                                     "Unauthorized Access... (OR COMPLEX)"}));
        const Row saved = db.queryRow("SELECT LocationID, TargetLocationID FROM tbInvWithdrawHeader WHERE TransNum = 'WD-0104'");
        QCOMPARE(saved.text("LocationID") + ">" + saved.text("TargetLocationID"), QString("10>20"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader WHERE TransNum = 'ER-7'").toInt(), 1);
    }

    // A line of an item the store does not keep: Ok refuses it, naming the
    // store and where to add the product; the same line typed for the ward
    // (which keeps no stock) and the target then changed to the store, Save
    // refuses the document and saves nothing; back to the ward it saves.
    void notKeptAtTarget_data() { testdb::addEngineRows(); }
    void notKeptAtTarget()
    {
        TESTDB_OPEN(db);
        const auto main = mainwindow::openActive();
        frmWithdrawHeader *list = openList(db, main.get());
        QVERIFY(list);
        const QString refusal = "CSR STORE does not keep 1002 DEXTROSE 5% 1L. Add the product to CSR STORE through "
                                "\"Update Product Table ( Location )\" first.";
        throughNew(list, [&](frmTransferInOut *e) {
            typeAndEnter(e->txtDocNum, "wd-0103");
            typeInto(e->cboTargetLocation, "csr store");
            press(e->cboTargetLocation, Qt::Key_Tab);
            {
                testdb::MessageLog log;
                typeLine(e, "1002", "1");
                QCOMPARE(log.texts(), QStringList{refusal});
                QCOMPARE(log.shown.first().title, QString("MESSAGE"));
                QCOMPARE(log.shown.first().icon, QMessageBox::Information);
            }
            QCOMPARE(focused(), QString("txtProdCode"));
            QCOMPARE(shownLines(e), QStringList{});
            typeLine(e, "1001", "2");
            retype(e->cboTargetLocation, "ward 3");
            typeLine(e, "1002", "1");
            QCOMPARE(shownLines(e), (QStringList{"1001:2:3.5000", "1002:1:1.1000"}));
            retype(e->cboTargetLocation, "csr store");
            {
                testdb::MessageLog log;
                altKey(e, Qt::Key_S);
                QCOMPARE(log.texts(), QStringList{refusal});
            }
            QVERIFY(e->isVisible());
            QCOMPARE(focused(), QString("cboTargetLocation"));
            QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader").toInt(), 13);
            retype(e->cboTargetLocation, "ward 3");
            altKey(e, Qt::Key_S);
        });
        QCOMPARE(db.scalar("SELECT TargetLocationID FROM tbInvWithdrawHeader WHERE RecordNumber = 14").toString(), QString("20"));
        QCOMPARE(savedLines(db, 14), (QStringList{"1001:2:3.5", "1002:1:1.1"}));
    }
};

INV_TEST_MAIN(TestTransferInOutAsUser)
#include "tst_transferinoutasuser.moc"
