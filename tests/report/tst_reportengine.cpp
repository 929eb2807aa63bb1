// The report engine: templates, filling and pagination with group totals,
// PDF, spreadsheet and text output, and finding templates by name.

#include "common/testmain.h"
#include "common/reporttexts.h"
#include "common/testdb.h"
#include "platform/report/report.h"
#include "platform/report/reporterrors.h"
#include "platform/report/reportoutput.h"
#include "platform/report/reportpaths.h"
#include "platform/report/reportviewer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ctime>
#include <optional>
#include <utime.h>

using namespace inv;
using namespace inv::report;

namespace {

// Exercises the report engine from template text to finished output. The tests parse a template,
// set parameter values by index, call fill() to get a paginated Document, then read its texts and
// items or export it as PDF, workbook or plain text. Results are compared with SQL, with literal
// texts or with what pdfinfo, unzip and pdftotext report, so those programs must be installed.
// Other tests cover template lookup and its caching, using the file helpers below to control names
// and modification times. Search roots outlive a test, so the tests that set them clear them at
// their end.
const char *StockTemplate = R"(# stock by location, with group sums
[report]
title = Stock by Location
page = A4 portrait
font = 8
tables = Inventory.dbo.tbInvent

[parameters]
{?MinQty} = number

[query]
SELECT i.LocationID, i.ItemID, i.OnHand, i.SellingPriceIn
FROM tbInvent i
WHERE i.OnHand >= {?MinQty}
ORDER BY i.LocationID, i.ItemID

[detail]
ItemID         | 20 | left  |       | Item
OnHand         | 12 | right | qty   | On Hand
SellingPriceIn | 12 | right | money | Price

[page header]
text center bold 12: {HospitalName}
text center: {Title} (at least {?MinQty})
headings
rule

[group header LocationID]
text bold shade: Location {LocationID}

[group footer LocationID]
text bold: TOTAL {LocationID}={sum(OnHand)} COUNT={count}
totals bold: Total ; OnHand=sum, SellingPriceIn=avg

[report footer]
text bold: GRAND={sum(OnHand)}

[page footer]
text: Printed {PrintDate} | | Page {Page} of {Pages}
)";

// Creates the folder if needed, replaces any file of that name and returns its full path, or an
// empty string when the file cannot be opened. Callers compare that path with what the engine
// resolves, so it keeps the spelling given here.
QString writeFile(const QString &dir, const QString &name, const QString &text)
{
    QDir().mkpath(dir);
    QFile f(QDir(dir).filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(text.toUtf8());
    return f.fileName();
}

// Sets a file's or folder's modification time `seconds` from now.
bool setModified(const QString &path, int seconds)
{
    const time_t when = time(nullptr) + seconds;
    // utime() sets access and modification time together, and both get the same value. A negative
    // offset lies in the past: -3600 means an hour ago.
    const utimbuf times{when, when};
    return utime(QFile::encodeName(path).constData(), &times) == 0;
}

QStringList allTexts(const Document &doc) { return testreport::documentTexts(doc); }

}  // namespace

