/*
 * Builds and fills the window that lies behind the other screens. The constructor creates the
 * controls at fixed positions and starts the timer; Load then calls Arrange to fit them to the
 * real screen, reads the sayings in one procedure call and opens the two animations. The first
 * saying and the verse go straight to their labels, while the second waits in secondSaying until
 * Timer1 ticks.
 */
#include "app/frmTemp.h"

#include "app/modInventory.h"
#include "platform/procedures/procedures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMovie>
#include <QPainter>
#include <QScreen>
#include <QTimer>

INV_REGISTER_FORM(frmTemp);

using inv::twips;

namespace {
const QString DesignQuotation = QStringLiteral(
    "\"Whatever you do, work at it with all your heart.\"");

QString withoutDroppedCharacter(QString text)
{
    // This overload removes each occurrence of the character, not just the first.
    text.remove(QChar(frmTemp::DroppedCharacter));
    return text;
}

QLabel *textLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(DesignQuotation, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet(QStringLiteral("color: #008000; background: transparent;"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(9);
    font.setBold(true);
    label->setFont(font);
    label->resize(twips(3015), twips(3105));
    return label;
}

}  // namespace

// A stretched picture or animation, drawn in full colour although the window
// is disabled.
class PictureBox : public QWidget {
public:
    PictureBox(QWidget *parent, const char *name, int widthTwips, int heightTwips) : QWidget(parent)
    {
        setObjectName(QString::fromLatin1(name));
        resize(twips(widthTwips), twips(heightTwips));
    }
    void setPixmap(const QPixmap &pm)
    {
        picture = pm;
        update();
    }
    // The box does not take ownership here; openAnimation makes the movie a child of the box, so
    // both go together.
    void setMovie(QMovie *m)
    {
        movie = m;
        // Each new frame only asks for a repaint; paintEvent then fetches the current frame
        // itself.
        connect(m, &QMovie::frameChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A movie takes precedence over a still picture once one is set.
        const QPixmap pm = movie ? movie->currentPixmap() : picture;
        // Nothing is drawn before a picture is set or when an image failed to load, so the
        // background shows through.
        if (pm.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), pm);
    }

private:
    QPixmap picture;
    QMovie *movie = nullptr;
};

frmTemp::frmTemp(QWidget *parent) : inv::Form(parent)
{
    setWindowTitle(QStringLiteral("Window"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("frmTemp { background: white; }"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // The controls created below inherit the disabled state, so none of them takes keys or clicks.
    setEnabled(false);
    resize(twips(14445), twips(8205));
    ProgramFolder = QCoreApplication::applicationDirPath();

    lblVerse = textLabel(this, "lblVerse");
    lblVerse->move(twips(270), twips(210));
    lblSaying = textLabel(this, "lblSaying");
    lblSaying->move(twips(11040), twips(180));

    Image1 = new PictureBox(this, "Image1", 14415, 2460);
    Image1->move(twips(-660), twips(6330));
    Image1->hide();
    Image3 = new PictureBox(this, "Image3", 9195, 1545);
    Image3->move(twips(2610), twips(4020));
    Image3->setPixmap(QPixmap(QStringLiteral(":/app/images/banner.png")));

    Label1 = new QLabel(QStringLiteral("Hospital Materials Management System"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPointSizeF(8.25);
    captionFont.setBold(true);
    Label1->setFont(captionFont);
    Label1->setStyleSheet(QStringLiteral("color: black; background: white;"));
    Label1->resize(twips(3915), twips(255));

    Animation2 = new PictureBox(this, "Animation2", 495, 375);
    Animation3 = new PictureBox(this, "Animation3", 585, 375);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(SayingInterval);
    connect(Timer1, &QTimer::timeout, this, &frmTemp::Timer1_Timer);
    // The ten seconds count from construction, not from Load.
    Timer1->start();
}

bool frmTemp::FileExists(const QString &path) { return QFileInfo(path).isFile(); }

void frmTemp::Arrange()
{
    // As wide as the screen less a little, taller than the main window, so
    // that no edge of it shows inside the child-window area.
    const QWidget *host = inv::childWindowHost() ? inv::childWindowHost()->window() : nullptr;
    // Without a main window the primary screen is used, and without a screen the width falls back
    // to 1024.
    const QScreen *screen = host && host->screen() ? host->screen() : QGuiApplication::primaryScreen();
    const int width = (screen ? screen->size().width() : 1024) - twips(100);
    const int height = (host ? host->height() : 768) + twips(1000);
    if (QMdiSubWindow *sub = subWindow())
        sub->setGeometry(0, 0, width, height);
    else
        setGeometry(0, 0, width, height);
    // The placements below use the local width and height, so they do not depend on when the
    // sub-window passes its size on.
    resize(width, height);

    Image1->setGeometry(0, twips(100), width, Image1->height());
    lblSaying->move(width - lblSaying->width() - twips(300), lblSaying->y());
    // Image1 is hidden, yet its height still sets the layout. With a height of 900 and an Image1
    // 164 high, 736 / 2.3 gives 320, and adding 164 puts Image3 at 484.
    const int lowerTop = int((height - Image1->height()) / 2.3) + Image1->height();
    Image3->move((width - Image3->width()) / 2, lowerTop);
    const int captionTop = lowerTop + Image3->height();
    // The caption ends flush with the right edge of Image3, and the two animations line up to its
    // left, Animation2 outermost.
    Label1->move(Image3->x() + Image3->width() - Label1->width(), captionTop);
    Animation3->move(Label1->x() - Animation3->width(), captionTop);
    Animation2->move(Label1->x() - Animation3->width() - Animation2->width(), captionTop);
}

void frmTemp::Load()
{
    Arrange();
    // A failing read, a Null text included, ends the load here: the
    // design-time quotation stays, the animations stay closed, and nothing is
    // reported.
    try {
        const inv::Rows rows = inv::callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_GetSayingOfTheDay"));
        // Without a row the quotation stays as well, but the animations below still open.
        if (!rows.isEmpty()) {
            const inv::Row &r = rows.first();
            // All three columns are checked before a label changes, so a Null in the last one
            // cannot leave the texts half replaced.
            for (const char *column : {"Saying", "Saying2", "verse"})
                if (r.isNull(QLatin1String(column)))
                    return;
            lblSaying->setText(withoutDroppedCharacter(r.text(QStringLiteral("Saying"))));
            lblVerse->setText(withoutDroppedCharacter(r.text(QStringLiteral("verse"))));
            secondSaying = withoutDroppedCharacter(r.text(QStringLiteral("Saying2")));
        }
    } catch (const inv::AppError &) {
        return;
    }
    openAnimation(Animation2, QStringLiteral("QUO.gif"));
    openAnimation(Animation3, QStringLiteral("RIM.gif"));
}

void frmTemp::openAnimation(PictureBox *area, const QString &file)
{
    const QString path = QDir(ProgramFolder).filePath(file);
    // A missing file hides only its own box; the other animation is opened independently.
    if (!FileExists(path)) {
        area->hide();
        return;
    }
    // The box is connected before the movie starts, so the first frame already triggers a repaint.
    auto *movie = new QMovie(path, QByteArray(), area);
    area->setMovie(movie);
    area->show();
    movie->start();
}

void frmTemp::Timer1_Timer() { lblSaying->setText(secondSaying); }
