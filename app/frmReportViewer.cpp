#include "app/frmReportViewer.h"

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "platform/report/reporterrors.h"
#include "platform/waitcursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace {

QMdiArea *mainWorkArea()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(w))
            if (auto *area = qobject_cast<QMdiArea *>(main->centralWidget()))
                return area;
    return nullptr;
}

}  // namespace

inv::report::ReportViewer *createReportViewer(QWidget *host)
{
    auto *viewer = new inv::report::ReportViewer(host);
    viewer->setObjectName(QStringLiteral("CRViewer1"));
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer);
    host->resize(1000, 700);
    return viewer;
}

void loadReportViewer(inv::report::ReportViewer *viewer, bool showGroupTree, bool fillNow)
{
    auto report = modInventory::CurrentReport;
    if (!report)
        throw inv::AppError(inv::report::NoObjectNumber, QStringLiteral("frmReportViewer"),
                            QStringLiteral("Object variable or With block variable not set"));
    inv::WaitCursor wait;
    // Sub-report values set after the window opens (the purchase-order list
    // does so) fill the report again.
    const auto fill = [](inv::report::Report &r, inv::report::FillProgress *progress) {
        return r.fill(modInventory::Conn(), progress);
    };
    viewer->setReport(report, fillNow ? fill(*report, nullptr) : nullptr, fill);
    viewer->setWorkRowsConnection(&modInventory::Conn);
    viewer->setGroupTreeVisible(showGroupTree);
    viewer->setGroupTreeEnabled(showGroupTree);
    // A caller that gives no caption (the purchase-order print) gets the
    // report's own title rather than the application's name.
    QWidget *window = viewer->parentWidget();
    if (window->windowTitle().trimmed().isEmpty())
        window->setWindowTitle(reportCaption(*report));
}

QString reportCaption(const inv::report::Report &report)
{
    const QString title = report.layout().title.trimmed();
    return title.isEmpty() ? report.name() : title;
}

frmReportViewer::frmReportViewer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReportViewer"));
    setWindowTitle(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    CRViewer1 = createReportViewer(this);
}

void frmReportViewer::Load() { loadReportViewer(CRViewer1, ShowGroupTree, false); }

void frmReportViewer::showInMainWindow()
{
    if (QMdiArea *area = mainWorkArea()) {
        QMdiSubWindow *sub = area->addSubWindow(this);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
        // In front of the open windows and active, with the keys, whichever
        // window had them before.
        area->setActiveSubWindow(sub);
        sub->raise();
    } else {
        showMaximized();
    }
    try {
        CRViewer1->fill();
    } catch (const inv::AppError &) {
        // No window is left over rows that did not come.
        QWidget *window = parentWidget() ? parentWidget() : this;
        window->hide();
        delete window;
        throw;
    }
}

void frmReportViewer::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the viewer, as it closes the modal one.
    if (event->matches(QKeySequence::Cancel)) {
        if (QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmReportViewer::closeEvent(QCloseEvent *event)
{
    modInventory::ReleaseCurrentReport();
    QWidget::closeEvent(event);
}
