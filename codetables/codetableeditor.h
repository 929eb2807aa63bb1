#pragma once
// CodeTableEditor: the one design of the screens that keep a small code
// table. The "List" tab lists the table's records with a search, a sort
// choice and a switch between the active and the inactive records; the
// "Edit/Add" tab adds a record or changes one. Records are never deleted:
// they are retired by setting them inactive. The key rules (Enter moves on,
// no apostrophe, upper case) are on while the edit tab is shown, so the
// search box takes text as typed.
//
// An editor is a descriptor and a registration:
//
//   const codetables::EditorSpec CategorySpec{
//       .caption = "Build File (Category)",
//       .table = &codetables::tables::Category,
//       .record = codetables::recordOf<clsCategory>,
//   };
//   using frmBuildCategory = codetables::EditorOf<CategorySpec>;
//   INV_REGISTER_FORM(frmBuildCategory);
//
// An editor with more to it derives from CodeTableEditor, passes its
// descriptor to the constructor and overrides the hooks below: fields of its own on
// the edit tab (add them to editFields() in the constructor, or beside the
// code and the status on codeLine and statusLine; fill them in showFields,
// copy them to the record in takeFields, clear them in clearFields), a check
// of its own before saving (checkFields), a list query (listQuery, with
// statusFilter) and list columns (listShown) of its own, and a save that
// writes more than the record (saveRecord). Its record class derives from
// codetables::CodeRecord and saves through saveRow; a shared record class of
// another shape (the supplier) is carried by a CodeRecord of the editor's own
// that holds it.

#include "codetables/coderecord.h"
#include "platform/forms/form.h"

#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
namespace inv {
class KeyRules;
class ListGrid;
}  // namespace inv

namespace codetables {

enum class PrintButton { Hidden, None, Prints };

// One editor's values.
struct EditorSpec {
    QString caption{};
    const CodeTable *table = nullptr;
    std::function<std::unique_ptr<CodeRecord>()> record{};
    // The window: fixed size (a child window of the main window, or a
    // separate one without minimise and maximise buttons) or sizable with
    // both buttons; its size, and where its load puts it (twips).
    bool sizable = false;
    QSize size{8880, 6435};
    QPoint place{200, 200};
    bool arialFont = true;  // the whole window in Arial 9, else only the frames and the search label
    int descriptionLength = 30;
    // The edit tab: the captions of the code and the description, the
    // refusal of a blank description, and the row of the status options
    // (the editor's own rows take the rows around it).
    QString codeCaption = QStringLiteral("Code");
    QString descriptionCaption = QStringLiteral("Description");
    QString blankDescription = QStringLiteral("Invalid Description...");
    int statusRow = 2;
    // Columns the default list shows between the description and the
    // status ("NoDays AS \"Days\"").
    QString listColumns{};
    // The list's order by "Code"; the code column when empty.
    QString codeOrder{};
    // A list made while the list tab is shown changes the grid only: the
    // buttons, the edit tab's header and the record chosen stay as the last
    // return to the list tab left them (the product master).
    bool relistKeepsChoice = false;
    // Edit, Refresh, Print and the edit tab stay usable on the list tab when
    // the list is empty; Edit then starts a new record (the per-location
    // products, whose location may have no rows yet).
    bool listButtonsWithoutRows = false;
    PrintButton print = PrintButton::Hidden;
    QString report{};  // the template Print opens from the program folder
    QString reportCaption{};
    // The list's heading of the description column.
    QString descriptionHeading = QStringLiteral("Description");
    // The caption of the button that starts a new record.
    QString newCaption = QStringLiteral("&New");
    // The sort options, "Code" first; the second is chosen when the window loads.
    QStringList sortCaptions{QStringLiteral("Code"), QStringLiteral("Desc")};
    // False: the edit tab has no description row and Save asks for none.
    bool hasDescription = true;
};

template <class Record>
std::unique_ptr<CodeRecord> recordOf()
{
    return std::make_unique<Record>();
}

class CodeTableEditor : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(inv::Db *ActiveConnection MEMBER ActiveConnection)
public:
    // The connection the list is read on and every record is given.
    inv::Db *ActiveConnection = nullptr;

    // Lists the table under the current filter and order (and the search
    // text of the last Enter in the search box, once), then shows the list.
    void RefreshList();

protected:
    explicit CodeTableEditor(const EditorSpec &spec, QWidget *parent = nullptr);

