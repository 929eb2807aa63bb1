// The return entry as the clerk reaches it from the main window's return
// list: a saved return opened again with Edit shows every value it was
// saved with; the entry opened twice from New, the first time left
// mid-work, starts clean the second time; the list after a save and after
// a post.

#include "app/frmInvMain.h"
#include "app/formulas.h"
#include "app/modInventory.h"
#include "common/commandrights.h"
#include "common/hospitalday.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/returnscreens.h"
#include "common/rrfixture.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"
#include "receiving/frmInvoiceList.h"
#include "receiving/frmRRHeader.h"
#include "receiving/frmReturnToSupplier.h"
#include "receiving/returnsave.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace inv;
using hospitalday::altKey;
using hospitalday::backTo;
using hospitalday::click;
using hospitalday::press;
using hospitalday::typeInto;
using returnscreens::chooseRow;
using returnscreens::entry;
using returnscreens::picker;
using receiving::Return;
using receiving::ReturnLine;
using Mode = frmReturnToSupplier::Mode;

namespace {

const QString ExitQuestion = QStringLiteral("Are you sure you want to exit without saving?");
const QString Ward = QStringLiteral("29");

// The receiving fixture with a second location of the user's (the
// workstation's default), invoice INV-1 (A 10 packs of 10, lot L1 with an
// expiry; B 2 packs of 10, lot L2 without) and a posted return CM-0 of 3
// pieces of A. The user has no inventory-type access of every type: the
// list shows the locations without a type.
bool seed(Db &db)
{
    rrfixture::seed(db);
    testdb::insertRow(db, "tbInvLocation", {{"LocationID", Ward}, {"Location", "Ward"}, {"RRPrefix", "WD"}, {"InventoryType", ""}});
    rrfixture::receipt(db, 1, "INV-1", {{"A", 10, 10, 250.0, "L1", QDate(2028, 6, 30)}, {"B", 2, 10, 40.0, "L2", {}}});
    rrfixture::returned(db, 2, "CM-0", "INV-1", {{"A", 3, 1, 7.5, "L1", {}}});
    if (!signedin::signInAt(db, {Ward, rrfixture::Loc}))
        return false;
    commandrights::hold({"isRT"});
    return true;
}

// In the picker: the row of its document grid whose column `col` holds
// `text` chosen (none given: the row it offers), then Select.
void pick(QWidget *screen, QPushButton *opener, const char *gridName, int col, const QString &text)
{
    {
        const auto picked = testmodal::whenShown(picker(), [=] {
            auto *g = picker()->findChild<ListGrid *>(QLatin1String(gridName));
            QVERIFY(g);
            if (!text.isEmpty()) {
                int found = 0;
                for (int r = 1; r < g->rows() && !found; ++r)
                    if (g->text(r, col) == text)
                        found = r;
                QVERIFY2(found > 0, qPrintable(text));
                g->setCurrentCell(found, 0);
            }
            click(picker()->findChild<QPushButton *>(QStringLiteral("cmdSelect")));
        });
        click(opener);
    }
    backTo(screen);
}

ReturnLine line(const QString &item, double unitCost, double pieces, const QDate &expiry, const QString &lot)
{
    ReturnLine l;
    l.itemId = item;
    l.unitCost = unitCost;
    l.quantity = pieces;
    l.totalCost = modInventory::Round2(unitCost * pieces);
    l.expiry = expiry;
    l.lot = lot;
    return l;
}

}  // namespace

