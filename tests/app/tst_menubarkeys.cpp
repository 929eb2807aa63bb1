// The menu bar by keys alone, whatever child window is in front: Alt
// pressed and released alone, or F10, highlights the first menu without
// opening it; the arrows move along the bar, Enter opens the highlighted
// menu, Escape closes it and then leaves the bar, the focus back where it
// was. The child window's own Alt letters stay its own.

#include "app/documentlist.h"
#include "app/frmInvMain.h"
#include "common/commandrights.h"
#include "common/modal.h"
#include "common/purchasinguser.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/forms/form.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {


// The menu whose title the bar highlights, by its object name.
QString highlighted(const QMenuBar *bar)
{
    const QAction *a = bar->activeAction();
    return a && a->menu() ? a->menu()->objectName() : QString();
}

void pressBarKey(QWidget *at, const QString &key)
{
    if (key == QLatin1String("Alt")) {
        QTest::keyPress(at, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(at, Qt::Key_Alt, Qt::AltModifier);
    } else {
        QTest::keyClick(at, Qt::Key_F10);
    }
}

}  // namespace

class TestMenuBarKeys : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { purchasinguser::reset(); }

    void barByKeysFromAnyWindow_data()
    {
        QTest::addColumn<QString>("item");     // the menu item whose window is in front
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("start");    // the control that has the focus
        QTest::addColumn<QString>("key");
        for (const char *key : {"Alt", "F10"}) {
            QTest::addRow("order list's search box, %s", key) << "mnuPO" << "frmPOHeader" << "search box" << key;
            QTest::addRow("category editor's search box, %s", key) << "mnuCategory" << "frmBuildCategory" << "txtSearch" << key;
            QTest::addRow("stock card's product box, %s", key) << "mnuStockCard" << "frmStockCard" << "txtProdCode" << key;
        }
    }
    void barByKeysFromAnyWindow()
    {
        QFETCH(QString, item);
        QFETCH(QString, screen);
        QFETCH(QString, start);
        QFETCH(QString, key);
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        commandrights::holdEveryRight();
        purchasinguser::Answers answers;
        const auto main = purchasinguser::mainWindow();
        QMenuBar *bar = main->menuBar();
        // Twice: the second opening of the window takes the keys as the first.
        for (int opening = 0; opening < 2; ++opening) {
            purchasinguser::openFromMenu(*main, item);
            inv::Form *form = inv::form(screen);
            QVERIFY(form && form->isVisible() && form->subWindow());
            auto *list = qobject_cast<DocumentList *>(form);
            QWidget *from = list ? static_cast<QWidget *>(list->searchBox()) : form->findChild<QWidget *>(start);
            QVERIFY(from);
            from->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), from);

            pressBarKey(from, key);
            QTRY_VERIFY(bar->hasFocus());
            QCOMPARE(highlighted(bar), QString("mnuTransaction"));
            QVERIFY(!QApplication::activePopupWidget());   // highlighted, not opened
            QTest::keyClick(bar, Qt::Key_Right);
            QTest::keyClick(bar, Qt::Key_Right);
            QCOMPARE(highlighted(bar), QString("mnuReports"));
            QVERIFY(!QApplication::activePopupWidget());
            QTest::keyClick(bar, Qt::Key_Return);
            QTRY_VERIFY(QApplication::activePopupWidget());
            QCOMPARE(QApplication::activePopupWidget()->objectName(), QString("mnuReports"));
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_COMPARE(QApplication::focusWidget(), from);
            QCOMPARE(highlighted(bar), QString());
            QVERIFY(form->isVisible());

            // The list's own Alt letter is still its own: "&Refresh", not "&Reports".
            if (list) {
                QTest::keyClick(from, Qt::Key_R, Qt::AltModifier);
                QApplication::processEvents();
                QVERIFY(!QApplication::activePopupWidget());
                QVERIFY(!bar->hasFocus());
            }
            form->subWindow()->close();
            QTRY_VERIFY(!form->isVisible());
        }
        QCOMPARE(answers.texts, QStringList{});
    }

    // A modal dialog keeps its keys: F10 and Alt there leave the bar alone.
    void modalDialogKeepsItsKeys()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        purchasinguser::Answers answers;
        const auto main = purchasinguser::mainWindow("mnuPr");
        QMenuBar *bar = main->menuBar();
        auto *list = inv::form(QStringLiteral("frmRIVHeader"));
        QVERIFY(list && list->isVisible());
        inv::Form *entry = inv::form(QStringLiteral("frmRIVDetails"));
        bool checked = false;
        {
            const auto steps = testmodal::whenShown(entry, [&] {
                QWidget *at = QApplication::focusWidget();
                QVERIFY(at && entry->isAncestorOf(at));
                pressBarKey(at, QStringLiteral("F10"));
                pressBarKey(at, QStringLiteral("Alt"));
                QApplication::processEvents();
                QVERIFY(!bar->hasFocus());
                QCOMPARE(highlighted(bar), QString());
                QCOMPARE(QApplication::focusWidget(), at);
                checked = true;
                QTest::keyClick(at, Qt::Key_Escape);
            });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
            QTRY_VERIFY(steps.ran());
        }
        QVERIFY(checked);
    }
};

INV_TEST_MAIN(TestMenuBarKeys)
#include "tst_menubarkeys.moc"
