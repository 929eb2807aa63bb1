/*
 * Shows a filled report page by page and runs the fills that lay it out. A fill calls back through
 * Progress into pageLaidOut(), which swaps in the pages so far and handles events, so the viewer's
 * own slots can run in the middle of fill(); fillRunning, stopAsked and refillPending carry what
 * happened there back to it. The picture follows from doc, page and zoom, so a change to them has
 * to end in render(), or in updatePageInfo() when just the page count grew. Printing and exporting
 * from the toolbar pass wholeForOutput() first. The list of open viewers decides which work tables
 * may be cleared.
 */
#include "platform/report/reportviewer.h"

#include "platform/db/workrows.h"
#include "platform/msgbox.h"
#include "platform/report/reporterrors.h"
#include "platform/report/reportoutput.h"
#include "platform/waitcursor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include "platform/report/printersetup.h"
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace inv::report {

namespace {
// Holds a page index counted from 0, as treeClicked() hands it to showPage() unchanged.
constexpr int PageRole = Qt::UserRole + 1;

// The pointers are not owned: a viewer adds itself in its constructor and takes itself out in its
// destructor.
std::vector<const ReportViewer *> &openViewers()
{
    static std::vector<const ReportViewer *> viewers;
    return viewers;
}

// Whether `report` or one of its sub-reports reads `table`; a template names
// its tables with their database and owner ("Inventory.dbo.tbInvRptIssuance").
bool reads(const Report &report, const QString &table)
{
    // The part after the last dot is compared, in any case: "Inventory.dbo.tbInvRptIssuance"
    // matches "tbinvrptissuance", and a name without dots is compared whole.
    for (int i = 0; i < report.tableCount(); ++i)
        if (report.tableLocation(i).section(QLatin1Char('.'), -1).compare(table, Qt::CaseInsensitive) == 0)
            return true;
    // Sub-reports may hold sub-reports of their own, so the search goes down through them until
    // one reads the table.
    for (const auto &sub : report.subreports())
        if (reads(*sub, table))
            return true;
    return false;
}

}  // namespace

void releaseWorkRows(Db &db)
{
    QStringList unread;
    for (const QString &table : workTables()) {
        // Rows are kept or cleared by whole table: one open viewer that reads a table keeps this
        // session's rows in it for the others too. A viewer that has no report yet holds nothing
        // back.
        const bool shown = std::any_of(openViewers().begin(), openViewers().end(), [&](const ReportViewer *viewer) {
            return viewer->report() && reads(*viewer->report(), table);
        });
        if (!shown)
            unread << table;
    }
    try {
        clearWorkRows(db, sessionKey(), unread);
    } catch (const AppError &) {
    }
}

ReportViewer::ReportViewer(QWidget *parent) : QWidget(parent)
{
    openViewers().push_back(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbrViewer"));
    auto button = [bar](const QString &name, const QString &text, auto slot) {
        QAction *a = bar->addAction(text, slot);
        a->setObjectName(name);
        return a;
    };
    printAction = button(QStringLiteral("cmdPrint"), tr("Print"), [this] { printReport(); });
    exportAction = button(QStringLiteral("cmdExport"), tr("Export"), [this] { exportAsked(); });
    bar->addSeparator();
    button(QStringLiteral("cmdFirstPage"), QStringLiteral("|<"), [this] { showPage(0); });
    // The step buttons need no check at either end, as showPage() ignores an index outside the
    // document.
    button(QStringLiteral("cmdPreviousPage"), QStringLiteral("<"), [this] { showPage(page - 1); });
    pageBox = new QSpinBox(this);
    pageBox->setObjectName(QStringLiteral("txtPage"));
    pageBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    pageBox->setAlignment(Qt::AlignRight);
    // Without this, typing 12 would go to page 1 first and draw it before page 12.
    pageBox->setKeyboardTracking(false);
    pageBox->setMinimumWidth(50);
    bar->addWidget(pageBox);
    // The box counts from 1 and the pages from 0: entering 3 shows index 2.
    connect(pageBox, &QSpinBox::valueChanged, this, [this](int n) { showPage(n - 1); });
    pageInfo = new QLabel(this);
    pageInfo->setObjectName(QStringLiteral("lblPage"));
    pageInfo->setMinimumWidth(60);
    bar->addWidget(pageInfo);
    button(QStringLiteral("cmdNextPage"), QStringLiteral(">"), [this] { showPage(page + 1); });
    button(QStringLiteral("cmdLastPage"), QStringLiteral(">|"), [this] { showPage(pageCount() - 1); });
    bar->addSeparator();
    zoomBox = new QComboBox(this);
    zoomBox->setObjectName(QStringLiteral("cboZoom"));
    // The factor 0 makes render() fit the page to the viewport. Adding the first item also makes
    // it current, so the items go in before the signal is connected: setZoom() would draw into
    // view and area, which do not exist yet.
    zoomBox->addItem(tr("Page Width"), 0.0);
    for (int pct : {50, 75, 100, 125, 150, 200})
        zoomBox->addItem(QStringLiteral("%1%").arg(pct), pct / 100.0);
    bar->addWidget(zoomBox);
    connect(zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { setZoom(zoomBox->itemData(i).toDouble()); });
    bar->addSeparator();
    // Raises a flag and no more; the filler learns of it from the result of pageLaidOut().
    stopAction = button(QStringLiteral("cmdStop"), tr("Stop"), [this] { stopAsked = true; });
    stopAction->setToolTip(tr("Stop filling the report (Esc)"));
    stopAction->setVisible(false);
    progressInfo = new QLabel(this);
    progressInfo->setObjectName(QStringLiteral("lblProgress"));
    bar->addWidget(progressInfo);

    tree = new QTreeWidget(this);
    tree->setObjectName(QStringLiteral("tvwGroups"));
    tree->setHeaderHidden(true);
    connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { treeClicked(item); });

    // Made without a parent because setWidget() below gives it to the scroll area.
    view = new QLabel;
    view->setObjectName(QStringLiteral("lblPageImage"));
    view->setAlignment(Qt::AlignCenter);
    area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("scrPage"));
    area->setWidget(view);
    area->setWidgetResizable(true);
    area->setAlignment(Qt::AlignCenter);
    area->setBackgroundRole(QPalette::Dark);
    // "Page Width" follows the room the page really has, which is known only
    // once the window is laid out (and again after every resize).
    area->viewport()->installEventFilter(this);

    auto *split = new QSplitter(this);
    split->addWidget(tree);
    split->addWidget(area);
    // Extra width goes to the page, while the tree keeps its own.
    split->setStretchFactor(1, 1);
    split->setSizes({220, 800});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(split, 1);
    setFocusPolicy(Qt::StrongFocus);
}

