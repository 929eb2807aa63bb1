// The requisition query on both engines: its rows coloured by how far each
// requisition got, an empty result, the typed locations it takes and refuses
// and the search box's keys.

#include "app/modInventory.h"
#include "common/literalsearch.h"
#include "common/requisitionseed.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "requisitions/frmPRQuery.h"
#include "requisitions/prquery.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

using namespace inv;

namespace {

const QColor LightGreen(192, 255, 192);
const QColor LightRed(255, 192, 192);

frmPRQuery *openQuery(Db &db)
{
    requisitionseed::seed(db);
    if (!signedin::signInTestUser(db))
        throw AppError(0, QStringLiteral("test"), QStringLiteral("sign-in failed"));
    modInventory::DefaultLocation = QStringLiteral("10");
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    modInventory::ServerDate = QDate::currentDate().startOfDay();
    auto *f = static_cast<frmPRQuery *>(inv::form(QStringLiteral("frmPRQuery")));
    f->ensureLoaded();
    f->show();
    QApplication::setActiveWindow(f);
    if (!QTest::qWaitForWindowActive(f, testwait::CeilingMs))
        throw AppError(0, QStringLiteral("test"), QStringLiteral("the query window did not become active"));
    return f;
}

template <class T>
T *child(QWidget *f, const char *name)
{
    return f->findChild<T *>(QLatin1String(name));
}

// Records each call of the query and answers with no rows.
struct QueryCalls {
    QList<QVariantList> calls;
    ProcedureOverride stand{QStringLiteral("sp_Inv_PRQuery"), [this](Db &, const ProcArgs &a) {
                                calls << QVariantList{a.text(0), a.date(1), a.date(2), a.text(3)};
                                return Rows{};
                            }};
};

}  // namespace

