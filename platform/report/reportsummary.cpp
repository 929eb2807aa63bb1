#include "platform/report/reportsummary.h"

#include "platform/report/report.h"

#include <QHashFunctions>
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
    // A line is found by its keys' texts (a text key, the usual kind, read
    // where it lies in the row) through an index of its own: no text is made
    // for a row, and a line's keys are kept once, in one flat list.
    QVector<Line> lines;
    std::vector<QString> lineKeys;  // the keys' texts of line i at i * keys
    struct Entry {
        size_t hash = 0;
        qsizetype line = -1;  // -1: free
    };
    std::vector<Entry> index(64);   // open addressing, a power of two
    std::vector<QStringView> texts(keys);
    std::vector<QString> made(keys);  // the texts of keys that are no text
    const auto sameKeys = [&](qsizetype line) {
        for (int k = 0; k < keys; ++k)
            if (QStringView(lineKeys[line * keys + k]) != texts[k])
                return false;
        return true;
    };
    for (const DataRow &row : rows) {
        if (row.kind != DataRow::Detail)
            continue;
        size_t hash = 0;
        for (int k = 0; k < keys; ++k) {
            const QVariant &key = row.values.at(keySlots[k]);
            if (key.typeId() == QMetaType::QString) {
                texts[k] = *static_cast<const QString *>(key.constData());
            } else {
                made[k] = key.toString();
                texts[k] = made[k];
            }
            hash = qHash(texts[k], hash * 31 + 1);
        }
        size_t i = hash & (index.size() - 1);
        while (index[i].line >= 0 && !(index[i].hash == hash && sameKeys(index[i].line)))
            i = (i + 1) & (index.size() - 1);
        qsizetype found = index[i].line;
        if (found < 0) {
            found = lines.size();
            Line line;
            line.values.reserve(keys + fields);
            for (int k = 0; k < keys; ++k) {
                const QVariant &key = row.values.at(keySlots[k]);
                line.values << key;
                lineKeys.push_back(key.typeId() == QMetaType::QString ? *static_cast<const QString *>(key.constData())
                                                                      : made[k]);
            }
            line.values.resize(keys + fields);
            line.counted.resize(fields);
            lines.append(std::move(line));
            index[i] = Entry{hash, found};
            if (size_t(lines.size()) * 2 > index.size()) {
                std::vector<Entry> old(index.size() * 2);
                old.swap(index);
                for (const Entry &e : old)
                    if (e.line >= 0) {
                        size_t at = e.hash & (index.size() - 1);
                        while (index[at].line >= 0)
                            at = (at + 1) & (index.size() - 1);
                        index[at] = e;
                    }
            }
        }
        Line &line = lines[found];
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
    // The sort compares a line's keys many times over: each key's text and
    // whether it is blank are found once a line and kept side by side, and
    // the lines are moved once, in their order. Texts that rows share (a
    // supplier's name) are equal without being compared.
    struct SortKey {
        const QVariant *value;
        QStringView text;  // a text key's characters
        bool isText, blank;
    };
    std::vector<SortKey> sortKeys(out.size() * keys);
    for (qsizetype i = 0; i < out.size(); ++i)
        for (int k = 0; k < keys; ++k) {
            const QVariant &v = std::as_const(out)[i][k];
            const bool isText = v.typeId() == QMetaType::QString;
            sortKeys[i * keys + k] = {&v, isText ? QStringView(*static_cast<const QString *>(v.constData())) : QStringView(),
                                      isText, blank(v)};
        }
    const auto compareKeys = [](const SortKey &a, const SortKey &b) {
        if (a.blank || b.blank || !a.isText || !b.isText)
            return compareValues(*a.value, a.blank, *b.value, b.blank);
        if (a.text.data() == b.text.data() && a.text.size() == b.text.size())
            return 0;
        const int c = a.text.compare(b.text);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    };
    std::vector<qsizetype> order(out.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        for (int k = 0; k < keys; ++k)
            if (const int c = compareKeys(sortKeys[a * keys + k], sortKeys[b * keys + k]))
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
