// The screen base: one instance per screen, the opening order, child windows
// opened once, unloading on close.

#include "common/testmain.h"
#include "platform/apperror.h"
#include "platform/forms/form.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

namespace {
// Records what its opening steps saw.
class frmProbe : public inv::Form {
public:
    frmProbe() { setFocusPolicy(Qt::StrongFocus); }  // takes the keys, as a screen's fields do
    QString ReportType;            // a public property set by callers
    QStringList loads;             // ReportType as each load saw it
    bool failLoad = false;         // the load throws, as one whose first query fails
protected:
    void Load() override
    {
        if (failLoad)
            throw inv::AppError(-1, QStringLiteral("frmProbe"), QStringLiteral("the list cannot be read"));
        loads << ReportType;
        setWindowTitle(QStringLiteral("set by load"));
    }
};
}  // namespace

class TestForms : public QObject {
    Q_OBJECT

    QMainWindow *host = nullptr;
    QMdiArea *area = nullptr;

    frmProbe *probe() { return static_cast<frmProbe *>(inv::form(QStringLiteral("frmProbe"))); }

private slots:
    void init()
    {
        inv::registerForm(QStringLiteral("frmProbe"), [] { return new frmProbe; });
        inv::registerForm(QStringLiteral("frmOtherProbe"), [] { return new frmProbe; });
        host = new QMainWindow;
        area = new QMdiArea;
        host->setCentralWidget(area);
        inv::setChildWindowHost(area);
        host->show();
    }
    void cleanup()
    {
        inv::releaseForms();
        delete host;
    }

    void oneInstanceForTheRun()
    {
        QVERIFY(inv::form(QStringLiteral("frmProbe")));
        QCOMPARE(inv::form(QStringLiteral("frmProbe")), inv::form(QStringLiteral("frmProbe")));
        QVERIFY(!inv::form(QStringLiteral("frmNotBuiltYet")));
        QVERIFY(!inv::formExists(QStringLiteral("frmNotBuiltYet")));
        // Opening a screen that does not exist is harmless.
        QCOMPARE(inv::openForm<inv::Form>(inv::form(QStringLiteral("frmNotBuiltYet")), inv::ShowAs::Modal), 0);
    }

