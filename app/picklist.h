#pragma once
// The pick-list dialog that frmLookup and frmItemLookup share: a search box,
// a search button, the result list and Select / Cancel. Its load runs the
// first search with SearchString; when exactly one row matches, the caller
// takes that row's code without showing the dialog (pick() runs the whole
// sequence). The chosen code comes back in modInventory::LookupResult, empty
// when nothing was chosen.
//
// Keys: letters typed in the search box turn to upper case; Enter there
// searches and Down moves to the list; in the list Enter selects, Backspace shortens the search text
// and a letter starts a new search text with that letter.
//
// A pick list keeps its columns between openings (a new opening lays out no
// new columns). A search by code is planned once on PostgreSQL
// (StatementPlan::Once of ListGrid::bindQuery), a name prefix for each
// search's text.

#include "platform/db/db.h"
#include "platform/forms/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QGridLayout;
namespace inv { class ListGrid; }

// The search box of the pick lists and the employee picker: `txtSearch`,
// bold Arial 9, letters typed in upper case (apostrophes stay: names hold them).
QLineEdit *makeSearchBox(QWidget *parent);

class PickList : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString SearchString MEMBER SearchString)
public:
    // The caller's text; after a search that returned one row, its code.
    QString SearchString;
    // True once a search returned exactly one row.
    bool blnExactMatch = false;

    // Runs a search and shows its rows; true when rows were found. A failing
    // search shows the error and leaves the list as it was.
    bool Search(const QString &text);

    // The calling sequence: load, take an exact match unseen or show the
    // dialog; returns LookupResult.
    QString pick();

    // A search's statement and its values.
    struct Query {
        QString sql;
        inv::Args args;
        // Looks a key up: one plan serves every value (no planning per search).
        bool byKey = false;
    };

protected:
    PickList(const QString &searchCaption, const QString &cancelCaption, QWidget *parent = nullptr);

    // The statement of a search; throws AppError when there is none.
    virtual Query searchQuery(const QString &text) const = 0;
    // The column that an exact match returns and the one Select returns.
    virtual int codeColumn() const = 0;
    virtual int selectColumn() const = 0;
    // After a search: the list holds rows (`found`) or none.
    virtual void searched(bool found) = 0;

    // The load's part common to both: results cleared, first search.
    void startLoad();

    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QGridLayout *fieldsLayout;  // caption, box, button; row 1 the search, row 0 free
    QLineEdit *txtSearch;
    QPushButton *cmdSearch;
    inv::ListGrid *grdLookup;
    QPushButton *cmdSelect;  // cmdOptions(1)
    QPushButton *cmdCancel;  // cmdOptions(0)

private:
    void select();
    bool searchBoxKey(int key);
    bool listKey(int key, Qt::KeyboardModifiers modifiers);
};
