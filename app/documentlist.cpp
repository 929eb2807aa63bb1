/*
 * Shows a list of documents with a row of option buttons, all driven by a descriptor. Button
 * clicks, double clicks and Enter in the grid meet in optionClicked(), which runs the action,
 * shows its errors and reloads the list when the shared ReloadHeaderList flag was set. loadList()
 * turns the search text and check boxes into a statement, binds it to the grid and sets up
 * everything that depends on having rows. Row changes pass through enterRow(), which moves the
 * arrow and tells the descriptor.
 */
#include "app/documentlist.h"

#include "app/modInventory.h"
#include "platform/apperror.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Alt+P is "&Print"'s; "P&ost" takes Alt+O.
const char *const Captions[7] = {"&New", "&Edit", "&Print", "P&ost", "&Delete", "&Refresh", "E&xit"};
// The values index Captions, cmdOptions and the descriptor's shown flags, so a change of order
// here must be made in all of them.
enum Option { New, Edit, Print, Post, Delete, Refresh, Exit };
}  // namespace

// Builds the widgets without querying; rows first come when loadList() runs, from an activation, a
// check box, a search or an option that asks for a reload.
DocumentList::DocumentList(const DocumentListSpec &spec, QWidget *parent)
    : inv::Form(parent), spec_(spec), flexMSHHeader(new inv::ListGrid)
{
    setWindowTitle(spec.caption);
    setFixedSize(inv::twips(spec.size.width()), inv::twips(spec.size.height()));
    auto *layout = new QVBoxLayout(this);

    auto *options = new QGroupBox(QStringLiteral("Options"));
    auto *buttons = new QHBoxLayout(options);
    for (int i = 0; i < 7; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(Captions[i]));
        b->setObjectName(QStringLiteral("cmdOptions_%1").arg(i));
        b->setFlat(true);
        // Enter on a button is handled by eventFilter(), so the dialog-style default button is
        // turned off.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { optionClicked(i); });
        b->installEventFilter(this);  // Enter presses the focused button
        buttons->addWidget(b);
        // Only once it has its parent: a button without one is a window of its own.
        b->setVisible(spec.shown[size_t(i)]);
        cmdOptions[size_t(i)] = b;
    }
    buttons->addStretch();
    layout->addWidget(options);
    // No rows have come yet.
    for (int i : {Edit, Print, Post})
        cmdOptions[size_t(i)]->setEnabled(false);

    auto *filters = new QHBoxLayout;
    if (!spec.searchLabel.isEmpty()) {
        txtSearch = new QLineEdit;
        txtSearch->setObjectName(QStringLiteral("txtSearch"));
        auto *label = new QLabel(spec.searchLabel);
        label->setBuddy(txtSearch);
        filters->addWidget(label);
        filters->addWidget(txtSearch);
        txtSearch->installEventFilter(this);
    }
    // The boxes are appended in the descriptor's order, and Load() relies on it to pair them with
    // their starting values by index.
    for (const ListCheck &c : spec.checks) {
        auto *box = new QCheckBox(c.caption);
        box->setObjectName(c.name);
        box->setChecked(c.checked);
        // clicked comes only from the user, not from setChecked(), so the reset in Load() does not
        // start a query for each box.
        connect(box, &QCheckBox::clicked, this, [this] {
            if (spec_.relistEmptiesSearch && txtSearch)
                txtSearch->clear();
            loadList();
        });
        filters->addWidget(box);
        checkBoxes.append(box);
    }
    filters->addStretch();
    layout->addLayout(filters);

    auto *frame = new QGroupBox(spec.listCaption);
    auto *frameLayout = new QVBoxLayout(frame);
    flexMSHHeader->setObjectName(QStringLiteral("flexMSHHeader"));
    flexMSHHeader->setSelectionBehavior(QAbstractItemView::SelectRows);
    flexMSHHeader->setSortingEnabled(false);
    flexMSHHeader->installEventFilter(this);
    // The grid is disabled while it has no rows, so this test keeps Edit from running on the empty
    // row shown in their place.
    connect(flexMSHHeader, &QAbstractItemView::doubleClicked, this, [this] {
        if (flexMSHHeader->isEnabled())
            optionClicked(Edit);
    });
    frameLayout->addWidget(flexMSHHeader);
    layout->addWidget(frame, 1);

    if (!spec.legend.isEmpty()) {
        auto *legend = new QHBoxLayout;
        for (int i = 0; i < spec.legend.size(); ++i) {
            const LegendEntry &e = spec.legend[i];
            auto *square = new QFrame;
            square->setObjectName(QStringLiteral("shpLegend_%1").arg(i));
            square->setFixedSize(14, 14);
            square->setFrameShape(QFrame::Box);
            square->setStyleSheet(QStringLiteral("background: %1").arg(e.colour.name()));
            auto *label = new QLabel(e.text);
            label->setObjectName(QStringLiteral("lblLegend_%1").arg(i));
            legend->addWidget(square);
            legend->addWidget(label);
            legend->addSpacing(16);
        }
        legend->addStretch();
        layout->addLayout(legend);
    }
}

