/*
 * Shows the pending receiving reports or returns in one list and opens, prints, posts or deletes
 * the chosen one. Nearly all of its behaviour sits in the lambdas of listSpec, which the base
 * DocumentList runs; they ask receipts() at the moment of the click, so SummaryCode may be set
 * after construction. Load puts the texts of the kind into the spec before the base's Load, then
 * fills the list from pendingList. Posting reads what it needs from the current row first, because
 * the reload afterwards moves that row.
 */
#include "receiving/frmRRHeader.h"

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "app/siteprofile.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "receiving/postingprompts.h"

#include <QCheckBox>
#include <QCoreApplication>

namespace {

// Null text when nobody is signed in. pendingList binds it as Null, which no UserID equals, so the
// list is then empty.
QString rrUserId() { return modInventory::CurrentUser ? modInventory::CurrentUser->EmployeeCode : QString(); }

// Serves the ordinary posting and the deletion, the latter on the advance list too.
receiving::PostingContext context() { return {rrUserId(), site().marksOrderLinesBySequence}; }

// The advance posting list dates the card lines by the document's date.
receiving::PostingContext advanceContext()
{
    // Starts from the ordinary context, so the user and the site's setting stay the same on both
    // lists and the dating is the one difference.
    receiving::PostingContext c = context();
    c.cardDating = receiving::PostingContext::CardDating::DocumentDate;
    c.serverDate = modInventory::ServerDate;
    return c;
}

// The cast is unchecked. It holds because listSpec is handed to the base by the constructor of
// this class; a spec given to another DocumentList would make it undefined behaviour.
const frmRRHeader &self(const DocumentList &l) { return static_cast<const frmRRHeader &>(l); }

// The list's columns the code reads, and those it formats.
enum Column { RrDocumentColumn = 3, RrDateColumn = 4, RrTotalColumn = 5, RrSupplierColumn = 6, RrOrderColumn = 7 };

// The list reloaded with the focus on the row that took the place of row
// `row` (the next one, or the last when the row was the last), so the
// clerk goes on from where the document was.
void reloadAt(DocumentList &l, int row)
{
    l.loadList();
    modInventory::ReloadHeaderList = false;  // reloaded already
    inv::ListGrid *grid = l.grid();
    // With rows() at 6, posting row 5 leaves rows() at 5, and min(5, 4) lands on row 4, the new
    // last one. Posting row 3 stays on 3, where the next document now stands.
    if (grid->isEnabled() && row > 1) {
        grid->setCurrentCell(std::min(row, grid->rows() - 1), 1);
        grid->setFocus();
    }
}

void openEntry(const DocumentList &l, qint32 recordNumber)
{
    // The entry screens are reached by registered name and named properties, so their headers are
    // not needed here. A misspelt property would not fail to compile: Qt would just add a dynamic
    // property that the form never reads.
    const bool receipts = self(l).receipts();
    inv::Form *entry = inv::form(receipts ? QStringLiteral("frmPurchaseRecording") : QStringLiteral("frmReturnToSupplier"));
    inv::openForm<inv::Form>(entry, inv::ShowAs::Modal, [&](inv::Form &f) {
        if (receipts && recordNumber != 0)
            f.setProperty("PONumber", inv::CStr(inv::Val(l.currentText(RrOrderColumn))));
        f.setProperty("RecordNumber", recordNumber);
    });
}

// Called while the base is still being constructed, so `list` may be captured here but not used;
// it is first read when a statement is asked for. The widths, formats and colours go by position
// and must follow the SELECT order of pendingList: column 10 is PU_ID, which picks the row colour.
DocumentListSpec listSpec(frmRRHeader *list, bool advance)
{
    return DocumentListSpec{
        .caption = QStringLiteral("Purchase Recording"),
        .listCaption = QStringLiteral("List of Entries for Posting"),
        .place = {30, 30},
        .size = {11610, 6480},
        .openLog = {},  // by kind, at load
        .closeLog = {},
        .searchLabel = {},
        .checks = advance ? QList<ListCheck>{} : QList<ListCheck>{{QStringLiteral("chkShort"), QStringLiteral("Print &Short"), false}},
        .statement = [list, advance](const ListState &) {
            return frmRRHeader::pendingList(list->summaryCode(), rrUserId(), advance ? 4 : 5);
        },
        .formatString = QStringLiteral("RecordNumber|<Location|<Supplier|<Doc. #|<Trans. Date|>Total Cost|SupplierID|<PO/Inv#"
                                       "|<Remarks|PORecordNumber|PU_ID"),
        .widths = {0, 2500, 2500, 1100, 1500, 1100, 0, 1200, 5000, 0, 0},
        .widthSamples = {{RrDateColumn, QStringLiteral("00/00/0000")}, {RrTotalColumn, QStringLiteral("000,000.00")}},
        .colourColumn = 10,
        .colours = {{QStringLiteral("2"), QColor(255, 192, 192)},
                    {QStringLiteral("3"), QColor(192, 255, 192)},
                    {QStringLiteral("4"), QColor(192, 192, 255)}},
        .legend = {{QColor(255, 192, 192), QStringLiteral("Emergency Purchase")},
                   {QColor(192, 255, 192), QStringLiteral("Free Goods")},
                   {QColor(192, 192, 255), QStringLiteral("Donations")}},
        .shown = {true, true, true, true, true, true, true},
        .canDelete = {},
        .deleteNeedsRows = true,
        .reloadAlways = false,
        .recordColumn = 0,
        .newDocument = [](DocumentList &l) {
            modInventory::SaveUserLog(self(l).receipts() ? QStringLiteral("Click New Purchase Recording")
                                                         : QStringLiteral("Click New Return to Supplier"));
            // Record number 0 opens the entry screen as a new document.
            openEntry(l, 0);
        },
        .editDocument = [](DocumentList &l) {
            modInventory::SaveUserLog((self(l).receipts() ? QStringLiteral("Click Edit Purchase Recording.. RR# ")
                                                          : QStringLiteral("Click Edit Return to Supplier.. Doc# ")) +
                                      l.currentText(RrDocumentColumn));
            openEntry(l, l.recordNumber());
        },
        .printDocument = [](DocumentList &l) {
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/");
            if (self(l).receipts()) {
                modInventory::SaveUserLog(QStringLiteral("Click Print Purchase Recording.. RR# ") + l.currentText(RrDocumentColumn));
                // The advance list has no such box, so the pointer is null there and the full form
                // is printed.
                const QCheckBox *chkShort = l.check(QStringLiteral("chkShort"));
                const bool shortForm = chkShort && chkShort->isChecked();
                modInventory::OpenReport(folder + (shortForm ? QStringLiteral("RRFormNew_Short.rpt") : QStringLiteral("RRFormNew.rpt")),
                                         {modInventory::HospitalName, modInventory::HospitalAddress, l.recordNumber()});
            } else {
                modInventory::SaveUserLog(QStringLiteral("Click Print Return to Supplier.. Doc# ") + l.currentText(RrDocumentColumn));
                // Unlike the receipt's form, this one is found by document number and supplier
                // rather than by record number, hence the trimmed texts.
                modInventory::OpenReport(folder + QStringLiteral("rptReturnByDocument.rpt"),
                                         {l.currentText(RrDocumentColumn).trimmed(), l.currentText(RrSupplierColumn).trimmed()});
            }
            modInventory::ShowReportViewer(false, QStringLiteral("Receiving Report"));
        },
        .postDocument = [advance](DocumentList &l) {
            // Taken before posting: reloadAt moves the current row, and currentText would then
            // answer for another document.
            const qint32 record = l.recordNumber();
            const int row = l.grid()->row();
            const QString documentNo = l.currentText(RrDocumentColumn);
            const bool posted = receiving::PostDocument(modInventory::Conn(), record, advance ? advanceContext() : context());
            // Listed again before what follows a posted receipt: the reload
            // takes the focus, and the report viewer its last question may
            // open must keep the front and the keys.
            if (modInventory::ReloadHeaderList)
                reloadAt(l, row);
            // A return ends with its posting; the follow-up questions belong to receipts.
            if (posted && self(l).receipts())
                receiving::afterPostedReceipt(modInventory::Conn(), record, documentNo);
        },
        .deleteLog = [](const DocumentList &l) { return QStringLiteral("Click Delete Purchase Recording.. RR# ") + l.currentText(RrDocumentColumn); },
        .deleteDocument = [](inv::Db &db, const DocumentList &l) { receiving::deleteDocument(db, l.recordNumber(), context()); },
    };
}

}  // namespace

