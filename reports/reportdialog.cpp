/*
 * Runs the reports that are described as data and provides the dialog that collects their entries.
 * Load brings the controls back to their design and applies the chosen variant; OK settles the
 * field in focus, copies the controls into a ReportRequest and hands it to runReport. That
 * function checks, fills the work rows, opens the template, then closes the dialog, offers the
 * export and shows the viewer in the order the variant asks for. It works from the request and a
 * closing callback alone, so it does not need the dialog to be there.
 */
#include "reports/reportdialog.h"

#include "app/combos.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "platform/db/transaction.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/msgbox.h"
#include "platform/report/reportoutput.h"
#include "platform/report/reportviewer.h"
#include "platform/waitcursor.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <optional>

namespace reports {

namespace {

// The controls a dialog names; Qt's own parts of a control (the text box
// of a date picker) are not the dialog's.
bool isDialogControl(const QObject *o)
{
    return !o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_"));
}

// Replacements for the viewer and the clock, shared by every dialog; while one is empty, the real
// viewer or the system time is used.
ViewerOpener reportDialogViewer;
Clock reportDialogClock;

void openViewer(bool groupTree, const QString &caption)
{
    if (reportDialogViewer)
        reportDialogViewer(groupTree, caption);
    else
        modInventory::ShowReportViewer(groupTree, caption);
}

}  // namespace

void setViewerOpener(ViewerOpener opener) { reportDialogViewer = std::move(opener); }
void setClock(Clock clock) { reportDialogClock = std::move(clock); }
QDateTime now() { return reportDialogClock ? reportDialogClock() : QDateTime::currentDateTime(); }

QString exportFolder()
{
    const QString profile = qEnvironmentVariable("USERPROFILE");
    if (!profile.isEmpty())
        return QDir(profile).filePath(QStringLiteral("My Documents"));
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString exportPath(const QString &baseName, const QDateTime &at, ExportKind kind)
{
    // The time down to the second keeps repeated exports apart: a base name "Stock" at seven past
    // two in the afternoon ends in ".14.07.00.xlsx", after the year, month and day.
    return QDir(exportFolder()).filePath(baseName + QLatin1Char('.') + at.toString(QStringLiteral("yyyy.MM.dd.hh.mm.ss"))
                                         + (kind == ExportKind::Text ? QStringLiteral(".txt") : QStringLiteral(".xlsx")));
}

void offerExport(const QString &baseName, const QDateTime &at, ExportKind kind)
{
    if (inv::MsgBox(QStringLiteral("Do you wish to export the report?"), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Question, QStringLiteral("Export Report to Disk"))
        != QMessageBox::Yes)
        return;
    const QString path = exportPath(baseName, at, kind);
    // Failures are caught here so that they do not reach runReport, whose handler would release
    // the report and its rows. An export that fails therefore leaves the report to be shown as
    // usual.
    try {
        QDir().mkpath(exportFolder());
        // Needs a current report, so this may run only after OpenReport. The document is filled
        // anew for the export rather than taken from the viewer.
        const auto doc = modInventory::CurrentReport->fill(modInventory::Conn());
        if (kind == ExportKind::Text)
            inv::report::exportText(*doc, path);
        else
            inv::report::exportXlsx(*doc, path);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return;
    }
    inv::MsgBox(QStringLiteral("Report was successfully exported to ") + path, QMessageBox::Ok,
                QMessageBox::Information, QStringLiteral("Information"));
}

// Refused means the check turned the entries down and nothing was opened; Failed means an AppError
// was shown and the work undone. The closing callback may be empty, in which case nothing is
// closed.
Outcome runReport(const ReportVariant &variant, const ReportRequest &request, const std::function<void()> &closeDialog)
{
    // An empty answer lets the report run. A refusal returns before the database is touched and
    // without calling closeDialog, so the entries stay for correction.
    if (variant.check) {
        const QString refusal = variant.check(request);
        if (!refusal.isEmpty()) {
            inv::MsgBox(refusal, QMessageBox::Ok,
                        refusal == InvalidTargetText ? QMessageBox::Critical : QMessageBox::NoIcon);
            return Outcome::Refused;
        }
    }
    // Held in an optional so that the handler below can end it before its message box comes up.
    std::optional<inv::WaitCursor> wait(std::in_place);
    // These two record how far the run has come, so that the handler undoes only what was done.
    bool opened = false;
    inv::Db *filledOn = nullptr;
    try {
        inv::Db &db = modInventory::Conn();
        // A fill that fails leaves the session's rows as they were and opens
        // no report over them.
        if (variant.fill) {
            inv::runInTransaction(db, [&] {
                inv::workRowsOnlyTransaction(db);
                variant.fill(db, inv::report::sessionKey(), request);
            });
            // Set only once the transaction has returned: after a failed fill there are no new
            // rows to release.
            filledOn = &db;
        }
        // Worked out after the fill and on the same connection, so a variant's values can depend
        // on the rows just written.
        const QVariantList values = variant.values ? variant.values(request, db) : QVariantList{};
        modInventory::OpenReport(QCoreApplication::applicationDirPath() + variant.templatePathFor(request), values);
        opened = true;
        // Subreport parameters go to the report that is now current, so this must follow
        // OpenReport. A subreport without a condition always gets its values.
        for (const Subreport &sub : variant.subreports)
            if (!sub.when || sub.when(request))
                modInventory::SetSubreportParameters(sub.name, sub.values(request, db));
        // The export comes before the viewer, while the dialog is still open
        // or once it has closed, or after the viewer.
        const std::optional<ExportOffer> offer = variant.exportFor(request);
        // An offer is made at one of three points. The summary of orders and requisitions, for
        // example, closes before its viewer and exports after closing, so it runs close, offer,
        // viewer; without exportsAfterClosing it would run offer, close, viewer.
        const bool beforeViewer = offer && !offer->afterViewer;
        if (beforeViewer && !variant.exportsAfterClosing)
            offerExport(offer->baseName, request.now, offer->kind);
        // A modeless dialog closes once its viewer is open, so that a viewer
        // that fails leaves it open with its entries; a modal one closes just
        // before, as the viewer cannot come up over it.
        if (variant.closesBeforeViewer && closeDialog)
            closeDialog();
        if (beforeViewer && variant.exportsAfterClosing)
            offerExport(offer->baseName, request.now, offer->kind);
        openViewer(variant.groupTree, variant.viewerCaptionFor(request));
        if (!variant.closesBeforeViewer && closeDialog)
            closeDialog();
        if (offer && offer->afterViewer)
            offerExport(offer->baseName, request.now, offer->kind);
    } catch (const inv::AppError &e) {
        // Released only if OpenReport succeeded; otherwise this run has made no report current.
        if (opened)
            modInventory::ReleaseCurrentReport();
        // No window shows the rows just filled.
        if (filledOn)
            inv::report::releaseWorkRows(*filledOn);
        wait.reset();
        inv::MsgBox(e.description());
        return Outcome::Failed;
    }
    return Outcome::Shown;
}

ReportDialog::ReportDialog(const DialogSpec &spec, QWidget *parent) : inv::Form(parent), desc(spec)
{
    setWindowTitle(spec.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *outer = new QVBoxLayout(this);
    grid = new QGridLayout;
    outer->addLayout(grid);

    auto *locationLabel = new QLabel(QStringLiteral("Location"), this);
    cboLocation = new QComboBox(this);
    cboLocation->setEditable(true);
    cboLocation->setInsertPolicy(QComboBox::NoInsert);
    cboLocation->setMinimumWidth(inv::twips(3600));
    grid->addWidget(locationLabel, 0, 0);
    grid->addWidget(cboLocation, 0, 1, 1, 2);
    inv::nameControls({{cboLocation, "cboLocation"}, {locationLabel, "lblLocation"}});

    // The location holds row 0, so the pickers start at 1 in the order of the spec.
    int row = 1;
    for (const Picker &p : spec.pickers) {
        auto *label = new QLabel(p.label, this);
        auto *edit = new QDateEdit(this);
        edit->setDisplayFormat(p.kind == Picker::Month  ? QStringLiteral("MM/yyyy")
                               : p.kind == Picker::Year ? QStringLiteral("yyyy")
                                                        : QStringLiteral("MM/dd/yyyy"));
        edit->setCalendarPopup(p.kind == Picker::Day);
        edit->setObjectName(p.name);
        label->setObjectName(p.labelName);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        // The picker's name becomes its key in the request's dates, so a variant must ask for the
        // date under the name its spec gives.
        pickers.insert(p.name, edit);
        ++row;
    }

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    inv::nameControls({{cmdOK, "cmdOptions_0"}, {cmdCancel, "cmdOptions_1"}});
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    outer->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &ReportDialog::OK);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    checks = new inv::FieldChecks(this);
    checks->add(cboLocation, [this] { return checkLocation(); });
    // Cancel is left out of the checks, so that a wrong location need not be put right just to
    // leave.
    checks->exempt(cmdCancel);
    // A dialog without the typing rules still moves on by Enter: from a
    // tick or an option it would otherwise run the report.
    new inv::KeyRules(this, spec.keyRules ? inv::KeyRules::AllRules : inv::KeyRules::Rules(inv::KeyRules::EnterMovesOn));
}

// The first free row for a derived dialog's own controls: with the location and two pickers in
// rows 0 to 2, it is 3.
int ReportDialog::nextRow() const { return grid->rowCount(); }

void ReportDialog::setVariantName(const QString &name)
{
    // Before loading, the name is only kept and Load applies it; afterwards the change shows at
    // once.
    chosen = name;
    if (isLoaded())
        applyVariant();
}

bool ReportDialog::knowsVariant(const QString &name) const
{
    for (const ReportVariant &v : desc.variants)
        if (v.name == name)
            return true;
    return false;
}

// An unknown or empty name falls back to the first variant, so a spec must list at least one.
// Callers who need to tell the difference ask knowsVariant.
const ReportVariant &ReportDialog::variant() const
{
    for (const ReportVariant &v : desc.variants)
        if (v.name == chosen)
            return v;
    return desc.variants.first();
}

bool ReportDialog::checkLocation()
{
    QString id;
    bool stockKeeping = false;
    const bool accepted = modInventory::ValidateLocation(cboLocation->currentText(), id, stockKeeping, true,
                                                              modInventory::LocationScope::AnyLocation);
    // The tag is replaced even when the text is refused, so the id of an earlier location does not
    // linger behind a new text.
    inv::setTag(cboLocation, id);
    locationChecked(accepted);
    return accepted;
}

// Every named control as the constructor left it, taken before the first
// opening changes anything.
void ReportDialog::keepDesign()
{
    for (QWidget *w : findChildren<QWidget *>()) {
        if (!isDialogControl(w))
            continue;
        // isHidden tells whether the control itself was hidden. isVisible would be false for every
        // control here, as the window is not yet on screen.
        DesignState s{!w->isHidden(), w->isEnabled(), false, {}};
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            s.checked = b->isChecked();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            s.text = e->text();
        design.insert(w, s);
    }
}

void ReportDialog::restoreDesign()
{
    // Lists and dates get back only their visibility and enabled state here; Load sets the
    // location list and the dates itself.
    for (auto it = design.cbegin(); it != design.cend(); ++it) {
        QWidget *w = it.key();
        w->setVisible(it->visible);
        w->setEnabled(it->enabled);
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isCheckable()) {
            // Radio buttons of one group let go only with exclusivity off.
            const bool exclusive = b->autoExclusive();
            b->setAutoExclusive(false);
            b->setChecked(it->checked);
            b->setAutoExclusive(exclusive);
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->setText(it->text);
        }
    }
}

void ReportDialog::applyVariant()
{
    // What another variant showed or hid goes back to its design first.
    for (const ReportVariant &other : desc.variants)
        for (const QString &name : other.shown + other.hidden)
            if (auto *w = findChild<QWidget *>(name); w && design.contains(w))
                w->setVisible(design.value(w).visible);
    const ReportVariant &v = variant();
    setWindowTitle(v.caption.isEmpty() ? desc.caption : v.caption);
    for (const QString &name : v.shown)
        if (auto *w = findChild<QWidget *>(name))
            w->setVisible(true);
    // Runs after the shown names, so a control named in both lists ends up hidden.
    for (const QString &name : v.hidden)
        if (auto *w = findChild<QWidget *>(name))
            w->setVisible(false);
    // Comes last, so that a derived dialog sees the variant's caption and controls in place and
    // can still change them.
    variantApplied();
}

void ReportDialog::Load()
{
    // Taken on the first opening only; a later one would record what the user had left in the
    // controls.
    if (design.isEmpty())
        keepDesign();
    // Holds until Load returns, so that filling the list and moving the focus do not set off the
    // location check on half-filled controls.
    inv::FieldChecks::Suspend filling(*checks);
    restoreDesign();
    cboLocation->clear();
    startClean();
    modInventory::LoadLocation(cboLocation, true, true, true, false, desc.userLocationsOnly);
    const QDate today = now().date();
    // Year pickers stop at the current year. The limit is renewed at each opening, before the date
    // is set, so that it keeps up with the clock.
    for (const Picker &p : desc.pickers)
        if (p.kind == Picker::Year)
            pickers.value(p.name)->setMaximumDate(today);
    for (QDateEdit *p : std::as_const(pickers))
        p->setDate(today);
    // Must follow restoreDesign, which would otherwise undo what the variant shows and hides.
    applyVariant();
    cboLocation->setFocus();
}

void ReportDialog::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    // Wide enough for its caption, which the menu item may set longer than
    // the design's: a title bar cuts what does not fit beside its buttons.
    QFont titleFont = font();
    titleFont.setBold(true);
    // Estimates the title bar, as its real height is not asked for. A bold font 16 pixels high
    // gives 24, and four times that, 96, is kept for the buttons, so a caption of 200 pixels asks
    // for a width of 296.
    const int titleBarHeight = QFontMetrics(titleFont).height() + 8;
    const int forTitle = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 4 * titleBarHeight;
    setFixedSize(std::max(sizeHint().width(), forTitle), sizeHint().height());
    inv::centreOnScreen(this);
}

