// The purchase-order screens as a clerk uses them, on both engines: the
// order list from the main window's menu, the order entry opened from it
// (a line typed by its code and Enter, free goods, "&Add Item" with Alt+A,
// the requisition lines of the requisition-supplier picker and the
// requisition-line picker, the previous-cost picker on the cost cell, the
// cells that refuse what no order holds), an order saved and edited again,
// and the multiple-PO list from the receiving screen. Every screen is opened
// twice in one run: left mid-work the first time, clean the second.

#include "app/documentlist.h"
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/commandrights.h"
#include "common/entrysteps.h"
#include "common/gridtyping.h"
#include "common/modal.h"
#include "common/purchasinguser.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "purchasing/frmCost.h"
#include "purchasing/frmListMultiPO.h"
#include "purchasing/frmListPO.h"
#include "purchasing/frmPODetails.h"
#include "purchasing/frmPRSuppliers.h"
#include "purchasing/pocolumns.h"
#include "receiving/frmPurchaseRecording.h"
#include "receiving/receiptcolumns.h"
#include "receiving/rrsave.h"
#include "requisitions/frmListRIV.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace inv;
using modInventory::Conn;
using entrysteps::manualOrderForS1;
using purchasinguser::Answers;
using purchasinguser::child;
namespace L = purchasing::line;
namespace F = purchasing::freegoods;

namespace {

const QString Sure = QStringLiteral("Are you sure the entries are correct?");
const QString PrintIt = QStringLiteral("Do you want to print Purchase Order?");

DocumentList *orderList() { return static_cast<DocumentList *>(inv::form(QStringLiteral("frmPOHeader"))); }
frmPODetails *orderEntry() { return static_cast<frmPODetails *>(inv::form(QStringLiteral("frmPODetails"))); }

int count(const QString &sql, const Args &args = {}) { return Conn().scalar(sql, args).toInt(); }

// Opens the order entry with the list's "&New" and runs `steps` in it.
void newOrder(const std::function<void(frmPODetails *)> &steps)
{
    frmPODetails *e = orderEntry();
    const auto shown = testmodal::whenShown(e, [e, steps] { steps(e); });
    orderList()->button(0)->click();
}

// Types a code into the line grid's code cell of `row` and presses Enter.
void typeCode(GridEntry *g, int row, const QString &code) { gridtyping::typeIntoCell(g, row, L::Code, code); }

// Types a code into the grid's cell and leaves it with Tab, so that no
// look-up runs.
void typeWithoutLookUp(GridEntry *g, int row, int col, const QString &code)
{
    g->setFocus();
    g->setRow(row);
    g->setCol(col);
    QTest::keyClicks(g, code);
    QTest::keyClick(g, Qt::Key_Tab);
    QCOMPARE(g->TextMatrix(row, col), code);
}

// The saved lines of order `record` as "item quantity packing unit cost amount".
QStringList savedLines(qint32 record)
{
    QStringList saved;
    for (const Row &r : Conn().query("SELECT ItemID, Quantity, Packing, UnitOfMeasureID, ListCost, Amount FROM tbInvPODetails "
                                     "WHERE RecordNumber = ? ORDER BY SequenceNumber",
                                     {record}))
        saved << QStringList{r.text("ItemID"), CStr(r.number("Quantity")), CStr(r.number("Packing")),
                             CStr(r.number("UnitOfMeasureID")), CStr(r.number("ListCost")), CStr(r.number("Amount"))}
                     .join(' ');
    return saved;
}

// The line's values as a person reads them: code, name, packing, unit, units, cost, total.
QString lineText(const GridEntry *g, int r)
{
    return QStringList{g->TextMatrix(r, L::Code),  g->TextMatrix(r, L::Name),  g->TextMatrix(r, L::Packing),
                       g->TextMatrix(r, L::UOM),   g->TextMatrix(r, L::Units), g->TextMatrix(r, L::Cost),
                       g->TextMatrix(r, L::Total)}
        .join('|');
}

// What an order entry opened anew shows.
void verifyClean(frmPODetails *e)
{
    QCOMPARE(e->txtPONumber->text(), QString("New"));
    QCOMPARE(e->txtSupplierCode->text(), QString());
    QCOMPARE(e->lblSupplierName->text(), QString());
    QCOMPARE(e->grid()->Rows(), 2);
    QCOMPARE(purchasinguser::column(e->grid(), L::Code), QStringList{""});
    QCOMPARE(purchasinguser::column(e->grid(), L::Marker), QStringList{""});
    QCOMPARE(e->geFree->Rows(), 2);
    QCOMPARE(purchasinguser::column(e->geFree, F::Code), QStringList{""});
    QCOMPARE(e->lblOrderTotal->text(), QString("Gross: 0.0000"));
    QCOMPARE(e->lblFreeTotal->text(), QString("Total: 0.0000"));
    QVERIFY(e->optManual->isChecked());
    QVERIFY(!e->chkAccredited->isChecked());
    QCOMPARE(e->cboLocation->currentText(), QString("PHARMACY"));
}

DocumentList *receivingList() { return static_cast<DocumentList *>(inv::form(QStringLiteral("frmRRHeader"), QStringLiteral("PU"))); }

// The receiving list from the menu (every database comes with its purchase
// types); its entry, to be opened by "&New".
frmPurchaseRecording *newReceivingReport(frmInvMain &main)
{
    commandrights::hold({"isPU"});
    purchasinguser::openFromMenu(main, "mnuPurchase");
    return static_cast<frmPurchaseRecording *>(inv::form(QStringLiteral("frmPurchaseRecording")));
}

// A receiving report of a regular purchase from ALPHA SUPPLY, confirmed.
void startReceiving(frmPurchaseRecording *r)
{
    auto *type = child<QComboBox>(r, "cboTransType");
    type->setCurrentIndex(type->findText("REGULAR PURCHASE", Qt::MatchStartsWith));
    child<QPushButton>(r, "cmdConfirm")->click();
    r->txtSupplierCode->setFocus();
    QTest::keyClicks(r->txtSupplierCode, "alpha");
    QTest::mouseClick(r->txtDocNum, Qt::LeftButton);   // leaving the code looks the supplier up
    QCOMPARE(r->txtSupplierCode->text(), QString("S1"));
}

}  // namespace

