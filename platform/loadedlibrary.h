#pragma once
// A shared library the program does not link, opened when a run first needs
// it: one most runs never use (libpq on a SQLite site, the spreadsheet
// writer until a report is exported) would otherwise be loaded, with the
// libraries it brings, by every start. Each user keeps a table of the
// functions it calls (platform/db/pqapi.h, platform/report/xlsxapi.h).

#include <QByteArray>
#include <QString>

namespace inv {

class LoadedLibrary {
public:
    // Opens `file` for the rest of the run. Throws AppError (`number`)
    // "The <what> <file> could not be loaded: ..." when it cannot be opened.
    LoadedLibrary(QByteArray file, QString what, long number);

    // Points `function` at the library's function `name`; throws AppError
    // the same way when the library has none (an older version).
    template <typename Function>
    void find(Function &function, const char *name) const
    {
        function = reinterpret_cast<Function>(symbol(name));
    }

private:
    void *symbol(const char *name) const;

    QByteArray file;
    QString what;
    long number;
    void *handle;
};

}  // namespace inv
