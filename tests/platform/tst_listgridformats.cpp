// The list grid showing values through its columns' formats: numbers with
// their decimals and right-aligned, dates as mm/dd/yyyy (from typed values
// and from the texts SQLite hands over), marks as a tick, other values as
// text; the stored value unchanged; a cut cell's tooltip; formats kept when
// a statement is bound again, on both engines; the grid's cells, lines and
// scroll bars drawn as the style draws a table view's.

#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"

#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTest>

using namespace inv;

Q_DECLARE_METATYPE(inv::CellFormat)

namespace {

const Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment Centre = Qt::AlignHCenter | Qt::AlignVCenter;

Qt::Alignment alignmentOf(const ListGrid &grid, int row, int col)
{
    const QModelIndex index = grid.model()->index(row - grid.fixedRows(), col);
    return grid.model()->data(index, Qt::TextAlignmentRole).value<Qt::Alignment>();
}

const QDateTime Afternoon(QDate(2026, 12, 13), QTime(14, 5, 9));

// Rows of a code, a name (every fourth from the second too long for a
// narrow column), an amount, a date and a note, under `format`'s headings.
void fillSample(ListGrid &grid, const char *format, int rows)
{
    grid.setShape(1, int(parseFormatString(format).size()));
    grid.setFormatString(format);
    for (int i = 0; i < rows; ++i)
        grid.addRow({QString("0000%1").arg(i), i % 4 == 1 ? "A NAME FAR TOO LONG FOR ITS NARROW COLUMN" : QString("ITEM %1").arg(i),
                     QString::number(1234.5 * i), Afternoon.addDays(i).toString("yyyy-MM-dd HH:mm:ss"), "a note"});
}

}  // namespace

class TestListGridFormats : public QObject {
    Q_OBJECT

private slots:
    void shownThroughFormat_data()
    {
        QTest::addColumn<CellFormat>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("stored");  // text(), as code reads the cell

        const int right = int(Right), centre = int(Centre), left = int(Left);
        const CellFormat amount = CellFormat::number(2), money = CellFormat::number(2, true);

        QTest::newRow("number, double") << amount << QVariant(2200.0) << "2200.00" << right << "2200";
        QTest::newRow("number, numeric text") << amount << QVariant("2200.00000") << "2200.00" << right << "2200.00000";
        QTest::newRow("number, whole") << CellFormat::number(0) << QVariant(4000) << "4000" << right << "4000";
        QTest::newRow("number, rounded half up") << amount << QVariant(33079.305) << "33079.31" << right << "33079.305";
        QTest::newRow("number, negative") << CellFormat::number(4) << QVariant(-0.5) << "-0.5000" << right << "-0.5";
        QTest::newRow("number, grouped") << money << QVariant(1234567.891) << "1,234,567.89" << right << "1234567.891";
        QTest::newRow("number, grouped text") << money << QVariant("33079.3") << "33,079.30" << right << "33079.3";
        QTest::newRow("number, grouped small") << money << QVariant(12.5) << "12.50" << right << "12.5";
        QTest::newRow("number, Null") << amount << QVariant() << "" << right << "";
        QTest::newRow("number, text") << amount << QVariant("N/A") << "N/A" << right << "N/A";
        QTest::newRow("number, text with comma") << amount << QVariant("1,234") << "1,234" << right << "1,234";

        const CellFormat date = CellFormat::date(), dateTime = CellFormat::dateTime();
        QTest::newRow("date, date") << date << QVariant(QDate(2026, 12, 13)) << "12/13/2026" << centre << "2026-12-13 00:00:00";
        QTest::newRow("date, date-time") << date << QVariant(Afternoon) << "12/13/2026" << centre << "2026-12-13 14:05:09";
        QTest::newRow("date, ISO date-time text") << date << QVariant("2026-12-13 14:05:09") << "12/13/2026" << centre
                                                   << "2026-12-13 14:05:09";
        QTest::newRow("date, ISO date text") << date << QVariant("2026-12-13") << "12/13/2026" << centre << "2026-12-13";
        QTest::newRow("date, ISO with fraction") << date << QVariant("2026-12-13 14:05:09.250") << "12/13/2026" << centre
                                                  << "2026-12-13 14:05:09.250";
        QTest::newRow("date, shown form") << date << QVariant("06/30/2027") << "06/30/2027" << centre << "06/30/2027";
        QTest::newRow("date, short shown form") << date << QVariant("6/3/2027") << "06/03/2027" << centre << "6/3/2027";
        QTest::newRow("date, Null") << date << QVariant() << "" << centre << "";
        QTest::newRow("date, text") << date << QVariant("LOT-7001") << "LOT-7001" << centre << "LOT-7001";
        QTest::newRow("date, impossible day") << date << QVariant("2026-02-30") << "2026-02-30" << centre << "2026-02-30";
        QTest::newRow("date-time, date-time") << dateTime << QVariant(Afternoon) << "12/13/2026 02:05:09 PM" << centre
                                               << "2026-12-13 14:05:09";
        QTest::newRow("date-time, ISO text") << dateTime << QVariant("2026-12-13 14:05:09") << "12/13/2026 02:05:09 PM"
                                              << centre << "2026-12-13 14:05:09";
        QTest::newRow("date-time, date alone") << dateTime << QVariant("2026-12-13") << "12/13/2026" << centre << "2026-12-13";

        const CellFormat mark = CellFormat::mark();
        QTest::newRow("mark, true") << mark << QVariant(true) << QStringLiteral("\u2713") << centre << "true";
        QTest::newRow("mark, false") << mark << QVariant(false) << "" << centre << "false";
        QTest::newRow("mark, 1") << mark << QVariant(1) << QStringLiteral("\u2713") << centre << "1";
        QTest::newRow("mark, 0") << mark << QVariant(0) << "" << centre << "0";
        QTest::newRow("mark, text") << mark << QVariant("*") << "*" << centre << "*";

        QTest::newRow("text, number") << CellFormat::text() << QVariant(2200.5) << "2200.5" << left << "2200.5";
        QTest::newRow("text, numeric text") << CellFormat::text() << QVariant("2200.00000") << "2200.00000" << left
                                             << "2200.00000";
        QTest::newRow("text, date") << CellFormat::text() << QVariant(QDate(2026, 12, 13)) << "2026-12-13 00:00:00" << left
                                     << "2026-12-13 00:00:00";
    }

