// The requisition entry by keys alone: the keys after Location reach the
// line the grid shows as current, and the grid draws its current cell only
// while it has them; Enter walks a line's code, quantity and price, then
// the next line's code; a requisition without lines is refused. Opened
// twice from the menu's list: left mid-work, then saved.

#include "app/documentlist.h"
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/modal.h"
#include "common/purchasinguser.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/gridentry.h"
#include "requisitions/frmRIVDetails.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace inv;
using modInventory::Conn;

namespace {

DocumentList *requisitionList() { return static_cast<DocumentList *>(inv::form(QStringLiteral("frmRIVHeader"))); }
frmRIVDetails *requisitionEntry() { return static_cast<frmRIVDetails *>(inv::form(QStringLiteral("frmRIVDetails"))); }

QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

void type(const QString &keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

// Whether the cell is painted as the current one: its colour on the screen
// is not the one it has when it is not current.
bool drawnAsCurrent(GridEntry *g, int row, int col)
{
    const QModelIndex cell = g->model()->index(row - 1, col);
    const QRect rect = g->visualRect(cell);
    const QImage shown = g->viewport()->grab().toImage();
    const QVariant own = cell.data(Qt::BackgroundRole);
    const QColor plain = own.isValid() ? own.value<QBrush>().color() : g->palette().color(QPalette::Base);
    return shown.pixelColor(rect.left() + 2, rect.center().y()) != plain;
}

// A line by Enter alone, from its code cell: Enter opens the product search
// (the code cell takes no typing), where the code is typed and chosen;
// then the quantity and, when given, the price typed over the list cost.
void typeLine(frmRIVDetails *e, const QString &code, const QString &quantity, const QString &price)
{
    QWidget *lookup = inv::form(QStringLiteral("frmItemLookup"));
    {
        const auto picked = testmodal::whenShown(lookup, [lookup, code] {
            auto *search = lookup->findChild<QLineEdit *>(QStringLiteral("txtSearch"));
            QVERIFY(search);
            search->selectAll();
            QTest::keyClicks(search, code);
            QTest::keyClick(search, Qt::Key_Return);
            QTest::mouseClick(lookup->findChild<QPushButton *>(QStringLiteral("cmdOptions_1")), Qt::LeftButton);
        });
        enter();
        QVERIFY(picked.ran());
    }
    purchasinguser::activate(e);
    QCOMPARE(e->grid()->Col(), int(rivcol::Qty));
    type(quantity);
    enter();
    QCOMPARE(e->grid()->Col(), int(rivcol::Price1));
    if (!price.isEmpty())
        type(price);
    enter();
}

}  // namespace

class TestRequisitionKeys : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { purchasinguser::reset(); }

    void linesByEnterAlone_data() { testdb::addEngineRows(); }
    void linesByEnterAlone()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        purchasinguser::Answers answers;
        const auto main = purchasinguser::mainWindow("mnuPr");
        DocumentList *list = requisitionList();
        QVERIFY(list && list->isVisible());
        frmRIVDetails *e = requisitionEntry();
        const int before = Conn().scalar("SELECT COUNT(*) FROM tbInvRIVHeader").toInt();

        // Left mid-work.
        bool worked = false;
        {
            const auto steps = testmodal::whenShown(e, [&] {
                GridEntry *g = e->grid();
                QCOMPARE(focused(), QString("cboLocation"));
                QVERIFY(!drawnAsCurrent(g, 1, rivcol::ItemCode));   // the keys are not there
                enter();
                QCOMPARE(focused(), QString("geList"));
                QCOMPARE(g->Row(), 1);
                QCOMPARE(g->Col(), int(rivcol::ItemCode));
                QVERIFY(drawnAsCurrent(g, 1, rivcol::ItemCode));
                typeLine(e, "10001", "20", "");
                QCOMPARE(g->TextMatrix(1, rivcol::Qty), QString("20"));
                QCOMPARE(g->TextMatrix(1, rivcol::Price1), QString("12.5"));
                QCOMPARE(g->Rows(), 3);   // Enter on the price went on to a new line
                QCOMPARE(g->Row(), 2);
                QCOMPARE(g->Col(), int(rivcol::ItemCode));
                worked = true;   // left with one line typed
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
            });
            list->searchBox()->setFocus();
            QTest::keyClick(list->searchBox(), Qt::Key_N, Qt::AltModifier);
            QTRY_VERIFY(steps.ran());   // "&New" pressed by its key opens the entry
        }
        QVERIFY(worked);
        QVERIFY(!e->isVisible());
        QCOMPARE(Conn().scalar("SELECT COUNT(*) FROM tbInvRIVHeader").toInt(), before);
        purchasinguser::activate(main.get());

        // Anew: nothing to save yet, then two lines typed and saved.
        worked = false;
        {
            const auto steps = testmodal::whenShown(e, [&] {
                GridEntry *g = e->grid();
                QCOMPARE(focused(), QString("cboLocation"));
                QCOMPARE(g->Rows(), 2);
                QCOMPARE(g->TextMatrix(1, rivcol::ItemCode), QString());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
                QTRY_COMPARE(answers.texts, QStringList{frmRIVDetails::NoLinesMessage});   // "&Save" by its key
                QVERIFY(e->isVisible());
                QCOMPARE(focused(), QString("geList"));   // where the lines are typed
                typeLine(e, "10001", "4", "15");
                typeLine(e, "10002", "3", "");
                QCOMPARE(g->Rows(), 4);
                QCOMPARE(g->Row(), 3);
                QCOMPARE(g->Col(), int(rivcol::ItemCode));
                QCOMPARE(e->lblTotal->text(), QString("120.00"));
                worked = true;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
            });
            list->searchBox()->setFocus();
            QTest::keyClick(list->searchBox(), Qt::Key_N, Qt::AltModifier);
            QTRY_VERIFY(steps.ran());   // "&New" pressed by its key opens the entry
        }
        QVERIFY(worked);
        QVERIFY(!e->isVisible());
        QCOMPARE(answers.texts, QStringList{frmRIVDetails::NoLinesMessage});
        const qint32 record = Conn().scalar("SELECT MAX(RecordNumber) FROM tbInvRIVHeader").toInt();
        QStringList lines;
        for (const Row &r : Conn().query("SELECT ItemID, Qty, UnitCost FROM tbInvRIVDetails WHERE RecordNumber = ? "
                                         "ORDER BY ItemID",
                                         {record}))
            lines << QStringLiteral("%1 %2 %3").arg(r.text("ItemID")).arg(r.number("Qty")).arg(r.number("UnitCost"));
        QCOMPARE(lines, (QStringList{"10001 4 15", "10002 3 20"}));
        QCOMPARE(Conn().scalar("SELECT COUNT(*) FROM tbInvRIVHeader").toInt(), before + 1);
    }
};

INV_TEST_MAIN(TestRequisitionKeys)
#include "tst_requisitionkeys.moc"
