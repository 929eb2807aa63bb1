#pragma once
// A hospital's day, walked through the screens as the pharmacist walks it:
// the for-order chart into a requisition, the order from its lines, two
// deliveries against the order, a correction and a return. The test of the
// day asserts what each step shows and stores; the screenshot program of the
// day takes a picture after each step.
//
// The fixture: the pharmacy "10" (the user's default location) and the ward
// "20", suppliers 7 (ALPHA MEDICAL SUPPLY) and 8, purchase type 1 (regular,
// against an order).
// Items kept at the pharmacy, with their AMC and opening balance (a count
// 40 days ago); supplier 7's unless said (lead time and safety stock 1 month each,
// so the chart orders 2 AMC less the balance):
//   01001 AMOXICILLIN 500MG  packing 10,  cost 120 a pack, AMC 50,  BOH 20:  8 packs
//   01002 PARACETAMOL 500MG  packing 100, cost 50,  AMC 300, BOH 100: 5 packs
//   01003 GAUZE PAD 4X4      packing 12,  cost 30,  AMC 24,  BOH 0, kept as ADS stock: 4 packs
//   01004 SYRINGE 5ML (8)    packing 100, cost 350, AMC 100, BOH 50:  2 packs
//   01005 COTTON ROLL        packing 10,  cost 15,  no AMC,  BOH 30:  nothing to order
//   01006 VITAMIN C 500MG    packing 100, cost 80,  no AMC,  BOH 0:   nothing to order
//   01007 BETADINE 60ML      packing 10,  cost 95,  AMC 10,  BOH 5:   2 packs, left unticked
// The ward keeps 01001 (40 pieces) and 01002 (300).
// Neighbours, none of them the day's own: the user's pending requisition at
// the ward and another user's at the pharmacy (for 01002), an order of
// supplier 7 for the ward still open, one at the pharmacy complete with a
// cancelled line, a pending receipt and a pending return at the ward.

#include "platform/db/db.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>

class frmInvMain;
class DocumentList;
class QDialog;
class QPushButton;
class QWidget;

