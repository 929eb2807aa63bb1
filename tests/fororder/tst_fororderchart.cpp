// The For Order Chart: its rows written from listing records (folders, item
// and brand rows, packs, colours, the site figures), the row procedures, and
// the screen on both engines: listing, recompute, ticks, folder sums, the
// item profile's figure, ordering the ticked rows, the search and the
// supplier filter, and its recovery from failures.

#include "app/modInventory.h"
#include "common/docfixture.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "fororder/chartrows.h"
#include "fororder/colGeneric.h"
#include "fororder/forordercore.h"
#include "fororder/frmGLCode.h"
#include "platform/apperror.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using namespace inv;
using namespace fororder;

namespace {

// Listing records made of literal values, as the listing procedure returns them.
Rows records(Db &db, const QList<QVariantMap> &values)
{
    static const QStringList columns{"WithGLCode", "GLCode", "Description", "Item Name", "ItemID", "Packing",
                                     "StartDate", "EndDate", "AMC", "BOH", "LT", "SSLMonths", "IT", "SSL", "IsFloor",
                                     "IsCeiling", "ManualFloor", "ManualCeiling", "Floor", "Ceiling", "Buffer",
                                     "PR Date", "PR #", "PR Qty", "Interval"};
    Rows rows;
    for (const QVariantMap &v : values) {
        QStringList select;
        Args args;
        for (const QString &c : columns) {
            select << QStringLiteral("? AS \"%1\"").arg(c);
            args << v.value(c, c == "GLCode" || c.contains("Name") || c == "ItemID" || c == "Description" || c == "PR #"
                                       ? QVariant(QString())
                                       : QVariant(0.0));
        }
        rows += db.query(QStringLiteral("SELECT ") + select.join(", "), args);
    }
    return rows;
}

QVariantMap item(const QString &id, const QString &generic, double amc, double boh, int packing = 10)
{
    return {{"WithGLCode", generic.isEmpty() ? 0 : 1}, {"GLCode", generic}, {"Description", "GEN " + generic},
            {"Item Name", "NAME " + id}, {"ItemID", id}, {"Packing", packing}, {"AMC", amc}, {"BOH", boh},
            {"LT", 1.0}, {"SSLMonths", 1.0}};
}

QStringList column(const ListGrid &g, int col)
{
    QStringList texts;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        texts << g.text(r, col);
    return texts;
}

frmGLCode *chart() { return static_cast<frmGLCode *>(inv::form(QStringLiteral("frmGLCode"))); }

// Signs in, opens the chart at the pharmacy of the documents' figures and
// needs, and lists it.
frmGLCode *openChart(Db &db, const QString &site = {})
{
    const docfixture::Documents fx(db);
    docfixture::addForOrderFigures(db, fx);
    docfixture::addPharmacyNeeds(db, fx);
    if (!signedin::signInTestUser(db))
        throw AppError(0, QStringLiteral("test"), QStringLiteral("sign-in failed"));
    modInventory::ClientName = site;
    modInventory::ROPScheme = 2;
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    frmGLCode *f = chart();
    f->Location = QStringLiteral("Pharmacy");
    f->LocationID = QStringLiteral("19");
    f->ensureLoaded();
    f->show();
    f->Form_Activate();
    return f;
}

int rowOfItem(const ListGrid &g, const QString &id)
{
    for (int r = 1; r < g.rows(); ++r)
        if (g.text(r, ColItemID) == id)
            return r;
    return 0;
}

int rowOfDescription(const ListGrid &g, const QString &text)
{
    for (int r = 1; r < g.rows(); ++r)
        if (g.text(r, ColDescription).trimmed() == text)
            return r;
    return 0;
}

// The item profile as a stand-in: it hands back the figure it is given.
class ProfileStandIn : public Form {
public:
    static inline double figure = 0;
    static inline int shown = 0;

protected:
    void Load() override
    {
        ++shown;
        setProperty("QuantityForOrder", figure);
        setProperty("AMC", 33.0);
        setProperty("StartDate", QDate(2024, 1, 1));
        setProperty("EndDate", QDate(2024, 6, 30));
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

}  // namespace

class TestForOrderChart : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        modInventory::ClientName.clear();
        modInventory::ROPScheme = 0;
        signedin::signOut();
        inv::registerForm(QStringLiteral("frmForOrderInfo"), {});
    }

