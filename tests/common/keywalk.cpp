#include "common/keywalk.h"

#include "app/maincommands.h"
#include "app/mainmenu.h"
#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/commandrights.h"
#include "common/docfixture.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/waits.h"
#include "platform/forms/form.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

using maincommands::Kind;

namespace keywalk {

namespace {
// A user of the administrators' department with every right, working at
// the fixture's locations; the documents give the lists rows.
bool signInWithEverything(inv::Db &db)
{
    const docfixture::Documents fx(db);
    testdb::createUser(db, QStringLiteral("EMP1"), QStringLiteral("pw"), QStringLiteral("00"), QStringLiteral("EMP ONE"));
    if (!signedin::signIn(db, QStringLiteral("EMP1"), QStringLiteral("pw")))
        return false;
    commandrights::holdEveryRight();
    modInventory::InventoryTypeAccess = QStringLiteral("A");
    return true;
}
}  // namespace

std::unique_ptr<frmInvMain> openMainWindow(inv::Db &db, const QString &withheld)
{
    if (!signInWithEverything(db))
        return nullptr;
    if (!withheld.isEmpty())
        *modInventory::Rights.find(withheld) = false;
    auto main = mainwindow::openActive();
    if (main)
        main->Load();
    return main;
}

QString nameOf(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(none)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

bool inside(const QWidget *window, const QWidget *w) { return w && (w == window || window->isAncestorOf(w)); }

QLineEdit *shownBox(QWidget *screen, const QString &name)
{
    for (QLineEdit *box : screen->findChildren<QLineEdit *>(name))
        if (box->isVisible())
            return box;
    return nullptr;
}

namespace {
QStringList namesOf(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *w : widgets)
        names << nameOf(w);
    return names;
}


// The controls Tab should reach: shown, enabled, taking the focus by Tab,
// not standing in for another (a combo box's own text box), and of a group
// of options only the chosen one (Tab enters a group at its chosen option).
QList<QWidget *> tabStops(QWidget *window)
{
    QList<QWidget *> stops;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        if (qobject_cast<QLineEdit *>(w) && (qobject_cast<QComboBox *>(w->parentWidget()) ||
                                             qobject_cast<QAbstractSpinBox *>(w->parentWidget())))
            continue;
        if (auto *option = qobject_cast<QRadioButton *>(w); option && option->autoExclusive() && !option->isChecked()) {
            bool groupChosen = false;
            for (QRadioButton *other : w->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
                groupChosen |= other->isVisible() && other->autoExclusive() && other->isChecked();
            if (groupChosen)
                continue;
        }
        stops << w;
    }
    return stops;
}

// The controls in the order Tab (or Shift+Tab) reaches them, from the
// focused one round to it again. A control may hold the focus for a few
// presses (a date's sections); one that keeps it longer traps the key.
struct Walk {
    QList<QWidget *> order;
    QString fault;
};

// The messages of the running row (a field's check refusing the value it holds).
testdb::MessageLog *messagesShown = nullptr;

Walk walkKeys(QWidget *window, bool backwards)
{
    Walk walk;
    const qsizetype messagesBefore = messagesShown ? messagesShown->shown.size() : 0;
    const auto messageSince = [&] {
        return messagesShown && messagesShown->shown.size() > messagesBefore
                   ? QStringLiteral(" after the message \"%1\"").arg(messagesShown->texts().mid(messagesBefore).join(QLatin1String("\", \"")))
                   : QString();
    };
    QWidget *start = QApplication::focusWidget();
    if (!inside(window, start)) {
        walk.fault = QStringLiteral("the focus is not in the window but on ") + nameOf(start);
        return walk;
    }
    walk.order << start;
    QWidget *at = start;
    int samePresses = 0;
    for (int press = 0; press < 600; ++press) {
        if (backwards)
            QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(at, Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!inside(window, now)) {
            walk.fault = QStringLiteral("%1 from %2 left the window for %3")
                             .arg(backwards ? "Shift+Tab" : "Tab", nameOf(at), nameOf(now));
            return walk;
        }
        if (now == at) {
            // A location box keeps the focus until it names a location: the
            // user picks the first one and goes on.
            auto *list = qobject_cast<QComboBox *>(at);
            if (samePresses == 1 && list && list->isEditable() && list->count() > 0 && list->currentText() != list->itemText(0)) {
                list->lineEdit()->selectAll();
                QTest::keyClicks(list->lineEdit(), list->itemText(0));
            }
            // A grid takes Tab from cell to cell and leaves after its last.
            const auto *grid = qobject_cast<QAbstractItemView *>(at);
            const int cells = grid && grid->model() ? grid->model()->rowCount() * grid->model()->columnCount() : 0;
            if (++samePresses > std::max(40, cells + 1)) {
                walk.fault = QStringLiteral("%1 stays in %2%3").arg(backwards ? "Shift+Tab" : "Tab", nameOf(at), messageSince());
                return walk;
            }
            continue;
        }
        if (now == start)
            return walk;
        samePresses = 0;
        if (walk.order.contains(now)) {
            walk.fault = QStringLiteral("%1 goes round without coming back to %2: %3")
                             .arg(backwards ? "Shift+Tab" : "Tab", nameOf(start), namesOf(walk.order).join(QLatin1String(", ")));
            return walk;
        }
        walk.order << now;
        at = now;
    }
    walk.fault = QStringLiteral("no way round");
    return walk;
}

// Every Alt letter that reaches something in the window: its buttons,
// labels of a box, frames, tabs, and the main menu bar's menus when the
// window is one of its child windows.
QMultiMap<QChar, QString> accessKeys(QWidget *window, const QMenuBar *menuBar)
{
    QMultiMap<QChar, QString> keys;
    const auto add = [&](const QString &text, const QString &owner) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            keys.insert(QChar(key[0].key()), owner);
    };
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->isEnabled())
            add(b->text(), QStringLiteral("button ") + nameOf(b));
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->isVisible() && l->buddy())
            add(l->text(), nameOf(l));
    for (QGroupBox *g : window->findChildren<QGroupBox *>())
        if (g->isVisible() && g->isEnabled())
            add(g->title(), nameOf(g));
    for (QTabBar *t : window->findChildren<QTabBar *>())
        if (t->isVisible() && t->isEnabled())
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i))
                    add(t->tabText(i), nameOf(t) + QLatin1Char('_') + QString::number(i));
    if (menuBar)
        for (QAction *menu : menuBar->actions())
            if (menu->isVisible())
                add(menu->text(), QStringLiteral("menu bar ") + menu->text());
    return keys;
}

