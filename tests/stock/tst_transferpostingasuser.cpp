// A transfer from the pharmacy to the CSR store as the pharmacist makes it
// from "Withdrawal Posting": New, two lines typed, saved; the row chosen
// by keys, "&Post" clicked, Yes, Yes to the MRIS; twice in one run, the first entry
// of the second round left by Exit before it starts again clean.

#include "app/fillers.h"
#include "app/frmInvMain.h"
#include "app/reportopener.h"
#include "app/modInventory.h"
#include "common/hospitalday.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/stockcards.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "common/transferfixture.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/report/report.h"
#include "stock/frmTransferInOut.h"
#include "stock/frmWithdrawHeader.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace inv;
using hospitalday::altKey;
using hospitalday::backTo;
using hospitalday::click;
using hospitalday::press;
using hospitalday::typeInto;

namespace {

const QString Confirm = QStringLiteral(
    "Please make sure that all information in this transaction are correct before posting. You can no longer edit this "
    "transaction after it has been posted. Proceed ?");
const QString PrintQuestion = QStringLiteral("Do you want to print MRIS ? ");

frmTransferInOut *entry() { return static_cast<frmTransferInOut *>(inv::form(QStringLiteral("frmTransferInOut"))); }

QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

void typeAndEnter(QWidget *box, const QString &text)
{
    typeInto(box, text);
    press(box, Qt::Key_Return);
}

void typeLine(frmTransferInOut *e, const QString &code, const QString &quantity)
{
    typeAndEnter(e->txtProdCode, code);
    QCOMPARE(focused(), QString("txtWithdraw"));
    typeAndEnter(e->txtWithdraw, quantity);
    press(e->dtExpDate, Qt::Key_Return);
    QCOMPARE(focused(), QString("cmdOK"));
    press(e->cmdOK, Qt::Key_Space);
}

QStringList listed(const frmWithdrawHeader *list)
{
    QStringList numbers;
    if (list->grid()->isEnabled())
        for (int r = 1; r < list->grid()->rows(); ++r)
            numbers << list->grid()->text(r, 3);
    return numbers;
}

double onHand(Db &db, const QString &loc, const QString &item)
{
    return db.scalar("SELECT OnHand FROM tbInvent WHERE LocationID = ? AND ItemID = ?", {loc, item}).toDouble();
}

// New, the target and number typed, two lines, Save.
void typeTransfer(frmWithdrawHeader *list, const QString &number, const QString &quantity)
{
    frmTransferInOut *e = entry();
    const auto typed = testmodal::whenShown(e, [&] {
        QCOMPARE(e->grdDetails->rows(), 2);  // clean: the entry row alone
        QCOMPARE(e->txtDocNum->text(), QString());
        typeInto(e->cboTargetLocation, "csr store");
        press(e->cboTargetLocation, Qt::Key_Tab);
        QCOMPARE(inv::tag(e->cboTargetLocation), QString("11"));
        typeAndEnter(e->txtDocNum, number);
        typeLine(e, "1002", quantity);
        typeLine(e, "1001", "2");
        altKey(e, Qt::Key_S);
    });
    altKey(list, Qt::Key_N);
}

// The row of `number` chosen with Down from the first, then Post: Yes to
// the confirmation and to the MRIS.
QStringList postByKeys(frmWithdrawHeader *list, const QString &number)
{
    ListGrid *g = list->grid();
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Home);
    while (g->text(g->row(), 3) != number && g->row() < g->rows() - 1)
        QTest::keyClick(g, Qt::Key_Down);
    if (g->text(g->row(), 3) != number)
        return {"row not found"};
    testdb::MessageLog yes(QMessageBox::Yes);
    click(list->button(3));  // "&Post" (Alt+P is "&Print", above it)
    return yes.texts();
}

}  // namespace

