#include "platform/report/report.h"

#include "platform/report/reportcache.h"
#include "platform/report/reporterrors.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportoutput.h"
#include "platform/report/reportpaths.h"
#include "platform/report/reportrules.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <QRegularExpression>
#include <QPrintDialog>
#include <QPrinter>
#include "platform/report/printersetup.h"
#include <QUuid>

namespace inv::report {

namespace {

QString &sessionKeySlot()
{
    static QString key;
    return key;
}

PrintInterceptor &printInterceptor()
{
    static PrintInterceptor hook;
    return hook;
}

AppError parameterError(const QString &field, const QString &what)
{
    return AppError(ParameterErrorNumber, QStringLiteral("Report engine"),
                    QStringLiteral("The value for %1 %2.").arg(field, what));
}

// "mm/dd/yyyy" or "yyyy-mm-dd", optionally followed by a time with seconds,
// fractions of a second (the screens send hundredths) and AM/PM. Invalid
// when the text is none of these.
QDateTime readDateTime(const QVariant &v, bool *hasTime)
{
    *hasTime = false;
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QDateTime) {
        *hasTime = true;
        return v.toDateTime();
    }
    static const QRegularExpression form(QStringLiteral(
        "^(?:(\\d{1,2})/(\\d{1,2})/(\\d{4})|(\\d{4})-(\\d{1,2})-(\\d{1,2}))"
        "(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?\\s*([AaPp][Mm])?)?$"));
    const auto m = form.match(v.toString().trimmed());
    if (!m.hasMatch())
        return {};
    const bool us = !m.captured(1).isEmpty();
    const QDate d(m.captured(us ? 3 : 4).toInt(), m.captured(us ? 1 : 5).toInt(), m.captured(us ? 2 : 6).toInt());
    if (!d.isValid())
        return {};
    if (m.captured(7).isEmpty())
        return d.startOfDay();
    int hour = m.captured(7).toInt();
    const QString ampm = m.captured(11).toUpper();
    if (!ampm.isEmpty()) {
        if (hour < 1 || hour > 12)
            return {};
        hour = hour % 12 + (ampm == QLatin1String("PM") ? 12 : 0);
    }
    const int ms = m.captured(10).isEmpty() ? 0 : m.captured(10).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime t(hour, m.captured(8).toInt(), m.captured(9).toInt(), ms);
    if (!t.isValid())
        return {};
    *hasTime = true;
    return QDateTime(d, t);
}

// Values go to the database as the connection binds them: dates as ISO text.
QVariant bindableValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

// {adddays(expr, n)} and {addmonths(expr, n)} become the engine's date
// arithmetic. Months are added to a first of the month only where both
// engines agree (a month's last day: SQLite runs over into the next month).
QString monthsAdded(const Db &db, const QString &expr, const QString &months)
{
    if (db.engine() == Engine::SQLite)
        return QStringLiteral("date(%1, CAST(CAST(%2 AS REAL) AS INTEGER) || ' months')").arg(expr, months);
    return QStringLiteral("CAST(CAST(%1 AS DATE) + CAST(TRUNC(CAST(%2 AS NUMERIC)) AS INTEGER) * INTERVAL '1 month' AS DATE)")
        .arg(expr, months);
}

QString expandDateArithmetic(QString sql, const Db &db, const QString &name)
{
    for (const QLatin1String opener : {QLatin1String("{adddays("), QLatin1String("{addmonths(")}) {
        const bool months = opener == QLatin1String("{addmonths(");
        for (int start = sql.indexOf(opener); start >= 0; start = sql.indexOf(opener, start)) {
            int depth = 1, i = start + opener.size(), comma = -1;
            for (; i < sql.size() && depth > 0; ++i) {
                const QChar ch = sql[i];
                if (ch == QLatin1Char('(')) ++depth;
                else if (ch == QLatin1Char(')')) --depth;
                else if (ch == QLatin1Char(',') && depth == 1) comma = i;
            }
            if (depth != 0 || comma < 0 || i >= sql.size() || sql[i] != QLatin1Char('}'))
                throw AppError(TemplateErrorNumber, QStringLiteral("Report engine"),
                               QStringLiteral("%1: %2expr, n)} is not closed").arg(name, opener));
            const QString expr = sql.mid(start + opener.size(), comma - start - opener.size()).trimmed();
            const QString count = sql.mid(comma + 1, i - 1 - comma - 1).trimmed();
            const QString replacement = months ? monthsAdded(db, expr, count) : db.addDays(expr, count);
            sql.replace(start, i + 1 - start, replacement);
            start += replacement.size();
        }
    }
    return sql;
}

}  // namespace

