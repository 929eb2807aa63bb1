// The document list and entry designs on their test screen, on both engines.
#include "app/modInventory.h"
#include "common/documentscreen.h"
#include "common/gridtyping.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using modInventory::Conn;

namespace {

// These values are passed as button indexes to button() and optionClicked(), so their order has to
// match the order of the list's buttons: New is 0, Exit is 6.
enum { New, Edit, Print, Post, Delete, Refresh, Exit };

// The table name is pasted into the statement, so pass only fixed names. It reads through Conn(),
// so the test must have signed in first.
int count(const QString &table) { return int(Conn().queryRow("SELECT COUNT(*) AS n FROM " + table).integer("n")); }

// The user-log lines a delete wrote.
QStringList deleteLogLines()
{
    QStringList lines;
    // Ordering by LogID gives a fixed sequence, so a test can compare the whole list and also
    // notice a line logged twice.
    for (const inv::Row &r : Conn().query("SELECT LogText FROM tbInvUserLog WHERE LogText LIKE 'Delete%' ORDER BY LogID"))
        lines << r.text("LogText");
    return lines;
}

// The list shown and loaded, as its menu command leaves it.
std::unique_ptr<DocumentList> openList(const DocumentListSpec &spec)
{
    auto list = std::make_unique<DocumentList>(spec);
    list->ensureLoaded();
    list->show();
    // QVERIFY cannot be used here because it expands to a plain return and this function returns a
    // value, so a window that never appears ends the run.
    if (!QTest::qWaitForWindowExposed(list.get(), testwait::CeilingMs))
        qFatal("list not shown");
    list->loadList();
    return list;
}

}  // namespace

// Each test signs in on a fresh database, creates the test tables through Conn() and then drives a
// list or an entry by buttons and keys. The _data slot of the same name supplies the rows, usually
// one per engine. Sign-in has to come before createTables, which takes the connection from Conn().
class TestDocuments : public QObject {
    Q_OBJECT
private slots:
    // Runs after each data row, also when a failed check has returned early from the test, so the
    // next row starts signed out.
    void cleanup() { signedin::signOut(); }

