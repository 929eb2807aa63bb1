// The entry base as an entry of its own uses it: every opening starts from
// the screen as built, and the Save road runs the entry's hooks in order.
#include "app/documententry.h"
#include "app/modInventory.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/apperror.h"
#include "platform/kit/listgrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

DocumentEntrySpec captioned()
{
    DocumentEntrySpec spec;
    spec.caption = QStringLiteral("Test Entry");
    return spec;
}

class TestEntry : public DocumentEntry {
public:
    TestEntry() : DocumentEntry(captioned())
    {
        remarks = new QLineEdit;
        addField(QStringLiteral("Remarks:"), remarks, QStringLiteral("txtRemarks"));
        lines = new inv::ListGrid;
        lines->setObjectName(QStringLiteral("grdLines"));
        lines->setFormatString(QStringLiteral("<Code |>Qty"));
        useLines(lines);
    }
    QLineEdit *remarks;
    inv::ListGrid *lines;
    QString record;        // what collect() took from the screen
    QStringList steps;     // the hooks in the order they ran
    int opened = 0;
    bool refuse = false, failSave = false, stayOpen = false;

protected:
    void startClean() override
    {
        record.clear();
        steps.clear();
        ++opened;
    }
    void loadDocument(inv::Db &) override { steps << "load"; }
    void collect() override
    {
        steps << "collect";
        record = remarks->text();
    }
    bool check() override
    {
        steps << "check";
        return !refuse;
    }
    void save(inv::Db &) override
    {
        steps << "save:" + record;
        if (failSave)
            throw inv::AppError(1, QStringLiteral("Test"), QStringLiteral("refused by the database"));
    }
    QString saveLog() const override { return {}; }
    bool saved() override
    {
        steps << "saved";
        return !stayOpen;
    }
};

}  // namespace

class TestEntryBase : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { signedin::signOut(); }

    void everyOpeningStartsAsBuilt_data() { testdb::addEngineRows(); }
    void everyOpeningStartsAsBuilt()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        TestEntry entry;
        entry.ensureLoaded();
        QCOMPARE(entry.opened, 1);
        // Left mid-work: a typed remark, a locked box, a line in the grid.
        entry.remarks->setText("HALF DONE");
        entry.remarks->setEnabled(false);
        entry.lines->addRow({"A1", "3"});
        entry.reject();
        entry.ensureLoaded();
        QCOMPARE(entry.opened, 2);
        QCOMPARE(entry.remarks->text(), QString());
        QVERIFY(entry.remarks->isEnabled());
        QCOMPARE(entry.lines->rows(), 1);
        QCOMPARE(entry.steps, QStringList{"load"});
    }

    void saveRunsTheHooksInOrder_data() { testdb::addEngineRows(); }
    void saveRunsTheHooksInOrder()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        testdb::MessageLog messages;
        TestEntry entry;
        entry.ensureLoaded();
        entry.remarks->setText("FIRST");

        entry.refuse = true;  // a check that refuses stops before the save
        QVERIFY(!entry.Save());
        QCOMPARE(entry.steps, (QStringList{"load", "collect", "check"}));

        entry.refuse = false;
        entry.failSave = true;  // a failed save says why, and keeps what was typed
        entry.steps.clear();
        QVERIFY(!entry.Save());
        QCOMPARE(entry.steps, (QStringList{"collect", "check", "save:FIRST"}));
        QVERIFY(messages.texts().join('\n').contains("refused by the database"));
        QCOMPARE(entry.remarks->text(), QString("FIRST"));

        entry.failSave = false;  // the second try saves once
        entry.remarks->setText("SECOND");
        entry.steps.clear();
        modInventory::ReloadHeaderList = false;
        QVERIFY(entry.Save());
        QCOMPARE(entry.steps, (QStringList{"collect", "check", "save:SECOND", "saved"}));
        QVERIFY(modInventory::ReloadHeaderList);
        QCOMPARE(entry.result(), int(QDialog::Accepted));
    }
};

INV_TEST_MAIN(TestEntryBase)
#include "tst_entrybase.moc"
