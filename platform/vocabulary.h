#pragma once
// The codes the database stores for a document's state and kind, each once,
// with its letter. Code compares and writes these, never the letters:
//
//   if (inv::orderStatus(row.text("Status")) == inv::OrderStatus::Cancelled) ...
//   db.exec("UPDATE tbInvPODetails SET Status = ? WHERE ...", {inv::letter(inv::OrderStatus::Held), ...});
//   QString sql = "d.Status = " + inv::quoted(inv::OrderStatus::Unserved);   // fixed text inside a statement
//
// The rules built on them (a line open for receiving, a line held by a
// saved report) live beside the statements that use them, in purchasing/.

#include <QChar>
#include <QString>
#include <optional>

namespace inv {

// An order line's status (tbInvPODetails.Status), and an order's
// (tbInvPOHeader.Status).
enum class OrderStatus {
    Unserved,   // 'U': nothing received yet
    BackOrder,  // 'B': part received, the rest still owed
    Held,       // 'X': taken into a saved, unposted receiving report
    Processed,  // 'P': received in full (an order: every line 'P' or 'C')
    Cancelled,  // 'C'
};

constexpr char letterChar(OrderStatus s)
{
    switch (s) {
    case OrderStatus::Unserved: return 'U';
    case OrderStatus::BackOrder: return 'B';
    case OrderStatus::Held: return 'X';
    case OrderStatus::Processed: return 'P';
    case OrderStatus::Cancelled: return 'C';
    }
    return '?';
}
inline QString letter(OrderStatus s) { return QString(QChar::fromLatin1(letterChar(s))); }
// The letter quoted for a statement's fixed text: 'U'.
inline QString quoted(OrderStatus s) { return QLatin1Char('\'') + letter(s) + QLatin1Char('\''); }
// The status a stored letter names; none for an empty or unknown one.
std::optional<OrderStatus> orderStatus(const QString &stored);

// A document's posting state (the Status of tbInvRRHeader, tbInvWithdrawHeader
// and tbInvWithDrawRequest, of the conversions waiting on them in
// tbinvItemTransfer, tbInvKitConvert and tbinvWDItemTransfer, and of a
// stock-card line). Pending has no letter: Null, or '' where a row was
// written so.
//
//   "WHERE h.Status = " + inv::quoted(inv::PostingState::Posted)   // 'P'
//   "WHERE COALESCE(h.Status, '') = " + inv::quoted(inv::PostingState::Pending)   // ''
enum class PostingState {
    Pending,  // saved, not posted yet
    Posted,   // 'P'
};
inline QString letter(PostingState s) { return s == PostingState::Posted ? QStringLiteral("P") : QString(); }
inline QString quoted(PostingState s) { return QLatin1Char('\'') + letter(s) + QLatin1Char('\''); }
// The state a stored Status names: 'P' posted, Null or '' pending; none for
// another letter.
std::optional<PostingState> postingState(const QString &stored);

// What a receiving or order line is (tbInvRRDetails marks, the order's free goods).
enum class LineKind { Regular, Free, Donation };

// A document's kind, by the code stored for it: a stock-card line's
// SummaryCode (tbInvStockCard) and a document counter's DocKind
// (tbInvDocCounter). How each movement changes the balance is
// inv::movement in platform/db/stockmovement.h.
//
//   nextDocNumber(db, inv::code(inv::DocumentKind::PurchaseOrder));
//   "WHERE SummaryCode = " + inv::quoted(inv::DocumentKind::Withdrawal)
enum class DocumentKind {
    // Stock movements.
    Receipt,           // "PU": received from a supplier
    ReturnToSupplier,  // "RS"
    Withdrawal,        // "WD": withdrawal, or transfer out
    TransferIn,        // "RT": received from another location
    Count,             // "AD": physical count
    CreditMemo,        // "CM": credit-memo adjustment
    CreditPC,          // "PC": credits from outside the program
    CreditCC,          // "CC"
    SalePH,            // "PH": sales from outside the program
    SaleCS,            // "CS"
    // Document counters only.
    ReceivingReport,   // "RR"
    PurchaseOrder,     // "PO"
    Requisition,       // "RIV"
    SeveralOrders,     // "MPO": the receipt against several orders
};

constexpr const char *codeChars(DocumentKind k)
{
    switch (k) {
    case DocumentKind::Receipt: return "PU";
    case DocumentKind::ReturnToSupplier: return "RS";
    case DocumentKind::Withdrawal: return "WD";
    case DocumentKind::TransferIn: return "RT";
    case DocumentKind::Count: return "AD";
    case DocumentKind::CreditMemo: return "CM";
    case DocumentKind::CreditPC: return "PC";
    case DocumentKind::CreditCC: return "CC";
    case DocumentKind::SalePH: return "PH";
    case DocumentKind::SaleCS: return "CS";
    case DocumentKind::ReceivingReport: return "RR";
    case DocumentKind::PurchaseOrder: return "PO";
    case DocumentKind::Requisition: return "RIV";
    case DocumentKind::SeveralOrders: return "MPO";
    }
    return "?";
}
inline QString code(DocumentKind k) { return QString::fromLatin1(codeChars(k)); }
// The code quoted for a statement's fixed text: 'WD'.
inline QString quoted(DocumentKind k) { return QLatin1Char('\'') + code(k) + QLatin1Char('\''); }
// The kind a stored code names; none for an empty or unknown one.
std::optional<DocumentKind> documentKind(const QString &stored);

}  // namespace inv
