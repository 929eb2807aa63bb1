// The keys of the editors that open inside the main window. A letter two
// controls share (the edit tab's "&Cancel" and the Options frame's
// "&Close") moves the focus between them and neither closes the window nor
// drops the typing; the read-only list is one stop of the Tab order, the
// arrows moving inside it, while Ctrl+Tab still switches child windows.

#include "app/frmInvMain.h"
#include "codetables/codetableeditor.h"
#include "common/commandrights.h"
#include "common/purchasinguser.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/forms/form.h"
#include "platform/kit/listgrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

// The editor the menu item opened, in front with the keys.
codetables::CodeTableEditor *openEditor(frmInvMain &main, const QString &item, const QString &screen)
{
    purchasinguser::openFromMenu(main, item);
    auto *editor = qobject_cast<codetables::CodeTableEditor *>(inv::form(screen));
    if (!editor || !editor->isVisible() || !editor->subWindow())
        return nullptr;
    if (!QTest::qWaitFor([&] { return QApplication::focusWidget() && editor->isAncestorOf(QApplication::focusWidget()); }))
        return nullptr;
    return editor;
}

// Alt with the letter a caption marks.
void altLetter(const QString &caption)
{
    const QKeyCombination key = QKeySequence::mnemonic(caption)[0];
    QTest::keyClick(QApplication::focusWidget(), key.key(), Qt::AltModifier);
}

}  // namespace

class TestEditorKeys : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { purchasinguser::reset(); }

    void sharedLetterMovesTheFocus_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("typed");   // into the box New puts the keys in
        QTest::addRow("Category") << "mnuCategory" << "frmBuildCategory" << "ABC";
        QTest::addRow("Supplier Table") << "mnuSupplier" << "frmBuildSupplier" << "ABC";
        QTest::addRow("Terms of Payment Table") << "mnuTerms" << "frmBuildTerms" << "ABC";
        // Its first box is the product's code, checked when the box is left
        // (an unknown code holds the keys there): left empty.
        QTest::addRow("Update Product Table ( Location )") << "mnuDeptProductTable" << "frmBuildProductDept" << "";
    }
    void sharedLetterMovesTheFocus()
    {
        QFETCH(QString, item);
        QFETCH(QString, screen);
        QFETCH(QString, typed);
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        commandrights::holdEveryRight();
        purchasinguser::Answers answers;
        const auto main = purchasinguser::mainWindow();

        for (int opening = 0; opening < 2; ++opening) {
            codetables::CodeTableEditor *e = openEditor(*main, item, screen);
            QVERIFY(e);
            auto *tabs = e->findChild<QTabWidget *>(QStringLiteral("tabBuildFile"));
            auto *cancel = e->findChild<QPushButton *>(QStringLiteral("cmdCancel"));
            auto *close = e->findChild<QPushButton *>(QStringLiteral("cmdOptions_4"));
            QVERIFY(tabs && cancel && close);
            QCOMPARE(tabs->currentIndex(), 0);   // each opening starts on the list
            altLetter(e->findChild<QPushButton *>(QStringLiteral("cmdOptions_0"))->text());
            QTRY_COMPARE(tabs->currentIndex(), 1);
            auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY2(box && e->isAncestorOf(box) && !box->isReadOnly(), qPrintable(focused()));
            QCOMPARE(box->text(), QString());   // the second opening starts clean
            QTest::keyClicks(box, typed);
            QCOMPARE(cancel->text(), QString("&Cancel"));
            QCOMPARE(close->text(), QString("&Close"));

            // Alt+C, Alt+C, Alt+C: the focus goes from one to the other and back.
            QStringList reached;
            for (int i = 0; i < 3; ++i) {
                altLetter(close->text());
                QApplication::processEvents();
                reached << focused();
            }
            QCOMPARE(QSet<QString>(reached.begin(), reached.end()), (QSet<QString>{"cmdCancel", "cmdOptions_4"}));
            QVERIFY(reached[0] != reached[1] && reached[1] != reached[2]);
            QVERIFY(e->isVisible());
            QCOMPARE(tabs->currentIndex(), 1);
            QCOMPARE(box->text(), typed);
            QCOMPARE(answers.texts, QStringList{});

            // Left mid-work: the child window's own close key.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
            QTRY_VERIFY(!e->isVisible());
        }
    }

    // Tab: search box, list, "Display Inactive Records"; Shift+Tab back; the
    // arrows walk the list's rows; Ctrl+Tab from the list is the next window.
    void readOnlyListIsOneTabStop()
    {
        TESTDB_OPEN(db);
        QVERIFY(purchasinguser::seed(db));
        commandrights::holdEveryRight();
        for (int id = 1; id <= 3; ++id)
            db.exec(QStringLiteral("INSERT INTO tbInvCategory (CategoryID, Category, Active) VALUES (?, ?, 'A')"),
                    {QString::number(id), QStringLiteral("CATEGORY %1").arg(id)});
        purchasinguser::Answers answers;
        const auto main = purchasinguser::mainWindow();
        QVERIFY(openEditor(*main, "mnuTerms", "frmBuildTerms"));

        for (int opening = 0; opening < 2; ++opening) {
            codetables::CodeTableEditor *e = openEditor(*main, "mnuCategory", "frmBuildCategory");
            QVERIFY(e);
            auto *grid = e->findChild<inv::ListGrid *>(QStringLiteral("grdListing"));
            QTRY_COMPARE(grid->rows(), 4);
            auto *search = e->findChild<QLineEdit *>(QStringLiteral("txtSearch"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);   // "&Search"
            QTRY_COMPARE(QApplication::focusWidget(), search);
            QCOMPARE(search->text(), QString());   // the second opening starts clean
            QTest::keyClick(search, Qt::Key_Tab);
            QCOMPARE(focused(), QString("grdListing"));
            QCOMPARE(grid->row(), 1);
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Down);
            QCOMPARE(grid->row(), 3);
            QTest::keyClick(grid, Qt::Key_Tab);
            QCOMPARE(focused(), QString("chkActive"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(focused(), QString("grdListing"));
            QCOMPARE(grid->row(), 3);
            QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), search);

            QTest::keyClick(search, Qt::Key_Tab);
            QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
            QTRY_COMPARE(main->mdiArea()->activeSubWindow()->widget()->objectName(), QString("frmBuildTerms"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            QTRY_COMPARE(main->mdiArea()->activeSubWindow(), e->subWindow());
            if (opening == 0) {
                QTest::keyClicks(search, "CAT");   // left mid-work
                e->subWindow()->close();
                QTRY_VERIFY(!e->isVisible());
            }
        }
        QCOMPARE(answers.texts, QStringList{});
    }
};

INV_TEST_MAIN(TestEditorKeys)
#include "tst_editorkeys.moc"
