// The four dialogs as a user has them: each opened from its menu item
// through the main window's command table, twice in one run. The first
// opening is left mid-work with Escape; the second starts from the design,
// takes a location typed and Tab, months by keys and an option clicked,
// "&OK" (Alt+O) and Yes to the export: a viewer with rows, and the file.

#include "common/testmain.h"
#include "app/frmReportViewer.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/workbook.h"
#include "platform/db/workrows.h"
#include "platform/kit/hiddenkey.h"
#include "platform/report/report.h"
#include "reports/frmMasterInvList.h"
#include "reports/frmMasterInvListDate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace reports;

namespace {

// Mid-March, so that one month back lands in February of a leap year: periods come out ending
// 02/29/2024. The one-digit minute and second also show the zero padding in exported file names,
// 14.03.09.
const QDateTime FixedNow(QDate(2024, 3, 17), QTime(14, 3, 9));

// Clicks 8 pixels in from the left edge at half height, where the box or circle is drawn. Qt
// ignores a click on the empty space beside a check box's or radio button's text, so the widget's
// centre could miss when it is wider than its caption.
void clickOption(QAbstractButton *option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

// Selecting everything first makes the typed name replace the current one instead of adding to it.
// Tab then moves the focus on, which is how a user finishes the entry; the tests type names in
// lower case and compare the dialog's state only afterwards.
void typeLocation(ReportDialog *dialog, const QString &name)
{
    dialog->cboLocation->setFocus();
    dialog->cboLocation->lineEdit()->selectAll();
    QTest::keyClicks(dialog->cboLocation->lineEdit(), name);
    QTest::keyClick(dialog->cboLocation->lineEdit(), Qt::Key_Tab);
}

// One month back on a picker, by key, as a user steps it.
void monthBack(QDateEdit *picker)
{
    picker->setFocus();
    // Key Down steps whichever section is current, so without this line the day could change
    // instead of the month. From 03/17/2024 one step gives 02/17/2024.
    picker->setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(picker, Qt::Key_Down);
}

}  // namespace

// Each test signs in on the engine of its data row, opens the main window and drives a dialog
// through run(), which starts the menu command and plays the steps while the dialog is up. The
// results are then read from the viewers under the main window, the logged messages and the
// exported file. init() and cleanup() go round every data row, so the fixed clock and temporary
// profile hold for each.
class TestReportDialogs : public QObject {
    Q_OBJECT

    QTemporaryDir profile;
    QByteArray savedProfile;
    std::unique_ptr<frmInvMain> main;

    // The cast is unchecked: the name must be that of a form derived from ReportDialog. Callers
    // that need a form's own controls cast once more to its class.
    ReportDialog *dialogOf(const char *name) { return static_cast<ReportDialog *>(inv::form(QLatin1String(name))); }

    // Opens the menu item's dialog, runs `steps` in it, and expects it closed.
    void run(const char *item, ReportDialog *dialog, const std::function<void()> &steps)
    {
        // The steps are set up before the command is run, because by the time RunCommand returns
        // the dialog is expected to be closed again. The steps must therefore end by closing it,
        // with Escape or Alt+O.
        const auto done = testmodal::whenShown(dialog, steps);
        main->RunCommand(QLatin1String(item));
        QVERIFY(!dialog->isVisible());
    }

    // The search goes through the main window's object tree, so a closed viewer is counted until
    // its object is really deleted.
    QList<frmReportViewer *> viewers() const { return main->findChildren<frmReportViewer *>(); }

    QString exported(const QString &base) const
    {
        // The stamp in the name is FixedNow written out, so the expected path is exact only while
        // init()'s clock is in force.
        return QDir(profile.path()).filePath(QStringLiteral("My Documents/") + base + QStringLiteral(".2024.03.17.14.03.09.xlsx"));
    }

private slots:
    void init()
    {
        // The old value is read before it is replaced, for cleanup() to put back. Pointing the
        // profile at the temporary folder keeps exports out of the real user's documents.
        savedProfile = qgetenv("USERPROFILE");
        qputenv("USERPROFILE", profile.path().toLocal8Bit());
        setClock([] { return FixedNow; });
    }
    void cleanup()
    {
        // The main window goes first, taking its remaining viewers with it, while the test's
        // profile is still in place.
        main.reset();
        qputenv("USERPROFILE", savedProfile);
        reportsfixture::endReportTest();
    }

    void masterInventoryList_data() { testdb::addEngineRows(); }
    void masterInventoryList()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        main = mainwindow::openActive();
        QVERIFY(main);
        auto *dialog = static_cast<frmMasterInvList *>(dialogOf("frmMasterInvList"));
        testdb::MessageLog messages(QMessageBox::Yes);

