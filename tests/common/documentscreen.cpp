/*
 * Sets up two scratch tables and describes a list screen and an entry dialog over them. listSpec
 * and entrySpec hand the screens plain data plus callbacks, so the SQL, the grid layout and the
 * edit rules live here and run when the screen calls them. Both work on the tables of
 * createTables, which must exist by then, and addDocument fills them. refuseLines makes writes to
 * the lines table fail on demand until dropRefusal, called with the same statement, lifts it.
 */
#include "documentscreen.h"

#include "app/modInventory.h"
#include "platform/db/keys.h"
#include "platform/kit/gridentry.h"

#include <QLineEdit>

namespace documentscreen {

namespace {
// The header table and its key column, from which save draws the number of a new document through
// nextCode.
const inv::CodeColumn RecordNumbers{QStringLiteral("tbTestDocHeader"), QStringLiteral("RecordNumber"), 9, false, true};
}

void createTables(inv::Db &db)
{
    // No foreign key ties the two tables together, so code that removes a document has to delete
    // from both.
    db.exec("CREATE TABLE tbTestDocHeader (RecordNumber INTEGER PRIMARY KEY, DocNumber VARCHAR(20), "
            "Remarks VARCHAR(100), Status VARCHAR(1))");
    db.exec("CREATE TABLE tbTestDocLines (RecordNumber INTEGER NOT NULL, LineNo INTEGER NOT NULL, "
            "ItemCode VARCHAR(10), Description VARCHAR(50), Qty INTEGER, Price NUMERIC(18,4), Remarks VARCHAR(20), "
            "PRIMARY KEY (RecordNumber, LineNo))");
    db.exec("CREATE INDEX ixTestDocLines ON tbTestDocLines (RecordNumber)");
}

void refuseLines(inv::Db &db, const QString &statement)
{
    // A DELETE trigger has no NEW row to look at, so its condition is simply always true.
    const QString when = statement == "INSERT" ? "NEW.ItemCode = 'BAD'" : "1 = 1";
    if (db.engine() == inv::Engine::SQLite) {
        // The two-argument arg() fills every %1 and %2 in one pass: "DELETE" gives trRefuseDELETE
        // BEFORE DELETE with WHEN 1 = 1.
        db.exec(QString("CREATE TRIGGER trRefuse%1 BEFORE %1 ON tbTestDocLines FOR EACH ROW WHEN %2 "
                        "BEGIN SELECT RAISE(ABORT, 'lines refused'); END")
                    .arg(statement, when));
        return;
    }
    // PostgreSQL keeps a trigger's body in a function. A BEFORE row trigger that returned null
    // would silently skip the row, so an INSERT with any code but BAD returns NEW and goes
    // through.
    db.exec(QString("CREATE FUNCTION fnRefuse%1() RETURNS trigger AS $$ BEGIN "
                    "IF %2 THEN RAISE EXCEPTION 'lines refused'; END IF; RETURN %3; END $$ LANGUAGE plpgsql")
                .arg(statement, statement == "INSERT" ? when : "TRUE", statement == "INSERT" ? "NEW" : "OLD"));
    // The function has to exist before a trigger can name it.
    db.exec(QString("CREATE TRIGGER trRefuse%1 BEFORE %1 ON tbTestDocLines FOR EACH ROW EXECUTE FUNCTION fnRefuse%1()")
                .arg(statement));
}

void dropRefusal(inv::Db &db, const QString &statement)
{
    if (db.engine() == inv::Engine::SQLite) {
        db.exec(QString("DROP TRIGGER trRefuse%1").arg(statement));
        return;
    }
    // The trigger goes first, because PostgreSQL will not drop a function that a trigger still
    // depends on.
    db.exec(QString("DROP TRIGGER trRefuse%1 ON tbTestDocLines").arg(statement));
    db.exec(QString("DROP FUNCTION fnRefuse%1()").arg(statement));
}

void addDocument(inv::Db &db, int recordNumber, const QString &docNumber, const QString &status, int lines)
{
    db.exec("INSERT INTO tbTestDocHeader (RecordNumber, DocNumber, Remarks, Status) VALUES (?, ?, ?, ?)",
            {recordNumber, docNumber, QString("Document %1").arg(recordNumber), status});
    for (int i = 1; i <= lines; ++i)
        db.exec("INSERT INTO tbTestDocLines (RecordNumber, LineNo, ItemCode, Description, Qty, Price, Remarks) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {recordNumber, i, QString("I%1").arg(i), QString("Item %1").arg(i), i, 1.5 * i, QString()});
}

DocumentListSpec listSpec(std::function<void(qint32)> edited)
{
    return DocumentListSpec{
        .caption = "Test Documents",
        .listCaption = "List of Documents",
        .openLog = "Open Test Documents",
        .closeLog = "Close Test Documents",
        .searchLabel = "Search Doc #:",
        .checks = {{"chkClear", "CLEAR Complete", true}},
        .statement = [](const ListState &s) -> ListStatement {
            // The empty Marker column holds place 0, which puts DocNumber at 2 and Status at 4.
            // markerColumn, colourColumn, the widths and currentText(2) below count on this order.
            const QString select = "SELECT '' AS Marker, RecordNumber, DocNumber, Remarks, Status FROM tbTestDocHeader";
            // A search wins over the check box and covers every status; "01" finds DOC00001 as
            // well as DOC00010. An empty search text falls through to the lists below.
            if (s.searching && !s.search.isEmpty())
                return {select + " WHERE DocNumber LIKE ? ORDER BY RecordNumber", {"%" + s.search + "%"}};
            // With the box unticked only status A is listed.
            if (!s.checks.value("chkClear"))
                return {select + " WHERE Status = 'A' ORDER BY RecordNumber", {}};
            return {select + " ORDER BY RecordNumber", {}};
        },
        .formatString = "  |<Rec. # |<Doc # |<Remarks |<Status",
        .widths = {350, 0, 1500, 3000, 0},
        .colourColumn = 4,
        .colours = {{"A", QColor(0, 255, 0)}, {"B", QColor(255, 128, 0)}},
        .markerColumn = 0,
        .legend = {{QColor(0, 255, 0), "Pending Order"}, {QColor(255, 128, 0), "with Purchase Order"}},
        .editDocument = [edited](DocumentList &l) {
            // Calling an empty std::function throws, and listSpec() without an argument passes
            // one.
            if (edited)
                edited(l.recordNumber());
        },
        .deleteLog = [](const DocumentList &l) { return "Delete Doc : Doc# = " + l.currentText(2); },
        .deleteDocument = [](inv::Db &db, const DocumentList &l) {
            // The header goes first, so a refusal set for DELETE strikes at the second statement,
            // when the header row has already been deleted.
            db.exec("DELETE FROM tbTestDocHeader WHERE RecordNumber = ?", {l.recordNumber()});
            db.exec("DELETE FROM tbTestDocLines WHERE RecordNumber = ?", {l.recordNumber()});
        },
    };
}

DocumentEntrySpec entrySpec()
{
    return DocumentEntrySpec{
        .caption = "Test Document",
        .size = {10200, 6000},
        .rulesOnButtons = true,
        .build = [](DocumentEntry &e) {
            e.addField("Remarks:", new QLineEdit, "txtRemarks");
            // The column order (code, description, quantity, price, remarks) is shared with the
            // SELECT in load and the cell numbers in save; change all three together.
            inv::GridEntry *g = e.useGrid("<Code |<Description |>Qty |>Price |<Remarks");
            const int widths[] = {1200, 3000, 900, 1200, 2400};
            for (int col = 0; col < 5; ++col)
                g->setColWidth(col, widths[col]);
            g->ColButtonStyle(0, inv::GridEntry::LookupButton);
            // The description is locked because the AfterEdit handler below derives it from the
            // code.
            g->ColLocked(1, true);
            g->ColValueKind(2, inv::GridEntry::WholeNumber);
            g->ColValueKind(3, inv::GridEntry::DecimalNumber);
            // Matches the VARCHAR(20) of the lines table's Remarks.
            g->ColMaxLength(4, 20);
            // A typed code names its item; a new line follows the last one.
            QObject::connect(g, &inv::GridEntry::AfterEdit, g, [g] {
                if (g->Col() != 0)
                    return;
                // The name is made up from the code without any lookup, and clearing the code
                // clears it too. Typing I7 in row 1 of a two-row grid writes "Item I7" and, as row
                // 1 is the last, grows the grid to three rows.
                g->setTextMatrix(g->Row(), 1, g->Text().isEmpty() ? QString() : "Item " + g->Text());
                if (g->Row() == g->Rows() - 1 && !g->Text().isEmpty())
                    g->setRows(g->Rows() + 1);
            });
        },
        .load = [](inv::Db &db, DocumentEntry &e) {
            inv::GridEntry *g = e.grid();
            // The heading row and one blank line, which is all that a new document (record number
            // 0) needs.
            g->setRows(2);
            if (e.recordNumber() == 0)
                return;
            const inv::Row h = db.queryRow("SELECT Remarks FROM tbTestDocHeader WHERE RecordNumber = ?", {e.recordNumber()});
            static_cast<QLineEdit *>(e.field("txtRemarks"))->setText(h.text("Remarks"));
            const inv::Rows lines = db.query("SELECT ItemCode, Description, Qty, Price, Remarks FROM tbTestDocLines "
                                             "WHERE RecordNumber = ? ORDER BY LineNo", {e.recordNumber()});
            g->setRedraw(false);
            for (const inv::Row &line : lines) {
                // Each line goes into the last, still blank row, then a new blank one is added.
                // Three stored lines fill rows 1 to 3 and leave row 4 free for typing.
                const int r = g->Rows() - 1;
                for (int col = 0; col < 5; ++col)
                    g->setTextMatrix(r, col, line.value(col).toString());
                g->setRows(g->Rows() + 1);
            }
            g->setRedraw(true);
        },
        .save = [](inv::Db &db, DocumentEntry &e) {
            qint32 n = e.recordNumber();
            const QString remarks = e.fieldText("txtRemarks").trimmed();
            // Record number 0 marks a new document: it draws a number and starts in status A, with
            // a document number padded to five digits, so 12 becomes DOC00012. An existing one
            // only has its remarks updated.
            if (n == 0) {
                n = inv::nextCode(db, RecordNumbers).toInt();
                db.exec("INSERT INTO tbTestDocHeader (RecordNumber, DocNumber, Remarks, Status) VALUES (?, ?, ?, 'A')",
                        {n, QString("DOC%1").arg(n, 5, 10, QLatin1Char('0')), remarks});
            } else {
                db.exec("UPDATE tbTestDocHeader SET Remarks = ? WHERE RecordNumber = ?", {remarks, n});
            }
            // The lines are replaced as a whole. Old rows left in place would collide with the new
            // ones on the key (RecordNumber, LineNo).
            db.exec("DELETE FROM tbTestDocLines WHERE RecordNumber = ?", {n});
            const inv::GridEntry *g = e.grid();
            int lineNo = 0;
            for (int r = 1; r < g->Rows(); ++r) {
                if (g->TextMatrix(r, 0).trimmed().isEmpty())
                    continue;
                // A quantity or price that does not read as a number is stored as 0.
                db.exec("INSERT INTO tbTestDocLines (RecordNumber, LineNo, ItemCode, Description, Qty, Price, Remarks) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {n, ++lineNo, g->TextMatrix(r, 0), g->TextMatrix(r, 1), g->TextMatrix(r, 2).toInt(),
                         g->TextMatrix(r, 3).toDouble(), g->TextMatrix(r, 4)});
            }
        },
        .saveLog = [](const DocumentEntry &e) { return "Save Test Document " + QString::number(e.recordNumber()); },
    };
}

}  // namespace documentscreen
