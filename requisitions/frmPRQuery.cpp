/*
 * Lists requisition lines with their order and receipt columns for a location, a date range and a
 * search text, and colours each row by how far it has got. The constructor builds the controls and
 * wires them, Load sets the starting values, and RunQuery reads the filters and refills the grid.
 * A changed location passes through takeLocation first, while the dates, the Search button and
 * Enter lead straight to RunQuery. The location exists twice: shownLocation holds the last
 * accepted text, and the combo's tag holds the id that the query sends, so both must change
 * together.
 */
#include "requisitions/frmPRQuery.h"

#include "app/combos.h"
#include "app/modInventory.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "platform/waitcursor.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

INV_REGISTER_FORM(frmPRQuery);

namespace {

const QColor WithOrder(192, 255, 192);
const QColor QueryComplete(255, 192, 192);

// The columns of sp_Inv_PRQuery, shown over an empty result.
const QString QueryHeadings = QStringLiteral(
    "<RIV #|<RIV Date|<Code|<Description|<PR Qty|<PO #|<PO Date|<PO Qty|<RR #|<Requisitioner");

// Builds one legend entry, a coloured square with its caption. The colour goes into the style
// sheet by name, so (192, 255, 192) becomes #c0ffc0. The box belongs to parent, and Qt deletes it
// with the form.
QWidget *querySwatch(QWidget *parent, const QColor &colour, const QString &caption)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *square = new QLabel(box);
    square->setFixedSize(16, 16);
    square->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray;").arg(colour.name()));
    row->addWidget(square);
    row->addWidget(new QLabel(caption, box));
    return box;
}

}  // namespace