    // One record written as a chart row: its packs, colours and site figures.
    void listedRow_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QVariantMap>("cells");  // column number -> text
        QTest::addColumn<bool>("coloured");
        const auto rec = [](QVariantMap base, const QVariantMap &changes) {
            for (auto it = changes.begin(); it != changes.end(); ++it)
                base.insert(it.key(), it.value());
            return base;
        };
        const QVariantMap base = item("00001", "", 0, 0);
        // Ceiling 21 pieces at 10 a pack: 2.1 packs show 3.
        QTest::newRow("2.1 packs") << QString() << rec(base, {{"AMC", 10.5}, {"LT", 1.0}, {"SSLMonths", 1.0}})
                                   << QVariantMap{{"3", "3"}, {"13", "3"}, {"15", "11"}} << true;
        QTest::newRow("packing 0 counts 1") << QString() << rec(base, {{"AMC", 0.4}, {"Packing", 0}})
                                            << QVariantMap{{"3", "1"}, {"15", ""}} << true;
        QTest::newRow("nothing to order") << QString() << rec(base, {{"AMC", 10.0}, {"BOH", 500.0}})
                                          << QVariantMap{{"3", ""}, {"13", ""}} << false;
        QTest::newRow("negative BOH counts 0") << QString() << rec(base, {{"AMC", 5.0}, {"BOH", -30.0}})
                                               << QVariantMap{{"3", "1"}, {"16", "-30"}} << true;
        QTest::newRow("KRTA AMC as returned") << "KRTA" << rec(base, {{"AMC", 0.4}, {"Buffer", 2.0}, {"Ceiling", 5.0}})
                                              << QVariantMap{{"15", "0.4"}, {"17", "7"}, {"18", "5"}} << true;
        // Ceiling - (BOH - LT) while LT + Buffer > BOH.
        QTest::newRow("KRTA buffer rule orders") << "KRTA" << rec(base, {{"LT", 5.0}, {"Buffer", 3.0}, {"Ceiling", 20.0}, {"BOH", 7.0}, {"Packing", 1}})
                                                 << QVariantMap{{"3", "18."}} << true;
        QTest::newRow("KRTA buffer rule reached") << "KRTA" << rec(base, {{"LT", 5.0}, {"Buffer", 3.0}, {"Ceiling", 20.0}, {"BOH", 8.0}, {"Packing", 1}})
                                                  << QVariantMap{{"3", ""}} << false;
        QTest::newRow("WUNE figures") << "WUNE" << rec(base, {{"PR Qty", 10.0}, {"BOH", 4.0}, {"Interval", 2.0}})
                                      << QVariantMap{{"26", "6.00"}, {"27", "2.00"}, {"28", "3.00"}, {"29", "1.33"}} << false;
        QTest::newRow("WUNE nothing used") << "WUNE" << rec(base, {{"PR Qty", 3.0}, {"BOH", 4.0}, {"Interval", 2.0}})
                                           << QVariantMap{{"26", "-1.00"}, {"28", "0.00"}, {"29", "0"}} << false;
        QTest::newRow("WUNE interval 0") << "WUNE" << rec(base, {{"PR Qty", 10.0}, {"BOH", 4.0}, {"Interval", 0.0}})
                                         << QVariantMap{{"28", "0.00"}, {"29", "0"}} << false;
    }
    void listedRow()
    {
        QFETCH(QString, site);
        QFETCH(QVariantMap, record);
        QFETCH(QVariantMap, cells);
        QFETCH(bool, coloured);
        modInventory::ClientName = site;
        modInventory::ROPScheme = 2;
        Db db = Db::open(testdb::freshSpec(QStringLiteral("sqlite")));
        ListGrid g;
        layOutChart(g, 315);
        // A WUNE row after one with figures shows its own.
        QVariantMap before = item("00000", "", 0, 4);
        before.insert("PR Qty", 50.0);
        before.insert("Interval", 1.0);
        writeForOrderRows(g, records(db, {before, record}));
        QCOMPARE(g.rows(), 3);
        for (auto it = cells.begin(); it != cells.end(); ++it)
            QVERIFY2(g.text(2, it.key().toInt()) == it.value().toString(),
                     qPrintable(QStringLiteral("column %1: %2").arg(it.key(), g.text(2, it.key().toInt()))));
        QCOMPARE(g.cellBackColor(2, ColDescription) == ItemByBrandColor, coloured);
    }

    void rowKinds()
    {
        modInventory::ROPScheme = 2;
        Db db = Db::open(testdb::freshSpec(QStringLiteral("sqlite")));
        ListGrid g;
        layOutChart(g, 315);
        // A brand row between two records of G1 does not start a new folder.
        writeForOrderRows(g, records(db, {item("1", "G1", 1, 0), item("2", "G1", 0, 0), item("3", "", 0, 0),
                                          item("4", "G1", 0, 0), item("5", "G2", 0, 0)}));
        QCOMPARE(column(g, ColKind), (QStringList{"T", "F", "F", "F", "F", "T", "F"}));
        QCOMPARE(column(g, ColDescription),
                 (QStringList{"GEN G1", "    NAME 1", "    NAME 2", "NAME 3", "    NAME 4", "GEN G2", "    NAME 5"}));
        QCOMPARE(g.cellPictureKey(1, ColTick), int(PicGrey));
        QCOMPARE(g.text(1, ColLocked), QStringLiteral("*"));
        QCOMPARE(g.cellPictureKey(2, ColTick), int(PicPurpleEmpty));
        QCOMPARE(g.cellPictureKey(4, ColTick), int(PicBoxEmpty));
        QCOMPARE(g.cellPictureKey(4, ColFolder), int(PicBrand));
        QCOMPARE(g.cellBackColor(2, ColDescription), ItemWithGenericColor);
        QCOMPARE(column(g, ColLT), QStringList(7, "1"));  // every row, the first item of a folder too

        OpenAllFolders(g, false);
        QCOMPARE(g.text(1, ColFolderState), QStringLiteral("+"));
        QCOMPARE(g.cellPictureKey(6, ColFolder), int(PicFolderClosed));
        QVERIFY(g.isRowHidden(2) && g.isRowHidden(3) && g.isRowHidden(7));
        QVERIFY(!g.isRowHidden(4));  // the brand row after them
        QVERIFY(!g.isRowHidden(5));  // nor the G1 item after it: the folder's items end at the brand row
        FolderCloseOpen(g, 2, false);  // an item row folds nothing
        QVERIFY(g.isRowHidden(2));
        FolderCloseOpen(g, 1, false);
        QVERIFY(!g.isRowHidden(2) && !g.isRowHidden(3));
        QCOMPARE(g.cellPictureKey(1, ColFolder), int(PicFolderOpen));

        // Painting skips columns 0 and 1 and hidden columns.
        ColorRow(g, 4, Qt::yellow, Qt::black);
        QVERIFY(g.cellBackColor(4, ColFolder) != QColor(Qt::yellow));
        QVERIFY(g.cellBackColor(4, ColTick) != QColor(Qt::yellow));
        QVERIFY(g.cellBackColor(4, ColGLCode) != QColor(Qt::yellow));
        QCOMPARE(g.cellBackColor(4, ColDescription), QColor(Qt::yellow));
        // A tick kind other than 1 or 2 changes nothing.
        TagCheck(g, true, 4, ColTick, 3, false);
        QCOMPARE(g.cellPictureKey(4, ColTick), int(PicBoxEmpty));
    }

    void folderSums()
    {
        Db db = Db::open(testdb::freshSpec(QStringLiteral("sqlite")));
        ListGrid g;
        layOutChart(g, 315);
        modInventory::ROPScheme = 2;
        writeForOrderRows(g, records(db, {item("1", "G1", 15, 0), item("2", "G1", 25, 0), item("3", "G2", 0, 0)}));
        FillFolderForOrder(g);
        QCOMPARE(g.text(1, ColForOrder), QStringLiteral("8"));  // 3 + 5 packs
        QCOMPARE(g.cellBackColor(1, ColDescription), GenericColor);
        QCOMPARE(g.text(4, ColForOrder), QString());
        QCOMPARE(g.cellBackColor(5, ColDescription), highlightTextColor());
        QCOMPARE(FolderForOrder(g, 2), 0.0);
        QCOMPARE(ParentFolderRow(g, 3), 1);
        QCOMPARE(ParentFolderRow(g, 1), 0);
    }

    void listsAndTicks_data() { testdb::addEngineRows(); }
    void listsAndTicks()
    {
        TESTDB_OPEN(db);
        frmGLCode *f = openChart(db);
        ListGrid &g = *f->flexMSH;
        QCOMPARE(column(g, ColDescription), (QStringList{"AMOXICILLIN", "    ITEM 10001", "    ITEM B", "PARACETAMOL",
                                                         "    ITEM A", "ITEM 20002", "ITEM D", "ITEM K", "ITEM P"}));
        // In transit: the pharmacy's open order lines, never a cancelled one
        // (A's 40) nor another location's (A's 20 at Central Supply); a back
        // order by what is owed (B's 2 packs of 12), a held line in full.
        QCOMPARE(column(g, ColItemID), (QStringList{"", "10001", "B", "", "A", "20002", "D", "K", "P"}));
        QCOMPARE(column(g, ColIT), (QStringList{"", "500", "54", "", "50", "0", "0", "0", "30"}));
        // Lead time: the supplier's, or the hospital's 3 months where
        // Beta's is 0.
        QCOMPARE(column(g, ColLT), (QStringList{"2", "2", "2", "2", "2", "3", "3", "2", "2"}));
        // Up to the ceiling, less on hand and in transit, in whole packs; a
        // folder sums its items.
        QCOMPARE(column(g, ColForOrder), (QStringList{"5", "2", "3", "3", "3", "", "4", "", ""}));
        QVERIFY(g.isRowHidden(2) && !g.isRowHidden(6));
        QCOMPARE(f->lblLabel->text(), QStringLiteral("Populating List..."));
        QVERIFY(!f->frmLabel->isVisibleTo(f));

        f->ClickCell(1, ColTick);  // a folder row is never ticked
        QCOMPARE(g.text(1, ColTicked), QString());
        QVERIFY(!f->cmdOrder->isEnabled());
        f->ClickCell(2, ColDescription);  // a click right of column 1 ticks nothing
        QVERIFY(!f->cmdOrder->isEnabled());
        f->ClickCell(2, ColTick);
        QCOMPARE(g.cellPictureKey(2, ColTick), int(PicPurpleTicked));
        QCOMPARE(g.cellPictureKey(1, ColTick), int(PicGrey));
        QVERIFY(f->cmdOrder->isEnabled());
        g.setCurrentCell(6, ColBOH);
        QTest::keyClick(&g, Qt::Key_Space);  // the space bar, whatever the column
        QCOMPARE(g.cellPictureKey(6, ColTick), int(PicBoxTicked));
        f->ClickCell(2, ColTick);
        QVERIFY(f->cmdOrder->isEnabled());
        f->ClickCell(6, ColTick);
        QCOMPARE(g.cellPictureKey(6, ColTick), int(PicBoxEmpty));
        QVERIFY(!f->cmdOrder->isEnabled());

        f->cmdFolder->click();
        QVERIFY(!g.isRowHidden(2));
        QCOMPARE(f->cmdFolder->text(), QStringLiteral("Close All Folders"));
        f->cmdGenerate->click();
        QVERIFY(g.isRowHidden(2));
        QCOMPARE(g.text(1, ColDescription), QStringLiteral("AMOXICILLIN"));  // the folder caption after Refresh
        QCOMPARE(g.text(1, ColForOrder), QStringLiteral("5"));
        QCOMPARE(f->cmdFolder->text(), QStringLiteral("Close All Folders"));
    }

    void recompute_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("ran");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "yes") << QString() << int(QMessageBox::Yes) << "sp_InvRecomputeGLCode 19";
            testdb::newEngineRow(engine, "yes at KRTA") << "KRTA" << int(QMessageBox::Yes) << "sp_InvRecomputeGLCode_KRTA 19";
            testdb::newEngineRow(engine, "no") << QString() << int(QMessageBox::No) << QString();
        }
    }
    void recompute()
    {
        QFETCH(QString, site);
        QFETCH(int, answer);
        QFETCH(QString, ran);
        TESTDB_OPEN(db);
        frmGLCode *f = openChart(db, site);
        QStringList calls;
        const auto record = [&](const QString &name) {
            return [&calls, name](Db &, const ProcArgs &args) {
                calls << name + " " + args.text(0);
                return Rows{};
            };
        };
        ProcedureOverride monthly(QStringLiteral("sp_InvRecomputeGLCode"), record("sp_InvRecomputeGLCode"));
        ProcedureOverride daily(QStringLiteral("sp_InvRecomputeGLCode_KRTA"), record("sp_InvRecomputeGLCode_KRTA"));
        {
            testdb::MessageLog log{QMessageBox::StandardButton(answer)};
            f->cmdRecompute->click();
            QCOMPARE(log.texts(), QStringList{"This procedure may take some time.  Do you still wish to continue?"});
        }
        f->cmdGenerate->click();  // a later refresh recomputes nothing
        QCOMPARE(calls, ran.isEmpty() ? QStringList() : QStringList{ran});
        QVERIFY(!f->RecomputePending);
    }

    // "By Supplier" with an empty box lists by supplier with an empty id;
    // "All Items" lists everything at once; a code typed exactly is taken.
    void supplierFilter_data() { testdb::addEngineRows(); }
    void supplierFilter()
    {
        TESTDB_OPEN(db);
        frmGLCode *f = openChart(db);
        QStringList args;
        ProcedureOverride perSupplier(QStringLiteral("sp_Inv_ListForOrder_By_GLCodePerSupplier"),
                                      [&args](Db &d, const ProcArgs &a) {
                                          args << a.text(0) + "|" + a.text(1);
                                          return fororder::forOrderFigures(d, {.locationId = a.text(0), .supplierId = a.text(1)});
                                      });
        f->optBySupplier->click();
        QVERIFY(f->txtSupplierCode->isEnabled());
        QVERIFY(f->CheckSupplier());
        QCOMPARE(f->lblSupplierName->text(), QString());
        f->cmdGenerate->click();
        QCOMPARE(args, QStringList{"19|"});
        f->txtSupplierCode->setText(QStringLiteral("8"));
        QVERIFY(f->CheckSupplier());
        QCOMPARE(f->lblSupplierName->text(), QStringLiteral("Beta"));
        QCOMPARE(args.last(), QStringLiteral("19|8"));
        QCOMPARE(column(*f->flexMSH, ColItemID), (QStringList{"20002", "D"}));  // C is Beta's too, but not kept here
        f->optAllItems->click();
        QCOMPARE(f->lblSupplierName->text(), QStringLiteral("ALL SUPPLIER"));
        QVERIFY(!f->txtSupplierCode->isEnabled());
        QCOMPARE(column(*f->flexMSH, ColItemID).filter(QRegularExpression(".")).size(), 7);
        QCOMPARE(args.size(), 2);
    }

    // An empty listing clears the chart so nothing of another location or
    // supplier can be ordered; an accepted new location is listed at once.
    void emptyListingAndNewLocation_data() { testdb::addEngineRows(); }
    void emptyListingAndNewLocation()
    {
        TESTDB_OPEN(db);
        frmGLCode *f = openChart(db);
        f->ClickCell(6, ColTick);
        QVERIFY(f->cmdOrder->isEnabled());
        {
            ProcedureOverride empty(QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), [](Db &, const ProcArgs &) { return Rows{}; });
            f->cmdGenerate->click();
        }
        QCOMPARE(f->flexMSH->rows(), 2);
        QCOMPARE(f->flexMSH->text(1, ColDescription), QString());
        QVERIFY(!f->cmdOrder->isEnabled());
        f->ClickCell(1, ColTick);  // the empty row cannot be ticked
        QVERIFY(!f->cmdOrder->isEnabled());

        f->cboLocation->setCurrentText(QStringLiteral("Central Supply"));
        QVERIFY(f->CheckLocation());
        QCOMPARE(inv::tag(f->cboLocation), QStringLiteral("20"));
        QCOMPARE(column(*f->flexMSH, ColItemID), (QStringList{"", "B", "", "A", "20002", "C", "D"}));
    }

    // A failing listing shows its text and gives back drawing, panel and pointer.
    void failingListing_data() { testdb::addEngineRows(); }
    void failingListing()
    {
        TESTDB_OPEN(db);
        frmGLCode *f = openChart(db);
        ProcedureOverride failing(QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), [](Db &, const ProcArgs &) -> Rows {
            throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("db"), QStringLiteral("server gone"));
        });
        testdb::MessageLog log;
        f->cmdGenerate->click();
        QCOMPARE(log.texts(), QStringList{"server gone"});
        QVERIFY(f->flexMSH->updatesEnabled());
        QVERIFY(!f->frmLabel->isVisibleTo(f));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(f->flexMSH->text(2, ColItemID), QStringLiteral("10001"));  // the rows stay
    }

    void profileFigure_data() { testdb::addEngineRows(); }
    void profileFigure()
    {
        TESTDB_OPEN(db);
        frmGLCode *f = openChart(db);
        inv::registerForm(QStringLiteral("frmForOrderInfo"), [] { return new ProfileStandIn; });
        ListGrid &g = *f->flexMSH;
        g.setCurrentCell(2, ColForOrder);
        ProfileStandIn::shown = 0;
        QCOMPARE(g.text(2, ColStart), QStringLiteral("09/01/2025"));
        ProfileStandIn::figure = 12;  // other than the listed 2
        f->ShowProfile();
        QCOMPARE(g.text(2, ColForOrder), QStringLiteral("12"));
        QCOMPARE(g.text(2, ColStart), QStringLiteral("01/01/2024"));
        QCOMPARE(g.text(2, ColAMC), QStringLiteral("33"));
        QCOMPARE(g.text(1, ColForOrder), QStringLiteral("15"));  // and B's 3
        QCOMPARE(g.cellBackColor(2, ColForOrder), ItemByBrandColor);
        QCOMPARE(g.cellBackColor(1, ColForOrder), ItemByBrandColor);
        ProfileStandIn::figure = 2;  // the listed figure again
        f->ShowProfile();
        QCOMPARE(g.text(1, ColForOrder), QStringLiteral("5"));
        QCOMPARE(g.cellBackColor(2, ColForOrder), ItemWithGenericColor);
        QCOMPARE(g.cellBackColor(1, ColForOrder), GenericColor);
        g.setText(2, ColStart, QStringLiteral("02/02/2024"));
        f->ShowProfile();  // the figure shown: nothing changes
        QCOMPARE(g.text(2, ColStart), QStringLiteral("02/02/2024"));
        QCOMPARE(ProfileStandIn::shown, 3);
        QVERIFY(f->cmdCom->isEnabled());
    }

    void order_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "common") << QString();
            testdb::newEngineRow(engine, "KRTA") << "KRTA";
            testdb::newEngineRow(engine, "WUNE") << "WUNE";
        }
    }
    void order()
    {
        QFETCH(QString, site);
        TESTDB_OPEN(db);
        frmGLCode *f = openChart(db, site);
        ListGrid &g = *f->flexMSH;
        // Ticked bottom-up, one of them in a closed folder.
        for (const char *id : {"P", "A", "10001"})
            f->TickRow(rowOfItem(g, id));
        QVERIFY(g.isRowHidden(rowOfItem(g, "A")));
        ProcedureOverride noInfo(QStringLiteral("sp_Inv_GLCode_Info"), [](Db &d, const ProcArgs &a) {
            if (a.text(0) == QLatin1String("A"))
                return Rows{};
            if (a.text(0) == QLatin1String("P"))  // every column Null
                return d.query(QStringLiteral("SELECT NULL AS DQty, NULL AS DDate, NULL AS UOM, NULL AS UOM_ID, NULL AS ListCost"));
            return d.query(QStringLiteral("SELECT 120 AS DQty, '2024-02-01 08:00:00' AS DDate, "
                                          "'BOX' AS UOM, '3' AS UOM_ID, 25.5 AS ListCost"));
        });
        f->OrderItems();
        QCOMPARE(f->result(), int(QDialog::Accepted));
        QVERIFY(!f->isLoaded());
        colGeneric &lines = ForOrderItems();
        QCOMPARE(lines.Count(), 3);
        QStringList codes;
        for (int i = 1; i <= 3; ++i)
            codes << lines.Item(i)->GLCode;
        QCOMPARE(codes, (QStringList{"10001", "A", "P"}));
        const GenericObject first = *lines.Item(1), none = *lines.Item(2);
        QCOMPARE(first.GenericName, QStringLiteral("ITEM 10001"));
        QCOMPARE(first.LastDeliveryQuantity, 120);
        QCOMPARE(first.UOM, QStringLiteral("BOX"));
        QCOMPARE(first.ListCost, 25.5);
        QCOMPARE(first.Packing, 100);
        QCOMPARE(first.GenericOrBrand, false);
        QCOMPARE(none.LastDeliveryQuantity, 0);
        QCOMPARE(none.LastDeliveryDate.date(), QDate(1900, 1, 1));
        QCOMPARE(none.UOM, QString());
        QCOMPARE(none.ListCost, 0.0);
        const GenericObject nulls = *lines.Item(3);
        QCOMPARE(nulls.LastDeliveryQuantity, 0);
        QCOMPARE(nulls.LastDeliveryDate.date(), QDate(1900, 1, 1));
        QCOMPARE(nulls.UOM_ID, QString());
        QCOMPARE(nulls.ListCost, 0.0);
        const int row = rowOfItem(g, "10001");
        QCOMPARE(first.IT, Val(g.text(row, ColIT)));
        QCOMPARE(first.SSL, Val(g.text(row, ColSSL)));
        QCOMPARE(first.DT, Val(g.text(row, ColLT)));
        QCOMPARE(first.StockUsed, Val(g.text(row, ColStockUsed)));
        QCOMPARE(first.ReOrder, Val(g.text(row, ColReOrder)));
        if (site == QLatin1String("WUNE"))
            QCOMPARE(first.StockUsed, -500.0);  // no requisition: 0 - BOH 500
        else
            QCOMPARE(first.StockUsed, 0.0);
        if (site == QLatin1String("KRTA"))
            QCOMPARE(first.IT, 4800.0);  // a daily use of 400: 2 floor days and 10 ceiling days
        else
            QCOMPARE(first.IT, 500.0);
        f->ensureLoaded();  // the next opening starts empty
        QCOMPARE(ForOrderItems().Count(), 0);
    }

    // A failing info call hands nothing over and leaves the chart open.
    void failingInfo_data() { testdb::addEngineRows(); }
    void failingInfo()
    {
        TESTDB_OPEN(db);
        frmGLCode *f = openChart(db);
        f->TickRow(rowOfItem(*f->flexMSH, "P"));
        f->TickRow(rowOfItem(*f->flexMSH, "10001"));
        int calls = 0;
        ProcedureOverride failing(QStringLiteral("sp_Inv_GLCode_Info"), [&calls](Db &d, const ProcArgs &a) -> Rows {
            if (++calls == 2)
                throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("db"), QStringLiteral("lost"));
            Q_UNUSED(a);
            return d.query(QStringLiteral("SELECT 1 AS DQty"));
        });
        f->setResult(0);
        testdb::MessageLog log;
        f->OrderItems();
        QCOMPARE(log.texts(), QStringList{"lost"});
        QCOMPARE(ForOrderItems().Count(), 0);
        QCOMPARE(f->result(), 0);
        QVERIFY(f->isLoaded());
    }

    void search_data() { testdb::addEngineRows(); }
    void search()
    {
        TESTDB_OPEN(db);
        frmGLCode *f = openChart(db);
        ListGrid &g = *f->flexMSH;
        ListGrid &list = *f->flexSubList;
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f, testwait::CeilingMs));
        f->txtSearch->setFocus();
        // Letters: every row beginning with them, rows of closed folders too.
        for (const char *letter : {"i", "t", "e", "m"})
            QTest::keyClicks(f->txtSearch, QString::fromLatin1(letter));
        QCOMPARE(column(list, 0), (QStringList{"ITEM 10001", "ITEM B", "ITEM A", "ITEM 20002", "ITEM D", "ITEM K", "ITEM P"}));
        QTest::keyClicks(f->txtSearch, QStringLiteral(" 1"));
        QCOMPARE(f->txtSearch->text(), QStringLiteral("ITEM 1"));
        QCOMPARE(column(list, 0), QStringList{"ITEM 10001"});
        QVERIFY(f->cmdSearch->isEnabled());
        list.setCurrentCell(0, 0);
        f->PickResult();  // opens the folder, ticks the row, empties the box
        const int digits = rowOfItem(g, "10001");
        QVERIFY(!g.isRowHidden(digits));
        QCOMPARE(g.text(digits, ColTicked), QStringLiteral("*"));
        QCOMPARE(f->txtSearch->text(), QString());
        QVERIFY(!f->cmdSearch->isEnabled());

        // Digits tick nothing while typed (three picks would have left the row
        // unticked); Enter picks the first item code that begins with them.
        QTest::keyClicks(f->txtSearch, QStringLiteral("100"));
        QCOMPARE(g.text(digits, ColTicked), QStringLiteral("*"));
        QCOMPARE(f->txtSearch->text(), QStringLiteral("100"));
        QTest::keyClick(f->txtSearch, Qt::Key_Return);
        QCOMPARE(g.text(digits, ColTicked), QString());  // picking a ticked row unticks it
        QCOMPARE(f->txtSearch->text(), QString());

        // A barcode becomes its item code, letters and all: A's row is
        // picked, its folder opened and the row ticked.
        const int a = rowOfItem(g, "A");
        QVERIFY(g.isRowHidden(a));
        f->txtSearch->setText(QStringLiteral("4800000000017"));
        QCOMPARE(g.text(a, ColTicked), QString());
        f->cmdSearch->click();
        QCOMPARE(g.text(a, ColTicked), QStringLiteral("*"));
        QVERIFY(!g.isRowHidden(a));
        QVERIFY(f->cmdOrder->isEnabled());

        // An empty result list: "Item not found."
        f->txtSearch->setText(QStringLiteral("ZZZ"));
        QCOMPARE(list.rows(), 0);
        testdb::MessageLog log;
        f->PickResult();
        QCOMPARE(log.texts(), QStringList{"Item not found."});
        QCOMPARE(log.shown.first().title, QStringLiteral("Message"));
    }

    // At YEP the selection follows the text, in any case, over visible rows; nothing is ticked.
    void searchAtYep_data() { testdb::addEngineRows(); }
    void searchAtYep()
    {
        TESTDB_OPEN(db);
        frmGLCode *f = openChart(db, QStringLiteral("YEP"));
        ListGrid &g = *f->flexMSH;
        f->txtSearch->setText(QStringLiteral("item a"));  // only in a closed folder
        QCOMPARE(g.row(), 1);
        f->txtSearch->setText(QStringLiteral("item d"));
        QCOMPARE(g.row(), rowOfDescription(g, "ITEM D"));
        QVERIFY(!TheresChecked(g));
        QVERIFY(!f->flexSubList->isVisible());
    }
};

INV_TEST_MAIN(TestForOrderChart)
#include "tst_fororderchart.moc"
