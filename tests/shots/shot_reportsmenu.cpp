// Runs every report dialog of the main window's command table on a demo
// database, as its menu item opens it, with the dialog's defaults but a
// year's period (a month's for month pickers: last month) and every tick
// of its lists, and renders the first pages of each report to PNG; a report
// that does not open is named with the message it gave:
//
//   shot_reportsmenu --data-dir /tmp/demo --pages /tmp/pages [--max-pages 2]
//                    [--connection postgres:...] [--texts /tmp/texts.txt]
//
// With --texts every report's printed texts (the clock of its printing left
// out) are written to the file, each report under a line "=== item": two
// engines' files compare with diff.
//
// The demo is made when the folder is empty.

#include "common/demoshot.h"
#include "common/reporttexts.h"
#include "app/maincommands.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "platform/apperror.h"
#include "platform/msgbox.h"
#include "platform/report/reportoutput.h"
#include "reports/reportdialog.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QListWidget>
#include <cstdio>

using namespace inv;
using namespace reports;

namespace {

// A year up to today on day pickers (the first the start), last month on
// month pickers, this year on year pickers.
void pickPeriod(ReportDialog *dialog)
{
    const QDate today = QDate::currentDate();
    int days = 0;
    for (const Picker &p : dialog->spec().pickers) {
        QDateEdit *edit = dialog->picker(p.name);
        if (!edit || !edit->isEnabled())
            continue;
        if (p.kind == Picker::Day)
            edit->setDate(days++ == 0 && dialog->spec().pickers.size() > 1 ? today.addYears(-1) : today);
        else if (p.kind == Picker::Month)
            edit->setDate(today.addMonths(-1));
    }
}

void tickEverything(ReportDialog *dialog)
{
    for (QListWidget *list : dialog->findChildren<QListWidget *>())
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->flags() & Qt::ItemIsUserCheckable)
                list->item(i)->setCheckState(Qt::Checked);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const char *name, const QString &fallback) { return demoshot::option(args, name, fallback); };
    try {
        Db db = demoshot::openDemo(args, QStringLiteral("/tmp/demo-reports"));
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::LoadInventoryTypeAccess();
        modInventory::DefaultLocation = QStringLiteral("19");
        const QString folder = option("--pages", QStringLiteral("/tmp/report-pages"));
        const int maxPages = option("--max-pages", QStringLiteral("2")).toInt();
        QDir().mkpath(folder);
        QStringList said;
        setMessageInterceptor([&](const ShownMessage &m) {
            said << m.text;
            return QMessageBox::No;  // no export
        });
        setViewerOpener([](bool, const QString &) {});
        const SiteProfile site = SiteProfile::of(modInventory::ClientName);
        QFile texts(option("--texts", QString()));
        if (!texts.fileName().isEmpty() && !texts.open(QIODevice::WriteOnly | QIODevice::Text))
            return 1;
        static const QRegularExpression clock(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d [AP]M"));
        const auto writeTexts = [&](const QString &item) {
            if (!texts.isOpen())
                return;
            QStringList lines{QStringLiteral("=== ") + item};
            for (QString t : testreport::documentTexts(*modInventory::CurrentReport->fill(db)))
                lines << t.replace(clock, QStringLiteral("(clock)"));
            texts.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        };
        QSet<QString> done;
        for (const maincommands::Command &c : maincommands::commands()) {
            if (maincommands::find(c.item, site) != &c || done.contains(c.item))
                continue;
            said.clear();
            if (c.kind == maincommands::Kind::Report) {
                done.insert(c.item);
                modInventory::OpenReport(QCoreApplication::applicationDirPath() + c.report, {});
                demoshot::renderCurrentReport(db, folder, c.item, maxPages);
                writeTexts(c.item);
                continue;
            }
            auto *dialog = qobject_cast<ReportDialog *>(c.screen.isEmpty() ? nullptr : inv::form(c.screen, c.role));
            if (!dialog)
                continue;
            done.insert(c.item);
            for (const maincommands::Property &p : c.properties)
                dialog->setProperty(qPrintable(p.name), maincommands::propertyValue(p.value));
            dialog->ensureLoaded();
            pickPeriod(dialog);
            tickEverything(dialog);
            if (runReport(dialog->variant(), dialog->request()) == Outcome::Shown) {
                demoshot::renderCurrentReport(db, folder, c.item, maxPages);
                writeTexts(c.item);
            } else
                std::printf("%s: not opened: %s\n", qPrintable(c.item), qPrintable(said.join(QStringLiteral(" | "))));
            dialog->hide();
        }
        return 0;
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