ReportViewer::~ReportViewer()
{
    // The report is shared and may outlive this viewer, and its listener captures this.
    stopListening();
    // Has to come before releaseWorkRows(), or this viewer's own report would still count as a
    // reader and keep its rows.
    std::erase(openViewers(), this);
    if (!workRowsConnection)
        return;
    try {
        // Getting the connection can throw as well, so it stands inside the try: an exception that
        // leaves a destructor ends the program.
        releaseWorkRows(workRowsConnection());
    } catch (const AppError &) {
        // No connection any more (the user signed out): a sign-in a day
        // later clears the rows.
    }
}

void ReportViewer::stopListening()
{
    // Id 0 stands for no listener, which makes a second call do nothing.
    if (rep && listenerId)
        rep->removeChangeListener(listenerId);
    listenerId = 0;
}

void ReportViewer::setReport(std::shared_ptr<Report> report, std::shared_ptr<const Document> document, Filler refill)
{
    // Must run while rep still points to the old report, since listenerId belongs to that one.
    stopListening();
    rep = std::move(report);
    filler = std::move(refill);
    if (rep && filler)
        listenerId = rep->addChangeListener([this] {
            if (refillPending)
                return;
            refillPending = true;
            // The timer is bound to this viewer, so a refill still waiting when the viewer is
            // destroyed is dropped.
            QTimer::singleShot(0, this, [this] { refillNow(); });
        });
    showDocument(std::move(document));
}

void ReportViewer::refillNow()
{
    // refillPending stays true on this way out; the guard in fill() sees it and queues this call
    // again.
    if (fillRunning)  // once the running fill is over
        return;
    refillPending = false;
    if (!rep || !filler)
        return;
    try {
        // This runs from a timer, with no caller to catch the error, so it is shown here.
        fill();
    } catch (const AppError &e) {
        MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Critical);
    }
}

