// The previous-cost picker and the requisition-supplier picker: what they
// hand back to the order entry, and what each showing starts from.

#include "app/modInventory.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "purchasing/frmCost.h"
#include "purchasing/frmPRSuppliers.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>

using namespace inv;

namespace {

// Form fields live in the object that inv::form hands out by name. The cast is unchecked, so the
// name string and the class must stay paired.
frmCost *costPicker() { return static_cast<frmCost *>(inv::form(QStringLiteral("frmCost"))); }
frmPRSuppliers *supplierPicker() { return static_cast<frmPRSuppliers *>(inv::form(QStringLiteral("frmPRSuppliers"))); }
// Finds a control by its object name, at any depth. The result is null when no child has both that
// name and type T, and most callers use it without a check, so a control renamed in a form must be
// renamed here too.
template <class T> T *child(QWidget *w, const char *name) { return w->findChild<T *>(QString::fromLatin1(name)); }

// One earlier cost whose fourth column holds `cost` as it is; none for "-".
ProcedureOverride oneCost(const QString &cost)
{
    // The handler runs later, when the picker asks for its costs, so it captures the cost by
    // value; a reference to the parameter would dangle by then.
    return ProcedureOverride("sp_Inv_ListCost", [cost](Db &db, const ProcArgs &) {
        // No rows at all, as for an item never received, which differs from a row with an empty
        // cost.
        if (cost == "-")
            return Rows{};
        // The cost is bound as text, so "1333.0100" keeps its trailing zeros and "abc" can stand
        // in a cost column. Unit Cost must stay fourth, since the tests read it at column 3.
        return db.query(QStringLiteral("SELECT '01/05/2026' AS \"Date Received\", 'ACME' AS Supplier, "
                                       "'RR-1' AS \"RR #\", ? AS \"Unit Cost\""),
                        {cost});
    });
}

// A requisition of this month at location 101 with one line of the
// supplier's item, regular or emergency.
void addRequisition(Db &db, int rec, const QString &supplier, bool emergency)
{
    // Everything is keyed from the supplier: "S1" gives the name "S1 TRADING" and the item "IS1".
    // Two calls on one database therefore need different suppliers as well as different record
    // numbers.
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", supplier}, {"SupplierName", supplier + " TRADING"}});
    testdb::insertRow(db, "tbInvMaster", {{"ItemID", "I" + supplier}, {"ItemName", "ITEM"}, {"SupplierID", supplier}});
    // Dated today so that it falls in the month the supplier picker opens on.
    testdb::insertRow(db, "tbInvRIVHeader",
                      {{"RecordNumber", rec}, {"RIVNumber", QStringLiteral("R-%1").arg(rec)},
                       {"RIVDate", QDateTime(QDate::currentDate(), QTime(0, 0))}, {"LocationID", "101"},
                       {"isEP", emergency ? 1 : 0}});
    // Record number and sequence 1 identify this line; the "ordered" case of emptyListSaysWhy
    // points its order line at them.
    testdb::insertRow(db, "tbInvRIVDetails",
                      {{"RecordNumber", rec}, {"SequenceNumber", 1}, {"ItemID", "I" + supplier}, {"Qty", 3}, {"Packing", 1}});
}

}  // namespace

