// Order lines for receiving: the collection of chosen lines and the picker
// that fills it from the ticked lines of one order (switched on here; the
// program keeps the switch off).

#include "app/modInventory.h"
#include "common/docfixture.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/apperror.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "purchasing/clsForPOCollection.h"
#include "purchasing/frmListMultiPO.h"

#include <QCheckBox>
#include <QPushButton>

using namespace inv;

namespace {

frmListMultiPO *picker() { return static_cast<frmListMultiPO *>(inv::form(QStringLiteral("frmListMultiPO"))); }
GridEntry *lines(QWidget *w) { return w->findChild<GridEntry *>(QStringLiteral("flexMSHDetails")); }
ListGrid *orders(QWidget *w) { return w->findChild<ListGrid *>(QStringLiteral("flexMSHList")); }
QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(QString::fromLatin1(name)); }

void clearChosenLines()
{
    clsForPOCollection &chosen = purchasing::POLinesForRR();
    while (chosen.Count() > 0)
        chosen.Remove(1);
}

void addChosenLine(const QString &item)
{
    purchasing::POLinesForRR().Add("EARLIER", item, 1, 1, "PO-0", 1, 0, 0, 0, 0, 0.0, 1, {}, 1, 1);
}

QStringList chosenItems()
{
    QStringList items;
    for (const auto &entry : purchasing::POLinesForRR())
        items << entry.line->ItemID;
    return items;
}

// The shared documents with their order kinds: Acme's regular orders at
// the pharmacy open for receiving are PO8 (line B), PO1 (lines A, B, C)
// and PO2 (its priced back-ordered B and open P; the cancelled, held,
// received and re-ordered lines are not open).
docfixture::Documents seedOrders(Db &db)
{
    const docfixture::Documents fx(db);
    docfixture::addForOrderFigures(db, fx);
    docfixture::addOrderKinds(db, fx);
    return fx;
}

void clickCell(GridEntry *grid, int row, int col)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row - 1, col)).center());
}

QStringList tickMarks(GridEntry *grid)
{
    QStringList marks;
    for (int row = 1; row < grid->Rows(); ++row)
        marks << grid->TextMatrix(row, frmListMultiPO::TickMark);
    return marks;
}

}  // namespace

class TestMultiPO : public QObject {
    Q_OBJECT

    frmListMultiPO *openPicker(Db &db, const QString &supplier = QStringLiteral("7"))
    {
        if (!signedin::signInTestUser(db))
            return nullptr;
        modInventory::UseMultiplePO = true;
        frmListMultiPO *f = picker();
        f->EP = false;
        f->AllItems = false;
        f->PONumber.clear();
        f->LocationID = QStringLiteral("19");
        f->SupplierID = supplier;
        return f;
    }

private slots:
    void init() { clearChosenLines(); }
    void cleanup()
    {
        signedin::signOut();
        modInventory::UseMultiplePO = false;
    }

    void collection()
    {
        clsForPOCollection lines;
        lines.Add("FIRST", "A1", 10, 4, "PO-1", 25, 10, 1, 5, 2.50, QStringLiteral("12"), 1, {}, 90, 100);
        lines.Add("SECOND", "A2", 10, 4, "PO-1", 25, 0, 0, 0, 0, 0.0, 2, "key2", 0, 0);
        lines.Add("THIRD", "A3", 10, 4, "PO-1", 25, 0, 0, 0, 0, 0.0, 3, {}, 0, 0);
        QCOMPARE(lines.Count(), 3);
        const auto first = lines.Item(1);
        QCOMPARE(first->Discount, 5.0);
        QCOMPARE(first->addDiscount, 2.5);
        QCOMPARE(first->VatInclusive, 12.0);
        QCOMPARE(first->UnitCost, 25.0);
        QCOMPARE(first->TotalCost, 100.0);
        QCOMPARE(lines.Item("KEY2")->ItemID, QStringLiteral("A2"));  // a key, letter case aside
        lines.Remove(1);
        QCOMPARE(lines.Item(1)->ItemID, QStringLiteral("A2"));  // the others move up
        QStringList order;
        for (const auto &entry : lines)
            order << entry.line->ItemID;
        QCOMPARE(order, (QStringList{"A2", "A3"}));
        QVERIFY_THROWS_EXCEPTION(AppError, lines.Item(3));
        QVERIFY_THROWS_EXCEPTION(AppError, lines.Item("A3"));  // added without a key: by position only
        QVERIFY_THROWS_EXCEPTION(AppError, lines.Add("X", "X", 0, 0, "", 0, 0, 0, 0, 0, QStringLiteral("abc"), 0, {}, 0, 0));
        QCOMPARE(lines.Count(), 2);
    }

