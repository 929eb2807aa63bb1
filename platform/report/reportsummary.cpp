#include "platform/report/reportsummary.h"

#include "platform/report/report.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <vector>

namespace inv::report {

namespace {

bool blank(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// Blanks first, then numbers as numbers, dates as dates, texts as texts;
// whether each side is blank is the caller's, who may have found it before.
int compareValues(const QVariant &a, bool blankA, const QVariant &b, bool blankB)
{
    if (blankA || blankB)
        return blankA == blankB ? 0 : (blankA ? -1 : 1);
    // Texts, the usual keys, compared as QVariant::compare would, without
    // its look-up of the type on every comparison of a sort.
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
        const int c = static_cast<const QString *>(a.constData())->compare(*static_cast<const QString *>(b.constData()));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    return a.toString().compare(b.toString());
}

int compareValues(const QVariant &a, const QVariant &b) { return compareValues(a, blank(a), b, blank(b)); }

struct Line {
    QVariantList values;       // keys, then one per field
    QVector<qint64> counted;   // per field: the rows that held a value
    qint64 rows = 0;
};

}  // namespace

QStringList SummaryDef::names() const
{
    QStringList out = keys;
    for (const auto &[field, agg] : fields)
        out << field;
    return out;
}

QString parseSummary(const QString &text, SummaryDef *def)
{
    const QString fault = QStringLiteral("summary is Key, Key ; Field=sum, Field=min, Name=count");
    const int semi = int(text.indexOf(QLatin1Char(';')));
    if (semi < 0)
        return fault;
    for (const QString &key : text.left(semi).split(QLatin1Char(','), Qt::SkipEmptyParts))
        def->keys << key.trimmed();
    static const QStringList aggregates = {QStringLiteral("sum"), QStringLiteral("avg"), QStringLiteral("count"),
                                           QStringLiteral("min"), QStringLiteral("max")};
    for (const QString &item : text.mid(semi + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int eq = int(item.indexOf(QLatin1Char('=')));
        const int agg = eq < 0 ? -1 : int(aggregates.indexOf(item.mid(eq + 1).trimmed().toLower()));
        if (agg < 0 || item.left(eq).trimmed().isEmpty())
            return fault;
        def->fields.append({item.left(eq).trimmed(), Agg(agg)});
    }
    if (def->keys.isEmpty() || def->keys.contains(QString()))
        return fault;
    return {};
}

QVector<QVariantList> summarize(const SummaryDef &def, const QVector<int> &keySlots, const QVector<int> &fieldSlots,
                                const QVector<int> &fieldPlaces, const QVector<DataRow> &rows)
{
    const int keys = int(keySlots.size()), fields = int(fieldSlots.size());
    QVector<Line> lines;
    QHash<QString, int> index;
    QString id;
    for (const DataRow &row : rows) {
        if (row.kind != DataRow::Detail)
            continue;
        // The keys' texts joined in one reused text: texts (the usual keys)
        // appended where they lie, with no text made for each.
        id.clear();
        for (int k = 0; k < keys; ++k) {
            const QVariant &key = row.values.at(keySlots[k]);
            if (key.typeId() == QMetaType::QString)
                id += *static_cast<const QString *>(key.constData());
            else
                id += key.toString();
            id += QChar(0x1f);
        }
        auto found = index.constFind(id);
        if (found == index.constEnd()) {
            Line line;
            for (int k = 0; k < keys; ++k)
                line.values << row.values.at(keySlots[k]);
            line.values.resize(keys + fields);
            line.counted.resize(fields);
            found = index.insert(id, int(lines.size()));
            lines.append(std::move(line));
        }
        Line &line = lines[*found];
        ++line.rows;
        for (int f = 0; f < fields; ++f) {
            const Agg agg = def.fields[f].second;
            if (agg == Agg::Count)
                continue;
            const QVariant &v = row.values.at(fieldSlots[f]);
            if (v.isNull())
                continue;
            QVariant &held = line.values[keys + f];
            if (agg == Agg::Sum || agg == Agg::Avg)
                held = held.toDouble() + decimalRound(v.toDouble(), fieldPlaces[f]);
            else if (line.counted[f] == 0 || compareValues(v, held) * (agg == Agg::Min ? 1 : -1) < 0)
                held = v;
            ++line.counted[f];
        }
    }
    QVector<QVariantList> out;
    out.reserve(lines.size());
    for (Line &line : lines) {
        for (int f = 0; f < fields; ++f) {
            QVariant &v = line.values[keys + f];
            if (def.fields[f].second == Agg::Count)
                v = line.rows;
            else if (def.fields[f].second == Agg::Avg && line.counted[f] > 0)
                v = v.toDouble() / double(line.counted[f]);
        }
        out.append(std::move(line.values));
    }
    // The sort compares a line's keys many times over: whether each is blank
    // is found once a line, and the lines are moved once, in their order.
    const QVector<QVariantList> &unsorted = out;
    std::vector<char> blanks(out.size() * keys);
    for (qsizetype i = 0; i < out.size(); ++i)
        for (int k = 0; k < keys; ++k)
            blanks[i * keys + k] = blank(unsorted[i][k]);
    std::vector<qsizetype> order(out.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        for (int k = 0; k < keys; ++k)
            if (const int c = compareValues(unsorted[a][k], blanks[a * keys + k], unsorted[b][k], blanks[b * keys + k]))
                return c < 0;
        return false;
    });
    QVector<QVariantList> sorted;
    sorted.reserve(out.size());
    for (const qsizetype i : order)
        sorted.append(std::move(out[i]));
    return sorted;
}

}  // namespace inv::report
