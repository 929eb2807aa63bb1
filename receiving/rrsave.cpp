#include "receiving/rrsave.h"

#include "platform/db/keys.h"
#include "platform/db/transaction.h"
#include "platform/kit/linecells.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"

#include <QSet>

namespace receiving {

namespace {

using inv::Args;
using inv::Db;

const inv::CodeColumn RRRecordNumber{QStringLiteral("tbInvRRHeader"), QStringLiteral("RecordNumber"), 10, false, true};

const QString Source = QStringLiteral("SaveReceivingReport");

[[noreturn]] void refuse(const QString &text)
{
    throw inv::AppError(inv::AppError::DatabaseErrorNumber, Source, text);
}

struct Line {
    int row = 0;  // grid row, 1 up
    QStringList cells;
    bool dropped = false;
    double listCost = 0, packing = 0, quantity = 0, totalCost = 0, netCost = 0;
    double discount = 0, deal1 = 0, deal2 = 0, vat = 0, qtyOrdered = 0, backOrder = 0, averageCost = 0, addDiscount = 0;
    double poRecord = 0, poSequence = 0;
    QVariant expiry;
    QString item() const { return cells.at(col::Item).trimmed(); }
    QString sequence() const { return QString::number(qint64(inv::Val(cells.at(col::POSequence)))); }
    bool is(int column, const char *mark) const { return cells.at(column) == QLatin1String(mark); }
};

// Reads a kept line's cells, refusing what its columns cannot hold. A
// correction's quantity and costs may be empty (0) and are stored negative
// whatever their sign; any other quantity is above 0.
void readCells(Line &l, bool correction)
{
    using inv::Least;
    const inv::LineCells cells(Source, l.row);
    const auto cell = [&](int column) { return l.cells.at(column); };
    const std::optional<double> zero = 0.0;
    const std::optional<double> zeroInCorrection = correction ? zero : std::nullopt;
    l.listCost = cells.number(cell(col::ListCost), "list cost");
    l.packing = cells.whole(cell(col::Packing), "packing", Least::AtLeastOne);
    l.quantity = cells.number(cell(col::Quantity), "quantity", correction ? Least::Any : Least::AboveZero, zeroInCorrection);
    l.totalCost = cells.number(cell(col::TotalCost), "total cost", Least::Any, zeroInCorrection);
    l.netCost = cells.number(cell(col::NetCost), "net cost", Least::Any, zeroInCorrection);
    if (correction) {
        l.quantity = -qAbs(l.quantity);
        l.totalCost = -qAbs(l.totalCost);
        l.netCost = -qAbs(l.netCost);
    }
    l.expiry = cells.expiry(cell(col::Expiry));
    l.discount = cells.number(cell(col::Discount), "discount", Least::Any, zero);
    l.deal1 = cells.number(cell(col::Deal1), "deal 1", Least::Any, zero);
    l.deal2 = cells.number(cell(col::Deal2), "deal 2", Least::Any, zero);
    l.vat = cells.number(cell(col::VAT), "VAT", Least::Any, zero);
    l.qtyOrdered = cells.number(cell(col::QtyOrdered), "quantity ordered", Least::Any, zero);
    l.backOrder = cells.number(cell(col::BackOrder), "back order", Least::Any, zero);
    l.poRecord = cells.whole(cell(col::PORecordNumber), "order record number", Least::Any, zero);
    l.averageCost = cells.number(cell(col::AverageCost), "average cost", Least::Any, zero);
    l.poSequence = cells.whole(cell(col::POSequence), "order line number", Least::Any, zero);
    l.addDiscount = cells.number(cell(col::AddDiscount), "additional discount", Least::Any, zero);
}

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
        if (!l.dropped)
            readCells(l, r.correction);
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
        // A correction keeps the time it was first saved.
        if (db.exec(QStringLiteral("UPDATE tbInvRRHeader SET LocationID = ?, SupplierID = ?, TransNum = ?, PONumber = ?, "
                                   "InvoiceDate = ?, PODate = ?, RIVNumber = ?, RIVDate = ?, RequisitionerUserID = ?, Remarks = ?, "
                                   "PORecordNumber = ?, DeliveryNum = ?, DeliveryDate = ?, TermsID = ?, Purchaser = ?, "
                                   "TransDate = CASE WHEN CorrectionEntry = 1 THEN TransDate ELSE ? END "
                                   "WHERE RecordNumber = ? AND Status IS NULL"),
                    common + Args{r.transDate, r.recordNumber}) == 0)
            inv::refuseUnclaimed(db, QStringLiteral("tbInvRRHeader"), r.recordNumber, AlreadyPosted);
        return {r.recordNumber, false};
    }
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
    return {record, l.item(), qty(l.quantity), l.listCost, qint64(l.packing), c.at(col::Lot), l.discount, qty(l.deal1),
            qty(l.deal2), l.expiry, l.netCost, qty(l.qtyOrdered), qty(l.backOrder), l.totalCost, l.vat,
            l.is(col::Free, "*") ? 1 : 0, l.is(col::Donation, "*") ? 1 : 0, l.is(col::Regular, "*") ? 1 : 0,
            qint64(l.poRecord), l.is(col::ADS, "Y") ? 1 : 0, l.is(col::Transfer, "Y") ? 1 : 0, c.at(col::VatInclusive),
            l.averageCost, qint64(l.poSequence), money(l.addDiscount), c.at(col::PONumber), l.is(col::Kit, "Y") ? 1 : 0};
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
