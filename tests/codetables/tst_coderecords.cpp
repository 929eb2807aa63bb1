// The record classes of the code tables, as the editors and the product
// screens use them, on both engines: new codes from two workstations at
// once, the text-key and integer-key families, the unit's loader that never
// raises, the searches through the pick list, and the classification record.

#include "app/frmLookup.h"
#include "app/modInventory.h"
#include "codetables/codepicks.h"
#include "codetables/records.h"
#include "common/concurrent.h"
#include "common/dataclass.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"

#include <QMutex>
#include <QPushButton>
#include <QSet>

using namespace inv;

namespace {

struct Table {
    const char *name;
    std::function<std::unique_ptr<codetables::CodeRecord>()> make;
    const char *table, *code;
};

const Table Tables[] = {
    {"category", [] { return std::make_unique<clsCategory>(); }, "tbInvCategory", "CategoryID"},
    {"sub-class", [] { return std::make_unique<clsSubClass>(); }, "tbInvSubClass", "SubClassID"},
    {"antibiotic class", [] { return std::make_unique<clsAntibioticClass>(); }, "tbInvAntibioticClass", "AntibioticClassID"},
    {"prescription", [] { return std::make_unique<clsPrescription>(); }, "tbInvPrescriptionInMaster", "PrescriptionID"},
    {"kit", [] { return std::make_unique<clsKit>(); }, "tbInvKit", "KitID"},
    {"unit of measure", [] { return std::make_unique<clsUnitOfMeasure>(); }, "tbInvUnitOfMeasure", "UnitOfMeasureID"},
    {"group type", [] { return std::make_unique<clsGroupType>(); }, "tbInvGroupType", "GroupCode"},
    {"card type", [] { return std::make_unique<clsCardType>(); }, "tbPharmaCardType", "CardTypeID"},
    {"classification", [] { return std::make_unique<clsItemClass>(); }, "tbInvClassification", "ItemClassificationID"},
};

void addTableRows(const std::function<bool(int)> &which = {})
{
    QTest::addColumn<int>("table");
    for (const char *engine : {"sqlite", "postgres"})
        for (int i = 0; i < int(std::size(Tables)); ++i)
            if (!which || which(i))
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), QLatin1String(Tables[i].name)))) << i;
}

constexpr int FirstInteger = 5, LastInteger = 7;
bool textKey(int i) { return i < FirstInteger; }
bool integerKey(int i) { return i >= FirstInteger && i <= LastInteger; }

}  // namespace

