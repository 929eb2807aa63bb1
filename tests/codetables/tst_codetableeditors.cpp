// The code-table editors as a person uses them, every editor on both
// engines: new codes, the order, the status filter, the search, texts kept
// exactly, refused and failed saves; then what only some editors do
// (classification types, "007" codes). The cases share one database per
// engine, each starting with its editor's table empty. The keys of the edit
// tab, and the editors opened from the main window, are programs of their
// own.

#include "common/codeeditors.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace inv;
using namespace codeeditors;

namespace {
const QVariant Null;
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
        CODE_EDITOR_SHARED(db, e, instance);
        testdb::MessageLog messages;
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
        CODE_EDITOR_SHARED(db, e, instance);
        testdb::MessageLog messages;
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
        CODE_EDITOR_SHARED(db, e, instance);
        testdb::MessageLog messages;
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

    // A text code stays text: "007" opens as "007" and is saved back under it.
    void textCodesStayText_data()
    {
        addInstanceRows({"sqlite", "postgres"}, [](const Instance &is) { return !is.integerKey; });
    }
    void textCodesStayText()
    {
        QFETCH(int, instance);
        CODE_EDITOR_SHARED(db, e, instance);
        testdb::MessageLog messages;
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
        CODE_EDITOR_SHARED(db, e, 8);
        testdb::MessageLog messages;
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
};

INV_TEST_MAIN(TestCodeTableEditors)
#include "tst_codetableeditors.moc"
