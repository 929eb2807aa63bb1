// The column table between a line record and its grid row, and the line
// entry's boxes bound to the grid.
#include "common/testmain.h"
#include "platform/apperror.h"
#include "platform/kit/columntable.h"
#include "platform/kit/lineentry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Sends a record into a grid row and back through one column table, and drives entry boxes bound
// to the same columns. Each test builds its own grid and applies the table before anything else,
// which leaves a heading in row 0, so lines start at row 1. The same columns then serve both ways
// in: whole records appended and read back, or text typed in boxes and written row by row. Stored
// values are compared apart from the text shown, since a column's format changes only the latter.
struct Line {
    QString itemId;
    int record = 0;
    double quantity = 0;
    double cost = 0;
    QDate expiry;
    bool free = false;
    QString dropped;
};

// These are column positions in the table below, so both lists must keep the same order; a column
// inserted in one alone would shift every later name onto the wrong cell. The order is not that of
// the record's fields: record comes second there and last here.
enum Col { Item, Quantity, Cost, Expiry, Free, Amount, Dropped, Record };

// The headings also name the cell in refusals, in lower case: "Unit Cost" becomes "the unit cost".
// Amount is worked out from two other fields and has no field to be read back into.
const inv::ColumnTable<Line> Columns{
    {"Code", 1200, inv::CellFormat::text(), inv::field(&Line::itemId)},
    {"Quantity", 900, inv::CellFormat::number(2), inv::field(&Line::quantity)},
    {"Unit Cost", 1100, inv::CellFormat::number(4), inv::field(&Line::cost)},
    {"Expiry", 1200, inv::CellFormat::date(), inv::field(&Line::expiry)},
    {"Free", 0, inv::CellFormat::mark(), inv::field(&Line::free)},
    {"Amount", 1300, inv::CellFormat::number(2, true), inv::shown<Line>([](const Line &l) { return l.quantity * l.cost; })},
    {"Dropped", 0, inv::CellFormat::text(), inv::field(&Line::dropped)},
    {"Requisition", 0, inv::CellFormat::text(), inv::field(&Line::record)},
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
        QCOMPARE(grid.cols(), 8);
        // Of the three rows set above only the heading is left.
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
        const Line first{"00042", 2147483647, 12.5, 3.1416, QDate(2027, 6, 30), true, {}};
        // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
        // a minus sign before it would apply to a wider type. The empty date must come back empty
        // too.
        const Line second{"O'BRIEN Ñ", -2147483647 - 1, 0.25, 1234567.8912, QDate(), false, {}};
        const int r1 = Columns.append(grid, first);
        const int r2 = Columns.append(grid, second);
        QCOMPARE(r1, 1);
        QCOMPARE(r2, 2);
        QCOMPARE(grid.value(r1, Amount).toDouble(), 12.5 * 3.1416);  // a figure shown, not taken back
        for (const auto &[row, want] : {std::pair{r1, first}, std::pair{r2, second}}) {
            const Line back = Columns.read(grid, row);
            QCOMPARE(back.itemId, want.itemId);
            QCOMPARE(back.record, want.record);
            QCOMPARE(back.quantity, want.quantity);
            // QCOMPARE allows doubles a relative difference of about 1e-12. Rounding 1234567.8912
            // to two decimals would be off by about 1e-9, so a lost decimal still fails here.
            QCOMPARE(back.cost, want.cost);
            QCOMPARE(back.expiry, want.expiry);
            QCOMPARE(back.free, want.free);
        }
    }

    // A number cell holding text, or a whole number its field cannot hold,
    // is refused by name rather than read as another number.
    void numberCellsReadWholeOrRefused_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<QString>("refusal");  // empty: read as `read`
        QTest::addColumn<double>("read");
        QTest::newRow("trailing text") << int(Quantity) << QVariant("12abc") << "Line 1: the quantity is not a number." << 0.0;
        QTest::newRow("thousands") << int(Quantity) << QVariant("1,234") << "Line 1: the quantity is not a number." << 0.0;
        QTest::newRow("thousands and decimals") << int(Cost) << QVariant("1,234.5")
                                                << "Line 1: the unit cost is not a number." << 0.0;
        QTest::newRow("NaN") << int(Cost) << QVariant("NaN") << "Line 1: the unit cost is not a number." << 0.0;
        // The largest double is about 1.8e308, so this text has no finite value and gets the same
        // refusal as a word.
        QTest::newRow("beyond a double") << int(Quantity) << QVariant("1e309") << "Line 1: the quantity is not a number."
                                         << 0.0;
        // An empty cell counts as zero, while the spaces around the number in the next row are
        // ignored.
        QTest::newRow("empty text") << int(Quantity) << QVariant("") << "" << 0.0;
        QTest::newRow("number text") << int(Quantity) << QVariant(" 1234.5 ") << "" << 1234.5;
        // Cut to 32 bits, 10000000000 would become 1410065408, a believable but wrong record.
        QTest::newRow("record beyond 32 bits") << int(Record) << QVariant(qint64(10000000000))
                                               << "Line 1: the requisition must be from -2,147,483,648 to 2,147,483,647."
                                               << 0.0;
        QTest::newRow("record text beyond 32 bits")
            << int(Record) << QVariant("2147483648")
            << "Line 1: the requisition must be from -2,147,483,648 to 2,147,483,647." << 0.0;
        QTest::newRow("record with a fraction") << int(Record) << QVariant(2.5)
                                                << "Line 1: the requisition must be a whole number." << 0.0;
        // The upper limit itself is accepted, one below the text refused above. A double holds
        // every 32-bit integer exactly, so comparing as doubles loses nothing.
        QTest::newRow("largest record") << int(Record) << QVariant(qint64(2147483647)) << "" << 2147483647.0;
    }
    void numberCellsReadWholeOrRefused()
    {
        QFETCH(int, col);
        QFETCH(QVariant, cell);
        QFETCH(QString, refusal);
        QFETCH(double, read);
        inv::ListGrid grid;
        Columns.applyTo(grid);
        const int row = Columns.append(grid, Line{"00042", 7, 1, 2, {}, false, {}});
        grid.setValue(row, col, cell);
        try {
            const Line back = Columns.read(grid, row);
            QVERIFY2(refusal.isEmpty(), "no refusal");
            // Picks the field behind the tested column; the data uses only Record, Cost and
            // Quantity, so Quantity is the last case.
            QCOMPARE(col == Record ? double(back.record) : col == Cost ? back.cost : back.quantity, read);
        } catch (const inv::AppError &e) {
            QCOMPARE(e.description(), refusal);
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
        // Row 0 is the heading, so writing to it adds a line, just as giving no row does.
        QCOMPARE(lines.write(0), 2);
        QCOMPARE(counter.text(), QString("2"));
        // 10 + 4.5, shown with the quantity column's two decimals.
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
        // All the boxes are written, not just the quantity, so the formatted texts shown from the
        // row must convert back to values.
        QCOMPARE(lines.write(1), 1);
        QCOMPARE(grid.rows(), 3);
        // 7 + 4.5: the old 10 is replaced, not added to.
        QCOMPARE(total.text(), QString("11.50"));

        // A deleted line keeps its row, hidden and marked, and leaves the counts.
        lines.remove(1);
        QVERIFY(grid.isRowHidden(1));
        QCOMPARE(grid.text(1, Dropped), QString("X"));
        // The remaining line keeps its row number, so rows held elsewhere stay valid after a
        // removal.
        QCOMPARE(lines.keptRows(), QList<int>{2});
        QCOMPARE(counter.text(), QString("1"));
        QCOMPARE(total.text(), QString("4.50"));
        // Three writes and one removal; clearing the boxes and showing a row do not count as
        // changes.
        QCOMPARE(changed.count(), 4);
    }

    // A mark box in a text column writes "Y" or "N" and shows "N" unticked;
    // without a deleted-mark column a deleted line's row is hidden all the same.
    void textMarksAndHiddenRows()
    {
        inv::ListGrid grid;
        Columns.applyTo(grid);
        QLineEdit code, total;
        QCheckBox mark;
        QRadioButton yes, no;
        inv::LineEntry lines(&grid);
        lines.bind(&code, Item);
        // Here the column is an ordinary bound one, not the deleted mark as in the test above.
        lines.bind(&mark, Dropped);
        lines.bind(&yes, Record);
        lines.addTotal(&total, Quantity);
        no.setChecked(true);

        for (const auto &[item, ticked] : {std::pair{"A1", true}, std::pair{"B2", false}, std::pair{"C3", true}}) {
            code.setText(item);
            mark.setChecked(ticked);
            lines.write();
        }
        QCOMPARE(grid.text(1, Dropped), QString("Y"));
        QCOMPARE(grid.text(2, Dropped), QString("N"));
        QCOMPARE(grid.text(1, Record), QString("N"));  // the radio left unticked
        // Ticked first, so that showing row 2 has to untick it.
        mark.setChecked(true);
        lines.show(2);
        QVERIFY(!mark.isChecked());
        lines.show(3);
        QVERIFY(mark.isChecked());

        lines.remove(2);
        QCOMPARE(grid.rows(), 4);
        QVERIFY(grid.isRowHidden(2));
        QCOMPARE(grid.text(2, Item), QString("B2"));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(lines.keptRows(), (QList<int>{1, 3}));
    }
};

INV_TEST_MAIN(TestLineEntry)
#include "tst_lineentry.moc"
