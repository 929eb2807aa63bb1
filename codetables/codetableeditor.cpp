/*
 * Builds a two-tab window over one code table and runs it from an EditorSpec. Load resets the
 * window and calls RefreshList, which queries the list, sets HasRows and moves to the list tab. A
 * change of tab goes through tabChanged, where applyMode enables the controls of that mode and
 * LoadEditor fills the edit tab from CurrentCode. Save collects the fields into a CodeRecord,
 * writes it and lists again. HasRows, SearchText and CurrentCode carry the state between these
 * steps, so they have to be set before the tab changes.
 */
#include "codetables/codetableeditor.h"

#include "codetables/editorparts.h"

#include "app/modErrorHandling.h"
#include "app/reportopener.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/likeprefix.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace codetables {

using inv::twips;

namespace {

// These are the positions the pages get from the order of the addTab calls in the constructor, so
// the two must change together.
constexpr int ListTab = 0, EditTab = 1;
// LoadEditor shows this in the code box for a record not yet saved, and Save compares against it
// to pass an empty code to the record.
const QString NewCodeText = QStringLiteral("New");

QLabel *fieldLabel(const QString &caption, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

void clearOptions(std::initializer_list<QRadioButton *> options)
{
    for (QRadioButton *o : options) {
        // Qt refuses to untick the checked button of an auto-exclusive group, so exclusivity is
        // lifted for the change and put back afterwards.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

// Only builds and connects the controls. It calls none of the virtual hooks, because a derived
// editor's part does not exist yet; that editor's constructor can then add its own fields, and
// Load does the first fill.
CodeTableEditor::CodeTableEditor(const EditorSpec &spec, QWidget *parent) : inv::Form(parent), spec(spec)
{
    setWindowTitle(spec.caption);
    setEscapeCloses(false);
    if (spec.arialFont)
        setFont(QFont(QStringLiteral("Arial"), 9));
    if (spec.sizable) {
        setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        resize(twips(spec.size.width()), twips(spec.size.height()));
    } else {
        // CustomizeWindowHint drops the default title bar buttons, so only those named here
        // appear, and minimise and maximise stay away.
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowCloseButtonHint);
        setFixedSize(twips(spec.size.width()), twips(spec.size.height()));
    }

    // Options and sorting on the left.
    const QByteArray newCaption = spec.newCaption.toUtf8();
    // The captions go in as plain char pointers, so newCaption must outlive this call. Without a
    // Print button the fourth caption is null, and cmdOptions[3] may stay null, which is why
    // applyMode tests each button before using it.
    Frame2_0 = optionsFrame(this, {newCaption.constData(), "&Edit", "&Refresh", spec.print == PrintButton::None ? nullptr : "&Print",
                                   "&Close"},
                            cmdOptions);
    if (spec.print == PrintButton::Hidden)
        cmdOptions[3]->hide();

    fraSorting = new QGroupBox(QStringLiteral("Sorting"), this);
    fraSorting->setObjectName(QStringLiteral("fraSorting"));
    fraSorting->setStyleSheet(FrameCaptionStyle);
    auto *sorting = new QVBoxLayout(fraSorting);
    // The name takes the list's size before the append, so it matches the index: optSorting_0,
    // then optSorting_1. At least one caption is needed, since resetControls reads optSorting[0].
    for (const QString &caption : spec.sortCaptions) {
        auto *option = new QRadioButton(caption, fraSorting);
        option->setObjectName(QStringLiteral("optSorting_%1").arg(optSorting.size()));
        sorting->addWidget(option);
        optSorting.append(option);
    }

    auto *left = new QVBoxLayout;
    left->addWidget(Frame2_0);
    left->addWidget(fraSorting);
    left->addStretch(1);
    fraSorting->setFixedWidth(twips(1545));

    // The list tab.
    tabBuildFile = new QTabWidget(this);
    tabBuildFile->setObjectName(QStringLiteral("tabBuildFile"));
    auto *listPage = new QWidget;
    Label1 = new QLabel(QStringLiteral("&Search"), listPage);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont italic(QStringLiteral("Arial"), 9);
    italic.setItalic(true);
    Label1->setFont(italic);
    Label1->setStyleSheet(QStringLiteral("color: #000080;"));
    txtSearch = new QLineEdit(listPage);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    Label1->setBuddy(txtSearch);
    grdListing = new inv::ListGrid(listPage);
    grdListing->setObjectName(QStringLiteral("grdListing"));
    chkActive = new QCheckBox(QStringLiteral("Display Inactive Records"), listPage);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    // Both lines stay empty here and take no widgets of the base editor; a derived editor puts its
    // own into them.
    listTopLine = new QHBoxLayout;
    listFootLine = new QHBoxLayout;
    auto *list = new QGridLayout(listPage);
    list->addLayout(listTopLine, 0, 0, 1, 2);
    list->addWidget(Label1, 1, 0);
    list->addWidget(txtSearch, 1, 1);
    list->addWidget(grdListing, 2, 0, 1, 2);
    list->addWidget(chkActive, 3, 0, 1, 2);
    list->addLayout(listFootLine, 4, 0, 1, 2);
    list->setColumnStretch(1, 1);
    list->setRowStretch(2, 1);
    tabBuildFile->addTab(listPage, QStringLiteral("&List"));

    // The edit tab.
    auto *editPage = new QWidget;
    fraEdit = new QGroupBox(editPage);
    fraEdit->setObjectName(QStringLiteral("fraEdit"));
    auto *codeBox = new QWidget(fraEdit);
    codeLine = new QHBoxLayout(codeBox);
    codeLine->setContentsMargins(0, 0, 0, 0);
    txtCode = new QLineEdit(codeBox);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtCode->setReadOnly(true);
    txtCode->setFixedWidth(twips(1005));
    codeLine->addWidget(txtCode);
    codeLine->addStretch(1);
    txtDescription = new QLineEdit(fraEdit);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setMaxLength(spec.descriptionLength);
    txtDescription->setFixedWidth(twips(3795));
    auto *statusBox = new QWidget(fraEdit);
    statusLine = new QHBoxLayout(statusBox);
    statusLine->setContentsMargins(0, 0, 0, 0);
    optStatus[0] = new QRadioButton(QStringLiteral("Active"), statusBox);
    optStatus[1] = new QRadioButton(QStringLiteral("Inactive"), statusBox);
    for (int i : {0, 1}) {
        optStatus[i]->setObjectName(QStringLiteral("optStatus_%1").arg(i));
        optStatus[i]->setMinimumWidth(twips(1215));
        statusLine->addWidget(optStatus[i]);
    }
    statusLine->addStretch(1);
    fields = new QGridLayout;
    fields->setHorizontalSpacing(twips(300));
    fields->setVerticalSpacing(twips(120));
    fields->addWidget(fieldLabel(spec.codeCaption, QStringLiteral("Label2_0"), fraEdit), 0, 0);
    fields->addWidget(codeBox, 0, 1);
    if (spec.hasDescription) {
        fields->addWidget(fieldLabel(spec.descriptionCaption, QStringLiteral("Label2_1"), fraEdit), 1, 0);
        fields->addWidget(txtDescription, 1, 1, Qt::AlignLeft);
    } else {
        // The box exists even without a description row, so LoadEditor, Save and resetControls can
        // use it without a test.
        txtDescription->hide();
    }
    fields->addWidget(fieldLabel(QStringLiteral("Status"), QStringLiteral("Label2_3"), fraEdit), spec.statusRow, 0);
    fields->addWidget(statusBox, spec.statusRow, 1);
    fields->setColumnStretch(1, 1);
    QHBoxLayout *buttons = saveCancelRow(fraEdit, cmdSave, cmdCancel);
    auto *edit = new QVBoxLayout(fraEdit);
    edit->setContentsMargins(twips(300), twips(300), twips(300), twips(300));
    edit->addLayout(fields);
    edit->addStretch(1);
    edit->addLayout(buttons);
    (new QVBoxLayout(editPage))->addWidget(fraEdit);
    tabBuildFile->addTab(editPage, QStringLiteral("&Edit/Add"));
    // The window is made on the edit tab, so the first list is a change of tab.
    tabBuildFile->setCurrentIndex(EditTab);

    auto *window = new QHBoxLayout(this);
    window->setContentsMargins(twips(45), twips(45), twips(90), twips(90));
    window->addLayout(left);
    window->addWidget(tabBuildFile, 1);

    // The rules start switched off and applyMode turns them on with the edit tab.
    keyRules = new inv::KeyRules(editPage);
    keyRules->setEnabled(false);

    // Connected after the edit tab was made current, so building the window does not run
    // tabChanged.
    connect(tabBuildFile, &QTabWidget::currentChanged, this, &CodeTableEditor::tabChanged);
    // LoadEditor reads CurrentCode during the change of tab, so it has to be emptied before
    // showTab; otherwise New would open the record last chosen.
    connect(cmdOptions[0], &QPushButton::clicked, this, [this] {
        CurrentCode.clear();
        showTab(EditTab);
    });
    connect(cmdOptions[1], &QPushButton::clicked, this, &CodeTableEditor::editCurrent);
    connect(cmdOptions[2], &QPushButton::clicked, this, &CodeTableEditor::RefreshList);
    if (spec.print == PrintButton::Prints)
        connect(cmdOptions[3], &QPushButton::clicked, this, &CodeTableEditor::Print);
    connect(cmdOptions[4], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSave, &QPushButton::clicked, this, &CodeTableEditor::Save);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { showTab(ListTab); });
    // A click toggles two options, the one left and the one chosen. Acting only on the one
    // switched on makes it a single query.
    for (QRadioButton *option : optSorting)
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RefreshList();
        });
    // Uses clicked rather than toggled, so that resetControls can untick the box without starting
    // a query.
    connect(chkActive, &QCheckBox::clicked, this, &CodeTableEditor::RefreshList);
    connect(grdListing, &QAbstractItemView::doubleClicked, this, &CodeTableEditor::editCurrent);
    connect(grdListing->selectionModel(), &QItemSelectionModel::currentChanged, this, &CodeTableEditor::takeCurrentCode);
    connect(grdListing, &QAbstractItemView::pressed, this, &CodeTableEditor::takeCurrentCode);  // the current row too
    grdListing->installEventFilter(this);
    txtSearch->installEventFilter(this);
    Label1->installEventFilter(this);
    // The result set and the connection are let go with the window.
    connect(this, &inv::Form::unloaded, this, [this] {
        // The grid lets go of its result set before the connection pointer is dropped. From then
        // on db() throws until a connection is set again.
        grdListing->bind({});
        ActiveConnection = nullptr;
    });
}

