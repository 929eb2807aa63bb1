#include "app/frmReportViewerModal.h"

#include "app/frmReportViewer.h"
#include "app/reportopener.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

frmReportViewerModal::frmReportViewerModal(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReportViewerModal"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    CRViewer1 = new inv::report::ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CRViewer1);
    resize(1000, 700);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowState(Qt::WindowMaximized);
}

void frmReportViewerModal::Load() { loadReportViewer(CRViewer1, ShowGroupTree); }

// Every way of closing a dialog ends here (close button, Escape, code).
void frmReportViewerModal::done(int result)
{
    modInventory::ReleaseCurrentReport();
    QDialog::done(result);
}