// What a user sees in the window's boxes, ticks, choices and lists.
QMap<QString, QString> contents(QWidget *window)
{
    QMap<QString, QString> seen;
    int unnamed = 0;
    const auto key = [&](QWidget *w) {
        return w->objectName().isEmpty() ? QStringLiteral("#%1 %2").arg(++unnamed).arg(w->metaObject()->className())
                                         : w->objectName();
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (auto *box = qobject_cast<QLineEdit *>(w)) {
            if (!qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
                seen.insert(key(w), box->text());
        } else if (auto *tick = qobject_cast<QAbstractButton *>(w); tick && tick->isCheckable()) {
            seen.insert(key(w), tick->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
        } else if (auto *list = qobject_cast<QComboBox *>(w)) {
            seen.insert(key(w), list->currentText());
        } else if (auto *date = qobject_cast<QDateTimeEdit *>(w)) {
            // The day only: a box showing the time now moves on between openings.
            seen.insert(key(w), date->date().toString(Qt::ISODate));
        } else if (auto *text = qobject_cast<QPlainTextEdit *>(w)) {
            seen.insert(key(w), text->toPlainText());
        } else if (auto *rich = qobject_cast<QTextEdit *>(w)) {
            seen.insert(key(w), rich->toPlainText());
        } else if (auto *grid = qobject_cast<QAbstractItemView *>(w); grid && grid->model()) {
            seen.insert(key(w), QStringLiteral("%1 rows").arg(grid->model()->rowCount()));
        }
    }
    return seen;
}

QStringList differences(const QMap<QString, QString> &first, const QMap<QString, QString> &second)
{
    QStringList changed;
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        if (second.value(it.key()) != it.value())
            changed << QStringLiteral("%1 \"%2\" became \"%3\"").arg(it.key(), it.value(), second.value(it.key()));
    return changed;
}

// Leaves the window mid-work: something typed into its first free text box.
void typeSomething(const QList<QWidget *> &order)
{
    for (QWidget *w : order)
        if (auto *box = qobject_cast<QLineEdit *>(w); box && !box->isReadOnly()) {
            box->setFocus();
            QTest::keyClicks(box, QStringLiteral("7"));
            return;
        }
}


// What one opening found.
struct Opening {
    bool shown = false;
    QMap<QString, QString> contents;
    QStringList faults;
    QString tabFault;  // a control keeping Tab or Shift+Tab
};

// Works the opened window as a user: Tab round and back, the access
// keys counted, something typed, then Escape; a window that stays open
// after Escape is closed as its close box closes it.
void work(QWidget *window, const QMenuBar *menuBar, const QString &sharedLetters, bool escapeCloses,
                 Opening &found)
{
    found.shown = window->isVisible();
    found.contents = contents(window);
    if (!inside(window, QApplication::focusWidget()))
        window->setFocus();
    if (!inside(window, QApplication::focusWidget()))
        found.faults << QStringLiteral("the window takes no focus: ") + nameOf(QApplication::focusWidget()) + QLatin1Char(' ') + nameOf(QApplication::activeWindow());

    // The first round settles the fields (a location box named); the
    // second is the order the window keeps.
    const Walk settling = walkKeys(window, false);
    const Walk forward = settling.fault.isEmpty() ? walkKeys(window, false) : settling;
    const Walk backward = walkKeys(window, true);
    if (!forward.fault.isEmpty())
        found.tabFault = forward.fault;
    else if (!backward.fault.isEmpty())
        found.tabFault = backward.fault;
    if (forward.fault.isEmpty()) {
        QStringList missed;
        for (QWidget *w : tabStops(window))
            if (!forward.order.contains(w))
                missed << nameOf(w);
        if (!missed.isEmpty())
            found.faults << QStringLiteral("Tab never reaches ") + missed.join(QLatin1String(", "));
    }
    if (forward.fault.isEmpty() && backward.fault.isEmpty()) {
        // A button that leaving a field enables or disables (the stock
        // card's "&OK") is in one round only; the others keep the order.
        QList<QWidget *> ahead, reversed;
        for (QWidget *w : forward.order.mid(1))
            if (backward.order.contains(w))
                ahead << w;
        for (QWidget *w : backward.order.mid(1))
            if (forward.order.contains(w))
                reversed.prepend(w);
        if (ahead != reversed)
            found.faults << QStringLiteral("Shift+Tab does not retrace Tab: %1 against %2")
                                .arg(namesOf(forward.order).join(QLatin1String(", ")),
                                     namesOf(backward.order).join(QLatin1String(", ")));
    }

    // In a child window the window's own control takes a letter it
    // shares with the menu bar, a button before any other control;
    // elsewhere a shared letter reaches each owner in turn.
    const QMultiMap<QChar, QString> keys = accessKeys(window, menuBar);
    for (const QChar letter : keys.uniqueKeys()) {
        const QStringList owners = keys.values(letter);
        if (owners.size() < 2)
            continue;
        const auto buttons = std::count_if(owners.cbegin(), owners.cend(),
                                           [](const QString &o) { return o.startsWith(QLatin1String("button ")); });
        if (!(menuBar && sharedLetters.contains(letter) && buttons <= 1))
            found.faults << QStringLiteral("Alt+%1 is taken by %2").arg(letter, owners.join(QLatin1String(" and ")));
    }

    typeSomething(forward.order);
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window, Qt::Key_Escape);
    testwait::settle();
    if (window->isVisible() == escapeCloses)
        found.faults << (escapeCloses ? QStringLiteral("Escape leaves the window open")
                                      : QStringLiteral("Escape closes the window"));
    if (window->isVisible()) {
        auto *form = qobject_cast<inv::Form *>(window);
        if (form && form->subWindow())
            form->subWindow()->close();
        else
            window->close();
    }
    testwait::settle();
}

// Opens the screen of `item` as its menu item does and works it.
Opening open(frmInvMain &main, const maincommands::Command &command, const QString &sharedLetters,
                    bool escapeCloses)
{
    Opening found;
    inv::Form *screen = inv::form(command.screen, command.role);
    QAction *action = main.menuAction(command.item);
    if (!screen || !action)
        return found;
    const bool modal = command.how == inv::ShowAs::Modal || command.kind == Kind::StockCardBalance;
    if (modal) {
        const auto steps = testmodal::whenShown(screen, [&] { work(screen, nullptr, sharedLetters, escapeCloses, found); });
        action->trigger();
        return found;
    }
    action->trigger();
    testwait::settle();
    QWidget *top = screen->subWindow() ? static_cast<QWidget *>(screen) : screen;
    if (!screen->subWindow()) {
        QApplication::setActiveWindow(screen);
        if (!QTest::qWaitForWindowActive(screen, testwait::CeilingMs))
            return found;
    }
    work(top, screen->subWindow() ? main.menuBar() : nullptr, sharedLetters, escapeCloses, found);
    return found;
}

// Where the item stands in the menu bar: the top menu holding it and its place among all items.
struct Place {
    QString menu;
    qsizetype at = -1;
};
Place placeOf(const QString &item)
{
    Place place;
    const auto items = mainmenu::menuItems();
    for (qsizetype i = 0; i < qsizetype(items.size()); ++i) {
        if (items[i].level == 0)
            place.menu = QLatin1String(items[i].name);
        if (item == QLatin1String(items[i].name))
            return {place.menu, i};
    }
    return {};
}

}  // namespace

