#pragma once
// The splash window: a borderless picture shown at start-up that closes
// itself shortly after.

#include "platform/forms/form.h"

class QTimer;

class frmWelcom : public inv::Form {
    Q_OBJECT
public:
    static constexpr int SplashInterval = 500;  // ms before it closes itself

    explicit frmWelcom(QWidget *parent = nullptr);
    // The tick of Timer1: stops the timer and closes the window (while a
    // message is open it only hides, and closes at a later tick).
    void Timer1_Timer();

protected:
    void Load() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *Timer1;
    QPixmap picture;
};
