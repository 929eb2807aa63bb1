// The item-list editors (kit members and card-discounted items) as a person
// uses them, both editors on both engines: the header's list, a product
// entered by code or barcode, a product the header holds already, odd
// numbers refused, saves and their failures, the log line on closing.

#include "app/frmInvMain.h"
#include "app/frmItemLookup.h"
#include "app/modInventory.h"
#include "codetables/itemlisteditor.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

using namespace inv;

namespace {

// Each editor with its table and the boxes a test fills.
struct Instance {
    const char *name;
    const char *form;
    const char *combo;
    const char *menuItem, *caption;
    const char *table, *headerColumn;
    QVariant header;              // the header the tests work under
    QStringList boxes;            // number boxes, in the order of `values`
    QStringList columns;          // their columns in the table
    QStringList headings;         // the list's, "<" left- or ">" right-aligned
    QList<int> widths;            // twips
    const char *alreadyHeld;      // the question when the header holds the product
};

const Instance Instances[] = {
    {"kit", "frmBuildKitItems", "cboKit", "mnuKitItems", "Build File (Package Items)", "tbInvKitItem", "KitID", QStringLiteral("K1"),
     {"txtQuantity", "txtListCost"}, {"Quantity", "ListCost"},
     {"<Code", "<Product Name", "<Status", "<Quantity"}, {1000, 3000, 2000, 3000},
     "This item is already available in this package. Do you want to update this item ?"},
    {"card", "frmCardDiscountedItems", "cboCardType", "mnuDiscountedItems", "ADD/EDIT Discounted Items",
     "tbInvCardDiscountedItem", "CardTypeID", 2,
     {"txtMonths", "txtFDiscount", "txtSDiscount", "txtQuantity"}, {"TimePeriod", "FDiscount", "SDiscount", "Quantity"},
     {"<Code", "<Product Name", "<Time Period", "<1st Period Discount", ">2nd Period Discount", "<Status", "<Quantity"},
     {1000, 3000, 2000, 3000, 2000, 2000, 1000},
     "This item is already available in this Card location. Do you want to update this item ?"},
};

const QVariant Null;

void seed(Db &db)
{
    db.exec(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName, Status) VALUES "
                           "('0001', 'ZENITH PHARMA', 'A'), ('0002', 'MAKER & SONS', 'A')"));
    db.exec(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (1, 'TABLET', 'A')"));
    db.exec(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName) VALUES ('C1', 'ANTIBIOTICS')"));
    db.exec(QStringLiteral(
        "INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, SupplierID, ManufacturerID, UnitOfMeasureID, "
        "ItemClassificationID, Packing, ListCost, AverageCost, barcode, ItemStatus) VALUES "
        "('00001', 'AMOXICILLIN', '500MG CAP', '0001', '0002', 1, 'C1', 100, 12.5, 0.13, '4800001', 0), "
        "('00002', 'PARACETAMOL', '500MG TAB', '0001', '0002', 1, 'C1', 10, 8, 0.8, '4800002', 0), "
        "('00003', 'GAUZE PAD', '4X4', '0002', NULL, NULL, NULL, 1, 2.25, 2.25, '', 0)"));
    // Kit K1 holds 00002 (active); K2 is an empty kit; card type 2 holds 00002.
    db.exec(QStringLiteral("INSERT INTO tbInvKit (KitID, Kit, Active) VALUES ('K1', 'DELIVERY PACK', 'A'), "
                           "('K2', 'EMPTY PACK', 'A')"));
    db.exec(QStringLiteral("INSERT INTO tbInvKitItem (KitID, ItemID, Quantity, ListCost, ItemStatus) VALUES "
                           "('K1', '00002', 3, 7.5, 0), ('K1', '00003', 1, 2, 1)"));
    db.exec(QStringLiteral("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName, Status) VALUES "
                           "(1, 'EMPLOYEE', 'A'), (2, 'SENIOR', 'A')"));
    db.exec(QStringLiteral("INSERT INTO tbInvCardDiscountedItem (CardTypeID, ItemID, TimePeriod, FDiscount, SDiscount, "
                           "Quantity, ItemStatus) VALUES (2, '00002', 6, 20, 10, 30, 0), (2, '00003', 1, 5, 5, 1, 1)"));
}

