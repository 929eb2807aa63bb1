// The requisition-line picker on both engines: lines grouped under their
// generics with the supplier's brands, ordered lines locked, the figures of
// an edit, the pre-check of the order's items, OK and Close, and the move of
// an item to the order's supplier.

#include "app/modInventory.h"
#include "common/gridtyping.h"
#include "common/requisitionseed.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "requisitions/clsForOrderCollection.h"
#include "requisitions/frmListRIV.h"
#include "requisitions/genericbrands.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QCheckBox>
#include <QTest>

using namespace inv;
using requisitions::RIVLinesForPO;
using P = frmListRIV;

namespace {

// `more` adds to the fixture before the picker opens.
frmListRIV *openPicker(Db &db, bool emergency = false, const QString &site = {},
                       const std::function<void(Db &)> &more = {})
{
    // Failures in here throw, because the QVERIFY family leaves with a bare return, which does not
    // compile in a function that returns a pointer.
    requisitionseed::seed(db);
    if (more)
        more(db);
    // Signing in comes after the seed and after `more`, so the user is looked up in a database
    // that already holds the whole fixture.
    if (!signedin::signInTestUser(db))
        throw AppError(0, QStringLiteral("test"), QStringLiteral("sign-in failed"));
    // Set anew for each picker, so the default empty text stands for a site without special rules.
    // cleanup() clears it again.
    modInventory::ClientName = site;
    auto *f = static_cast<frmListRIV *>(inv::form(QStringLiteral("frmListRIV")));
    // The caller's choices must be in place before ensureLoaded(), which fills the rows from them:
    // okHandsTheTickedRows() never shows the form and still finds its lines. Setting EP or
    // SupplierID afterwards would leave rows loaded for the old values.
    f->EP = emergency;
    f->Title = QStringLiteral("ALPHA SUPPLY");
    f->LocationID = QStringLiteral("10");
    f->SupplierID = QStringLiteral("S1");
    f->ensureLoaded();
    f->show();
    // Keyboard focus and shortcuts work only in an active window, so the tests that send Space or
    // Escape depend on this wait. It is bounded by CeilingMs, and running out of time throws
    // instead of letting a later key press go nowhere.
    QApplication::setActiveWindow(f);
    if (!QTest::qWaitForWindowActive(f, testwait::CeilingMs))
        throw AppError(0, QStringLiteral("test"), QStringLiteral("the picker did not become active"));
    return f;
}

// One text per row: kind (T generic, * checked, - unchecked, = on order),
// code, For Order, PO Qty and the picture (0 none, 1 box, 2 ticked).
QStringList shape(const frmListRIV *f)
{
    // Row 0 is the heading, so reading starts at 1.
    const GridEntry *g = f->lines();
    QStringList rows;
    for (int r = 1; r < g->Rows(); ++r) {
        // The tests run in order and the first that holds wins: a generic row is T whatever its
        // other cells say, and a line on order is "=" even if its check cell were set. Only the
        // remaining rows are told apart by the check mark.
        QString kind = g->TextMatrix(r, P::ColParent) == "T" ? "T"
                       : !g->TextMatrix(r, P::ColOnOrder).isEmpty() ? "="
                       : g->TextMatrix(r, P::ColCheck) == "*"     ? "*"
                                                                    : "-";
        // The four texts go in through one arg() call and the picture number through a second,
        // since the overload for several arguments takes strings only. An empty cell keeps its
        // separators: "* PLAIN1 5  2" is a checked line with 5 for order, no PO Qty and picture 2,
        // and "- B1A   1" has neither quantity.
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(kind, g->TextMatrix(r, P::ColCode), g->TextMatrix(r, P::ColForOrder),
                         g->TextMatrix(r, P::ColPOQty))
                    .arg(f->PictureOf(r));
    }
    return rows;
}

// Returns 0 when the code is not found; that is the heading row, so it can never be a real hit and
// works as false. `after` skips rows up to and including itself, which lets calls be nested:
// rowOf(f, "G1", rowOf(f, "G2")) gives G1's second group. If the inner call finds nothing, the
// outer one searches from the top.
int rowOf(const frmListRIV *f, const QString &code, int after = 0)
{
    for (int r = after + 1; r < f->lines()->Rows(); ++r)
        if (f->lines()->TextMatrix(r, P::ColCode) == code)
            return r;
    return 0;
}

// Puts a line into the collection the picker shares with its caller. Called before openPicker()
// the line is pre-checked in the grid; called after it, the line only stands for what the caller
// had. Mind the order: packs come before packing here, while Add() takes the packing first.
// addOrderLine("B1B", 7, 24) means 7 packs of 24.
void addOrderLine(const QString &item, double packs, double packing)
{
    const QDateTime now = QDateTime::currentDateTime();
    RIVLinesForPO().Add(item, {}, {}, item, now, now, packing, 0, 0, 0, 0, 0, packs, 0, 0, {}, 0, item, {}, 0, 0);
}

}  // namespace

