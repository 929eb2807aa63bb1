// Terms of payment on both engines: the terms record as the supplier and
// purchase screens read it (loading, the same-code and code-0 shortcuts, the
// pick list), and the terms editor as a person uses it (new codes, the days
// check, the list, the print from the main window).

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/commandrights.h"
#include "common/dataclass.h"
#include "common/editordriver.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "suppliers_locations/clsTerms.h"
#include "suppliers_locations/recordpicks.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using namespace inv;

namespace {

const QVariant Null;

// Terms 1 to 5: active, Null days and status, inactive, Null description,
// days beyond 16 bits.
void seedTerms(Db &db)
{
    db.exec(QStringLiteral("INSERT INTO tbInvTerms (TermsID, Terms, NoDays, Status) VALUES "
                           "(1, 'CASH ON DELIVERY', 0, 'A'), (2, '30 DAYS', NULL, NULL), (3, 'OLD TERMS', 60, 'I'), "
                           "(4, NULL, 10, 'A'), (5, 'LONG', 40000, 'A')"));
}

QStringList fields(const clsTerms &t)
{
    return {QString::number(t.Code), t.Description, QString::number(t.NumberOfDays), t.Status};
}

// code -> (description, days, status) as stored.
QMap<int, QStringList> storedTerms(Db &db)
{
    QMap<int, QStringList> all;
    for (const Row &r : db.query(QStringLiteral("SELECT TermsID, Terms, NoDays, Status FROM tbInvTerms")))
        all.insert(int(r.integer(QStringLiteral("TermsID"))),
                   {r.text(QStringLiteral("Terms")),
                    r.isNull(QStringLiteral("NoDays")) ? QStringLiteral("<null>") : r.text(QStringLiteral("NoDays")),
                    r.text(QStringLiteral("Status"))});
    return all;
}

EditorDriver termsEditor() { return EditorDriver{"frmBuildTerms"}; }

}  // namespace

