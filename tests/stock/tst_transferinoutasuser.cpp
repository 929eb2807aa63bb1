// The transfer entry as the pharmacist reaches it from the main window's
// "Withdrawal Posting": a new transfer typed and saved, opened again from
// the list, a correction left by Exit, and the next New starting clean.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/hospitalday.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "common/transferfixture.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "stock/frmIssuanceList.h"
#include "stock/frmTransferInOut.h"
#include "stock/frmWithdrawHeader.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace inv;
using hospitalday::altKey;
using hospitalday::backTo;
using hospitalday::click;
using hospitalday::press;
using hospitalday::typeInto;
using Col = frmTransferInOut::Column;

namespace {

const QString ExitQuestion = QStringLiteral("Are you sure you want to exit without saving?");

frmTransferInOut *entry() { return static_cast<frmTransferInOut *>(inv::form(QStringLiteral("frmTransferInOut"))); }
frmIssuanceList *picker() { return static_cast<frmIssuanceList *>(inv::form(QStringLiteral("frmIssuanceList"))); }

QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

// A box typed into and left with Enter, as the pharmacist moves on.
void typeAndEnter(QWidget *box, const QString &text)
{
    typeInto(box, text);
    press(box, Qt::Key_Return);
}

// The line's item, quantity and expiry typed, each with Enter, then Ok.
void typeLine(frmTransferInOut *e, const QString &code, const QString &quantity)
{
    typeAndEnter(e->txtProdCode, code);
    QCOMPARE(focused(), QString("txtWithdraw"));
    typeAndEnter(e->txtWithdraw, quantity);
    QCOMPARE(focused(), QString("dtExpDate"));
    press(e->dtExpDate, Qt::Key_Return);
    QCOMPARE(focused(), QString("cmdOK"));
    press(e->cmdOK, Qt::Key_Space);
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
        if (!e->grdDetails->text(r, Col::Code).isEmpty())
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

}  // namespace

class TestTransferInOutAsUser : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    void twiceInOneRun_data() { testdb::addEngineRows(); }
    void twiceInOneRun()
    {
        TESTDB_OPEN(db);
        transferfixture::seed(db);
        transferfixture::seedEntry(db);
        QVERIFY(transferfixture::signIn(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        main->RunCommand(QStringLiteral("mnuWithdraw"));
        auto *list = static_cast<frmWithdrawHeader *>(inv::form(QStringLiteral("frmWithdrawHeader")));
        QVERIFY(list && list->isVisible());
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
                QCOMPARE(e->txtUnitCost->text(), QString("3.8400"));
                QCOMPARE(e->lblStockQty->text(), QString("4"));
                typeAndEnter(e->txtWithdraw, "4");
                press(e->dtExpDate, Qt::Key_Return);
                press(e->cmdOK, Qt::Key_Space);
                QCOMPARE(shownLines(e), QStringList{"1002:4:3.8400"});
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
};

INV_TEST_MAIN(TestTransferInOutAsUser)
#include "tst_transferinoutasuser.moc"
