// Pictures of the count (at GEXO, with its reason list), the credit memo and
// the item-to-item conversion in both directions on a demo database, and the
// correction report of a count of three items as PNG pages.
//
//   shot_adjustments --data-dir /tmp/demo-adjustments --out /tmp/adjustments

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/asuser.h"
#include "common/demoshot.h"
#include "platform/apperror.h"
#include "platform/kit/hiddenkey.h"
#include "stock/adjustment.h"
#include "stock/frmAdjustCount.h"
#include "stock/frmTransferItem.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

using namespace inv;

namespace {

// Drives the stock forms like a user at the keyboard and writes PNG pictures of them to the output
// folder. main opens the demo database, signs in, prepares linked items and a three-item count,
// renders its report, then fills and saves each form in turn. The steps share state in
// modInventory, such as CurrentUser, DefaultLocation and ClientName, so sign-in and those
// assignments come before the forms that follow them. Each picture goes through save, which keeps
// events running for 300 ms so that pending painting is done before the grab.
void save(QWidget *w, const QString &file)
{
    QTest::qWait(300);
    w->grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

// Selecting all first makes the typed text replace the old content, and the closing Tab moves the
// focus on, which sets off the field's check.
void typeAndTab(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-adjustments"));
        const QString out = demoshot::option(args, "--out", QStringLiteral("/tmp/adjustments"));
        QDir().mkpath(out);
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::LoadInventoryTypeAccess();
        const QString location = db.scalar(QStringLiteral("SELECT MIN(LocationID) FROM tbInvent")).toString();
        modInventory::DefaultLocation = location;
        // The location needs at least three items, since items[0] to items[2] are read below; the
        // fourth row is spare.
        const Rows items = db.query(QStringLiteral("SELECT ItemID FROM tbInvent WHERE LocationID = ? ORDER BY ItemID LIMIT 4"), {location});
        const QString first = items[0].text(QStringLiteral("ItemID")), second = items[1].text(QStringLiteral("ItemID"));
        // Links the first item to the second through TransCode before the conversion form opens,
        // where only the first item's code is typed. A rerun writes the same value again.
        db.exec(QStringLiteral("UPDATE tbInvent SET TransCode = ? WHERE LocationID = ? AND ItemID = ?"), {second, location, first});

        // A count of three items under one number, and its report.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvAdjustment WHERE TransNum = 'PC-2026-07'")).toInt() == 0) {
            // Skipped when the data folder already holds this number, so a rerun does not add
            // three more counts. The index i picks both the item and its reason.
            const char *reasons[] = {"EXPIRED STOCK PULLED OUT", "DAMAGED IN TRANSIT", "RECOUNT AFTER INVENTORY"};
            for (int i = 0; i < 3; ++i) {
                stock::Count c;
                c.locationId = location;
                c.itemId = items[i].text(QStringLiteral("ItemID"));
                c.documentNo = QStringLiteral("PC-2026-07");
                c.purpose = QLatin1String(reasons[i]);
                c.userId = modInventory::CurrentUser->EmployeeCode;
                // Places the counts three, two and one hours before now, in the order of i.
                c.transDate = QDateTime::currentDateTime().addSecs(-3600 * (3 - i));
                // Gives 40, 55 and 70 for the three items.
                c.counted = 40 + 15 * i;
                stock::saveCount(db, c);
            }
        }
        modInventory::OpenReport(QCoreApplication::applicationDirPath() + QStringLiteral("/rptCorrection.rpt"),
                                 {location, QStringLiteral("PC-2026-07")});
        // Works on the report opened just above, so the two calls must stay in this order.
        demoshot::renderCurrentReport(db, out, QStringLiteral("rptCorrection"));

        // The count at GEXO: the reason asked for, then the reason list.
        modInventory::ClientName = QStringLiteral("GEXO");
        auto *count = qobject_cast<frmAdjustCount *>(form(QStringLiteral("frmAdjustCount")));
        openForm(count, ShowAs::Separate);
        // A field is checked as the focus leaves it, which needs the window active.
        if (!asuser::activate(*count))
            return 1;
        typeAndTab(count->txtDocNum, QStringLiteral("PC-2026-08"));
        typeAndTab(count->txtProdCode, first);
        typeAndTab(count->txtManualCount, QStringLiteral("48"));
        save(count, out + QStringLiteral("/count-GEXO.png"));
        // Armed before the click because click() runs its handler at once and does not return
        // while a modal list is open; the timer then fires inside that list's event loop.
        QTimer::singleShot(700, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->inherits("frmLookup") && w->isVisible()) {
                    save(w, out + QStringLiteral("/count-reasons.png"));
                    // Closes the list without choosing a reason, which lets the click below
                    // return.
                    static_cast<QDialog *>(w)->reject();
                }
        });
        count->cmdReason->click();
        count->close();
        modInventory::ClientName.clear();

        // The credit memo at ZEKTI.
        modInventory::ClientName = QStringLiteral("ZEKTI");
        // The credit memo is the same class as the count, fetched under another form name, so the
        // same fields are filled.
        auto *memo = qobject_cast<frmAdjustCount *>(form(QStringLiteral("frmAdjustCreditMemo")));
        openForm(memo, ShowAs::Separate);
        if (!asuser::activate(*memo))
            return 1;
        typeAndTab(memo->txtDocNum, QStringLiteral("CM-4471"));
        typeAndTab(memo->txtProdCode, first);
        typeAndTab(memo->txtManualCount, QStringLiteral("5"));
        save(memo, out + QStringLiteral("/creditmemo.png"));
        memo->close();
        modInventory::ClientName.clear();

        // The conversion both ways.
        auto *convert = qobject_cast<frmTransferItem *>(form(QStringLiteral("frmTransferItem")));
        openForm(convert, ShowAs::Separate);
        if (!asuser::activate(*convert))
            return 1;
        typeAndTab(convert->txtDocNum, QStringLiteral("IT-0042"));
        typeAndTab(convert->txtProdCode, first);
        convert->optBulk2Pcs->click();
        typeAndTab(convert->txtQuantity, QStringLiteral("2"));
        save(convert, out + QStringLiteral("/convert-bulk-to-pieces.png"));
        // The form stays open with its document number and item; only the direction changes, and
        // 30 replaces the 2 typed before.
        convert->optPcs2Bulk->click();
        typeAndTab(convert->txtQuantity, QStringLiteral("30"));
        save(convert, out + QStringLiteral("/convert-pieces-to-bulk.png"));
        convert->close();
        return 0;
    } catch (const AppError &e) {
        // An AppError from any step ends the run with exit code 1; pictures already written stay
        // in the folder.
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
