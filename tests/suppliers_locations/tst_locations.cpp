// Locations on both engines: the location record (loads through the site's
// procedure, Null rules, new ids, what each site reads and writes, what an
// update keeps), then the location editor as a person uses it (list, new
// locations with their types, mark-ups, "New" clearing every field,
// divisions typed or picked, failed saves, the inventory days of site KRTA),
// and the editor opened from the main window with its print.

#include "app/frmInvMain.h"
#include "app/frmReportViewer.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "codetables/codetableeditor.h"
#include "common/concurrent.h"
#include "common/dataclass.h"
#include "common/editors.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "suppliers_locations/clsLocation.h"
#include "suppliers_locations/frmDivision.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMutex>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>

using namespace inv;

namespace {

// Second of the two messages a failed save shows. failedSave expects it after the text that tells
// the cause, so the order of the two is checked as well as their wording.
const QString Unknown = QStringLiteral("An unknown error has occurred!");

// Taken by value so the id and the name can be added to the caller's columns without touching its
// map. insert() replaces an equal key, so the two arguments win over the same names in `more`.
// Columns not named at all get the table's default or Null, which the Null-row test depends on.
void addLocation(Db &db, const QString &id, const QString &name, QVariantMap more = {})
{
    more.insert(QStringLiteral("LocationID"), id);
    more.insert(QStringLiteral("Location"), name);
    testdb::insertRow(db, QStringLiteral("tbInvLocation"), more);
}

// Reads the row straight from the table, not through clsLocation, so a load and a save that were
// wrong in the same way could not hide each other. The id is bound as a parameter.
Row stored(Db &db, const QString &id)
{
    return db.queryRow(QStringLiteral("SELECT * FROM tbInvLocation WHERE LocationID = ?"), {id});
}

int locationCount(Db &db) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvLocation")).toInt(); }

// A location with every column set, for the loads and the updates.
void addFullLocation(Db &db)
{
    // Active and named, so that a ZEKTI load has a name to find for the location's division "3".
    db.exec(QStringLiteral("INSERT INTO tbInvDivision (DivisionID, DivisionName, Status) VALUES ('3', 'SURGERY', 'A')"));
    // The values differ from what an empty record or a Null column would give, so a column that is
    // skipped on load or reset on update shows up. As "19" is the highest id, tests that add one
    // location after this get "20".
    addLocation(db, QStringLiteral("19"), QStringLiteral("PHARMACY"),
                {{"Status", "A"}, {"IsWareHouse", 0}, {"isDispensingArea", 1}, {"AllowOrder", 1},
                 {"RRPrefix", "RX"}, {"POPrefix", "PX"}, {"WDPrefix", "WX"}, {"WDCounter", 41}, {"MarkUp", 12.5},
                 {"isXantebPrice", 1}, {"ExcludePriceUpdate", 1}, {"InventoryType", "D"}, {"LocationTypeID", "2"},
                 {"BusinessTypeID", "4"}, {"DivisionID", "3"}, {"CeilingDays", 30}, {"FloorDays", 5}, {"LTDay", 7}});
}

// The location editor on the test's database, read and worked as a person does.
struct Editor {
    // Held by reference, so the test's database has to outlive the Editor.
    Db &db;
    // Null until open() succeeds. Every helper below reaches the form through child(), which
    // dereferences this pointer, so tests check open() before anything else.
    codetables::CodeTableEditor *form = nullptr;

    // Finds a control by object name and by type together; a control of the right name but another
    // class counts as missing. qFatal ends the whole run at once, so a renamed control is reported
    // by name instead of crashing later on a null pointer.
    template <class T = QWidget>
    T *child(const char *name) const
    {
        T *w = form->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("frmBuildLocation has no control %s", name);
        return w;
    }
    ListGrid *grid() const { return child<ListGrid>("grdListing"); }
    QTabWidget *tabs() const { return child<QTabWidget>("tabBuildFile"); }
    QLineEdit *box(const char *name) const { return child<QLineEdit>(name); }
    QCheckBox *check(const char *name) const { return child<QCheckBox>(name); }
    QComboBox *combo(const char *name) const { return child<QComboBox>(name); }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }
    QRadioButton *option(const char *name) const { return child<QRadioButton>(name); }

    // The assignment's value is the pointer, turned into bool: false when no form came back.
    bool open() { return (form = testeditors::open(QStringLiteral("frmBuildLocation"), db)); }
    // Gives the body rows without the heading, so entry 0 of the list is grid row 1. edit() relies
    // on that shift.
    QStringList column(int col) const { return testeditors::column(grid(), col); }
    QStringList headings() const
    {
        QStringList names;
        for (int c = 0; c < grid()->cols(); ++c)
            names << grid()->text(0, c);
        return names;
    }
    // Works as a person does: select the row, press the edit button, land on the edit tab. indexOf
    // gives -1 for a code that is not listed, which the +1 turns into 0, the heading row; hence
    // the test for row > 0. A code at list position 1 is selected in grid row 2. A failed check
    // leaves this helper only, and the calling test carries on.
    void edit(const QString &code) const
    {
        const int row = int(column(0).indexOf(code)) + 1;
        QVERIFY2(row > 0, qPrintable(code));
        grid()->setCurrentCell(row, 0);
        button("cmdOptions_1")->click();
        QCOMPARE(tabs()->currentIndex(), 1);
    }
    // The description is filled in after the button, because "New" clears the fields. "New" in the
    // code box is the mark by which the record's Update gives out a new id.
    void startNew(const QString &description) const
    {
        button("cmdOptions_0")->click();
        QCOMPARE(box("txtCode")->text(), QStringLiteral("New"));
        box("txtDescription")->setText(description);
    }
    void save() const { button("cmdSave")->click(); }
    // Chooses the entry of a type combo whose hidden key is `key`.
    void chooseType(const char *name, const QString &key) const
    {
        QComboBox *c = combo(name);
        // Searches the item data, which holds the bare code. The visible text could not be matched
        // by code, as it is the name, a run of 100 spaces and then the code.
        const int i = c->findData(key);
        QVERIFY2(i >= 0, qPrintable(key));
        c->setCurrentIndex(i);
    }
    // Sends real key events, so the key rules and the checks on leaving a field run; setText would
    // skip them. Focus works only in the active window, so the tests that depend on it activate
    // the form first.
    void typeInto(QLineEdit *field, const QString &text) const
    {
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
    }
};

}  // namespace