    void openingOrderAndReopeningAChild()
    {
        frmProbe *f = probe();
        auto setType = [](const QString &type) { return [type](frmProbe &p) { p.ReportType = type; }; };
        auto caption = [](frmProbe &p) { p.setWindowTitle(QStringLiteral("set by caller")); };

        inv::openForm<frmProbe>(f, inv::ShowAs::Child, setType(QStringLiteral("1")), caption);
        QCOMPARE(f->loads, QStringList{QStringLiteral("1")});     // the load saw the property
        QCOMPARE(f->windowTitle(), QStringLiteral("set by caller"));  // the caller's caption wins
        QCOMPARE(area->subWindowList().size(), 1);
        QVERIFY(f->subWindow()->isVisible());

        // Open already: new values, no second load, no second window.
        inv::openForm<frmProbe>(f, inv::ShowAs::Child, setType(QStringLiteral("2")));
        QCOMPARE(f->loads.size(), 1);
        QCOMPARE(f->ReportType, QStringLiteral("2"));
        QCOMPARE(area->subWindowList().size(), 1);

        // Closing unloads but keeps the instance and its properties.
        f->subWindow()->close();
        QVERIFY(!f->isLoaded());
        QCOMPARE(probe(), f);
        QCOMPARE(f->ReportType, QStringLiteral("2"));
        inv::openForm<frmProbe>(f, inv::ShowAs::Child);
        QCOMPARE(f->loads, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(area->subWindowList().size(), 1);
        QVERIFY(f->subWindow()->isVisible());

        // Escape inside the child window closes the window with the screen.
        f->reject();
        QVERIFY(!f->subWindow()->isVisible());
        QVERIFY(!f->isLoaded());
    }

    // A load that fails leaves the screen unloaded: the next opening loads it.
    void loadThatFailsRunsAgain()
    {
        frmProbe *f = probe();
        f->failLoad = true;
        QVERIFY_THROWS_EXCEPTION(inv::AppError, inv::openForm<frmProbe>(f, inv::ShowAs::Child));
        QVERIFY(!f->isLoaded());
        QVERIFY(!f->subWindow());
        f->failLoad = false;
        inv::openForm<frmProbe>(f, inv::ShowAs::Child);
        QCOMPARE(f->loads.size(), 1);
        QVERIFY(f->isLoaded());
    }

    // Ctrl+F4 closes the active child window and the one used before it
    // becomes active, never the disabled background; a maximised window
    // (a report viewer) closed does not maximise the next one opened.
    void childWindowsAsInAnyMultiDocumentProgram()
    {
        auto *background = new QLabel(QStringLiteral("background"));
        QMdiSubWindow *back = area->addSubWindow(background, Qt::FramelessWindowHint);
        back->show();
        back->setEnabled(false);
        frmProbe *first = probe();
        auto *second = static_cast<frmProbe *>(inv::form(QStringLiteral("frmOtherProbe")));
        QApplication::setActiveWindow(host);
        QVERIFY(QTest::qWaitForWindowActive(host, testwait::CeilingMs));
        inv::openForm<frmProbe>(first, inv::ShowAs::Child, {}, {}, true);
        inv::openForm<frmProbe>(second, inv::ShowAs::Child, {}, {}, true);
        QCOMPARE(area->activeSubWindow(), second->subWindow());

        QTest::keyClick(second, Qt::Key_F4, Qt::ControlModifier);
        QVERIFY(!second->subWindow()->isVisible());
        QVERIFY(!second->isLoaded());
        QTRY_COMPARE(area->activeSubWindow(), first->subWindow());

        auto *viewer = new QLabel(QStringLiteral("report"));
        viewer->setFocusPolicy(Qt::StrongFocus);
        QMdiSubWindow *shown = area->addSubWindow(viewer);
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->showMaximized();
        area->setActiveSubWindow(shown);
        viewer->setFocus();
        QPointer<QMdiSubWindow> closing = shown;
        QTest::keyClick(viewer, Qt::Key_F4, Qt::ControlModifier);
        QTRY_VERIFY(!closing);
        QTRY_COMPARE(area->activeSubWindow(), first->subWindow());
        QVERIFY(!first->subWindow()->isMaximized());
        inv::openForm<frmProbe>(second, inv::ShowAs::Child, {}, {}, true);
        QTRY_COMPARE(area->activeSubWindow(), second->subWindow());
        QVERIFY(!second->subWindow()->isMaximized());

        QTest::keyClick(second, Qt::Key_F4, Qt::ControlModifier);
        QTest::keyClick(first, Qt::Key_F4, Qt::ControlModifier);
        QVERIFY(!first->subWindow()->isVisible());
        QVERIFY(back->isVisible());  // the background stays
    }

    void modalReturnsTheResultAndUnloads()
    {
        frmProbe *f = probe();
        QTimer::singleShot(0, f, [f] { f->accept(); });
        QCOMPARE(inv::openForm<frmProbe>(f, inv::ShowAs::Modal), int(QDialog::Accepted));
        QVERIFY(!f->isLoaded());
        QCOMPARE(f->parentWidget(), host);  // centred on the main window
    }

    // A screen without a layout keeps the size it gave itself.
    void childWindowKeepsTheScreensOwnSize()
    {
        auto *f = probe();
        f->resize(420, 310);
        inv::openForm<inv::Form>(f, inv::ShowAs::Child);
        QVERIFY(f->subWindow());
        QCOMPARE(f->size(), QSize(420, 310));
    }
};

INV_TEST_MAIN(TestForms)
#include "tst_forms.moc"
