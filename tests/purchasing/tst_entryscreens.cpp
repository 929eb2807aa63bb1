// Rules of the requisition and order screens as a clerk meets them from
// the main window, on both engines: "&Delete" of each list follows the
// user's right; "&Save" of each entry keeps a cell still being typed in;
// the previous-cost picker moves from its first row to the second and hands
// back the second's cost. Each screen is opened twice, left mid-work the
// first time.

#include "app/documentlist.h"
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/entrysteps.h"
#include "common/gridtyping.h"
#include "common/modal.h"
#include "common/purchasinguser.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "purchasing/frmPODetails.h"
#include "purchasing/pocolumns.h"
#include "requisitions/frmRIVDetails.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace inv;
using modInventory::Conn;
using purchasinguser::Answers;
using purchasinguser::child;
namespace L = purchasing::line;

namespace {

enum { New = 0, Delete = 4, Exit = 6 };
const QString Sure = QStringLiteral("Are you sure the entries are correct?");
const QString PrintIt = QStringLiteral("Do you want to print Purchase Order?");

DocumentList *listOf(const QString &item)
{
    return static_cast<DocumentList *>(inv::form(item == QLatin1String("mnuPr") ? QStringLiteral("frmRIVHeader")
                                                                                 : QStringLiteral("frmPOHeader")));
}

bool &deleteRight(const QString &item)
{
    return item == QLatin1String("mnuPr") ? modInventory::Rights.isRIVDelete : modInventory::Rights.isPODelete;
}

// Whether "&Delete" is enabled on each listed document, in list order; an
// order's by its status, as entering its row sets it.
QStringList deleteStates(DocumentList *list, bool orders)
{
    if (orders)   // "CLEAR Complete/Back Orders" unticked: the received one too
        QTest::mouseClick(list->check(QStringLiteral("chkClear")), Qt::LeftButton);
    ListGrid *g = list->grid();
    QStringList states;
    for (int r = 1; r < g->rows(); ++r) {
        g->setCurrentCell(r, 2);
        g->setFocus();
        states << (orders ? g->text(r, 10) : QString()) + QString::number(list->button(Delete)->isEnabled());
    }
    return states;
}

// Types `text` into the grid's cell, key by key, and leaves its editor open.
void typeWithoutEnter(GridEntry *g, int row, int col, const QString &text)
{
    g->setFocus();
    g->setRow(row);
    g->setCol(col);
    QTest::keyClicks(g, text);
    QVERIFY(g->isEditing());
}

// The entry of the list's "&New", with `steps` run in it.
void inNewDocument(DocumentList *list, QWidget *entry, const std::function<void()> &steps)
{
    const auto shown = testmodal::whenShown(entry, steps);
    list->button(New)->click();
}

// A new order for S1 by hand with a line ready for typing ("&Add Item").
void orderForS1(frmPODetails *e)
{
    entrysteps::manualOrderForS1(e);
    QTest::keyClick(e, Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(e->grid()->TextMatrix(1, L::Marker), QString("+"));
}

// A new requisition of 10001 with its quantity typed and not entered: the
// first left with Alt+C, the second saved with Alt+S. The saved line: item
// and quantity.
QString requisitionSavedWithCellOpen(DocumentList *list)
{
    auto *e = static_cast<frmRIVDetails *>(inv::form(QStringLiteral("frmRIVDetails")));
    const auto typeLine = [e](const QString &qty) {
        entrysteps::pickItemByEnter(e, "10001");
        QCOMPARE(e->grid()->TextMatrix(1, rivcol::Packing), QString("10"));
        typeWithoutEnter(e->grid(), 1, rivcol::Qty, qty);
    };
    inNewDocument(list, e, [&] {
        typeLine("9");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    });
    inNewDocument(list, e, [&] {
        QCOMPARE(e->grid()->TextMatrix(1, rivcol::ItemCode), QString());
        typeLine("7");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    });
    if (e->isVisible())
        return QStringLiteral("still open");
    const Row line = Conn().queryRow("SELECT ItemID, Qty FROM tbInvRIVDetails WHERE RecordNumber = "
                                     "(SELECT MAX(RecordNumber) FROM tbInvRIVHeader)");
    return line.text("ItemID") + ' ' + CStr(line.number("Qty"));
}

// A new order of 10001 for S1 with its units typed and not entered: the
// first left with Escape (the typing dropped first), the second saved with
// Alt+S. The saved line: item, units and amount.
QString orderSavedWithCellOpen(DocumentList *list)
{
    auto *e = static_cast<frmPODetails *>(inv::form(QStringLiteral("frmPODetails")));
    const auto typeLine = [e](const QString &units) {
        orderForS1(e);
        gridtyping::typeIntoCell(e->grid(), 1, L::Code, "10001");
        QCOMPARE(e->grid()->TextMatrix(1, L::Cost), QString("12.5000"));
        typeWithoutEnter(e->grid(), 1, L::Units, units);
    };
    inNewDocument(list, e, [&] {
        typeLine("9");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(e->grid()->TextMatrix(1, L::Units), QString());
        QTest::keyClick(e, Qt::Key_Escape);
    });
    const int before = Conn().scalar("SELECT MAX(RecordNumber) FROM tbInvPOHeader").toInt();
    inNewDocument(list, e, [&] {
        QCOMPARE(e->grid()->TextMatrix(1, L::Code), QString());
        typeLine("7");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    });
    if (e->isVisible())
        return QStringLiteral("still open");
    const Row line = Conn().queryRow("SELECT ItemID, Quantity, Amount FROM tbInvPODetails WHERE RecordNumber = "
                                     "(SELECT MAX(RecordNumber) FROM tbInvPOHeader) AND RecordNumber > ?",
                                     {before});
    return line.text("ItemID") + ' ' + CStr(line.number("Quantity")) + ' ' + CStr(line.number("Amount"));
}

}  // namespace

class TestEntryScreens : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { purchasinguser::reset(); }