namespace hospitalday {

inline const QString Pharmacy = QStringLiteral("10");
inline const QString Ward = QStringLiteral("20");
inline const QString Supplier = QStringLiteral("7");
inline const QString User = QStringLiteral("ACRUZ");
inline const QString Password = QStringLiteral("ward-7");
inline const QString UserName = QStringLiteral("DELA CRUZ, ANA");
inline const QString PostQuestion = QStringLiteral(
    "Please make sure that all information in this transaction are correct before posting. You can no longer edit this "
    "transaction after it has been posted. Proceed ?");
// The questions the pharmacist answers Yes to; any other No.
inline const QStringList YesTo{QStringLiteral("Are you sure the entries are correct?"),
                               QStringLiteral("Do you want to print Purchase Order?"), PostQuestion,
                               QStringLiteral("Are you sure you want to exit without saving?")};

void seed(inv::Db &db);
// A requisition number of this year: 50 and 51 are the neighbours', 52 the day's.
QString requisitionNumber(int n);

// ---- Gestures -------------------------------------------------------------

// The child control `name` of `parent`; the program stops when there is none.
template <class T>
T *child(const QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("%s has no control %s", qPrintable(parent->objectName()), name);
    return w;
}

// A click, with the focus moving to the control as the mouse moves it.
void click(QWidget *w);
// The control takes the focus, its text selected, and the keys are typed.
void typeInto(QWidget *box, const QString &text);
void press(QWidget *w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// typeInto, then Enter: the box left as the clerk moves on.
void typeAndEnter(QWidget *box, const QString &text);
// A click on the cell of a data row (1 is the first) of a grid.
void clickCell(QAbstractItemView *view, int row, int col);

// Runs `steps` once the next modal window of the class shows. The guard
// fails the test when it ends with the window never shown; a window left
// open by failed steps is closed.
class NextModal {
public:
    struct State;
    NextModal(std::shared_ptr<State> state, std::source_location where);
    NextModal(NextModal &&) = default;
    ~NextModal();

private:
    std::shared_ptr<State> state;
    std::source_location where;
};
[[nodiscard]] NextModal whenModal(const char *className, std::function<void(QDialog *)> steps,
                                  std::source_location where = std::source_location::current());

// What a report viewer showed.
struct Printout {
    QString caption;
    QStringList texts;  // every text of every page
    int pages = 0;
};
// Reads the next modal report viewer, runs `whileShown` (a picture) and closes it.
[[nodiscard]] NextModal readModalViewer(Printout &out, std::function<void()> whileShown = {},
                                        std::source_location where = std::source_location::current());

// Answers the message boxes as the pharmacist does: Yes to the questions
// named, No to any other question, OK to the rest; keeps what was shown.
struct Answers {
    QStringList yesTo;
    QStringList shown;
    explicit Answers(QStringList yes = YesTo);
    ~Answers();
    // The texts shown since the last call.
    QStringList take();
};

// Back in `window` once a dialog it opened has closed: active again, as the
// window manager makes it.
void backTo(QWidget *window);
// Alt + a key where the focus is in `window`.
void altKey(QWidget *window, Qt::Key key);

// ---- The day --------------------------------------------------------------

// The lines of an entry grid: the columns given, joined by "|", for rows
// with something in the first of them; the cells of `numbers` as plain
// numbers ("960" for "960.0000").
QStringList gridLines(const QAbstractItemView *grid, const QList<int> &columns, const QList<int> &numbers = {});

// What the requisition entry showed.
struct RequisitionSeen {
    QString numberOnOpen;    // "NEW"
    int linesOnOpen = 0;     // rows with an item code
    QString totalOnOpen;
    QStringList chart;       // item|description|packs of each orderable row
    QStringList tickedOnOpen;
    QStringList lines;       // code|description|packing|qty|price|total
    QString total;           // the Total Cost label once the lines came
    Printout printout;
};

// What the order entry showed.
struct OrderSeen {
    QString numberOnOpen;    // "New"
    int linesOnOpen = 0;
    bool manualOnOpen = false;
    QString supplierName;
    QStringList requisitionsOffered;  // the picker's requisition numbers
    QStringList offered;     // the picker's lines: code|for order|cost, ticked ones
    QString riv;             // the header's requisition once a line was looked at
    QStringList lines;       // code|RIV|packing|units|cost|total|net
    QString gross, net;
    QStringList freeGoods;   // code|description|quantity|unit cost|total
    QString freeTotal;
    Printout printout;
};

// One line of a delivery: the packs received, lot, expiry, ADS.
struct Delivered {
    QString item;
    QString packs;
    QString lot;
    QDate expiry;
    bool ads = false;
};

// What the receiving entry showed.
struct ReceiptSeen {
    bool openedClean = false;
    QString supplierName;
    QStringList ordersOffered;  // the order picker's order numbers
    QString invoiceAfterOrder;  // the invoice number once the order was picked
    QString orderNumber;
    QStringList ordered;        // code|packs|cost of the order's lines brought in
    QStringList lines;          // code|packs|list cost|total|net|lot|expiry|back order|ADS
    QString grandTotal;
};

// What the return entry showed.
struct ReturnSeen {
    bool openedClean = false;
    QString supplierName;
    QString invoice;
    QString received;   // pieces the invoice line delivered
    QStringList lines;  // code|pieces|unit cost|total|lot
};

struct Day {
    inv::Db &db;
    frmInvMain *main = nullptr;
    // Called where a picture is worth taking inside a step (a report viewer
    // in front of the lists); the test leaves it empty.
    std::function<void(const QString &name)> picture;
    // Who signs in, and the supplier of the orders and receipts.
    QString user = User;
    QString password = Password;
    QString supplier = Supplier;

    // Signs the user in through the sign-in window; the main window opens.
    bool signIn();
    // The document list of the menu item, opened as the menu opens it.
    DocumentList *openList(const char *menuItem, const char *screen, const char *role = "");
    // The texts of the list's rows, the columns given joined by "|"; the
    // cells of `numbers` as plain numbers.
    static QStringList rows(const DocumentList *list, const QList<int> &columns, const QList<int> &numbers = {});
    void snap(const QString &name) const;
    // Clicks a button of the row "&New" ... "E&xit" (0 to 6) of a list.
    static void option(DocumentList *list, int index);
    // "&New" on the list opens the entry; `steps` run in it; then the list is active again.
    static void throughNew(DocumentList *list, QWidget *entry, std::function<void()> steps);
    // Leaves an entry by Escape, or saves it by `save` and reads the modal
    // report viewer the save opens (a picture of each).
    void escapeOrPrint(QWidget *focus, QPushButton *save, bool keep, Printout &printout, const QString &name);
    // Selects the list's row whose column holds `text`; false when none does.
    static bool selectRow(DocumentList *list, int col, const QString &text);

    // "&New" requisition: the chart's rows ticked by item code and ordered;
    // with `justification` printed and saved, without it left by Escape.
    RequisitionSeen requisition(DocumentList *list, const QStringList &ticks, const QString &justification);

    // "&New" order: Automatic, the supplier by Enter, "&Add Item" taking
    // the lines of requisition `riv`; with `typed` kept: "Manual", a line
    // typed by its code and units, a free good typed, saved and printed;
    // without it left by Escape, or saved and printed as it is with `keep`.
    struct Typed {
        QString item, units;
        QString freeItem, freeQuantity, freeCost;
    };
    OrderSeen order(DocumentList *list, const QString &riv, const std::optional<Typed> &typed, bool keep = false);

    // "&New" receipt of `invoice` against `orderNumber` (all its open lines
    // brought in by F3), each delivered line typed and "&Update List"
    // pressed, then saved; with `keep` false left by Escape after the
    // supplier. Lines of the order not delivered are deleted.
    ReceiptSeen receive(DocumentList *list, const QString &invoice, const QString &orderNumber,
                        const QList<Delivered> &delivered, bool keep = true);
    // "&Post" on the list's row of document `number`.
    void post(DocumentList *list, const QString &number);

    // "&New" correction of the posted receipt `record`:
    // its line of `item` picked, `packs` typed and "&Update List" pressed
    // by its key at once, saved.
    ReceiptSeen correct(DocumentList *list, qint32 record, const QString &item, const QString &packs);

    // "&New" return of CM No. `cm`: the invoice `record` and its line of
    // `item` picked, `pieces` typed, "&Ok" and "&Save" by their keys; with
    // `keep` false left by Escape once the line was picked.
    ReturnSeen giveBack(DocumentList *list, const QString &cm, qint32 record, const QString &item, const QString &pieces,
                        bool keep = true);

    // The per-location product screen, opened from the menu (or brought forward).
    QWidget *openProducts();
    // On the product screen's list: the item's row chosen and "&Edit" clicked.
    static bool editProduct(QWidget *screen, const QString &item);
    // On the product screen in edit: the minimum stock typed, then "&Save".
    void saveProduct(QWidget *screen, const QString &minimumStock);
};

}  // namespace hospitalday
