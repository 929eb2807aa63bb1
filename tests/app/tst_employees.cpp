// Employees on both engines: the searches of the shared employee record,
// the list procedures and the employee picker.

#include "app/frmDispenser.h"
#include "app/modInventory.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"

#include <QLineEdit>
#include <QPushButton>

using namespace inv;

namespace {

// The expected lists and row counts below rest on these six people. SMI matches two active staff
// members, SMA only someone outside the staff, and SMOLL drops out as inactive. Another name
// beginning with SM would change several results.
void seed(Db &db)
{
    // ID, last, first, middle, inventory staff, status
    const QList<QVariantList> rows = {
        {"E001", "SMITH", "JOHN", "A", 1, "A"},
        {"E002", "SMITHERS", "ANNA", QVariant(), 1, QVariant()},
        {"E003", "O'BRIEN", "KATE", "M", 1, "A"},
        {"E004", "SMALL", "PETER", "Q", 0, "A"},   // not inventory staff
        {"E005", "SMOLL", "RETIRED", "X", 1, "I"},  // inactive
        {"E006", "50%OFF", "SALE", "", 1, "A"},
    };
    // A QVariant() is bound as NULL, so E002 has neither middle name nor status, whereas E006 has
    // an empty string for its middle name.
    for (const QVariantList &r : rows)
        db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, MiddleName, "
                               "isInventoryStaff, Status) VALUES (?, ?, ?, ?, ?, ?)"),
                r);
}

// Takes the first column by position and keeps the order of the rows, so a comparison checks the
// sorting as well as the selection.
QStringList codes(const Rows &rows)
{
    QStringList list;
    for (const Row &r : rows)
        list << r.value(0).toString();
    return list;
}

// The cast is unchecked, so the form registered under this name has to be a frmDispenser.
frmDispenser *picker() { return static_cast<frmDispenser *>(inv::form(QStringLiteral("frmDispenser"))); }
// The controls are found by object name. After a rename findChild gives null and the tests would
// crash rather than fail.
ListGrid *list(QWidget *w) { return w->findChild<ListGrid *>(QStringLiteral("flexMSHList")); }
QLineEdit *searchBox(QWidget *w) { return w->findChild<QLineEdit *>(QStringLiteral("txtSearch")); }
QPushButton *okButton(QWidget *w) { return w->findChild<QPushButton *>(QStringLiteral("cmdOK")); }

}  // namespace

// The tests cover three layers from the bottom up: the shared employee record, the list procedures
// called directly, and the picker as a modal dialog. The picker tests pass a closure to whenShown
// that acts as the user, then open the form, and read the chosen Code after it has closed.
class TestEmployees : public QObject {
    Q_OBJECT

    bool openSignedIn(Db &db)
    {
        seed(db);
        return signedin::signInTestUser(db);
    }

private slots:
    // Also runs when a check fails midway, so no sign-in is carried over to the next data row.
    void cleanup() { signedin::signOut(); }