    void shownThroughFormat()
    {
        QFETCH(CellFormat, format);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QFETCH(int, alignment);
        QFETCH(QString, stored);
        ListGrid grid;
        grid.setShape(3, 2);
        grid.setColumnFormat(1, format);
        grid.setValue(1, 1, value);
        grid.setValue(2, 1, value);
        QCOMPARE(grid.shownText(1, 1), shown);
        QCOMPARE(int(alignmentOf(grid, 1, 1)), alignment);
        QCOMPARE(grid.text(1, 1), stored);
        QCOMPARE(grid.value(1, 1), value);
        // The format is the column's: the other column shows plain text.
        grid.setValue(1, 0, value);
        QCOMPARE(grid.shownText(1, 0), grid.text(1, 0));
        QCOMPARE(alignmentOf(grid, 1, 0), Left);
    }

    // A format string's right or centre alignment stays; its left one gives
    // way to the format's (a "<Amount" heading on a number column).
    void formatStringAlignment()
    {
        ListGrid grid;
        grid.setShape(2, 3);
        for (int c = 0; c < 3; ++c)
            grid.setColumnFormat(c, CellFormat::number(2));
        grid.setFormatString(QStringLiteral("<Amount |^Qty |>Cost"));
        QCOMPARE(alignmentOf(grid, 1, 0), Right);
        QCOMPARE(alignmentOf(grid, 1, 1), Centre);
        QCOMPARE(alignmentOf(grid, 1, 2), Right);
        QCOMPARE(grid.text(0, 0), QStringLiteral("Amount"));
    }

