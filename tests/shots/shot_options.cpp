// Opens "System Settings" on a demo database under a real X server and saves
// a picture of the dialog with the hospital's settings row, and another
// after the row is removed:
//
//   shot_options --out /tmp/options-shots [--data-dir /tmp/demo-options]
//
// The demo database of --data-dir is made afresh; the workstation settings
// come from a temporary settings store.

#include "app/modInventory.h"
#include "common/demoshot.h"
#include "platform/apperror.h"
#include "platform/forms/form.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Shows the dialog modally, saves its picture once painted, and closes it.
void snapOptions(const QString &file)
{
    inv::Form *dialog = inv::form(QStringLiteral("frmOptions"));
    QTimer::singleShot(800, dialog, [dialog, file] {
        dialog->grab().save(file);
        std::printf("%s\n", qPrintable(file));
        std::fflush(stdout);
        dialog->reject();
    });
    inv::openForm(dialog, inv::ShowAs::Modal);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString out = demoshot::option(args, "--out", QStringLiteral("/tmp/options-shots"));
    const QString dataDir = demoshot::option(args, "--data-dir", QStringLiteral("/tmp/demo-options"));
    QDir(dataDir).removeRecursively();
    QDir().mkpath(dataDir);
    QDir().mkpath(out);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    try {
        inv::Db db = demoshot::openDemo(args, dataDir);
        if (!demoshot::signInAdmin(db))
            return 1;
        modInventory::LoadInventoryTypeAccess();
        modInventory::LoadWorkstationSettings();
        snapOptions(out + QStringLiteral("/options-settings-row.png"));
        modInventory::Conn().exec(QStringLiteral("DELETE FROM tbHospitalInfo"));
        snapOptions(out + QStringLiteral("/options-no-settings-row.png"));
    } catch (const inv::AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
