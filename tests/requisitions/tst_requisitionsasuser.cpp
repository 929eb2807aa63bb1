// The requisition screens as a clerk uses them, on both engines: the
// requisition list from the main window's menu, a requisition entered from
// it (the item picked by Enter on its code, the quantity typed, the total
// under the grid following each change, the packing changed in the packing
// dialog), saved and opened again; the cells that refuse what no
// requisition holds; the requisition query; the requisition-line picker
// from the order entry's Alt+A. Every screen is opened twice in one run:
// left mid-work the first time, clean the second.

#include "app/documentlist.h"
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/commandrights.h"
#include "common/entrysteps.h"
#include "common/gridtyping.h"
#include "common/literalsearch.h"
#include "common/modal.h"
#include "common/purchasinguser.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "purchasing/frmPODetails.h"
#include "purchasing/pocolumns.h"
#include "requisitions/frmChangePacking.h"
#include "requisitions/frmListRIV.h"
#include "requisitions/frmPRQuery.h"
#include "requisitions/frmRIVDetails.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace inv;
using modInventory::Conn;
using purchasinguser::Answers;
using entrysteps::pickItemByEnter;
using purchasinguser::child;
using P = frmListRIV;
namespace L = purchasing::line;

namespace {

DocumentList *requisitionList() { return static_cast<DocumentList *>(inv::form(QStringLiteral("frmRIVHeader"))); }
frmRIVDetails *requisitionEntry() { return static_cast<frmRIVDetails *>(inv::form(QStringLiteral("frmRIVDetails"))); }

int count(const QString &sql, const Args &args = {}) { return Conn().scalar(sql, args).toInt(); }

// Clicks a cell of the grid, then its "..." button.
void pressCellButton(GridEntry *g, int row, int col)
{
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row - 1, col)).center());
    QVERIFY(g->lookupButton()->isVisible());
    QTest::mouseClick(g->lookupButton(), Qt::LeftButton);
}

// One text per picker row: kind (T generic, * checked, - unchecked, = not
// offered), code, For Order, PO Qty.
QStringList pickerRows(const frmListRIV *f)
{
    const GridEntry *g = f->lines();
    QStringList rows;
    for (int r = 1; r < g->Rows(); ++r) {
        const QString kind = g->TextMatrix(r, P::ColParent) == "T"          ? "T"
                             : !g->TextMatrix(r, P::ColOnOrder).isEmpty()   ? "="
                             : g->TextMatrix(r, P::ColCheck) == "*"         ? "*"
                                                                            : "-";
        rows << QStringList{kind, g->TextMatrix(r, P::ColCode), g->TextMatrix(r, P::ColForOrder), g->TextMatrix(r, P::ColPOQty)}
                    .join(' ');
    }
    return rows;
}

}  // namespace

