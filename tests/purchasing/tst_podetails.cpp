// The purchase-order entry screen on both engines: its modes, the PO number
// rules, the supplier search, the line grid's set-up and item look-up, the
// requisition lines taken by "&Add Item" and through the RIV column, the
// line amounts and Prorate, "&Cancel PO", a failing save, the keys, and an
// order made from a requisition end to end.

#include "app/modInventory.h"
#include "common/gridtyping.h"
#include "common/modal.h"
#include "common/requisitionseed.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "app/frmItemLookup.h"
#include "fororder/frmGraphCons.h"
#include "platform/procedures/procedures.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "purchasing/frmPODetails.h"
#include "purchasing/frmPRSuppliers.h"
#include "purchasing/pocolumns.h"
#include "requisitions/clsForOrderCollection.h"
#include "requisitions/frmListRIV.h"
#include "requisitions/orderedlines.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace inv;
using modInventory::Conn;
namespace L = purchasing::line;

namespace {

// Puts the database and the shared module state where a case starts: seeded tables, staff user U1
// signed in at location 10, the given site as client. It has to run before openEntry, and a case
// that wants another value of that state sets it afterwards.
void setUp(Db &db, const QString &site = {})
{
    requisitionseed::seed(db);
    testdb::insertRow(db, "tbInvEmployee", {{"EmployeeID", "U1"}, {"LastName", "CRUZ"}, {"FirstName", "ANA"}, {"isInventoryStaff", 1}});
    if (!signedin::signInAt(db, {"10"}))
        QFAIL("sign-in failed");
    modInventory::ClientName = site;
    // The date is today's but the time is fixed at 10:30, so the time of day of a run does not
    // enter into a result.
    modInventory::ServerDate = QDateTime(QDate::currentDate(), QTime(10, 30));
    // Off by default, so the PO number is generated; poNumber turns it on again after this call.
    modInventory::isPOEntered = false;
    // Item codes are numbers, as the item look-up takes them.
    const QList<QPair<QString, QString>> codes{{"PLAIN1", "10001"}, {"B1A", "10002"}, {"B1B", "10003"}, {"B2A", "10004"}};
    // The code is changed in the master, the location's stock, the requisition lines and the order
    // lines alike. Changed in one table only, the rows would no longer find each other. Codes
    // outside the list, such as B3, stay as seeded.
    for (const auto &[from, to] : codes)
        for (const char *table : {"tbInvMaster", "tbInvent", "tbInvRIVDetails", "tbInvPODetails"})
            db.exec(QString("UPDATE %1 SET ItemID = ? WHERE ItemID = ?").arg(table), {to, from});
}

// Opens the screen as its callers in the program would. Record 0 is a new order, a record with
// rePO set is a new order copied from that one, and a record alone is the saved order itself.
frmPODetails *openEntry(qint32 record = 0, const QString &status = "U", bool rePO = false)
{
    auto *e = static_cast<frmPODetails *>(inv::form("frmPODetails"));
    // Status, re-order flag and record number go in before ensureLoaded, because loading decides
    // from them what is enabled, locked and filled. Setting them later needs a new InitializeGrid
    // call, as the initializeGrid test does.
    e->OrderStatus = status;
    e->RePO = rePO;
    e->setRecordNumber(record);
    e->ensureLoaded();
    e->show();
    return e;
}

// A new order opened in Automatic for S1, its supplier set as a search sets it.
frmPODetails *automaticOrderForS1()
{
    // The supplier is written straight into the two fields, so tests of the line grid do not
    // depend on SearchSupplier. Both are filled, since the code and the name stand for one chosen
    // supplier.
    frmPODetails *e = openEntry();
    e->optAutomatic->click();
    e->txtSupplierCode->setText("S1");
    e->lblSupplierName->setText("ALPHA SUPPLY");
    return e;
}

// Writes only the cells named and leaves the others of the row as they were, so a second call can
// add to a line. It is no substitute for typing: a test that wants amounts worked out goes through
// gridtyping::typeIntoCell, and others fill Total and NetTotal themselves.
void setLine(GridEntry *g, int row, const QMap<int, QString> &cells)
{
    // Row 0 holds the headings, so writing row 3 needs four rows. The grid is only ever grown
    // here, never cut.
    if (g->Rows() <= row)
        g->setRows(row + 1);
    // A QMap runs in ascending key order, so cells are written from left to right whatever the
    // order in the caller's list.
    for (auto it = cells.begin(); it != cells.end(); ++it)
        g->setTextMatrix(row, it.key(), it.value());
}

// A value that does not convert to a number gives 0, the same as a count of nothing.
int count(const QString &sql) { return Conn().scalar(sql).toInt(); }

// Answers each message box in turn; texts are kept.
struct Answers {
    // Grows over the whole life of the object unless a test clears it, so the expected lists cover
    // each box shown since the last clear, in order.
    QStringList texts;
    // Used up from the front. A test may assign a new list halfway, before the next step that
    // asks.
    QList<QMessageBox::StandardButton> answers;
    explicit Answers(QList<QMessageBox::StandardButton> a = {}) : answers(std::move(a))
    {
        // The interceptor holds a pointer to this object, so it is valid only while the object
        // lives; the destructor takes it away again.
        inv::setMessageInterceptor([this](const ShownMessage &m) {
            texts << m.text;
            // With the list used up the reply is Ok, which suits plain notices. A question that
            // needs Yes or No must have its answer queued, in the order the boxes come.
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
    }
    // Left in place, the interceptor would write into a destroyed object at the next message box.
    ~Answers() { inv::setMessageInterceptor({}); }
};

// A saved order PO-001 (record 1) with one line of PLAIN2, in `status`.
void savedOrder(const QString &status)
{
    // Changes the seeded record 1 instead of adding one, so it must follow setUp and come before
    // openEntry. The requisition number is what makes the screen open this order in Automatic.
    Conn().exec("UPDATE tbInvPOHeader SET OrderStatus = ?, Footer = 'thanks', RIVNumber = 'RIV-001' WHERE RecordNumber = 1",
                {status});
    // A header in status "U" has its line in status "B"; for another status, such as "P", header
    // and line carry the same one. The amounts agree with each other: 2 at 5 makes 10.
    Conn().exec("UPDATE tbInvPODetails SET OrderStatus = ?, BackOrder = 2, ListCost = 5, NetAmount = 10 WHERE RecordNumber = 1",
                {status == "U" ? "B" : status});
}

// Takes the lines the picker offers, as its OK does.
auto pickerTakesAll(frmListRIV *&picker)
{
    // The form is fetched by name before the screen shows it, so the hook sits on the very
    // instance the screen will open. The caller's pointer is set too, for checks on the picker
    // afterwards.
    picker = static_cast<frmListRIV *>(inv::form("frmListRIV"));
    // The pointer is captured by reference, so the caller's variable must outlive the returned
    // object. Callers declare it outside the block that holds the hook.
    return testmodal::whenShown(picker, [&picker] { picker->Ok(); });
}

// A requisition line as the picker hands it back.
struct Handed {
    // Passed twice to the collection, as the line's item and as its original item, so these lines
    // never stand for a substituted item.
    QString item;
    double quantity;
    double packing;
    // The number of the requisition line. It comes back in the order's RIVSequence column, where
    // linesOf reads it.
    int sequence;
};

// The picker's OK handing back `lines` of RIV-001, whatever it showed.
auto pickerHandsBack(frmListRIV *&picker, const QList<Handed> &lines)
{
    picker = static_cast<frmListRIV *>(inv::form("frmListRIV"));
    // The lines are copied into the closure, because it runs when the picker is shown, after this
    // function has returned and its reference parameter may be gone. The picker pointer stays a
    // reference to the caller's variable.
    return testmodal::whenShown(picker, [&picker, lines] {
        // This collection is the channel between picker and order screen: the picker fills it, and
        // the screen reads it after the dialog closes.
        requisitions::clsForOrderCollection &back = requisitions::RIVLinesForPO();
        // Emptied first, so the order receives exactly the given lines and none left from an
        // earlier filling.
        back.RemoveAll();
        const QDateTime now = QDateTime::currentDateTime();
        // Each line costs 12.5 a unit. A quantity of 4 therefore totals 50.0000 on the order,
        // whatever its packing.
        for (const Handed &l : lines)
            back.Add(QString(), {}, {}, l.item, now, now, l.packing, 0, 0, 0, 0, 0, l.quantity, 0, 0, {}, 1, l.item, {}, 12.5,
                     l.sequence);
        picker->RIVNumber = "RIV-001";
        picker->RecordNumber = 1;
        // The collection alone is not enough: the flag and the requisition's number and record are
        // set as well before the dialog is accepted, in place of calling the picker's own Ok.
        picker->TheresEntry = true;
        picker->accept();
    });
}

// The order's lines as "code units packing RIV-line" texts.
QStringList linesOf(GridEntry *g)
{
    // Row 0 is the heading row and is left out. The cell texts are taken unconverted, so "4" and
    // "4.00" are different results; expected lists must have the exact format.
    QStringList got;
    for (int r = 1; r < g->Rows(); ++r)
        got << QStringList{g->TextMatrix(r, L::Code), g->TextMatrix(r, L::Units), g->TextMatrix(r, L::Packing),
                           g->TextMatrix(r, L::RIVSequence)}
                   .join(' ');
    return got;
}

}  // namespace

// Qt Test calls a slot's _data partner first and then runs the slot once for each row, with
// cleanup after each run. The forms and the module's variables outlive a run, so each test builds
// its database and screen anew through setUp and openEntry and leaves the clearing to cleanup.
class TestPODetails : public QObject {
    Q_OBJECT
private slots:
    // Runs after failed cases too, so a failure does not pass its forms or settings on to the next
    // row.
    void cleanup()
    {
        // The forms go first, while the user is still signed in and the module's settings still
        // stand.
        inv::releaseForms();
        modInventory::ClientName.clear();
        modInventory::isPOEntered = false;
        modInventory::Rights = {};
        signedin::signOut();
    }

