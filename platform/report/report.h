#pragma once
// The report object of our report engine: a template opened from its file,
// with the values the program gives it (two text slots, table locations,
// parameter values, sub-reports, one option). Filling runs its queries on the
// program's open connection and lays out the pages (reportdocument.h).

#include "platform/db/db.h"
#include "platform/report/reportdocument.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reporttemplate.h"

#include <QHash>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace inv::report {

// Where filling reads a report's rows: the column names once, then each row
// in turn (read a few at a time), so that no more than a few rows are held
// but those the sink keeps. The sink may take the row's list (std::move).
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void columns(const QStringList &names) = 0;
    virtual void row(QVariantList &values) = 0;
    // The values a row's list is made with room for before it is read (the
    // sink's own after the query's), so that adding them moves nothing.
    virtual qsizetype rowRoom() const { return 0; }
};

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
    // A date field takes "mm/dd/yyyy" (or "yyyy-mm-dd"), with or without a
    // time ("23:59:59.99", "11:30 PM"); with a time it holds a date-time.
    void setParameterValue(int i, const QVariant &value);
    bool hasParameterValue(int i) const { return given.at(i); }
    QVariant parameterValue(int i) const { return values.at(i); }
    // Value of the field named "{?Name}"; invalid when there is none.
    QVariant parameterValue(const QString &name) const;

    // Throws AppError when the template has no sub-report of that name.
    // Setting a value of a sub-report changes its main report too, so an
    // open viewer fills again.
    Report &subreport(const QString &name);
    const std::vector<std::unique_ptr<Report>> &subreports() const { return subs; }

    // Whether a parameter field left without a value is filled as empty
    // (the default) or stops the fill with an error (direct printing).
    void setMissingParametersAllowed(bool allowed) { missingAllowed = allowed; }
    bool missingParametersAllowed() const { return missingAllowed; }

    // Runs the queries and lays out the pages; the result is kept until a
    // value of the report changes. With `progress`, it is told of each page
    // and may stop the fill: a stopped fill's pages (Document::whole false)
    // are not kept, and the next fill starts over.
    std::shared_ptr<const Document> fill(Db &db, FillProgress *progress = nullptr);
    std::shared_ptr<const Document> filled() const { return doc; }

    // Called after any value of the report or of a sub-report changed (an
    // open viewer refills). Returns an id for removeChangeListener.
    int addChangeListener(std::function<void()> listener);
    void removeChangeListener(int id);

    // The main query's rows, all at once (the benchmark's "query alone"),
    // run as a printing runs it.
    Rows runQuery(Db &db) const;
    // Streams the query's rows to `sink`; `linked` gives values to parameter
    // fields by name, in place of their own (sub-reports linked to fields).
    void readRows(Db &db, RowSink &sink, const QHash<QString, QVariant> &linked = {}) const;
    // The [request] query's row (none without one).
    Row requestRow(Db &db) const;
    // A value converted to the type of field `i`, as setParameterValue does.
    QVariant convertParameter(int i, const QVariant &value) const;

    // Prints, after the print dialog when `showDialog`. Throws AppError.
    void print(Db &db, bool showDialog, QWidget *parent = nullptr);

private:
    void changed();
    void checkMissing() const;
    // The query with a `?` for each parameter, whose values (as the
    // connection binds them) go to `args`.
    QString boundSql(const QString &query, Db &db, Args *args, const QHash<QString, QVariant> &linked) const;

    std::shared_ptr<const Template> tpl;
    QString texts[2];
    QStringList locations;
    QVariantList values;
    std::vector<bool> given;
    std::vector<std::unique_ptr<Report>> subs;
    bool missingAllowed = true;
    std::shared_ptr<const Document> doc;
    Report *parent = nullptr;
    QVector<std::pair<int, std::function<void()>>> listeners;
    int nextListener = 1;
};

// Test seam: while set, Report::print hands the report here instead of
// sending it to a printer.
using PrintInterceptor = std::function<void(Report &report, bool showDialog)>;
void setPrintInterceptor(PrintInterceptor interceptor);

// A value written with a template format ("money", "date", ...); without
// `grouping` numbers have no thousands separators (data-only text files).
QString formatValue(const QVariant &value, const QString &format, bool grouping = true);
// The decimals a number format shows (-1: not a number format).
int formatDecimals(const QString &format);

// Every printed number is the decimal its value stands for, rounded half
// away from zero to the places it prints (795 x 5.693 = 4,525.935 prints
// 4,525.94), the same on both engines: a stored amount has at most four
// places, a product or sum of them at most ExactPlaces, so the binary noise
// beyond those (4525.934999999999 from SQLite's floating point, where
// PostgreSQL's numeric gives 4525.935) is dropped first, on the value's
// shortest decimal text. formatValue() writes numbers so, and every total
// adds each row's value as decimalRound() gives it at the places its column
// prints (see the report layout), so a printed total foots with its rows.
constexpr int ExactPlaces = 8;
double decimalRound(double value, int places);

}  // namespace inv::report