class TestTransferPostingAsUser : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        modInventory::ReleaseCurrentReport();
        signedin::signOut();
    }

    void twiceInOneRun_data() { testdb::addEngineRows(); }
    void twiceInOneRun()
    {
        TESTDB_OPEN(db);
        transferfixture::seed(db);
        transferfixture::seedEntry(db);
        transferfixture::seedPosting(db);
        QVERIFY(transferfixture::signIn(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        main->RunCommand(QStringLiteral("mnuWithdraw"));
        auto *list = static_cast<frmWithdrawHeader *>(inv::form(QStringLiteral("frmWithdrawHeader")));
        QVERIFY(list && list->isVisible());
        const QStringList before = listed(list);

        typeTransfer(list, "WD-0300", "3");
        backTo(list);
        QVERIFY(listed(list).contains("WD-0300"));
        QCOMPARE(postByKeys(list, "WD-0300"), (QStringList{Confirm, PrintQuestion}));
        QVERIFY(modInventory::CurrentReport);
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).fileName(), QString("rptMRISReport.rpt"));
        QCOMPARE(modInventory::CurrentReport->parameterValue(1).toString(), QString("WD-0300"));
        main->mdiArea()->setActiveSubWindow(list->subWindow());
        backTo(list);
        QCOMPARE(listed(list), before);
        QCOMPARE(onHand(db, "10", "1002"), 5.0);
        QCOMPARE(onHand(db, "10", "1001"), 48.0);
        QCOMPARE(onHand(db, "11", "1001"), 2.0);
        // The issuance work table takes the "WD" lines, to the receiving location.
        QVERIFY(modInventory::FillIssuanceReport("10", QDate::currentDate().addDays(-1), QDate::currentDate().addDays(1)));
        QStringList issued;
        for (const Row &r : db.query("SELECT LocationID, ItemID, Quantity, AverageCost FROM tbInvRptIssuance "
                                     "WHERE TransNum = 'WD-0300' ORDER BY ItemID"))
            issued << QStringLiteral("%1 %2 %3 %4").arg(r.text("LocationID"), r.text("ItemID")).arg(r.number("Quantity")).arg(r.number("AverageCost"));
        QCOMPARE(issued, (QStringList{"11 1001 2 3.5", "11 1002 3 1.1"}));

        // The second round: an entry left by Exit, then one typed from a
        // clean start, posted the same way.
        altKey(list, Qt::Key_X);
        main->RunCommand(QStringLiteral("mnuWithdraw"));
        QVERIFY(list->isVisible());
        {
            frmTransferInOut *e = entry();
            testdb::MessageLog yes(QMessageBox::Yes);
            const auto left = testmodal::whenShown(e, [&] {
                typeInto(e->cboTargetLocation, "csr store");
                press(e->cboTargetLocation, Qt::Key_Tab);
                typeLine(e, "1003", "1");
                click(e->cmdExit);
            });
            altKey(list, Qt::Key_N);
        }
        backTo(list);
        typeTransfer(list, "WD-0301", "4");
        backTo(list);
        QCOMPARE(postByKeys(list, "WD-0301"), (QStringList{Confirm, PrintQuestion}));
        QCOMPARE(modInventory::CurrentReport->parameterValue(1).toString(), QString("WD-0301"));
        main->mdiArea()->setActiveSubWindow(list->subWindow());
        backTo(list);
        QCOMPARE(listed(list), before);
        QCOMPARE(onHand(db, "10", "1002"), 1.0);
        QCOMPARE(onHand(db, "10", "1001"), 46.0);
        QCOMPARE(onHand(db, "11", "1001"), 4.0);
        QCOMPARE(onHand(db, "10", "1003"), 20.0);  // the line left unsaved moved nothing
        for (const char *loc : {"10", "11"})
            stockcards::verifyBalancesMatchCards(db, loc);
    }
};

INV_TEST_MAIN(TestTransferPostingAsUser)
#include "tst_transferpostingasuser.moc"
