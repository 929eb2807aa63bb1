// The return-to-supplier entry and its save: a new and a loaded return,
// the quantity limits of each line, Ok's tests in order, Delete, the
// pickers, the numbering, a correction's signs, one transaction per save,
// the CM No. test, and the posting of a saved return.

#include "app/modInventory.h"
#include "common/concurrent.h"
#include "common/modal.h"
#include "common/rrfixture.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/transaction.h"
#include "platform/kit/linearea.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"
#include "receiving/frmInvoiceList.h"
#include "receiving/frmReturnToSupplier.h"
#include "receiving/returnsave.h"
#include "receiving/rrposting.h"
#include "receiving/rrsave.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace inv;
using receiving::Return;
using receiving::ReturnLine;

namespace {

// The fixture, the user's location and invoice INV-1: A 10 packs of 10
// (250.00, lot L1, expiry), B 2 packs of 10 (lot L2, no expiry).
void seedInvoice(Db &db)
{
    // The seed comes before the receipt. In pieces, A is 10 x 10 = 100 at 250.00 / 100 = 2.5 each
    // and B is 2 x 10 = 20; these are the Received figures and costs the tests below expect, so
    // changing a number here changes their results.
    rrfixture::seed(db);
    rrfixture::receipt(db, 1, "INV-1", {{"A", 10, 10, 250.0, "L1", QDate(2028, 6, 30)}, {"B", 2, 10, 40.0, "L2", {}}});
}

// Signs the test user in, then gives U1 the fixture's location and makes it the default, which is
// where a new return takes its location from. Tests call it before screen(). A false result is
// caught by the caller's QVERIFY, so the test stops before a form is opened.
bool signIn(Db &db)
{
    if (!signedin::signInTestUser(db))
        return false;
    testdb::insertRow(db, "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", rrfixture::Loc}});
    modInventory::DefaultLocation = rrfixture::Loc;
    return true;
}

// Opens the form on a record: 0 gives a new return, any other number loads that saved one. The
// number is set before ensureLoaded() because loading reads it. The cast is unchecked, so the name
// passed to inv::form must stay that of the class.
frmReturnToSupplier *screen(qint32 record)
{
    auto *f = static_cast<frmReturnToSupplier *>(inv::form(QStringLiteral("frmReturnToSupplier")));
    f->setRecordNumber(record);
    f->ensureLoaded();
    return f;
}

// Builds a line in memory without computing anything: the total is passed in beside cost and
// quantity, so a test can give figures that need rounding. An empty QDate stands for no expiry.
ReturnLine line(const QString &code, double unitCost, double quantity, double total, QDate expiry, const QString &lot)
{
    ReturnLine l;
    l.itemId = code;
    l.unitCost = unitCost;
    l.quantity = quantity;
    l.totalCost = total;
    l.expiry = expiry;
    l.lot = lot;
    return l;
}

Return aReturn(const QString &cm, QVector<ReturnLine> lines, bool correction = false)
{
    return rrfixture::invoiceReturn(cm, std::move(lines), correction);
}

// saveReturn() runs inside the transaction opened here, and its number leaves the lambda through
// the captured variable. The numbering tests compare this result.
qint32 save(Db &db, const Return &r)
{
    qint32 record = 0;
    runInTransaction(db, [&] { record = receiving::saveReturn(db, r); });
    return record;
}

// Puts a line into the grid as Ok stores it, with its own figures.
void gridLine(frmReturnToSupplier *f, int row, const QStringList &cells)
{
    // Grows the grid until one row exists below the one being filled, so an empty entry row always
    // follows. On a new screen, with its heading and one entry row, filling row 1 finds 2 <= 2 and
    // adds a row; row 2 is then the entry row.
    while (f->grdDetails->rows() <= row + 1)
        f->grdDetails->addRow();
    // The cells go in by column: code, name, unit cost, quantity, total, expiry, lot, Received (7)
    // and Returned (8). Nothing is tested on the way in, which lets a test store a value that Ok
    // would refuse, such as a unit cost of "abc".
    for (int c = 0; c < cells.size(); ++c)
        f->grdDetails->setText(row, c, cells.at(c));
}

}  // namespace

// Qt Test calls each _data slot for its rows and then runs the slot of the same name once per row,
// so each case is repeated for the database engines. A test opens its database, seeds it, signs in
// if it needs the screen, and then drives the form's fields and methods or the save and posting
// functions directly.
class TestReturnToSupplier : public QObject {
    Q_OBJECT

private slots:
    // Runs after each row, even one whose QVERIFY returned early, so a signed-in user does not
    // carry over into the next row.
    void cleanup() { signedin::signOut(); }