// Hands the filler's reports on to the private pageLaidOut(). It lives on the stack of fill(), so
// its reference holds for as long as the filler runs.
class ReportViewer::Progress : public FillProgress {
public:
    explicit Progress(ReportViewer &viewer) : viewer(viewer) {}
    bool pageLaidOut(int pages, qint64 rows,
                     const std::function<std::shared_ptr<const Document>()> &pagesSoFar) override
    {
        return viewer.pageLaidOut(pages, rows, pagesSoFar);
    }

private:
    ReportViewer &viewer;
};

bool ReportViewer::fill()
{
    // Without a way to fill, the pages given to setReport() are all there is, and the result just
    // says whether they are whole.
    if (!rep || !filler)
        return doc && doc->whole;
    fillRunning = true;
    stopAsked = false;
    // An invalid timer tells pageLaidOut() that no page of this fill has been shown yet.
    sinceShown.invalidate();
    // Taken now because the first page laid out sets page back to 0.
    const int keep = page;
    stopAction->setVisible(true);
    // Print or Export in mid-fill would find a document that is not whole and start a second fill
    // inside this one.
    printAction->setEnabled(false);
    exportAction->setEnabled(false);
    progressInfo->setText(tr("Filling..."));
    // A filter on the application sees the events of its other windows too, which the filter on
    // the viewport does not.
    QCoreApplication::instance()->installEventFilter(this);
    // Runs on a normal return and when the filler throws, so the viewer is usable again either
    // way. A value changed during the fill has left refillPending set; its refill is queued rather
    // than called, as this may run while an exception is on its way out.
    const auto over = qScopeGuard([this] {
        QCoreApplication::instance()->removeEventFilter(this);
        fillRunning = false;
        stopAction->setVisible(false);
        printAction->setEnabled(true);
        exportAction->setEnabled(true);
        if (refillPending)
            QTimer::singleShot(0, this, [this] { refillNow(); });
    });
    WaitCursor wait;
    Progress progress(*this);
    const std::shared_ptr<const Document> filled = filler(*rep, &progress);
    // The page the user went to while the pages came, else the one shown
    // before a refill.
    const int at = sinceShown.isValid() && page > 0 ? page : keep;
    // showDocument() goes back to the first page, so the place is restored after it. If index 7
    // was shown and the new fill has 5 pages, min(7, 4) shows the last one; with no pages the
    // index is -1 and showPage() ignores it.
    showDocument(filled);
    showPage(std::min(at, pageCount() - 1));
    progressInfo->setText(filled->whole ? QString() : tr("Incomplete: stopped after %1 pages").arg(pageCount()));
    return filled->whole;
}

// The result tells the filler whether to go on: false once a stop was asked for.
bool ReportViewer::pageLaidOut(int pages, qint64 rows,
                               const std::function<std::shared_ptr<const Document>()> &pagesSoFar)
{
    // The first page at once; then the pages and figures, and the keys and
    // clicks (Stop), now and then: handled at every page they would cost the
    // fill more than the page itself.
    constexpr int EveryMs = 100;
    const bool first = !sinceShown.isValid();
    // Pages laid out 0, 40, 80 and 120 ms into a fill are shown at 0 and at 120; the two between
    // cost just this check.
    if (!first && sinceShown.elapsed() < EveryMs)
        return !stopAsked;
    sinceShown.start();
    progressInfo->setText(tr("Filling: page %1, row %2").arg(pages).arg(rows));
    // Asked for after the interval check, so pages that come too soon build no document.
    doc = pagesSoFar();
    // Later calls do not redraw, so the page being read stays while the count beside it grows. The
    // group tree waits for showDocument() at the end of the fill.
    if (first) {
        page = 0;
        render();
    } else {
        updatePageInfo();
    }
    // Slots run here while fill() is still on the stack, a waiting refillNow() among them, which
    // turns back on fillRunning. stopAsked is read afterwards so that a stop asked for just now
    // counts at once.
    QCoreApplication::processEvents();
    return !stopAsked;
}

