// The line area of boxes above a list grid, on a small window of its own:
// each row types into the boxes, presses the buttons by their keys and keys
// the grid, then reads the kept lines, the current row, the boxes, the
// counter, the total, the focus and the messages shown.
#include "common/asuser.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/columntable.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/linearea.h"
#include "platform/kit/namedcontrols.h"
#include "platform/msgbox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

struct Line {
    QString code;
    double quantity = 0;
    QString lot;
};

enum Col { Code, Quantity, Lot };

const inv::ColumnTable<Line> Columns{
    {"Code", 1200, inv::CellFormat::text(), inv::field(&Line::code)},
    {"Quantity", 900, inv::CellFormat::number(2), inv::field(&Line::quantity)},
    {"Lot", 900, inv::CellFormat::text(), inv::field(&Line::lot)},
};

// What a row of the table sets in the line area beside its defaults.
struct Options {
    bool lot = false;            // a code is refused again only with the same lot
    bool keepsPlace = false;     // a deleted line keeps its place
    bool okStartsNewLine = false;
    bool addClosed = false;      // the entry refuses "&Add"
    bool repeatsAllowed = false; // the entry lets a repeated code through
};

Options optionsOf(const QString &names)
{
    Options o;
    for (const QString &name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (name == QLatin1String("lot"))
            o.lot = true;
        else if (name == QLatin1String("keepsPlace"))
            o.keepsPlace = true;
        else if (name == QLatin1String("okStartsNewLine"))
            o.okStartsNewLine = true;
        else if (name == QLatin1String("addClosed"))
            o.addClosed = true;
        else if (name == QLatin1String("repeatsAllowed"))
            o.repeatsAllowed = true;
        else
            qFatal("no option %s", qPrintable(name));
    }
    return o;
}

// A document's line area as an entry builds it: code, quantity and lot
// boxes with "&Ok", the grid below with its counter, total, "&Add" and
// "&Delete". The entry's own check wants a quantity above 0; its delete
// asks first.
class LinesWindow : public QWidget {
public:
    explicit LinesWindow(const Options &o)
    {
        txtCode = inv::namedBox("txtCode");
        txtQuantity = inv::namedBox("txtQuantity");
        txtLot = inv::namedBox("txtLot");
        cmdOK = inv::namedButton("cmdOK", QStringLiteral("&Ok"));
        auto *boxes = new QWidget;
        auto *row = new QHBoxLayout(boxes);
        for (QWidget *w : {static_cast<QWidget *>(txtCode), static_cast<QWidget *>(txtQuantity),
                           static_cast<QWidget *>(txtLot), static_cast<QWidget *>(cmdOK)})
            row->addWidget(w);
        grid = new inv::ListGrid;
        grid->setObjectName(QStringLiteral("grdDetails"));
        Columns.applyTo(*grid);
        checks = new inv::FieldChecks(this);
        keys = new inv::KeyRules(this);
        lines = new inv::LineArea(
            {.grid = grid,
             .code = txtCode,
             .codeColumn = Code,
             .lotColumn = o.lot ? int(Lot) : -1,
             .ok = cmdOK,
             .okEnablers = {txtCode, txtQuantity, txtLot},
             .checks = checks,
             .keys = keys,
             .totalColumn = Quantity,
             .check =
                 [this] {
                     if (txtQuantity->text().toDouble() > 0)
                         return true;
                     inv::MsgBox(QStringLiteral("Please enter the quantity."));
                     txtQuantity->setFocus();
                     return false;
                 },
             .mayAdd =
                 [this, o] {
                     if (!o.addClosed)
                         return true;
                     inv::MsgBox(QStringLiteral("No more lines."));
                     return false;
                 },
             .mayDelete =
                 [] {
                     return inv::MsgBox(QStringLiteral("Delete this line?"), QMessageBox::Yes | QMessageBox::No) ==
                            QMessageBox::Yes;
                 },
             .repeatAlso = o.repeatsAllowed ? std::function<bool()>([] { return false; }) : std::function<bool()>(),
             .deleted = o.keepsPlace ? inv::LineArea::DeletedLine::KeepsPlace : inv::LineArea::DeletedLine::Gone,
             .okStartsNewLine = o.okStartsNewLine},
            this);
        lines->bind({{txtCode, Code}, {txtQuantity, Quantity}, {txtLot, Lot}});
        lines->layOut(this, boxes, new QWidget, QStringLiteral("Total:"));
        setTabOrder(txtCode, txtQuantity);
        setTabOrder(txtQuantity, txtLot);
        setTabOrder(txtLot, cmdOK);
    }