// Counts how often a window is shown.
struct ShowCounter : QObject {
    explicit ShowCounter(QWidget *window) { window->installEventFilter(this); }
    int shown = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        shown += event->type() == QEvent::Show;
        return false;
    }
};

// The grid's headings, alignments and widths are those of the editor's list.
void checkHeadings(const ListGrid *grid, const Instance &is)
{
    QCOMPARE(grid->cols(), is.headings.size());
    for (int col = 0; col < grid->cols(); ++col) {
        const QString heading = is.headings[col];
        QCOMPARE(grid->text(0, col), heading.mid(1));
        if (grid->rows() > 1) {
            const auto align = grid->model()->index(0, col).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
            QCOMPARE(bool(align & Qt::AlignRight), heading.startsWith(QLatin1Char('>')));
        }
        QCOMPARE(grid->columnWidth(col), twips(is.widths[col]));
    }
}

void addInstanceRows()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("instance");
    for (const QString &engine : testdb::engines())
        for (int i = 0; i < int(std::size(Instances)); ++i)
            testdb::newEngineRow(engine, Instances[i].name) << i;
}

// One editor on the test's database, worked as a person does.
struct Editor {
    const Instance &is;
    Db &db;
    codetables::ItemListEditor *form = nullptr;

    template <class T>
    T *child(const QString &name) const
    {
        T *w = form->findChild<T *>(name);
        if (!w)
            qFatal("%s has no control %s", is.form, qPrintable(name));
        return w;
    }
    ListGrid *grid() const { return child<ListGrid>(QStringLiteral("grdListing")); }
    QTabWidget *tabs() const { return child<QTabWidget>(QStringLiteral("tabBuildFile")); }
    QComboBox *combo() const { return child<QComboBox>(QLatin1String(is.combo)); }
    QLineEdit *box(const QString &name) const { return child<QLineEdit>(name); }
    QLineEdit *code() const { return box(QStringLiteral("txtCode")); }
    QPushButton *button(const QString &name) const { return child<QPushButton>(name); }
    QRadioButton *inactiveOption() const { return child<QRadioButton>(QStringLiteral("optStatus_1")); }

    bool open()
    {
        form = qobject_cast<codetables::ItemListEditor *>(inv::form(QLatin1String(is.form)));
        if (!form)
            return false;
        inv::openForm(static_cast<Form *>(form), ShowAs::Separate);
        return QTest::qWaitForWindowExposed(form, testwait::CeilingMs);
    }
    // Opened on the tests' header with a new row on the edit tab.
    bool openNewRow()
    {
        if (!open())
            return false;
        chooseHeader(headerName());
        button(QStringLiteral("cmdOptions_0"))->click();
        return tabs()->currentIndex() == 1;
    }
    void chooseHeader(const QString &name) { combo()->setCurrentIndex(combo()->findText(name, Qt::MatchStartsWith)); }
    QString headerName() const { return is.name == QLatin1String("kit") ? QStringLiteral("DELIVERY") : QStringLiteral("SENIOR"); }
    QStringList codes() const
    {
        QStringList values;
        for (int r = 1; r < grid()->rows(); ++r)
            values << grid()->text(r, 0);
        return values;
    }
    // Types a code into the code box and leaves it with Tab.
    void enter(const QString &text)
    {
        code()->setFocus();
        code()->clear();
        QTest::keyClicks(code(), text);
        QTest::keyClick(code(), Qt::Key_Tab);
    }
    // Clicks the list's row of `item`.
    void clickRow(const QString &item) const
    {
        const int row = int(codes().indexOf(item)) + 1;
        QVERIFY2(row > 0, qPrintable(item));
        grid()->setCurrentCell(row, 0);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(grid()->currentIndex()).center());
    }
    void fill(const QStringList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            box(is.boxes[i])->setText(values[i]);
    }
    Row stored(const QString &item) const
    {
        return db.queryRow(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND ItemID = ?").arg(is.table, is.headerColumn),
                           {is.header, item});
    }
};

}  // namespace

class TestItemListEditors : public QObject {
    Q_OBJECT

    bool openSignedIn(Db &db)
    {
        seed(db);
        return signedin::signInTestUser(db);
    }

private slots:
    void cleanup() { signedin::signOut(); }