// Each test sets the picker's input fields, registers with whenShown the steps to run while it is
// open, and then calls openForm. That call returns once the steps have closed the picker, so
// results are read from the same form's fields afterwards.
class TestCostAndSupplierPickers : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after every data row, passed or failed, so each row has to sign in again.
    void cleanup() { signedin::signOut(); }

    void costCaption_data()
    {
        // The rows below stream only the later columns; newEngineRow fills this first one, so it
        // has to stay first.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("caption");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "with a description") << "AMOXICILLIN 500MG" << "List of Previous Costs ( AMOXICILLIN 500MG )";
            testdb::newEngineRow(engine, "without") << "" << "List of Previous Costs";
        }
    }
    void costCaption()
    {
        QFETCH(QString, description);
        QFETCH(QString, caption);
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        frmCost *f = costPicker();
        // Set before the opening because the title is already checked while the form is showing.
        f->Description = description;
        const auto shown = testmodal::whenShown(f, [f, caption] {
            QCOMPARE(f->windowTitle(), caption);
            child<QPushButton>(f, "cmdClose")->click();
        });
        inv::openForm<frmCost>(f, inv::ShowAs::Modal);
    }

    // "&Select" takes the leading number of the fourth column; nothing to
    // take gives 0, the caller's "no choice". The costs show right-aligned
    // in one format; a text that is no number shows as it is.
    void costSelected_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("cost");  // "-": no earlier purchase
        QTest::addColumn<double>("listCost");
        QTest::addColumn<QString>("shownCost");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "four decimals") << "12.5000" << 12.5 << "12.5000";
            // One cost in its three forms: "1333.0100" is the stored text, 1333.01 the number
            // handed back, and "1,333.0100" what the grid paints.
            testdb::newEngineRow(engine, "thousands") << "1333.0100" << 1333.01 << "1,333.0100";
            testdb::newEngineRow(engine, "not a number") << "abc" << 0.0 << "abc";
            testdb::newEngineRow(engine, "empty grid") << "-" << 0.0 << "";
        }
    }
    void costSelected()
    {
        QFETCH(QString, cost);
        QFETCH(double, listCost);
        QFETCH(QString, shownCost);
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        // Kept in a named variable so that it lives through the modal showing below, when the
        // costs are listed.
        const ProcedureOverride costs = oneCost(cost);
        frmCost *f = costPicker();
        f->ItemID = "A1";
        // A value that no row expects, so the 0 checked during the showing can only come from a
        // reset and not from a leftover.
        f->ListCost = 99;
        const auto shown = testmodal::whenShown(f, [f, cost, shownCost] {
            ListGrid *grid = child<ListGrid>(f, "flexMSH");
            // The heading row plus one. This holds for "-" as well, because an empty list still
            // keeps one blank row under its headings.
            QCOMPARE(grid->rows(), 2);
            QCOMPARE(grid->cols(), 4);
            // text() gives the cell as it was delivered and shownText() as it is displayed;
            // formatting must not alter the stored one.
            QCOMPARE(grid->text(1, 3), cost == "-" ? QString() : cost);
            QCOMPARE(grid->shownText(1, 3), shownCost);
            // The mask drops the vertical flags, so only the horizontal alignment is compared.
            QCOMPARE(grid->gridModel()->alignment(3) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            QCOMPARE(f->ListCost, 0.0);  // reset by the load
            child<QPushButton>(f, "cmdSelect")->click();
        });
        inv::openForm<frmCost>(f, inv::ShowAs::Modal);
        QCOMPARE(f->ListCost, listCost);
    }

    // A cost chosen in one showing does not reach the next: Escape and
    // "&Close" return 0.
    void costNotCarriedOver_data() { testdb::addEngineRows(); }
    void costNotCarriedOver()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        const ProcedureOverride costs = oneCost("7.25");
        frmCost *f = costPicker();
        // No row is picked first: "&Select" takes the row the picker opens on.
        const auto chosen = testmodal::whenShown(f, [f] { child<QPushButton>(f, "cmdSelect")->click(); });
        inv::openForm<frmCost>(f, inv::ShowAs::Modal);
        QCOMPARE(f->ListCost, 7.25);

        const auto escaped = testmodal::whenShown(f, [f] { QTest::keyClick(child<ListGrid>(f, "flexMSH"), Qt::Key_Escape); });
        inv::openForm<frmCost>(f, inv::ShowAs::Modal);
        QCOMPARE(f->ListCost, 0.0);

        // Escape has just left 0 here, so the earlier cost is put back by hand; without it the
        // check after "&Close" would pass even if nothing were reset.
        f->ListCost = 7.25;
        const auto closed = testmodal::whenShown(f, [f] { child<QPushButton>(f, "cmdClose")->click(); });
        inv::openForm<frmCost>(f, inv::ShowAs::Modal);
        QCOMPARE(f->ListCost, 0.0);
    }

    // The month's suppliers, "&OK" with the picker's whole value, then a
    // month without requisitions: three headings over one empty row, and
    // "&OK" there gives no supplier. Escape does nothing.
    void suppliersByMonth_data() { testdb::addEngineRows(); }
    void suppliersByMonth()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        addRequisition(db, 1, "S1", false);
        frmPRSuppliers *f = supplierPicker();
        f->LocationID = "101";
        f->EP = false;
        // Starts as true so that the first check in the showing proves that loading clears it.
        f->TheresEntry = true;
        // Filled inside the showing through a reference and compared after it, so it is declared
        // outside the steps.
        QDateTime shownValue;
        const auto first = testmodal::whenShown(f, [f, &shownValue] {
            QVERIFY(!f->TheresEntry);
            auto *dp = child<QDateTimeEdit>(f, "dp");
            QCOMPARE(dp->displayFormat(), QStringLiteral("MM/yyyy"));
            // The limit is taken from the clock when the form is set up, a little before this
            // check, hence a tolerance of 60 seconds rather than equality.
            QVERIFY(qAbs(dp->maximumDateTime().secsTo(QDateTime::currentDateTime())) < 60);  // no later month
            ListGrid *grid = child<ListGrid>(f, "flexMSHRIV");
            QCOMPARE(grid->rows(), 2);
            QCOMPARE(grid->text(1, 0), QStringLiteral("S1"));
            // Counts the one item requisitioned, not its quantity of 3.
            QCOMPARE(grid->text(1, 2), QStringLiteral("1"));
            QTest::keyClick(grid, Qt::Key_Escape);
            QVERIFY(f->isVisible());
            shownValue = dp->dateTime();
            child<QPushButton>(f, "cmdOK")->click();
        });
        inv::openForm<frmPRSuppliers>(f, inv::ShowAs::Modal);
        QVERIFY(f->TheresEntry);
        QCOMPARE(f->SupplierID, QStringLiteral("S1"));
        QCOMPARE(f->SupplierName, QStringLiteral("S1 TRADING"));
        QCOMPARE(f->PRDate, shownValue);  // day and time, not the month's first day
        QCOMPARE(f->PRDate.date(), QDate::currentDate());

        const auto second = testmodal::whenShown(f, [f] {
            QVERIFY(!f->TheresEntry);  // reset at load after an earlier "&OK"
            auto *dp = child<QDateTimeEdit>(f, "dp");
            ListGrid *grid = child<ListGrid>(f, "flexMSHRIV");
            QCOMPARE(grid->rows(), 2);
            // Goes back a month because the picker's maximum rules out a later one. The only
            // requisition is dated today, so the earlier month has none.
            dp->setDateTime(dp->dateTime().addMonths(-1));  // the change lists again
            // The row count is 2 before and after the change, S1's row giving way to a blank one,
            // so only the empty first cell checked below shows that the list was refreshed.
            QCOMPARE(grid->rows(), 2);
            QCOMPARE(grid->cols(), 3);
            QCOMPARE(grid->text(0, 0), QStringLiteral("Code"));
            QCOMPARE(grid->text(0, 1), QStringLiteral("Supplier"));
            QCOMPARE(grid->text(0, 2), QStringLiteral("# of Items"));
            QCOMPARE(grid->text(1, 0), QString());
            // Model rows leave out the heading: model row 0 is grid row 1, which is why row() is
            // expected to be 1 after the click.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
            QCOMPARE(grid->row(), 1);
            child<QPushButton>(f, "cmdOK")->click();
        });
        inv::openForm<frmPRSuppliers>(f, inv::ShowAs::Modal);
        QVERIFY(!f->TheresEntry);
    }

    // An empty list says under it why it is empty; a list with rows says nothing.
    void emptyListSaysWhy_data()
    {
        // "seeded" says what the database holds, while "location" and "emergency" say what the
        // picker is asked for; most cases come from a mismatch between the two.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("seeded");   // regular, emergency, unsupplied, ordered or none
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("emergency");
        QTest::addColumn<QString>("said");
        // Written in the same MM/yyyy form as the picker's date field, since the messages quote
        // the month.
        const QString month = QDate::currentDate().toString(QStringLiteral("MM/yyyy"));
        for (const QString &engine : testdb::engines()) {
            // A regular requisition exists here, yet the missing location is what gets reported.
            testdb::newEngineRow(engine, "no location") << "regular" << "" << false
                                                        << "Choose the order's location first.";
            testdb::newEngineRow(engine, "no requisition yet") << "none" << "101" << false
                                                               << "No regular requisition at this location in " + month + ".";
            testdb::newEngineRow(engine, "only an emergency one") << "emergency" << "101" << false
                                                                  << "No regular requisition at this location in " + month + ".";
            testdb::newEngineRow(engine, "only a regular one for EP") << "regular" << "101" << true
                                                                      << "No emergency requisition at this location in " + month + ".";
            testdb::newEngineRow(engine, "another location's") << "regular" << "102" << false
                                                               << "No regular requisition at this location in " + month + ".";
            testdb::newEngineRow(engine, "item without supplier") << "unsupplied" << "101" << false
                                                                  << "The items requisitioned in " + month
                                                                         + " have no supplier in the product master.";
            testdb::newEngineRow(engine, "ordered already") << "ordered" << "101" << false
                                                            << "Every item requisitioned in " + month + " is ordered already.";
            testdb::newEngineRow(engine, "rows: nothing said") << "regular" << "101" << false << "";
        }
    }
    void emptyListSaysWhy()
    {
        QFETCH(QString, seeded);
        QFETCH(QString, location);
        QFETCH(bool, emergency);
        QFETCH(QString, said);
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        // "unsupplied" and "ordered" also start from a regular requisition and are altered by the
        // steps below.
        if (seeded != "none")
            addRequisition(db, 1, "S1", seeded == "emergency");
        // Must follow addRequisition, which creates the item with its supplier filled in.
        if (seeded == "unsupplied")
            db.exec(QStringLiteral("UPDATE tbInvMaster SET SupplierID = ''"));
        // Covers the whole requisition line: RIVRecordNumber 1 and RIVSequenceNumber 1 point to
        // it, and 3 in packing 1 equals the quantity requisitioned.
        if (seeded == "ordered")
            testdb::insertRow(db, "tbInvPODetails",
                              {{"RecordNumber", 7}, {"SequenceNumber", 1}, {"ItemID", "IS1"}, {"Quantity", 3}, {"Packing", 1},
                               {"OrderStatus", "U"}, {"RIVRecordNumber", 1}, {"RIVSequenceNumber", 1}});
        frmPRSuppliers *f = supplierPicker();
        f->LocationID = location;
        f->EP = emergency;
        const auto shown = testmodal::whenShown(f, [f, said] {
            auto *why = child<QLabel>(f, "lblEmpty");
            QVERIFY(why);
            // Compares two truth values: the first cell is blank exactly when a message is
            // expected.
            QCOMPARE(child<ListGrid>(f, "flexMSHRIV")->text(1, 0).isEmpty(), !said.isEmpty());
            QCOMPARE(why->text(), said);
            // Has to be checked while the form is open, because a child of a hidden window never
            // counts as visible.
            QCOMPARE(why->isVisible(), !said.isEmpty());
            child<QPushButton>(f, "cmdClose")->click();
        });
        inv::openForm<frmPRSuppliers>(f, inv::ShowAs::Modal);
    }

    // EP lists the emergency requisitions' suppliers only.
    void emergencySuppliers_data() { testdb::addEngineRows(); }
    void emergencySuppliers()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        // Both requisitions share the location and the month, so the emergency flag alone can
        // separate S1 from S2.
        addRequisition(db, 1, "S1", false);
        addRequisition(db, 2, "S2", true);
        frmPRSuppliers *f = supplierPicker();
        f->LocationID = "101";
        f->EP = true;
        const auto shown = testmodal::whenShown(f, [f] {
            ListGrid *grid = child<ListGrid>(f, "flexMSHRIV");
            QCOMPARE(grid->rows(), 2);
            // Model row 0 is the first supplier, under the headings; column 1 holds the supplier's
            // name.
            const QPoint cell = grid->visualRect(grid->model()->index(0, 1)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
            // The double-click takes the supplier and closes the picker by itself; no "&OK"
            // follows, and the checks after openForm rely on that.
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        });
        inv::openForm<frmPRSuppliers>(f, inv::ShowAs::Modal);
        QVERIFY(f->TheresEntry);
        QCOMPARE(f->SupplierID, QStringLiteral("S2"));
    }
};

// The class with Q_OBJECT is declared in a source file, so its generated moc code has to be
// included at the end of this same file.
INV_TEST_MAIN(TestCostAndSupplierPickers)
#include "tst_costandsupplierpickers.moc"
