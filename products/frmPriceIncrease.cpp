/*
 * Builds a fixed-size dialog that compares old and new figures in read-only boxes and records
 * which button was pressed. The caller loads the form, fills txtPrice and then shows it; each
 * button passes its number to answer, which stores it in OptionSave and closes the window. Load
 * puts OptionSave back to 3 beforehand, so a window closed without a button reads as a cancel.
 */
#include "products/frmPriceIncrease.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using inv::twips;

INV_REGISTER_FORM(frmPriceIncrease);

namespace {

// oldBox and newBox are indexes into the array of boxes passed to frame.
struct Pair {
    int oldBox, newBox;
    const char *oldCaption, *newCaption;
};

// Rows of one frame: the old value on the left, the new on the right.
QGroupBox *frame(QWidget *parent, QLineEdit **boxes, std::initializer_list<Pair> pairs)
{
    auto *f = new QGroupBox(parent);
    auto *grid = new QGridLayout(f);
    grid->setHorizontalSpacing(twips(150));
    grid->setVerticalSpacing(twips(60));
    int row = 0;
    for (const Pair &p : pairs) {
        grid->addWidget(new QLabel(QLatin1String(p.oldCaption), f), row, 0);
        // The box was created as a child of the dialog; adding it to this grid makes the group box
        // its parent.
        grid->addWidget(boxes[p.oldBox], row, 1);
        grid->addWidget(new QLabel(QLatin1String(p.newCaption), f), row, 2);
        grid->addWidget(boxes[p.newBox], row, 3);
        ++row;
    }
    return f;
}

}  // namespace

frmPriceIncrease::frmPriceIncrease()
{
    setWindowTitle(QStringLiteral("Price Increase Verification"));
    // With CustomizeWindowHint the title bar gets just the parts named here, so there are no
    // minimize or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto *label1 = new QLabel(QStringLiteral("Since you made changes in List Cost, I.P. Markup or O.P Markup, I need you "
                                             "to verify if prices of selected locations should also be updated.  Please "
                                             "check the items below."),
                              this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    for (int i = 0; i < 12; ++i) {
        txtPrice[i] = new QLineEdit(this);
        txtPrice[i]->setObjectName(QStringLiteral("txtPrice_%1").arg(i));
        txtPrice[i]->setReadOnly(true);
        // Display boxes take no focus, which leaves the keyboard to the buttons.
        txtPrice[i]->setFocusPolicy(Qt::NoFocus);
        txtPrice[i]->setAlignment(Qt::AlignRight);
        txtPrice[i]->setFixedWidth(twips(1500));
    }
    // The distance between an old box and its new one varies, so each pair is spelled out: {1, 4}
    // puts box 1 on the left and box 4 on the right, but packing uses neighbours 10 and 11.
    QGroupBox *upper = frame(this, txtPrice,
                             {{0, 3, "Old List Cost", "New List Cost"},
                              {1, 4, "Old I.P. Mark-up", "New I.P. Mark-up"},
                              {2, 5, "Old O.P. Mark-up", "New O.P. Mark-up"},
                              {10, 11, "Old Packing", "New Packing"}});
    QGroupBox *lower = frame(this, txtPrice,
                             {{6, 8, "Old I.P. Price", "New I.P. Price"}, {7, 9, "Old O.P. Price", "New O.P. Price"}});
    auto *label3 = new QLabel(QStringLiteral("What do you want to do?"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    cmdSaveWithUpdate = new QPushButton(QStringLiteral("Update Locations"), this);
    cmdSaveWithUpdate->setObjectName(QStringLiteral("cmdSaveWithUpdate"));
    cmdSave = new QPushButton(QStringLiteral("Don't Update Locations"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QHBoxLayout;
    int option = 1;
    // The order of this list sets the answers: 1, 2 and 3. Each lambda copies option before it is
    // raised; a reference would point to a local variable that is gone by the time of the click.
    for (QPushButton *b : {cmdSaveWithUpdate, cmdSave, cmdCancel}) {
        b->setAutoDefault(false);
        b->setMinimumSize(twips(2100), twips(450));
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, option] { answer(option); });
        ++option;
    }
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(twips(120));
    layout->addWidget(label1);
    layout->addWidget(upper);
    layout->addWidget(lower);
    layout->addWidget(label3);
    layout->addLayout(buttons);
    // A word-wrapped label needs a width to work out its height. It takes that of the upper frame,
    // which must already hold its rows for the hint to be right.
    label1->setFixedWidth(upper->sizeHint().width());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmPriceIncrease::showEvent(QShowEvent *event)
{
    // Centred at each showing, when the size is known. On a 1920 by 1040 area starting at 0,0, a
    // 400 by 300 dialog goes to 959 - 199 = 760 and 519 - 149 = 370.
    inv::Form::showEvent(event);
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmPriceIncrease::answer(int option)
{
    // Stored before closing, so the answer is in place when the caller's modal call returns.
    OptionSave = option;
    close();
}