    // Every line starts ticked; one unticked by a click in column 0 stays
    // out. The ticked line comes with its order's figures.
    void selectTickedLines_data() { testdb::addEngineRows(); }
    void selectTickedLines()
    {
        TESTDB_OPEN(db);
        const docfixture::Documents fx = seedOrders(db);
        addChosenLine("OLD");
        frmListMultiPO *f = openPicker(db);
        QVERIFY(f);
        const auto shown = testmodal::whenShown(f, [f] {
            GridEntry *grid = lines(f);
            ListGrid *list = orders(f);
            QCOMPARE(grid->Cols(), 17);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(list->text(list->row(), 0), QStringLiteral("PO2"));
            QCOMPARE(tickMarks(grid), QStringList(2, "*"));
            QVERIFY(f->AllItems);
            clickCell(grid, 2, 0);
            QCOMPARE(tickMarks(grid), (QStringList{"*", ""}));
            clickCell(grid, 1, 1);  // another column changes no tick
            QCOMPARE(grid->TextMatrix(1, frmListMultiPO::TickMark), QStringLiteral("*"));
            button(f, "cmdOK")->click();
        });
        inv::openForm<frmListMultiPO>(f, inv::ShowAs::Modal);
        QCOMPARE(chosenItems(), QStringList{fx.itemB});
        const auto first = purchasing::POLinesForRR().Item(1);
        QCOMPARE(first->POQty, 6.0);
        QCOMPARE(first->UnitCost, 100.0 / 6);  // the amount over the packs ordered
        QCOMPARE(first->TotalCost, 100.0);
        QCOMPARE(first->TotalNetCost, 90.0);
        QCOMPARE(first->Packing, 12.0);
        QCOMPARE(first->Deal1, 6.0);
        QCOMPARE(first->Deal2, 1.0);
        QCOMPARE(first->Discount, 5.0);
        QCOMPARE(first->addDiscount, 2.5);
        QCOMPARE(first->VatInclusive, 12.0);
        QCOMPARE(first->PONumber, QStringLiteral("PO2"));
        QCOMPARE(first->SequenceNumber, double(fx.backOrderedLine));
        QCOMPARE(f->InvoiceNumber, QStringLiteral("PO2"));
        QCOMPARE(f->RecordNumber, fx.mixedOrder);
        QVERIFY(f->TheresEntry);

        // Closed without selecting: the earlier lines stay, no order comes back.
        const auto closed = testmodal::whenShown(f, [f] { button(f, "cmdCancel")->click(); });
        inv::openForm<frmListMultiPO>(f, inv::ShowAs::Modal);
        QCOMPARE(chosenItems(), QStringList{fx.itemB});
        QVERIFY(f->InvoiceNumber.isEmpty());
        QCOMPARE(f->RecordNumber, 0);
    }

    // Moving to another order and back shows every line ticked again;
    // "Check/Uncheck All" off and select empties the lines, keeps the order.
    void ticksAcrossOrders_data() { testdb::addEngineRows(); }
    void ticksAcrossOrders()
    {
        TESTDB_OPEN(db);
        const docfixture::Documents fx = seedOrders(db);
        addChosenLine("OLD");
        frmListMultiPO *f = openPicker(db);
        QVERIFY(f);
        const auto shown = testmodal::whenShown(f, [f] {
            GridEntry *grid = lines(f);
            ListGrid *list = orders(f);
            QCOMPARE(list->rows(), 4);
            QCOMPARE(grid->TextMatrix(1, frmListMultiPO::Code), QStringLiteral("B"));  // PO8's one line
            QCOMPARE(grid->Rows(), 2);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(grid->TextMatrix(1, frmListMultiPO::Code), QStringLiteral("A"));
            clickCell(grid, 2, 0);
            QCOMPARE(tickMarks(grid), (QStringList{"*", "", "*"}));
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(grid->TextMatrix(2, frmListMultiPO::Code), QStringLiteral("P"));
            QTest::keyClick(list, Qt::Key_Up);
            QCOMPARE(grid->TextMatrix(3, frmListMultiPO::Code), QStringLiteral("C"));
            QCOMPARE(tickMarks(grid), QStringList(3, "*"));

            auto *all = f->findChild<QCheckBox *>(QStringLiteral("chkCheckAll"));
            all->click();
            QVERIFY(!f->AllItems);
            QCOMPARE(tickMarks(grid), QStringList(3, ""));
            button(f, "cmdOK")->click();
        });
        inv::openForm<frmListMultiPO>(f, inv::ShowAs::Modal);
        QCOMPARE(purchasing::POLinesForRR().Count(), 0);
        QCOMPARE(f->InvoiceNumber, QStringLiteral("PO1"));
        QCOMPARE(f->RecordNumber, fx.firstOrder);
    }