// Qt Test runs a slot once for each row its _data partner adds, and nearly all rows here are added
// once per database engine. packingQuantity() is the exception, as it calls a static function and
// opens no database. The picker, the order's lines and the site name are shared between runs, so
// each test relies on cleanup() for a known start.
class TestRequisitionPicker : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, also after one that failed.
    void cleanup()
    {
        // The collection outlives the picker. A line left in it would be pre-checked in the next
        // test's grid and would spoil the counts of the caller's lines.
        RIVLinesForPO().RemoveAll();
        modInventory::ClientName.clear();
        signedin::signOut();
    }

    void linesGroupedUnderGenerics_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("emergency");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("requisition");
        QTest::addColumn<QStringList>("expected");
        const QStringList plain = {
            "* PLAIN1 5  2",       // a plain line
            "T G1 4  0",           // G1's first group: both requested brands checked
            "* B1A 4  2",
            "* B1B 2  2",
            "T G2 3  0",
            "* B2A 3  2",
            "T G1 6  0",           // G1 again after G2: a second group, no brand requested
            "- B1A   1",
            "- B1B   1",
            "= PLAIN2 2 2 0",      // wholly ordered: locked, no picture (G3 has no brand: no row)
        };
        QStringList nafu = plain;
        // At this site only the For Order figure of the wholly ordered line differs: 0 instead of
        // 2, with the PO Qty still 2.
        nafu.last() = "= PLAIN2 0 2 0";
        const QStringList emergency = {
            "* PLAIN1 1  2",
            "T G1 3  0",           // every supplier's brands
            "- B1A   1",
            "- B1B   1",
            "* B1C 3  2",
        };
        // The expected rows are the same for both engines, so a difference in sorting or in
        // handling nulls shows up as a failure of one engine's row.
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "supplier's lines") << false << QString() << "RIV-001" << plain;
            testdb::newEngineRow(engine, "NAFU") << false << "NAFU" << "RIV-001" << nafu;
            testdb::newEngineRow(engine, "emergency") << true << QString() << "RIV-002" << emergency;
        }
    }
    void linesGroupedUnderGenerics()
    {
        QFETCH(bool, emergency);
        QFETCH(QString, site);
        QFETCH(QString, requisition);
        QFETCH(QStringList, expected);
        TESTDB_OPEN(db);
        frmListRIV *f = openPicker(db, emergency, site);
        // The heading and one requisition. The fixture has both kinds, and EP decides which is
        // listed: RIV-001 without it, RIV-002 with it.
        QCOMPARE(f->requisitions()->rows(), 2);
        QCOMPARE(f->requisitions()->text(1, 0), requisition);
        QCOMPARE(shape(f), expected);
        // 0 for the emergency requisition, which has no PLAIN2, so the checks of a locked line are
        // skipped there.
        const int ordered = rowOf(f, "PLAIN2");
        if (ordered) {
            QVERIFY(f->lines()->isCellLocked(ordered, P::ColForOrder));
            QCOMPARE(f->lines()->TextMatrix(ordered, P::ColPONumber), QStringLiteral("PO-001"));
            // Light blue: the line already has an order quantity.
            QCOMPARE(f->BackColorOf(ordered, P::ColDescription), QColor(192, 192, 255));
            // An invalid colour means the cell has no background of its own; row 1 is PLAIN1,
            // which is not on order.
            QCOMPARE(f->BackColorOf(1, P::ColDescription), QColor());
        }
        QCOMPARE(f->BackColorOf(rowOf(f, "G1"), 0), QColor(192, 255, 192));
        QCOMPARE(f->lines()->TextMatrix(1, P::ColSequence), QStringLiteral("1"));
    }

    // The brands of every generic the lines show come in one statement,
    // whatever the number of generics and groups.
    void oneBrandStatement_data() { testdb::addEngineRows(); }
    void oneBrandStatement()
    {
        TESTDB_OPEN(db);
        // Only the text of the statement is compared. The empty arguments stand in for values that
        // do not alter that text, or the count below would be 0. G3 belongs in the list although
        // it gets no row: the generics asked for are those on the requisition's lines, and that G3
        // has no brand is known only from the answer.
        const QString brands = requisitions::brandsStatement({"G1", "G2", "G3"}, {}, {}, false).sql;
        int brandStatements = 0, statements = 0;
        // The observer holds references to the two counters above and sees each statement run from
        // here on, those of the seed and the sign-in included. Comparing with the exact text picks
        // out the brand query; a match adds 1.
        setStatementObserver([&](const QString &sql) {
            ++statements;
            brandStatements += sql == brands;
        });
        // Removes the observer on every way out, also when a failed QCOMPARE returns early. Being
        // declared after the counters, the guard is destroyed before them, so the observer never
        // outlives what it refers to.
        const auto observed = qScopeGuard([] { setStatementObserver({}); });
        frmListRIV *f = openPicker(db);
        // Tells an observer that was never called from a picker that sent no brand statement;
        // brandStatements would be 0 in both cases.
        QVERIFY(statements > 0);
        QCOMPARE(brandStatements, 1);
        // The rows run PLAIN1, G1, B1A, B1B, G2, B2A, G1, so the second G1 is row 7, right below
        // B2A in row 6.
        QCOMPARE(rowOf(f, "G1", rowOf(f, "G2")), rowOf(f, "B2A") + 1);  // G1's second group is shown
    }

    // The brands shown under each generic: the items of the generic kept at
    // the picker's location, of the supplier unless emergency, by name, an
    // inactive one included; an item kept at another location only is not
    // offered, nor a generic without a brand there.
    void brandsShownUnderEachGeneric_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("emergency");
        QTest::addColumn<QStringList>("expected");  // code|description|packing|generic name|GenericID
        // Brands are sorted by name, not by code, so ADOL (B1D) comes before BIOGESIC (B1A). Their
        // descriptions are indented by four spaces under the generic, whose own packing is blank.
        const QStringList g1 = {"G1|PARACETAMOL||PARACETAMOL|G1", "B1D|    ADOL 500MG|12|PARACETAMOL|G1",
                                "B1A|    BIOGESIC 500MG|10|PARACETAMOL|G1", "B1B|    CALPOL 250MG|20|PARACETAMOL|G1"};
        // G1 stands on both sides of G2 because the requisition names it twice; both groups must
        // list the same brands.
        const QStringList supplier = g1 + QStringList{"G2|AMOXICILLIN||AMOXICILLIN|G2",
                                                      "B2A|    AMOXIL 500MG|10|AMOXICILLIN|G2"} + g1;
        // TEMPRA belongs to another supplier and appears only here. It sorts last by name.
        const QStringList emergency = g1 + QStringList{"B1C|    TEMPRA 500MG|10|PARACETAMOL|G1"};
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "supplier's brands") << false << supplier;
            testdb::newEngineRow(engine, "every supplier's brands") << true << emergency;
        }
    }
    void brandsShownUnderEachGeneric()
    {
        QFETCH(bool, emergency);
        QFETCH(QStringList, expected);
        TESTDB_OPEN(db);
        frmListRIV *f = openPicker(db, emergency, {}, [](Db &d) {
            // An inactive brand of G1 at the pharmacy, and a second location
            // keeping a brand of G2 the pharmacy does not, one it does, and
            // G3's only brand.
            testdb::insertRow(d, QStringLiteral("tbInvMaster"),
                              {{"ItemID", "B1D"}, {"ItemName", "ADOL 500MG"}, {"GenericID", "G1"}, {"SupplierID", "S1"},
                               {"Packing", 12}, {"ItemStatus", 1}});
            // The master row alone does not offer a brand: it also needs a row here for the
            // picker's location, "10".
            testdb::insertRow(d, QStringLiteral("tbInvent"), {{"LocationID", "10"}, {"ItemID", "B1D"}, {"ItemStatus", 1}});
            testdb::insertRow(d, QStringLiteral("tbInvMaster"),
                              {{"ItemID", "B2B"}, {"ItemName", "AMOXIL 250MG"}, {"GenericID", "G2"}, {"SupplierID", "S1"},
                               {"Packing", 30}});
            // B2B and B3 get a row at location 11 only and must stay out. B2A is now kept at two
            // locations and must still be shown once, so a query that joined on the item without
            // the location would fail here.
            for (const char *item : {"B2B", "B2A", "B3"})
                testdb::insertRow(d, QStringLiteral("tbInvent"), {{"LocationID", "11"}, {"ItemID", item}});
        });
        const GridEntry *g = f->lines();
        QStringList shown;
        // Plain lines have no GenericID and are left out, so the comparison covers the generic
        // rows and their brands alone, in grid order.
        for (int r = 1; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, P::ColGenericID).isEmpty())
                shown << QStringList{g->TextMatrix(r, P::ColCode), g->TextMatrix(r, P::ColDescription),
                                     g->TextMatrix(r, P::ColPacking), g->TextMatrix(r, P::ColGenericName),
                                     g->TextMatrix(r, P::ColGenericID)}
                                 .join(QLatin1Char('|'));
        QCOMPARE(shown, expected);
    }

    void editFigures_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("forOrder");
        for (const QString &engine : testdb::engines()) {
            // 5 packs of 10 are 50 pieces: 4.17 packs of 12, raised.
            testdb::newEngineRow(engine, "packing 10 to 12") << "PLAIN1" << int(P::ColPacking) << "12" << "12" << "5";
            // A packing of 0 is taken as 1, and the cell says so. The 5 packs of 10 are 50 pieces,
            // which makes 50 packs of 1.
            testdb::newEngineRow(engine, "packing 0") << "PLAIN1" << int(P::ColPacking) << "0" << "1" << "50";
            // The percentage is capped at 100. PLAIN1 has 5 requested, and 100 % of that is 5
            // pieces, half a pack of 10, raised to 1.
            testdb::newEngineRow(engine, "% above 100") << "PLAIN1" << int(P::ColPercent) << "250" << "100" << "1";
        }
    }
    void editFigures()
    {
        QFETCH(QString, code);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, cell);
        QFETCH(QString, forOrder);
        TESTDB_OPEN(db);
        frmListRIV *f = openPicker(db);
        const int r = rowOf(f, code);
        // Row 0 would be the heading, and typing there would test nothing.
        QVERIFY(r > 0);
        // The percentage column has to be unlocked before the "% above 100" row can type into it.
        // The packing rows do not need this.
        f->lines()->ColLocked(P::ColPercent, false);
        gridtyping::typeIntoCell(f->lines(), r, col, typed);
        QCOMPARE(f->lines()->TextMatrix(r, col), cell);
        QCOMPARE(f->lines()->TextMatrix(r, P::ColForOrder), forOrder);
    }

    void packingQuantity_data()
    {
        QTest::addColumn<double>("packing");
        QTest::addColumn<double>("pieces");
        QTest::addColumn<double>("packs");
        // The pieces are divided by the packing and raised to the next whole pack: 50 / 12 is 4.17
        // and gives 5, while 50 / 10 is already whole. Raising means towards the larger number, so
        // -2.5 gives -2, not -3. A packing of 0 counts as 1 and never divides: 3.5 pieces give 4.
        QTest::newRow("fraction raised") << 12.0 << 50.0 << 5.0;
        QTest::newRow("whole") << 10.0 << 50.0 << 5.0;
        QTest::newRow("negative raised") << 1.0 << -2.5 << -2.0;
        QTest::newRow("no packing as 1") << 0.0 << 3.5 << 4.0;
    }
    void packingQuantity()
    {
        QFETCH(double, packing);
        QFETCH(double, pieces);
        QFETCH(double, packs);
        QCOMPARE(frmListRIV::GetPackingQty(packing, pieces), packs);
    }

    // The generic figure lands on the group's generic row, never on the
    // heading row; a row without Requested has no percentage.
    void genericFigureOnItsRow_data() { testdb::addEngineRows(); }
    void genericFigureOnItsRow()
    {
        TESTDB_OPEN(db);
        frmListRIV *f = openPicker(db);
        // The B1B of the first group, the one with a requested quantity.
        const int brand = rowOf(f, "B1B");
        gridtyping::typeIntoCell(f->lines(), brand, P::ColForOrder, "3");
        QCOMPARE(f->lines()->TextMatrix(brand, P::ColPercent), QStringLiteral("3000.00"));  // 3 x 20 / 2 x 100
        // (4 x 10 + 3 x 20) / 4 x 100
        QCOMPARE(f->lines()->TextMatrix(rowOf(f, "G1"), P::ColPercent), QStringLiteral("2500.00"));
        // A generic row that was not found would be row 0, so a figure written without that check
        // would replace this heading.
        QCOMPARE(f->lines()->TextMatrix(0, P::ColPercent).trimmed(), QStringLiteral("%"));
        // Read from the inside out: G2, then the next G1, then the B1A under it. That is the brand
        // of the second group, for which nothing was requested.
        const int unrequested = rowOf(f, "B1A", rowOf(f, "G1", rowOf(f, "G2")));
        // The row starts unchecked, and the For Order cell of an unchecked row is locked, so it is
        // ticked before typing.
        f->ToggleRow(unrequested);
        gridtyping::typeIntoCell(f->lines(), unrequested, P::ColForOrder, "2");
        // With nothing requested there is no number to divide by; the figure is 0.00.
        QCOMPARE(f->lines()->TextMatrix(unrequested, P::ColPercent), QStringLiteral("0.00"));
    }

    void untickedAndTickedAgainIsRefused_data() { testdb::addEngineRows(); }
    void untickedAndTickedAgainIsRefused()
    {
        TESTDB_OPEN(db);
        frmListRIV *f = openPicker(db);
        // Added after the picker has loaded, so it changes nothing in the grid. It is there to
        // show below that a refused OK leaves the caller's collection alone.
        addOrderLine("CALLER", 1, 1);
        const int r = rowOf(f, "PLAIN1");
        f->lines()->setRow(r);
        // Space toggles the row when the picture cell is the current one, so both row and column
        // are set first.
        f->lines()->setCol(P::ColPicture);
        QTest::keyClick(f->lines(), Qt::Key_Space);
        // Picture 1 is the empty box. Unticking also locks the quantity.
        QCOMPARE(f->PictureOf(r), 1);
        QVERIFY(f->lines()->isCellLocked(r, P::ColForOrder));
        QTest::keyClick(f->lines(), Qt::Key_Space);
        QCOMPARE(f->PictureOf(r), 2);
        // Unticking dropped the quantity of 5 and ticking again does not bring it back. The row is
        // now checked without a quantity, which is what EntryOK() refuses.
        QCOMPARE(f->lines()->TextMatrix(r, P::ColForOrder), QString());
        QVERIFY(!f->EntryOK());
        // Has to exist before the click, as it is what receives the message the button brings up.
        testdb::MessageLog messages;
        f->findChild<QPushButton *>("cmdOK")->click();
        QCOMPARE(messages.texts(), QStringList({"Transaction cannot continue because a selected item has no quantity.  "
                                                "Please check the FOR ORDER column."}));
        QVERIFY(f->isVisible());
        QVERIFY(!f->TheresEntry);
        QCOMPARE(RIVLinesForPO().Count(), 1);  // as the caller filled it

        // Check/Uncheck All leaves the wholly ordered line alone.
        auto *all = f->findChild<QCheckBox *>("chkAll");
        // The box starts checked, so the first click unticks the lines and the second ticks them
        // again.
        all->click();
        QVERIFY(!all->isChecked());
        all->click();
        QCOMPARE(f->lines()->TextMatrix(rowOf(f, "PLAIN2"), P::ColCheck), QString());
        // B2A had 3 for order before. Going through off and on clears it as it did for PLAIN1, so
        // the entry stays refused.
        QCOMPARE(f->lines()->TextMatrix(rowOf(f, "B2A"), P::ColForOrder), QString());
        QVERIFY(!f->EntryOK());
    }

    void orderItemsPreChecked_data() { testdb::addEngineRows(); }
    void orderItemsPreChecked()
    {
        TESTDB_OPEN(db);
        // Before openPicker(), since the order's lines are matched with the rows while these are
        // loaded.
        addOrderLine("B1B", 7, 24);
        frmListRIV *f = openPicker(db);
        const int first = rowOf(f, "B1B");
        // B1B stands in both G1 groups. The second has no requested quantity, yet the order's item
        // is checked there too.
        const int second = rowOf(f, "B1B", first);
        for (int r : {first, second}) {
            QCOMPARE(f->lines()->TextMatrix(r, P::ColCheck), QStringLiteral("*"));
            // The order's figures replace those of the requisition and the item: 7 packs of 24
            // instead of 2 packs of 20.
            QCOMPARE(f->lines()->TextMatrix(r, P::ColForOrder), QStringLiteral("7"));
            QCOMPARE(f->lines()->TextMatrix(r, P::ColPacking), QStringLiteral("24"));
            QCOMPARE(f->PictureOf(r), 2);
            QCOMPARE(f->BackColorOf(r, P::ColDescription), QColor(255, 192, 192));
            // Being in the order under edit does not lock a line, unlike PLAIN2, whose quantity is
            // already on a purchase order.
            QVERIFY(!f->lines()->isCellLocked(r, P::ColForOrder));
        }
    }

    void okHandsTheTickedRows_data() { testdb::addEngineRows(); }
    void okHandsTheTickedRows()
    {
        // Does the steps of openPicker() by hand, because the record must be renumbered between
        // seeding and loading. The form is never shown, so the rows and Ok() have to work from
        // ensureLoaded() alone.
        TESTDB_OPEN(db);
        // A record number beyond 16 bits.
        requisitionseed::seed(db);
        // The header, its lines and the purchase order lines all carry the number, so the three
        // updates belong together. With one left out, the lines would lose their requisition or
        // PLAIN2 its order. A signed 16-bit number ends at 32767.
        db.exec("UPDATE tbInvRIVHeader SET RecordNumber = 40000 WHERE RecordNumber = 1");
        db.exec("UPDATE tbInvRIVDetails SET RecordNumber = 40000 WHERE RecordNumber = 1");
        db.exec("UPDATE tbInvPODetails SET RIVRecordNumber = 40000 WHERE RIVRecordNumber = 1");
        if (!signedin::signInTestUser(db))
            QFAIL("sign-in failed");
        auto *f = static_cast<frmListRIV *>(inv::form(QStringLiteral("frmListRIV")));
        f->Title = "ALPHA SUPPLY";
        f->LocationID = "10";
        f->SupplierID = "S1";
        f->EP = false;
        // Must be gone after Ok(): the ticked rows replace what the caller had and are not added
        // to it.
        addOrderLine("CALLER", 1, 1);
        f->ensureLoaded();
        // A big packing gives a percentage far beyond 16 bits.
        gridtyping::typeIntoCell(f->lines(), rowOf(f, "PLAIN1"), P::ColPacking, "400");
        f->Ok();
        QVERIFY(f->TheresEntry);
        QCOMPARE(f->RIVNumber, QStringLiteral("RIV-001"));
        QCOMPARE(f->RecordNumber, 40000);
        // One text per line handed over. PLAIN1 has no generic, hence the two spaces before its
        // quantity. Its 5 packs of 10 are 50 pieces, an eighth of a pack of 400, raised to 1; 1 x
        // 400 / 5 requested x 100 is 8000. The brands were not edited and carry 0 %. The locked
        // PLAIN2 and the unchecked second group are not handed over.
        QStringList got;
        for (const auto &e : RIVLinesForPO())
            got << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                       .arg(e.line->ItemID, e.line->AccountCode)
                       .arg(e.line->ForOrderQuantity)
                       .arg(e.line->Packing)
                       .arg(e.line->Percent)
                       .arg(e.line->RIVRecordNumber)
                       .arg(e.line->UnitCost)
                       .arg(e.line->SequenceNumber);
        QCOMPARE(got, QStringList({"PLAIN1  1 400 8000 40000 12.5 1", "B1A G1 4 10 0 40000 0 0",
                                   "B1B G1 2 20 0 40000 0 0", "B2A G2 3 10 0 40000 0 0"}));
        // Item() counts from 1.
        QCOMPARE(RIVLinesForPO().Item(1)->ItemName, QStringLiteral("GAUZE PAD"));
    }

    // A ticked line whose packing is not a number is named, not taken.
    void okRefusesPackingNotANumber_data() { testdb::addEngineRows(); }
    void okRefusesPackingNotANumber()
    {
        TESTDB_OPEN(db);
        frmListRIV *f = openPicker(db);
        addOrderLine("CALLER", 1, 1);
        // Written straight into the cell. Typing would run the edit rules, which correct a packing
        // of 0 to 1, and the bad value might never reach Ok(). B2A keeps its 3 for order, so the
        // packing is the only thing to refuse.
        f->lines()->setTextMatrix(rowOf(f, "B2A"), P::ColPacking, QString());
        testdb::MessageLog messages;
        f->Ok();
        // Checked before first() is used; a failure returns here, so an empty list is never read.
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().text.contains("AMOXIL 500MG"), qPrintable(messages.shown.first().text));
        QVERIFY(!f->TheresEntry);
        // PLAIN1, B1A and B1B come before B2A and are good, but none of them was taken: the
        // collection is changed only when every ticked row passes.
        QCOMPARE(RIVLinesForPO().Item(1)->ItemID, QStringLiteral("CALLER"));
    }

    void closeAndEscapeKeepTheCallersLines_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("escape");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "Close") << false;
            testdb::newEngineRow(engine, "Esc") << true;
        }
    }
    void closeAndEscapeKeepTheCallersLines()
    {
        QFETCH(bool, escape);
        TESTDB_OPEN(db);
        addOrderLine("B1B", 7, 24);
        frmListRIV *f = openPicker(db);
        // Unticks a line so that there is work to throw away.
        f->ToggleRow(rowOf(f, "PLAIN1"));
        // The key goes to the grid, where a user's focus would be, and must still close the form.
        if (escape)
            QTest::keyClick(f->lines(), Qt::Key_Escape);
        else
            f->findChild<QPushButton *>("cmdClose")->click();
        QVERIFY(!f->isVisible());
        QVERIFY(!f->TheresEntry);
        QCOMPARE(RIVLinesForPO().Count(), 1);
        // The line itself is compared as well as the count, since a collection refilled from the
        // grid could also hold one line.
        QCOMPARE(RIVLinesForPO().Item(1)->ForOrderQuantity, 7.0);
    }

    void supplierChangeMovesOnlyThatItem_data() { testdb::addEngineRows(); }
    void supplierChangeMovesOnlyThatItem()
    {
        TESTDB_OPEN(db);
        frmListRIV *f = openPicker(db);
        GridEntry *other = f->otherLines();
        // The heading and one line; column 1 holds the item code and column 5 its supplier.
        QCOMPARE(other->Rows(), 2);
        QCOMPARE(other->TextMatrix(1, 1), QStringLiteral("OTH"));
        QCOMPARE(other->TextMatrix(1, 5), QStringLiteral("BETA TRADING"));
        QVERIFY(!rowOf(f, "OTH"));
        // Answers Yes to the question, and must be in place before the request below asks it.
        testdb::MessageLog messages(QMessageBox::Yes);
        // The signal carries no arguments, so the handler goes by the current cell. Emitting it
        // directly stands for the user's lookup in that cell.
        other->setRow(1);
        other->setCol(4);
        emit other->LookupRequest();
        QCOMPARE(messages.texts(), QStringList({"Do you want to change supplier from BETA TRADING to ALPHA SUPPLY?"}));
        QCOMPARE(db.scalar("SELECT SupplierID FROM tbInvMaster WHERE ItemID = 'OTH'").toString(), QStringLiteral("S1"));
        // One item is left with the old supplier, so the update was limited to the item and did
        // not move all that the supplier has.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvMaster WHERE SupplierID = 'S2'").toInt(), 1);  // B1C stays
        QVERIFY(rowOf(f, "OTH") > 0);
        // The item has moved to the main grid, and the other one is empty. An empty grid keeps one
        // blank row under its heading, so the row count alone does not tell; the blank code does.
        QCOMPARE(other->Rows(), 2);
        QCOMPARE(other->TextMatrix(1, 1), QString());

        // "View Other Items" twice returns to the collapsed height.
        const int collapsed = f->height();
        f->ToggleOtherItems();
        // ExpandedHeight is in twips and has to be converted before it is compared with a height
        // in pixels.
        QCOMPARE(f->height(), inv::twips(P::ExpandedHeight));
        QCOMPARE(f->findChild<QPushButton *>("cmdView")->text(), QStringLiteral("Hide Other Items"));
        f->ToggleOtherItems();
        QCOMPARE(f->height(), collapsed);
    }
};

INV_TEST_MAIN(TestRequisitionPicker)
#include "tst_requisitionpicker.moc"