    // A new return: one entry row, the default location, the server date,
    // " 1/ 1", and the empty row's item figures at 0. Exit (and Escape)
    // asks first; No keeps the screen with its entries.
    void newReturn_data() { testdb::addEngineRows(); }
    void newReturn()
    {
        TESTDB_OPEN(db);
        seedInvoice(db);
        QVERIFY(signIn(db));
        frmReturnToSupplier *f = screen(0);
        QCOMPARE(f->windowTitle(), QString("Return To Supplier"));
        QCOMPARE(f->cboLocation->currentText(), QString("Pharmacy"));
        // Row 0 is the heading, so two rows mean one entry row; the counter " 1/ 1" leaves the
        // heading out.
        QCOMPARE(f->grdDetails->rows(), 2);
        QCOMPARE(f->txtLineCounter->text(), QString(" 1/ 1"));
        QCOMPARE(f->txtTransDate->dateTime(), modInventory::ServerDate);
        // The server date is also the ceiling of the field, so a return cannot be dated later than
        // it.
        QCOMPARE(f->txtTransDate->maximumDateTime(), modInventory::ServerDate);
        QCOMPARE(f->txtListCost->text(), QString("0"));
        QCOMPARE(f->txtPacking->text(), QString("0"));
        QCOMPARE(f->txtOnhand->text(), QString("0"));
        QCOMPARE(f->txtAverageCost->text(), QString("0.0000"));
        QVERIFY(f->cmdInvoice->isEnabled());
        QCOMPARE(f->mode(), frmReturnToSupplier::Mode::New);

        // Something to lose: the value must still be there after No.
        f->txtDocNum->setText("CM-7");
        {
            // The block ends this log before the one answering Yes is made, so the two answers do
            // not overlap.
            testdb::MessageLog no(QMessageBox::No);
            f->reject();
            QCOMPARE(no.texts(), QStringList{"Are you sure you want to exit without saving?"});
            QCOMPARE(no.shown.first().title, inv::applicationTitle());  // no title of its own
        }
        QVERIFY(f->isLoaded());
        QCOMPARE(f->txtDocNum->text(), QString("CM-7"));
        testdb::MessageLog yes(QMessageBox::Yes);
        f->reject();
        QVERIFY(!f->isLoaded());
        // Leaving without saving must not ask the list to reload; a successful Save() does, as
        // correctionSigns() checks.
        QVERIFY(!modInventory::ReloadHeaderList);
    }