// Turns a missing connection into an AppError, which RefreshList catches and shows like a failed
// query. Code that calls this elsewhere needs a handler of its own.
inv::Db &CodeTableEditor::db() const
{
    if (!ActiveConnection)
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, objectName(),
                            QStringLiteral("Operation is not allowed when the object is closed."));
    return *ActiveConnection;
}

std::unique_ptr<CodeRecord> CodeTableEditor::newRecord() const
{
    // The descriptor must supply a record factory unless newRecord is overridden. The caller owns
    // the record, while the connection is only lent to it and is not checked here.
    std::unique_ptr<CodeRecord> record = spec.record();
    record->ActiveConnection = ActiveConnection;
    return record;
}

// Runs on each opening, after the derived constructors, so orderEditTab sees the rows they added.
// The state is emptied before RefreshList, which would otherwise apply an old search text.
void CodeTableEditor::Load()
{
    resetControls();
    CurrentCode.clear();
    SearchText.clear();
    HasRows = false;
    placePending = true;
    orderEditTab();
    RefreshList();
    if (tabBuildFile->currentIndex() != ListTab)  // the list failed: open on it all the same
        showTab(ListTab);
}

// A window that opens again starts as it was made.
void CodeTableEditor::resetControls()
{
    // Both changes below would set off work: the tab would load a record and the sort option would
    // run a query. Only the option being switched on needs blocking, as the one switched off is
    // ignored by its handler. With a single sort caption, the first option is taken.
    const QSignalBlocker quietTabs(tabBuildFile), quietSort(optSorting.value(1, optSorting[0]));
    tabBuildFile->setTabEnabled(EditTab, true);
    tabBuildFile->setCurrentIndex(EditTab);
    optSorting.value(1, optSorting[0])->setChecked(true);
    chkActive->setChecked(false);
    txtSearch->clear();
    txtCode->clear();
    txtDescription->clear();
    clearOptions({optStatus[0], optStatus[1]});
    // Drops the rows of the previous opening, so a failed first query does not leave them on view.
    grdListing->bind({});
    clearFields();
}