    // What each mode allows, its number and its footer.
    void modes_data()
    {
        // One row is a way of opening the screen together with what it must then show. canSave
        // stands for Save, Add and the unlocked cells at once, as these change together.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("rePO");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("canSave");
        QTest::addColumn<bool>("freeButtons");
        QTest::addColumn<bool>("footer");
        QTest::addColumn<int>("lines");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "new") << 0 << "U" << false << "New" << true << true << true << 0;
            testdb::newEngineRow(engine, "edit") << 1 << "U" << false << "PO-001" << true << true << true << 1;
            testdb::newEngineRow(engine, "view") << 1 << "P" << false << "PO-001" << false << false << false << 1;
            // A re-order opens on record 1 and takes over its line and footer, yet its number is
            // "New", since it will be saved as another order.
            testdb::newEngineRow(engine, "re-order") << 1 << "U" << true << "New" << true << true << true << 1;
        }
    }
    void modes()
    {
        QFETCH(int, record);
        QFETCH(QString, status);
        QFETCH(bool, rePO);
        QFETCH(QString, number);
        QFETCH(bool, canSave);
        QFETCH(bool, freeButtons);
        QFETCH(bool, footer);
        QFETCH(int, lines);
        TESTDB_OPEN(db);
        setUp(db);
        // A new order has no record to prepare.
        if (record)
            savedOrder(status);
        frmPODetails *e = openEntry(record, status, rePO);
        QCOMPARE(e->txtPONumber->text(), number);
        QCOMPARE(e->cmdProcess->isEnabled(), canSave);
        QCOMPARE(e->cmdAdd->isEnabled(), canSave);
        QCOMPARE(e->cmdAddFree->isEnabled(), freeButtons);
        QCOMPARE(e->fraFooter->isEnabled(), footer);
        QCOMPARE(e->txtFooter->toPlainText(), record ? QString("thanks") : QString());
        // A re-order shows "New" as well, but its number box stays disabled: what counts here is
        // the record number, not the text shown.
        QCOMPARE(e->txtPONumber->isEnabled(), record == 0);
        QCOMPARE(e->fraManual->isEnabled(), record == 0);
        QCOMPARE(e->optAutomatic->isChecked(), record != 0);   // the saved order has a requisition number
        QCOMPARE(e->cmdCancel->isVisible(), record != 0);
        QCOMPARE(e->cboLocation->currentText(), QString("PHARMACY"));
        QCOMPARE(e->lblSupplierName->text(), record ? QString("ALPHA SUPPLY") : QString());
        // Counts lines marked "*" rather than rows, because a new order's grid also has an empty
        // row 1, which would be taken for a line.
        int orderLines = 0;
        for (int r = 1; r < e->grid()->Rows(); ++r)
            orderLines += e->grid()->TextMatrix(r, L::Mark) == "*";
        QCOMPARE(orderLines, lines);
        // Every column is locked on an order that is only viewed.
        QCOMPARE(e->grid()->isCellLocked(1, L::Units), !canSave);
    }

