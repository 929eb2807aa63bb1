// A column table over the editable line grid: a line written as the columns'
// formats show it and read back as it was, the cells a save refuses, and the
// grid's headings, widths, alignments and typing set from the table.
#include "common/gridtyping.h"
#include "common/testmain.h"
#include "platform/apperror.h"
#include "platform/kit/gridcolumns.h"

#include <QAbstractItemModel>
#include <QTest>
#include <QToolButton>
#include <memory>

using inv::CellEntry;
using inv::CellFormat;
using inv::GridEntry;

namespace {

// One grid line's values, a member for each column that is both written and read. Full and the
// test tables build it by position, so a change in member order changes what those initialisers
// mean.
struct Sample {
    QString code;
    double quantity = 0;
    double packing = 0;
    int count = 0;
    QDate expiry;
    bool vat = false;
    double cost = 0;
    QString remarks;
    // Doubles are compared exactly, so a line read back is equal when its cell text parses to the
    // very double the expected literal gives, as "1.01" does for 1.01.
    bool operator==(const Sample &) const = default;
};

// Grid column numbers, in the order of the entries in SampleColumns; the two must be changed
// together. Columns stands last and so equals the number of columns, 10.
enum { Marker, Code, Quantity, Packing, Count, Expiry, Vat, Cost, Amount, Remarks, Columns };

// Each entry gives a heading, a width, a format, the member it is bound to and its options. The
// first has no binding, so write leaves its cell as it is. Amount is worked out from two members
// and has nothing to be read back into. The name option is the wording a refusal uses, and a
// column without open is locked to typing.
const inv::ColumnTable<Sample> SampleColumns{
    {"", 250, CellFormat::text(), {}},
    {"Code", 1200, CellFormat::text(), inv::field(&Sample::code),
     {.maxLength = 5, .button = CellEntry::LookupButton, .open = true}},
    {"Qty", 900, CellFormat::number(2), inv::field(&Sample::quantity),
     {.typing = CellEntry::DecimalNumber, .open = true, .name = "quantity", .required = true}},
    {"Packing", 900, CellFormat::text(), inv::field(&Sample::packing),
     {.typing = CellEntry::WholeNumber, .open = true, .align = Qt::AlignRight, .name = "packing", .whole = true}},
    {"Count", 0, CellFormat::text(), inv::field(&Sample::count), {.name = "count"}},
    {"Expiry", 1100, CellFormat::date(), inv::field(&Sample::expiry), {.name = "expiry"}},
    {"VAT", 500, CellFormat::mark(), inv::field(&Sample::vat), {.open = true, .mark = 'Y', .name = "VAT"}},
    {"Cost", 1200, CellFormat::number(4), inv::field(&Sample::cost), {.align = Qt::AlignLeft, .name = "cost"}},
    {"Amount", 1500, CellFormat::number(2, true),
     inv::shown<Sample>([](const Sample &s) { return s.quantity * s.cost; })},
    {"Remarks", 2000, CellFormat::text(), inv::field(&Sample::remarks), {.open = true}},
};

const Sample Full{"A1", 2.5, 10, 7, QDate(2024, 3, 7), true, 1234.5678, "O'BRIEN ÑIÑO"};

std::unique_ptr<GridEntry> makeGrid(bool editable = true)
{
    auto grid = std::make_unique<GridEntry>();
    grid->setRows(3);
    SampleColumns.applyTo(*grid, editable);
    grid->resize(900, 300);
    grid->show();
    if (!QTest::qWaitForWindowExposed(grid.get(), testwait::CeilingMs))
        qFatal("grid not shown");
    return grid;
}

Qt::Alignment alignment(const GridEntry &grid, int col)
{
    return Qt::Alignment(grid.model()->index(0, col).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
}

}  // namespace

// The data tables carry Sample through Qt's meta-type system. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Sample)

class TestGridColumns : public QObject {
    Q_OBJECT
private slots:
    // Each field as its column shows it, and the same line read back.
    void writtenAsShownAndReadBack_data()
    {
        QTest::addColumn<Sample>("line");
        QTest::addColumn<QStringList>("cells");  // Code .. Remarks
        QTest::addColumn<Sample>("back");        // read back as the cells hold it
        // The amount is 2.5 * 1234.5678 = 3086.4195, shown with two decimals and separators as
        // 3,086.42.
        QTest::newRow("every field") << Full
                                     << QStringList{"A1", "2.50", "10", "7", "03/07/2024", "Y", "1234.5678", "3,086.42",
                                                    "O'BRIEN ÑIÑO"}
                                     << Full;
        // The nearest double to 1.005 lies just below it, so rounding the binary value would give
        // 1.00; the cell must show 1.01. The amount comes from the unrounded members: 1.005 *
        // 0.00005 is about 0.00005, shown as 0.00. Spaces around a text are kept both ways.
        QTest::newRow("decimals rounded as shown")
            << Sample{"B", 1.005, 12, -3, {}, false, 0.00005, "  spaced  "}
            << QStringList{"B", "1.01", "12", "-3", "", "", "0.0001", "0.00", "  spaced  "}
            << Sample{"B", 1.01, 12, -3, {}, false, 0.0001, "  spaced  "};
        // Zeros are written out in their column's format, while false and a null date leave the
        // cell empty; both forms must read back as the defaults.
        QTest::newRow("empty line") << Sample{} << QStringList{"", "0.00", "0", "0", "", "", "0.0000", "0.00", ""}
                                    << Sample{};
    }
    void writtenAsShownAndReadBack()
    {
        QFETCH(Sample, line);
        QFETCH(QStringList, cells);
        QFETCH(Sample, back);
        auto grid = makeGrid();
        grid->setTextMatrix(2, Marker, "+");
        SampleColumns.write(*grid, 2, line);
        QStringList shown;
        for (int col = Code; col < Columns; ++col)
            shown << grid->TextMatrix(2, col);
        QCOMPARE(shown, cells);
        QCOMPARE(grid->TextMatrix(2, Marker), QString("+"));  // the screen's own column is left alone
        QVERIFY(SampleColumns.read(*grid, 2, inv::LineCells("Save", 2)) == back);
    }

