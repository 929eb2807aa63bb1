#pragma once
// The typing rules of entry screens, switched on per screen or per tab page:
// Enter moves to the next field (inside a multi-line box it stays a line
// break, and Tab leaves the box rather than being typed), the apostrophe
// cannot be typed, letters are forced to upper case, and keys pass
// unchanged while a command button has the focus (unless the screen asks
// for the rules on its buttons too), except Enter, which presses it. Enter's
// move passes over the "..." buttons of pick lists (Tab stops on them) and
// leaves a date box at once, whichever of its sections has the cursor. Pasted
// and dropped text obeys the same rules (also through the context menu and
// the middle button). The rules change only what the user puts in: the text a
// box held (set by the screen, loaded from the database) keeps its apostrophes
// and lower case when the user types, pastes or drops into it.
//
//   // in the screen's constructor, after its controls exist:
//   new inv::KeyRules(this);                  // the whole screen
//   new inv::KeyRules(tabMain->widget(1));    // only the edit tab (a search tab elsewhere keeps lower case)
//   rules->exempt(grdList);                   // the list takes its own keys
//   rules->pressOnEnter(grdList, cmdOK);      // Enter in the list chooses its row
//   new inv::KeyRules(txtSearch, inv::KeyRules::UpperCase);   // a search box: upper case only
//   inv::onEnter(txtCode, [this] { lookUp(); });   // Enter looks the code up, then moves on
//                                                  // (unless lookUp() moved the focus itself)

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QWidget;

namespace inv {

class KeyRules : public QObject {
    Q_OBJECT
public:
    enum Rule { EnterMovesOn = 1, NoApostrophe = 2, UpperCase = 4, AllRules = 7 };
    Q_DECLARE_FLAGS(Rules, Rule)

    // Applies the rules to `scope` and every widget inside it, also those
    // added later; owned by `scope`.
    explicit KeyRules(QWidget *scope, Rules rules = AllRules);

    // Keys typed in `control` (a list grid that takes Enter as its choice,
    // say) pass unchanged, as on a button.
    void exempt(QWidget *control) { exempts.append(control); }

    // Enter in `control` (a picker's list) presses `button` (its choice)
    // when the button is enabled, whether or not the control is exempt.
    void pressOnEnter(QWidget *control, QAbstractButton *button);

    // Keys typed on a command button follow the rules too (Enter moves on
    // instead of pressing it); off, buttons take their keys as typed.
    void setOnButtons(bool on) { onButtons = on; }

    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }

    // The text as the rules let it in: apostrophes dropped, upper case.
    static QString applied(const QString &text, Rules rules = AllRules);

    // Where `after` differs from `before`: the stretch of `after` the user
    // put in (a paste over a selection, a typed key), ending at or after the
    // cursor; length 0 when something was only taken out.
    struct Insertion {
        int at = 0;
        int length = 0;
    };
    static Insertion insertion(const QString &before, const QString &after, int cursor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inScope(QObject *watched) const;
    void watchLineEdit(QWidget *w);
    bool insertInto(QWidget *w, const QString &text);
    bool multiLineInput(QWidget *box, QObject *watched, QEvent *event);
    bool isExempt(QObject *watched) const;
    QAbstractButton *enterButton(QWidget *w) const;
    QPointer<QWidget> scope;
    QList<QPointer<QWidget>> exempts;
    QList<QPair<QPointer<QWidget>, QPointer<QAbstractButton>>> enterButtons;
    Rules rules;
    bool enabled = true;
    bool onButtons = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(KeyRules::Rules)

// A control's own key-press handler, run after the screen's rules: it gets
// each typed character's code (13 Enter, 8 Backspace) and returns the code
// to let in; 0 swallows the key, another code is typed in its place.
//   inv::onKeyPress(txtQty, modInventory::NumericKeyFilter);
void onKeyPress(QWidget *control, std::function<int(int keyAscii)> handler);

// A control's own Enter: `handler` runs when Enter is pressed in `control`,
// before the screen's rules move the focus on (and, where no rules apply,
// before the control's own handling of the key).
//   inv::onEnter(txtDivision, [this] { lookUpDivision(); });
void onEnter(QWidget *control, std::function<void()> handler);

}  // namespace inv