void addWalkRows(const QStringList &menus, const QString &from, const QString &until)
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("item");
    // Letters the screen's own captions give to more than one of its controls, or
    // to a control and the menu bar.
    QTest::addColumn<QString>("sharedLetters");
    QTest::addColumn<bool>("escapeCloses");

    // Screens whose Escape does nothing.
    const QStringList escapeKept{"frmOptions", "frmTransferItem", "frmStockCard", "frmAdjustBalanceLocation",
                                 "frmAdjustCount", "frmBuildKitItems", "frmCardDiscountedItems",
                                 "frmBuildUnitOfMeasure", "frmBuildCategory", "frmBuildSubClass", "frmGroupType",
                                 "frmBuildAntibioticClassification", "frmBuildPrescription", "frmBuildKit",
                                 "frmCardType", "frmBuildClassification", "frmBuildProduct",
                                 "frmBuildProductDept", "frmBuildLocation", "frmBuildSupplier", "frmBuildTerms",
                                 "frmBuildLocationType", "frmBuildBusinessType", "frmBuildDivision", "frmDateRange"};
    // "&Refresh" of the lists and editors, "&Edit" beside the tab
    // "&Edit/Add", the stock card's "&Tabular Form" and "&Recompute
    // Balance", the requisition query's frames "&Search" and "&Report".
    const QHash<QString, QString> sharedLetters{
        {"frmRIVHeader", "R"}, {"frmPOHeader", "R"}, {"frmRRHeader", "R"}, {"frmWithdrawHeader", "R"},
        {"frmBuildProduct", "ER"}, {"frmBuildProductDept", "ER"}, {"frmBuildLocation", "ER"},
        {"frmBuildSupplier", "ER"}, {"frmBuildTerms", "ER"}, {"frmBuildLocationType", "ER"},
        {"frmBuildBusinessType", "ER"}, {"frmBuildUnitOfMeasure", "ER"}, {"frmBuildCategory", "ER"},
        {"frmBuildSubClass", "ER"}, {"frmBuildClassification", "ER"}, {"frmStockCard", "TR"},
        {"frmPRQuery", "RS"}};
    QSet<QString> seen;
    for (const maincommands::Command &command : maincommands::commands()) {
        if (command.kind != Kind::Screen && command.kind != Kind::StockCardBalance)
            continue;
        if (!mainmenu::findItem(command.item) || !inv::formExists(command.screen))
            continue;
        const mainmenu::MenuItem *menuItem = mainmenu::findItem(command.item);
        if (command.onlyWhere || !menuItem->enabled || (!menuItem->shown && !menuItem->site.behaviour))
            continue;  // a site's own item, or one the menus never show
        const QString key = command.screen + QLatin1Char('/') + command.role + QLatin1Char('/') + command.variant;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        const Place place = placeOf(command.item);
        if (!menus.contains(place.menu) || (!from.isEmpty() && place.at < placeOf(from).at) ||
            (!until.isEmpty() && place.at >= placeOf(until).at))
            continue;
        for (const QString &engine : testdb::engines())
            testdb::newEngineRow(engine, qPrintable(command.item))
                << command.item << sharedLetters.value(command.screen) << !escapeKept.contains(command.screen);
    }
}

void walkRow()
{
    QFETCH(QString, item);
    QFETCH(QString, sharedLetters);
    QFETCH(bool, escapeCloses);
    TESTDB_OPEN(db);
    testdb::MessageLog messages(QMessageBox::Yes);
    messagesShown = &messages;
    const auto forget = qScopeGuard([] { messagesShown = nullptr; });
    const auto main = openMainWindow(db);
    QVERIFY(main);
    const maincommands::Command *command = maincommands::find(item, site());
    QVERIFY(command);

    const Opening first = open(*main, *command, sharedLetters, escapeCloses);
    QVERIFY2(first.shown, "the first opening shows no window");
    const Opening second = open(*main, *command, sharedLetters, escapeCloses);
    QVERIFY2(second.shown, "the second opening shows no window");

    QVERIFY2(first.faults.isEmpty(), qPrintable(first.faults.join(QLatin1String("; "))));
    const QStringList unclean = differences(first.contents, second.contents);
    QVERIFY2(unclean.isEmpty(), qPrintable(QStringLiteral("the second opening is not clean: ") +
                                           unclean.join(QLatin1String("; "))));
    QVERIFY2(first.tabFault.isEmpty(), qPrintable(first.tabFault));
}

}  // namespace keywalk
