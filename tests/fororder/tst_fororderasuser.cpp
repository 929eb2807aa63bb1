// The for-order screens as a person meets them, on both engines, each opened
// twice in one run through the button or key that opens it, the first time
// left with Escape in the middle of its work: the For Order Chart from a new
// requisition (its search usable at once, a row found, ticked and ordered),
// the item profile from the chart's "..." button, and the for-order dialog
// of a purchase-order line (F4 on its name) with the order's free goods.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/docfixture.h"
#include "common/gridtyping.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "fororder/chartrows.h"
#include "fororder/frmGraphCons.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "purchasing/pocolumns.h"
#include "requisitions/frmRIVDetails.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace inv;
using namespace fororder;
using asuser::control;
namespace L = purchasing::line;

namespace {

// A pharmacist of the pharmacy ("19") of the documents, with their
// for-order figures and the pharmacy's needs, at `site`.
bool signIn(Db &db, const QString &site = {})
{
    const docfixture::Documents fx(db);
    docfixture::addForOrderFigures(db, fx);
    docfixture::addPharmacyNeeds(db, fx);
    testdb::insertRow(db, QStringLiteral("tbInvEmployee"),
                      {{"EmployeeID", "U1"}, {"LastName", "CRUZ"}, {"FirstName", "ANA"}, {"isInventoryStaff", 1}});
    testdb::insertRow(db, QStringLiteral("tbInvUserLocation"), {{"UserID", "U1"}, {"LocationID", "19"}});
    if (!signedin::signInTestUser(db))
        return false;
    modInventory::ClientName = site;
    modInventory::DefaultLocation = QStringLiteral("19");
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    modInventory::ROPScheme = 2;
    modInventory::POMonthsToDeliver = 3;
    modInventory::ServerDate = QDateTime(QDate(2026, 3, 10), QTime(10, 30));
    // The order line's dialog counts its period back from the same day.
    static_cast<frmGraphCons *>(inv::form(QStringLiteral("frmGraphCons")))->Today = modInventory::ServerDate.date();
    modInventory::Rights.isMaster = true;
    modInventory::Rights.isRIV = true;            // requisitions and orders are opened from the menu
    modInventory::Rights.isPOTransaction = true;
    return true;
}

int rowOfItem(const ListGrid *g, const QString &id)
{
    for (int r = 1; r < g->rows(); ++r)
        if (g->text(r, ColItemID) == id)
            return r;
    return 0;
}

QStringList ticked(const ListGrid *g)
{
    QStringList ids;
    for (int r = 1; r < g->rows(); ++r)
        if (g->text(r, ColTicked) == QLatin1String("*"))
            ids << g->text(r, ColItemID);
    return ids;
}

// Finds an item in the chart as a person does: its first letters typed,
// Enter, down into the result list, Enter on the first result.
void findAndTick(QWidget *chart, const QString &letters)
{
    auto *search = control<QLineEdit>(chart, "txtSearch");
    search->setFocus();
    QTest::keyClicks(search, letters);
    QTest::keyClick(search, Qt::Key_Return);
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(control(chart, "flexSubList"), Qt::Key_Return);
}

// A new requisition opened from its list; `steps` run in it.
void inNewRequisition(frmInvMain &main, const std::function<void(Form *entry)> &steps)
{
    QVERIFY(asuser::runFromMenu(main, "mnuPr"));
    Form *list = inv::form(QStringLiteral("frmRIVHeader"));
    QVERIFY(list && list->isVisible());
    Form *entry = inv::form(QStringLiteral("frmRIVDetails"));
    const auto inEntry = testmodal::whenShown(entry, [&] {
        steps(entry);
        QTest::keyClick(entry, Qt::Key_Escape);
    });
    control<QPushButton>(list, "cmdOptions_0")->click();
}

// The chart opened from the requisition by its button, listed; `steps` run in it.
void inChart(Form *entry, const std::function<void(Form *chart, ListGrid *grid)> &steps)
{
    Form *chart = inv::form(QStringLiteral("frmGLCode"));
    const auto inIt = testmodal::whenShown(chart, [&] {
        auto *grid = control<ListGrid>(chart, "flexMSH");
        QTRY_VERIFY(rowOfItem(grid, QStringLiteral("D")) > 0);  // listed once active
        steps(chart, grid);
    });
    control<QPushButton>(entry, "cmdAddGeneric")->click();
}

}  // namespace