// While a fill runs: Escape stops it, and keys and clicks reach only this
// viewer.
bool ReportViewer::blocksDuringFill(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            event->accept();  // no shortcut takes it: it comes as a key press
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            stopAsked = true;
            return true;
        }
        break;
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Close:
        break;
    // Paint, resize and timer events pass, so windows keep being drawn during a long fill.
    default:
        return false;
    }
    const auto *w = qobject_cast<const QWidget *>(watched);
    return !(w && (w == this || isAncestorOf(w)));
}

// A stopped report is filled in full before it is printed or exported.
bool ReportViewer::wholeForOutput()
{
    if (!doc)
        return false;
    if (doc->whole)
        return true;
    // A stop during this second fill gives false, and the print or export that asked for it is
    // given up.
    try {
        return fill();
    } catch (const AppError &e) {
        MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Critical);
        return false;
    }
}

void ReportViewer::showDocument(std::shared_ptr<const Document> document)
{
    doc = std::move(document);
    tree->clear();
    QVector<QTreeWidgetItem *> parents;
    for (const GroupNode &g : doc ? doc->groups : QVector<GroupNode>()) {
        // parents is the chain of items above the next group, cut back to its level. For the
        // levels 0, 1, 1, 0 the second and third items both go under the first, and the fourth
        // starts a new top-level item.
        parents.resize(g.level);
        auto *item = g.level == 0 || parents.isEmpty() ? new QTreeWidgetItem(tree)
                                                       : new QTreeWidgetItem(parents.last());
        item->setText(0, g.label);
        item->setData(0, PageRole, g.page);
        parents << item;
    }
    // treeWanted keeps the caller's wish apart from what is shown, so a later document with groups
    // brings the tree back.
    tree->setVisible(treeWanted && tree->topLevelItemCount() > 0);
    page = 0;
    render();
}

// A report without groups has nothing to show in the tree.
void ReportViewer::setGroupTreeVisible(bool visible)
{
    treeWanted = visible;
    tree->setVisible(visible && tree->topLevelItemCount() > 0);
}
void ReportViewer::setGroupTreeEnabled(bool enabled) { tree->setEnabled(enabled); }

int ReportViewer::pageCount() const { return doc ? int(doc->pages.size()) : 0; }

// Buttons, keys, the page box and tree clicks all come through here, and an index out of range
// leaves the current page as it is.
void ReportViewer::showPage(int index)
{
    if (!doc || index < 0 || index >= pageCount())
        return;
    page = index;
    render();
    area->verticalScrollBar()->setValue(0);
}

void ReportViewer::setZoom(double factor)
{
    zoom = factor;
    render();
}

void ReportViewer::treeClicked(QTreeWidgetItem *item)
{
    showPage(item->data(0, PageRole).toInt());
}

void ReportViewer::updatePageInfo()
{
    pageInfo->setText(!doc ? QString() : doc->whole ? tr("of %1").arg(pageCount()) : tr("of %1+").arg(pageCount()));
    // Setting the range or value would otherwise emit valueChanged and lead through showPage()
    // back into render().
    const QSignalBlocker block(pageBox);
    pageBox->setRange(pageCount() > 0 ? 1 : 0, std::max(pageCount(), 1));
    pageBox->setValue(page + 1);
}

void ReportViewer::render()
{
    updatePageInfo();
    if (!doc || doc->pages.isEmpty()) {
        view->clear();
        return;
    }
    const double screenDpi = logicalDpiX();
    // At page width this 100% value remains in use when the viewport is too narrow to fit a page
    // into.
    double dpi = screenDpi * (zoom > 0 ? zoom : 1.0);
    if (zoom <= 0) {
        // Page sizes are in points, 72 to the inch. A viewport 636 pixels wide leaves room for
        // 612; a page 612 points wide is 8.5 inches, which gives 72 dpi.
        const int room = area->viewport()->width() - 24;
        if (room > 100)
            dpi = room / (doc->pageSize.width() / 72.0);
    }
    const qreal ratio = devicePixelRatioF();
    // Drawn with the screen's real pixels and then marked with their ratio: at a ratio of 2 the
    // image has twice the pixels each way but takes the same room, and stays sharp.
    QImage image = renderPage(*doc, page, dpi * ratio);
    image.setDevicePixelRatio(ratio);
    view->setPixmap(QPixmap::fromImage(image));
}

