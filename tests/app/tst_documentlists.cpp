// The document lists and the report viewer as a user meets them in the main
// window, on both engines: each opening and each activation of a list's
// child window lists it afresh (also after another workstation's insert),
// the list's own access keys win over the menu bar's while it has the
// focus, and a report opened over the lists is the active window that
// Escape and Ctrl+F4 close.

#include "app/documentlist.h"
#include "app/frmReportViewer.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/documentscreen.h"
#include "common/mainwindow.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using modInventory::Conn;

namespace {

enum { New, Edit, Print, Post, Delete, Refresh, Exit };

// U1's requisitions 1 (ordered on PO-0001) and 2, and E2's requisition 3,
// never listed for U1.
void addRequisition(inv::Db &db, int rec, const QString &user)
{
    testdb::insertRow(db, "tbInvRIVHeader", {{"RecordNumber", rec}, {"RIVNumber", QString("RIV-%1").arg(rec)},
                                              {"LocationID", "101"}, {"UserID", user}, {"Requisitioner", user}});
    testdb::insertRow(db, "tbInvRIVDetails", {{"RecordNumber", rec}, {"SequenceNumber", 1}, {"ItemID", "A1"},
                                              {"Qty", rec}, {"Packing", 10}, {"UnitCost", 2.5}});
}

// Orders of U1's location 101 (1 unprocessed, 2 with a back order) and one
// of 102, never listed for U1.
void addOrder(inv::Db &db, int rec, const QString &location, const QString &status, int rivRecord = 0)
{
    const QString number = QString("PO-%1").arg(rec, 4, 10, QChar('0'));
    testdb::insertRow(db, "tbInvPOHeader", {{"RecordNumber", rec}, {"PONumber", number}, {"SupplierID", "S1"},
                                             {"LocationID", location}, {"OrderDate", QDateTime(QDate(2026, 3, rec), QTime(8, 0))},
                                             {"TotalCost", 100.0 * rec}, {"OrderStatus", status}});
    testdb::insertRow(db, "tbInvPODetails", {{"RecordNumber", rec}, {"SequenceNumber", 1}, {"PONumber", number},
                                             {"ItemID", "A1"}, {"Quantity", 1}, {"OrderStatus", status},
                                             {"LocationID", location}, {"RIVRecordNumber", rivRecord},
                                             {"RIVSequenceNumber", 1}});
}

void seed(inv::Db &db)
{
    testdb::insertRow(db, "tbInvLocation", {{"LocationID", "101"}, {"Location", "CENTRAL SUPPLY"}});
    testdb::insertRow(db, "tbInvLocation", {{"LocationID", "102"}, {"Location", "PHARMACY"}});
    testdb::insertRow(db, "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", "101"}});
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", "S1"}, {"SupplierName", "ALPHA DRUG"}});
    addRequisition(db, 1, "U1");
    addRequisition(db, 2, "U1");
    addRequisition(db, 3, "E2");
    addOrder(db, 1, "101", "U", 1);
    addOrder(db, 2, "101", "B");
    addOrder(db, 3, "102", "U");
}

bool signIn(inv::Db &db)
{
    testdb::createUser(db, "U1", "pw", "4", "U", {"isRIV", "isPOTransaction", "isPriceList"});
    return signedin::signIn(db, "U1", "pw");
}

DocumentList *list(const char *name) { return qobject_cast<DocumentList *>(inv::form(QLatin1String(name))); }

// What a list shows: its heading of column 2 and the numbers of its rows
// (column 3 of requisitions, 4 of orders); "-" for a list never filled.
QString shown(DocumentList *l)
{
    inv::ListGrid *grid = l->grid();
    const bool orders = l->objectName() == QLatin1String("frmPOHeader");
    QStringList numbers;
    for (int r = 1; grid->isEnabled() && r < grid->rows(); ++r)
        numbers << grid->text(r, orders ? 4 : 3);
    const QString heading = grid->cols() > 2 ? grid->gridModel()->heading(2) : QStringLiteral("-");
    return heading + ": " + numbers.join(' ') + (l->button(Edit)->isEnabled() ? " [Edit]" : "");
}

