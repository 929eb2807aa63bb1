// The shared list loaders and the location check on both engines, and the
// grid and key helpers that go with them.

#include "app/combos.h"
#include "app/formulas.h"
#include "app/modInventory.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlField>

using namespace inv;

namespace {

// Keeps the order of the box, so comparing the result checks the sorting as well as the content.
QStringList entries(const QComboBox &box)
{
    QStringList list;
    for (int i = 0; i < box.count(); ++i)
        list << box.itemText(i);
    return list;
}

// Builds the expected entry with HiddenKey, the same helper that later reads the key back out of a
// box. The name may be empty, as for a row whose name is Null.
QString keyed(const char *name, const char *key, int blanks = 100)
{
    return HiddenKey::entry(QLatin1String(name), QLatin1String(key), blanks);
}

// Locations with every combination the list rules tell apart. Flags of
// warehouses and dispensing areas are inverted: 0 means yes.
void seedLocations(Db &db)
{
    // The values are id, name, status, warehouse flag, dispensing flag and order flag. So 19 is a
    // warehouse that takes orders, 20 a dispensing area whose Null status counts as active, and 24
    // is both but takes no orders. In 23 both area flags are Null, which is not 0, so it is
    // neither.
    const QList<QVariantList> rows = {
        {QStringLiteral("19"), QStringLiteral("PHARMACY WAREHOUSE"), QStringLiteral("A"), 0, 1, 1},
        {QStringLiteral("20"), QStringLiteral("Main Pharmacy"), QVariant(), 1, 0, 0},
        {QStringLiteral("21"), QStringLiteral("OPERATING ROOM"), QStringLiteral("A"), 1, 1, 1},
        {QStringLiteral("22"), QStringLiteral("OLD STORE"), QStringLiteral("I"), 0, 0, 1},
        {QStringLiteral("23"), QStringLiteral("ICU"), QStringLiteral("A"), QVariant(), QVariant(), 0},
        {QStringLiteral("24"), QStringLiteral("CENTRAL SUPPLY"), QStringLiteral("A"), 0, 0, 0},
        {QStringLiteral("25"), QStringLiteral("ST. LUKE'S WARD"), QStringLiteral("A"), 1, 1, 0},
    };
    for (const QVariantList &r : rows)
        db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, "
                               "isDispensingArea, AllowOrder) VALUES (?, ?, ?, ?, ?, ?)"),
                r);
    // 21 is neither a warehouse nor a dispensing area and 22 is inactive, so the user's list
    // differs from the result of every other rule.
    for (const char *id : {"21", "22"})
        db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES ('U1', ?)"),
                {QLatin1String(id)});
}

// Makes rows for ListGrid::bind without a database. Each line must hold at least three texts, in
// the order item, name, lot, because they are read by position.
Rows gridRows(const QList<QStringList> &lines)
{
    Rows rows;
    for (const QStringList &l : lines) {
        QSqlRecord rec;
        const QStringList names = {QStringLiteral("ItemID"), QStringLiteral("Name"), QStringLiteral("LotNo")};
        for (int c = 0; c < names.size(); ++c) {
            rec.append(QSqlField(names.at(c), QMetaType(QMetaType::QString)));
            rec.setValue(c, l.at(c));
        }
        rows.append(Row(rec));
    }
    return rows;
}

}  // namespace

// Tests whose data function adds engine rows run once for each engine, each time on a newly opened
// database that they seed themselves. The grid and key tests need neither a database nor a
// sign-in.
class TestCombos : public QObject {
    Q_OBJECT

    // A signed-in user U1 on a fresh database of the row's engine.
    bool openSignedIn(Db &db)
    {
        return signedin::signInTestUser(db);
    }

private slots:
    // Qt Test calls this after every data row, also after a failed one, so no sign-in is carried
    // into the next.
    void cleanup() { signedin::signOut(); }

