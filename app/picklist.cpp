/*
 * Runs the search dialog that hands a code back through modInventory::LookupResult. Subclasses
 * supply the statement and the columns through searchQuery, codeColumn and selectColumn; Search
 * binds the rows and records a single match, and pick decides from that whether the dialog is
 * shown at all. eventFilter sees the keys of the search box and the list before the widgets do and
 * passes them to searchBoxKey and listKey.
 */
#include "app/picklist.h"

#include "app/modInventory.h"
#include "app/toolbaricons.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QLineEdit *makeSearchBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txtSearch"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    font.setBold(true);
    box->setFont(font);
    new inv::KeyRules(box, inv::KeyRules::UpperCase);
    return box;
}

PickList::PickList(const QString &searchCaption, const QString &cancelCaption, QWidget *parent)
    : inv::Form(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto *label = new QLabel(searchCaption, this);
    txtSearch = makeSearchBox(this);
    label->setBuddy(txtSearch);
    cmdSearch = new QPushButton(this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setIcon(toolbarIcon(QStringLiteral("Search")));
    cmdSearch->setIconSize(QSize(18, 18));
    cmdSearch->setAutoDefault(false);

    grdLookup = new inv::ListGrid(this);
    grdLookup->setObjectName(QStringLiteral("grdLookup"));

    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdOptions_1"));
    cmdCancel = new QPushButton(cancelCaption, this);
    cmdCancel->setObjectName(QStringLiteral("cmdOptions_0"));
    for (QPushButton *b : {cmdSelect, cmdCancel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }

    fieldsLayout = new QGridLayout;
    fieldsLayout->addWidget(label, 1, 0);
    fieldsLayout->addWidget(txtSearch, 1, 1);
    fieldsLayout->addWidget(cmdSearch, 1, 2);
    fieldsLayout->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    auto *rows = new QVBoxLayout(this);
    rows->addLayout(fieldsLayout);
    rows->addWidget(grdLookup, 1);
    rows->addLayout(buttons);

    txtSearch->installEventFilter(this);
    grdLookup->installEventFilter(this);

    connect(cmdSearch, &QPushButton::clicked, this, [this] {
        if (Search(txtSearch->text()))
            grdLookup->setFocus();
        else
            txtSearch->setFocus();
    });
    connect(cmdSelect, &QPushButton::clicked, this, &PickList::select);
    connect(grdLookup, &QAbstractItemView::doubleClicked, this, [this] {
        if (cmdSelect->isEnabled())
            select();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The result set is released with the dialog; its columns stay, so the
    // next opening's list lays out no new columns.
    connect(this, &inv::Form::unloaded, this, [this] { grdLookup->clear(); });
}

void PickList::startLoad()
{
    // Search sets this flag but does not clear it, so a match from an earlier opening would
    // otherwise make pick skip the dialog.
    blnExactMatch = false;
    // Cancelling does not touch the result, so it has to be empty beforehand for pick to return
    // nothing chosen.
    modInventory::LookupResult.clear();
    txtSearch->setText(SearchString);
}

bool PickList::Search(const QString &text)
{
    try {
        const Query q = searchQuery(text);
        grdLookup->bindQuery(modInventory::Conn(), q.sql, q.args,
                             q.byKey ? inv::StatementPlan::Once : inv::StatementPlan::ForEachRun);
    } catch (const inv::AppError &e) {
        if (!isLoaded())
            grdLookup->bind({});  // an opening's failed search shows no earlier columns
        inv::MsgBox(e.description());
        return false;
    }
    // None, one or more (2): a long result shows before it is read whole.
    const inv::ListGridModel *lines = grdLookup->gridModel();
    // Only the first two lines are probed: none gives 0, one line gives 1, and 2 stands for two or
    // more, so 500 matches also give 2.
    const int found = !lines->hasLine(0) ? 0 : lines->hasLine(1) ? 2 : 1;
    if (found == 1) {
        blnExactMatch = true;
        SearchString = grdLookup->text(1, codeColumn());
    }
    grdLookup->setEnabled(found > 0);
    cmdSelect->setEnabled(found > 0);
    searched(found > 0);
    return found > 0;
}

void PickList::select()
{
    // Row 0 is not a data row, so without a current line nothing is returned and the dialog stays
    // open.
    if (grdLookup->row() < 1)
        return;
    modInventory::LookupResult = grdLookup->text(grdLookup->row(), selectColumn());
    accept();
}

QString PickList::pick()
{
    // Loading comes first because startLoad clears blnExactMatch and a search then sets it. An
    // exact match returns the codeColumn value, a choice in the list the selectColumn value, and a
    // subclass may make these differ.
    ensureLoaded();
    if (blnExactMatch) {
        modInventory::LookupResult = SearchString;
        reject();  // unloads without showing
    } else {
        inv::showForm(this, inv::ShowAs::Modal);
    }
    return modInventory::LookupResult;
}

// Every activation of the loaded dialog puts the focus in the search box.
bool PickList::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && isLoaded())
        txtSearch->setFocus();
    return inv::Form::event(e);
}

bool PickList::eventFilter(QObject *watched, QEvent *event)
{
    // The search button is the default while the search box has the focus,
    // Select while the list has it.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool in = event->type() == QEvent::FocusIn;
        (watched == txtSearch ? cmdSearch : cmdSelect)->setDefault(in);
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == txtSearch)
            return searchBoxKey(key->key());
        if (watched == grdLookup)
            return listKey(key->key(), key->modifiers());
    }
    return inv::Form::eventFilter(watched, event);
}

bool PickList::searchBoxKey(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        cmdSearch->click();
        // True tells the event filter to swallow the key; otherwise Enter would go on to the
        // dialog and could press the default button a second time.
        return true;
    }
    if (key == Qt::Key_Down && grdLookup->isEnabled()) {
        grdLookup->setFocus();
        return true;
    }
    return false;
}

bool PickList::listKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (cmdSelect->isEnabled())
            cmdSelect->click();
        return true;
    }
    if (key == Qt::Key_Backspace) {
        // Trailing blanks do not count as a character: "ABC  " has a trimmed length of 3, so kept
        // is 2 and the text becomes "AB". An empty box gives -1 and stays as it is.
        const int kept = int(txtSearch->text().trimmed().size()) - 1;
        if (kept >= 0)
            txtSearch->setText(txtSearch->text().left(kept));
        return true;
    }
    // The key codes A to Z equal the capital letters' character codes, so the letter is upper case
    // whatever Shift says. Ctrl and Alt combinations pass through, which leaves shortcuts such as
    // Alt+S for Select working.
    if (key >= Qt::Key_A && key <= Qt::Key_Z && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        txtSearch->setFocus();
        txtSearch->setText(QString(QChar(key)));
        txtSearch->setCursorPosition(1);
        return true;
    }
    return false;
}
