#pragma once
// The report object of our report engine: a template opened from its file,
// with the values the program gives it (two text slots, table locations,
// parameter values, sub-reports, one option). Filling runs its queries on the
// program's open connection and lays out the pages (reportdocument.h).

#include "platform/db/db.h"
#include "platform/report/reportdocument.h"
#include "platform/report/reporttemplate.h"

#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace inv::report {

// The key that report work tables carry, so two workstations filling the
// same report each print their own rows. Templates read it as {?SessionKey}.
QString sessionKey();
void setSessionKey(const QString &key);

class Report {
public:
    // Opens the template named by `path` (see reportpaths.h). Throws AppError.
    static std::shared_ptr<Report> open(const QString &path);
    explicit Report(std::shared_ptr<const Template> tpl);
    ~Report();

    const Template &layout() const { return *tpl; }
    QString name() const { return tpl->name; }

    // The two hospital text slots (0 and 1).
    void setText(int slot, const QString &text);
    QString text(int slot) const { return texts[slot & 1]; }

    // The database tables the template names, by location text.
    int tableCount() const { return int(locations.size()); }
    QString tableLocation(int i) const { return locations.at(i); }
    void setTableLocation(int i, const QString &location);

    // Parameter fields, in the template's order.
    int parameterCount() const { return int(tpl->params.size()); }
    QString parameterName(int i) const { return tpl->params.at(i).name; }
    ParamType parameterType(int i) const { return tpl->params.at(i).type; }
    // Converts to the field's type; a value that does not fit raises AppError.
    void setParameterValue(int i, const QVariant &value);
    bool hasParameterValue(int i) const { return given.at(i); }
    QVariant parameterValue(int i) const { return values.at(i); }
    // Value of the field named "{?Name}"; invalid when there is none.
    QVariant parameterValue(const QString &name) const;

    // Throws AppError when the template has no sub-report of that name.
    Report &subreport(const QString &name);
    const std::vector<std::unique_ptr<Report>> &subreports() const { return subs; }

    // Whether a parameter field left without a value is filled as empty
    // (the default) or stops the fill with an error (direct printing).
    void setMissingParametersAllowed(bool allowed) { missingAllowed = allowed; }
    bool missingParametersAllowed() const { return missingAllowed; }

    // Runs the queries and lays out the pages; the result is kept until a
    // value of the report changes.
    std::shared_ptr<const Document> fill(Db &db);
    std::shared_ptr<const Document> filled() const { return doc; }

    // The main query's rows (used by fill; public for the benchmark).
    Rows runQuery(Db &db) const;

    // Prints, after the print dialog when `showDialog`. Throws AppError.
    void print(Db &db, bool showDialog, QWidget *parent = nullptr);

private:
    void changed();
    void checkMissing() const;

    std::shared_ptr<const Template> tpl;
    QString texts[2];
    QStringList locations;
    QVariantList values;
    std::vector<bool> given;
    std::vector<std::unique_ptr<Report>> subs;
    bool missingAllowed = true;
    std::shared_ptr<const Document> doc;
};

// Test seam: while set, Report::print hands the report here instead of
// sending it to a printer.
using PrintInterceptor = std::function<void(Report &report, bool showDialog)>;
void setPrintInterceptor(PrintInterceptor interceptor);

// A value written with a template format ("money", "date", ...).
QString formatValue(const QVariant &value, const QString &format);

}  // namespace inv::report
