// Posts a pending stock transfer from the "Stock Transfer" list on a demo
// database, as a user does, and writes what shows as PNG pictures: each of
// the posting's questions and messages over the list (the confirmation, the
// conversion of the tagged line, its success, the MRIS question), and the
// MRIS viewer the Yes to it opens:
//
//   shot_transferposting --data-dir /tmp/demo-wd --pages /tmp/wd-posting
//
// The demo is made when the folder is empty; each run adds a pending
// transfer (one line tagged for conversion into its pieces) under a new
// number and posts it.

#include "app/modInventory.h"
#include "common/demoshot.h"
#include "demo/demodata.h"
#include "platform/apperror.h"
#include "platform/kit/listgrid.h"
#include "stock/frmWithdrawHeader.h"
#include "stock/transfersave.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <cstdio>

using namespace inv;

namespace {

QString pages;

// The windows given, as one picture of the screen around them.
void picture(const QList<QWidget *> &windows, const QString &name)
{
    QRect frame;
    for (QWidget *w : windows)
        frame = frame.united(w->window()->frameGeometry());
    const QString file = pages + QLatin1Char('/') + name + QStringLiteral(".png");
    windows.first()->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(file);
    std::printf("%s\n", qPrintable(file));
}

void settle(int ms)
{
    bool done = false;
    QTimer::singleShot(ms, [&] { done = true; });
    while (!done)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program's name, which the boxes without a title of their own show.
    QCoreApplication::setApplicationName(QStringLiteral("Inventory"));
    const QStringList args = app.arguments();
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-wd"));
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::InventoryTypeAccess = QStringLiteral("A");
        const Rows mine = db.query(QStringLiteral("SELECT u.LocationID FROM tbInvUserLocation u JOIN tbInvLocation l "
                                                  "ON l.LocationID = u.LocationID WHERE u.UserID = ? ORDER BY u.LocationID"),
                                   {QLatin1String(demo::AdminUser)});
        if (mine.isEmpty())
            return 1;
        const QString source = mine[0].text(0);
        const Rows targets = db.query(QStringLiteral("SELECT LocationID FROM tbInvLocation WHERE LocationID <> ? "
                                                     "ORDER BY LocationID LIMIT 1"),
                                      {source});
        const Rows items = db.query(QStringLiteral("SELECT i.ItemID, COALESCE(i.AverageCost, 0) FROM tbInvent i JOIN tbInvMaster m "
                                                   "ON m.ItemID = i.ItemID WHERE i.LocationID = ? ORDER BY i.ItemID LIMIT 7"),
                                    {source});
        if (targets.isEmpty() || items.size() < 7) {
            std::fprintf(stderr, "the demo has too few locations or items\n");
            return 1;
        }
        const QString target = targets[0].text(0);
        const int record = db.scalar(QStringLiteral("SELECT COALESCE(MAX(RecordNumber), 0) + 1 FROM tbInvWithdrawHeader")).toInt();
        const QString number = QStringLiteral("WP-") + QString::number(record).rightJustified(4, QLatin1Char('0'));
        // The second line converts into the seventh item, its pieces.
        const QString tagged = items[1].text(0), pieces = items[6].text(0);
        db.exec(QStringLiteral("UPDATE tbInvent SET TransCode = ? WHERE LocationID = ? AND ItemID = ?"), {pieces, source, tagged});
        db.exec(QStringLiteral("INSERT INTO tbInvWithdrawHeader (RecordNumber, LocationID, TargetLocationID, TransDate, TransNum, "
                               "CorrectionEntry) VALUES (?, ?, ?, ?, ?, 0)"),
                {record, source, target, QDateTime::currentDateTime(), number});
        for (int i = 0; i < 5; ++i)
            db.exec(QStringLiteral("INSERT INTO tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost, ForRetail, isADS, "
                                   "isTrans) VALUES (?, ?, ?, ?, 'N', 0, ?)"),
                    {record, items[i].text(0), 2 + i, items[i].value(1).toDouble() + 1.25 * i, i == 1 ? 1 : 0});
        stock::recordTaggedLine(db, record, tagged, source, 3, QLatin1String(demo::AdminUser), target);

        pages = demoshot::option(args, "--pages", QStringLiteral("/tmp/wd-posting"));
        QDir().mkpath(pages);

        auto *list = static_cast<frmWithdrawHeader *>(inv::form(QStringLiteral("frmWithdrawHeader")));
        list->ensureLoaded();
        list->show();
        settle(700);
        ListGrid *grid = list->grid();
        int row = -1;
        for (int r = 1; r < grid->rows() && row < 0; ++r)
            for (int c = 0; c < grid->cols(); ++c)
                if (grid->text(r, c) == number)
                    row = r;
        if (row < 0) {
            std::fprintf(stderr, "%s is not listed\n", qPrintable(number));
            return 1;
        }
        grid->setCurrentCell(row, 1);
        settle(300);

        // Each box the posting shows, pictured over the list and answered
        // Yes (or OK).
        int shown = 0;
        QPointer<QWidget> last;
        QTimer watch;
        watch.setInterval(250);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box == last)
                return;
            last = box;
            settle(400);
            const QString words = box->text()
                                      .section(QLatin1Char(' '), 0, 3)
                                      .toLower()
                                      .remove(QRegularExpression(QStringLiteral("[^a-z ]")))
                                      .simplified()
                                      .replace(QLatin1Char(' '), QLatin1Char('-'));
            std::fprintf(stderr, "box: %s\n", qPrintable(box->text()));
            picture({list, box}, QStringLiteral("posting-%1-%2").arg(++shown).arg(words));
            QAbstractButton *answer = box->button(QMessageBox::Yes);
            if (!answer)
                answer = box->button(QMessageBox::Ok);
            if (answer)
                answer->click();
            else
                box->reject();
        });
        watch.start();
        list->button(3)->click();  // "&Post"
        watch.stop();
        settle(1500);
        QWidget *viewer = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QStringLiteral("MRIS Report"))
                viewer = w;
        if (!viewer) {
            std::fprintf(stderr, "no MRIS viewer shown\n");
            return 1;
        }
        picture({viewer}, QStringLiteral("posting-mris-viewer"));
        viewer->close();
        settle(500);
        picture({list}, QStringLiteral("posting-list-after"));
        list->close();
        return 0;
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
