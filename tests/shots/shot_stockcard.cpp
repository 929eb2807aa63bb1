// Pictures of the stock card and its neighbours on a demo database: a busy
// card of a year of lines with counts, a credit memo, a corrected transfer
// and ADS receipts, the card at each site, its summary, the recompute and
// the balance update, the card and its summary opened from the main
// window's menu; and the card's three templates as PNG pages (the busy
// month; a count and a credit memo).
//
//   shot_stockcard --data-dir /tmp/demo-stockcard --out /tmp/stockcard
//
// The demo is made when the folder is empty; the year of lines is added once.

#include "common/demoshot.h"
#include "demo/demodata.h"
#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "platform/apperror.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"
#include "stock/frmAdjustBalanceLocation.h"
#include "stock/frmRecompute.h"
#include "stock/frmStockCard.h"
#include "stock/frmStockCardSummary.h"
#include "stock/stockcard.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>

using namespace inv;

namespace {

const QDate YearStart(2026, 1, 1);

// A year of the item's lines at the location, posted through the service in
// date order: receipts, transfers in and out, charges with their patients,
// cash sales, a count each quarter, a credit memo and ADS receipts.
void postYear(Db &db, const QString &location, const QString &item)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum LIKE 'SHOT%'")).toInt() > 0)
        return;
    db.exec(QStringLiteral("UPDATE tbInvent SET isADSStock = 1, LastInventoryCount = NULL WHERE LocationID = ? AND ItemID = ?"),
            {location, item});
    runInTransaction(db, [&] {
        const MovementCode codes[] = {movement::Receipt, movement::Withdrawal, movement::SalePH, movement::SaleCS,
                                      movement::TransferIn, movement::SalePH, movement::CreditPC};
        int n = 0;
        for (QDate day = YearStart; day.year() == YearStart.year() && day < QDate::currentDate(); day = day.addDays(1)) {
            const int lines = day.month() == 5 ? 6 : 1;  // May is the busy month
            for (int k = 0; k < lines; ++k, ++n) {
                StockMovement m;
                m.locationId = location;
                m.itemId = item;
                m.transDate = QDateTime(day, QTime(8 + k, 15 * (n % 4)));
                m.userId = QLatin1String(demo::AdminUser);
                m.refNum = QStringLiteral("SHOT%1").arg(n, 5, 10, QLatin1Char('0'));
                m.netCost = 12.5;
                if (day.day() == 28 && day.month() % 3 == 0 && k == 0) {
                    m.code = movement::Count;
                    m.quantity = 180;
                } else if (day == QDate(2026, 5, 20) && k == 0) {
                    m.code = movement::CreditMemo;
                    m.quantity = 150;
                } else if (day == QDate(2026, 5, 12) && k == 1) {
                    m.code = movement::Withdrawal;  // a transfer corrected
                    m.quantity = -5;
                    m.targetLocationId = QStringLiteral("20");
                } else {
                    m.code = codes[n % std::size(codes)];
                    m.quantity = m.code.sign > 0 ? 60 : 4 + n % 5;
                    m.adsStock = m.code.kind == DocumentKind::Receipt && n % 5 == 0;
                    m.targetLocationId = QStringLiteral("20");
                    if (m.code.kind == DocumentKind::SalePH || m.code.kind == DocumentKind::SaleCS)
                        m.amount = m.quantity * 15.0;
                }
                postMovement(db, m);
                if (m.code.kind == DocumentKind::SalePH)
                    db.exec(QStringLiteral("UPDATE tbInvStockCard SET AccountNo = ?, EmpNo = 'N-204', PatientID = ?, "
                                           "PatientName = ? WHERE RefNum = ?"),
                            {n % 2 ? QVariant(QStringLiteral("IP-%1").arg(n)) : QVariant(), QStringLiteral("PT%1").arg(n),
                             n % 2 ? QStringLiteral("DELA CRUZ, JUAN") : QStringLiteral("REYES, MARIA"), m.refNum});
            }
        }
    });
}

