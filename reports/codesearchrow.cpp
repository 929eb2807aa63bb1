/*
 * Lays out a code box, its search button and a read-only name in one grid row, and ties the ways
 * of asking for a lookup to a single wrapper. The wrapper remembers the text last accepted, so the
 * check made on leaving the box can skip a lookup already done. searchCode can serve as the body
 * of the caller's lookup: it turns an optional result into box contents and a verdict, and that
 * verdict decides whether the focus may move on.
 */
#include "reports/codesearchrow.h"

#include "platform/forms/form.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/keyrules.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace reports {

CodeSearchRow addCodeSearchRow(QWidget *dialog, QGridLayout *grid, int row, const CodeSearchNames &names,
                               QWidget *cancel, std::function<bool()> search)
{
    auto *label = new QLabel(names.label, dialog);
    CodeSearchRow r{new QLineEdit(dialog), new QPushButton(QStringLiteral("..."), dialog), new QLineEdit(dialog)};
    r.code->setMaximumWidth(inv::twips(1200));
    r.search->setMaximumWidth(inv::twips(450));
    r.name->setReadOnly(true);
    r.name->setFocusPolicy(Qt::NoFocus);
    label->setObjectName(names.labelName);
    r.code->setObjectName(names.codeName);
    r.search->setObjectName(QStringLiteral("cmdSearch"));
    r.name->setObjectName(names.nameName);

    auto *line = new QHBoxLayout;
    line->addWidget(r.code);
    line->addWidget(r.search);
    line->addWidget(r.name, 1);
    grid->addWidget(label, row, 0);
    grid->addLayout(line, row, 1, 1, 2);

    // The text the last search settled; leaving the box with it searches no
    // more (Enter searches, then moves on). Typing forgets it.
    auto settled = std::make_shared<QString>();
    // The lambdas below outlive this call, so they capture the widget pointer and never the local
    // row struct.
    QLineEdit *code = r.code;
    const auto run = [search, settled, code] {
        const bool accepted = search();
        // The text is read after the search because the search may rewrite it: "a1" typed and "A1"
        // found settles "A1".
        if (accepted)
            *settled = code->text();
        return accepted;
    };
    QObject::connect(code, &QLineEdit::textEdited, dialog, [settled] { settled->clear(); });
    QObject::connect(r.search, &QPushButton::clicked, dialog, run);
    inv::onEnter(code, run);
    auto *leaving = new inv::FieldChecks(dialog);
    leaving->add(code, [run, settled, code] {
        // An empty box goes through run() even though a fresh settled text is empty too, since the
        // name beside it must still be cleared.
        if ((!code->text().isEmpty() && code->text() == *settled) || run())
            return true;
        // A pick list that was shown and cancelled gives the window back
        // after the check: the box takes the focus again then.
        QTimer::singleShot(0, code, [code] {
            code->activateWindow();
            code->setFocus(Qt::OtherFocusReason);
        });
        return false;
    });
    leaving->exempt(cancel);
    return r;
}

bool searchCode(QLineEdit *code, QLineEdit *name, const std::function<std::optional<Found>()> &find)
{
    if (code->text().trimmed().isEmpty()) {
        name->clear();
        return true;
    }
    try {
        const std::optional<Found> found = find();
        if (!found)
            return false;
        code->setText(found->code);
        name->setText(found->name);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
    // An error that was shown also ends here as accepted, so the wrapper settles the text as it
    // stands and the focus can leave.
    return true;
}

}  // namespace reports
