/*
 * A dialog that recalculates the stock card balances of the items at one location, showing the
 * item, the percentage and the time elapsed. Choosing a location stores its id as the combo box's
 * tag, and proceed works from that tag and not from the text. The run takes place on the interface
 * thread, so the window is redrawn by explicit repaints and by processing events between items. An
 * error ends the run, is shown once the time-out and cursor are restored, and the dialog then
 * closes.
 */
#include "stock/frmAdjustBalanceLocation.h"

#include "app/combos.h"
#include "app/maincommands.h"
#include "app/modInventory.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "stock/stockcard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace inv;

namespace {

// The usual statement time-out again when the run ends, however it ends.
class RunTimeout {
public:
    // Raises or changes the limit on the shared connection, so every way out of the run has to
    // reach the destructor; an early return or an exception does so too.
    explicit RunTimeout(Db &db) : db(db) { db.setCommandTimeout(frmAdjustBalanceLocation::RunTimeoutSeconds); }
    ~RunTimeout() { db.setCommandTimeout(frmAdjustBalanceLocation::UsualTimeoutSeconds); }

private:
    Db &db;
};

QLabel *balanceUpdateBox(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setFont(QFont(QStringLiteral("Courier New"), 9, QFont::Bold));
    return label;
}

}  // namespace

