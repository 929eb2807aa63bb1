#include "platform/report/reportpaths.h"

#include "platform/apperror.h"
#include "platform/report/reportcache.h"
#include "platform/report/reporterrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace inv::report {

namespace {

QStringList &customRoots()
{
    static QStringList roots;
    return roots;
}

// The sub-folder of `dir` named `name` in any letter case, or an empty text.
QString childFolder(const QString &dir, const QString &name, QStringList &looked)
{
    looked << dir;
    for (const QString &entry : folderEntries(dir, QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(dir).filePath(entry);
    return {};
}

// The file in `dir` whose name without extension is `base`; .rpt first.
QString fileIn(const QString &dir, const QString &base, QStringList &looked)
{
    if (dir.isEmpty())
        return {};
    looked << dir;
    QString found;
    for (const QString &name : folderEntries(dir, QDir::Files)) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QStringView baseName = QStringView(name).left(dot < 0 ? name.size() : dot);
        if (baseName.compare(base, Qt::CaseInsensitive) != 0)
            continue;
        const QString file = QDir(dir).filePath(name);
        if (dot >= 0 && QStringView(name).mid(dot + 1).compare(QLatin1String("rpt"), Qt::CaseInsensitive) == 0)
            return file;
        if (found.isEmpty())
            found = file;
    }
    return found;
}

}  // namespace

QStringList templateSearchRoots()
{
    if (!customRoots().isEmpty())
        return customRoots();
    const QString program = QCoreApplication::applicationDirPath();
    return {program, QFileInfo(program).absolutePath(), QDir::currentPath()};
}

void setTemplateSearchRoots(const QStringList &roots) { customRoots() = roots; }

QString resolveTemplatePath(const QString &path)
{
    QString p = path.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList roots = templateSearchRoots();
    // Where a name was found is kept while the folders looked into are
    // unchanged: finding it again cost as much as laying out a small report.
    const QString key = p + QLatin1Char('\n') + QDir::currentPath() + QLatin1Char('\n') + roots.join(QLatin1Char('\n'));
    const QString found = keptFromFolders(key, [&](QStringList &looked) -> QString {
        const QFileInfo given(p);
        const QString base = given.completeBaseName();
        if (base.isEmpty())
            return {};
        const QString folder = given.dir().dirName();
        const bool inReports = folder.compare(QLatin1String("reports"), Qt::CaseInsensitive) == 0;
        // The folders are looked into in order, each only when the ones
        // before it lack the file: listing a busy folder (the current one)
        // costs more than the rest of opening a small report.
        const QString givenParent = QFileInfo(given.dir().path()).path();
        looked << givenParent;  // where the given folder appears or goes
        if (const QString file = fileIn(given.dir().exists() ? given.dir().path()
                                        : inReports ? childFolder(givenParent, folder, looked)
                                                    : QString(),
                                        base, looked);
            !file.isEmpty())
            return file;
        for (const QString &root : roots)
            if (const QString file =
                    fileIn(inReports ? childFolder(root, QStringLiteral("Reports"), looked) : root, base, looked);
                !file.isEmpty())
                return file;
        return {};
    });
    if (!found.isEmpty())
        return found;
    throw AppError(FileNotFoundNumber, QStringLiteral("Report engine"),
                   QStringLiteral("The report template %1 was not found.").arg(p));
}

}  // namespace inv::report