        run("mnuMasterInv", dialog, [&] {
            typeLocation(dialog, QStringLiteral("main pharmacy"));
            // Ticking the box locks the location, and unticking it brings back the warehouse, not
            // the main pharmacy typed just before.
            clickOption(dialog->chkSpecialAreas);
            QVERIFY(!dialog->cboLocation->isEnabled());
            clickOption(dialog->chkSpecialAreas);
            QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("PHARMACY WAREHOUSE"));
            clickOption(dialog->optNegQty);
            // Choosing by supplier clears the quantity option picked a moment ago and disables its
            // whole frame.
            clickOption(dialog->chkBySupplier);
            QVERIFY(!dialog->optNegQty->isChecked());
            QVERIFY(!dialog->fraOptions->isEnabled());
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QVERIFY(viewers().isEmpty());

        // The same dialog object is opened again, so anything left over from the abandoned opening
        // would show in these checks: the typed location, the ticked boxes, the disabled frame.
        run("mnuMasterInv", dialog, [&] {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Master Inventory List"));
            QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("PHARMACY WAREHOUSE"));
            QCOMPARE(inv::tag(dialog->cboLocation), QStringLiteral("19"));
            QVERIFY(dialog->cboLocation->isEnabled());
            QVERIFY(!dialog->chkBySupplier->isChecked() && !dialog->chkSpecialAreas->isChecked());
            QVERIFY(!dialog->optNegQty->isChecked() && !dialog->optExZero->isChecked());
            QVERIFY(dialog->fraOptions->isEnabled());
            QCOMPARE(dialog->picker(QStringLiteral("dtpPeriod_0"))->date(), FixedNow.date());

            typeLocation(dialog, QStringLiteral("main pharmacy"));
            QCOMPARE(inv::tag(dialog->cboLocation), QStringLiteral("20"));
            // Both ends of the period move into February. The report prints whole months, so the
            // day 17 does not appear: the period reads 02/01/2024 to 02/29/2024.
            monthBack(dialog->picker(QStringLiteral("dtpPeriod_0")));
            monthBack(dialog->picker(QStringLiteral("dtpPeriod_1")));
            clickOption(dialog->optExZero);
            QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
        });
        const QString file = exported(QStringLiteral("rptMasterInvList_Filtered"));
        // The exact list also proves that the opening left with Escape asked nothing.
        QCOMPARE(messages.texts(), (QStringList{"Do you wish to export the report?", "Report was successfully exported to " + file}));
        QVERIFY(!workbook::lines(file).filter(QStringLiteral("PARACETAMOL")).isEmpty());
        QCOMPARE(viewers().size(), 1);
        QCOMPARE(viewers().first()->windowTitle(), QStringLiteral("Master Inventory List"));
        // A list's contains() matches a whole text, so "7" has to be printed as a text of its own.
        // The period is looked for in the joined texts, since it may be part of a longer one.
        const QStringList texts = testreport::documentTexts(*viewers().first()->CRViewer1->document());
        QVERIFY(texts.contains(QStringLiteral("AMOXICILLIN")));
        QVERIFY(texts.contains(QStringLiteral("7")));  // February's quantity out at the main pharmacy
        QVERIFY(texts.join(QLatin1Char(' ')).contains(QLatin1String("02/01/2024 to 02/29/2024")));
    }

