#pragma once
// A purchase order as the program holds it between the entry and the
// database: the header, the lines and the free goods, numbers as numbers,
// dates as dates, marks as bools. The entry fills one, the save writes it,
// the load reads it back:
//
//   purchasing::PurchaseOrder order;                 // a new order, numbered by the save
//   order.supplierCode = "S1";  order.locationId = "101";  order.orderDate = today;
//   order.lines.push_back({.itemId = "A1", .units = 2, .packing = 10, .cost = 12.5});
//   purchasing::fillLineAmounts(order.lines.back());
//   runInTransaction(db, [&] { purchasing::savePurchaseOrder(db, order); });   // sets order.saved
//   const auto lines = purchasing::loadOrderLines(db, order.saved.recordNumber);
//
// The save writes the header (a new order, one under a typed number, an
// edited one, or a re-order), the lines, the re-order's links and the free
// goods; it runs inside the caller's transaction and may run again from the
// top when the runner retries. It checks the record's figures first
// (purchasing/orderlinechecks.h) and writes nothing when one is refused,
// nor at a location the saving user does not have (app/userlocations.h).

#include "platform/apperror.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace inv { class Db; }

namespace purchasing {

// An edit save refused because receiving has taken the order, or a line
// the save would change or drop.
inline const QString OrderProcessedText = QStringLiteral("P.O. can not be changed because it has been processed.");

// A delete or cancel the order's state refuses.
struct OrderRefused : inv::AppError {
    explicit OrderRefused(const QString &message) : inv::AppError(0, QStringLiteral("Delete"), message) {}
};
inline const QString OrderNotCancelledText = QStringLiteral("P.O. can not be cancelled because it has been processed.");

struct OrderLine {
    QString itemId{};
    double units = 0;          // packs ordered ("B.O." on a re-order: the packs still due)
    double packing = 0;        // pieces a pack
    double cost = 0;           // list cost of a pack
    double total = 0;          // units x cost
    double discount = 0;       // per cent
    double addDiscount = 0;    // the line's share of the order's fixed discount
    double net = 0;            // total less both discounts
    double free = 0;           // free packs the supplier adds
    bool withVat = false;      // the cost includes VAT (stored 'Y')
    double avgCons = 0, minStock = 0, onHand = 0;
    double deliveryTime = 0;   // months
    QDate startDate{}, endDate{};  // the consumption period of avgCons
    bool fromMinimum = false;  // ordered from the minimum stock rather than the average
    int uomId = 0;             // 0: none
    QString rivNumber{};         // the requisition it was taken from, and its line
    int rivRecord = 0;
    int rivSequence = 0;
    QString origItemId{};        // the item first requested
    int sequence = 0;          // its number on a saved order; 0: a new line
    // Shown with the line, not written by the save.
    QString name{}, uom{}, glCode{};
    double backOrder = 0;
};

struct FreeGood {
    QString itemId;
    QString description;       // shown only
    double quantity = 0;
    double totalCost = 0;
    double unitCost() const { return quantity != 0 ? totalCost / quantity : 0; }
};

// What the save gave: the order's record number and its PO number.
struct SavedOrder {
    int recordNumber = 0;
    QString poNumber;
};

struct PurchaseOrder {
    int recordNumber = 0;       // 0: a new order
    bool rePO = false;          // the back orders of order recordNumber, saved as a new order
    QString rePOFrom;           // re-order: the PO number whose back orders it takes over
    QString poNumber = QStringLiteral("New");  // "New": the save numbers it
    QString supplierCode;
    QDate orderDate;
    QString locationId;
    QString requisitioner;
    QString rivNumber;
    QDate rivDate;
    double totalCost = 0;
    QString remarks;
    int termsId = 0;
    QDate cancelDate;
    QString footer;
    bool vat = false, accredited = false, delivered = false;
    int procurementId = 0;
    int currencyId = 0;
    double discount = 0;        // per cent
    bool emergency = false;     // an emergency purchase (EP)
    QString invoiceNumber;
    double fixedDiscount = 0;
    QString enteredBy;          // the one saving; a new order numbered by the save is kept under it
    QVector<OrderLine> lines;
    QVector<FreeGood> freeGoods;
    SavedOrder saved;           // set by the save