    void locationListRules_data() { testdb::addEngineRows(); }
    void locationListRules()
    {
        TESTDB_OPEN(db);
        seedLocations(db);
        QVERIFY(openSignedIn(db));
        // Only 22 is missing, because its status is I.
        const QString all = QStringLiteral("CENTRAL SUPPLY|ICU|Main Pharmacy|OPERATING ROOM|PHARMACY WAREHOUSE|ST. LUKE'S WARD");
        struct Case {
            const char *name;
            bool dispensing, warehouse, orderable, user;
            QString expected;
        };
        // The flags are ranked, not combined: user first, then the two area flags, then orderable.
        // With warehouse and orderable both set, 24 is still listed although its order flag is 0.
        // Only the two area flags add up, giving 19, 20 and 24. The user's list keeps the inactive
        // 22, while the orderable list drops it.
        const QList<Case> cases = {
            {"none: every active location, Null status included", false, false, false, false, all},
            {"warehouses", false, true, false, false, QStringLiteral("CENTRAL SUPPLY|PHARMACY WAREHOUSE")},
            {"dispensing areas", true, false, false, false, QStringLiteral("CENTRAL SUPPLY|Main Pharmacy")},
            {"both: every stock-keeping location", true, true, false, false,
             QStringLiteral("CENTRAL SUPPLY|Main Pharmacy|PHARMACY WAREHOUSE")},
            {"orderable", false, false, true, false, QStringLiteral("OPERATING ROOM|PHARMACY WAREHOUSE")},
            {"warehouses before orderable", false, true, true, false, QStringLiteral("CENTRAL SUPPLY|PHARMACY WAREHOUSE")},
            {"dispensing before orderable", true, false, true, false, QStringLiteral("CENTRAL SUPPLY|Main Pharmacy")},
            {"the user's own before all others", true, true, true, true, QStringLiteral("OLD STORE|OPERATING ROOM")},
        };
        // One box serves all the cases, so entries left over from the case before would fail the
        // comparison.
        QComboBox box;
        for (const Case &c : cases) {
            // A load without a default must empty the Tag, which this old value makes visible.
            setTag(&box, QStringLiteral("stale"));
            modInventory::LoadLocation(&box, c.dispensing, false, c.warehouse, c.orderable, c.user);
            // The cases share one data row, so the message has to name the case that failed.
            QVERIFY2(entries(box).join(QLatin1Char('|')) == c.expected,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), entries(box).join(QLatin1Char('|')))));
            QCOMPARE(tag(&box), QString());
        }
    }

    void locationDefaultAndEmptyList_data() { testdb::addEngineRows(); }
    // The steps share one box and depend on their order: each starts from the entries and the
    // selection the step before left behind.
    void locationDefaultAndEmptyList()
    {
        TESTDB_OPEN(db);
        seedLocations(db);
        QVERIFY(openSignedIn(db));
        modInventory::DefaultLocation = QStringLiteral("19");
        QComboBox box;

        // The third argument asks for the default location. 19 is in the full list, so it is
        // selected and its id goes into the Tag.
        modInventory::LoadLocation(&box, false, true);
        QCOMPARE(box.currentText(), QStringLiteral("PHARMACY WAREHOUSE"));
        QCOMPARE(tag(&box), QStringLiteral("19"));

        // Not offered by this list: not chosen, and no id in the Tag.
        modInventory::LoadLocation(&box, true, true);
        // The dispensing list holds only 24 and 20, as the dispensing flag of 19 is 1.
        QVERIFY(box.findText(QStringLiteral("PHARMACY WAREHOUSE")) < 0);
        QVERIFY(box.currentText() != QLatin1String("PHARMACY WAREHOUSE"));
        QCOMPARE(tag(&box), QString());

        // A default that is no location at all changes nothing.
        box.setCurrentIndex(1);
        modInventory::DefaultLocation = QStringLiteral("99");
        modInventory::LoadLocation(&box, true, true);
        // Entry 1 of the dispensing list, selected above, is still current after the reload, while
        // the Tag stays empty.
        QCOMPARE(box.currentText(), QStringLiteral("Main Pharmacy"));
        QCOMPARE(tag(&box), QString());

        // An empty list empties the box.
        db.exec(QStringLiteral("DELETE FROM tbInvUserLocation"));
        // Only the user flag is set, and with the assignments deleted no location is left for U1.
        modInventory::LoadLocation(&box, false, false, false, false, true);
        QCOMPARE(box.count(), 0);

        // A failure is shown and the box keeps its entries.
        modInventory::LoadLocation(&box, false, false);
        // Filled again first: with a count of 0 the comparison at the end would hold even if the
        // failing load emptied the box.
        const int before = box.count();
        QVERIFY(before > 0);
        // Renaming the table makes the next query fail while the connection itself keeps working.
        db.exec(QStringLiteral("ALTER TABLE tbInvLocation RENAME TO tbInvLocationGone"));
        // Opened only now, so the one message counted below is that of the failing load.
        testdb::MessageLog log;
        modInventory::LoadLocation(&box, false, false);
        QCOMPARE(log.shown.size(), 1);
        QVERIFY(log.shown.first().text.startsWith(QStringLiteral("Called from: Sub LoadLocation -")));
        QCOMPARE(box.count(), before);
    }

    // An empty location box says what is missing; once the list has rows it
    // says nothing more.
    void emptyLocationListSaysWhy_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("dispensing");
        QTest::addColumn<bool>("warehouse");
        QTest::addColumn<bool>("orderable");
        QTest::addColumn<bool>("user");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("said");
        // Each engine gets all six rows. newEngineRow fills the engine column, and the values
        // after it follow the other columns: dispensing, warehouse, orderable, user, editable and
        // the expected text.
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "user's own") << false << false << false << true << true
                                                       << "No location given to you yet (\"User Settings\")";
            testdb::newEngineRow(engine, "stock-keeping") << true << true << false << false << false
                                                          << "No warehouse or dispensing area in \"Location Table\" yet";
            testdb::newEngineRow(engine, "warehouses") << false << true << false << false << true
                                                       << "No warehouse in \"Location Table\" yet";
            testdb::newEngineRow(engine, "dispensing areas") << true << false << false << false << false
                                                             << "No dispensing area in \"Location Table\" yet";
            testdb::newEngineRow(engine, "orderable") << false << false << true << false << false
                                                      << "No location in \"Location Table\" allows orders yet";
            testdb::newEngineRow(engine, "every location") << false << false << false << false << true
                                                           << "No location in \"Location Table\" yet";
        }
    }
    void emptyLocationListSaysWhy()
    {
        QFETCH(bool, dispensing);
        QFETCH(bool, warehouse);
        QFETCH(bool, orderable);
        QFETCH(bool, user);
        QFETCH(bool, editable);
        QFETCH(QString, said);
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        QComboBox box;
        box.setEditable(editable);
        // No location has been seeded yet, so each rule finds nothing and its own explanation must
        // appear.
        modInventory::LoadLocation(&box, dispensing, true, warehouse, orderable, user);
        QCOMPARE(box.count(), 0);
        QCOMPARE(box.placeholderText(), said);
        QCOMPARE(box.toolTip(), said);
        // An editable combo box shows its text through a line edit with a placeholder of its own,
        // so that one is checked separately.
        if (editable)
            QCOMPARE(box.lineEdit()->placeholderText(), said);

        // The seed holds at least one location for each rule, so the same call now fills the box
        // and has to take the explanation away again.
        seedLocations(db);
        modInventory::LoadLocation(&box, dispensing, true, warehouse, orderable, user);
        QVERIFY(box.count() > 0);
        QCOMPARE(box.placeholderText(), QString());
        QCOMPARE(box.toolTip(), QString());
        if (editable)
            QCOMPARE(box.lineEdit()->placeholderText(), QString());
    }

    void validateLocation_data() { testdb::addEngineRows(); }
    void validateLocation()
    {
        TESTDB_OPEN(db);
        seedLocations(db);
        QVERIFY(openSignedIn(db));
        testdb::MessageLog log;
        // Both outputs start with values the first call must overwrite; an untouched id or flag
        // would fail the checks after it.
        QString id = QStringLiteral("x");
        bool stock = true;

        // Without the access check an unknown name is refused silently, and the caller gets an
        // empty id.
        QVERIFY(!modInventory::ValidateLocation(QStringLiteral("NOWHERE"), id, stock, false));
        QCOMPARE(id, QString());
        QVERIFY(!stock);
        QVERIFY(log.shown.isEmpty());

        // The name as typed, in capitals, is the stored "Main Pharmacy".
        QVERIFY(modInventory::ValidateLocation(QStringLiteral("MAIN PHARMACY"), id, stock, false));
        QCOMPARE(id, QStringLiteral("20"));
        // 20 is no warehouse, but its dispensing flag is 0, and one of the two is enough to keep
        // stock.
        QVERIFY(stock);
        // Neither letter case nor trailing blanks may matter to the match.
        QVERIFY(modInventory::ValidateLocation(QStringLiteral("main pharmacy  "), id, stock, false));
        QCOMPARE(id, QStringLiteral("20"));

        QVERIFY(modInventory::ValidateLocation(QStringLiteral("ICU"), id, stock, false));
        QVERIFY(!stock);  // Null flags are not 0
        // Both flags of 21 are 1, meaning no, so the location is found but keeps no stock.
        QVERIFY(modInventory::ValidateLocation(QStringLiteral("OPERATING ROOM"), id, stock, false));
        QVERIFY(!stock);
        QVERIFY(modInventory::ValidateLocation(QStringLiteral("PHARMACY WAREHOUSE"), id, stock, false));
        QVERIFY(stock);
        QVERIFY(modInventory::ValidateLocation(QStringLiteral("OLD STORE"), id, stock, false));  // inactive, still a location
        QCOMPARE(id, QStringLiteral("22"));
        // The apostrophe would end a text literal early if the name were written into the
        // statement as it stands.
        QVERIFY(modInventory::ValidateLocation(QStringLiteral("ST. LUKE'S WARD"), id, stock, false));
        QCOMPARE(id, QStringLiteral("25"));
        QVERIFY(log.shown.isEmpty());

        // With the access check: the user's own locations (U1 has 21 and 22),
        // or any location where the screen asks for the wider check.
        using modInventory::LocationScope;
        // The checks that follow pass true as the last flag and need this access; clearing it
        // further down makes the same kind of call fail.
        modInventory::InventoryTypeAccess = QStringLiteral("A");
        QVERIFY(modInventory::ValidateLocation(QStringLiteral("operating room"), id, stock, true));
        QCOMPARE(id, QStringLiteral("21"));
        QVERIFY(modInventory::ValidateLocation(QStringLiteral("OLD STORE"), id, stock, true));
        QCOMPARE(id, QStringLiteral("22"));
        QVERIFY(log.shown.isEmpty());
        // ICU exists but is not assigned to U1, so the name is right and only the access is
        // refused. The id is emptied, so a caller cannot go on with it.
        QVERIFY(!modInventory::ValidateLocation(QStringLiteral("ICU"), id, stock, true));
        QCOMPARE(id, QString());
        QCOMPARE(log.texts(), QStringList{QStringLiteral("Unauthorized Access...")});
        QCOMPARE(log.shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // Emptied so that the next check of the log speaks only for the call with the wider scope.
        log.shown.clear();
        QVERIFY(modInventory::ValidateLocation(QStringLiteral("ICU"), id, stock, true, LocationScope::AnyLocation));
        QCOMPARE(id, QStringLiteral("23"));
        QVERIFY(log.shown.isEmpty());

        // Without inventory access nothing passes, not even the user's own.
        modInventory::InventoryTypeAccess.clear();
        // 21 belongs to U1 and passed above, so the refusal here can come only from the missing
        // access. Each scope adds one message, hence two in the log.
        for (const LocationScope scope : {LocationScope::UserLocations, LocationScope::AnyLocation}) {
            QVERIFY(!modInventory::ValidateLocation(QStringLiteral("OPERATING ROOM"), id, stock, true, scope));
            QCOMPARE(id, QString());
        }
        QCOMPARE(log.texts(), QStringList(2, QStringLiteral("Unauthorized Access...")));
    }

    void xantebPriceLocation_data() { testdb::addEngineRows(); }
    void xantebPriceLocation()
    {
        TESTDB_OPEN(db);
        seedLocations(db);
        // Only 21 gets the flag. 19 stands for a location without it and 99 for one that does not
        // exist; both must answer false.
        db.exec(QStringLiteral("UPDATE tbInvLocation SET isXantebPrice = 1 WHERE LocationID = '21'"));
        QVERIFY(openSignedIn(db));
        QVERIFY(modInventory::IsXantebPriceLocation(QStringLiteral("21")));
        QVERIFY(!modInventory::IsXantebPriceLocation(QStringLiteral("19")));
        QVERIFY(!modInventory::IsXantebPriceLocation(QStringLiteral("99")));
    }

    void keyedLists_data() { testdb::addEngineRows(); }
    void keyedLists()
    {
        TESTDB_OPEN(db);
        // The inactive term 3 must be left out, while 4 has no name and must still be listed under
        // its key.
        db.exec(QStringLiteral("INSERT INTO tbInvTerms (TermsID, Terms, Status) VALUES (1, 'COD', 'A'), "
                               "(2, '30 DAYS', 'A'), (3, 'OLD TERMS', 'I'), (4, NULL, 'A')"));
        db.exec(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName, Status, Starter) "
                               "VALUES ('1', 'ANTIBIOTICS', 'A', 0), ('2', 'ANALGESICS', 'A', 1), ('3', 'OLD', 'I', 0)"));
        // Types 1 to 5 come with every database.
        db.exec(QStringLiteral("INSERT INTO tbInvPurchaseType (PU_ID, PU_Name, isTransaction) VALUES (9, 'HIDDEN', 0)"));
        // Card type 2 and kit 2 have a Null status and count as active; number 3 of each is
        // inactive and must not be listed.
        db.exec(QStringLiteral("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName, Status) VALUES "
                               "(1, 'SENIOR', 'A'), (2, 'PWD', NULL), (3, 'OLD CARD', 'I')"));
        db.exec(QStringLiteral("INSERT INTO tbInvKit (KitID, Kit, Active) VALUES "
                               "('1', 'OR KIT', 'A'), ('2', 'DELIVERY KIT', NULL), ('3', 'OLD KIT', 'I')"));
        QVERIFY(openSignedIn(db));

        QComboBox terms;
        // LoadTermsCombo leaves the Tag alone, unlike the card, kit and purchase type loaders,
        // which put the selected key there.
        setTag(&terms, QStringLiteral("kept"));
        modInventory::LoadTermsCombo(&terms);
        QStringList termEntries = entries(terms);
        QVERIFY(termEntries.removeOne(keyed("", "4")));  // a Null name: where blanks sort is the engine's
        QCOMPARE(termEntries, (QStringList{keyed("30 DAYS", "2"), keyed("COD", "1")}));
        QCOMPARE(tag(&terms), QStringLiteral("kept"));
        terms.setCurrentIndex(1);
        QCOMPARE(HiddenKey(&terms).key(), QStringLiteral("2"));

        QComboBox classes;
        // The first entry is selected, yet the Tag stays empty, so the key has to be read from the
        // entry.
        modInventory::LoadItemClass(&classes);
        QCOMPARE(entries(classes), (QStringList{keyed("ANALGESICS", "2"), keyed("ANTIBIOTICS", "1")}));
        QCOMPARE(classes.currentText(), keyed("ANALGESICS", "2"));
        QCOMPARE(tag(&classes), QString());

        QComboBox types, cards, kits;
        // These come in the order of their keys, not of their names: REGULAR PURCHASE (1) stands
        // before EMERGENCY PURCHASE (2). Type 9 is left out because its isTransaction is 0.
        modInventory::LoadPurchaseTypeCombo(&types);
        QCOMPARE(entries(types), (QStringList{keyed("REGULAR PURCHASE", "1"), keyed("EMERGENCY PURCHASE", "2"),
                                              keyed("FREE GOODS", "3"), keyed("DONATIONS", "4"), keyed("CONSIGNMENT", "5")}));
        QCOMPARE(types.currentIndex(), 0);
        QCOMPARE(tag(&types), QStringLiteral("1"));
        // Sorted by name, so PWD with key 2 comes before SENIOR with key 1. The Tag takes the key
        // of the first entry, not the lowest key.
        modInventory::LoadCardTypeCombo(&cards);
        QCOMPARE(entries(cards), (QStringList{keyed("PWD", "2"), keyed("SENIOR", "1")}));
        QCOMPARE(tag(&cards), QStringLiteral("2"));
        modInventory::LoadKitCombo(&kits);
        QCOMPARE(entries(kits), (QStringList{keyed("DELIVERY KIT", "2"), keyed("OR KIT", "1")}));
        QCOMPARE(kits.currentText(), keyed("DELIVERY KIT", "2"));
        QCOMPARE(tag(&kits), QStringLiteral("2"));

        // An empty list empties the box and its Tag.
        db.exec(QStringLiteral("UPDATE tbInvKit SET Active = 'I'"));
        modInventory::LoadKitCombo(&kits);
        QCOMPARE(kits.count(), 0);
        QCOMPARE(tag(&kits), QString());
    }

    void keyedListFailures_data() { testdb::addEngineRows(); }
    void keyedListFailures()
    {
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        // The tables go only after the sign-in, so the failures belong to the loaders under test.
        db.exec(QStringLiteral("DROP TABLE tbInvTerms"));
        db.exec(QStringLiteral("DROP TABLE tbInvClassification"));
        db.exec(QStringLiteral("DROP TABLE tbInvKit"));
        testdb::MessageLog log;
        QComboBox box;
        // These two loaders catch their own failure and show it, the first with a fixed text and
        // the second with the name of the routine before the error.
        modInventory::LoadTermsCombo(&box);
        modInventory::LoadItemClass(&box);
        QCOMPARE(log.shown.size(), 2);
        QCOMPARE(log.shown.at(0).text, QStringLiteral("Error loading Terms Table..."));
        QCOMPARE(log.shown.at(0).icon, QMessageBox::Critical);
        QVERIFY(log.shown.at(1).text.startsWith(QStringLiteral("Called from: Sub LoadItemClass -")));
        // The procedure-backed loaders leave their failure to the screen.
        QVERIFY_THROWS_EXCEPTION(AppError, modInventory::LoadKitCombo(&box));
    }

    void currencyList_data() { testdb::addEngineRows(); }
    void currencyList()
    {
        TESTDB_OPEN(db);
        // Inserted out of key order to show that the list is sorted by key. 56.125 lies exactly
        // between two cents and must round up to 56.13; the Null name and value must give an empty
        // name and 0.00.
        db.exec(QStringLiteral("INSERT INTO tbInvCurrency (CurrencyID, Currency, ValueInPeso) VALUES "
                               "(3, 'EURO', 61.2), (1, 'US DOLLAR', 56.125), (2, NULL, NULL)"));
        QVERIFY(openSignedIn(db));
        QComboBox box;
        // The currency loader adds to what the box holds instead of replacing it, so this entry
        // stays first and stays selected.
        box.addItem(QStringLiteral("ALREADY THERE"));
        modInventory::LoadCurrencyCombo(&box);
        // Currency entries put 200 blanks before the key, where the other keyed lists here use
        // 100.
        const QString blanks(200, QLatin1Char(' '));
        QCOMPARE(entries(box), (QStringList{
                                    QStringLiteral("ALREADY THERE"),
                                    QStringLiteral("Philippine Peso ") + blanks + QStringLiteral("0"),
                                    QStringLiteral("US DOLLAR (P 56.13) ") + blanks + QStringLiteral("1"),
                                    QStringLiteral(" (P 0.00) ") + blanks + QStringLiteral("2"),
                                    QStringLiteral("EURO (P 61.20) ") + blanks + QStringLiteral("3")}));
        QCOMPARE(box.currentIndex(), 0);
        // Entry 0 is the one added by hand and 1 the peso, so EURO, the third foreign currency by
        // key, is entry 4.
        box.setCurrentIndex(4);
        QCOMPARE(HiddenKey(&box).key(), QStringLiteral("3"));

        // Without foreign currencies the local one still stands alone.
        db.exec(QStringLiteral("DELETE FROM tbInvCurrency"));
        QComboBox fresh;
        modInventory::LoadCurrencyCombo(&fresh);
        QCOMPARE(entries(fresh), QStringList{QStringLiteral("Philippine Peso ") + blanks + QStringLiteral("0")});
        QCOMPARE(fresh.currentIndex(), 0);

        db.exec(QStringLiteral("DROP TABLE tbInvCurrency"));
        testdb::MessageLog log;
        modInventory::LoadCurrencyCombo(&fresh);
        QCOMPARE(log.texts(), QStringList{QStringLiteral("Error loading Currency Table...")});
        // The failing load must add nothing, not even a second peso entry.
        QCOMPARE(fresh.count(), 1);
    }

    void gridSelectionColors()
    {
        ListGrid grid;
        // An empty grid has no current data row to colour, and the call must cope with that.
        modInventory::SetGridSelectionColors(&grid, true);  // no rows: left alone
        grid.bind(gridRows({{QStringLiteral("00001"), QStringLiteral("A"), QStringLiteral("L1")},
                            {QStringLiteral("00002"), QStringLiteral("B"), QStringLiteral("L1")}}));
        // Row 0 is the heading, so row 2 is the second line bound above.
        grid.setCurrentCell(2, 1);
        modInventory::SetGridSelectionColors(&grid, true);
        QCOMPARE(grid.cellBackColor(2, 1), grid.palette().color(QPalette::ToolTipBase));
        QCOMPARE(grid.cellForeColor(2, 1), grid.palette().color(QPalette::Text));
        modInventory::SetGridSelectionColors(&grid, false);
        // Switching the colours off paints the row in the normal base colour; it does not clear
        // the cell's own colour. Row 1 was never current, so its cell still has no valid colour.
        QCOMPARE(grid.cellBackColor(2, 1), grid.palette().color(QPalette::Base));
        QVERIFY(!grid.cellBackColor(1, 1).isValid());
    }

    void duplicateGridEntry_data()
    {
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<bool>("duplicate");
        // The current row is the one being edited and never counts as its own duplicate: from row
        // 1 the match is row 2, whose code is the same once trimmed. An empty or Null value leaves
        // the lot out of the comparison.
        QTest::newRow("same item, any lot") << 1 << "00001" << QVariant(QString()) << 1 << true;
        QTest::newRow("blanks around the code") << 2 << " 00001" << QVariant() << 1 << true;
        // Row 2 itself holds L2 but is current, and row 1 has the same item with L1, so nothing
        // matches.
        QTest::newRow("same item, other lot") << 2 << "00001" << QVariant(QStringLiteral("L2")) << 1 << false;
        // The value is trimmed before it is compared, so this matches L1 in row 1.
        QTest::newRow("same item, same lot") << 2 << "00001" << QVariant(QStringLiteral(" L1 ")) << 1 << true;
        QTest::newRow("only the current row") << 3 << "00002" << QVariant() << 1 << false;
        QTest::newRow("letter case counts") << 3 << "ABC" << QVariant() << 1 << false;
        QTest::newRow("lower case matches") << 3 << "abc" << QVariant() << 1 << true;
        // Rows 1 and 2 hold the item but lie before row 3, where the search starts.
        QTest::newRow("rows before the start") << 2 << "00001" << QVariant() << 3 << false;
        // The number is compared as text with the "5" in the lot column of row 5.
        QTest::newRow("a number as the value") << 1 << "00003" << QVariant(5) << 1 << true;
    }
    void duplicateGridEntry()
    {
        QFETCH(int, currentRow);
        QFETCH(QString, code);
        QFETCH(QVariant, value);
        QFETCH(int, startRow);
        QFETCH(bool, duplicate);
        ListGrid grid;
        // The lines become rows 1 to 5, the numbers the data rows above refer to.
        grid.bind(gridRows({{QStringLiteral("00001"), QStringLiteral("A"), QStringLiteral("L1")},
                            {QStringLiteral(" 00001 "), QStringLiteral("A"), QStringLiteral("L2")},
                            {QStringLiteral("00002"), QStringLiteral("B"), QStringLiteral("L1")},
                            {QStringLiteral("abc"), QStringLiteral("C"), QString()},
                            {QStringLiteral("00003"), QStringLiteral("D"), QStringLiteral("5")}}));
        grid.setCurrentCell(currentRow, 0);
        // Column 0 holds the code and column 2 the lot that the value is compared with.
        QCOMPARE(modInventory::IsDuplicateGridEntry(&grid, code, startRow, 0, value, 2), duplicate);
    }

    void numericKeyFilter()
    {
        // Digits, the decimal point and backspace (8) come back unchanged.
        for (int key : std::initializer_list<int>{'0', '5', '9', '.', 8})
            QCOMPARE(modInventory::NumericKeyFilter(key), key);
        // A refused key becomes 0. The minus sign is among them, so a negative number cannot be
        // typed, and so is the carriage return (13).
        for (int key : std::initializer_list<int>{'a', 'Z', '-', '\'', '!', '"', '%', '&', '(', ')', ' ', 13})
            QCOMPARE(modInventory::NumericKeyFilter(key), 0);
    }
};

INV_TEST_MAIN(TestCombos)
#include "tst_combos.moc"