frmPRQuery::frmPRQuery(QWidget *parent) : inv::Form(parent)
{
    setWindowTitle(QStringLiteral("PR Query"));

    auto *locationFrame = new QGroupBox(QStringLiteral("&Location"), this);
    cboLocation = new QComboBox(locationFrame);
    cboLocation->setObjectName(QStringLiteral("cboLocation"));
    cboLocation->setEditable(true);
    // Text typed into the combo is not added to its list on Enter; takeLocation decides whether it
    // stands.
    cboLocation->setInsertPolicy(QComboBox::NoInsert);
    cboLocation->setMinimumWidth(inv::twips(3600));
    (new QVBoxLayout(locationFrame))->addWidget(cboLocation);

    auto *searchFrame = new QGroupBox(QStringLiteral("&Search"), this);
    txtSearch = new QLineEdit(searchFrame);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setMinimumWidth(inv::twips(3600));
    cmdSearch = new QPushButton(QStringLiteral("&Search"), searchFrame);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setAutoDefault(false);
    auto *searchRow = new QHBoxLayout(searchFrame);
    searchRow->addWidget(txtSearch);
    searchRow->addWidget(cmdSearch);

    auto *datesFrame = new QGroupBox(QStringLiteral("&Date Range"), this);
    dpStart = new QDateEdit(datesFrame);
    dpStart->setObjectName(QStringLiteral("dpStart"));
    dpEnd = new QDateEdit(datesFrame);
    dpEnd->setObjectName(QStringLiteral("dpEnd"));
    auto *datesRow = new QHBoxLayout(datesFrame);
    for (QDateEdit *d : {dpStart, dpEnd}) {
        d->setDisplayFormat(inv::DateFormat);
        d->setCalendarPopup(true);
    }
    datesRow->addWidget(new QLabel(QStringLiteral("from"), datesFrame));
    datesRow->addWidget(dpStart);
    datesRow->addWidget(new QLabel(QStringLiteral("to"), datesFrame));
    datesRow->addWidget(dpEnd);

    auto *top = new QHBoxLayout;
    top->addWidget(locationFrame);
    top->addWidget(searchFrame);
    top->addWidget(datesFrame);

    auto *reportFrame = new QGroupBox(QStringLiteral("&Report"), this);
    grdDetails = new inv::ListGrid(reportFrame);
    grdDetails->setObjectName(QStringLiteral("grdDetails"));
    grdDetails->setFixedSize(inv::twips(15600), inv::twips(7200));
    (new QVBoxLayout(reportFrame))->addWidget(grdDetails);

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(querySwatch(this, Qt::white, QStringLiteral("PR with no PO")));
    bottom->addWidget(querySwatch(this, WithOrder, QStringLiteral("PR with PO")));
    bottom->addWidget(querySwatch(this, QueryComplete, QStringLiteral("Complete")));
    bottom->addStretch(1);
    bottom->addWidget(cmdClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(reportFrame);
    layout->addLayout(bottom);
    // Keeps the form at the size its layout asks for, which follows from the fixed grid size, so
    // the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    new inv::KeyRules(txtSearch, inv::KeyRules::UpperCase);
    inv::onEnter(txtSearch, [this] { RunQuery(); });
    txtSearch->installEventFilter(this);

    checks = new inv::FieldChecks(this);
    checks->add(cboLocation, [this] { return takeLocation(); });
    checks->exempt(cmdClose);
    connect(cboLocation, &QComboBox::activated, this, [this] { takeLocation(); });
    connect(dpStart, &QDateEdit::dateChanged, this, [this] { RunQuery(); });
    connect(dpEnd, &QDateEdit::dateChanged, this, [this] { RunQuery(); });
    connect(cmdSearch, &QPushButton::clicked, this, &frmPRQuery::RunQuery);
    connect(cmdClose, &QPushButton::clicked, this, &frmPRQuery::close);
    // The two colours, by the order and receipt columns; complete wins.
    grdDetails->setColorRule([](const QVector<QVariant> &values) {
        // The size test comes first because at() must not be called past the end of a short row;
        // blanks alone count as empty.
        auto filled = [&](int col) { return col < values.size() && !values.at(col).toString().trimmed().isEmpty(); };
        // Column 8 is the RR # and column 5 the PO #, counted from 0. A row with both turns
        // QueryComplete, one with only a PO # turns WithOrder, and one with neither gets an
        // invalid QColor, meaning no colour of its own.
        if (filled(8))
            return QueryComplete;
        return filled(5) ? WithOrder : QColor();
    });
}

// Resets the filters and then queries once. The inner block matters: without the signal blockers,
// each setDate that changes a date would start its own query while the filters are half set.
void frmPRQuery::Load()
{
    {
        const inv::FieldChecks::Suspend filling(*checks);
        const QSignalBlocker quietStart(dpStart), quietEnd(dpEnd);
        modInventory::LoadLocation(cboLocation, true, true, true);
        shownLocation = cboLocation->currentText();
        const QDate today = modInventory::ServerDate.date();
        dpStart->setMaximumDate(today);
        dpStart->setDate(today);
        dpEnd->setDate(today);
        txtSearch->clear();
    }
    RunQuery();
}

// Accepts or undoes the text in the location combo. Every path returns true, because a refused
// text is replaced by shownLocation instead of being left to correct.
bool frmPRQuery::takeLocation()
{
    QString id;
    bool stock = false;
    const QString typed = cboLocation->currentText();
    // Picking from the list runs this through activated, and the field check may call it again
    // with the same text; the comparison keeps that from querying twice.
    if (typed == shownLocation)
        return true;
    // Any known location is taken, also one that keeps no stock: its
    // requisitions are listed as any other's.
    const bool known = modInventory::ValidateLocation(typed, id, stock, false);
    if (!known)
        inv::MsgBox(QStringLiteral("Please choose a location from the list."), QMessageBox::Ok,
                    QMessageBox::Information, QStringLiteral("MESSAGE"));
    // The message above is for unknown text only. Known text is validated again with AnyLocation,
    // and a refusal here restores the old text without that message.
    if (!known || !modInventory::ValidateLocation(typed, id, stock, true, modInventory::LocationScope::AnyLocation)) {
        const inv::FieldChecks::Suspend restoring(*checks);
        cboLocation->setCurrentText(shownLocation);
        return true;
    }
    // Must precede RunQuery, which reads the id from this tag and not from the visible text.
    inv::setTag(cboLocation, id);
    shownLocation = typed;
    RunQuery();
    return true;
}

// Fetches the rows for the current filters and replaces the grid's contents. If the procedure
// fails, its message is shown and the grid keeps the earlier result.
void frmPRQuery::RunQuery()
{
    inv::Rows rows;
    {
        inv::WaitCursor wait;
        // Paints at once, since an ordinary update would wait until the call below had returned to
        // the event loop.
        repaint();
        try {
            rows = inv::callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_PRQuery"),
                                      {inv::tag(cboLocation), dpStart->date(), dpEnd->date(), txtSearch->text()});
        } catch (const inv::AppError &e) {
            inv::MsgBox(e.description());
            return;
        }
    }
    // Holds back painting until the rows and widths are both set. A return added before updates
    // are enabled again would leave the grid frozen.
    grdDetails->setUpdatesEnabled(false);
    if (rows.isEmpty()) {
        grdDetails->bind({});
        grdDetails->setFixedRows(1);
        grdDetails->setFormatString(QueryHeadings);
    } else {
        grdDetails->bind(rows);
        grdDetails->setCurrentCell(1, 0);
    }
    grdDetails->setColWidth(1, 3200);
    grdDetails->setColWidth(3, 3000);  // the description, readable
    grdDetails->setUpdatesEnabled(true);
}

bool frmPRQuery::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtSearch) {
        // The selection waits for the event loop because a mouse click that brings the focus also
        // places the cursor, which would clear a selection made now.
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, txtSearch, [this] { txtSearch->selectAll(); });
        // Down moves from the search box into the results; returning true keeps the key from the
        // line edit.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
            grdDetails->setFocus();
            return true;
        }
    }
    return inv::Form::eventFilter(watched, event);
}
