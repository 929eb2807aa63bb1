#pragma once
// The report viewer window, a child window of the main window. It shows the
// report that CurrentReport holds when it loads, opens in front of the other
// windows, closes by Escape or Ctrl+F4, and empties CurrentReport when it
// closes.

#include "platform/report/reportviewer.h"

#include <QWidget>

class frmReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget *parent = nullptr);

    // Whether the group tree is shown and can be used; set before Load.
    bool ShowGroupTree = false;
    inv::report::ReportViewer *CRViewer1;

    // Takes CurrentReport. Throws AppError.
    void Load();
    // Shows the window maximised in the main window's work area, or as a
    // window of its own when there is no main window, and fills the report,
    // its first page shown as soon as it is laid out. Returns once the fill
    // is done or the user stopped it. A fill that fails takes the window
    // away and throws its AppError.
    void showInMainWindow();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

// The Load shared by both viewer windows.
// The viewer control filling `host`, as both viewer windows hold it.
inv::report::ReportViewer *createReportViewer(QWidget *host);
// Gives the viewer CurrentReport, filled at once with `fillNow` (a window
// that shows only once filled), else by ReportViewer::fill once its window
// shows; a window without a caption gets the report's caption.
void loadReportViewer(inv::report::ReportViewer *viewer, bool showGroupTree, bool fillNow);
// The report's title, or its template's name when it has none.
QString reportCaption(const inv::report::Report &report);