frmAdjustBalanceLocation::frmAdjustBalanceLocation()
{
    setObjectName(QStringLiteral("frmAdjustBalanceLocation"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setEscapeCloses(false);
    setAutoFillBackground(true);
    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto *main = new QVBoxLayout(frame);

    Label1 = new QLabel(QStringLiteral("Update Stock Card Transaction Balances"), frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(QFont(QStringLiteral("Courier New"), 14, QFont::Bold));
    Label1->setStyleSheet(QStringLiteral("color: palette(highlight);"));
    main->addWidget(Label1);

    auto *boxes = new QGridLayout;
    lblLocation = balanceUpdateBox("lblLocation", frame);
    lblItem = balanceUpdateBox("lblItem", frame);
    auto *label2 = new QLabel(QStringLiteral("Location:"), frame);
    auto *label3 = new QLabel(QStringLiteral("Item    :"), frame);
    for (QLabel *l : {label2, label3})
        l->setFont(QFont(QStringLiteral("Courier New"), 9, QFont::Bold));
    boxes->addWidget(label2, 0, 0);
    boxes->addWidget(lblLocation, 0, 1);
    boxes->addWidget(label3, 1, 0);
    boxes->addWidget(lblItem, 1, 1);
    boxes->setColumnStretch(1, 1);
    main->addLayout(boxes);

    pb = new QProgressBar(frame);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setTextVisible(false);
    main->addWidget(pb);
    auto *progress = new QHBoxLayout;
    lblPercent = new QLabel(frame);
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    lblTime = new QLabel(frame);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *l : {lblPercent, lblTime})
        l->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    progress->addWidget(lblPercent);
    progress->addWidget(lblTime, 1);
    main->addLayout(progress);

    auto *bottom = new QHBoxLayout;
    auto *label4 = new QLabel(QStringLiteral("Location"), frame);
    QFont italic = label4->font();
    italic.setItalic(true);
    label4->setFont(italic);
    cboLocation = new QComboBox(frame);
    // The object names match the member names, so a widget can be looked up by name.
    cboLocation->setObjectName(QStringLiteral("cboLocation"));
    cboLocation->setEditable(true);
    // Text typed into the box is only checked as a location and does not become an entry of the
    // list.
    cboLocation->setInsertPolicy(QComboBox::NoInsert);
    cmdProceed = new QPushButton(QStringLiteral("&Proceed"), frame);
    cmdProceed->setObjectName(QStringLiteral("cmdProceed"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), frame);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    bottom->addWidget(label4);
    bottom->addWidget(cboLocation, 1);
    bottom->addWidget(cmdProceed);
    bottom->addWidget(cmdCancel);
    // In a dialog, push buttons are auto-default, and Enter in the location box would press one of
    // them; this keeps Enter from starting the run.
    for (QPushButton *b : {cmdProceed, cmdCancel})
        b->setAutoDefault(false);
    main->addLayout(bottom);
    setFixedSize(twips(6735), twips(3120));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(TimerIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &frmAdjustBalanceLocation::Timer1_Timer);
    // currentTextChanged fires for typing as well as for picking, so the stored id follows every
    // edit.
    connect(cboLocation, &QComboBox::currentTextChanged, this, &frmAdjustBalanceLocation::chooseLocation);
    connect(cmdProceed, &QPushButton::clicked, this, &frmAdjustBalanceLocation::proceed);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmAdjustBalanceLocation::Load()
{
    {
        // Filling the list changes the current text, and without the blocker chooseLocation would
        // run during loading. The block ends with the inner braces, before the user can choose.
        const QSignalBlocker quiet(cboLocation);
        modInventory::LoadLocation(cboLocation, false, true, false, false, true);
    }
    Timer1->stop();
    pb->setMinimum(0);
    pb->setMaximum(100);
    pb->setValue(0);
    lblLocation->clear();
    lblItem->clear();
    lblPercent->clear();
    lblTime->clear();
    // Stays hidden until the first item of a run is reached.
    lblTime->hide();
}

void frmAdjustBalanceLocation::chooseLocation(const QString &text)
{
    QString id;
    bool stock = false;
    // A text that is not accepted clears the id, so the id of an earlier choice cannot stay behind
    // a changed text.
    setTag(cboLocation, modInventory::ValidateLocation(text, id, stock, true) ? id : QString());
}

void frmAdjustBalanceLocation::showElapsed()
{
    lblTime->setText(QStringLiteral("Time: ") + maincommands::elapsedText(StartTime, QDateTime::currentDateTime()));
}

void frmAdjustBalanceLocation::Timer1_Timer()
{
    // The timer fires only while events are processed, which during a run happens between items;
    // one slow item holds the clock still until it is done.
    showElapsed();
    repaint();
}

void frmAdjustBalanceLocation::proceed()
{
    Timer1->start();
    // The id stored by chooseLocation, not the visible text, decides which location is updated.
    const QString locationId = tag(cboLocation);
    // A refused location leaves no id: nothing to update.
    if (cboLocation->currentText().trimmed().isEmpty() || locationId.isEmpty()) {
        // The timer was started before this check, so this early way out has to stop it.
        Timer1->stop();
        MsgBox(QStringLiteral("Please select location to update."), QMessageBox::Ok, QMessageBox::Information,
               QStringLiteral("Message"));
        return;
    }
    Db &db = modInventory::Conn();
    QString failure;
    {
        // The time-out and the wait cursor live only in this block. Both are undone before the
        // failure message appears, so the user does not read it under a busy cursor.
        RunTimeout timeout(db);
        WaitCursor wait;
        lblPercent->setText(QStringLiteral("Initializing..."));
        repaint();
        // Lets the window draw "Initializing..." before the query blocks the thread. User input is
        // left out, so a second click on Proceed cannot start a run inside this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QVector<stock::ItemAtLocation> items;
        // Counts finished items only, so it is raised after updateBalance returns and the display
        // uses done + 1.
        int done = 0;
        try {
            items = stock::itemsAtLocation(db, locationId);
            const int count = int(items.size());
            // With no items the maximum stays at 100; a bar from 0 to 0 would show as busy without
            // end. The loop is skipped as well, so the percentage below does not divide by 0.
            if (count > 0) {
                pb->setMaximum(count);
                StartTime = QDateTime::currentDateTime();
            }
            for (const stock::ItemAtLocation &item : items) {
                pb->setValue(done + 1);
                lblLocation->setText(QLatin1Char(' ') + item.location);
                lblItem->setText(QLatin1Char(' ') + item.description);
                // The first of 8 items shows 12.50 %, and the last shows 100.00 %, before its
                // update has run.
                lblPercent->setText(QStringLiteral("Updating balances ") + Format(double(done + 1) / count * 100, QStringLiteral("##0.00"))
                                    + QStringLiteral(" %"));
                lblTime->show();
                showElapsed();
                lblPercent->repaint();
                lblTime->repaint();
                // The clock and the labels move; input waits for the run's end.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                // Caught for each item so that the message can name it: if the fourth of 10 fails,
                // it reports 3 of 10 items updated. The loop stops there, and nothing here takes
                // back the items already done.
                try {
                    stock::updateBalance(db, item.code, item.locationId);
                } catch (const AppError &e) {
                    failure = QStringLiteral("Stock card balance update stopped at item ") + item.code + QStringLiteral(": ")
                              + e.description() + QStringLiteral(" (%1 of %2 items updated).").arg(done).arg(count);
                    break;
                }
                ++done;
            }
            // The end time is set only for a run that went through every item.
            if (failure.isEmpty() && count > 0)
                EndTime = QDateTime::currentDateTime();
        } catch (const AppError &e) {
            // Reached when reading the list of items fails, before there is an item to name.
            failure = e.description();
        }
        // Both catches end up here, so the timer stops after a failure as after a full run.
        Timer1->stop();
    }
    if (!failure.isEmpty())
        MsgBox(failure, QMessageBox::Ok, QMessageBox::Critical);
    // The dialog closes after success, after a failure once its message is answered, and after a
    // location without items.
    close();
}

INV_REGISTER_FORM(frmAdjustBalanceLocation);
