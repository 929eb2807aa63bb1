// Opens the main window on a demo database and one screen over it, and
// writes a picture of the whole screen, for looking at under a real X
// server (Xvfb with a window manager):
//
//   shot_screens --data-dir /tmp/demo-screens --screen window --arrange tilev --out /tmp/window.png
//
// Screens: window (three child windows, arranged by the Window menu's
// --arrange cascade|tileh|tilev|none), invoice (the invoice picker on the
// supplier of a posted delivery), grouptype, antibiotic, prescription,
// cardtype, kit (the separate editors), viewer and viewermodal (a report
// viewer given no caption), products (the product master's list), division.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/demoshot.h"
#include "platform/apperror.h"
#include "platform/forms/form.h"
#include "platform/msgbox.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>

using namespace inv;

namespace {

void grabScreenLater(const QString &out, int afterMs)
{
    QTimer::singleShot(afterMs, [out] {
        QScreen *screen = QGuiApplication::primaryScreen();
        screen->grabWindow(0).save(out);
        std::printf("%s\n", qPrintable(out));
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            modal->reject();
        QTimer::singleShot(100, qApp, [] { QCoreApplication::exit(0); });
    });
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    inv::setMessageInterceptor([](const ShownMessage &m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return QMessageBox::Ok;
    });
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-screens"));
        if (!demoshot::signInAdmin(db))
            return 1;
        const QString screen = demoshot::option(args, "--screen", QStringLiteral("window"));
        const QString out = demoshot::option(args, "--out", QStringLiteral("/tmp/shot-%1.png").arg(screen));

        frmInvMain main;
        main.Load();
        main.show();
        if (!QTest::qWaitForWindowExposed(&main))
            return 1;
        QTest::qWait(300);  // maximised and laid out, as the user finds it
        grabScreenLater(out, 2500);

        if (screen == "window") {
            for (const char *item : {"mnuPurchase", "mnuReturn", "mnuPO"})
                main.RunCommand(QString::fromLatin1(item));
            const QString arrange = demoshot::option(args, "--arrange", QStringLiteral("none"));
            QTimer::singleShot(500, [&] {
                if (arrange == "cascade")
                    main.RunCommand(QStringLiteral("mnuWindowCascade"));
                else if (arrange == "tileh")
                    main.RunCommand(QStringLiteral("mnuWindowTileHorizontal"));
                else if (arrange == "tilev")
                    main.RunCommand(QStringLiteral("mnuWindowTileVertical"));
            });
        } else if (screen == "invoice") {
            const Row doc = db.query(QStringLiteral("SELECT SupplierID, LocationID FROM tbInvRRHeader "
                                                    "WHERE SummaryCode = 'PU' AND Status = 'P' ORDER BY RecordNumber LIMIT 1"))
                                .value(0);
            QTimer::singleShot(0, [&main, doc] {
                auto *pick = inv::form(QStringLiteral("frmInvoiceList"));
                inv::openForm<inv::Form>(pick, ShowAs::Modal, [&](inv::Form &f) {
                    f.setProperty("SupplierID", doc.text("SupplierID"));
                    f.setProperty("LocationID", doc.text("LocationID"));
                    f.setProperty("InvoiceNum", QString());
                    f.setProperty("SummaryCode", QStringLiteral("PU"));
                });
                (void)main;
            });
        } else if (screen == "viewer") {
            modInventory::OpenReport(QCoreApplication::applicationDirPath() + QStringLiteral("\\reports\\rptItemClass.rpt"),
                                     {modInventory::HospitalName, modInventory::HospitalAddress});
            modInventory::ShowReportViewer(true, QString());
        } else if (screen == "viewermodal") {
            modInventory::OpenReport(QCoreApplication::applicationDirPath() + QStringLiteral("\\reports\\rptItemClass.rpt"),
                                     {modInventory::HospitalName, modInventory::HospitalAddress});
            QTimer::singleShot(0, [] { modInventory::ShowReportViewerModal(false, QString()); });
        } else {
            const QHash<QString, QString> items{{"grouptype", "mnuGrpType"},     {"antibiotic", "mnuAntibioticClass"},
                                                {"prescription", "mnuPrescription"}, {"cardtype", "mnuCardType"},
                                                {"kit", "mnuKit"},               {"products", "mnuProduct"},
                                                {"division", "mnuDivision"}};
            if (!items.contains(screen))
                throw AppError(0, "shot", QStringLiteral("No screen %1.").arg(screen));
            if (screen == "division")
                modInventory::ClientName = QStringLiteral("ZEKTI");
            main.ApplySiteVariants();
            main.RunCommand(items.value(screen));
        }
        return app.exec();
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
