#pragma once
// What the report engine reads from disk, kept while it is unchanged:
// opening a report would otherwise list the Reports folders and parse the
// template file each time, which costs more than a small report's query.
// A folder is listed again once its modification time changes (a template
// added, removed or renamed), and a name found again once a folder it was
// looked for in changes; a template is parsed again once its file's
// modification time or size changes. What changed within the last second is
// not kept (a change in the same tick of the file system's clock would not
// show), nor a template that fails to parse: the next opening reads it again.
//
//   auto tpl = cachedTemplate(resolveTemplatePath(path));   // parsed once
//   for (const QString &name : folderEntries(dir, QDir::Files)) ...

#include "platform/report/reporttemplate.h"

#include <QDir>
#include <QStringList>
#include <functional>
#include <memory>

namespace inv::report {

// The names in `dir` that `filters` selects (QDir::entryList's filters).
QStringList folderEntries(const QString &dir, QDir::Filters filters);

// What `find` finds, kept while every folder it names in `looked` (as it
// looks into them) is as it was: a folder that did not exist, until it does.
QString keptFromFolders(const QString &key, const std::function<QString(QStringList &looked)> &find);

// The template of the file at `filePath`. Throws AppError as loadTemplate.
std::shared_ptr<const Template> cachedTemplate(const QString &filePath);

}  // namespace inv::report
