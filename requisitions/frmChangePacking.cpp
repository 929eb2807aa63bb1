/*
 * Converts a grid line from one packing to another in a small frameless dialog. Showing it copies
 * the caller's texts into both the old and the new boxes; typing a packing marks the form edited,
 * and the field check runs Convert, which works out the new quantity and cost from the old boxes.
 * Apply settles that check first and then copies the new boxes into the public members, while
 * Cancel leaves those texts alone and sets isCanceled.
 */
#include "requisitions/frmChangePacking.h"

#include "platform/kit/fieldchecks.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

INV_REGISTER_FORM(frmChangePacking);

namespace {

QLineEdit *valueBox(QWidget *parent, const char *name, bool readOnly)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(inv::twips(1500));
    // Read-only boxes also refuse the focus, which leaves the packing box as the one place to
    // type.
    if (readOnly) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 192, 192); }"));
    }
    return box;
}

QFrame *line(QWidget *parent)
{
    auto *l = new QFrame(parent);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

}  // namespace

frmChangePacking::frmChangePacking(QWidget *parent) : inv::Form(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool);
    setFixedSize(inv::twips(5040), inv::twips(2820));
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(back);

    auto *title = new QLabel(QStringLiteral(" Change Packing"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont modern(QStringLiteral("Modern"));
    modern.setStyleHint(QFont::Decorative);
    modern.setPointSizeF(14.25);
    title->setFont(modern);
    title->setAutoFillBackground(true);
    QPalette strip = title->palette();
    strip.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    strip.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(strip);

    txtOldPacking = valueBox(this, "txtOldPacking", true);
    txtOldQuantity = valueBox(this, "txtOldQuantity", true);
    txtOldUnitCost = valueBox(this, "txtOldUnitCost", true);
    txtPacking = valueBox(this, "txtPacking", false);
    txtQuantity = valueBox(this, "txtQuantity", true);
    txtUnitCost = valueBox(this, "txtUnitCost", true);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Old"), this), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("New"), this), 0, 2, Qt::AlignHCenter);
    const QStringList captions = {QStringLiteral("Packing"), QStringLiteral("Quantity"), QStringLiteral("Unit Cost")};
    const QList<QLineEdit *> olds = {txtOldPacking, txtOldQuantity, txtOldUnitCost};
    const QList<QLineEdit *> news = {txtPacking, txtQuantity, txtUnitCost};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(captions[i], this), i + 1, 0);
        grid->addWidget(olds[i], i + 1, 1);
        grid->addWidget(news[i], i + 1, 2);
    }

    cmdApply = new QPushButton(QStringLiteral("&Apply"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {cmdApply, cmdCancel}) {
        // Otherwise Enter could press a button by itself, besides the step to Apply set up below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(title);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 2, 10, 0);
    body->addLayout(grid);
    body->addWidget(line(this));
    body->addLayout(buttons);
    layout->addLayout(body);
    layout->addStretch(1);

    checks = new inv::FieldChecks(this);
    checks->add(txtPacking, [this] { return Convert(); });
    // Cancel stays reachable while the packing is empty or wrong; the check would otherwise hold
    // the focus in the box.
    checks->exempt(cmdCancel);
    inv::onEnter(txtPacking, [this] { cmdApply->setFocus(); });

    // textEdited fires for typing but not for setText, so filling the boxes in showEvent does not
    // count as an edit.
    connect(txtPacking, &QLineEdit::textEdited, this, [this] { edited = true; });
    connect(cmdApply, &QPushButton::clicked, this, &frmChangePacking::apply);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // Cancel closes with accept() just as Apply does, so the dialog's result cannot tell the
        // two apart; this flag does.
        isCanceled = true;
        accept();
    });
}

void frmChangePacking::showEvent(QShowEvent *event)
{
    inv::Form::showEvent(event);
    {
        // The field checks rest until the end of this block.
        const inv::FieldChecks::Suspend filling(*checks);
        txtOldPacking->setText(Packing);
        txtPacking->setText(Packing);
        txtOldQuantity->setText(Quantity);
        txtQuantity->setText(Quantity);
        txtOldUnitCost->setText(UnitCost);
        txtUnitCost->setText(UnitCost);
    }
    edited = false;
    if (QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr)
        move(owner->geometry().center() - rect().center());
    txtPacking->selectAll();
    txtPacking->setFocus();
}

bool frmChangePacking::Convert()
{
    if (!edited)
        return true;  // the values as they were given
    const QString typed = txtPacking->text().trimmed();
    if (typed.isEmpty())
        return false;
    // Refusing 0 and below here also protects the division by the typed packing further down.
    if (!inv::IsNumeric(typed) || inv::Val(typed) <= 0) {
        inv::MsgBox(QStringLiteral("Please enter a packing above 0."), QMessageBox::Ok, QMessageBox::Information,
                    QStringLiteral("MESSAGE"));
        txtPacking->selectAll();
        return false;
    }
    // The figures start from the old boxes, not the new ones, so trying one packing after another
    // does not pile up rounding.
    const double oldPacking = inv::Val(txtOldPacking->text());
    if (oldPacking <= 0) {
        inv::MsgBox(QStringLiteral("The line has no packing, so its quantity cannot be converted."), QMessageBox::Ok,
                    QMessageBox::Information, QStringLiteral("MESSAGE"));
        return false;
    }
    // From packing 10 to 4 the ratio is 2.5: 3 packs become 7.5 and so 8, while 1 pack becomes 2.5
    // and so 2.
    const double ratio = oldPacking / inv::Val(typed);
    // Whole packs, a half to the even neighbour.
    txtQuantity->setText(inv::CStr(std::nearbyint(inv::Val(txtOldQuantity->text()) * ratio)));
    // The cost follows the exact ratio, not the rounded packs: 50 / 2.5 = 20.
    txtUnitCost->setText(inv::CStr(inv::Val(txtOldUnitCost->text()) / ratio));
    return true;
}

void frmChangePacking::apply()
{
    // Apply can be triggered while the packing box still has the focus; settling it first keeps
    // figures of an earlier packing from being copied.
    if (!inv::FieldChecks::settleFocusedField())
        return;
    // An earlier Cancel on this same form may have left it set.
    isCanceled = false;
    Packing = txtPacking->text();
    Quantity = txtQuantity->text();
    UnitCost = txtUnitCost->text();
    accept();
}