QString sessionKey()
{
    QString &key = sessionKeySlot();
    if (key.isEmpty())
        key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return key;
}

void setSessionKey(const QString &key) { sessionKeySlot() = key; }

void setPrintInterceptor(PrintInterceptor interceptor) { printInterceptor() = std::move(interceptor); }

namespace {

// A number with `decimals` places and, with `grouping`, commas between
// thousands: what the en-US locale writes, without its cost per value.
QString fixedDecimals(double d, int decimals, bool grouping)
{
    if (!std::isfinite(d))
        return QString::number(d);
    QString s = QString::number(std::abs(decimalRound(d, decimals)), 'f', decimals);
    if (grouping) {
        const qsizetype point = decimals > 0 ? s.size() - decimals - 1 : s.size();
        for (qsizetype i = point - 3; i > 0; i -= 3)
            s.insert(i, QLatin1Char(','));
    }
    // A value that rounds to zero has no sign.
    if (d < 0 && std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        s.prepend(QLatin1Char('-'));
    return s;
}

}  // namespace

double decimalRound(double value, int places)
{
    if (places < 0 || !std::isfinite(value) || value == std::trunc(value))  // whole numbers, the most common
        return value;
    return roundToScale(places < ExactPlaces ? roundToScale(value, ExactPlaces) : value, places);
}

int formatDecimals(const QString &format)
{
    if (format.isEmpty())
        return -1;
    static const QHash<QString, int> decimals = {
        {QStringLiteral("money"), 2}, {QStringLiteral("money4"), 4}, {QStringLiteral("qty"), 2},
        {QStringLiteral("qty2"), 2}, {QStringLiteral("int"), 0}, {QStringLiteral("pct"), 2},
        {QStringLiteral("percent"), 2}};
    return decimals.value(format, -1);
}

namespace {

// "MM/dd/yyyy", with " HH:mm" when `withTime`; empty for no date. Written
// out by hand: QDateTime::toString reads its pattern again at every call, and
// most rows of a report show a date.
QString usDateText(const QDateTime &dt, bool withTime)
{
    if (!dt.isValid())
        return {};
    const QDate d = dt.date();
    if (d.year() < 1 || d.year() > 9999)
        return dt.toString(withTime ? QStringLiteral("MM/dd/yyyy HH:mm") : QStringLiteral("MM/dd/yyyy"));
    QChar text[16];
    const auto twoDigits = [&text](int at, int value) {
        text[at] = QChar(u'0' + value / 10);
        text[at + 1] = QChar(u'0' + value % 10);
    };
    twoDigits(0, d.month());
    text[2] = u'/';
    twoDigits(3, d.day());
    text[5] = u'/';
    twoDigits(6, d.year() / 100);
    twoDigits(8, d.year() % 100);
    if (!withTime)
        return QString(text, 10);
    const QTime t = dt.time();
    text[10] = u' ';
    twoDigits(11, t.hour());
    text[13] = u':';
    twoDigits(14, t.minute());
    return QString(text, 16);
}

}  // namespace

QString formatValue(const QVariant &value, const QString &format, bool grouping)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (format.isEmpty() && value.typeId() == QMetaType::QString)  // most cells of a list
        return *static_cast<const QString *>(value.constData());
    const int decimals = formatDecimals(format);
    if (decimals >= 0) {
        const double d = value.toDouble();
        if (format == QLatin1String("int"))
            return fixedDecimals(d, 0, grouping);
        if (format == QLatin1String("pct"))
            return fixedDecimals(d, 2, false);
        if (format == QLatin1String("percent"))
            return fixedDecimals(d, 2, grouping) + QLatin1Char('%');
        QString s = fixedDecimals(d, decimals, grouping);
        if (format == QLatin1String("qty")) {  // up to two decimals, trailing zeros dropped
            if (s.endsWith(QLatin1String(".00")))
                s.chop(3);
            else if (s.endsWith(QLatin1Char('0')))
                s.chop(1);
        }
        return s;
    }
    if (format == QLatin1String("date") || format == QLatin1String("datetime")) {
        const QDateTime dt = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : toDateTime(value);
        return usDateText(dt, format == QLatin1String("datetime"));
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return usDateText(value.toDate().startOfDay(), false);
    case QMetaType::QDateTime:
        return usDateText(value.toDateTime(), true);
    case QMetaType::Double: {
        const double d = value.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    default:
        return value.toString();
    }
}

std::shared_ptr<Report> Report::open(const QString &path)
{
    return std::make_shared<Report>(cachedTemplate(resolveTemplatePath(path)));
}

Report::Report(std::shared_ptr<const Template> t) : tpl(std::move(t))
{
    locations = tpl->tables;
    values = QVariantList(tpl->params.size());
    given.assign(tpl->params.size(), false);
    for (const auto &sub : tpl->subreports) {
        subs.push_back(std::make_unique<Report>(sub));
        subs.back()->parent = this;
    }
}

Report::~Report() = default;

void Report::changed()
{
    doc.reset();
    if (parent)
        return parent->changed();
    const auto current = listeners;  // a listener may remove itself
    for (const auto &[id, listener] : current)
        listener();
}

int Report::addChangeListener(std::function<void()> listener)
{
    listeners.append({nextListener, std::move(listener)});
    return nextListener++;
}

void Report::removeChangeListener(int id)
{
    listeners.removeIf([id](const auto &l) { return l.first == id; });
}

void Report::setText(int slot, const QString &text)
{
    texts[slot & 1] = text;
    changed();
}

void Report::setTableLocation(int i, const QString &location)
{
    locations[i] = location;
    changed();
}

QVariant Report::convertParameter(int i, const QVariant &value) const
{
    const ParamDef &p = tpl->params.at(i);
    const bool blank = value.isNull() || value.toString().trimmed().isEmpty();
    switch (p.type) {
    case ParamType::Text:
        return value.isNull() ? QVariant() : QVariant(value.toString());
    case ParamType::Number: {
        if (blank)
            return {};
        bool ok = false;
        const double d = value.toString().remove(QLatin1Char(',')).trimmed().toDouble(&ok);
        if (!ok)
            throw parameterError(p.name, QStringLiteral("is not a number"));
        return d == double(qint64(d)) ? QVariant(qint64(d)) : QVariant(d);
    }
    case ParamType::Date:
    case ParamType::DateTime: {
        if (blank)
            return {};
        bool hasTime = false;
        const QDateTime dt = readDateTime(value, &hasTime);
        if (!dt.isValid())
            throw parameterError(p.name, QStringLiteral("is not a date"));
        // A date field given a time keeps it: "12/10/2026 23:59:59.99" ends the day.
        if (p.type == ParamType::Date && !hasTime)
            return dt.date();
        return dt;
    }
    }
    return {};
}

void Report::setParameterValue(int i, const QVariant &value)
{
    values[i] = convertParameter(i, value);
    given[i] = true;
    changed();
}

QVariant Report::parameterValue(const QString &name) const
{
    for (int i = 0; i < parameterCount(); ++i)
        if (tpl->params[i].name == name)
            return values[i];
    return {};
}

Report &Report::subreport(const QString &name)
{
    for (auto &s : subs)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return *s;
    throw AppError(MissingSubreportNumber, QStringLiteral("Report engine"),
                   QStringLiteral("The report %1 has no sub-report named %2.").arg(tpl->name, name));
}

void Report::checkMissing() const
{
    if (missingAllowed)
        return;
    for (int i = 0; i < parameterCount(); ++i)
        if (!given[i])
            throw parameterError(parameterName(i), QStringLiteral("is missing"));
    for (const auto &s : subs)
        s->checkMissing();
}

QString Report::boundSql(const QString &query, Db &db, Args *args, const QHash<QString, QVariant> &linked) const
{
    // {?Name} becomes a `?` placeholder and its value joins the bound list.
    // Rule tokens first: a rule may repeat a {?Name} argument.
    QString sql;
    const QString q = expandRuleTokens(query, tpl->name, db.engine());
    int pos = 0;
    for (int start = q.indexOf(QLatin1String("{?")); start >= 0; start = q.indexOf(QLatin1String("{?"), pos)) {
        const int end = q.indexOf(QLatin1Char('}'), start);
        if (end < 0)
            throw AppError(TemplateErrorNumber, QStringLiteral("Report engine"),
                           QStringLiteral("%1: a parameter in the query is not closed").arg(tpl->name));
        const QString name = q.mid(start, end + 1 - start);
        sql += q.mid(pos, start - pos) + QLatin1Char('?');
        int index = -1;
        for (int i = 0; i < parameterCount(); ++i)
            if (tpl->params[i].name == name)
                index = i;
        if (index >= 0) {
            const QVariant value = linked.contains(name) ? linked.value(name) : values[index];
            *args << (value.isNull() ? value : bindableValue(value));
        } else if (name == QLatin1String("{?SessionKey}")) {
            *args << sessionKey();
        } else {
            throw AppError(TemplateErrorNumber, QStringLiteral("Report engine"),
                           QStringLiteral("%1: the query names %2, which is no parameter field").arg(tpl->name, name));
        }
        pos = end + 1;
    }
    sql += q.mid(pos);
    return expandDateArithmetic(sql, db, tpl->name);
}

Rows Report::runQuery(Db &db) const
{
    if (tpl->query.trimmed().isEmpty())
        return {};
    Args args;
    const QString sql = boundSql(tpl->query, db, &args, {});
    return db.query(sql, args, StatementPlan::ForEachRun);  // run as readRows runs it
}

Row Report::requestRow(Db &db) const
{
    if (tpl->request.trimmed().isEmpty())
        return {};
    Args args;
    const QString sql = boundSql(tpl->request, db, &args, {});
    return db.queryRow(sql, args);
}

// The one place that reads report rows: a forward-only statement on the
// program's connection, its rows made into values a few at a time, read
// through the client library (a RowStream) on both engines, so that both hand the
// layout the same kinds of values: numbers as numbers, dates and date-times
// as their ISO texts, Null as Null. The drivers' own roads cost more (SQLite
// turns every text into UTF-16 and copies each row; PostgreSQL's makes a
// QDateTime of every date-time) and gave the engines' rows different kinds.
// On SQLite the statement is the connection's kept one, so a report printed
// again is not parsed and planned again; PostgreSQL plans it for each
// printing's values and sends its result whole, in one round trip.
void Report::readRows(Db &db, RowSink &sink, const QHash<QString, QVariant> &linked) const
{
    if (tpl->query.trimmed().isEmpty())
        return;
    Args args;
    const QString sql = boundSql(tpl->query, db, &args, linked);
    // Rows are read a few at a time, then handed on: reading and laying out
    // by turns for every row would keep neither's code in the processor's
    // cache. Each row a list of its own: the sink may keep it (the previous
    // row of a group), and refilling a kept list would copy it first.
    constexpr int batchSize = 64;
    QVector<QVariantList> batch;
    batch.reserve(batchSize);
    const auto handOn = [&] {
        for (QVariantList &row : batch)
            sink.row(row);
        batch.clear();
    };
    RowStream rows(db, sql, args, StatementPlan::ForEachRun, RowOrder::AsWritten, RowReading::Whole);
    rows.shareRepeatedTexts();  // a long report keeps one copy of each text its column repeats
    sink.columns(rows.columns());
    const qsizetype room = sink.rowRoom();
    for (;;) {
        QVariantList row;
        row.reserve(room);
        if (!rows.next(row))
            break;
        batch.append(std::move(row));
        if (batch.size() == batchSize)
            handOn();
    }
    handOn();
}

std::shared_ptr<const Document> Report::fill(Db &db, FillProgress *progress)
{
    if (doc)
        return doc;
    checkMissing();
    std::shared_ptr<const Document> filled = layOut(*this, db, progress);
    if (filled->whole)
        doc = filled;
    return filled;
}

void Report::print(Db &db, bool showDialog, QWidget *parent)
{
    if (printInterceptor())
        return printInterceptor()(*this, showDialog);
    const auto document = fill(db);
    QPrinter printer(QPrinter::HighResolution);
    useChosenPrinter(printer);
    printer.setDocName(document->title);
    printer.setPageSize(tpl->paper);
    printer.setPageOrientation(tpl->orientation);
    if (showDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, int(document->pages.size()));
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    printDocument(*document, printer);
}

}  // namespace inv::report
