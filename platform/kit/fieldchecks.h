#pragma once
// A field's check, run when the focus leaves the field for another control of
// the same window. A check that refuses keeps the focus in the field: the
// control that was about to take it never gets it, and a click on it is not
// delivered (so a refused field never lets a Save button run). Controls
// marked exempt (Cancel, the tab strip) take the focus without any check.
// While a screen fills its fields, checks are switched off, so moving the
// focus from code during a fill never runs one.
//
//   checks = new inv::FieldChecks(this);
//   checks->add(txtItemID, [this] {
//       if (itemExists(txtItemID->text())) return true;
//       inv::MsgBox("Item not found.");
//       return false;                 // the focus stays in txtItemID
//   });
//   checks->exempt(cmdCancel);
//   checks->exempt(tabMain->tabBar());
//
//   { inv::FieldChecks::Suspend filling(*checks); txtItemID->setText(...); cboLocation->setFocus(); }
//
// A button's shortcut key clicks it without taking the focus, so a save
// first settles the field that still holds the focus:
//   void Save() { if (!inv::FieldChecks::settleFocusedField()) return; ... }

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>

class QWidget;

namespace inv {

class FieldChecks : public QObject {
    Q_OBJECT
public:
    // True accepts the field's value; false refuses it (the check shows its
    // own message). An AppError it raises is shown and counts as a refusal.
    using Check = std::function<bool()>;

    explicit FieldChecks(QObject *owner);
    ~FieldChecks() override;

    void add(QWidget *field, Check check);
    // Focus moving to `target` or into it runs no check. A field that loses
    // the focus because it is hidden (its tab page changed, by a click on the
    // strip, its key or the program) runs none either.
    void exempt(QWidget *target);

    // Runs the check of the checked field that holds the focus, as leaving
    // it would; false when the check refuses (the focus stays there). True
    // when the focus is in no checked field or checks are switched off.
    static bool settleFocusedField();

    void setSuspended(bool on) { suspended = on; }
    bool isSuspended() const { return suspended; }

    // Switches the checks off for the life of a scope.
    class Suspend {
    public:
        explicit Suspend(FieldChecks &checks) : checks(checks), was(checks.isSuspended()) { checks.setSuspended(true); }
        ~Suspend() { checks.setSuspended(was); }
        Suspend(const Suspend &) = delete;
        Suspend &operator=(const Suspend &) = delete;

    private:
        FieldChecks &checks;
        bool was;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isExempt(QWidget *target) const;
    void focusLeaving(QWidget *field, int reason);
    bool runCheck(QWidget *field);
    void stopSwallowing();
    QHash<QWidget *, Check> checks;
    QList<QPointer<QWidget>> exempts;
    QPointer<QWidget> swallowClickOn;  // the control whose click a refusal cancelled
    bool swallowedPress = false;
    bool suspended = false;
    bool running = false;
};

}  // namespace inv