    struct ListQuery {
        QString sql;
        inv::Args args;
    };
    // The list: columns "Code", "Description", the descriptor's listColumns
    // and "Status" by default. `prefix` is the search text, trimmed and
    // upper-cased.
    virtual ListQuery listQuery(const QString &prefix, bool inactive, bool byCode) const;
    // Fills the list: listQuery bound to the grid; an editor that lists
    // through a procedure overrides it. Throws AppError.
    virtual void bindList(const QString &prefix, bool inactive, bool byCode);
    // The search text of the search box's Enter: the typed text, or what an
    // editor reads it as (a scanned barcode as its product's code), which
    // then replaces it in the box. Throws AppError.
    virtual QString searchTextOf(const QString &typed) { return typed; }
    // The list's status condition on `column`: the inactive records only, or
    // the active ones with those without a status.
    static QString statusFilter(const QString &column, bool inactive);
    // After a list with rows is shown: column widths.
    virtual void listShown();
    // The editor's own fields: cleared when the window loads, shown for a
    // record (nullptr for a new one), copied into the record before Update.
    virtual void clearFields() {}
    virtual void showFields(const CodeRecord *record) { Q_UNUSED(record) }
    virtual void takeFields(CodeRecord &record) { Q_UNUSED(record) }
    // A check of the editor's own after the description's; false stops the
    // save (the check shows its own message).
    virtual bool checkFields() { return true; }
    // Writes the record filled from the edit tab; an editor that writes
    // more with it (in the same transaction) overrides it. Throws AppError.
    virtual void saveRecord(CodeRecord &record) { record.Update(); }
    // The edit tab's fields: rows 0 and 1 hold the code and the description,
    // the descriptor's statusRow the status; an editor adds its own rows.
    QGridLayout *editFields() const { return fields; }
    inv::Db &db() const;
    // The sort option chosen (an index of the descriptor's sortCaptions).
    int sortChoice() const;
    // A record of the descriptor's class on the editor's connection.
    virtual std::unique_ptr<CodeRecord> newRecord() const;
    // False sends the edit tab back to the list (no record can be shown).
    virtual bool mayEdit() const { return true; }
    // False leaves New and the edit frame disabled: the edit tab shows records only.
    virtual bool mayUpdate() const { return true; }
    // The field that takes the focus when the edit tab is shown.
    virtual QWidget *editFocus() const;
    // Print's parameter values and the viewer's caption.
    virtual QVariantList reportValues() const { return {}; }
    virtual QString reportCaption() const { return spec.reportCaption; }

    // Fills the edit tab with the record of `code` (a new one for a new
    // code), each time the edit tab opens.
    virtual void LoadEditor(const QString &code);
    // "&Save": checks the edit tab and writes the record, then lists again.
    virtual void Save();
    // List mode (tab 0) or edit mode: the buttons, the grid, the frames and
    // the key rules of that mode.
    void applyMode(int tab);

    void Load() override;
    void showEvent(QShowEvent *event) override;
    QPoint separatePlace(const QPoint &place) const;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    const EditorSpec spec;

    // The last list held rows; the search text of the next list query only;
    // the list's code of the record the edit tab shows next (a new record
    // when isNewCode holds).
    bool HasRows = false;
    QString SearchText;
    QString CurrentCode;

    QGroupBox *Frame2_0;
    QPushButton *cmdOptions[5] = {};  // New, Edit, Refresh, Print (may be absent), Close
    QGroupBox *fraSorting;
    QList<QRadioButton *> optSorting; // the descriptor's sortCaptions
    QTabWidget *tabBuildFile;
    QLabel *Label1;
    QLineEdit *txtSearch;
    inv::ListGrid *grdListing;
    QCheckBox *chkActive;
    QGroupBox *fraEdit;
    QLineEdit *txtCode;
    QLineEdit *txtDescription;
    QRadioButton *optStatus[2];       // Active, Inactive
    QHBoxLayout *codeLine;            // the code box, then room for a box beside it
    QHBoxLayout *statusLine;          // the status options, then room beside them
    QHBoxLayout *listTopLine;         // above the search box: room for the list's own choices
    QHBoxLayout *listFootLine;        // below the inactive switch: room for a legend
    QPushButton *cmdSave;
    QPushButton *cmdCancel;

private:
    void showTab(int tab);
    void tabChanged(int tab);
    void focusCurrentField();
    void Print();
    void editCurrent();
    void takeCurrentCode();
    void orderEditTab();
    void resetControls();

    QGridLayout *fields;
    inv::KeyRules *keyRules;
    bool placePending = false;
};

// An editor that is its descriptor and nothing more.
template <const EditorSpec &Spec>
class EditorOf : public CodeTableEditor {
public:
    EditorOf() : CodeTableEditor(Spec) {}
};

// Unticks every option of a group, as a window that has just opened shows them.
void clearOptions(std::initializer_list<QRadioButton *> options);

}  // namespace codetables
