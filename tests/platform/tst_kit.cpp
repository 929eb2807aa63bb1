// The screen kit on real widgets: field checks, typing rules, hidden-key
// combo boxes and the list grid.

#include "common/literalsearch.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/apperror.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/likeprefix.h"
#include "platform/kit/lineentry.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlField>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace inv;

namespace {

bool isNumber(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::UInt || t == QMetaType::LongLong || t == QMetaType::ULongLong
           || t == QMetaType::Double;
}

// Counts the focus a widget receives and the key texts it is sent.
class Recorder : public QObject {
public:
    explicit Recorder(QWidget *w) { w->installEventFilter(this); }
    int focusIns = 0;
    QStringList keys;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            ++focusIns;
        if (e->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent *>(e)->text();
        return false;
    }
};

Rows makeRows(const QStringList &columns, const QList<QVariantList> &values)
{
    Rows rows;
    for (const QVariantList &v : values) {
        QSqlRecord rec;
        for (int c = 0; c < columns.size(); ++c) {
            rec.append(QSqlField(columns.at(c), v.at(c).metaType()));
            rec.setValue(c, v.at(c));
        }
        rows.append(Row(rec));
    }
    return rows;
}

// A window with its focus, as a person would have it.
void showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w, testwait::CeilingMs));
}

// One editor of each kind on the key rules, holding text the program put
// there (loaded from the database), worked by keys, paste, the context menu
// and a drop.
struct RuledEditor {
    QWidget window;
    QWidget *keys = nullptr;     // takes the keys
    QWidget *target = nullptr;   // takes the context menu and the drop
    bool multiLine = false;
    std::function<QString()> result;  // what the editor holds, or writes back

    RuledEditor(const QString &kind, const QString &loaded)
    {
        auto *layout = new QVBoxLayout(&window);
        if (kind == QLatin1String("line edit") || kind == QLatin1String("line-area box")) {
            auto *box = new QLineEdit;
            layout->addWidget(box);
            keys = target = box;
            if (kind == QLatin1String("line edit")) {
                box->setText(loaded);
                result = [box] { return box->text(); };
            } else {
                auto *grid = new ListGrid;
                layout->addWidget(grid);
                grid->setShape(2, 1);
                grid->setText(1, 0, loaded);
                auto *lines = new LineEntry(grid, &window);
                lines->bind(box, 0);
                lines->show(1);
                result = [grid, lines] { return grid->text(lines->write(1), 0); };
            }
        } else if (kind == QLatin1String("combo")) {
            auto *combo = new QComboBox;
            combo->setEditable(true);
            combo->addItems({QStringLiteral("OTHER"), loaded});
            combo->setCurrentIndex(1);
            layout->addWidget(combo);
            keys = combo;
            target = combo->lineEdit();
            result = [combo] { return combo->currentText(); };
        } else if (kind == QLatin1String("plain text") || kind == QLatin1String("rich text")) {
            QAbstractScrollArea *area;
            if (kind == QLatin1String("plain text")) {
                auto *plain = new QPlainTextEdit;
                plain->setPlainText(loaded);
                result = [plain] { return plain->toPlainText(); };
                area = plain;
            } else {
                auto *rich = new QTextEdit;
                rich->setPlainText(loaded);
                result = [rich] { return rich->toPlainText(); };
                area = rich;
            }
            layout->addWidget(area);
            keys = area;
            target = area->viewport();
            multiLine = true;
        } else if (kind == QLatin1String("grid cell")) {
            auto *grid = new GridEntry;
            grid->setRows(2);
            grid->setCols(1);
            grid->setColWidth(0, 4000);
            grid->setTextMatrix(1, 0, loaded);
            layout->addWidget(grid);
            keys = grid;
            result = [grid] {
                if (grid->isEditing())
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                return grid->TextMatrix(1, 0);
            };
        }
        new KeyRules(&window);
    }

    // Focused, with the cursor after `from` characters (-1: at the end) and
    // `length` of them selected: a grid cell's editor is opened on its text
    // first (F2).
    void placeCursor(int from, int length)
    {
        keys->setFocus();
        if (auto *grid = qobject_cast<GridEntry *>(keys)) {
            grid->setRow(1);
            grid->setCol(0);
            QTest::keyClick(grid, Qt::Key_F2);
            QVERIFY(grid->isEditing());
            keys = target = QApplication::focusWidget();
        }
        const Qt::KeyboardModifiers page = multiLine ? Qt::ControlModifier : Qt::NoModifier;
        QTest::keyClick(keys, from < 0 ? Qt::Key_End : Qt::Key_Home, page);
        for (int i = 0; i < from; ++i)
            QTest::keyClick(keys, Qt::Key_Right);
        for (int i = 0; i < length; ++i)
            QTest::keyClick(keys, Qt::Key_Right, Qt::ShiftModifier);
    }

    void pasteByMenu()
    {
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(4, 4), target->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(target, &request);
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        auto *menu = static_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *paste = nullptr;
        for (QAction *a : menu->actions())
            if (a->text().startsWith(QLatin1String("&Paste")))
                paste = a;
        QVERIFY(paste && paste->isEnabled());
        paste->trigger();
        menu->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    // Dropped at the end of the text.
    void drop(const QString &text)
    {
        QMimeData data;
        data.setText(text);
        const QPoint end(target->width() - 3, target->height() - 3);
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
    }
};

}  // namespace

class TestKit : public QObject {
    Q_OBJECT

    struct Screen {
        QWidget window;
        QLineEdit *txtItemID = new QLineEdit(&window);
        QLineEdit *txtQty = new QLineEdit(&window);
        QPushButton *cmdSave = new QPushButton(QStringLiteral("&Save"), &window);
        QPushButton *cmdCancel = new QPushButton(QStringLiteral("&Cancel"), &window);
        Screen()
        {
            auto *layout = new QVBoxLayout(&window);
            for (QWidget *w : {static_cast<QWidget *>(txtItemID), static_cast<QWidget *>(txtQty),
                               static_cast<QWidget *>(cmdSave), static_cast<QWidget *>(cmdCancel)})
                layout->addWidget(w);
        }
    };

private slots:
    // ------------------------------------------------------------ field checks

    void refusalKeepsTheFocusAndCancelsTheClick()
    {
        Screen s;
        FieldChecks checks(&s.window);
        int runs = 0;
        checks.add(s.txtItemID, [&] { ++runs; return s.txtItemID->text() != QLatin1String("BAD"); });
        showActive(s.window);
        Recorder qty(s.txtQty);
        QSignalSpy saved(s.cmdSave, &QPushButton::clicked);

        s.txtItemID->setFocus();
        s.txtItemID->setText(QStringLiteral("BAD"));
        QTest::keyClick(s.txtItemID, Qt::Key_Tab);
        QCOMPARE(runs, 1);
        QVERIFY(s.txtItemID->hasFocus());
        QCOMPARE(QApplication::focusWidget(), s.txtItemID);
        QCOMPARE(qty.focusIns, 0);  // the next field never showed the focus

        QTest::mouseClick(s.cmdSave, Qt::LeftButton);
        QCOMPARE(runs, 2);
        QVERIFY(s.txtItemID->hasFocus());
        QCOMPARE(saved.count(), 0);

        // Accepted: the focus moves on, and the button works again.
        s.txtItemID->setText(QStringLiteral("00012"));
        QTest::mouseClick(s.cmdSave, Qt::LeftButton);
        QCOMPARE(runs, 3);
        QVERIFY(s.cmdSave->hasFocus());
        QCOMPARE(saved.count(), 1);
    }

