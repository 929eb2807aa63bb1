#pragma once
// The report viewer as a modal window of its own; otherwise the same as
// frmReportViewer.

#include "platform/report/reportviewer.h"

#include <QDialog>

class frmReportViewerModal : public QDialog {
    Q_OBJECT
public:
    explicit frmReportViewerModal(QWidget *parent = nullptr);

    bool ShowGroupTree = false;
    inv::report::ReportViewer *CRViewer1;

    // Takes CurrentReport, fills it and displays it. Throws AppError.
    void Load();

    void done(int result) override;
};