    // The chosen header's rows, active or inactive; an empty header leaves
    // only "Add" on the list tab.
    void listOfTheHeader_data() { addInstanceRows(); }
    void listOfTheHeader()
    {
        QFETCH(int, instance);
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        Editor e{Instances[instance], db};
        QVERIFY(e.open());
        e.chooseHeader(e.headerName());
        QCOMPARE(e.codes(), QStringList{"00002"});
        checkHeadings(e.grid(), e.is);
        QCOMPARE(e.grid()->text(1, 1), QStringLiteral("PARACETAMOL 500MG TAB"));
        e.child<QCheckBox>(QStringLiteral("chkActive"))->click();
        QCOMPARE(e.codes(), QStringList{"00003"});
        QCOMPARE(e.grid()->text(1, 2 + (instance == 1 ? 3 : 0)), QStringLiteral("Inactive"));
        e.child<QCheckBox>(QStringLiteral("chkActive"))->click();

        // A header without rows.
        e.chooseHeader(instance == 0 ? QStringLiteral("EMPTY") : QStringLiteral("EMPLOYEE"));
        QCOMPARE(e.codes(), QStringList{});
        checkHeadings(e.grid(), e.is);  // an empty list shows its headings
        QVERIFY(!e.grid()->isEnabled());
        QVERIFY(!e.button(QStringLiteral("cmdOptions_1"))->isEnabled());
        QVERIFY(!e.button(QStringLiteral("cmdOptions_2"))->isEnabled());
        QVERIFY(!e.tabs()->isTabEnabled(1));
        e.button(QStringLiteral("cmdOptions_0"))->click();
        QCOMPARE(e.tabs()->currentIndex(), 1);
        QVERIFY(!e.code()->isReadOnly());
        QCOMPARE(e.box(QStringLiteral("txtPacking"))->text(), QStringLiteral("1"));
        QCOMPARE(e.box(QStringLiteral("txtQuantity"))->text(), QStringLiteral("0"));
    }

    // A barcode typed into the code box becomes its product, filled from the
    // item master without the product search; Save adds the row.
    void newProductByBarcode_data() { addInstanceRows(); }
    void newProductByBarcode()
    {
        QFETCH(int, instance);
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        Editor e{Instances[instance], db};
        QVERIFY(e.openNewRow());
        testdb::MessageLog log;
        ShowCounter lookups(inv::form(QStringLiteral("frmItemLookup")));
        e.enter(QStringLiteral("4800001"));
        QCOMPARE(e.code()->text(), QStringLiteral("00001"));
        QCOMPARE(lookups.shown, 0);
        QCOMPARE(e.box(QStringLiteral("txtProductName"))->text(), QStringLiteral("AMOXICILLIN"));
        QCOMPARE(e.box(QStringLiteral("txtSupplierName"))->text(), QStringLiteral("ZENITH PHARMA"));
        QCOMPARE(e.box(QStringLiteral("txtUOMDesc"))->text(), QStringLiteral("TABLET"));
        QCOMPARE(e.box(QStringLiteral("txtProductClass"))->text(), QStringLiteral("ANTIBIOTICS"));
        QCOMPARE(e.box(QStringLiteral("txtPacking"))->text(), QStringLiteral("100"));
        QCOMPARE(e.box(QStringLiteral("txtListCost"))->text(), QStringLiteral("12.5"));
        QCOMPARE(e.box(QStringLiteral("txtQuantity"))->text(), QStringLiteral("0"));  // keeps what it showed
        e.fill(instance == 0 ? QStringList{"4", "11.75"} : QStringList{"3", "12.5", "7", "60"});
        e.inactiveOption()->setChecked(true);
        e.button(QStringLiteral("cmdSave"))->click();
        QCOMPARE(log.texts(), QStringList{"Item has been successfully added."});
        const Row r = e.stored(QStringLiteral("00001"));
        QCOMPARE(r.integer(QStringLiteral("ItemStatus")), 1);
        const QList<double> expected = instance == 0 ? QList<double>{4, 11.75} : QList<double>{3, 12.5, 7, 60};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(r.number(e.is.columns[i]), expected[i]);
        QCOMPARE(e.tabs()->currentIndex(), 0);
        QCOMPARE(e.codes(), QStringList{"00002"});  // the new row is inactive
    }