    // A button's key clicks it with the focus left in the field: a save
    // settles that field first, and a refusal stops it there.
    void saveByItsKeySettlesTheFocusedField()
    {
        Screen s;
        FieldChecks checks(&s.window);
        int runs = 0, saves = 0;
        checks.add(s.txtItemID, [&] { ++runs; return s.txtItemID->text() != QLatin1String("BAD"); });
        QObject::connect(s.cmdSave, &QPushButton::clicked, [&] {
            if (FieldChecks::settleFocusedField())
                ++saves;
        });
        showActive(s.window);
        s.txtItemID->setFocus();
        s.txtItemID->setText(QStringLiteral("BAD"));
        QTest::keyClick(s.txtItemID, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(runs, 1);
        QCOMPARE(saves, 0);
        QVERIFY(s.txtItemID->hasFocus());

        s.txtItemID->setText(QStringLiteral("00012"));
        QTest::keyClick(s.txtItemID, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(saves, 1);
        QCOMPARE(runs, 2);

        // Checks switched off, or the focus in a field without one: nothing runs.
        {
            FieldChecks::Suspend filling(checks);
            s.txtItemID->setText(QStringLiteral("BAD"));
            QVERIFY(FieldChecks::settleFocusedField());
            s.txtItemID->setText(QStringLiteral("00012"));
        }
        s.txtQty->setFocus();
        QVERIFY(FieldChecks::settleFocusedField());
        QCOMPARE(runs, 3);  // the one run by leaving the field
    }

    void clickAfterALostReleaseStillWorks()
    {
        Screen s;
        FieldChecks checks(&s.window);
        checks.add(s.txtItemID, [&] { return s.txtItemID->text() != QLatin1String("BAD"); });
        showActive(s.window);
        QSignalSpy saved(s.cmdSave, &QPushButton::clicked);
        s.txtItemID->setFocus();
        s.txtItemID->setText(QStringLiteral("BAD"));
        // The refusal's message box took the release of this press.
        QTest::mousePress(s.cmdSave, Qt::LeftButton);
        QVERIFY(s.txtItemID->hasFocus());
        s.txtItemID->setText(QStringLiteral("00012"));
        QTest::mouseClick(s.cmdSave, Qt::LeftButton);
        QCOMPARE(saved.count(), 1);
    }

    void exemptTargetRunsNoCheck()
    {
        Screen s;
        FieldChecks checks(&s.window);
        int runs = 0;
        checks.add(s.txtItemID, [&] { ++runs; return false; });
        checks.exempt(s.cmdCancel);
        showActive(s.window);
        QSignalSpy cancelled(s.cmdCancel, &QPushButton::clicked);

        s.txtItemID->setFocus();
        QTest::mouseClick(s.cmdCancel, Qt::LeftButton);
        QCOMPARE(runs, 0);
        QCOMPARE(cancelled.count(), 1);
        QVERIFY(s.cmdCancel->hasFocus());
    }

    void twoRefusingFieldsDoNotRecurse()
    {
        Screen s;
        FieldChecks checks(&s.window);
        int firstRuns = 0, secondRuns = 0;
        checks.add(s.txtItemID, [&] { ++firstRuns; return false; });
        checks.add(s.txtQty, [&] { ++secondRuns; return false; });
        showActive(s.window);

        s.txtItemID->setFocus();
        QTest::keyClick(s.txtItemID, Qt::Key_Tab);
        QCOMPARE(firstRuns, 1);
        QCOMPARE(secondRuns, 0);
        QVERIFY(s.txtItemID->hasFocus());
        // The window's own idea of its focus agrees, so the next Tab starts here.
        QCOMPARE(s.window.focusWidget(), s.txtItemID);
    }

    void fillingRunsNoCheck()
    {
        Screen s;
        FieldChecks checks(&s.window);
        int runs = 0;
        checks.add(s.txtItemID, [&] { ++runs; return false; });
        showActive(s.window);
        s.txtItemID->setFocus();
        {
            FieldChecks::Suspend filling(checks);
            s.txtItemID->setText(QStringLiteral("LOADED"));
            s.txtQty->setFocus();
            s.txtQty->setText(QStringLiteral("5"));
        }
        QCOMPARE(runs, 0);
        QVERIFY(s.txtQty->hasFocus());
        QVERIFY(!checks.isSuspended());

        // Focus moved from code outside a fill is a real move: the check runs.
        s.txtItemID->setFocus();
        s.txtQty->setFocus();
        QCOMPARE(runs, 1);
        QVERIFY(s.txtItemID->hasFocus());
    }

    void failingCheckIsShownAndRefuses()
    {
        Screen s;
        FieldChecks checks(&s.window);
        checks.add(s.txtItemID, []() -> bool {
            throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"), QStringLiteral("connection lost"));
        });
        showActive(s.window);
        testdb::MessageLog log;
        s.txtItemID->setFocus();
        QTest::keyClick(s.txtItemID, Qt::Key_Tab);
        QCOMPARE(log.texts(), QStringList{QStringLiteral("connection lost")});
        QVERIFY(s.txtItemID->hasFocus());
    }

    // ------------------------------------------------------------ key rules

    void keyRulesInAnEditBox()
    {
        Screen s;
        new KeyRules(&s.window);
        showActive(s.window);
        s.txtItemID->setFocus();
        QTest::keyClicks(s.txtItemID, QStringLiteral("o'brien 5"));
        QCOMPARE(s.txtItemID->text(), QStringLiteral("OBRIEN 5"));
        QTest::keyClick(s.txtItemID, Qt::Key_Return);
        QVERIFY(s.txtQty->hasFocus());

        // Text set by code keeps its case and apostrophes.
        s.txtQty->setText(QStringLiteral("d'souza"));
        QCOMPARE(s.txtQty->text(), QStringLiteral("d'souza"));
    }

    // The rules change what the user puts in (typed keys, a paste, the
    // context menu's paste, a drop), never the text the box held: loaded
    // apostrophes and lower case stay. A "z" typed after each step shows the
    // cursor is where the user left it.
    void onlyWhatTheUserPutsInFollowsTheRules_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("put");
        QTest::addColumn<QString>("expected");
        struct Case {
            const char *name, *loaded;
            int from, length;
            const char *how, *put, *expected;
        };
        const Case cases[] = {
            {"typed at the end", "Sean O'Hara", -1, 0, "type", " jr", "Sean O'Hara JRZ"},
            {"typed at the end, a full stop", "3 Mabini Street", -1, 0, "type", ".", "3 Mabini Street.Z"},
            {"typed in the middle", "3 Mabini Street", 2, 0, "type", "o'", "3 OZMabini Street"},
            {"typed over a selection", "O'Hara lab", 7, 3, "type", "inc", "O'Hara INCZ"},
            {"a key taken out", "O'Hara lab", -1, 0, "backspace", "", "O'Hara laZ"},
            {"pasted at the end", "O'Hara Surgical & Lab", -1, 0, "paste", " st. luke's", "O'Hara Surgical & Lab ST. LUKESZ"},
            {"pasted before its own letters", "ab'c", 0, 0, "paste", "a", "AZab'c"},
            {"pasted in the middle", "d'Souza", 2, 0, "paste", "x'y", "d'XYZSouza"},
            {"pasted over a selection", "O'Hara lab", 2, 4, "paste", "o'neil", "O'ONEILZ lab"},
            {"the context menu's paste", "Mabini st.", -1, 0, "menu", "'b'", "Mabini st.BZ"},
            {"dropped", "Sean O'Hara", -1, 0, "drop", " jr's", "Sean O'Hara JRSZ"},
        };
        for (const char *kind : {"line edit", "combo", "plain text", "rich text", "grid cell", "line-area box"})
            for (const Case &c : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(kind), QLatin1String(c.name))))
                    << QString::fromLatin1(kind) << QString::fromLatin1(c.loaded) << c.from << c.length
                    << QString::fromLatin1(c.how) << QString::fromLatin1(c.put) << QString::fromLatin1(c.expected);
    }
    void onlyWhatTheUserPutsInFollowsTheRules()
    {
        QFETCH(QString, kind);
        QFETCH(QString, loaded);
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(QString, how);
        QFETCH(QString, put);
        QFETCH(QString, expected);
        RuledEditor e(kind, loaded);
        showActive(e.window);
        e.placeCursor(from, length);
        QApplication::clipboard()->setText(put);
        if (how == QLatin1String("type"))
            QTest::keyClicks(e.keys, put);
        else if (how == QLatin1String("backspace"))
            QTest::keyClick(e.keys, Qt::Key_Backspace);
        else if (how == QLatin1String("paste"))
            QTest::keyClick(e.keys, Qt::Key_V, Qt::ControlModifier);
        else if (how == QLatin1String("menu"))
            e.pasteByMenu();
        else
            e.drop(put);
        QTest::keyClicks(e.keys, QStringLiteral("z"));
        QCOMPARE(e.result(), expected);
    }

    // An undo brings back what was there as it was.
    void undoKeepsTheLoadedText_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"line edit", "combo", "plain text", "rich text", "grid cell", "line-area box"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void undoKeepsTheLoadedText()
    {
        QFETCH(QString, kind);
        RuledEditor e(kind, QStringLiteral("O'Hara lab"));
        showActive(e.window);
        e.placeCursor(0, 6);
        QTest::keyClick(e.keys, Qt::Key_Delete);
        QTest::keyClick(e.keys, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.result(), QStringLiteral("O'Hara lab"));
    }

    // The part the user put in, found around the cursor.
    void insertionAroundTheCursor_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("length");
        QTest::newRow("at the end") << "O'Hara" << "O'Hara jr" << 9 << 6 << 3;
        QTest::newRow("before the same letter") << "ab" << "aab" << 1 << 0 << 1;
        QTest::newRow("after the same letter") << "ab" << "aab" << 2 << 1 << 1;
        QTest::newRow("over a selection") << "O'Hara lab" << "O'neil lab" << 6 << 2 << 4;
        QTest::newRow("taken out") << "O'Hara" << "O'Hra" << 3 << 3 << 0;
        QTest::newRow("the whole text") << "o'hara" << "x" << 1 << 0 << 1;
        QTest::newRow("emptied") << "o'hara" << "" << 0 << 0 << 0;
        QTest::newRow("nothing changed") << "o'hara" << "o'hara" << 2 << 2 << 0;
    }
    void insertionAroundTheCursor()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, cursor);
        QFETCH(int, at);
        QFETCH(int, length);
        const KeyRules::Insertion found = KeyRules::insertion(before, after, cursor);
        QCOMPARE(found.at, at);
        QCOMPARE(found.length, length);
    }

    void keyRulesUpperCaseOnly()
    {
        Screen s;
        new KeyRules(s.txtItemID, KeyRules::UpperCase);  // a search box
        showActive(s.window);
        s.txtItemID->setFocus();
        QTest::keyClicks(s.txtItemID, QStringLiteral("o'brien"));
        QCOMPARE(s.txtItemID->text(), QStringLiteral("O'BRIEN"));
        QTest::keyClick(s.txtItemID, Qt::Key_Return);
        QVERIFY(s.txtItemID->hasFocus());  // Enter is the box's own
        QCOMPARE(KeyRules::applied(QStringLiteral("d'souza"), KeyRules::UpperCase), QStringLiteral("D'SOUZA"));
    }

    void keyRulesInAMultiLineBox()
    {
        QWidget w;
        auto *remarks = new QPlainTextEdit(&w);
        auto *next = new QLineEdit(&w);
        auto *layout = new QVBoxLayout(&w);
        layout->addWidget(remarks);
        layout->addWidget(next);
        new KeyRules(&w);
        showActive(w);
        remarks->setFocus();
        QTest::keyClicks(remarks, QStringLiteral("it's"));
        QTest::keyClick(remarks, Qt::Key_Return);
        QTest::keyClicks(remarks, QStringLiteral("ok"));
        QCOMPARE(remarks->toPlainText(), QStringLiteral("ITS\nOK"));
        QVERIFY(remarks->hasFocus());
        // Tab is not typed: it leaves the box for the next field.
        QTest::keyClick(remarks, Qt::Key_Tab);
        QCOMPARE(remarks->toPlainText(), QStringLiteral("ITS\nOK"));
        QVERIFY(next->hasFocus());
    }

    void keysPassUnchangedOnAButton()
    {
        Screen s;
        new KeyRules(&s.window);
        showActive(s.window);
        Recorder save(s.cmdSave);
        QSignalSpy clicks(s.cmdSave, &QPushButton::clicked);
        s.cmdSave->setFocus();
        QTest::keyClick(s.cmdSave, Qt::Key_A);
        QTest::keyClick(s.cmdSave, Qt::Key_Apostrophe, Qt::NoModifier);
        QCOMPARE(save.keys, (QStringList{QStringLiteral("a"), QStringLiteral("'")}));
        QCOMPARE(clicks.size(), 0);
        // Enter presses the focused button (none is the window's default),
        // once, and the focus stays on it.
        QTest::keyClick(s.cmdSave, Qt::Key_Return);
        QCOMPARE(clicks.size(), 1);
        QTest::keyClick(s.cmdSave, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicks.size(), 2);
        QVERIFY(s.cmdSave->hasFocus());

        // A check box is a field: Enter moves on from it.
        auto *chkActive = new QCheckBox(QStringLiteral("Active"), &s.window);
        s.window.layout()->addWidget(chkActive);
        chkActive->show();
        chkActive->setFocus();
        QTest::keyClick(chkActive, Qt::Key_Return);
        QVERIFY(!chkActive->hasFocus());
    }

    // Enter from a box goes to the next field: past the "..." of its pick
    // list, which Tab still stops on, and the box's check runs as it is left.
    void enterPassesOverAPickListButton()
    {
        QWidget w;
        auto *layout = new QVBoxLayout(&w);
        auto *code = new QLineEdit;
        auto *dots = new QPushButton(QStringLiteral("..."));
        auto *qty = new QLineEdit;
        for (QWidget *c : {static_cast<QWidget *>(code), static_cast<QWidget *>(dots), static_cast<QWidget *>(qty)})
            layout->addWidget(c);
        new KeyRules(&w);
        auto *checks = new FieldChecks(&w);
        checks->exempt(dots);
        QStringList checked;
        checks->add(code, [&] {
            checked << code->text();
            return true;
        });
        QSignalSpy picked(dots, &QPushButton::clicked);
        showActive(w);
        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("a1"));
        QTest::keyClick(code, Qt::Key_Return);
        QVERIFY(qty->hasFocus());
        QCOMPARE(checked, QStringList{QStringLiteral("A1")});
        QCOMPARE(picked.size(), 0);
        QCOMPARE(dots->focusPolicy(), Qt::StrongFocus);
        code->setFocus();
        QTest::keyClick(code, Qt::Key_Tab);
        QVERIFY(dots->hasFocus());
        QTest::keyClick(dots, Qt::Key_Return);   // on the "..." itself, Enter opens the list
        QCOMPARE(picked.size(), 1);
    }

    // Enter leaves a date box at once, whichever section has the cursor.
    void enterLeavesADateBoxAtOnce_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("section");
        QTest::newRow("date, month") << "MM/dd/yyyy" << 0;
        QTest::newRow("date, day") << "MM/dd/yyyy" << 1;
        QTest::newRow("date and time, month") << "MM/dd/yyyy hh:mm:ss AP" << 0;
        QTest::newRow("date and time, seconds") << "MM/dd/yyyy hh:mm:ss AP" << 5;
        QTest::newRow("month") << "MM/yyyy" << 0;
    }
    void enterLeavesADateBoxAtOnce()
    {
        QFETCH(QString, format);
        QFETCH(int, section);
        QWidget w;
        auto *layout = new QVBoxLayout(&w);
        auto *date = new QDateTimeEdit(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
        date->setDisplayFormat(format);
        auto *next = new QLineEdit;
        layout->addWidget(date);
        layout->addWidget(next);
        new KeyRules(&w);
        showActive(w);
        date->setFocus();
        date->setCurrentSectionIndex(section);
        QTest::keyClick(date, Qt::Key_Return);
        QVERIFY(next->hasFocus());
        QCOMPARE(date->dateTime(), QDateTime(QDate(2026, 3, 4), format.contains("hh") ? QTime(10, 20, 30) : QTime(0, 0)));
    }

    void keysPassUnchangedToAnExemptControl()
    {
        Screen s;
        auto *rules = new KeyRules(&s.window);
        rules->exempt(s.txtQty);
        showActive(s.window);
        s.txtQty->setFocus();
        QTest::keyClicks(s.txtQty, QStringLiteral("a'b"));
        QTest::keyClick(s.txtQty, Qt::Key_Return);
        QCOMPARE(s.txtQty->text(), QStringLiteral("a'b"));
        QVERIFY(s.txtQty->hasFocus());
    }

    void pasteObeysTheRules()
    {
        QWidget w;
        auto *edit = new QLineEdit(&w);
        auto *remarks = new QPlainTextEdit(&w);
        auto *combo = new QComboBox(&w);
        combo->setEditable(true);
        auto *layout = new QVBoxLayout(&w);
        layout->addWidget(edit);
        layout->addWidget(remarks);
        layout->addWidget(combo);
        new KeyRules(&w);
        showActive(w);
        QApplication::clipboard()->setText(QStringLiteral("st. luke's"));

        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("x"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("XST. LUKES"));
        QCOMPARE(edit->cursorPosition(), edit->text().size());
        edit->insert(QStringLiteral(" o'neil"));  // the context menu's paste and a drop arrive this way
        QCOMPARE(edit->text(), QStringLiteral("XST. LUKES ONEIL"));
        edit->clear();

        remarks->setFocus();
        QTest::keyClick(remarks, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(remarks->toPlainText(), QStringLiteral("ST. LUKES"));

        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(combo->currentText(), QStringLiteral("ST. LUKES"));
    }

    void keyRulesOnOneTabOnly()
    {
        QTabWidget tabs;
        auto *search = new QLineEdit;
        auto *edit = new QLineEdit;
        tabs.addTab(search, QStringLiteral("&List"));
        tabs.addTab(edit, QStringLiteral("&Edit/Add"));
        auto *rules = new KeyRules(edit);
        showActive(tabs);
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("amox'"));
        QCOMPARE(search->text(), QStringLiteral("amox'"));
        tabs.setCurrentIndex(1);
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("amox'"));
        QCOMPARE(edit->text(), QStringLiteral("AMOX"));
        rules->setEnabled(false);
        QTest::keyClicks(edit, QStringLiteral("a'"));
        QCOMPARE(edit->text(), QStringLiteral("AMOXa'"));
    }

    void ownKeyPressHandler()
    {
        Screen s;
        new KeyRules(&s.window);
        onKeyPress(s.txtQty, [](int key) { return key == '-' ? 0 : key == ',' ? '.' : key; });
        showActive(s.window);
        s.txtQty->setFocus();
        QTest::keyClicks(s.txtQty, QStringLiteral("-1,5x"));
        QCOMPARE(s.txtQty->text(), QStringLiteral("1.5X"));  // the screen's rules ran first
        QTest::keyClick(s.txtQty, Qt::Key_Backspace);
        QCOMPARE(s.txtQty->text(), QStringLiteral("1.5"));
    }

    // A control's own Enter runs once, before the rules move on, and also
    // where the rules are off.
    void ownEnterHandler()
    {
        Screen s;
        auto *rules = new KeyRules(&s.window);
        QStringList seen;
        onEnter(s.txtItemID, [&] { seen << s.txtItemID->text() + QLatin1Char('@') + QApplication::focusWidget()->objectName(); });
        s.txtItemID->setObjectName(QStringLiteral("txtItemID"));
        showActive(s.window);
        s.txtItemID->setFocus();
        QTest::keyClicks(s.txtItemID, QStringLiteral("a1"));
        QTest::keyClick(s.txtItemID, Qt::Key_Return);
        QCOMPARE(seen, QStringList{"A1@txtItemID"});
        QCOMPARE(QApplication::focusWidget(), s.txtQty);
        QTest::keyClick(s.txtQty, Qt::Key_Return);
        QCOMPARE(seen.size(), 1);
        rules->setEnabled(false);
        s.txtItemID->setFocus();
        QTest::keyClick(s.txtItemID, Qt::Key_Enter);
        QCOMPARE(seen, (QStringList{"A1@txtItemID", "A1@txtItemID"}));
        QCOMPARE(QApplication::focusWidget(), s.txtItemID);
    }

    // ------------------------------------------------------------ hidden keys

    void hiddenKeyRoundTrip_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<QString>("key");
        QTest::newRow("100 blanks") << "30 DAYS" << 100 << "7";
        QTest::newRow("200 blanks") << "EURO (P 61.20) " << 200 << "3";
        QTest::newRow("key of 10") << "CASH" << 100 << "1234567890";
        QTest::newRow("display ends in blanks") << "Philippine Peso " << 200 << "0";
    }
    void hiddenKeyRoundTrip()
    {
        QFETCH(QString, display);
        QFETCH(int, blanks);
        QFETCH(QString, key);
        const QString entry = HiddenKey::entry(display, key, blanks);
        QCOMPARE(entry.size(), display.size() + blanks + key.size());
        QCOMPARE(HiddenKey::keyOf(entry), key);

        QComboBox box;
        HiddenKey keys(&box);
        keys.add(QStringLiteral("OTHER"), QStringLiteral("99"));
        keys.add(display, key, blanks);
        QVERIFY(keys.select(key));
        QCOMPARE(keys.text(), entry);  // the whole entry, as callers read it
        QCOMPARE(keys.key(), key);
        keys.keepKey();
        QCOMPARE(tag(&box), key);
        QVERIFY(keys.selectEntry(QStringLiteral("OTHER") + QString(100, QLatin1Char(' ')) + QStringLiteral("99")));
        QCOMPARE(keys.key(), QStringLiteral("99"));
    }

    void hiddenKeyBoundToRows()
    {
        QComboBox box;
        HiddenKey keys(&box);
        keys.add(QStringLiteral("OLD"), QStringLiteral("1"));
        const QString cash = HiddenKey::entry(QStringLiteral("CASH"), QStringLiteral("2"));
        const QString credit = HiddenKey::entry(QStringLiteral("CREDIT"), QStringLiteral("10"));
        QSignalSpy changed(&box, &QComboBox::currentIndexChanged);
        keys.bind(makeRows({QStringLiteral("Terms")}, {{cash}, {credit}, {QVariant()}}), QStringLiteral("Terms"));
        QCOMPARE(box.count(), 3);
        QCOMPARE(box.itemText(1), credit);
        QCOMPARE(box.itemData(1).toString(), QStringLiteral("10"));
        QCOMPARE(box.itemText(2), QString());  // Null reads as empty text
        QCOMPARE(box.currentIndex(), -1);      // "OLD" is gone, nothing chosen
        QCOMPARE(changed.count(), 0);

        box.setCurrentIndex(1);
        keys.bind(makeRows({QStringLiteral("Terms")}, {{cash}, {credit}}), QStringLiteral("Terms"));
        QCOMPARE(keys.key(), QStringLiteral("10"));  // still shown after a reload

        // An editable box shows the start of the entry, not its key.
        QComboBox editable;
        editable.setEditable(true);
        HiddenKey(&editable).bind(makeRows({QStringLiteral("Terms")}, {{cash}, {credit}}), QStringLiteral("Terms"));
        QVERIFY(HiddenKey(&editable).select(QStringLiteral("10")));
        QCOMPARE(editable.lineEdit()->cursorPosition(), 0);
    }

    // ------------------------------------------------------------ list grid

    void gridReadByRowAndColumn()
    {
        ListGrid grid;
        grid.bind(makeRows({QStringLiteral("ItemID"), QStringLiteral("Name"), QStringLiteral("Qty")},
                           {{QStringLiteral("00002"), QStringLiteral("PARACETAMOL"), 5},
                            {QStringLiteral("00001"), QStringLiteral("amoxicillin"), 12},
                            {QStringLiteral("00003"), QVariant(), 100}}));
        QCOMPARE(grid.rows(), 4);
        QCOMPARE(grid.cols(), 3);
        QCOMPARE(grid.text(0, 1), QStringLiteral("Name"));
        QCOMPARE(grid.text(1, 0), QStringLiteral("00002"));
        QCOMPARE(grid.text(3, 1), QString());
        QCOMPARE(grid.value(2, 2).toInt(), 12);
        QCOMPARE(grid.row(), 1);  // a filled grid starts at its first data row
        QCOMPARE(grid.col(), 0);
        grid.setCurrentCell(2, 1);
        QCOMPARE(grid.row(), 2);
        QCOMPARE(grid.col(), 1);
        QVERIFY_THROWS_EXCEPTION(AppError, grid.text(4, 0));
        QVERIFY_THROWS_EXCEPTION(AppError, grid.text(1, 3));

        grid.setText(1, 2, QStringLiteral("6"));
        QCOMPARE(grid.text(1, 2), QStringLiteral("6"));
        grid.addRow({QStringLiteral("00004"), QStringLiteral("GAUZE")});
        QCOMPARE(grid.rows(), 5);
        QCOMPARE(grid.text(4, 1), QStringLiteral("GAUZE"));
        grid.removeRow(1);
        QCOMPARE(grid.text(1, 0), QStringLiteral("00001"));

        grid.bind({});
        QCOMPARE(grid.rows(), 1);
        QCOMPARE(grid.cols(), 0);
    }

    void gridColoursFollowTheirRowsWhenSorted()
    {
        ListGrid grid;
        grid.bind(makeRows({QStringLiteral("Name"), QStringLiteral("Qty")},
                           {{QStringLiteral("b"), 10}, {QStringLiteral("C"), 9}, {QStringLiteral("a"), 100}}));
        grid.setRowColors(1, Qt::red, Qt::white);
        grid.setCellColors(2, 1, Qt::yellow);
        QCOMPARE(grid.cellBackColor(1, 0), QColor(Qt::red));
        QCOMPARE(grid.cellForeColor(1, 1), QColor(Qt::white));
        QCOMPARE(grid.cellBackColor(2, 1), QColor(Qt::yellow));
        QVERIFY(!grid.cellBackColor(2, 0).isValid());
        QCOMPARE(grid.model()->data(grid.model()->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));

        grid.sortByColumn(1, Qt::AscendingOrder);  // numbers by value
        QCOMPARE(grid.text(1, 0), QStringLiteral("C"));
        QCOMPARE(grid.cellBackColor(1, 1), QColor(Qt::yellow));
        QCOMPARE(grid.cellBackColor(2, 0), QColor(Qt::red));
        grid.sortByColumn(0, Qt::AscendingOrder);  // text without regard to case
        QCOMPARE(grid.text(1, 0) + grid.text(2, 0) + grid.text(3, 0), QStringLiteral("abC"));
    }

    void gridWidthsInTwips()
    {
        ListGrid grid;
        grid.setShape(2, 3);
        grid.setColWidth(1, 3000);
        QCOMPARE(grid.columnWidth(1), 200);
        QCOMPARE(grid.colWidth(1), 3000);
        grid.setColWidth(2, 0);
        QVERIFY(grid.isColumnHidden(2));
        QCOMPARE(grid.colWidth(2), 0);
        grid.setColWidth(2, 1500);
        QVERIFY(!grid.isColumnHidden(2));
    }

    void gridWithoutHeadingRow()
    {
        ListGrid grid;
        grid.setFixedRows(0);
        grid.setShape(1, 2);
        grid.setText(0, 0, QStringLiteral("AMOXICILLIN"));
        grid.setText(0, 1, QStringLiteral("17"));
        QCOMPARE(grid.rows(), 1);
        QCOMPARE(grid.text(0, 1), QStringLiteral("17"));
        QVERIFY(grid.horizontalHeader()->isHidden());
    }

    // The heading row's size is kept between layouts, and measured again
    // when a heading, the headings shown or the font change.
    void gridHeadingRowFollowsItsHeadings()
    {
        ListGrid grid;
        grid.setShape(3, 2);
        grid.setText(0, 0, QStringLiteral("Code"));
        QHeaderView *header = grid.horizontalHeader();
        const int oneLine = header->sizeHint().height();
        grid.setText(0, 1, QStringLiteral("Unit\nof Measure"));
        QVERIFY(header->sizeHint().height() > oneLine);
        grid.setColWidth(1, 0);
        QCOMPARE(header->sizeHint().height(), oneLine);
        QFont larger = header->font();
        larger.setPointSize(larger.pointSize() * 3);
        header->setFont(larger);
        QVERIFY(header->sizeHint().height() > oneLine);
    }

    void longResultReachesTheViewInBatches()
    {
        QList<QVariantList> values;
        for (int i = 0; i < 2500; ++i)
            values << QVariantList{i};
        ListGrid grid;
        grid.bind(makeRows({QStringLiteral("n")}, values));
        QCOMPARE(grid.rows(), 2501);
        QCOMPARE(grid.model()->rowCount(), int(ListGridModel::Batch));
        QCOMPARE(grid.text(2500, 0), QStringLiteral("2499"));  // every row reads at once
        grid.setCurrentCell(2400, 0);
        QCOMPARE(grid.row(), 2400);
        QVERIFY(grid.model()->rowCount() >= 2400);
        grid.sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(grid.text(1, 0), QStringLiteral("2499"));
    }

    // The LIKE patterns match the typed text itself on both engines, in each
    // shape the searches use: {ilike}, an upper-cased pattern against
    // {upper}(column), and UPPER on both sides; as "holds" and as "starts with".
    void likePatternsAreLiteral_data() { literalsearch::addRows(); }
    void likePatternsAreLiteral()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        TESTDB_OPEN(db);
        const QStringList names = literalsearch::numbers();
        for (int i = 0; i < names.size(); ++i)
            db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName) VALUES (?, ?)"), {QString::number(i + 1), names[i]});
        const auto matching = [&db](const QString &condition, const QString &pattern) {
            QStringList listed;
            for (const Row &r : db.query(QStringLiteral("SELECT LastName FROM tbInvEmployee WHERE ") + condition + LikeEscape +
                                             QStringLiteral("ORDER BY CAST(EmployeeID AS INTEGER)"),
                                         {pattern}))
                listed << r.text(QStringLiteral("LastName"));
            return listed;
        };
        const QString ilike = QStringLiteral("LastName {ilike} ?");
        const QString upperColumn = QStringLiteral("{upper}(LastName) LIKE ?");
        const QString upperBoth = QStringLiteral("UPPER(LastName) LIKE UPPER(?)");
        QCOMPARE(matching(ilike, LikeContains(text)), found);
        QCOMPARE(matching(upperColumn, LikeContains(text.toUpper())), found);
        QCOMPARE(matching(upperBoth, LikeContains(text)), found);
        // Every name starts "R-": the typed text after it is found only at the start.
        const QString start = QStringLiteral("r-") + text;
        QStringList starting;
        for (const QString &name : found)
            if (name.startsWith(start, Qt::CaseInsensitive))
                starting << name;
        QCOMPARE(matching(ilike, LikePrefix(start)), starting);
        QCOMPARE(matching(upperColumn, LikePrefix(start.toUpper())), starting);
        QCOMPARE(matching(upperBoth, LikePrefix(start)), starting);
        QCOMPARE(matching(ilike, LikePrefix(text)), QStringList{});
    }

    void gridRunsItsOwnStatement_data() { testdb::addEngineRows(); }
    void gridRunsItsOwnStatement()
    {
        TESTDB_OPEN(db);
        const QString numbers = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
            "SELECT i AS Num, 'ROW ' || i AS Label FROM n WHERE i >= ? ORDER BY i");
        ListGrid grid;
        grid.bindQuery(db, numbers, {11});
        QCOMPARE(grid.rows(), 2491);
        QCOMPARE(grid.text(0, 1).toLower(), QStringLiteral("label"));
        QCOMPARE(grid.text(1, 1), QStringLiteral("ROW 11"));
        QCOMPARE(grid.model()->rowCount(), int(ListGridModel::Batch));
        // Another statement on the connection does not cut the result short.
        db.query(QStringLiteral("SELECT 1"));
        QCOMPARE(grid.text(2490, 1), QStringLiteral("ROW 2500"));
        QCOMPARE(grid.text(1500, 0).toInt(), 1510);
        // A date-time reads alike from both engines.
        grid.bindQuery(db, db.engine() == Engine::SQLite ? QStringLiteral("SELECT '2024-03-07 08:30:00' AS d")
                                                         : QStringLiteral("SELECT CAST('2024-03-07 08:30:00' AS timestamp) AS d"));
        QCOMPARE(grid.text(1, 0), QStringLiteral("2024-03-07 08:30:00"));
        QCOMPARE(grid.model()->data(grid.model()->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("2024-03-07 08:30:00"));
        grid.bindQuery(db, numbers, {11});
        grid.sortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(grid.text(1, 1), QStringLiteral("ROW 2500"));

        // Rows not read yet are read when asked for, after other statements.
        grid.bindQuery(db, numbers, {1});
        db.exec(QStringLiteral("CREATE TABLE scratch (x integer)"));
        testwait::settle();
        QCOMPARE(grid.text(2500, 1), QStringLiteral("ROW 2500"));
        // A transaction of the connection, rolled back while rows wait to be
        // read, leaves them readable.
        grid.bindQuery(db, numbers, {1});
        QCOMPARE(grid.model()->rowCount(), int(ListGridModel::Batch));
        QVERIFY_THROWS_EXCEPTION(AppError, runInTransaction(db, [&] {
            db.exec(QStringLiteral("INSERT INTO scratch (x) VALUES (1)"));
            throw AppError(1, QStringLiteral("test"), QStringLiteral("undone"));
        }, 1));
        QCOMPARE(grid.text(2500, 1), QStringLiteral("ROW 2500"));
        QCOMPARE(db.queryRow(QStringLiteral("SELECT COUNT(*) AS n FROM scratch")).integer("n"), 0);
        // A save on the connection while rows wait to be read goes through,
        // and the list keeps every row.
        grid.bindQuery(db, numbers, {1});
        runInTransaction(db, [&] { db.exec(QStringLiteral("INSERT INTO scratch (x) VALUES (2)")); }, 1);
        QCOMPARE(db.queryRow(QStringLiteral("SELECT COUNT(*) AS n FROM scratch")).integer("n"), 1);
        QCOMPARE(grid.rows(), 2501);
        QCOMPARE(grid.text(2500, 1), QStringLiteral("ROW 2500"));

        QVERIFY_THROWS_EXCEPTION(AppError, grid.bindQuery(db, QStringLiteral("SELECT nothing FROM nowhere")));
    }

    // A statement of the columns shown (a search run again) replaces the
    // rows in place: the view is not reset, yet shows the new rows only, no
    // row hidden that the new lines do not hide, from the top with the first
    // cell current; other columns reset the view.
    void gridBoundAgainWithItsColumns_data() { testdb::addEngineRows(); }
    void gridBoundAgainWithItsColumns()
    {
        TESTDB_OPEN(db);
        const QString numbers = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
            "SELECT i AS Num, 'ROW ' || i AS Label FROM n WHERE i BETWEEN ? AND ? ORDER BY i");
        ListGrid grid;
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.bindQuery(db, numbers, {1, 200});
        grid.setRowHidden(2, true);
        grid.setTopRow(150);
        QVERIFY(grid.topRow() > 100);
        QCOMPARE(grid.row(), 1);  // still the first cell: nothing moves the view back but the fill
        QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);

        struct Step { int from, to, rows; };
        for (const Step step : {Step{11, 15, 5}, Step{21, 2500, int(ListGridModel::Batch)}, Step{7, 8, 2}}) {
            grid.setCurrentCell(2, 1);
            grid.bindQuery(db, numbers, {step.from, step.to});
            QCOMPARE(grid.model()->rowCount(), step.rows);
            QCOMPARE(grid.text(1, 1), QStringLiteral("ROW %1").arg(step.from));
            QCOMPARE(grid.text(step.rows, 0).toInt(), step.from + step.rows - 1);
            QCOMPARE(grid.model()->data(grid.model()->index(step.rows - 1, 1), Qt::DisplayRole).toString(),
                     QStringLiteral("ROW %1").arg(step.from + step.rows - 1));
            QVERIFY(!grid.isRowHidden(2));
            QCOMPARE(grid.row(), 1);
            QCOMPARE(grid.col(), 0);
            grid.repaint();
        }
        // The first cell was current already: the list still starts at its top.
        grid.bindQuery(db, numbers, {1, 200});
        grid.setRowHidden(2, true);
        grid.setCurrentCell(1, 0);
        grid.setTopRow(150);
        QVERIFY(grid.topRow() > 100);
        grid.bindQuery(db, numbers, {31, 230});
        QCOMPARE(grid.topRow(), 1);
        QVERIFY(!grid.isRowHidden(2));
        QCOMPARE(grid.text(200, 1), QStringLiteral("ROW 230"));
        QCOMPARE(resets.count(), 0);
        grid.repaint();
        // An empty result of the same columns keeps its headings and no row.
        grid.bindQuery(db, numbers, {3000, 3001});
        QCOMPARE(grid.rows(), 1);
        QCOMPARE(grid.row(), 0);
        QCOMPARE(grid.text(0, 1).toLower(), QStringLiteral("label"));
        QCOMPARE(resets.count(), 0);

        grid.bindQuery(db, QStringLiteral("SELECT 'X' AS Other"));
        QCOMPARE(resets.count(), 1);
        QCOMPARE(grid.cols(), 1);
        QCOMPARE(grid.text(1, 0), QStringLiteral("X"));
        QCOMPARE(grid.row(), 1);
    }

    // A grid still reading its rows forward (SQLite) pins its connection to
    // the database as it was; once another workstation has saved, a save on
    // that connection must still go through, and the grid keeps every row.
    void gridReadingForwardLetsItsConnectionSave()
    {
        const ConnectionSpec spec = testdb::freshSpec(QStringLiteral("sqlite"));
        QVERIFY(!spec.sqliteFolder.isEmpty());
        Db db = Db::open(spec);
        db.exec(QStringLiteral("CREATE TABLE listed (n integer)"));
        db.exec(QStringLiteral("CREATE TABLE saved (n integer)"));
        db.exec(QStringLiteral("INSERT INTO listed (n) WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                               "WHERE i < 2500) SELECT i FROM c"));
        ListGrid grid;
        grid.bindQuery(db, QStringLiteral("SELECT n FROM listed ORDER BY n"));
        QCOMPARE(grid.model()->rowCount(), int(ListGridModel::Batch));
        Db other = Db::open(spec);
        other.exec(QStringLiteral("INSERT INTO saved (n) VALUES (1)"));
        runInTransaction(db, [&] { db.exec(QStringLiteral("INSERT INTO saved (n) VALUES (2)")); }, 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM saved")).toInt(), 2);
        QCOMPARE(grid.rows(), 2501);
        QCOMPARE(grid.text(2500, 0), QStringLiteral("2500"));
        // A grid gone or read to its end asks nothing more of the connection.
        grid.bindQuery(db, QStringLiteral("SELECT n FROM listed ORDER BY n"));
        {
            ListGrid gone;
            gone.bindQuery(db, QStringLiteral("SELECT n FROM listed ORDER BY n"));
        }
        QCOMPARE(grid.rows(), 2501);
        other.exec(QStringLiteral("INSERT INTO saved (n) VALUES (3)"));
        runInTransaction(db, [&] { db.exec(QStringLiteral("INSERT INTO saved (n) VALUES (4)")); }, 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM saved")).toInt(), 4);
    }

    // A statement failing part-way, read forward on both engines: the first
    // rows show before the rest is read; binding it throws when a failure
    // comes within the first batch and leaves a consistent, empty grid; a
    // failure met while the view asks for more rows keeps the rows read so
    // far and throws nothing.
    // A list reads each value as a statement of the connection does: a
    // number as a number of the same value, the rest of the same type; but a
    // date or a date-time as its text on both engines (made a date only when
    // a cell shows it), the same date.
    void gridReadsValuesAsTheConnection_data() { testdb::addEngineRows(); }
    void gridReadsValuesAsTheConnection()
    {
        TESTDB_OPEN(db);
        const bool pg = db.engine() == Engine::PostgreSQL;
        const QString values =
            pg ? QStringLiteral("SELECT CAST(? AS integer) AS i, CAST(-42 AS smallint) AS s, CAST(9007199254740993 AS bigint) AS b, "
                                "CAST(-12.3456 AS numeric(12,4)) AS n, CAST(0.1 AS double precision) AS f, "
                                "CAST('1e-7' AS real) AS r, CAST('NaN' AS numeric) AS nan, "
                                "CAST('-Infinity' AS double precision) AS inf, true AS t, "
                                "CAST(NULL AS numeric) AS nul, 'Ñoño 12' AS txt, CAST('2024-02-29' AS date) AS d, "
                                "CAST('2024-02-29 13:45:06.5' AS timestamp) AS ts")
               : QStringLiteral("SELECT ? AS i, -42 AS s, 9007199254740993 AS b, -12.3456 AS n, 0.1 AS f, 1e-7 AS r, "
                                "NULL AS nul, 'Ñoño 12' AS txt, '2024-02-29' AS d, '2024-02-29 13:45:06.5' AS ts");
        const Row expected = db.queryRow(values, {7});
        ListGrid grid;
        grid.bindQuery(db, values, {7});
        QCOMPARE(grid.cols(), expected.columnCount());
        for (int c = 0; c < grid.cols(); ++c) {
            const QVariant read = grid.gridModel()->line(0).values.at(c);
            const QVariant wanted = expected.value(c);
            const bool date = expected.columnName(c) == QLatin1String("d") || expected.columnName(c) == QLatin1String("ts");
            const bool same = wanted.isNull() ? read.isNull()
                              : date ? read.typeId() == QMetaType::QString && toDateTime(read) == toDateTime(wanted)
                                           && toDateTime(read).isValid()
                                     : (isNumber(wanted) ? isNumber(read) : read.typeId() == wanted.typeId())
                                           && read.toString() == wanted.toString();
            QVERIFY2(same,
                     qPrintable(QStringLiteral("%1: %2 (%3), wanted %4 (%5)")
                                    .arg(expected.columnName(c), read.toString(), QLatin1String(read.typeName()),
                                         wanted.toString(), QLatin1String(wanted.typeName()))));
        }
    }

    void gridStatementFailingPartWay_data() { testdb::addEngineRows(); }
    void gridStatementFailingPartWay()
    {
        TESTDB_OPEN(db);
        // Fails on row `?` only: abs() of the smallest integer ("integer
        // overflow") on SQLite, a division by zero on PostgreSQL.
        const QString failing = QStringLiteral(
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 2500) SELECT i AS Num, %1 AS Big FROM c")
            .arg(db.engine() == Engine::SQLite ? QStringLiteral("abs(-9223372036854775807 - (i = ?))")
                                               : QStringLiteral("1 / (i - ?)"));
        ListGrid grid;
        grid.resize(400, 300);
        grid.show();
        grid.bindQuery(db, failing, {0});
        QCOMPARE(grid.model()->rowCount(), int(ListGridModel::Batch));
        // The view hears once that the rows went: a reset, or (the same
        // columns on SQLite) the rows removed.
        QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
        QSignalSpy removals(grid.model(), &QAbstractItemModel::rowsRemoved);
        QVERIFY_THROWS_EXCEPTION(AppError, grid.bindQuery(db, failing, {500}));
        QCOMPARE(resets.count() + removals.count(), 1);
        QCOMPARE(grid.model()->rowCount(), 0);
        QCOMPARE(grid.rows(), 1);
        grid.repaint();

        grid.bindQuery(db, failing, {1500});
        QCOMPARE(grid.model()->rowCount(), int(ListGridModel::Batch));
        QVERIFY(grid.model()->canFetchMore({}));
        grid.model()->fetchMore({});
        // SQLite hands rows over one by one, PostgreSQL's cursor a batch at
        // a time: the batch that failed brings none of its rows.
        const int kept = db.engine() == Engine::SQLite ? 1499 : int(ListGridModel::Batch);
        QCOMPARE(grid.model()->rowCount(), kept);
        QVERIFY(!grid.model()->canFetchMore({}));
        QCOMPARE(grid.text(kept, 0), QString::number(kept));
        grid.repaint();
    }
    // A list left half-read, bound again or closed, is stopped where it is:
    // the statement below never ends, so reading it to its end first would
    // hang. The caller's connection is free all along.
    void gridLeftHalfReadStops_data() { testdb::addEngineRows(); }
    void gridLeftHalfReadStops()
    {
        TESTDB_OPEN(db);
        const QString endless =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i AS Num FROM n");
        db.exec(QStringLiteral("CREATE TABLE listed (n integer)"));
        db.exec(QStringLiteral("INSERT INTO listed (n) VALUES (1), (2), (3)"));
        QElapsedTimer clock;
        clock.start();
        {
            ListGrid closed;
            closed.bindQuery(db, endless);
            QCOMPARE(closed.model()->rowCount(), int(ListGridModel::Batch));
        }
        ListGrid cleared;  // emptied, keeping its columns
        cleared.bindQuery(db, endless);
        cleared.clear();
        QCOMPARE(cleared.rows(), 1);
        QCOMPARE(cleared.cols(), 1);
        ListGrid grid;
        grid.bindQuery(db, endless);
        QCOMPARE(grid.text(1500, 0), QStringLiteral("1500"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM listed")).toInt(), 3);
        grid.bindQuery(db, endless);
        QCOMPARE(grid.text(1, 0), QStringLiteral("1"));
        grid.bindQuery(db, QStringLiteral("SELECT n FROM listed WHERE n > ? ORDER BY n"), {1});
        // Waiting for the statement's time-out (30 s) instead would also end it.
        QVERIFY2(clock.elapsed() < 10000, "a list left half-read waited for its statement");
        QCOMPARE(grid.rows(), 3);
        QCOMPARE(grid.text(2, 0), QStringLiteral("3"));
        // A failing statement leaves the grid able to list again.
        QVERIFY_THROWS_EXCEPTION(AppError, grid.bindQuery(db, QStringLiteral("SELECT nothing FROM nowhere")));
        grid.bindQuery(db, QStringLiteral("SELECT n FROM listed ORDER BY n"));
        QCOMPARE(grid.rows(), 4);
    }

    // A list run again (a search, a reload) reuses its statement as
    // prepared: once on the connection, run each time, also after being
    // left half-read.
    void gridKeepsItsStatementPrepared_data() { testdb::addEngineRows(); }
    void gridKeepsItsStatementPrepared()
    {
        TESTDB_OPEN(db);
        const QString numbers = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
            "SELECT i AS kept_statement FROM n WHERE i >= ? ORDER BY i");
        ListGrid grid;
        for (int from : {1, 2, 3}) {
            grid.bindQuery(db, numbers, {from});
            QCOMPARE(grid.text(1, 0), QString::number(from));
            QCOMPARE(grid.model()->rowCount(), int(ListGridModel::Batch));  // left half-read
        }
        grid.bindQuery(db, numbers, {2000});
        QCOMPARE(grid.rows(), 502);
        Db &on = grid.gridModel()->readConnection(db);
        const Row kept = on.queryRow(
            db.engine() == Engine::SQLite
                ? QStringLiteral("SELECT COUNT(*) AS statements, MAX(run) AS runs FROM sqlite_stmt "
                                 "WHERE sql LIKE '%kept_statement%' AND sql NOT LIKE '%sqlite_stmt%'")
                : QStringLiteral("SELECT COUNT(*) AS statements, MAX(generic_plans + custom_plans) AS runs "
                                 "FROM pg_prepared_statements "
                                 "WHERE statement LIKE '%kept_statement%' AND statement NOT LIKE '%pg_prepared%'"));
        QCOMPARE(kept.integer(QStringLiteral("statements")), 1);
        QCOMPARE(kept.integer(QStringLiteral("runs")), 4);
    }

    // A key looked up is planned once for every value; the statements after
    // it are planned again for each run's values.
    void gridPlansKeyLookupsOnce_data() { testdb::addEngineRows(); }
    void gridPlansKeyLookupsOnce()
    {
        TESTDB_OPEN(db);
        const QString numbers =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) ");
        ListGrid grid;
        for (int key : {7, 8, 9}) {
            grid.bindQuery(db, numbers + QStringLiteral("SELECT i AS planned_once FROM n WHERE i = ?"), {key},
                           StatementPlan::Once);
            QCOMPARE(grid.rows(), 2);
            QCOMPARE(grid.text(1, 0), QString::number(key));
        }
        grid.bindQuery(db, numbers + QStringLiteral("SELECT i AS planned_each FROM n WHERE i >= ? ORDER BY i"), {48});
        QCOMPARE(grid.rows(), 4);
        if (db.engine() == Engine::PostgreSQL) {
            const Rows plans = grid.gridModel()->readConnection(db).query(QStringLiteral(
                "SELECT generic_plans, custom_plans FROM pg_prepared_statements "
                "WHERE statement LIKE '%planned_%' AND statement NOT LIKE '%pg_prepared%' ORDER BY statement"));
            QCOMPARE(plans.size(), 2);
            QCOMPARE(plans[0].integer(QStringLiteral("generic_plans")), 0);  // planned_each
            QCOMPARE(plans[0].integer(QStringLiteral("custom_plans")), 1);
            QCOMPARE(plans[1].integer(QStringLiteral("generic_plans")), 3);  // planned_once
            QCOMPARE(plans[1].integer(QStringLiteral("custom_plans")), 0);
        }
    }
};

INV_TEST_MAIN(TestKit)
#include "tst_kit.moc"
