#pragma once
// The busy window "Generating report..." shown while the server works: an
// indeterminate progress bar in a fixed window without a control box,
// centred on the screen. BusyWindow shows it for the life of a scope, with
// the hourglass pointer, and closes it on every way out, failures included.
//
//   { BusyWindow busy; inv::callProcedure(db, "sp_Inv_ComputeSellingPrice", {loc}); }

#include <QDialog>
#include <QPointer>

#include "platform/waitcursor.h"

class QProgressBar;

class frmAnimate : public QDialog {
    Q_OBJECT
public:
    explicit frmAnimate(QWidget *parent = nullptr);
    QProgressBar *Animation1;
};

class BusyWindow {
public:
    BusyWindow();
    ~BusyWindow();
    BusyWindow(const BusyWindow &) = delete;
    BusyWindow &operator=(const BusyWindow &) = delete;
    // The window while it is shown (tests look at it).
    static frmAnimate *shown();

private:
    inv::WaitCursor wait;
    QPointer<frmAnimate> window;
};