// The pending documents of the kind at the user's locations that have lines;
// the totals add up the pending documents' lines only.
ListStatement frmRRHeader::pendingList(const QString &code, const QString &user, int totalDecimals)
{
    // The inner join on the totals is what leaves out a document without lines. Both %1 marks take
    // the same number, so 1.23456 comes out as 1.2346 with four places. New columns belong at the
    // end, since the grid's columns are addressed by position.
    QString sql = QStringLiteral(
        "SELECT h.RecordNumber, l.Location, s.SupplierName, h.TransNum AS \"Doc. #\", h.TransDate AS \"Trans. Date\", "
        "CAST(ROUND(t.RRTotal, %1) AS DECIMAL(16,%1)) AS \"Total Cost\", h.SupplierID, h.PONumber AS \"PO/Inv#\", h.Remarks, "
        "h.PORecordNumber, h.PU_ID FROM tbInvRRHeader h "
        "JOIN tbInvLocation l ON h.LocationID = l.LocationID JOIN tbInvSupplier s ON h.SupplierID = s.SupplierID "
        "JOIN (SELECT d.RecordNumber, SUM(d.TotalNetCost) AS RRTotal FROM tbInvRRDetails d JOIN tbInvRRHeader p "
        "ON p.RecordNumber = d.RecordNumber WHERE p.Status IS NULL AND p.SummaryCode = ? GROUP BY d.RecordNumber) t "
        "ON t.RecordNumber = h.RecordNumber "
        "JOIN tbInvUserLocation u ON u.LocationID = h.LocationID AND u.UserID = ? "
        "WHERE h.SummaryCode = ? AND h.Status IS NULL").arg(totalDecimals);
    // The order is that of the question marks in the text: the kind in the totals, the user, the
    // kind of the headers. The inventory type, when asked for, comes fourth.
    inv::Args args{code, user, code};
    if (modInventory::InventoryTypeAccess != QLatin1String("A")) {
        sql += QStringLiteral(" AND l.InventoryType = ?");
        // An empty access is the empty text, never Null: a null text binds
        // as Null, which no type equals, and the list would show nothing.
        args << (modInventory::InventoryTypeAccess.isNull() ? QStringLiteral("") : modInventory::InventoryTypeAccess);
    }
    // Sorting is added last because the inventory type condition above must still extend the
    // WHERE.
    return {sql + QStringLiteral(" ORDER BY l.Location, s.SupplierName, h.TransNum"), args};
}

