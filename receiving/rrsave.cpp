#include "receiving/rrsave.h"

#include "app/userlocations.h"
#include "platform/db/columnarrays.h"
#include "platform/db/keys.h"
#include "platform/db/transaction.h"
#include "platform/kit/linecells.h"
#include "platform/kit/values.h"
#include "platform/vocabulary.h"
#include "purchasing/orderlists.h"
#include "receiving/rrprocedures.h"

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

// A line of the receipt with its number on the screen (1 up).
struct Line {
    int row = 0;
    ReceiptLine l;
};

// Checks a kept line's values, refusing what its columns cannot hold. A
// correction's quantity and costs are stored negative whatever their sign;
// any other quantity is above 0, and none is so small that it is stored as
// 0, and its net cost is not below 0 (InvalidNetCost). The list cost is
// never below 0: the posting makes it the item's.
void checkValues(Line &line, bool correction)
{
    using inv::Least;
    const inv::LineCells cells(Source, line.row);
    ReceiptLine &l = line.l;
    cells.number(l.listCost, "list cost", Least::NotNegative);
    cells.whole(l.packing, "packing", Least::AtLeastOne);
    cells.quantity(l.quantity, "quantity", correction ? Least::Any : Least::AboveZero);
    cells.number(l.totalCost, "total cost");
    if (cells.number(l.netCost, "net cost") < 0 && !correction)
        cells.refuseWith(InvalidNetCost);
    if (correction) {
        l.quantity = -qAbs(l.quantity);
        l.totalCost = -qAbs(l.totalCost);
        l.netCost = -qAbs(l.netCost);
    }
    cells.number(l.discount, "discount");
    cells.number(l.deal1, "deal 1");
    cells.number(l.deal2, "deal 2");
    cells.number(l.vat, "VAT");
    cells.number(l.qtyOrdered, "quantity ordered");
    cells.number(l.backOrder, "back order");
    cells.number(l.averageCost, "average cost");
    cells.number(l.addDiscount, "additional discount");
}

// The receipt's lines with a code, checked; dropped ones are kept unchecked
// for what they release.
QVector<Line> readLines(const Receipt &r)
{
    QVector<Line> lines;
    for (int i = 0; i < r.lines.size(); ++i) {
        Line line{i + 1, r.lines.at(i)};
        line.l.itemId = line.l.itemId.trimmed();
        if (line.l.itemId.isEmpty())
            continue;
        if (!line.l.dropped)
            checkValues(line, r.correction);
        lines << line;
    }
    return lines;
}

// The order-line key a line holds: its item, and its sequence too where
// order lines are told apart by sequence.
QString holdKey(const QString &item, qint64 sequence, bool bySequence)
{
    return bySequence ? item + QLatin1Char('\x1f') + QString::number(sequence) : item;
}

// The release of one order line the report held (rrprocedures.h).
void releaseLine(Db &db, qint32 record, const QString &item, qint64 sequence, bool bySequence)
{
    markOrderLine(db, record, LineMark::Release, item, bySequence ? std::max<qint64>(0, sequence) : 0);
}

