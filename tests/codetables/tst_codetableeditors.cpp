// The code-table editors as a person uses them, every editor on both
// engines: new codes, the order, the status filter, the search, texts kept
// exactly, refused and failed saves, the key rules of the edit tab; then
// what only some editors do (classification types, "007" codes), and the
// editors opened from the main window with their windows and prints.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "codetables/codetableeditor.h"
#include "common/commandrights.h"
#include "common/editordriver.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTabBar>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace inv;

namespace {

// Each editor, with its table as the data dictionary gives it.
struct Instance {
    const char *name;
    const char *form;
    const char *table, *code, *description, *status;
    bool integerKey;
    bool numericOrder;  // "Code" lists 1, 2, 10 (else as text: 1, 10, 2)
    const char *menuItem;
    const char *caption;
    bool child;
    bool sizable;
    const char *print;  // "shown", "hidden" or "none"
    int maxLength;
    QSize size;  // twips
};

const Instance Instances[] = {
    {"category", "frmBuildCategory", "tbInvCategory", "CategoryID", "Category", "Active", false, false, "mnuCategory",
     "Build File (Category)", true, false, "hidden", 30, {8880, 6435}},
    {"sub-class", "frmBuildSubClass", "tbInvSubClass", "SubClassID", "SubClassDesc", "Status", false, false, "mnuSubClass",
     "Build File (Sub Classification)", true, false, "hidden", 30, {8880, 6435}},
    {"antibiotic class", "frmBuildAntibioticClassification", "tbInvAntibioticClass", "AntibioticClassID",
     "AntibioticClass", "Status", false, false, "mnuAntibioticClass", "Build File (Antibiotic Classification)", false,
     true, "hidden", 30, {8910, 6420}},
    {"prescription", "frmBuildPrescription", "tbInvPrescriptionInMaster", "PrescriptionID", "Prescription", "Status",
     false, false, "mnuPrescription", "Type Of Prescription", false, true, "hidden", 30, {8835, 6315}},
    {"kit", "frmBuildKit", "tbInvKit", "KitID", "Kit", "Active", false, false, "mnuKit", "Build File (Package)", false,
     true, "hidden", 30, {8910, 6375}},
    {"unit of measure", "frmBuildUnitOfMeasure", "tbInvUnitOfMeasure", "UnitOfMeasureID", "UnitOfMeasure", "Status",
     true, true, "mnuUOM", "Build File (Unit of Measure)", true, false, "shown", 30, {8880, 6435}},
    {"group type", "frmGroupType", "tbInvGroupType", "GroupCode", "GroupDescription", "Status", true, true,
     "mnuGrpType", "BUILD FILE (Group Type)", false, true, "none", 30, {8835, 6435}},
    {"card type", "frmCardType", "tbPharmaCardType", "CardTypeID", "CardTypeName", "Status", true, true, "mnuCardType",
     "BUILD FILE (Card Type)", false, false, "none", 30, {8835, 6435}},
    {"classification", "frmBuildClassification", "tbInvClassification", "ItemClassificationID",
     "ItemClassificationName", "Status", false, true, "mnuProductClass", "Build File (Item Classification)", true,
     false, "shown", 50, {8880, 6435}},
};

const QVariant Null;

// Data rows: the editors on the engines ("sqlite category", ...).
void addInstanceRows(const QStringList &engines = {"sqlite", "postgres"},
                     const std::function<bool(const Instance &)> &which = {})
{
    QTest::addColumn<int>("instance");
    for (const QString &engine : engines)
        for (int i = 0; i < int(std::size(Instances)); ++i)
            if (!which || which(Instances[i]))
                QTest::newRow(qPrintable(engine + QLatin1Char(' ') + QLatin1String(Instances[i].name))) << i;
}

// One editor on the test's database, read and worked as a person does.
struct Editor : EditorDriver {
    Editor(const Instance &is, Db &db) : EditorDriver{is.form}, is(is), db(db) {}

    const Instance &is;
    Db &db;

    QLineEdit *search() const { return box(QStringLiteral("txtSearch")); }
    QLineEdit *code() const { return box(QStringLiteral("txtCode")); }
    QLineEdit *description() const { return box(QStringLiteral("txtDescription")); }
    QCheckBox *inactive() const { return check(QStringLiteral("chkActive")); }

    // Opens the editor as a separate window on `db`.
    bool open() { return EditorDriver::open(db); }