class TestReportEngine : public QObject {
    Q_OBJECT

private slots:
    void templateFaultsNameFileAndLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fault");
        QTest::newRow("unknown section") << "[report]\ntitle = x\n[bands]\n" << "line 3";
        QTest::newRow("bad column") << "[detail]\nItemID | 10 | left\n" << "field | width";
        QTest::newRow("parameter name") << "[parameters]\nLocationID = text\n" << "{?Name}";
        QTest::newRow("parameter type") << "[parameters]\n{?X} = money\n" << "unknown parameter type";
        // The totals line names Price while the detail section, which comes after it, declares
        // ItemID alone. The fault must be found although the footer is written before the columns.
        QTest::newRow("totals column") << "[report footer]\ntotals: T ; Price=sum\n[detail]\nItemID | 1 | left | | I\n"
                                       << "Price";
        QTest::newRow("undeclared parameter") << "[page header]\ntext: {?Nope}\n" << "{?Nope}";
        QTest::newRow("open subreport") << "[subreport S]\n[query]\nSELECT 1\n" << "end subreport";
    }
    // A fault must arrive as an AppError whose description opens with the template's name and a
    // line number. The fault text may stand anywhere after that, so wording around it can change
    // without breaking the rows.
    void templateFaultsNameFileAndLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, fault);
        try {
            parseTemplate(text, QStringLiteral("Bad.rpt"));
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), TemplateErrorNumber);
            QVERIFY2(e.description().startsWith(QLatin1String("Bad.rpt, line")), qPrintable(e.description()));
            QVERIFY2(e.description().contains(fault), qPrintable(e.description()));
        }
    }

    // All four spellings must lead to the same file on disk: backslashes or slashes, another case,
    // a foreign extension, or none at all.
    void namesResolveWhateverTheirCaseAndExtension_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::newRow("backslashes") << "\\Reports\\PriceListAll.rpt";
        QTest::newRow("lower-case folder") << "\\reports\\pricelistall.rpt";
        QTest::newRow("other extension") << "/Reports/PriceListAll.xyz";
        QTest::newRow("no extension") << "\\Reports\\PriceListAll";
    }
    void namesResolveWhateverTheirCaseAndExtension()
    {
        QFETCH(QString, asked);
        QTemporaryDir program, root;
        const QString file = writeFile(root.filePath(QStringLiteral("Reports")), QStringLiteral("PriceListAll.rpt"),
                                       QStringLiteral("[report]\ntitle = t\n"));
        // A second file with the same base name but another extension lies beside the template.
        // Lookup ignores the extension asked for, yet it must still settle on the .rpt file and
        // not on this one.
        writeFile(root.filePath(QStringLiteral("Reports")), QStringLiteral("PriceListAll.bak"), {});
        // The root is the parent of Reports, so the lookup has to carry the last folder of the
        // asked path over to it: the missing program folder's \reports\pricelistall.rpt becomes
        // Reports/PriceListAll.rpt under root.
        setTemplateSearchRoots({root.path()});
        // The caller's own folder does not exist: the search roots are tried.
        QCOMPARE(resolveTemplatePath(program.path() + asked), file);
        setTemplateSearchRoots({});
    }

    void missingTemplateRaisesAnError()
    {
        try {
            Report::open(QStringLiteral("C:\\Nowhere\\Reports\\NoSuchReport.rpt"));
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), FileNotFoundNumber);
            // The path as this system writes paths, not as the caller spelt it.
            QVERIFY2(e.description().contains(QLatin1String("C:/Nowhere/Reports/NoSuchReport.rpt")), qPrintable(e.description()));
            QVERIFY(!e.description().contains(QLatin1Char('\\')));
        }
    }

    // Templates and folder listings are kept while unchanged on disk; a
    // change shows at the next opening. Times are set back, as a template
    // changed within the last second is never kept.
    void changedTemplatesAreReadAgain()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("Reports"));
        const QString asked = root.path() + QStringLiteral("\\Reports\\Changing.rpt");
        const QString file = writeFile(folder, QStringLiteral("Changing.rpt"), QStringLiteral("[report]\ntitle = First\n"));
        // Creating the file also touched the folder, so both times are set after the write. Done
        // earlier, the folder would look freshly changed again.
        QVERIFY(setModified(file, -3600) && setModified(folder, -3600));
        const auto first = Report::open(asked);
        QCOMPARE(first->layout().title, QStringLiteral("First"));
        // first is still held here, so its layout's address cannot be taken over by a newly parsed
        // one. Equal addresses therefore prove that the second opening shares the kept layout.
        QCOMPARE(&Report::open(asked)->layout(), &first->layout());  // parsed once

        // The same size, an hour later; then another size at the same time.
        QVERIFY(!writeFile(folder, QStringLiteral("Changing.rpt"), QStringLiteral("[report]\ntitle = Other\n")).isEmpty());
        // "First" and "Other" have five letters each, so the file stays at 23 bytes and the time
        // alone, moved from 3600 to 1800 seconds ago, gives the change away.
        QVERIFY(setModified(file, -1800));
        QCOMPARE(Report::open(asked)->layout().title, QStringLiteral("Other"));
        QVERIFY(!writeFile(folder, QStringLiteral("Changing.rpt"), QStringLiteral("[report]\ntitle = Longer\n")).isEmpty());
        // Now the time is set to 1800 seconds ago once more and the size grows from 23 to 24
        // bytes, so a cache that compared times alone could miss the change.
        QVERIFY(setModified(file, -1800));
        QCOMPARE(Report::open(asked)->layout().title, QStringLiteral("Longer"));

        // A template added to a folder listed before it came.
        const QString added = root.path() + QStringLiteral("\\Reports\\Added.rpt");
        // The failed opening matters: it makes the engine look into the folder before the file
        // exists, so a remembered listing or miss would show up in the opening that follows.
        QVERIFY_THROWS_EXCEPTION(AppError, Report::open(added));
        writeFile(folder, QStringLiteral("Added.rpt"), QStringLiteral("[report]\ntitle = Added\n"));
        QCOMPARE(Report::open(added)->layout().title, QStringLiteral("Added"));
        // A removed one is missed.
        QVERIFY(QFile::remove(file));
        QVERIFY_THROWS_EXCEPTION(AppError, Report::open(asked));
    }

    // Where a name was found is kept too: a template that appears in a folder
    // searched before the one it was found in, or leaves, is seen at once.
    void templatesAreFoundWhereTheyFirstAppear()
    {
        // own stands for the folder the caller names and root for the search root behind it. Both
        // get a Reports folder, but at first the one in own is empty, so the lookup falls through
        // to root.
        QTemporaryDir own, root;
        const QString ownFolder = own.filePath(QStringLiteral("Reports"));
        const QString rootFolder = root.filePath(QStringLiteral("Reports"));
        const QString inRoot = writeFile(rootFolder, QStringLiteral("Moving.rpt"), QStringLiteral("[report]\n"));
        QVERIFY(QDir().mkpath(ownFolder));
        // Setting a time after the files and folders are made gives the whole tree a settled age
        // of one hour, so what the first lookup learns may be kept.
        for (const QString &path : {own.path(), ownFolder, root.path(), rootFolder, inRoot})
            QVERIFY(setModified(path, -3600));
        setTemplateSearchRoots({root.path()});
        const QString asked = own.path() + QStringLiteral("\\Reports\\Moving.rpt");
        QCOMPARE(resolveTemplatePath(asked), inRoot);
        // The same question again, which may now be answered from what the first lookup kept. The
        // steps below then have to overturn that answer.
        QCOMPARE(resolveTemplatePath(asked), inRoot);

        // Only the folder a file comes into or leaves changes.
        const QString inOwn = writeFile(ownFolder, QStringLiteral("MOVING.RPT"), QStringLiteral("[report]\n"));
        QVERIFY(setModified(ownFolder, -1800));
        QCOMPARE(resolveTemplatePath(asked), inOwn);
        // Each change gives the folder a new time, 3600, then 1800, then 900 seconds ago. They
        // differ from one another and are all well in the past, so a change is noticed without the
        // folder counting as just modified.
        QVERIFY(QFile::remove(inOwn) && setModified(ownFolder, -900));
        QCOMPARE(resolveTemplatePath(asked), inRoot);
        QVERIFY(QFile::remove(inRoot) && setModified(rootFolder, -900));
        QVERIFY_THROWS_EXCEPTION(AppError, resolveTemplatePath(asked));
        setTemplateSearchRoots({});
    }

    // Rows give a value, a format name and the printed text. With an empty format the value's own
    // type decides: a date prints as month/day/year, a date-time adds hours and minutes, and a
    // text stays as it is.
    void formats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("money") << QVariant(1234567.256) << "money" << "1,234,567.26";
        QTest::newRow("money from text") << QVariant(QStringLiteral("12.5000")) << "money" << "12.50";
        QTest::newRow("qty whole") << QVariant(2500.0) << "qty" << "2,500";
        // qty shows decimals only where there are some: 2500.0 prints as 2,500 and 2.5 as 2.5,
        // without the padding that money would add.
        QTest::newRow("qty part") << QVariant(2.5) << "qty" << "2.5";
        QTest::newRow("date text") << QVariant(QStringLiteral("2024-03-07 10:11:12")) << "date" << "03/07/2024";
        QTest::newRow("date") << QVariant(QDate(2024, 12, 1)) << "" << "12/01/2024";
        // Seconds are dropped and not rounded, so 09:05:59 stays 09:05.
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 59))) << "" << "03/07/2024 09:05";
        QTest::newRow("datetime text") << QVariant(QStringLiteral("2024-11-30T23:59:00.5")) << "datetime" << "11/30/2024 23:59";
        QTest::newRow("year 999") << QVariant(QDate(999, 1, 2)) << "date" << "01/02/0999";
        QTest::newRow("no date") << QVariant(QStringLiteral("")) << "date" << "";
        QTest::newRow("null") << QVariant() << "money" << "";
        // An ID stored as text must not be taken for a number, or 0012 would lose its zeros.
        QTest::newRow("text id keeps zeros") << QVariant(QStringLiteral("0012")) << "" << "0012";
        // The decimal a value stands for, rounded half away from zero: the
        // product SQLite's floating point gives and the one PostgreSQL's
        // numeric gives print alike.
        QTest::newRow("product in binary") << QVariant(795 * 5.693) << "money" << "4,525.94";
        QTest::newRow("product in decimal") << QVariant(QStringLiteral("4525.935000")) << "money" << "4,525.94";
        // As a double, 2.675 lies slightly below its decimal value, so rounding the binary number
        // would give 2.67. The expected 2.68 requires rounding the decimal text the double stands
        // for.
        QTest::newRow("half a centavo") << QVariant(2.675) << "money" << "2.68";
        QTest::newRow("less than half") << QVariant(2.67499) << "money" << "2.67";
        QTest::newRow("negative half") << QVariant(-28.465) << "money" << "-28.47";
        // A negative value that rounds to zero must lose its sign too, so that -0.00 is never
        // printed.
        QTest::newRow("rounds to zero") << QVariant(-0.004) << "money" << "0.00";
        QTest::newRow("carries") << QVariant(999999.995) << "money" << "1,000,000.00";
        QTest::newRow("four places") << QVariant(40.98416666666666) << "money4" << "40.9842";
        QTest::newRow("qty half") << QVariant(1.005) << "qty" << "1.01";
        // Halves go away from zero and not to the even neighbour, which would make this 2.
        QTest::newRow("int half") << QVariant(2.5) << "int" << "3";
        // percent and pct both round to two places, but percent alone adds the sign: 12.345 gives
        // 12.35%, while -0.125 gives -0.13.
        QTest::newRow("percent") << QVariant(12.345) << "percent" << "12.35%";
        QTest::newRow("pct") << QVariant(-0.125) << "pct" << "-0.13";
    }
    void formats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(formatValue(value, format), text);
    }

    // The main pagination test. It fills the table, prints it with StockTemplate and compares
    // group footers, grand total, row count, page numbers and group tree with what the database
    // says.
    void groupTotalsMatchTheDatabaseOnEveryPage_data() { testdb::addEngineRows(); }
    void groupTotalsMatchTheDatabaseOnEveryPage()
    {
        TESTDB_OPEN(db);
        // 3,000 rows over 7 locations, with fractional quantities.
        Transaction tx(db);
        // Six statements insert 500 rows each. For i = 10 the row is location 13, item 00010,
        // quantity 10 + 0.25 * 2 = 10.5 and price 15. Quarters are exact in binary, so sums do not
        // depend on the order of adding.
        for (int batch = 0; batch < 6; ++batch) {
            QStringList rows;
            Args args;
            for (int i = batch * 500; i < (batch + 1) * 500; ++i) {
                rows << QStringLiteral("(?, ?, ?, ?)");
                args << QString::number(10 + i % 7) << QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'))
                     << (i % 13) + 0.25 * (i % 4) << 1.5 * (i % 11);
            }
            db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand, SellingPriceIn) VALUES ")
                        + rows.join(QLatin1Char(',')), args);
        }
        tx.commit();

        Report report(parseTemplate(QString::fromUtf8(StockTemplate), QStringLiteral("Stock.rpt")));
        report.setText(0, QStringLiteral("ST. LUKE GENERAL HOSPITAL"));
        // A minimum of 1 filters out the rows where i is a multiple of 13, whose quantity is at
        // most 0.75. That leaves 2,769 of the 3,000 rows, in line with the bound of 2,500 below.
        report.setParameterValue(0, 1);
        const auto doc = report.fill(db);

        const int rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE OnHand >= 1")).toInt();
        QVERIFY(rows > 2500);
        QVERIFY(doc->pages.size() > 20);

        // Group footers against SQL sums, per location.
        QMap<QString, QString> expected;
        // The expected text is built with the engine's own formatValue(), so this compares the
        // sums and counts themselves; the number formats have their own test.
        for (const Row &r : db.query(QStringLiteral("SELECT LocationID, SUM(OnHand) AS s, COUNT(*) AS n FROM tbInvent "
                                                    "WHERE OnHand >= 1 GROUP BY LocationID")))
            expected[r.text(QStringLiteral("LocationID"))] =
                QStringLiteral("=%1 COUNT=%2").arg(formatValue(r.number(QStringLiteral("s")), QStringLiteral("qty")),
                                                   formatValue(r.integer(QStringLiteral("n")), QStringLiteral("int")));
        QMap<QString, QString> printed;
        const QStringList texts = allTexts(*doc);
        // Splits a footer such as "TOTAL 10=... COUNT=..." into the location and the rest from the
        // equals sign on, the shape stored in expected. Comparing the whole maps also catches a
        // missing or an extra location.
        static const QRegularExpression total(QStringLiteral("^TOTAL (\\d+)(=.*)$"));
        for (const QString &t : texts) {
            const auto m = total.match(t);
            if (m.hasMatch())
                printed[m.captured(1)] = m.captured(2);
        }
        QCOMPARE(printed, expected);
        const double grand = db.scalar(QStringLiteral("SELECT SUM(OnHand) FROM tbInvent WHERE OnHand >= 1")).toDouble();
        QVERIFY(texts.contains(QStringLiteral("GRAND=") + formatValue(grand, QStringLiteral("qty"))));

        // Every detail row printed once; nothing runs into the page footer;
        // every page says "Page N of M".
        int details = 0;
        const QString pages = QString::number(doc->pages.size());
        for (int p = 0; p < doc->pages.size(); ++p) {
            // Two passes over the page: the first finds the page number line and takes its top as
            // the footer's edge, the second measures the other items against it. One pass would
            // not do, as items may come before the footer in the list.
            double footerTop = doc->pageSize.height();
            bool numbered = false;
            for (const Item &i : pageItems(*doc, p)) {
                if (i.text == QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages)) {
                    numbered = true;
                    footerTop = i.rect.top();
                }
            }
            QVERIFY2(numbered, qPrintable(QStringLiteral("page %1").arg(p + 1)));
            for (const Item &i : pageItems(*doc, p)) {
                // The page number and the "Printed" text belong to the footer line itself and are
                // exempt. The 0.01 allows for rounding in the coordinates.
                if (i.text != QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages) && !i.text.startsWith(QLatin1String("Printed")))
                    QVERIFY(i.rect.bottom() <= footerTop + 0.01);
                // Detail rows are counted by their item code, 00001 to 02999: five characters
                // starting with 0. Nothing else on the page has that shape; a zero price, for
                // example, prints as 0.00 with four.
                if (i.kind == Item::Text && i.text.size() == 5 && i.text.startsWith(QLatin1Char('0')))
                    ++details;
            }
        }
        QCOMPARE(details, rows);

        // The group tree: one entry per location, pointing at the page that
        // shows its header.
        QCOMPARE(doc->groups.size(), 7);
        // g.page is used as a page index, so the header text "Location " plus the label must be
        // among the items of exactly that page.
        for (const GroupNode &g : doc->groups) {
            bool found = false;
            for (const Item &i : pageItems(*doc, g.page))
                found |= i.text == QStringLiteral("Location ") + g.label;
            QVERIFY2(found, qPrintable(g.label));
        }
    }

    // A report without rows must still give one complete page, with column headings, page number
    // and report footer.
    void emptyReportStillPrintsItsHeadings_data() { testdb::addEngineRows(); }
    void emptyReportStillPrintsItsHeadings()
    {
        TESTDB_OPEN(db);
        Report report(parseTemplate(QString::fromUtf8(StockTemplate), QStringLiteral("Stock.rpt")));
        const auto doc = report.fill(db);  // no parameter value: binds Null, no rows
        QCOMPARE(doc->pages.size(), 1);
        const QStringList texts = allTexts(*doc);
        QVERIFY(texts.contains(QStringLiteral("On Hand")));
        QVERIFY(texts.contains(QStringLiteral("Page 1 of 1")));
        // A sum over no rows prints as 0 and not as a blank.
        QVERIFY(texts.contains(QStringLiteral("GRAND=0")));
    }

    void parameterValuesAreBoundNotWritten_data() { testdb::addEngineRows(); }
    void parameterValuesAreBoundNotWritten()
    {
        TESTDB_OPEN(db);
        // Written into the SQL, the quote would end the literal and the rest would become part of
        // the condition. Bound as a value, it is compared as plain text and finds the one row that
        // holds it.
        const QString hostile = QStringLiteral("x' OR '1'='1");
        db.exec(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (1, ?), (2, 'BOX')"),
                {hostile});
        // {?SessionKey} is used without being declared, and the template must still parse. It also
        // has to be bound to something other than Null, since a <> comparison with Null would drop
        // the row. {?From} shows that a parameter may stand in the select list too.
        Report report(parseTemplate(QStringLiteral("[parameters]\n{?Name} = text\n{?From} = date\n"
                                                   "[query]\nSELECT UnitOfMeasure, {?From} AS D FROM tbInvUnitOfMeasure "
                                                   "WHERE UnitOfMeasure = {?Name} AND UnitOfMeasure <> {?SessionKey}\n"
                                                   "[detail]\nUnitOfMeasure | 10 | left | | Unit\n"),
                                    QStringLiteral("Bound.rpt")));
        report.setParameterValue(0, hostile);
        // The declared type is applied when the value is set: this text is stored as the date
        // 2024-03-07, and a text that is no date is refused at once, before any query runs.
        report.setParameterValue(1, QStringLiteral("03/07/2024"));
        QCOMPARE(report.parameterValue(1), QVariant(QDate(2024, 3, 7)));
        const Rows rows = report.runQuery(db);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].text(QStringLiteral("UnitOfMeasure")), hostile);
        QVERIFY_THROWS_EXCEPTION(AppError, report.setParameterValue(1, QStringLiteral("not a date")));
    }

    // A report printed again with other values prints the rows of those
    // values: on SQLite through the statement its first printing prepared,
    // on PostgreSQL planned anew for them (no statement left prepared).
    void aReportPrintedAgainTakesItsNewValues_data() { testdb::addEngineRows(); }
    void aReportPrintedAgainTakesItsNewValues()
    {
        TESTDB_OPEN(db);
        db.exec(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (1, 'PCS'), (2, 'BOX')"));
        const QString units = QStringLiteral("[parameters]\n{?Name} = text\n"
                                             "[query]\nSELECT UnitOfMeasure FROM tbInvUnitOfMeasure WHERE UnitOfMeasure <> {?Name}\n"
                                             "[detail]\nUnitOfMeasure | 10 | left | | Unit\n");
        // Both passes parse the same template and so send the same SQL, with just the excluded
        // unit changed. A value left over from the first pass would print PCS again instead of BOX
        // being replaced by it correctly.
        for (const auto &[left, printed] : {std::pair(QStringLiteral("PCS"), QStringLiteral("BOX")),
                                            std::pair(QStringLiteral("BOX"), QStringLiteral("PCS"))}) {
            Report report(parseTemplate(units, QStringLiteral("Units.rpt")));
            report.setParameterValue(0, left);
            const QStringList texts = allTexts(*report.fill(db));
            QVERIFY(texts.contains(printed));
            QVERIFY(!texts.contains(left));
        }
        // pg_prepared_statements lists the statements the current session has prepared. The
        // pattern is passed as a parameter, so this query's own text does not contain it and
        // cannot count itself.
        if (db.engine() == Engine::PostgreSQL)
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?"),
                               {QStringLiteral("%FROM tbInvUnitOfMeasure WHERE UnitOfMeasure <>%")}).toInt(), 0);
    }

    // A subreport has its own parameters, query and sections inside the main template, and its
    // output follows the main report's in the same document.
    void subreportsPrintAfterTheReport_data() { testdb::addEngineRows(); }
    void subreportsPrintAfterTheReport()
    {
        TESTDB_OPEN(db);
        db.exec(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (1, 'TAB'), (2, 'BOX')"));
        Report report(parseTemplate(QStringLiteral(
            "[query]\nSELECT UnitOfMeasure FROM tbInvUnitOfMeasure ORDER BY UnitOfMeasureID\n"
            "[detail]\nUnitOfMeasure | 10 | left | | Unit\n"
            "[subreport POSubFree.rpt]\n[parameters]\n{?ID} = number\n"
            "[query]\nSELECT UnitOfMeasure AS U FROM tbInvUnitOfMeasure WHERE UnitOfMeasureID = {?ID}\n"
            "[detail]\nU | 10 | left | | Free unit\n[report header]\ntext: FREE GOODS\n[end subreport]\n"),
            QStringLiteral("Main.rpt")));
        // The value goes to the subreport's own {?ID}, found by the name in its section line. With
        // 2 it selects BOX, so the texts run TAB, BOX from the main query, then FREE GOODS and BOX
        // from the subreport.
        report.subreport(QStringLiteral("POSubFree.rpt")).setParameterValue(0, 2);
        const QStringList texts = allTexts(*report.fill(db));
        QCOMPARE(texts, (QStringList{QStringLiteral("TAB"), QStringLiteral("BOX"), QStringLiteral("FREE GOODS"),
                                     QStringLiteral("BOX")}));
        // Asking for a subreport the template does not have raises an error instead of returning
        // an empty one.
        QVERIFY_THROWS_EXCEPTION(AppError, report.subreport(QStringLiteral("Other")));
    }

    // The rows of a report reach its layout as the same kinds of values on
    // both engines (numbers, dates and date-times as their texts, Null), so
    // one template prints the same texts from the same rows: every field
    // kind, formatted and as it comes, and a row of Nulls. Also inside a
    // transaction, where PostgreSQL reads the statement whole.
    void fieldKindsPrintAlikeOnBothEngines_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("inTransaction");
        // newEngineRow() already supplies the engine column, so just the transaction flag is
        // appended here.
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "read as it comes") << false;
            testdb::newEngineRow(engine, "in a transaction") << true;
        }
    }
    void fieldKindsPrintAlikeOnBothEngines()
    {
        TESTDB_OPEN(db);
        // Six values fill the placeholders in order: four for the first record, two for the
        // second. The third record has nothing but its number.
        db.exec(QStringLiteral(
                    "INSERT INTO tbInvRRHeader (RecordNumber, RRNumber, TransDate, DeliveryDate, InvoiceDate, Remarks) "
                    "VALUES (1, 'RR-1', ?, ?, ?, ?), (2, 'RR-2', ?, ?, NULL, NULL), (3, NULL, NULL, NULL, NULL, NULL)"),
                {QDateTime(QDate(2024, 2, 14), QTime(10, 30)), QDate(2024, 2, 13),
                 QDateTime(QDate(2024, 2, 12), QTime(23, 59, 59, 500)), QStringLiteral("Señora Müller, café ñandú"),
                 QDateTime(QDate(2024, 12, 31), QTime(0, 0)), QDate(2025, 1, 1)});
        // Record 3 gets no detail row, so the LEFT JOIN below gives Nulls for it in the numeric
        // columns as well.
        db.exec(QStringLiteral("INSERT INTO tbInvRRDetails (RecordNumber, Quantity, TotalNetCost, Discount, Packing) "
                               "VALUES (1, 2.5, 145.2372, 5, 10), (2, 3, 4525.935, 0.125, NULL)"));
        // Several columns are selected twice, once under their own name without a format and once
        // under an alias with one. TransDate, for instance, prints as 2024-02-14 10:30:00 and, as
        // Received, as 02/14/2024 10:30.
        Report report(parseTemplate(QStringLiteral(
            "[query]\nSELECT h.RecordNumber, h.RRNumber, h.TransDate, h.TransDate AS Received, h.DeliveryDate, "
            "h.DeliveryDate AS Delivered, h.InvoiceDate, h.Remarks, d.Quantity, d.Quantity AS Amount, d.TotalNetCost, "
            "d.TotalNetCost AS Cost, d.Discount, d.Packing "
            "FROM tbInvRRHeader h LEFT JOIN tbInvRRDetails d ON d.RecordNumber = h.RecordNumber ORDER BY h.RecordNumber\n"
            "[detail]\nRecordNumber | 4 | left | | No\nRRNumber | 6 | left | | RR\n"
            "TransDate | 20 | left | | Raw time\nReceived | 16 | left | datetime | Received\n"
            "DeliveryDate | 12 | left | | Raw date\nDelivered | 10 | left | date | Delivered\n"
            "InvoiceDate | 24 | left | | Invoice\nRemarks | 30 | left | | Remarks\n"
            "Quantity | 6 | right | | Raw qty\nAmount | 8 | right | qty | Qty\nTotalNetCost | 10 | right | | Raw cost\n"
            "Cost | 10 | right | money4 | Cost\nDiscount | 8 | right | pct | Disc\nPacking | 6 | right | int | Pack\n"
            "[report footer]\ntext: {sum(Cost)} {count} lines\n"),
            QStringLiteral("Kinds.rpt")));
        std::optional<Transaction> tx;
        QFETCH(bool, inTransaction);
        // The transaction starts after the inserts and stays open while the report is filled, so
        // the same rows are read in both modes.
        if (inTransaction)
            tx.emplace(db);
        const QStringList texts = allTexts(*report.fill(db));
        // Nulls leave no text at all, so record 3 yields just its number and record 2 skips
        // invoice date, remarks and packing. The fraction of 23:59:59.500 is gone. The footer adds
        // 145.2372 and 4525.935 to 4,671.1722 in Cost's own format, passing over the Null, while
        // count still includes all 3 rows.
        QCOMPARE(texts,
                 (QStringList{"1", "RR-1", "2024-02-14 10:30:00", "02/14/2024 10:30", "2024-02-13", "02/13/2024",
                              "2024-02-12 23:59:59", "Señora Müller, café ñandú", "2.5", "2.5", "145.2372", "145.2372",
                              "5.00", "10",
                              "2", "RR-2", "2024-12-31 00:00:00", "12/31/2024 00:00", "2025-01-01", "01/01/2025",
                              "3", "3", "4525.935", "4,525.9350", "0.13",
                              "3",
                              "4,671.1722 3 lines"}));
    }

    // Export writes the type the user chose when the typed name has no
    // extension of its own.
    void exportPathFollowsTheChosenType_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        const QString pdf = QStringLiteral("PDF document (*.pdf)"), xlsx = QStringLiteral("Excel workbook (*.xlsx)");
        QTest::newRow("xlsx chosen, no extension") << "/d/Stock" << xlsx << "/d/Stock.xlsx";
        QTest::newRow("text chosen") << "/d/Stock" << "Text file (*.txt)" << "/d/Stock.txt";
        QTest::newRow("pdf chosen") << "/d/Stock" << pdf << "/d/Stock.pdf";
        QTest::newRow("typed extension wins") << "/d/Stock.PDF" << xlsx << "/d/Stock.PDF";
        // The part after the last point counts as an extension only if it is a known type. ".10"
        // is not, so the chosen .xlsx is appended and the name stays whole.
        QTest::newRow("a point in the name") << "/d/Stock 12.10" << xlsx << "/d/Stock 12.10.xlsx";
        // With neither an extension nor a filter to go by, the export falls back to PDF.
        QTest::newRow("no filter") << "/d/Stock" << "" << "/d/Stock.pdf";
    }
    void exportPathFollowsTheChosenType()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QCOMPARE(exportPathFor(typed, filter), written);
    }

    // One filled document is exported in three formats, and each file is read back: the PDF by
    // pdfinfo, the workbook's sheet by unzip and the text file directly.
    void exportsOpen_data() { testdb::addEngineRows(); }
    void exportsOpen()
    {
        TESTDB_OPEN(db);
        Transaction tx(db);
        // Rows are spread over locations 1 to 3 with quantities 1 to 9, so the minimum of 0 set
        // below keeps all 400 of them.
        for (int i = 0; i < 400; ++i)
            db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand, SellingPriceIn) VALUES (?, ?, ?, ?)"),
                    {QString::number(1 + i % 3), QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), i % 9 + 1, 1234.5});
        tx.commit();
        Report report(parseTemplate(QString::fromUtf8(StockTemplate), QStringLiteral("Stock.rpt")));
        report.setParameterValue(0, 0);
        const auto doc = report.fill(db);
        QTemporaryDir dir;

        const QString pdf = dir.filePath(QStringLiteral("stock.pdf"));
        exportPdf(*doc, pdf);
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished());
        QCOMPARE(info.exitCode(), 0);
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(doc->pages.size()))), qPrintable(out));
        // A4 is 595.276 by 841.89 points, and either the full or the rounded spelling of that size
        // is accepted.
        QVERIFY(out.contains(QLatin1String("595.276 x 841.89 pts (A4)")) || out.contains(QLatin1String("595 x 842")));

        const QString xlsx = dir.filePath(QStringLiteral("stock.xlsx"));
        exportXlsx(*doc, xlsx);
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
        QVERIFY(unzip.waitForFinished());
        QCOMPARE(unzip.exitCode(), 0);
        const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
        // The title, the headings, 400 rows, the three locations' footers
        // (a text line and a totals line each) and the report footer's text.
        QCOMPARE(sheet.count(QLatin1String("<row ")), 409);
        // The filter starts at the headings in row 3. The 400 rows, six group footer lines and the
        // report footer make 407 rows below them, which ends the range at row 410.
        QVERIFY2(sheet.contains(QLatin1String("<autoFilter ref=\"A3:D410\"")), qPrintable(sheet.left(1500)));

        const QString txt = dir.filePath(QStringLiteral("stock.txt"));
        exportText(*doc, txt);
        QFile f(txt);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // A form feed separates pages and does not end the last one, hence one fewer than there
        // are pages.
        QCOMPARE(text.count(QLatin1Char('\f')), doc->pages.size() - 1);
        // Row i = 0 has code 00000, quantity 0 % 9 + 1 = 1 and price 1,234.50, and must stand
        // alone on its line.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\n00000 +1 +1,234.50\\n"))));
    }

    // A text too wide for its place is cut with an ellipsis and drawn as
    // its neighbours are, at the screen's resolutions as on paper: the head
    // of a cut cell is dot for dot the head of a whole one.
    void cutTextIsDrawnAsItsNeighbours_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::newRow("96 dpi") << 96.0;
        QTest::newRow("high resolution") << 192.0;
    }
    void cutTextIsDrawnAsItsNeighbours()
    {
        QFETCH(double, dpi);
        // The document is put together by hand, without template or database, so that the two
        // texts sit at known places.
        Document doc;
        doc.pageSize = QSizeF(300, 100);
        doc.fonts << FontSpec{8};
        Page page;
        // Places on whole dots at both resolutions.
        page.items << Item{Item::Text, 0, 0, QRectF(9, 9, 200, 12), QStringLiteral("CAPSULES")}
                   << Item{Item::Text, 0, 0, QRectF(9, 54, 30, 12), QStringLiteral("CAPSULES CAPSULES")};
        doc.pages << page;
        QCOMPARE(testreport::cutTexts(doc).size(), 1);
        const QImage image = renderPage(doc, 0, dpi);
        const double dpp = dpi / 72;
        // Just the width of "CAPS" is compared, since that part comes before the ellipsis in the
        // cut text and is the same in both.
        const int head = int(textWidth(doc.fonts[0], QStringLiteral("CAPS")) * dpp);
        const QImage whole = image.copy(int(9 * dpp), int(9 * dpp), head, int(12 * dpp));
        const QImage cut = image.copy(int(9 * dpp), int(54 * dpp), head, int(12 * dpp));
        // Counts the dark dots in the whole text's strip. Without this, two blank strips would be
        // equal and the comparison would pass with nothing drawn.
        int ink = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                ink += qGray(whole.pixel(x, y)) < 128;
        QVERIFY(ink > 20);
        QCOMPARE(cut, whole);
    }

    // The pages as text hold every text whole: a code wider than its column
    // pushes its neighbours right, a blank apart, and the parts of a footer
    // too long to sit apart stay apart.
    void pagesAsTextCutNothing()
    {
        TESTDB_OPEN(db);
        // Twenty characters for a column declared 2 wide, so the quantity 12 has to move right and
        // follow after a single blank.
        const QString code = QStringLiteral("EDL-2026-ORAL-SOLIDS");
        db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand) VALUES ('1', ?, 12)"), {code});
        // arg() replaces all three %1 marks with the same 40 letters. The footer then needs 122
        // characters with its two blanks, and its parts must not run together or be shortened.
        Report report(parseTemplate(QStringLiteral("[query]\nSELECT ItemID, OnHand FROM tbInvent\n"
                                                   "[detail]\nItemID | 2 | left | | Code\nOnHand | 30 | left | qty | On Hand\n"
                                                   "[page footer]\ntext: %1 | %1 | %1\n").arg(QString(40, QLatin1Char('L'))),
                                    QStringLiteral("Codes.rpt")));
        const QString text = QString::fromUtf8(documentText(*report.fill(db)));
        QVERIFY2(text.contains(code + QLatin1String(" 12")), qPrintable(text));
        const QString footer = QString(40, QLatin1Char('L'));
        QVERIFY2(text.contains(QStringList{footer, footer, footer}.join(QLatin1Char(' '))), qPrintable(text));
    }

    // PDF pages draw most texts as runs of cached glyphs and fall back to
    // shaped text for characters beyond Latin-1: both read back as written.
    void pdfTextReadsBack()
    {
        TESTDB_OPEN(db);
        // The first text is plain ASCII with quotes, the second has accented letters still within
        // Latin-1, and the third has a euro sign and a dash beyond it, so both ways of drawing are
        // used.
        const QStringList items{QStringLiteral("O'NEIL \"X\""), QStringLiteral("PIÑA ÜBER"), QStringLiteral("€5 — PACK")};
        for (int i = 0; i < items.size(); ++i)
            db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand, SellingPriceIn) VALUES ('1', ?, ?, ?)"),
                    {items[i], 7 + i, 1234.5});
        Report report(parseTemplate(QString::fromUtf8(StockTemplate), QStringLiteral("Stock.rpt")));
        report.setParameterValue(0, 0);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("stock.pdf"));
        exportPdf(*report.fill(db), pdf);
        QProcess toText;
        // -layout keeps the columns of a row on one line, which the pattern below relies on, and
        // the final "-" sends the text to standard output.
        toText.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(toText.waitForFinished());
        QCOMPARE(toText.exitCode(), 0);
        const QString text = QString::fromUtf8(toText.readAllStandardOutput());
        // The quantity, 7 plus the index, ties each text to its own row. arg() applies to the
        // number pattern alone, and the item text is escaped, so its characters are matched
        // literally.
        for (int i = 0; i < items.size(); ++i)
            QVERIFY2(text.contains(QRegularExpression(QRegularExpression::escape(items[i]) + QStringLiteral(" +%1 +1,234.50\\n").arg(7 + i))),
                     qPrintable(text));
    }
};

INV_TEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