frmRRHeader::frmRRHeader() : frmRRHeader(false) {}

frmRRHeader::frmRRHeader(bool advance) : DocumentList(listSpec(this, advance))
{
    // "Print &Short" only chooses the template; it lists nothing.
    if (QCheckBox *chkShort = check(QStringLiteral("chkShort")))
        chkShort->disconnect(this);
}

void frmRRHeader::Load()
{
    // The kind is known by now, as SummaryCode is set between construction and loading; the
    // constructor could not choose these texts.
    DocumentListSpec &s = changeSpec();
    s.caption = receipts() ? QStringLiteral("Purchase Recording") : QStringLiteral("Return to Supplier");
    s.openLog = receipts() ? QStringLiteral("Open Purchase Recording") : QStringLiteral("Open Return to Supplier");
    s.closeLog = receipts() ? QStringLiteral("Close Purchase Recording") : QStringLiteral("Close Return to Supplier");
    setWindowTitle(s.caption);
    DocumentList::Load();
    // Integer division gives 6 and 13 pixels. Done after the base's Load so that this position is
    // the one that stands.
    if (!receipts())
        move(100 / 15, 200 / 15);
    loadList();
    // Dates as the program writes them, amounts in one format (the grid keeps formats across reloads).
    grid()->setColumnFormat(RrDateColumn, inv::CellFormat::date());
    // Two places on the screen, although the query delivers four or five.
    grid()->setColumnFormat(RrTotalColumn, inv::CellFormat::number(2, true));
}

INV_REGISTER_FORM(frmRRHeader);
