#pragma once
// The state a screen's controls have as built: which are hidden or
// disabled, the texts of its boxes, buttons and labels, ticks, read-only
// boxes and style sheets. A screen is one instance for the whole run, so
// what one opening changed (a frame disabled by Confirm, a box locked by a
// correction, a caption set by a check) stays for the next; a screen whose
// openings must each start as built takes the state at the end of its
// constructor and puts it back first thing in its opening steps:
//
//   frmEntry::frmEntry() { ...build...; built.take(this); }
//   void frmEntry::Load() { built.restore(); ...the opening steps... }
//
// Restoring sends no change signals. Grids, combo-box lists and dates are
// the opening steps' own to fill.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace inv {

class DesignState {
public:
    // Records every named control inside `screen` (not the screen itself;
    // the inner parts of Qt's own widgets, named "qt_...", are theirs).
    void take(QWidget *screen);
    void restore() const;

private:
    struct Control {
        QPointer<QWidget> widget;
        bool hidden = false, disabled = false, checked = false, readOnly = false;
        QString text, styleSheet;
    };
    QList<Control> controls;
};

}  // namespace inv
