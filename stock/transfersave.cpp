/*
 * Stores a transfer as a pending document: a header, its lines, and a conversion row for each line
 * marked convert. saveTransfer runs the whole sequence in one transaction: the user's location,
 * the request, the claim of a stored document, the header checks, the clearing of old lines or the
 * numbering of a new header, and last the lines. The check functions report a broken rule by
 * throwing, which ends the save, and they take the name to put in the error so that other callers
 * can share them. A correction's line quantities are stored below zero.
 */
#include "stock/transfersave.h"

#include "app/userlocations.h"
#include "platform/apperror.h"
#include "platform/db/columnarrays.h"
#include "platform/db/keys.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/kit/linecells.h"
#include "platform/quantity.h"
#include "platform/vocabulary.h"

#include <cmath>

namespace stock {

namespace {

using inv::Args;
using inv::Db;

const QString Source = QStringLiteral("SaveTransferDocument");
const inv::CodeColumn TransferRecordNumber{QStringLiteral("tbInvWithdrawHeader"), QStringLiteral("RecordNumber"), 10, false,
                                           true};

// The next number of the source's own counter, advanced in one statement.
int nextLocationCounter(Db &db, const QString &sourceId)
{
    // A counter never set counts as 0, so the first number is 1. A source that does not exist
    // updates no row and comes back as null, which is refused below.
    const QVariant counter = db.scalar(QStringLiteral("UPDATE tbInvLocation SET WDCounter = COALESCE(WDCounter, 0) + 1 "
                                                      "WHERE LocationID = ? RETURNING WDCounter"),
                                       {sourceId});
    if (counter.isNull())
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, Source,
                            QStringLiteral("Location %1 is not found: the transfer cannot be numbered.").arg(sourceId));
    return counter.toInt();
}

bool isNewNumber(const QString &number)
{
    // An empty number and "New" in any letter case, with or without blanks around it, both ask for
    // a number to be given.
    const QString n = number.trimmed();
    return n.isEmpty() || n.compare(QLatin1String("New"), Qt::CaseInsensitive) == 0;
}

// Claims a stored pending document; one posted or deleted meanwhile is
// refused.
void claimStored(Db &db, const Transfer &t)
{
    // The Status condition makes this update the claim: zero rows changed means the document is no
    // longer pending. The changed row stays locked until the transaction ends, so a posting cannot
    // take the document while its lines are being replaced.
    if (db.exec(QStringLiteral("UPDATE tbInvWithdrawHeader SET LocationID = ?, TargetLocationID = ?, TransDate = ?, "
                               "TransNum = ?, CorrectionEntry = ? WHERE RecordNumber = ? AND Status IS NULL"),
                {t.sourceId.trimmed(), t.targetId.trimmed(), t.transDate, t.documentNumber.trimmed(), t.correction ? 1 : 0,
                 t.recordNumber}) == 0)
        inv::refuseUnclaimed(db, QStringLiteral("tbInvWithdrawHeader"), t.recordNumber, TransferAlreadyPosted);
}

// The item a line of `itemId` converts into at the source; empty for none.
QString transferCodeAt(Db &db, const QString &sourceId, const QString &itemId)
{
    return db.scalar(QStringLiteral("SELECT TransCode FROM tbInvent WHERE LocationID = ? AND ItemID = ?"),
                     {sourceId.trimmed(), itemId.trimmed()})
        .toString()
        .trimmed();
}

bool locationFound(Db &db, const QString &locationId)
{
    // A row without columns is how queryRow answers when nothing matched.
    return db.queryRow(QStringLiteral("SELECT 1 AS Found FROM tbInvLocation WHERE LocationID = ?"), {locationId.trimmed()})
               .columnCount() > 0;
}

// The lines in their order, each value checked first. An expiry left at
// today's date counts as none: NULLIF against `today`, or the server's date
// when none is given, in the statement itself. Every line goes in one
// statement, bound as one list (BoundRows).
void insertLines(Db &db, const Transfer &t, const TransferSaveContext &context)
{
    // `quantity` is the signed, rounded value for the line; `typed` keeps the entry as it was for
    // the conversion row. `line` points into t.lines, which must not change while this list is in
    // use.
    struct Checked {
        QString item;
        double quantity, typed, unitCost;
        const TransferLine *line;
    };
    QVector<Checked> lines;
    int row = 0;
    for (const TransferLine &l : t.lines) {
        ++row;
        const QString item = l.itemId.trimmed();
        if (item.isEmpty())
            continue;
        const inv::LineCells cells(Source, row);
        const double typed = cells.number(l.quantity, "quantity");
        const double unitCost = cells.number(l.unitCost, "unit cost");
        // In a correction both 5 and -5 are stored as -5. Rounding comes before the check, so an
        // amount too small for the scale becomes 0 and is refused as missing rather than stored as
        // an empty movement.
        const double stored = inv::roundToScale(t.correction ? -qAbs(typed) : typed, inv::QtyScale);
        const QString named = QStringLiteral("Line %1 (%2)").arg(row).arg(item);
        checkTransferQuantity(stored, t.correction, named, Source);
        checkTransferUnitCost(unitCost, named, Source);
        lines.append({item, stored, typed, unitCost, &l});
    }
    QStringList items;
    for (const Checked &c : lines)
        items << c.item;
    // One lookup for the whole document, so the message can name every item missing at the source
    // at once, before any line is written.
    if (const QStringList notKept = inv::itemsNotKeptAt(db, t.sourceId, items); !notKept.isEmpty())
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, Source, inv::notKeptMessage(db, t.sourceId, notKept));
    // The null still carries the date type; COALESCE in the statement then falls back to the
    // server's day.
    const QVariant today = context.today.isValid() ? QVariant(context.today) : QVariant(QMetaType::fromType<QDate>());
    const auto retail = [](const TransferLine &l) { return l.forRetail ? QStringLiteral("Y") : QStringLiteral("N"); };
    inv::BoundRows values(db, {{"item", "TEXT"}, {"q", "NUMERIC"}, {"cost", "NUMERIC"}, {"retail", "TEXT"},
                               {"ads", "INTEGER"}, {"expiry", "DATE"}, {"trans", "INTEGER"}});
    for (const Checked &c : lines)
        values.add({c.item, c.quantity, c.unitCost, retail(*c.line), c.line->ads ? 1 : 0, c.line->expiry, c.line->convert ? 1 : 0});
    // The placeholders are positional: the record number and today stand in the SELECT, ahead of
    // those in values.source(), so their arguments must come first. ORDER BY n keeps the lines in
    // the order they were added. With today at March 5, an expiry of March 5 is stored as null and
    // March 6 is kept.
    db.exec(QStringLiteral("INSERT INTO tbInvWithdrawDetails (RecordNumber, ItemID, Quantity, UnitCost, ForRetail, isADS, "
                           "ExpiryDate, isTrans) SELECT ?, item, q, cost, retail, ads, NULLIF(expiry, COALESCE(CAST(? AS {date}), "
                           "{today})), trans FROM ")
                + values.source() + QStringLiteral(" ORDER BY n"),
            Args{t.recordNumber, today} + values.args());
    // The conversion row takes the amount without its sign: a correction typed as -5 gives 5 here
    // and -5 on its line. An item without a transfer code throws, which refuses the whole
    // document.
    for (const Checked &c : lines)
        if (c.line->convert)
            recordTaggedLine(db, t.recordNumber, c.item, t.sourceId, qAbs(c.typed), context.userId, t.targetId);
}

}  // namespace

