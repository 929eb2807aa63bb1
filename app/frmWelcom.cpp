#include "app/frmWelcom.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

using inv::twips;

frmWelcom::frmWelcom(QWidget *parent) : inv::Form(parent)
{
    setObjectName(QStringLiteral("frmWelcom"));
    // No border, no task-bar entry.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(twips(6705), twips(3195));
    picture.load(QStringLiteral(":/app/images/splash.png"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(SplashInterval);
    connect(Timer1, &QTimer::timeout, this, &frmWelcom::Timer1_Timer);
}

void frmWelcom::Load()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    Timer1->start();
}

void frmWelcom::Timer1_Timer()
{
    // Closing deletes the splash with its children, and a message shown
    // meanwhile is one of them when the splash was the active window (a
    // message takes that as its parent): while a message is open the
    // splash only hides, and closes at a later tick.
    if (QApplication::activeModalWidget()) {
        hide();
        return;
    }
    Timer1->stop();
    close();
}

void frmWelcom::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    if (!picture.isNull())
        p.drawPixmap(rect(), picture);
}
