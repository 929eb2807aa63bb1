#include "receiving/rrsave.h"

#include "platform/db/keys.h"
#include "platform/db/transaction.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"

#include <QSet>

namespace receiving {

namespace {

using inv::Args;
using inv::Db;

const inv::CodeColumn RRRecordNumber{QStringLiteral("tbInvRRHeader"), QStringLiteral("RecordNumber"), 10, false, true};

[[noreturn]] void refuse(const QString &text)
{
    throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("SaveReceivingReport"), text);
}

struct Line {
    int row = 0;  // grid row, 1 up
    QStringList cells;
    bool dropped = false;
    double listCost = 0, packing = 0, quantity = 0, totalCost = 0, netCost = 0;
    QString item() const { return cells.at(col::Item).trimmed(); }
    QString sequence() const { return QString::number(qint64(inv::Val(cells.at(col::POSequence)))); }
    bool is(int column, const char *mark) const { return cells.at(column) == QLatin1String(mark); }
};

// A cell that must hold a number; with `emptyIsZero` an empty cell is 0.
double requiredNumber(const Line &l, int column, const char *what, bool emptyIsZero)
{
    const QString text = l.cells.at(column).trimmed();
    if (text.isEmpty() && emptyIsZero)
        return 0;
    if (!inv::IsNumeric(text))
        refuse(QStringLiteral("Line %1: the %2 is not a number.").arg(l.row).arg(QLatin1String(what)));
    return inv::Val(text);
}

double zeroWhenEmpty(const QString &cell) { return cell.isEmpty() ? 0 : inv::Val(cell); }

QVector<Line> readLines(const ReceivingReport &r)
{
    QVector<Line> lines;
    for (int i = 0; i < r.lines.size(); ++i) {
        Line l;
        l.row = i + 1;
        l.cells = r.lines.at(i);
        while (l.cells.size() < col::Count)
            l.cells << QString();
        if (l.item().isEmpty())
            continue;
        l.dropped = l.is(col::Dropped, "X");
        if (!l.dropped) {
            const bool c = r.correction;
            l.listCost = requiredNumber(l, col::ListCost, "list cost", false);
            l.packing = requiredNumber(l, col::Packing, "packing", false);
            l.quantity = requiredNumber(l, col::Quantity, "quantity", c);
            l.totalCost = requiredNumber(l, col::TotalCost, "total cost", c);
            l.netCost = requiredNumber(l, col::NetCost, "net cost", c);
            if (c) {
                l.quantity = -qAbs(l.quantity);
                l.totalCost = -qAbs(l.totalCost);
                l.netCost = -qAbs(l.netCost);
            }
        }
        lines << l;
    }
    return lines;
}

// The order-line key a line holds: its item, and at NAFU its sequence too.
QString holdKey(const QString &item, const QString &sequence, bool nafu)
{
    return nafu ? item + QLatin1Char('\x1f') + sequence : item;
}

// The release 'U' of one order line the report held.
void releaseLine(Db &db, qint32 record, const QString &item, const QString &sequence, bool nafu)
{
    if (nafu)
        inv::callProcedure(db, QStringLiteral("sp_Inv_UpdatePurchasedItemOnlyStatus_Multiple"), {record, QStringLiteral("U"), item, sequence});
    else
        inv::callProcedure(db, QStringLiteral("sp_Inv_UpdatePurchasedItemOnlyStatus"), {record, QStringLiteral("U"), item});
}

// The hold 'X' of every open order line the report's stored lines name, in
// one statement (a statement a line cost as much as the rest of the save):
// by item on the header's and the lines' own orders, and at NAFU by the
// line's own sequence where it gives one. Each order's lines are read once
// through its key and matched against the report's items as a set.
void holdLines(Db &db, qint32 record, bool nafu)
{
    const QString items = QStringLiteral("SELECT ItemID FROM tbInvRRDetails WHERE RecordNumber = ?");
    const QString named =
        nafu ? QStringLiteral("(ItemID IN (%1 AND COALESCE(POSequenceNumber, 0) <= 0) OR (ItemID, SequenceNumber) IN "
                              "(SELECT ItemID, POSequenceNumber FROM tbInvRRDetails WHERE RecordNumber = ?))")
                   .arg(items)
             : QStringLiteral("ItemID IN (%1)").arg(items);
    db.exec(QStringLiteral("UPDATE tbInvPODetails SET OrderStatus = 'X' WHERE RecordNumber IN (SELECT PORecordNumber FROM "
                           "tbInvRRHeader WHERE RecordNumber = ? UNION SELECT PORecordNumber FROM tbInvRRDetails WHERE "
                           "RecordNumber = ?) AND COALESCE(OrderStatus, 'U') IN ('U', 'B') AND ") + named,
            nafu ? Args{record, record, record, record} : Args{record, record, record});
}

const QString MultipleOrderCounter = QStringLiteral("MPO");
const QString MultipleMark = QStringLiteral("MULTIPLE");

// The highest multiple-order number stored, 0 for none.
int highestMultipleOrderNumber(Db &db)
{
    int highest = 0;
    for (const inv::Row &r : db.query(QStringLiteral("SELECT MultiPORecNum FROM tbInvRRHeader WHERE MultiPORecNum <> ''")))
        if (inv::IsNumeric(r.text(QStringLiteral("MultiPORecNum"))))
            highest = std::max(highest, int(inv::Val(r.text(QStringLiteral("MultiPORecNum")))));
    return highest;
}

// The next multiple-order number, inside the saving transaction: the
// counter's row stays locked until the commit, so two workstations queue
// here. Its first number steps over those stored before the counter
// existed; every later one comes from the counter, so only the first reads
// the stored numbers.
int takeMultipleOrderNumber(Db &db)
{
    const int counted = inv::nextDocNumber(db, MultipleOrderCounter);
    if (counted > 1)
        return counted;
    const int highest = highestMultipleOrderNumber(db);
    if (counted > highest)
        return counted;
    db.exec(QStringLiteral("UPDATE tbInvDocCounter SET LastNumber = ? WHERE DocKind = ? AND LocationID = '' AND DocYear = 0"),
            {highest + 1, MultipleOrderCounter});
    return highest + 1;
}

QVariant dateTimeOf(const QDate &d) { return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(); }

QVariant money(double v) { return inv::roundToScale(v, inv::MoneyScale); }
QVariant qty(double v) { return inv::roundToScale(v, inv::QtyScale); }

struct WrittenHeader {
    qint32 record = 0;
    bool isNew = false;  // numbered now: nothing of it is stored yet
};

// Writes the header; gives the report's record number.
WrittenHeader writeHeader(Db &db, const ReceivingReport &r, const QString &multipleNumber)
{
    const qint64 termsId = qint64(inv::Val(r.terms.right(5).trimmed()));
    const Args common{r.locationId, r.supplierCode.trimmed(), r.docNum, r.poNumber, dateTimeOf(r.invoiceDate),
                      dateTimeOf(r.poDate), r.rivNumber.trimmed(), dateTimeOf(r.rivDate), r.requisitioner.trimmed(),
                      r.remarks.trimmed(), r.poRecordNumber, r.deliveryNum.trimmed(),
                      r.deliveryDate.isValid() ? QVariant(r.deliveryDate) : QVariant(), termsId, r.purchaserCode};
    if (r.recordNumber != 0) {
        const inv::Row stored =
            db.queryRow(QStringLiteral("SELECT Status FROM tbInvRRHeader WHERE RecordNumber = ?"), {r.recordNumber});
        if (stored.columnCount() > 0) {
            if (stored.text(QStringLiteral("Status")) == QLatin1String("P"))
                refuse(QStringLiteral("The selected RR has already been posted."));
            // A correction keeps the time it was first saved.
            db.exec(QStringLiteral("UPDATE tbInvRRHeader SET LocationID = ?, SupplierID = ?, TransNum = ?, PONumber = ?, "
                                   "InvoiceDate = ?, PODate = ?, RIVNumber = ?, RIVDate = ?, RequisitionerUserID = ?, Remarks = ?, "
                                   "PORecordNumber = ?, DeliveryNum = ?, DeliveryDate = ?, TermsID = ?, Purchaser = ?, "
                                   "TransDate = CASE WHEN CorrectionEntry = 1 THEN TransDate ELSE ? END "
                                   "WHERE RecordNumber = ?"),
                    common + Args{r.transDate, r.recordNumber});
            return {r.recordNumber, false};
        }
    }
    // New, or deleted elsewhere while it was open: a report of its own.
    QString rrNumber = QStringLiteral("New");
    qint32 oldRecord = 0;
    if (r.correction) {
        const inv::Row corrected = db.queryRow(
            QStringLiteral("SELECT RRNumber FROM tbInvRRHeader WHERE RecordNumber = ? AND SummaryCode = 'PU' AND Status = 'P' "
                           "AND SupplierID = ?"),
            {r.correctedRecordNumber, r.supplierCode.trimmed()});
        if (corrected.columnCount() == 0)
            refuse(QStringLiteral("Record # %1 is not a posted receiving report of this supplier: nothing was saved.")
                       .arg(r.correctedRecordNumber));
        rrNumber = corrected.text(QStringLiteral("RRNumber")).trimmed();
        oldRecord = r.correctedRecordNumber;
    }
    const qint32 record = nextRecordNumber(db);
    db.exec(QStringLiteral("INSERT INTO tbInvRRHeader (LocationID, SupplierID, TransNum, PONumber, InvoiceDate, PODate, "
                           "RIVNumber, RIVDate, RequisitionerUserID, Remarks, PORecordNumber, DeliveryNum, DeliveryDate, TermsID, "
                           "Purchaser, TransDate, RRNumber, RecordNumber, SummaryCode, EmergencyPurchase, CorrectionEntry, PU_ID, "
                           "OldRecordNumber, MultiPORecNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, %1, ?, ?, 'PU', 0, ?, ?, ?, ?)")
                .arg(r.correction ? QStringLiteral("{now}") : QStringLiteral("?")),
            common + (r.correction ? Args{} : Args{r.transDate}) +
                Args{rrNumber, record, r.correction ? 1 : 0, r.puId, oldRecord, multipleNumber});
    return {record, true};
}

Args lineValues(qint32 record, const Line &l)
{
    const QStringList &c = l.cells;
    const QDate expiry = QDate::fromString(c.at(col::Expiry).trimmed(), QStringLiteral("MM/dd/yyyy"));
    return {record, l.item(), qty(l.quantity), l.listCost, qint64(l.packing), c.at(col::Lot),
            zeroWhenEmpty(c.at(col::Discount)), qty(zeroWhenEmpty(c.at(col::Deal1))), qty(zeroWhenEmpty(c.at(col::Deal2))),
            expiry.isValid() ? QVariant(expiry) : QVariant(), l.netCost,
            qty(c.at(col::QtyOrdered).trimmed().isEmpty() ? 0 : inv::Val(c.at(col::QtyOrdered))),
            qty(inv::Val(c.at(col::BackOrder))), l.totalCost, zeroWhenEmpty(c.at(col::VAT)), l.is(col::Free, "*") ? 1 : 0,
            l.is(col::Donation, "*") ? 1 : 0, l.is(col::Regular, "*") ? 1 : 0, qint64(zeroWhenEmpty(c.at(col::PORecordNumber))),
            l.is(col::ADS, "Y") ? 1 : 0, l.is(col::Transfer, "Y") ? 1 : 0, c.at(col::VatInclusive),
            inv::Val(c.at(col::AverageCost)), qint64(inv::Val(c.at(col::POSequence))), money(inv::Val(c.at(col::AddDiscount))),
            c.at(col::PONumber), l.is(col::Kit, "Y") ? 1 : 0};
}

void insertLines(Db &db, qint32 record, const QVector<const Line *> &kept)
{
    static const QString columns = QStringLiteral(
        "INSERT INTO tbInvRRDetails (RecordNumber, ItemID, Quantity, ListCost, Packing, LotNumber, Discount, Deal1, Deal2, "
        "ExpirationDate, NetCost, QtyOrdered, BackOrder, TotalNetCost, VAT, FreeGoods, Donation, Regular, PORecordNumber, "
        "isADS, isTrans, VatInclusive, AverageCost, POSequenceNumber, AddDiscount, PONumber, isConvertKit) VALUES ");
    static const QString one = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    constexpr int MostPerStatement = 200;  // the grid's order kept: LineNumber grows with it
    for (int from = 0; from < kept.size(); from += MostPerStatement) {
        QStringList rows;
        Args args;
        for (int i = from; i < kept.size() && i < from + MostPerStatement; ++i) {
            rows << one;
            args << lineValues(record, *kept.at(i));
        }
        db.exec(columns + rows.join(QLatin1String(", ")), args);
    }
}

// Releases, before the lines are replaced, every order line the stored
// report or a dropped line held that no kept line holds; then clears the
// stored lines and the pending transfer and kit rows.
void replaceStored(Db &db, qint32 record, const QVector<Line> &lines, bool nafu)
{
    QSet<QString> seen;
    for (const Line &l : lines)
        if (!l.dropped)
            seen.insert(holdKey(l.item(), l.sequence(), nafu));
    QList<std::pair<QString, QString>> released;
    const auto release = [&](const QString &item, const QString &sequence) {
        const QString key = holdKey(item, sequence, nafu);
        if (!seen.contains(key)) {
            seen.insert(key);
            released.append({item, sequence});
        }
    };
    for (const inv::Row &s : db.query(QStringLiteral("SELECT ItemID, POSequenceNumber FROM tbInvRRDetails WHERE RecordNumber = ? "
                                                     "ORDER BY LineNumber"),
                                      {record}))
        release(s.text(QStringLiteral("ItemID")).trimmed(), QString::number(s.integer(QStringLiteral("POSequenceNumber"))));
    for (const Line &l : lines)
        if (l.dropped)
            release(l.item(), l.sequence());
    for (const auto &[item, sequence] : released)
        releaseLine(db, record, item, sequence, nafu);

    db.exec(QStringLiteral("DELETE FROM tbInvRRDetails WHERE RecordNumber = ?"), {record});
    db.exec(QStringLiteral("DELETE FROM tbinvItemTransfer WHERE RecordNumber = ? AND Status IS NULL"), {record});
    db.exec(QStringLiteral("DELETE FROM tbInvKitConvert WHERE RecordNumber = ? AND Status IS NULL"), {record});
}

void saveInTransaction(Db &db, ReceivingReport r, const QVector<Line> &lines, const PostingContext &context,
                       qint32 &record, QString &poNumber)
{
    const bool nafu = context.clientName == QLatin1String("NAFU");
    QString multipleNumber;
    if (r.multiplePO && r.recordNumber == 0) {
        multipleNumber = QString::number(takeMultipleOrderNumber(db));
        r.poNumber = MultipleMark + multipleNumber;
    }
    poNumber = r.poNumber;
    const WrittenHeader header = writeHeader(db, r, multipleNumber);
    record = header.record;

    QVector<const Line *> kept;
    for (const Line &l : lines)
        if (!l.dropped)
            kept << &l;
    // A new number lies above every stored report, and a deletion takes its
    // pending rows with it: only a stored report has lines, holds and rows
    // to replace.
    if (!header.isNew)
        replaceStored(db, record, lines, nafu);
    insertLines(db, record, kept);
    for (const Line *l : kept) {
        if (l->is(col::Transfer, "Y"))
            inv::callProcedure(db, QStringLiteral("sp_inv_InsertTransfer"),
                               {l->item(), r.locationId, QString::number(record), l->quantity, l->listCost,
                                l->packing != 0 ? l->listCost / l->packing : 0.0, context.userId});
        if (l->is(col::Kit, "Y"))
            inv::callProcedure(db, QStringLiteral("sp_inv_InsertKitConvert"),
                               {l->item(), r.locationId, record, l->quantity, l->listCost, context.userId, r.docNum});
    }
    holdLines(db, record, nafu);
}

}  // namespace

qint32 nextRecordNumber(Db &db) { return inv::nextCode(db, RRRecordNumber).toInt(); }

int upcomingMultipleOrderNumber(Db &db)
{
    const int counted = db.scalar(QStringLiteral("SELECT LastNumber FROM tbInvDocCounter WHERE DocKind = ? AND LocationID = '' "
                                                 "AND DocYear = 0"),
                                  {MultipleOrderCounter})
                            .toInt();
    return std::max(counted, highestMultipleOrderNumber(db)) + 1;
}

void saveReceivingReport(Db &db, ReceivingReport &report, const PostingContext &context)
{
    const QVector<Line> lines = readLines(report);
    qint32 record = 0;
    QString poNumber;
    inv::runInTransaction(db, [&] { saveInTransaction(db, report, lines, context, record, poNumber); });
    report.recordNumber = record;
    report.poNumber = poNumber;
}

bool SaveReceivingReport(Db &db, ReceivingReport &report, const PostingContext &context)
{
    try {
        saveReceivingReport(db, report, context);
        return true;
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return false;
    }
}

}  // namespace receiving
