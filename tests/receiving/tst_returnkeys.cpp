// The return entry driven by keys, opened from "Return to Supplier": an
// invoice number typed into Inv.No. is taken as the picker takes it (an
// unknown one refused and kept), an item code typed against the invoice
// shows what the invoice received of it, the picker's invoice list shows
// each receipt's P.O. #, and the posted return's card line keeps its lot.

#include "app/frmInvMain.h"
#include "common/commandrights.h"
#include "common/hospitalday.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/returnscreens.h"
#include "common/rrfixture.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "receiving/frmInvoiceList.h"
#include "receiving/frmRRHeader.h"
#include "receiving/frmReturnToSupplier.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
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
using returnscreens::entry;
using returnscreens::picker;
using Mode = frmReturnToSupplier::Mode;

namespace {

const QString UnknownInvoice = QStringLiteral("Invoice # INV-X of this supplier was not received at this location.");
const QString NoExpiry = QStringLiteral("No expiration date was recorded.  Please supply the correct expiration date.");

// The receiving fixture: invoice INV-1 (order PO-INV-1) delivered A 10
// packs of 10 in lot L1 with an expiry and B 2 packs of 10 in lot L2
// without; CM-0 gave 3 pieces of A back. Invoice INV-2 of the other
// supplier and a pending INV-3 are not the first supplier's to return.
bool seed(Db &db)
{
    rrfixture::seed(db);
    rrfixture::receipt(db, 1, "INV-1", {{"A", 10, 10, 250.0, "L1", QDate(2028, 6, 30)}, {"B", 2, 10, 40.0, "L2", {}}});
    rrfixture::returned(db, 2, "CM-0", "INV-1", {{"A", 3, 1, 7.5, "L1", {}}});
    rrfixture::receipt(db, 3, "INV-2", {{"A", 1, 10, 20.0, "L9", {}}}, QStringLiteral("8"));
    rrfixture::receipt(db, 4, "INV-3", {{"A", 1, 10, 20.0, "L9", {}}}, rrfixture::Supplier, true);
    if (!signedin::signInAt(db, {rrfixture::Loc}))
        return false;
    commandrights::hold({"isRT"});
    return true;
}

}  // namespace