void save(QWidget *w, const QString &file)
{
    QTest::qWait(200);
    w->grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

// The whole screen, the window manager's frames and all.
void saveScreen(const QString &file)
{
    QTest::qWait(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    std::printf("%s\n", qPrintable(file));
}

frmStockCard *openCard(const QString &item, const QDate &from, const QDate &to)
{
    auto *card = qobject_cast<frmStockCard *>(form(QStringLiteral("frmStockCard")));
    openForm(card, ShowAs::Separate);
    card->txtProdCode->setFocus();
    card->txtProdCode->setText(item);
    card->cmdOK->setFocus();
    card->txtStartDate->setDate(from);
    card->txtEndDate->setDate(to);
    card->cmdOK->click();
    return card;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-stockcard"));
        const QString out = demoshot::option(args, "--out", QStringLiteral("/tmp/stockcard"));
        QDir().mkpath(out);
        const QString location = QStringLiteral("19");
        const QString item = db.scalar(QStringLiteral("SELECT MIN(ItemID) FROM tbInvent WHERE LocationID = ?"), {location}).toString();
        postYear(db, location, item);
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::LoadInventoryTypeAccess();
        modInventory::DefaultLocation = location;
        modInventory::ServerDate = QDateTime(QDate(2026, 12, 31), QTime(8, 0));

        // The templates: the busy month in both layouts, then the summary.
        const QString base = QCoreApplication::applicationDirPath();
        modInventory::OpenReport(base + QStringLiteral("/Reports/StockCardReport.rpt"),
                                 {location, item, QStringLiteral("05/01/2026"), QStringLiteral("05/31/2026")});
        demoshot::renderCurrentReport(db, out, QStringLiteral("StockCardReport"));
        modInventory::OpenReport(base + QStringLiteral("/Reports/rptStockCard.rpt"),
                                 {location, QDate(2026, 5, 1), QDate(2026, 6, 30), item});
        demoshot::renderCurrentReport(db, out, QStringLiteral("rptStockCard"));

        // The screens, at the plain site and at each site with a variant.
        for (const char *site : {"", "RIQ", "KRTA", "ZEKTI"}) {
            modInventory::ClientName = QLatin1String(site);
            frmStockCard *card = openCard(item, QDate(2026, 5, 1), QDate(2026, 5, 31));
            save(card, out + QStringLiteral("/card%1.png").arg(*site ? QLatin1Char('-') + QLatin1String(site) : QString()));
            card->close();
        }
        modInventory::ClientName.clear();

        // An item never counted at the location.
        const QString uncounted = db.scalar(QStringLiteral("SELECT MAX(ItemID) FROM tbInvent WHERE LocationID = ? "
                                                           "AND LastInventoryCount IS NULL"),
                                            {location})
                                      .toString();
        save(openCard(uncounted, QDate(2026, 1, 1), QDate(2026, 12, 31)), out + QStringLiteral("/card-never-counted.png"));
        form(QStringLiteral("frmStockCard"))->close();

        frmStockCard *card = openCard(item, QDate(2026, 5, 1), QDate(2026, 5, 31));
        auto *summary = qobject_cast<frmStockCardSummary *>(form(QStringLiteral("frmStockCardSummary")));
        QTimer::singleShot(600, [&] {
            save(summary, out + QStringLiteral("/summary.png"));
            modInventory::OpenReport(base + QStringLiteral("/Reports/StockCardSummary.rpt"), summary->printValues());
            demoshot::renderCurrentReport(db, out, QStringLiteral("StockCardSummary"));
            summary->close();
        });
        card->cmdSummary->click();
        card->close();

        auto *recompute = qobject_cast<frmRecompute *>(form(QStringLiteral("frmRecompute")));
        QTimer::singleShot(600, [&] {
            save(recompute, out + QStringLiteral("/recompute.png"));
            recompute->close();
        });
        openForm(recompute, ShowAs::Modal);

        // The update half-way: the labels as its run shows them.
        auto *update = qobject_cast<frmAdjustBalanceLocation *>(form(QStringLiteral("frmAdjustBalanceLocation")));
        QTimer::singleShot(600, [&] {
            const auto items = stock::itemsAtLocation(db, location);
            const int half = int(items.size()) / 2;
            update->pb->setMaximum(int(items.size()));
            update->pb->setValue(half + 1);
            update->lblLocation->setText(QLatin1Char(' ') + items[half].location);
            update->lblItem->setText(QLatin1Char(' ') + items[half].description);
            update->lblPercent->setText(QStringLiteral("Updating balances %1 %").arg(double(half + 1) / items.size() * 100, 0, 'f', 2));
            update->lblTime->show();
            update->lblTime->setText(QStringLiteral("Time: 00:00:07"));
            save(update, out + QStringLiteral("/update.png"));
            update->close();
        });
        openForm(update, ShowAs::Modal);

        // The card from the menu, in the main window as the user finds it,
        // and its summary over it.
        frmInvMain main;
        main.Load();
        main.show();
        if (!QTest::qWaitForWindowExposed(&main))
            return 1;
        QTest::qWait(1000);  // maximised and laid out, as the user finds it
        main.RunCommand(QStringLiteral("mnuStockCard"));
        card = qobject_cast<frmStockCard *>(form(QStringLiteral("frmStockCard")));
        card->txtProdCode->setFocus();
        QTest::keyClicks(card->txtProdCode, item);
        QTest::keyClick(card->txtProdCode, Qt::Key_Tab);
        card->txtStartDate->setDate(QDate(2026, 5, 1));
        card->txtEndDate->setDate(QDate(2026, 5, 31));
        card->optASC->click();
        card->cmdOK->click();
        saveScreen(out + QStringLiteral("/card-in-main.png"));
        // Its right half, at the corrected transfer.
        for (int r = 1; r < card->grdStock->rows(); ++r)
            if (card->grdStock->value(r, 7).toDouble() < 0)
                card->grdStock->setTopRow(std::max(1, r - 4));
        card->grdStock->horizontalScrollBar()->setValue(card->grdStock->horizontalScrollBar()->maximum());
        saveScreen(out + QStringLiteral("/card-in-main-right.png"));
        QTimer::singleShot(600, [&] {
            saveScreen(out + QStringLiteral("/summary-in-main.png"));
            summary->close();
        });
        card->cmdSummary->click();
        return 0;
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
