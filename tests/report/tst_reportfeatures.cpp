// Template features, one small template each: sub-reports where the template
// places them and linked to the main report, page header and footer from the
// current row, wrapping and the column gap, new page per group with its page
// numbers, conditions, the last-page band, running and brought/carried-forward
// totals, min/max, formulas and number formats, cross-tabs, barcodes, paper
// and margins, date-time parameters, the data-only text export and the
// titled spreadsheet (read back by LibreOffice where it is installed).

#include "common/testmain.h"
#include "common/reporttexts.h"
#include "common/testdb.h"
#include "common/workbook.h"
#include "platform/report/report.h"
#include "platform/report/reportoutput.h"
#include "platform/report/reportviewer.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QProcess>
#include <QTimer>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>
#include <optional>

using namespace inv;
using namespace inv::report;

namespace {

// Keeps a report beside the document filled from it, so a test that uses the document also holds
// its report. Both members are shared pointers, and the document is const because the checks read
// it and do not change it.
struct Filled {
    std::shared_ptr<Report> report;
    std::shared_ptr<const Document> doc;
};

// Parses template text without touching a database; "Test.rpt" is just the name the parser is
// given. Tests call this directly, not fill(), when something must be set before the fill, such as
// setText() or a sub-report's parameter, or when no database is open at all.
std::shared_ptr<Report> reportOf(const QString &text)
{
    return std::make_shared<Report>(parseTemplate(text, QStringLiteral("Test.rpt")));
}

// Parses, sets the parameters and fills in one call. The values go by position, so they must stand
// in the order of the template's [parameters] lines. Exceptions are let through:
// summaryFaultsAreRefused catches the AppError of a bad template around this very call.
Filled fill(Db &db, const QString &text, const QVariantList &params = {})
{
    Filled f{reportOf(text), nullptr};
    for (int i = 0; i < params.size(); ++i)
        f.report->setParameterValue(i, params[i]);
    // The parameters must be set before this line, as the fill puts their values into the query
    // and the texts.
    f.doc = f.report->fill(db);
    return f;
}

using testreport::pageTexts;
QStringList allTexts(const Document &doc) { return testreport::documentTexts(doc); }

// Gives a copy of the first item on the page whose whole text equals the one asked for, so "13" is
// not found inside "130". Where a text can occur more than once the earliest item wins; the tests
// therefore look up texts that single out one cell, such as "W2" or "MAR". No match gives an empty
// optional, which must be checked before it is dereferenced.
std::optional<Item> findItem(const Document &doc, int page, const QString &text)
{
    for (const Item &i : pageItems(doc, page))
        if (i.text == text)
            return i;
    return std::nullopt;
}

// Rows of tbInvent: (location, item, on hand, price, month, text).
void seed(Db &db, const QList<std::tuple<QString, QString, double, double, int, QString>> &rows)
{
    // The rows become visible together at the commit after the loop. MinStockLevel and GLCode are
    // borrowed as a free number and a free text, so a test can use them as a month and its name,
    // or as a code to group by.
    Transaction tx(db);
    for (const auto &[loc, item, qty, price, month, text] : rows)
        db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand, SellingPriceIn, MinStockLevel, GLCode) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {loc, item, qty, price, month, text});
    tx.commit();
}

// `count` rows per location, items "P<loc><nn>", on hand 1 each.
void seedMany(Db &db, const QStringList &locations, const QList<int> &counts)
{
    // Numbers are padded to three digits so that sorting the IDs as text gives the order of the
    // numbers: PA009 comes before PA010. With at most a thousand rows per location the pattern
    // "P", location, three digits holds, and several tests recognise detail rows by it.
    QList<std::tuple<QString, QString, double, double, int, QString>> rows;
    // The two lists run in parallel, so counts needs an entry for each location.
    for (int l = 0; l < locations.size(); ++l)
        for (int i = 0; i < counts[l]; ++i)
            rows.append({locations[l], QStringLiteral("P%1%2").arg(locations[l]).arg(i, 3, 10, QLatin1Char('0')), 1.0, 1.0, 1, {}});
    seed(db, rows);
}

// Three rows in two locations, titled, with subtotals and a grand total.
std::shared_ptr<const Document> stockValue(Db &db)
{
    // The numbers are picked to show rounding: 0.1 + 0.7 is 0.7999999999999999 in binary floating
    // point, and 8.000000000000001 has a stray last digit, so an export that skips the column's
    // format gives itself away. The first text is exactly 20 characters long while its column is
    // declared 13 wide, which the column width check relies on.
    seed(db, {{"A", "X1", 0.1, 8.000000000000001, 1, QStringLiteral("LONG ITEM NAME 20 CH")},
              {"A", "X2", 0.7, 1, 1, QStringLiteral("B")}, {"B", "X3", 2, 1, 1, QStringLiteral("C")}});
    // Two columns carry the heading "Location" on purpose, so that the spreadsheet has to rename
    // the second one. The From line has a left and a right part, parted by bars; the page number
    // on the right has no meaning in a sheet, and the tests expect the left part alone in the
    // cell.
    auto report = reportOf(QStringLiteral(
        "[report]\ntitle = STOCK VALUE\n[parameters]\n{?From} = date\n"
        "[query]\nSELECT LocationID, ItemID, GLCode, OnHand, SellingPriceIn FROM tbInvent ORDER BY LocationID, ItemID\n"
        "[detail]\nLocationID | 6 | left | | Location\nGLCode | 13 | left | | Item\nOnHand | 8 | right | qty | Qty\n"
        "SellingPriceIn | 8 | right | money | Location\n"
        "[page header]\ntext center: {HospitalName}\ntext center: {HospitalAddress}\ntext center: {Title}\n"
        "text: From {?From} | | Page {Page}\nheadings\n"
        "[group footer LocationID]\ntotals: Total {LocationID} ; OnHand=sum, SellingPriceIn=sum\n"
        "[report footer]\ntotals: Grand total ; OnHand=sum\n"));
    // Texts 0 and 1 are what {HospitalName} and {HospitalAddress} print, as the first two title
    // lines of the spreadsheet show. They have to be set before fill().
    report->setText(0, QStringLiteral("ST. LUKE GENERAL HOSPITAL"));
    report->setText(1, QStringLiteral("12 Rizal Avenue"));
    report->setParameterValue(0, QStringLiteral("12/01/2026"));
    return report->fill(db);
}

// The rows of a CSV file: fields parted by commas, quoted where they hold
// one ("" inside quotes stands for a quote).
QList<QStringList> csvRows(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    // Inside quotes commas and line breaks belong to the field, so this flag decides how each
    // character is read and stays set across line ends.
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one, or the first of the pair
            // would end the field. For "5 ""mg""" the look-ahead finds a second quote, adds one
            // quote and steps over the pair, giving 5 "mg" with its quotes; the last quote has no
            // partner and closes the field.
            if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else if (ch == u'"')
                quoted = false;
            else
                field += ch;
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            row << field;
            field.clear();
        } else if (ch == u'\n') {
            // A line end closes the field and then the row. An empty line thus becomes a row with
            // one empty field rather than vanishing, and the blank row under the titles keeps its
            // place in the count.
            row << field;
            field.clear();
            rows << row;
            row.clear();
        } else if (ch != u'\r') {
            // Carriage returns outside quotes are dropped by the test above, so files with either
            // kind of line end give the same rows.
            field += ch;
        }
    }
    // Takes in a last line that has no line end. When the text does end with one, field and row
    // are both empty here and no extra row is added.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

}  // namespace