    // A field's typed value shows the same text as the same value through a
    // QVariant, under every kind of column: a long list writes the typed form.
    void typedValueShownAsItsVariant_data()
    {
        QTest::addColumn<QVariant>("value");
        // The list covers values at the edges of formatting: 1e16 is past the range where a double
        // holds each whole number, and the text "12.5" looks like a number but has to be treated
        // alike by both forms. A null string or date still keeps its type inside the QVariant, so
        // the switch below finds the right case.
        const QList<std::pair<const char *, QVariant>> values{
            {"fraction", 1234.56785},      {"negative", -0.5},         {"large", 1e16},
            {"whole double", 12.0},        {"int", 42},                {"negative int", -7},
            {"true", true},                {"false", false},           {"text", QStringLiteral("12.5")},
            {"empty text", QString()},     {"date", QDate(2026, 2, 28)}, {"no date", QDate()},
        };
        for (const auto &[name, value] : values)
            QTest::newRow(name) << value;
    }
    void typedValueShownAsItsVariant()
    {
        QFETCH(QVariant, value);
        // Takes the value out of the QVariant, so that entryCellText is called with the C++ type
        // itself; strings go through the default case.
        const auto typed = [&value](const CellFormat &f) {
            switch (value.typeId()) {
            case QMetaType::Double: return inv::entryCellText(value.toDouble(), f, 'Y');
            case QMetaType::Int: return inv::entryCellText(value.toInt(), f, 'Y');
            case QMetaType::Bool: return inv::entryCellText(value.toBool(), f, 'Y');
            case QMetaType::QDate: return inv::entryCellText(value.toDate(), f, 'Y');
            default: return inv::entryCellText(value.toString(), f, 'Y');
            }
        };
        // Each value is tried under each format, including pairs a sensible table would not have,
        // such as a date in a number column; the two forms must agree there too.
        for (const CellFormat &f : {CellFormat::text(), CellFormat::number(0), CellFormat::number(2),
                                    CellFormat::number(4, true), CellFormat::date(), CellFormat::dateTime(), CellFormat::mark()})
            QCOMPARE(typed(f), inv::entryCellText(value, f, 'Y'));
    }

