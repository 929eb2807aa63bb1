// The requisition as a record, on both engines: a record saved by
// requisitions::saveRequisition and opened from the requisition list as a
// clerk opens it shows every field it was saved with; the save's own checks
// on a record's lines; the entry opened twice from the menu, left mid-work
// the first time, clean the second; the grid's headings read whole.

#include "app/documentlist.h"
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/modal.h"
#include "common/purchasinguser.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/apperror.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "requisitions/frmRIVDetails.h"
#include "requisitions/requisition.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <limits>

using namespace inv;
using modInventory::Conn;
using requisitions::Requisition;
using requisitions::RequisitionLine;

namespace {

// The cast is unchecked, so the name and the type must belong together. The tests fetch a form
// before the program opens it and count on being given that same object again; otherwise their
// callbacks would watch a window that never appears.
DocumentList *requisitionList() { return static_cast<DocumentList *>(inv::form(QStringLiteral("frmRIVHeader"))); }
frmRIVDetails *requisitionEntry() { return static_cast<frmRIVDetails *>(inv::form(QStringLiteral("frmRIVDetails"))); }

// Reads through the application's own connection, not a test's `db`. A query without a result
// counts as 0.
int count(const QString &sql) { return Conn().scalar(sql).toInt(); }

// Two lines of the fixture's items: a brand line with every number holding
// decimals, a delivery date and an odd text; a generic line with none.
Requisition sample(bool quantitiesWithDecimals, bool figures)
{
    Requisition r;
    r.number = QStringLiteral("NEW");
    // Two days back, so that a save putting in the current date would be noticed, and in whole
    // seconds, so no fraction can get lost in storage.
    r.date = QDateTime(QDate::currentDate().addDays(-2), QTime(14, 5, 31));
    r.locationId = QStringLiteral("10");
    // Quotes of both kinds, a backslash and accented letters: text that suffers if it is pasted
    // into a statement unescaped or stored in the wrong encoding.
    r.purpose = QStringLiteral("Ward's \"stock\" \\ é ñ");
    r.requisitionerId = QStringLiteral("U1");
    r.emergency = true;
    RequisitionLine brand;
    brand.itemId = QStringLiteral("10001");
    brand.description = QStringLiteral("O'Neil \"gauze\" C:\\tmp é");
    brand.packing = 12;
    brand.quantity = quantitiesWithDecimals ? 4.5 : 4;
    brand.unitId = 1;
    brand.unitName = QStringLiteral("BOX");
    // Four decimals without the figures, two with them. A price cut to two places on the way,
    // 2.1234 to 2.12, would fail the comparison.
    brand.price1 = figures ? 2.25 : 2.1234;
    brand.price2 = figures ? 3.5 : 3.0625;
    brand.price3 = 0;
    brand.price4 = figures ? 98765.43 : 98765.4321;
    brand.onHand = 7.25;
    brand.monthlyAverage = 30.5;
    brand.lastDelivery = QDate(2026, 3, 15);
    brand.lastDeliveryQuantity = 40;
    brand.leadTime = 2.5;
    brand.ssl = 1.75;
    brand.remarks = QStringLiteral("Night shift's é");
    // Without the flag these keep their defaults. The record is compared whole, so a site that
    // does not keep the figures must give back exactly those.
    if (figures) {
        brand.stockUsed = 1.5;
        brand.interval = 2.25;
        brand.consumption = 3.5;
        brand.reorderLevel = 4.75;
    }
    // What is not set here stays at its default, the delivery date included. The round trip must
    // bring a missing date back as missing, not as some first day of the calendar.
    RequisitionLine generic;
    generic.itemId = QStringLiteral("G1");
    generic.description = QStringLiteral("AMOXICILLIN");
    generic.packing = 10;
    generic.quantity = 1;
    generic.unitId = 1;
    generic.unitName = QStringLiteral("BOX");
    generic.price1 = 1;
    generic.generic = true;
    r.lines = {brand, generic};
    return r;
}

// Compares field by field so that a failure names the value that differs. A new field of
// RequisitionLine needs its own line here. A failed QCOMPARE returns from this function only; the
// test is marked as failed, but its caller goes on.
void compareLines(const QList<RequisitionLine> &shown, const QList<RequisitionLine> &saved)
{
    // First, so that the index below is valid in both lists.
    QCOMPARE(shown.size(), saved.size());
    for (int i = 0; i < saved.size(); ++i) {
        const RequisitionLine &s = shown[i], &e = saved[i];
        QCOMPARE(s.itemId, e.itemId);
        QCOMPARE(s.description, e.description);
        QCOMPARE(s.packing, e.packing);
        QCOMPARE(s.quantity, e.quantity);
        QCOMPARE(s.unitId, e.unitId);
        QCOMPARE(s.unitName, e.unitName);
        QCOMPARE(s.price1, e.price1);
        QCOMPARE(s.price2, e.price2);
        QCOMPARE(s.price3, e.price3);
        QCOMPARE(s.price4, e.price4);
        QCOMPARE(s.onHand, e.onHand);
        QCOMPARE(s.monthlyAverage, e.monthlyAverage);
        QCOMPARE(s.lastDelivery, e.lastDelivery);
        QCOMPARE(s.lastDeliveryQuantity, e.lastDeliveryQuantity);
        QCOMPARE(s.generic, e.generic);
        QCOMPARE(s.leadTime, e.leadTime);
        QCOMPARE(s.ssl, e.ssl);
        QCOMPARE(s.remarks, e.remarks);
        QCOMPARE(s.stockUsed, e.stockUsed);
        QCOMPARE(s.interval, e.interval);
        QCOMPARE(s.consumption, e.consumption);
        QCOMPARE(s.reorderLevel, e.reorderLevel);
    }
}

// Enter on the list's row of the requisition numbered `number`.
void openFromList(DocumentList *list, const QString &number)
{
    // Column 3 of the list holds the requisition number, and row 0 is the heading. If the number
    // is not there, the QVERIFY2 leaves only this helper and no key is sent, so callers also check
    // that their callback ran.
    bool found = false;
    for (int r = 1; r < list->grid()->rows(); ++r)
        if (list->grid()->text(r, 3) == number) {
            list->grid()->setCurrentCell(r, 3);
            found = true;
        }
    QVERIFY2(found, qPrintable(number));
    list->grid()->setFocus();
    // The entry opens while this key press is being handled, so whatever is to be done in it must
    // be arranged with testmodal::whenShown() before the call.
    QTest::keyClick(list->grid(), Qt::Key_Return);
}

}  // namespace