class TestReturnKeys : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // The first opening types an unknown invoice (refused, kept, the focus
    // stays), then INV-1 and item A: A's invoice line as the picker gives
    // it, Received 100 and Returned 3; it is left by Escape. The second
    // opening starts clean, picks INV-1 in the picker (its P.O. # shown),
    // types B, returns 5 and saves; the posted return's card line keeps
    // lot L2.
    void typedInvoiceAndCode_data() { testdb::addEngineRows(); }
    void typedInvoiceAndCode()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        frmRRHeader *list = returnscreens::openList(*main);
        frmReturnToSupplier *e = entry();
        testdb::MessageLog messages(QMessageBox::Yes);
        bool firstRan = false;
        {
            const auto first = testmodal::whenShown(e, [&] {
                QCOMPARE(e->cboLocation->currentText(), QString("Pharmacy"));
                typeAndEnter(e->txtSupplierCode, rrfixture::Supplier);
                QVERIFY(!e->txtInvNum->isReadOnly());
                typeAndEnter(e->txtInvNum, "INV-X");
                QCOMPARE(messages.texts(), QStringList{UnknownInvoice});
                QCOMPARE(e->txtInvNum->text(), QString("INV-X"));
                QCOMPARE(QApplication::focusWidget(), e->txtInvNum);
                QCOMPARE(e->mode(), Mode::New);
                // Another supplier's invoice and a pending one are unknown too.
                for (const QString &other : {QStringLiteral("INV-2"), QStringLiteral("INV-3")}) {
                    typeAndEnter(e->txtInvNum, other);
                    QCOMPARE(e->txtInvNum->text(), other);
                    QCOMPARE(QApplication::focusWidget(), e->txtInvNum);
                }
                QCOMPARE(messages.texts().size(), 3);
                typeInto(e->txtInvNum, "INV-1");
                press(e->txtInvNum, Qt::Key_Tab);
                QCOMPARE(messages.texts().size(), 3);
                QCOMPARE(e->txtInvNum->text(), QString("INV-1"));
                QCOMPARE(e->mode(), Mode::Invoice);
                QVERIFY(QApplication::focusWidget() != e->txtInvNum);
                typeAndEnter(e->txtProdCode, "A");
                QCOMPARE(e->txtProdName->text(), QString("A ITEM TAB"));
                QCOMPARE(e->lblReceived->text(), QString("100"));
                QCOMPARE(e->lblStockQty->text(), QString("3"));
                QCOMPARE(e->txtLotNumber->text(), QString("L1"));
                QCOMPARE(Val(e->txtUnitCost->text()), 2.5);
                QCOMPARE(e->txtExpiration->date(), QDate(2028, 6, 30));
                typeAndEnter(e->txtWithdraw, "7");
                QCOMPARE(e->txtTotalCost->text(), QString("17.5000"));
                firstRan = true;
                press(e, Qt::Key_Escape);
            });
            click(list->button(0));
        }
        QVERIFY(firstRan);
        backTo(list);
        messages.shown.clear();
        bool secondRan = false;
        {
            const auto second = testmodal::whenShown(e, [&] {
                QCOMPARE(e->mode(), Mode::New);
                QCOMPARE(e->cboLocation->currentText(), QString("Pharmacy"));
                QVERIFY(e->txtInvNum->text().isEmpty() && !e->txtInvNum->isReadOnly());
                QVERIFY(e->lblReceived->text().isEmpty());
                typeAndEnter(e->txtSupplierCode, rrfixture::Supplier);
                {
                    const auto picked = testmodal::whenShown(picker(), [&] {
                        auto *g = picker()->findChild<ListGrid *>(QStringLiteral("flexMSHInvoice"));
                        int invoiceRow = 0;
                        for (int r = 1; r < g->rows(); ++r)
                            if (g->text(r, 0) == "INV-1" && g->text(r, 3) != "CM-0")
                                invoiceRow = r;
                        QVERIFY(invoiceRow > 0);
                        QCOMPARE(g->text(invoiceRow, 3), QString("PO-INV-1"));
                        g->setCurrentCell(invoiceRow, 0);
                        click(picker()->findChild<QPushButton *>(QStringLiteral("cmdSelect")));
                    });
                    click(e->cmdInvoice);
                }
                backTo(e);
                QCOMPARE(e->txtInvNum->text(), QString("INV-1"));
                QCOMPARE(picker()->DocNum, QString());  // an invoice, not a return
                typeAndEnter(e->txtProdCode, "B");
                QCOMPARE(messages.texts(), QStringList{NoExpiry});
                QCOMPARE(e->lblReceived->text(), QString("20"));
                QCOMPARE(e->lblStockQty->text(), QString("0"));
                QCOMPARE(e->txtLotNumber->text(), QString("L2"));
                typeAndEnter(e->txtWithdraw, "5");
                altKey(e, Qt::Key_O);
                QCOMPARE(e->grdDetails->text(1, frmReturnToSupplier::Lot), QString("L2"));
                typeInto(e->txtDocNum, "CM-9");
                secondRan = true;
                altKey(e, Qt::Key_S);
            });
            click(list->button(0));
        }
        QVERIFY(secondRan);
        backTo(list);
        QVERIFY(!e->isVisible());
        const qint64 record = db.scalar("SELECT RecordNumber FROM tbInvRRHeader WHERE TransNum = 'CM-9'").toLongLong();
        QVERIFY(record > 0);
        QVERIFY(returnscreens::chooseRow(list, "CM-9") > 0);
        click(list->button(3));
        const Row card = db.queryRow("SELECT ItemID, Quantity, LotNumber FROM tbInvStockCard WHERE RRecordNumber = ?", {record});
        QCOMPARE(card.text("ItemID"), QString("B"));
        QCOMPARE(card.number("Quantity"), 5.0);  // out, under "RS"
        QCOMPARE(card.text("LotNumber"), QString("L2"));
    }
};

INV_TEST_MAIN(TestReturnKeys)
#include "tst_returnkeys.moc"
