// The stock card screen and its summary, used from the menu as a user does,
// and the card's list and summary statements.
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "app/frmReportViewer.h"
#include "app/reportopener.h"
#include "common/cardfixture.h"
#include "common/commandrights.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "app/userlocations.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "stock/frmStockCard.h"
#include "stock/frmStockCardSummary.h"
#include "stock/stockcard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>

using namespace inv;
using cardfixture::Item;
using cardfixture::Loc;

namespace {

const QDate Today(2026, 5, 31);

QDateTime may(int day, int hour = 9, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 5, day), QTime(hour, minute, second));
}

// A month of the item's card at "19", a line of every kind, and a line of
// the other item and of the other location that no figure of it may take.
void writeMonth(Db &db)
{
    using cardfixture::Line;
    const Line lines[] = {
        {.code = "PU", .quantity = 100, .balance = 100, .at = may(2), .netCost = 2.0, .amount = 200.0},
        {.code = "WD", .quantity = 10, .balance = 90, .at = may(3), .netCost = 2.5},
        {.code = "RT", .quantity = 4, .balance = 94, .at = may(4), .netCost = 3.0},
        {.code = "RS", .quantity = 5, .balance = 89, .at = may(5), .netCost = 2.0},
        {.code = "PH", .quantity = 6, .balance = 83, .at = may(6), .netCost = 2.5, .amount = 1234.5, .account = "A-1"},
        {.code = "PH", .quantity = 3, .balance = 80, .at = may(7), .netCost = 2.5, .amount = 30.0},
        {.code = "CS", .quantity = 2, .balance = 78, .at = may(8), .netCost = 2.5, .amount = 24.0},
        {.code = "PC", .quantity = 1, .balance = 79, .at = may(9), .netCost = 2.5, .amount = 200.0, .account = "A-1"},
        {.code = "CC", .quantity = 1, .balance = 80, .at = may(10), .netCost = 2.5, .amount = 12.0},
        {.code = "AD", .quantity = 75, .balance = 75, .at = may(11)},
        {.code = "PU", .quantity = 12, .balance = 75, .at = may(12), .netCost = 2.0, .ads = true},
        {.code = "CM", .quantity = 2, .balance = 77, .at = may(13), .netCost = 2.5},
        {.code = "WD", .quantity = 7, .balance = 70, .at = may(14), .item = cardfixture::OtherItem},
        {.code = "WD", .quantity = 9, .balance = 0, .at = may(14), .location = cardfixture::OtherLoc}};
    for (const Line &l : lines)
        cardfixture::line(db, l);
    db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = 77, LastInventoryCount = ? WHERE LocationID = ? AND ItemID = ?"),
            {may(11), Loc, Item});
}

bool signInAtThePharmacy(Db &db)
{
    if (!signedin::signInTestUser(db))
        return false;
    commandrights::hold({"isStockCard"});
    testdb::giveLocations(db, QStringLiteral("U1"), {Loc});
    modInventory::InventoryTypeAccess = QStringLiteral("ALL");
    modInventory::DefaultLocation = Loc;
    modInventory::ServerDate = QDateTime(Today, QTime(8, 0));
    return true;
}

// The month's card, the user signed in at the pharmacy and the main window
// open and active; nullptr when a step failed.
std::unique_ptr<frmInvMain> openOnMonth(Db &db)
{
    cardfixture::seed(db);
    writeMonth(db);
    if (!signInAtThePharmacy(db))
        return nullptr;
    return mainwindow::openActive();
}

// The figures of the grid's rows, column by column as shown.
QStringList column(const ListGrid *grid, int col)
{
    QStringList values;
    for (int r = 1; r < grid->rows(); ++r)
        values << grid->text(r, col);
    return values;
}

// A number cell as the user reads it: empty, or its figure.
QString figure(const QVariant &value) { return value.isNull() ? QString() : QString::number(value.toDouble()); }

// Alt and the letter typed in `w`, and the button it presses clicked once
// released; false when the button stays down.
bool altKey(QWidget *w, Qt::Key key, QAbstractButton *button)
{
    QTest::keyClick(w, key, Qt::AltModifier);
    return QTest::qWaitFor([&] { return !button->isDown(); }, testwait::CeilingMs);
}

// Ctrl+K, the item typed into the product box and Tab, the period from
// `from` to the day, "Ascending" and Alt+O: the item's card at the
// pharmacy, earliest first. Nullptr when the card did not open.
frmStockCard *listByKeys(frmInvMain &main, const QString &item, const QDate &from)
{
    QTest::keyClick(&main, Qt::Key_K, Qt::ControlModifier);
    auto *card = qobject_cast<frmStockCard *>(form(QStringLiteral("frmStockCard")));
    if (!card || !card->isVisible())
        return nullptr;
    card->txtProdCode->setFocus();
    QTest::keyClicks(card->txtProdCode, item);
    QTest::keyClick(card->txtProdCode, Qt::Key_Tab);
    card->txtStartDate->setDate(from);
    QTest::mouseClick(card->optASC, Qt::LeftButton);
    return altKey(card->optASC, Qt::Key_O, card->cmdOK) ? card : nullptr;
}

// Signed in at the pharmacy, the main window open into `main`, and the
// item's card listed from May 1 by keys; nullptr when a step failed.
frmStockCard *listedFromMay(Db &db, std::unique_ptr<frmInvMain> &main)
{
    if (!signInAtThePharmacy(db))
        return nullptr;
    main = mainwindow::openActive();
    return main ? listByKeys(*main, Item, QDate(2026, 5, 1)) : nullptr;
}

}  // namespace