class TestReturnToSupplierAsUser : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // A return (and a correction) saved, then opened from the list with
    // Edit: the header and every line come back as saved: costs to four
    // places, whole pieces, a date and no date, a lot of non-ASCII
    // letters, remarks with an apostrophe (kept as a backtick).
    void savedReturnOpensAsSaved_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("correction");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "return") << false;
            testdb::newEngineRow(engine, "correction") << true;
        }
    }
    void savedReturnOpensAsSaved()
    {
        QFETCH(bool, correction);
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        Return r = rrfixture::invoiceReturn(correction ? QStringLiteral("CM-0") : QStringLiteral("CM-Ñ1"),
                                            {line("A", 12.3456, 7, QDate(2028, 6, 30), "L1"), line("B", 0.1235, 3, {}, "L2")},
                                            correction, QTime(14, 5, 9));
        r.remarks = QStringLiteral("Niño's crate, dañado");
        const qint32 record = runInTransaction(db, [&] { return receiving::saveReturn(db, r); });

        const auto main = mainwindow::openActive();
        QVERIFY(main);
        frmRRHeader *list = returnscreens::openList(*main);
        QVERIFY(chooseRow(list, r.cmNo) > 0);
        frmReturnToSupplier *e = entry();
        testdb::MessageLog yes(QMessageBox::Yes);
        {
            const auto edited = testmodal::whenShown(e, [&] {
                QCOMPARE(e->recordNumber(), record);
                QCOMPARE(e->cboLocation->currentText(), QString("Pharmacy"));
                QCOMPARE(e->txtSupplierCode->text(), r.supplierCode);
                QCOMPARE(e->txtSupplierName->text(), QString("Acme"));
                QCOMPARE(e->txtDocNum->text(), r.cmNo);
                QCOMPARE(e->txtInvNum->text(), r.invoiceNo);
                QCOMPARE(e->txtTransDate->dateTime(), r.transDate);
                QCOMPARE(e->txtRemarks->toPlainText(), QStringLiteral("Niño`s crate, dañado"));
                QCOMPARE(e->isCorrection(), correction);
                QCOMPARE(e->mode(), correction ? Mode::Correction : Mode::Invoice);
                QCOMPARE(e->grdDetails->rows(), 4);  // two lines and the entry row
                for (int i = 0; i < r.lines.size(); ++i) {
                    const ReturnLine shown = e->lineAt(i + 1), &saved = r.lines[i];
                    QCOMPARE(shown.itemId, saved.itemId);
                    QCOMPARE(shown.name, QString("%1 ITEM TAB").arg(saved.itemId));
                    QCOMPARE(shown.unitCost, saved.unitCost);
                    QCOMPARE(shown.quantity, saved.quantity);
                    QCOMPARE(shown.totalCost, saved.totalCost);
                    QCOMPARE(shown.expiry, saved.expiry);
                    QCOMPARE(shown.lot, saved.lot);
                }
                // The first line in the boxes, with its own figures.
                QCOMPARE(e->txtProdCode->text(), QString("A"));
                QCOMPARE(e->txtUnitCost->text(), QString("12.3456"));
                QCOMPARE(e->txtWithdraw->text(), QString("7"));
                QCOMPARE(e->txtExpiration->date(), QDate(2028, 6, 30));
                QCOMPARE(e->lblReceived->text(), QString("100"));
                QCOMPARE(e->txtTotalCounter->text(), QString("86.7900"));
                press(e, Qt::Key_Escape);
            });
            click(list->button(1));
        }
        QCOMPARE(yes.texts(), QStringList{ExitQuestion});
    }

    // A saved return opened with Edit, its first line chosen in the grid
    // and deleted with "&Delete", then saved: the line leaves the counter
    // and the total at once, and the return saved again holds the other
    // line only.
    void deletedLineIsNeitherSavedNorCounted_data() { testdb::addEngineRows(); }
    void deletedLineIsNeitherSavedNorCounted()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        const Return r = rrfixture::invoiceReturn("CM-7", {line("A", 2.5, 4, QDate(2028, 6, 30), "L1"), line("B", 4, 3, {}, "L2")});
        const qint32 record = runInTransaction(db, [&] { return receiving::saveReturn(db, r); });
        testdb::MessageLog messages;
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        frmRRHeader *list = returnscreens::openList(*main);
        QVERIFY(chooseRow(list, r.cmNo) > 0);
        frmReturnToSupplier *e = entry();
        bool seen = false;
        {
            const auto edited = testmodal::whenShown(e, [&] {
                QCOMPARE(e->txtLineCounter->text(), QString(" 1/ 3"));
                QCOMPARE(e->txtTotalCounter->text(), QString("22.0000"));
                hospitalday::clickCell(e->grdDetails, 1, 0);
                click(e->cmdDelete);
                QVERIFY(e->grdDetails->isRowHidden(1));
                QCOMPARE(e->txtProdCode->text(), QString("B"));  // the next line current
                QCOMPARE(e->txtLineCounter->text(), QString(" 1/ 2"));
                QCOMPARE(e->txtTotalCounter->text(), QString("12.0000"));
                seen = true;
                altKey(e, Qt::Key_S);
            });
            click(list->button(1));
        }
        QVERIFY(seen);
        QVERIFY(!e->isVisible());
        QVERIFY(messages.texts().isEmpty());
        const std::optional<Return> saved = receiving::loadReturn(db, record);
        QVERIFY(saved);
        QCOMPARE(saved->lines.size(), 1);
        QCOMPARE(saved->lines[0].itemId, QString("B"));
        QCOMPARE(saved->lines[0].quantity, 3.0);
    }

    // The entry opened from New twice: the first time an invoice and its
    // line picked, a line entered with Ok, then a posted return chosen to
    // correct, and left by Escape; the second time it is a new return
    // again: no correction, nothing picked, one empty entry row.
    void openedTwiceStartsClean_data() { testdb::addEngineRows(); }
    void openedTwiceStartsClean()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        modInventory::DefaultLocation = rrfixture::Loc;
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        frmRRHeader *list = returnscreens::openList(*main);
        frmReturnToSupplier *e = entry();
        testdb::MessageLog yes(QMessageBox::Yes);
        {
            const auto first = testmodal::whenShown(e, [&] {
                typeInto(e->txtSupplierCode, rrfixture::Supplier);
                press(e->txtSupplierCode, Qt::Key_Return);
                pick(e, e->cmdInvoice, "flexMSHInvoice", 0, "INV-1");
                QCOMPARE(e->mode(), Mode::Invoice);
                pick(e, e->cmdItem, "flexInvDetails", 0, {});
                QCOMPARE(e->txtProdCode->text(), QString("A"));
                QVERIFY(!e->txtExpiration->isEnabled());
                typeInto(e->txtWithdraw, "5");
                altKey(e, Qt::Key_O);
                QCOMPARE(e->grdDetails->rows(), 3);
                QCOMPARE(e->grdDetails->value(1, frmReturnToSupplier::Quantity).toDouble(), 5.0);
                QCOMPARE(e->txtTotalCounter->text(), QString("12.5000"));
                pick(e, e->cmdCM, "flexMSHInvoice", 3, "CM-0");
                QVERIFY(e->isCorrection());
                QVERIFY(e->txtProdCode->isReadOnly() && !e->cmdInvoice->isEnabled());
                e->cboLocation->setCurrentText("Ward");
                press(e, Qt::Key_Escape);
            });
            click(list->button(0));
        }
        backTo(list);
        QCOMPARE(yes.texts(), QStringList{ExitQuestion});
        {
            const auto second = testmodal::whenShown(e, [&] {
                QCOMPARE(e->windowTitle(), QString("Return To Supplier"));
                QCOMPARE(e->mode(), Mode::New);
                QCOMPARE(e->recordNumber(), 0);
                QCOMPARE(e->cboLocation->currentText(), QString("Pharmacy"));
                for (QLineEdit *b : {e->txtSupplierCode, e->txtSupplierName, e->txtDocNum, e->txtInvNum, e->txtProdCode,
                                     e->txtWithdraw, e->txtUnitCost, e->txtLotNumber})
                    QVERIFY2(b->text().isEmpty(), qPrintable(b->objectName()));
                QVERIFY(e->lblReceived->text().isEmpty() && e->lblStockQty->text().isEmpty());
                QVERIFY(!e->txtProdCode->isReadOnly() && e->cmdInvoice->isEnabled() && e->cmdCM->isEnabled());
                QVERIFY(e->txtExpiration->isEnabled());
                QCOMPARE(e->grdDetails->rows(), 2);
                QCOMPARE(e->txtLineCounter->text(), QString(" 1/ 1"));
                QCOMPARE(e->txtTotalCounter->text(), QString("0.0000"));
                press(e, Qt::Key_Escape);
            });
            click(list->button(0));
        }
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRHeader WHERE SummaryCode = 'RS'").toInt(), 1);  // CM-0 alone
    }
};

INV_TEST_MAIN(TestReturnToSupplierAsUser)
#include "tst_returntosupplierasuser.moc"