// Qt Test runs each slot once for every row its "_data" partner adds. Nearly all of these tables
// carry an engine column that no test body fetches itself; the bodies open the database with
// TESTDB_OPEN and then set the site where it matters, before the record or the editor is used.
class TestLocations : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every data row, failed ones included, so the user signed in by
    // openedFromTheMenu is not still signed in for a later row.
    void cleanup() { signedin::signOut(); }

    // ---- The record ----

    // A missing id, and a row whose flags and mark-up are Null, at every site.
    void missingAndNullRows_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        // An empty site name stands for an ordinary site. As it would leave nothing to tell the
        // row by, it is named "common": "sqlite common", "sqlite KRTA", "sqlite ZEKTI".
        // siteMembers uses the same table.
        for (const QString &engine : testdb::engines())
            for (const char *site : {"", "KRTA", "ZEKTI"})
                QTest::newRow(qPrintable(engine + QLatin1Char(' ') + (*site ? site : "common"))) << engine << site;
    }
    void missingAndNullRows()
    {
        QFETCH(QString, site);
        TESTDB_OPEN(db);
        modInventory::ClientName = site;
        addLocation(db, QStringLiteral("5"), QStringLiteral("WARD 5"));  // every other column Null or its default

        clsLocation l;
        l.ActiveConnection = &db;
        // Status and the two area flags start at the opposite of what a missing id should leave,
        // so the checks after the load prove that the load set them and did not merely find them
        // so.
        l.Status = QStringLiteral("I");
        l.IsWareHouse = 0;
        l.isDispensingArea = 0;
        l.WDPrefix = QStringLiteral("kept");
        // An id that is not there is no error: the load returns false and raises nothing. It still
        // resets the code, description, status and the two area flags, so a caller must not expect
        // the former record to be intact.
        QVERIFY(!l.LoadLocation(QStringLiteral("404")));
        QCOMPARE(l.Code, QString());
        QCOMPARE(l.Description, QString());
        QCOMPARE(l.Status, QStringLiteral("A"));
        // The two area flags run the other way round from the rest: 0 means yes and 1 means no.
        // The editor's ticked warehouse box is stored as 0, and the list shows "Yes" for it. Code
        // that treats them as ordinary booleans would swap the meaning.
        QCOMPARE(l.IsWareHouse, qint16(1));
        QCOMPARE(l.isDispensingArea, qint16(1));
        QCOMPARE(l.WDPrefix, QStringLiteral("kept"));  // the other members keep their values

        // Set to true, and the mark-up to 9, so that Null columns have to overwrite something. A
        // load that skipped Nulls would carry the former location's flags and mark-up into this
        // one.
        l.AllowedForPO = l.IsXantebPrice = l.ExcludePriceUpdate = true;
        l.MarkUp = 9;
        QVERIFY(l.LoadLocation(QStringLiteral("5")));
        QCOMPARE(l.Code, QStringLiteral("5"));
        QCOMPARE(l.Description, QStringLiteral("WARD 5"));
        QCOMPARE(l.Status, QStringLiteral("A"));
        QCOMPARE(l.IsWareHouse, qint16(1));       // not a warehouse
        QCOMPARE(l.isDispensingArea, qint16(1));  // not a dispensing area
        QVERIFY(!l.AllowedForPO);
        QVERIFY(!l.IsXantebPrice);
        QVERIFY(!l.ExcludePriceUpdate);
        QCOMPARE(l.MarkUp, 0.0);
        QCOMPARE(l.WDPrefix, QString());
        QCOMPARE(l.RRPrefix, QString());

        // A failing load raises the record's error.
        l.ActiveConnection = nullptr;
        // Without a connection the load raises an error naming its own method. That keeps "could
        // not be read" apart from "is not there", which only returns false.
        QCOMPARE(testdataclass::source([&] { l.LoadLocation(QStringLiteral("5")); }),
                 QStringLiteral("clsLocation:LoadLocation Method"));
    }

    // New ids: the highest whole number plus one, "1" in an empty table; the
    // record then holds it. An id that would not fit four digits is refused.
    void newIds_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");  // empty: refused
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "empty table") << QStringList{} << "1";
            // As text, "9" is the highest of the three and would give 10. Compared as numbers the
            // highest is 100, so the next id is 101.
            testdb::newEngineRow(engine, "numeric, not text order") << QStringList{"12", "9", "100"} << "101";
            testdb::newEngineRow(engine, "12 gives 13") << QStringList{"2", "12"} << "13";
            // "ABC" is no whole number and is passed over, while "007" counts as 7, which gives 8
            // without leading zeros.
            testdb::newEngineRow(engine, "other ids skipped") << QStringList{"ABC", "007"} << "8";
            // 9999 + 1 = 10000 has five digits, one more than an id may have, so no id can be
            // given.
            testdb::newEngineRow(engine, "past 9999") << QStringList{"9999"} << "";
        }
    }
    void newIds()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        for (const QString &id : existing)
            addLocation(db, id, QStringLiteral("L") + id);
        clsLocation l;
        l.ActiveConnection = &db;
        // "New" asks Update for an insert with a fresh id. The spaces around the description are
        // there to be trimmed on the way to the table.
        l.Code = QStringLiteral("New");
        l.Description = QStringLiteral("  NEW WARD ");
        if (expected.isEmpty()) {
            QCOMPARE(testdataclass::source([&] { l.Update(); }), QStringLiteral("clsLocation:Update Method"));
            QCOMPARE(testdataclass::lastRefusal(),
                     QStringLiteral("No new code can be given: the next code (10000) would be longer than 4 digits."));
            // The record raises the refusal but shows no message box; putting it before the user
            // is the editor's part, as failedSave checks.
            QVERIFY(messages.shown.isEmpty());
            // A refusal adds no row and leaves the code at "New", so the same record is still a
            // new one and has not taken an id that was never stored.
            QCOMPARE(locationCount(db), existing.size());
            QCOMPARE(l.Code, QStringLiteral("New"));
            return;
        }
        QVERIFY(l.Update());
        QCOMPARE(l.Code, expected);  // the new id is told
        QCOMPARE(stored(db, expected).text(QStringLiteral("Location")), QStringLiteral("NEW WARD"));  // trimmed
        // No division was given. A new row then holds "0", the value for no division, and not
        // Null.
        QCOMPARE(stored(db, expected).text(QStringLiteral("DivisionID")), QStringLiteral("0"));
        QVERIFY(messages.shown.isEmpty());
    }

    // What each site reads and writes: the days at KRTA, the division at
    // ZEKTI; elsewhere neither. An update keeps the columns other screens own.
    void siteMembers_data() { missingAndNullRows_data(); }
    void siteMembers()
    {
        QFETCH(QString, site);
        TESTDB_OPEN(db);
        modInventory::ClientName = site;
        addFullLocation(db);
        const bool krta = site == QLatin1String("KRTA"), zekti = site == QLatin1String("ZEKTI");

        clsLocation l;
        l.ActiveConnection = &db;
        // Marker texts: outside ZEKTI the load must leave both division members alone, so "before"
        // has to survive it. At ZEKTI it is replaced by "3" and by the name looked up from the
        // division table.
        l.DivID = QStringLiteral("before");
        l.DivName = QStringLiteral("before");
        QVERIFY(l.LoadLocation(QStringLiteral("19")));
        QCOMPARE(l.Description, QStringLiteral("PHARMACY"));
        QCOMPARE(l.IsWareHouse, qint16(0));
        QCOMPARE(l.isDispensingArea, qint16(1));
        QVERIFY(l.AllowedForPO && l.IsXantebPrice && l.ExcludePriceUpdate);
        QCOMPARE(l.MarkUp, 12.5);
        QCOMPARE(l.RRPrefix, QStringLiteral("RX"));
        QCOMPARE(l.POPrefix, QStringLiteral("PX"));
        QCOMPARE(l.WDPrefix, QStringLiteral("WX"));
        // The row holds 30, 5 and 7 at every site. Zeros in the record elsewhere than KRTA
        // therefore show that the days were not read, not that they were missing.
        QCOMPARE(l.CeilingDays, krta ? 30.0 : 0.0);
        QCOMPARE(l.FloorDays, krta ? 5.0 : 0.0);
        QCOMPARE(l.LTDays, krta ? 7.0 : 0.0);
        QCOMPARE(l.DivID, zekti ? QStringLiteral("3") : QStringLiteral("before"));
        QCOMPARE(l.DivName, zekti ? QStringLiteral("SURGERY") : QStringLiteral("before"));

        // An update writes what the record holds, the days only at KRTA.
        l.Description = QStringLiteral("O'HARA \"MAIN\" PHARMACY");
        // Both area flags are turned over from what was loaded, and the three ordinary flags below
        // go from true to false, so each column has to change for the checks to hold.
        l.IsWareHouse = 1;
        l.isDispensingArea = 0;
        l.AllowedForPO = l.IsXantebPrice = l.ExcludePriceUpdate = false;
        l.MarkUp = 25;
        l.CeilingDays = 60;
        l.FloorDays = 10;
        l.LTDays = 14;
        // Unlike the load, the update writes the division at every site: "0" replaces the stored
        // "3" even where the record never read it.
        l.DivID = QStringLiteral("0");
        l.Status = QStringLiteral("I");
        QVERIFY(l.Update());
        QCOMPARE(l.Code, QStringLiteral("19"));
        Row r = stored(db, QStringLiteral("19"));
        QCOMPARE(r.text(QStringLiteral("Location")), QStringLiteral("O'HARA \"MAIN\" PHARMACY"));
        QCOMPARE(r.integer(QStringLiteral("IsWareHouse")), 1);
        QCOMPARE(r.integer(QStringLiteral("isDispensingArea")), 0);
        QCOMPARE(r.integer(QStringLiteral("AllowOrder")), 0);
        QCOMPARE(r.integer(QStringLiteral("isXantebPrice")), 0);
        QCOMPARE(r.integer(QStringLiteral("ExcludePriceUpdate")), 0);
        QCOMPARE(r.number(QStringLiteral("MarkUp")), 25.0);
        QCOMPARE(r.text(QStringLiteral("Status")), QStringLiteral("I"));
        QCOMPARE(r.text(QStringLiteral("DivisionID")), QStringLiteral("0"));
        // The record holds 60, 10 and 14 at each site, but elsewhere than KRTA the stored 30, 5
        // and 7 must stay. Writing them there would replace real days with values the site never
        // loaded or showed. The record's LTDays goes to the column LTDay.
        QCOMPARE(r.number(QStringLiteral("CeilingDays")), krta ? 60.0 : 30.0);
        QCOMPARE(r.number(QStringLiteral("FloorDays")), krta ? 10.0 : 5.0);
        QCOMPARE(r.number(QStringLiteral("LTDay")), krta ? 14.0 : 7.0);
        // Nothing in this test changes these four, so they must come out as addFullLocation put
        // them. An update that rewrote the whole row from the record would lose them.
        QCOMPARE(r.text(QStringLiteral("InventoryType")), QStringLiteral("D"));
        QCOMPARE(r.integer(QStringLiteral("WDCounter")), 41);
        QCOMPARE(r.text(QStringLiteral("LocationTypeID")), QStringLiteral("2"));
        QCOMPARE(r.text(QStringLiteral("BusinessTypeID")), QStringLiteral("4"));

        // An empty division keeps the stored one.
        db.exec(QStringLiteral("UPDATE tbInvLocation SET DivisionID = '3'"));
        // Empty and "0" are different orders to Update: "0" stores no division, while empty leaves
        // the column as it is. The division box depends on this outside ZEKTI, where the stored
        // division is not shown.
        l.DivID.clear();
        QVERIFY(l.Update());
        QCOMPARE(stored(db, QStringLiteral("19")).text(QStringLiteral("DivisionID")), QStringLiteral("3"));

        // A new location: every flag kept, the supply price formula too; the
        // days only at KRTA.
        clsLocation n;
        // The code is left as a fresh record has it, not set to "New", and Update still inserts:
        // the highest id is 19, so this one becomes 20.
        n.ActiveConnection = &db;
        n.Description = QStringLiteral("ER");
        n.IsXantebPrice = n.AllowedForPO = n.ExcludePriceUpdate = true;
        n.IsWareHouse = 0;
        n.MarkUp = 12.5;
        n.RRPrefix = QStringLiteral("ER");
        n.POPrefix = QStringLiteral("E");
        n.WDPrefix = QStringLiteral("EW");
        n.CeilingDays = 20;
        n.DivID = QStringLiteral("3");
        QVERIFY(n.Update());
        QCOMPARE(n.Code, QStringLiteral("20"));
        r = stored(db, QStringLiteral("20"));
        QCOMPARE(r.integer(QStringLiteral("isXantebPrice")), 1);
        QCOMPARE(r.integer(QStringLiteral("AllowOrder")), 1);
        QCOMPARE(r.integer(QStringLiteral("ExcludePriceUpdate")), 1);
        QCOMPARE(r.integer(QStringLiteral("IsWareHouse")), 0);
        // Never set on this record, so it shows the starting value: 1, not a dispensing area.
        QCOMPARE(r.integer(QStringLiteral("isDispensingArea")), 1);
        QCOMPARE(r.number(QStringLiteral("MarkUp")), 12.5);
        QCOMPARE(r.text(QStringLiteral("Status")), QStringLiteral("A"));
        QCOMPARE((QStringList{r.text(QStringLiteral("RRPrefix")), r.text(QStringLiteral("POPrefix")),
                              r.text(QStringLiteral("WDPrefix")), r.text(QStringLiteral("DivisionID"))}),
                 (QStringList{"ER", "E", "EW", "3"}));
        // Null and not 0 outside KRTA, although the record held 20: the insert does not write the
        // days there.
        QCOMPARE(r.isNull(QStringLiteral("CeilingDays")), !krta);
    }

    // Two workstations adding locations at the same moment never share an id.
    void twoWorkstationsAtOnce_data() { testdb::addEngineRows(); }
    void twoWorkstationsAtOnce()
    {
        TESTDB_OPEN(db);
        // Each worker opens its own connection from this spec, as two workstations would. Sharing
        // one connection would not put the id allocation under any real competition.
        const ConnectionSpec spec = db.spec();
        constexpr int each = 12;
        // Guards `told`, the one list both workers write to.
        QMutex lock;
        QStringList told;
        const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
            Db mine = Db::open(spec);
            for (int i = 0; i < each; ++i) {
                clsLocation l;
                l.ActiveConnection = &mine;
                l.Description = QStringLiteral("W%1 %2").arg(n).arg(i);
                l.Update();
                // Taken after Update, not before it. Held around the update, the lock would make
                // the workers take turns, and the overlap this test is about could not happen.
                QMutexLocker hold(&lock);
                told << l.Code;
            }
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1String(" / "))));
        QStringList ids;
        for (const Row &r : db.query(QStringLiteral("SELECT LocationID FROM tbInvLocation")))
            ids << r.text(QStringLiteral("LocationID"));
        // Two workers with 12 locations each must give 24 different ids. The next check compares
        // the ids told with the ids stored: had two records been told the same id, the told set
        // would be smaller than the stored one.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 2 * each);
        QCOMPARE(QSet<QString>(told.begin(), told.end()), QSet<QString>(ids.begin(), ids.end()));
    }

    // ---- The editor ----

    // The list: its columns, the inactive switch; the type lists hold the
    // active types only, each with its code out of sight.
    void editorList_data() { testdb::addEngineRows(); }
    void editorList()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        addFullLocation(db);
        // Has no status, yet is listed as "Active" further down. Its dispensing flag of 0 means
        // yes, the opposite of PHARMACY in both area columns.
        addLocation(db, QStringLiteral("2"), QStringLiteral("ER"), {{"isDispensingArea", 0}});
        addLocation(db, QStringLiteral("3"), QStringLiteral("OLD STORE"), {{"Status", "I"}});
        db.exec(QStringLiteral("INSERT INTO tbInvLocationType (LocationTypeID, LocationType, Status) VALUES "
                               "('1', 'WARD', 'A'), ('2', 'CLINIC', 'A'), ('3', 'GONE', 'I'), ('4', 'NULLED', NULL)"));
        db.exec(QStringLiteral("INSERT INTO tbInvBusinessType (BusinessTypeID, BusinessType, Status) VALUES ('4', 'RETAIL', 'A')"));
        Editor e{db};
        QVERIFY(e.open());

        QCOMPARE(e.form->windowTitle(), QStringLiteral("Build File (Location/Department)"));
        QCOMPARE(e.headings(), (QStringList{"Code", "Location/Department", "WareHouse", "Dispensing Area", "Status",
                                            "Supply Price Formula"}));
        // Ordered by name, not by id: ER is "2" and PHARMACY "19". The inactive OLD STORE is left
        // out.
        QCOMPARE(e.column(1), (QStringList{"ER", "PHARMACY"}));
        QCOMPARE(e.column(2), (QStringList{"No", "Yes"}));
        QCOMPARE(e.column(3), (QStringList{"Yes", "No"}));
        QCOMPARE(e.column(4), (QStringList{"Active", "Active"}));
        QCOMPARE(e.column(5), (QStringList{"No", "Yes"}));
        QCOMPARE(e.grid()->colWidth(1), 3000);
        // The switch swaps the list and does not add to it: inactive locations are shown instead
        // of the active ones. It is clicked again so that the later steps find their rows.
        e.check("chkActive")->click();
        QCOMPARE(e.column(0), QStringList{"3"});
        e.check("chkActive")->click();

        QComboBox *types = e.combo("cboLocationType");
        // Two of the four types qualify. GONE is inactive, and NULLED shows that a type without a
        // status does not count as active either.
        QCOMPARE(types->count(), 2);
        // Sorted by name, so CLINIC comes before WARD although its code is higher. The 100 spaces
        // push the code beyond the visible part of the combo, and the item data holds the same
        // code for lookups.
        QCOMPARE(types->itemText(0), QStringLiteral("CLINIC") + QString(100, QLatin1Char(' ')) + QStringLiteral("2"));
        QCOMPARE(types->itemData(1).toString(), QStringLiteral("1"));
        QCOMPARE(e.combo("cboBusinessType")->count(), 1);

        // Shown for a location: its types, though one is no longer listed.
        e.edit(QStringLiteral("19"));
        QCOMPARE(types->currentText(), QStringLiteral("CLINIC") + QString(100, QLatin1Char(' ')) + QStringLiteral("2"));
        QCOMPARE(e.combo("cboBusinessType")->currentText(),
                 QStringLiteral("RETAIL") + QString(100, QLatin1Char(' ')) + QStringLiteral("4"));
        // Types added meanwhile are listed only when the window opens again.
        db.exec(QStringLiteral("INSERT INTO tbInvLocationType (LocationTypeID, LocationType, Status) VALUES ('5', 'LAB', 'A')"));
        // Back to the list, from which edit() picks the next location.
        e.button("cmdCancel")->click();
        e.edit(QStringLiteral("2"));
        QCOMPARE(types->currentText(), QString());  // a location without a type shows none
        QCOMPARE(types->count(), 2);
        QVERIFY(messages.shown.isEmpty());

        // A listed location gone meanwhile: said so, the fields keep what they showed.
        e.button("cmdCancel")->click();
        db.exec(QStringLiteral("DELETE FROM tbInvLocation WHERE LocationID = '19'"));
        // The grid has not been read again since the delete, so the row can still be chosen and
        // the load finds nothing. The edit tab opens all the same, with the fields of location "2"
        // from the edit before.
        e.edit(QStringLiteral("19"));
        QCOMPARE(messages.texts(), QStringList{"Error Loading Record..."});
        QCOMPARE(messages.shown.first().icon, QMessageBox::Critical);
        QCOMPARE(e.box("txtCode")->text(), QStringLiteral("2"));
        QCOMPARE(e.box("txtDescription")->text(), QStringLiteral("ER"));
    }

    // A new location: the types, the supply price formula and every field
    // on its own new row; the mark-up read from the start of its text.
    void newLocation_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("markup");
        QTest::addColumn<double>("saved");
        for (const QString &engine : testdb::engines()) {
            // Reading stops at the first character that cannot belong to the number, so "12.5%"
            // gives 12.5. Text with no number at its start, "abc" or an empty box, is saved as 0
            // without a message.
            testdb::newEngineRow(engine, "percent sign") << "12.5%" << 12.5;
            testdb::newEngineRow(engine, "empty") << "" << 0.0;
            testdb::newEngineRow(engine, "not a number") << "abc" << 0.0;
            testdb::newEngineRow(engine, "whole") << "25" << 25.0;
        }
    }
    void newLocation()
    {
        QFETCH(QString, markup);
        QFETCH(double, saved);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        // Makes the new location "13", and serves as the neighbour that must stay untouched.
        addLocation(db, QStringLiteral("12"), QStringLiteral("WARD"));
        db.exec(QStringLiteral("INSERT INTO tbInvLocationType (LocationTypeID, LocationType, Status) VALUES ('7', 'CLINIC', 'A')"));
        db.exec(QStringLiteral("INSERT INTO tbInvBusinessType (BusinessTypeID, BusinessType, Status) VALUES ('9', 'RETAIL', 'A')"));
        Editor e{db};
        QVERIFY(e.open());

        e.startNew(QStringLiteral("  PHARMACY "));
        e.box("txtMarkup")->setText(markup);
        e.chooseType("cboLocationType", QStringLiteral("7"));
        e.chooseType("cboBusinessType", QStringLiteral("9"));
        e.check("chkWarehouse")->setChecked(true);
        e.check("chkPO")->setChecked(true);
        e.check("chkisXantebPrice")->setChecked(true);
        e.box("txtPrefixRR")->setText(QStringLiteral("PH"));
        e.box("txtPrefixWD")->setText(QStringLiteral("PHW"));
        e.save();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(e.tabs()->currentIndex(), 0);
        // The list was read again after the save: the new row is in its place by name, with the
        // spaces trimmed.
        QCOMPARE(e.column(1), (QStringList{"PHARMACY", "WARD"}));

        const Row r = stored(db, QStringLiteral("13"));
        QCOMPARE(r.text(QStringLiteral("Location")), QStringLiteral("PHARMACY"));
        QCOMPARE(r.text(QStringLiteral("LocationTypeID")), QStringLiteral("7"));
        QCOMPARE(r.text(QStringLiteral("BusinessTypeID")), QStringLiteral("9"));
        QCOMPARE(r.integer(QStringLiteral("isXantebPrice")), 1);
        // The ticked warehouse box is stored as 0, and the dispensing box, left unticked, as 1.
        // The flags checked after these two are stored the plain way, 1 for ticked.
        QCOMPARE(r.integer(QStringLiteral("IsWareHouse")), 0);
        QCOMPARE(r.integer(QStringLiteral("isDispensingArea")), 1);
        QCOMPARE(r.integer(QStringLiteral("AllowOrder")), 1);
        QCOMPARE(r.integer(QStringLiteral("ExcludePriceUpdate")), 0);
        QCOMPARE(r.number(QStringLiteral("MarkUp")), saved);
        QCOMPARE(r.text(QStringLiteral("RRPrefix")), QStringLiteral("PH"));
        QCOMPARE(r.text(QStringLiteral("WDPrefix")), QStringLiteral("PHW"));
        QCOMPARE(r.text(QStringLiteral("POPrefix")), QString());
        QCOMPARE(r.text(QStringLiteral("DivisionID")), QStringLiteral("0"));
        QCOMPARE(r.text(QStringLiteral("Status")), QStringLiteral("A"));
        // The types must reach the new row alone. Written under a wrong or missing id, they could
        // have landed on WARD, whose type is still Null.
        QVERIFY(stored(db, QStringLiteral("12")).isNull(QStringLiteral("LocationTypeID")));
    }

    // "New" after viewing a location clears every field, the hidden
    // purchase-order prefix and the types included, so nothing of the other
    // location is saved with the new one.
    void newClearsEveryField_data() { testdb::addEngineRows(); }
    void newClearsEveryField()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        // At this site the editor shows a location's division, so the two division boxes are
        // really filled before "New" has to empty them.
        modInventory::ClientName = QStringLiteral("ZEKTI");
        addFullLocation(db);
        db.exec(QStringLiteral("INSERT INTO tbInvLocationType (LocationTypeID, LocationType, Status) VALUES ('2', 'CLINIC', 'A')"));
        db.exec(QStringLiteral("INSERT INTO tbInvBusinessType (BusinessTypeID, BusinessType, Status) VALUES ('4', 'RETAIL', 'A')"));
        Editor e{db};
        QVERIFY(e.open());
        // The box is hidden yet carries the stored prefix, as the next checks show. A value left
        // in it would be saved with the new location without the user ever seeing it.
        QVERIFY(e.box("txtPrefixPO")->isHidden());

        e.edit(QStringLiteral("19"));
        QCOMPARE(e.box("txtPrefixPO")->text(), QStringLiteral("PX"));
        QCOMPARE(e.box("txtMarkup")->text(), QStringLiteral("12.5"));
        QCOMPARE(e.box("txtDivision")->text(), QStringLiteral("3"));
        QCOMPARE(e.box("txtName")->text(), QStringLiteral("SURGERY"));
        QVERIFY(e.check("chkWarehouse")->isChecked() && !e.check("chkDispensingArea")->isChecked());
        QVERIFY(e.check("chkPO")->isChecked() && e.check("chkisXantebPrice")->isChecked() && e.check("chkExclude")->isChecked());
        e.button("cmdCancel")->click();

        e.startNew(QStringLiteral("NEW WARD"));
        for (const char *name : {"txtMarkup", "txtDivision", "txtName", "txtPrefixPO", "txtPrefixRR", "txtPrefixWD"})
            QVERIFY2(e.box(name)->text().isEmpty(), name);
        for (const char *name : {"chkWarehouse", "chkDispensingArea", "chkPO", "chkisXantebPrice", "chkExclude"})
            QVERIFY2(!e.check(name)->isChecked(), name);
        QCOMPARE(e.combo("cboLocationType")->currentText(), QString());
        QCOMPARE(e.combo("cboBusinessType")->currentText(), QString());
        QVERIFY(e.option("optStatus_0")->isChecked());
        e.save();
        const Row r = stored(db, QStringLiteral("20"));
        QCOMPARE((QStringList{r.text(QStringLiteral("POPrefix")), r.text(QStringLiteral("RRPrefix")),
                              r.text(QStringLiteral("WDPrefix")), r.text(QStringLiteral("LocationTypeID")),
                              r.text(QStringLiteral("BusinessTypeID")), r.text(QStringLiteral("DivisionID"))}),
                 (QStringList{"", "", "", "", "", "0"}));
        // The flags are stored as 0 or 1, so a sum of 0 means that none of the three is set.
        QCOMPARE(r.integer(QStringLiteral("AllowOrder")) + r.integer(QStringLiteral("isXantebPrice"))
                     + r.integer(QStringLiteral("ExcludePriceUpdate")),
                 0);
        QVERIFY(messages.shown.isEmpty());
    }

    // The division box: a number typed and Enter looks it up unseen (an
    // unknown or inactive one stays as typed and is saved); outside ZEKTI a
    // location's division is not shown, and a save with the box left empty
    // keeps it; at ZEKTI an emptied box means no division.
    void divisionBox_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("typed");   // then Enter; "-": the box emptied, no Enter
        QTest::addColumn<QString>("code");    // the boxes afterwards
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("saved");   // DivisionID afterwards
        for (const QString &engine : testdb::engines()) {
            // The box stays empty here because this site does not show the division. Saving passes
            // an empty division, which keeps the stored "3"; compare "zekti, emptied", where the
            // same empty box stores "0".
            testdb::newEngineRow(engine, "common, untouched") << "" << "" << "" << "" << "3";
            testdb::newEngineRow(engine, "common, active code") << "" << "7" << "7" << "NURSING" << "7";
            testdb::newEngineRow(engine, "common, unknown code") << "" << "42" << "42" << "" << "42";
            testdb::newEngineRow(engine, "zekti, shown") << "ZEKTI" << "" << "3" << "SURGERY" << "3";
            // A lookup that finds nothing leaves both boxes alone, so the name still reads SURGERY
            // from the load while "42" is saved. At a common site the name box was empty to begin
            // with and stays so.
            testdb::newEngineRow(engine, "zekti, unknown code") << "ZEKTI" << "42" << "42" << "SURGERY" << "42";
            testdb::newEngineRow(engine, "zekti, inactive code") << "ZEKTI" << "8" << "8" << "SURGERY" << "8";
            // The lookup compares codes as typed, so "007" does not find division "7" and NURSING
            // is not filled in. The save takes it as a number and stores "7".
            testdb::newEngineRow(engine, "zekti, leading zeros") << "ZEKTI" << "007" << "007" << "SURGERY" << "7";
            testdb::newEngineRow(engine, "zekti, emptied") << "ZEKTI" << "-" << "" << "SURGERY" << "0";
        }
    }
    void divisionBox()
    {
        QFETCH(QString, site);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, saved);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        modInventory::ClientName = site;
        addFullLocation(db);
        db.exec(QStringLiteral("INSERT INTO tbInvDivision (DivisionID, DivisionName, Status) VALUES "
                               "('7', 'NURSING', 'A'), ('8', 'CLOSED', 'I')"));
        Editor e{db};
        QVERIFY(e.open());
        QApplication::setActiveWindow(e.form);
        // Keyboard focus is given only in an active window. Without this wait the typing and the
        // check that Enter moves on would depend on timing.
        QVERIFY(QTest::qWaitForWindowActive(e.form, testwait::CeilingMs));
        e.edit(QStringLiteral("19"));
        QLineEdit *division = e.box("txtDivision");
        // Emptied without a key press, so no lookup runs and the name keeps its old text. The
        // division saved comes from the code box, not from the name.
        if (typed == QLatin1String("-")) {
            division->clear();
        } else if (!typed.isEmpty()) {
            e.typeInto(division, typed);
            QTest::keyClick(division, Qt::Key_Return);
            QVERIFY(QApplication::focusWidget() != division);  // Enter moves on
            // The lookup goes through the picker form itself: it has to exist after Enter but must
            // not have come into view.
            auto *picker = qobject_cast<frmDivision *>(inv::form(QStringLiteral("frmDivision")));
            QVERIFY(picker && !picker->isVisible());
        }
        QCOMPARE(division->text(), code);
        QCOMPARE(e.box("txtName")->text(), name);
        e.save();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(stored(db, QStringLiteral("19")).text(QStringLiteral("DivisionID")), saved);
    }

    // "Division List": by the start of the name (active divisions only) or by
    // exact code; OK copies the chosen division into the editor.
    void divisionPicker_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("listed");
        for (const QString &engine : testdb::engines()) {
            // The match is on the start of the name and ignores case. SURGERY OLD (inactive) and
            // SURGERY NULL (no status) start the same way but are not listed. The order is by
            // name: SURGERY, then SURGICAL WARDS.
            testdb::newEngineRow(engine, "by name") << "sur" << QStringList{"3", "12"};
            testdb::newEngineRow(engine, "every name") << "" << QStringList{"7", "3", "12"};
            testdb::newEngineRow(engine, "by code") << "12" << QStringList{"12"};
            // A number is taken as a code and must match completely, so "1" does not bring up
            // "12". The next row shows that an exact code still has to belong to an active
            // division.
            testdb::newEngineRow(engine, "code, not its start") << "1" << QStringList{};
            testdb::newEngineRow(engine, "inactive code") << "8" << QStringList{};
            // The percent sign is looked for as a character. Taken as a LIKE wildcard it would
            // have listed every active division.
            testdb::newEngineRow(engine, "wildcard is text") << "%" << QStringList{};
        }
    }
    void divisionPicker()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, listed);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        addLocation(db, QStringLiteral("19"), QStringLiteral("PHARMACY"));
        db.exec(QStringLiteral("INSERT INTO tbInvDivision (DivisionID, DivisionName, Status) VALUES "
                               "('3', 'SURGERY', 'A'), ('12', 'SURGICAL WARDS', 'A'), ('7', 'NURSING', 'A'), "
                               "('8', 'SURGERY OLD', 'I'), ('9', 'SURGERY NULL', NULL)"));
        Editor e{db};
        QVERIFY(e.open());
        e.edit(QStringLiteral("19"));
        // The picker takes over what stands in the division box as its first search text. The same
        // "ab" later shows whether OK changed the box.
        e.box("txtDivision")->setText(QStringLiteral("ab"));
        e.button("cmdDiv")->click();
        auto *picker = qobject_cast<frmDivision *>(inv::form(QStringLiteral("frmDivision")));
        QVERIFY(picker && picker->isVisible());
        QCOMPARE(picker->windowTitle(), QStringLiteral("Division List"));
        QCOMPARE(picker->txtSearch->text(), QStringLiteral("ab"));
        QVERIFY(e.form->isEnabled());  // modeless: the editor stays usable

        picker->txtSearch->setText(search);
        QTest::keyClick(picker->txtSearch, Qt::Key_Return);
        QStringList codes;
        for (int r = 1; r < picker->grdListing->rows(); ++r)
            codes << picker->grdListing->text(r, 0);
        QCOMPARE(codes, listed);
        // Read before OK is pressed, while the picker still shows this search.
        const QString firstName = listed.isEmpty() ? QString() : picker->grdListing->text(1, 1);
        picker->cmdSave->click();
        QVERIFY(!picker->isVisible());
        // OK on an empty list closes the picker but copies nothing: the box keeps "ab" and the
        // name stays empty. Otherwise the first row listed is the one copied.
        QCOMPARE(e.box("txtDivision")->text(), listed.isEmpty() ? QStringLiteral("ab") : listed.first());
        QCOMPARE(e.box("txtName")->text(), firstName);
        QVERIFY(messages.shown.isEmpty());
    }

    // A save that fails shows the database's text, then the record's error,
    // writes nothing (neither the location nor its types) and keeps the
    // entries on the edit tab. A new id that would not fit is refused so too.
    void failedSave_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("firstMessage");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "the location's row")
                << "ALTER TABLE tbInvLocation DROP COLUMN RRPrefix" << "rrprefix";
            // Here the location's own row could still be written and the failure comes with the
            // types. The unchanged row count shows that the two writes stand or fall together,
            // with no location left behind without its types.
            testdb::newEngineRow(engine, "the types")
                << "ALTER TABLE tbInvLocation DROP COLUMN BusinessTypeID" << "businesstypeid";
            testdb::newEngineRow(engine, "no id left")
                << "INSERT INTO tbInvLocation (LocationID, Location) VALUES ('9999', 'LAST')"
                << "No new code can be given: the next code (10000) would be longer than 4 digits.";
        }
    }
    void failedSave()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, firstMessage);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        addLocation(db, QStringLiteral("1"), QStringLiteral("WARD"));
        Editor e{db};
        QVERIFY(e.open());
        // Done after the window is open, so the list loads normally and the save is the first
        // thing to meet the change.
        db.exec(breakage);
        // Counted after the breakage, because the "no id left" case adds a row itself and starts
        // from 2, not 1.
        const int before = locationCount(db);

        e.startNew(QStringLiteral("ICU"));
        e.box("txtMarkup")->setText(QStringLiteral("10"));
        e.save();
        QCOMPARE(messages.shown.size(), 2);
        // The engines word their errors differently, so only the column's name is looked for, in
        // either case. For the refused id the whole sentence has to be there.
        QVERIFY2(messages.texts().first().contains(firstMessage, Qt::CaseInsensitive), qPrintable(messages.texts().first()));
        QCOMPARE(messages.texts().last(), Unknown);
        QCOMPARE(locationCount(db), before);
        QCOMPARE(e.tabs()->currentIndex(), 1);
        QCOMPARE(e.box("txtDescription")->text(), QStringLiteral("ICU"));
        QCOMPARE(e.box("txtMarkup")->text(), QStringLiteral("10"));
        QCOMPARE(e.box("txtCode")->text(), QStringLiteral("New"));
    }

    // Site KRTA: the inventory days are shown and checked as the focus
    // leaves them; a lead time that is no number stops the save.
    void inventoryDays_data() { testdb::addEngineRows(); }
    // Follows one location through several entries. The message count grows step by step, so each
    // later count also proves that the steps between showed nothing.
    void inventoryDays()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        modInventory::ClientName = QStringLiteral("KRTA");
        addFullLocation(db);
        Editor e{db};
        QVERIFY(e.open());
        QApplication::setActiveWindow(e.form);
        QVERIFY(QTest::qWaitForWindowActive(e.form, testwait::CeilingMs));
        QVERIFY(!e.child<QGroupBox>("fraDays")->isHidden());
        QLineEdit *ceiling = e.box("txtCeilingDays"), *buffer = e.box("txtFloorDays"), *lead = e.box("txtLTDays");

        e.button("cmdOptions_0")->click();
        // For a new location the days start at "0", not at an empty text, unlike the fields that
        // newClearsEveryField looks at.
        QCOMPARE((QStringList{ceiling->text(), buffer->text(), lead->text()}), (QStringList{"0", "0", "0"}));
        e.button("cmdCancel")->click();
        e.edit(QStringLiteral("19"));
        QCOMPARE((QStringList{ceiling->text(), buffer->text(), lead->text()}), (QStringList{"30", "5", "7"}));

        e.typeInto(ceiling, QStringLiteral("abc"));
        QTest::keyClick(ceiling, Qt::Key_Tab);
        QCOMPARE(messages.texts(), QStringList{"Invalid Ceiling Buffer..."});
        // A refused entry brings the focus back, so the user cannot go on with a value that is no
        // number.
        QCOMPARE(QApplication::focusWidget(), ceiling);
        // A negative number is not refused but quietly set to 0; the count checked below shows no
        // message for it.
        e.typeInto(ceiling, QStringLiteral("-3"));
        QTest::keyClick(ceiling, Qt::Key_Tab);
        QCOMPARE(ceiling->text(), QStringLiteral("0"));
        e.typeInto(buffer, QStringLiteral("x"));
        // Leaving by Enter is checked just as leaving by Tab is.
        QTest::keyClick(buffer, Qt::Key_Return);
        QCOMPARE(messages.texts().last(), QStringLiteral("Invalid Buffer..."));
        QCOMPARE(QApplication::focusWidget(), buffer);
        e.typeInto(buffer, QStringLiteral("4"));
        QTest::keyClick(buffer, Qt::Key_Tab);
        // Still the two for "abc" and "x": neither the corrected -3 nor the valid 4 added one.
        QCOMPARE(messages.shown.size(), 2);

        // The lead time has no check of its own: the save fails and writes nothing.
        e.typeInto(lead, QStringLiteral("abc"));
        // A second change, valid in itself, to show that the failing lead time holds back the
        // whole save and not merely its own column.
        e.box("txtDescription")->setText(QStringLiteral("CHANGED"));
        e.save();
        QCOMPARE(messages.texts().last(), QStringLiteral("Type mismatch"));
        QCOMPARE(messages.shown.size(), 3);
        QCOMPARE(stored(db, QStringLiteral("19")).text(QStringLiteral("Location")), QStringLiteral("PHARMACY"));
        QCOMPARE(e.tabs()->currentIndex(), 1);

        e.typeInto(lead, QStringLiteral("9"));
        e.save();
        const Row r = stored(db, QStringLiteral("19"));
        // The ceiling is the 0 that replaced -3, the buffer is the 4 and the lead time the 9 typed
        // after the failed save. The unsaved entries were kept on the tab in between.
        QCOMPARE((QList<double>{r.number(QStringLiteral("CeilingDays")), r.number(QStringLiteral("FloorDays")),
                                r.number(QStringLiteral("LTDay"))}),
                 (QList<double>{0, 4, 9}));
        QCOMPARE(r.text(QStringLiteral("Location")), QStringLiteral("CHANGED"));
        QCOMPARE(messages.shown.size(), 3);

        // Save by its key leaves the focus in the box: the box is checked first.
        e.edit(QStringLiteral("19"));
        e.typeInto(buffer, QStringLiteral("x"));
        buffer->setFocus();
        // A shortcut does not move the focus, so the check made on leaving the box would not run
        // by itself before the save.
        QTest::keyClick(buffer, Qt::Key_S, Qt::AltModifier);
        // The message may come after the key event has been handled, so the count is waited for.
        QTRY_COMPARE(messages.shown.size(), 4);
        QCOMPARE(messages.texts().last(), QStringLiteral("Invalid Buffer..."));
        QCOMPARE(QApplication::focusWidget(), buffer);
        QCOMPARE(stored(db, QStringLiteral("19")).number(QStringLiteral("FloorDays")), 4.0);
    }

    // Typing on the edit tab: upper case and no apostrophe, as on every
    // editor; the type lists by keyboard.
    void editTabKeyRules_data() { QTest::addColumn<QString>("engine"); QTest::newRow("sqlite") << "sqlite"; }
    // One engine is enough for the key rules; the table is read at the end just to see that the
    // entries made by keyboard arrive in it.
    void editTabKeyRules()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        db.exec(QStringLiteral("INSERT INTO tbInvLocationType (LocationTypeID, LocationType, Status) VALUES "
                               "('2', 'CLINIC', 'A'), ('1', 'WARD', 'A')"));
        Editor e{db};
        QVERIFY(e.open());
        QApplication::setActiveWindow(e.form);
        QVERIFY(QTest::qWaitForWindowActive(e.form, testwait::CeilingMs));
        QVERIFY(e.child<QGroupBox>("fraDays")->isHidden());
        e.button("cmdOptions_0")->click();
        QCOMPARE(QApplication::focusWidget(), e.box("txtDescription"));
        // Typed straight into the box, since "New" has already put the focus there. Each key
        // passes the rule on its way in: the letters become capitals and the apostrophe is
        // dropped.
        QTest::keyClicks(e.box("txtDescription"), QStringLiteral("o'neil ward"));
        e.typeInto(e.box("txtPrefixRR"), QStringLiteral("rr'"));
        QCOMPARE(e.box("txtDescription")->text(), QStringLiteral("ONEIL WARD"));
        QCOMPARE(e.box("txtPrefixRR")->text(), QStringLiteral("RR"));
        // A type is chosen with the arrow keys; typing changes nothing.
        QComboBox *types = e.combo("cboLocationType");
        types->setFocus();
        QTest::keyClicks(types, QStringLiteral("x"));
        // The letter leaves the combo empty: it is neither written into the box nor used to jump
        // to an entry.
        QCOMPARE(types->currentText(), QString());
        // With nothing chosen, Down goes to the first entry, CLINIC, whose hidden key is "2".
        QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(inv::HiddenKey(types).key(), QStringLiteral("2"));
        QTest::keyClick(types, Qt::Key_Return);
        // The combo may hold the focus itself or through its line edit, so both are ruled out
        // before saying that Enter moved on.
        QVERIFY(QApplication::focusWidget() != types && QApplication::focusWidget() != types->lineEdit());
        e.save();
        // The table was empty, so the first location gets id "1".
        QCOMPARE(stored(db, QStringLiteral("1")).text(QStringLiteral("Location")), QStringLiteral("ONEIL WARD"));
        QCOMPARE(stored(db, QStringLiteral("1")).text(QStringLiteral("LocationTypeID")), QStringLiteral("2"));
        QVERIFY(messages.shown.isEmpty());
    }

    // From the main window: a child window at its place, one however often
    // the command runs, its print in a viewer titled "Location Table".
    void openedFromTheMenu_data() { testdb::addEngineRows(); }
    void openedFromTheMenu()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        // The user has to exist with the right for this screen before signing in, because the main
        // window runs the command for the signed-in user.
        testdb::createUser(db, QStringLiteral("U1"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("U"),
                           {QStringLiteral("isLocationTable")});
        QVERIFY(signedin::signIn(db, QStringLiteral("U1"), QStringLiteral("pw")));
        // Filled through the application's connection, the one the editor opened from the menu
        // must work on, as checked below.
        addFullLocation(modInventory::Conn());
        frmInvMain main;
        main.show();
        main.RunCommand(QStringLiteral("mnuLocation"));
        auto *form = qobject_cast<codetables::CodeTableEditor *>(inv::form(QStringLiteral("frmBuildLocation")));
        QVERIFY(form && form->isVisible());
        QCOMPARE(form->ActiveConnection, &modInventory::Conn());
        QMdiSubWindow *window = form->subWindow();
        QVERIFY(window);
        // Equal minimum and maximum sizes mean the child window cannot be resized.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        // At 15 twips to the pixel, 100 twips are 6.67 pixels, cut down to 6. The place may be set
        // only once the window has been shown, so it is waited for.
        QTRY_COMPARE(window->pos(), QPoint(6, 6));  // 100 twips
        main.RunCommand(QStringLiteral("mnuLocation"));
        // The second command finds the open window and does not add another.
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);

        form->findChild<QPushButton *>(QStringLiteral("cmdOptions_3"))->click();
        frmReportViewer *viewer = nullptr;
        // The viewer is a child window beside the editor, so it is looked for by type among the
        // main window's children.
        for (QMdiSubWindow *sub : main.mdiArea()->subWindowList())
            if (auto *v = qobject_cast<frmReportViewer *>(sub->widget()))
                viewer = v;
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Location Table"));
        // The report's name may carry a folder that differs between machines, so only the file
        // name is compared.
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).fileName(), QStringLiteral("rptLocationTable.rpt"));
        // Filling the report runs it against the database, which a check of the title alone would
        // not do. The cursor check then makes sure that no wait cursor is left on.
        const auto doc = modInventory::CurrentReport->fill(modInventory::Conn());
        QVERIFY(doc);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }
};

// The test class is declared in this source file and not in a header, so moc's output for it has
// to be included here, after the class.
INV_TEST_MAIN(TestLocations)
#include "tst_locations.moc"
