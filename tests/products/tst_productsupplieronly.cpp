// The supplier-only change screen as the purchase-order entry opens it, on
// both engines: its listing, the one field left to edit whatever the
// rights, its save of the supplier alone, and the supplier's "..." at TOLVA.

#include "app/modInventory.h"
#include "common/editordriver.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "products/frmBuildProductSupplierOnly.h"

#include <QComboBox>

using namespace inv;

namespace {

// All four products start on supplier 1, so a stored "2" can only come from a save. Codes and
// names are picked to sort differently: by name the active ones run AMOXIL, ASPIRIN, PARACETAMOL
// (4, 2, 1), by code 1, 2, 4. No category row is added, which is why listing() expects an empty
// category box.
void seed(Db &db)
{
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", "1"}, {"SupplierName", "MERIDIAN"}, {"Status", "A"}});
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", "2"}, {"SupplierName", "MERCURY"}, {"Status", "A"}});
    testdb::insertRow(db, "tbInvClassification",
                      {{"ItemClassificationID", "1"}, {"ItemClassificationName", "DRUGS"}, {"Status", "A"}});
    // The status is a QVariant so that a row can be given a NULL as well as 0 or 1.
    auto product = [&](const char *id, const char *name, const QVariant &status) {
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", id}, {"ItemName", name}, {"ItemDesc", "TAB"}, {"SupplierID", "1"},
                                              {"ItemClassificationID", "1"}, {"Packing", 10}, {"ItemStatus", status}});
    };
    product("1", "PARACETAMOL", 0);
    // NULL status: listing() expects this product among the active ones, next to those with status
    // 0.
    product("2", "ASPIRIN", QVariant());
    product("3", "ZINC", 1);
    product("4", "AMOXIL", 0);
}

// The cast in form() is unchecked, so it relies on the driver having made the form of that very
// class.
struct Screen {
    EditorDriver e{"frmBuildProductSupplierOnly"};
    frmBuildProductSupplierOnly *form() const { return static_cast<frmBuildProductSupplierOnly *>(e.form); }
};

// Opened as the purchase-order entry opens it, by a user with every right.
bool openScreen(Db &db, Screen &s, const QString &site = {})
{
    if (!signedin::signInTestUser(db))
        return false;
    // This is a global that outlives the test; cleanup() empties it so that one test's site does
    // not reach the next.
    modInventory::ClientName = site;
    // The result of find() is written through without a check, so each name here must already be a
    // key of Rights.
    for (const char *r : {"isMasterIPM", "isMasterOPM", "isMasterLC", "isMasterAC", "isMasterPacking"})
        *modInventory::Rights.find(QLatin1String(r)) = true;
    // The property is set before open(), so that the screen is already in its supplier-only mode
    // when it opens.
    inv::form(QStringLiteral("frmBuildProductSupplierOnly"))->setProperty("SupplierOnly", true);
    return s.e.open(db);
}

// Neither seed() nor the tests add log rows themselves, so a count of 0 also shows that the screen
// wrote none.
int logLines(Db &db) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog")).toInt(); }

}  // namespace

