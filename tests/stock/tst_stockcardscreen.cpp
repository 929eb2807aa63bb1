// The stock card screen as a clerk sees it at 1600 x 1000, opened by Ctrl+K:
// every column of the card in the window, the figures right-aligned, no
// minimise or maximise button, the last count empty for an item never
// counted, and the printed card naming the party of each line.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/cardfixture.h"
#include "common/commandrights.h"
#include "common/mainwindow.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "platform/report/report.h"
#include "stock/frmStockCard.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace inv;
using cardfixture::Item;
using cardfixture::Loc;

namespace {

const QDate Today(2026, 5, 31);

QDateTime may(int day) { return QDateTime(QDate(2026, 5, day), QTime(9, 0)); }

// The item's month at the pharmacy: received from supplier 7, sent to the
// central supply, sold to a patient, counted on the 11th; the other item
// never counted.
std::unique_ptr<frmInvMain> openOnMonth(Db &db)
{
    cardfixture::seed(db);
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", "7"}, {"SupplierName", "ACME PHARMA"}});
    using cardfixture::Line;
    const Line lines[] = {
        {.code = "PU", .quantity = 100, .balance = 100, .at = may(2), .netCost = 2.0, .target = "7"},
        {.code = "WD", .quantity = 10, .balance = 90, .at = may(3), .netCost = 2.5, .target = cardfixture::OtherLoc},
        {.code = "CS", .quantity = 2, .balance = 88, .at = may(8), .netCost = 2.5, .amount = 24.0},
        {.code = "AD", .quantity = 75, .balance = 75, .at = may(11)}};
    for (const Line &l : lines)
        cardfixture::line(db, l);
    db.exec("UPDATE tbInvStockCard SET PatientName = 'DELA CRUZ, JUAN' WHERE SummaryCode = 'CS'");
    db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = 75, LastInventoryCount = ? WHERE LocationID = ? AND ItemID = ?"),
            {may(11), Loc, Item});
    if (!signedin::signInTestUser(db))
        return nullptr;
    commandrights::hold({"isStockCard"});
    testdb::giveLocations(db, QStringLiteral("U1"), {Loc});
    modInventory::InventoryTypeAccess = QStringLiteral("ALL");
    modInventory::DefaultLocation = Loc;
    modInventory::ServerDate = QDateTime(Today, QTime(8, 0));
    auto main = mainwindow::openActive();
    if (main) {
        main->resize(1600, 1000);
        main->move(0, 0);
    }
    return main;
}

frmStockCard *openCard(frmInvMain &main)
{
    QTest::keyClick(&main, Qt::Key_K, Qt::ControlModifier);
    auto *card = qobject_cast<frmStockCard *>(form(QStringLiteral("frmStockCard")));
    return card && card->isVisible() ? card : nullptr;
}

void typeItem(frmStockCard *card, const QString &item)
{
    card->txtProdCode->setFocus();
    card->txtProdCode->selectAll();
    QTest::keyClicks(card->txtProdCode, item);
    QTest::keyClick(card->txtProdCode, Qt::Key_Tab);
}

}  // namespace

class TestStockCardScreen : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        modInventory::ReleaseCurrentReport();
        signedin::signOut();
    }

    // First opening: the counted item shows its count's date, the item
    // never counted then shows none (not 12/30/1899); left with the item
    // typed. Second opening, clean: the month listed by Alt+O shows every
    // column inside the window, In, Out and Balance right-aligned; Alt+P
    // prints the card with the supplier's, the location's and the
    // patient's names under "Patient / Party".
    void cardOnTheScreen_data() { testdb::addEngineRows(); }
    void cardOnTheScreen()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        const auto main = openOnMonth(db);
        QVERIFY(main);
        frmStockCard *card = openCard(*main);
        QVERIFY(card);
        QMdiSubWindow *sub = card->subWindow();
        QVERIFY(sub);
        QVERIFY(!(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        typeItem(card, Item);
        QCOMPARE(card->txtLastInvCount->text(), QString("05/11/2026"));
        typeItem(card, cardfixture::OtherItem);
        QCOMPARE(card->txtLastInvCount->text(), QString());
        sub->close();
        QVERIFY(!card->isVisible());

        card = openCard(*main);
        QVERIFY(card);
        QVERIFY(card->txtProdCode->text().isEmpty() && card->txtLastInvCount->text().isEmpty());
        QCOMPARE(card->grdStock->rows(), 1);
        typeItem(card, Item);
        card->txtStartDate->setDate(QDate(2026, 5, 1));
        QTest::keyClick(card->txtStartDate, Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(card->grdStock->rows() - 1, 4);
        // The whole card in the window, the window on a 1600 x 1000 screen.
        const QRect frame = card->subWindow()->frameGeometry();
        QVERIFY2(frame.width() <= 1600 && frame.height() <= 1000, qPrintable(QString::number(frame.width())));
        const QHeaderView *header = card->grdStock->horizontalHeader();
        const int last = header->count() - 1;
        QCOMPARE(last, 14);
        QVERIFY2(header->sectionViewportPosition(last) + header->sectionSize(last) <= card->grdStock->viewport()->width(),
                 qPrintable(QString::number(header->length())));
        QTRY_COMPARE(card->grdStock->horizontalScrollBar()->maximum(), 0);  // once the view has laid its columns out
        for (int col : {7, 9, 10, 11})
            QVERIFY2(card->grdStock->gridModel()->alignment(col) & Qt::AlignRight, qPrintable(card->grdStock->text(0, col)));
        QCOMPARE(card->grdStock->text(4, 6), QString("Received from Supplier"));  // latest first

        QVERIFY(card->chkTabular->isChecked());
        QTest::keyClick(card->chkTabular, Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY2(modInventory::CurrentReport, qPrintable(messages.texts().join(QLatin1Char('/'))));
        QVERIFY(modInventory::CurrentReport->name().endsWith(QLatin1String("StockCardReport.rpt")));
        QStringList parties;
        for (const Row &r : modInventory::CurrentReport->runQuery(db))
            parties << r.text(QStringLiteral("Party"));
        QCOMPARE(parties, (QStringList{"ACME PHARMA", "CENTRAL SUPPLY", "DELA CRUZ, JUAN", ""}));
    }
};

INV_TEST_MAIN(TestStockCardScreen)
#include "tst_stockcardscreen.moc"