class TestOrdersAsUser : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { purchasinguser::reset(); }

    // From the menu: the list, a new order typed by hand (its line by its
    // code and Enter, free goods by their code and Enter), saved; the
    // order edited again from the list. The list and the entry are opened
    // twice, the first time left mid-work.
    void mainRoad_data() { testdb::addEngineRows(); }
    void mainRoad()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        Answers answers({{Sure, QMessageBox::Yes}, {PrintIt, QMessageBox::No}});
        const auto main = purchasinguser::mainWindow("mnuPO");
        DocumentList *list = orderList();
        QVERIFY(list->isVisible());
        QCOMPARE(list->windowTitle(), QString("Purchase Order"));
        QTRY_VERIFY(list->grid()->isEnabled());   // listed when the window is activated
        // Left mid-work: a search typed, then "E&xit".
        QTest::keyClicks(list->searchBox(), "PO-0");
        list->button(6)->click();
        purchasinguser::openFromMenu(*main, "mnuPO");
        QVERIFY(list->isVisible());
        QCOMPARE(list->searchBox()->text(), QString());
        QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
        QTRY_VERIFY(list->grid()->isEnabled());
        const int orders = list->grid()->rows() - 1;

        // The entry left mid-work: a line typed, then Escape.
        newOrder([](frmPODetails *e) {
            verifyClean(e);
            manualOrderForS1(e);
            QTest::keyClick(e, Qt::Key_A, Qt::AltModifier);
            QTRY_COMPARE(e->grid()->TextMatrix(1, L::Marker), QString("+"));
            typeCode(e->grid(), 1, "10004");
            QCOMPARE(e->grid()->TextMatrix(1, L::Name), QString("AMOXIL 500MG "));
            QTest::keyClick(e->grid(), Qt::Key_Escape);
        });
        QVERIFY(!orderEntry()->isVisible());
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvPOHeader"), 2);

        newOrder([](frmPODetails *e) {
            verifyClean(e);
            manualOrderForS1(e);
            QTest::keyClick(e, Qt::Key_A, Qt::AltModifier);   // "&Add Item": a line for typing
            GridEntry *g = e->grid();
            QTRY_COMPARE(g->TextMatrix(1, L::Marker), QString("+"));
            QVERIFY(g->hasFocus());
            typeCode(g, 1, "10001");
            QCOMPARE(lineText(g, 1), QString("10001|GAUZE PAD |10|BOX||12.5000|0.0000"));
            gridtyping::typeIntoCell(g, 1, L::Units, "3");
            QCOMPARE(lineText(g, 1), QString("10001|GAUZE PAD |10|BOX|3|12.5000|37.5000"));
            QCOMPARE(e->lblOrderTotal->text(), QString("Total: 37.5000"));
            // A second line: Alt+A again, the code typed.
            QTest::keyClick(e, Qt::Key_A, Qt::AltModifier);
            QTRY_COMPARE(g->Rows(), 3);
            typeCode(g, 2, "10003");
            gridtyping::typeIntoCell(g, 2, L::Units, "2");
            QCOMPARE(lineText(g, 2), QString("10003|CALPOL 250MG |20|BOX|2|30.0000|60.0000"));
            QCOMPARE(e->lblNet->text(), QString("Net: 97.5000"));
            // Free goods by their code and Enter.
            gridtyping::typeIntoCell(e->geFree, 1, F::Code, "10002");
            QCOMPARE(e->geFree->TextMatrix(1, F::Description), QString("BIOGESIC 500MG "));
            gridtyping::typeIntoCell(e->geFree, 1, F::Quantity, "2");
            gridtyping::typeIntoCell(e->geFree, 1, F::UnitCost, "20");
            QCOMPARE(e->geFree->TextMatrix(1, F::TotalCost), QString("40.0000"));
            QCOMPARE(e->lblFreeTotal->text(), QString("Total: 40.0000"));
            QTest::keyClick(e, Qt::Key_S, Qt::AltModifier);
        });
        QVERIFY(!orderEntry()->isVisible());
        QCOMPARE(answers.texts, (QStringList{Sure, PrintIt}));
        const qint32 record = count("SELECT MAX(RecordNumber) FROM tbInvPOHeader");
        QCOMPARE(Conn().scalar("SELECT SupplierID FROM tbInvPOHeader WHERE RecordNumber = ?", {record}).toString(), QString("S1"));
        QCOMPARE(savedLines(record), (QStringList{"10001 3 10 1 12.5 37.5", "10003 2 20 1 30 60"}));
        const Row free = Conn().queryRow("SELECT ItemID, Quantity, TotalCost FROM tbInvPOFree WHERE PORecordNumber = ?", {record});
        QCOMPARE(free.text("ItemID"), QString("10002"));
        QCOMPARE(free.number("Quantity"), 2.0);
        QCOMPARE(free.number("TotalCost"), 40.0);

        // The list shows the new order; Enter on its row opens it to edit.
        QCOMPARE(list->grid()->rows() - 1, orders + 1);
        int row = 0;
        for (int r = 1; r < list->grid()->rows(); ++r)
            if (list->grid()->text(r, 1).toInt() == record)
                row = r;
        QVERIFY(row);
        list->grid()->setCurrentCell(row, 2);
        answers.texts.clear();
        frmPODetails *e = orderEntry();
        {
            const auto edited = testmodal::whenShown(e, [e] {
                QCOMPARE(e->windowTitle(), QString(" (EDITING)"));
                GridEntry *g = e->grid();
                QCOMPARE(purchasinguser::column(g, L::Code), (QStringList{"10001", "10003"}));
                gridtyping::typeIntoCell(g, 2, L::Units, "5");
                QCOMPARE(g->TextMatrix(2, L::Total), QString("150.0000"));
                QCOMPARE(e->geFree->TextMatrix(1, F::Code), QString("10002"));
                QTest::keyClick(e, Qt::Key_S, Qt::AltModifier);
            });
            list->grid()->setFocus();
            QTest::keyClick(list->grid(), Qt::Key_Return);
        }
        QCOMPARE(answers.texts, (QStringList{Sure, PrintIt}));
        QCOMPARE(Conn().scalar("SELECT Quantity FROM tbInvPODetails WHERE RecordNumber = ? AND ItemID = '10003'", {record}).toDouble(),
                 5.0);
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvPOFree WHERE PORecordNumber = ?", {record}), 1);
    }

    // The keyboard reaches every part of the entry: a line's cost is not
    // entered without units (the cursor is sent back), so Tab stays in the
    // lines grid and Ctrl+Tab leaves it; Tab then walks the buttons under it
    // into the free goods and on past the footer. "Add &Item" of an
    // empty free-goods grid puts the cursor in its code cell. Opened twice:
    // left mid-work, then a free good typed and saved.
    void keyboardReachesTheFreeGoods_data() { testdb::addEngineRows(); }
    void keyboardReachesTheFreeGoods()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        Answers answers({{Sure, QMessageBox::Yes}, {PrintIt, QMessageBox::No}});
        const auto main = purchasinguser::mainWindow("mnuPO");
        auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        newOrder([&focused](frmPODetails *e) {
            manualOrderForS1(e);
            QTest::keyClick(e, Qt::Key_A, Qt::AltModifier);
            GridEntry *g = e->grid();
            QTRY_VERIFY(g->hasFocus());
            typeCode(g, 1, "10001");
            for (int i = 0; i < 12; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(focused(), QString("geList"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            QStringList walked{focused()};
            for (int i = 0; i < 4; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                walked << focused();
            }
            QCOMPARE(walked, (QStringList{"cmdAdd", "cmdDelete", "txtAddDiscount", "cmdProrate", "geFree"}));
            QCOMPARE(e->geFree->Row(), 1);
            QCOMPARE(e->geFree->Col(), F::Code);
            // Past the free goods' last cell, their buttons, the footer
            // (Tab is not typed into it) and the print box.
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(focused(), QString("cmdAddFree"));
            walked = QStringList{};
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                walked << focused();
            }
            QCOMPARE(walked, (QStringList{"cmdDeleteFree", "txtFooter", "chkShort"}));
            QCOMPARE(e->txtFooter->toPlainText(), QString());
            QTest::keyClick(e, Qt::Key_Escape);
        });
        QVERIFY(!orderEntry()->isVisible());

        newOrder([&focused](frmPODetails *e) {
            verifyClean(e);
            manualOrderForS1(e);
            typeCode(e->grid(), 1, "10001");
            gridtyping::typeIntoCell(e->grid(), 1, L::Units, "3");
            e->cmdAddFree->setFocus(Qt::TabFocusReason);
            QTest::keyClick(e->cmdAddFree, Qt::Key_Space);   // "Add &Item" of the free goods, still empty
            QCOMPARE(focused(), QString("geFree"));
            QCOMPARE(e->geFree->Rows(), 2);
            QCOMPARE(e->geFree->Row(), 1);
            QCOMPARE(e->geFree->Col(), F::Code);
            QTest::keyClicks(e->geFree, "10002");
            QTest::keyClick(e->geFree->editor(), Qt::Key_Return);
            QCOMPARE(e->geFree->TextMatrix(1, F::Description), QString("BIOGESIC 500MG "));
            gridtyping::typeIntoCell(e->geFree, 1, F::Quantity, "2");
            QTest::keyClick(e, Qt::Key_S, Qt::AltModifier);
        });
        QVERIFY(!orderEntry()->isVisible());
        const qint32 record = count("SELECT MAX(RecordNumber) FROM tbInvPOHeader");
        QCOMPARE(savedLines(record), QStringList{"10001 3 10 1 12.5 37.5"});
        const Row free = Conn().queryRow("SELECT ItemID, Quantity FROM tbInvPOFree WHERE PORecordNumber = ?", {record});
        QCOMPARE(free.text("ItemID"), QString("10002"));
        QCOMPARE(free.number("Quantity"), 2.0);
    }

    // A line typed straight into the first row, without "&Add Item", is a
    // line of the order: it counts in the totals and is saved beside a line
    // started by Alt+A. A code left there without its look-up is refused
    // at the save, not dropped. The entry is opened twice: left after the
    // refusal, clean the second time.
    void firstRowTyped_data() { testdb::addEngineRows(); }
    void firstRowTyped()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        Answers answers({{Sure, QMessageBox::Yes}, {PrintIt, QMessageBox::No}});
        const auto main = purchasinguser::mainWindow("mnuPO");
        const int orders = count("SELECT COUNT(*) FROM tbInvPOHeader");
        newOrder([&answers](frmPODetails *e) {
            manualOrderForS1(e);
            GridEntry *g = e->grid();
            typeWithoutLookUp(g, 1, L::Code, "10001");
            QCOMPARE(g->TextMatrix(1, L::Name), QString());
            QTest::keyClick(e, Qt::Key_S, Qt::AltModifier);
            QTRY_COMPARE(answers.texts.size(), 2);
            QCOMPARE(answers.texts.last(),
                     QString("Line 1 of the order has no item looked up: type its code and press Enter, or delete the line."));
            QVERIFY(e->isVisible());
            QTest::keyClick(g, Qt::Key_Escape);
            QTest::keyClick(e, Qt::Key_Escape);
        });
        QVERIFY(!orderEntry()->isVisible());
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvPOHeader"), orders);

        answers.texts.clear();
        newOrder([](frmPODetails *e) {
            verifyClean(e);
            manualOrderForS1(e);
            GridEntry *g = e->grid();
            typeCode(g, 1, "10001");
            QCOMPARE(g->TextMatrix(1, L::Marker), QString("+"));
            gridtyping::typeIntoCell(g, 1, L::Units, "3");
            QCOMPARE(lineText(g, 1), QString("10001|GAUZE PAD |10|BOX|3|12.5000|37.5000"));
            QCOMPARE(e->lblOrderTotal->text(), QString("Total: 37.5000"));
            QTest::keyClick(e, Qt::Key_A, Qt::AltModifier);
            QTRY_COMPARE(g->Rows(), 3);
            typeCode(g, 2, "10003");
            gridtyping::typeIntoCell(g, 2, L::Units, "2");
            gridtyping::typeIntoCell(g, 2, L::Cost, "28.5");
            QCOMPARE(lineText(g, 2), QString("10003|CALPOL 250MG |20|BOX|2|28.5|57.0000"));
            QCOMPARE(e->lblNet->text(), QString("Net: 94.5000"));
            QTest::keyClick(e, Qt::Key_S, Qt::AltModifier);
        });
        QVERIFY(!orderEntry()->isVisible());
        QCOMPARE(answers.texts, (QStringList{Sure, PrintIt}));
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvPOHeader"), orders + 1);
        const qint32 record = count("SELECT MAX(RecordNumber) FROM tbInvPOHeader");
        QCOMPARE(Conn().scalar("SELECT TotalCost FROM tbInvPOHeader WHERE RecordNumber = ?", {record}).toDouble(), 94.5);
        QCOMPARE(savedLines(record), (QStringList{"10001 3 10 1 12.5 37.5", "10003 2 20 1 28.5 57"}));
    }

    // Enter after a typed code looks the item up: another line's item is
    // refused and the line emptied; a code that finds nothing stays as
    // typed, and such a line is not saved without a word.
    void enterAfterACode_data() { testdb::addEngineRows(); }
    void enterAfterACode()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        Answers answers({{Sure, QMessageBox::Yes}});
        const auto main = purchasinguser::mainWindow("mnuPO");
        newOrder([&answers](frmPODetails *e) {
            manualOrderForS1(e);
            GridEntry *g = e->grid();
            e->cmdAdd->click();
            typeCode(g, 1, "10001");
            QCOMPARE(g->TextMatrix(1, L::Name), QString("GAUZE PAD "));
            e->cmdAdd->click();
            typeCode(g, 2, "10001");
            QCOMPARE(answers.texts, QStringList{"Item is already in the list."});
            QCOMPARE(lineText(g, 2), QString("||||||"));
            QCOMPARE(g->TextMatrix(1, L::Code), QString("10001"));
            // Nothing found: the pick list closed without a choice.
            auto *lookup = inv::form("frmItemLookup");
            {
                const auto closed = testmodal::whenShown(lookup, [lookup] { QTest::keyClick(lookup, Qt::Key_Escape); });
                typeCode(g, 2, "99");
            }
            purchasinguser::activate(e);
            QCOMPARE(g->TextMatrix(2, L::Code), QString("99"));
            QCOMPARE(g->TextMatrix(2, L::Name), QString());
            g->setTextMatrix(2, L::Marker, "+");
            answers.texts.clear();
            QTest::keyClick(e, Qt::Key_S, Qt::AltModifier);
            QTRY_COMPARE(answers.texts.size(), 2);
            QVERIFY(e->isVisible());
            QCOMPARE(answers.texts.last(),
                     QString("Line 2 of the order has no item looked up: type its code and press Enter, or delete the line."));
            e->reject();
        });
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvPOHeader"), 2);
    }

    // A free good typed and left without its look-up is refused at the
    // save, not dropped; looked up, it is saved with the order.
    void freeGoodNotLookedUp_data() { testdb::addEngineRows(); }
    void freeGoodNotLookedUp()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        Answers answers({{Sure, QMessageBox::Yes}, {PrintIt, QMessageBox::No}});
        const auto main = purchasinguser::mainWindow("mnuPO");
        newOrder([&answers](frmPODetails *e) {
            manualOrderForS1(e);
            e->cmdAdd->click();
            typeCode(e->grid(), 1, "10001");
            gridtyping::typeIntoCell(e->grid(), 1, L::Units, "1");
            GridEntry *free = e->geFree;
            typeWithoutLookUp(free, 1, F::Code, "10002");
            QCOMPARE(free->TextMatrix(1, F::Description), QString());
            QTest::keyClick(e, Qt::Key_S, Qt::AltModifier);
            QTRY_COMPARE(answers.texts.size(), 2);
            QVERIFY(e->isVisible());
            QCOMPARE(answers.texts.last(), QString("Line 1 of the free goods has no item looked up: type its code and press "
                                                   "Enter, or delete the line."));
            gridtyping::typeIntoCell(free, 1, F::Code, "10002");
            QCOMPARE(free->TextMatrix(1, F::Description), QString("BIOGESIC 500MG "));
            QTest::keyClick(e, Qt::Key_S, Qt::AltModifier);
            QTRY_VERIFY(!e->isVisible());
        });
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvPOFree WHERE ItemID = '10002'"), 1);
    }

    // Alt+A is "&Add Item" however the order is entered; "Accredited
    // Supplier?" is left as it was.
    void altA_data() { testdb::addEngineRows(); }
    void altA()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        Answers answers;
        const auto main = purchasinguser::mainWindow("mnuPO");
        newOrder([&answers](frmPODetails *e) {
            e->optAutomatic->click();
            e->txtRemarks->setFocus();
            QTest::keyClick(e, Qt::Key_A, Qt::AltModifier);
            QTRY_COMPARE(answers.texts, QStringList{"You need to select a supplier first."});
            QVERIFY(e->txtSupplierCode->hasFocus());
            QVERIFY(!e->chkAccredited->isChecked());
            e->optManual->click();
            QTest::keyClick(e, Qt::Key_A, Qt::AltModifier);
            QTRY_COMPARE(e->grid()->TextMatrix(1, L::Marker), QString("+"));
            QVERIFY(!e->chkAccredited->isChecked());
            QVERIFY(!e->chkAccredited->hasFocus());
            e->reject();
        });
    }

    // Automatic: the supplier from the requisition-supplier picker (Enter
    // in the supplier code, Enter on the supplier's row), the lines from the requisition-line picker
    // (Alt+A), each at a cost: the requisition's, or the item's own when the
    // requisition gives none. Both pickers are opened twice, the first time
    // closed mid-work.
    void requisitionLines_data() { testdb::addEngineRows(); }
    void requisitionLines()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        Answers answers({{Sure, QMessageBox::Yes}, {PrintIt, QMessageBox::No}});
        const auto main = purchasinguser::mainWindow("mnuPO");
        newOrder([](frmPODetails *e) {
            e->optAutomatic->click();
            auto *suppliers = static_cast<frmPRSuppliers *>(inv::form("frmPRSuppliers"));
            auto searchSupplier = [e] {
                e->txtSupplierCode->setFocus();
                e->txtSupplierCode->selectAll();
                QTest::keyClicks(e->txtSupplierCode, "S");
                QTest::keyClick(e->txtSupplierCode, Qt::Key_Return);
            };
            {
                const auto closed = testmodal::whenShown(suppliers, [suppliers] {
                    auto *dp = child<QDateTimeEdit>(suppliers, "dp");
                    dp->setDate(dp->date().addMonths(-1));
                    QCOMPARE(child<ListGrid>(suppliers, "flexMSHRIV")->text(1, 0), QString());
                    child<QPushButton>(suppliers, "cmdClose")->click();
                });
                searchSupplier();
            }
            purchasinguser::activate(e);
            QCOMPARE(e->txtSupplierCode->text(), QString());
            {
                const auto picked = testmodal::whenShown(suppliers, [suppliers] {
                    auto *dp = child<QDateTimeEdit>(suppliers, "dp");
                    QCOMPARE(dp->date(), QDate::currentDate());
                    auto *list = child<ListGrid>(suppliers, "flexMSHRIV");
                    QCOMPARE(list->rows(), 3);
                    for (int r = 1; r < list->rows(); ++r)
                        if (list->text(r, 0) == "S1")
                            list->setCurrentCell(r, 0);
                    list->setFocus();
                    QTest::keyClick(list, Qt::Key_Return);   // Enter picks the current row
                });
                searchSupplier();
            }
            purchasinguser::activate(e);
            QCOMPARE(e->txtSupplierCode->text(), QString("S1"));
            QCOMPARE(e->lblSupplierName->text(), QString("ALPHA SUPPLY"));

            auto *picker = static_cast<frmListRIV *>(inv::form("frmListRIV"));
            {
                const auto closed = testmodal::whenShown(picker, [picker] {
                    child<QCheckBox>(picker, "chkAll")->click();   // every line unchecked
                    QTest::keyClick(picker, Qt::Key_C, Qt::AltModifier);
                });
                QTest::keyClick(e, Qt::Key_A, Qt::AltModifier);
                QTRY_VERIFY(closed.ran());
            }
            purchasinguser::activate(e);
            QCOMPARE(e->grid()->TextMatrix(1, L::Code), QString());
            {
                const auto taken = testmodal::whenShown(picker, [picker] {
                    QVERIFY(child<QCheckBox>(picker, "chkAll")->isChecked());
                    QCOMPARE(picker->lines()->TextMatrix(1, frmListRIV::ColCheck), QString("*"));
                    QTest::keyClick(picker, Qt::Key_O, Qt::AltModifier);
                });
                QTest::keyClick(e, Qt::Key_A, Qt::AltModifier);
                QTRY_VERIFY(taken.ran());
            }
            purchasinguser::activate(e);
            GridEntry *g = e->grid();
            QStringList got;
            for (int r = 1; r < g->Rows(); ++r)
                got << lineText(g, r);
            // The requisition's cost in the format of a typed one.
            QCOMPARE(got, (QStringList{"10001|GAUZE PAD |10|BOX|5|12.5000|62.5000",
                                       "10002|BIOGESIC 500MG |10|BOX|4|20.0000|80.0000",
                                       "10003|CALPOL 250MG |20|BOX|2|30.0000|60.0000",
                                       "10004|AMOXIL 500MG |10|BOX|3|40.0000|120.0000"}));
            QCOMPARE(e->lblNet->text(), QString("Net: 322.5000"));
            QTest::keyClick(e, Qt::Key_S, Qt::AltModifier);
        });
        const qint32 record = count("SELECT MAX(RecordNumber) FROM tbInvPOHeader");
        QCOMPARE(Conn().scalar("SELECT SUM(Amount) FROM tbInvPODetails WHERE RecordNumber = ?", {record}).toDouble(), 322.5);
    }

    // The previous-cost picker on the cost cell's button: Escape keeps the
    // cost; "&Select" takes the earlier cost.
    void previousCost_data() { testdb::addEngineRows(); }
    void previousCost()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        testdb::insertRow(db, "tbInvRRHeader", {{"RecordNumber", 9}, {"SummaryCode", "PU"}, {"RRNumber", "RR-9"},
                                                {"SupplierID", "S1"}, {"TransDate", QDateTime(QDate(2026, 1, 5), QTime(9, 0))},
                                                {"Status", "P"}, {"CorrectionEntry", 0}});
        testdb::insertRow(db, "tbInvRRDetails", {{"RecordNumber", 9}, {"ItemID", "10001"}, {"ListCost", 11.75}});
        const auto main = purchasinguser::mainWindow("mnuPO");
        newOrder([](frmPODetails *e) {
            manualOrderForS1(e);
            e->cmdAdd->click();
            GridEntry *g = e->grid();
            typeCode(g, 1, "10001");
            gridtyping::typeIntoCell(g, 1, L::Units, "2");
            auto *costs = static_cast<frmCost *>(inv::form("frmCost"));
            auto pressCostButton = [g] {
                g->setRow(1);
                g->setCol(L::Cost);
                QVERIFY(g->lookupButton()->isVisible());
                QTest::mouseClick(g->lookupButton(), Qt::LeftButton);
            };
            {
                const auto escaped = testmodal::whenShown(costs, [costs] {
                    QCOMPARE(costs->windowTitle(), QString("List of Previous Costs ( GAUZE PAD  )"));
                    auto *list = child<ListGrid>(costs, "flexMSH");
                    QCOMPARE(list->text(1, 3), QString("11.7500"));
                    list->setFocus();
                    QTest::keyClick(list, Qt::Key_Escape);
                });
                pressCostButton();
            }
            QCOMPARE(g->TextMatrix(1, L::Cost), QString("12.5000"));
            {
                const auto chosen = testmodal::whenShown(costs, [costs] {
                    QCOMPARE(costs->ListCost, 0.0);
                    QTest::keyClick(costs, Qt::Key_S, Qt::AltModifier);
                });
                pressCostButton();
            }
            QCOMPARE(g->TextMatrix(1, L::Cost), QString("11.7500"));
            QCOMPARE(g->TextMatrix(1, L::Total), QString("23.5000"));
            e->reject();
        });
    }

    // Negative numbers and "1e308" are refused where they are typed, with
    // the reason; the cell keeps what it held.
    void refusedNumbers_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("freeGoods");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "units -5") << false << int(L::Units) << "-5"
                                                    << "Units: \"-5\" is not taken. Type a number from 0 to 99,999.";
            testdb::newEngineRow(engine, "units 1e308") << false << int(L::Units) << "1e308"
                                                       << "Units: \"1E308\" is not taken. Type a number from 0 to 99,999.";
            testdb::newEngineRow(engine, "cost -2.5") << false << int(L::Cost) << "-2.5"
                                                     << "Cost: \"-2.5\" is not taken. Type a number from 0 to 999,999,999,999.";
            testdb::newEngineRow(engine, "discount 150") << false << int(L::Discount) << "150"
                                                        << "Disc(%): \"150\" is not taken. Type a number from 0 to 100.";
            testdb::newEngineRow(engine, "free quantity -1") << true << int(F::Quantity) << "-1"
                                                            << "Quantity: \"-1\" is not taken. Type a number from 0 to 9,999,999,999.";
            testdb::newEngineRow(engine, "free cost 1e308") << true << int(F::UnitCost) << "1e308"
                                                           << "Unit Cost: \"1E308\" is not taken. Type a number from 0 to 999,999,999,999.";
        }
    }
    void refusedNumbers()
    {
        QFETCH(bool, freeGoods);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        Answers answers;
        const auto main = purchasinguser::mainWindow("mnuPO");
        newOrder([&](frmPODetails *e) {
            manualOrderForS1(e);
            e->cmdAdd->click();
            typeCode(e->grid(), 1, "10001");
            gridtyping::typeIntoCell(e->grid(), 1, L::Units, "2");
            gridtyping::typeIntoCell(e->geFree, 1, F::Code, "10002");
            GridEntry *g = freeGoods ? e->geFree : e->grid();
            purchasinguser::verifyRefused(g, 1, col, typed, message, answers);
            QCOMPARE(e->grid()->TextMatrix(1, L::Total), QString("25.0000"));
            e->reject();
        });
    }

    // With several orders on one receiving report (the receiving list's
    // "&New", "Multiple PO" ticked), "Add PO " opens the multiple-PO list:
    // closed mid-work it gives nothing, opened again it starts clean.
    void multiplePOList_data() { testdb::addEngineRows(); }
    void multiplePOList()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        modInventory::UseMultiplePO = true;
        Answers answers;
        const auto main = purchasinguser::mainWindow();
        frmPurchaseRecording *r = newReceivingReport(*main);
        auto *multi = static_cast<frmListMultiPO *>(inv::form("frmListMultiPO"));
        const auto several = testmodal::whenShown(r, [r, multi] {
            startReceiving(r);
            r->chkMultiple->click();
            {
                const auto leftMidWork = testmodal::whenShown(multi, [multi] {
                    auto *lines = child<GridEntry>(multi, "flexMSHDetails");
                    QCOMPARE(lines->TextMatrix(1, frmListMultiPO::Code), QString("10005"));
                    QCOMPARE(lines->TextMatrix(1, frmListMultiPO::TickMark), QString("*"));
                    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {},
                                      lines->visualRect(lines->model()->index(0, frmListMultiPO::TickPicture)).center());
                    QCOMPARE(lines->TextMatrix(1, frmListMultiPO::TickMark), QString());
                    child<QPushButton>(multi, "cmdCancel")->click();
                });
                r->cmdAddPO->click();
            }
            QCOMPARE(r->grdPO->text(1, 0), QString());
            {
                const auto taken = testmodal::whenShown(multi, [multi] {
                    auto *lines = child<GridEntry>(multi, "flexMSHDetails");
                    QVERIFY(child<QCheckBox>(multi, "chkCheckAll")->isChecked());
                    QCOMPARE(lines->TextMatrix(1, frmListMultiPO::TickMark), QString("*"));
                    QCOMPARE(child<ListGrid>(multi, "flexMSHList")->text(1, 0), QString("PO-001"));
                    QTest::keyClick(multi, Qt::Key_S, Qt::AltModifier);
                });
                r->cmdAddPO->click();
            }
            QCOMPARE(r->grdPO->text(1, 0), QString("PO-001"));
            QCOMPARE(r->grdDetails->text(1, receiving::col::Item), QString("10005"));
            r->reject();
        });
        receivingList()->button(0)->click();
        QVERIFY(answers.texts.isEmpty());
    }

    // On one order, "..." beside the receiving report's "P.O. #" opens the
    // order picker: left with a search and "Include all items?", it gives
    // nothing; opened again it lists the supplier's orders, clean.
    void orderPicker_data() { testdb::addEngineRows(); }
    void orderPicker()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        Answers answers;
        const auto main = purchasinguser::mainWindow();
        frmPurchaseRecording *r = newReceivingReport(*main);
        auto *orders = static_cast<frmListPO *>(inv::form("frmListPO"));
        const auto one = testmodal::whenShown(r, [r, orders] {
            startReceiving(r);
            {
                const auto leftMidWork = testmodal::whenShown(orders, [orders] {
                    QCOMPARE(child<ListGrid>(orders, "flexMSHList")->text(1, 0), QString("PO-001"));
                    child<QCheckBox>(orders, "chkAll")->click();
                    auto *search = child<QLineEdit>(orders, "txtSearch");
                    search->setFocus();
                    QTest::keyClicks(search, "PO-00");
                    QTest::keyClick(search, Qt::Key_Return);
                    QTest::keyClick(orders, Qt::Key_Escape);
                });
                r->cmdPO->click();
            }
            QCOMPARE(r->txtPONumber->text(), QString());
            {
                const auto chosen = testmodal::whenShown(orders, [orders] {
                    QCOMPARE(child<QLineEdit>(orders, "txtSearch")->text(), QString());
                    QVERIFY(!child<QCheckBox>(orders, "chkAll")->isChecked());
                    auto *list = child<ListGrid>(orders, "flexMSHList");
                    QCOMPARE(list->rows() - 1, 1);
                    QCOMPARE(list->text(1, 0), QString("PO-001"));
                    QCOMPARE(child<ListGrid>(orders, "flexMSHDetails")->text(1, 3), QString("10005"));
                    child<QPushButton>(orders, "cmdOK")->click();
                });
                r->cmdPO->click();
            }
            QCOMPARE(r->txtPONumber->text(), QString("PO-001"));
            r->reject();
        });
        receivingList()->button(0)->click();
    }
};

INV_TEST_MAIN(TestOrdersAsUser)
#include "tst_ordersasuser.moc"
