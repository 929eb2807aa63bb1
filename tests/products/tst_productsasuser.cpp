// The product screens as a person meets them, on both engines, each opened
// from its menu item (or the button that opens it) twice in one run, the
// first time left in the middle of its work: the product master with its
// price-increase question, the per-location product table (a receipt posted
// while a row is edited, a retired cabinet at SUVA, a location without
// rows, an emptied floor or ceiling), the supplier-only change from the
// purchase-order entry, and the batch selling-price update.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/commandrights.h"
#include "common/asuser.h"
#include "common/editordriver.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"
#include "products/frmPriceIncrease.h"
#include "products/frmUpdateSellingPrice.h"

#include <QComboBox>
#include <QMdiArea>
#include <QTabBar>

using namespace inv;

namespace {

void seed(Db &db)
{
    db.exec(QStringLiteral("DELETE FROM tbHospitalInfo"));
    db.exec(QStringLiteral("INSERT INTO tbHospitalInfo (Company, VAT, isListCost) VALUES ('GENERAL HOSPITAL', 12, 0)"));
    db.exec(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status) VALUES "
                           "('0001', 'ZENITH PHARMA', 'A'), ('0002', 'MAKER & SONS', 'A')"));
    db.exec(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (1, 'TABLET', 'A')"));
    db.exec(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName, Status) VALUES "
                           "('C1', 'ANTIBIOTICS', 'A'), ('C2', 'ANALGESICS', 'A')"));
    db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status, IsWareHouse, isDispensingArea, isXantebPrice) "
                           "VALUES ('19', 'WAREHOUSE', 'A', 1, 0, 0), ('20', 'PHARMACY', 'A', 1, 0, 0), "
                           "('30', 'WARD', 'A', 1, 0, 0)"));
    db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES ('U1', '19'), ('U1', '20'), ('U1', '30')"));
    db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, isInventoryStaff) VALUES "
                           "('U1', 'CRUZ', 'ANA', 1)"));
    db.exec(QStringLiteral(
        "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, SupplierID, UnitOfMeasureID, ItemClassificationID, Packing, "
        "ListCost, AverageCost, MarkupIn, MarkupOut, ItemStatus) VALUES "
        "('00001', 'AMOXICILLIN', '500MG CAP', '0001', 1, 'C1', 100, 80, 0, 20, 30, 0), "
        "('00002', 'PARACETAMOL', '500MG TAB', '0001', 1, 'C2', 10, 8, 0.8, 25, 50, 0), "
        "('00003', 'ZINC SULFATE', '20MG TAB', '0002', 1, 'C1', 30, 1250, 1250, 15, 25, 0)"));
    // 00001 keeps an ADS stock and a retired cabinet at the pharmacy; both
    // rows there wait for a new price.
    db.exec(QStringLiteral(
        "INSERT INTO tbInvent (LocationID, ItemID, Markup_In, Markup_Out, SellingPriceIn, SellingPriceOut, ItemStatus, "
        "MinStockLevel, OnHand, WithVAT, isFloor, Floor, isCeiling, Ceiling, isADSStock, ADSStock, CabinetID, "
        "PriceStatusIn, PriceStatusOut) VALUES "
        "('20', '00001', 20, 30, 96, 104, 0, 10, 50, 0, 1, 5, 1, 50, 1, 3, '3', 'N', 'N'), "
        "('20', '00002', 25, 50, 9.5, 9.9, 0, 10, 2, 0, 0, 0, 0, 0, 0, 0, '1', 'N', 'N'), "
        "('19', '00001', 20, 30, 96, 104, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '')"));
    db.exec(QStringLiteral("INSERT INTO tbInvCabinet (CabinetID, CabinetName, Status) VALUES "
                           "(1, 'SHELF A', 'A'), (2, 'DRAWER B', 'A'), (3, 'OLD SHELF', 'I')"));
}