class TestTerms : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // One load on a record that held another term: the row's values, Null
    // days and status read as 0 and empty, a missing code clears the record,
    // a row that cannot be read raises.
    void loadTerms_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("outcome");  // "found", "missing" or the raised source
        QTest::addColumn<QStringList>("loaded");
        const QString raised = QStringLiteral("clsTerms:LoadTerms Method");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "active") << 1 << "found" << QStringList{"1", "CASH ON DELIVERY", "0", "A"};
            testdb::newEngineRow(engine, "null days and status") << 2 << "found" << QStringList{"2", "30 DAYS", "0", ""};
            testdb::newEngineRow(engine, "inactive") << 3 << "found" << QStringList{"3", "OLD TERMS", "60", "I"};
            testdb::newEngineRow(engine, "missing") << 99 << "missing" << QStringList{"0", "", "0", ""};
            testdb::newEngineRow(engine, "null description") << 4 << raised << QStringList{"4", "30 DAYS", "0", ""};
            testdb::newEngineRow(engine, "days beyond 16 bits") << 5 << raised << QStringList{"5", "LONG", "0", ""};
        }
    }
    void loadTerms()
    {
        QFETCH(int, code);
        QFETCH(QString, outcome);
        QFETCH(QStringList, loaded);
        TESTDB_OPEN(db);
        seedTerms(db);
        clsTerms terms;
        terms.ActiveConnection = &db;
        QVERIFY(terms.LoadTerms(2));
        bool found = false;
        const QString source = testdataclass::source([&] { found = terms.LoadTerms(code); });
        if (outcome == QLatin1String("found") || outcome == QLatin1String("missing")) {
            QCOMPARE(source, QString());
            QCOMPARE(found, outcome == QLatin1String("found"));
        } else {
            QCOMPARE(source, outcome);  // what was read before the failure stays
        }
        QCOMPARE(fields(terms), loaded);
    }

    // The code already held and code 0 answer at once: with no connection
    // and nobody signed in, any statement would fail.
    void shortcutsRunNoStatement_data() { testdb::addEngineRows(); }
    void shortcutsRunNoStatement()
    {
        TESTDB_OPEN(db);
        seedTerms(db);
        clsTerms fresh;
        QVERIFY(fresh.LoadTerms(0));
        QCOMPARE(fields(fresh), (QStringList{"0", "", "0", ""}));

        clsTerms terms;
        terms.ActiveConnection = &db;
        QVERIFY(terms.LoadTerms(1));
        db.exec(QStringLiteral("UPDATE tbInvTerms SET Terms = 'CHANGED', Status = 'I'"));
        terms.ActiveConnection = nullptr;
        QVERIFY(terms.LoadTerms(1, QStringLiteral("ANYTHING")));
        QCOMPARE(fields(terms), (QStringList{"1", "CASH ON DELIVERY", "0", "A"}));
        QVERIFY(terms.LoadTerms(0));
        QCOMPARE(fields(terms), (QStringList{"0", "", "0", ""}));
        QCOMPARE(testdataclass::source([&] { terms.LoadTerms(1); }), QStringLiteral("clsTerms:LoadTerms Method"));

        // A description finds its row when no row has the code.
        db.exec(QStringLiteral("UPDATE tbInvTerms SET Terms = 'NET 45' WHERE TermsID = 3"));
        terms.ActiveConnection = &db;
        QVERIFY(terms.LoadTerms(99, QStringLiteral(" NET 45 ")));
        QCOMPARE(terms.Code, 3);
    }

    // The pick list: a single match is taken unseen, inactive terms are not
    // offered, a cancelled list leaves the record as it was, and choosing the
    // term already held reads nothing.
    void searchTerms_data() { testdb::addEngineRows(); }
    void searchTerms()
    {
        TESTDB_OPEN(db);
        seedTerms(db);
        QVERIFY(signedin::signInTestUser(db));
        clsTerms terms;
        terms.ActiveConnection = &db;

        QVERIFY(picks::terms(terms, QStringLiteral("2")));
        QCOMPARE(fields(terms), (QStringList{"2", "30 DAYS", "0", ""}));
        QVERIFY(picks::terms(terms, QStringLiteral("cash")));
        QCOMPARE(terms.Code, 1);

        QWidget *lookup = inv::form(QStringLiteral("frmLookup"));
        // The names the list showed go to `listed`, then it is cancelled.
        auto cancelWith = [&](QStringList *listed, std::source_location where = std::source_location::current()) {
            return testmodal::whenShown(lookup, [lookup, listed] {
                auto *grid = lookup->findChild<ListGrid *>(QStringLiteral("grdLookup"));
                listed->clear();
                for (int r = 1; grid && r < grid->rows(); ++r)
                    *listed << grid->text(r, 1);
                lookup->findChild<QPushButton *>(QStringLiteral("cmdOptions_0"))->click();
            }, where);
        };
        QStringList listed{"<unseen>"};
        {
            const auto cancelled = cancelWith(&listed);
            QVERIFY(!picks::terms(terms, QStringLiteral("3")));  // inactive: an empty list
        }
        QCOMPARE(listed, QStringList{});
        QCOMPARE(fields(terms), (QStringList{"1", "CASH ON DELIVERY", "0", "A"}));
        {
            const auto cancelled = cancelWith(&listed);
            QVERIFY(!picks::terms(terms, QString()));  // every active term
        }
        QCOMPARE(listed, (QStringList{"2", "1", "5"}));
        QCOMPARE(terms.Code, 1);

        db.exec(QStringLiteral("UPDATE tbInvTerms SET NoDays = 7 WHERE TermsID = 1"));
        QVERIFY(picks::terms(terms, QStringLiteral("1")));
        QCOMPARE(terms.NumberOfDays, 0);  // held already: not read again
    }

    // New, a description and the days typed, Save: the first code is 1; the
    // days are a whole number from 0 to 32767, else refused.
    void newTermAndDays_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");  // -1: refused
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "leading zero") << "030" << 30;
            testdb::newEngineRow(engine, "blanks around") << " 45 " << 45;
            testdb::newEngineRow(engine, "zero") << "0" << 0;
            testdb::newEngineRow(engine, "largest") << "32767" << 32767;
            testdb::newEngineRow(engine, "too many") << "32768" << -1;
            testdb::newEngineRow(engine, "far too many") << "99999999999" << -1;
            testdb::newEngineRow(engine, "negative") << "-1" << -1;
            testdb::newEngineRow(engine, "fraction") << "1.5" << -1;
            testdb::newEngineRow(engine, "empty") << "" << -1;
            testdb::newEngineRow(engine, "letters") << "30 DAYS" << -1;
        }
    }
    void newTermAndDays()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        EditorDriver e = termsEditor();
        QVERIFY(e.open(db));
        QVERIFY(!e.grid()->isEnabled());
        QVERIFY(!e.tabs()->isTabEnabled(1));
        e.clickNew();
        QCOMPARE(e.box(QStringLiteral("txtCode"))->text(), QStringLiteral("New"));
        QCOMPARE(e.box(QStringLiteral("txtNoDays"))->text(), QStringLiteral("0"));
        QVERIFY(e.option(QStringLiteral("optStatus_0"))->isChecked());
        e.box(QStringLiteral("txtDescription"))->setText(QStringLiteral("NET 30"));
        e.box(QStringLiteral("txtNoDays"))->setText(typed);
        e.clickSave();
        if (stored < 0) {
            QCOMPARE(messages.texts(), QStringList{"Invalid Number of Days..."});
            QCOMPARE(messages.shown.first().icon, QMessageBox::Critical);
            QCOMPARE(e.tabs()->currentIndex(), 1);
            QCOMPARE(storedTerms(db).size(), 0);
        } else {
            QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
            QCOMPARE(storedTerms(db), (QMap<int, QStringList>{{1, {"NET 30", QString::number(stored), "A"}}}));
            QCOMPARE(e.tabs()->currentIndex(), 0);
            QCOMPARE(e.column(2), QStringList{QString::number(stored)});
            // The terms record reads every day count the editor lets in.
            clsTerms terms;
            terms.ActiveConnection = &db;
            QVERIFY(terms.LoadTerms(1));
            QCOMPARE(terms.NumberOfDays, stored);
        }
    }

    // The list and the edit tab: the status filter, a search used once, the
    // order by code as numbers, an edited term keeping its code, the
    // description stored trimmed, a blank one refused, Cancel writing nothing.
    void listAndEdits_data() { testdb::addEngineRows(); }
    void listAndEdits()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        db.exec(QStringLiteral("INSERT INTO tbInvTerms (TermsID, Terms, NoDays, Status) VALUES "
                               "(1, 'CASH', 0, 'A'), (2, '30 DAYS', NULL, NULL), (10, 'OLD', 60, 'I'), "
                               "(9, 'O''BRIEN 50%', 15, 'A')"));
        EditorDriver e = termsEditor();
        QVERIFY(e.open(db));
        QCOMPARE(e.column(1), (QStringList{"30 DAYS", "CASH", "O'BRIEN 50%"}));
        QCOMPARE(e.column(2), (QStringList{"", "0", "15"}));
        QCOMPARE(e.column(3), (QStringList{"Active", "Active", "Active"}));
        e.check(QStringLiteral("chkActive"))->click();
        QCOMPARE(e.column(0), QStringList{"10"});
        QCOMPARE(e.column(3), QStringList{"Inactive"});
        e.check(QStringLiteral("chkActive"))->click();
        e.option(QStringLiteral("optSorting_0"))->click();
        QCOMPARE(e.column(0), (QStringList{"1", "2", "9"}));

        e.searchFor(QStringLiteral("o'brien 5"));
        QCOMPARE(e.column(0), QStringList{"9"});
        e.clickRefresh();  // the search counts once
        QCOMPARE(e.column(0).size(), 3);
        QCOMPARE(e.box(QStringLiteral("txtSearch"))->text(), QStringLiteral("o'brien 5"));
        e.searchFor(QStringLiteral("x' or '1'='1"));
        QCOMPARE(e.column(0), QStringList{});
        e.searchFor(QString());

        // The Null days open as 0; the edited term keeps its code.
        e.selectCode(QStringLiteral("2"));
        e.clickEdit();
        QCOMPARE(e.box(QStringLiteral("txtCode"))->text(), QStringLiteral("2"));
        QCOMPARE(e.box(QStringLiteral("txtNoDays"))->text(), QStringLiteral("0"));
        QVERIFY(e.option(QStringLiteral("optStatus_0"))->isChecked());
        e.box(QStringLiteral("txtDescription"))->setText(QStringLiteral("  NET 30  "));
        e.option(QStringLiteral("optStatus_1"))->click();
        e.clickSave();
        QCOMPARE(storedTerms(db).value(2), (QStringList{"NET 30", "0", "I"}));
        QCOMPARE(e.column(0), (QStringList{"1", "9"}));

        e.clickNew();
        e.box(QStringLiteral("txtDescription"))->setText(QStringLiteral("   "));
        e.clickSave();
        QCOMPARE(messages.texts(), QStringList{"Invalid Description..."});
        e.box(QStringLiteral("txtDescription"))->setText(QStringLiteral("60 DAYS"));
        e.box(QStringLiteral("txtNoDays"))->setText(QStringLiteral("60"));
        e.clickCancel();
        QCOMPARE(storedTerms(db).size(), 4);
        e.clickNew();
        e.box(QStringLiteral("txtDescription"))->setText(QStringLiteral("60 DAYS"));
        e.box(QStringLiteral("txtNoDays"))->setText(QStringLiteral("60"));
        e.clickSave();
        QCOMPARE(storedTerms(db).value(11), (QStringList{"60 DAYS", "60", "A"}));
        QCOMPARE(messages.shown.size(), 1);
    }

    // From the main window: the window, its place, one instance, and the
    // printed table of terms.
    void fromTheMainWindow_data() { testdb::addEngineRows(); }
    void fromTheMainWindow()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        QVERIFY(signedin::signInTestUser(db));
        commandrights::hold({"isTermsTable"});
        modInventory::Conn().exec(QStringLiteral("INSERT INTO tbInvTerms (TermsID, Terms, NoDays, Status) VALUES "
                                                 "(1, 'CASH', 0, 'A'), (2, '30 DAYS', 30, 'I')"));
        frmInvMain main;
        main.setGeometry(0, 0, 1024, 768);  // a screen's width: the window is not narrowed to fit
        main.show();
        main.RunCommand(QStringLiteral("mnuTerms"));
        EditorDriver e = termsEditor();
        QVERIFY(e.find());
        QCOMPARE(e.form->windowTitle(), QStringLiteral("Build File (Terms of Payment)"));
        QCOMPARE(e.form->ActiveConnection, &modInventory::Conn());
        QCOMPARE(e.form->size(), QSize(569, 429));
        QTRY_COMPARE(e.form->subWindow()->pos(), QPoint(10, 10));
        QCOMPARE(e.column(1), QStringList{"CASH"});
        main.RunCommand(QStringLiteral("mnuTerms"));
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);

        const EditorDriver::Printout printed = e.print(main.mdiArea());
        QCOMPARE(printed.caption, QStringLiteral("Terms of Payment Table"));
        QCOMPARE(printed.file, QStringLiteral("rptTerms.rpt"));
        for (const char *text : {"CASH", "30 DAYS", "Inactive", "TERMS OF PAYMENT TABLE"})
            QVERIFY2(printed.texts.contains(QLatin1String(text)), text);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }
};

INV_TEST_MAIN(TestTerms)
#include "tst_terms.moc"