// Gives null when no box has the name.
QCheckBox *DocumentList::check(const QString &name) const
{
    for (QCheckBox *box : checkBoxes)
        if (box->objectName() == name)
            return box;
    return nullptr;
}

// Resets the search text and check boxes for a new opening but does not fill the grid.
void DocumentList::Load()
{
    modInventory::SaveUserLog(spec_.openLog);
    if (txtSearch)
        txtSearch->clear();
    for (int i = 0; i < checkBoxes.size(); ++i)
        checkBoxes[i]->setChecked(spec_.checks[i].checked);
    // Without a canDelete function, Delete is allowed.
    cmdOptions[Delete]->setEnabled(!spec_.canDelete || spec_.canDelete());
    // Each opening connects again, so the connection must end after one use; otherwise the second
    // closing would write its log line twice.
    connect(this, &inv::Form::unloaded, this, [this] { modInventory::SaveUserLog(spec_.closeLog); },
            Qt::SingleShotConnection);
}

// Rereads the list when its window becomes active, if the descriptor asks for it. The search box
// is emptied first because loadList() reads it for the statement.
void DocumentList::Activate()
{
    if (!isLoaded() || !(spec_.reloadAlways || spec_.reloadOnActivation))
        return;
    if (spec_.relistEmptiesSearch && txtSearch)
        txtSearch->clear();
    loadList();
    if (flexMSHHeader->isEnabled())
        flexMSHHeader->setFocus();
}

QWidget *DocumentList::firstFocus()
{
    return hasRows && flexMSHHeader->isEnabled() ? flexMSHHeader : inv::Form::firstFocus();
}

// Gives Enter its meaning by where the focus is: press the button, edit the row, or run the
// search. Returning true consumes the key even when the button or grid is disabled, so it does
// nothing else there.
bool DocumentList::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto *b = qobject_cast<QPushButton *>(watched); b && std::find(cmdOptions.begin(), cmdOptions.end(), b) != cmdOptions.end()) {
                if (b->isEnabled())
                    b->click();
                return true;
            }
            if (watched == flexMSHHeader) {
                if (flexMSHHeader->isEnabled())
                    optionClicked(Edit);
                return true;
            }
            if (watched == txtSearch) {
                loadList(true);
                return true;
            }
        }
    }
    // The event is not consumed: the grid still gets its focus. This calls rowEntered again for
    // the row already current, so that function must bear being repeated.
    if (watched == flexMSHHeader && e->type() == QEvent::FocusIn && hasRows) {
        showArrow(flexMSHHeader->row());
        if (spec_.rowEntered)
            spec_.rowEntered(*this, flexMSHHeader->row());
    }
    return inv::Form::eventFilter(watched, e);
}

