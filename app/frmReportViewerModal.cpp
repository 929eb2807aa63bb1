/*
 * Hosts the shared viewer in a dialog: Load fills the current report at once rather than after the
 * window shows, and done lets go of it at the end.
 */
#include "app/frmReportViewerModal.h"

#include "app/frmReportViewer.h"
#include "app/reportopener.h"

#include <QGuiApplication>
#include <QScreen>

frmReportViewerModal::frmReportViewerModal(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReportViewerModal"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    CRViewer1 = createReportViewer(this);
    // Centring needs the size of 1000 by 700 that createReportViewer has just set.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowState(Qt::WindowMaximized);
}

void frmReportViewerModal::Load() { loadReportViewer(CRViewer1, ShowGroupTree, true); }

// Every way of closing a dialog ends here (close button, Escape, code).
void frmReportViewerModal::done(int result)
{
    modInventory::ReleaseCurrentReport();
    QDialog::done(result);
}
