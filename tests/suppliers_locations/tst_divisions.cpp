// Divisions on both engines: the record (loads, Null rules, new codes, codes
// kept as text, failures), the editor (names trimmed, Null statuses, the
// status filter, the search) and its window and print from the main window.

#include "app/frmInvMain.h"
#include "app/frmReportViewer.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "codetables/codetableeditor.h"
#include "common/dataclass.h"
#include "common/editors.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "suppliers_locations/clsDivision.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace inv;

namespace {

// The row is written with plain SQL and not through clsDivision, so a test can store what it
// likes; an empty QVariant goes in as Null.
void addDivision(Db &db, const QString &code, const QVariant &name, const QVariant &status)
{
    db.exec(QStringLiteral("INSERT INTO tbInvDivision (DivisionID, DivisionName, Status) VALUES (?, ?, ?)"),
            {code, name, status});
}

// code -> name|status as stored.
QMap<QString, QString> divisions(Db &db)
{
    // The key is the code as text, so "007" and "7" stay two entries. A Null status is written as
    // <null> to tell it from an empty one, as in "NURSING|<null>".
    QMap<QString, QString> all;
    for (const Row &r : db.query(QStringLiteral("SELECT DivisionID, DivisionName, Status FROM tbInvDivision")))
        all.insert(r.text(QStringLiteral("DivisionID")),
                   r.text(QStringLiteral("DivisionName")) + QLatin1Char('|')
                       + (r.isNull(QStringLiteral("Status")) ? QStringLiteral("<null>") : r.text(QStringLiteral("Status"))));
    return all;
}

}  // namespace

