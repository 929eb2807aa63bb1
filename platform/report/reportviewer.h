#pragma once
// The report viewer control: page view with zoom and page navigation (a
// page-number box), the group tree (hidden when the report has no groups),
// print, and export to PDF, .xlsx and text. Given a way to fill, it fills
// again whenever a value of its report or of a sub-report changes.
//
// A fill shows its first page as soon as it is laid out and goes on, the
// pages and rows so far beside the page box; "Stop" or Escape ends it. A
// stopped report shows its pages as incomplete ("Page 3 of 3+"); Print and
// Export fill it in full first, so nothing is printed as if whole. While a
// fill runs, the rest of the program takes no keys or clicks: the fill reads
// its rows on the program's connection, where no other statement may run.

#include "platform/report/report.h"

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QSpinBox;
class QScrollArea;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace inv::report {

// The file an export writes: the typed name, given the extension of the
// chosen file type when it has none of the known ones.
QString exportPathFor(const QString &typed, const QString &chosenFilter);
// The folder the export dialog starts in: the folder of the last export
// (kept in the settings store), else the user's documents folder.
QString exportFolder();

// Clears this session's rows of the report work tables (platform/db/
// workrows.h) that no open viewer's report reads: an open viewer fills again
// from its rows, a closed one never does. Called as a viewer closes, and by a
// report dialog that gives up after its fill. A failure is left alone: the
// rows go with the program's end, or a day later.
void releaseWorkRows(Db &db);

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    // Fills a report, telling `progress` (which may be null) of its pages.
    using Filler = std::function<std::shared_ptr<const Document>(Report &, FillProgress *progress)>;
    // The report and its filled pages; the viewer keeps both alive. With a
    // `refill`, a change of the report's values fills it again (once the
    // event loop runs, so several changes give one fill). Without pages,
    // fill() lays them out.
    void setReport(std::shared_ptr<Report> report, std::shared_ptr<const Document> doc, Filler refill = {});
    std::shared_ptr<Report> report() const { return rep; }
    std::shared_ptr<const Document> document() const { return doc; }

    // Fills the report through the refill given, showing each page as it
    // comes; returns once the fill is done or stopped (true: the whole
    // report). Throws the fill's AppError.
    bool fill();
    bool filling() const { return fillRunning; }
    // The fill's progress, and after a stop that the report is incomplete.
    QLabel *progressLabel() const { return progressInfo; }

    // The connection the report's work rows were filled on; once given,
    // closing the viewer releases them (releaseWorkRows).
    void setWorkRowsConnection(std::function<Db &()> connection) { workRowsConnection = std::move(connection); }

    void setGroupTreeVisible(bool visible);
    void setGroupTreeEnabled(bool enabled);
    QTreeWidget *groupTree() const { return tree; }

    int pageCount() const;
    int currentPage() const { return page; }  // 0-based
    void showPage(int index);
    // 1.0 shows the page at its printed size; 0 fits the page width.
    void setZoom(double factor);

    void printReport();
    // Writes the report to `path`; the kind follows the extension (.pdf,
    // .xlsx, .txt). Throws AppError.
    void exportTo(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Progress;
    bool pageLaidOut(int pages, qint64 rows, const std::function<std::shared_ptr<const Document>()> &pagesSoFar);
    bool blocksDuringFill(QObject *watched, QEvent *event);
    bool wholeForOutput();
    void updatePageInfo();
    void render();
    void exportAsked();
    void treeClicked(QTreeWidgetItem *item);
    void showDocument(std::shared_ptr<const Document> document);
    void refillNow();
    void stopListening();

    std::shared_ptr<Report> rep;
    std::shared_ptr<const Document> doc;
    Filler filler;
    std::function<Db &()> workRowsConnection;
    int listenerId = 0;
    bool refillPending = false;
    bool fillRunning = false;
    bool stopAsked = false;
    QElapsedTimer sinceShown;  // the pages so far were last shown
    bool treeWanted = true;
    QSpinBox *pageBox;
    int page = 0;
    double zoom = 0;
    QTreeWidget *tree;
    QScrollArea *area;
    QLabel *view;
    QLabel *pageInfo;
    QLabel *progressInfo;
    QAction *stopAction;
    QAction *printAction;
    QAction *exportAction;
    QComboBox *zoomBox;
};

}  // namespace inv::report