    // No order listed: a disabled list, no lines; selecting still answers,
    // with no order and no lines.
    void noOrderListed_data() { testdb::addEngineRows(); }
    void noOrderListed()
    {
        TESTDB_OPEN(db);
        seedOrders(db);
        addChosenLine("OLD");
        frmListMultiPO *f = openPicker(db, QStringLiteral("8"));  // Beta orders only for Central Supply
        QVERIFY(f);
        f->TheresEntry = false;
        const auto shown = testmodal::whenShown(f, [f] {
            QVERIFY(!orders(f)->isEnabled());
            QCOMPARE(lines(f)->Rows(), 2);
            QCOMPARE(lines(f)->TextMatrix(1, frmListMultiPO::Code), QString());
            QVERIFY(button(f, "cmdOK")->isEnabled());
            f->findChild<QCheckBox *>(QStringLiteral("chkCheckAll"))->click();
            f->findChild<QCheckBox *>(QStringLiteral("chkCheckAll"))->click();
            button(f, "cmdOK")->click();
        });
        inv::openForm<frmListMultiPO>(f, inv::ShowAs::Modal);
        QVERIFY(f->InvoiceNumber.isEmpty());
        QCOMPARE(f->RecordNumber, 0);
        QVERIFY(f->TheresEntry);
        QCOMPARE(purchasing::POLinesForRR().Count(), 0);
    }

    // A ticked line of no quantity costs 0 a unit; one whose packing is not
    // a number is refused by name, and the earlier lines stay.
    void unusualLines_data() { testdb::addEngineRows(); }
    void unusualLines()
    {
        TESTDB_OPEN(db);
        seedOrders(db);
        addChosenLine("OLD");
        QString packing = "10";
        const ProcedureOverride odd("sp_Inv_ListPODetails", [&packing](Db &db, const ProcArgs &) {
            return db.query(QStringLiteral(
                                "SELECT 'NO QUANTITY' AS \"Product Name\", 0 AS \"Qty.\", 100 AS Amount, 'Z1' AS Code, "
                                "? AS Packing, 1 AS SequenceNumber, 0 AS OrigQty, 0 AS Free, 0 AS VAT, 0 AS Discount, "
                                "0 AS addDiscount, 0 AS \"Net Cost\""),
                            {packing});
        });
        frmListMultiPO *f = openPicker(db);
        QVERIFY(f);
        const auto zero = testmodal::whenShown(f, [f] { button(f, "cmdOK")->click(); });
        inv::openForm<frmListMultiPO>(f, inv::ShowAs::Modal);
        QCOMPARE(chosenItems(), QStringList{"Z1"});
        QCOMPARE(purchasing::POLinesForRR().Item(1)->UnitCost, 0.0);

        packing = "BOX";
        testdb::MessageLog messages;
        const auto refused = testmodal::whenShown(f, [f, &messages] {
            button(f, "cmdOK")->click();
            QVERIFY(f->isVisible());
            QCOMPARE(messages.texts(), QStringList{"The packing of NO QUANTITY is not a number."});
            button(f, "cmdCancel")->click();
        });
        inv::openForm<frmListMultiPO>(f, inv::ShowAs::Modal);
        QCOMPARE(chosenItems(), QStringList{"Z1"});
        QVERIFY(f->InvoiceNumber.isEmpty());
    }

    // Nothing opens the picker while the switch is off.
    void switchedOff_data() { testdb::addEngineRows(); }
    void switchedOff()
    {
        TESTDB_OPEN(db);
        frmListMultiPO *f = openPicker(db);
        QVERIFY(f);
        modInventory::UseMultiplePO = false;
        QVERIFY_THROWS_EXCEPTION(AppError, f->ensureLoaded());
        QVERIFY(!f->isLoaded());
    }
};

INV_TEST_MAIN(TestMultiPO)
#include "tst_multipo.moc"
