// Opens the stock transfer entry on a demo database and writes what it
// shows as PNG pictures: a new transfer with typed lines, one filled from a
// withdrawal request, a correction with the issuance picker over it, and a
// transfer at a site whose Add needs the target first:
//
//   shot_transferentry --data-dir /tmp/demo-wd --pages /tmp/wd-entry
//
// The demo is made when the folder is empty; each run adds a request and
// an issuance under new numbers.

#include "app/modInventory.h"
#include "common/demoshot.h"
#include "demo/demodata.h"
#include "platform/apperror.h"
#include "platform/kit/linearea.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"
#include "stock/frmIssuanceList.h"
#include "stock/frmTransferInOut.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>

using namespace inv;

namespace {

// Drives the transfer entry through four scenes and saves pictures of the real screen. main picks
// a source, two targets and six items they share, then stores a request and an issuance under new
// numbers for the scenes to work on. Each scene passes its steps to openEntry, which runs them
// from a timer while the modal form is open; the typing helpers set a box and then call the form's
// own check. settle keeps events flowing so that windows are painted before picture reads the
// screen. This folder path must be set before the first picture.
QString pages;

// The windows given, as one picture of the screen around them.
void picture(const QList<QWidget *> &windows, const QString &name)
{
    // Uniting with a null rectangle gives the other one, so the first window sets the start.
    // Frames of 800x600 at (100,100) and 900x500 at (220,260) give 1020x660 at (100,100). The list
    // must not be empty, as first() is used below.
    QRect frame;
    for (QWidget *w : windows)
        frame = frame.united(w->window()->frameGeometry());
    const QString file = pages + QLatin1Char('/') + name + QStringLiteral(".png");
    // Window 0 stands for the whole screen, so a dialog lying over the entry appears in place.
    // Anything else covering that area would be in the picture too.
    windows.first()->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(file);
    std::printf("%s\n", qPrintable(file));
}

// Waits by running the event loop instead of sleeping, so painting and other timers go on
// meanwhile. The reference to done stays valid because the loop cannot end before the timer has
// set it.
void settle(int ms)
{
    bool done = false;
    QTimer::singleShot(ms, [&] { done = true; });
    while (!done)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

frmTransferInOut *entry() { return static_cast<frmTransferInOut *>(inv::form(QStringLiteral("frmTransferInOut"))); }

// Opens the entry modally; `steps` run once it shows and end by closing it.
void openEntry(const QString &request, std::function<void(frmTransferInOut *)> steps)
{
    frmTransferInOut *e = entry();
    // Queued before the form opens, because a modal openForm returns only after the form closes;
    // the form's own event loop fires the timer. The steps are copied into the lambda, and having
    // e as context cancels the timer if the form is destroyed.
    QTimer::singleShot(700, e, [e, steps] {
        steps(e);
        // Ends the modal loop, which lets openEntry return and the next scene start.
        static_cast<QDialog *>(e)->done(QDialog::Rejected);
    });
    inv::openForm<frmTransferInOut>(e, inv::ShowAs::Modal, [&](frmTransferInOut &f) {
        f.RequestNumber = request;
        f.setRecordNumber(0);
    });
}

// Text set from code does not emit editingFinished as leaving a line edit does, so the check is
// called directly; typeLine does the same for code and quantity.
void typeTarget(frmTransferInOut *e, const QString &name)
{
    e->cboTargetLocation->setCurrentText(name);
    e->checkTarget();
}

// A line as the boxes take it: the code looked up, the quantity, Ok.
void typeLine(frmTransferInOut *e, const QString &code, const QString &quantity)
{
    e->lineArea().addClicked();
    e->txtProdCode->setText(code);
    e->checkCode();
    e->txtWithdraw->setText(quantity);
    e->checkQuantity();
    e->lineArea().okClicked();
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Messages are answered Yes at once, as a box waiting for a user would stall the scenes. Their
    // text goes to stderr, apart from the picture paths on stdout.
    inv::setMessageInterceptor([](const ShownMessage &m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return QMessageBox::Yes;
    });
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-wd"));
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::InventoryTypeAccess = QStringLiteral("A");
        const Rows mine = db.query(QStringLiteral("SELECT u.LocationID, l.Location FROM tbInvUserLocation u JOIN tbInvLocation l "
                                                  "ON l.LocationID = u.LocationID WHERE u.UserID = ? ORDER BY u.LocationID"),
                                   {QLatin1String(demo::AdminUser)});
        if (mine.isEmpty())
            return 1;
        const QString source = mine[0].text(0);
        modInventory::DefaultLocation = source;
        const Rows targets = db.query(QStringLiteral("SELECT LocationID, Location FROM tbInvLocation WHERE LocationID <> ? "
                                                     "ORDER BY LocationID LIMIT 2"),
                                      {source});
        // Checked before the next query, which already reads targets[1].
        if (targets.size() < 2) {
            std::fprintf(stderr, "the demo has too few locations\n");
            return 1;
        }
        // Items both targets keep too, so that a stock-keeping target takes them.
        const Rows items = db.query(QStringLiteral("SELECT ItemID FROM tbInvent s WHERE s.LocationID = ? AND EXISTS (SELECT 1 "
                                                   "FROM tbInvent t WHERE t.LocationID = ? AND t.ItemID = s.ItemID) AND EXISTS "
                                                   "(SELECT 1 FROM tbInvent t WHERE t.LocationID = ? AND t.ItemID = s.ItemID) "
                                                   "ORDER BY ItemID LIMIT 6"),
                                    {source, targets[0].text(0), targets[1].text(0)});
        // Six items are needed because the scenes and the stored lines use indexes 0 to 5, the
        // last one in the final scene.
        if (targets.size() < 2 || items.size() < 6) {
            std::fprintf(stderr, "the demo has too few locations or items\n");
            return 1;
        }
        const QString target = targets[0].text(1);
        // One number serves the whole run: if the highest record is 41, run is 42 and the
        // documents are RQ-0042, IS-0042 and WD-0042. Numbers above 9999 are not cut, only left
        // without padding. Storing the issuance under run raises the maximum for the next run.
        const int run = db.scalar(QStringLiteral("SELECT COALESCE(MAX(RecordNumber), 0) + 1 FROM tbInvWithdrawHeader")).toInt();
        const QString tag = QString::number(run).rightJustified(4, QLatin1Char('0'));
        const QDateTime now = QDateTime::currentDateTime();
        const QString request = QStringLiteral("RQ-") + tag;
        db.exec(QStringLiteral("INSERT INTO tbInvWithDrawRequest (DocumentNumber, RequestDate, LocationID, TargetLocationID, "
                               "RequestedBy, Remarks) VALUES (?, ?, ?, ?, 'NURSE1', 'for the night shift')"),
                {request, now, source, targets[0].text(0)});
        // Four lines, numbered from 1: quantities 10 to 13 at costs 2.75 to 5.75.
        for (int i = 0; i < 4; ++i)
            db.exec(QStringLiteral("INSERT INTO tbInvWithDrawRequestDetails (DocumentNumber, LineNumber, ItemID, Quantity, "
                                   "UnitCost, ForRetail) VALUES (?, ?, ?, ?, ?, 'N')"),
                    {request, i + 1, items[i].text(0), 10 + i, 2.75 + i});
        const QString issued = QStringLiteral("IS-") + tag;
        db.exec(QStringLiteral("INSERT INTO tbInvWithdrawHeader (RecordNumber, LocationID, TargetLocationID, TransDate, TransNum, "
                               "CorrectionEntry, Status) VALUES (?, ?, ?, ?, ?, 0, 'P')"),
                {run, source, targets[1].text(0), now.addDays(-1), issued});
        // Uses items 2, 3 and 4 with quantities 5, 6 and 7, at costs 4.5, 5.5 and 6.5.
        for (int i = 0; i < 3; ++i)
            db.exec(QStringLiteral("INSERT INTO tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost, ForRetail, isADS, "
                                   "isTrans) VALUES (?, ?, ?, ?, 'N', 0, 0)"),
                    {run, items[i + 2].text(0), 5 + i, 4.5 + i});

        pages = demoshot::option(args, "--pages", QStringLiteral("/tmp/wd-entry"));
        // Creates missing parent folders as well; saving a picture would not create them.
        QDir().mkpath(pages);

        // The scenes may capture main's locals by reference, since openEntry does not return until
        // the steps have run.
        openEntry({}, [&](frmTransferInOut *e) {
            typeTarget(e, target);
            e->txtDocNum->setText(QStringLiteral("WD-") + tag);
            typeLine(e, items[0].text(0), QStringLiteral("12"));
            typeLine(e, items[1].text(0), QStringLiteral("3"));
            typeLine(e, items[4].text(0), QStringLiteral("40"));
            e->txtProdCode->setFocus();
            settle(300);
            picture({e}, QStringLiteral("transfer-new"));
        });
        // Nothing is typed here: the lines shown come from the request number handed to the form.
        openEntry(request, [&](frmTransferInOut *e) {
            settle(300);
            picture({e}, QStringLiteral("transfer-from-request"));
        });
        openEntry({}, [&](frmTransferInOut *e) {
            auto *picker = static_cast<frmIssuanceList *>(inv::form(QStringLiteral("frmIssuanceList")));
            // Armed before pickCorrection, which does not return while the picker is open; the
            // lambda runs inside that call, and its click on cmdSelect makes the choice that lets
            // it go on.
            QTimer::singleShot(700, picker, [&, picker] {
                // Shifted right and down from the entry's corner, so that part of the entry stays
                // visible behind the picker.
                picker->move(e->frameGeometry().topLeft() + QPoint(120, 160));
                settle(300);
                picture({e, picker}, QStringLiteral("transfer-correction-picker"));
                picker->flexMSHInvoice->setCurrentCell(1, 0);
                picker->cmdSelect->click();
            });
            e->pickCorrection();
            settle(300);
            // The same pattern for the second choice, this time in the picker's detail grid, so
            // the timer again has to be set before pickLine.
            QTimer::singleShot(700, picker, [picker] {
                picker->flexInvDetails->setCurrentCell(1, 0);
                picker->cmdSelect->click();
            });
            e->pickLine();
            // A quantity of 2 stays below the smallest one issued above, 5.
            e->txtWithdraw->setText(QStringLiteral("2"));
            e->checkQuantity();
            e->lineArea().okClicked();
            settle(300);
            picture({e}, QStringLiteral("transfer-correction"));
        });
        // Set before the form opens and never reset, so this scene comes last; an earlier place
        // would change the site for the scenes after it.
        modInventory::ClientName = QStringLiteral("KRTA");
        openEntry({}, [&](frmTransferInOut *e) {
            typeTarget(e, targets[1].text(1));
            typeLine(e, items[5].text(0), QStringLiteral("6"));
            e->txtProdCode->setFocus();
            settle(300);
            picture({e}, QStringLiteral("transfer-krta"));
        });
        return 0;
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
