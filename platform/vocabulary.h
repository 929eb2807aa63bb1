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

// What a receiving or order line is (tbInvRRDetails marks, the order's free goods).
enum class LineKind { Regular, Free, Donation };

}  // namespace inv