// Qt Test runs each private slot as a test and first calls the slot of the same name with _data,
// whose rows the test is repeated for; most of them repeat it for SQLite and PostgreSQL. A failed
// QVERIFY or QCOMPARE returns from the function it stands in, so a check such as QVERIFY(qty &&
// item) guards the dereferences after it.
class TestReportFeatures : public QObject {
    Q_OBJECT

private slots:
    // The spreadsheet holds them, and the footers' texts, in the same order:
    // a sub-report's table after a blank row and its title.
    void subreportsSitWhereTheTemplatePlacesThem_data()
    {
        // The values streamed into each row below must follow the order and types of these
        // columns.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("sheet");
        // What differs is where the sub-report's block falls. At a group footer it prints once per
        // group, before the footer's own text (FREE A, S2, S1, then END A). At the report footer
        // it comes before REPORT END, and at the end after it. S2 before S1 marks the sub-report's
        // rows, because its query sorts downwards while the main one sorts upwards.
        const QStringList group = {"S1", "S2", "FREE A", "S2", "S1", "END A", "S3", "FREE B", "S3", "END B", "REPORT END"};
        const QStringList footer = {"S1", "S2", "END A", "S3", "END B", "FREE B", "S3", "REPORT END"};
        const QStringList end = {"S1", "S2", "END A", "S3", "END B", "REPORT END", "FREE B", "S3"};
        // In the sheet a sub-report's block is a blank row, its report header text as title, its
        // column heading and its rows. The same block is moved about in the three expected sheets
        // below.
        const QStringList freeA = {"", "FREE A", "Free", "S2", "S1"}, freeB = {"", "FREE B", "Free", "S3"};
        // The location groups the rows but no header prints it: no column.
        const QStringList groupSheet = QStringList{"Item", "S1", "S2"} + freeA +
                                       QStringList{"END A", "S3"} + freeB + QStringList{"END B", "REPORT END"};
        const QStringList footerSheet = QStringList{"Item", "S1", "S2", "END A", "S3", "END B"} +
                                        freeB + QStringList{"REPORT END"};
        const QStringList endSheet = QStringList{"Item", "S1", "S2", "END A", "S3", "END B",
                                                 "REPORT END"} + freeB;
        for (const char *engine : {"sqlite", "postgres"}) {
            // The text is put in after "place = " in the template, so a line break in it can add a
            // second setting. Here that is the link, which hands each group's LocationID to
            // {?Loc}.
            QTest::newRow(qPrintable(QStringLiteral("%1 group footer").arg(QLatin1String(engine))))
                << QString::fromLatin1(engine) << "group footer LocationID\nlink = {?Loc} = LocationID" << group << groupSheet;
            QTest::newRow(qPrintable(QStringLiteral("%1 report footer").arg(QLatin1String(engine))))
                << QString::fromLatin1(engine) << "report footer" << footer << footerSheet;
            QTest::newRow(qPrintable(QStringLiteral("%1 end").arg(QLatin1String(engine))))
                << QString::fromLatin1(engine) << "end" << end << endSheet;
        }
    }
    void subreportsSitWhereTheTemplatePlacesThem()
    {
        QFETCH(QString, place);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, sheet);
        TESTDB_OPEN(db);
        seed(db, {{"A", "S1", 1, 1, 1, {}}, {"A", "S2", 1, 1, 1, {}}, {"B", "S3", 1, 1, 1, {}}});
        auto report = reportOf(QStringLiteral(
            "[query]\nSELECT LocationID, ItemID FROM tbInvent WHERE ItemID LIKE 'S%' ORDER BY LocationID, ItemID\n"
            "[detail]\nItemID | 10 | left | | Item\n"
            "[group footer LocationID]\ntext: END {LocationID}\n[report footer]\ntext: REPORT END\n"
            "[subreport Free]\nplace = %1\n[parameters]\n{?Loc} = text\n"
            "[query]\nSELECT ItemID AS F FROM tbInvent WHERE LocationID = {?Loc} ORDER BY ItemID DESC\n"
            "[detail]\nF | 10 | left | | Free\n[report header]\ntext: FREE {?Loc}\n[end subreport]\n").arg(place));
        // The unlinked placements print location B because of this value. In the linked case the
        // group's own location takes its place, which is why FREE A is expected there first.
        report->subreport(QStringLiteral("Free")).setParameterValue(0, QStringLiteral("B"));
        const auto doc = report->fill(db);
        QCOMPARE(allTexts(*doc), texts);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("free.xlsx"));
        exportXlsx(*doc, path);
        // Checks the order of the sheet against the same document whose printed texts were checked
        // above, so that both outputs come from one fill.
        QCOMPARE(workbook::lines(path), sheet);
    }

    // A sub-report read at each group's end, while the main rows are still
    // being read, takes none of them away: every main row and every group's
    // sub-report print, past the first batch of rows read.
    void subreportsAmidLongResults_data() { testdb::addEngineRows(); }
    void subreportsAmidLongResults()
    {
        TESTDB_OPEN(db);
        // 70 + 90 + 3 = 163 main rows. The first two groups are long, so their sub-reports run
        // while the main query still has rows to give; the last is short and checks that a group
        // of a few rows at the end gets its sub-report too.
        seedMany(db, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {70, 90, 3});
        auto report = reportOf(QStringLiteral(
            "[query]\nSELECT LocationID, ItemID FROM tbInvent ORDER BY LocationID, ItemID\n"
            "[detail]\nItemID | 10 | left | | Item\n"
            "[group footer LocationID]\ntext: END {LocationID}\n"
            "[subreport Count]\nplace = group footer LocationID\nlink = {?Loc} = LocationID\n[parameters]\n{?Loc} = text\n"
            "[query]\nSELECT COUNT(*) AS N FROM tbInvent WHERE LocationID = {?Loc}\n"
            "[detail]\nN | 10 | left | int | Count\n[end subreport]\n"));
        const QStringList texts = allTexts(*report->fill(db));
        QCOMPARE(texts.count(QStringLiteral("END A")), 1);
        QCOMPARE(texts.count(QStringLiteral("END B")), 1);
        QCOMPARE(texts.count(QStringLiteral("END C")), 1);
        for (const char *item : {"PA000", "PA069", "PB000", "PB089", "PC002"})
            QVERIFY2(texts.contains(QLatin1String(item)), item);
        // The pattern is anchored, so it counts main detail rows alone and leaves out the END
        // lines and the counts. Comparing with 163 catches rows lost or printed twice, which the
        // few names checked above would not.
        QCOMPARE(texts.filter(QRegularExpression(QStringLiteral("^P[ABC]\\d{3}$"))).size(), 163);
        // These figures can come from the sub-report's COUNT(*) alone: contains() compares whole
        // texts, so the 70 within an item ID does not match.
        for (const char *count : {"70", "90", "3"})
            QVERIFY2(texts.contains(QLatin1String(count)), count);
    }

    // A report reads its rows through the connection's kept statement (on
    // SQLite; PostgreSQL prepares it for each printing). A sub-report at a group footer running that same statement while the main
    // report still has rows to read gets a statement of its own (the main
    // report's is not started again under it), and a fill with other values
    // reads them afresh. Location B's 70 rows keep the main report's read
    // going past the first group: it reads a batch of rows ahead.
    void aKeptStatementServesEveryFill_data() { testdb::addEngineRows(); }
    void aKeptStatementServesEveryFill()
    {
        TESTDB_OPEN(db);
        seedMany(db, {"A", "B", "C"}, {2, 70, 3});
        // The same string serves the main report and the sub-report below, so both have the
        // identical statement, parameter included. Editing one of them separately would take away
        // the case this test is for.
        const QString query = QStringLiteral("[parameters]\n{?Loc} = text\n[query]\nSELECT LocationID, ItemID FROM tbInvent "
                                             "WHERE LocationID >= {?Loc} ORDER BY LocationID, ItemID\n");
        auto report = reportOf(query + QStringLiteral(
            "[detail]\nItemID | 10 | left | | Item\n[group footer LocationID]\ntext: END {LocationID}\n"
            "[subreport Same]\nplace = group footer LocationID\nlink = {?Loc} = LocationID\n") + query +
            QStringLiteral("[detail]\nItemID | 10 | left | | Again\n[end subreport]\n"));
        // Counts detail rows alone, as a table's rows can also hold the lines of headers and
        // footers.
        auto details = [](const DataTable &table) {
            return int(std::count_if(table.rows.begin(), table.rows.end(),
                                     [](const DataRow &r) { return r.kind == DataRow::Detail; }));
        };
        // The first number is the main report's, followed by one per sub-report printing, in the
        // order of the document's parts.
        auto counts = [&](const Document &doc) {
            QList<int> out{details(doc.data)};
            for (const DataTable &part : doc.data.parts)
                out << details(part);
            return out;
        };
        report->setParameterValue(0, QStringLiteral("A"));
        // The condition is LocationID >= {?Loc}. From A the main report reads 2 + 70 + 3 = 75
        // rows; its sub-reports then read from A 75, from B 73 and from C 3.
        QCOMPARE(counts(*report->fill(db)), (QList<int>{75, 75, 73, 3}));
        report->setParameterValue(0, QStringLiteral("B"));
        // The same report object is filled again. From B the main report has 73 rows and two
        // groups, so two sub-reports follow with 73 and 3. A value left over from the first fill
        // would show as 75 or as an extra part.
        QCOMPARE(counts(*report->fill(db)), (QList<int>{73, 73, 3}));
    }

    // A summary adds up the rows the main report printed: a line per key in
    // key order, blanks (empty and Null) first; sum, min and count; the row
    // the main report hides is left out (its lower price and its count), so
    // the summary's total is the main report's.
    void summaryAddsUpThePrintedRows_data() { testdb::addEngineRows(); }
    void summaryAddsUpThePrintedRows()
    {
        TESTDB_OPEN(db);
        // X4 has nothing on hand and is hidden in the main report. Its price of 1 is the lowest
        // for code A, so if it slipped into the summary that line would read "A|3|1|2" instead of
        // "A|3|4|1". X5 has an empty code and X6 a null one.
        seed(db, {{"A", "X1", 2, 5, 1, QStringLiteral("B")}, {"A", "X2", 3, 4, 1, QStringLiteral("A")},
                  {"B", "X3", 1, 7, 1, QStringLiteral("B")}, {"B", "X4", 0, 1, 1, QStringLiteral("A")},
                  {"B", "X5", 4, 9, 1, QStringLiteral("")}, {"A", "X6", 1.5, 3, 1, QString()}});
        // The summary takes GLCode and SellingPriceIn from the main query although the main detail
        // prints neither. Items is a name made up in the summary line for its count. The order of
        // the sub-report's detail columns decides the indexes 0 to 3 read below.
        auto report = reportOf(QStringLiteral(
            "[query]\nSELECT LocationID, ItemID, GLCode, OnHand, SellingPriceIn FROM tbInvent ORDER BY LocationID, ItemID\n"
            "[detail]\nItemID | 10 | left | | Item\nOnHand | 8 | right | qty | Qty\nhide when zero(OnHand)\n"
            "[report footer]\ntotals: Total ; OnHand=sum\n"
            "[subreport ByCode]\nplace = end\nsummary = GLCode ; OnHand=sum, SellingPriceIn=min, Items=count\n"
            "[detail]\nGLCode | 6 | left | | Code\nOnHand | 8 | right | qty | Qty\n"
            "SellingPriceIn | 8 | right | money | Lowest\nItems | 4 | right | int | Items\n"
            "[report footer]\ntotals: Total ; OnHand=sum\n[end subreport]\n"));
        const auto doc = report->fill(db);
        QCOMPARE(doc->data.parts.size(), size_t(1));
        const DataTable &summary = doc->data.parts.front();
        QStringList lines;
        for (const DataRow &row : summary.rows)
            if (row.kind == DataRow::Detail)
                lines << QStringLiteral("%1|%2|%3|%4")
                             .arg(summary.value(row, 0).toString())
                             .arg(summary.value(row, 1).toDouble())
                             .arg(summary.value(row, 2).toDouble())
                             .arg(summary.value(row, 3).toLongLong());
        // The blank key comes first with 4 + 1.5 = 5.5 on hand, a lowest price of 3 and two rows,
        // the empty and the null code together. B has 2 + 1 = 3, lowest 5, two rows.
        QCOMPARE(lines, (QStringList{"|5.5|3|2", "A|3|4|1", "B|3|5|2"}));
        // Both totals print 11.5: the main report's and the summary's.
        QCOMPARE(allTexts(*doc).count(QStringLiteral("11.5")), 2);
    }

    // A summary names fields of the main report and has no query of its own.
    void summaryFaultsAreRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("fault");
        // Each fault is a piece of a message and has to name what is wrong, such as the unknown
        // field, so that the reader of the template can find the line. The first two settings are
        // well formed but name a field the main query lacks; the next two break the form of the
        // summary line itself.
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "unknown key") << "summary = Nope ; OnHand=sum" << "Nope";
            testdb::newEngineRow(e, "unknown field") << "summary = ItemID ; Missing=sum" << "Missing";
            testdb::newEngineRow(e, "no aggregate") << "summary = ItemID ; OnHand=total" << "summary is";
            testdb::newEngineRow(e, "no key") << "summary = ; OnHand=sum" << "summary is";
            testdb::newEngineRow(e, "a query too") << "summary = ItemID ; OnHand=sum\n[query]\nSELECT 1 AS ItemID"
                                                    << "no [query]";
            // This setting follows the template's own "place = end" line, and the refusal expected
            // here is about the group footer, the later of the two.
            testdb::newEngineRow(e, "in a group footer") << "summary = ItemID ; OnHand=sum\nplace = group footer ItemID"
                                                          << "report footer or the end";
        }
    }
    void summaryFaultsAreRefused()
    {
        QFETCH(QString, setting);
        QFETCH(QString, fault);
        TESTDB_OPEN(db);
        seed(db, {{"A", "X1", 2, 5, 1, {}}});
        QString error;
        // Parsing and filling both happen inside fill(), so the test holds whichever of the two
        // refuses the setting. When nothing is thrown the error text stays empty and the check
        // after the block fails, because each row expects some words in it.
        try {
            fill(db, QStringLiteral("[query]\nSELECT ItemID, OnHand FROM tbInvent\n[detail]\nItemID | 10 | left | | Item\n"
                                    "[subreport Summary]\nplace = end\n%1\n[detail]\nItemID | 10 | left | | Item\n"
                                    "[end subreport]\n").arg(setting));
        } catch (const AppError &e) {
            error = e.description();
        }
        QVERIFY2(error.contains(fault), qPrintable(error));
    }

    // A report footer too tall for the last page of rows starts a page whose
    // header reads the last row.
    void reportFooterPageReadsTheLastRow_data() { testdb::addEngineRows(); }
    void reportFooterPageReadsTheLastRow()
    {
        TESTDB_OPEN(db);
        seedMany(db, {"A"}, {130});
        // The 400 points of space make the report footer too tall for what the rows leave free on
        // their last page, so it has to move to a new one. A change to paper, font or row count
        // can alter that, and the check for rows on the last page below would then tell.
        const auto f = fill(db, QStringLiteral(
            "[query]\nSELECT ItemID FROM tbInvent ORDER BY ItemID\n[detail]\nItemID | 10 | left | | Item\n"
            "[page header]\ntext: HEAD {ItemID}\n[report footer]\nspace 400\ntext: END\n"));
        const QStringList last = pageTexts(*f.doc, int(f.doc->pages.size()) - 1);
        QVERIFY2(last.filter(QRegularExpression(QStringLiteral("^PA\\d{3}$"))).isEmpty(), qPrintable(last.join(u' ')));
        // No detail row stands on this page, so {ItemID} in the header can come from an earlier
        // row alone. Items count from PA000, which makes PA129 the last of 130.
        QCOMPARE(last, (QStringList{"HEAD PA129", "END"}));
    }

    // Page 2 of a grouped report names page 2's group; the page footer names
    // the last row of its page and carries its running sum, also after a
    // sub-report has printed.
    void pageHeaderAndFooterReadTheCurrentRow_data() { testdb::addEngineRows(); }
    void pageHeaderAndFooterReadTheCurrentRow()
    {
        TESTDB_OPEN(db);
        // Seventy rows per location make page breaks fall inside groups, so the location of a
        // page's first row and that of its last can differ.
        seedMany(db, {"A", "B", "C"}, {70, 70, 70});
        // The sub-report reads another table, so its rows have neither a LocationID nor an OnHand
        // that could leak unnoticed into the page footer.
        db.exec(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (1, 'TAB'), (2, 'BOX')"));
        const auto f = fill(db, QStringLiteral(
            "[query]\nSELECT LocationID, ItemID, OnHand FROM tbInvent ORDER BY LocationID, ItemID\n"
            "[detail]\nItemID | 10 | left | | Item\nOnHand | 10 | right | qty | Qty\n"
            "[page header]\ntext: HEAD {LocationID}\n[group header LocationID]\ntext: GROUP {LocationID}\n"
            "[page footer]\ntext: FOOT {LocationID} CARRIED {sum(OnHand)}\n"
            "[subreport Units]\nplace = end\n[query]\nSELECT UnitOfMeasure FROM tbInvUnitOfMeasure\n"
            "[detail]\nUnitOfMeasure | 10 | left | | Unit\n[end subreport]\n"));
        const Document &doc = *f.doc;
        QVERIFY(doc.pages.size() >= 4);
        // Each row has 1 on hand, so the number of items printed so far equals the running
        // sum(OnHand) the footer should carry. This one counter is therefore both the row count
        // and the expected total.
        int printed = 0;
        for (int p = 0; p < doc.pages.size(); ++p) {
            QStringList items;
            // Item IDs are told from the other texts by their shape, five characters beginning
            // with P, such as PB012.
            for (const QString &t : pageTexts(doc, p))
                if (t.size() == 5 && t.startsWith(QLatin1Char('P')))
                    items << t;
            printed += int(items.size());
            const QString head = pageTexts(doc, p).first();
            if (!items.isEmpty()) {
                // The second character of an item ID is its location: PB012 gives B. The header is
                // compared with the first item of the page and the footer with the last, since
                // each should read the row current when it prints.
                QCOMPARE(head, QStringLiteral("HEAD ") + items.first()[1]);
                QVERIFY(pageTexts(doc, p).contains(QStringLiteral("FOOT %1 CARRIED %2").arg(items.last()[1]).arg(printed)));
            }
        }
        QCOMPARE(printed, 210);
        // The sub-report at the end prints on the last page, after the final main row. The page
        // footer drawn under it must still read the main report's last row and the whole sum, 3 x
        // 70 = 210.
        QVERIFY(pageTexts(doc, int(doc.pages.size()) - 1).contains(QStringLiteral("FOOT C CARRIED 210")));
        QVERIFY(allTexts(doc).contains(QStringLiteral("BOX")));
    }

    void wrappedCellsGrowTheLineAndColumnsKeepTheirGap_data() { testdb::addEngineRows(); }
    void wrappedCellsGrowTheLineAndColumnsKeepTheirGap()
    {
        TESTDB_OPEN(db);
        const QString longText = QStringLiteral("PARACETAMOL 500 MG TABLET BLISTER PACK OF TEN FOR ORAL USE");
        seed(db, {{"A", "W1", 100, 1, 1, {}}, {"A", "W2", 5, 1, 1, {}}});
        // The long text is pasted into the SQL as a literal, so it must hold no single quote. The
        // column is 20 wide, far less than the text, and "left wrap" has it broken into lines. The
        // last two columns are right and left aligned next to each other, which is where the gap
        // can be measured.
        const auto f = fill(db, QStringLiteral(
            "[report]\ngap = 10\n[query]\nSELECT ItemID, CASE WHEN ItemID = 'W1' THEN '%1' ELSE 'SHORT' END AS GLCode, "
            "OnHand FROM tbInvent ORDER BY ItemID\n"
            "[detail]\nGLCode | 20 | left wrap | | Description\nOnHand | 10 | right | qty | Packing Quantity Per Box\n"
            "ItemID | 70 | left | | Item\n[page header]\nheadings\n").arg(longText));
        const Document &doc = *f.doc;
        QStringList pieces;
        double lastPieceTop = 0;
        // A wrapped cell is drawn as one item per line, so its lines are found as parts of the
        // long text. The length test keeps out the second row's quantity, "5", which also occurs
        // in "500".
        for (const Item &i : pageItems(doc, 0))
            if (i.kind == Item::Text && i.text.size() > 2 && longText.contains(i.text)) {
                pieces << i.text;
                lastPieceTop = i.rect.top();
                QVERIFY(!i.text.contains(QChar(0x2026)));
            }
        QVERIFY2(pieces.size() >= 3, qPrintable(pieces.join(QLatin1Char('|'))));
        // Joining with single blanks gives the whole text back only if the lines were broken at
        // blanks and nothing was lost, doubled or put in another order.
        QCOMPARE(pieces.join(QLatin1Char(' ')), longText);
        // The next row starts below the wrapped cell's last line.
        QVERIFY(findItem(doc, 0, QStringLiteral("W2"))->rect.top() > lastPieceTop);
        // The long heading wraps within its column, whole words only.
        QStringList heading;
        // Collects the different printed texts that hold a word of the heading. Had the heading
        // printed on one line, the four words would lead to the same text and the list would have
        // one entry.
        for (const QString &w : QStringLiteral("Packing Quantity Per Box").split(QLatin1Char(' ')))
            for (const QString &t : pageTexts(doc, 0))
                if (t.split(QLatin1Char(' ')).contains(w) && !heading.contains(t))
                    heading << t;
        QVERIFY2(heading.size() >= 2, qPrintable(heading.join(QLatin1Char('|'))));
        // A right-aligned number and the next left-aligned text stay 10 points apart.
        const auto qty = findItem(doc, 0, QStringLiteral("100"));
        const auto item = findItem(doc, 0, QStringLiteral("W1"));
        QVERIFY(qty && item);
        // The hundredth of a point allows for rounding in the layout's floating-point positions.
        QVERIFY(item->rect.left() - qty->rect.right() >= 10 - 0.01);
    }

    // A row whose text wraps is measured when laid out and broken into its
    // lines when drawn: the lines one below the other, a zebra row's shading
    // behind all of them, the next row below the last; a cell too wide only
    // for its blanks prints as wrapped (trimmed), not as it was read.
    void wrappedRowsDrawTheLinesTheyWereMeasuredFor_data() { testdb::addEngineRows(); }
    void wrappedRowsDrawTheLinesTheyWereMeasuredFor()
    {
        TESTDB_OPEN(db);
        const QString longText = QStringLiteral("PARACETAMOL 500 MG TABLET BLISTER PACK OF TEN FOR ORAL USE");
        seed(db, {{"A", "W1", 1, 1, 1, {}}, {"A", "W2", 2, 1, 1, {}}, {"A", "W3", 3, 1, 1, {}}, {"A", "W4", 4, 1, 1, {}}});
        // Both texts go into one arg() call, which replaces %1 and %2 together, so a percent sign
        // within one text could not be taken for a place marker. W3 gets 90 blanks and then OK:
        // measured as it stands it is too wide for its column, once trimmed it fits on one line.
        const auto f = fill(db, QStringLiteral(
            "[report]\nfont = 8\ngap = 10\n[query]\nSELECT ItemID, CASE ItemID WHEN 'W2' THEN '%1' WHEN 'W3' THEN '%2OK' "
            "ELSE 'SHORT' END AS GLCode, OnHand FROM tbInvent ORDER BY ItemID\n"
            "[detail]\nGLCode | 20 | left wrap | | Description\nOnHand | 10 | right | qty | Qty\n"
            "ItemID | 70 | left | | Item\nzebra\n").arg(longText, QString(90, QLatin1Char(' '))));
        const Document &doc = *f.doc;
        // A line is 1.4 times the font size high, here 11.2 points. The expected positions below
        // are multiples of it, so the font set in the template and the 8 here must stay the same.
        const double rowH = 8 * 1.4;
        const auto w2 = findItem(doc, 0, QStringLiteral("W2"));
        const auto w3 = findItem(doc, 0, QStringLiteral("W3"));
        const auto w4 = findItem(doc, 0, QStringLiteral("W4"));
        QVERIFY(w2 && w3 && w4);
        QStringList pieces;
        for (const Item &i : pageItems(doc, 0))
            if (i.kind == Item::Text && i.text.size() > 2 && longText.contains(i.text)) {
                // The size of the list is the number of lines met so far: the first line must be
                // level with the row's item ID, the second 11.2 points lower, the third 22.4. This
                // also requires the lines to come in order among the page's items.
                QCOMPARE(i.rect.top(), w2->rect.top() + pieces.size() * rowH);
                pieces << i.text;
            }
        QVERIFY2(pieces.size() >= 3, qPrintable(pieces.join(QLatin1Char('|'))));
        QCOMPARE(pieces.join(QLatin1Char(' ')), longText);
        // The row after the wrapped one must start exactly where the wrapped lines end. This ties
        // the height measured at layout to the number of lines really drawn; were they to differ,
        // rows would overlap or leave a hole.
        QCOMPARE(w3->rect.top(), w2->rect.top() + pieces.size() * rowH);
        // The second and fourth rows are shaded, the wrapped one over all its lines.
        QVector<QRectF> shades;
        // The detail rows' shading is the source of the filled rectangles in this template, so
        // each one found belongs to a zebra row.
        for (const Item &i : pageItems(doc, 0))
            if (i.kind == Item::Fill)
                shades << i.rect;
        QCOMPARE(shades.size(), 2);
        QCOMPARE(shades[0].top(), w2->rect.top());
        QCOMPARE(shades[0].height(), pieces.size() * rowH);
        QCOMPARE(shades[1].top(), w4->rect.top());
        QCOMPARE(shades[1].height(), rowH);
        // The blanks of the third row's text are dropped where it wraps.
        const auto ok = findItem(doc, 0, QStringLiteral("OK"));
        // The exact text "OK" is found only if the blanks before it are gone from the item. Its
        // row must then take a single line, which the last two checks measure.
        QVERIFY(ok);
        QCOMPARE(ok->rect.top(), w3->rect.top());
        QCOMPARE(w4->rect.top(), w3->rect.top() + rowH);
    }

    // The lines a wrapped cell is measured for are the lines it prints.
    void wrappedLineCountIsTheLinesPrinted_data()
    {
        // Each text is given the least number of lines it must take. Without that bound the count
        // and the list could agree on one line for each text, and wrapping itself would go
        // unchecked.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("atLeast");
        QTest::newRow("fits") << QStringLiteral("SHORT") << 1;
        // An empty cell still counts one line, so that its row keeps a height.
        QTest::newRow("empty") << QString() << 1;
        QTest::newRow("words") << QStringLiteral("PARACETAMOL 500 MG TABLET BLISTER PACK") << 3;
        // Two words that need three lines or more: the second is wider than the room on its own,
        // so it has to be broken inside the word.
        QTest::newRow("a word longer than a line") << QStringLiteral("A CHLORPHENIRAMINEMALEATEDEXTROMETHORPHAN") << 3;
        QTest::newRow("blanks between and around") << QStringLiteral("   AMOXICILLIN      500MG    CAPSULE   ") << 2;
        QTest::newRow("blanks only too wide") << QString(60, QLatin1Char(' ')) + QStringLiteral("OK") << 1;
        // The first paragraph takes at least two lines, the empty one keeps its own line and THIRD
        // adds one, which makes four.
        QTest::newRow("paragraphs") << QStringLiteral("FIRST LINE OF TEXT\n\nTHIRD") << 4;
    }
    void wrappedLineCountIsTheLinesPrinted()
    {
        QFETCH(QString, text);
        QFETCH(int, atLeast);
        const FontSpec font{8, false, false};
        const double room = 50;
        const QStringList lines = wrapText(font, text, room);
        QVERIFY2(lines.size() >= atLeast, qPrintable(lines.join(QLatin1Char('|'))));
        // The count is worked out at layout and the lines at drawing, so the two functions must
        // agree for the same font, text and width.
        QCOMPARE(wrappedLineCount(font, text, room), int(lines.size()));
    }

    void newPagePerGroupWithItsOwnPageNumbers_data() { testdb::addEngineRows(); }
    // Location A's 100 rows fill one page and run on to a second, and B's ten start a third, so
    // the group numbers and the report's numbers part ways: page 3 is G 1/1 but P 3/3. The first
    // page already prints both totals, 2 and 3, though the pages they count come later.
    void newPagePerGroupWithItsOwnPageNumbers()
    {
        TESTDB_OPEN(db);
        seedMany(db, {"A", "B"}, {100, 10});
        const auto f = fill(db, QStringLiteral(
            "[query]\nSELECT LocationID, ItemID FROM tbInvent ORDER BY LocationID, ItemID\n"
            "[detail]\nItemID | 10 | left | | Item\n"
            "[group header LocationID]\nnew page\ntext: GROUP {LocationID}\n"
            "[page footer]\ntext: G {GroupPage}/{GroupPages} P {Page}/{Pages}\n"));
        const Document &doc = *f.doc;
        QCOMPARE(doc.pages.size(), 3);
        QVERIFY(pageTexts(doc, 0).contains(QStringLiteral("G 1/2 P 1/3")));
        QVERIFY(pageTexts(doc, 1).contains(QStringLiteral("G 2/2 P 2/3")));
        QVERIFY(pageTexts(doc, 2).contains(QStringLiteral("G 1/1 P 3/3")));
        QCOMPARE(pageTexts(doc, 2).first(), QStringLiteral("GROUP B"));
        QCOMPARE(doc.groups.size(), 2);
        // Page numbers in the document's data count from zero, so group B on the third page is at
        // 2.
        QCOMPARE(doc.groups[1].page, 2);
    }

    // A line, a band and a detail row each left out by their condition.
    void conditionsHideLinesBandsAndRows_data() { testdb::addEngineRows(); }
    void conditionsHideLinesBandsAndRows()
    {
        TESTDB_OPEN(db);
        seed(db, {{"A", "H1", 4, 1, 1, {}}, {"A", "H2", 0, 1, 1, {}}, {"B", "H3", 1, 1, 1, {}},
                  {"C", "H4", 9, 1, 1, {}}, {"C", "H5", 1, 1, 1, QStringLiteral("NOTE")}});
        const QStringList texts = allTexts(*fill(db, QStringLiteral(
            "[query]\nSELECT LocationID, ItemID, OnHand, GLCode FROM tbInvent ORDER BY LocationID, ItemID\n"
            "[detail]\nhide when zero(OnHand)\nItemID | 10 | left | | Item\n"
            "[group header LocationID]\ntext when LocationID <> 'B': LOC {LocationID}\n"
            "[group footer LocationID]\nhide when sum(OnHand) < 2\ntext: SUM {LocationID} {sum(OnHand)}\n"
            "text when not blank(GLCode): NOTE ON {ItemID}\n")).doc);
        // H2 is hidden for its zero. B's header line is left out by its own condition, and B's
        // footer because its sum of 1 is below 2. The footer of C reads its last row, H5, which
        // has a code, so the note prints; in A the last row read has none.
        QCOMPARE(texts, (QStringList{"LOC A", "H1", "SUM A 4", "H3", "LOC C", "H4", "H5", "SUM C 10", "NOTE ON H5"}));
    }

    void lastPageBandAndRunningTotals_data() { testdb::addEngineRows(); }
    // One aggregate, sum(OnHand), serves three places: in a detail row it is the balance up to
    // that row, in the page footer the amount carried forward, in the next page's header the
    // amount brought. With 1 on hand per row the balance of row n is n, which makes the hand-over
    // from page to page easy to check.
    void lastPageBandAndRunningTotals()
    {
        TESTDB_OPEN(db);
        seedMany(db, {"A"}, {150});
        const auto f = fill(db, QStringLiteral(
            "[query]\nSELECT ItemID, OnHand FROM tbInvent ORDER BY ItemID\n"
            "[formulas]\nBalance = sum(OnHand)\n"
            "[detail]\nItemID | 10 | left | | Item\nBalance | 10 | right | qty | Balance\n"
            "[page header]\ntext when Page > 1: BROUGHT {sum(OnHand)}\n"
            "[page footer]\ntext when not LastPage: CARRIED {sum(OnHand)}\ntext: PAGE {Page}\n"
            "[last page footer]\ntext: Received by: ____________\n"));
        const Document &doc = *f.doc;
        const int last = int(doc.pages.size()) - 1;
        // At least three pages, so that there is a middle one with both a BROUGHT and a CARRIED
        // line; the first and the last page each lack one of them.
        QVERIFY(last >= 2);
        for (int p = 0; p <= last; ++p) {
            const QStringList texts = pageTexts(doc, p);
            QCOMPARE(texts.filter(QStringLiteral("BROUGHT")).size(), p > 0 ? 1 : 0);
            QCOMPARE(texts.filter(QStringLiteral("CARRIED")).size(), p < last ? 1 : 0);
            QCOMPARE(texts.contains(QStringLiteral("Received by: ____________")), p == last);
            if (p > 0) {  // what page p - 1 carried, page p brings; the first balance adds one
                // Drops the eight characters of "CARRIED " and keeps the number.
                const QString carried = pageTexts(doc, p - 1).filter(QStringLiteral("CARRIED")).first().mid(8);
                QCOMPARE(texts.first(), QStringLiteral("BROUGHT ") + carried);
                // The texts of a page run header line, first item, its balance, so index 2 is the
                // first balance. If the page before carried 60, this row must print 61.
                QCOMPARE(texts[2], QString::number(carried.toInt() + 1));
            }
        }
        const auto sign = findItem(doc, last, QStringLiteral("Received by: ____________"));
        const auto page = findItem(doc, last, QStringLiteral("PAGE %1").arg(last + 1));
        // The signature band has to sit directly on the page footer: its lower edge may not reach
        // into the footer's line, nor end more than two points above it.
        QVERIFY(sign->rect.bottom() <= page->rect.top() + 0.01 && sign->rect.bottom() > page->rect.top() - 2);
        QVERIFY(pageTexts(doc, last).contains(QStringLiteral("150")));
    }

    void footerValuesAndFormats_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        struct Case { const char *name, *field, *text; };
        // The three rows give amounts of 2 x 1.23456 = 2.46912, 3.5 x 2 = 7 and 10 x 0.5 = 5, in
        // sum 14.46912, and 15.5 on hand. From these follow 14.47, the share 14.46912 / 15.5 x 100
        // = 93.35, the average 15.5 / 3 = 5.17 and, with a factor of 2, 28.94.
        const QList<Case> cases = {
            {"min", "{min(OnHand)}", "2"},
            {"max, fixed quantity", "{max(OnHand):qty2}", "10.00"},
            {"4-decimal cost", "{min(SellingPriceIn):money4}", "0.5000"},
            {"average", "{avg(OnHand)}", "5.17"},
            {"count", "{count}", "3"},
            {"computed sum", "{sum(Amount):money}", "14.47"},
            {"percentage of two sums", "{Share:percent}", "93.35%"},
            {"parameter in a formula", "{Scaled:money}", "28.94"},
            {"sum of a column", "{sum(OnHand)}", "15.5"},
        };
        for (const char *engine : {"sqlite", "postgres"})
            for (const Case &c : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), QLatin1String(c.name))))
                    << QString::fromLatin1(engine) << QString::fromLatin1(c.field) << QString::fromLatin1(c.text);
    }
    void footerValuesAndFormats()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        TESTDB_OPEN(db);
        seed(db, {{"A", "F1", 2, 1.23456, 1, {}}, {"A", "F2", 3.5, 2, 1, {}}, {"A", "F3", 10, 0.5, 1, {}}});
        // Amount is worked out per row, while Share and Scaled are made of sums and so mean
        // something once the rows are in. The field under test is pasted into the report footer,
        // which makes it the document's last text.
        const auto f = fill(db, QStringLiteral(
            "[parameters]\n{?Factor} = number\n"
            "[query]\nSELECT ItemID, OnHand, SellingPriceIn FROM tbInvent ORDER BY ItemID\n"
            "[formulas]\nAmount = OnHand * SellingPriceIn\nShare = sum(Amount) / sum(OnHand) * 100\n"
            "Scaled = sum(Amount) * {?Factor}\n"
            "[detail]\nItemID | 10 | left | | Item\nOnHand | 10 | right | qty | Qty\nAmount | 10 | right | money | Amount\n"
            "[report footer]\ntext: RESULT %1\n").arg(field), {2});
        QVERIFY(allTexts(*f.doc).contains(QStringLiteral("2.47")));  // 2 x 1.23456, per row
        QCOMPARE(allTexts(*f.doc).last(), QStringLiteral("RESULT ") + text);
    }

    // A report without rows names in its header what was asked for: the
    // [request] row's fields; with rows, the rows' own.
    void requestRowNamesAnEmptyReport_data()
    {
        // The table is seeded for location A alone, so asking for B gives no rows and the header
        // has to take the [request] row's value. Asking for A must not: "WARD A" there would mean
        // that the request row had won over the data.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("header");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "no row") << "B" << "Location: WARD B";
            testdb::newEngineRow(e, "rows") << "A" << "Location: A";
        }
    }
    void requestRowNamesAnEmptyReport()
    {
        QFETCH(QString, location);
        QFETCH(QString, header);
        TESTDB_OPEN(db);
        seed(db, {{"A", "F1", 1, 1, 1, {}}, {"A", "F2", 2, 1, 1, {}}});
        // Both queries call their field Location, and that shared name is how the header's
        // {Location} can be served by either.
        const auto f = fill(db, QStringLiteral(
            "[parameters]\n{?LocationID} = text\n"
            "[query]\nSELECT LocationID AS Location, ItemID FROM tbInvent WHERE LocationID = {?LocationID} ORDER BY ItemID\n"
            "[request]\nSELECT 'WARD ' || CAST({?LocationID} AS TEXT) AS Location\n"
            "[detail]\nItemID | 10 | left | | Item\n"
            "[page header]\ntext: Location: {Location}\n"), {location});
        QCOMPARE(allTexts(*f.doc).first(), header);
    }

    // The word after a total that prints 1 is written as one; other
    // totals, "(s)" words and words in "ss" stay as written.
    void aTotalOfOneNamesOne_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("text");
        for (const QString &e : testdb::engines()) {
            // Each word follows its own total. The second row adds a price of 0, so with two rows
            // the count is 2 and the quantity 1 + 2 = 3, yet the price sum is still 1 and
            // "reports" alone becomes "report". "item(s)" and "class" are there to stay untouched.
            testdb::newEngineRow(e, "one row") << 1 << "Total: 1 line (1 item(s), 1 report, 1 class) 1 drug";
            testdb::newEngineRow(e, "two rows") << 2 << "Total: 2 lines (2 item(s), 1 report, 2 class) 3 drugs";
        }
    }
    void aTotalOfOneNamesOne()
    {
        QFETCH(int, rows);
        TESTDB_OPEN(db);
        seed(db, {{"A", "F1", 1, 1, 1, {}}});
        if (rows == 2)
            seed(db, {{"A", "F2", 2, 0, 1, {}}});
        const auto f = fill(db, QStringLiteral(
            "[query]\nSELECT ItemID, OnHand, SellingPriceIn FROM tbInvent ORDER BY ItemID\n"
            "[detail]\nItemID | 10 | left | | Item\nOnHand | 10 | right | qty | Qty\n"
            "[report footer]\ntext: Total: {count} lines ({count} item(s), {sum(SellingPriceIn):int} reports, "
            "{count} class) {sum(OnHand)} drugs\n"));
        // QTEST compares with the current data row's column of that name, so "text" needs no
        // QFETCH.
        QTEST(allTexts(*f.doc).last(), "text");
    }

    // Twelve month columns, headed from a field, whatever months have rows;
    // a heading from a parameter; totals under every month.
    void crossTabOverTwelveMonths_data() { testdb::addEngineRows(); }
    void crossTabOverTwelveMonths()
    {
        TESTDB_OPEN(db);
        const QStringList months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
        QList<std::tuple<QString, QString, double, double, int, QString>> rows;
        // Location A has a row in each month with the month's number on hand; B has 10 in months
        // 3, 6, 9 and 12 alone, which leaves eight of its cells without data.
        for (int m = 1; m <= 12; ++m) {
            rows.append({"A", QStringLiteral("X%1").arg(m), double(m), 1, m, months[m - 1]});
            if (m % 3 == 0)
                rows.append({"B", QStringLiteral("Y%1").arg(m), 10.0, 1, m, months[m - 1]});
        }
        seed(db, rows);
        const auto f = fill(db, QStringLiteral(
            "[report]\npage = A4 landscape\n[parameters]\n{?Year} = text\n"
            "[query]\nSELECT LocationID, MinStockLevel AS M, GLCode, OnHand FROM tbInvent ORDER BY LocationID\n"
            "[detail]\nLocationID | 10 | left | | Location {?Year}\n"
            "[crosstab]\nacross = M\nvalues = 1,2,3,4,5,6,7,8,9,10,11,12\nheading = {GLCode}\n"
            "cell = OnHand | 6 | right | qty\ntotal = Total\n"
            "[page header]\nheadings\n[report footer]\ntotals: All ; *=sum\n"), {QStringLiteral("2026")});
        const QStringList texts = allTexts(*f.doc);
        // A full line has 14 texts: the location, twelve months and the total. Those of A are 1 to
        // 12 with 78, their sum.
        QCOMPARE(texts.mid(0, 14), QStringList{"Location 2026"} + months + QStringList{"Total"});
        QCOMPARE(texts.mid(14, 14), (QStringList{"A", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "78"}));
        // Empty cells print no text, so B's line is six texts long and the totals begin at 28 + 6
        // = 34. Under March they give 3 + 10 = 13, and at the end 78 + 40 = 118.
        QCOMPARE(texts.mid(28, 6), (QStringList{"B", "10", "10", "10", "10", "40"}));
        QCOMPARE(texts.mid(34), (QStringList{"All", "1", "2", "13", "4", "5", "16", "7", "8", "19", "10", "11", "22", "118"}));
        // The month columns line up under their headings.
        const auto mar = findItem(*f.doc, 0, QStringLiteral("MAR"));
        const auto thirteen = findItem(*f.doc, 0, QStringLiteral("13"));
        QCOMPARE(mar->rect.left(), thirteen->rect.left());
    }

    // A cross-tab's columns are its numbers, not their spellings: 1 and 1.0
    // are one column on both engines, and every number is headed as it is
    // written with fifteen digits (a whole one plainly, a larger one with
    // its exponent).
    void crossTabColumnsAreNumbers_data() { testdb::addEngineRows(); }
    void crossTabColumnsAreNumbers()
    {
        TESTDB_OPEN(db);
        // No list of values is given here, so the columns come from the data, sorted as numbers.
        // The quantities are powers of two, so a cell's sum tells exactly which rows went into it:
        // the 3 under heading 1 is 1 + 2, the rows written 1 and 1.0. The number with fifteen
        // digits is still written out; those with sixteen change to an exponent.
        const auto f = fill(db, QStringLiteral(
            "[report]\npage = A4 landscape\n"
            "[query]\nSELECT 'A' AS K, 1 AS M, 1 AS Q UNION ALL SELECT 'A', 1.0, 2 UNION ALL SELECT 'A', 2.5, 4 "
            "UNION ALL SELECT 'A', -3, 8 UNION ALL SELECT 'A', 123456789012345, 16 "
            "UNION ALL SELECT 'A', 1000000000000000, 32 UNION ALL SELECT 'A', 1234567890123456, 64\n"
            "[detail]\nK | 10 | left | | Key\n"
            "[crosstab]\nacross = M\ncell = Q | 30 | right | qty\n"
            "[page header]\nheadings\n"));
        QCOMPARE(allTexts(*f.doc),
                 (QStringList{"Key", "-3", "1", "2.5", "123456789012345", "1e+15", "1.23456789012346e+15",
                              "A", "8", "3", "4", "16", "32", "64"}));
    }

    void barcodeDrawsItsData_data() { testdb::addEngineRows(); }
    void barcodeDrawsItsData()
    {
        TESTDB_OPEN(db);
        seed(db, {{"A", "PO-000123", 1, 1, 1, {}}});
        const auto f = fill(db, QStringLiteral("[query]\nSELECT ItemID FROM tbInvent\n"
                                               "[report header]\nbarcode center 30: {ItemID}\n"));
        const Item bar = pageItems(*f.doc, 0).first();
        QCOMPARE(bar.kind, Item::Barcode);
        QCOMPARE(bar.text, QStringLiteral("PO-000123"));
        // At 144 dots per inch a point is two pixels, hence the doubling of y below. The line
        // examined lies 10 points under the top of a bar that is 30 high, well inside it.
        const QImage image = renderPage(*f.doc, 0, 144);
        // Counts dark pixels and changes between dark and light along one line of the picture. A
        // solid block would be dark enough but have two edges, and an empty one would have
        // neither; only a row of bars passes both limits.
        int dark = 0, edges = 0;
        const int y = int(bar.rect.top() + 10) * 2;
        for (int x = 1; x < image.width(); ++x) {
            dark += qGray(image.pixel(x, y)) < 128;
            edges += (qGray(image.pixel(x, y)) < 128) != (qGray(image.pixel(x - 1, y)) < 128);
        }
        QVERIFY2(dark > 20 && edges > 20, qPrintable(QStringLiteral("%1 dark, %2 edges").arg(dark).arg(edges)));
    }

    void paperSizesAndMargins_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSizeF>("size");
        // Sizes are in points, 72 to the inch. A4 is 210 x 297 mm, thus 595.3 x 841.9, and the
        // half-page form is 8.5 x 5.5 inches.
        QTest::newRow("A4") << "A4 portrait" << QSizeF(595.3, 841.9);
        QTest::newRow("Letter landscape") << "Letter landscape" << QSizeF(792, 612);
        QTest::newRow("Legal") << "Legal" << QSizeF(612, 1008);
        QTest::newRow("half-page form") << "half" << QSizeF(612, 396);
    }
    void paperSizesAndMargins()
    {
        QFETCH(QString, page);
        QFETCH(QSizeF, size);
        // This database is never opened. The template has no query, and such a report can be
        // filled without one.
        Db none;
        // The four margins differ so that a mix-up shows. The checks below read them as top,
        // right, bottom and left, in millimetres.
        auto report = reportOf(QStringLiteral("[report]\npage = %1\nmargins = 10 20 30 40\n"
                                              "[report header]\ntext: TOP\n[page footer]\ntext right: BOTTOM\n").arg(page));
        const auto doc = report->fill(none);
        QVERIFY(qAbs(doc->pageSize.width() - size.width()) < 0.5 && qAbs(doc->pageSize.height() - size.height()) < 0.5);
        // Points per millimetre, so the top margin of 10 mm is about 28.3 points.
        const double mm = 72 / 25.4;
        const auto top = findItem(*doc, 0, QStringLiteral("TOP"));
        const auto bottom = findItem(*doc, 0, QStringLiteral("BOTTOM"));
        QVERIFY(qAbs(top->rect.top() - 10 * mm) < 1);
        QVERIFY(qAbs(top->rect.left() - 40 * mm) < 1);
        QVERIFY(qAbs(bottom->rect.right() - (size.width() - 20 * mm)) < 1);
        QVERIFY(qAbs(bottom->rect.bottom() - (size.height() - 30 * mm)) < 1);
    }

    void dateTimeParameterForms_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QVariant>("value");
        // The forms with slashes are read month first, so 12/10/2026 is the tenth of December.
        const QDate d(2026, 12, 10);
        QTest::newRow("date") << "date" << "12/10/2026" << QVariant(d);
        // The hundredths become 990 milliseconds. A "date" parameter given with a time keeps it as
        // a date and time; one given without stays a plain date.
        QTest::newRow("end of day, hundredths") << "date" << "12/10/2026 23:59:59.99" << QVariant(QDateTime(d, QTime(23, 59, 59, 990)));
        QTest::newRow("seconds") << "date" << "12/10/2026 23:59:59" << QVariant(QDateTime(d, QTime(23, 59, 59)));
        QTest::newRow("single digits, PM") << "date" << "1/5/2026 11:30 PM" << QVariant(QDateTime(QDate(2026, 1, 5), QTime(23, 30)));
        QTest::newRow("ISO") << "date" << "2026-12-10" << QVariant(d);
        // The other way round, a "datetime" parameter without a time is filled up with midnight.
        QTest::newRow("date-time field, no time") << "datetime" << "12/10/2026" << QVariant(QDateTime(d, QTime(0, 0)));
        // An invalid variant stands for "must be refused": the test then expects setParameterValue
        // to throw instead of comparing a value. The thirtieth of February and hour 25 have the
        // right shape, so checking the pattern alone would let them pass.
        QTest::newRow("no such day") << "date" << "02/30/2026" << QVariant();
        QTest::newRow("no such hour") << "date" << "12/10/2026 25:00" << QVariant();
        QTest::newRow("words") << "datetime" << "tomorrow" << QVariant();
    }
    void dateTimeParameterForms()
    {
        QFETCH(QString, type);
        QFETCH(QString, given);
        QFETCH(QVariant, value);
        auto report = reportOf(QStringLiteral("[parameters]\n{?End} = %1\n").arg(type));
        if (!value.isValid()) {
            QVERIFY_THROWS_EXCEPTION(AppError, report->setParameterValue(0, given));
            return;
        }
        report->setParameterValue(0, given);
        QCOMPARE(report->parameterValue(0), value);
    }

    // The end of a period given with " 23:59:59.99" takes in the whole day.
    void endOfDayBoundsTheQuery_data() { testdb::addEngineRows(); }
    void endOfDayBoundsTheQuery()
    {
        TESTDB_OPEN(db);
        // Each row's ItemID is its own time as text, so the printed items say which times fell
        // into the range: 23:00 on the last day is in, midnight of the next day is out.
        for (const char *when : {"2026-12-10 08:00:00", "2026-12-10 23:00:00", "2026-12-11 00:00:00"})
            db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, LastInventoryCount) VALUES ('A', ?, ?)"),
                    {QLatin1String(when), QDateTime::fromString(QLatin1String(when), QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        // End is given with a time, so the query takes it as a moment and not as the start of that
        // day. The :date format in the header prints its day alone.
        const auto f = fill(db, QStringLiteral("[parameters]\n{?Start} = date\n{?End} = date\n"
                                               "[query]\nSELECT ItemID FROM tbInvent WHERE LastInventoryCount >= {?Start} "
                                               "AND LastInventoryCount <= {?End} ORDER BY ItemID\n"
                                               "[detail]\nItemID | 20 | left | | Item\n"
                                               "[report header]\ntext: {?Start} to {?End:date}\n"),
                            {QStringLiteral("12/10/2026"), QStringLiteral("12/10/2026 23:59:59.99")});
        QCOMPARE(allTexts(*f.doc), (QStringList{"12/10/2026 to 12/10/2026", "2026-12-10 08:00:00", "2026-12-10 23:00:00"}));
    }

    void dataOnlyTextExportIsByteExact_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QByteArray>("text");
        for (const char *engine : {"sqlite", "postgres"}) {
            // The columns are 4, 9 and 7 wide with nothing between them. "BETA, CARE" is cut to
            // "BETA, C" and "ALPHA" filled up with two blanks.
            QTest::newRow(qPrintable(QStringLiteral("%1 fixed").arg(QLatin1String(engine))))
                << QString::fromLatin1(engine) << "fixed"
                << QByteArray("T1    1234.50ALPHA  \nT2       0.25BETA, C\n");
            // Delimited values are neither padded nor cut, and the text holding a comma is put in
            // quotes. In both forms the template's headers, headings, totals and page footer must
            // be missing, although the template has them all.
            QTest::newRow(qPrintable(QStringLiteral("%1 delimited").arg(QLatin1String(engine))))
                << QString::fromLatin1(engine) << "delimited ,"
                << QByteArray("T1,1234.50,ALPHA\nT2,0.25,\"BETA, CARE\"\n");
        }
    }
    void dataOnlyTextExportIsByteExact()
    {
        QFETCH(QString, setting);
        QFETCH(QByteArray, text);
        TESTDB_OPEN(db);
        seed(db, {{"A", "T1", 1234.5, 1, 1, QStringLiteral("ALPHA")}, {"B", "T2", 0.25, 1, 1, QStringLiteral("BETA, CARE")}});
        const auto f = fill(db, QStringLiteral(
            "[report]\ntextexport = %1\n[query]\nSELECT LocationID, ItemID, OnHand, GLCode FROM tbInvent ORDER BY ItemID\n"
            "[detail]\nItemID | 4 | left | | Item\nOnHand | 9 | right | qty2 | Qty\nGLCode | 7 | left | | Code\n"
            "[page header]\ntext: HOSPITAL\nheadings\n[group header LocationID]\ntext: LOC {LocationID}\n"
            "[group footer LocationID]\ntotals: Total ; OnHand=sum\n[page footer]\ntext: Page {Page}\n").arg(setting));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("upload.txt"));
        exportText(*f.doc, path);
        QFile file(path);
        // Opened without text mode, so line ends are compared as the bytes in the file.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), text);
    }

    // Title lines above the table, one name per column, totals as rows,
    // values rounded to their format, the heading row frozen.
    void spreadsheetHasTitlesUniqueNamesAndTotals_data() { testdb::addEngineRows(); }
    void spreadsheetHasTitlesUniqueNamesAndTotals()
    {
        TESTDB_OPEN(db);
        const auto doc = stockValue(db);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stock.xlsx"));
        exportXlsx(*doc, path);
        QString xml;
        // Gives the cells by address and the sheet's XML as well, which is needed for the frozen
        // pane and the column widths.
        const auto cells = workbook::readSheet(path, &xml);
        QCOMPARE(cells.value("A1"), QStringLiteral("ST. LUKE GENERAL HOSPITAL"));
        QCOMPARE(cells.value("A2"), QStringLiteral("12 Rizal Avenue"));
        QCOMPARE(cells.value("A3"), QStringLiteral("STOCK VALUE"));
        QCOMPARE(cells.value("A4"), QStringLiteral("From 12/01/2026"));
        // Row 5 is blank; the headings on row 6, unique.
        QCOMPARE((QStringList{cells.value("A6"), cells.value("B6"), cells.value("C6"), cells.value("D6")}),
                 (QStringList{"Location", "Item", "Qty", "Location (2)"}));
        // The rows run X1 on 7, X2 on 8, Total A on 9, X3 on 10, Total B on 11 and the grand total
        // on 12, so the addresses below depend on there being four title lines.
        QCOMPARE(cells.value("D7"), QStringLiteral("8"));  // rounded to money
        QCOMPARE(cells.value("A9"), QStringLiteral("Total A"));
        QCOMPARE(cells.value("C9"), QStringLiteral("0.8"));  // 0.1 + 0.7, rounded
        QCOMPARE(cells.value("D9"), QStringLiteral("9"));
        QCOMPARE(cells.value("A11"), QStringLiteral("Total B"));
        QCOMPARE(cells.value("A12"), QStringLiteral("Grand total"));
        QCOMPARE(cells.value("C12"), QStringLiteral("2.8"));
        // Six rows stay in place when scrolling: four titles, the blank row and the headings.
        QVERIFY2(xml.contains(QLatin1String("<pane ySplit=\"6\"")), qPrintable(xml.left(800)));
        // The item column is as wide as its longest value.
        static const QRegularExpression col(QStringLiteral("<col min=\"2\" max=\"2\" width=\"([\\d.]+)\""));
        // The template gives this column 13 characters; the 20 of its longest value must win.
        const auto m = col.match(xml);
        QVERIFY(m.hasMatch() && m.captured(1).toDouble() >= 20);
    }

    // The same spreadsheet as LibreOffice reads it, saved again as CSV.
    void spreadsheetOpensInLibreOffice_data() { testdb::addEngineRows(); }
    void spreadsheetOpensInLibreOffice()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("soffice (LibreOffice) is not installed: the .xlsx export is NOT checked in a spreadsheet program");
        TESTDB_OPEN(db);
        const auto doc = stockValue(db);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("stock.xlsx"));
        exportXlsx(*doc, path);
        // A profile of its own, so that no other LibreOffice stands in the way.
        const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString();
        QProcess office;
        // 44 and 34 are the character codes of the comma and the double quote, the two signs
        // csvRows() goes by.
        office.start(soffice, {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                               QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                               QStringLiteral("--outdir"), dir.path(), path});
        QVERIFY2(office.waitForFinished(180000), "soffice did not finish within three minutes");
        // The converted file takes the workbook's name with the new ending and lands in the
        // --outdir folder.
        QFile file(dir.filePath(QStringLiteral("stock.csv")));
        QVERIFY2(file.open(QIODevice::ReadOnly),
                 qPrintable(QStringLiteral("soffice wrote no CSV: ") + QString::fromLocal8Bit(office.readAllStandardError())));
        const QList<QStringList> rows = csvRows(QString::fromUtf8(file.readAll()));
        // Four titles, a blank row, the headings, three items, two subtotals and the grand total
        // make twelve. Checking the number first lets the rows be indexed below.
        QVERIFY2(rows.size() == 12, qPrintable(QString::number(rows.size()) + QStringLiteral(" rows")));
        // The title lines, a blank row, the headings; subtotals and the grand total as rows.
        QCOMPARE(rows[0].value(0), QStringLiteral("ST. LUKE GENERAL HOSPITAL"));
        // Title rows are compared by their first field because the other columns can follow as
        // empty fields.
        QCOMPARE(rows[1].value(0), QStringLiteral("12 Rizal Avenue"));
        QCOMPARE(rows[2].value(0), QStringLiteral("STOCK VALUE"));
        QCOMPARE(rows[3].value(0), QStringLiteral("From 12/01/2026"));
        QCOMPARE(rows[4].join(QString()), QString());
        QCOMPARE(rows[5], (QStringList{"Location", "Item", "Qty", "Location (2)"}));
        // The CSV holds what the program displays, so the price reads 8.00 here where the cell
        // itself holds 8. That shows that the money format reached the spreadsheet along with the
        // value.
        QCOMPARE(rows[6], (QStringList{"A", "LONG ITEM NAME 20 CH", "0.1", "8.00"}));
        QCOMPARE(rows[8], (QStringList{"Total A", "", "0.8", "9.00"}));
        QCOMPARE(rows[10], (QStringList{"Total B", "", "2", "1.00"}));
        QCOMPARE(rows[11], (QStringList{"Grand total", "", "2.8", ""}));
    }

    // The export starts in the user's documents folder (made when missing)
    // and says where the file was written.
    void viewerExportStartsInTheDocuments()
    {
        TESTDB_OPEN(db);
        QTemporaryDir home;
        // Kept to be put back later, since the environment is shared by the whole process and thus
        // by the tests that follow.
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        // Both variables are changed because the folder settings that Qt reads on Linux lie in the
        // configuration folder; with HOME alone, settings found elsewhere could still name another
        // documents folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Stops here if the redirection did not work, before anything is written, so that the test
        // leaves the user's own documents alone.
        QVERIFY2(documents.startsWith(home.path()), qPrintable(documents));
        QCOMPARE(exportFolder(), documents);
        QVERIFY(QDir(documents).exists());

        ReportViewer viewer;
        auto plain = reportOf(QStringLiteral("[report]\ntitle = Stock A/B\n[query]\nSELECT 1 AS N\n[detail]\nN | 10 | left | | N\n"));
        viewer.setReport(plain, plain->fill(db));
        QString startedIn;
        // trigger() does not return while the modal file dialog is open, so the answer to it must
        // be queued first. The timer fires in the dialog's own event loop, finds it as the active
        // modal widget, notes its folder, chooses a file and accepts. The local variables it
        // captures by reference are still alive then, as the test is waiting in trigger().
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            startedIn = dialog->directory().absolutePath();
            dialog->selectFile(QDir(documents).filePath(QStringLiteral("stock.txt")));
            // Called by name because accept() is protected in QFileDialog.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // Set up before the export is triggered, so that the message shown at its end is caught
        // and can be compared.
        testdb::MessageLog messages;
        viewer.findChild<QAction *>(QStringLiteral("cmdExport"))->trigger();
        // Put back before the checks below, because a failing one returns from the test at once.
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(startedIn, documents);
        const QString written = QDir(documents).filePath(QStringLiteral("stock.txt"));
        QVERIFY(QFile::exists(written));
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("The report was written to ") + written});
    }

    void viewerPageBoxAndGroupTree_data() { testdb::addEngineRows(); }
    void viewerPageBoxAndGroupTree()
    {
        TESTDB_OPEN(db);
        seedMany(db, {"A"}, {150});
        ReportViewer viewer;
        auto grouped = reportOf(QStringLiteral("[query]\nSELECT LocationID, ItemID FROM tbInvent ORDER BY ItemID\n"
                                               "[detail]\nItemID | 10 | left | | Item\n[group header LocationID]\ntext: {LocationID}\n"));
        viewer.setReport(grouped, grouped->fill(db));
        viewer.setGroupTreeVisible(true);
        // The viewer is never shown, so isVisible() would be false for whatever it holds.
        // isVisibleTo() asks if the tree would appear once the viewer does.
        QVERIFY(viewer.groupTree()->isVisibleTo(&viewer));
        auto *box = viewer.findChild<QSpinBox *>(QStringLiteral("txtPage"));
        QVERIFY(box);
        QCOMPARE(box->maximum(), viewer.pageCount());
        // The box counts pages from one and the viewer from zero: 3 in the box is page index 2,
        // and showPage(1) puts 2 in the box. The 150 rows are there to give at least three pages.
        // Both directions are tried, as the box and the viewer have to follow each other.
        box->setValue(3);
        QCOMPARE(viewer.currentPage(), 2);
        viewer.showPage(1);
        QCOMPARE(box->value(), 2);

        auto plain = reportOf(QStringLiteral("[query]\nSELECT ItemID FROM tbInvent\n[detail]\nItemID | 10 | left | | Item\n"));
        viewer.setReport(plain, plain->fill(db));
        viewer.setGroupTreeVisible(true);
        // Without groups there is nothing to list, so the tree stays hidden even though it was
        // asked for. The same viewer is used again, so this also checks that the first report's
        // tree does not linger.
        QVERIFY(!viewer.groupTree()->isVisibleTo(&viewer));
    }
};

// The test class is defined in a .cpp file and has Q_OBJECT, so the .moc file included after this
// line has to bring in its meta-object code; without it the program would not link.
INV_TEST_MAIN(TestReportFeatures)
#include "tst_reportfeatures.moc"
