#include "platform/report/report.h"

#include "platform/report/reporterrors.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportoutput.h"
#include "platform/report/reportpaths.h"

#include <QCoreApplication>
#include <QLocale>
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

QDate readDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString text = v.toString().trimmed();
    for (const char *pattern : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(text, QLatin1String(pattern));
        if (d.isValid())
            return d;
    }
    return {};
}

// {adddays(expr, n)} becomes the engine's date arithmetic.
QString expandDateArithmetic(QString sql, const Db &db, const QString &name)
{
    static const QLatin1String opener("{adddays(");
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
                           QStringLiteral("%1: {adddays(expr, days)} is not closed").arg(name));
        const QString expr = sql.mid(start + opener.size(), comma - start - opener.size()).trimmed();
        const QString days = sql.mid(comma + 1, i - 1 - comma - 1).trimmed();
        const QString replacement = db.addDays(expr, days);
        sql.replace(start, i + 1 - start, replacement);
        start += replacement.size();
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

QString formatValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return {};
    static const QLocale en(QLocale::English, QLocale::UnitedStates);
    if (format == QLatin1String("money"))
        return en.toString(value.toDouble(), 'f', 2);
    if (format == QLatin1String("qty")) {
        QString s = en.toString(value.toDouble(), 'f', 2);
        if (s.endsWith(QLatin1String(".00")))
            s.chop(3);
        else if (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        return s;
    }
    if (format == QLatin1String("int"))
        return en.toString(qRound64(value.toDouble()));
    if (format == QLatin1String("pct"))
        return QString::number(value.toDouble(), 'f', 2);
    if (format == QLatin1String("date") || format == QLatin1String("datetime")) {
        const QDateTime dt = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : toDateTime(value);
        return dt.toString(format == QLatin1String("date") ? QStringLiteral("MM/dd/yyyy")
                                                           : QStringLiteral("MM/dd/yyyy HH:mm"));
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("MM/dd/yyyy HH:mm"));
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
    return std::make_shared<Report>(loadTemplate(resolveTemplatePath(path)));
}

Report::Report(std::shared_ptr<const Template> t) : tpl(std::move(t))
{
    locations = tpl->tables;
    values = QVariantList(tpl->params.size());
    given.assign(tpl->params.size(), false);
    for (const auto &sub : tpl->subreports)
        subs.push_back(std::make_unique<Report>(sub));
}

Report::~Report() = default;

void Report::changed() { doc.reset(); }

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

void Report::setParameterValue(int i, const QVariant &value)
{
    const ParamDef &p = tpl->params.at(i);
    QVariant v;
    const bool blank = value.isNull() || value.toString().trimmed().isEmpty();
    switch (p.type) {
    case ParamType::Text:
        v = value.isNull() ? QVariant() : QVariant(value.toString());
        break;
    case ParamType::Number:
        if (!blank) {
            bool ok = false;
            const double d = value.toString().remove(QLatin1Char(',')).trimmed().toDouble(&ok);
            if (!ok)
                throw parameterError(p.name, QStringLiteral("is not a number"));
            v = d == double(qint64(d)) ? QVariant(qint64(d)) : QVariant(d);
        }
        break;
    case ParamType::Date:
        if (!blank) {
            const QDate d = readDate(value);
            if (!d.isValid())
                throw parameterError(p.name, QStringLiteral("is not a date"));
            v = d;
        }
        break;
    }
    values[i] = v;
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

Rows Report::runQuery(Db &db) const
{
    if (tpl->query.trimmed().isEmpty())
        return {};
    // {?Name} becomes a `?` placeholder and its value joins the bound list.
    QString sql;
    Args args;
    const QString &q = tpl->query;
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
        if (index >= 0)
            args << values[index];
        else if (name == QLatin1String("{?SessionKey}"))
            args << sessionKey();
        else
            throw AppError(TemplateErrorNumber, QStringLiteral("Report engine"),
                           QStringLiteral("%1: the query names %2, which is no parameter field").arg(tpl->name, name));
        pos = end + 1;
    }
    sql += q.mid(pos);
    return db.query(expandDateArithmetic(sql, db, tpl->name), args);
}

std::shared_ptr<const Document> Report::fill(Db &db)
{
    if (doc)
        return doc;
    checkMissing();
    doc = layOut(*this, runQuery(db), db);
    return doc;
}

void Report::print(Db &db, bool showDialog, QWidget *parent)
{
    if (printInterceptor())
        return printInterceptor()(*this, showDialog);
    const auto document = fill(db);
    QPrinter printer(QPrinter::HighResolution);
    useChosenPrinter(printer);
    printer.setDocName(document->title);
    printer.setPageSize(QPageSize(tpl->pageSize));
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