// The hold of every order line the report's stored lines name that is
// still open for receiving (purchasing/orderlists.h), in one statement (a
// statement a line cost as much as the rest of the save): by item on the
// header's and the lines' own orders (ReportOrderItems), and where order
// lines are told apart by sequence by the line's own sequence where it
// gives one.
void holdLines(Db &db, qint32 record, bool bySequence)
{
    const QString sequences = QStringLiteral(
        " AND (tbInvPODetails.ItemID IN (SELECT ItemID FROM tbInvRRDetails WHERE RecordNumber = ? AND "
        "COALESCE(POSequenceNumber, 0) <= 0) OR (tbInvPODetails.ItemID, tbInvPODetails.SequenceNumber) IN "
        "(SELECT ItemID, POSequenceNumber FROM tbInvRRDetails WHERE RecordNumber = ?))");
    db.exec(QStringLiteral("UPDATE tbInvPODetails SET OrderStatus = ? FROM ") + receiving::ReportOrderItems +
                QStringLiteral(" WHERE tbInvPODetails.RecordNumber = k.po AND tbInvPODetails.ItemID = k.ItemID AND ") +
                purchasing::openLineSql(QStringLiteral("tbInvPODetails")) + (bySequence ? sequences : QString()),
            Args{inv::letter(inv::OrderStatus::Held), record, record, record} + (bySequence ? Args{record, record} : Args{}));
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

// Writes the header; gives the report's record number. The statements it
// runs anyway answer whether the saving user has the report's location
// (each refusal in its order: that one first), so that the question costs
// no round trip of its own.
WrittenHeader writeHeader(Db &db, const Receipt &r, const QString &multipleNumber, const QString &userId)
{
    const Args user{inv::worksAtUser(userId), r.locationId};
    const Args common{r.locationId, r.supplierCode.trimmed(), r.docNum, r.poNumber, dateTimeOf(r.invoiceDate),
                      dateTimeOf(r.poDate), r.rivNumber.trimmed(), dateTimeOf(r.rivDate), r.requisitioner.trimmed(),
                      r.remarks.trimmed(), r.poRecordNumber, r.deliveryNum.trimmed(),
                      r.deliveryDate.isValid() ? QVariant(r.deliveryDate) : QVariant(), r.termsId, r.purchaserCode};
    if (r.recordNumber != 0) {
        // A correction keeps the time it was first saved.
        if (db.exec(QStringLiteral("UPDATE tbInvRRHeader SET LocationID = ?, SupplierID = ?, TransNum = ?, PONumber = ?, "
                                   "InvoiceDate = ?, PODate = ?, RIVNumber = ?, RIVDate = ?, RequisitionerUserID = ?, Remarks = ?, "
                                   "PORecordNumber = ?, DeliveryNum = ?, DeliveryDate = ?, TermsID = ?, Purchaser = ?, "
                                   "TransDate = CASE WHEN CorrectionEntry = 1 THEN TransDate ELSE ? END "
                                   "WHERE RecordNumber = ? AND Status IS NULL AND %1")
                        .arg(inv::worksAtSql(QStringLiteral("?"))),
                    common + Args{r.transDate, r.recordNumber} + user) == 0) {
            inv::requireUserLocation(db, userId, r.locationId);
            inv::refuseUnclaimed(db, QStringLiteral("tbInvRRHeader"), r.recordNumber, AlreadyPosted);
        }
        return {r.recordNumber, false};
    }
    QString rrNumber = QStringLiteral("New");
    qint32 oldRecord = 0;
    if (r.correction) {
        const inv::Row corrected = db.queryRow(
            QStringLiteral("SELECT %2 AS WorksThere, h.RecordNumber, h.RRNumber FROM (SELECT 1 AS One) o LEFT JOIN tbInvRRHeader h "
                           "ON h.RecordNumber = ? AND h.SummaryCode = 'PU' AND h.Status = %1 AND h.SupplierID = ?")
                .arg(inv::quoted(inv::PostingState::Posted), inv::worksAtSql(QStringLiteral("?"))),
            user + Args{r.correctedRecordNumber, r.supplierCode.trimmed()});
        if (!corrected.flag(QStringLiteral("WorksThere")))
            inv::refuseUserLocation();
        if (corrected.isNull(QStringLiteral("RecordNumber")))
            refuse(QStringLiteral("Record # %1 is not a posted receiving report of this supplier: nothing was saved.")
                       .arg(r.correctedRecordNumber));
        rrNumber = corrected.text(QStringLiteral("RRNumber")).trimmed();
        oldRecord = r.correctedRecordNumber;
    }
    const qint32 record = nextRecordNumber(db);
    const inv::Row inserted = db.queryRow(QStringLiteral("INSERT INTO tbInvRRHeader (LocationID, SupplierID, TransNum, PONumber, InvoiceDate, PODate, "
                           "RIVNumber, RIVDate, RequisitionerUserID, Remarks, PORecordNumber, DeliveryNum, DeliveryDate, TermsID, "
                           "Purchaser, TransDate, RRNumber, RecordNumber, SummaryCode, EmergencyPurchase, CorrectionEntry, PU_ID, "
                           "OldRecordNumber, MultiPORecNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, %1, ?, ?, 'PU', 0, ?, ?, ?, ?) "
                           "RETURNING %2 AS WorksThere")
                .arg(r.correction ? QStringLiteral("{now}") : QStringLiteral("?"), inv::worksAtSql(QStringLiteral("?"))),
            common + (r.correction ? Args{} : Args{r.transDate}) +
                Args{rrNumber, record, r.correction ? 1 : 0, r.puId, oldRecord, multipleNumber} + user);
    if (!inserted.flag(QStringLiteral("WorksThere")))
        inv::refuseUserLocation();
    return {record, true};
}

QVariant expiryOf(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }

// A text never given is stored Null, as its binding stores it.
QVariant textOf(const QString &s) { return s.isNull() ? QVariant() : QVariant(s); }

int flag(bool on) { return on ? 1 : 0; }

// The columns a line writes after its record number, with their types on
// PostgreSQL.
const QString LineColumns = QStringLiteral(
    "ItemID, Quantity, ListCost, Packing, LotNumber, Discount, Deal1, Deal2, ExpirationDate, NetCost, QtyOrdered, BackOrder, "
    "TotalNetCost, VAT, FreeGoods, Donation, Regular, PORecordNumber, isADS, isTrans, VatInclusive, AverageCost, "
    "POSequenceNumber, AddDiscount, PONumber, isConvertKit");
constexpr std::initializer_list<const char *> LineTypes{
    "TEXT", "NUMERIC", "NUMERIC", "INTEGER", "TEXT", "NUMERIC", "NUMERIC", "NUMERIC", "DATE", "NUMERIC", "NUMERIC",
    "NUMERIC", "NUMERIC", "NUMERIC", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "INTEGER", "TEXT", "NUMERIC",
    "INTEGER", "NUMERIC", "TEXT", "INTEGER"};

// Hands `add` a line's values in the order of LineColumns.
template <typename Add>
void lineValues(const ReceiptLine &l, Add &&add)
{
    add({textOf(l.itemId), qty(l.quantity), l.listCost, qint64(l.packing), textOf(l.lotNumber), l.discount, qty(l.deal1),
         qty(l.deal2), expiryOf(l.expiry), l.netCost, qty(l.qtyOrdered), qty(l.backOrder), l.totalCost, l.vat,
         flag(l.is(inv::LineKind::Free)), flag(l.is(inv::LineKind::Donation)), flag(l.is(inv::LineKind::Regular)),
         qint64(l.poRecordNumber), flag(l.ads), flag(l.transfer), l.vatInclusive ? QStringLiteral("Y") : QStringLiteral("N"),
         l.averageCost, l.poSequence, money(l.addDiscount), textOf(l.poNumber), flag(l.kit)});
}

// The kept lines in the grid's order (LineNumber grows with it). On
// PostgreSQL in one statement, one array a column: bound one value a row
// and column, the driver wrote a 1,000-line report's 27,000 values into the
// statement's text for the server to parse again. On SQLite, which binds
// without a round trip, two hundred rows a statement: one JSON text of the
// lines bound once and read back with json_each took longer (a
// 1,000-line report 38 ms against 26).
void insertLines(Db &db, qint32 record, const QVector<const Line *> &kept)
{
    static const QString insert = QStringLiteral("INSERT INTO tbInvRRDetails (RecordNumber, ") + LineColumns + QStringLiteral(") ");
    if (db.engine() == inv::Engine::PostgreSQL) {
        inv::ColumnArrays rows(LineTypes);
        for (const Line *line : kept)
            lineValues(line->l, [&](std::initializer_list<QVariant> values) { rows.add(values); });
        if (rows.rows() > 0)
            db.exec(insert + QStringLiteral("SELECT ?, ") + LineColumns + QStringLiteral(" FROM ") + rows.unnest() +
                        QStringLiteral(" WITH ORDINALITY AS v(") + LineColumns + QStringLiteral(", n) ORDER BY n"),
                    Args{record} + rows.args());
        return;
    }
    static const QString one = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    constexpr int MostPerStatement = 200;
    for (int from = 0; from < kept.size(); from += MostPerStatement) {
        QStringList rows;
        Args args;
        for (int i = from; i < kept.size() && i < from + MostPerStatement; ++i) {
            rows << one;
            args << record;
            lineValues(kept.at(i)->l, [&](std::initializer_list<QVariant> values) {
                for (const QVariant &v : values)
                    args << v;
            });
        }
        db.exec(insert + QStringLiteral("VALUES ") + rows.join(QLatin1String(", ")), args);
    }
}

// Releases, before the lines are replaced, every order line the stored
// report or a dropped line held that no kept line holds; then clears the
// stored lines and the pending transfer and kit rows.
void replaceStored(Db &db, qint32 record, const QVector<Line> &lines, bool bySequence)
{
    QSet<QString> seen;
    for (const Line &l : lines)
        if (!l.l.dropped)
            seen.insert(holdKey(l.l.itemId, l.l.poSequence, bySequence));
    QList<std::pair<QString, qint64>> released;
    const auto release = [&](const QString &item, qint64 sequence) {
        const QString key = holdKey(item, sequence, bySequence);
        if (!seen.contains(key)) {
            seen.insert(key);
            released.append({item, sequence});
        }
    };
    for (const inv::Row &s : db.query(QStringLiteral("SELECT ItemID, POSequenceNumber FROM tbInvRRDetails WHERE RecordNumber = ? "
                                                     "ORDER BY LineNumber"),
                                      {record}))
        release(s.text(QStringLiteral("ItemID")).trimmed(), s.integer(QStringLiteral("POSequenceNumber")));
    for (const Line &l : lines)
        if (l.l.dropped)
            release(l.l.itemId, l.l.poSequence);
    for (const auto &[item, sequence] : released)
        releaseLine(db, record, item, sequence, bySequence);

    db.exec(QStringLiteral("DELETE FROM tbInvRRDetails WHERE RecordNumber = ?"), {record});
    db.exec(QStringLiteral("DELETE FROM tbinvItemTransfer WHERE RecordNumber = ? AND Status IS NULL"), {record});
    db.exec(QStringLiteral("DELETE FROM tbInvKitConvert WHERE RecordNumber = ? AND Status IS NULL"), {record});
}

void saveInTransaction(Db &db, Receipt r, const QVector<Line> &lines, const PostingContext &context,
                       qint32 &record, QString &poNumber)
{
    const bool bySequence = context.marksOrderLinesBySequence;
    QString multipleNumber;
    if (r.multiplePO && r.recordNumber == 0) {
        multipleNumber = QString::number(takeMultipleOrderNumber(db));
        r.poNumber = MultipleMark + multipleNumber;
    }
    poNumber = r.poNumber;
    const WrittenHeader header = writeHeader(db, r, multipleNumber, context.userId);
    record = header.record;

    QVector<const Line *> kept;
    for (const Line &l : lines)
        if (!l.l.dropped)
            kept << &l;
    // A new number lies above every stored report, and a deletion takes its
    // pending rows with it: only a stored report has lines, holds and rows
    // to replace.
    if (!header.isNew)
        replaceStored(db, record, lines, bySequence);
    insertLines(db, record, kept);
    for (const Line *line : kept) {
        const ReceiptLine &l = line->l;
        if (l.transfer)
            recordTransferConversion(db, record, l.itemId, r.locationId, l.quantity, l.listCost,
                                     l.packing != 0 ? l.listCost / l.packing : 0.0, context.userId);
        if (l.kit)
            recordKitBreakdown(db, record, l.itemId, r.locationId, l.quantity, l.listCost, context.userId, r.docNum);
    }
    holdLines(db, record, bySequence);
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

void saveReceipt(Db &db, Receipt &receipt, const PostingContext &context)
{
    const QVector<Line> lines = readLines(receipt);
    qint32 record = 0;
    QString poNumber;
    inv::runInTransaction(db, [&] { saveInTransaction(db, receipt, lines, context, record, poNumber); });
    receipt.recordNumber = record;
    receipt.poNumber = poNumber;
}

}  // namespace receiving
