// The receiving entry driven by keys, opened from "Purchase Recording":
// the packing question is asked once for each new packing, whichever way
// the focus leaves the box, and No does not hold the keys there; a line
// deleted makes the next one current, and Save then saves the rest.

#include "app/frmInvMain.h"
#include "common/commandrights.h"
#include "common/hospitalday.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/rrfixture.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "receiving/frmPurchaseRecording.h"
#include "receiving/frmRRHeader.h"
#include "receiving/receiptcolumns.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace inv;
using hospitalday::altKey;
using hospitalday::backTo;
using hospitalday::click;
using hospitalday::press;
using hospitalday::typeAndEnter;
using hospitalday::typeInto;
namespace col = receiving::col;

namespace {

const QString PackingChanged =
    QStringLiteral("Warning! The packing has been changed from the previous delivery. Are you certain that it is correct?");
const QString DeleteQuestion = QStringLiteral("Are you sure to delete this item?");

bool seed(Db &db)
{
    rrfixture::seed(db);
    if (!signedin::signInAt(db, {rrfixture::Loc}))
        return false;
    commandrights::hold({"isPU"});
    return true;
}

frmPurchaseRecording *entry() { return static_cast<frmPurchaseRecording *>(inv::form(QStringLiteral("frmPurchaseRecording"))); }

// A free-goods report (lines typed by code) of supplier 7, begun on a new line.
void begin(frmPurchaseRecording *e, const QString &invoice)
{
    QVERIFY(HiddenKey(e->cboTransType).select("3"));
    click(e->cmdConfirm);
    typeAndEnter(e->txtSupplierCode, rrfixture::Supplier);
    typeAndEnter(e->txtDocNum, invoice);
    altKey(e, Qt::Key_A);
}

void typeLine(frmPurchaseRecording *e, const QString &item, const QString &packs)
{
    typeAndEnter(e->txtProdCode, item);
    typeAndEnter(e->txtUnitCost, "20");
    typeInto(e->txtWithdraw, packs);
    altKey(e, Qt::Key_U);
}

QWidget *focused() { return QApplication::focusWidget(); }

}  // namespace

class TestReceivingKeys : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // First opening: a packing of 12 left by Tab is asked about once; No
    // keeps the focus, and the next Tab moves on without asking again;
    // leaving backwards without a change asks nothing; 24 asks again. Left
    // by Escape. Second opening, clean: two lines, the first deleted: the
    // second becomes current, and Save saves it alone.
    void packingAndDelete_data() { testdb::addEngineRows(); }
    void packingAndDelete()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        main->RunCommand(QStringLiteral("mnuPurchase"));
        auto *list = static_cast<frmRRHeader *>(inv::form(QStringLiteral("frmRRHeader"), QStringLiteral("PU")));
        frmPurchaseRecording *e = entry();
        hospitalday::Answers answers(QStringList{});
        bool firstRan = false;
        {
            const auto first = testmodal::whenShown(e, [&] {
                begin(e, "INV-K1");
                typeAndEnter(e->txtProdCode, "A");
                QCOMPARE(e->txtPacking->text(), QString("10"));
                // Leaving the item's own packing asks nothing.
                e->txtNewPacking->setFocus(Qt::TabFocusReason);
                press(e->txtNewPacking, Qt::Key_Tab);
                QVERIFY(focused() != e->txtNewPacking);
                QCOMPARE(answers.take(), QStringList());
                typeInto(e->txtNewPacking, "12");
                press(e->txtNewPacking, Qt::Key_Tab);  // No
                QCOMPARE(answers.take(), QStringList{PackingChanged});
                QCOMPARE(focused(), e->txtNewPacking);
                press(e->txtNewPacking, Qt::Key_Tab);
                QCOMPARE(answers.take(), QStringList());
                QVERIFY(focused() != e->txtNewPacking);
                e->txtNewPacking->setFocus(Qt::BacktabFocusReason);
                press(e->txtNewPacking, Qt::Key_Backtab, Qt::ShiftModifier);
                QVERIFY(focused() != e->txtNewPacking);
                QCOMPARE(answers.take(), QStringList());
                QCOMPARE(e->txtNewPacking->text(), QString("12"));
                answers.yesTo = {PackingChanged};
                typeInto(e->txtNewPacking, "24");
                press(e->txtNewPacking, Qt::Key_Return);
                QCOMPARE(answers.take(), QStringList{PackingChanged});
                QVERIFY(focused() != e->txtNewPacking);
                firstRan = true;
                hospitalday::press(focused(), Qt::Key_Escape);
            });
            click(list->button(0));
        }
        QVERIFY(firstRan);
        backTo(list);
        QVERIFY(!e->isVisible());
        answers.take();
        answers.yesTo = {DeleteQuestion};
        bool secondRan = false;
        {
            const auto second = testmodal::whenShown(e, [&] {
                QVERIFY(e->txtProdCode->text().isEmpty() && e->txtNewPacking->text().isEmpty());
                begin(e, "INV-K2");
                typeLine(e, "A", "3");
                typeLine(e, "B", "2");
                QCOMPARE(e->grdDetails->text(2, col::Item), QString("B"));
                QCOMPARE(answers.take(), QStringList());
                hospitalday::clickCell(e->grdDetails, 1, 0);
                QCOMPARE(e->txtProdCode->text(), QString("A"));
                QTest::keyClicks(e->grdDetails, ".");  // the grid's Delete key
                QCOMPARE(answers.take(), QStringList{DeleteQuestion});
                QVERIFY(e->grdDetails->isRowHidden(1));
                QCOMPARE(e->grdDetails->row(), 2);
                QCOMPARE(e->txtProdCode->text(), QString("B"));
                secondRan = true;
                altKey(e, Qt::Key_S);
            });
            click(list->button(0));
        }
        QVERIFY(secondRan);
        backTo(list);
        QVERIFY2(!e->isVisible(), qPrintable(answers.take().join('\n')));
        const Rows saved = db.query("SELECT d.ItemID, d.Quantity FROM tbInvRRDetails d JOIN tbInvRRHeader h ON "
                                    "h.RecordNumber = d.RecordNumber WHERE h.TransNum = 'INV-K2'");
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].text("ItemID"), QString("B"));
        QCOMPARE(saved[0].number("Quantity"), 2.0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRHeader WHERE TransNum = 'INV-K1'").toInt(), 0);
    }
};

INV_TEST_MAIN(TestReceivingKeys)
#include "tst_receivingkeys.moc"
