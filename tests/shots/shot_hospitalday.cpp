// Walks the hospital's day of tests/app/tst_hospitalday.cpp under a real X
// server and saves a picture of the whole screen after each step, and
// where a report viewer shows in front of the lists:
//
//   shot_hospitalday --out /tmp/day-shots [--data-dir /tmp/demo-hospitalday]
//
// The day's fixture is written into the database of --data-dir, emptied
// first; the workstation's default location is the pharmacy.

#include "app/documentlist.h"
#include "common/demoshot.h"
#include "common/hospitalday.h"
#include "platform/apperror.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

using namespace hospitalday;

// Plays a hospital's working day from sign-in to return against a freshly seeded database and
// saves a numbered picture of the screen at the main points. The steps form a chain: the
// requisition gives the order, the order gives two deliveries, and the posted deliveries are then
// corrected and partly returned. Numbers the program assigns along the way are read back from the
// database and handed to the next step, so the calls can't be reordered freely. The list windows
// are opened once, kept as pointers and brought up again whenever a later step needs them.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString out = demoshot::option(args, "--out", QStringLiteral("/tmp/day-shots"));
    const QString dataDir = demoshot::option(args, "--data-dir", QStringLiteral("/tmp/demo-hospitalday"));
    // Whatever --data-dir holds is deleted on each run, so the day starts from the same state;
    // never point it at a folder worth keeping.
    QDir(dataDir).removeRecursively();
    QDir().mkpath(dataDir);
    QDir().mkpath(out);
    QTemporaryDir settings;
    // The redirect has to come before the first QSettings object, or the default location would be
    // written to the settings of the user running the program. The temporary folder lives until
    // main ends and then removes itself.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings().setValue(QStringLiteral("Settings/DefaultLocation"), Pharmacy);
    try {
        inv::Db db = demoshot::openDatabase(args, dataDir);
        seed(db);
        int n = 0;
        Day day{db, nullptr, [&](const QString &name) {
                    // qWait keeps the event loop running, so pending paints are handled while it
                    // waits; a plain sleep would leave the windows as they were.
                    QTest::qWait(300);  // painted, and the window manager done
                    // The counter grows with each picture and is padded to two digits, so the
                    // files sort in the order taken: the first, "signed in", becomes
                    // /tmp/day-shots/01-signed-in.png with the default folder.
                    const QString file = QStringLiteral("%1/%2-%3.png").arg(out).arg(++n, 2, 10, QLatin1Char('0')).arg(
                        QString(name).replace(QLatin1Char(' '), QLatin1Char('-')));
                    // Window 0 stands for the whole screen, so a report viewer lying in front of a
                    // list is in the picture too.
                    QGuiApplication::primaryScreen()->grabWindow(0).save(file);
                    std::printf("%s\n", qPrintable(file));
                    // Flushed so that a script reading the output through a pipe sees each file
                    // name as soon as its picture is written.
                    std::fflush(stdout);
                }};
        Answers answers;
        if (!day.signIn()) {
            std::fprintf(stderr, "sign-in failed\n");
            return 1;
        }
        day.snap(QStringLiteral("signed in"));
        QWidget *products = day.openProducts();
        // Item 01003 goes into edit here and is saved only after both deliveries, one of which
        // contains that same item, so the edit stays open across changes to its stock.
        Day::editProduct(products, QStringLiteral("01003"));
        day.snap(QStringLiteral("product screen in edit"));

        DocumentList *requisitions = day.openList("mnuPr", "frmRIVHeader");
        day.requisition(requisitions, {QStringLiteral("01001")}, {});
        day.requisition(requisitions, {QStringLiteral("01001"), QStringLiteral("01002"), QStringLiteral("01003"),
                                       QStringLiteral("01004")},
                        QStringLiteral("WARD STOCK FOR MARCH"));
        day.snap(QStringLiteral("requisition list"));

        DocumentList *orders = day.openList("mnuPO", "frmPOHeader");
        const QString riv = requisitionNumber(52);
        day.order(orders, riv, std::nullopt);
        day.order(orders, riv, Day::Typed{QStringLiteral("01005"), QStringLiteral("3"), QStringLiteral("01006"),
                                          QStringLiteral("2"), QStringLiteral("80")});
        day.snap(QStringLiteral("order list"));
        // The order number is assigned by the program, so it is looked up by the requisition it
        // came from; both deliveries below are received against it.
        const QString po = db.scalar(QStringLiteral("SELECT PONumber FROM tbInvPOHeader WHERE RIVNumber = ?"), {riv}).toString();

        DocumentList *receipts = day.openList("mnuPurchase", "frmRRHeader", "PU");
        day.receive(receipts, {}, {}, {}, false);
        day.receive(receipts, QStringLiteral("SI-1001"), po,
                    {{QStringLiteral("01001"), QStringLiteral("5"), QStringLiteral("AMX-1"), QDate(2028, 6, 30), false},
                     {QStringLiteral("01003"), QStringLiteral("4"), QStringLiteral("GZ-2"), QDate(2030, 12, 31), true},
                     {QStringLiteral("01002"), QStringLiteral("5"), QStringLiteral("PCM-7"), QDate(2029, 1, 31), false},
                     {QStringLiteral("01005"), QStringLiteral("3"), QStringLiteral("CR-1"), QDate(2031, 3, 31), false}});
        day.snap(QStringLiteral("first delivery saved"));
        day.post(receipts, QStringLiteral("SI-1001"));
        // Item 01001 comes a second time against the same order: 5 under AMX-1 in the first
        // delivery, now 3 under AMX-2.
        day.receive(receipts, QStringLiteral("SI-1002"), po,
                    {{QStringLiteral("01001"), QStringLiteral("3"), QStringLiteral("AMX-2"), QDate(2028, 9, 30), false}});
        day.post(receipts, QStringLiteral("SI-1002"));
        day.openList("mnuPO", "frmPOHeader");
        day.snap(QStringLiteral("order list after the deliveries"));

        day.openProducts();
        day.saveProduct(products, QStringLiteral("12"));
        day.snap(QStringLiteral("product screen saved"));

        // Finds the original receipt of an invoice. A correction can carry the same invoice
        // number, as the second posting of SI-1002 below shows, so rows marked as corrections are
        // left out.
        const auto recordOf = [&](const QString &invoice) {
            return db.scalar(QStringLiteral("SELECT RecordNumber FROM tbInvRRHeader WHERE TransNum = ? AND CorrectionEntry = 0"),
                             {invoice}).toInt();
        };
        day.openList("mnuPurchase", "frmRRHeader", "PU");
        day.correct(receipts, recordOf(QStringLiteral("SI-1002")), QStringLiteral("01001"), QStringLiteral("1"));
        day.snap(QStringLiteral("correction saved"));
        day.post(receipts, QStringLiteral("SI-1002"));

        DocumentList *returns = day.openList("mnuReturn", "frmRRHeader", "RS");
        day.giveBack(returns, {}, recordOf(QStringLiteral("SI-1001")), QStringLiteral("01002"), {}, false);
        // The return goes against SI-1001 because item 01002 was received only there, not in
        // SI-1002.
        day.giveBack(returns, QStringLiteral("CM-1001"), recordOf(QStringLiteral("SI-1001")), QStringLiteral("01002"),
                     QStringLiteral("100"));
        day.snap(QStringLiteral("return saved"));
        day.post(returns, QStringLiteral("CM-1001"));
        day.openList("mnuPr", "frmRIVHeader");
        day.snap(QStringLiteral("end of the day"));
        return 0;
    } catch (const inv::AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