    // An edit of a saved order (not a new one, not a re-order).
    bool edited() const { return !rePO && recordNumber != 0; }
};

// The line's amounts from its figures: total = units x cost, net = total
// less the discount per cent and the fixed-discount share, each to four
// decimals.
struct LineAmounts {
    double total = 0;
    double net = 0;
};
LineAmounts lineAmounts(double units, double cost, double discountPercent, double addDiscount);
// Sets line.total and line.net by lineAmounts.
void fillLineAmounts(OrderLine &line);

// Writes the order inside the caller's transaction and sets order.saved.
// An edit save claims the order's header first: an order processed since
// it was listed (no longer 'U') or deleted is refused before any line is
// touched, and so is a change to a line receiving holds or has received,
// or its drop.
//
// New orders are numbered inside the save: where orders are numbered by
// year (SiteProfile::numbersOrdersByYear) the year, "-" and the next
// ponumnew serial, which a typed number of that form moves on; elsewhere,
// and there without a ponumnew row, the location's POPrefix and the
// hospital-wide 'PO' counter (purchasing/poprocedures.cpp).
// An edit save writes each kept line again in place under its own
// SequenceNumber; a line receiving holds ('X') or has received is written
// only as it is (a change to it, or dropping it, refuses the save with
// OrderProcessedText); a dropped line goes while unprocessed; new lines take
// the numbers after the highest the order had. The stored lines are locked
// first, so no receiving save holds one between the read and the writes.
// Apart from deleteUnprocessedOrder, the save is the one writer of
// tbInvPOFree: the for-order dialog edits the free goods in memory, a
// re-order saves the old order's free goods as the new order's.
void savePurchaseOrder(inv::Db &db, PurchaseOrder &order);

// The save's statements, each inside the caller's transaction (the registry
// keeps their old names, sp_Inv_SavePOHeader, sp_Inv_SavePOHeader_POEntered,
// sp_Inv_SaveEditedPOHeader, sp_Inv_SavePODetails, sp_Inv_SaveEditedPODetails
// and sp_Inv_SaveFreeGoods, as adapters); texts are stored trimmed, remarks
// with the apostrophe as a backtick.
//
// A new order's header under the next record number: a poNumber "New" is
// numbered as savePurchaseOrder tells, and the one saving (enteredBy) is
// kept with it; any other number is stored as typed, refused when an order
// already bears it. Its discount is kept whole (halves to even).
SavedOrder addOrderHeader(inv::Db &db, const PurchaseOrder &order);
// The header of the saved order recordNumber rewritten from the record,
// claimed while unprocessed ('U'): one processed since is refused with
// OrderProcessedText, one deleted with the runner's text.
void updateOrderHeader(inv::Db &db, const PurchaseOrder &order);
// One line of the order `on` as given, status 'U', under `sequence` (0: the
// next of the order).
void addOrderLine(inv::Db &db, const SavedOrder &on, const QString &locationId, const OrderLine &line, int sequence);
// A kept line written again in place under its `sequence`, only the columns
// the order owns and only while unprocessed; otherwise refused as
// updateOrderHeader refuses.
void rewriteOrderLine(inv::Db &db, const SavedOrder &on, const QString &locationId, const OrderLine &line, int sequence);
void addFreeGood(inv::Db &db, const SavedOrder &on, const FreeGood &good);

// The lines of the saved order `record` in their order (on a re-order its
// back orders no re-order has taken over, their figures those of the packs
// still due), and the PO number they are on; its free goods. The lines are
// read as committed, outside a transaction (inv::RowStream; on PostgreSQL
// on the connection's list reader).
QVector<OrderLine> loadOrderLines(inv::Db &db, int record, bool rePO = false, QString *poNumber = nullptr);
// Their statement, the order's record number bound: one row a line, its
// columns in the order loadOrderLines reads them, the start and end dates
// as "mm/dd/yyyy" texts when `datesAsText` (sp_Inv_SearchPODetails and
// sp_Inv_SearchREPODetails) and as stored otherwise (a text the same on
// both engines).
QString orderLinesSql(const inv::Db &db, bool rePO, bool datesAsText);
QVector<FreeGood> loadFreeGoods(inv::Db &db, int record);

// Deletes an unprocessed order with its lines and free goods, in the
// caller's transaction. Refuses (OrderRefused, OrderNotCancelledText) when
// the order or any of its lines is no longer 'U', as read inside the
// transaction; an order already gone is no error.
void deleteUnprocessedOrder(inv::Db &db, qint32 recordNumber);

// Marks the order and every line of it cancelled ('C'), in the caller's
// transaction, its header first; an order deleted meanwhile is refused
// with the runner's text (refuseUnclaimed).
void cancelPurchaseOrder(inv::Db &db, qint32 recordNumber);

}  // namespace purchasing