// Throws on the first rule broken. The locations are looked up before they are compared, so two
// identical unknown codes are reported as not found, not as an invalid target.
void checkTransferHeader(Db &db, const QString &sourceId, const QString &targetId, const QDateTime &transDate,
                         const QString &source)
{
    const auto refuse = [&](const QString &text) { throw inv::AppError(inv::AppError::DatabaseErrorNumber, source, text); };
    if (!locationFound(db, sourceId))
        refuse(QStringLiteral("The source location %1 is not found.").arg(sourceId.trimmed()));
    if (!locationFound(db, targetId))
        refuse(QStringLiteral("The target location %1 is not found.").arg(targetId.trimmed()));
    if (!isValidTarget(sourceId, targetId))
        refuse(InvalidTargetLocation);
    if (!transDate.isValid())
        refuse(QStringLiteral("The transaction date is not a valid date."));
    // The day comes from the server, so a wrong workstation clock cannot widen the window. Only
    // dates are compared and both ends are allowed: 23:59 on the server's day passes, 00:00 on the
    // next day does not.
    const QDate serverDay = db.scalar(QStringLiteral("SELECT {today}")).toDate();
    if (transDate.date() < EarliestTransferDate || transDate.date() > serverDay)
        refuse(QStringLiteral("The transaction date %1 is not between %2 and the server's date %3.")
                   .arg(transDate.toString(QStringLiteral("MM/dd/yyyy")), EarliestTransferDate.toString(QStringLiteral("MM/dd/yyyy")),
                        serverDay.toString(QStringLiteral("MM/dd/yyyy"))));
}