// The tests go from the inside outwards: the record class by itself, then the editor form driven
// through its named controls, then the same form opened by the main window's menu command. What
// was saved is mostly checked by reading the table directly through divisions(), so a mistake in
// the class's own loading cannot hide one in its saving.
class TestDivisions : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, also when a check has failed half-way, so a session
    // signed in by one row does not reach the next.
    void cleanup() { signedin::signOut(); }

    // Loads: a missing code clears the record; Null name and status read as
    // empty and "A"; codes are text ("007" is not "7").
    void load_data() { testdb::addEngineRows(); }
    void load()
    {
        TESTDB_OPEN(db);
        addDivision(db, QStringLiteral("007"), QVariant(), QVariant());
        addDivision(db, QStringLiteral("7"), QStringLiteral("SEVEN"), QStringLiteral("I"));
        clsDivision d;
        d.ActiveConnection = &db;
        QVERIFY(d.LoadDivision(QStringLiteral("7")));
        QCOMPARE((QStringList{d.Code, d.Description, d.Status}), (QStringList{"7", "SEVEN", "I"}));
        // The same object is used again on purpose: "SEVEN" and "I" from the load before must give
        // way to the empty name and "A" that stand for Null.
        QVERIFY(d.LoadDivision(QStringLiteral("007")));
        QCOMPARE((QStringList{d.Code, d.Description, d.Status}), (QStringList{"007", "", "A"}));
        // The status is set to "I" first, because it was already "A" and the check below could not
        // tell a cleared record from an untouched one.
        d.Status = QStringLiteral("I");
        QVERIFY(!d.LoadDivision(QStringLiteral("8")));
        QCOMPARE((QStringList{d.Code, d.Description, d.Status}), (QStringList{"", "", "A"}));
        // Without a connection the load must fail, and the error must name the method it came
        // from.
        d.ActiveConnection = nullptr;
        QCOMPARE(testdataclass::source([&] { d.LoadDivision(QStringLiteral("7")); }),
                 QStringLiteral("clsDivision:LoadDivision Method"));
    }

    // Saves: new codes the highest whole number plus one (numeric order),
    // "1" first; a stored code is updated under its own text; a code that
    // would not fit four digits is refused with its reason.
    void save_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");  // empty: refused
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "empty table") << QStringList{} << "1";
            // Compared as text, "9" would be the highest and the new code 10; compared as numbers
            // it is 12, which gives 13.
            testdb::newEngineRow(engine, "12 gives 13") << QStringList{"9", "12"} << "13";
            // "X1" is no whole number and is passed over, while "007" counts as 7. The new code is
            // written without leading zeros.
            testdb::newEngineRow(engine, "other codes skipped") << QStringList{"X1", "007"} << "8";
            testdb::newEngineRow(engine, "past 9999") << QStringList{"9999"} << "";
        }
    }
    void save()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        for (const QString &code : existing)
            addDivision(db, code, QStringLiteral("D") + code, QStringLiteral("A"));
        clsDivision d;
        d.ActiveConnection = &db;
        // The code "New" asks for a number to be given on saving.
        d.Code = QStringLiteral("New");
        // The apostrophe would end the string early if the name were pasted into the SQL text.
        d.Description = QStringLiteral("O'BRIEN WING");
        if (expected.isEmpty()) {
            // A refusal has to name its source and its reason, show no message box by itself and
            // leave the table with the rows it had.
            QCOMPARE(testdataclass::source([&] { d.Update(); }), QStringLiteral("clsDivision:Update Method"));
            QCOMPARE(testdataclass::lastRefusal(),
                     QStringLiteral("No new code can be given: the next code (10000) would be longer than 4 digits."));
            QVERIFY(messages.shown.isEmpty());
            QCOMPARE(divisions(db).size(), existing.size());
            return;
        }
        QVERIFY(d.Update());
        // The status was never set on this object, so the stored "A" is its default. A code
        // missing from the map would give an empty string and fail here too.
        QCOMPARE(divisions(db).value(expected), QStringLiteral("O'BRIEN WING|A"));
        // The object still holds the name it just saved. Saving it under "007" must change that
        // row and not add a "7".
        if (existing.contains(QStringLiteral("007"))) {
            d.Code = QStringLiteral("007");
            d.Status = QStringLiteral("I");
            QVERIFY(d.Update());
            QCOMPARE(divisions(db).value(QStringLiteral("007")), QStringLiteral("O'BRIEN WING|I"));
        }
        // Only the new code adds a row. With "X1" and "007" there are three in the end, which also
        // shows that the second save was an update.
        QCOMPARE(divisions(db).size(), existing.size() + 1);
        QVERIFY(messages.shown.isEmpty());
    }

    // The editor: names stored trimmed, blank ones refused, a Null status
    // shown active and saved "A", the inactive switch, a search used once.
    void editor_data() { testdb::addEngineRows(); }
    // One form is used from start to end, so each step builds on the rows and the filter left by
    // the one before.
    void editor()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        addDivision(db, QStringLiteral("2"), QStringLiteral("NURSING"), QVariant());
        // The inactive row is missing from the first listing, yet its code still counts: the
        // division added below gets 6, not 3.
        addDivision(db, QStringLiteral("5"), QStringLiteral("CLOSED WING"), QStringLiteral("I"));
        codetables::CodeTableEditor *form = testeditors::open(QStringLiteral("frmBuildDivision"), db);
        QVERIFY(form);
        auto *grid = form->findChild<ListGrid *>(QStringLiteral("grdListing"));
        auto *description = form->findChild<QLineEdit *>(QStringLiteral("txtDescription"));
        auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("tabBuildFile"));
        auto button = [&](const char *name) { return form->findChild<QPushButton *>(QLatin1String(name)); };
        auto column = [&](int col) { return testeditors::column(grid, col); };
        QCOMPARE((QStringList{grid->text(0, 0), grid->text(0, 1), grid->text(0, 2)}),
                 (QStringList{"Code", "Division", "Status"}));
        QCOMPARE(column(1), QStringList{"NURSING"});
        QCOMPARE(column(2), QStringList{"Active"});
        QCOMPARE(form->findChild<QLabel *>(QStringLiteral("Label2_0"))->text(), QStringLiteral("Division Code"));
        QCOMPARE(description->maxLength(), 50);

        button("cmdOptions_1")->click();
        QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("txtCode"))->text(), QStringLiteral("2"));
        QVERIFY(form->findChild<QRadioButton *>(QStringLiteral("optStatus_0"))->isChecked());
        // Nothing is edited before this save, so it is the save alone that turns the Null status
        // into "A".
        button("cmdSave")->click();
        QCOMPARE(divisions(db).value(QStringLiteral("2")), QStringLiteral("NURSING|A"));

        button("cmdOptions_0")->click();
        // Three blanks are left as nothing once trimmed, so this is refused like an empty name.
        description->setText(QStringLiteral("   "));
        button("cmdSave")->click();
        QCOMPARE(messages.texts(), QStringList{"Invalid Description..."});
        // The refused save leaves the new entry open, so the name is corrected in place without
        // starting another.
        description->setText(QStringLiteral("  PHARMACY SERVICES "));
        button("cmdSave")->click();
        QCOMPARE(divisions(db).value(QStringLiteral("6")), QStringLiteral("PHARMACY SERVICES|A"));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(column(1), (QStringList{"NURSING", "PHARMACY SERVICES"}));

        // The switch shows the inactive rows instead of the active ones, not both together; the
        // second click brings the active ones back.
        form->findChild<QCheckBox *>(QStringLiteral("chkActive"))->click();
        QCOMPARE(column(0), QStringList{"5"});
        form->findChild<QCheckBox *>(QStringLiteral("chkActive"))->click();
        auto *search = form->findChild<QLineEdit *>(QStringLiteral("txtSearch"));
        // The search is typed in small letters and must still find the name stored in capitals.
        search->setText(QStringLiteral("ph"));
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(column(1), QStringList{"PHARMACY SERVICES"});
        // The search has narrowed the list to one row. Both active rows must be back after this
        // click, so the search text was not kept as a filter.
        button("cmdOptions_2")->click();
        QCOMPARE(column(0).size(), 2);
        // The one message is the refusal of the blank name; no other step may have shown any.
        QCOMPARE(messages.shown.size(), 1);
    }

    // From the main window: a separate sizable window at 100, 100 twips
    // inside the child-window area; its
    // print in a viewer titled "Division Table" while the editor stays open.
    void openedFromTheMenu_data() { testdb::addEngineRows(); }
    // The window's offset is 100 twips, which at 15 twips to the pixel is 6.67, cut to 6. The
    // position is polled and not read once, since a window system may place the window a little
    // later.
    void openedFromTheMenu()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        QVERIFY(signedin::signInTestUser(db));
        // The row goes in through the connection of the signed-in session, which exists only after
        // the sign-in above.
        addDivision(modInventory::Conn(), QStringLiteral("1"), QStringLiteral("NURSING"), QStringLiteral("A"));
        frmInvMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main, testwait::CeilingMs));  // laid out, as the user has it
        main.RunCommand(QStringLiteral("mnuDivision"));
        // The qualifier is needed: the new variable is already in scope in its own initializer and
        // would hide the function of the same name.
        auto *form = qobject_cast<codetables::CodeTableEditor *>(inv::form(QStringLiteral("frmBuildDivision")));
        QVERIFY(form && form->isVisible());
        // No subwindow means that the editor is a window of its own and not a child inside the
        // main window.
        QVERIFY(!form->subWindow());
        QVERIFY(form->windowFlags() & Qt::WindowMaximizeButtonHint);
        // Equal minimum and maximum sizes would fix the window's size.
        QVERIFY(form->minimumSize() != form->maximumSize());
        // From the corner of the main window's child-window area.
        QTRY_COMPARE(form->pos(), main.mdiArea()->mapToGlobal(QPoint(0, 0)) + QPoint(6, 6));

        form->findChild<QPushButton *>(QStringLiteral("cmdOptions_3"))->click();
        QVERIFY(modInventory::CurrentReport);
        // Only the file name is compared, so the folder the reports lie in does not matter.
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).fileName(), QStringLiteral("rptDivisionTable.rpt"));
        QVERIFY(modInventory::CurrentReport->fill(modInventory::Conn()));
        QStringList viewers;
        // All child windows are searched and the whole list of titles is compared, so a second
        // viewer would fail the test as surely as none.
        for (QMdiSubWindow *sub : main.mdiArea()->subWindowList())
            if (auto *v = qobject_cast<frmReportViewer *>(sub->widget()))
                viewers << v->windowTitle();
        QCOMPARE(viewers, QStringList{"Division Table"});
        QVERIFY(form->isVisible());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }
};

INV_TEST_MAIN(TestDivisions)
#include "tst_divisions.moc"
