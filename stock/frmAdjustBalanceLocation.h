#pragma once
// The stock-card balance update of one location: rewrites the line
// balances of every item kept there, one item after the other, showing the
// item, the share done and the time taken. StartTime and EndTime stay with
// the window between openings, for the main window to report.

#include "platform/forms/form.h"

#include <QDateTime>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class frmAdjustBalanceLocation : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QDateTime StartTime MEMBER StartTime)
    Q_PROPERTY(QDateTime EndTime MEMBER EndTime)
public:
    frmAdjustBalanceLocation();

    QDateTime StartTime, EndTime;  // of the last run; EndTime only when it reached its last item

    // The refresh of the elapsed time while a run lasts.
    static constexpr int TimerIntervalMs = 1000;
    static constexpr int RunTimeoutSeconds = 600;
    static constexpr int UsualTimeoutSeconds = 120;

    QLabel *Label1, *lblLocation, *lblItem, *lblPercent, *lblTime;
    QProgressBar *pb;
    QComboBox *cboLocation;
    QPushButton *cmdProceed, *cmdCancel;
    QTimer *Timer1;

    void Timer1_Timer();

protected:
    void Load() override;

private:
    void chooseLocation(const QString &text);
    void proceed();
    void showElapsed();
};