    // A product the header holds already: its row is shown and the user is
    // asked; No leaves the code box open, Yes edits the row, and saving it
    // again changes the one row.
    void productHeldAlready_data() { addInstanceRows(); }
    void productHeldAlready()
    {
        QFETCH(int, instance);
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        Editor e{Instances[instance], db};
        QVERIFY(e.openNewRow());
        {
            testdb::MessageLog no(QMessageBox::No);
            e.enter(QStringLiteral("00002"));
            QCOMPARE(no.shown.size(), 1);
            QCOMPARE(no.shown[0].text, QLatin1String(e.is.alreadyHeld));
            QCOMPARE(no.shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(no.shown[0].icon, QMessageBox::Question);
        }
        QVERIFY(e.code()->hasFocus());
        QVERIFY(!e.code()->isReadOnly());
        QCOMPARE(e.box(QStringLiteral("txtQuantity"))->text(), instance == 0 ? QStringLiteral("3") : QStringLiteral("30"));
        {
            testdb::MessageLog yes(QMessageBox::Yes);
            QTest::keyClick(e.code(), Qt::Key_Return);  // Enter enters the code again
            QCOMPARE(yes.shown.size(), 1);
        }
        QVERIFY(e.code()->isReadOnly());
        e.box(QStringLiteral("txtQuantity"))->setText(QStringLiteral("5"));
        testdb::MessageLog saved;
        e.button(QStringLiteral("cmdSave"))->click();
        QCOMPARE(saved.texts(), QStringList{"Item has been successfully added."});
        QCOMPARE(e.stored(QStringLiteral("00002")).number(QStringLiteral("Quantity")), 5.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ItemID = '00002'").arg(QLatin1String(e.is.table))).toInt(), 1);

        // A click on a grid row opens it with the code box locked.
        e.grid()->setCurrentCell(1, 0);
        emit e.grid()->clicked(e.grid()->model()->index(0, 0));
        QCOMPARE(e.tabs()->currentIndex(), 1);
        QVERIFY(e.code()->isReadOnly());
        QCOMPARE(e.code()->text(), QStringLiteral("00002"));
    }

    // After "No" to a product held already, another product typed starts a
    // row of its own: no box keeps the held row's values.
    void anotherProductAfterNo_data() { addInstanceRows(); }
    void anotherProductAfterNo()
    {
        QFETCH(int, instance);
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        Editor e{Instances[instance], db};
        QVERIFY(e.openNewRow());
        {
            testdb::MessageLog no(QMessageBox::No);
            e.enter(QStringLiteral("00002"));
            QCOMPARE(no.shown.size(), 1);
        }
        QVERIFY(e.box(QStringLiteral("txtQuantity"))->text() != QStringLiteral("0"));  // the held row's
        testdb::MessageLog none;
        e.enter(QStringLiteral("00001"));
        QCOMPARE(e.code()->text(), QStringLiteral("00001"));
        QCOMPARE(e.box(QStringLiteral("txtProductName"))->text(), QStringLiteral("AMOXICILLIN"));
        QCOMPARE(e.box(QStringLiteral("txtQuantity"))->text(), QStringLiteral("0"));
        QVERIFY(none.shown.isEmpty());
    }

    // A row opened from the list after another one shows its own values in
    // every box, in full, a Null as empty; saved as it is shown, it keeps
    // what it held. A Null where a number must be is reported and the row
    // is saved once a number is typed.
    void rowSavedAsShown_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("instance");
        QTest::addColumn<QVariantList>("stored");  // the row's values, in the order of the instance's boxes
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("typedQuantity");  // empty: saved as shown
        QTest::addColumn<QStringList>("messages");   // when the row is shown
        QTest::addColumn<QVariantList>("saved");
        const QString nullUse = QStringLiteral("Invalid use of Null");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "kit, long decimals")
                << 0 << QVariantList{2.1234, 0.123456789} << QStringList{"2.1234", "0.123456789"} << QString()
                << QStringList{} << QVariantList{2.1234, 0.123456789};
            testdb::newEngineRow(engine, "kit, cost of 16 digits")
                << 0 << QVariantList{1, 1234.567890123456} << QStringList{"1", "1234.567890123456"} << QString()
                << QStringList{} << QVariantList{1, 1234.567890123456};
            testdb::newEngineRow(engine, "kit, Null list cost")
                << 0 << QVariantList{3, Null} << QStringList{"3", ""} << QString() << QStringList{}
                << QVariantList{3, Null};
            testdb::newEngineRow(engine, "kit, Null quantity")
                << 0 << QVariantList{Null, 2.5} << QStringList{"", "2.5"} << QStringLiteral("4") << QStringList{nullUse}
                << QVariantList{4, 2.5};
            testdb::newEngineRow(engine, "card, long decimals")
                << 1 << QVariantList{6, 12.34567, 0.00001, 1234.5678}
                << QStringList{"6", "12.34567", "0.00001", "1234.5678"} << QString() << QStringList{}
                << QVariantList{6, 12.34567, 0.00001, 1234.5678};
            testdb::newEngineRow(engine, "card, Null quantity")
                << 1 << QVariantList{3, 7.5, 2.5, Null} << QStringList{"3", "7.5", "2.5", ""} << QStringLiteral("4")
                << QStringList{nullUse} << QVariantList{3, 7.5, 2.5, 4};
        }
    }
    void rowSavedAsShown()
    {
        QFETCH(int, instance);
        QFETCH(QVariantList, stored);
        QFETCH(QStringList, shown);
        QFETCH(QString, typedQuantity);
        QFETCH(QStringList, messages);
        QFETCH(QVariantList, saved);
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        Editor e{Instances[instance], db};
        QVariantMap row{{e.is.headerColumn, e.is.header}, {"ItemID", "00001"}, {"ItemStatus", 0}};
        for (int i = 0; i < stored.size(); ++i)
            row.insert(e.is.columns[i], stored[i]);
        testdb::insertRow(db, QLatin1String(e.is.table), row);
        QVERIFY(e.open());
        e.chooseHeader(e.headerName());

        // The row of 00002 first, so that a box left unfilled would show its values.
        e.clickRow(QStringLiteral("00002"));
        QCOMPARE(e.tabs()->currentIndex(), 1);
        e.button(QStringLiteral("cmdCancel"))->click();
        testdb::MessageLog log;
        e.clickRow(QStringLiteral("00001"));
        QCOMPARE(log.texts(), messages);
        QCOMPARE(e.code()->text(), QStringLiteral("00001"));
        QCOMPARE(e.box(QStringLiteral("txtProductName"))->text(), QStringLiteral("AMOXICILLIN"));
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(e.box(e.is.boxes[i])->text(), shown[i]);

        if (!typedQuantity.isEmpty()) {
            log.shown.clear();
            e.button(QStringLiteral("cmdSave"))->click();  // the empty quantity is refused
            QCOMPARE(log.texts(), QStringList{QStringLiteral("Invalid Quantity...")});
            QVERIFY(e.stored(QStringLiteral("00001")).isNull(QStringLiteral("Quantity")));
            e.box(QStringLiteral("txtQuantity"))->setText(typedQuantity);
        }
        log.shown.clear();
        e.button(QStringLiteral("cmdSave"))->click();
        QCOMPARE(log.texts(), QStringList{QStringLiteral("Item has been successfully added.")});
        const Row r = e.stored(QStringLiteral("00001"));
        for (int i = 0; i < saved.size(); ++i) {
            const QString column = e.is.columns[i];
            QCOMPARE(r.isNull(column), saved[i].isNull());
            if (!saved[i].isNull())
                QVERIFY2(r.number(column) == saved[i].toDouble(),
                         qPrintable(QStringLiteral("%1: %2").arg(column, QString::number(r.number(column), 'g', 17))));
        }
    }

    // A code that is no product shows the product search; cancelled, the
    // focus stays in the code box and Save saves nothing.
    void codeThatIsNoProduct_data() { addInstanceRows(); }
    void codeThatIsNoProduct()
    {
        QFETCH(int, instance);
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        Editor e{Instances[instance], db};
        QVERIFY(e.openNewRow());
        auto *lookup = static_cast<QWidget *>(inv::form(QStringLiteral("frmItemLookup")));
        bool searched = false;
        const auto shown1 = testmodal::whenShown(lookup, [&] {
            searched = true;
            lookup->close();
        });
        testdb::MessageLog log;
        // Cancel and the tab strip take the focus without entering the code.
        e.code()->setFocus();
        QTest::keyClicks(e.code(), QStringLiteral("ZZZ9"));
        QTest::mouseClick(e.button(QStringLiteral("cmdCancel")), Qt::LeftButton);
        QVERIFY(!searched);
        QCOMPARE(e.tabs()->currentIndex(), 0);
        e.button(QStringLiteral("cmdOptions_0"))->click();
        e.code()->setFocus();
        QTest::keyClicks(e.code(), QStringLiteral("ZZZ9"));
        QTabBar *strip = e.tabs()->tabBar();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center());
        QVERIFY(!searched);
        QCOMPARE(e.tabs()->currentIndex(), 0);
        e.button(QStringLiteral("cmdOptions_0"))->click();
        e.code()->setFocus();
        QTest::keyClicks(e.code(), QStringLiteral("ZZZ9"));
        e.button(QStringLiteral("cmdSave"))->click();
        QVERIFY(searched);
        QCOMPARE(e.form->focusWidget(), static_cast<QWidget *>(e.code()));
        QCOMPARE(log.texts(), QStringList{});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(e.is.table))).toInt(), 2);
    }

    // Numbers the save refuses with the box's message, saving nothing.
    void oddNumbersAreRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("instance");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "kit quantity of letters") << 0 << "txtQuantity" << "abc" << "Invalid Quantity...";
            testdb::newEngineRow(engine, "kit quantity empty") << 0 << "txtQuantity" << "" << "Invalid Quantity...";
            testdb::newEngineRow(engine, "kit quantity below 0") << 0 << "txtQuantity" << "-1" << "Invalid Quantity...";
            testdb::newEngineRow(engine, "kit list cost 2abc") << 0 << "txtListCost" << "2abc" << "Invalid List Cost...";
            testdb::newEngineRow(engine, "card months in part") << 1 << "txtMonths" << "1.5" << "Invalid Time Period...";
            testdb::newEngineRow(engine, "card discount with %") << 1 << "txtFDiscount" << "12%" << "Invalid Discount...";
            testdb::newEngineRow(engine, "card quantity of letters") << 1 << "txtQuantity" << "x" << "Invalid Quantity...";
        }
    }
    void oddNumbersAreRefused()
    {
        QFETCH(int, instance);
        QFETCH(QString, boxName);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        Editor e{Instances[instance], db};
        QVERIFY(e.openNewRow());
        e.enter(QStringLiteral("00001"));
        e.box(boxName)->setText(text);
        testdb::MessageLog log;
        e.button(QStringLiteral("cmdSave"))->click();
        QCOMPARE(log.texts(), QStringList{message});
        QVERIFY(e.box(boxName)->hasFocus());
        QVERIFY(!e.stored(QStringLiteral("00001")).has(QStringLiteral("ItemID")));
    }

    // An empty code saves nothing and shows nothing; a failing save says so
    // and shows no success; closing writes one log line, opening none.
    void savesAndTheLog_data() { addInstanceRows(); }
    void savesAndTheLog()
    {
        QFETCH(int, instance);
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        auto logLines = [&] { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog")).toInt(); };
        const int before = logLines();
        Editor e{Instances[instance], db};
        QVERIFY(e.open());
        QCOMPARE(logLines(), before);
        e.chooseHeader(e.headerName());
        e.button(QStringLiteral("cmdOptions_0"))->click();
        {
            testdb::MessageLog nothing;
            e.button(QStringLiteral("cmdSave"))->click();
            QCOMPARE(nothing.texts(), QStringList{});
        }
        e.enter(QStringLiteral("00001"));
        db.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(e.is.table)));
        {
            testdb::MessageLog failed;
            e.button(QStringLiteral("cmdSave"))->click();
            QCOMPARE(failed.shown.size(), 1);  // the database's error, not the success
            QVERIFY2(failed.texts()[0].contains(QLatin1String(e.is.table), Qt::CaseInsensitive),
                     qPrintable(failed.texts()[0]));
        }
        QCOMPARE(e.tabs()->currentIndex(), 1);  // the entries stay for another try
        e.button(QStringLiteral("cmdOptions_4"))->click();
        QCOMPARE(logLines(), before + 1);
        const QString text = db.scalar(QStringLiteral("SELECT LogText FROM tbInvUserLog ORDER BY LogDate DESC, LogText LIMIT 1")).toString();
        QVERIFY2(text.startsWith(QLatin1String("Close ")), qPrintable(text));
    }

    // The "Edit/Add" tab clicked with no row chosen starts a new row, after
    // the list is shown and after a save, so a save from there never changes
    // the first listed row; "&Add" after viewing a row starts a new one.
    void editTabWithoutAChoice_data() { addInstanceRows(); }
    void editTabWithoutAChoice()
    {
        QFETCH(int, instance);
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        Editor e{Instances[instance], db};
        QVERIFY(e.open());
        e.chooseHeader(e.headerName());
        QCOMPARE(e.codes(), QStringList{"00002"});
        QTabBar *strip = e.tabs()->tabBar();
        auto clickEditTab = [&] { QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center()); };
        auto isNewRow = [&] {
            return e.tabs()->currentIndex() == 1 && e.code()->text().isEmpty() && !e.code()->isReadOnly()
                   && e.box(QStringLiteral("txtQuantity"))->text() == QLatin1String("0");
        };

        clickEditTab();
        QVERIFY(isNewRow());
        e.button(QStringLiteral("cmdCancel"))->click();

        // A row opened from the list and saved: the tab opens a new row next.
        emit e.grid()->clicked(e.grid()->model()->index(0, 0));
        QCOMPARE(e.code()->text(), QStringLiteral("00002"));
        e.box(QStringLiteral("txtQuantity"))->setText(QStringLiteral("9"));
        {
            testdb::MessageLog saved;
            e.button(QStringLiteral("cmdSave"))->click();
            QCOMPARE(saved.texts(), QStringList{"Item has been successfully added."});
        }
        clickEditTab();
        QVERIFY(isNewRow());
        e.enter(QStringLiteral("00001"));
        {
            testdb::MessageLog saved;
            e.button(QStringLiteral("cmdSave"))->click();
        }
        QCOMPARE(e.stored(QStringLiteral("00002")).number(QStringLiteral("Quantity")), 9.0);
        QVERIFY(e.stored(QStringLiteral("00001")).has(QStringLiteral("ItemID")));

        // A row viewed, then "&Add".
        emit e.grid()->clicked(e.grid()->model()->index(0, 0));
        QVERIFY(e.code()->isReadOnly());
        QVERIFY(!e.code()->text().isEmpty());
        e.button(QStringLiteral("cmdCancel"))->click();
        e.button(QStringLiteral("cmdOptions_0"))->click();
        QVERIFY(isNewRow());
    }

    // Escape neither closes the editor nor drops what was typed.
    void escapeDoesNothing_data() { addInstanceRows(); }
    void escapeDoesNothing()
    {
        QFETCH(int, instance);
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        Editor e{Instances[instance], db};
        QVERIFY(e.openNewRow());
        QApplication::setActiveWindow(e.form);
        QVERIFY(QTest::qWaitForWindowActive(e.form, testwait::CeilingMs));
        e.enter(QStringLiteral("00001"));
        QLineEdit *quantity = e.box(QStringLiteral("txtQuantity"));
        quantity->setFocus();
        quantity->selectAll();
        QTest::keyClicks(quantity, QStringLiteral("7"));
        QTest::keyClick(quantity, Qt::Key_Escape);
        QVERIFY(e.form->isVisible());
        QCOMPARE(e.tabs()->currentIndex(), 1);
        QCOMPARE(e.code()->text(), QStringLiteral("00001"));
        QCOMPARE(quantity->text(), QStringLiteral("7"));
        e.button(QStringLiteral("cmdCancel"))->click();
        QTest::keyClick(e.grid(), Qt::Key_Escape);
        QVERIFY(e.form->isVisible());
    }

    // The "&Maintenance" menu opens the editor as a modal dialog on its list.
    void openedFromTheMenu_data() { addInstanceRows(); }
    void openedFromTheMenu()
    {
        QFETCH(int, instance);
        TESTDB_OPEN(db);
        QVERIFY(openSignedIn(db));
        Editor e{Instances[instance], db};
        frmInvMain main;
        main.show();
        e.form = qobject_cast<codetables::ItemListEditor *>(inv::form(QLatin1String(e.is.form)));
        QVERIFY(e.form);
        bool shown = false;
        const auto shown2 = testmodal::whenShown(e.form, [&] {
            shown = e.form->isModal() && e.form->windowTitle() == QLatin1String(e.is.caption)
                    && e.tabs()->currentIndex() == 0 && e.combo()->count() == 2;
            e.button(QStringLiteral("cmdOptions_4"))->click();
        });
        main.RunCommand(QLatin1String(e.is.menuItem));
        QVERIFY(shown);
    }

};

INV_TEST_MAIN(TestItemListEditors)
#include "tst_itemlisteditors.moc"
