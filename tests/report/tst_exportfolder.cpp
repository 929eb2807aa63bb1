// The report viewer's export dialog offers the folder of the last export,
// kept in the settings store from one export (and one run) to the next;
// without one, or when that folder is gone, the documents folder.

#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/report/report.h"
#include "platform/report/reportviewer.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

using namespace inv::report;

namespace {

// Runs the viewer's Export; the dialog, once shown, tells the folder it
// offers and saves `file` there (a relative name) or is cancelled (empty).
QString exportOnce(ReportViewer &viewer, const QString &file)
{
    QString offered;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        offered = dialog->directory().absolutePath();
        if (file.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(QFileInfo(file).isAbsolute() ? file : QDir(offered).filePath(file));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    viewer.findChild<QAction *>(QStringLiteral("cmdExport"))->trigger();
    return shown ? offered : QStringLiteral("(no dialog)");
}

}  // namespace

class TestExportFolder : public QObject {
    Q_OBJECT

    QTemporaryDir home, settings;
    QByteArray oldHome, oldConfig;
    QString documents;

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid() && settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        oldHome = qgetenv("HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY2(documents.startsWith(home.path()), qPrintable(documents));
    }
    void cleanupTestCase()
    {
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    void init() { QSettings().clear(); }

    void offersTheLastFolder_data() { testdb::addEngineRows(); }
    void offersTheLastFolder()
    {
        TESTDB_OPEN(db);
        testdb::MessageLog messages;
        auto report = std::make_shared<Report>(
            parseTemplate(QStringLiteral("[report]\ntitle = Stock\n[query]\nSELECT 1 AS N\n[detail]\nN | 10 | left | | N\n"),
                          QStringLiteral("Stock.rpt")));
        ReportViewer viewer;
        viewer.setReport(report, report->fill(db));

        // The first export starts in the documents folder; the user saves
        // elsewhere.
        const QString elsewhere = home.filePath(QStringLiteral("exports/ward 3"));
        QVERIFY(QDir().mkpath(elsewhere));
        QCOMPARE(exportOnce(viewer, QDir(elsewhere).filePath(QStringLiteral("stock.pdf"))), documents);
        QVERIFY(QFile::exists(QDir(elsewhere).filePath(QStringLiteral("stock.pdf"))));

        // The next export offers that folder, also in another viewer and
        // after the program started again (the settings store keeps it).
        QCOMPARE(exportOnce(viewer, QStringLiteral("stock.txt")), elsewhere);
        QVERIFY(QFile::exists(QDir(elsewhere).filePath(QStringLiteral("stock.txt"))));
        QSettings().sync();
        ReportViewer another;
        another.setReport(report, report->fill(db));
        QCOMPARE(exportFolder(), elsewhere);
        // A cancelled export changes nothing.
        QCOMPARE(exportOnce(another, QString()), elsewhere);
        QCOMPARE(exportFolder(), elsewhere);

        // The folder gone: the documents folder again.
        QVERIFY(QDir(home.filePath(QStringLiteral("exports"))).removeRecursively());
        QCOMPARE(exportOnce(another, QString()), documents);
    }
};

INV_TEST_MAIN(TestExportFolder)
#include "tst_exportfolder.moc"
