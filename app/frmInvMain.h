#pragma once
// The main window of the program.

#include <QMainWindow>

class frmInvMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmInvMain(QWidget *parent = nullptr);
    // The work done when the window loads: the log-in line and the user's name.
    void Load();

protected:
    void closeEvent(QCloseEvent *event) override;
};