// Expects the value already rounded to the stored scale; the exact comparison with 0 relies on
// that.
void checkTransferQuantity(double stored, bool correction, const QString &line, const QString &source)
{
    if (stored == 0)
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, source, line + QStringLiteral(": ") + QuantityMissing);
    if (stored < 0 && !correction)
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, source, line + QStringLiteral(": ") + QuantityBelowZero);
}

// Zero is a valid cost. The finite test is needed because infinity would pass the comparison with
// 0.
bool isValidUnitCost(double cost) { return std::isfinite(cost) && cost >= 0; }

// Blanks around a code do not count but letter case does; two empty codes are the same location
// and so invalid.
bool isValidTarget(const QString &sourceId, const QString &targetId) { return sourceId.trimmed() != targetId.trimmed(); }

void checkTransferUnitCost(double cost, const QString &line, const QString &source)
{
    if (!isValidUnitCost(cost))
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, source, line + QStringLiteral(": ") + InvalidUnitCost);
}

// Returns the message instead of throwing, so the caller decides what to do with it; an empty
// result means no item stands in the way.
QString refusedAtTarget(Db &db, const QString &sourceId, const QString &targetId, const QVector<TransferLine> &lines,
                        bool correction)
{
    const QString target = targetId.trimmed();
    // Without a target, or with one that keeps no stock, no item needs a row there.
    if (target.isEmpty() || !inv::locationKeepsStock(db, target))
        return {};
    QStringList received;
    for (const TransferLine &l : lines) {
        const QString item = l.itemId.trimmed();
        if (item.isEmpty())
            continue;
        // A converted line arrives as its transfer-code item, so that code is what the target must
        // keep. A correction converts nothing and is checked under the line's own item.
        const QString code = l.convert && !correction ? transferCodeAt(db, sourceId, item) : QString();
        received << (code.isEmpty() ? item : code);  // no code: the save refuses the line itself
    }
    const QStringList missing = inv::itemsNotKeptAt(db, target, received);
    return missing.isEmpty() ? QString() : inv::notKeptMessage(db, target, missing);
}

QString insertTransferHeader(Db &db, qint32 recordNumber, const QString &sourceId, const QString &targetId,
                             const QDateTime &transDate, const QString &documentNumber, bool correction, bool perLocation)
{
    const QString source = sourceId.trimmed();
    QString number = documentNumber.trimmed();
    // With perLocation the source's counter advances even when the caller brings its own number;
    // the value is used only when a number has to be given.
    const int counter = perLocation ? nextLocationCounter(db, source) : 0;
    if (isNewNumber(number)) {
        const QString prefix =
            db.scalar(QStringLiteral("SELECT COALESCE(TRIM(WDPrefix), '') FROM tbInvLocation WHERE LocationID = ?"), {source})
                .toString();
        // The prefix is the source's in both cases. The shared "WD" number is drawn only when
        // numbering is not per location.
        number = inv::formatDocNumber(prefix, perLocation ? counter : inv::nextDocNumber(db, QStringLiteral("WD")));
    }
    db.exec(QStringLiteral("INSERT INTO tbInvWithdrawHeader (RecordNumber, LocationID, TargetLocationID, TransDate, TransNum, "
                           "CorrectionEntry) VALUES (?, ?, ?, ?, ?, ?)"),
            {recordNumber, source, targetId.trimmed(), transDate, number, correction ? 1 : 0});
    return number;
}