    void poNumber_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        // When set, the user types the PO number: the box starts empty and can be edited.
        // Otherwise it is read-only.
        QTest::addColumn<bool>("entered");
        QTest::addColumn<bool>("counter");
        QTest::addColumn<QString>("shown");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "generated") << "HOB" << false << true << "New";
            testdb::newEngineRow(engine, "typed") << "HOB" << true << true << "";
            // The preview is the stored number plus one, padded to five digits behind the year:
            // 2026 and 41 give 2026-00042.
            testdb::newEngineRow(engine, "KRTA preview") << "KRTA" << false << true << "2026-00042";
            // With no counter row there is nothing to count on from, and the box falls back to
            // "New".
            testdb::newEngineRow(engine, "KRTA, empty ponumnew") << "KRTA" << false << false << "New";
        }
    }
    void poNumber()
    {
        QFETCH(QString, site);
        QFETCH(bool, entered);
        QFETCH(bool, counter);
        QFETCH(QString, shown);
        TESTDB_OPEN(db);
        setUp(db, site);
        // Set after setUp, which turns it off, and before the screen opens, which reads it.
        modInventory::isPOEntered = entered;
        if (counter)
            testdb::insertRow(db, "ponumnew", {{"POYear", 2026}, {"PONumber", 41}});
        frmPODetails *e = openEntry();
        QCOMPARE(e->txtPONumber->text(), shown);
        QCOMPARE(e->txtPONumber->isReadOnly(), !entered);
        Answers answers;
        // Set from code, so the check itself can be tried in the rows where the box is read-only
        // too. PO-001 belongs to a seeded order.
        e->txtPONumber->setText("PO-001");
        QVERIFY(!e->checkPONumber());
        QCOMPARE(answers.texts, QStringList{"P.O. # is already used."});
        // "New" is a placeholder for a number still to be given, so it passes the check.
        e->txtPONumber->setText("New");
        QVERIFY(e->checkPONumber());
        e->txtPONumber->setText("PO-777");
        QVERIFY(e->checkPONumber());
        QCOMPARE(count("SELECT PONumber FROM ponumnew"), counter ? 41 : 0);   // a preview takes no number
    }

    void supplierSearch_data() { testdb::addEngineRows(); }
    void supplierSearch()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPODetails *e = openEntry();
        // In Automatic the search goes through requisition lines, which is why only suppliers
        // having some can match.
        e->optAutomatic->click();
        QVERIFY(!e->ManualPO);
        // One supplier with requisition lines matches: taken unseen.
        e->txtSupplierCode->setText("S1");
        e->SearchSupplier();
        QCOMPARE(e->lblSupplierName->text(), QString("ALPHA SUPPLY"));
        // The flag is raised only for the length of a search and must be down again however the
        // search ends.
        QVERIFY(!modInventory::SearchClicked);
        // Several: the picker; closed, both fields are emptied.
        e->txtSupplierCode->setText("S");
        auto *pick = static_cast<frmPRSuppliers *>(inv::form("frmPRSuppliers"));
        {
            // The search waits in the picker until it is closed, so the closing has to be arranged
            // before SearchSupplier is called.
            const auto closed = testmodal::whenShown(pick, [pick] { pick->reject(); });
            e->SearchSupplier();
        }
        QCOMPARE(e->txtSupplierCode->text(), QString());
        QCOMPARE(e->lblSupplierName->text(), QString());
        // Manual with a requisition line in row 1: refused, the name kept.
        e->lblSupplierName->setText("KEPT");
        e->txtSupplierCode->setText("S2");
        // Back to Manual with a requisition number still in the grid: that mix is what the search
        // refuses.
        e->optManual->click();
        e->grid()->setTextMatrix(1, L::RIV, "RIV-001");
        Answers answers;
        e->SearchSupplier();
        QCOMPARE(answers.texts, QStringList{"Please select requested items for emergency purchase."});
        QCOMPARE(e->txtSupplierCode->text(), QString());
        QCOMPARE(e->lblSupplierName->text(), QString("KEPT"));
        // An error on the way still clears the flag.
        e->grid()->setTextMatrix(1, L::RIV, QString());
        e->optAutomatic->click();
        // Without the table the search's query fails, which drives it through its error path.
        Conn().exec("DROP TABLE tbInvRIVDetails");
        e->SearchSupplier();
        // One text is the refusal from before, the other the report of the failed query.
        QCOMPARE(answers.texts.size(), 2);
        QVERIFY(!modInventory::SearchClicked);
    }

    void initializeGrid_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("rePO");
        QTest::addColumn<int>("unitsKind");
        QTest::addColumn<bool>("locked");
        // One engine is enough for these rows: they differ by site, status and re-order flag, and
        // what is checked is the grid's columns.
        const QString engine = testdb::engines().first();
        // Kind 2 is a Units cell that keeps a decimal point, kind 3 one that takes digits only.
        // Typing "1.5" leaves "1.5" in the first and "15" in the second.
        testdb::newEngineRow(engine, "KRTA new") << "KRTA" << "U" << false << 2 << false;
        testdb::newEngineRow(engine, "XANTEB") << "XANTEB" << "U" << false << 2 << false;
        testdb::newEngineRow(engine, "TOLVA") << "TOLVA" << "U" << false << 2 << false;
        testdb::newEngineRow(engine, "elsewhere") << "HOB" << "U" << false << 3 << false;
        testdb::newEngineRow(engine, "viewed") << "HOB" << "P" << false << 3 << true;
        // Status "P" would lock the cells, as in the row above, but a re-order is a new order and
        // stays open for entry.
        testdb::newEngineRow(engine, "re-order") << "HOB" << "P" << true << 3 << false;
    }
    void initializeGrid()
    {
        QFETCH(QString, site);
        QFETCH(QString, status);
        QFETCH(bool, rePO);
        QFETCH(int, unitsKind);
        QFETCH(bool, locked);
        TESTDB_OPEN(db);
        setUp(db, site);
        frmPODetails *e = openEntry();
        // The screen was opened as a plain new order; the values of the row take effect only
        // through the InitializeGrid call that follows.
        e->OrderStatus = status;
        e->RePO = rePO;
        e->InitializeGrid();
        GridEntry *g = e->grid();
        QCOMPARE(g->Cols(), 33);
        // On a re-order the headings of Units and back order change places, while the columns keep
        // their positions.
        QCOMPARE(g->TextMatrix(0, L::Units).trimmed(), rePO ? QString("B.O.") : QString("Units"));
        QCOMPARE(g->TextMatrix(0, L::BackOrder).trimmed(), rePO ? QString("Qty") : QString("B.O."));
        QCOMPARE(g->isCellLocked(1, L::Units), locked);
        QCOMPARE(g->isCellLocked(1, L::Cost), locked);
        QVERIFY(g->isCellLocked(1, L::Name));
        // Nothing can be typed into a locked cell, so the check of the Units kind ends here.
        if (locked)
            return;
        gridtyping::typeIntoCell(g, 1, L::Units, "1.5");
        QCOMPARE(g->TextMatrix(1, L::Units), unitsKind == 2 ? QString("1.5") : QString("15"));
    }

    // The item look-up: the cells, no minimum stock, duplicates.
    void itemLookup_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("typed");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "HOB") << "HOB" << "10001";
            testdb::newEngineRow(engine, "HOB, a barcode") << "HOB" << "4800123";
            testdb::newEngineRow(engine, "NAFU") << "NAFU" << "10001";
        }
    }
    void itemLookup()
    {
        QFETCH(QString, site);
        QFETCH(QString, typed);
        TESTDB_OPEN(db);
        setUp(db, site);
        // Stands in for the delivery time of an item whose own is 0; it is seen below as 2.0000.
        modInventory::POMonthsToDeliver = 2;
        // The stock row and the master row get the same cost, so the expected total, 3 units at
        // 12.5 or 37.5000, does not depend on which of them the look-up reads.
        db.exec("UPDATE tbInvent SET OnHand = 7, ListCost = 12.5 WHERE ItemID = '10001'");
        db.exec("UPDATE tbInvMaster SET ListCost = 12.5, barcode = '4800123' WHERE ItemID = '10001'");
        frmPODetails *e = openEntry();
        GridEntry *g = e->grid();
        // The 99 and the "*" are planted as leftovers of an item that stood on this line before;
        // the look-up has to clear them.
        setLine(g, 1, {{L::Marker, "+"}, {L::Code, typed}, {L::Units, "3"}, {L::MinStock, "99"}, {L::MinOrAvg, "*"}});
        // LookupRequest takes no argument: the grid's current row and column tell it which line to
        // fill and which look-up to run.
        g->setRow(1);
        g->setCol(L::Code);
        e->LookupRequest();
        QCOMPARE(g->TextMatrix(1, L::Code), QString("10001"));   // a scanned barcode becomes its item's code
        QCOMPARE(g->TextMatrix(1, L::Name), QString("GAUZE PAD "));
        QCOMPARE(g->TextMatrix(1, L::Packing), QString("10"));
        QCOMPARE(g->TextMatrix(1, L::OnHand), QString("7"));
        QCOMPARE(g->TextMatrix(1, L::DeliveryTime), QString("2.0000"));   // the hospital's months for the item's 0
        QCOMPARE(g->TextMatrix(1, L::MinStock), QString());               // not the previous item's
        QCOMPARE(g->TextMatrix(1, L::MinOrAvg), QString());
        QCOMPARE(g->TextMatrix(1, L::Total), QString("37.5000"));
        QCOMPARE(g->TextMatrix(1, L::NetTotal), QString("37.5000"));
        QCOMPARE(e->lblNet->text(), QString("Net: 37.5000"));
        // The same item on a second line.
        setLine(g, 2, {{L::Marker, "+"}, {L::Code, "10001"}});
        g->setRow(2);
        g->setCol(L::Code);
        Answers answers;
        e->LookupRequest();
        // At NAFU the same item may stand on several lines. Elsewhere the second line is refused,
        // and both its code and its "+" are taken back, so that it does not count as part of the
        // order.
        if (site == "NAFU") {
            QVERIFY(answers.texts.isEmpty());
            QCOMPARE(g->TextMatrix(2, L::Name), QString("GAUZE PAD "));
        } else {
            QCOMPARE(answers.texts, QStringList{"Item is already in the list."});
            QCOMPARE(g->TextMatrix(2, L::Code), QString());
            QCOMPARE(g->TextMatrix(2, L::Marker), QString());
        }
        // Column 3 without an item.
        g->setRow(2);
        g->setCol(L::Name);
        // Emptied here because at NAFU the line still holds its item. Without a code the dialog
        // cannot open, and the cursor is sent to the column where the code is to be entered.
        g->setTextMatrix(2, L::Code, QString());
        e->LookupRequest();
        QCOMPARE(answers.texts.last(), QString("Please select a item first."));
        QCOMPARE(g->Col(), int(L::Code));
    }

    // The for-order dialog gets the line's values and gives back its figures
    // and the free goods; Save comes back only on an order in status "U".
    void forOrderDialog_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("rePO");
        QTest::addColumn<bool>("saveAfter");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "new") << 0 << "U" << false << true;
            testdb::newEngineRow(engine, "re-order of a processed order") << 1 << "P" << true << false;
            testdb::newEngineRow(engine, "view") << 1 << "P" << false << false;
        }
    }
    void forOrderDialog()
    {
        QFETCH(int, record);
        QFETCH(QString, status);
        QFETCH(bool, rePO);
        QFETCH(bool, saveAfter);
        TESTDB_OPEN(db);
        setUp(db);
        // For the re-order the stored order is in "U" while the screen is opened with "P". The
        // expected results of that row follow the status given to the screen.
        if (record)
            savedOrder(rePO ? "U" : status);
        frmPODetails *e = openEntry(record, status, rePO);
        GridEntry *g = e->grid();
        setLine(g, 1, {{L::Code, "10001"}, {L::Units, "2"}, {L::Packing, "10"}, {L::Cost, "2.5"}, {L::MinStock, "5"},
                       {L::StartDate, "01/01/2026"}, {L::EndDate, "06/30/2026"}, {L::Free, "3"}, {L::MinOrAvg, "*"}});
        // The free goods live in a grid of their own with plain column numbers: code, description,
        // quantity, unit cost and total. This row must be gone after the dialog, replaced by what
        // it returns.
        setLine(e->geFree, 1, {{0, "10002"}, {1, "BIOGESIC 500MG"}, {2, "2"}, {3, "1.5000"}, {4, "3.0000"}});
        g->setRow(1);
        g->setCol(L::Name);
        auto *dialog = static_cast<frmGraphCons *>(inv::form("frmGraphCons"));
        QStringList given;
        // Both start as true, so the checks below fail if the dialog is never shown.
        bool saveDuring = true, closeDuring = true;
        {
            const auto shown = testmodal::whenShown(dialog, [&] {
                const frmGraphCons &d = *dialog;
                // Collected as texts inside the dialog, before the callback overwrites the same
                // fields with its answers.
                given = QStringList{QString::number(d.PORecordNumber), d.PONumber, d.NoUpdate ? "no update" : "update",
                                    d.ItemCode, QString::number(d.MinStock), d.LocationID, d.Location, d.StartDate,
                                    d.EndDate, QString::number(d.Free), d.MinStockOrAvg ? "min" : "avg",
                                    QString::number(d.FreeGoods.size())};
                // While the dialog is open neither Save nor Close may be used, as the line being
                // worked on would change or vanish under it.
                saveDuring = e->cmdProcess->isEnabled();
                closeDuring = e->closeButton()->isEnabled();
                dialog->ForOrder = 7;
                dialog->MinStock = 12;
                dialog->AvgCons = 4;
                dialog->DownTime = 1.5;
                dialog->StartDate = "02/01/2026";
                dialog->EndDate = "07/31/2026";
                dialog->MinStockOrAvg = false;
                dialog->Free = 0;
                // Tells the order screen that there are figures to take over.
                dialog->HaveEntry = true;
                dialog->FreeGoods = {QVariantMap{{"Code", "10003"}, {"Description", "CALPOL 250MG"}, {"Quantity", "4"},
                                                 {"UnitCost", "2"}, {"TotalCost", "8"}}};
                dialog->accept();
            });
            e->LookupRequest();
        }
        // A re-order passes its source's record number together with the number "New". Status "P"
        // makes the dialog open without updating, for a re-order as well. The last "1" counts the
        // free goods line handed over.
        QCOMPARE(given, QStringList({QString::number(record), record ? (rePO ? "New" : "PO-001") : "New",
                                     status == "U" ? "update" : "no update", "10001", "5", "10", "PHARMACY", "01/01/2026",
                                     "06/30/2026", "3", "min", "1"}));
        QVERIFY(!saveDuring);
        QVERIFY(!closeDuring);
        QCOMPARE(e->cmdProcess->isEnabled(), saveAfter);
        QVERIFY(e->closeButton()->isEnabled());
        // The dialog's 7 goes into Units; For Order is 7 times the packing of 10, so 70, and Total
        // is 7 at 2.5, so 17.5000. A free quantity of 0 and an average-based choice both leave
        // their cells empty.
        QCOMPARE(QStringList({g->TextMatrix(1, L::Units), g->TextMatrix(1, L::ForOrder), g->TextMatrix(1, L::MinStock),
                              g->TextMatrix(1, L::AvgCons), g->TextMatrix(1, L::DeliveryTime), g->TextMatrix(1, L::StartDate),
                              g->TextMatrix(1, L::EndDate), g->TextMatrix(1, L::MinOrAvg), g->TextMatrix(1, L::Free),
                              g->TextMatrix(1, L::Total)}),
                 QStringList({"7", "70", "12", "4", "1.5000", "02/01/2026", "07/31/2026", "", "", "17.5000"}));
        // The heading and one line: the returned free goods replace the old list and are not added
        // to it.
        QCOMPARE(e->geFree->Rows(), 2);
        QCOMPARE(e->geFree->TextMatrix(1, 0), QString("10003"));
        QCOMPARE(e->geFree->TextMatrix(1, 4), QString("8.0000"));
        QCOMPARE(e->lblFreeTotal->text(), QString("Total: 8.0000"));
    }

    // A requisition line of an item the order holds updates that line; at
    // NAFU only the same requisition line does, another gets a line of its own.
    void sameItemTakenAgain_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("lines");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "HOB") << "HOB" << QStringList{"10001 4.00 20 1"};
            // Sequence 1 matches and is updated to 2.50; sequence 9 matches nothing and is added.
            // An updated quantity is written with two decimals, an added one as it comes.
            testdb::newEngineRow(engine, "NAFU") << "NAFU" << QStringList{"10001 2.50 10 1", "10001 4 20 9"};
        }
    }
    void sameItemTakenAgain()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, lines);
        TESTDB_OPEN(db);
        setUp(db, site);
        frmPODetails *e = automaticOrderForS1();
        GridEntry *g = e->grid();
        // The line starts with 5 units so that replacing can be told from adding: 2.5 handed back
        // must give 2.50, not 7.50.
        setLine(g, 1, {{L::Marker, "+"}, {L::Code, "10001"}, {L::Name, "GAUZE PAD "}, {L::Units, "5"}, {L::Packing, "10"},
                       {L::Cost, "2"}, {L::NetTotal, "10.0000"}, {L::RIVSequence, "1"}});
        frmListRIV *picker = nullptr;
        {
            const auto handed = pickerHandsBack(picker, {{"10001", 2.5, 10, 1}, {"10001", 4, 20, 9}});
            e->AddItem();
        }
        QCOMPARE(linesOf(g), lines);
    }

    // A line whose item is not kept at the location stays partial, and the
    // next line taken is written over it.
    void partialLineOverwritten_data() { testdb::addEngineRows(); }
    void partialLineOverwritten()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPODetails *e = automaticOrderForS1();
        frmListRIV *picker = nullptr;
        auto *lookup = static_cast<frmItemLookup *>(inv::form("frmItemLookup"));
        {
            // B3 is seeded without being kept at the location, so its look-up by code fails and
            // the item dialog opens. Both hooks have to be in place before AddItem, which goes
            // through picker and dialog in one call.
            const auto handed = pickerHandsBack(picker, {{"B3", 1, 10, 6}, {"10002", 4, 10, 2}});
            const auto nothingChosen = testmodal::whenShown(lookup, [lookup] { lookup->reject(); });
            e->AddItem();
        }
        GridEntry *g = e->grid();
        // One line, not two: the rejected B3 leaves neither a row nor a gap before the next item.
        QCOMPARE(linesOf(g), QStringList{"10002 4 10 2"});
        QCOMPARE(g->TextMatrix(1, L::Name), QString("BIOGESIC 500MG "));
        QCOMPARE(e->lblOrderTotal->text(), QString("Total: 50.0000"));   // the labels follow the lines taken
    }

    // An emergency purchase opens the picker without a supplier.
    void emergencyWithoutSupplier_data() { testdb::addEngineRows(); }
    void emergencyWithoutSupplier()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPODetails *e = openEntry();
        e->optAutomatic->click();
        e->cboPOType->setCurrentIndex(1);
        // Called directly, so the rule for the chosen type has been applied before isEP is asked.
        e->POTypeRule();
        QVERIFY(e->isEP());
        frmListRIV *picker = nullptr;
        Answers answers;
        {
            const auto handed = pickerHandsBack(picker, {{"10002", 4, 10, 2}});
            e->AddItem();
        }
        // No box at all: the demand for a supplier that addItem meets in the same state does not
        // apply to an emergency purchase.
        QVERIFY(answers.texts.isEmpty());
        QVERIFY(picker->EP);
        QCOMPARE(linesOf(e->grid()), QStringList{"10002 4 10 2"});
        QVERIFY(e->cmdSearch->isEnabled());   // an emergency order may still change its supplier
    }

    // Each input changed gives For Order, Total, Net and the labels by one rule.
    void amounts_data()
    {
        // Each row types into one input cell of the same line and gives the three results that
        // must follow from it.
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("forOrder");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("net");
        // The line: 4 units of 10 at 2.5, 10% off, 1 of the fixed discount.
        QTest::newRow("units") << int(L::Units) << "6" << "60" << "15.0000" << "12.5000";
        // 4 at 3 is 12; less 1.2 and 1 it is 9.8. The discounts change only the net, never the
        // total.
        QTest::newRow("cost") << int(L::Cost) << "3" << "40" << "12.0000" << "9.8000";
        QTest::newRow("discount %") << int(L::Discount) << "20" << "40" << "10.0000" << "7.0000";
        // The percentage is taken from the full total and not from what the fixed discount leaves:
        // 10 less 1 less 2 is 7.
        QTest::newRow("add discount") << int(L::AddDiscount) << "2" << "40" << "10.0000" << "7.0000";
    }
    void amounts()
    {
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, forOrder);
        QFETCH(QString, total);
        QFETCH(QString, net);
        TESTDB_OPEN(db);
        setUp(db);
        frmPODetails *e = openEntry();
        GridEntry *g = e->grid();
        setLine(g, 1, {{L::Marker, "+"}, {L::Code, "PLAIN1"}, {L::Packing, "10"}, {L::Units, "4"}, {L::Cost, "2.5"},
                       {L::Discount, "10"}, {L::AddDiscount, "1"}});
        // This line has amounts but no "+", so its 100 would show up in the labels if they added
        // up all rows.
        setLine(g, 2, {{L::Code, "B1A"}, {L::Units, "1"}, {L::Cost, "100"}, {L::Total, "100.0000"}, {L::NetTotal, "100.0000"}});
        g->setRow(1);
        g->setCol(col);
        // Typed and not set, since the working out of the amounts hangs on the entry of a cell.
        gridtyping::typeIntoCell(g, 1, col, typed);
        QCOMPARE(g->TextMatrix(1, L::ForOrder), forOrder);
        QCOMPARE(g->TextMatrix(1, L::Total), total);
        QCOMPARE(g->TextMatrix(1, L::NetTotal), net);
        QCOMPARE(e->lblOrderTotal->text(), "Total: " + total);   // the unmarked line stays out
        QCOMPARE(e->lblNet->text(), "Net: " + net);
    }

    void prorate_data() { testdb::addEngineRows(); }
    void prorate()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPODetails *e = openEntry();
        GridEntry *g = e->grid();
        setLine(g, 1, {{L::Marker, "+"}, {L::Code, "PLAIN1"}, {L::Units, "1"}, {L::Cost, "10"}});
        setLine(g, 2, {{L::Code, "B2A"}, {L::Units, "5"}, {L::Cost, "1"}});   // not on the order
        // The quantity is read by its leading number, so "3abc" counts as 3. With the 1 of the
        // first line the discount is spread over 4 units.
        setLine(g, 3, {{L::Marker, "+"}, {L::Code, "B1A"}, {L::Units, "3abc"}, {L::Cost, "10"}});
        // 10 over 4 units is 2.5 a unit: 2.5 for the first line and 7.5 for the third, leaving
        // nets of 7.5 and 22.5.
        e->txtAddDiscount->setText("10");
        // Each press asks first, so two presses need two answers.
        Answers answers({QMessageBox::Yes, QMessageBox::Yes});
        e->Prorate();
        e->Prorate();   // a second press changes nothing
        QCOMPARE(g->TextMatrix(1, L::AddDiscount), QString("2.5"));
        QCOMPARE(g->TextMatrix(3, L::AddDiscount), QString("7.5"));
        QCOMPARE(g->TextMatrix(2, L::AddDiscount), QString());
        QCOMPARE(g->TextMatrix(1, L::NetTotal), QString("7.5000"));
        QCOMPARE(g->TextMatrix(3, L::NetTotal), QString("22.5000"));
        QCOMPARE(e->lblNet->text(), QString("Net: 30.0000"));
        // Three lines of one unit: the last takes the remainder.
        setLine(g, 2, {{L::Marker, "+"}, {L::Units, "1"}});
        g->setTextMatrix(3, L::Units, "1");
        answers.answers = {QMessageBox::Yes};
        // 10 over 3 is 3.3333 at four decimals. Two such shares make 6.6666, and the last line
        // gets 3.3334 so that the shares add up to 10 again.
        e->Prorate();
        QCOMPARE(g->TextMatrix(1, L::AddDiscount), QString("3.3333"));
        QCOMPARE(g->TextMatrix(3, L::AddDiscount), QString("3.3334"));
        // A quantity sum of 0 is refused.
        for (int r = 1; r <= 3; ++r)
            g->setTextMatrix(r, L::Units, "0");
        // Cleared so that the list below shows this press alone: the question comes first, the
        // refusal after it.
        answers.texts.clear();
        answers.answers = {QMessageBox::Yes};
        e->Prorate();
        QCOMPARE(answers.texts, QStringList({"Are you sure you want to continue?", "Invalid Entry.."}));
        // The refusal comes before anything is written, so the shares of the last good run stay.
        QCOMPARE(g->TextMatrix(1, L::AddDiscount), QString("3.3333"));
    }

    // A click marks a line of a new order; not a "+" line, not on a saved order.
    void clickMarks_data() { testdb::addEngineRows(); }
    void clickMarks()
    {
        TESTDB_OPEN(db);
        setUp(db);
        savedOrder("U");
        frmPODetails *e = openEntry();
        GridEntry *g = e->grid();
        setLine(g, 1, {{L::Code, "B2A"}, {L::Total, "5.0000"}, {L::NetTotal, "5.0000"}});
        setLine(g, 2, {{L::Marker, "+"}, {L::Code, "B1A"}});
        g->setRow(1);
        g->setCol(L::Marker);
        // The click acts on the current row and column, so both are set beforehand. The newly
        // marked line enters the totals at once.
        e->GridClick();
        QCOMPARE(g->TextMatrix(1, L::Mark), QString("*"));
        QCOMPARE(e->lblNet->text(), QString("Net: 5.0000"));
        g->setRow(2);
        e->GridClick();
        QCOMPARE(g->TextMatrix(2, L::Mark), QString());
        // inv::form hands out the same instance until the forms are released, so the saved order
        // needs this to open on a fresh screen.
        inv::releaseForms();
        e = openEntry(1, "U");
        e->grid()->setRow(1);
        e->grid()->setCol(L::Marker);
        e->GridClick();
        // The line of a saved order is marked from the start. On a new order a second click would
        // take the mark away; here it stays.
        QCOMPARE(e->grid()->TextMatrix(1, L::Mark), QString("*"));
    }

    // A line the user ticked and unticked again is left out of the save
    // without a word; the line added beside it is saved.
    void untickedLineLeftOut_data() { testdb::addEngineRows(); }
    void untickedLineLeftOut()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPODetails *e = automaticOrderForS1();
        GridEntry *g = e->grid();
        setLine(g, 1, {{L::Marker, "+"}, {L::Code, "10001"}, {L::Name, "GAUZE PAD "}, {L::Units, "2"}, {L::Cost, "3"},
                       {L::Packing, "10"}});
        // No "+" on this line: only a tick would bring it into the order.
        setLine(g, 2, {{L::Code, "10004"}, {L::Name, "AMOXIL 500MG "}, {L::Units, "4"}, {L::Cost, "5"}, {L::Packing, "10"}});
        g->setRow(2);
        g->setCol(L::Marker);
        // The first click ticks the line and the second unticks it.
        e->GridClick();
        e->GridClick();
        QCOMPARE(g->TextMatrix(2, L::Mark), QString());
        // Yes to the question about the entries, No to printing, so no report is opened.
        Answers answers({QMessageBox::Yes, QMessageBox::No});
        QVERIFY(e->Save());
        QCOMPARE(answers.texts, (QStringList{"Are you sure the entries are correct?", "Do you want to print Purchase Order?"}));
        // The seed has two orders, so the one saved here is record 3.
        QCOMPARE(Conn().scalar("SELECT COUNT(*) FROM tbInvPODetails WHERE RecordNumber = 3").toInt(), 1);
        QCOMPARE(Conn().scalar("SELECT ItemID FROM tbInvPODetails WHERE RecordNumber = 3").toString(), QString("10001"));
    }

    void deleteItem_data() { testdb::addEngineRows(); }
    void deleteItem()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPODetails *e = openEntry();
        GridEntry *g = e->grid();
        setLine(g, 1, {{L::Marker, "+"}, {L::Code, "PLAIN1"}, {L::Total, "5.0000"}, {L::NetTotal, "5.0000"}});
        // A line with a marker but no item, as is left when a code was never entered.
        setLine(g, 2, {{L::Marker, "+"}});
        setLine(g, 3, {{L::Marker, "+"}, {L::Code, "B1A"}, {L::Total, "7.0000"}, {L::NetTotal, "7.0000"}});
        Answers answers({QMessageBox::No, QMessageBox::Yes});
        g->setRow(2);
        e->DeleteItem();   // no item: without a question
        // The heading and two lines are left; B1A has moved up from row 3 to row 2.
        QCOMPARE(g->Rows(), 3);
        QVERIFY(answers.texts.isEmpty());
        // The row is chosen anew, so the next two calls are both about B1A.
        g->setRow(2);
        e->DeleteItem();   // No
        QCOMPARE(g->Rows(), 3);
        e->DeleteItem();   // Yes: the totals follow
        QCOMPARE(g->Rows(), 2);
        QCOMPARE(e->lblNet->text(), QString("Net: 5.0000"));
        // Removing the last line leaves an empty row 1 for the next entry instead of a grid with
        // headings only.
        e->DeleteItem();   // the only line: the grid starts again, without a question
        QCOMPARE(answers.texts.size(), 2);
        QCOMPARE(g->TextMatrix(1, L::Code), QString());
        QCOMPARE(e->lblNet->text(), QString("Net: 0.0000"));
    }

    // "&Add Item" and the RIV column both write the requisition links.
    void addItem_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("byColumn");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "Add Item") << false;
            testdb::newEngineRow(engine, "RIV column") << true;
        }
    }
    void addItem()
    {
        QFETCH(bool, byColumn);
        TESTDB_OPEN(db);
        setUp(db);
        frmPODetails *e = openEntry();
        e->optAutomatic->click();
        GridEntry *g = e->grid();
        Answers answers;
        if (!byColumn) {
            // Tried first without a supplier, to see that the picker is not opened.
            e->AddItem();
            QCOMPARE(answers.texts, QStringList{"You need to select a supplier first."});
            e->txtSupplierCode->setText("S1");
            e->lblSupplierName->setText("ALPHA SUPPLY");
        }
        frmListRIV *picker = nullptr;
        {
            const auto taken = pickerTakesAll(picker);
            if (byColumn) {
                // The RIV column is used here with no supplier on the order, so the picker is
                // given one directly.
                picker->SupplierID = "S1";
                picker->Title = "ALPHA SUPPLY";
                g->setRow(1);
                g->setCol(L::RIV);
                e->LookupRequest();
            } else {
                e->AddItem();
            }
        }
        QStringList got;
        for (int r = 1; r < g->Rows(); ++r)
            got << QStringList{g->TextMatrix(r, L::Marker), g->TextMatrix(r, L::RIV), g->TextMatrix(r, L::Code),
                               g->TextMatrix(r, L::Units), g->TextMatrix(r, L::RIVRecord), g->TextMatrix(r, L::OrigItemID),
                               g->TextMatrix(r, L::RIVSequence)}
                       .join(' ');
        // Each text is marker, requisition number, code, units, requisition record, original item
        // and requisition line, in that order.
        QCOMPARE(got, QStringList({"+ RIV-001 10001 5 1 10001 1", "+ RIV-001 10002 4 1 10002 0", "+ RIV-001 10003 2 1 10003 0",
                                   "+ RIV-001 10004 3 1 10004 0"}));
        QCOMPARE(g->TextMatrix(1, L::Name), QString("GAUZE PAD "));
        QVERIFY(e->cmdProcess->isEnabled());
        // The rest concerns "&Add Item" alone: locking the supplier and taking the same lines
        // twice.
        if (byColumn)
            return;
        // Once lines of a supplier's requisitions are on the order, changing the type or the
        // supplier would leave lines that no longer belong to it.
        QVERIFY(!e->cboPOType->isEnabled());
        QVERIFY(!e->cmdSearch->isEnabled());
        // The same requisition line again: the line's quantity replaced.
        g->setTextMatrix(1, L::Units, "9");
        {
            const auto again = testmodal::whenShown(picker, [&] {
                // The cell is given its own text again, so what goes back is the quantity the
                // picker was showing.
                picker->lines()->setTextMatrix(1, frmListRIV::ColForOrder, picker->lines()->TextMatrix(1, frmListRIV::ColForOrder));
                picker->Ok();
            });
            e->AddItem();
        }
        // The heading and the four lines from before: nothing was added a second time.
        QCOMPARE(g->Rows(), 5);
        QCOMPARE(g->TextMatrix(1, L::Units), QString("9.00"));   // the picker hands back the order's own quantity
    }

    // Cancel: No writes nothing; Yes cancels header and lines together.
    void cancelPO_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("failing");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "No") << false << false;
            testdb::newEngineRow(engine, "Yes") << true << false;
            testdb::newEngineRow(engine, "Yes, header update fails") << true << true;
        }
    }
    void cancelPO()
    {
        QFETCH(bool, yes);
        QFETCH(bool, failing);
        TESTDB_OPEN(db);
        setUp(db);
        savedOrder("U");
        // The trigger is made only after savedOrder, which updates the header itself and would be
        // refused too.
        if (failing) {
            if (db.engine() == Engine::SQLite) {
                db.exec("CREATE TRIGGER trRefuse BEFORE UPDATE ON tbInvPOHeader BEGIN SELECT RAISE(ABORT, 'refused'); END");
            } else {
                // PostgreSQL triggers call a function, so there the refusal takes two statements;
                // SQLite takes the raising statement in the trigger body.
                db.exec("CREATE FUNCTION fnRefuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql");
                db.exec("CREATE TRIGGER trRefuse BEFORE UPDATE ON tbInvPOHeader FOR EACH ROW EXECUTE FUNCTION fnRefuse()");
            }
        }
        frmPODetails *e = openEntry(1, "U");
        // Counted after the screen is open, so only what CancelPO writes makes a difference.
        const int logs = count("SELECT COUNT(*) FROM tbInvUserLog");
        Answers answers({yes ? QMessageBox::Yes : QMessageBox::No});
        e->CancelPO();
        const bool cancelled = yes && !failing;
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvPOHeader WHERE OrderStatus = 'C'"), cancelled ? 1 : 0);
        // When the header update is refused the line must not be left cancelled alone: both change
        // or neither does.
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvPODetails WHERE OrderStatus = 'C'"), cancelled ? 1 : 0);
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvUserLog"), logs + (cancelled ? 1 : 0));
        // Only the failure keeps the screen open. Answering No closes it as well, with nothing
        // written.
        QCOMPARE(e->isVisible(), failing);
    }

    // A failing save keeps the screen and its lines, and logs it.
    void failedSaveKeepsScreen_data() { testdb::addEngineRows(); }
    void failedSaveKeepsScreen()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPODetails *e = openEntry();
        e->txtSupplierCode->setText("S1");
        e->lblSupplierName->setText("ALPHA SUPPLY");
        GridEntry *g = e->grid();
        setLine(g, 1, {{L::Marker, "+"}, {L::Code, "PLAIN1"}, {L::Name, "GAUZE PAD "}, {L::Units, "2"}, {L::Cost, "3"},
                       {L::Packing, "10"}});
        // Dropped after the screen has loaded, so opening works and only the writing of the lines
        // fails.
        Conn().exec("DROP TABLE tbInvPODetails");
        Answers answers({QMessageBox::Yes});
        QVERIFY(!e->Save());
        QCOMPARE(answers.texts.last(), QString("Data not saved. Please contact EDP Personell."));
        QVERIFY(e->isVisible());
        QCOMPARE(g->TextMatrix(1, L::Code), QString("PLAIN1"));
        // The seeded two and no more: the header of the failed order is not left behind without
        // lines.
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvPOHeader"), 2);
        // The log entry is there although the order is not, so it must not be undone together with
        // the failed save.
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvUserLog WHERE LogText LIKE 'Save Edited PO# = %'"), 1);
        // No line on the order.
        g->setTextMatrix(1, L::Marker, QString());
        answers.answers = {QMessageBox::Yes};
        answers.texts.clear();
        QVERIFY(!e->Save());
        QCOMPARE(answers.texts.last(), QString("No item was selected or added."));
    }

    // The fixed discount as typed is saved whole or refused: never the
    // number before a comma, nor 0 for "NaN".
    void fixedDiscountTyped_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // empty: saved
        QTest::addColumn<double>("stored");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "NaN") << "NaN" << "The fixed discount is not a number." << 0.0;
            testdb::newEngineRow(engine, "thousands") << "1,234" << "The fixed discount is not a number." << 0.0;
            testdb::newEngineRow(engine, "thousands and decimals") << "1,234.5" << "The fixed discount is not a number."
                                                                   << 0.0;
            testdb::newEngineRow(engine, "trailing text") << "12abc" << "The fixed discount is not a number." << 0.0;
            testdb::newEngineRow(engine, "a number") << "1234.5" << "" << 1234.5;
        }
    }
    void fixedDiscountTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(double, stored);
        TESTDB_OPEN(db);
        setUp(db);
        frmPODetails *e = openEntry();
        e->txtSupplierCode->setText("S1");
        e->lblSupplierName->setText("ALPHA SUPPLY");
        setLine(e->grid(), 1, {{L::Marker, "+"}, {L::Code, "10001"}, {L::Name, "GAUZE PAD "}, {L::Units, "2"},
                               {L::Cost, "3"}, {L::Packing, "10"}});
        e->txtAddDiscount->setFocus();
        // Typed key by key into the box. The check that follows shows the box lets the text
        // through unchanged, so the refusal has to come from Save.
        QTest::keyClicks(e->txtAddDiscount, typed);
        QCOMPARE(e->txtAddDiscount->text(), typed);
        // A refused save uses only the Yes; the No is for the print question after a good one.
        Answers answers({QMessageBox::Yes, QMessageBox::No});
        const bool saved = e->Save();
        QCOMPARE(saved, refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(count("SELECT COUNT(*) FROM tbInvPOHeader"), 3);
            // The order just saved has the highest record number.
            QCOMPARE(Conn().scalar("SELECT FixedDiscount FROM tbInvPOHeader WHERE RecordNumber = "
                                   "(SELECT MAX(RecordNumber) FROM tbInvPOHeader)")
                         .toDouble(),
                     stored);
        } else {
            // The first text is the question about the entries, which comes before the discount is
            // looked at, so it is skipped.
            QCOMPARE(answers.texts.mid(1),
                     (QStringList{refusal, "Data not saved. Please contact EDP Personell."}));
            QCOMPARE(count("SELECT COUNT(*) FROM tbInvPOHeader"), 2);
            // The text stays as typed, for the user to correct.
            QCOMPARE(e->txtAddDiscount->text(), typed);
        }
    }

    // The apostrophe is dropped everywhere, upper case everywhere but the footer.
    void keys()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPODetails *e = openEntry();
        QApplication::setActiveWindow(e);
        // Focus and key events need an active window, so the test waits for it up to the shared
        // ceiling.
        QVERIFY(QTest::qWaitForWindowActive(e, testwait::CeilingMs));
        e->txtRemarks->setFocus();
        QTest::keyClicks(e->txtRemarks, "o'neil");
        QCOMPARE(e->txtRemarks->text(), QString("ONEIL"));
        e->txtFooter->setFocus();
        QTest::keyClicks(e->txtFooter, "it's due");
        QCOMPARE(e->txtFooter->toPlainText(), QString("its due"));
        // Return on a button would normally be taken as a press or ignored; here it has to move
        // the focus on.
        e->cmdChange->setFocus();
        QTest::keyClick(e->cmdChange, Qt::Key_Return);
        QVERIFY(!e->cmdChange->hasFocus());   // Enter moves on, also from a button
    }

    // A requisition's lines taken into an order that is saved are no longer offered.
    void endToEnd_data() { testdb::addEngineRows(); }
    void endToEnd()
    {
        TESTDB_OPEN(db);
        setUp(db);
        // Ends in AND because the condition for a line not yet ordered is appended, written for
        // the alias d. The same count is taken before and after the save, and must go from 4 to 0.
        const QString open = "SELECT COUNT(*) FROM tbInvRIVDetails d WHERE d.RecordNumber = 1 AND d.SequenceNumber IN (1, 2, 3, 4) AND ";
        QCOMPARE(count(open + requisitions::unorderedSql("d")), 4);
        // The list procedure is asked for the requisitions of U1, so the seeded ones are made over
        // to that user.
        db.exec("UPDATE tbInvRIVHeader SET UserID = 'U1'");
        // Gives the status and PO number the requisition list shows for RIV-001, or an empty text
        // when it is not listed.
        auto listed = [] {
            for (const Row &r : callProcedure(Conn(), "sp_Inv_ListRIVHeader", {"U1"}))
                if (r.text("RIV #") == "RIV-001")
                    return r.text("RIVStatus") + ' ' + r.text("PO #");
            return QString();
        };
        QCOMPARE(listed(), QString("B PO-001"));   // an older order holds one of its lines
        frmPODetails *e = openEntry();
        e->optAutomatic->click();
        e->txtSupplierCode->setText("S1");
        // The real search this time: S1 matches one supplier, so no dialog comes up and none is
        // arranged.
        e->SearchSupplier();
        frmListRIV *picker = nullptr;
        {
            const auto taken = pickerTakesAll(picker);
            e->AddItem();
        }
        Answers answers({QMessageBox::Yes, QMessageBox::No});
        QVERIFY(e->Save());
        // Records 1 and 2 are seeded, so only the new order is above 2.
        const Row h = Conn().queryRow("SELECT RecordNumber, SupplierID, TotalCost FROM tbInvPOHeader WHERE RecordNumber > 2");
        QCOMPARE(h.text("SupplierID"), QString("S1"));
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvPODetails WHERE RecordNumber = 3 AND RIVRecordNumber = 1"), 4);
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVDetails d WHERE d.RecordNumber = 1 AND d.SequenceNumber IN (1, 2, 3, 4) AND " +
                       requisitions::unorderedSql("d")),
                 0);
        // The list now names the new order in place of PO-001. Its number was generated, so it is
        // read from the header and not written out here.
        QCOMPARE(listed(), "B " + Conn().scalar("SELECT PONumber FROM tbInvPOHeader WHERE RecordNumber = 3").toString());
    }
};

// Supplies the program's main. The moc include after it is needed because a class with Q_OBJECT is
// defined in a source file, and must come after the class.
INV_TEST_MAIN(TestPODetails)
#include "tst_podetails.moc"