    void searchAndSearch2_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("all");  // Search2
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("completeName");  // empty: not found
        // A name is built as last, comma, first, space, middle. With no middle name the space
        // remains, which is why "SMITHERS, ANNA " ends in a blank.
        const QList<std::tuple<const char *, bool, QString, QString>> cases = {
            {"staff member", false, QStringLiteral("E001"), QStringLiteral("SMITH, JOHN A")},
            {"ID in lower case", false, QStringLiteral("e003"), QStringLiteral("O'BRIEN, KATE M")},
            {"no status counts as active", false, QStringLiteral("E002"), QStringLiteral("SMITHERS, ANNA ")},
            {"not staff", false, QStringLiteral("E004"), QString()},
            {"inactive", false, QStringLiteral("E005"), QString()},
            {"unknown", false, QStringLiteral("E999"), QString()},
            {"injection shape", false, QStringLiteral("x' or '1'='1"), QString()},
            {"all: not staff", true, QStringLiteral("E004"), QStringLiteral("SMALL, PETER Q")},
            {"all: inactive", true, QStringLiteral("E005"), QString()},
            {"all: unknown", true, QStringLiteral("E999"), QString()},
        };
        // Ten cases on two engines give 20 rows.
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &[name, all, id, completeName] : cases)
                QTest::addRow("%s: %s", engine, name) << QString::fromLatin1(engine) << all << id << completeName;
    }

    void searchAndSearch2()
    {
        QFETCH(bool, all);
        QFETCH(QString, id);
        QFETCH(QString, completeName);
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        // This is a reference to the one record the program shares, so values from an earlier
        // search stay in it unless the next search replaces or clears them.
        clsEmployee &employee = modInventory::SharedEmployee();
        // What an earlier search left.
        employee.Search(QStringLiteral("E003"));
        QCOMPARE(employee.LastName, QStringLiteral("O'BRIEN"));

        // Search accepts only active inventory staff. Search2 drops the staff condition but still
        // refuses inactive people: E004 is found by it, E005 is not.
        const bool found = all ? employee.Search2(id) : employee.Search(id);
        QCOMPARE(found, !completeName.isEmpty());
        QCOMPARE(employee.CompleteName, completeName);
        // Searching e003 finds E003 yet leaves "e003" in EmployeeID. A failed search empties it.
        QCOMPARE(employee.EmployeeID, found ? id : QString());  // the ID as given
        if (all) {  // Search2 leaves the name parts alone
            // So after Search2 finds E004, CompleteName reads SMALL, PETER Q while the parts still
            // belong to E003. Code that needs the parts has to call Search.
            QCOMPARE(employee.LastName, QStringLiteral("O'BRIEN"));
            QCOMPARE(employee.FirstName, QStringLiteral("KATE"));
        } else if (found) {
            QCOMPARE(employee.LastName + QStringLiteral(", ") + employee.FirstName + QLatin1Char(' ') + employee.MiddleName,
                     completeName);
        } else {
            // A failed Search clears the parts too, so nothing of O'BRIEN remains.
            QVERIFY(employee.LastName.isEmpty() && employee.FirstName.isEmpty() && employee.MiddleName.isEmpty());
        }
    }

    void listProcedures_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        // The expected order is by last name, not by ID: 50%OFF, O'BRIEN, SMITH, SMITHERS. The
        // last two cases would match somebody if the text were used as a LIKE pattern: % would
        // match everyone, and SM_TH would match SMITH.
        const QList<std::tuple<const char *, QString, QStringList>> staff = {
            {"every active staff member", QString(), {"E006", "E003", "E001", "E002"}},
            {"last-name prefix", QStringLiteral("SMI"), {"E001", "E002"}},
            {"lower-case prefix", QStringLiteral("smith"), {"E001", "E002"}},
            {"ID prefix", QStringLiteral("E00"), {"E006", "E003", "E001", "E002"}},
            {"apostrophe is text", QStringLiteral("O'B"), {"E003"}},
            {"percent sign is text", QStringLiteral("50%"), {"E006"}},
            {"wildcard shapes match nobody", QStringLiteral("%"), {}},
            {"underscore is text", QStringLiteral("SM_TH"), {}},
        };
        for (const char *engine : {"sqlite", "postgres"}) {
            for (const auto &[name, text, codes] : staff)
                QTest::addRow("%s: %s", engine, name)
                    << QString::fromLatin1(engine) << QStringLiteral("sp_Inv_ListEmployees") << text << codes;
            // SMALL joins the list although not inventory staff, while SMOLL, also an SM name,
            // stays out as inactive.
            QTest::addRow("%s: all employees", engine) << QString::fromLatin1(engine)
                << QStringLiteral("sp_Inv_ListALLEmployees") << QStringLiteral("SM")
                << QStringList{"E004", "E001", "E002"};
        }
    }

    void listProcedures()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        TESTDB_OPEN(db);
        seed(db);
        // The procedure runs directly on the test connection, so this test needs no sign-in.
        const Rows rows = callProcedure(db, procedure, {text});
        // The fetched variable codes hides the helper of the same name, so the helper is reached
        // through the global scope.
        QCOMPARE(::codes(rows), codes);
        // Column names are read from a row, so the cases that match nobody cannot check them.
        if (!rows.isEmpty()) {
            QCOMPARE(rows.first().columnName(0), QStringLiteral("Code"));
            QCOMPARE(rows.first().columnName(1), QStringLiteral("Employeename"));
        }
    }

    void pickerListsAsTheTextChanges_data() { testdb::addEngineRows(); }
    void pickerListsAsTheTextChanges()
    {
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        frmDispenser *f = picker();
        f->SearchString = QStringLiteral("smi");
        // The closure has to be set up before openForm, because a modal opening returns only when
        // the dialog has closed.
        const auto shown1 = testmodal::whenShown(f, [f] {
            ListGrid *grid = list(f);
            // The caller's text arrives in capitals in the box, as typed text does further down.
            QCOMPARE(searchBox(f)->text(), QStringLiteral("SMI"));
            // The headings, SMITH and SMITHERS.
            QCOMPARE(grid->rows(), 3);
            QTRY_VERIFY(searchBox(f)->hasSelectedText());  // the focus selects the whole text
            // End drops the selection; otherwise the first key would replace SMI instead of
            // extending it.
            QTest::keyClick(searchBox(f), Qt::Key_End);
            QTest::keyClicks(searchBox(f), QStringLiteral("thx"));  // every keystroke lists again
            QCOMPARE(searchBox(f)->text(), QStringLiteral("SMITHX"));
            QCOMPARE(grid->rows(), 2);  // one empty row under the headings
            QCOMPARE(grid->text(0, 0), QStringLiteral("Code "));
            QCOMPARE(grid->text(0, 1), QStringLiteral("Name"));
            QVERIFY(!grid->isEnabled());
            QVERIFY(!okButton(f)->isEnabled());
            // click() on a disabled button does nothing, so the dialog must still be open
            // afterwards.
            okButton(f)->click();  // chooses nothing
            QVERIFY(f->isVisible());

            // Two steps back lead from SMITHX over SMITH to SMIT, which matches both names again.
            QTest::keyClick(searchBox(f), Qt::Key_Backspace);
            QTest::keyClick(searchBox(f), Qt::Key_Backspace);
            QCOMPARE(grid->rows(), 3);  // SMIT: SMITH and SMITHERS
            QVERIFY(okButton(f)->isEnabled());
            // The first Down only moves the focus into the grid, on row 1. The second one reaches
            // row 2, SMITHERS, and Return chooses it and closes the dialog.
            QTest::keyClick(searchBox(f), Qt::Key_Down);
            QVERIFY(grid->hasFocus());
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Return);
        });
        inv::openForm<frmDispenser>(f, inv::ShowAs::Modal);
        QCOMPARE(f->Code, QStringLiteral("E002"));
        QCOMPARE(f->Employeename, QStringLiteral("SMITHERS, ANNA "));

        // Closed by the close box after that choice: nothing chosen.
        const auto shown2 = testmodal::whenShown(f, [f] { f->close(); });
        inv::openForm<frmDispenser>(f, inv::ShowAs::Modal);
        // The same form object is opened again and still held E002 from the first round, so an
        // opening that ends without a choice has to empty both fields.
        QVERIFY(f->Code.isEmpty());
        QVERIFY(f->Employeename.isEmpty());
    }

    void pickerListAllAndEsc_data() { testdb::addEngineRows(); }
    void pickerListAllAndEsc()
    {
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        frmDispenser *f = picker();
        f->SearchString = QStringLiteral("SMA");
        // ListAll is good for one opening only; the second opening below does not set it and gets
        // the staff list.
        f->ListAll = true;  // the caller lists every employee
        const auto shown3 = testmodal::whenShown(f, [f] {
            QCOMPARE(list(f)->rows(), 2);
            QCOMPARE(list(f)->text(1, 0), QStringLiteral("E004"));
            list(f)->setFocus();
            // Escape is pressed in the grid here and in the search box in the second round, as
            // both have to close the dialog.
            QTest::keyClick(list(f), Qt::Key_Escape);
        });
        inv::openForm<frmDispenser>(f, inv::ShowAs::Modal);
        QVERIFY(f->Code.isEmpty());

        // The next caller does not set it: only the inventory staff.
        const auto shown4 = testmodal::whenShown(f, [f] {
            QCOMPARE(list(f)->rows(), 2);  // nobody: SMALL is not inventory staff
            // One match and an empty list both give 2 rows, so the disabled OK button is what
            // shows that nobody was found. SearchString was not set again and still holds SMA.
            QVERIFY(!okButton(f)->isEnabled());
            QTest::keyClick(searchBox(f), Qt::Key_Escape);
        });
        inv::openForm<frmDispenser>(f, inv::ShowAs::Modal);
        QVERIFY(f->Code.isEmpty());
    }

    // A double click on the window's free area chooses the current row, or
    // nothing while the list is empty.
    void pickerDoubleClickOnItsFreeArea_data() { testdb::addEngineRows(); }
    void pickerDoubleClickOnItsFreeArea()
    {
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        frmDispenser *f = picker();
        f->SearchString = QStringLiteral("SMITHX");
        const auto shown = testmodal::whenShown(f, [f] {
            // A point 3 pixels in from the lower left corner. The childAt check makes sure that
            // the double click lands on the form itself and not on a control.
            const QPoint free(3, f->height() - 3);
            QVERIFY(!f->childAt(free));
            QVERIFY(!okButton(f)->isEnabled());
            QTest::mouseDClick(f, Qt::LeftButton, {}, free);  // nobody listed: nothing chosen
            QVERIFY(f->isVisible());
            // Setting the text from code lists again just as typing does, so row 2 is SMITHERS by
            // the next line.
            searchBox(f)->setText(QStringLiteral("SMI"));
            list(f)->setCurrentCell(2, 0);
            QTest::mouseDClick(f, Qt::LeftButton, {}, free);
        });
        inv::openForm<frmDispenser>(f, inv::ShowAs::Modal);
        QCOMPARE(f->Code, QStringLiteral("E002"));
        QCOMPARE(f->Employeename, QStringLiteral("SMITHERS, ANNA "));
    }

    void failingListIsShown_data() { testdb::addEngineRows(); }
    void failingListIsShown()
    {
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        testdb::MessageLog log;
        frmDispenser *f = picker();
        f->SearchString = QStringLiteral("SMI");
        const auto shown5 = testmodal::whenShown(f, [f, &db, &log] {
            QCOMPARE(list(f)->rows(), 3);
            // The table goes while the dialog is open, so the first listing succeeds and the next
            // keystroke meets a real database error.
            db.exec(QStringLiteral("DROP TABLE tbInvEmployee"));
            // Without End the T would replace the selected SMI rather than extend it.
            QTest::keyClick(searchBox(f), Qt::Key_End);
            QTest::keyClicks(searchBox(f), QStringLiteral("T"));  // the list call fails
            QCOMPARE(log.shown.size(), 1);
            QCOMPARE(list(f)->rows(), 3);  // the list as it was
            // The rows kept from before the error can still be chosen: OK takes the current first
            // row, E001.
            okButton(f)->click();
        });
        inv::openForm<frmDispenser>(f, inv::ShowAs::Modal);
        QCOMPARE(f->Code, QStringLiteral("E001"));
    }

    void topRowLatch_data() { testdb::addEngineRows(); }
    void topRowLatch()
    {
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        frmDispenser *f = picker();
        // With no search text all four active staff members are listed, so there is a second row
        // to move to.
        f->SearchString.clear();
        const auto shown6 = testmodal::whenShown(f, [f] {
            ListGrid *grid = list(f);
            QLineEdit *box = searchBox(f);
            // Entered on the first row: one Up returns to the search box.
            QTest::keyClick(box, Qt::Key_Down);
            QCOMPARE(grid->row(), 1);
            // The latch is 1 when the grid is entered on its first row, which lets the next Up
            // leave for the search box.
            QCOMPARE(f->topRowLatch(), 1);
            QTest::keyClick(grid, Qt::Key_Up);
            QVERIFY(box->hasFocus());

            // Moved up to the first row: two presses.
            QTest::keyClick(box, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Down);
            QCOMPARE(grid->row(), 2);
            // Moving off the first row clears the latch, so arriving back there with Up does not
            // also leave the grid.
            QCOMPARE(f->topRowLatch(), 0);
            QTest::keyClick(grid, Qt::Key_Up);
            QCOMPARE(grid->row(), 1);
            QVERIFY(grid->hasFocus());
            // Page Up on the first row keeps the focus in the grid; it takes a further Up to get
            // out.
            QTest::keyClick(grid, Qt::Key_PageUp);
            QVERIFY(grid->hasFocus());
            QTest::keyClick(grid, Qt::Key_Up);
            QVERIFY(box->hasFocus());
            // Ends the modal opening without a choice; openForm would not return otherwise.
            f->reject();
        });
        inv::openForm<frmDispenser>(f, inv::ShowAs::Modal);
    }
};

INV_TEST_MAIN(TestEmployees)
#include "tst_employees.moc"
