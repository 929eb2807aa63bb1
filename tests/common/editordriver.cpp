/*
 * Clicks an editor's Print button and gathers what came of it from the viewer window and the
 * current report.
 */
#include "editordriver.h"

#include "app/frmReportViewer.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "reporttexts.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

EditorDriver::Printout EditorDriver::print(QMdiArea *area) const
{
    button(QStringLiteral("cmdOptions_3"))->click();
    Printout out;
    for (QMdiSubWindow *sub : area->subWindowList())
        if (auto *viewer = qobject_cast<frmReportViewer *>(sub->widget()))
            out.caption = viewer->windowTitle();
    // The texts come from a fill made here on the program's own connection, not from the viewer's
    // pages.
    if (modInventory::CurrentReport) {
        out.file = QFileInfo(modInventory::CurrentReport->name()).fileName();
        out.texts = testreport::documentTexts(*modInventory::CurrentReport->fill(modInventory::Conn()));
    }
    return out;
}