// The tests work through the real list and entry forms, after purchasinguser::seed() has prepared
// the database, user and site. Whatever happens inside the entry runs in a callback given to
// testmodal::whenShown(), which must also send Escape to close the entry, and ran() afterwards
// proves that it was called. Without that check a test whose entry never opened would pass.
class TestRequisitionRecord : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { purchasinguser::reset(); }

    // Saved from a record, opened from the list: the entry shows every field
    // as saved (numbers with decimals, dates, marks, odd texts).
    void roundTripThroughTheList_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        for (const QString &engine : testdb::engines()) {
            // The site decides what is stored: "WUNE" has approvals and the consumption figures,
            // "KRTA" takes quantities such as 4.5, and the empty one has none of these.
            testdb::newEngineRow(engine, "plain") << "";
            testdb::newEngineRow(engine, "consumption figures") << "WUNE";
            testdb::newEngineRow(engine, "quantities with decimals") << "KRTA";
        }
    }
    void roundTripThroughTheList()
    {
        QFETCH(QString, site);
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db, site));
        const bool figures = site == "WUNE";
        Requisition r = sample(site == "KRTA", figures);
        // The save needs only the location's ID, but the entry shows its name as well, so the name
        // is added to the expected record.
        r.locationName = db.scalar("SELECT Location FROM tbInvLocation WHERE LocationID = '10'").toString();
        requisitions::RequisitionSave how;
        how.userId = "U1";
        // One flag drives both settings because the same site has both.
        how.approvals = figures;
        how.consumptionFigures = figures;
        const qint32 record = requisitions::saveRequisition(db, r, how);
        QCOMPARE(record, 4);   // after the fixture's three
        // The save gave the record its number in place of "NEW". Both are copied into the expected
        // record, or the comparison would fail on them.
        r.recordNumber = record;
        r.number = db.scalar("SELECT RIVNumber FROM tbInvRIVHeader WHERE RecordNumber = ?", {record}).toString();
        // The fixture's requisitions did not use the counter, so this is the first number drawn
        // from it.
        QVERIFY(r.number.endsWith("-00001"));

        // Collects the messages shown from here on; the empty list at the end means that saving,
        // opening and closing asked and reported nothing.
        purchasinguser::Answers answers;
        const auto main = purchasinguser::mainWindow("mnuPr");
        DocumentList *list = requisitionList();
        // Waits for the list to be filled. One row is the heading, the other four are the
        // fixture's three and the new record.
        QTRY_COMPARE(list->grid()->rows() - 1, 4);
        frmRIVDetails *e = requisitionEntry();
        // Declared outside the block since the callback writes to it by reference and it is read
        // after the entry has closed.
        Requisition shown;
        {
            // Only copies the record and closes. The comparisons come afterwards, so that a failed
            // one cannot return early and leave the entry open.
            const auto opened = testmodal::whenShown(e, [e, &shown] {
                shown = e->shownRequisition();
                QTest::keyClick(e, Qt::Key_Escape);
            });
            openFromList(list, r.number);
            QVERIFY(opened.ran());
        }
        QCOMPARE(shown.recordNumber, r.recordNumber);
        QCOMPARE(shown.number, r.number);
        QCOMPARE(shown.date, r.date);
        QCOMPARE(shown.locationId, r.locationId);
        QCOMPARE(shown.locationName, r.locationName);
        QCOMPARE(shown.purpose, r.purpose);
        QCOMPARE(shown.requisitionerId, r.requisitionerId);
        QCOMPARE(shown.emergency, r.emergency);
        QCOMPARE(shown.approved, r.approved);
        compareLines(shown.lines, r.lines);
        // Catches a difference in a field that the comparisons above do not list.
        QVERIFY(shown == r);
        QCOMPARE(answers.texts, QStringList{});
    }

    // A record's lines are checked before anything is written, whoever
    // built the record; the text names the line.
    void saveRefusesLines_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("refusal");
        // NaN makes every comparison false, so a test such as "below or equal to 0" would let it
        // through; it needs a check of its own, with its own text.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "packing 0") << "packing" << 0.0 << "Line 2: the packing must be at least 1.";
            testdb::newEngineRow(e, "fraction of a packing") << "packing" << 12.5 << "Line 2: the packing must be a whole number.";
            // The limit is the largest signed 16-bit number, 32767. This refusal differs from the
            // others in quoting the value and the item's code.
            testdb::newEngineRow(e, "packing beyond 16 bits")
                << "packing" << 40000.0
                << "The packing \"40000\" of line 2 (G1) does not fit: give a whole number of pieces up to 32767.";
            testdb::newEngineRow(e, "quantity 0") << "quantity" << 0.0 << "Line 2: the quantity must be above 0.";
            testdb::newEngineRow(e, "quantity NaN") << "quantity" << nan << "Line 2: the quantity is not a number.";
            // Infinity is above 0 and passes a check of the sign, yet it counts as not a number
            // here.
            testdb::newEngineRow(e, "infinite price") << "price4" << std::numeric_limits<double>::infinity()
                                                      << "Line 2: the price 4 is not a number.";
        }
    }
    void saveRefusesLines()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        Requisition r = sample(false, false);
        // The generic line; the first one stays good, so the refusal must come from looking at all
        // lines. A field name other than "packing" or "quantity" sets price 4.
        RequisitionLine &second = r.lines[1];
        (field == "packing" ? second.packing : field == "quantity" ? second.quantity : second.price4) = value;
        // Taken after the seed, to be compared with the counts after the refusal.
        const int headers = count("SELECT COUNT(*) FROM tbInvRIVHeader"), lines = count("SELECT COUNT(*) FROM tbInvRIVDetails");
        // Stays empty if nothing is thrown, and the comparison with the expected text then fails.
        QString refused;
        try {
            requisitions::saveRequisition(db, r, {"U1", false, false, std::nullopt});
        } catch (const AppError &e) {
            refused = e.description();
        }
        QCOMPARE(refused, refusal);
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVHeader"), headers);
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVDetails"), lines);
        // A refused save must not use up a requisition number either: the counter has no row
        // before the first successful save.
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvDocCounter WHERE DocKind = 'RIV'"), 0);
    }

    // At a site that approves requisitions: an emergency requisition opened
    // from the list and left mid-work (justification typed, "YES" chosen, a
    // line changed, "Print Short" ticked); "&New" then shows a clean new one.
    void opensCleanAfterWorkLeft_data() { testdb::addEngineRows(); }
    void opensCleanAfterWorkLeft()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db, "WUNE"));
        const QString emergency = db.scalar("SELECT RIVNumber FROM tbInvRIVHeader WHERE RecordNumber = 2").toString();
        // Makes sure the fixture's record 2 is an emergency one, as the checks inside the entry
        // depend on it.
        QCOMPARE(db.scalar("SELECT isEP FROM tbInvRIVHeader WHERE RecordNumber = 2").toInt(), 1);
        purchasinguser::Answers answers;
        const auto main = purchasinguser::mainWindow("mnuPr");
        DocumentList *list = requisitionList();
        QTRY_VERIFY(list->grid()->rows() > 2);
        frmRIVDetails *e = requisitionEntry();
        {
            const auto leftMidWork = testmodal::whenShown(e, [e, emergency] {
                QCOMPARE(e->txtRIV->text(), emergency);
                // On a saved emergency requisition the group fraSub is disabled. The new entry
                // below must have it enabled again.
                QVERIFY(e->chkEP->isChecked() && !e->fraSub->isEnabled());
                QVERIFY(e->grid()->Rows() > 2);
                e->txtRemarks->setFocus();
                // A word that can be searched for: the text box is saved as the requisition's
                // Purpose, which is queried after the entry is left.
                QTest::keyClicks(e->txtRemarks, "MORE");
                // Choosing an answer is what enables the verify button, so both have to be back at
                // their start in the next entry.
                QTest::mouseClick(e->optApprove[0], Qt::LeftButton);
                QVERIFY(e->cmdVerify->isEnabled());
                QTest::mouseClick(e->chkShort, Qt::LeftButton);
                QVERIFY(e->chkShort->isChecked());
                // Leaves without saving.
                QTest::keyClick(e, Qt::Key_Escape);
            });
            openFromList(list, emergency);
            QVERIFY(leftMidWork.ran());
        }
        // Nothing typed before Escape reached the database.
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVHeader WHERE Purpose LIKE '%MORE%'"), 0);
        {
            // The same form object is shown a second time, so anything the first use left in its
            // widgets would still be there. The checks cover what was changed above and what the
            // opened record had filled in.
            const auto fresh = testmodal::whenShown(e, [e] {
                QCOMPARE(e->txtRIV->text(), QString("NEW"));
                QCOMPARE(e->txtReq->text(), QString("U1"));
                QCOMPARE(e->txtRemarks->toPlainText(), QString());
                QVERIFY(!e->chkEP->isChecked());
                QVERIFY(e->chkEP->isEnabled() && e->fraSub->isEnabled());
                QVERIFY(!e->chkShort->isChecked());
                // Both must be off. Qt does not let the checked button of an exclusive group be
                // unchecked by setChecked(false) alone, so this state is easily missed when the
                // form is cleared.
                QVERIFY(!e->optApprove[0]->isChecked() && !e->optApprove[1]->isChecked());
                QVERIFY(e->cmdVerify->isVisible() && !e->cmdVerify->isEnabled());
                // The heading and one blank line ready for typing. That blank line must not count
                // as a requisition line, hence the empty list in the record below.
                QCOMPARE(e->grid()->Rows(), 2);
                QCOMPARE(e->grid()->TextMatrix(1, rivcol::ItemCode), QString());
                QCOMPARE(e->lblTotal->text(), QString("0.00"));
                for (QLineEdit *box : e->consumptionBoxes)
                    QCOMPARE(box->text(), QString());
                const Requisition shown = e->shownRequisition();
                QVERIFY(shown.lines.isEmpty());
                // 0 means not yet saved. A number left from the first record would tie the new
                // entry to that requisition.
                QCOMPARE(shown.recordNumber, 0);
                QVERIFY(!shown.approved);
                QTest::keyClick(e, Qt::Key_Escape);
            });
            list->button(0)->click();
            QVERIFY(fresh.ran());
        }
        QCOMPARE(answers.texts, QStringList{});
    }

    // Each heading shown reads whole and the number columns align right;
    // the consumption figures show only where the site keeps them.
    void headingsReadWhole_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "plain") << "";
            testdb::newEngineRow(engine, "consumption figures") << "WUNE";
        }
    }
    void headingsReadWhole()
    {
        QFETCH(QString, site);
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db, site));
        purchasinguser::Answers answers;
        const auto main = purchasinguser::mainWindow("mnuPr");
        frmRIVDetails *e = requisitionEntry();
        const auto opened = testmodal::whenShown(e, [e, site] {
            GridEntry *g = e->grid();
            QHeaderView *header = g->horizontalHeader();
            QStringList shown;
            for (int col = 0; col < g->Cols(); ++col) {
                // A column can be out of sight in two ways, hidden or with a width of 0, and
                // neither counts as shown.
                if (g->isColumnHidden(col) || g->columnWidth(col) == 0)
                    continue;
                shown << g->TextMatrix(0, col);
                // sectionSizeHint() is the width the heading needs in the current font and style,
                // so the check does not depend on fixed pixel widths.
                QVERIFY2(g->columnWidth(col) >= header->sectionSizeHint(col),
                         qPrintable(QString("%1 is cut").arg(g->TextMatrix(0, col))));
            }
            QStringList expected{"Item Code", "Item Description", "Packing", "Qty.", "U.O.M.", "Price 1", "Price 2",
                                 "Price 3", "Price 4", "Total", "B.O.H", "Date/Qty LD", "A.M.C.", "REMARKS"};
            // The four figures come after REMARKS, at the end of the grid. At the plain site they
            // must be out of sight, or the lists differ in length.
            if (site == "WUNE")
                expected << "StockUsed" << "Interval" << "Consumption" << "Reorder";
            QCOMPARE(shown, expected);
            // The alignment is a set of flags, so only the right-hand bit is tested; a vertical
            // flag next to it does no harm.
            for (int col : {rivcol::Packing, rivcol::Qty, rivcol::Price1, rivcol::Total, rivcol::BOH, rivcol::AMC})
                QVERIFY2(g->model()->headerData(col, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                             Qt::AlignRight,
                         qPrintable(g->TextMatrix(0, col)));
            QTest::keyClick(e, Qt::Key_Escape);
        });
        // A new, empty entry is enough, as the headings do not depend on a record. The callback is
        // already set when the click opens it.
        requisitionList()->button(0)->click();
        QVERIFY(opened.ran());
    }
};

INV_TEST_MAIN(TestRequisitionRecord)
#include "tst_requisitionrecord.moc"