    // "&New" or "&Edit" on the selected row, a description, a status, "&Save".
    void save(const QString &description, bool active = true, bool isNew = true) const
    {
        button(isNew ? QStringLiteral("cmdOptions_0") : QStringLiteral("cmdOptions_1"))->click();
        QCOMPARE(tabs()->currentIndex(), 1);
        this->description()->setText(description);
        option(active ? QStringLiteral("optStatus_0") : QStringLiteral("optStatus_1"))->click();
        button(QStringLiteral("cmdSave"))->click();
    }

    void insert(const QVariant &code, const QVariant &description, const QVariant &status) const
    {
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                    .arg(QLatin1String(is.table), QLatin1String(is.code), QLatin1String(is.description),
                         QLatin1String(is.status)),
                {is.integerKey ? QVariant(code.toLongLong()) : QVariant(code.toString()), description, status});
    }
    // code -> (description, status) as stored.
    QMap<QString, QStringList> rows() const
    {
        QMap<QString, QStringList> all;
        for (const Row &r : db.query(QStringLiteral("SELECT %1, %2, %3 FROM %4")
                                         .arg(QLatin1String(is.code), QLatin1String(is.description),
                                              QLatin1String(is.status), QLatin1String(is.table))))
            all.insert(r.value(0).toString(),
                       {r.value(1).toString(), r.value(2).isNull() ? QStringLiteral("<null>") : r.value(2).toString()});
        return all;
    }
};

}  // namespace