// A pharmacist signed in at `location` of `site` with the rights these screens ask for.
bool signIn(Db &db, const QString &site = {}, const QString &location = QStringLiteral("20"))
{
    seed(db);
    if (!signedin::signInTestUser(db))
        return false;
    modInventory::ClientName = site;
    modInventory::DefaultLocation = location;
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    modInventory::HospitalVAT = 12;
    modInventory::isListCost = false;
    modInventory::InPatientRounding = modInventory::OutPatientRounding = 0;
    modInventory::ServerDate = QDateTime(QDate::currentDate(), QTime(10, 30));
    UserRights &r = modInventory::Rights;
    r.isMaster = r.isMasterIPM = r.isMasterOPM = r.isMasterLC = r.isMasterAC = r.isMasterPacking = true;
    r.isLocation = r.isUpdateLocationTable = r.isLocationIPM = r.isLocationOPM = r.isLocationIPP = r.isLocationOPP = true;
    r.isUpdateIPP = r.isUpdateOPP = true;
    return true;
}

QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

// A code-table screen as the main window opened it.
struct Screen : EditorDriver {
    explicit Screen(const char *name) : EditorDriver{name} {}

    void type(const char *name, const QString &text) const { asuser::typeAndLeave(box(QLatin1String(name)), text); }
    // The screen `item` of the main window's menu opens.
    bool openFrom(frmInvMain &main, const char *item)
    {
        return asuser::runFromMenu(main, item) && find();
    }
    // Chooses the row of `code` and presses Enter in the list, as Edit.
    void editRow(const QString &code) const
    {
        selectCode(code);
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Return);
    }
    QString text(const char *name) const { return box(QLatin1String(name))->text(); }
    int tab() const { return tabs()->currentIndex(); }
};

Row inventRow(Db &db, const QString &location, const QString &item)
{
    return db.queryRow(QStringLiteral("SELECT * FROM tbInvent WHERE LocationID = ? AND ItemID = ?"), {location, item});
}

// A receipt posted by another workstation: `pieces` on hand, `ads` more ADS stock.
void receiptElsewhere(Db &db, const QString &item, double pieces, double ads)
{
    runInTransaction(db, [&] {
        for (const auto &[quantity, adsStock] : {std::pair{pieces, false}, std::pair{ads, true}}) {
            StockMovement m;
            m.locationId = QStringLiteral("20");
            m.itemId = item;
            m.code = movement::Receipt;
            m.quantity = quantity;
            m.refNum = QStringLiteral("SI-1");
            m.userId = QStringLiteral("W2");
            m.adsStock = adsStock;
            postMovement(db, m);
        }
    });
}

}  // namespace