    // The document's lines as loaded ("A1,5,L1;B2,3,L2"), the entry row
    // below them, the first line shown.
    void load(const QString &start)
    {
        {
            const inv::LineArea::Filling quiet(*lines);
            for (const QString &l : start.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QStringList f = l.split(QLatin1Char(','));
                Columns.append(*grid, Line{f.value(0), f.value(1).toDouble(), f.value(2)});
            }
            grid->addRow();
        }
        lines->startAt(1);
        cmdOK->setEnabled(false);
    }

    QLineEdit *txtCode, *txtQuantity, *txtLot;
    QPushButton *cmdOK;
    inv::ListGrid *grid;
    inv::FieldChecks *checks;
    inv::KeyRules *keys;
    inv::LineArea *lines;
};

// One step as the user takes it: "type:A1,5,L1" types over the boxes from
// the code box on, leaving each with Tab; "ok", "add" and "del" press the
// buttons' Alt keys; "row:2" clicks the grid's row; "up", "down", "enter",
// "dot" and "delete" are keys to the control with the focus.
void take(LinesWindow &w, const QString &step)
{
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QWidget *to = QApplication::focusWidget();
        QVERIFY2(to, "no control has the focus");
        QTest::keyClick(to, k, m);
    };
    // A button's Alt key shows it pressed first and clicks it as it comes up.
    const auto press = [&](QPushButton *button, Qt::Key k) {
        key(k, Qt::AltModifier);
        QTRY_VERIFY(!button->isDown());
    };
    if (step.startsWith(QLatin1String("type:"))) {
        const QStringList texts = step.mid(5).split(QLatin1Char(','));
        QLineEdit *order[] = {w.txtCode, w.txtQuantity, w.txtLot};
        for (int i = 0; i < texts.size(); ++i)
            asuser::typeAndLeave(order[i], texts[i]);
    } else if (step.startsWith(QLatin1String("row:"))) {
        const QModelIndex at = w.grid->model()->index(step.mid(4).toInt() - w.grid->fixedRows(), Code);
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.grid->visualRect(at).center());
    } else if (step == QLatin1String("ok")) {
        press(w.cmdOK, Qt::Key_O);
    } else if (step == QLatin1String("add")) {
        press(w.lines->addButton(), Qt::Key_A);
    } else if (step == QLatin1String("del")) {
        press(w.lines->deleteButton(), Qt::Key_D);
    } else if (step == QLatin1String("up")) {
        key(Qt::Key_Up);
    } else if (step == QLatin1String("down")) {
        key(Qt::Key_Down);
    } else if (step == QLatin1String("enter")) {
        key(Qt::Key_Return);
    } else if (step == QLatin1String("dot")) {
        key(Qt::Key_Period);
    } else if (step == QLatin1String("delete")) {
        key(Qt::Key_Delete);
    } else {
        QFAIL(qPrintable(QStringLiteral("no step ") + step));
    }
}

// The kept lines as "A1:5 B2:3", the entry row left out as a save leaves it.
QString keptLines(const LinesWindow &w)
{
    QStringList kept;
    for (int r : w.lines->keptRows()) {
        if (w.grid->text(r, Code).trimmed().isEmpty())
            continue;
        const Line l = Columns.read(*w.grid, r);
        kept << l.code + QLatin1Char(':') + QString::number(l.quantity);
    }
    return kept.join(QLatin1Char(' '));
}

const QString TwoLines = QStringLiteral("A1,5,L1;B2,3,L2");
const QString Repeated = QStringLiteral("Item is already entered.  Please select another item!");

}  // namespace

class TestLineArea : public QObject {
    Q_OBJECT
private slots:
    void linesTypedMovedAndDeleted_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("answer");  // to every message: Yes or No
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("rows");        // the heading and the entry row counted
        QTest::addColumn<QString>("boxes");   // code, quantity, lot
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("okEnabled");
        QTest::addColumn<QString>("messages");

