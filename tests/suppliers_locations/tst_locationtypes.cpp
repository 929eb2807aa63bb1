// The location-type and business-type editors, both from one table of
// cases, on both engines: first and next codes, codes that no longer fit,
// Null statuses, descriptions kept with their blanks, the status filter and
// the search; then both opened from the main window.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "codetables/codetableeditor.h"
#include "common/editors.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "suppliers_locations/locationtypes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace inv;

namespace {

// What differs between the two editors. The tests carry an index into Halves and read their names
// from here, so one test body serves both.
struct Half {
    const char *name;
    const char *form, *menuItem, *caption;
    const char *table, *code, *description;
};

// The order matters to the data functions, which loop over the indexes 0 and 1 by hand. A third
// entry would run no test until those loops name it.
const Half Halves[] = {
    {"location types", "frmBuildLocationType", "mnuLocationType", "Build File (Location Type)", "tbInvLocationType",
     "LocationTypeID", "LocationType"},
    {"business types", "frmBuildBusinessType", "mnuBusinessType", "Build File (Business Type)", "tbInvBusinessType",
     "BusinessTypeID", "BusinessType"},
};

// One row per engine and half. The engine appears in the row's name and the index is the single
// column fetched.
void addHalfRows()
{
    QTest::addColumn<int>("half");
    for (const QString &engine : testdb::engines())
        for (int i : {0, 1})
            QTest::newRow(qPrintable(engine + QLatin1Char(' ') + QLatin1String(Halves[i].name))) << i;
}

// Drives one editor. `form` stays null until open() or the test sets it, and the control helpers
// need it; insert() and rows() use the connection alone.
struct Editor {
    const Half &is;
    Db &db;
    codetables::CodeTableEditor *form = nullptr;

    // A missing control ends the whole run through qFatal, so callers use the result without a
    // null check. A control that is expected to be absent has to be looked for with findChild
    // directly.
    template <class T>
    T *child(const char *name) const
    {
        T *w = form->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("%s has no control %s", is.form, name);
        return w;
    }
    ListGrid *grid() const { return child<ListGrid>("grdListing"); }
    QLineEdit *box(const char *name) const { return child<QLineEdit>(name); }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }

    bool open() { return (form = testeditors::open(QLatin1String(is.form), db)); }
    QStringList column(int col) const { return testeditors::column(grid(), col); }
    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // values are bound, and an empty QVariant stores Null.
    void insert(const QString &code, const QString &description, const QVariant &status) const
    {
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, Status) VALUES (?, ?, ?)")
                    .arg(QLatin1String(is.table), QLatin1String(is.code), QLatin1String(is.description)),
                {code, description, status});
    }
    // code -> description|status as stored.
    QMap<QString, QString> rows() const
    {
        // Keyed by the code as text, so "12" sorts before "3" and the order is not numeric.
        QMap<QString, QString> all;
        for (const Row &r : db.query(QStringLiteral("SELECT %1, %2, Status FROM %3")
                                         .arg(QLatin1String(is.code), QLatin1String(is.description), QLatin1String(is.table))))
            all.insert(r.value(0).toString(), r.value(1).toString() + QLatin1Char('|')
                                                  + (r.value(2).isNull() ? QStringLiteral("<null>") : r.value(2).toString()));
        return all;
    }
    // Enters and saves a new record without checking the outcome, because some callers expect a
    // refusal. A failed QCOMPARE in here returns from this helper, not from the calling test.
    void saveNew(const QString &description) const
    {
        button("cmdOptions_0")->click();
        QCOMPARE(box("txtCode")->text(), QStringLiteral("New"));
        box("txtDescription")->setText(description);
        button("cmdSave")->click();
    }
};

}  // namespace

class TestLocationTypes : public QObject {
    Q_OBJECT

private slots:
    // Runs after each data row, also a failed one, so no sign-in reaches the next.
    void cleanup() { signedin::signOut(); }