    // Opened without the right, "&Delete" stays disabled on every row;
    // given the right, the next opening enables it (an order's only while
    // it is unprocessed).
    void deleteFollowsTheRight_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("without");
        QTest::addColumn<QStringList>("with");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "requisitions") << "mnuPr" << QStringList{"0", "0", "0"} << QStringList{"1", "1", "1"};
            testdb::newEngineRow(e, "orders") << "mnuPO" << QStringList{"U0", "P0"} << QStringList{"U1", "P0"};
        }
    }
    void deleteFollowsTheRight()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, without);
        QFETCH(QStringList, with);
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        const bool orders = item == QLatin1String("mnuPO");
        if (orders)   // a received order among the unprocessed ones
            db.exec("UPDATE tbInvPOHeader SET OrderStatus = 'P' WHERE RecordNumber = (SELECT MAX(RecordNumber) FROM tbInvPOHeader)");
        Answers answers;
        deleteRight(item) = false;
        const auto main = purchasinguser::mainWindow(item);
        DocumentList *list = listOf(item);
        QTRY_VERIFY(list->grid()->isEnabled());
        QVERIFY(!list->button(Delete)->isEnabled());
        QCOMPARE(deleteStates(list, orders), without);
        list->button(Exit)->click();

        deleteRight(item) = true;
        purchasinguser::openFromMenu(*main, item);
        QTRY_VERIFY(list->grid()->isEnabled());
        QCOMPARE(deleteStates(list, orders), with);
        QCOMPARE(answers.texts, QStringList{});
    }

    // A quantity typed and not yet entered is what "&Save" (Alt+S) keeps:
    // the first opening is left with its cell open, the second saves with it
    // open.
    void saveKeepsTheCellBeingTyped_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("messages");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "requisition") << "mnuPr" << "10001 7" << QStringList{};
            testdb::newEngineRow(e, "order") << "mnuPO" << "10001 7 87.5" << QStringList{Sure, PrintIt};
        }
    }
    void saveKeepsTheCellBeingTyped()
    {
        QFETCH(QString, item);
        QFETCH(QString, saved);
        QFETCH(QStringList, messages);
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        Answers answers({{Sure, QMessageBox::Yes}, {PrintIt, QMessageBox::No}});
        const auto main = purchasinguser::mainWindow(item);
        DocumentList *list = listOf(item);
        QTRY_VERIFY(list->grid()->isEnabled());
        const QString savedLine = item == QLatin1String("mnuPr") ? requisitionSavedWithCellOpen(list)
                                                                 : orderSavedWithCellOpen(list);
        QCOMPARE(savedLine, saved);
        QCOMPARE(answers.texts, messages);
    }

    // The previous costs of GAUZE PAD, newest first (11.75, then 10.50):
    // Down moves the mark from the first row to the second; Escape keeps
    // the line's cost, and the next showing starts on the first row again,
    // where Down and "&Select" take 10.50.
    void previousCostSecondRow_data() { testdb::addEngineRows(); }
    void previousCostSecondRow()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        const QList<std::tuple<int, QString, QDate, double>> receipts{
            {9, "RR-9", QDate(2026, 1, 5), 11.75}, {8, "RR-8", QDate(2025, 12, 1), 10.5}};
        for (const auto &[record, number, day, cost] : receipts) {
            testdb::insertRow(db, "tbInvRRHeader", {{"RecordNumber", record}, {"SummaryCode", "PU"}, {"RRNumber", number},
                                                    {"SupplierID", "S1"}, {"TransDate", QDateTime(day, QTime(9, 0))},
                                                    {"Status", "P"}, {"CorrectionEntry", 0}});
            testdb::insertRow(db, "tbInvRRDetails", {{"RecordNumber", record}, {"ItemID", "10001"}, {"ListCost", cost}});
        }
        const auto main = purchasinguser::mainWindow("mnuPO");
        DocumentList *orders = listOf("mnuPO");
        auto *order = static_cast<frmPODetails *>(inv::form(QStringLiteral("frmPODetails")));
        Form *costs = inv::form(QStringLiteral("frmCost"));
        QStringList seen;
        inNewDocument(orders, order, [&] {
            orderForS1(order);
            GridEntry *g = order->grid();
            gridtyping::typeIntoCell(g, 1, L::Code, "10001");
            gridtyping::typeIntoCell(g, 1, L::Units, "2");
            const auto pressCostButton = [g] {
                g->setRow(1);
                g->setCol(L::Cost);
                QVERIFY(g->lookupButton()->isVisible());
                QTest::mouseClick(g->lookupButton(), Qt::LeftButton);
            };
            const auto moveDown = [&] {
                auto *list = child<ListGrid>(costs, "flexMSH");
                list->setFocus();
                const QColor marked = list->palette().color(QPalette::ToolTipBase),
                             plain = list->palette().color(QPalette::Base);
                const int col = list->col();   // the current cell carries the mark
                seen << QString::number(list->row()) + ' ' + list->text(list->row(), 3)
                     << QString::number(list->cellBackColor(1, col) == marked);
                QTest::keyClick(list, Qt::Key_Down);
                seen << QString::number(list->row()) + ' ' + list->text(list->row(), 3)
                     << QString::number(list->cellBackColor(1, col) == plain)
                     << QString::number(list->cellBackColor(2, col) == marked);
                return list;
            };
            {
                const auto escaped = testmodal::whenShown(costs, [&] {
                    QTest::keyClick(moveDown(), Qt::Key_Escape);
                });
                pressCostButton();
            }
            seen << g->TextMatrix(1, L::Cost);
            {
                const auto chosen = testmodal::whenShown(costs, [&] {
                    moveDown();
                    QTest::keyClick(costs, Qt::Key_S, Qt::AltModifier);
                });
                pressCostButton();
            }
            seen << g->TextMatrix(1, L::Cost) << g->TextMatrix(1, L::Total);
            order->reject();
        });
        QCOMPARE(seen, (QStringList{"1 11.7500", "1", "2 10.5000", "1", "1", "12.5000",
                                    "1 11.7500", "1", "2 10.5000", "1", "1", "10.5000", "21.0000"}));
    }
};

INV_TEST_MAIN(TestEntryScreens)
#include "tst_entryscreens.moc"