    // A column too narrow for its text shows the text whole as its tooltip;
    // one wide enough shows none.
    void cutCellTooltip()
    {
        ListGrid grid;
        grid.setShape(3, 2);
        grid.setColumnFormat(1, CellFormat::number(2, true));
        grid.setText(1, 0, QStringLiteral("AMOXICILLIN 500MG CAPSULE"));
        grid.setValue(1, 1, 1234567.5);
        grid.setText(2, 0, QStringLiteral("A"));
        grid.setColWidth(0, 600);
        grid.setColWidth(1, 600);
        QCOMPARE(grid.cutText(1, 0), QStringLiteral("AMOXICILLIN 500MG CAPSULE"));
        QCOMPARE(grid.cutText(1, 1), QStringLiteral("1,234,567.50"));
        QCOMPARE(grid.cutText(2, 0), QString());
        QCOMPARE(grid.cutText(2, 1), QString());  // empty
        grid.setColWidth(0, 6000);
        grid.setColWidth(1, 3000);
        QCOMPARE(grid.cutText(1, 0), QString());
        QCOMPARE(grid.cutText(1, 1), QString());

        // The view asks through a tooltip event at the cell.
        grid.setColWidth(0, 600);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid, testwait::CeilingMs));
        const QRect cell = grid.visualRect(grid.model()->index(0, 0));
        QHelpEvent help(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
        QVERIFY(QCoreApplication::sendEvent(grid.viewport(), &help));
    }

    // A statement's dates, amounts and marks as each engine hands them
    // over (SQLite: texts and whole numbers, PostgreSQL: typed numbers and
    // marks) show alike, and the formats stay when the grid is bound again.
    // Dates come as their text from both, made dates only when shown.
    void boundStatement_data() { testdb::addEngineRows(); }
    void boundStatement()
    {
        TESTDB_OPEN(db);
        testdb::insertRow(db, QStringLiteral("tbInvPOHeader"),
                          {{"RecordNumber", 1}, {"PONumber", "PO-1"}, {"SupplierID", "7"}, {"LocationID", "19"},
                           {"OrderDate", Afternoon}, {"RIVDate", QDate(2026, 12, 1)}, {"TotalCost", 2200.0},
                           {"OrderStatus", "U"}, {"isEP", 1}});
        testdb::insertRow(db, QStringLiteral("tbInvPOHeader"),
                          {{"RecordNumber", 2}, {"PONumber", "PO-2"}, {"SupplierID", "7"}, {"LocationID", "19"},
                           {"OrderDate", QDateTime(QDate(2027, 1, 2), QTime(8, 0))}, {"TotalCost", 33079.3},
                           {"OrderStatus", "U"}, {"isEP", 0}});
        ListGrid grid;
        const QString sql = QStringLiteral("SELECT PONumber, OrderDate, RIVDate, TotalCost, isEP FROM tbInvPOHeader "
                                           "WHERE RecordNumber >= ? ORDER BY RecordNumber");
        grid.bindQuery(db, sql, {1});
        grid.setColumnFormat(1, CellFormat::dateTime());
        grid.setColumnFormat(2, CellFormat::date());
        grid.setColumnFormat(3, CellFormat::number(2, true));
        grid.setColumnFormat(4, CellFormat::mark());
        const QStringList first{QStringLiteral("PO-1"), QStringLiteral("12/13/2026 02:05:09 PM"), QStringLiteral("12/01/2026"),
                                QStringLiteral("2,200.00"), QStringLiteral("\u2713")};
        for (int c = 0; c < 5; ++c)
            QCOMPARE(grid.shownText(1, c), first[c]);
        QCOMPARE(grid.value(1, 1), QVariant(QStringLiteral("2026-12-13 14:05:09")));
        QCOMPARE(grid.value(1, 2).toString().left(10), QStringLiteral("2026-12-01"));
        QCOMPARE(grid.shownText(2, 2), QString());
        QCOMPARE(grid.shownText(2, 3), QStringLiteral("33,079.30"));
        QCOMPARE(grid.shownText(2, 4), QString());
        QCOMPARE(alignmentOf(grid, 1, 3), Right);

        grid.bindQuery(db, sql, {2});
        QCOMPARE(grid.rows(), 2);
        QCOMPARE(grid.shownText(1, 1), QStringLiteral("01/02/2027 08:00:00 AM"));
        QCOMPARE(grid.shownText(1, 3), QStringLiteral("33,079.30"));
        QCOMPARE(alignmentOf(grid, 1, 3), Right);
        QCOMPARE(grid.text(1, 1), QStringLiteral("2027-01-02 08:00:00"));  // as code reads it, on both engines
    }

    // The grid draws its cells' text itself; they look as the style draws
    // them: left, right and centred, cut to their column, coloured, bold,
    // the current cell with its frame, a cell with a picture.
    void cellsLookAsTheStyleDrawsThem()
    {
        ListGrid grid;
        grid.resize(520, 200);
        fillSample(grid, "<Code |<Name |>Amount |^Date", 4);
        grid.setColumnFormat(2, CellFormat::number(2, true));
        grid.setColumnFormat(3, CellFormat::date());
        grid.setColWidth(1, 1500);
        grid.setRowColors(2, QColor(255, 128, 0), Qt::blue);
        grid.setStyleRule([](const QVector<QVariant> &v) {
            ListGridModel::Style s;
            s.bold = v.value(0).toString() == "00000";
            return s;
        });
        QPixmap picture(8, 8);
        picture.fill(Qt::red);
        grid.setCellPicture(4, 1, QIcon(picture), 1);
        grid.setCurrentCell(3, 1);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid, testwait::CeilingMs));
        const QImage drawn = grid.grab().toImage();
        grid.setItemDelegate(new QStyledItemDelegate(&grid));
        const QImage styled = grid.grab().toImage();
        QCOMPARE(drawn.size(), styled.size());
        QVERIFY(drawn == styled);
    }

    // A text too long for its column is cut letter by letter as the style
    // cuts a line it does not wrap, whether the grid cuts it before laying
    // it out (far too long) or after (just too long); a text past the edge
    // only by the blanks at its end, or of two lines, is drawn as the style
    // draws it. `past` is how many pixels the text (without blanks at its
    // end) runs past the cell's room, the first line's of two. (With the view's word wrap on, the
    // style would cut a text of several words after its last whole word.)
    void cutTextsLookAsTheStyleCutsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("past");
        QTest::addColumn<bool>("bold");
        const QString longName = "A NAME FAR TOO LONG FOR ITS NARROW COLUMN";
        QTest::newRow("far too long") << longName << 200 << false;
        QTest::newRow("far too long, bold") << longName << 200 << true;
        QTest::newRow("a pixel too long") << longName << 1 << false;
        QTest::newRow("a pixel too long, bold") << longName << 1 << true;
        QTest::newRow("just fits") << longName << 0 << false;
        QTest::newRow("blanks past the edge") << "ITEM 5" + QString(20, ' ') << 0 << false;
        QTest::newRow("two lines, the first far too long") << longName + "\nSECOND LINE" << 150 << false;
        QTest::newRow("one letter") << "W" << 4 << false;
    }

    void cutTextsLookAsTheStyleCutsThem()
    {
        QFETCH(QString, text);
        QFETCH(int, past);
        QFETCH(bool, bold);
        ListGrid grid;
        grid.resize(520, 120);
        grid.setShape(3, 2);
        grid.setText(1, 0, text);
        grid.setText(2, 0, "00002");
        grid.setText(1, 1, "NEXT");
        grid.setStyleRule([bold](const QVector<QVariant> &) {
            ListGridModel::Style s;
            s.bold = bold;
            return s;
        });
        QFont font = grid.font();
        font.setBold(bold);
        const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
        const int room = std::max(1, QFontMetrics(font).horizontalAdvance(text.section('\n', 0, 0).trimmed()) - past);
        grid.setColumnWidth(0, room + 2 * margin + 1);  // and the grid line
        grid.setWordWrap(false);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid, testwait::CeilingMs));
        const QImage drawn = grid.grab().toImage();
        grid.setItemDelegate(new QStyledItemDelegate(&grid));
        const QImage styled = grid.grab().toImage();
        if (drawn != styled) {
            drawn.save(QDir::temp().filePath("listgrid-cut.png"));
            styled.save(QDir::temp().filePath("style-cut.png"));
        }
        QVERIFY(drawn == styled);
    }

    // The grid fills its lines and keeps its scroll bars' pictures; it looks
    // pixel for pixel as a table view over the same rows drawn by the style:
    // lines under hidden and shown rows, after hidden and shown columns,
    // the scroll bars painted again, scrolled, and after a cell changed.
    void gridLooksAsTheStylesTableView()
    {
        ListGrid grid;
        grid.resize(420, 230);
        fillSample(grid, "<Code |<Name |>Amount |^Date |<Note", 30);
        grid.setColumnFormat(2, CellFormat::number(2, true));
        grid.setColWidth(1, 3000);
        grid.setColWidth(3, 0);
        grid.setRowHidden(3, true);
        grid.setRowColors(2, QColor(255, 128, 0), Qt::blue);
        grid.setCurrentCell(4, 2);

        QTableView styled;
        styled.setModel(grid.model());
        styled.setHorizontalHeader(new QHeaderView(Qt::Horizontal, &styled));
        styled.horizontalHeader()->setSectionsClickable(true);
        styled.horizontalHeader()->setHighlightSections(true);
        styled.setSelectionMode(QAbstractItemView::NoSelection);
        styled.verticalHeader()->hide();
        styled.verticalHeader()->setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
        for (int c = 0; c < grid.cols(); ++c) {
            styled.setColumnWidth(c, grid.columnWidth(c));
            styled.setColumnHidden(c, grid.isColumnHidden(c));
        }
        styled.setRowHidden(2, true);
        styled.resize(grid.size());
        styled.setCurrentIndex(grid.currentIndex());
        grid.show();
        styled.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid, testwait::CeilingMs));
        QVERIFY(QTest::qWaitForWindowExposed(&styled, testwait::CeilingMs));
        QVERIFY(grid.horizontalScrollBar()->isVisible() && grid.verticalScrollBar()->isVisible());

        const auto sameLook = [&](const char *step) {
            const QImage ours = grid.grab().toImage(), theirs = styled.grab().toImage();
            if (ours != theirs) {
                ours.save(QDir::temp().filePath(QStringLiteral("listgrid-%1.png").arg(step)));
                theirs.save(QDir::temp().filePath(QStringLiteral("tableview-%1.png").arg(step)));
            }
            QVERIFY2(ours == theirs, step);
        };
        sameLook("shown");
        sameLook("painted again");
        for (QTableView *view : {static_cast<QTableView *>(&grid), &styled}) {
            view->verticalScrollBar()->setValue(5);
            view->horizontalScrollBar()->setValue(40);
        }
        sameLook("scrolled");
        grid.setText(6, 0, "CHANGED");
        sameLook("a cell changed");
    }
};

INV_TEST_MAIN(TestListGridFormats)
#include "tst_listgridformats.moc"