    void emptyListShowsHeadingsOverOneEmptyRow_data() { testdb::addEngineRows(); }
    void emptyListShowsHeadingsOverOneEmptyRow()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        documentscreen::createTables(Conn());
        auto list = openList(documentscreen::listSpec());
        inv::ListGrid *grid = list->grid();
        // rows() counts the heading row, so 2 means the headings and one empty row, the same
        // number as for a single document. The disabled grid below is what tells the two apart.
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(grid->text(1, 2), QString());
        QCOMPARE(grid->gridModel()->heading(2), QString("Doc #"));
        QVERIFY(!grid->isEnabled());
        QVERIFY(!list->button(Edit)->isEnabled());
        QVERIFY(!list->button(Print)->isEnabled());
        QVERIFY(list->button(Delete)->isEnabled());
        QVERIFY(!list->button(Post)->isVisible());
        // Rows come: Edit and Print follow them, the marker cell takes its colour.
        documentscreen::addDocument(Conn(), 7, "DOC7", "A", 1);
        // Refresh is pressed through the same entry point as a click; the document added above
        // shows only once the list has been read again.
        list->optionClicked(Refresh);
        QVERIFY(grid->isEnabled());
        QVERIFY(list->button(Edit)->isEnabled());
        QCOMPARE(grid->cellBackColor(1, 0), QColor(0, 255, 0));
        // An invalid QColor means no colour of its own: the green belongs to the marker cell in
        // column 0 and does not spread over the row.
        QCOMPARE(grid->cellBackColor(1, 2), QColor());
    }

    void enterAndDoubleClickActAsEdit_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("byEnter");
        for (const QString &engine : testdb::engines()) {
            // newEngineRow has already filled the engine column, so only the byEnter value
            // follows.
            testdb::newEngineRow(engine, "Enter") << true;
            testdb::newEngineRow(engine, "double click") << false;
        }
    }
    void enterAndDoubleClickActAsEdit()
    {
        QFETCH(bool, byEnter);
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        documentscreen::createTables(Conn());
        documentscreen::addDocument(Conn(), 3, "DOC3", "A", 0);
        documentscreen::addDocument(Conn(), 2147483000, "DOC9", "B", 0);  // beyond 16 bits
        QList<qint32> edited;
        // The callback keeps a reference to edited, which is declared before the list and
        // therefore outlives it.
        auto list = openList(documentscreen::listSpec([&](qint32 n) { edited << n; }));
        inv::ListGrid *grid = list->grid();
        // Row 0 is the heading, so row 2 is the second document, DOC9.
        grid->setCurrentCell(2, 2);
        if (byEnter) {
            QTest::keyClick(grid, Qt::Key_Return);
        } else {
            // The model does not count the heading row: its row 1 is the grid's row 2, so both
            // branches aim at the same document.
            const QRect cell = grid->visualRect(grid->model()->index(1, 2));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        }
        // Comparing the whole list also catches an Edit that fires twice for one gesture.
        QCOMPARE(edited, QList<qint32>{2147483000});
    }

    void reloadWithTheFlagAndNotWithout_data() { testdb::addEngineRows(); }
    void reloadWithTheFlagAndNotWithout()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        documentscreen::createTables(Conn());
        DocumentListSpec spec = documentscreen::listSpec();
        // With reloadAlways off, the list is read again after a button only if ReloadHeaderList
        // was set while that button was handled.
        spec.reloadAlways = false;
        spec.newDocument = [](DocumentList &) {};  // an entry closed without saving
        auto list = openList(spec);
        documentscreen::addDocument(Conn(), 1, "DOC1", "A", 0);
        modInventory::ReloadHeaderList = true;   // cleared by the click
        list->optionClicked(New);
        // DOC1 is in the table by now, but the flag raised before the click does not count, so the
        // empty row still shows.
        QCOMPARE(list->grid()->text(1, 2), QString());
        QVERIFY(!modInventory::ReloadHeaderList);
        list->optionClicked(Refresh);            // sets the flag
        QCOMPARE(list->grid()->text(1, 2), QString("DOC1"));
        // A save in the entry sets it.
        documentscreen::addDocument(Conn(), 2, "DOC2", "A", 0);
        list->optionClicked(Print);
        // Print sets no flag, so DOC2 stays unlisted: the headings and DOC1 make 2 rows.
        QCOMPARE(list->grid()->rows(), 2);
        spec.newDocument = [](DocumentList &) { modInventory::ReloadHeaderList = true; };
        // The new list reads DOC1 and DOC2 as it opens, 3 rows with the headings. DOC3 is added
        // afterwards, so a fourth row can only come from the reload after New.
        list = openList(spec);
        documentscreen::addDocument(Conn(), 3, "DOC3", "A", 0);
        list->optionClicked(New);
        QCOMPARE(list->grid()->rows(), 4);
    }

    void failingListKeepsItsRowsAndSearchTextIsBound_data() { testdb::addEngineRows(); }
    void failingListKeepsItsRowsAndSearchTextIsBound()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        documentscreen::createTables(Conn());
        documentscreen::addDocument(Conn(), 1, "O'B1", "A", 0);
        documentscreen::addDocument(Conn(), 2, "DOC2", "A", 0);
        DocumentListSpec spec = documentscreen::listSpec();
        bool broken = false;
        // The original is copied out before spec.statement is replaced; otherwise the wrapper
        // would end up calling itself.
        const auto statement = spec.statement;
        spec.statement = [&](const ListState &s) {
            return broken ? ListStatement{"SELECT NoSuchColumn FROM tbTestDocHeader", {}} : statement(s);
        };
        auto list = openList(spec);
        list->searchBox()->setText("O'B");
        // Return runs the search. The apostrophe in O'B would end a quoted literal if the text
        // were pasted into the SQL; bound as a value, it finds O'B1 alone.
        QTest::keyClick(list->searchBox(), Qt::Key_Return);
        QCOMPARE(list->grid()->rows(), 2);
        QCOMPARE(list->grid()->text(1, 2), QString("O'B1"));
        // The wrapper reads broken by reference, so the open list fails on its next load without
        // being rebuilt.
        broken = true;
        testdb::MessageLog log;
        list->loadList();
        QCOMPARE(log.shown.size(), 1);
        // PostgreSQL folds unquoted names to lower case in its message, hence the comparison
        // without regard to case.
        QVERIFY2(log.shown[0].text.contains("nosuchcolumn", Qt::CaseInsensitive), qPrintable(log.shown[0].text));
        QCOMPARE(list->grid()->text(1, 2), QString("O'B1"));
        QVERIFY(list->button(Edit)->isEnabled());
    }

    void deleteFailingOnItsSecondStatementKeepsBothTables_data() { testdb::addEngineRows(); }
    void deleteFailingOnItsSecondStatementKeepsBothTables()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        documentscreen::createTables(Conn());
        documentscreen::addDocument(Conn(), 5, "DOC5", "A", 2);
        // The lines refuse deletion while the header does not, so the delete can only fail
        // partway.
        documentscreen::refuseLines(Conn(), "DELETE");
        auto list = openList(documentscreen::listSpec());
        // Yes answers the confirmation; without it the delete would not get as far as the
        // database.
        testdb::MessageLog log(QMessageBox::Yes);
        list->optionClicked(Delete);
        QCOMPARE(log.shown.size(), 2);
        QCOMPARE(log.shown[0].text, QString("Are you sure you want to delete this record?"));
        QVERIFY2(log.shown[1].text.contains("lines refused"), qPrintable(log.shown[1].text));
        QCOMPARE(log.shown[1].title, QString("Message"));
        QCOMPARE(log.shown[1].icon, QMessageBox::Information);
        // The header and both its lines are still there: whatever was deleted before the refusal
        // has been rolled back.
        QCOMPARE(count("tbTestDocHeader"), 1);
        QCOMPARE(count("tbTestDocLines"), 2);
        QCOMPARE(deleteLogLines(), QStringList());  // a refused delete logs nothing
        // A busy cursor left set after the error would stay over the whole application.
        QVERIFY(!QApplication::overrideCursor());
        // Without the refusal it deletes both, and logs once.
        documentscreen::dropRefusal(Conn(), "DELETE");
        // The same list and the same message log are used again, so the failed attempt must have
        // left the document selected.
        list->optionClicked(Delete);
        QCOMPARE(count("tbTestDocHeader"), 0);
        QCOMPARE(count("tbTestDocLines"), 0);
        QCOMPARE(deleteLogLines(), QStringList({"Delete Doc : Doc# = DOC5"}));
        QVERIFY(!list->grid()->isEnabled());
    }

    void saveFailingOnItsThirdLineKeepsNothingAndEveryLine_data() { testdb::addEngineRows(); }
    void saveFailingOnItsThirdLineKeepsNothingAndEveryLine()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        documentscreen::createTables(Conn());
        documentscreen::refuseLines(Conn(), "INSERT");
        DocumentEntry entry(documentscreen::entrySpec());
        // 0 stands for a new document. The number has to be set before ensureLoaded(), which fills
        // the entry from it, as the reopening further down shows.
        entry.setRecordNumber(0);
        entry.ensureLoaded();
        entry.show();
        QVERIFY(QTest::qWaitForWindowExposed(&entry, testwait::CeilingMs));
        auto *remarks = static_cast<QLineEdit *>(entry.field("txtRemarks"));
        remarks->setText("URGENT");
        inv::GridEntry *g = entry.grid();
        // BAD stands third, with lines before and after it, so lines lost on either side of the
        // refused one would be noticed.
        const QStringList codes{"A1", "B2", "BAD", "C4"};
        for (int i = 0; i < codes.size(); ++i) {
            // Grid row 0 holds the headings, so codes[0] goes to row 1. Column 1 is not typed; the
            // entry fills it from the code.
            gridtyping::typeIntoCell(g, i + 1, 0, codes[i]);
            gridtyping::typeIntoCell(g, i + 1, 2, QString::number(i + 1));
        }
        // The headings, four lines and the empty row for the next line make 6.
        QCOMPARE(g->Rows(), 6);
        QCOMPARE(g->TextMatrix(3, 1), QString("Item BAD"));
        {
            testdb::MessageLog log;
            QVERIFY(!entry.Save());
            QCOMPARE(log.shown.size(), 1);
            QVERIFY2(log.shown[0].text.contains("lines refused"), qPrintable(log.shown[0].text));
        }
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(entry.isVisible());
        // The flag would make the list reload for a document that was never stored.
        QVERIFY(!modInventory::ReloadHeaderList);
        QCOMPARE(count("tbTestDocHeader"), 0);
        QCOMPARE(count("tbTestDocLines"), 0);
        QCOMPARE(remarks->text(), QString("URGENT"));
        // Everything typed must still be there, so the user can correct the cause and save again
        // without retyping.
        for (int i = 0; i < codes.size(); ++i) {
            QCOMPARE(g->TextMatrix(i + 1, 0), codes[i]);
            QCOMPARE(g->TextMatrix(i + 1, 2), QString::number(i + 1));
        }
        // The cause removed, a second Save saves once.
        documentscreen::dropRefusal(Conn(), "INSERT");
        QVERIFY(entry.Save());
        QVERIFY(modInventory::ReloadHeaderList);
        QVERIFY(!entry.isVisible());
        // One header and four lines: nothing from the failed attempt was left behind to be counted
        // twice.
        QCOMPARE(count("tbTestDocHeader"), 1);
        QCOMPARE(count("tbTestDocLines"), 4);
        // The test gave the number as 0, so the stored one has to be read back before the document
        // can be reopened.
        const inv::Row h = Conn().queryRow("SELECT RecordNumber, Remarks FROM tbTestDocHeader");
        QCOMPARE(h.text("Remarks"), QString("URGENT"));
        // Opened again, it shows what was saved.
        DocumentEntry again(documentscreen::entrySpec());
        again.setRecordNumber(qint32(h.integer("RecordNumber")));
        again.ensureLoaded();
        QCOMPARE(again.grid()->Rows(), 6);
        QCOMPARE(again.grid()->TextMatrix(3, 0), QString("BAD"));
        QCOMPARE(again.grid()->TextMatrix(4, 2), QString("4"));
    }

    void keyRulesReachTheButtonsWhenAsked_data()
    {
        // No engine column, because this test opens no database and does not sign in.
        QTest::addColumn<bool>("onButtons");
        QTest::newRow("on buttons") << true;
        QTest::newRow("not on buttons") << false;
    }
    void keyRulesReachTheButtonsWhenAsked()
    {
        QFETCH(bool, onButtons);
        DocumentEntrySpec spec;
        spec.rulesOnButtons = onButtons;
        spec.build = [](DocumentEntry &e) { e.addField("Remarks:", new QLineEdit, "txtRemarks"); };
        int saves = 0;
        spec.save = [&](inv::Db &, DocumentEntry &) { ++saves; };
        DocumentEntry entry(spec);
        entry.show();
        // hasFocus() is true only in the active window, so being exposed is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&entry, testwait::CeilingMs));
        if (onButtons) {
            // With the rules on the buttons, Enter moves on to the next control.
            entry.saveButton()->setFocus();
            QTest::keyClick(entry.saveButton(), Qt::Key_Return);
            QVERIFY(entry.closeButton()->hasFocus());
            QVERIFY(entry.isVisible());
        } else {
            // Else Enter presses the button that has the focus.
            entry.closeButton()->setFocus();
            QTest::keyClick(entry.closeButton(), Qt::Key_Return);
            QVERIFY(!entry.isVisible());
        }
        // In neither case may Enter reach the save callback, not even when it was pressed on the
        // Save button.
        QCOMPARE(saves, 0);
    }
};

INV_TEST_MAIN(TestDocuments)
#include "tst_documents.moc"