    // An empty table, the first code "1", a description kept with its
    // blanks, a blank one refused, a Null status shown active and saved "A",
    // the status filter and a search used once.
    void editing_data() { addHalfRows(); }
    void editing()
    {
        QFETCH(int, half);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        Editor e{Halves[half], db};
        QVERIFY(e.open());
        QCOMPARE(e.form->windowTitle(), QLatin1String(e.is.caption));
        QVERIFY(!e.form->findChild<QPushButton *>(QStringLiteral("cmdOptions_3")));  // no print
        QVERIFY(!e.grid()->isEnabled());
        QVERIFY(!e.button("cmdOptions_1")->isEnabled());
        QVERIFY(!e.button("cmdOptions_2")->isEnabled());
        QCOMPARE(e.box("txtDescription")->maxLength(), 30);

        e.saveNew(QStringLiteral(" OUT PATIENT  "));
        QCOMPARE(e.rows(), (QMap<QString, QString>{{"1", " OUT PATIENT  |A"}}));
        QCOMPARE(e.child<QTabWidget>("tabBuildFile")->currentIndex(), 0);

        e.saveNew(QStringLiteral("   "));
        QCOMPARE(messages.texts(), QStringList{"Invalid Description..."});
        QCOMPARE(messages.shown.first().icon, QMessageBox::Critical);
        // The refused record is still open for editing; cancelling leaves it before the next
        // steps.
        e.button("cmdCancel")->click();
        QCOMPARE(e.rows().size(), 1);

        // These rows go in behind the open editor, so the list shows them after cmdOptions_2 has
        // reloaded it.
        e.insert(QStringLiteral("12"), QStringLiteral("WARD"), QVariant());
        e.insert(QStringLiteral("3"), QStringLiteral("CLOSED"), QStringLiteral("I"));
        e.button("cmdOptions_2")->click();
        QCOMPARE(e.column(1), (QStringList{" OUT PATIENT  ", "WARD"}));
        QCOMPARE(e.column(2), (QStringList{"Active", "Active"}));
        // Ticked, the filter lists inactive rows in place of active ones, which leaves code 3; the
        // second click brings the active list back.
        e.child<QCheckBox>("chkActive")->click();
        QCOMPARE(e.column(0), QStringList{"3"});
        e.child<QCheckBox>("chkActive")->click();

        // The Null status opens as "Active" and is saved as "A".
        e.grid()->setCurrentCell(2, 0);
        // Listed rows count from 1, so row 2 of the active list (1, 12) is code 12.
        e.button("cmdOptions_1")->click();
        QCOMPARE(e.box("txtCode")->text(), QStringLiteral("12"));
        QVERIFY(e.child<QRadioButton>("optStatus_0")->isChecked());
        e.button("cmdSave")->click();
        QCOMPARE(e.rows().value(QStringLiteral("12")), QStringLiteral("WARD|A"));

        // The highest code is taken by number and not as text: of 1, 12 and 3 it is 12, so the
        // next is 13. By text "3" would come last and give 4.
        e.saveNew(QStringLiteral("CLINIC"));
        QCOMPARE(e.rows().value(QStringLiteral("13")), QStringLiteral("CLINIC|A"));

        // "cl" finds CLINIC whatever the case. CLOSED begins the same way but is inactive, so it
        // stays out.
        e.box("txtSearch")->setText(QStringLiteral("cl"));
        QTest::keyClick(e.box("txtSearch"), Qt::Key_Return);
        QCOMPARE(e.column(1), QStringList{"CLINIC"});
        // Choosing a sort order lists the active rows again without the search text.
        e.child<QRadioButton>("optSorting_0")->click();
        QCOMPARE(e.column(0), (QStringList{"1", "12", "13"}));
        QCOMPARE(messages.shown.size(), 1);
    }

    // Codes run past 32767; one that would not fit five digits is refused
    // with its reason, and nothing is written.
    void codeRoom_data()
    {
        QTest::addColumn<int>("half");
        QTest::addColumn<QString>("highest");
        QTest::addColumn<QString>("next");  // empty: refused
        for (const QString &engine : testdb::engines())
            for (int i : {0, 1}) {
                const QString name = engine + QLatin1Char(' ') + QLatin1String(Halves[i].name);
                // 32767 is the largest signed 16-bit number, so 32768 shows that codes are not
                // held in one.
                QTest::newRow(qPrintable(name + QStringLiteral(" past 32767"))) << i << "32767" << "32768";
                QTest::newRow(qPrintable(name + QStringLiteral(" past 99999"))) << i << "99999" << "";
            }
    }
    void codeRoom()
    {
        QFETCH(int, half);
        QFETCH(QString, highest);
        QFETCH(QString, next);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        Editor e{Halves[half], db};
        // Stored before the editor opens, as the sole row, so the next code follows from
        // `highest`.
        e.insert(highest, QStringLiteral("LAST"), QStringLiteral("A"));
        QVERIFY(e.open());
        e.saveNew(QStringLiteral("ONE MORE"));
        if (next.isEmpty()) {
            // The reason comes first, then the general message. The typed description stays in its
            // box after the refusal.
            QCOMPARE(messages.texts(),
                     (QStringList{"No new code can be given: the next code (100000) would be longer than 5 digits.",
                                  "An unknown error has occurred!"}));
            QCOMPARE(e.rows().size(), 1);
            QCOMPARE(e.box("txtDescription")->text(), QStringLiteral("ONE MORE"));
        } else {
            QVERIFY(messages.shown.isEmpty());
            QCOMPARE(e.rows().value(next), QStringLiteral("ONE MORE|A"));
        }
    }

    // From the main window: child windows of fixed size at 200, 200 twips.
    void openedFromTheMenu_data() { addHalfRows(); }
    void openedFromTheMenu()
    {
        QFETCH(int, half);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        QVERIFY(signedin::signInTestUser(db));
        // Taken after the sign-in, because the editor opened from the menu works on
        // modInventory::Conn(), compared by address below.
        Editor e{Halves[half], modInventory::Conn()};
        e.insert(QStringLiteral("1"), QStringLiteral("ALPHA"), QStringLiteral("A"));
        frmInvMain main;
        main.show();
        main.RunCommand(QLatin1String(e.is.menuItem));
        // The main window opens the form, so it is fetched by name; the cast gives null for
        // another type, which the next check catches.
        e.form = qobject_cast<codetables::CodeTableEditor *>(inv::form(QLatin1String(e.is.form)));
        QVERIFY(e.form && e.form->isVisible());
        QCOMPARE(e.form->ActiveConnection, &modInventory::Conn());
        QCOMPARE(e.column(1), QStringList{"ALPHA"});
        QMdiSubWindow *window = e.form->subWindow();
        QVERIFY(window);
        QCOMPARE(window->minimumSize(), window->maximumSize());
        // At 15 twips to a pixel, 200 twips is 13.3, cut to 13. The comparison is retried because
        // the window may be placed a little later.
        QTRY_COMPARE(window->pos(), QPoint(13, 13));
        // Running the command again must reuse the open window, so the count stays 1.
        main.RunCommand(QLatin1String(e.is.menuItem));
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QVERIFY(messages.shown.isEmpty());
    }
};

INV_TEST_MAIN(TestLocationTypes)
#include "tst_locationtypes.moc"