class TestCodeTableEditors : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // Codes: 1 in an empty table, the highest plus one after, the order by
    // code, and a save that cannot be given a code says so and changes nothing.
    void newCodesAndOrder_data() { addInstanceRows(); }
    void newCodesAndOrder()
    {
        QFETCH(int, instance);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        Editor e{Instances[instance], db};
        QVERIFY(e.open());

        QVERIFY(!e.grid()->isEnabled());
        QVERIFY(!e.button(QStringLiteral("cmdOptions_1"))->isEnabled());  // Edit
        QVERIFY(!e.tabs()->isTabEnabled(1));
        // The empty list shows its headings.
        QVERIFY(e.grid()->cols() >= 3);
        QCOMPARE(e.grid()->text(0, 0), QStringLiteral("Code"));
        QCOMPARE(e.grid()->text(0, e.grid()->cols() - 1), QStringLiteral("Status"));
        QVERIFY(!e.grid()->horizontalHeader()->isHidden());
        e.button(QStringLiteral("cmdOptions_0"))->click();
        QCOMPARE(e.code()->text(), QStringLiteral("New"));
        QVERIFY(e.option(QStringLiteral("optStatus_0"))->isChecked());
        QCOMPARE(e.description()->maxLength(), e.is.maxLength);
        e.button(QStringLiteral("cmdCancel"))->click();

        e.save(QStringLiteral("FIRST"));
        QCOMPARE(e.rows().keys(), QStringList{"1"});
        QCOMPARE(e.tabs()->currentIndex(), 0);
        QCOMPARE(e.column(0), QStringList{"1"});

        e.insert(2, QStringLiteral("SECOND"), QStringLiteral("A"));
        e.insert(10, QStringLiteral("TENTH"), QStringLiteral("A"));
        e.save(QStringLiteral("ELEVENTH"));
        QCOMPARE(e.rows().value(QStringLiteral("11")), (QStringList{"ELEVENTH", "A"}));
        QCOMPARE(e.column(1), (QStringList{"ELEVENTH", "FIRST", "SECOND", "TENTH"}));  // by description
        e.option(QStringLiteral("optSorting_0"))->click();
        const QStringList byCode = e.is.numericOrder ? QStringList{"1", "2", "10", "11"} : QStringList{"1", "10", "11", "2"};
        QCOMPARE(e.column(0), byCode);
        QVERIFY(messages.shown.isEmpty());

        // The next code would not fit 32 bits: the save fails, says so, and
        // leaves the table and the list as they were.
        e.insert(2147483647, QStringLiteral("LAST"), QStringLiteral("A"));
        e.button(QStringLiteral("cmdOptions_2"))->click();  // Refresh
        const QStringList listed = e.column(0);
        const auto before = e.rows();
        e.save(QStringLiteral("ONE TOO MANY"));
        QCOMPARE(messages.texts(), (QStringList{"No new code can be given: the next code (2147483648) is larger than 2147483647.",
                                                "An unknown error has occurred!"}));
        QCOMPARE(e.tabs()->currentIndex(), 1);
        QCOMPARE(e.description()->text(), QStringLiteral("ONE TOO MANY"));
        QCOMPARE(e.rows(), before);
        e.button(QStringLiteral("cmdCancel"))->click();
        QCOMPARE(e.column(0), listed);
    }

    // Active and inactive records, a Null status, retiring a record.
    void statusFilter_data() { addInstanceRows(); }
    void statusFilter()
    {
        QFETCH(int, instance);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        Editor e{Instances[instance], db};
        e.insert(1, QStringLiteral("ALPHA"), QStringLiteral("A"));
        e.insert(2, QStringLiteral("BRAVO"), Null);
        e.insert(3, QStringLiteral("CHARLIE"), QStringLiteral("I"));
        QVERIFY(e.open());

        QCOMPARE(e.column(0), (QStringList{"1", "2"}));
        QCOMPARE(e.column(2), (QStringList{"Active", "Active"}));
        e.inactive()->click();
        QCOMPARE(e.column(0), QStringList{"3"});
        QCOMPARE(e.column(2), QStringList{"Inactive"});
        e.inactive()->click();

        // The Null status opens as active and is saved as 'A'.
        e.selectCode(QStringLiteral("2"));
        e.button(QStringLiteral("cmdOptions_1"))->click();
        QCOMPARE(e.code()->text(), QStringLiteral("2"));
        QCOMPARE(e.description()->text(), QStringLiteral("BRAVO"));
        QVERIFY(e.option(QStringLiteral("optStatus_0"))->isChecked());
        e.button(QStringLiteral("cmdSave"))->click();
        QCOMPARE(e.rows().value(QStringLiteral("2")), (QStringList{"BRAVO", "A"}));

        // Retired: 'I' in the table's own status column, gone from the list.
        e.selectCode(QStringLiteral("1"));
        e.save(QStringLiteral("ALPHA"), false, false);
        QCOMPARE(e.rows().value(QStringLiteral("1")), (QStringList{"ALPHA", "I"}));
        QCOMPARE(e.column(0), QStringList{"2"});
        QCOMPARE(e.rows().size(), 3);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }

    // A search lists by the start of the description once; texts are bound;
    // descriptions are kept exactly; a blank one is refused.
    void searchAndTexts_data() { addInstanceRows(); }
    void searchAndTexts()
    {
        QFETCH(int, instance);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        Editor e{Instances[instance], db};
        e.insert(1, QStringLiteral("ABACUS"), QStringLiteral("A"));
        e.insert(2, QStringLiteral("ABBEY"), QStringLiteral("A"));
        e.insert(3, QStringLiteral("O'NEIL 50%"), QStringLiteral("A"));
        e.insert(4, QStringLiteral("ZEBRA"), QStringLiteral("A"));
        QVERIFY(e.open());

        e.searchFor(QStringLiteral("ab"));
        QCOMPARE(e.column(1), (QStringList{"ABACUS", "ABBEY"}));
        QCOMPARE(e.search()->text(), QStringLiteral("ab"));
        e.button(QStringLiteral("cmdOptions_2"))->click();  // Refresh lists all again
        QCOMPARE(e.column(0).size(), 4);
        QCOMPARE(e.search()->text(), QStringLiteral("ab"));

        e.searchFor(QStringLiteral("o'neil 50%"));  // typed as is: the search box has no key rules
        QCOMPARE(e.search()->text(), QStringLiteral("o'neil 50%"));
        QCOMPARE(e.column(0), QStringList{"3"});
        e.searchFor(QStringLiteral("%"));
        QCOMPARE(e.column(0), QStringList{});
        QVERIFY(!e.grid()->isEnabled());
        e.searchFor(QStringLiteral("x' or '1'='1"));
        QCOMPARE(e.column(0), QStringList{});

        // Blanks only: refused, nothing written, still on the edit tab.
        e.save(QStringLiteral("   "));
        QCOMPARE(messages.texts(), QStringList{"Invalid Description..."});
        QCOMPARE(messages.shown.first().icon, QMessageBox::Critical);
        QCOMPARE(e.tabs()->currentIndex(), 1);
        QCOMPARE(e.rows().size(), 4);
        e.button(QStringLiteral("cmdCancel"))->click();

        // Pasted or typed elsewhere: kept exactly, also a leading blank.
        const QString odd = QStringLiteral(" O'Brien \"Q\" 5%_ C:\\x éñ");
        e.save(odd);
        QCOMPARE(e.rows().value(QStringLiteral("5")).value(0), odd);
        e.button(QStringLiteral("cmdOptions_2"))->click();
        e.selectCode(QStringLiteral("5"));
        e.button(QStringLiteral("cmdOptions_1"))->click();
        QCOMPARE(e.description()->text(), odd);
        QCOMPARE(messages.shown.size(), 1);
    }

    // Typing on the edit tab: upper case, no apostrophe, Enter moves on. In
    // the search box text stays as typed; a letter on the list starts a search.
    void keyRules_data() { addInstanceRows({"sqlite"}); }
    void keyRules()
    {
        QFETCH(int, instance);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        Editor e{Instances[instance], db};
        e.insert(1, QStringLiteral("ALPHA"), QStringLiteral("A"));
        QVERIFY(e.open());
        QApplication::setActiveWindow(e.form);
        QVERIFY(QTest::qWaitForWindowActive(e.form, testwait::CeilingMs));

        e.button(QStringLiteral("cmdOptions_0"))->click();
        QCOMPARE(QApplication::focusWidget(), e.description());
        QTest::keyClicks(e.description(), QStringLiteral("o'neil's"));
        QCOMPARE(e.description()->text(), QStringLiteral("ONEILS"));
        QTest::keyClick(e.description(), Qt::Key_Return);  // moves on as Tab does, to the field after it
        QWidget *afterEnter = QApplication::focusWidget();
        e.description()->setFocus();
        QTest::keyClick(e.description(), Qt::Key_Tab);
        QCOMPARE(afterEnter, QApplication::focusWidget());
        QVERIFY(afterEnter != e.description());
        QVERIFY(e.form->isAncestorOf(afterEnter));
        QCOMPARE(e.description()->text(), QStringLiteral("ONEILS"));  // Enter typed nothing
        e.button(QStringLiteral("cmdCancel"))->click();
        QCOMPARE(e.rows().size(), 1);

        QCOMPARE(QApplication::focusWidget(), e.grid());
        QTest::keyClick(e.grid(), Qt::Key_K);
        QCOMPARE(e.search()->text(), QStringLiteral("K"));
        QCOMPARE(QApplication::focusWidget(), e.search());
        QCOMPARE(e.column(1), QStringList{"ALPHA"});  // nothing listed yet
        QTest::keyClicks(e.search(), QStringLiteral("'s"));
        QCOMPARE(e.search()->text(), QStringLiteral("K's"));

        // Enter on the list opens the record.
        e.searchFor(QString());
        QCOMPARE(QApplication::focusWidget(), e.grid());
        QTest::keyClick(e.grid(), Qt::Key_Return);
        QCOMPARE(e.tabs()->currentIndex(), 1);
        QCOMPARE(e.description()->text(), QStringLiteral("ALPHA"));
        QVERIFY(messages.shown.isEmpty());
    }

    // The "Edit/Add" tab clicked with no row chosen starts a new record,
    // after the window opens and after a save, and never changes the first
    // listed one; a row clicked (the current one too) is the one it opens;
    // "&New" after viewing a row starts a new record.
    void editTabWithoutAChoice_data() { addInstanceRows(); }
    void editTabWithoutAChoice()
    {
        QFETCH(int, instance);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        Editor e{Instances[instance], db};
        e.insert(1, QStringLiteral("ALPHA"), QStringLiteral("A"));
        e.insert(2, QStringLiteral("BRAVO"), QStringLiteral("A"));
        QVERIFY(e.open());
        QTabBar *strip = e.tabs()->tabBar();
        auto clickTab = [&](int tab) { QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(tab).center()); };

        clickTab(1);
        QCOMPARE(e.tabs()->currentIndex(), 1);
        QCOMPARE(e.code()->text(), QStringLiteral("New"));
        QCOMPARE(e.description()->text(), QString());
        e.description()->setText(QStringLiteral("CHARLIE"));
        e.clickSave();
        QCOMPARE(e.rows().value(QStringLiteral("1")), (QStringList{"ALPHA", "A"}));
        QCOMPARE(e.rows().value(QStringLiteral("3")), (QStringList{"CHARLIE", "A"}));

        clickTab(1);  // after the save
        QCOMPARE(e.code()->text(), QStringLiteral("New"));
        QCOMPARE(e.description()->text(), QString());
        e.clickCancel();

        QCOMPARE(e.grid()->row(), 1);  // ALPHA is the current row, not chosen yet
        QTest::mouseClick(e.grid()->viewport(), Qt::LeftButton, {},
                          e.grid()->visualRect(e.grid()->currentIndex()).center());
        clickTab(1);
        QCOMPARE(e.description()->text(), QStringLiteral("ALPHA"));
        e.clickCancel();
        e.clickNew();
        QCOMPARE(e.code()->text(), QStringLiteral("New"));
        QCOMPARE(e.description()->text(), QString());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }

    // Escape neither closes the editor nor drops what was typed.
    void escapeDoesNothing_data() { addInstanceRows({"sqlite"}); }
    void escapeDoesNothing()
    {
        QFETCH(int, instance);
        TESTDB_OPEN(db);
        Editor e{Instances[instance], db};
        e.insert(1, QStringLiteral("ALPHA"), QStringLiteral("A"));
        QVERIFY(e.open());
        QApplication::setActiveWindow(e.form);
        QVERIFY(QTest::qWaitForWindowActive(e.form, testwait::CeilingMs));
        e.clickNew();
        QTest::keyClicks(e.description(), QStringLiteral("typed"));
        QTest::keyClick(e.description(), Qt::Key_Escape);
        QVERIFY(e.form->isVisible());
        QCOMPARE(e.tabs()->currentIndex(), 1);
        QCOMPARE(e.description()->text(), QStringLiteral("TYPED"));
        e.clickCancel();
        QTest::keyClick(e.grid(), Qt::Key_Escape);
        QVERIFY(e.form->isVisible());
        QVERIFY(e.form->isLoaded());
    }

    // A text code stays text: "007" opens as "007" and is saved back under it.
    void textCodesStayText_data()
    {
        addInstanceRows({"sqlite", "postgres"}, [](const Instance &is) { return !is.integerKey; });
    }
    void textCodesStayText()
    {
        QFETCH(int, instance);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        Editor e{Instances[instance], db};
        e.insert(QStringLiteral("007"), QStringLiteral("BOND"), QStringLiteral("A"));
        e.insert(QStringLiteral("7"), QStringLiteral("SEVEN"), QStringLiteral("A"));
        QVERIFY(e.open());
        e.selectCode(QStringLiteral("007"));
        e.save(QStringLiteral("BOND JAMES"), true, false);
        QCOMPARE(e.rows().value(QStringLiteral("007")), (QStringList{"BOND JAMES", "A"}));
        QCOMPARE(e.rows().value(QStringLiteral("7")), (QStringList{"SEVEN", "A"}));
        QCOMPARE(e.rows().size(), 2);
        QVERIFY(messages.shown.isEmpty());
    }

    // The classification's type frames: none chosen on a window just opened
    // (saved as non-drug), a new one keeps the type last shown and starts as
    // stock, Null columns show as non-drug, active and non-stock.
    void classificationTypes_data() { testdb::addEngineRows(); }
    void classificationTypes()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        Editor e{Instances[8], db};
        db.exec(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName, Status, "
                               "ClassificationType, isFixedAsset) VALUES ('1', 'ANTIBIOTICS', 'A', 'D', 0), "
                               "('2', 'FURNITURE', NULL, NULL, NULL)"));
        QVERIFY(e.open());
        auto type = [&](int i) { return e.option(QStringLiteral("optType_%1").arg(i)); };
        auto stock = [&](int i) { return e.option(QStringLiteral("optStockType_%1").arg(i)); };
        auto stored = [&](const char *code) {
            const Row r = db.queryRow(QStringLiteral("SELECT ItemClassificationName, Status, ClassificationType, isFixedAsset "
                                                     "FROM tbInvClassification WHERE ItemClassificationID = ?"),
                                      {QLatin1String(code)});
            return QStringList{r.text(QStringLiteral("ItemClassificationName")), r.text(QStringLiteral("Status")),
                               r.text(QStringLiteral("ClassificationType")), r.text(QStringLiteral("isFixedAsset"))};
        };

        e.button(QStringLiteral("cmdOptions_0"))->click();
        QVERIFY(!type(0)->isChecked() && !type(1)->isChecked());
        QVERIFY(stock(0)->isChecked());
        e.description()->setText(QStringLiteral("GAUZE"));
        e.button(QStringLiteral("cmdSave"))->click();
        QCOMPARE(stored("3"), (QStringList{"GAUZE", "A", "N", "0"}));

        e.selectCode(QStringLiteral("2"));
        e.button(QStringLiteral("cmdOptions_1"))->click();
        QVERIFY(type(1)->isChecked());
        QVERIFY(e.option(QStringLiteral("optStatus_0"))->isChecked());
        QVERIFY(stock(1)->isChecked());
        e.button(QStringLiteral("cmdSave"))->click();
        QCOMPARE(stored("2"), (QStringList{"FURNITURE", "A", "N", "1"}));

        e.selectCode(QStringLiteral("1"));
        e.button(QStringLiteral("cmdOptions_1"))->click();
        QVERIFY(type(0)->isChecked() && stock(0)->isChecked());
        stock(1)->click();
        e.button(QStringLiteral("cmdCancel"))->click();
        e.button(QStringLiteral("cmdOptions_0"))->click();
        QVERIFY(type(0)->isChecked());  // kept
        QVERIFY(stock(0)->isChecked());
        e.description()->setText(QStringLiteral("VACCINES"));
        e.button(QStringLiteral("cmdSave"))->click();
        QCOMPARE(stored("4"), (QStringList{"VACCINES", "A", "D", "0"}));
        QVERIFY(messages.shown.isEmpty());
    }

    // From the main window's menu: the right window, caption, kind and size,
    // the list at once, one window however often the command runs, the
    // print where there is one.
    void openedFromTheMenu_data() { addInstanceRows(); }
    void openedFromTheMenu()
    {
        QFETCH(int, instance);
        const Instance &is = Instances[instance];
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        QVERIFY(signedin::signInTestUser(db));
        commandrights::hold({"isUOMTable", "isProdClassTable"});
        Editor e{is, modInventory::Conn()};
        e.insert(1, QStringLiteral("ALPHA"), QStringLiteral("A"));
        frmInvMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main, testwait::CeilingMs));  // laid out, as the user has it
        main.RunCommand(QLatin1String(is.menuItem));
        e.form = qobject_cast<codetables::CodeTableEditor *>(inv::form(QLatin1String(is.form)));
        QVERIFY(e.form && e.form->isVisible());
        QCOMPARE(e.form->ActiveConnection, &modInventory::Conn());
        QCOMPARE(e.form->windowTitle(), QLatin1String(is.caption));
        QCOMPARE(e.column(1), QStringList{"ALPHA"});
        QCOMPARE(e.tabs()->currentIndex(), 0);

        QWidget *window = is.child ? static_cast<QWidget *>(e.form->subWindow()) : e.form;
        QVERIFY(window);
        QCOMPARE(window->minimumSize() == window->maximumSize(), !is.sizable);
        QCOMPARE(bool(window->windowFlags() & Qt::WindowMaximizeButtonHint), is.sizable);
        QCOMPARE(e.form->size(), QSize(twips(is.size.width()), twips(is.size.height())));
        // 200 twips (30 for classifications), a separate window's from the
        // corner of the main window's child-window area.
        const QPoint corner = is.child ? QPoint() : main.mdiArea()->mapToGlobal(QPoint(0, 0));
        QTRY_COMPARE(window->pos(), corner + (instance == 8 ? QPoint(2, 2) : QPoint(13, 13)));

        auto *print = e.form->findChild<QPushButton *>(QStringLiteral("cmdOptions_3"));
        QCOMPARE(print != nullptr, QLatin1String(is.print) != QLatin1String("none"));
        QCOMPARE(print && print->isVisible(), QLatin1String(is.print) == QLatin1String("shown"));

        // Again while open: the same window, the list not rebuilt.
        e.insert(2, QStringLiteral("BRAVO"), QStringLiteral("A"));
        main.RunCommand(QLatin1String(is.menuItem));
        QCOMPARE(main.mdiArea()->subWindowList().size(), is.child ? 1 : 0);
        QCOMPARE(e.column(1), QStringList{"ALPHA"});

        if (print && print->isVisible()) {
            const EditorDriver::Printout printed = e.print(main.mdiArea());
            QCOMPARE(printed.caption, instance == 8 ? QStringLiteral("Classification Table")
                                                    : QStringLiteral("Unit of Measure Table"));
            QCOMPARE(printed.file,
                     instance == 8 ? QStringLiteral("rptClassification.rpt") : QStringLiteral("rptUnitOfMeasure.rpt"));
            QVERIFY(printed.texts.contains(QStringLiteral("ALPHA")));
            QVERIFY(!QApplication::overrideCursor());
        }

        // Closed and opened again: loaded afresh.
        e.button(QStringLiteral("cmdOptions_4"))->click();
        QVERIFY(!e.form->isVisible());
        QCOMPARE(e.form->ActiveConnection, nullptr);
        main.RunCommand(QLatin1String(is.menuItem));
        QCOMPARE(e.column(1), (QStringList{"ALPHA", "BRAVO"}));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }
};

INV_TEST_MAIN(TestCodeTableEditors)
#include "tst_codetableeditors.moc"
