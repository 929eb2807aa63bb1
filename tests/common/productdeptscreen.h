#pragma once
// The per-location product screen's fixture and the screen worked as a
// person works it, shared by the programs that test the screen.
//
// Suppliers 0001 and 0002, five locations (20 PHARMACY, 30 WARD, 40 SUPPLY
// ROOM with fixed prices, 50 OFFICE, 60 CLINIC; U1 works at 20, 30 and 40),
// six items of the master, five kept at 20 with every kind of value (00001
// also at 30), orders of 00001 on either side of a year end, three cabinets.
//
//   productdeptscreen::Screen s;
//   QVERIFY(productdeptscreen::openScreen(db, s));
//   s.editCode("00001");
//   s.type("txtMarkupOut", "25");

#include "common/asuser.h"
#include "common/editordriver.h"
#include "platform/db/db.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>

namespace inv {
class ListGrid;
}

namespace productdeptscreen {

inline const QColor Yellow(255, 255, 192), Red(255, 192, 192);

void seed(inv::Db &db);
// The program-wide state of a signed-in pharmacist at `site`.
void setUp(const QString &site = {});

struct Screen : EditorDriver {
    Screen() : EditorDriver{"frmBuildProductDept"} {}

    QComboBox *location() const { return child<QComboBox>(QStringLiteral("cboLocation")); }
    QComboBox *cabinet() const { return child<QComboBox>(QStringLiteral("cboCabinet")); }
    QLineEdit *code() const { return box(QStringLiteral("txtCode")); }
    QString text(const char *name) const { return box(QLatin1String(name))->text(); }

    void editCode(const QString &item) const
    {
        selectCode(item);
        clickEdit();
    }
    // Types into a box and leaves it with Tab, as a person does.
    void type(const char *name, const QString &text) const { asuser::typeAndLeave(box(QLatin1String(name)), text); }
    QString focused() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
};

// The fixture seeded, the test user signed in at `site`, the screen open.
bool openScreen(inv::Db &db, Screen &s, const QString &site = {});
// The distinct background colours of a row of the list.
QStringList rowColours(const inv::ListGrid *grid, int row);

}  // namespace productdeptscreen