class TestForOrderAsUser : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        modInventory::ClientName.clear();
        signedin::signOut();
    }

    // "&Add from For Order Computation": the chart, left with a row ticked
    // the first time, opens clean the second, its search usable at once
    // (at YEP too), and orders the row found.
    void chartFromTheRequisition_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "other site") << QString();
            testdb::newEngineRow(e, "YEP") << QStringLiteral("YEP");
        }
    }
    void chartFromTheRequisition()
    {
        QFETCH(QString, site);
        TESTDB_OPEN(db);
        QVERIFY(signIn(db, site));
        testdb::MessageLog log(QMessageBox::No);
        frmInvMain main;
        QStringList first, second, lines;
        inNewRequisition(main, [&](Form *entry) {
            inChart(entry, [&](Form *chart, ListGrid *grid) {
                auto *search = control<QPushButton>(chart, "cmdSearch");
                first << QString::number(search->isEnabled()) << QString::number(control(chart, "cmdOrder")->isEnabled());
                search->click();  // an empty search lists every row
                const ListGrid *results = control<ListGrid>(chart, "flexSubList");
                first << QString::number(results->isVisible()) << QString::number(results->rows());
                findAndTick(chart, QStringLiteral("ITEM D"));
                first << ticked(grid).join(' ') << QString::number(control(chart, "cmdOrder")->isEnabled());
                QTest::keyClick(chart, Qt::Key_Escape);
            });
            lines << control<GridEntry>(entry, "geList")->TextMatrix(1, rivcol::ItemCode);
            inChart(entry, [&](Form *chart, ListGrid *grid) {
                second << ticked(grid).join(' ') << control<QLineEdit>(chart, "txtSearch")->text()
                       << QString::number(control(chart, "flexSubList")->isVisible())
                       << QString::number(control<QPushButton>(chart, "optAllSupplier_1")->isChecked())
                       << QString::number(control(chart, "cmdSearch")->isEnabled())
                       << QString::number(control(chart, "cmdOrder")->isEnabled());
                findAndTick(chart, QStringLiteral("ITEM D"));
                control<QPushButton>(chart, "cmdOrder")->click();
            });
            lines << control<GridEntry>(entry, "geList")->TextMatrix(1, rivcol::ItemCode)
                  << control<GridEntry>(entry, "geList")->TextMatrix(1, rivcol::Qty);
        });
        // Enabled, nothing to order; every row of the chart (two folders, seven items); D ticked, orderable.
        QCOMPARE(first, (QStringList{"1", "0", "1", "9", "D", "1"}));
        QCOMPARE(second, (QStringList{"", "", "0", "1", "1", "0"}));
        // D's 4 packs of 5 (a ceiling of 60 less 40 on hand) come into the requisition.
        QCOMPARE(lines, (QStringList{"", "D", "4"}));
    }

    // The chart's "..." opens the item profile of the current row: left with
    // Escape the first time, the chart keeps its figure; the second time the
    // profile starts over and its packs over another period are used.
    void itemProfileFromTheChart_data() { testdb::addEngineRows(); }
    void itemProfileFromTheChart()
    {
        TESTDB_OPEN(db);
        QVERIFY(signIn(db));
        const QDate from(2025, 8, 1), to(2025, 8, 31);
        testdb::MessageLog log(QMessageBox::No);
        frmInvMain main;
        Form *profile = inv::form(QStringLiteral("frmForOrderInfo"));
        QStringList first, second, chartAfter;
        inNewRequisition(main, [&](Form *entry) {
            inChart(entry, [&](Form *chart, ListGrid *grid) {
                control<QPushButton>(chart, "cmdFolder")->click();  // A's folder opened
                const int row = rowOfItem(grid, QStringLiteral("A"));
                auto openProfile = [&] {
                    const QRect cell = grid->visualRect(grid->model()->index(row - 1, ColForOrder));
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                    auto *more = control<QPushButton>(chart, "cmdCom");
                    QVERIFY(more->isVisible());
                    more->click();
                };
                const QString listed = grid->text(row, ColForOrder);
                {
                    const auto escaped = testmodal::whenShown(profile, [&] {
                        auto *figures = control<ListGrid>(profile, "flexMSH");
                        first << control<QLabel>(profile, "lblCode")->text() << figures->text(7, 1);
                        control<QDateEdit>(profile, "dpStart")->setDate(from);
                        control<QDateEdit>(profile, "dpEnd")->setDate(to);
                        first << figures->text(7, 1);
                        QTest::keyClick(profile, Qt::Key_Escape);
                    });
                    openProfile();
                }
                chartAfter << grid->text(row, ColForOrder);
                {
                    const auto used = testmodal::whenShown(profile, [&] {
                        auto *figures = control<ListGrid>(profile, "flexMSH");
                        second << figures->text(7, 1);
                        control<QDateEdit>(profile, "dpStart")->setDate(from);
                        control<QDateEdit>(profile, "dpEnd")->setDate(to);
                        second << figures->text(2, 1) << figures->text(7, 1);
                        control<QPushButton>(profile, "cmdUse")->click();
                    });
                    openProfile();
                }
                chartAfter << grid->text(row, ColForOrder) << grid->text(row, ColAMC) << listed;
                QTest::keyClick(chart, Qt::Key_Escape);
            });
        });
        // A's stored AMC 60: a ceiling of 180 less 100 on hand and 50 in
        // transit, 3 packs of 10; over August 2025, 900 used: a ceiling of
        // 2700, 255 packs.
        QCOMPARE(first, (QStringList{"A", "3.00", "255.00"}));
        QCOMPARE(second, (QStringList{"3.00", "900.00", "255.00"}));
        QCOMPARE(chartAfter, (QStringList{"3", "255", "900", "3"}));
    }

    // F4 on an order line's name: the for-order dialog. Its free goods,
    // edited and left with Escape the first time, come back untouched; the
    // second time rows are added with Alt+A in the free goods and Alt+A
    // elsewhere applies: the free goods return to the order although the
    // line's For Order is 0 or less.
    void forOrderDialogOfAnOrderLine_data() { testdb::addEngineRows(); }
    void forOrderDialogOfAnOrderLine()
    {
        TESTDB_OPEN(db);
        QVERIFY(signIn(db));
        testdb::MessageLog log(QMessageBox::No);
        frmInvMain main;
        QVERIFY(asuser::runFromMenu(main, "mnuPO"));
        Form *list = inv::form(QStringLiteral("frmPOHeader"));
        QVERIFY(list && list->isVisible());
        Form *entry = inv::form(QStringLiteral("frmPODetails"));
        Form *dialog = inv::form(QStringLiteral("frmGraphCons"));
        QStringList first, second, freeGoods;
        const auto inEntry = testmodal::whenShown(entry, [&] {
            auto *lines = control<GridEntry>(entry, "geList");
            auto *orderFree = control<GridEntry>(entry, "geFree");
            // The item typed and looked up (F4): none used, 500 on hand:
            // nothing to order.
            lines->setFocus();
            lines->setRow(1);
            lines->setCol(L::Code);
            QTest::keyClicks(lines, QStringLiteral("10001"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
            QCOMPARE(lines->TextMatrix(1, L::Name), QStringLiteral("ITEM 10001 TAB"));
            auto openDialog = [&] {
                lines->setFocus();
                lines->setRow(1);
                lines->setCol(L::Name);
                QTest::keyClick(lines, Qt::Key_F4);
            };
            {
                const auto escaped = testmodal::whenShown(dialog, [&] {
                    auto *free = control<GridEntry>(dialog, "geFree");
                    first << control<QLabel>(dialog, "lblProdCode")->text() << control<QLabel>(dialog, "lblForOrder")->text();
                    gridtyping::typeIntoCell(free, 1, 0, QStringLiteral("20002"));
                    first << free->TextMatrix(1, 1);
                    QTest::keyClick(dialog, Qt::Key_Escape);
                });
                openDialog();
            }
            freeGoods << QString::number(orderFree->Rows()) << orderFree->TextMatrix(1, 0);
            {
                const auto applied = testmodal::whenShown(dialog, [&] {
                    auto *free = control<GridEntry>(dialog, "geFree");
                    second << QString::number(free->Rows()) << free->TextMatrix(1, 0);
                    gridtyping::typeIntoCell(free, 1, 0, QStringLiteral("20002"));
                    gridtyping::typeIntoCell(free, 1, 2, QStringLiteral("5"));
                    free->setFocus();
                    QTest::keyClick(free, Qt::Key_A, Qt::AltModifier);  // "&Add Item"
                    second << QString::number(free->Rows()) << QString::number(free->Row()) << QString::number(free->Col());
                    gridtyping::typeIntoCell(free, 2, 0, QStringLiteral("10001"));
                    gridtyping::typeIntoCell(free, 2, 2, QStringLiteral("2"));
                    auto *months = control<QLineEdit>(dialog, "txtMonths");
                    months->setFocus();
                    QTest::keyClick(months, Qt::Key_A, Qt::AltModifier);  // "&Apply for ORDER / Save Free Goods"
                });
                openDialog();
            }
            QVERIFY(!dialog->isVisible());
            for (int r = 1; r < orderFree->Rows(); ++r)
                freeGoods << orderFree->TextMatrix(r, 0) + ' ' + orderFree->TextMatrix(r, 2);
            freeGoods << lines->TextMatrix(1, L::Units);
            QTest::keyClick(entry, Qt::Key_Escape);
        });
        control<QPushButton>(list, "cmdOptions_0")->click();  // "&New"
        QCOMPARE(first, (QStringList{"10001", "-500", "ITEM 20002 TAB"}));
        QCOMPARE(second, (QStringList{"2", "", "3", "2", "0"}));
        QCOMPARE(freeGoods, (QStringList{"2", "", "20002 5", "10001 2", ""}));
    }
};

INV_TEST_MAIN(TestForOrderAsUser)
#include "tst_fororderasuser.moc"