        // Ok on the entry row writes it and opens the next one below.
        QTest::newRow("first line") << "" << "" << "type:A1,5,L1 ok" << "Yes" << "A1:5" << 2 << 3 << ",,"
                                    << " 2/ 2" << "5.0000" << "txtCode" << false << "";
        QTest::newRow("next line below") << "" << TwoLines << "row:3 type:C3,2.5 ok" << "Yes" << "A1:5 B2:3 C3:2.5" << 4
                                         << 5 << ",," << " 4/ 4" << "10.5000" << "txtCode" << false << "";
        // Ok on a line rewrites it where it stands, and the grid takes the focus.
        QTest::newRow("line rewritten") << "" << TwoLines << "row:1 type:A1,7 ok" << "Yes" << "A1:7 B2:3" << 1 << 4
                                        << "A1,7,L1" << " 1/ 3" << "10.0000" << "grdDetails" << false << "";
        // Moving in the grid shows each row in the boxes; filling them does not enable Ok.
        QTest::newRow("down to a line") << "" << TwoLines << "row:1 down" << "Yes" << "A1:5 B2:3" << 2 << 4 << "B2,3.00,L2"
                                        << " 2/ 3" << "8.0000" << "grdDetails" << false << "";
        QTest::newRow("down to the entry row") << "" << TwoLines << "row:2 down" << "Yes" << "A1:5 B2:3" << 3 << 4 << ",,"
                                               << " 3/ 3" << "8.0000" << "grdDetails" << false << "";
        QTest::newRow("up from the entry row") << "" << TwoLines << "row:3 up" << "Yes" << "A1:5 B2:3" << 2 << 4 << "B2,3.00,L2"
                                               << " 2/ 3" << "8.0000" << "grdDetails" << false << "";
        // A typed change enables Ok; moving away keeps the line as it was.
        QTest::newRow("change left unsaved") << "" << TwoLines << "row:1 type:A1,9 row:2" << "Yes" << "A1:5 B2:3" << 2 << 4
                                             << "B2,3.00,L2" << " 2/ 3" << "8.0000" << "grdDetails" << true << "";
        // Enter in the grid: a line into the boxes, the entry row as Add.
        QTest::newRow("enter on a line") << "" << TwoLines << "row:2 enter" << "Yes" << "A1:5 B2:3" << 2 << 4 << "B2,3.00,L2"
                                         << " 2/ 3" << "8.0000" << "txtCode" << false << "";
        QTest::newRow("enter on the entry row") << "" << TwoLines << "row:3 enter" << "Yes" << "A1:5 B2:3" << 3 << 4 << ",,"
                                                << " 3/ 3" << "8.0000" << "txtCode" << false << "";
        // Add goes to the entry row, the one already open.
        QTest::newRow("add") << "" << TwoLines << "row:1 add" << "Yes" << "A1:5 B2:3" << 3 << 4 << ",," << " 3/ 3"
                             << "8.0000" << "txtCode" << false << "";
        QTest::newRow("add refused") << "addClosed" << TwoLines << "row:1 add" << "Yes" << "A1:5 B2:3" << 1 << 4
                                     << "A1,5.00,L1" << " 1/ 3" << "8.0000" << "grdDetails" << false << "No more lines.";
        // A repeated code on a new line is refused, the boxes kept as typed.
        QTest::newRow("repeated code") << "" << TwoLines << "add type:A1,2,L9 ok" << "Yes" << "A1:5 B2:3" << 3 << 4
                                       << "A1,2,L9" << " 3/ 3" << "8.0000" << "txtCode" << true << Repeated;
        QTest::newRow("repeated code and lot")
            << "lot" << TwoLines << "add type:A1,2,L1 ok" << "Yes" << "A1:5 B2:3" << 3 << 4 << "A1,2,L1" << " 3/ 3" << "8.0000"
            << "txtCode" << true << "Item with LOT # L1 is already entered.  Please select another item!";
        QTest::newRow("repeated code, another lot") << "lot" << TwoLines << "add type:A1,2,L9 ok" << "Yes" << "A1:5 B2:3 A1:2"
                                                    << 4 << 5 << ",," << " 4/ 4" << "10.0000" << "txtCode" << false << "";
        QTest::newRow("repeat the entry allows") << "repeatsAllowed" << TwoLines << "add type:A1,2 ok" << "Yes"
                                                 << "A1:5 B2:3 A1:2" << 4 << 5 << ",," << " 4/ 4" << "10.0000" << "txtCode"
                                                 << false << "";
        QTest::newRow("deleted code typed again") << "" << TwoLines << "row:1 del add type:A1,4 ok" << "Yes" << "B2:3 A1:4"
                                                  << 4 << 5 << ",," << " 3/ 3" << "7.0000" << "txtCode" << false
                                                  << "Delete this line?";
        // The entry's own check refuses the line: nothing written.
        QTest::newRow("check refuses") << "" << TwoLines << "add type:C3,0 ok" << "Yes" << "A1:5 B2:3" << 3 << 4 << "C3,0,"
                                       << " 3/ 3" << "8.0000" << "txtQuantity" << true << "Please enter the quantity.";
        // Delete hides the line, out of the counter and the total; the next line becomes current.
        QTest::newRow("delete") << "" << TwoLines << "row:1 del" << "Yes" << "B2:3" << 2 << 4 << "B2,3.00,L2" << " 1/ 2"
                                << "3.0000" << "grdDetails" << false << "Delete this line?";
        QTest::newRow("delete answered no") << "" << TwoLines << "row:1 del" << "No" << "A1:5 B2:3" << 1 << 4 << "A1,5.00,L1"
                                            << " 1/ 3" << "8.0000" << "grdDetails" << false << "Delete this line?";
        QTest::newRow("dot deletes the last line") << "" << TwoLines << "row:2 dot" << "Yes" << "A1:5" << 3 << 4 << ",,"
                                                   << " 2/ 2" << "5.0000" << "grdDetails" << false << "Delete this line?";
        // The line after the deleted one is deleted already: the entry row becomes current.
        QTest::newRow("two deletes") << "" << TwoLines << "row:2 del row:1 del" << "Yes" << "" << 3 << 4 << ",," << " 1/ 1"
                                     << "0.0000" << "grdDetails" << false << "Delete this line? | Delete this line?";
        QTest::newRow("delete key does nothing") << "" << TwoLines << "row:1 delete" << "Yes" << "A1:5 B2:3" << 1 << 4
                                                 << "A1,5.00,L1" << " 1/ 3" << "8.0000" << "grdDetails" << false << "";
        QTest::newRow("entry row not deleted") << "" << TwoLines << "row:3 del" << "Yes" << "A1:5 B2:3" << 3 << 4 << ",,"
                                               << " 3/ 3" << "8.0000" << "grdDetails" << false << "";
        QTest::newRow("deleted line keeps its place") << "keepsPlace" << TwoLines << "row:1 del" << "Yes" << "B2:3" << 1
                                                      << 4 << "A1,5.00,L1" << " 0/ 2" << "3.0000" << "grdDetails" << false
                                                      << "Delete this line?";
        // Ok that ends on the entry row, the focus on Add.
        QTest::newRow("update list on a line") << "okStartsNewLine" << TwoLines << "row:1 type:A1,9 ok" << "Yes"
                                               << "A1:9 B2:3" << 3 << 4 << ",," << " 3/ 3" << "12.0000" << "cmdAdd" << false
                                               << "";
        QTest::newRow("update list on the entry row")
            << "okStartsNewLine" << TwoLines << "add type:C3,1 ok" << "Yes" << "A1:5 B2:3 C3:1" << 4 << 5 << ",," << " 4/ 4"
            << "9.0000" << "cmdAdd" << false << "";
    }

    void linesTypedMovedAndDeleted()
    {
        QFETCH(QString, options);
        QFETCH(QString, start);
        QFETCH(QString, steps);
        QFETCH(QString, answer);
        LinesWindow w(optionsOf(options));
        w.load(start);
        QVERIFY(asuser::activate(w));
        testdb::MessageLog shown(answer == QLatin1String("No") ? QMessageBox::No : QMessageBox::Yes);
        for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            take(w, step);
            if (QTest::currentTestFailed())
                return;
        }
        // All figures in one comparison, so a failure shows every one of them.
        const auto state = [](const QString &kept, int current, int rows, const QString &boxes, const QString &counter,
                              const QString &total, const QString &focus, bool ok, const QString &messages) {
            return QStringLiteral("lines [%1] current %2 of %3 boxes [%4] counter [%5] total %6 focus %7 ok %8 messages [%9]")
                .arg(kept).arg(current).arg(rows).arg(boxes, counter, total, focus)
                .arg(ok ? QStringLiteral("on") : QStringLiteral("off"), messages);
        };
        QFETCH(QString, kept);
        QFETCH(int, current);
        QFETCH(int, rows);
        QFETCH(QString, boxes);
        QFETCH(QString, counter);
        QFETCH(QString, total);
        QFETCH(QString, focus);
        QFETCH(bool, okEnabled);
        QFETCH(QString, messages);
        const QWidget *focused = QApplication::focusWidget();
        QCOMPARE(state(keptLines(w), w.grid->row(), w.grid->rows(),
                       QStringList({w.txtCode->text(), w.txtQuantity->text(), w.txtLot->text()}).join(QLatin1Char(',')),
                       w.lines->counterBox()->text(), w.lines->totalBox()->text(),
                       focused ? focused->objectName() : QString(), w.cmdOK->isEnabled(),
                       shown.texts().join(QStringLiteral(" | "))),
                 state(kept, current, rows, boxes, counter, total, focus, okEnabled, messages));
    }
};

INV_TEST_MAIN(TestLineArea)
#include "tst_linearea.moc"