// The edit tab's fields in their rows' order, then Save and Cancel.
void CodeTableEditor::orderEditTab()
{
    // Walks the grid cell by cell and links each focusable control to the one before. In the
    // default layout that gives txtCode, txtDescription, the two status options, Save, Cancel.
    // Only widgets placed directly in a cell are visited, so a row built as a bare layout needs a
    // container widget to take part.
    QWidget *previous = nullptr;
    auto chain = [&](QWidget *w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    // A control that takes the focus is one stop (a combo box's own parts
    // are not); a container's controls are stops in their order.
    std::function<void(QWidget *)> visit = [&](QWidget *w) {
        // A child that is a window of its own, such as a popup, does not belong in this window's
        // tab order.
        if (w->isWindow())
            return;
        if (w->focusPolicy() & Qt::TabFocus) {
            chain(w);
            return;
        }
        for (QWidget *c : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            visit(c);
    };
    for (int row = 0; row < fields->rowCount(); ++row)
        for (int col = 0; col < fields->columnCount(); ++col)
            if (QLayoutItem *item = fields->itemAtPosition(row, col); item && item->widget())
                visit(item->widget());
    chain(cmdSave);
    chain(cmdCancel);
}

// A separate window takes its place from the main window's child-window
// area, as a child window does, and stays inside it where it fits, so that
// it covers neither the menus nor the tool bar. Without a main window on
// screen the place is on the screen.
QPoint CodeTableEditor::separatePlace(const QPoint &place) const
{
    const QMdiArea *host = inv::childWindowHost();
    if (!host || !host->isVisible())
        return place;
    const QRect area(host->mapToGlobal(QPoint(0, 0)), host->size());
    const QPoint at = area.topLeft() + place;
    // Keeps the frame's right and bottom edges inside the area, then lets the left and top edges
    // win. With an area from 100 to 899, a wanted x of 700 and a frame 400 wide, x becomes 499; a
    // frame 1000 wide gives -101, which is raised to 100, so the title bar stays reachable.
    return {std::max(area.left(), std::min(at.x(), area.right() - frameGeometry().width())),
            std::max(area.top(), std::min(at.y(), area.bottom() - frameGeometry().height()))};
}

void CodeTableEditor::showEvent(QShowEvent *event)
{
    inv::Form::showEvent(event);
    if (!placePending)
        return;
    // Placing happens once per Load, so a window hidden or minimised and shown again stays where
    // the user moved it.
    placePending = false;
    const QPoint place(twips(spec.place.x()), twips(spec.place.y()));
    if (QMdiSubWindow *sub = subWindow())
        sub->move(place);
    else  // measured once the events of the showing are done
        QTimer::singleShot(0, this, [this, place] { inv::placeWindow(this, separatePlace(place)); });
    focusCurrentField();  // the list, when the window is first shown
}

// When the window itself receives the focus, it passes it on to the control the user works with on
// the current tab.
void CodeTableEditor::focusInEvent(QFocusEvent *event)
{
    inv::Form::focusInEvent(event);
    focusCurrentField();
}

QWidget *CodeTableEditor::editFocus() const { return txtDescription; }

int CodeTableEditor::sortChoice() const
{
    for (int i = 0; i < optSorting.size(); ++i)
        if (optSorting[i]->isChecked())
            return i;
    return 0;  // none chosen sorts by code
}

void CodeTableEditor::focusCurrentField()
{
    if (tabBuildFile->currentIndex() == EditTab) {
        // An editor may return null here, and a hidden or disabled field cannot take the focus; in
        // these cases it stays where it is.
        if (QWidget *field = editFocus(); field && field->isEnabled() && field->isVisible())
            field->setFocus();
    }
    else if (grdListing->isEnabled())
        grdListing->setFocus();
    else
        cmdOptions[0]->setFocus();
}

// The condition begins with AND, so it must follow another condition. The test for NULL is needed
// because NOT (NULL = 'I') is unknown in SQL, and WHERE would drop those records from the active
// list.
QString CodeTableEditor::statusFilter(const QString &column, bool inactive)
{
    return inactive ? QStringLiteral(" AND %1 = 'I'").arg(column)
                    : QStringLiteral(" AND (NOT %1 = 'I' OR %1 IS NULL)").arg(column);
}

CodeTableEditor::ListQuery CodeTableEditor::listQuery(const QString &prefix, bool inactive, bool byCode) const
{
    // The search applies to the description in either order. Sorting by description adds the code,
    // so that equal descriptions keep a steady order.
    const CodeTable &t = *spec.table;
    const QString order = byCode ? (spec.codeOrder.isEmpty() ? t.code : spec.codeOrder)
                                 : QStringLiteral("%1, %2").arg(t.description, t.code);
    const QString more = spec.listColumns.isEmpty() ? QString() : spec.listColumns + QStringLiteral(", ");
    // All six values go into a single arg call, so a percent sign inside one of them is not taken
    // for a placeholder. With listColumns of NoDays AS "Days" the columns are Code, Description,
    // Days, Status. The search text is not part of the SQL; it travels as the bound argument.
    return {QStringLiteral("SELECT %1 AS \"Code\", %2 AS \"%6\", %5"
                           "CASE WHEN %3 = 'I' THEN 'Inactive' ELSE 'Active' END AS \"Status\" "
                           "FROM %4 WHERE %2 {ilike} ?")
                    .arg(t.code, t.description, t.status, t.table, more, spec.descriptionHeading)
                + inv::LikeEscape + statusFilter(t.status, inactive) + QStringLiteral(" ORDER BY ") + order,
            {inv::LikePrefix(prefix)}};
}

// Column 1 is the description in the default query. An editor with other columns sets its own
// widths.
void CodeTableEditor::listShown() { grdListing->setColWidth(1, 3000); }

void CodeTableEditor::bindList(const QString &prefix, bool inactive, bool byCode)
{
    const ListQuery q = listQuery(prefix, inactive, byCode);
    grdListing->bindQuery(db(), q.sql, q.args);
}

void CodeTableEditor::RefreshList()
{
    try {
        // The wait cursor ends with the try block, so it is gone before the handler shows its
        // message.
        inv::WaitCursor wait;
        // Only the first sort option counts as by code; any later one asks for the description
        // order.
        bindList(SearchText.trimmed().toUpper(), chkActive->isChecked(), sortChoice() == 0);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());  // the list and the tab stay as they were
        return;
    }
    HasRows = grdListing->gridModel()->rowCount() > 0;  // reads no further than the first rows
    // Set here as well as in applyMode, because the early return below skips applyMode.
    grdListing->setEnabled(HasRows);
    listShown();  // an empty list shows its headings all the same
    // The text serves one successful query. A later Refresh, sort choice or switch of the inactive
    // box lists without it, although the search box still shows it. After a failed query it is
    // kept for the next attempt.
    SearchText.clear();
    if (spec.relistKeepsChoice && tabBuildFile->currentIndex() == ListTab)
        return;
    // No record of the new list is chosen yet: the edit tab starts a new one
    // until the user picks a row.
    if (!spec.relistKeepsChoice)
        CurrentCode.clear();
    showTab(ListTab);
}

void CodeTableEditor::showTab(int tab)
{
    // New has to work on an empty list, where applyMode had disabled the edit tab, so the tab is
    // enabled before the switch.
    if (tab == EditTab)
        tabBuildFile->setTabEnabled(EditTab, true);
    if (tabBuildFile->currentIndex() == tab)
        applyMode(tab);  // no change of tab: the mode follows the list all the same
    else
        tabBuildFile->setCurrentIndex(tab);
}

void CodeTableEditor::tabChanged(int tab)
{
    if (tab == EditTab && !mayEdit()) {
        // This change of tab runs tabChanged again for the list, which sets the mode and the
        // focus, so nothing is left to do here.
        showTab(ListTab);
        return;
    }
    // The mode comes before the record, so that showFields can still disable single fields without
    // applyMode undoing it.
    applyMode(tab);
    if (tab == EditTab)
        LoadEditor(CurrentCode);
    // During Load the window may not be on screen yet; showEvent then sets the focus.
    if (isVisible())
        focusCurrentField();
}

// With an empty list and no listButtonsWithoutRows, list mode leaves New (if mayUpdate allows it),
// the search box, the sorting and the inactive switch usable, while Edit, Refresh, Print, the grid
// and the edit tab are off. Close is not touched in either mode.
void CodeTableEditor::applyMode(int tab)
{
    const bool editing = tab == EditTab;
    const bool listing = !editing && HasRows;
    const bool listButtons = !editing && (HasRows || spec.listButtonsWithoutRows);
    cmdOptions[0]->setEnabled(!editing && mayUpdate());
    for (QPushButton *b : {cmdOptions[1], cmdOptions[2], cmdOptions[3]})
        if (b)
            b->setEnabled(listButtons);
    grdListing->setEnabled(listing);
    tabBuildFile->setTabEnabled(EditTab, editing || HasRows || spec.listButtonsWithoutRows);
    fraEdit->setEnabled(editing && mayUpdate());
    fraSorting->setEnabled(!editing);
    chkActive->setEnabled(!editing);
    keyRules->setEnabled(editing);
}

void CodeTableEditor::takeCurrentCode()
{
    // The grid is disabled in edit mode, so the choice cannot change under an open record. Without
    // a valid row CurrentCode keeps its value. Column 0 must hold the code in any list query of a
    // derived editor.
    if (grdListing->isEnabled() && grdListing->row() >= 1)
        CurrentCode = grdListing->text(grdListing->row(), 0);
}

void CodeTableEditor::editCurrent()
{
    // With either of the two descriptor switches, Edit works on an empty list too: takeCurrentCode
    // then changes nothing, and the edit tab opens with whatever CurrentCode holds, a new record
    // if that is empty.
    if ((!HasRows && !spec.relistKeepsChoice && !spec.listButtonsWithoutRows) || tabBuildFile->currentIndex() != ListTab)
        return;
    takeCurrentCode();
    showTab(EditTab);
}

void CodeTableEditor::LoadEditor(const QString &code)
{
    try {
        std::unique_ptr<CodeRecord> record = newRecord();
        if (record->isNewCode(code)) {
            txtCode->setText(NewCodeText);
            txtDescription->clear();
            optStatus[0]->setChecked(true);
            // Null tells the editor's own fields to show their values for a new record. They need
            // setting here, since they may still hold those of the record shown before.
            showFields(nullptr);
            return;
        }
        if (!record->loadListCode(code)) {
            inv::MsgBox(QStringLiteral("Error Loading Record..."), QMessageBox::Ok, QMessageBox::Critical);
            return;  // the fields keep what they showed
        }
        txtCode->setText(record->codeText());
        txtDescription->setText(record->Description);
        optStatus[record->Status == QLatin1String("I") ? 1 : 0]->setChecked(true);
        showFields(record.get());
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
}

// The checks run from the focused field to the description to the editor's own, and the first
// refusal ends the save with nothing written.
void CodeTableEditor::Save()
{
    // A field checked on leaving that still holds the focus (Save reached by
    // its key) is checked first.
    if (!inv::FieldChecks::settleFocusedField())
        return;
    if (spec.hasDescription && txtDescription->text().trimmed().isEmpty()) {
        inv::MsgBox(spec.blankDescription, QMessageBox::Ok, QMessageBox::Critical);
        // The message may come up while the box is out of sight, and a hidden box cannot take the
        // focus.
        if (txtDescription->isVisible())
            txtDescription->setFocus();
        return;
    }
    if (!checkFields())
        return;
    try {
        // A fresh record, not the one LoadEditor read, so the values of an editor's own fields
        // reach it only through takeFields, which must run before saveRecord.
        std::unique_ptr<CodeRecord> record = newRecord();
        record->setCodeText(txtCode->text() == NewCodeText ? QString() : txtCode->text().trimmed());
        record->Description = txtDescription->text();
        record->Status = optStatus[0]->isChecked() ? QStringLiteral("A") : QStringLiteral("I");
        takeFields(*record);
        saveRecord(*record);
    } catch (const inv::AppError &e) {
        // Nothing was written: the edit tab keeps the entries and the list
        // stays as it was. A refused save tells the database's text first.
        if (const QString refusal = modErrorHandling::RefusalText(e); !refusal.isEmpty())
            inv::MsgBox(refusal);
        inv::MsgBox(e.description());
        return;
    }
    // The edit tab is still current, so this also returns to the list, even with
    // relistKeepsChoice.
    RefreshList();
}

void CodeTableEditor::Print()
{
    try {
        inv::WaitCursor wait;
        // reportValues is called inside the try block, so an AppError from an override is shown
        // like one from opening the report.
        modInventory::OpenReport(QCoreApplication::applicationDirPath() + QLatin1Char('\\') + spec.report, reportValues());
        modInventory::ShowReportViewer(false, reportCaption());
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
}

bool CodeTableEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonPress) {
        if (txtSearch->isEnabled())
            txtSearch->setFocus();
        // The press is passed on; the filter only adds the focus, because a label's buddy answers
        // its shortcut key but not a mouse click.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return inv::Form::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == txtSearch && enter) {
        try {
            // If reading the text fails, the box keeps what was typed and no query runs.
            const QString text = searchTextOf(txtSearch->text());
            if (text != txtSearch->text())
                txtSearch->setText(text);
        } catch (const inv::AppError &e) {
            inv::MsgBox(e.description());
            return true;
        }
        SearchText = txtSearch->text();
        RefreshList();
        if (grdListing->isEnabled() && grdListing->isVisible())
            grdListing->setFocus();
        // The key is used up here; passed on, Enter would reach the dialog and could press its
        // default button.
        return true;
    }
    if (watched == grdListing) {
        if (enter) {
            editCurrent();
            return true;
        }
        // A letter or a digit starts a new search text; nothing is listed yet.
        const QString typed = key->text().toUpper();
        // Keys without text, such as the arrows, give an empty string and go on to the grid. Ctrl
        // and Alt combinations are left for shortcuts, while Shift is allowed.
        if (typed.size() == 1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && ((typed[0] >= QLatin1Char('A') && typed[0] <= QLatin1Char('Z'))
                || (typed[0] >= QLatin1Char('0') && typed[0] <= QLatin1Char('9')))) {
            // Replaces any older search text: typing b in the grid puts B in the box with the
            // cursor behind it, so the next keys continue the word until Enter lists it.
            txtSearch->setText(typed);
            txtSearch->setCursorPosition(1);
            txtSearch->setFocus();
            return true;
        }
    }
    return inv::Form::eventFilter(watched, event);
}

}  // namespace codetables