    // A report's work rows last while a viewer shows them: two viewers over
    // the master list's rows, the first closed keeps them for the second,
    // the second closed leaves none of the session's rows in any work
    // table. A neighbour workstation's rows stay.
    void workRowsGoWithTheirViewers_data() { testdb::addEngineRows(); }
    void workRowsGoWithTheirViewers()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        db.exec(QStringLiteral("INSERT INTO tbInvRptMasterInvList (SessionKey, LocationID, ItemID) VALUES ('NEIGHBOUR', '19', 'A001')"));
        main = mainwindow::openActive();
        QVERIFY(main);
        // No declines any export question; only the viewers matter here.
        testdb::MessageLog messages(QMessageBox::No);
        const QString session = inv::report::sessionKey();
        auto sessionRows = [&] {
            int rows = 0;
            // The table name is put into the statement because SQL cannot bind one, while the
            // session key is bound. Summing over all the work tables catches rows left in any of
            // them, not just the master list's.
            for (const QString &table : inv::workTables())
                rows += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SessionKey = ?").arg(table), {session}).toInt();
            return rows;
        };
        auto closeViewer = [&](frmReportViewer *viewer) {
            viewer->parentWidget()->close();  // its window's close button
            // Closing only posts the viewer's deletion. Sending the deferred deletes at once makes
            // the object go now, so that viewers() and the row counts that follow see the result.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };

        auto *masterList = static_cast<frmMasterInvList *>(dialogOf("frmMasterInvList"));
        run("mnuMasterInv", masterList, [&] { QTest::keyClick(masterList, Qt::Key_O, Qt::AltModifier); });
        ReportDialog *formulary = dialogOf("frmMasterInvListFormulary");
        run("mnuReportMasterListFormulary", formulary, [&] { QTest::keyClick(formulary, Qt::Key_O, Qt::AltModifier); });
        QCOMPARE(viewers().size(), 2);
        const int shown = sessionRows();
        // Without rows to begin with, the later comparisons would pass while proving nothing.
        QVERIFY(shown > 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRptSession WHERE SessionKey = ?"), {session}).toInt(), 1);

        closeViewer(viewers().first());
        QCOMPARE(viewers().size(), 1);
        // The count must be unchanged, not merely above zero: the remaining viewer still relies on
        // the rows.
        QCOMPARE(sessionRows(), shown);
        closeViewer(viewers().first());
        QVERIFY(viewers().isEmpty());
        QCOMPARE(sessionRows(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRptMasterInvList WHERE SessionKey = 'NEIGHBOUR'")).toInt(), 1);
    }

    void formularyLists_data() { testdb::addEngineRows(); }
    void formularyLists()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        main = mainwindow::openActive();
        QVERIFY(main);
        testdb::MessageLog messages(QMessageBox::Yes);
        struct Opening { const char *item, *dialog, *caption, *period; };
        // Both dialogs share a caption and are given the same date, 02/17/2024, but differ in
        // period: the first prints the whole month, the second runs from the picked date to today,
        // 03/17/2024.
        for (const Opening &o : {Opening{"mnuReportMasterListFormulary", "frmMasterInvListFormulary",
                                          "Master Inventory List Formulary", "02/01/2024 to 02/29/2024"},
                                 Opening{"mnuMasterForDateRange", "frmMasterInvListForDate",
                                         "Master Inventory List Formulary", "02/17/2024 to 03/17/2024"}}) {
            ReportDialog *dialog = dialogOf(o.dialog);
            // The first pass leaves its viewer open, so the second is checked against a count of
            // one more rather than a fixed number.
            const int before = int(viewers().size());
            run(o.item, dialog, [&] {
                typeLocation(dialog, QStringLiteral("main pharmacy"));
                monthBack(dialog->picker(QStringLiteral("dtpReportDate")));
                // Escape is sent to the control that has the focus, the date picker after
                // monthBack(), so it has to close the dialog from inside a field.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
            run(o.item, dialog, [&] {
                QCOMPARE(dialog->windowTitle(), QLatin1String(o.caption));
                QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("PHARMACY WAREHOUSE"));
                QCOMPARE(dialog->picker(QStringLiteral("dtpReportDate"))->date(), FixedNow.date());
                typeLocation(dialog, QStringLiteral("pharmacy warehouse"));
                monthBack(dialog->picker(QStringLiteral("dtpReportDate")));
                QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
            });
            QCOMPARE(int(viewers().size()), before + 1);
            const auto doc = modInventory::CurrentReport->filled();
            QVERIFY(doc);
            const QString text = testreport::documentTexts(*doc).join(QLatin1Char('\n'));
            QVERIFY2(text.contains(QLatin1String(o.period)), qPrintable(text));
            QVERIFY(text.contains(QLatin1String("AMOXICILLIN")));
        }
        // The log would have answered Yes, but these two lists are expected to show no message at
        // all, not even an export question.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }

    void countSheets_data() { testdb::addEngineRows(); }
    void countSheets()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        main = mainwindow::openActive();
        QVERIFY(main);
        auto *dialog = static_cast<frmMasterInvListDate *>(dialogOf("frmMasterInvListDate"));
        testdb::MessageLog messages(QMessageBox::Yes);
        run("mnuPhysical", dialog, [&] {
            QVERIFY(dialog->chkNegative->isVisible());
            QVERIFY(!dialog->picker(QStringLiteral("dtpReportDate"))->isVisible());
            // Switches to the unit choice and fills in a code, so that the next opening has
            // something to reset: it must show the supplier choice again, with the code empty.
            clickOption(dialog->chkUOM);
            dialog->txtUOMCode->setFocus();
            QTest::keyClicks(dialog->txtUOMCode, QStringLiteral("2"));
            clickOption(dialog->chkNegative);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        run("mnuPhysical", dialog, [&] {
            QVERIFY(dialog->chkSupplier->isChecked());
            QVERIFY(dialog->fraSupplier->isVisible() && !dialog->fraUOM->isVisible());
            QVERIFY(!dialog->chkNegative->isChecked() && dialog->chkNegative->isVisible());
            QCOMPARE(dialog->txtUOMCode->text(), QString());
            typeLocation(dialog, QStringLiteral("pharmacy warehouse"));
            clickOption(dialog->chkNegative);
            QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
        });
        const QString file = exported(QStringLiteral("rptPhysicalCountSupplier"));
        QCOMPARE(messages.texts(), (QStringList{"Do you wish to export the report?", "Report was successfully exported to " + file}));
        QVERIFY(!workbook::lines(file).filter(QStringLiteral("PARACETAMOL")).isEmpty());
        QCOMPARE(viewers().size(), 1);
        QCOMPARE(viewers().first()->windowTitle(), QStringLiteral("Physical Inventory"));
        const QStringList texts = testreport::documentTexts(*viewers().first()->CRViewer1->document());
        QVERIFY(texts.contains(QStringLiteral("PARACETAMOL")));
        // Paracetamol present and amoxicillin absent together show that the ticked option narrows
        // the sheet without emptying it.
        QVERIFY(!texts.contains(QStringLiteral("AMOXICILLIN")));
    }
};

INV_TEST_MAIN(TestReportDialogs)
#include "tst_reportdialogs.moc"