class TestCodeRecords : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signedin::signOut(); }

    // Two workstations adding records at the same moment never share a code.
    void twoWorkstationsAtOnce_data() { addTableRows(); }
    void twoWorkstationsAtOnce()
    {
        QFETCH(int, table);
        const Table &t = Tables[table];
        TESTDB_OPEN(db);
        const ConnectionSpec spec = db.spec();
        constexpr int each = 15;
        QMutex lock;
        QStringList codes;
        const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
            Db mine = Db::open(spec);
            for (int i = 0; i < each; ++i) {
                std::unique_ptr<codetables::CodeRecord> r = t.make();
                r->ActiveConnection = &mine;
                r->Description = QStringLiteral("W%1 %2").arg(n).arg(i);
                r->Status = QStringLiteral("A");
                r->Update();
                if (table == 8) {  // the classification record tells its new code
                    QMutexLocker hold(&lock);
                    codes << r->codeText();
                }
            }
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1String(" / "))));
        QStringList stored;
        for (const Row &r : db.query(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(t.code), QLatin1String(t.table))))
            stored << r.value(0).toString();
        QCOMPARE(stored.size(), 2 * each);
        QSet<int> numbers;
        for (const QString &c : stored)
            numbers.insert(c.toInt());
        QCOMPARE(numbers.size(), 2 * each);
        QCOMPARE(*std::max_element(numbers.begin(), numbers.end()), 2 * each);
        if (table == 8)
            QCOMPARE(QSet<QString>(codes.begin(), codes.end()), QSet<QString>(stored.begin(), stored.end()));
    }

    // Categories, sub-classes, antibiotic classes, prescriptions and kits.
    void textKeyFamily_data() { addTableRows(textKey); }
    void textKeyFamily()
    {
        QFETCH(int, table);
        const Table &t = Tables[table];
        TESTDB_OPEN(db);
        auto fresh = [&] {
            auto r = std::unique_ptr<codetables::TextCodeRecord>(static_cast<codetables::TextCodeRecord *>(t.make().release()));
            r->ActiveConnection = &db;
            return r;
        };
        const QString cls = fresh()->table.recordClass;
        auto r = fresh();
        r->Description = QStringLiteral("FIRST");
        r->Status = QStringLiteral("A");
        QVERIFY(r->Update());
        QCOMPARE(r->Code, QString());  // not told the new code
        r->Code = QStringLiteral("0");  // 0 is a new record again, never a row "0"
        QVERIFY(r->Update());
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('007')").arg(QLatin1String(t.table), QLatin1String(t.code)));

        auto loaded = fresh();
        QVERIFY(loaded->Load(QStringLiteral("007")));
        QCOMPARE(loaded->Code, QStringLiteral("007"));
        QCOMPARE(loaded->Status, QString());  // Null
        loaded->Description = QStringLiteral("BOND");
        QVERIFY(loaded->Update());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t.table))).toInt(), 3);
        QCOMPARE(db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '007'")
                               .arg(fresh()->table.description, QLatin1String(t.table), QLatin1String(t.code)))
                     .toString(),
                 QStringLiteral("BOND"));

        // The code already held: no query (the row changed meanwhile).
        db.exec(QStringLiteral("UPDATE %1 SET %2 = 'CHANGED'").arg(QLatin1String(t.table), fresh()->table.description));
        QVERIFY(loaded->Load(QStringLiteral("007")));
        QCOMPARE(loaded->Description, QStringLiteral("BOND"));
        QVERIFY(loaded->Load(QStringLiteral("0")));
        QCOMPARE(loaded->Code, QString());
        QVERIFY(!loaded->Load(QStringLiteral("99")));
        QCOMPARE(loaded->Description, QString());

        QCOMPARE(testdataclass::source([&] { fresh()->Load(QStringLiteral("ABC")); }), cls + QStringLiteral(":Load Method"));
        auto odd = fresh();
        odd->Code = QStringLiteral("X1");
        QCOMPARE(testdataclass::source([&] { odd->Update(); }), cls + QStringLiteral(":Update Method"));
        auto unconnected = fresh();
        unconnected->ActiveConnection = nullptr;
        testdb::MessageLog messages;
        QCOMPARE(testdataclass::source([&] { unconnected->Update(); }), cls + QStringLiteral(":Update Method"));
        QCOMPARE(testdataclass::lastRefusal(), QStringLiteral("Operation is not allowed when the object is closed."));
        QVERIFY(messages.shown.isEmpty());
    }

    // A save the database refuses raises the record's error carrying the
    // database's own text, for the editor to show; the record shows nothing,
    // and nothing is stored.
    void refusedSave_data() { addTableRows(); }
    void refusedSave()
    {
        QFETCH(int, table);
        const Table &t = Tables[table];
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        auto r = t.make();
        r->ActiveConnection = &db;
        r->setCodeText(QString());
        r->Description = QString(5000, u'X');
        const QString cls = r->table.recordClass;
        QCOMPARE(testdataclass::source([&] { r->Update(); }), cls + QStringLiteral(":Update Method"));
        QVERIFY2(testdataclass::lastRefusal().startsWith(QLatin1String("The value does not fit its column: value too long")),
                 qPrintable(testdataclass::lastRefusal()));
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t.table))).toInt(), 0);
    }

    // Units of measure, group types and card types.
    void integerKeyFamily_data() { addTableRows(integerKey); }
    void integerKeyFamily()
    {
        QFETCH(int, table);
        const Table &t = Tables[table];
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        auto fresh = [&] {
            auto r = std::unique_ptr<codetables::IntegerCodeRecord>(static_cast<codetables::IntegerCodeRecord *>(t.make().release()));
            r->ActiveConnection = &db;
            return r;
        };
        auto load = [&](codetables::IntegerCodeRecord &r, qint32 code) {
            if (auto *u = dynamic_cast<clsUnitOfMeasure *>(&r))
                return u->LoadUOM(code);
            if (auto *g = dynamic_cast<clsGroupType *>(&r))
                return g->LoadUOM(code);
            return static_cast<clsCardType &>(r).LoadCardType(code);
        };
        const QString desc = fresh()->table.description;
        auto count = [&] { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t.table))).toInt(); };

        // A row with code 0 made elsewhere is never taken for a new record.
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (0, 'ZERO'), (1, 'ONE'), (3, 'THREE')")
                    .arg(QLatin1String(t.table), QLatin1String(t.code), desc));
        auto r = fresh();
        r->Description = QStringLiteral("FOUR");
        r->Status = QStringLiteral("A");
        QVERIFY(r->Update());
        QCOMPARE(r->Code, 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 4").arg(desc, QLatin1String(t.table), QLatin1String(t.code))).toString(),
                 QStringLiteral("FOUR"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 0").arg(desc, QLatin1String(t.table), QLatin1String(t.code))).toString(),
                 QStringLiteral("ZERO"));

        auto loaded = fresh();
        QVERIFY(load(*loaded, 0));  // a fresh record holds 0
        QVERIFY(load(*loaded, 3));
        QCOMPARE(loaded->Description, QStringLiteral("THREE"));
        QCOMPARE(loaded->Status, QString());
        db.exec(QStringLiteral("UPDATE %1 SET %2 = 'CHANGED'").arg(QLatin1String(t.table), desc));
        QVERIFY(load(*loaded, 3));
        QCOMPARE(loaded->Description, QStringLiteral("THREE"));  // the code already held: no query
        QVERIFY(!load(*loaded, 99));
        QCOMPARE(loaded->Code, 0);
        QCOMPARE(loaded->Description, QString());

        // An edited record whose row is gone comes back under the next free code.
        QVERIFY(load(*loaded, 3));
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 3").arg(QLatin1String(t.table), QLatin1String(t.code)));
        QVERIFY(loaded->Update());
        QCOMPARE(loaded->Code, 3);
        QCOMPARE(db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 5").arg(desc, QLatin1String(t.table), QLatin1String(t.code))).toString(),
                 QStringLiteral("CHANGED"));
        QCOMPARE(count(), 4);
        QVERIFY(messages.shown.isEmpty());
    }

    // LoadUOM of units keeps a failure's source and gives false; the group
    // type's and the card type's loaders raise. The records show nothing.
    void loadFailures_data() { testdb::addEngineRows(); }
    void loadFailures()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        db.exec(QStringLiteral("DROP TABLE tbInvUnitOfMeasure"));
        db.exec(QStringLiteral("DROP TABLE tbInvGroupType"));
        db.exec(QStringLiteral("DROP TABLE tbPharmaCardType"));
        db.clearStatementCache();
        clsUnitOfMeasure unit;
        unit.ActiveConnection = &db;
        bool loaded = true;
        QCOMPARE(testdataclass::source([&] { loaded = unit.LoadUOM(5); }), QString());
        QVERIFY(!loaded);
        QCOMPARE(unit.LoadFailure, QStringLiteral("Database"));  // the error's source

        clsGroupType group;
        group.ActiveConnection = &db;
        QCOMPARE(testdataclass::source([&] { group.LoadUOM(5); }), QStringLiteral("clsGroupType:LoadUOM Method"));
        clsCardType card;
        card.ActiveConnection = &db;
        QCOMPARE(testdataclass::source([&] { card.LoadCardType(5); }), QStringLiteral("clsCardType:LoadCardType Method"));
        QCOMPARE(testdataclass::source([&] { card.Update(); }), QStringLiteral("clsCardType:Update Method"));
        QVERIFY2(testdataclass::lastRefusal().contains(QLatin1String("tbpharmacardtype"), Qt::CaseInsensitive),
                 qPrintable(testdataclass::lastRefusal()));  // the refused save's own text
        QVERIFY(messages.shown.isEmpty());

        QVERIFY(unit.LoadUOM(0));  // a read that works forgets the failure
        QCOMPARE(unit.LoadFailure, QString());
    }

    // The searches go through the pick list: an exact match is taken unseen,
    // a cancelled list leaves the record as it was. A unit without a
    // connection of its own reads on the signed-in user's; a unit whose read
    // fails after the choice shows the error's source.
    void searches_data() { testdb::addEngineRows(); }
    void searches()
    {
        TESTDB_OPEN(db);
        db.exec(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES "
                               "(1, 'TABLET', 'A'), (2, 'TUBE', 'A'), (3, 'BOX', 'A')"));
        db.exec(QStringLiteral("INSERT INTO tbInvGroupType (GroupCode, GroupDescription, Status) VALUES (10, 'DRUGS', 'A')"));
        db.exec(QStringLiteral("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName, Status) VALUES (2, 'SENIOR', 'A')"));
        QVERIFY(signedin::signInTestUser(db));

        clsUnitOfMeasure unit;  // no ActiveConnection
        QVERIFY(picks::unit(unit, QStringLiteral("bo")));
        QCOMPARE(unit.Code, 3);
        QCOMPARE(unit.Description, QStringLiteral("BOX"));
        QWidget *lookup = inv::form(QStringLiteral("frmLookup"));
        const auto shown1 = testmodal::whenShown(lookup, [lookup] { lookup->findChild<QPushButton *>(QStringLiteral("cmdOptions_0"))->click(); });
        QVERIFY(!picks::unit(unit, QStringLiteral("t")));  // two units: the list is shown, then cancelled
        QCOMPARE(unit.Code, 3);
        QCOMPARE(unit.Description, QStringLiteral("BOX"));

        clsGroupType group;
        group.ActiveConnection = &db;
        QVERIFY(picks::groupType(group, QStringLiteral("10")));
        QCOMPARE(group.Description, QStringLiteral("DRUGS"));
        clsCardType card;
        card.ActiveConnection = &db;
        QVERIFY(picks::cardType(card, QStringLiteral("sen")));
        QCOMPARE(card.Code, 2);

        TESTDB_OPEN(broken);
        broken.exec(QStringLiteral("DROP TABLE tbInvUnitOfMeasure"));
        broken.clearStatementCache();
        clsUnitOfMeasure failing;
        failing.ActiveConnection = &broken;
        testdb::MessageLog messages;
        QVERIFY(!picks::unit(failing, QStringLiteral("bo")));  // listed on the user's connection, read on its own
        QCOMPARE(messages.texts(), QStringList{"Database"});
        QCOMPARE(failing.Code, 0);
    }

    // The classification record keeps a new code, puts a row that is gone
    // back under its own code, and reads Null columns as active, non-drug,
    // non-stock.
    void classificationRecord_data() { testdb::addEngineRows(); }
    void classificationRecord()
    {
        TESTDB_OPEN(db);
        db.exec(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName) VALUES "
                               "('1', 'A'), ('2', 'B'), ('9', 'C')"));
        clsItemClass c;
        c.ActiveConnection = &db;
        c.Code = QStringLiteral("New");
        c.Description = QStringLiteral("DRUGS");
        c.Status = QStringLiteral("A");
        c.ClassType = QStringLiteral("D");
        QVERIFY(c.Update());
        QCOMPARE(c.Code, QStringLiteral("10"));
        c.Code.clear();
        QVERIFY(c.Update());
        QCOMPARE(c.Code, QStringLiteral("11"));

        clsItemClass loaded;
        loaded.ActiveConnection = &db;
        QVERIFY(loaded.LoadItemClass(QStringLiteral("9")));
        QCOMPARE(loaded.Status, QStringLiteral("A"));
        QCOMPARE(loaded.ClassType, QStringLiteral("N"));
        QVERIFY(loaded.StockType);
        db.exec(QStringLiteral("DELETE FROM tbInvClassification WHERE ItemClassificationID = '9'"));
        QVERIFY(loaded.LoadItemClass(QStringLiteral("9")));  // the code already held: no query
        QVERIFY(loaded.Update());
        const Row back = db.queryRow(QStringLiteral("SELECT * FROM tbInvClassification WHERE ItemClassificationID = '9'"));
        QCOMPARE(back.text(QStringLiteral("ItemClassificationName")), QStringLiteral("C"));
        QCOMPARE(back.text(QStringLiteral("isFixedAsset")), QStringLiteral("1"));
        QVERIFY(loaded.LoadItemClass(QStringLiteral("  ")));
        QCOMPARE(loaded.Code, QString());
        QVERIFY(!loaded.StockType);
        QVERIFY(!loaded.LoadItemClass(QStringLiteral("99")));
        QCOMPARE(loaded.Description, QString());
    }
};

INV_TEST_MAIN(TestCodeRecords)
#include "tst_coderecords.moc"
