#pragma once
// DocumentList: the one design of the child windows that list one kind of
// document (requisitions, orders, receiving reports, returns, transfers).
// A row of seven flat buttons cmdOptions_0 to cmdOptions_6 ("&New",
// "&Edit", "&Print", "P&ost", "&Delete", "&Refresh", "E&xit") handled by
// index, a search box, check boxes, the list grid and its colour legend.
// A list is a descriptor:
//
//   const DocumentListSpec RequisitionList{
//       .caption = "Purchase Requisition", .listCaption = "List of RIV's",
//       .openLog = "Open Purchase Requisition", .closeLog = "Close Purchase Requisition",
//       .searchLabel = "Search RIV #:",
//       .checks = {{"chkClear", "CLEAR Complete", true}},
//       .statement = [](const ListState &s) -> ListStatement {
//           if (s.searching && !s.search.isEmpty())
//               return {"SELECT ... WHERE RIVNumber {ilike} ?" + inv::LikeEscape, {inv::LikeContains(s.search)}};
//           return {s.checks.value("chkClear") ? "SELECT ... all" : "SELECT ... open", {}};
//       },
//       .formatString = "  |<Rec. # |<RIV # |...", .widths = {350, 0, 1500, ...},
//       .colourColumn = 11, .colours = {{"A", QColor(0, 255, 0)}}, .markerColumn = 0,
//       .legend = {{QColor(0, 255, 0), "Pending Order"}},
//       .canDelete = [] { return modInventory::Rights.isRIVDelete; },
//       .newDocument = [](DocumentList &l) { ... open the entry with RecordNumber 0 ... },
//       .deleteDocument = [](inv::Db &db, const DocumentList &l) { db.exec(..., {l.recordNumber()}); },
//   };
//
// Built once for every list: the reload (on every opening and activation
// of its window and after every button, or only when
// modInventory::ReloadHeaderList is set at the end of a click, which
// clears it first); "&Edit" and "&Print" enabled exactly
// when rows came; an empty result shows the headings over one empty row on
// a disabled grid; Enter and a double click in the grid act as "&Edit"; a
// statement that fails keeps the rows shown and shows the database's text;
// a button's failure shows its text in an information box titled
// "Message"; the hourglass while the list loads; the delete in one
// transaction, after "Are you sure you want to delete this record?". The
// statement's rows are read as they are shown (ListGrid::bindQuery), so a
// list of 50,000 documents shows at once.

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/forms/form.h"
#include "platform/kit/listgrid.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QSize>
#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

// What decides the list statement: the search box, whether the reload is
// the search box's Enter, and the check boxes by name.
struct ListState {
    bool searching = false;
    QString search;
    QHash<QString, bool> checks;
};

// One statement, its values bound.
struct ListStatement {
    QString sql;
    inv::Args args;
};

struct ListCheck {
    QString name, caption;
    bool checked = false;
};

struct LegendEntry {
    QColor colour;
    QString text;
};

class DocumentList;

// A delete the document's state refuses (it was processed meanwhile): shown
// as information titled "MESSAGE", and the list is reloaded.
struct DocumentRefused : inv::AppError {
    explicit DocumentRefused(const QString &message) : inv::AppError(0, QStringLiteral("Delete"), message) {}
};

struct DocumentListSpec {
    QString caption;
    QString listCaption;
    QPoint place{10, 10};        // twips
    QSize size{12000, 7000};     // twips
    QString openLog, closeLog;   // user-log lines of opening and closing
    QString searchLabel;         // empty: no search box
    QList<ListCheck> checks;
    std::function<ListStatement(const ListState &)> statement;
    QString formatString;
    QList<int> widths;           // twips, by column; 0 hides
    // Columns never narrower than their sample text ("00/00/0000") in the
    // grid's font, so their values show whole.
    QHash<int, QString> widthSamples{};
    // How columns show their values (dates, decimals): formatted as rows
    // are shown, not by the statement for every row it reads.
    QHash<int, inv::CellFormat> formats{};
    // The colour rule: by the text of colourColumn, the marker cell only
    // (markerColumn) or the whole row (-1).
    int colourColumn = -1;
    QHash<QString, QColor> colours;
    int markerColumn = -1;
    QList<LegendEntry> legend;
    // "-->" in column 0 of the current row.
    bool currentRowArrow = false;
    std::array<bool, 7> shown{true, true, true, false, true, true, true};
    std::function<bool()> canDelete{};
    // "&Delete" also off while the list is empty.
    bool deleteNeedsRows = false;
    // True: reload on activation and after every button; false: only when
    // ReloadHeaderList is set at the end of a click.
    bool reloadAlways = true;
    // Reload on activation also when reloadAlways is false.
    bool reloadOnActivation = false;
    // Check-box clicks and activations empty the search box before they list
    // (a button's reload keeps it).
    bool relistEmptiesSearch = false;
    // Runs when a row becomes the current one and when the grid gets the
    // focus (row 1 after a load with rows), e.g. to enable "&Delete" by the
    // row's status.
    std::function<void(DocumentList &, int row)> rowEntered = nullptr;
    // The column holding the record number (read as a 32-bit number).
    int recordColumn = 1;
    std::function<void(DocumentList &)> newDocument{}, editDocument{}, printDocument{}, postDocument{};
    // The log line of a confirmed delete, and the delete (one transaction).
    std::function<QString(const DocumentList &)> deleteLog;
    std::function<void(inv::Db &, const DocumentList &)> deleteDocument;
};

class DocumentList : public inv::Form {
    Q_OBJECT
public:
    explicit DocumentList(const DocumentListSpec &spec, QWidget *parent = nullptr);

    const DocumentListSpec &spec() const { return spec_; }
    inv::ListGrid *grid() const { return flexMSHHeader; }
    QPushButton *button(int index) const { return cmdOptions[size_t(index)]; }
    QLineEdit *searchBox() const { return txtSearch; }
    QCheckBox *check(const QString &name) const;

    // The current row's record number (32-bit) and any of its cells.
    qint32 recordNumber() const;
    QString currentText(int col) const;

    // Runs a button's action by index (0 New ... 6 Exit).
    void optionClicked(int index);
    // Fills the list; `searching` is the search box's Enter.
    void loadList(bool searching = false);
    // The rows take the keys when there are any, else the first control.
    QWidget *firstFocus() override;

protected:
    // For a list whose kind is set after it is made (its captions, logs).
    DocumentListSpec &changeSpec() { return spec_; }
    void Load() override;
    void Activate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runAction(int index);
    void deleteCurrent();
    void showArrow(int row);
    void enterRow(int row);
    ListState state() const;

    DocumentListSpec spec_;
    std::array<QPushButton *, 7> cmdOptions{};
    QLineEdit *txtSearch = nullptr;
    QList<QCheckBox *> checkBoxes;
    inv::ListGrid *flexMSHHeader;
    int arrowRow = 0;
    bool hasRows = false;
};