class TestProductSupplierOnly : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after every data row, even a failed one, so the globals are reset whatever
    // happened.
    void cleanup()
    {
        modInventory::ClientName.clear();
        signedin::signOut();
    }

    // Its own listing: the status filter and the two sorts, eleven columns.
    void listing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("inactive");
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QStringList>("listed");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "active by name") << false << false << QStringList{"4", "2", "1"};
            testdb::newEngineRow(engine, "active by code") << false << true << QStringList{"1", "2", "4"};
            testdb::newEngineRow(engine, "inactive") << true << false << QStringList{"3"};
        }
    }
    void listing()
    {
        QFETCH(bool, inactive);
        QFETCH(bool, byCode);
        QFETCH(QStringList, listed);
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        Screen s;
        QVERIFY(openScreen(db, s));
        QCOMPARE(s.form()->windowTitle(), QStringLiteral("Change Supplier for Items"));
        // One of the two options is clicked in every row, so the result does not rest on which
        // sort the screen starts with.
        s.e.option(byCode ? "optSorting_0" : "optSorting_1")->click();
        if (inactive)
            s.e.check("chkActive")->click();
        QCOMPARE(s.e.column(0), listed);
        QStringList headings;
        // Row 0 of the grid holds the headings.
        for (int c = 0; c < s.e.grid()->cols(); ++c)
            headings << s.e.grid()->text(0, c);
        QCOMPARE(headings, (QStringList{"Code", "Acct. Code", "Product Name", "Description", "Supplier",
                                        "In-Patient Markup", "Out-Patient Markup", "Status", "Packing", "List Cost",
                                        "Classification"}));
        // The product row stores only the supplier's ID, 1; the listing has to show the name that
        // belongs to it.
        QCOMPARE(s.e.column(4).first(), QStringLiteral("MERIDIAN"));
        QCOMPARE(s.e.child<QComboBox>("cboClass")->count(), 1);
        QCOMPARE(s.e.child<QComboBox>("cboCategory")->count(), 0);
        QCOMPARE(logLines(db), 0);
        QVERIFY(messages.shown.isEmpty());
    }

    // Only the supplier box, its "...", Save and Cancel can be used, though
    // the user holds every right.
    void onlySupplierEditable_data() { testdb::addEngineRows(); }
    void onlySupplierEditable()
    {
        TESTDB_OPEN(db);
        seed(db);
        Screen s;
        QVERIFY(openScreen(db, s));
        s.e.selectCode("1");
        s.e.clickEdit();
        QCOMPARE(s.e.box("txtProductName")->text(), QStringLiteral("PARACETAMOL"));
        // Tab 1 is the edit page; tab 0 is the listing.
        QWidget *page = s.e.tabs()->widget(1);
        QStringList usable;
        for (QWidget *w : page->findChildren<QWidget *>()) {
            // isVisibleTo() asks whether the widget would show if the form did, so the check does
            // not need the window itself on screen. Widgets without an object name are skipped, as
            // they could not be told apart in the list.
            if (!w->isVisibleTo(s.form()) || !w->isEnabled() || w->objectName().isEmpty())
                continue;
            auto *box = qobject_cast<QLineEdit *>(w);
            // An enabled but read-only line edit does not count as usable, while buttons and combo
            // boxes count as soon as they are enabled.
            if ((box && !box->isReadOnly()) || qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w))
                usable << w->objectName();
        }
        // Sorted so that the comparison does not depend on the order in which the child widgets
        // were created.
        usable.sort();
        QCOMPARE(usable, (QStringList{"cmdCancel", "cmdSave", "cmdSearch_0", "txtSupplierCode"}));
    }

    // The save writes the supplier alone, trimmed (an empty box stores the
    // empty text), and says so; a product deleted meanwhile is reported; no
    // log line.
    void save_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        const QString done = QStringLiteral("Supplier has been successfully updated.");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "another supplier") << " 2 " << false << "2" << done;
            testdb::newEngineRow(engine, "empty supplier") << "" << false << "" << done;
            // The stored value is left null here because save() returns before reading the row,
            // which no longer exists.
            testdb::newEngineRow(engine, "deleted meanwhile") << "2" << true << QString()
                << "The product 1 is no longer in the product master: its supplier was not updated.";
        }
    }
    void save()
    {
        QFETCH(QString, typed);
        QFETCH(bool, deleted);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        Screen s;
        QVERIFY(openScreen(db, s));
        s.e.selectCode("1");
        s.e.clickEdit();
        s.e.box("txtSupplierCode")->setText(typed);
        // setText() works on a disabled box too, so the form really holds 99 while the table holds
        // the seeded 10.
        s.e.box("txtPacking")->setText("99");  // disabled: never written
        // Deleted after the edit page was filled and before Save, so the form still holds product
        // 1 but its update finds no row.
        if (deleted)
            db.exec(QStringLiteral("DELETE FROM tbInvMaster WHERE ItemID = '1'"));
        s.e.clickSave();
        // The whole list is compared, so a second message would fail the test as well.
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(logLines(db), 0);
        // After the error the user stays on the edit page, and there is no row left to check.
        if (deleted) {
            QCOMPARE(messages.shown.first().icon, QMessageBox::Critical);
            QCOMPARE(s.e.tabs()->currentIndex(), 1);
            return;
        }
        QCOMPARE(messages.shown.first().icon, QMessageBox::Information);
        QCOMPARE(messages.shown.first().title, QStringLiteral("MESSAGE"));
        QCOMPARE(s.e.tabs()->currentIndex(), 0);
        const Row row = db.queryRow(QStringLiteral("SELECT SupplierID, Packing FROM tbInvMaster WHERE ItemID = '1'"));
        QCOMPARE(row.value("SupplierID").toString(), stored);
        // A NULL also reads as empty text through toString(), so only this check tells a stored ""
        // from a NULL in the empty supplier row.
        QVERIFY(!row.isNull("SupplierID"));
        // Still the seeded value: had the save included the packing, this would be 99.
        QCOMPARE(row.integer("Packing"), 10);
    }

    // A new product has no supplier to change: Save stays disabled.
    void newCannotSave_data() { testdb::addEngineRows(); }
    void newCannotSave()
    {
        TESTDB_OPEN(db);
        seed(db);
        Screen s;
        QVERIFY(openScreen(db, s));
        s.e.clickNew();
        QCOMPARE(s.e.box("txtCode")->text(), QStringLiteral("New"));
        QVERIFY(!s.e.button("cmdSave")->isEnabled());
        s.e.clickCancel();
        // Editing an existing product afterwards shows that the disabled Save does not carry over
        // from the new one.
        s.e.selectCode("2");
        s.e.clickEdit();
        QVERIFY(s.e.button("cmdSave")->isEnabled());
    }

    // At TOLVA the supplier's "..." moves no focus: the Tab leaves the button
    // itself, no pick list opens and the look-up flag stays set.
    void tolvaBrowse_data() { testdb::addEngineRows(); }
    void tolvaBrowse()
    {
        TESTDB_OPEN(db);
        seed(db);
        testdb::MessageLog messages;
        Screen s;
        QVERIFY(openScreen(db, s, QStringLiteral("TOLVA")));
        s.e.selectCode("1");
        s.e.clickEdit();
        QPushButton *browse = s.e.button("cmdSearch_0");
        // click() from code does not move the focus as a mouse would, so the button is given it
        // first.
        browse->setFocus();
        browse->click();
        // focusWidget() gives the form's own focus child, even when its window is not the active
        // one.
        QVERIFY(s.form()->focusWidget() != s.e.box("txtSupplierCode"));
        QVERIFY(s.form()->blnSearch);
        QCOMPARE(s.e.box("txtSupplierCode")->text(), QStringLiteral("1"));
        QVERIFY(messages.shown.isEmpty());
    }
};

// The class is declared in this source file, so the moc output has to be included below for its
// Q_OBJECT code to be built.
INV_TEST_MAIN(TestProductSupplierOnly)
#include "tst_productsupplieronly.moc"