// A snapshot of the filters for the statement; the check boxes are keyed by object name, and the
// search text stays empty when the list has no search box.
ListState DocumentList::state() const
{
    ListState s;
    if (txtSearch)
        s.search = txtSearch->text();
    for (QCheckBox *box : checkBoxes)
        s.checks.insert(box->objectName(), box->isChecked());
    return s;
}

// The order is bind, learn whether there are rows, then dress the grid and enter the first row.
// searching is true only when Enter in the search box started the load, so the descriptor can
// build a different statement for it.
void DocumentList::loadList(bool searching)
{
    const inv::WaitCursor hourglass;
    ListState s = state();
    s.searching = searching;
    const ListStatement st = spec_.statement(s);
    try {
        flexMSHHeader->bindQuery(modInventory::Conn(), st.sql, st.args);
    } catch (const inv::AppError &e) {
        // The rows and buttons keep what they showed.
        inv::MsgBox(e.description());
        return;
    }
    // Nothing is painted before the event loop runs again, so the grid's
    // updates stay on: turning them back on would repaint the whole grid
    // and the frame under it, not just the rows that changed.
    hasRows = flexMSHHeader->gridModel()->rowCount() > 0;  // reads no further than the first rows
    for (int i : {Edit, Print, Post})
        cmdOptions[size_t(i)]->setEnabled(hasRows);
    // Without deleteNeedsRows the button keeps the state Load() gave it.
    if (spec_.deleteNeedsRows)
        cmdOptions[Delete]->setEnabled(hasRows && (!spec_.canDelete || spec_.canDelete()));
    if (!hasRows)
        flexMSHHeader->setShape(2, flexMSHHeader->cols());  // the headings over one empty row
    flexMSHHeader->setFormatString(spec_.formatString);
    for (int col = 0; col < spec_.widths.size() && col < flexMSHHeader->cols(); ++col) {
        const int width = spec_.widths[col];
        // A width of 0 stays 0 even with a sample. Otherwise the wider one wins: a width of 1200
        // with a sample needing 1350 gives 1350, and with one needing 900 stays 1200.
        const bool fitted = width > 0 && spec_.widthSamples.contains(col);
        flexMSHHeader->setColWidth(col, fitted ? std::max(width, inv::twipsToShow(flexMSHHeader, spec_.widthSamples[col])) : width);
    }
    for (auto f = spec_.formats.cbegin(); f != spec_.formats.cend(); ++f)
        if (f.key() < flexMSHHeader->cols())
            flexMSHHeader->setColumnFormat(f.key(), f.value());
    flexMSHHeader->setColorRule(spec_.colourColumn, spec_.colours, spec_.markerColumn);
    flexMSHHeader->setEnabled(hasRows);
    // The new rows carry no arrow yet. If row 1 had it before the reload and this were kept,
    // showArrow(1) would take it as already drawn and leave the list without one.
    arrowRow = 0;
    if (hasRows) {
        // Grid row 0 is the heading, so data starts at 1. Column 0 holds the arrow, so the current
        // cell goes to column 1, or to 0 when there is only one column.
        flexMSHHeader->setCurrentCell(1, std::min(1, flexMSHHeader->cols() - 1));
        if (flexMSHHeader->isVisible())
            flexMSHHeader->setFocus();
        // Called directly because on the first load the current-row signal is not connected until
        // further down.
        enterRow(1);
    }
    // loadList() runs many times on one grid; the property keeps it to a single connection, where
    // each reload would otherwise add another call per row change.
    if ((spec_.currentRowArrow || spec_.rowEntered) && !flexMSHHeader->property("rowWatched").toBool()) {
        flexMSHHeader->setProperty("rowWatched", true);
        // Model rows count from 0 and grid rows from 1, so model row 4 is entered as row 5; no
        // current row becomes 0.
        connect(flexMSHHeader->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex &now) { enterRow(now.isValid() ? now.row() + 1 : 0); });
    }
}