    // A cell a save would refuse, named by the line and the column; an empty
    // cell is 0 unless the column requires a number; a mark or a date that
    // is neither empty nor one is refused, never read as "no" or "none".
    void cellsReadAsASaveReadsThem_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<Sample>("read");
        // Each expected line is Full with just the member changed that the edited cell feeds.
        Sample zero = Full;
        zero.count = 0;
        Sample noVat = Full;
        noVat.vat = false;
        Sample noDate = Full;
        noDate.expiry = {};
        Sample blanks = Full;
        blanks.quantity = 3;
        // A refused case gives Sample{} merely to fill the column: read throws before there is a
        // line to compare.
        QTest::newRow("required number empty") << int(Quantity) << "" << "Line 4: the quantity is not a number." << Sample{};
        QTest::newRow("thousands separator") << int(Quantity) << "1,234.5" << "Line 4: the quantity is not a number."
                                             << Sample{};
        QTest::newRow("trailing text") << int(Cost) << "12abc" << "Line 4: the cost is not a number." << Sample{};
        QTest::newRow("fraction in a whole column") << int(Packing) << "2.5" << "Line 4: the packing must be a whole number."
                                                    << Sample{};
        // Count is bound to an int member and has no whole option, yet it refuses a fraction just
        // as Packing does, whose member is a double with the option set.
        QTest::newRow("fraction in a whole field") << int(Count) << "1.5" << "Line 4: the count must be a whole number."
                                                   << Sample{};
        // 10,000,000,000 is above the int limit of 2,147,483,647, so the message states the range
        // and the value is not cut down to fit.
        QTest::newRow("whole field beyond its type")
            << int(Count) << "10000000000" << "Line 4: the count must be from -2,147,483,648 to 2,147,483,647."
            << Sample{};
        QTest::newRow("empty whole field is 0") << int(Count) << " " << "" << zero;
        QTest::newRow("blanks around a number") << int(Quantity) << " 3 " << "" << blanks;
        // The mark is compared with its case, so "y" is refused; "N" and blanks are both read as
        // false.
        QTest::newRow("mark of another letter") << int(Vat) << "y" << "Line 4: the VAT must be \"Y\" or empty." << Sample{};
        QTest::newRow("mark twice") << int(Vat) << "YY" << "Line 4: the VAT must be \"Y\" or empty." << Sample{};
        QTest::newRow("mark N") << int(Vat) << "N" << "" << noVat;
        QTest::newRow("no mark") << int(Vat) << " " << "" << noVat;
        QTest::newRow("mark with blanks") << int(Vat) << " Y " << "" << Full;
        // Dates are month first, as in 03/07/2024 for 7 March. This one has no month 31; the next
        // is well formed but names a day that February lacks.
        QTest::newRow("impossible date") << int(Expiry) << "31/02/2024" << "Line 4: the expiry is not a date." << Sample{};
        QTest::newRow("30 February") << int(Expiry) << "02/30/2026" << "Line 4: the expiry is not a date." << Sample{};
        QTest::newRow("no date") << int(Expiry) << "" << "" << noDate;
    }
    void cellsReadAsASaveReadsThem()
    {
        QFETCH(int, col);
        QFETCH(QString, cell);
        QFETCH(QString, refusal);
        QFETCH(Sample, read);
        auto grid = makeGrid();
        // The whole line is written first, so that the cell replaced below is the one thing that
        // can cause a refusal.
        SampleColumns.write(*grid, 1, Full);
        grid->setTextMatrix(1, col, cell);
        try {
            const Sample back = SampleColumns.read(*grid, 1, inv::LineCells("Save", 4));
            QVERIFY2(refusal.isEmpty(), "no refusal");
            QCOMPARE(back, read);
        } catch (const inv::AppError &e) {
            QCOMPARE(e.description(), refusal);
        }
    }

    // The grid takes its headings, widths, alignments and typing from the
    // table; a grid that may not be edited has every column locked and no button.
    void gridSetFromTheTable()
    {
        auto grid = makeGrid();
        const QAbstractItemModel *m = grid->model();
        QCOMPARE(grid->Cols(), int(Columns));
        QCOMPARE(m->headerData(Quantity, Qt::Horizontal).toString(), QString("Qty"));
        QCOMPARE(m->headerData(Marker, Qt::Horizontal).toString(), QString());
        QCOMPARE(grid->ColWidth(Code), 1200);
        QCOMPARE(grid->ColWidth(Count), 0);
        QVERIFY(grid->isColumnHidden(Count));
        QCOMPARE(alignment(*grid, Code), Qt::AlignLeft);
        // Quantity sets no alignment of its own and gets the right side from its number format;
        // Packing has a text format and needs the option.
        QCOMPARE(alignment(*grid, Quantity), Qt::AlignRight);  // a number
        QCOMPARE(alignment(*grid, Packing), Qt::AlignRight);   // set by the column
        QCOMPARE(alignment(*grid, Cost), Qt::AlignLeft);       // set by the column
        QCOMPARE(alignment(*grid, Expiry), Qt::AlignLeft);
        QCOMPARE(SampleColumns.formatString(), QString("<|<Code|>Qty|>Packing|<Count|<Expiry|<VAT|<Cost|>Amount|<Remarks"));

        // These go through typed keys, so the column's filter applies: a whole-number column drops
        // the point and the x one by one, and "1.5x" leaves "15". Text set by code, as in the
        // refusal cases, is not filtered this way.
        gridtyping::typeIntoCell(grid.get(), 1, Packing, "1.5x");
        QCOMPARE(grid->TextMatrix(1, Packing), QString("15"));
        gridtyping::typeIntoCell(grid.get(), 1, Quantity, "1a2.5");
        QCOMPARE(grid->TextMatrix(1, Quantity), QString("12.5"));
        gridtyping::typeIntoCell(grid.get(), 1, Code, "ABCDEFG");
        QCOMPARE(grid->TextMatrix(1, Code), QString("ABCDE"));
        gridtyping::typeIntoCell(grid.get(), 1, Amount, "9");
        QCOMPARE(grid->TextMatrix(1, Amount), QString());  // not open: locked
        // The button belongs to the current cell, so the cursor must be on Code, the column that
        // has one, before it can show.
        grid->setCol(Code);
        QVERIFY(grid->lookupButton()->isVisible());

        auto shown = makeGrid(false);
        for (int col = 0; col < Columns; ++col)
            QVERIFY(shown->isCellLocked(1, col));
        // The cursor is put on the lookup column, so the missing button can be due to nothing but
        // the grid not being editable.
        shown->setRow(1);
        shown->setCol(Code);
        QVERIFY(!shown->lookupButton()->isVisible());
    }
};

INV_TEST_MAIN(TestGridColumns)
#include "tst_gridcolumns.moc"