// Top-level windows shown while it lives, besides the main window and
// popups (menus, tool tips).
class WindowsShown : public QObject {
public:
    explicit WindowsShown(QWidget *main) : main(main) { qApp->installEventFilter(this); }
    QStringList names;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && w && w->isWindow() && w != main && !(w->windowType() == Qt::Popup)
            && !(w->windowType() == Qt::ToolTip))
            names << QString::fromLatin1(w->metaObject()->className());
        return false;
    }

private:
    QWidget *main;
};

// A modal dialog comes and goes; the main window is active again, as the
// window manager leaves it.
void dialogComesAndGoes(QWidget *main)
{
    QDialog dialog(main);
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    dialog.exec();
    QApplication::setActiveWindow(main);
}

// Paint events a widget gets while it lives.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

}  // namespace

class TestDocumentLists : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;

    bool openMain()
    {
        main = mainwindow::openActive();
        return bool(main);
    }
    QMdiArea *area() const { return main->mdiArea(); }

private slots:
    void cleanup()
    {
        main.reset();
        signedin::signOut();
    }
    void cleanupTestCase() { testdb::dropDatabasesMade(); }

    // A list listed again paints its rows, not the frame around them.
    void relistingPaintsTheRowsOnly_data() { testdb::addEngineRows(); }
    void relistingPaintsTheRowsOnly()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        seed(db);
        QVERIFY(signIn(db));
        QVERIFY(openMain());
        main->RunCommand("mnuPO");
        DocumentList *po = list("frmPOHeader");
        QVERIFY(QTest::qWaitForWindowExposed(main.get(), testwait::CeilingMs));
        testwait::settle();  // every widget painted
        PaintCount frame(po->grid()->parentWidget()), rows(po->grid()->viewport());
        addOrder(db, 4, "101", "U");
        po->loadList();  // as an activation lists it
        po->grid()->viewport()->repaint();
        QCOMPARE(shown(po), "Purchasing Dept.: PO-0004 PO-0002 PO-0001 [Edit]");
        QVERIFY(rows.count > 0);
        QCOMPARE(frame.count, 0);
    }

    // Eight openings of each list across a run, closed and opened again and
    // switched between as a user does, each showing its headings and the
    // rows of that moment.
    void listedOnEveryOpeningAndActivation_data() { testdb::addEngineRows(); }
    void listedOnEveryOpeningAndActivation()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        seed(db);
        QVERIFY(signIn(db));
        QVERIFY(openMain());
        const QString requisitions = "Requesting Dept.: RIV-2 RIV-1 [Edit]";
        const QString orders = "Purchasing Dept.: PO-0002 PO-0001 [Edit]";

        // The first openings: no window of its own flashes up and takes the
        // activation from the main window.
        {
            WindowsShown flashed(main.get());
            main->RunCommand("mnuPr");
            main->RunCommand("mnuPO");
            QCOMPARE(flashed.names, QStringList());
        }
        DocumentList *riv = list("frmRIVHeader"), *po = list("frmPOHeader");
        QCOMPARE(shown(riv), requisitions);
        QCOMPARE(shown(po), orders);
        QCOMPARE(area()->activeSubWindow(), po->subWindow());
        QCOMPARE(QApplication::activeWindow(), main.get());

        // Switching by a click into the other window, by Ctrl+Tab and as the
        // Window menu does: the window made active lists what another
        // workstation inserted meanwhile.
        addRequisition(db, 4, "U1");
        QTest::mouseClick(riv->subWindow(), Qt::LeftButton, {}, QPoint(riv->subWindow()->width() / 2, 8));
        QCOMPARE(area()->activeSubWindow(), riv->subWindow());
        QCOMPARE(shown(riv), "Requesting Dept.: RIV-4 " + requisitions.mid(18));
        addOrder(db, 4, "101", "U");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QTRY_COMPARE(area()->activeSubWindow(), po->subWindow());
        QCOMPARE(shown(po), "Purchasing Dept.: PO-0004 " + orders.mid(18));
        addRequisition(db, 5, "U1");
        area()->setActiveSubWindow(riv->subWindow());
        QCOMPARE(shown(riv), "Requesting Dept.: RIV-5 RIV-4 " + requisitions.mid(18));

        // The main window's own activation (a dialog closed) changes
        // nothing: the active child window stays the same.
        db.exec("DELETE FROM tbInvRIVHeader WHERE RecordNumber IN (4, 5)");
        dialogComesAndGoes(main.get());
        QTRY_COMPARE(QApplication::activeWindow(), main.get());
        QCOMPARE(area()->activeSubWindow(), riv->subWindow());
        QCOMPARE(shown(riv), "Requesting Dept.: RIV-5 RIV-4 " + requisitions.mid(18));

        // Left mid-search by Escape and by E&xit, then opened again: clean,
        // and listed.
        QTest::keyClicks(riv->searchBox(), "RIV-1");
        QTest::keyClick(riv->searchBox(), Qt::Key_Escape);
        QVERIFY(!riv->subWindow()->isVisible());
        QTRY_COMPARE(area()->activeSubWindow(), po->subWindow());
        QTest::keyClicks(po->searchBox(), "PO-0004");
        QTest::keyClick(po->searchBox(), Qt::Key_Return);
        QCOMPARE(shown(po), "Purchasing Dept.: PO-0004 [Edit]");
        QTest::keyClick(po->grid(), Qt::Key_X, Qt::AltModifier);
        QTRY_VERIFY(!po->subWindow()->isVisible());
        db.exec("DELETE FROM tbInvPOHeader WHERE RecordNumber = 4");
        main->RunCommand("mnuPr");
        QCOMPARE(shown(riv), requisitions);
        QCOMPARE(riv->searchBox()->text(), QString());
        main->RunCommand("mnuPO");
        QCOMPARE(shown(po), orders);
        QCOMPARE(po->searchBox()->text(), QString());

        // Opened again while open (the menu item chosen with the other in
        // front), and after Ctrl+F4.
        addRequisition(db, 6, "U1");
        main->RunCommand("mnuPr");
        QCOMPARE(shown(riv), "Requesting Dept.: RIV-6 " + requisitions.mid(18));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        QVERIFY(!riv->subWindow()->isVisible());
        db.exec("DELETE FROM tbInvRIVHeader WHERE RecordNumber = 6");
        main->RunCommand("mnuPr");
        QCOMPARE(shown(riv), requisitions);
        main->RunCommand("mnuPO");
        QCOMPARE(shown(po), orders);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        QVERIFY(!po->subWindow()->isVisible());

        // No rows: the headings over one empty row, Edit off.
        db.exec("DELETE FROM tbInvPOHeader");
        main->RunCommand("mnuPO");
        QCOMPARE(shown(po), "Purchasing Dept.: ");
        QCOMPARE(po->grid()->rows(), 2);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
    }

    // One statement for each opening or activation, none for the main
    // window's own activation, none before the opening steps have run.
    void listedOnceEachTime_data() { testdb::addEngineRows(); }
    void listedOnceEachTime()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        QVERIFY(signedin::signInTestUser(db));
        documentscreen::createTables(Conn());
        documentscreen::addDocument(Conn(), 1, "DOC1", "A", 0);
        int statements = 0;
        DocumentListSpec spec = documentscreen::listSpec();
        const auto statement = spec.statement;
        spec.statement = [&statements, statement](const ListState &s) {
            ++statements;
            return statement(s);
        };
        spec.caption = "Counted";
        inv::registerForm("frmCountedList", [spec] { return new DocumentList(spec); });
        inv::registerForm("frmOtherList", [] { return new DocumentList(documentscreen::listSpec()); });
        QVERIFY(openMain());
        inv::Form *counted = inv::form("frmCountedList");
        inv::Form *other = inv::form("frmOtherList");
        auto open = [](inv::Form *f, bool focus) { inv::openForm(f, inv::ShowAs::Child, {}, {}, focus); };

        open(counted, false);
        QCOMPARE(statements, 1);
        open(other, true);
        QCOMPARE(statements, 1);
        open(counted, true);  // open already, behind the other
        QCOMPARE(statements, 2);
        area()->setActiveSubWindow(other->subWindow());
        area()->setActiveSubWindow(counted->subWindow());
        QCOMPARE(statements, 3);
        dialogComesAndGoes(main.get());
        QTRY_COMPARE(QApplication::activeWindow(), main.get());
        QCOMPARE(statements, 3);
        counted->reject();
        open(counted, false);
        QCOMPARE(statements, 4);
        QCOMPARE(static_cast<DocumentList *>(counted)->grid()->text(1, 2), QString("DOC1"));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        inv::registerForm("frmCountedList", {});
        inv::registerForm("frmOtherList", {});
    }

    // Alt+R in a list refreshes it ("&Refresh"), not the menu bar's
    // "&Reports"; with no list in front the menu bar keeps its key.
    void listsAccessKeysWin_data() { testdb::addEngineRows(); }
    void listsAccessKeysWin()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        seed(db);
        QVERIFY(signIn(db));
        QVERIFY(openMain());
        main->RunCommand("mnuPO");
        main->RunCommand("mnuPr");
        DocumentList *riv = list("frmRIVHeader"), *po = list("frmPOHeader");
        QCOMPARE(QApplication::focusWidget(), riv->grid());

        addRequisition(db, 4, "U1");
        addOrder(db, 4, "101", "U");
        QTest::keyClick(riv->grid(), Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(shown(riv), QString("Requesting Dept.: RIV-4 RIV-2 RIV-1 [Edit]"));
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(shown(po), QString("Purchasing Dept.: PO-0002 PO-0001 [Edit]"));  // the list behind is untouched
        // From the search box as well.
        db.exec("DELETE FROM tbInvRIVHeader WHERE RecordNumber = 4");
        riv->searchBox()->setFocus();
        QTest::keyClick(riv->searchBox(), Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(shown(riv), QString("Requesting Dept.: RIV-2 RIV-1 [Edit]"));
        QVERIFY(!QApplication::activePopupWidget());

        // Both lists closed: Alt+R opens the Reports menu.
        QTest::keyClick(riv->grid(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), po->grid());
        QTest::keyClick(po->grid(), Qt::Key_Escape);
        QVERIFY(!riv->subWindow()->isVisible() && !po->subWindow()->isVisible());
        QTest::keyClick(main.get(), Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QString("mnuReports"));
        QApplication::activePopupWidget()->close();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
    }

    // A report opened over two lists is the active window in front; it
    // stays so when the main window is activated again; Escape and Ctrl+F4
    // close it, never a list behind it.
    void reportOverListsIsInFront_data() { testdb::addEngineRows(); }
    void reportOverListsIsInFront()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        seed(db);
        QVERIFY(signIn(db));
        QVERIFY(openMain());
        main->RunCommand("mnuPr");
        main->RunCommand("mnuPO");
        DocumentList *riv = list("frmRIVHeader"), *po = list("frmPOHeader");

        for (const Qt::Key closing : {Qt::Key_Escape, Qt::Key_F4}) {
            main->RunCommand("mnuPriceAll");
            QMdiSubWindow *active = area()->activeSubWindow();
            QVERIFY(active);
            QPointer<frmReportViewer> viewer = qobject_cast<frmReportViewer *>(active->widget());
            QVERIFY(viewer);
            QCOMPARE(area()->subWindowList(QMdiArea::StackingOrder).last(), active);
            QVERIFY(active->isMaximized());
            QVERIFY(viewer->isAncestorOf(QApplication::focusWidget()));
            // A dialog comes and goes (the main window activated again).
            dialogComesAndGoes(main.get());
            QTRY_COMPARE(QApplication::activeWindow(), main.get());
            QCOMPARE(area()->activeSubWindow(), active);
            QCOMPARE(area()->subWindowList(QMdiArea::StackingOrder).last(), active);
            QTRY_VERIFY(viewer->isAncestorOf(QApplication::focusWidget()));

            QTest::keyClick(QApplication::focusWidget(), closing, closing == Qt::Key_F4 ? Qt::ControlModifier : Qt::NoModifier);
            QTRY_VERIFY(!viewer);
            QVERIFY(!modInventory::CurrentReport);
            QVERIFY(riv->subWindow()->isVisible() && riv->isLoaded());
            QVERIFY(po->subWindow()->isVisible() && po->isLoaded());
            QTRY_COMPARE(area()->activeSubWindow(), po->subWindow());
        }
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
    }
};

INV_TEST_MAIN(TestDocumentLists)
#include "tst_documentlists.moc"
