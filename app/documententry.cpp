/*
 * Runs a modal dialog that enters one document, from its opening to its committed save. The
 * constructor lays out header, lines and foot, letting the descriptor's build add its widgets in
 * between. Load() puts the screen back as built and then calls the hooks that fill it; Save()
 * settles the edits, collects, checks and stores in one transaction. The default hooks forward to
 * the descriptor, so a derived class overrides only the ones it needs.
 */
#include "app/documententry.h"

#include "app/modInventory.h"
#include "platform/apperror.h"
#include "platform/db/transaction.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The load, check, save and log functions stay empty because the entry using this overrides the
// hooks; left alone, the defaults load and store nothing and let the check pass.
DocumentEntrySpec ownLinesEntrySpec(const QString &caption, QSize size)
{
    return DocumentEntrySpec{
        .caption = caption,
        .size = size,
        .rulesOnButtons = false,
        .build = [](DocumentEntry &e) {
            // CustomizeWindowHint drops the default title bar hints, so title, system menu and
            // close button are each asked for again.
            e.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            e.setFont(QFont(QStringLiteral("Arial"), 9));
            auto *lines = new QWidget;
            lines->setObjectName(QStringLiteral("fraLines"));
            e.useLines(lines);
        },
        .load = {},
        .check = {},
        .save = {},
        .saveLog = {},
    };
}

// The order matters: build runs while the foot is still null, so its lines are simply appended,
// and the key rules are made last, so keyRules() gives null inside build.
DocumentEntry::DocumentEntry(const DocumentEntrySpec &spec, QWidget *parent)
    : inv::Form(parent), spec_(spec), header(new QFormLayout), body(new QVBoxLayout(this)),
      rules(nullptr), checks(new inv::FieldChecks(this)), cmdSave(new QPushButton(QStringLiteral("&Save"))),
      cmdClose(new QPushButton(QStringLiteral("&Close")))
{
    setWindowTitle(spec.caption);
    resize(inv::twips(spec.size.width()), inv::twips(spec.size.height()));
    body->addLayout(header);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // In a dialog a push button is auto-default, and Enter in a field could press it; here Enter
    // belongs to the key rules.
    for (QPushButton *b : {cmdSave, cmdClose})
        b->setAutoDefault(false);
    connect(cmdSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        if (mayClose())
            reject();
    });
    checks->exempt(cmdClose);
    if (spec.build)
        spec.build(*this);
    foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(cmdSave);
    foot->addWidget(cmdClose);
    body->addLayout(foot);
    rules = new inv::KeyRules(this);
    rules->setOnButtons(spec.rulesOnButtons);
}

// The foot's buttons are made before the screen's fields, so they lead the
// Tab order's chain; the keys start in the first field that takes typing.
QWidget *DocumentEntry::firstFocus()
{
    // The focus chain is a ring, so the walk ends when it comes back to the dialog. isVisibleTo()
    // is used because isVisible() is false for every child until the dialog itself is shown.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        const auto *box = qobject_cast<QLineEdit *>(w);
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && !qobject_cast<QPushButton *>(w) && !(box && box->isReadOnly()))
            return w;
    }
    return inv::Form::firstFocus();
}

void DocumentEntry::addField(const QString &label, QWidget *field, const QString &name)
{
    field->setObjectName(name);
    header->addRow(label, field);
    fields.insert(name, field);
}

// Gives an empty string for an unknown name and for a field that is neither a line edit nor a
// combo box.
QString DocumentEntry::fieldText(const QString &name) const
{
    QWidget *w = fields.value(name);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    return {};
}

inv::GridEntry *DocumentEntry::useGrid(const QString &formatString)
{
    grid_ = new inv::GridEntry;
    grid_->setObjectName(QStringLiteral("geList"));
    grid_->setFormatString(formatString);
    useLines(grid_);
    return grid_;
}

// Above the foot, also when an entry builds its screen in its own constructor.
void DocumentEntry::useLines(QWidget *lines)
{
    lines_ = lines;
    // With the header at 0 and the foot at 1, the lines go in at 1 and the foot moves to 2.
    body->insertWidget(foot ? body->indexOf(foot) : body->count(), lines, 1);
}

void DocumentEntry::Load()
{
    // The state is taken here and not in the constructor, because a derived class adds its widgets
    // after the base constructor has finished.
    if (!builtTaken) {
        built.take(this);
        builtTaken = true;
    }
    // The guard lasts to the end of Load(), so it also covers the values loadDocument() puts in.
    const inv::FieldChecks::Suspend filling(*checks);
    built.restore();
    for (inv::ListGrid *lines : findChildren<inv::ListGrid *>())
        lines->clear();
    // The reset comes before the load; the other way round it would wipe the record just read.
    startClean();
    loadDocument(modInventory::Conn());
}

void DocumentEntry::loadDocument(inv::Db &db)
{
    if (spec_.load)
        spec_.load(db, *this);
}

bool DocumentEntry::check() { return !spec_.check || spec_.check(*this); }

void DocumentEntry::save(inv::Db &db)
{
    if (spec_.save)
        spec_.save(db, *this);
}

QString DocumentEntry::saveLog() const { return spec_.saveLog ? spec_.saveLog(*this) : QString(); }

bool DocumentEntry::Save()
{
    if (!inv::FieldChecks::settleFocusedField())
        return false;
    // A field's check may refuse by disabling Save and still let the focus
    // go (a pending document number): the road stops however it started.
    if (!cmdSave->isEnabled())
        return false;
    if (grid_ && !grid_->commitEdit())
        return false;
    // Collecting waits until the field and the grid cell are settled, so the last thing typed is
    // in the record that check() and save() use.
    collect();
    if (!check())
        return false;
    inv::Db &db = modInventory::Conn();
    try {
        inv::runInTransaction(db, [&] { save(db); });
    } catch (const inv::AppError &e) {
        // Nothing was kept; every field and line stays as typed for another try.
        inv::MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Information, QStringLiteral("Message"));
        saveFailed();
        return false;
    }
    // DocumentList clears this flag before it runs an action and reads it afterwards, which is how
    // a save here makes the list behind it reload.
    modInventory::ReloadHeaderList = true;
    // An empty log line writes none.
    if (const QString line = saveLog(); !line.isEmpty())
        modInventory::SaveUserLog(line);
    // True means the document was stored, not that the dialog closed: saved() may keep it open.
    if (saved())
        accept();
    return true;
}