bool ReportViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (fillRunning && blocksDuringFill(watched, event))
        return true;
    // Just the page-width zoom depends on the room. The event is still passed on, so the viewport
    // handles its resize as usual.
    if (watched == area->viewport() && event->type() == QEvent::Resize && zoom <= 0)
        render();
    return QWidget::eventFilter(watched, event);
}

void ReportViewer::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: showPage(page + 1); break;
    case Qt::Key_PageUp: showPage(page - 1); break;
    case Qt::Key_Home: showPage(0); break;
    case Qt::Key_End: showPage(pageCount() - 1); break;
    default: QWidget::keyPressEvent(event);
    }
}

void ReportViewer::printReport()
{
    if (!wholeForOutput())
        return;
    QPrinter printer(QPrinter::HighResolution);
    useChosenPrinter(printer);
    printer.setDocName(doc->title);
    // Set before the dialog opens on this same printer, so the user starts from the report's own
    // paper.
    printer.setPageSize(doc->paper);
    printer.setPageOrientation(doc->orientation);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        WaitCursor wait;
        printDocument(*doc, printer);
    } catch (const AppError &e) {
        MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Critical);
    }
}

void ReportViewer::exportTo(const QString &path)
{
    // exportAsked() completes the report beforehand; this check is for callers that come here
    // directly.
    if (!doc || !doc->whole)
        throw AppError(PrintErrorNumber, QStringLiteral("Report engine"),
                       tr("The report was stopped before its last page: it is not exported."));
    WaitCursor wait;
    // "Stock.XLSX" becomes a workbook. An ending other than .xlsx or .txt gives a PDF under the
    // name as it stands.
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".xlsx")))
        exportXlsx(*doc, path);
    else if (lower.endsWith(QLatin1String(".txt")))
        exportText(*doc, path);
    else
        exportPdf(*doc, path);
}

QString exportPathFor(const QString &typed, const QString &chosenFilter)
{
    static const QStringList known{QStringLiteral(".pdf"), QStringLiteral(".xlsx"), QStringLiteral(".txt")};
    // A known ending that was typed wins over the chosen file type. Other dots do not count as an
    // extension: "Stock v1.2" with the PDF type becomes "Stock v1.2.pdf".
    for (const QString &ext : known)
        if (typed.endsWith(ext, Qt::CaseInsensitive))
            return typed;
    // The filter reads "Excel workbook (*.xlsx)": its extension sits between "*" and ")".
    const qsizetype star = chosenFilter.lastIndexOf(QLatin1Char('*'));
    const qsizetype close = chosenFilter.lastIndexOf(QLatin1Char(')'));
    // An empty filter has no star, and the name then gets .pdf.
    if (star < 0 || close < star)
        return typed + known.first();
    // In "Excel workbook (*.xlsx)" the star is at 16 and the bracket at 22, so 5 characters from
    // 17 are taken: ".xlsx".
    return typed + chosenFilter.mid(star + 1, close - star - 1);
}

namespace {
const QString ExportFolderKey = QStringLiteral("Settings/ExportFolder");
}

QString exportFolder()
{
    // The remembered folder may have been removed since, so it is used only while it exists.
    const QString last = QSettings().value(ExportFolderKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    // A file dialog given a folder that does not exist starts in the
    // program's working folder, so the documents folder is made when the
    // desktop has not made it yet.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir().mkpath(documents))
        return documents;
    return QDir::homePath();
}

void ReportViewer::exportAsked()
{
    if (!wholeForOutput())
        return;
    QString name = doc->title;
    // A slash in the title would be read as a folder: "Issues 1/2" is offered as "Issues 1-2".
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    QString filter;
    const QString typed = QFileDialog::getSaveFileName(
        this, tr("Export Report"), QDir(exportFolder()).filePath(name),
        tr("PDF document (*.pdf);;Excel workbook (*.xlsx);;Text file (*.txt)"), &filter);
    if (typed.isEmpty())
        return;
    const QString path = exportPathFor(typed, filter);
    try {
        exportTo(path);
    } catch (const AppError &e) {
        MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    // Reached only after the export succeeded, so a folder that could not be written to is not
    // remembered.
    QSettings().setValue(ExportFolderKey, QFileInfo(path).absolutePath());
    MsgBox(tr("The report was written to %1").arg(QDir::toNativeSeparators(path)), QMessageBox::Ok,
           QMessageBox::Information);
}

}  // namespace inv::report