class TestProductsAsUser : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        modInventory::ClientName.clear();
        signedin::signOut();
    }

    // "Product Table (Master File)": left on the edit tab the first time;
    // then a product's list cost changed, the price question left with
    // Escape (nothing saved) and answered "Don't Update Locations" the
    // second time; then a new product.
    void productMaster_data() { testdb::addEngineRows(); }
    void productMaster()
    {
        TESTDB_OPEN(db);
        QVERIFY(signIn(db));
        testdb::MessageLog log;
        frmInvMain main;
        Screen s{"frmBuildProduct"};
        QVERIFY(s.openFrom(main, "mnuProduct"));
        QCOMPARE(s.column(0), (QStringList{"00001", "00002", "00003"}));
        s.searchFor(QStringLiteral("para"));
        QCOMPARE(s.column(0), QStringList{"00002"});
        QTest::keyClick(s.grid(), Qt::Key_Return);
        QCOMPARE(s.tab(), 1);
        QCOMPARE(s.text("txtProductName"), QStringLiteral("PARACETAMOL"));
        s.type("txtListCost", QStringLiteral("9"));
        s.button(QStringLiteral("cmdOptions_4"))->click();  // "&Close" in the middle of it
        QVERIFY(!s.form->isVisible());
        QCOMPARE(db.scalar(QStringLiteral("SELECT ListCost FROM tbInvMaster WHERE ItemID = '00002'")).toDouble(), 8.0);

        QVERIFY(s.openFrom(main, "mnuProduct"));
        QCOMPARE(s.tab(), 0);
        QCOMPARE(s.text("txtSearch"), QString());
        QCOMPARE(s.column(0), (QStringList{"00001", "00002", "00003"}));
        s.editRow(QStringLiteral("00001"));
        QCOMPARE(s.tab(), 1);
        QCOMPARE(s.text("txtCode"), QStringLiteral("00001"));
        QCOMPARE(s.text("txtListCost"), QStringLiteral("80"));
        s.type("txtListCost", QStringLiteral("100"));
        QCOMPARE(s.text("txtListCost"), QStringLiteral("100.00000"));

        auto *question = static_cast<frmPriceIncrease *>(inv::form(QStringLiteral("frmPriceIncrease")));
        QStringList boxes;
        auto read = [&] {
            boxes.clear();
            for (int i : {0, 3, 6, 7, 8, 9})
                boxes << question->txtPrice[i]->text();
        };
        {
            const auto escaped = testmodal::whenShown(question, [&] {
                read();
                QTest::keyClick(question, Qt::Key_Escape);
            });
            s.clickSave();
        }
        // Out-patient: 100 plus 30 %; not below the old in-patient price, so
        // in-patient: 100 plus 20 %.
        QCOMPARE(boxes, (QStringList{"80", "100", "96", "104", "120", "130"}));
        QCOMPARE(s.tab(), 1);  // nothing saved, the entries kept
        QCOMPARE(db.scalar(QStringLiteral("SELECT ListCost FROM tbInvMaster WHERE ItemID = '00001'")).toDouble(), 80.0);
        {
            const auto answered = testmodal::whenShown(question, [&] {
                read();
                question->cmdSave->click();  // "Don't Update Locations"
            });
            s.clickSave();
        }
        QCOMPARE(boxes.mid(0, 2), (QStringList{"80", "100"}));
        QVERIFY(asuser::activate(main));  // back from the dialog
        QCOMPARE(s.tab(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT ListCost FROM tbInvMaster WHERE ItemID = '00001'")).toDouble(), 100.0);
        QCOMPARE(inventRow(db, QStringLiteral("19"), QStringLiteral("00001")).number(QStringLiteral("SellingPriceIn")), 96.0);

        // A new product, typed in.
        s.clickNew();
        QCOMPARE(s.tab(), 1);
        QCOMPARE(s.text("txtCode"), QStringLiteral("New"));
        QCOMPARE(s.text("txtListCost"), QStringLiteral("0"));
        s.type("txtProductName", QStringLiteral("cetirizine"));
        s.type("txtProductDesc", QStringLiteral("10mg tab"));
        s.clickSave();
        QCOMPARE(s.tab(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT ItemName || ' ' || ItemDesc FROM tbInvMaster WHERE ItemID = '4'")).toString(),
                 QStringLiteral("CETIRIZINE 10MG TAB"));
        QVERIFY2(log.shown.isEmpty(), qPrintable(log.texts().join('/')));
    }

    // "Update Product Table ( Location )": left on the edit tab the first
    // time; the second time a row is saved while another workstation posts
    // a receipt of it: its balances stay as that receipt left them.
    void perLocationTable_data() { testdb::addEngineRows(); }
    void perLocationTable()
    {
        TESTDB_OPEN(db);
        QVERIFY(signIn(db));
        testdb::MessageLog log;
        frmInvMain main;
        Screen s{"frmBuildProductDept"};
        QVERIFY(s.openFrom(main, "mnuDeptProductTable"));
        QCOMPARE(s.child<QComboBox>(QStringLiteral("cboLocation"))->currentText(), QStringLiteral("PHARMACY"));
        QCOMPARE(s.column(0), (QStringList{"00001", "00002"}));
        s.editRow(QStringLiteral("00002"));
        QCOMPARE(s.tab(), 1);
        s.type("txtMarkupIn", QStringLiteral("40"));
        QCOMPARE(s.text("txtSellingPriceIn"), QStringLiteral("1.12000"));  // average cost 0.8 plus 40 %
        s.button(QStringLiteral("cmdOptions_4"))->click();
        QVERIFY(!s.form->isVisible());
        QCOMPARE(inventRow(db, QStringLiteral("20"), QStringLiteral("00002")).number(QStringLiteral("Markup_In")), 25.0);

        QVERIFY(s.openFrom(main, "mnuDeptProductTable"));
        QCOMPARE(s.tab(), 0);
        QCOMPARE(s.column(0), (QStringList{"00001", "00002"}));
        s.editRow(QStringLiteral("00001"));
        QCOMPARE(s.text("txtCode"), QStringLiteral("00001"));
        QCOMPARE(s.text("txtMarkupIn"), QStringLiteral("20"));
        QCOMPARE(s.text("txtOnHand"), QStringLiteral("50"));
        QCOMPARE(focused(), QStringLiteral("txtMarkupIn"));
        s.type("txtMarkupIn", QStringLiteral("50"));
        QCOMPARE(s.text("txtSellingPriceIn"), QStringLiteral("120.00000"));  // list cost 80 plus 50 %
        receiptElsewhere(db, QStringLiteral("00001"), 7, 5);
        s.clickSave();
        QCOMPARE(s.tab(), 0);
        const Row r = inventRow(db, QStringLiteral("20"), QStringLiteral("00001"));
        QCOMPARE(r.number(QStringLiteral("Markup_In")), 50.0);
        QCOMPARE(r.number(QStringLiteral("SellingPriceIn")), 120.0);
        QCOMPARE(r.number(QStringLiteral("OnHand")), 57.0);
        QCOMPARE(r.number(QStringLiteral("ADSStock")), 8.0);
        QCOMPARE(r.integer(QStringLiteral("isADSStock")), 1);
        QVERIFY2(log.shown.isEmpty(), qPrintable(log.texts().join('/')));
    }

    // At SUVA a row whose cabinet was retired shows it greyed and keeps it
    // through a save; a listed cabinet shows and can be changed.
    void retiredCabinetKept_data() { testdb::addEngineRows(); }
    void retiredCabinetKept()
    {
        TESTDB_OPEN(db);
        QVERIFY(signIn(db, QStringLiteral("SUVA")));
        testdb::MessageLog log;
        frmInvMain main;
        Screen s{"frmBuildProductDept"};
        QVERIFY(s.openFrom(main, "mnuDeptProductTable"));
        auto *cabinet = s.child<QComboBox>(QStringLiteral("cboCabinet"));
        s.editRow(QStringLiteral("00001"));
        QCOMPARE(cabinet->currentIndex(), -1);
        QCOMPARE(cabinet->placeholderText().trimmed(), QStringLiteral("OLD SHELF") + QString(50, ' ') + QStringLiteral("3"));
        s.clickSave();
        QCOMPARE(inventRow(db, QStringLiteral("20"), QStringLiteral("00001")).text(QStringLiteral("CabinetID")), QStringLiteral("3"));

        s.editRow(QStringLiteral("00002"));
        QCOMPARE(cabinet->currentText().left(7), QStringLiteral("SHELF A"));
        QCOMPARE(cabinet->placeholderText(), QString());
        cabinet->setFocus();
        QTest::keyClick(cabinet, Qt::Key_Up);  // "DRAWER B", listed before it
        QCOMPARE(cabinet->currentText().left(8), QStringLiteral("DRAWER B"));
        s.clickSave();
        QCOMPARE(inventRow(db, QStringLiteral("20"), QStringLiteral("00002")).text(QStringLiteral("CabinetID")), QStringLiteral("2"));

        // A new row starts without a cabinet, whatever the last one showed.
        s.editRow(QStringLiteral("00001"));
        s.clickCancel();
        s.clickNew();
        QCOMPARE(cabinet->currentIndex(), -1);
        QCOMPARE(cabinet->placeholderText(), QString());
        QVERIFY2(log.shown.isEmpty(), qPrintable(log.texts().join('/')));
    }

    // A location without rows yet: Edit, Refresh and the edit tab stay
    // usable, and Edit starts a new row that the save inserts.
    void locationWithoutRows_data() { testdb::addEngineRows(); }
    void locationWithoutRows()
    {
        TESTDB_OPEN(db);
        QVERIFY(signIn(db, {}, QStringLiteral("30")));
        testdb::MessageLog log;
        frmInvMain main;
        Screen s{"frmBuildProductDept"};
        QVERIFY(s.openFrom(main, "mnuDeptProductTable"));
        QCOMPARE(s.child<QComboBox>(QStringLiteral("cboLocation"))->currentText(), QStringLiteral("WARD"));
        QCOMPARE(s.column(0), QStringList{});
        QVERIFY(!s.grid()->isEnabled());
        for (const char *b : {"cmdOptions_1", "cmdOptions_2", "cmdOptions_3"})
            QVERIFY2(s.button(QLatin1String(b))->isEnabled(), b);
        QVERIFY(s.tabs()->isTabEnabled(1));
        s.clickEdit();
        QCOMPARE(s.tab(), 1);
        QCOMPARE(s.text("txtCode"), QString());
        QVERIFY(!s.box(QStringLiteral("txtCode"))->isReadOnly());
        QCOMPARE(focused(), QStringLiteral("txtCode"));
        s.type("txtCode", QStringLiteral("00003"));
        QCOMPARE(s.text("txtProductName"), QStringLiteral("ZINC SULFATE"));
        s.clickSave();
        QCOMPARE(s.tab(), 0);
        QCOMPARE(s.column(0), QStringList{"00003"});
        QCOMPARE(inventRow(db, QStringLiteral("30"), QStringLiteral("00003")).number(QStringLiteral("Markup_In")), 15.0);
        QVERIFY2(log.shown.isEmpty(), qPrintable(log.texts().join('/')));
    }

    // A floor or ceiling box left empty warns as one holding letters; the
    // focus moves on and the save stores the empty box as 0.
    void emptiedFloorOrCeiling_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("column");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "floor") << "txtFloor" << "Floor entry is not a valid number." << "Floor";
            testdb::newEngineRow(e, "ceiling") << "txtCeiling" << "Ceiling entry is not a valid number." << "Ceiling";
        }
    }
    void emptiedFloorOrCeiling()
    {
        QFETCH(QString, box);
        QFETCH(QString, message);
        QFETCH(QString, column);
        TESTDB_OPEN(db);
        QVERIFY(signIn(db));
        frmInvMain main;
        Screen s{"frmBuildProductDept"};
        QVERIFY(s.openFrom(main, "mnuDeptProductTable"));
        s.editRow(QStringLiteral("00001"));
        if (column == QLatin1String("Ceiling"))
            s.check(QStringLiteral("chkFloor"))->click();  // unticks the ceiling too
        if (column == QLatin1String("Ceiling"))
            s.check(QStringLiteral("chkCeiling"))->click();
        testdb::MessageLog log;
        s.type(qPrintable(box), QString());
        QCOMPARE(log.texts(), QStringList{message});
        QVERIFY(focused() != box);
        s.clickSave();
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(s.tab(), 0);
        QCOMPARE(inventRow(db, QStringLiteral("20"), QStringLiteral("00001")).number(column), 0.0);
    }

    // "&Change Supplier" of a purchase order: the supplier-only screen, left
    // on its edit tab the first time, changes the supplier the second time.
    void supplierOnlyFromTheOrder_data() { testdb::addEngineRows(); }
    void supplierOnlyFromTheOrder()
    {
        TESTDB_OPEN(db);
        QVERIFY(signIn(db));
        commandrights::hold({"isPOTransaction"});
        testdb::MessageLog log;
        frmInvMain main;
        QVERIFY(asuser::runFromMenu(main, "mnuPO"));
        Form *list = inv::form(QStringLiteral("frmPOHeader"));
        QVERIFY(list && list->isVisible());
        Form *entry = inv::form(QStringLiteral("frmPODetails"));
        Screen s{"frmBuildProductSupplierOnly"};
        s.form = qobject_cast<codetables::CodeTableEditor *>(inv::form(QStringLiteral("frmBuildProductSupplierOnly")));
        QVERIFY(s.form);
        auto *change = entry->findChild<QPushButton *>(QStringLiteral("cmdChange"));
        QStringList first, second;
        const auto inEntry = testmodal::whenShown(entry, [&] {
            {
                const auto leftMidWork = testmodal::whenShown(s.form, [&] {
                    first << s.form->windowTitle() << s.column(0).join(' ');
                    s.editRow(QStringLiteral("00002"));
                    first << QString::number(s.tab()) << s.text("txtSupplierCode");
                    s.box(QStringLiteral("txtSupplierCode"))->setText(QStringLiteral("0002"));
                    s.button(QStringLiteral("cmdOptions_4"))->click();
                });
                change->click();
            }
            {
                const auto changed = testmodal::whenShown(s.form, [&] {
                    second << QString::number(s.tab()) << s.text("txtSearch") << s.column(0).join(' ');
                    s.editRow(QStringLiteral("00002"));
                    second << s.text("txtSupplierCode") << QString::number(s.box(QStringLiteral("txtListCost"))->isEnabled());
                    s.type("txtSupplierCode", QStringLiteral("0002"));
                    second << s.text("txtSupplierName");
                    s.clickSave();
                    second << QString::number(s.tab());
                    s.button(QStringLiteral("cmdOptions_4"))->click();
                });
                change->click();
            }
            QTest::keyClick(entry, Qt::Key_Escape);
        });
        list->findChild<QPushButton *>(QStringLiteral("cmdOptions_0"))->click();  // "&New"
        QCOMPARE(first, (QStringList{"Change Supplier for Items", "00001 00002 00003", "1", "0001"}));
        QCOMPARE(second, (QStringList{"0", "", "00001 00002 00003", "0001", "0", "MAKER & SONS", "0"}));
        QCOMPARE(db.scalar(QStringLiteral("SELECT SupplierID FROM tbInvMaster WHERE ItemID = '00002'")).toString(),
                 QStringLiteral("0002"));
        QCOMPARE(log.texts(), QStringList{"Supplier has been successfully updated."});
    }

    // "Update In-patient Selling Price": a mark typed and left with
    // "&Cancel" the first time; the second time the list is fresh, one row
    // is marked and updated.
    void sellingPriceUpdate_data() { testdb::addEngineRows(); }
    void sellingPriceUpdate()
    {
        TESTDB_OPEN(db);
        QVERIFY(signIn(db));
        // Asked to update: yes; asked for the proof list: no.
        testdb::MessageLog log(QMessageBox::Yes);
        frmInvMain main;
        QVERIFY(asuser::runFromMenu(main, "mnuUpdateIPP"));
        auto *s = qobject_cast<frmUpdateSellingPrice *>(inv::form(QStringLiteral("frmUpdateSellingPrice"), QStringLiteral("IN")));
        QVERIFY(s && s->isVisible());
        ListGrid *g = s->grdItems;
        auto marks = [&] {
            QStringList all;
            for (int r = 1; r < g->rows(); ++r)
                all << g->text(r, 1) + ' ' + g->text(r, 0) + ' ' + g->text(r, 8);
            return all;
        };
        const QStringList listed{"00001 Y 96.00", "00002 Y 10.00"};  // list cost 80 plus 20 %, 8 plus 25 %
        QCOMPARE(marks(), listed);
        g->setFocus();
        g->setCurrentCell(1, 0);
        QTest::keyClick(g, Qt::Key_N);
        QCOMPARE(marks().first(), QStringLiteral("00001 N 96.00"));
        s->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        QVERIFY(!s->isVisible());

        main.RunCommand(QStringLiteral("mnuUpdateIPP"));
        QVERIFY(s->isVisible());
        QCOMPARE(marks(), listed);
        g->setFocus();
        g->setCurrentCell(1, 0);
        QTest::keyClick(g, Qt::Key_N);
        inv::setMessageInterceptor([&](const ShownMessage &m) {
            log.shown << m;
            return log.shown.size() == 1 ? QMessageBox::Yes : QMessageBox::No;
        });
        s->findChild<QPushButton *>(QStringLiteral("cmdUpdate"))->click();
        QCOMPARE(log.texts(), (QStringList{"Are  you sure you want to update selling price now?",
                                           "Price update completed. Do you want to print prooflist?"}));
        QVERIFY(!s->isVisible());
        QCOMPARE(inventRow(db, QStringLiteral("20"), QStringLiteral("00002")).number(QStringLiteral("SellingPriceIn")), 10.0);
        QCOMPARE(inventRow(db, QStringLiteral("20"), QStringLiteral("00001")).number(QStringLiteral("SellingPriceIn")), 96.0);
    }
};

INV_TEST_MAIN(TestProductsAsUser)
#include "tst_productsasuser.moc"
