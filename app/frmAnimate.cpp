/*
 * Shows an endless progress bar in a small fixed window for as long as a BusyWindow object lives:
 * its constructor creates and paints the window, its destructor closes it, and a file-wide pointer
 * lets shown() reach it without the object.
 */
#include "app/frmAnimate.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QPointer<frmAnimate> current;
}

frmAnimate::frmAnimate(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAnimate"));
    setWindowTitle(QStringLiteral("Generating report..."));
    auto *layout = new QVBoxLayout(this);
    Animation1 = new QProgressBar(this);
    Animation1->setObjectName(QStringLiteral("Animation1"));
    Animation1->setRange(0, 0);  // no end: the bar moves while the work runs
    Animation1->setTextVisible(false);
    layout->addWidget(Animation1);
    setFixedSize(360, 70);
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

BusyWindow::BusyWindow() : window(new frmAnimate)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    current = window;
    // Painted once before the thread waits for the server.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyWindow::~BusyWindow()
{
    // Closing also deletes the window, so nothing deletes it here; had it been closed and deleted
    // earlier, the QPointer would already be null.
    if (window)
        window->close();
    current = nullptr;
}

frmAnimate *BusyWindow::shown() { return current; }