// The receiving item is looked up at the source and written into the row, so the conversion row
// names both items itself. The quantity is rounded here because callers hand it over as typed.
void recordTaggedLine(Db &db, qint32 recordNumber, const QString &itemId, const QString &sourceId, double quantity,
                      const QString &userId, const QString &targetId)
{
    const QString item = itemId.trimmed(), source = sourceId.trimmed();
    const QString code = transferCodeAt(db, source, item);
    if (code.isEmpty())
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("sp_inv_InsertTransfer_WPosting"),
                            QStringLiteral("Item %1 has no transfer code at this location.").arg(item));
    db.exec(QStringLiteral("INSERT INTO tbinvWDItemTransfer (RecordNumber, SourceItem, ReceivingItem, LocationID, "
                           "TargetLocationID, Quantity, UserID, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, {now})"),
            {recordNumber, item, code, source, targetId.trimmed(), inv::roundToScale(quantity, inv::QtyScale),
             userId.trimmed()});
}

// The caller's document gets its numbers only after the transaction has succeeded. A failed save
// therefore leaves a new document at record number 0, and the next attempt treats it as new again.
void saveTransfer(Db &db, Transfer &transfer, const TransferSaveContext &context)
{
    Transfer saved;
    inv::runInTransaction(db, [&] {
        inv::requireUserLocation(db, context.userId, transfer.sourceId);
        Transfer t = transfer;  // a retry starts from the document as handed over
        t.sourceId = t.sourceId.trimmed();
        t.targetId = t.targetId.trimmed();
        // The request first: a second answer stops before anything is written.
        answerRequest(db, t.requestNumber, context.userId);
        // Record number 0 marks a new document. A stored one must be claimed before its lines are
        // touched; the claim already writes the header, and a check that fails below undoes it
        // with the rest.
        if (t.recordNumber != 0)
            claimStored(db, t);
        checkTransferHeader(db, t.sourceId, t.targetId, t.transDate, Source);
        if (t.recordNumber != 0) {
            // Lines and conversion rows are replaced as a whole; conversion rows left behind would
            // stand beside the new ones and be converted too.
            db.exec(QStringLiteral("DELETE FROM tbInvWithdrawDetails WHERE RecordNumber = ?"), {t.recordNumber});
            db.exec(QStringLiteral("DELETE FROM tbinvWDItemTransfer WHERE RecordNumber = ?"), {t.recordNumber});
        } else {
            t.recordNumber = inv::nextCode(db, TransferRecordNumber).toInt();
            // The number may have been given just now, so it is taken back for the caller. A
            // stored document keeps the number it came with.
            t.documentNumber = insertTransferHeader(db, t.recordNumber, t.sourceId, t.targetId, t.transDate,
                                                    t.documentNumber, t.correction, context.perLocation);
        }
        insertLines(db, t, context);
        saved = t;
    });
    transfer.recordNumber = saved.recordNumber;
    transfer.documentNumber = saved.documentNumber;
}

// Marks the withdrawal request behind a transfer as answered by this user, or throws. A request
// whose Status was never set counts as pending.
void answerRequest(Db &db, const QString &requestNumber, const QString &userId)
{
    const QString request = requestNumber.trimmed();
    // A transfer that does not come from a request has nothing to answer.
    if (request.isEmpty())
        return;
    // The claim: only a pending request is taken, and its row stays held
    // until the save commits, so a second workstation waits and then finds
    // it answered.
    if (db.exec(QStringLiteral("UPDATE tbInvWithDrawRequest SET Status = %1, ProcessDate = {now}, ProcessBy = ? "
                               "WHERE DocumentNumber = ? AND COALESCE(Status, %2) = %2")
                    .arg(inv::quoted(inv::PostingState::Posted), inv::quoted(inv::PostingState::Pending)),
                {userId.trimmed(), request})
        > 0)
        return;
    // Reached only when the claim changed no row. This read tells the two reasons apart: no row
    // means the request is gone, otherwise the message names who answered it.
    const inv::Row answered =
        db.queryRow(QStringLiteral("SELECT ProcessBy FROM tbInvWithDrawRequest WHERE DocumentNumber = ?"), {request});
    throw inv::AppError(inv::AppError::DatabaseErrorNumber, Source,
                        answered.columnCount() == 0
                            ? RequestGone.arg(request)
                            : RequestAlreadyAnswered.arg(request, answered.text(QStringLiteral("ProcessBy")).trimmed()));
}

}  // namespace stock