    // A saved return shows positive values, totals to 2 places (half to
    // even), an empty row, pickers off and the code locked; a correction
    // adds the caption mark. Neither reaches the next new return.
    void savedReturn_data()
    {
        // The columns are declared in the order the rows fill them: newEngineRow() supplies the
        // engine, and the values after << follow.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("correction");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "return") << false;
            testdb::newEngineRow(engine, "correction") << true;
        }
    }
    void savedReturn()
    {
        QFETCH(bool, correction);
        TESTDB_OPEN(db);
        seedInvoice(db);
        QVERIFY(signIn(db));
        // The second line's total has three decimals on purpose, so that showing it to 2 places
        // has to round.
        const qint32 record = save(db, aReturn("CM-9", {line("A", 12.5000, 5, 62.5000, QDate(2028, 6, 30), "L1"),
                                                        line("B", 0.125, 1, 0.125, {}, "L2")},
                                               correction));
        frmReturnToSupplier *f = screen(record);
        // The heading, the two saved lines and the empty row below them.
        QCOMPARE(f->grdDetails->rows(), 4);
        QCOMPARE(f->grdDetails->text(1, 3), QString("5"));
        // Compared as numbers, so the check does not depend on how many decimals the cell shows.
        QCOMPARE(f->grdDetails->value(1, 2).toDouble(), 12.5);
        QCOMPARE(f->grdDetails->value(1, 4).toDouble(), 62.5);
        // 0.125 is exact in binary and so a true tie: half to even gives 0.12, where rounding half
        // up would give 0.13.
        QCOMPARE(f->grdDetails->text(2, 4), QString("0.12"));
        QCOMPARE(f->grdDetails->text(3, 0), QString());
        QCOMPARE(f->txtDocNum->text(), QString("CM-9"));
        QCOMPARE(f->txtInvNum->text(), QString("INV-1"));
        QVERIFY(!f->cmdInvoice->isEnabled());
        QVERIFY(!f->cmdCM->isEnabled());
        QVERIFY(f->txtProdCode->isReadOnly());
        QCOMPARE(f->mode(), correction ? frmReturnToSupplier::Mode::Correction : frmReturnToSupplier::Mode::Invoice);
        QCOMPARE(f->isCorrection(), correction);
        QCOMPARE(f->windowTitle(), correction ? QString("Return To Supplier ( CORRECTION ENTRY )") : QString("Return To Supplier"));
        // The total adds the rounded line totals, 62.50 + 0.12 = 62.62. Adding the stored ones
        // would give 62.6250.
        QCOMPARE(f->txtTotalCounter->text(), QString("62.6200"));
        f->accept();
        // Opening a new return after a saved one must undo what loading set: the mode, the caption
        // mark and the lock on the code.
        f = screen(0);
        QVERIFY(!f->isCorrection());
        QCOMPARE(f->mode(), frmReturnToSupplier::Mode::New);
        QCOMPARE(f->windowTitle(), QString("Return To Supplier"));
        QVERIFY(!f->txtProdCode->isReadOnly());
    }

    // The limit is Received less Returned, tested on the whole number the
    // line keeps; a correction's Ok refuses more than Returned.
    void quantityLimit_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("returned");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("kept");
        for (const QString &engine : testdb::engines()) {
            // 100 received less 30 returned leaves 70, and the limit itself is accepted.
            testdb::newEngineRow(engine, "all that is left") << "100" << "30" << "70" << true << "70";
            testdb::newEngineRow(engine, "one more") << "100" << "30" << "71" << false << "71";
            // 100 - 29.2 leaves 70.8, so 70.6 would pass as typed; rounded to 71 it is past the
            // limit. A refused quantity stays in the box as it was typed.
            testdb::newEngineRow(engine, "rounds up past it") << "100" << "29.2" << "70.6" << false << "70.6";
            // 2.6 becomes 3, which is written back to the box, and the total follows the rounded
            // figure: 3 x 2.5 = 7.5000.
            testdb::newEngineRow(engine, "rounds to a whole") << "100" << "30" << "2.6" << true << "3";
            // With nothing received the limit is 0, so even one piece is refused.
            testdb::newEngineRow(engine, "nothing received") << "0" << "0" << "1" << false << "1";
        }
    }
    void quantityLimit()
    {
        QFETCH(QString, received);
        QFETCH(QString, returned);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, kept);
        TESTDB_OPEN(db);
        seedInvoice(db);
        QVERIFY(signIn(db));
        frmReturnToSupplier *f = screen(0);
        // checkQuantity() reads Received and Returned from these two labels, so the limit can be
        // tested without picking an invoice.
        f->lblReceived->setText(received);
        f->lblStockQty->setText(returned);
        f->txtUnitCost->setText("2.5");
        f->txtWithdraw->setText(typed);
        testdb::MessageLog messages;
        QCOMPARE(f->checkQuantity(), accepted);
        QCOMPARE(f->txtWithdraw->text(), kept);
        QCOMPARE(messages.texts(), accepted ? QStringList{}
                                            : QStringList{"Quantity returned should not be greater than the quantity purchased."});
        // The total is checked for accepted rows, where the kept text is a whole number; toInt()
        // would give 0 for a text such as "70.6".
        if (accepted)
            QCOMPARE(f->txtTotalCost->text(), QString::number(kept.toInt() * 2.5, 'f', 4));
    }

    // Each line is shown and tested with its own Received and Returned.
    void linesKeepTheirOwnFigures_data() { testdb::addEngineRows(); }
    void linesKeepTheirOwnFigures()
    {
        TESTDB_OPEN(db);
        seedInvoice(db);
        QVERIFY(signIn(db));
        frmReturnToSupplier *f = screen(0);
        // The two lines leave different amounts: 100 - 30 = 70 for A and 20 - 0 = 20 for B.
        gridLine(f, 1, {"A", "Item A TAB", "2.5", "10", "25.0000", "06/30/2028", "L1", "100", "30"});
        gridLine(f, 2, {"B", "Item B TAB", "2", "5", "10.0000", "", "L2", "20", "0"});
        f->grdDetails->setCurrentCell(1, 0);
        // showLine() brings the current row's cells into the entry fields and labels, so the row
        // has to be made current first.
        f->lineArea().showLine();
        QCOMPARE(f->lblReceived->text(), QString("100"));
        // 60 is within A's 70 but would be refused against B's 20.
        f->txtWithdraw->setText("60");
        testdb::MessageLog messages;
        QVERIFY(f->checkQuantity());
        f->grdDetails->setCurrentCell(2, 0);
        f->lineArea().showLine();
        QCOMPARE(f->lblStockQty->text(), QString("0"));
        // 21 is one past B's 20 yet well within A's 70, so the refusal shows that A's figures were
        // replaced when the line changed.
        f->txtWithdraw->setText("21");
        QVERIFY(!f->checkQuantity());
        f->txtWithdraw->setText("20");
        QVERIFY(f->checkQuantity());
    }

    // Ok's tests, in order, each stopping at its message.
    void okTests_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("unitCost");
        QTest::addColumn<bool>("correction");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString msg = "MESSAGE";
        // Several rows carry more than one fault, so the message they get proves the order of the
        // tests. The first has a repeated item, a quantity of "abc" and a cost of "x", and must
        // stop at the repeated item.
        for (const QString &engine : testdb::engines()) {
            // Without a lot, a line with the same code is enough to count as a repeat, although
            // the stored line has lot L1.
            testdb::newEngineRow(engine, "same item, no lot") << "A" << "" << "abc" << "x" << false
                                                              << "Item is already entered.  Please select another item!" << msg;
            testdb::newEngineRow(engine, "same item and lot") << "A" << "L1" << "1" << "1" << false
                                                              << "Item with LOT # L1 is already entered.  Please select another item!" << msg;
            testdb::newEngineRow(engine, "quantity not a number") << "" << "L2" << "abc" << "x" << false
                                                                  << "Invalid quantity received..." << msg;
            // The code is empty as well, so this message shows that the quantity is tested before
            // the code.
            testdb::newEngineRow(engine, "quantity 0 before the code") << "" << "L2" << "0" << "x" << false
                                                                       << "Please enter a value for Quantity." << msg;
            testdb::newEngineRow(engine, "no code") << "" << "L2" << "1" << "x" << false << "Invalid product code..." << msg;
            testdb::newEngineRow(engine, "unit cost not a number") << "A" << "L2" << "1" << "x" << false << "Invalid unit cost..." << msg;
            // -1 is a number and so passes the test before it; the sign is refused separately,
            // with a different message.
            testdb::newEngineRow(engine, "negative cost") << "A" << "L2" << "1" << "-1" << false << "Invalid list cost..." << msg;
            testdb::newEngineRow(engine, "negative quantity") << "A" << "L2" << "-2" << "1" << false
                                                              << "Quantity must not be lesser than zero." << "HEY!";
            // One more than the 30 pieces set as Returned below. The next row takes exactly 30 and
            // is accepted.
            testdb::newEngineRow(engine, "correction beyond returned") << "A" << "L2" << "31" << "1" << true
                                                                       << "Correction exceeds actual returned quantity!" << "HEY!";
            // An empty message marks the accepted case. The stored line is A in lot L1, so A in
            // lot L2 is not a repeat.
            testdb::newEngineRow(engine, "another lot is taken") << "A" << "L2" << "30" << "1" << true << "" << "";
        }
    }
    void okTests()
    {
        QFETCH(QString, code);
        QFETCH(QString, lot);
        QFETCH(QString, quantity);
        QFETCH(QString, unitCost);
        QFETCH(bool, correction);
        QFETCH(QString, message);
        QFETCH(QString, title);
        TESTDB_OPEN(db);
        seedInvoice(db);
        QVERIFY(signIn(db));
        frmReturnToSupplier *f = screen(0);
        gridLine(f, 1, {"A", "Item A TAB", "2.5", "10", "25.0000", "06/30/2028", "L1", "100", "30"});
        // Row 2 is the empty row that gridLine() left. It is shown before the fields are filled,
        // because showing a line replaces what the fields hold.
        f->grdDetails->setCurrentCell(2, 0);
        f->lineArea().showLine();
        if (correction)
            f->setMode(frmReturnToSupplier::Mode::Correction);
        f->txtProdCode->setText(code);
        f->txtLotNumber->setText(lot);
        f->txtWithdraw->setText(quantity);
        f->txtUnitCost->setText(unitCost);
        // No return has been picked, so the Returned figure is put in by hand. It is the limit for
        // a correction and is stored with the line in column 8.
        f->lblStockQty->setText("30");
        testdb::MessageLog messages;
        f->lineArea().okClicked();
        if (message.isEmpty()) {
            QVERIFY(messages.shown.isEmpty());
            // The heading, the first line, the line just stored and a new entry row, which makes
            // the counter 3 of 3.
            QCOMPARE(f->grdDetails->rows(), 4);
            QCOMPARE(f->grdDetails->text(2, 6), lot);
            QCOMPARE(f->grdDetails->text(2, 8), QString("30"));
            QCOMPARE(f->txtLineCounter->text(), QString(" 3/ 3"));
            return;
        }
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().text, message);
        QCOMPARE(messages.shown.first().title, title);
        // The heading, the first line and the untouched entry row.
        QCOMPARE(f->grdDetails->rows(), 3);  // nothing stored
    }

    // Delete never asks: the line is hidden, out of the counter and the
    // total, the entry row current; on the empty entry row it only refreshes.
    void deleteLine_data() { testdb::addEngineRows(); }
    void deleteLine()
    {
        TESTDB_OPEN(db);
        seedInvoice(db);
        QVERIFY(signIn(db));
        frmReturnToSupplier *f = screen(0);
        gridLine(f, 1, {"A", "Item A TAB", "2.5", "10", "25.0000", "06/30/2028", "L1", "100", "30"});
        testdb::MessageLog messages;
        // Row 2 is the empty entry row, so this Delete must leave all three rows in place.
        f->grdDetails->setCurrentCell(2, 0);
        f->lineArea().deleteClicked();
        QCOMPARE(f->grdDetails->rows(), 3);
        f->grdDetails->setCurrentCell(1, 0);
        f->lineArea().deleteClicked();
        // The deleted line is hidden and keeps its place, so the row count stays at 3. Code that
        // walks the grid has to skip hidden rows: the counter goes to 1 of 1 although the entry
        // row is row 2, and the total drops from 25 to 0.
        QCOMPARE(f->grdDetails->rows(), 3);
        QVERIFY(f->grdDetails->isRowHidden(1));
        QCOMPARE(f->grdDetails->row(), 2);
        QCOMPARE(f->txtLineCounter->text(), QString(" 1/ 1"));
        QCOMPARE(f->txtTotalCounter->text(), QString("0.0000"));
        QVERIFY(messages.shown.isEmpty());
    }

    // The pickers: an invoice, then its line in pieces with the invoice's
    // Received and what posted returns against it gave back; a correction
    // takes the picked return's own CM No.
    void pickers_data() { testdb::addEngineRows(); }
    void pickers()
    {
        TESTDB_OPEN(db);
        seedInvoice(db);
        // A posted return of 30 pieces at 2.5 = 75.00, which is where the Returned figure below
        // comes from.
        rrfixture::returned(db, 2, "CM-0", "INV-1", {{"A", 30, 1, 75.0, "L1", {}}});
        QVERIFY(signIn(db));
        frmReturnToSupplier *f = screen(0);
        // The supplier is filled in before the picker opens, as the invoices offered are those of
        // one supplier.
        f->txtSupplierCode->setText(rrfixture::Supplier);
        auto *pick = static_cast<frmInvoiceList *>(inv::form(QStringLiteral("frmInvoiceList")));
        // Stands for a number left by an earlier use of the picker. Picking an invoice must not
        // take it for a return, so the mode below has to be Invoice and not Correction.
        pick->DocNum = "STALE";
        {
            // Prepared before pickInvoice(), which does not return until the picker is closed: the
            // lambda runs while the picker is open and closes it through its button. The test
            // depends on inv::form giving the same picker that the screen opens.
            const auto picked = testmodal::whenShown(pick, [pick] {
                auto *g = pick->findChild<ListGrid *>("flexMSHInvoice");
                for (int r = 1; r < g->rows(); ++r)
                    if (g->text(r, 3).isEmpty())
                        g->setCurrentCell(r, 0);
                pick->findChild<QPushButton *>("cmdSelect")->click();
            });
            f->pickInvoice();
        }
        QCOMPARE(f->txtInvNum->text(), QString("INV-1"));
        QCOMPARE(f->mode(), frmReturnToSupplier::Mode::Invoice);
        {
            testdb::MessageLog messages;
            // No row is chosen here, so the picker's current row on opening is taken, which is the
            // line of A.
            const auto picked = testmodal::whenShown(pick, [pick] { pick->findChild<QPushButton *>("cmdSelect")->click(); });
            f->pickLine();
            QVERIFY(messages.shown.isEmpty());  // the line has its expiry date
        }
        QCOMPARE(f->txtProdCode->text(), QString("A"));
        // Received is in pieces, 10 packs x 10 = 100, and the unit cost is per piece, 250.00 / 100
        // = 2.5, so both can be set against a quantity typed in pieces.
        QCOMPARE(f->lblReceived->text(), QString("100"));
        QCOMPARE(f->lblStockQty->text(), QString("30"));
        QCOMPARE(f->txtUnitCost->text(), QString("2.5"));
        QCOMPARE(f->txtLotNumber->text(), QString("L1"));
        // The date came with the invoice line, so it cannot be changed here.
        QVERIFY(!f->txtExpiration->isEnabled());
        {
            const auto picked = testmodal::whenShown(pick, [pick] {
                auto *g = pick->findChild<ListGrid *>("flexMSHInvoice");
                // For a return, column 3 holds its CM No., which finds CM-0 among the rows; the
                // loop starts at 1 to pass the heading.
                for (int r = 1; r < g->rows(); ++r)
                    if (g->text(r, 3) == "CM-0")
                        g->setCurrentCell(r, 0);
                pick->findChild<QPushButton *>("cmdSelect")->click();
            });
            f->pickCorrection();
        }
        QCOMPARE(f->txtDocNum->text(), QString("CM-0"));
        QVERIFY(f->isCorrection());
        // A correction works on the lines of the picked return, so neither another item nor
        // another invoice can be brought in.
        QVERIFY(f->txtProdCode->isReadOnly());
        QVERIFY(!f->cmdInvoice->isEnabled());
        QVERIFY(f->windowTitle().endsWith(" ( CORRECTION ENTRY )"));
    }

    // A new return takes 1 in an empty table, else the highest over
    // receiving reports and returns plus 1.
    void numbering_data() { testdb::addEngineRows(); }
    void numbering()
    {
        TESTDB_OPEN(db);
        // The plain seed is used because seedInvoice() would already take number 1, and this case
        // needs an empty table.
        rrfixture::seed(db);
        // A return without lines still gets its header and its number.
        QCOMPARE(save(db, aReturn("CM-1", {})), 1);
        // Number 7 leaves a gap from 2 to 6. The next return takes 7 + 1 = 8: gaps are not filled,
        // and receiving reports count as well as returns.
        rrfixture::receipt(db, 7, "INV-1", {{"A", 1, 10, 25.0, "", {}}});
        QCOMPARE(save(db, aReturn("CM-2", {line("A", 1, 1, 1, {}, "")})), 8);
    }

    // A report and a return saved at once from two workstations get
    // different numbers.
    void numbersAtOnce_data() { testdb::addEngineRows(); }
    void numbersAtOnce()
    {
        TESTDB_OPEN(db);
        rrfixture::seed(db);
        rrfixture::receipt(db, 1, "INV-1", {{"A", 1, 10, 25.0, "", {}}});
        // Each worker opens its own connection from this, as two workstations would; the test's
        // own connection is left to the checks afterwards.
        const ConnectionSpec spec = db.spec();
        qint32 numbers[2] = {0, 0};
        // Each worker writes its own element of the array, so the two need no lock between them.
        // Their failures come back as texts and are checked on the test's thread.
        const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
            Db mine = Db::open(spec);
            if (n == 0) {
                numbers[0] = save(mine, aReturn("CM-1", {line("A", 1, 1, 1, {}, "")}));
            } else {
                receiving::Receipt r;
                r.locationId = rrfixture::Loc;
                r.supplierCode = rrfixture::Supplier;
                r.docNum = "INV-X";
                r.transDate = QDateTime::currentDateTime();
                // saveReceipt() puts the new number into the receipt passed to it, where save()
                // returns it.
                receiving::saveReceipt(mine, r, {rrfixture::User});
                numbers[1] = r.recordNumber;
            }
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        // A 0 would mean that a worker never got its number; without this check, one 0 and one
        // real number would pass as different.
        QVERIFY(numbers[0] > 0 && numbers[1] > 0);
        QVERIFY(numbers[0] != numbers[1]);
        // Record 1 is the seeded invoice. Two more headers show that both documents were stored
        // and neither replaced the other.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRHeader WHERE RecordNumber <> 1").toInt(), 2);
    }

    // A correction stores its quantity and total negative, its unit cost
    // positive, and stays so when saved again from the screen; remarks keep
    // a backtick for an apostrophe.
    void correctionSigns_data() { testdb::addEngineRows(); }
    void correctionSigns()
    {
        TESTDB_OPEN(db);
        seedInvoice(db);
        QVERIFY(signIn(db));
        // The second line has no code and must be dropped on saving, which is why check() expects
        // a single detail row.
        Return r = aReturn("CM-0", {line("A", 12.5, 5, 62.5000, QDate(2028, 6, 30), "L1"), line("", 0, 0, 0, {}, "")}, true);
        r.remarks = "it's damaged";
        const qint32 record = save(db, r);
        // Run after the first save and again after the screen has saved the same record, so that
        // both ways of writing are held to the same signs.
        const auto check = [&] {
            const Row line = db.queryRow("SELECT Quantity, NetCost, TotalNetCost, ExpirationDate FROM tbInvRRDetails WHERE RecordNumber = ?",
                                         {record});
            QCOMPARE(line.number("Quantity"), -5.0);
            QCOMPARE(line.number("TotalNetCost"), -62.5);
            QCOMPARE(line.number("NetCost"), 12.5);
            QCOMPARE(line.date("ExpirationDate"), QDate(2028, 6, 30));
            QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRDetails WHERE RecordNumber = ?", {record}).toInt(), 1);
        };
        check();
        QCOMPARE(db.scalar("SELECT Remarks FROM tbInvRRHeader WHERE RecordNumber = ?", {record}).toString(), QString("it`s damaged"));
        frmReturnToSupplier *f = screen(record);
        // The screen shows the stored -5 as 5 and turns it negative again on saving. If loading
        // kept the sign, the second save would turn it into a positive quantity.
        QCOMPARE(f->grdDetails->text(1, 3), QString("5"));
        testdb::MessageLog messages;
        QVERIFY2(f->Save(), qPrintable(messages.texts().join(" / ")));
        QVERIFY(modInventory::ReloadHeaderList);
        check();
        // The invoice and the correction: saving a loaded return rewrites its record and adds no
        // new one.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRHeader").toInt(), 2);
    }

    // A failure at the third line keeps nothing; the next save writes one
    // return.
    void failureKeepsNothing_data() { testdb::addEngineRows(); }
    void failureKeepsNothing()
    {
        TESTDB_OPEN(db);
        seedInvoice(db);
        QVERIFY(signIn(db));
        frmReturnToSupplier *f = screen(0);
        f->txtSupplierCode->setText(rrfixture::Supplier);
        f->txtDocNum->setText("CM-5");
        f->txtInvNum->setText("INV-1");
        gridLine(f, 1, {"A", "", "2.5", "1", "2.5000", "", "L1", "100", "0"});
        gridLine(f, 2, {"B", "", "2", "1", "2.0000", "", "L2", "20", "0"});
        // gridLine() passes by Ok's tests, so the bad cost is first met by the save, after two
        // good lines.
        gridLine(f, 3, {"A", "", "abc", "1", "2.5000", "", "L1", "100", "0"});
        {
            testdb::MessageLog messages;
            QVERIFY(!f->Save());
            QCOMPARE(messages.texts(), QStringList{"Line 3: the unit cost is not a number."});
        }
        // No header and no details may remain, not even those of the two good lines. Record 1, the
        // seeded invoice, is left out of the details count.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRHeader WHERE SummaryCode = 'RS'").toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRDetails WHERE RecordNumber <> 1").toInt(), 0);
        // Column 2 is the unit cost. With it corrected, the same screen saves without the entries
        // being made again.
        f->grdDetails->setText(3, 2, "2.5");
        QVERIFY(f->Save());
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRHeader WHERE SummaryCode = 'RS'").toInt(), 1);
        // The failed save used up no number: the highest is still the invoice's 1, so the return
        // is record 2, with all three lines.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRDetails WHERE RecordNumber = 2").toInt(), 3);
    }

    // The Save button's checks: CM No., supplier, and a CM No. that another
    // pending return carries (a posted one, which a correction names, and
    // the return itself do not count).
    void headerChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("cm");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("message");
        for (const QString &engine : testdb::engines()) {
            // A blank counts as no number at all.
            testdb::newEngineRow(engine, "no CM No.") << " " << "7" << "Invalid document number...";
            testdb::newEngineRow(engine, "no supplier") << "CM-NEW" << "" << "Invalid supplier...";
            testdb::newEngineRow(engine, "another pending") << "CM-P" << "7" << "Reference # is already selected. Please choose another #";
            testdb::newEngineRow(engine, "a posted one") << "CM-0" << "7" << "";
            testdb::newEngineRow(engine, "its own") << "CM-OWN" << "7" << "";
        }
    }
    void headerChecks()
    {
        QFETCH(QString, cm);
        QFETCH(QString, supplier);
        QFETCH(QString, message);
        TESTDB_OPEN(db);
        seedInvoice(db);
        rrfixture::returned(db, 2, "CM-0", "INV-1", {{"A", 3, 1, 7.5, "L1", {}}});
        // The last argument leaves the return pending. CM-0 above is posted, which is the
        // difference between the refused and the accepted row.
        rrfixture::returned(db, 3, "CM-P", "INV-1", {{"A", 3, 1, 7.5, "L1", {}}}, true);
        rrfixture::returned(db, 4, "CM-OWN", "INV-1", {{"A", 3, 1, 7.5, "L1", {}}}, true);
        QVERIFY(signIn(db));
        // Record 4 is CM-OWN itself, so its own number has to be left out of the search for
        // another pending return.
        frmReturnToSupplier *f = screen(4);
        f->txtDocNum->setText(cm);
        f->txtSupplierCode->setText(supplier);
        testdb::MessageLog messages;
        QCOMPARE(f->checkHeader(), message.isEmpty());
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    }

    // A posted return lowers OnHand by its pieces.
    void postedReturnLowersStock_data() { testdb::addEngineRows(); }
    void postedReturnLowersStock()
    {
        TESTDB_OPEN(db);
        seedInvoice(db);
        // No sign-in is needed: the save and the posting are called directly, and the posting is
        // given its user.
        const qint32 record = save(db, aReturn("CM-1", {line("A", 2.5, 30, 75.0000, QDate(2028, 6, 30), "L1")}));
        QCOMPARE(receiving::postDocument(db, record, {rrfixture::User}), receiving::PostOutcome::Posted);
        // The fixture starts A at 100 on hand, and 100 - 30 = 70.
        QCOMPARE(db.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = 'A' AND LocationID = ?", {rrfixture::Loc}).toDouble(), 70.0);
        const Row card = db.queryRow("SELECT Quantity, RefNum, SummaryCode FROM tbInvStockCard WHERE RRecordNumber = ?", {record});
        QCOMPARE(card.text("SummaryCode"), QString("RS"));
        QCOMPARE(card.text("RefNum"), QString("CM-1"));
    }

    // A posting that fails at its second line keeps nothing: the return
    // stays pending with the stock as it was.
    void failingPostKeepsNothing_data() { testdb::addEngineRows(); }
    void failingPostKeepsNothing()
    {
        TESTDB_OPEN(db);
        seedInvoice(db);
        // Each lot receives 9e12 packs x 10 = 9e13 pieces, as many as the return below gives back,
        // so the received quantity is not what stops the posting.
        rrfixture::receipt(db, 2, "INV-1", {{"A", 9e12, 10, 0, "L1", {}}, {"A", 9e12, 10, 0, "L2", {}}});
        // Each line fits its column; the second takes the balance beyond it.
        const qint32 record = save(db, aReturn("CM-1", {line("A", 0, 90000000000000, 0, {}, "L1"),
                                                        line("A", 0, 90000000000000, 0, {}, "L2")}));
        // save() has already committed the return, so what the failure undoes is the posting
        // alone.
        QVERIFY_THROWS_EXCEPTION(AppError, receiving::postDocument(db, record, {rrfixture::User}));
        // A null Status marks a return that is still pending.
        QVERIFY(db.scalar("SELECT Status FROM tbInvRRHeader WHERE RecordNumber = ?", {record}).isNull());
        QCOMPARE(db.scalar("SELECT OnHand FROM tbInvent WHERE ItemID = 'A' AND LocationID = ?", {rrfixture::Loc}).toDouble(), 100.0);
        // The first line could be posted on its own, so an empty stock card shows that its entry
        // was undone together with the second's.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvStockCard").toInt(), 0);
    }
};

INV_TEST_MAIN(TestReturnToSupplier)
#include "tst_returntosupplier.moc"
