#pragma once
// Finding a template by the name a screen uses. Callers write paths such as
// <program folder>\Reports\PriceListAll.rpt or \reports\...; the name resolves
// to our file in the Reports folder (any letter case, any extension, .rpt
// first), searched in the given folder and then in each search root.

#include <QString>
#include <QStringList>

namespace inv::report {

// The folders searched after the caller's own: the program folder, its
// parent (tests run from a sub-folder of the build folder) and the working
// folder. A test may replace the list.
QStringList templateSearchRoots();
void setTemplateSearchRoots(const QStringList &roots);

// The file that `path` names. Throws AppError when there is none.
QString resolveTemplatePath(const QString &path);

}  // namespace inv::report