// Row 0 stands for no row: it takes the arrow away and does not reach rowEntered.
void DocumentList::enterRow(int row)
{
    showArrow(row);
    if (spec_.rowEntered && hasRows && row > 0)
        spec_.rowEntered(*this, row);
}

// Going from row 3 to row 5 blanks column 0 of row 3, then writes the arrow in row 5. The
// remembered row changes even when the new one has no line, so the next move does not blank the
// wrong row.
void DocumentList::showArrow(int row)
{
    if (!spec_.currentRowArrow || !hasRows || row == arrowRow)
        return;
    // A row's line is looked for, not counted: a long list is not read whole.
    const auto exists = [this](int r) { return r > 0 && flexMSHHeader->gridModel()->hasLine(r - 1); };
    if (exists(arrowRow))
        flexMSHHeader->setText(arrowRow, 0, QString());
    arrowRow = row;
    if (exists(row))
        flexMSHHeader->setText(row, 0, QStringLiteral("-->"));
}

// Read as 64 bits first so that the range can be tested: 2147483648 parses but is one too many for
// 32 bits and raises error 6. Empty text, as when no row is current, raises the same error instead
// of giving record 0, which an entry dialog takes as a new document.
qint32 DocumentList::recordNumber() const
{
    bool ok = false;
    const qint64 n = currentText(spec_.recordColumn).trimmed().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw inv::AppError(6, QStringLiteral("DocumentList"), QStringLiteral("Overflow"));
    return qint32(n);
}

// The heading row counts as no row and gives an empty string.
QString DocumentList::currentText(int col) const
{
    const int row = flexMSHHeader->row();
    return row > 0 ? flexMSHHeader->text(row, col) : QString();
}

void DocumentList::optionClicked(int index)
{
    // Cleared before the action, so that finding it set afterwards means this action asked for the
    // reload.
    modInventory::ReloadHeaderList = false;
    try {
        runAction(index);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Information, QStringLiteral("Message"));
    } catch (const std::exception &e) {
        inv::MsgBox(QString::fromUtf8(e.what()), QMessageBox::Ok, QMessageBox::Information, QStringLiteral("Message"));
    }
    // The action may have closed the list, so its loaded state is tested before the grid is
    // touched again.
    if (index == Exit || !isLoaded())
        return;
    if (spec_.reloadAlways || modInventory::ReloadHeaderList)
        loadList();
}

// An option whose function the descriptor leaves out does nothing. Refresh only sets the flag; the
// loading is left to optionClicked().
void DocumentList::runAction(int index)
{
    const auto run = [this](const std::function<void(DocumentList &)> &action) {
        if (action)
            action(*this);
    };
    switch (index) {
    case New: run(spec_.newDocument); break;
    case Edit: run(spec_.editDocument); break;
    case Print: run(spec_.printDocument); break;
    case Post: run(spec_.postDocument); break;
    case Delete: deleteCurrent(); break;
    case Refresh: modInventory::ReloadHeaderList = true; break;
    case Exit: close(); break;
    default: break;
    }
}

void DocumentList::deleteCurrent()
{
    if (!spec_.deleteDocument || !hasRows)
        return;
    if (inv::MsgBox(QStringLiteral("Are you sure you want to delete this record?"), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    // The log text is made before the transaction, while the record is still there to describe,
    // and a retried transaction then reuses the same text.
    const QString logText = spec_.deleteLog ? spec_.deleteLog(*this) : QString();
    inv::Db &db = modInventory::Conn();
    // The log line commits with the delete: a refused delete logs nothing.
    try {
        inv::runInTransaction(db, [&] {
            spec_.deleteDocument(db, *this);
            if (spec_.deleteLog)
                modInventory::SaveUserLog(logText);
        });
    } catch (const DocumentRefused &refused) {
        inv::MsgBox(refused.description(), QMessageBox::Ok, QMessageBox::Information, QStringLiteral("MESSAGE"));
    }
    // A refusal comes through here too, so the list is read again after it; an error that left the
    // method skips this line.
    modInventory::ReloadHeaderList = true;
}