class TestRequisitionsAsUser : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { purchasinguser::reset(); }

    // From the menu: the list; a new requisition (the item by Enter on its
    // code, the quantity typed, the packing changed), saved, shown in the
    // list and opened again from it. The list, the entry and the packing
    // dialog are each opened twice, the first time left mid-work.
    void mainRoad_data() { testdb::addEngineRows(); }
    void mainRoad()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        Answers answers;
        const auto main = purchasinguser::mainWindow("mnuPr");
        DocumentList *list = requisitionList();
        QVERIFY(list->isVisible());
        QCOMPARE(list->windowTitle(), QString("Purchase Requisition"));
        QTRY_COMPARE(list->grid()->rows() - 1, 3);   // listed when the window is activated
        const int listed = 3;
        QTest::keyClicks(list->searchBox(), "RIV-00");
        list->button(6)->click();   // "E&xit", the search left typed
        purchasinguser::openFromMenu(*main, "mnuPr");
        QVERIFY(list->isVisible());
        QCOMPARE(list->searchBox()->text(), QString());
        QCOMPARE(list->grid()->rows() - 1, listed);
        QCOMPARE(main->mdiArea()->subWindowList().size(), 1);

        frmRIVDetails *e = requisitionEntry();
        {
            const auto leftMidWork = testmodal::whenShown(e, [e] {
                pickItemByEnter(e, "10004");
                QCOMPARE(e->grid()->TextMatrix(1, rivcol::Description), QString("AMOXIL 500MG "));
                QTest::keyClicks(e->grid(), "7");
                QTest::keyClick(e->grid(), Qt::Key_Return);
                QCOMPARE(e->lblTotal->text(), QString("280.00"));
                QTest::keyClick(e, Qt::Key_C, Qt::AltModifier);
            });
            list->button(0)->click();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVHeader"), 3);

        auto *packing = static_cast<frmChangePacking *>(inv::form("frmChangePacking"));
        {
            const auto entered = testmodal::whenShown(e, [e, packing] {
                QCOMPARE(e->windowTitle(), QString("R.I.V. Details"));
                QCOMPARE(e->txtRIV->text(), QString("NEW"));
                QCOMPARE(e->txtReq->text(), QString("U1"));
                GridEntry *g = e->grid();
                QCOMPARE(g->Rows(), 2);
                QCOMPARE(g->TextMatrix(1, rivcol::ItemCode), QString());
                QCOMPARE(g->TextMatrix(1, rivcol::Qty), QString());
                QCOMPARE(e->lblTotal->text(), QString("0.00"));
                pickItemByEnter(e, "10001");
                QCOMPARE(g->TextMatrix(1, rivcol::ItemCode), QString("10001"));
                QCOMPARE(g->TextMatrix(1, rivcol::Packing), QString("10"));
                QCOMPARE(g->TextMatrix(1, rivcol::UOM), QString("BOX"));
                QCOMPARE(g->Col(), int(rivcol::Qty));   // Enter on the code lands on Qty.
                QTest::keyClicks(g, "4");
                QTest::keyClick(g, Qt::Key_Return);
                QCOMPARE(g->Col(), int(rivcol::Price1));
                QCOMPARE(g->TextMatrix(1, rivcol::Total), QString("50.00"));
                QCOMPARE(e->lblTotal->text(), QString("50.00"));   // at once, not at the next click
                QTest::keyClicks(g, "15");
                QTest::keyClick(g, Qt::Key_Return);
                QCOMPARE(g->TextMatrix(1, rivcol::Total), QString("60.00"));
                QCOMPARE(e->lblTotal->text(), QString("60.00"));

                // The packing dialog, left mid-work with "&Cancel".
                {
                    const auto cancelled = testmodal::whenShown(packing, [packing] {
                        auto *box = child<QLineEdit>(packing, "txtPacking");
                        QCOMPARE(box->text(), QString("10"));
                        QTest::keyClicks(box, "5");
                        QTest::keyClick(packing, Qt::Key_C, Qt::AltModifier);
                    });
                    pressCellButton(g, 1, rivcol::Packing);
                }
                purchasinguser::activate(e);
                QCOMPARE(g->TextMatrix(1, rivcol::Packing), QString("10"));
                {
                    const auto applied = testmodal::whenShown(packing, [packing] {
                        auto *box = child<QLineEdit>(packing, "txtPacking");
                        QCOMPARE(box->text(), QString("10"));
                        QCOMPARE(child<QLineEdit>(packing, "txtQuantity")->text(), QString("4"));
                        QTest::keyClicks(box, "5");   // its whole text was selected
                        QTest::keyClick(box, Qt::Key_Return);
                        QCOMPARE(child<QLineEdit>(packing, "txtQuantity")->text(), QString("8"));
                        QTest::keyClick(packing, Qt::Key_A, Qt::AltModifier);
                    });
                    pressCellButton(g, 1, rivcol::Packing);
                }
                purchasinguser::activate(e);
                QCOMPARE(g->TextMatrix(1, rivcol::Packing), QString("5"));
                QCOMPARE(g->TextMatrix(1, rivcol::Qty), QString("8"));
                QCOMPARE(g->TextMatrix(1, rivcol::Price1), QString("7.50"));
                QCOMPARE(e->lblTotal->text(), QString("60.00"));
                QTest::keyClick(e, Qt::Key_S, Qt::AltModifier);
            });
            list->button(0)->click();
        }
        QVERIFY(!e->isVisible());
        QCOMPARE(answers.texts, QStringList{});
        const Row saved = Conn().queryRow("SELECT RecordNumber, RIVNumber, LocationID FROM tbInvRIVHeader WHERE RecordNumber > 3");
        QCOMPARE(saved.text("LocationID"), QString("10"));
        const Row line = Conn().queryRow("SELECT ItemID, Qty, Packing, UnitCost FROM tbInvRIVDetails WHERE RecordNumber = ?",
                                         {saved.value("RecordNumber")});
        QCOMPARE(line.text("ItemID"), QString("10001"));
        QCOMPARE(line.number("Qty"), 8.0);
        QCOMPARE(line.number("Packing"), 5.0);
        QCOMPARE(line.number("UnitCost"), 7.5);

        // In the list; Enter on its row opens it with its line and total.
        QCOMPARE(list->grid()->rows() - 1, listed + 1);
        for (int r = 1; r < list->grid()->rows(); ++r)
            if (list->grid()->text(r, 3) == saved.text("RIVNumber"))
                list->grid()->setCurrentCell(r, 3);
        QCOMPARE(list->currentText(3), saved.text("RIVNumber"));
        {
            const auto opened = testmodal::whenShown(e, [e, saved] {
                QCOMPARE(e->txtRIV->text(), saved.text("RIVNumber"));
                QCOMPARE(e->grid()->TextMatrix(1, rivcol::ItemCode), QString("10001"));
                QCOMPARE(e->lblTotal->text(), QString("60.00"));
                QTest::keyClick(e, Qt::Key_Escape);
            });
            list->grid()->setFocus();
            QTest::keyClick(list->grid(), Qt::Key_Return);
        }
        QVERIFY(!e->isVisible());
    }

    // The list's search box with Enter finds the requisitions whose number
    // holds the typed text as it is: a % or _ is no wildcard, a backslash no
    // escape; Enter on the emptied box lists them all again.
    void listSearchTakesTextLiterally_data() { literalsearch::addRows(); }
    void listSearchTakesTextLiterally()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        literalsearch::addRequisitions(db, 100, "10", "U1");
        const int all = 3 + int(literalsearch::numbers().size());
        const auto main = purchasinguser::mainWindow("mnuPr");
        DocumentList *list = requisitionList();
        QTRY_COMPARE(list->grid()->rows() - 1, all);
        const auto riv = [list] {
            QStringList shown;
            for (int r = 1; r < list->grid()->rows(); ++r)
                shown.prepend(list->grid()->text(r, 3));   // newest first
            return shown;
        };
        QTest::keyClicks(list->searchBox(), text);
        QTest::keyClick(list->searchBox(), Qt::Key_Return);
        QCOMPARE(riv(), found);
        list->searchBox()->clear();
        QTest::keyClick(list->searchBox(), Qt::Key_Return);
        QCOMPARE(list->grid()->rows() - 1, all);
    }

    // Negative numbers and "1e308" are refused where they are typed, with
    // the reason; the cell keeps what it held.
    void refusedNumbers_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "qty -5") << int(rivcol::Qty) << "-5"
                                                  << "Qty.: \"-5\" is not taken. Type a number from 0 to 9,999,999,999.";
            testdb::newEngineRow(engine, "qty 1e308") << int(rivcol::Qty) << "1e308"
                                                     << "Qty.: \"1E308\" is not taken. Type a number from 0 to 9,999,999,999.";
            testdb::newEngineRow(engine, "price -1") << int(rivcol::Price1) << "-1"
                                                    << "Price 1: \"-1\" is not taken. Type a number from 0 to 999,999,999,999.";
            testdb::newEngineRow(engine, "price 4 1e308") << int(rivcol::Price4) << "1e308"
                                                         << "Price 4: \"1E308\" is not taken. Type a number from 0 to 999,999,999,999.";
        }
    }
    void refusedNumbers()
    {
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        Answers answers;
        const auto main = purchasinguser::mainWindow("mnuPr");
        frmRIVDetails *e = requisitionEntry();
        const auto entered = testmodal::whenShown(e, [&] {
            pickItemByEnter(e, "10001");
            GridEntry *g = e->grid();
            gridtyping::typeIntoCell(g, 1, rivcol::Qty, "2");
            purchasinguser::verifyRefused(g, 1, col, typed, message, answers);
            QCOMPARE(e->lblTotal->text(), QString("25.00"));
            e->reject();
        });
        requisitionList()->button(0)->click();
    }

    // The requisition query from the menu: left with a search typed and an
    // earlier start, opened again on today with no search.
    void query_data() { testdb::addEngineRows(); }
    void query()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        Answers answers;
        commandrights::hold({"isPRQuery"});
        testdb::insertRow(db, "tbInvRIVHeader", {{"RecordNumber", 4}, {"RIVNumber", "RIV-W01"},
                                                 {"RIVDate", QDateTime(QDate::currentDate(), QTime(8, 0))},
                                                 {"LocationID", "11"}, {"isEP", 0}, {"Requisitioner", "E1"}});
        testdb::insertRow(db, "tbInvRIVDetails", {{"RecordNumber", 4}, {"SequenceNumber", 1}, {"ItemID", "10001"},
                                                  {"Description", "GAUZE PAD"}, {"Generic", 0}, {"Qty", 2}, {"Packing", 10}});
        testdb::insertRow(db, "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", "11"}});
        const auto main = purchasinguser::mainWindow("mnuPRQuery");
        auto *q = static_cast<frmPRQuery *>(inv::form("frmPRQuery"));
        QVERIFY(q->isVisible());
        auto *grid = child<ListGrid>(q, "grdDetails");
        auto *search = child<QLineEdit>(q, "txtSearch");
        auto *start = child<QDateEdit>(q, "dpStart");
        auto *end = child<QDateEdit>(q, "dpEnd");
        auto riv = [grid] {
            QStringList numbers;
            for (int r = 1; r < grid->rows(); ++r)
                if (!numbers.contains(grid->text(r, 0)))
                    numbers << grid->text(r, 0);
            return numbers;
        };
        QCOMPARE(riv(), (QStringList{"RIV-001", "RIV-002"}));   // today's, at the default location
        start->setFocus();
        start->setDate(QDate::currentDate().addDays(-1));
        QCOMPARE(riv(), (QStringList{"RIV-003", "RIV-001", "RIV-002"}));
        search->setFocus();
        QTest::keyClicks(search, "gauze");
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(search->text(), QString("GAUZE"));
        QCOMPARE(grid->rows() - 1, 3);   // the three lines of 10001
        // A location that keeps no stock, typed: its requisitions are listed.
        auto *location = child<QComboBox>(q, "cboLocation");
        location->setFocus();
        location->lineEdit()->selectAll();
        QTest::keyClicks(location->lineEdit(), "WARD");
        QTest::keyClick(location->lineEdit(), Qt::Key_Tab);
        QCOMPARE(inv::tag(location), QString("11"));
        QCOMPARE(riv(), QStringList{"RIV-W01"});
        QCOMPARE(grid->text(1, 2), QString("10001"));
        QTest::keyClicks(search, "x");      // mid-work: typed, not searched
        QTest::keyClick(q, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!q->isVisible());

        purchasinguser::openFromMenu(*main, "mnuPRQuery");
        QVERIFY(q->isVisible());
        QCOMPARE(search->text(), QString());
        QCOMPARE(location->currentText(), QString("PHARMACY"));
        QCOMPARE(start->date(), QDate::currentDate());
        QCOMPARE(end->date(), QDate::currentDate());
        QCOMPARE(riv(), (QStringList{"RIV-001", "RIV-002"}));
        QVERIFY(answers.texts.isEmpty());
    }

    // The requisition-line picker from the order entry's Alt+A: a brand
    // line partly ordered is not offered again (its row shows the line's
    // whole quantity); closed mid-work it hands nothing back, opened again
    // it starts clean.
    void linePicker_data() { testdb::addEngineRows(); }
    void linePicker()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        // 2 of the 4 packs of the brand line 10002 (line 2 of RIV-001) on PO-001.
        testdb::insertRow(db, "tbInvPODetails", {{"RecordNumber", 1}, {"SequenceNumber", 2}, {"PONumber", "PO-001"},
                                                 {"ItemID", "10002"}, {"Quantity", 2}, {"Packing", 10},
                                                 {"RIVRecordNumber", 1}, {"RIVSequenceNumber", 2}, {"OrderStatus", "U"},
                                                 {"LocationID", "10"}});
        Answers answers;
        const auto main = purchasinguser::mainWindow("mnuPO");
        auto *e = static_cast<frmPODetails *>(inv::form("frmPODetails"));
        const auto entered = testmodal::whenShown(e, [e, &answers] {
            e->optAutomatic->click();
            e->txtSupplierCode->setFocus();
            QTest::keyClicks(e->txtSupplierCode, "S1");
            QTest::keyClick(e->txtSupplierCode, Qt::Key_Return);
            QCOMPARE(e->lblSupplierName->text(), QString("ALPHA SUPPLY"));
            auto *picker = static_cast<frmListRIV *>(inv::form("frmListRIV"));
            const QStringList offered{"* 10001 5 ",   "T G1 4 ",    "= 10002 4 2", "* 10003 2 ", "T G2 3 ",
                                      "* 10004 3 ",   "T G1 6 ",    "- 10002  ",   "- 10003  ", "= 10005 2 2"};
            {
                const auto leftMidWork = testmodal::whenShown(picker, [picker, offered, &answers] {
                    QCOMPARE(picker->windowTitle(), QString("ALPHA SUPPLY"));
                    QCOMPARE(pickerRows(picker), offered);
                    GridEntry *g = picker->lines();
                    g->setFocus();
                    g->setRow(1);
                    g->setCol(P::ColPicture);
                    QTest::keyClick(g, Qt::Key_Space);   // 10001 unchecked
                    gridtyping::typeIntoCell(g, 4, P::ColForOrder, "1");
                    QCOMPARE(pickerRows(picker).at(0), QString("- 10001  "));
                    // What no order takes is refused where it is typed.
                    purchasinguser::verifyRefused(g, 4, P::ColForOrder, "-3",
                                                  "For Order: \"-3\" is not taken. Type a number from 0 to 9,999,999,999.",
                                                  answers);
                    QTest::keyClick(picker, Qt::Key_Escape);
                });
                QTest::keyClick(e, Qt::Key_A, Qt::AltModifier);
                QTRY_VERIFY(leftMidWork.ran());
            }
            purchasinguser::activate(e);
            QCOMPARE(e->grid()->TextMatrix(1, L::Code), QString());
            {
                const auto taken = testmodal::whenShown(picker, [picker, offered] {
                    QCOMPARE(pickerRows(picker), offered);
                    // The partly ordered brand cannot be checked.
                    GridEntry *g = picker->lines();
                    g->setFocus();
                    g->setRow(3);
                    g->setCol(P::ColPicture);
                    QTest::keyClick(g, Qt::Key_Space);
                    QCOMPARE(pickerRows(picker).at(2), QString("= 10002 4 2"));
                    QTest::keyClick(picker, Qt::Key_O, Qt::AltModifier);
                });
                QTest::keyClick(e, Qt::Key_A, Qt::AltModifier);
                QTRY_VERIFY(taken.ran());
            }
            purchasinguser::activate(e);
            QCOMPARE(purchasinguser::column(e->grid(), L::Code), (QStringList{"10001", "10003", "10004"}));
            QCOMPARE(purchasinguser::column(e->grid(), L::Units), (QStringList{"5", "2", "3"}));
            e->reject();
        });
        orderListNew();
    }

private:
    static void orderListNew() { static_cast<DocumentList *>(inv::form("frmPOHeader"))->button(0)->click(); }
};

INV_TEST_MAIN(TestRequisitionsAsUser)
#include "tst_requisitionsasuser.moc"
