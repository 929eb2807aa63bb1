#pragma once
// The receiving entry's fixture and the clerk's steps in it, shared by the
// programs that test the entry (its opening and header checks, its saves,
// its line entry).
//
// Location 10, suppliers 7 and 8, the five purchase types, items 10001
// (packing 10, list cost 5) and 10002 (lot-tracked), and order PO-1 of
// supplier 7: 10001 with 10 packs and 2 free at 50, VAT-priced, sequence 1.
//
//   receivingentry::setUp(db);
//   frmPurchaseRecording *e = receivingentry::openEntry();
//   receivingentry::confirmType(e, 1);

#include "platform/db/db.h"
#include "platform/msgbox.h"

#include <QDateTime>
#include <QList>
#include <QMessageBox>
#include <QStringList>

class frmPurchaseRecording;
class QWidget;

namespace receivingentry {

inline const QDateTime Now(QDate::currentDate(), QTime(10, 30, 15));

// The fixture, the test user signed in at location 10 (of the site `site`).
void setUp(inv::Db &db, const QString &site = {});
// What each test leaves behind undone: the forms released, the switches off, signed out.
void cleanUp();

frmPurchaseRecording *openEntry(qint32 record = 0);
// Chooses the purchase type by id and confirms it.
void confirmType(frmPurchaseRecording *e, int puId);

// Answers each message box in turn (OK after the list runs out); what was shown is kept.
struct Answers {
    QList<inv::ShownMessage> shown;
    QList<QMessageBox::StandardButton> answers;
    explicit Answers(QList<QMessageBox::StandardButton> a = {});
    ~Answers();
    QStringList texts() const;
};

// A typed line of item `code` in the entry boxes, its item information loaded.
void typeLine(frmPurchaseRecording *e, const QString &code, const QString &quantity, const QString &lot = {});
// A new free-goods report (type 3: lines typed by code, no order) opened
// and confirmed, a new line of `code` typed (typeLine), not yet listed.
frmPurchaseRecording *openWithTypedLine(const QString &code, const QString &quantity, const QString &lot = {});

// A pending report of supplier 7 and type `puId` with one line of 10001, saved through the screen's save.
qint32 savedReport(int puId, const QString &doc = "INV-1", const QString &status = {}, const QString &supplier = "7");

int count(const QString &sql, const inv::Args &args = {});
bool shown(const QWidget *w);

}  // namespace receivingentry