class TestPRQuery : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    void rowsColouredByProgress_data() { testdb::addEngineRows(); }
    void rowsColouredByProgress()
    {
        TESTDB_OPEN(db);
        frmPRQuery *f = openQuery(db);
        auto *grid = child<ListGrid>(f, "grdDetails");
        QCOMPARE(child<QComboBox>(f, "cboLocation")->currentText(), QStringLiteral("PHARMACY"));
        QCOMPARE(grid->rows(), 1 + 10);  // today's two requisitions only
        child<QDateEdit>(f, "dpStart")->setDate(QDate::currentDate().addDays(-1));
        QCOMPARE(grid->rows(), 1 + 11);
        QCOMPARE(grid->text(0, 5), QStringLiteral("PO #"));
        QCOMPARE(grid->text(0, 8), QStringLiteral("RR #"));
        QCOMPARE(grid->colWidth(1), inv::twips(3200) * 15);  // 3200 twips, to the pixel

        QHash<QString, QColor> colourOf;
        for (int r = 1; r < grid->rows(); ++r)
            colourOf[grid->text(r, 0) + "/" + grid->text(r, 2)] = grid->cellBackColor(r, 3);
        // Complete (ordered and received): light red over its order's green.
        QCOMPARE(colourOf.value("RIV-003/PLAIN1"), LightRed);
        QCOMPARE(colourOf.value("RIV-001/PLAIN2"), LightGreen);
        QVERIFY(colourOf.value("RIV-001/PLAIN1") != LightGreen && colourOf.value("RIV-001/PLAIN1") != LightRed);
        const int complete = 1;  // RIV-003 comes first, by date
        QCOMPARE(grid->text(complete, 5), QStringLiteral("PO-002"));
        QCOMPARE(grid->text(complete, 8), QStringLiteral("RR-002"));

        // A search finding nothing leaves the headings only.
        auto *search = child<QLineEdit>(f, "txtSearch");
        search->setFocus();
        QTest::keyClicks(search, "zz%");
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(grid->rows(), 1);
        QCOMPARE(grid->text(0, 5), QStringLiteral("PO #"));
        // The text is bound: an apostrophe is only text.
        search->clear();
        QTest::keyClicks(search, "o'");
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(grid->rows(), 1);
        search->clear();
        QTest::keyClicks(search, "gauze");
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(grid->rows(), 1 + 3);
    }

    // A typed location: any known one is taken, also one that keeps no
    // stock, and queried at once; a name that is no location, or any name
    // without inventory access, is refused: the box shows the location its
    // key holds again, no query runs, and a later query keeps that location.
    void typedLocation_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("access");
        QTest::addColumn<QString>("id");        // the key after leaving the box; "10" is PHARMACY's
        QTest::addColumn<QString>("message");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "not stock-keeping") << "WARD" << true << "11" << "";
            testdb::newEngineRow(engine, "unknown") << "NOWHERE" << true << "10" << "Please choose a location from the list.";
            testdb::newEngineRow(engine, "no access") << "WARD" << false << "10" << "Unauthorized Access...";
        }
    }
    void typedLocation()
    {
        QFETCH(QString, typed);
        QFETCH(bool, access);
        QFETCH(QString, id);
        QFETCH(QString, message);
        TESTDB_OPEN(db);
        frmPRQuery *f = openQuery(db);
        testdb::insertRow(db, "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", "11"}});
        if (!access)
            modInventory::InventoryTypeAccess.clear();
        QueryCalls queries;
        testdb::MessageLog messages;
        auto *box = child<QComboBox>(f, "cboLocation");
        box->setFocus();
        box->setCurrentText(typed);
        QVERIFY(FieldChecks::settleFocusedField());
        const bool taken = message.isEmpty();
        QCOMPARE(box->currentText(), taken ? typed : QStringLiteral("PHARMACY"));
        QCOMPARE(inv::tag(box), id);
        QCOMPARE(messages.texts(), taken ? QStringList() : QStringList{message});
        QCOMPARE(queries.calls.size(), taken ? 1 : 0);
        child<QDateEdit>(f, "dpEnd")->setDate(QDate::currentDate().addDays(1));
        QCOMPARE(queries.calls.size(), taken ? 2 : 1);
        QCOMPARE(queries.calls.last().first().toString(), id);
    }

    // The search finds the typed text as it is, letter case aside: no
    // wildcard, no escape.
    void searchTakesTextLiterally_data() { literalsearch::addRows(); }
    void searchTakesTextLiterally()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        TESTDB_OPEN(db);
        literalsearch::addRequisitions(db, 1, "10", "U1");
        const requisitions::PRQueryStatement st =
            requisitions::prQueryStatement("10", QDate(2026, 3, 1), QDate(2026, 3, 31), text);
        QStringList listed;
        for (const Row &r : db.query(st.sql, st.args))
            listed << r.text("RIV #");
        std::sort(listed.begin(), listed.end());
        std::sort(found.begin(), found.end());
        QCOMPARE(listed, found);
    }

    void searchBoxKeysAndDates_data() { testdb::addEngineRows(); }
    void searchBoxKeysAndDates()
    {
        TESTDB_OPEN(db);
        frmPRQuery *f = openQuery(db);
        QueryCalls queries;
        auto *search = child<QLineEdit>(f, "txtSearch");
        search->setFocus();
        QTest::keyClicks(search, "riv-0");
        QCOMPARE(search->text(), QStringLiteral("RIV-0"));
        QCOMPARE(queries.calls.size(), 0);  // typing runs nothing
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(queries.calls.size(), 1);
        QCOMPARE(queries.calls.last().at(3).toString(), QStringLiteral("RIV-0"));
        QTest::keyClick(search, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(child<ListGrid>(f, "grdDetails")));
        search->setFocus();
        QTRY_COMPARE(search->selectedText(), QStringLiteral("RIV-0"));

        // "to" before "from" is sent as given.
        const QDate today = QDate::currentDate();
        child<QDateEdit>(f, "dpEnd")->setDate(today.addDays(-5));
        QCOMPARE(queries.calls.last().at(1).toDate(), today);
        QCOMPARE(queries.calls.last().at(2).toDate(), today.addDays(-5));
        QCOMPARE(child<QDateEdit>(f, "dpStart")->maximumDate(), today);
    }
};

INV_TEST_MAIN(TestPRQuery)
#include "tst_prquery.moc"