class TestStockCard : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        report::setPrintInterceptor({});
        modInventory::ReleaseCurrentReport();
        signedin::signOut();
    }

    // The lines of whole days, in card order either way; a line at the last
    // second of the end day is in, one at midnight after it out; lines of
    // one moment keep the order they were written in.
    void listing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("refs");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "one day, earliest first")
                << QDate(2026, 5, 3) << QDate(2026, 5, 3) << true << QStringList{"A", "B", "O'HARA", "C"};
            testdb::newEngineRow(e, "one day, latest first")
                << QDate(2026, 5, 3) << QDate(2026, 5, 3) << false << QStringList{"C", "O'HARA", "B", "A"};
            testdb::newEngineRow(e, "two days") << QDate(2026, 5, 3) << QDate(2026, 5, 4) << true
                                                 << QStringList{"A", "B", "O'HARA", "C", "D"};
            testdb::newEngineRow(e, "end before start") << QDate(2026, 5, 4) << QDate(2026, 5, 3) << true << QStringList{};
        }
    }
    void listing()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(bool, ascending);
        QFETCH(QStringList, refs);
        TESTDB_OPEN(db);
        cardfixture::seed(db);
        using cardfixture::Line;
        for (const Line &l : {Line{.quantity = 1, .at = may(2, 23, 59, 59), .refNum = "BEFORE"},
                              Line{.quantity = 1, .at = may(3, 0, 0, 0), .refNum = "A"},
                              Line{.quantity = 1, .at = may(3, 12), .refNum = "B"},
                              Line{.quantity = 1, .at = may(3, 12), .refNum = "O'HARA"},
                              Line{.quantity = 1, .at = may(3, 23, 59, 59), .refNum = "C"},
                              Line{.quantity = 1, .at = may(4, 0, 0, 0), .refNum = "D"}})
            cardfixture::line(db, l);
        const Rows rows = callProcedure(db, ascending ? QStringLiteral("sp_Inv_StockCardList_ASC")
                                                      : QStringLiteral("sp_Inv_StockCardList"),
                                        {Loc, Item, start, end});
        QStringList seen;
        for (const Row &r : rows)
            seen << r.text(5);
        QCOMPARE(seen, refs);
        if (!rows.isEmpty()) {
            QCOMPARE(rows.first().columnCount(), 15);
            QCOMPARE(rows.first().text(6), QStringLiteral("Received from Supplier"));
            QCOMPARE(rows.first().text(14), QStringLiteral("SANTOS, ANA"));
        }
    }

    // A busy item's card shows its first rows while the rest stay unread
    // (the print and summary offered all the same); Ctrl+End in the grid
    // reads them, the last row the card's latest line. Listed again, the
    // card starts over from its first rows.
    void busyCard_data() { testdb::addEngineRows(); }
    void busyCard()
    {
        TESTDB_OPEN(db);
        cardfixture::seed(db);
        constexpr int Lines = ListGridModel::Batch * 2 + 5;
        {
            Transaction tx(db);
            for (int n = 0; n < Lines; ++n)
                cardfixture::line(db, {.quantity = 1, .balance = n + 1, .at = may(1 + n / 100, 8).addSecs(n % 100 * 60),
                                       .refNum = QStringLiteral("R%1").arg(n)});
            tx.commit();
        }
        QVERIFY(signInAtThePharmacy(db));
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        frmStockCard *card = listByKeys(*main, Item, QDate(2026, 5, 1));
        QVERIFY(card);
        ListGrid *grid = card->grdStock;
        for (int listing = 0; listing < 2; ++listing) {
            QVERIFY(!grid->gridModel()->readWhole());
            QVERIFY(grid->gridModel()->linesRead() <= ListGridModel::Batch);
            QVERIFY(card->cmdPrint->isEnabled() && card->cmdSummary->isEnabled());
            QCOMPARE(grid->text(1, 5), QStringLiteral("R0"));
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
            QVERIFY(grid->gridModel()->readWhole());
            QCOMPARE(grid->rows() - 1, Lines);
            QCOMPARE(grid->row(), Lines);
            QCOMPARE(grid->text(Lines, 5), QStringLiteral("R%1").arg(Lines - 1));
            QCOMPARE(grid->value(Lines, 11).toDouble(), double(Lines));
            QVERIFY(altKey(grid, Qt::Key_O, card->cmdOK));
        }
    }

    // A busy item's card print shows its first page while the rest is still
    // being laid out, with the pages and rows so far; Escape stops it, and the
    // stopped report says it is incomplete and exports nothing. Printed
    // again, the report runs to its end, its last page's totals those of the
    // report filled in one piece.
    void cardPrintShowsFirstPageEarly_data() { testdb::addEngineRows(); }
    void cardPrintShowsFirstPageEarly()
    {
        TESTDB_OPEN(db);
        cardfixture::seed(db);
        constexpr int Lines = 3000;  // some 45 pages, across the month
        {
            Transaction tx(db);
            for (int n = 0; n < Lines; ++n)
                cardfixture::line(db, {.code = n % 3 == 2 ? "WD" : "PU", .quantity = n % 3 == 2 ? 0.5 : 1.25,
                                       .balance = n, .at = may(1 + n / 110, 8).addSecs(n % 110 * 60),
                                       .refNum = QStringLiteral("R%1").arg(n)});
            tx.commit();
        }
        testdb::MessageLog messages;
        std::unique_ptr<frmInvMain> main;
        frmStockCard *card = listedFromMay(db, main);
        QVERIFY(card);
        QMdiArea *area = main->mdiArea();
        auto newestViewer = [&]() -> frmReportViewer * {
            const auto windows = area->subWindowList(QMdiArea::CreationOrder);
            return windows.isEmpty() ? nullptr : qobject_cast<frmReportViewer *>(windows.last()->widget());
        };

        // Mid-fill: the first page on screen, the figures beside it, Escape.
        struct Seen {
            bool filling = false;
            int pages = 0;
            QString progress, pageBox;
            bool pageImage = false;
        } seen;
        QTimer probe;
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, [&] {
            frmReportViewer *window = newestViewer();
            report::ReportViewer *viewer = window ? window->CRViewer1 : nullptr;
            if (!viewer || !viewer->filling() || !viewer->document())
                return;
            probe.stop();
            seen.filling = true;
            seen.pages = viewer->pageCount();
            seen.progress = viewer->progressLabel()->text();
            seen.pageBox = viewer->findChild<QLabel *>(QStringLiteral("lblPage"))->text();
            const QLabel *image = viewer->findChild<QLabel *>(QStringLiteral("lblPageImage"));
            seen.pageImage = !image->pixmap().isNull();
            QTest::keyClick(viewer, Qt::Key_Escape);
        });
        probe.start();
        QTest::mouseClick(card->cmdPrint, Qt::LeftButton);
        probe.stop();
        QVERIFY2(seen.filling, qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(seen.pages, 1);
        QVERIFY(seen.pageImage);
        QCOMPARE(seen.progress, QStringLiteral("Filling: page 1, row 38"));
        QCOMPARE(seen.pageBox, QStringLiteral("of 1+"));
        frmReportViewer *stopped = newestViewer();
        QVERIFY(stopped);
        report::ReportViewer *viewer = stopped->CRViewer1;
        QVERIFY(!viewer->filling());
        QVERIFY(!viewer->document()->whole);
        QCOMPARE(viewer->pageCount(), 1);
        QCOMPARE(viewer->document()->pages[0].rows.size(), 38);  // the rows the figure counted
        QCOMPARE(viewer->progressLabel()->text(), QStringLiteral("Incomplete: stopped after 1 pages"));
        QVERIFY(testreport::pageTexts(*viewer->document(), 0).contains(QStringLiteral("Page 1 of 1+")));
        QVERIFY_THROWS_EXCEPTION(AppError, viewer->exportTo(QDir::temp().filePath(QStringLiteral("stopped.pdf"))));
        QVERIFY(stopped->isVisible());  // Escape stopped the fill, and left the window open

        // Printed again from the card: the whole report.
        QTest::mouseClick(card->cmdPrint, Qt::LeftButton);
        frmReportViewer *whole = newestViewer();
        QVERIFY(whole && whole != stopped);
        viewer = whole->CRViewer1;
        const auto doc = viewer->document();
        QVERIFY(doc->whole);
        QVERIFY(viewer->progressLabel()->text().isEmpty());
        const auto inOnePiece = report::layOut(*viewer->report(), db);
        QCOMPARE(viewer->pageCount(), int(inOnePiece->pages.size()));
        QVERIFY(viewer->pageCount() > 40);
        const QString pages = QString::number(viewer->pageCount());
        QVERIFY(testreport::pageTexts(*doc, 0).contains(QStringLiteral("Page 1 of ") + pages));
        auto lastPage = [](const report::Document &d) {
            QStringList texts = testreport::pageTexts(d, int(d.pages.size()) - 1);
            texts.removeIf([](const QString &t) { return t.startsWith(QLatin1String("Printed")); });
            return texts;
        };
        const QStringList last = lastPage(*doc);
        QCOMPARE(last, lastPage(*inOnePiece));
        // 2,000 lines in at 1.25, 1,000 out at 0.5.
        QVERIFY2(testreport::prints(last, QStringLiteral("2,500")) && testreport::prints(last, QStringLiteral("500")),
                 qPrintable(last.join(QLatin1Char('|'))));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }

    // Each kind of line's description and its quantity under "In" or "Out":
    // on the side its code gives, as stored (a correction negative there),
    // nothing for a count, a credit memo or an unknown code.
    void lineColumns_data() { testdb::addEngineRows(); }
    void lineColumns()
    {
        TESTDB_OPEN(db);
        cardfixture::seed(db);
        using cardfixture::Line;
        struct Expected {
            Line line;
            const char *description;
            QVariant in, out;
        };
        const QVariant none;
        const Expected table[] = {
            {{.code = "PU", .quantity = 5}, "Received from Supplier", 5, none},
            {{.code = "PU", .quantity = -4}, "Received from Supplier", -4, none},
            {{.code = "PU", .quantity = 12, .ads = true}, "Received from Supplier (ADS)", 12, none},
            {{.code = "RT", .quantity = 3}, "Transfer In", 3, none},
            {{.code = "PC", .quantity = 1, .account = "A-1"}, "Credit Memo - Charge", 1, none},
            {{.code = "CC", .quantity = 2}, "Credit Memo - Cash", 2, none},
            {{.code = "WD", .quantity = 3}, "Transfer Out", none, 3},
            {{.code = "WD", .quantity = -2}, "Transfer Out", none, -2},
            {{.code = "RS", .quantity = 6}, "Returned to Supplier", none, 6},
            {{.code = "RS", .quantity = 2, .ads = true}, "Returned to Supplier (ADS)", none, 2},
            {{.code = "PH", .quantity = 2, .account = "A-1"}, "Inpatient Charge", none, 2},
            {{.code = "PH", .quantity = 4}, "Outpatient - Charge", none, 4},
            {{.code = "PH", .quantity = 1, .account = "A-2", .ads = true}, "Inpatient Charge (ADS)", none, 1},
            {{.code = "CS", .quantity = 7}, "Outpatient - Cash", none, 7},
            {{.code = "CS", .quantity = 0}, "Outpatient - Cash", none, 0},
            {{.code = "AD", .quantity = 50, .balance = 50}, "Physical Count", none, none},
            {{.code = "CM", .quantity = 3, .balance = 47}, "Credit Memo Adjustment", none, none},
            {{.code = "XX", .quantity = 5}, "XX", none, none},
            {{.code = "XY", .quantity = 5, .ads = true}, "XY (ADS)", none, none},
        };
        int minute = 0;
        for (const Expected &e : table) {
            Line l = e.line;
            l.at = may(3, 9, minute++);
            cardfixture::line(db, l);
        }
        const Rows rows = callProcedure(db, QStringLiteral("sp_Inv_StockCardList_ASC"), {Loc, Item, may(3).date(), may(3).date()});
        QCOMPARE(rows.size(), int(std::size(table)));
        for (int i = 0; i < rows.size(); ++i) {
            const QString what = QStringLiteral("line %1 (%2)").arg(i).arg(QLatin1String(table[i].line.code));
            QVERIFY2(rows[i].text(6) == QLatin1String(table[i].description), qPrintable(what + ": " + rows[i].text(6)));
            for (const auto &[column, expected] : {std::pair{9, table[i].in}, std::pair{10, table[i].out}}) {
                const QVariant seen = rows[i].value(column);
                QVERIFY2(seen.isNull() == expected.isNull(), qPrintable(what));
                if (!expected.isNull())
                    QCOMPARE(seen.toDouble(), expected.toDouble());
            }
        }
    }

    // The month's totals by kind; the adjustments are what the count and
    // the credit memo changed, at the item's average cost of 2.5.
    void summaryFigures_data() { testdb::addEngineRows(); }
    void summaryFigures()
    {
        TESTDB_OPEN(db);
        cardfixture::seed(db);
        writeMonth(db);
        const stock::SummaryTotals t = stock::stockCardSummary(db, {Loc, Item, QDate(2026, 5, 1), Today});
        const QList<double> got{t.QtyWithdrawn, t.CostWithdrawn, t.QtyInDept,    t.CostInDept,  t.QtyInSupplier,
                                t.CostInSupplier, t.QtyReturned, t.costreturned, t.QtyAdjust1,  t.CostAdjust1,
                                t.QtySoldIn,    t.CostSoldIn,    t.SalesSoldIn,  t.QtySoldOut,  t.CostSoldOut,
                                t.SalesSoldOut, t.QtySoldCash,   t.CostSoldCash, t.SalesSoldCash};
        // Count: 75 where the card stood at 80 (-5); credit memo: 77 where
        // it stood at 75 (the ADS receipt adds nothing), +2.
        const QList<double> expected{10, 25, 4, 12, 112, 224, 5, 10, -3, -7.5, 5, 12.5, 1034.5, 3, 7.5, 30, 1, 2.5, 12};
        QCOMPARE(got, expected);
        // Before the month: nothing at all.
        const Rows none = callProcedure(db, QStringLiteral("sp_Inv_StockCardSummary"),
                                        {Loc, Item, QStringLiteral("04/01/2026"), QStringLiteral("04/30/2026")});
        QCOMPARE(none.size(), 1);
        QCOMPARE(none.first().columnCount(), 19);
        for (int c = 0; c < 19; ++c)
            QCOMPARE(none.first().number(c), 0.0);
    }

    // The whole road, twice: Ctrl+K, the location and the product typed (a
    // barcode scanned the second time), "Ascending", "&OK", both prints, the summary (Esc prints it), the
    // recompute of the item's balances, "&Close"; opened again it starts
    // clean, and its summary shows nothing of the first.
    void stockCardAsUser_data() { testdb::addEngineRows(); }
    void stockCardAsUser()
    {
        TESTDB_OPEN(db);
        cardfixture::seed(db);
        writeMonth(db);
        QVERIFY(signInAtThePharmacy(db));
        QList<QVariantList> printed;
        report::setPrintInterceptor([&](report::Report &r, bool dialog) {
            QVERIFY(!dialog);
            QVariantList values;
            for (int i = 0; i < r.parameterCount(); ++i)
                values << r.parameterValue(i);
            printed << values;
        });
        testdb::MessageLog messages(QMessageBox::Yes);
        const auto main = mainwindow::openActive();
        QVERIFY(main);

        QTest::keyClick(main.get(), Qt::Key_K, Qt::ControlModifier);
        auto *card = qobject_cast<frmStockCard *>(form(QStringLiteral("frmStockCard")));
        QVERIFY(card && card->isVisible());
        QCOMPARE(card->cboLocation->currentText(), QStringLiteral("PHARMACY"));
        QVERIFY(!card->cmdPrint->isEnabled() && !card->cmdSummary->isEnabled());
        QVERIFY(card->lblADS->isHidden());

        card->txtProdCode->setFocus();
        QTest::keyClicks(card->txtProdCode, Item);
        QTest::keyClick(card->txtProdCode, Qt::Key_Tab);
        QCOMPARE(card->txtProdName->text(), QStringLiteral("PARACETAMOL 500MG"));
        QCOMPARE(card->txtOnHand->text(), QStringLiteral("77"));
        QCOMPARE(card->txtAveCost->text(), QStringLiteral("2.5"));
        QCOMPARE(card->txtAveCons->text(), QStringLiteral("10"));
        QCOMPARE(card->txtLastInvCount->text(), QStringLiteral("05/11/2026"));
        QVERIFY(card->cmdOK->isEnabled());

        card->txtStartDate->setDate(QDate(2026, 5, 1));
        QTest::mouseClick(card->optASC, Qt::LeftButton);
        QTest::mouseClick(card->cmdOK, Qt::LeftButton);
        QCOMPARE(card->grdStock->rows() - 1, 12);
        QCOMPARE(card->grdStock->text(0, 0), QStringLiteral("Date          "));
        QCOMPARE(card->grdStock->text(0, 14), QStringLiteral("User                       "));
        QCOMPARE(column(card->grdStock, 5).first(), QStringLiteral("REF-1"));
        QCOMPARE(card->grdStock->text(1, 6), QStringLiteral("Received from Supplier"));
        QCOMPARE(card->grdStock->text(11, 6), QStringLiteral("Received from Supplier (ADS)"));
        QVERIFY(card->cmdPrint->isEnabled() && card->cmdSummary->isEnabled());

        // Both prints take the boxes as they stand.
        QTest::mouseClick(card->cmdPrint, Qt::LeftButton);
        QVERIFY2(modInventory::CurrentReport, qPrintable(messages.texts().join(QLatin1Char('/'))));
        QVERIFY(modInventory::CurrentReport->name().endsWith(QLatin1String("StockCardReport.rpt")));
        QCOMPARE(modInventory::CurrentReport->parameterValue(0).toString(), Loc);
        QCOMPARE(modInventory::CurrentReport->parameterValue(1).toString(), Item);
        QTest::mouseClick(card->chkTabular, Qt::LeftButton);
        QTest::mouseClick(card->cmdPrint, Qt::LeftButton);
        QVERIFY(modInventory::CurrentReport->name().endsWith(QLatin1String("rptStockCard.rpt")));
        QCOMPARE(modInventory::CurrentReport->parameterValue(3).toString(), Item);
        QStringList titles;
        for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
            titles << w->windowTitle();
        QCOMPARE(titles, (QStringList{"Stock Card", "Stock Card", "Stock Card"}));  // the card and two viewers

        // The summary; Escape prints it, closes it and opens its viewer.
        auto *summary = qobject_cast<frmStockCardSummary *>(form(QStringLiteral("frmStockCardSummary")));
        QVERIFY(summary);
        QStringList shown;
        {
            const auto steps = testmodal::whenShown(summary, [&] {
                QVERIFY(QTest::qWaitFor([&] { return !summary->txtQuantity[0]->text().isEmpty(); }, testwait::CeilingMs));
                shown << summary->windowTitle() << summary->lblTitle->text() << summary->txtQuantity[2]->text()
                      << summary->txtSales[0]->text() << summary->txtSales[3]->text();
                QTest::keyClick(summary, Qt::Key_Escape);
            });
            activateAndClick(card, card->cmdSummary);
        }
        QCOMPARE(shown, (QStringList{"PARACETAMOL 500MG", "05/01/2026 to 05/31/2026", "112", "1,034.5000", "1076.5"}));
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed[0].size(), 28);
        QCOMPARE(printed[0].mid(0, 4), (QVariantList{"PHARMACY", Item, "PARACETAMOL 500MG", "05/01/2026-06/01/2026"}));
        QCOMPARE(printed[0].last().toString(), QStringLiteral("1076.5"));

        // The recompute rewrites the balances and lists again.
        db.exec(QStringLiteral("UPDATE tbInvStockCard SET Balance = 0 WHERE SummaryCode = 'PU' AND LocationID = ?"), {Loc});
        messages.shown.clear();
        QTest::mouseClick(card->cmdRecompute, Qt::LeftButton);
        QCOMPARE(messages.texts(), (QStringList{"This procedure may take some time. Do you still wish to continue?",
                                                "Stock card balance update has been completed."}));
        QCOMPARE(messages.shown.last().title, QStringLiteral("MESSAGE"));
        QCOMPARE(card->grdStock->text(1, 11).toDouble(), 100.0);
        QCOMPARE(card->grdStock->text(11, 11).toDouble(), 75.0);

        // Left mid-work, then opened again: it starts clean.
        QTest::mouseClick(card->cmdClose, Qt::LeftButton);
        QVERIFY(!card->isVisible());
        main->RunCommand(QStringLiteral("mnuStockCard"));
        QVERIFY(card->isVisible());
        QVERIFY(card->txtProdCode->text().isEmpty() && card->txtProdName->text().isEmpty());
        QVERIFY(!card->cmdPrint->isEnabled() && !card->cmdSummary->isEnabled());
        QCOMPARE(card->grdStock->rows(), 1);
        QVERIFY(card->optDESC->isChecked() && card->chkTabular->isChecked());

        // The other item, its barcode scanned at the location typed, latest
        // first, and its summary.
        const QString barcode = QStringLiteral("4800123456789");
        db.exec(QStringLiteral("UPDATE tbInvMaster SET Barcode = ? WHERE ItemID = ?"), {barcode, cardfixture::OtherItem});
        QApplication::setActiveWindow(main.get());
        main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(card->parentWidget()));
        card->cboLocation->setFocus();
        card->cboLocation->lineEdit()->selectAll();
        QTest::keyClicks(card->cboLocation, QStringLiteral("PHARMACY"));
        QTest::keyClick(card->cboLocation, Qt::Key_Tab);
        QCOMPARE(card->cboLocation->currentText(), QStringLiteral("PHARMACY"));
        card->txtProdCode->setFocus();
        QTest::keyClicks(card->txtProdCode, barcode);
        QTest::keyClick(card->txtProdCode, Qt::Key_Tab);
        QCOMPARE(card->txtProdCode->text(), cardfixture::OtherItem);
        card->txtStartDate->setDate(QDate(2026, 5, 1));
        QTest::mouseClick(card->cmdOK, Qt::LeftButton);
        QCOMPARE(card->grdStock->rows() - 1, 1);
        shown.clear();
        {
            const auto steps = testmodal::whenShown(summary, [&] {
                QVERIFY(QTest::qWaitFor([&] { return !summary->txtQuantity[0]->text().isEmpty(); }, testwait::CeilingMs));
                shown << summary->txtQuantity[2]->text() << summary->txtSales[0]->text() << summary->txtQuantity[0]->text();
                QTest::mouseClick(summary->cmdClose, Qt::LeftButton);
            });
            activateAndClick(card, card->cmdSummary);
        }
        QCOMPARE(shown, (QStringList{"0", "0.0000", "7"}));
    }

    // A clerk of the pharmacy alone reads the item's card at CENTRAL SUPPLY
    // and presses Alt+R: "Unauthorized Access...", nothing asked, no balance
    // rewritten there. The box typed over with CENTRAL SUPPLY, its check
    // not run yet, Alt+R is refused alike (the pharmacy's card, which the
    // box no longer shows, is left alone). Opened again, PHARMACY typed and
    // Alt+R straight from the box: the pharmacy's balances are rewritten
    // and listed again.
    void recomputeOnlyAtTheUsersLocation_data() { testdb::addEngineRows(); }
    void recomputeOnlyAtTheUsersLocation()
    {
        TESTDB_OPEN(db);
        const auto main = openOnMonth(db);
        QVERIFY(main);
        const QString damage = QStringLiteral("UPDATE tbInvStockCard SET Balance = -1 WHERE ItemID = ? AND isADS = 0 "
                                             "AND SummaryCode NOT IN ('AD', 'CM')");  // counts keep theirs
        db.exec(damage, {Item});
        const QString damaged = QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE ItemID = ? AND LocationID = ? "
                                               "AND Balance = -1");
        testdb::MessageLog messages(QMessageBox::Yes);

        frmStockCard *card = listByKeys(*main, Item, QDate(2026, 5, 1));
        QVERIFY(card);
        auto typeLocation = [&](const QString &name, bool leave) {
            card->cboLocation->setFocus();
            card->cboLocation->lineEdit()->selectAll();
            QTest::keyClicks(card->cboLocation, name);
            if (leave)
                QTest::keyClick(card->cboLocation, Qt::Key_Tab);
        };
        typeLocation(QStringLiteral("CENTRAL SUPPLY"), true);
        QCOMPARE(tag(card->cboLocation), cardfixture::OtherLoc);  // shown to read
        QVERIFY(altKey(card->cboLocation, Qt::Key_R, card->cmdRecompute));
        typeLocation(QStringLiteral("central supply"), false);
        messages.shown.clear();
        {
            // the pharmacy's tag, the box showing the other location
            FieldChecks::Suspend quiet(*card->findChild<FieldChecks *>());
            setTag(card->cboLocation, Loc);
        }
        QVERIFY(altKey(card->cboLocation, Qt::Key_R, card->cmdRecompute));
        QCOMPARE(messages.texts(), QStringList{UnauthorizedAccess});
        QCOMPARE(db.scalar(damaged, {Item, cardfixture::OtherLoc}).toInt(), 1);
        QCOMPARE(db.scalar(damaged, {Item, Loc}).toInt(), 9);

        QTest::mouseClick(card->cmdClose, Qt::LeftButton);
        QVERIFY(!card->isVisible());
        messages.shown.clear();
        card = listByKeys(*main, Item, QDate(2026, 5, 1));
        QVERIFY(card);
        QCOMPARE(card->grdStock->text(1, 11).toDouble(), -1.0);
        typeLocation(QStringLiteral("pharmacy"), false);
        QVERIFY(altKey(card->cboLocation, Qt::Key_R, card->cmdRecompute));
        QCOMPARE(messages.texts(), (QStringList{"This procedure may take some time. Do you still wish to continue?",
                                                "Stock card balance update has been completed."}));
        QCOMPARE(db.scalar(damaged, {Item, Loc}).toInt(), 0);
        QCOMPARE(db.scalar(damaged, {Item, cardfixture::OtherLoc}).toInt(), 1);
        QCOMPARE(column(card->grdStock, 11).first().toDouble(), 100.0);
        QCOMPARE(column(card->grdStock, 11).last().toDouble(), 77.0);
    }

    // The card opens inside the main window, at 30, 200 twips of its area,
    // each time, though moved by the user before it closed; its listing is
    // headed by the card's own headings on either engine, shown without
    // their trailing blanks, each column wide enough to show its heading and
    // its lines' values whole. On a main window narrower than the card (a
    // screen of 1280 pixels) the card is narrowed to the room inside it, its
    // lines scroll further across and its buttons stay within reach; opened
    // again in a wide main window it has its own width back.
    void placeAndHeadings_data() { testdb::addEngineRows(); }
    void placeAndHeadings()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        const auto main = openOnMonth(db);
        QVERIFY(main);
        main->showNormal();
        const QStringList headings{"Date          ", "Account       ", "Emp.#         ", "ID #          ",
                                   "Patient Name   ", "Ref. #        ", "Transaction Description     ",
                                   "Quantity    ", "Clerk       ", "In", "Out", "Balance", "NetCost", "Expiry",
                                   "User                       "};
        QList<int> widths, scrolls;
        // The main window as on a 1600 x 1000 screen, then a 1280 one.
        for (const int mainWidth : {1600, 1280, 1600}) {
            main->setGeometry(0, 0, mainWidth, 1000);
            frmStockCard *card = listByKeys(*main, Item, QDate(2026, 5, 1));
            QVERIFY(card);
            QMdiSubWindow *sub = card->subWindow();
            QVERIFY(sub);
            QCOMPARE(sub->pos(), QPoint(2, 13));
            QVERIFY2(main->mdiArea()->viewport()->rect().contains(sub->geometry()),
                     qPrintable(QStringLiteral("%1 wide: %2,%3 %4x%5")
                                    .arg(mainWidth)
                                    .arg(sub->x())
                                    .arg(sub->y())
                                    .arg(sub->width())
                                    .arg(sub->height())));
            for (const QPushButton *b : {card->cmdOK, card->cmdClose, card->cmdPrint, card->cmdRecompute, card->cmdSummary})
                QVERIFY2(card->rect().contains(QRect(b->mapTo(card, QPoint(0, 0)), b->size())), qPrintable(b->text()));
            QCOMPARE(card->grdStock->rows() - 1, 12);
            // Each heading as given and its words whole (the trailing blanks
            // may be cut), then each value whole.
            QStringList wrong;
            const ListGrid *grid = card->grdStock;
            const QHeaderView *header = grid->horizontalHeader();
            for (int c = 0; c < headings.size(); ++c) {
                const int needed = header->fontMetrics().horizontalAdvance(headings[c].trimmed())
                                   + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
                if (grid->text(0, c) != headings[c] || grid->columnWidth(c) < needed
                    || grid->model()->headerData(c, Qt::Horizontal).toString() != headings[c].trimmed())
                    wrong << QStringLiteral("heading %1 \"%2\", %3 of %4 px")
                                 .arg(c)
                                 .arg(grid->text(0, c))
                                 .arg(grid->columnWidth(c))
                                 .arg(needed);
            }
            for (int r = 1; r < grid->rows(); ++r)
                for (int c = 0; c < headings.size(); ++c)
                    if (!grid->cutText(r, c).isEmpty())
                        wrong << QStringLiteral("%1: %2").arg(headings[c].trimmed(), grid->cutText(r, c));
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('/'))));
            widths << card->width();
            scrolls << grid->horizontalScrollBar()->maximum();
            sub->move(300, 240);  // moved by the user, then closed
            QTest::mouseClick(card->cmdClose, Qt::LeftButton);
        }
        QVERIFY2(widths[1] < widths[0] && widths[2] == widths[0] && widths[0] == frmStockCard().width()
                     && scrolls[1] > scrolls[0] && scrolls[2] == scrolls[0],
                 qPrintable(QStringLiteral("widths %1, %2, %3; scrolls %4, %5, %6")
                                .arg(widths[0]).arg(widths[1]).arg(widths[2])
                                .arg(scrolls[0]).arg(scrolls[1]).arg(scrolls[2])));
        QCOMPARE(messages.texts(), QStringList());
    }

    // The tabular print of the item's card from 05/10 brings forward the
    // item's own balance before that day (79, after the PC of 05/09) and
    // closes on its own last one (77, the CM of 05/13), though the other
    // item at the pharmacy has a line after it on both days (63, 70).
    void printedBalancesAreTheItems_data() { testdb::addEngineRows(); }
    void printedBalancesAreTheItems()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        const auto main = openOnMonth(db);
        QVERIFY(main);
        cardfixture::line(db, {.code = "WD", .quantity = 7, .balance = 63, .at = may(9, 18), .item = cardfixture::OtherItem});
        frmStockCard *card = listByKeys(*main, Item, QDate(2026, 5, 10));
        QVERIFY(card);
        if (!card->chkTabular->isChecked())
            QTest::mouseClick(card->chkTabular, Qt::LeftButton);
        QVERIFY(altKey(card->chkTabular, Qt::Key_P, card->cmdPrint));
        QVERIFY2(modInventory::CurrentReport, qPrintable(messages.texts().join(QLatin1Char('/'))));
        QVERIFY(modInventory::CurrentReport->name().endsWith(QLatin1String("StockCardReport.rpt")));
        const QStringList balances = testreport::documentTexts(*modInventory::CurrentReport->fill(db))
                                         .filter(QRegularExpression(QStringLiteral("^(Balance brought forward|Closing balance):")));
        QCOMPARE(balances, (QStringList{"Balance brought forward: 79", "Closing balance: 77"}));
    }

    // A correction shows as its code gives it, the quantity as stored: a
    // transfer corrected by -5 is "Out -5" on the screen and in both
    // prints, as the summary counts it (Transfer Out 8 - 5 = 3).
    void correctionDirection_data() { testdb::addEngineRows(); }
    void correctionDirection()
    {
        TESTDB_OPEN(db);
        cardfixture::seed(db);
        using cardfixture::Line;
        for (const Line &l : {Line{.code = "PU", .quantity = 20, .balance = 20, .at = may(2), .netCost = 2.0, .refNum = "RR-1"},
                              Line{.code = "WD", .quantity = 8, .balance = 12, .at = may(3), .netCost = 2.0, .refNum = "WD-1"},
                              Line{.code = "WD", .quantity = -5, .balance = 17, .at = may(4), .netCost = 2.0, .refNum = "WD-1C"},
                              Line{.code = "RT", .quantity = 3, .balance = 20, .at = may(5), .netCost = 2.0, .refNum = "WD-7"},
                              Line{.code = "PU", .quantity = -4, .balance = 16, .at = may(6), .netCost = 2.0, .refNum = "RR-1C"},
                              Line{.code = "AD", .quantity = 15, .balance = 15, .at = may(7), .refNum = "PC-1"}})
            cardfixture::line(db, l);
        testdb::MessageLog messages;
        std::unique_ptr<frmInvMain> main;
        frmStockCard *card = listedFromMay(db, main);
        QVERIFY(card);
        // Ref. #, In, Out, line by line, earliest first.
        const QStringList expected{"RR-1|20|", "WD-1||8", "WD-1C||-5", "WD-7|3|", "RR-1C|-4|", "PC-1||"};
        QStringList shown;
        for (int r = 1; r < card->grdStock->rows(); ++r)
            shown << card->grdStock->text(r, 5) + QLatin1Char('|') + figure(card->grdStock->value(r, 9)) + QLatin1Char('|')
                         + figure(card->grdStock->value(r, 10));
        QCOMPARE(shown, expected);

        // Both prints, by Alt+P, tabular and not.
        for (const bool tabular : {true, false}) {
            if (card->chkTabular->isChecked() != tabular)
                QTest::mouseClick(card->chkTabular, Qt::LeftButton);
            QVERIFY(altKey(card->chkTabular, Qt::Key_P, card->cmdPrint));
            QVERIFY2(modInventory::CurrentReport, qPrintable(messages.texts().join(QLatin1Char('/'))));
            QVERIFY(modInventory::CurrentReport->name().endsWith(tabular ? QLatin1String("StockCardReport.rpt")
                                                                         : QLatin1String("rptStockCard.rpt")));
            QStringList printed;
            for (const Row &r : modInventory::CurrentReport->runQuery(db))
                printed << r.text(QStringLiteral("RefNum")) + QLatin1Char('|') + figure(r.value(QStringLiteral("QtyIn")))
                               + QLatin1Char('|') + figure(r.value(QStringLiteral("QtyOut")));
            QCOMPARE(printed, expected);
        }
        const stock::SummaryTotals t = stock::stockCardSummary(db, {Loc, Item, QDate(2026, 5, 1), Today});
        QCOMPARE(t.QtyWithdrawn, 3.0);
        QCOMPARE(t.QtyInSupplier, 16.0);
        QCOMPARE(messages.texts(), QStringList());
    }

    // The last count: its date for a counted item, nothing for an item
    // never counted at the location, after the product check and after
    // "&OK" alike.
    void lastCount_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("shown");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "counted") << Item << QStringLiteral("05/11/2026");
            testdb::newEngineRow(e, "never counted") << cardfixture::OtherItem << QString();
        }
    }
    void lastCount()
    {
        QFETCH(QString, item);
        QFETCH(QString, shown);
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        const auto main = openOnMonth(db);
        QVERIFY(main);
        QTest::keyClick(main.get(), Qt::Key_K, Qt::ControlModifier);
        auto *card = qobject_cast<frmStockCard *>(form(QStringLiteral("frmStockCard")));
        QVERIFY(card && card->isVisible());
        card->txtProdCode->setFocus();
        QTest::keyClicks(card->txtProdCode, item);
        QTest::keyClick(card->txtProdCode, Qt::Key_Tab);
        QCOMPARE(card->txtLastInvCount->text(), shown);
        card->txtLastInvCount->clear();
        card->txtStartDate->setDate(QDate(2026, 5, 1));
        QVERIFY(altKey(card->txtStartDate, Qt::Key_O, card->cmdOK));
        QCOMPARE(card->grdStock->rows() - 1, 1 + 11 * (item == Item));
        QCOMPARE(card->txtLastInvCount->text(), shown);
        QCOMPARE(messages.texts(), QStringList());
    }

    // The summary's rows level across its columns: each box's middle within
    // a pixel of its caption's, the TOTAL SALES boxes too.
    void summaryRowsLevel_data() { testdb::addEngineRows(); }
    void summaryRowsLevel()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        const auto main = openOnMonth(db);
        QVERIFY(main);
        frmStockCard *card = listByKeys(*main, Item, QDate(2026, 5, 1));
        QVERIFY(card && card->cmdSummary->isEnabled());
        auto *summary = qobject_cast<frmStockCardSummary *>(form(QStringLiteral("frmStockCardSummary")));
        QVERIFY(summary);
        QStringList off;
        QString sales;
        {
            const auto steps = testmodal::whenShown(summary, [&] {
                QVERIFY(QTest::qWaitFor([&] { return !summary->txtSales[3]->text().isEmpty(); }, testwait::CeilingMs));
                const auto middle = [&](const QWidget *w) { return w->mapTo(summary, w->rect().center()).y(); };
                QList<QLabel *> captions = summary->findChild<QGroupBox *>(QStringLiteral("fraSummary_0"))->findChildren<QLabel *>();
                std::sort(captions.begin(), captions.end(), [&](QLabel *a, QLabel *b) { return middle(a) < middle(b); });
                QCOMPARE(captions.size(), 9);
                // Row by row, the boxes of each column (-1: none), as the rows run top to bottom.
                const int rows[9][3] = {{0, 0, -1}, {1, 1, -1}, {2, 2, -1}, {3, 3, -1}, {7, 7, -1},
                                        {4, 4, 0},  {5, 5, 1},  {6, 6, 2},  {-1, -1, 3}};
                for (int r = 0; r < 9; ++r) {
                    const QList<QLineEdit *> *arrays[] = {&summary->txtQuantity, &summary->txtCost, &summary->txtSales};
                    for (int c = 0; c < 3; ++c)
                        if (rows[r][c] >= 0 && qAbs(middle(arrays[c]->at(rows[r][c])) - middle(captions[r])) > 1)
                            off << QStringLiteral("%1 %2: %3 against %4")
                                       .arg(captions[r]->text())
                                       .arg(c)
                                       .arg(middle(arrays[c]->at(rows[r][c])))
                                       .arg(middle(captions[r]));
                }
                sales = summary->txtSales[3]->text();
                QTest::mouseClick(summary->cmdClose, Qt::LeftButton);
            });
            QTest::keyClick(card->grdStock, Qt::Key_V, Qt::AltModifier);
            QVERIFY(QTest::qWaitFor([&] { return steps.ran(); }, testwait::CeilingMs));
        }
        QCOMPARE(off, QStringList());
        QCOMPARE(sales, QStringLiteral("1076.5"));
        QCOMPARE(messages.texts(), QStringList());
    }

    // "Invalid report period..." and nothing listed; an empty product does
    // nothing at all.
    void refusedListing_data() { testdb::addEngineRows(); }
    void refusedListing()
    {
        TESTDB_OPEN(db);
        cardfixture::seed(db);
        writeMonth(db);
        QVERIFY(signInAtThePharmacy(db));
        testdb::MessageLog messages;
        const auto main = mainwindow::openActive();
        QVERIFY(main);
        main->RunCommand(QStringLiteral("mnuStockCard"));
        auto *card = qobject_cast<frmStockCard *>(form(QStringLiteral("frmStockCard")));
        QVERIFY(card);
        card->cmdOK->setEnabled(true);
        QTest::mouseClick(card->cmdOK, Qt::LeftButton);
        QVERIFY(messages.shown.isEmpty());
        card->txtProdCode->setFocus();
        QTest::keyClicks(card->txtProdCode, Item);
        QTest::keyClick(card->txtProdCode, Qt::Key_Tab);
        card->txtStartDate->setDate(QDate(2026, 5, 20));
        card->txtEndDate->setDate(QDate(2026, 5, 19));
        QTest::mouseClick(card->cmdOK, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{"Invalid report period..."});
        QCOMPARE(card->grdStock->rows(), 1);
        QCOMPARE(card->txtEndDate->maximumDate(), Today);
    }

private:
    // A click on a button of the card once it is the active child window.
    static void activateAndClick(frmStockCard *card, QPushButton *button)
    {
        card->activateWindow();
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

INV_TEST_MAIN(TestStockCard)
#include "tst_stockcard.moc"
