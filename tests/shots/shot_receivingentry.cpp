// Opens the receiving entry screen on a demo database and writes a picture
// of each state to a folder:
//
//   shot_receivingentry --data-dir /tmp/demo-re --pictures /tmp/re-shots
//
// new.png (before Confirm), confirmed.png, kinds.png (free-goods and
// donation lines), correction.png (a posted report being corrected) and
// krta.png (the pending demo report at site KRTA).

#include "app/modInventory.h"
#include "common/demoshot.h"
#include "platform/apperror.h"
#include "platform/forms/form.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"
#include "receiving/frmPurchaseRecording.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <cstdio>

using namespace inv;

namespace {

QString folder;

// Gives back a freshly loaded and shown screen. Earlier forms are released first, so callers take
// the new pointer and drop the old one. The record number goes in before ensureLoaded so that
// loading finds it there; 0 stands for a new entry.
frmPurchaseRecording *open(qint32 record)
{
    inv::releaseForms();
    auto *e = static_cast<frmPurchaseRecording *>(inv::form(QStringLiteral("frmPurchaseRecording")));
    e->setRecordNumber(record);
    e->ensureLoaded();
    e->show();
    QApplication::processEvents();
    return e;
}

void picture(QWidget *w, const char *name)
{
    // Lets pending layout and paint events run, so that the grab shows the state the last calls
    // left.
    QApplication::processEvents();
    const QString file = folder + QLatin1Char('/') + QLatin1String(name);
    w->grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

// Fills the boxes from code, which does not set off Qt's editingFinished signal, so each check is
// called by hand after its box. UpdateList comes last, once lot number and ticks are in place.
void typeLine(frmPurchaseRecording *e, const QString &code, const QString &quantity, bool free, bool donation)
{
    e->txtProdCode->setText(code);
    e->CheckItemCode();
    e->txtWithdraw->setText(quantity);
    e->CheckQuantity();
    e->txtLotNumber->setText(QStringLiteral("L-") + code);
    e->chkFree->setChecked(free);
    e->chkDonation->setChecked(donation);
    e->UpdateList();
}

void confirmed(frmPurchaseRecording *e, int type, const QString &supplier, const QString &doc)
{
    HiddenKey(e->cboTransType).select(QString::number(type));
    e->Confirm();
    e->txtSupplierCode->setText(supplier);
    e->CheckSupplier();
    e->txtDocNum->setText(doc);
    e->CheckDocumentNumber();
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    inv::setMessageInterceptor([](const ShownMessage &m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return QMessageBox::Yes;
    });
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-re"));
        if (!demoshot::signInAdmin(db))
            return 1;
        // Must be settled before the item query and the first open(), since the query binds it as
        // its location.
        if (modInventory::DefaultLocation.isEmpty())
            modInventory::DefaultLocation = QStringLiteral("19");   // the demo's warehouse
        folder = demoshot::option(args, "--pictures", QStringLiteral("/tmp/re-shots"));
        QDir().mkpath(folder);
        const Rows items = db.query(QStringLiteral("SELECT i.ItemID FROM tbInvent i JOIN tbInvMaster m ON m.ItemID = i.ItemID "
                                                   "WHERE i.LocationID = ? AND COALESCE(m.WithLotNumber, 0) = 0 "
                                                   "ORDER BY i.ItemID LIMIT 4"),
                                    {modInventory::DefaultLocation});

        frmPurchaseRecording *e = open(0);
        picture(e, "new.png");
        confirmed(e, 1, QStringLiteral("1"), QStringLiteral("SI-90001"));
        picture(e, "confirmed.png");

        e = open(0);
        confirmed(e, 3, QStringLiteral("2"), QStringLiteral("SI-90002"));
        e->AddLine();
        // Alternates the two kinds, never both on one line: rows 0 and 2 are free goods with
        // quantities 2 and 4, rows 1 and 3 donations with 3 and 5. Fewer items simply give fewer
        // lines.
        for (int i = 0; i < items.size(); ++i)
            typeLine(e, items.at(i).text(QStringLiteral("ItemID")), QString::number(2 + i), i % 2 == 0, i % 2 == 1);
        picture(e, "kinds.png");

        const Row posted = db.queryRow(QStringLiteral("SELECT RecordNumber, SupplierID, TransNum FROM tbInvRRHeader "
                                                      "WHERE SummaryCode = 'PU' AND Status = 'P' ORDER BY RecordNumber LIMIT 1"));
        // A row without columns means no posted report was found; the picture is then left out and
        // the run goes on.
        if (posted.columnCount() > 0) {
            e = open(0);
            // The document number stays blank here because TakeCorrectionDocument is handed the
            // number of the posted report.
            confirmed(e, 1, posted.text(QStringLiteral("SupplierID")), QString());
            e->TakeCorrectionDocument(posted.number(QStringLiteral("RecordNumber")), posted.text(QStringLiteral("TransNum")));
            picture(e, "correction.png");
        }

        // MIN over no rows yields NULL, which toLongLong turns into 0, so the test below also
        // covers a demo without a pending report.
        const qint64 pending = db.scalar(QStringLiteral("SELECT MIN(RecordNumber) FROM tbInvRRHeader WHERE SummaryCode = 'PU' "
                                                        "AND Status IS NULL"))
                                   .toLongLong();
        if (pending > 0) {
            // Set before open() so that the screen loads under this site. Nothing sets it back, so
            // this picture has to stay the last one.
            modInventory::ClientName = QStringLiteral("KRTA");
            e = open(qint32(pending));
            picture(e, "krta.png");
        }
        // Done inside the try block, while the database and the application still exist.
        inv::releaseForms();
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
