// The column table between a line record and its grid row, and the line
// entry's boxes bound to the grid.
#include "common/testmain.h"
#include "platform/kit/columntable.h"
#include "platform/kit/lineentry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

struct Line {
    QString itemId;
    double quantity = 0;
    double cost = 0;
    QDate expiry;
    bool free = false;
    QString dropped;
};

enum Col { Item, Quantity, Cost, Expiry, Free, Amount, Dropped };

const inv::ColumnTable<Line> Columns{
    {"Code", 1200, inv::CellFormat::text(), inv::field(&Line::itemId)},
    {"Quantity", 900, inv::CellFormat::number(2), inv::field(&Line::quantity)},
    {"Unit Cost", 1100, inv::CellFormat::number(4), inv::field(&Line::cost)},
    {"Expiry", 1200, inv::CellFormat::date(), inv::field(&Line::expiry)},
    {"Free", 0, inv::CellFormat::mark(), inv::field(&Line::free)},
    {"Amount", 1300, inv::CellFormat::number(2, true), inv::shown<Line>([](const Line &l) { return l.quantity * l.cost; })},
    {"Dropped", 0, inv::CellFormat::text(), inv::field(&Line::dropped)},
};

}  // namespace

class TestLineEntry : public QObject {
    Q_OBJECT
private slots:
    void columnTableShapesTheGrid()
    {
        inv::ListGrid grid;
        grid.setShape(3, 2);  // rows of another shape are not kept
        Columns.applyTo(grid);
        QCOMPARE(grid.cols(), 7);
        QCOMPARE(grid.rows(), 1);
        QCOMPARE(grid.text(0, Cost), QString("Unit Cost"));
        QCOMPARE(grid.colWidth(Free), 0);
        QCOMPARE(grid.colWidth(Expiry), 1200);
        QCOMPARE(int(grid.columnFormat(Cost).kind), int(inv::CellFormat::Kind::Number));
        QCOMPARE(grid.columnFormat(Cost).decimals, 4);
        QCOMPARE(int(grid.columnFormat(Expiry).kind), int(inv::CellFormat::Kind::Date));
    }

    void recordsGoThroughTheGridUnchanged()
    {
        inv::ListGrid grid;
        Columns.applyTo(grid);
        const Line first{"00042", 12.5, 3.1416, QDate(2027, 6, 30), true, {}};
        const Line second{"O'BRIEN Ñ", 0.25, 1234567.8912, QDate(), false, {}};
        const int r1 = Columns.append(grid, first);
        const int r2 = Columns.append(grid, second);
        QCOMPARE(r1, 1);
        QCOMPARE(r2, 2);
        QCOMPARE(grid.value(r1, Amount).toDouble(), 12.5 * 3.1416);  // a figure shown, not taken back
        for (const auto &[row, want] : {std::pair{r1, first}, std::pair{r2, second}}) {
            const Line back = Columns.read(grid, row);
            QCOMPARE(back.itemId, want.itemId);
            QCOMPARE(back.quantity, want.quantity);
            QCOMPARE(back.cost, want.cost);
            QCOMPARE(back.expiry, want.expiry);
            QCOMPARE(back.free, want.free);
        }
    }

    void boxesWriteShowAndDeleteLines()
    {
        inv::ListGrid grid;
        Columns.applyTo(grid);
        QLineEdit code, quantity, cost, expiry, counter, total;
        QCheckBox free;
        inv::LineEntry lines(&grid);
        lines.bind(&code, Item);
        lines.bind(&quantity, Quantity);
        lines.bind(&cost, Cost);
        lines.bind(&expiry, Expiry);
        lines.bind(&free, Free);
        lines.setDeletedMark(Dropped);
        lines.setCounter(&counter);
        lines.addTotal(&total, Quantity);
        QSignalSpy changed(&lines, &inv::LineEntry::linesChanged);

        auto type = [&](const char *c, const char *q, const char *u, const char *e, bool f) {
            code.setText(c), quantity.setText(q), cost.setText(u), expiry.setText(e), free.setChecked(f);
        };
        type("A1", "10", "2.5", "06/30/2027", true);
        QCOMPARE(lines.write(), 1);
        type("B2", "4.5", "1", "", false);
        QCOMPARE(lines.write(0), 2);
        QCOMPARE(counter.text(), QString("2"));
        QCOMPARE(total.text(), QString("14.50"));

        // Typed text becomes the column's kind of value.
        QCOMPARE(grid.value(1, Quantity), QVariant(10.0));
        QCOMPARE(grid.value(1, Expiry), QVariant(QDate(2027, 6, 30)));
        QCOMPARE(grid.value(1, Free), QVariant(true));
        QVERIFY(grid.value(2, Expiry).isNull());

        // A row shown back in the boxes, in its column's format, and rewritten in place.
        lines.clearBoxes();
        QVERIFY(code.text().isEmpty() && !free.isChecked());
        lines.show(1);
        QCOMPARE(code.text(), QString("A1"));
        QCOMPARE(quantity.text(), QString("10.00"));
        QCOMPARE(cost.text(), QString("2.5000"));
        QCOMPARE(expiry.text(), QString("06/30/2027"));
        QVERIFY(free.isChecked());
        quantity.setText("7");
        QCOMPARE(lines.write(1), 1);
        QCOMPARE(grid.rows(), 3);
        QCOMPARE(total.text(), QString("11.50"));

        // A deleted line keeps its row, hidden and marked, and leaves the counts.
        lines.remove(1);
        QVERIFY(grid.isRowHidden(1));
        QCOMPARE(grid.text(1, Dropped), QString("X"));
        QCOMPARE(lines.keptRows(), QList<int>{2});
        QCOMPARE(counter.text(), QString("1"));
        QCOMPARE(total.text(), QString("4.50"));
        QCOMPARE(changed.count(), 4);
    }
};

INV_TEST_MAIN(TestLineEntry)
#include "tst_lineentry.moc"
