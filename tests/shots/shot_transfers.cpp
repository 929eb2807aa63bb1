// Opens the stock transfer list and its two pickers on a demo database and
// writes what they show as PNG pictures, and renders the MRIS of a 40-line
// transfer and of an issuance with its correction to PNG pages:
//
//   shot_transfers --data-dir /tmp/demo-wd --pages /tmp/wd-pages
//
// The demo is made when the folder is empty; each run adds its transfers
// and a pending request under new numbers.

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/demoshot.h"
#include "demo/demodata.h"
#include "platform/apperror.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"
#include "stock/frmIssuanceList.h"
#include "stock/frmProcessRequest.h"
#include "stock/frmWithdrawHeader.h"
#include "stock/mris.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>

using namespace inv;

namespace {

// Folder the PNG files go to. main sets it from --pages before the first picture() call, and the
// timed lambdas read it when they run.
QString pages;

// Copies the window's frame from the screen instead of rendering the widget, so the title bar and
// anything lying on top appear too. The window must therefore be up and painted before the call.
void picture(QWidget *w, const QString &name)
{
    QWidget *window = w->window();
    const QRect frame = window->frameGeometry();
    const QString file = pages + QLatin1Char('/') + name + QStringLiteral(".png");
    window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(file);
    std::printf("%s\n", qPrintable(file));
}

// Runs `steps` a moment after the next modal dialog shows (which the steps close).
void whenShown(QWidget *w, std::function<void()> steps) { QTimer::singleShot(700, w, std::move(steps)); }

// Keeps the event loop running for `ms` milliseconds so that windows can paint, which a plain
// sleep would prevent. The lambda may hold `done` by reference because the function does not
// return before the timer has fired.
void settle(int ms)
{
    bool done = false;
    QTimer::singleShot(ms, [&] { done = true; });
    while (!done)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// One above the highest record, or 1 for an empty table. Nothing is reserved: the answer stays the
// same until a header is inserted with it.
int nextRecord(Db &db) { return db.scalar(QStringLiteral("SELECT COALESCE(MAX(RecordNumber), 0) + 1 FROM tbInvWithdrawHeader")).toInt(); }

// Writes one header and at most `lines` details, taking products from the start of `items`, and
// returns the record number. A correction carries the flag and negative quantities.
int transfer(Db &db, const QString &source, const QString &target, const QString &number, const Rows &items, int lines,
             bool posted, bool correction, const QDateTime &when)
{
    const int record = nextRecord(db);
    db.exec(QStringLiteral("INSERT INTO tbInvWithdrawHeader (RecordNumber, LocationID, TargetLocationID, TransDate, TransNum, "
                           "CorrectionEntry, Status) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {record, source, target, when, number, correction ? 1 : 0, posted ? QVariant(QStringLiteral("P")) : QVariant()});
    for (int i = 0; i < lines && i < items.size(); ++i)
        db.exec(QStringLiteral("INSERT INTO tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost, ForRetail, isADS, "
                               "ExpiryDate, isTrans) VALUES (?, ?, ?, ?, ?, 0, ?, 0)"),
                {record, items[i].text(0), correction ? -(1 + i % 3) : 2 + (i * 7) % 40, 1.5 + i * 3.25,
                 i % 4 == 0 ? QStringLiteral("Y") : QStringLiteral("N"), i % 3 == 0 ? QVariant(QDate(2028, 1 + i % 12, 1)) : QVariant()});
    return record;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Nobody sits at the screen, so messages go to stderr and are answered No. Installed before
    // the database is opened, to cover messages from that step too.
    inv::setMessageInterceptor([](const ShownMessage &m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return QMessageBox::No;
    });
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-wd"));
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::InventoryTypeAccess = QStringLiteral("A");
        const Rows mine = db.query(QStringLiteral("SELECT u.LocationID FROM tbInvUserLocation u JOIN tbInvLocation l "
                                                  "ON l.LocationID = u.LocationID WHERE u.UserID = ? ORDER BY u.LocationID"),
                                   {QLatin1String(demo::AdminUser)});
        const Rows others = db.query(QStringLiteral("SELECT LocationID FROM tbInvLocation ORDER BY LocationID"));
        // The join makes mine[0] one of `others`, so three locations leave the two targets that
        // are indexed below.
        if (mine.isEmpty() || others.size() < 3) {
            std::fprintf(stderr, "the demo has too few locations\n");
            return 1;
        }
        const QString source = mine[0].text(0);
        QStringList targets;
        for (const Row &r : others)
            if (r.text(0) != source && targets.size() < 2)
                targets << r.text(0);
        const Rows items = db.query(QStringLiteral("SELECT ItemID FROM tbInvMaster ORDER BY ItemID LIMIT 40"));
        // Read before the first insert, so it equals the record number of the first transfer. With
        // a highest record of 12 the tag is 0013; the six headers added here move the next run to
        // 0019, which keeps document numbers apart.
        const int run = nextRecord(db);
        const QString tag = QString::number(run).rightJustified(4, QLatin1Char('0'));
        const QDateTime now = QDateTime::currentDateTime();
        const QString big = QStringLiteral("WD-") + tag;
        transfer(db, source, targets[0], big, items, 40, false, false, now);
        transfer(db, source, targets[1], QStringLiteral("WD-%1A").arg(tag), items, 3, false, false, now);
        transfer(db, source, targets[0], QStringLiteral("WD-%1B").arg(tag), items, 6, false, false, now);
        const QString issued = QStringLiteral("IS-") + tag;
        transfer(db, source, targets[0], issued, items, 8, true, false, now.addDays(-2));
        // Same document number as the issuance, one day later and under its own record. The first
        // two products were issued as 2 and 9 and are corrected by -1 and -2.
        transfer(db, source, targets[0], issued, items, 2, true, true, now.addDays(-1));
        transfer(db, source, targets[1], QStringLiteral("IS-%1C").arg(tag), items, 4, true, false, now.addDays(-3));
        const QString request = QStringLiteral("RQ-") + tag;
        db.exec(QStringLiteral("INSERT INTO tbInvWithDrawRequest (DocumentNumber, RequestDate, LocationID, TargetLocationID, "
                               "RequestedBy, Remarks) VALUES (?, ?, ?, ?, 'NURSE1', 'for the night shift')"),
                {request, now, source, targets[0]});
        // Takes the first five products without a bounds check, so the demo must hold at least
        // that many.
        for (int i = 0; i < 5; ++i)
            db.exec(QStringLiteral("INSERT INTO tbInvWithDrawRequestDetails (DocumentNumber, LineNumber, ItemID, Quantity, "
                                   "UnitCost, ForRetail) VALUES (?, ?, ?, ?, ?, 'N')"),
                    {request, i + 1, items[i].text(0), 10 + i, 2.75 + i});

        pages = demoshot::option(args, "--pages", QStringLiteral("/tmp/wd-pages"));
        // Saving a picture does not create folders, so the path has to exist before the first page
        // is written.
        QDir().mkpath(pages);
        const QString mris = QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/rptMRISReport.rpt");
        modInventory::OpenReport(mris, stock::mrisParameters(source, big, QStringLiteral("ADMINISTRATOR")));
        // Receives no report argument: it works on the one opened just before, so each OpenReport
        // must be followed by its own rendering.
        demoshot::renderCurrentReport(db, pages, QStringLiteral("mris-40-lines"));
        modInventory::OpenReport(mris, stock::mrisParameters(targets[0], issued, {}, stock::MrisSide::Target));
        demoshot::renderCurrentReport(db, pages, QStringLiteral("mris-correction"));

        // The list, its request button in the red shade.
        auto *list = static_cast<frmWithdrawHeader *>(inv::form(QStringLiteral("frmWithdrawHeader")));
        list->ensureLoaded();
        list->show();
        // Polled and blinked by hand, after the request has been inserted, so the picture does not
        // depend on when timers fire.
        list->pollRequests();
        list->blinkTick();
        list->blinkTick();
        settle(700);
        picture(list, QStringLiteral("transfer-list"));

        auto *requests = static_cast<frmProcessRequest *>(inv::form(QStringLiteral("frmProcessRequest")));
        // Armed before openForm, because a modal call returns only once the dialog is closed. The
        // timer fires inside the dialog's own event loop, and reject() at the end lets main go on.
        whenShown(requests, [requests] {
            requests->grdListing->setCurrentCell(requests->grdListing->rows() - 1, 0);
            requests->LoadDetails();
            settle(300);
            picture(requests, QStringLiteral("request-picker"));
            requests->reject();
        });
        inv::openForm<frmProcessRequest>(requests, inv::ShowAs::Modal);

        auto *issuances = static_cast<frmIssuanceList *>(inv::form(QStringLiteral("frmIssuanceList")));
        // Each entry holds location, document, target and picture name, in that order.
        const QList<QStringList> modes{{source, QString(), QString(), QStringLiteral("issuances-by-location")},
                                       {QString(), QString(), targets[0], QStringLiteral("issuances-by-target")},
                                       {source, issued, QString(), QStringLiteral("issuances-by-document")}};
        for (const QStringList &m : modes) {
            whenShown(issuances, [issuances, name = m[3]] {
                picture(issuances, name);
                issuances->reject();
            });
            // All three filters are assigned each round, the empty ones too, because one form
            // object serves every round and would otherwise keep the previous values.
            inv::openForm<frmIssuanceList>(issuances, inv::ShowAs::Modal, [&m](frmIssuanceList &f) {
                f.LocationID = m[0];
                f.DocNum = m[1];
                f.TargetLocationID = m[2];
            });
        }
        list->close();
        return 0;
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