// Copies everything a report may need, so that later steps can go on reading it after the dialog
// has closed. Controls are found by object name, so a control added by a derived dialog is
// included as soon as it has a name.
ReportRequest ReportDialog::request() const
{
    ReportRequest r;
    // The id comes from the tag that checkLocation sets; the name is the text as it stands in the
    // box.
    r.locationId = inv::tag(cboLocation);
    r.locationName = cboLocation->currentText();
    for (auto it = pickers.cbegin(); it != pickers.cend(); ++it)
        r.dates.insert(it.key(), it.value()->date());
    // Ticks go in as true or false and text boxes as text, all in one map, so names must differ
    // across the kinds of control. Plain push buttons are not checkable and stay out.
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        if (b->isCheckable() && isDialogControl(b))
            r.options.insert(b->objectName(), b->isChecked());
    for (QLineEdit *e : findChildren<QLineEdit *>())
        if (isDialogControl(e))
            r.options.insert(e->objectName(), e->text());
    for (QComboBox *c : findChildren<QComboBox *>())
        if (c != cboLocation && isDialogControl(c)) {
            // The hidden id goes under options and the visible text under listTexts, both by the
            // same name; chosenPurchaseType reads the id of cboTransType this way.
            r.options.insert(c->objectName(), inv::tag(c));
            r.listTexts.insert(c->objectName(), c->currentText());
        }
    r.siteProfile = site();
    r.hospitalName = modInventory::HospitalName;
    r.hospitalAddress = modInventory::HospitalAddress;
    r.now = now();
    return r;
}

void ReportDialog::OK()
{
    // Enter or a shortcut can press OK while a field is still being edited, so its check runs
    // first; a refusal stops the report.
    if (!inv::FieldChecks::settleFocusedField())
        return;
    // The outcome is not needed here: the dialog closes only through the callback, so a refused
    // report leaves it open.
    runReport(variant(), request(), [this] { accept(); });
}

}  // namespace reports
