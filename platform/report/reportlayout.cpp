#include "platform/report/reportlayout.h"

#include "platform/apperror.h"
#include "platform/repeatedtexts.h"
#include "platform/report/report.h"
#include "platform/report/reporterrors.h"
#include "platform/report/reportoutput.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace inv::report {

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;
constexpr double LineSpacing = 1.4;   // line height per point of font size
const QChar PageMark(0x01), PagesMark(0x02), GroupPageMark(0x03), GroupPagesMark(0x04);
const QString CrossPrefix = QStringLiteral("~ct");  // fields of cross-tab columns

struct Accum {
    struct Field {
        double sum = 0;
        double lo = std::numeric_limits<double>::infinity();
        double hi = -std::numeric_limits<double>::infinity();
    };
    qint64 count = 0;
    // Not shared between copies: the page's copy, taken at every row, is
    // refilled in place.
    std::vector<Field> fields;

    void reset(int k)
    {
        count = 0;
        fields.assign(k, Field{});
    }
    void add(int i, double d)
    {
        Field &f = fields[i];
        f.sum += d;
        f.lo = std::min(f.lo, d);
        f.hi = std::max(f.hi, d);
    }
    QVariant value(Agg agg, int i) const
    {
        switch (agg) {
        case Agg::Count: return count;
        case Agg::Sum: return i < 0 ? 0.0 : fields[i].sum;
        case Agg::Avg: return i < 0 || count == 0 ? 0.0 : fields[i].sum / double(count);
        case Agg::Min: return i < 0 || std::isinf(fields[i].lo) ? QVariant() : QVariant(fields[i].lo);
        case Agg::Max: return i < 0 || std::isinf(fields[i].hi) ? QVariant() : QVariant(fields[i].hi);
        }
        return {};
    }
};

// Cross-tab rows gathered before they print: one per key, cells by the
// `across` value.
struct Pivot {
    QVector<QVariantList> rows;
    QVector<QHash<QString, double>> cells;
    QHash<QString, int> index;
    QStringList found;
    QHash<QString, QString> headings;
    QVector<int> keySlots;  // the columns' and the groups' slots, which make a row's key
    int acrossSlot = -1, cellSlot = -1;
};

// A cross-tab column's value as text; numbers alike on both engines
// (1, 1.0 and "1.0000" are one column).
QString acrossKey(const QVariant &v)
{
    bool ok = false;
    double d = 0;
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Double:
        d = v.toDouble();
        ok = true;
        break;
    default:
        d = v.toString().trimmed().toDouble(&ok);
        break;
    }
    if (!ok)
        return v.toString().trimmed();
    // A whole number (a month's place, a year) as 'g' writes it, without the
    // digit search 'g' makes for every value.
    if (d == std::floor(d) && std::abs(d) < 1e15 && !(d == 0 && std::signbit(d)))
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

// Whether two values are equal as QVariant compares them; texts (most group
// fields) compared directly.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(a.constData()) == *static_cast<const QString *>(b.constData());
    return a == b;
}

// A value as a number, as QVariant::toDouble gives it.
double number(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double: return *static_cast<const double *>(v.constData());
    case QMetaType::LongLong: return double(*static_cast<const qlonglong *>(v.constData()));
    case QMetaType::Int: return double(*static_cast<const int *>(v.constData()));
    default: return v.toDouble();
    }
}

// The texts a formula's slot of the rows has held, so that rows repeating
// one keep a single copy (the query's own texts come shared from their
// read: RowStream::shareRepeatedTexts).
class SharedTexts {
public:
    void share(QVariant &v)
    {
        if (!index.active() || v.typeId() != QMetaType::QString)
            return;
        const QString &text = *static_cast<const QString *>(v.constData());
        if (text.isEmpty())  // nothing to share; and Null stays Null
            return;
        // Rows in order often repeat the text of the row before.
        if (last >= 0 && (texts[last].isSharedWith(text) || sameText(texts[last], text))) {
            use(v, texts[last]);
            return;
        }
        const quint32 hash = quint32(qHash(text));
        if (const qsizetype at = index.find(hash, [&](qsizetype i) { return sameText(texts[i], text); }); at >= 0) {
            last = at;
            use(v, texts[last]);
            return;
        }
        texts.push_back(text);
        last = qsizetype(texts.size() - 1);
        if (!index.added(hash, texts.size())) {
            last = -1;
            texts = {};
        }
    }

private:
    static bool sameText(const QString &a, const QString &b)
    {
        return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), a.size() * sizeof(QChar)) == 0;
    }

    static void use(QVariant &v, const QString &kept)
    {
        // The text lies in the variant itself (no shared copy to detach).
        QString &text = *static_cast<QString *>(const_cast<void *>(v.constData()));
        if (!kept.isSharedWith(text))
            text = kept;
    }

    RepeatedTexts index;
    std::vector<QString> texts;
    qsizetype last = -1;  // the text met last
};

// A field or formula name, equal to itself in any letter case: looking one
// up does not lower a copy, which cost more than the look-up.
struct FieldName {
    QString text;
    bool operator==(const FieldName &other) const { return text.compare(other.text, Qt::CaseInsensitive) == 0; }
};

size_t qHash(const FieldName &name, size_t seed = 0)
{
    size_t h = seed;
    for (const QChar c : name.text)
        h = h * 31 + c.toCaseFolded().unicode();
    return h;
}

// One template being laid out: the top report or one run of a sub-report.
struct Body {
    const Report *rep = nullptr;
    const Template *t = nullptr;
    bool isTop = false;
    bool started = false;
    DataTable *table = nullptr;    // where its rows go for the exports
    QVector<ColumnDef> columns;
    QVector<Segments> headings;
    QHash<FieldName, int> fieldSlots;   // field or formula name -> index into a row
    int rowWidth = 0;
    QVector<int> colSlot, groupSlot, aggSlot;
    // Where a kept row holds each column: its field's slot, or one after the
    // query's (and the row formulas') for a column that a formula of the
    // group's totals fills.
    QVector<int> colStore;
    int storeWidth = 0;
    int queryColumns = 0;  // the first slots, the query's own
    QVector<const FormulaDef *> colFormula;
    QVector<std::pair<int, const FormulaDef *>> rowFormulas;
    QStringList aggFields;
    QVector<int> aggPlaces;        // per summed field: the places its column prints, -1 for none
    QVector<double> colX, colW;
    QVector<Accum> acc;            // [0] the whole report, [g + 1] group g
    QVector<QVariant> key;
    QVector<QVariant> shownKey;       // per group: what its header shows of it (groupShown)
    QVariantList prev;
    bool hasPrev = false;
    qint64 shown = 0;
    struct Open {
        const Band *band;
        QVariantList row;
        int level;
    };
    QVector<Open> open;            // headers of open groups, repeated on a new page
    std::unique_ptr<Pivot> pivot;
    QHash<QString, QVariant> linked;  // parameter values taken from the main report
    int rowLayout = 0;                // index into Document::rowLayouts
    QVector<SharedTexts> texts;       // per slot of a kept row
    std::optional<LineFit> fit;       // the detail font's measures
    // The headings as last wrapped: a group's headers measure and print the
    // same headings at every group.
    struct WrappedHeadings {
        FontSpec font;
        QStringList texts;
        QVector<QStringList> lines;
    };
    mutable WrappedHeadings headingLines;
    struct AskedName {
        QString name;
        int slot;
    };
    mutable QVector<AskedName> askedNames;  // askedSlot's, emptied when the slots change
    int groupValues = -1;             // top report: its open groups' entry of DataTable::groupValues

    QVariant param(const QString &name) const
    {
        const auto it = linked.constFind(name);
        return it != linked.constEnd() ? *it : rep->parameterValue(name);
    }
    int slot(const QString &name) const { return fieldSlots.value(FieldName{name}, -1); }
    // slot() for the names a formula or a text asks for on every row: they
    // are the template's own strings, so after its first look-up each is
    // found again by the address of its characters (the copy kept here holds
    // them) instead of by hashing them without regard to case.
    int askedSlot(const QString &name) const
    {
        for (const AskedName &a : askedNames)
            if (a.name.constData() == name.constData() && a.name.size() == name.size())
                return a.slot;
        const int found = slot(name);
        if (askedNames.size() < 32)
            askedNames.push_back({name, found});
        return found;
    }
    int aggIndex(const QString &field) const
    {
        for (int i = 0; i < aggFields.size(); ++i)
            if (aggFields[i].compare(field, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QString columnFormat(const QString &field) const
    {
        for (const ColumnDef &c : columns)
            if (c.field.compare(field, Qt::CaseInsensitive) == 0)
                return c.format;
        return {};
    }
    Accum &innermost() { return acc.last(); }
};

struct Ctx {
    const Body *b = nullptr;
    const QVariantList *row = nullptr;
    const Accum *acc = nullptr;
};

class Layouter;

class CtxScope : public ExprScope {
public:
    CtxScope(const Layouter &lay, const Ctx &c) : lay(lay), c(c) {}
    QVariant field(const QString &name) const override;
    QVariant param(const QString &name) const override { return c.b->param(name); }
    QVariant aggregate(Agg agg, const QString &field) const override
    {
        if (!c.acc)
            return {};
        return c.acc->value(agg, agg == Agg::Count ? -1 : c.b->aggIndex(field));
    }

private:
    const Layouter &lay;
    const Ctx c;
};

class Layouter {
public:
    // Thrown out of the fill when its progress asks it to stop.
    struct Stopped {};

    Layouter(const Report &top, Document &doc, Db &db, FillProgress *progress)
        : top(top), doc(doc), db(db), progress(progress), printedAt(QDateTime::currentDateTime()),
          printDate(printedAt.toString(QStringLiteral("MM/dd/yyyy"))),
          printTime(printedAt.toString(QStringLiteral("hh:mm AP")))
    {
        const Template &t = top.layout();
        QSizeF size = t.paper.size(QPageSize::Point);
        if (t.orientation == QPageLayout::Landscape)
            size.transpose();
        doc.pageSize = size;
        doc.paper = t.paper;
        doc.orientation = t.orientation;
        doc.title = t.title;
        topY = t.margins[0] * PointsPerMm;
        bottomY = size.height() - t.margins[2] * PointsPerMm;
        left = t.margins[3] * PointsPerMm;
        width = size.width() - left - t.margins[1] * PointsPerMm;
        doc.contentLeft = left;
        doc.contentWidth = width;
        double weight = 0;
        for (const ColumnDef &c : t.columns)
            weight += c.width;
        // Text exports give each column its width in characters plus one blank.
        doc.charWidth = weight > 0 ? width / (weight + t.columns.size()) : width / 100;
        doc.data.textKind = t.textExport == TextExport::Fixed       ? DataTable::Fixed
                            : t.textExport == TextExport::Delimited ? DataTable::Delimited
                                                                    : DataTable::Pages;
        doc.data.delimiter = t.delimiter == QLatin1String("\\t") ? QStringLiteral("\t") : t.delimiter;
    }

    void run()
    {
        const Template &t = top.layout();
        footerHeight = 0;
        for (const BandLine &l : t.pageFooter.lines)
            footerHeight += fixedHeight(l, t);
        Body main = makeBody(top);
        main.isTop = true;
        main.table = &doc.data;
        topBody = &main;
        pageAcc = main.acc[0];
        newPage(false);
        read(main);
        finishBody(main);
        lastPage = true;
        emitLastPageFooter();
        finishPage();
        numberPages(doc, true);
    }

    // After a stop: the pages laid out so far, their total unknown.
    void endStopped()
    {
        doc.whole = false;
        numberPages(doc, false);
    }

    int pageNumber() const { return int(doc.pages.size()); }
    bool isLastPage() const { return lastPage; }

private:
    const Report &top;
    Document &doc;
    Db &db;
    FillProgress *const progress;
    qint64 rowsShown = 0;  // detail rows laid out, of every body
    const QDateTime printedAt;
    const QString printDate, printTime;  // as every page shows them
    Body *topBody = nullptr;
    QVector<Body *> active;        // bodies being laid out, outermost first
    double left = 0, width = 0, topY = 0, bottomY = 0, footerHeight = 0;
    double y = 0, bodyStart = 0;
    bool pageOpen = false, lastPage = false;
    QStringList *titlesTo = nullptr;  // the exports' title lines, while a report's first headers print
    // The row of the top report about to print, which its page header reads
    // (the footer reads the last row printed, lastRow()).
    QVariantList headerRow;
    // The top report's totals as of the last row printed: a row that moves to
    // the next page is not yet carried forward.
    Accum pageAcc;
    std::vector<double> numbers;      // the summed fields of the row being fed
    std::vector<char> present;        // ... and which of them are not Null
    // The band texts wrapped last: a page header's names and title are
    // measured and wrapped again on every page.
    struct Wrapped {
        FontSpec font;
        double width = 0;
        QString text;
        QStringList lines;
    };
    std::vector<Wrapped> wrappedTexts;
    size_t nextWrapped = 0;

    QStringList wrapped(const FontSpec &f, const QString &text, double room)
    {
        for (const Wrapped &w : wrappedTexts)
            if (w.width == room && w.font == f && w.text == text)
                return w.lines;
        constexpr size_t Kept = 16;
        Wrapped w{f, room, text, wrapText(f, text, room)};
        if (wrappedTexts.size() < Kept)
            wrappedTexts.push_back(w);
        else
            wrappedTexts[nextWrapped++ % Kept] = w;
        return w.lines;
    }
    QVector<std::pair<int, int>> numbered;   // items that show page numbers
    QVector<int> groupStartOfPage;           // first page of each page's group run
    int groupStart = 0;

    // ---------------------------------------------------------------- bodies

    Body makeBody(const Report &rep)
    {
        Body b;
        b.rep = &rep;
        b.t = &rep.layout();
        b.columns = b.t->columns;
        collectAggregates(b);
        return b;
    }

    // The fields that totals, aggregates and formulas sum up.
    static void collectAggregates(Body &b)
    {
        const Template &t = *b.t;
        auto add = [&b](const QString &f) {
            if (!f.isEmpty() && b.aggIndex(f) < 0)
                b.aggFields << f;
        };
        for (const Band *band : t.bands())
            for (const BandLine &l : band->lines) {
                for (const TotalDef &td : l.totals) {
                    if (td.column == QLatin1String("*")) {
                        for (const ColumnDef &c : b.columns)
                            if (c.field.startsWith(CrossPrefix))
                                add(c.field);
                    } else if (td.formula.isEmpty() && td.agg != Agg::Count)
                        add(t.columns[t.columnIndex(td.column)].field);
                }
                for (int p = 0; p < l.partCount; ++p)
                    for (const Segment &s : l.parts[p])
                        if (s.kind == Segment::Aggregate && s.agg != Agg::Count)
                            add(s.text);
            }
        for (const FormulaDef &f : t.formulas) {
            QStringList aggregated;
            exprNames(f.expr, nullptr, &aggregated, nullptr);
            for (const QString &a : aggregated)
                add(a);
        }
        for (const Band *band : t.bands()) {
            QStringList aggregated;
            if (band->hideWhen)
                exprNames(band->hideWhen, nullptr, &aggregated, nullptr);
            for (const BandLine &l : band->lines)
                if (l.when)
                    exprNames(l.when, nullptr, &aggregated, nullptr);
            for (const QString &a : aggregated)
                add(a);
        }
        b.acc.resize(t.groups.size() + 1);
        for (Accum &a : b.acc)
            a.reset(int(b.aggFields.size()));
    }

    [[noreturn]] void missingField(const Body &b, const QString &field) const
    {
        throw AppError(TemplateErrorNumber, QStringLiteral("Report engine"),
                       QStringLiteral("%1: the field %2 is not in the query's result").arg(b.t->name, field));
    }

    // The query's column names: where each field sits in a row.
    void setColumns(Body &b, const QStringList &names)
    {
        const Template &t = *b.t;
        b.fieldSlots.clear();
        b.askedNames.clear();
        for (int i = 0; i < names.size(); ++i)
            b.fieldSlots.insert(FieldName{names[i]}, i);
        b.rowWidth = int(names.size());
        b.queryColumns = b.rowWidth;
        for (const FormulaDef &f : t.formulas)
            if (!f.perGroup && b.slot(f.name) < 0) {
                b.fieldSlots.insert(FieldName{f.name}, b.rowWidth++);
                b.rowFormulas.append({b.rowWidth - 1, &f});
            }
        for (const GroupDef &g : t.groups) {
            b.groupSlot << b.slot(g.field);
            if (b.groupSlot.last() < 0)
                missingField(b, g.field);
        }
        if (t.crossTab) {
            for (const QString &f : {t.crossTab->across, t.crossTab->cell.field})
                if (b.slot(f) < 0)
                    missingField(b, f);
            b.pivot = std::make_unique<Pivot>();
            Pivot &p = *b.pivot;
            for (const ColumnDef &c : t.columns)
                p.keySlots << b.slot(c.field);
            p.keySlots += b.groupSlot;
            p.acrossSlot = b.slot(t.crossTab->across);
            p.cellSlot = b.slot(t.crossTab->cell.field);
        }
        for (const ColumnDef &c : t.columns)
            if (b.slot(c.field) < 0 && !t.formula(c.field))
                missingField(b, c.field);
        if (!t.crossTab)
            finishColumns(b);
    }

    // Columns are final: their places, their formulas and what is summed.
    void finishColumns(Body &b)
    {
        const Template &t = *b.t;
        double weight = 0;
        for (const ColumnDef &c : b.columns)
            weight += c.width;
        const double scale = weight > 0 ? width / weight : 1;
        double x = 0;
        b.colX.clear();
        b.colW.clear();
        b.colSlot.clear();
        b.colFormula.clear();
        b.headings.clear();
        b.headingLines = {};
        const QStringList specials = specialNames() + QStringList{t.textSlots[0], t.textSlots[1]};
        for (const ColumnDef &c : b.columns) {
            b.colX << x;
            b.colW << c.width * scale;
            x += c.width * scale;
            b.colSlot << b.slot(c.field);
            b.colFormula << (b.colSlot.last() < 0 ? t.formula(c.field) : nullptr);
            b.headings << (c.field.startsWith(CrossPrefix)
                               ? Segments{Segment{Segment::Literal, c.heading, {}, Agg::Count}}
                               : parseSegments(c.heading, specials));
        }
        b.storeWidth = b.rowWidth;
        b.colStore.clear();
        for (int i = 0; i < b.columns.size(); ++i)
            b.colStore << (b.colSlot[i] >= 0 ? b.colSlot[i] : b.storeWidth++);
        RowLayout layout;
        layout.columnSlots = b.colStore;
        for (int i = 0; i < b.columns.size(); ++i) {
            const QRectF r = cell(b, i, 0, 0);
            layout.x << r.left();
            layout.width << r.width();
            layout.align << quint8(b.columns[i].align);
            layout.wrap << b.columns[i].wrap;
            layout.formats << b.columns[i].format;
        }
        layout.font = font(Style{}, t);
        layout.height = t.fontSize * LineSpacing;
        b.fit.emplace(FontSpec{t.fontSize, false, false});
        layout.left = left;
        layout.right = left + width;
        b.texts.resize(b.storeWidth);
        b.table->detailSlots = b.colStore;
        b.rowLayout = int(doc.rowLayouts.size());
        doc.rowLayouts.append(layout);
        collectAggregates(b);
        if (b.isTop)
            pageAcc = b.acc[0];
        b.aggSlot.clear();
        b.aggPlaces.clear();
        for (const QString &f : b.aggFields) {
            b.aggSlot << b.slot(f);
            if (b.aggSlot.last() < 0)
                missingField(b, f);
            b.aggPlaces << formatDecimals(b.columnFormat(f));
        }
        b.key.resize(t.groups.size());
    }

    class Sink : public RowSink {
    public:
        Sink(Layouter &lay, Body &b) : lay(lay), b(b) {}
        void columns(const QStringList &names) override { lay.setColumns(b, names); }
        qsizetype rowRoom() const override { return b.storeWidth; }
        void row(QVariantList &values) override
        {
            if (b.pivot)
                lay.collect(b, values);
            else
                lay.feed(b, values);
        }

    private:
        Layouter &lay;
        Body &b;
    };

    // Keeps the rows read and hands them on once the statement is done.
    class HeldRows : public RowSink {
    public:
        explicit HeldRows(RowSink &to) : to(to) {}
        void columns(const QStringList &names) override { to.columns(names); }
        qsizetype rowRoom() const override { return to.rowRoom(); }
        void row(QVariantList &values) override { rows.append(std::move(values)); }
        void handOn()
        {
            for (QVariantList &row : rows)
                to.row(row);
            rows.clear();
        }

    private:
        RowSink &to;
        QVector<QVariantList> rows;
    };

    void read(Body &b)
    {
        active.append(&b);
        Sink sink(*this, b);
        // A sub-report at a group's end runs its statement while this one's
        // rows would still be arriving, and on PostgreSQL a statement cannot
        // start then: such a report's rows are all read first. So are they
        // for a fill that tells its progress: the viewer handles events at
        // its pages, and a timer's statement on the connection would drop
        // the rows not yet read.
        const auto &subs = b.rep->subreports();
        const bool othersMayRun = progress && db.engine() == Engine::PostgreSQL;
        if (!othersMayRun && std::none_of(subs.begin(), subs.end(), [](const auto &sub) {
                return sub->layout().placement == Placement::GroupFooter;
            })) {
            b.rep->readRows(db, sink, b.linked);
            return;
        }
        HeldRows held(sink);
        b.rep->readRows(db, held, b.linked);
        held.handOn();
    }

    void start(Body &b, const QVariantList *row)
    {
        b.started = true;
        const Ctx c{&b, row, &b.acc[0]};
        setUpData(b, c);
        titlesTo = &b.table->titleLines;
        emitBand(b.t->reportHeader, c);
        if (b.isTop) {
            headerRow = row ? *row : QVariantList();
            emitPageHeader();
        } else {
            emitBand(b.t->pageHeader, c);
        }
        titlesTo = nullptr;
    }

    // One row of the query; its list is taken over and, when it prints,
    // kept for its page and the exports' table.
    void feed(Body &b, QVariantList &values)
    {
        QVariantList row = std::move(values);
        if (row.size() != b.storeWidth)  // a resize would copy the row even when its size stays
            row.resize(b.storeWidth);
        for (const auto &[slot, f] : std::as_const(b.rowFormulas))  // a non-const loop makes an empty list room each row
            row[slot] = evalExpr(f->expr, CtxScope(*this, Ctx{&b, &row, nullptr}));
        QVariant *cells = row.data();
        // The query's texts come shared from their read (shareRepeatedTexts);
        // the formulas' are shared here.
        SharedTexts *texts = b.texts.data();
        for (int s = b.queryColumns; s < b.storeWidth; ++s)
            texts[s].share(cells[s]);
        const Template &t = *b.t;
        if (t.hideDetailWhen && isTrue(evalExpr(t.hideDetailWhen, CtxScope(*this, Ctx{&b, &row, &b.innermost()}))))
            return;
        if (!b.started)
            start(b, &row);
        const int groups = int(t.groups.size());
        int level = b.hasPrev ? groups : 0;
        for (int g = 0; b.hasPrev && g < groups; ++g)
            if (!sameValue(row.at(std::as_const(b.groupSlot)[g]), std::as_const(b.key)[g])) {
                level = g;
                break;
            }
        if (b.hasPrev)
            closeGroups(b, level);
        openGroups(b, level, row);
        // The summed fields as numbers once, for every total that adds them.
        const QVector<int> &aggSlot = b.aggSlot;
        const int summed = int(aggSlot.size());
        numbers.resize(summed);
        present.resize(summed);
        // Each as its column prints it, so that every total foots with the
        // printed rows (see decimalRound).
        for (int k = 0; k < summed; ++k) {
            const QVariant &v = row.at(aggSlot[k]);
            present[k] = !v.isNull();
            numbers[k] = present[k] ? decimalRound(number(v), b.aggPlaces[k]) : 0.0;
        }
        for (Accum &a : b.acc) {
            ++a.count;
            for (int k = 0; k < summed; ++k)
                if (present[k])
                    a.add(k, numbers[k]);
        }
        emitDetail(b, row);
        b.prev = std::move(row);
        b.hasPrev = true;
    }

    void openGroups(Body &b, int level, const QVariantList &row)
    {
        const Template &t = *b.t;
        b.open.resize(level);
        for (int g = level; g < t.groups.size(); ++g) {
            b.key[g] = row.at(b.groupSlot[g]);
            b.acc[g + 1].reset(int(b.aggFields.size()));
            const Band &header = t.groups[g].header;
            const Ctx c{&b, &row, &b.acc[g + 1]};
            if (b.isTop)
                headerRow = row;
            if (header.newPage) {
                if (y > bodyStart)
                    newPage(true);
                groupStart = int(doc.pages.size()) - 1;
                groupStartOfPage.last() = groupStart;
            }
            ensure(visibleHeight(header, c) + b.t->fontSize * LineSpacing);
            if (b.shownKey.size() != t.groups.size())
                b.shownKey.resize(t.groups.size());
            b.shownKey[g] = groupShown(t.groups[g], c, formatValue(b.key[g], b.columnFormat(t.groups[g].field)));
            if (b.isTop)
                doc.groups.append(GroupNode{g, b.shownKey[g].toString(), int(doc.pages.size() - 1)});
            emitBand(header, c);
            b.open.append(Body::Open{&header, row, g});
        }
        if (level < t.groups.size()) {
            QVariantList values;
            for (int g = 0; g < t.groups.size(); ++g)
                if (hasGroupColumn(t, t.groups[g]))
                    values << b.shownKey.value(g);
            b.groupValues = int(b.table->groupValues.size());
            b.table->groupValues.append(values);
        }
    }

    void closeGroups(Body &b, int level)
    {
        const Template &t = *b.t;
        for (int g = int(t.groups.size()) - 1; g >= level; --g) {
            b.open.resize(g + 1);
            if (b.isTop)
                headerRow = b.prev;
            const Ctx c{&b, &b.prev, &b.acc[g + 1]};
            for (Report *sub : subreportsAt(b, Placement::GroupFooter, t.groups[g].field))
                runSubreport(*sub, b, &b.prev);
            emitBand(t.groups[g].footer, c);
            addFooterRows(t.groups[g].footer, c, DataRow::Subtotal);
        }
        b.open.resize(level);
    }

    void finishBody(Body &b)
    {
        if (b.pivot)
            spreadPivot(b);
        if (!b.started) {
            // No row printed: the bands read the request's names, when the
            // template asks for them.
            QVariantList request;
            if (const Row r = b.rep->requestRow(db); r.columnCount() > 0) {
                request.resize(b.storeWidth);
                for (int i = 0; i < r.columnCount(); ++i)
                    if (const int slot = b.slot(r.columnName(i)); slot >= 0 && slot < b.storeWidth)
                        request[slot] = r.value(i);
            }
            start(b, request.isEmpty() ? nullptr : &request);
        }
        if (b.hasPrev)
            closeGroups(b, 0);
        if (b.isTop && b.hasPrev)  // a page the report footer starts shows the last row
            headerRow = b.prev;
        const Ctx c{&b, b.hasPrev ? &b.prev : nullptr, &b.acc[0]};
        for (Report *sub : subreportsAt(b, Placement::BeforeReportFooter, {}))
            runSubreport(*sub, b, c.row);
        emitBand(b.t->reportFooter, c);
        addFooterRows(b.t->reportFooter, c, DataRow::Total);
        for (Report *sub : subreportsAt(b, Placement::AfterReportFooter, {}))
            runSubreport(*sub, b, c.row);
        active.removeAll(&b);
    }

    QVector<Report *> subreportsAt(const Body &b, Placement where, const QString &group) const
    {
        QVector<Report *> out;
        for (const auto &sub : b.rep->subreports()) {
            const Template &st = sub->layout();
            if (st.placement == where &&
                (where != Placement::GroupFooter || st.placementGroup.compare(group, Qt::CaseInsensitive) == 0))
                out << sub.get();
        }
        return out;
    }

    // One run of a sub-report, its linked parameters from the main row.
    void runSubreport(const Report &sub, const Body &main, const QVariantList *mainRow)
    {
        const Template &st = sub.layout();
        QHash<QString, QVariant> linked;
        for (const auto &[param, field] : st.links) {
            int index = 0;
            while (sub.parameterName(index) != param)
                ++index;
            const int slot = main.slot(field);
            if (slot < 0)
                missingField(main, field);
            linked.insert(param, sub.convertParameter(index, mainRow ? mainRow->value(slot) : QVariant()));
        }
        Body b = makeBody(sub);
        b.linked = linked;
        // Its rows form a table of their own where it prints. The parts of
        // the main table grow only once this run is over.
        DataTable &into = *main.table;
        into.rows.append(DataRow{{}, int(into.parts.size()), DataRow::Part});
        b.table = &into.parts.emplace_back();
        if (st.summary)
            readSummary(b, main);
        else
            read(b);
        finishBody(b);
    }

    // A summary's rows: the main report's detail rows printed so far, added up.
    void readSummary(Body &b, const Body &main)
    {
        active.append(&b);
        const SummaryDef &s = *b.t->summary;
        auto slotOf = [&](const QString &field) {
            const int slot = main.slot(field);
            if (slot < 0)
                missingField(main, field);
            return slot;
        };
        QVector<int> keySlots, fieldSlots, fieldPlaces;
        for (const QString &key : s.keys)
            keySlots << slotOf(key);
        for (const auto &[field, agg] : s.fields) {
            fieldSlots << (agg == Agg::Count ? -1 : slotOf(field));
            fieldPlaces << formatDecimals(main.columnFormat(field));
        }
        setColumns(b, s.names());
        for (QVariantList &row : summarize(s, keySlots, fieldSlots, fieldPlaces, main.table->rows))
            feed(b, row);
    }

    // ---------------------------------------------------------------- cross-tab

    void collect(Body &b, const QVariantList &row)
    {
        const Template &t = *b.t;
        Pivot &p = *b.pivot;
        QStringList keyParts;
        keyParts.reserve(p.keySlots.size());
        for (int s : std::as_const(p.keySlots))
            keyParts << row.value(s).toString();
        const QString key = keyParts.join(QChar(0x1f));
        int i = p.index.value(key, -1);
        if (i < 0) {
            i = int(p.rows.size());
            p.index.insert(key, i);
            p.rows.append(row);
            p.cells.append(QHash<QString, double>());
        }
        const QString across = acrossKey(row.value(p.acrossSlot));
        p.cells[i][across] += row.value(p.cellSlot).toDouble();
        if (!p.headings.contains(across)) {
            p.found << across;
            const QString h = t.crossTab->heading.isEmpty()
                                  ? across
                                  : eval(t.crossTab->heading, Ctx{&b, &row, nullptr}, nullptr);
            p.headings.insert(across, h);
        }
    }

    void spreadPivot(Body &b)
    {
        const CrossTab &x = *b.t->crossTab;
        const std::unique_ptr<Pivot> p = std::move(b.pivot);
        QStringList values;
        for (const QString &v : x.values)
            values << acrossKey(v);
        if (values.isEmpty()) {
            values = p->found;
            std::sort(values.begin(), values.end(), [](const QString &a, const QString &c) {
                bool na = false, nc = false;
                const double da = a.toDouble(&na), dc = c.toDouble(&nc);
                return na && nc ? da < dc : a < c;
            });
        }
        for (int i = 0; i < values.size(); ++i) {
            ColumnDef c = x.cell;
            c.field = CrossPrefix + QString::number(i);
            c.heading = p->headings.value(values[i], values[i]);
            b.columns << c;
            b.fieldSlots.insert(FieldName{c.field}, b.rowWidth++);
        }
        if (!x.totalHeading.isEmpty()) {
            ColumnDef c = x.cell;
            c.field = CrossPrefix + QStringLiteral("Total");
            c.heading = x.totalHeading;
            b.columns << c;
            b.fieldSlots.insert(FieldName{c.field}, b.rowWidth++);
        }
        b.askedNames.clear();  // the columns spread are names too
        finishColumns(b);
        for (int r = 0; r < p->rows.size(); ++r) {
            QVariantList row = p->rows[r];
            row.resize(b.rowWidth - int(values.size()) - (x.totalHeading.isEmpty() ? 0 : 1));
            double total = 0;
            for (const QString &v : values) {
                const auto it = p->cells[r].constFind(v);
                row << (it == p->cells[r].constEnd() ? QVariant() : QVariant(*it));
                total += it == p->cells[r].constEnd() ? 0.0 : *it;
            }
            if (!x.totalHeading.isEmpty())
                row << total;
            feed(b, row);
        }
    }

    // ---------------------------------------------------------------- the exports' table

    void setUpData(const Body &b, const Ctx &c)
    {
        DataTable &data = *b.table;
        const Template &t = *b.t;
        auto add = [&](const QString &heading, const QString &format, int width, Align align) {
            QString name = heading.simplified();
            for (int n = 2; data.headings.contains(name, Qt::CaseInsensitive); ++n)
                name = QStringLiteral("%1 (%2)").arg(heading.simplified()).arg(n);
            data.headings << name;
            data.formats << format;
            data.widths << width;
            data.aligns << quint8(align);
        };
        for (const GroupDef &g : t.groups)
            if (hasGroupColumn(t, g)) {
                add(groupHeading(g), {}, 12, Align::Left);
                ++data.groupColumns;
            }
        for (int i = 0; i < b.columns.size(); ++i) {
            const QString heading = eval(b.headings[i], c, nullptr);
            add(heading.isEmpty() ? b.columns[i].field : heading, b.columns[i].format, int(b.columns[i].width),
                b.columns[i].align);
        }
    }

    // The totals lines of a footer as rows under their columns, its text
    // lines as rows of one label.
    void addFooterRows(const Band &band, const Ctx &c, DataRow::Kind totalsKind)
    {
        if (band.hideWhen && isTrue(evalExpr(band.hideWhen, CtxScope(*this, c))))
            return;
        DataTable &data = *c.b->table;
        for (const BandLine &l : band.lines) {
            if ((l.kind != BandLine::Totals && l.kind != BandLine::Text) || !shows(l, c))
                continue;
            DataRow d;
            d.bold = true;
            if (l.kind == BandLine::Text) {
                const QString text = lineText(l, c);
                if (text.isEmpty())
                    continue;
                d.kind = DataRow::Text;
                d.bold = l.style.bold;
                d.extra = int(data.labels.size());
                data.labels << text;
            } else {
                d.kind = totalsKind;
                d.extra = int(data.labels.size());
                data.labels << eval(l.parts[0], c, nullptr);
                d.values = QVariantList(c.b->columns.size());
                for (const auto &[col, value] : totalValues(l, c))
                    d.values[col] = value;
            }
            data.rows.append(std::move(d));
        }
    }

    // A text line as one text for the exports: its parts but page numbers.
    // A group as its header shows it, in the group tree and in the exports'
    // column of the group: the header's first text line from its first
    // field on, under the words before that field ("Target: {TargetName}"
    // gives "Target" and the name) or the field's name in words ("{GroupName}"
    // gives "Group"). A header without a text line shows the group's value.
    static const BandLine *groupLine(const GroupDef &g)
    {
        for (const BandLine &l : g.header.lines)
            if (l.kind == BandLine::Text)
                return &l;
        return nullptr;
    }
    static bool leadingWords(const Segments &s) { return s.size() > 1 && s.first().kind == Segment::Literal; }
    static QString inWords(const QString &field)
    {
        static const QRegularExpression boundary(QStringLiteral("(?<=[a-z])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])"));
        QStringList words = field.split(boundary, Qt::SkipEmptyParts);
        if (words.size() > 1 && (words.last() == QLatin1String("Name") || words.last() == QLatin1String("ID")))
            words.removeLast();
        return words.join(QLatin1Char(' '));
    }
    // The exports give a group a column of its own when the page shows it
    // in its header and not already in a detail column.
    static bool hasGroupColumn(const Template &t, const GroupDef &g)
    {
        return t.columnIndex(g.field) < 0 && groupLine(g);
    }
    static QString groupHeading(const GroupDef &g)
    {
        const BandLine *l = groupLine(g);
        if (!l)
            return inWords(g.field);
        const Segments &s = l->parts[0];
        if (leadingWords(s)) {
            QString words = s.first().text.trimmed();
            while (words.endsWith(QLatin1Char(':')) || words.endsWith(QLatin1Char('#')))
                words = words.chopped(1).trimmed();
            if (!words.isEmpty())
                return words;
        }
        for (const Segment &part : s)
            if (part.kind == Segment::Column)
                return inWords(part.text);
        return inWords(g.field);
    }
    QVariant groupShown(const GroupDef &g, const Ctx &c, const QString &value) const
    {
        const BandLine *l = groupLine(g);
        if (!l || !shows(*l, c))
            return value;
        QStringList texts;
        QVector<bool> pageNumbers;
        for (int p = 0; p < l->partCount; ++p) {
            bool pages = false;
            const Segments &s = l->parts[p];
            texts << eval(p == 0 && leadingWords(s) ? s.mid(1) : s, c, &pages).trimmed();
            pageNumbers << pages;
        }
        const QString shown = joinedParts(texts, pageNumbers);
        return shown.isEmpty() ? QVariant(value) : QVariant(shown);
    }

    QString lineText(const BandLine &l, const Ctx &c) const
    {
        QStringList texts;
        QVector<bool> pageNumbers;
        for (int p = 0; p < l.partCount; ++p) {
            bool pages = false;
            texts << eval(l.parts[p], c, &pages);
            pageNumbers << pages;
        }
        return joinedParts(texts, pageNumbers);
    }
    static QString joinedParts(const QStringList &texts, const QVector<bool> &pageNumbers)
    {
        QStringList parts;
        for (int p = 0; p < texts.size(); ++p)
            if (!pageNumbers[p] && !texts[p].isEmpty())
                parts << texts[p];
        return parts.join(QStringLiteral("   "));
    }

    // ---------------------------------------------------------------- pages

    Page &page() { return doc.pages.last(); }

    quint8 font(const Style &s, const Template &t)
    {
        const FontSpec f{s.size > 0 ? s.size : t.fontSize, s.bold, s.italic};
        const int i = int(doc.fonts.indexOf(f));
        if (i >= 0)
            return quint8(i);
        doc.fonts.append(f);
        return quint8(doc.fonts.size() - 1);
    }

    static double baseHeight(const BandLine &l, const Template &t)
    {
        return (l.style.size > 0 ? l.style.size : t.fontSize) * LineSpacing;
    }

    // The height of a line before its texts are known (the page footer's room).
    static double fixedHeight(const BandLine &l, const Template &t)
    {
        switch (l.kind) {
        case BandLine::Rule: return l.amount + 3;
        case BandLine::Space: return l.amount;
        case BandLine::Totals: return baseHeight(l, t) + 2;
        case BandLine::Barcode: return l.amount + 2;
        default: return baseHeight(l, t);
        }
    }

    bool shows(const BandLine &l, const Ctx &c) const
    {
        return !l.when || isTrue(evalExpr(l.when, CtxScope(*this, c)));
    }

    // A text line of one part wraps within the page; headings within their columns.
    QVector<QStringList> wrappedHeadings(const Body &b, const Ctx &c, const FontSpec &f)
    {
        QStringList texts;
        texts.reserve(b.columns.size());
        for (int i = 0; i < b.columns.size(); ++i)
            texts << eval(b.headings[i], c, nullptr);
        Body::WrappedHeadings &kept = b.headingLines;
        if (kept.font == f && kept.texts == texts && kept.lines.size() == texts.size())
            return kept.lines;
        QVector<QStringList> out;
        for (int i = 0; i < b.columns.size(); ++i)
            out << wrapText(f, texts[i], b.colW[i] - b.t->gap);
        kept = {f, texts, out};
        return out;
    }

    double lineHeight(const BandLine &l, const Ctx &c)
    {
        const Template &t = *c.b->t;
        if (!shows(l, c))
            return 0;
        if (l.kind == BandLine::Headings) {
            int lines = 1;
            for (const QStringList &h : wrappedHeadings(*c.b, c, fontSpec(l.style, t)))
                lines = std::max(lines, int(h.size()));
            return lines * baseHeight(l, t);
        }
        if (l.kind == BandLine::Text && l.partCount == 1)
            return wrapped(fontSpec(l.style, t), eval(l.parts[0], c, nullptr), width).size() * baseHeight(l, t);
        if (l.kind == BandLine::Totals)
            return fixedHeight(l, t) + (totalsLabel(l, c).size() - 1) * baseHeight(l, t);
        return fixedHeight(l, t);
    }

    // Where a totals line's label ends: at its first total's column.
    double labelEnd(const BandLine &l, const Body &b) const
    {
        double end = width;
        for (const TotalDef &td : l.totals)
            for (int i = 0; i < b.columns.size(); ++i)
                if (td.column == QLatin1String("*") ? b.columns[i].field.startsWith(CrossPrefix)
                                                     : b.columns[i].field.compare(td.column, Qt::CaseInsensitive) == 0)
                    end = std::min(end, b.colX[i]);
        return end;
    }

    // A totals line's label in the lines it takes before its first total
    // (a long name wraps, the line grows).
    QStringList totalsLabel(const BandLine &l, const Ctx &c)
    {
        return wrapText(fontSpec(l.style, *c.b->t), eval(l.parts[0], c, nullptr), labelEnd(l, *c.b) - c.b->t->gap);
    }

    static FontSpec fontSpec(const Style &s, const Template &t)
    {
        return FontSpec{s.size > 0 ? s.size : t.fontSize, s.bold, s.italic};
    }

    double visibleHeight(const Band &band, const Ctx &c)
    {
        if (band.hideWhen && isTrue(evalExpr(band.hideWhen, CtxScope(*this, c))))
            return 0;
        double h = 0;
        for (const BandLine &l : band.lines)
            h += lineHeight(l, c);
        return h;
    }

    void newPage(bool withHeader)
    {
        // The headers a page repeats are no title lines of the table whose
        // headers were printing.
        QStringList *const titles = std::exchange(titlesTo, nullptr);
        const auto restore = qScopeGuard([this, titles] { titlesTo = titles; });
        if (pageOpen) {
            finishPage();
            tellProgress();
        }
        const qsizetype previous = doc.pages.isEmpty() ? 0 : doc.pages.last().items.size();
        const qsizetype previousRows = doc.pages.isEmpty() ? 0 : doc.pages.last().rows.size();
        doc.pages.append(Page{});
        doc.pages.last().items.reserve(previous + 16);  // pages are much alike
        doc.pages.last().rows.reserve(previousRows);
        groupStartOfPage.append(groupStart);
        pageOpen = true;
        y = topY;
        if (withHeader) {
            emitPageHeader();
            for (Body *b : active)
                for (const Body::Open &o : b->open)
                    for (const BandLine &l : o.band->lines)
                        if (l.kind != BandLine::Space)
                            emitLine(l, Ctx{b, &o.row, &b->acc[o.level + 1]});
            bodyStart = y;
        }
    }

    void tellProgress()
    {
        if (progress && !progress->pageLaidOut(int(doc.pages.size()), rowsShown, [this] { return pagesSoFar(); }))
            throw Stopped{};
    }

    // The finished pages as a document of their own, numbered as far as known.
    std::shared_ptr<const Document> pagesSoFar() const
    {
        auto copy = std::make_shared<Document>();
        copy->title = doc.title;
        copy->paper = doc.paper;
        copy->orientation = doc.orientation;
        copy->pageSize = doc.pageSize;
        copy->contentLeft = doc.contentLeft;
        copy->contentWidth = doc.contentWidth;
        copy->charWidth = doc.charWidth;
        copy->fonts = doc.fonts;
        copy->rowLayouts = doc.rowLayouts;
        copy->pages = doc.pages;  // shared until either changes a page
        copy->groups = doc.groups;
        copy->whole = false;
        numberPages(*copy, false);
        return copy;
    }

    void emitPageHeader()
    {
        const Ctx c{topBody, headerRow.isEmpty() ? nullptr : &headerRow, &pageAcc};
        const Band &band = top.layout().pageHeader;
        if (!(band.hideWhen && isTrue(evalExpr(band.hideWhen, CtxScope(*this, c)))))
            for (const BandLine &l : band.lines)
                emitLine(l, c);
        bodyStart = y;
    }

    void finishPage()
    {
        y = bottomY - footerHeight;
        const Ctx c{topBody, lastRow(), &pageAcc};
        const Band &band = top.layout().pageFooter;
        if (!(band.hideWhen && isTrue(evalExpr(band.hideWhen, CtxScope(*this, c)))))
            for (const BandLine &l : band.lines)
                emitLine(l, c);
        pageOpen = false;
    }

    // Signature blocks and the like: at the foot of the last page.
    void emitLastPageFooter()
    {
        const Band &band = top.layout().lastPageFooter;
        const Ctx c{topBody, lastRow(), &topBody->acc[0]};
        const double h = visibleHeight(band, c);
        if (h <= 0)
            return;
        ensure(h);
        y = std::max(y, bottomY - footerHeight - h);
        for (const BandLine &l : band.lines)
            emitLine(l, c);
    }

    // Whether `h` more points need a new page: they do not fit, and the page
    // has more than its header (so an oversized band cannot loop).
    bool breaksPage(double h) const { return y + h > bottomY - footerHeight && y > bodyStart; }

    void ensure(double h)
    {
        if (breaksPage(h))
            newPage(true);
    }

    const QVariantList *lastRow() const { return topBody && topBody->hasPrev ? &topBody->prev : nullptr; }

    void emitBand(const Band &band, const Ctx &c)
    {
        if (band.isEmpty())
            return;
        const double h = visibleHeight(band, c);
        if (h <= 0)
            return;
        ensure(h);
        for (const BandLine &l : band.lines)
            emitLine(l, c);
    }

    void add(Item item, bool hasPageNumbers = false)
    {
        page().items.append(std::move(item));
        if (hasPageNumbers)
            numbered.append({int(doc.pages.size() - 1), int(page().items.size() - 1)});
    }

    QRectF cell(const Body &b, int col, double top, double h) const
    {
        const double pad = b.t->gap / 2;
        return QRectF(left + b.colX[col] + pad, top, b.colW[col] - 2 * pad, h);
    }

    void emitLine(const BandLine &l, const Ctx &c)
    {
        if (!shows(l, c))
            return;
        const Template &t = *c.b->t;
        const double lh = baseHeight(l, t);
        // Texts and headings are laid out once: their lines give the height
        // (as lineHeight() measures it).
        double h = fixedHeight(l, t);
        QVector<QStringList> heads;
        QStringList texts, oneLines, label;
        QVector<bool> pageNumbers;
        if (l.kind == BandLine::Headings) {
            heads = wrappedHeadings(*c.b, c, fontSpec(l.style, t));
            int lines = 1;
            for (const QStringList &head : std::as_const(heads))
                lines = std::max(lines, int(head.size()));
            h = lines * lh;
        } else if (l.kind == BandLine::Text) {
            for (int p = 0; p < l.partCount; ++p) {
                bool pages = false;
                texts << eval(l.parts[p], c, &pages);
                pageNumbers << pages;
            }
            if (l.partCount == 1) {
                oneLines = wrapped(fontSpec(l.style, t), texts[0], width);
                h = oneLines.size() * lh;
            }
        } else if (l.kind == BandLine::Totals) {
            label = totalsLabel(l, c);
            h += (label.size() - 1) * lh;
        }
        if (l.style.shade && l.kind != BandLine::Space)
            add(Item{Item::Fill, 0, 0, QRectF(left, y, width, h), {}});
        const quint8 f = font(l.style, t);
        switch (l.kind) {
        case BandLine::Space:
            break;
        case BandLine::Rule:
            add(Item{Item::Line, 0, 0, QRectF(left, y + 1.5, width, l.amount), {}});
            break;
        case BandLine::Barcode:
            add(Item{Item::Barcode, f, quint8(l.align), QRectF(left, y + 1, width, l.amount), eval(l.parts[0], c, nullptr)});
            break;
        case BandLine::Text: {
            static const quint8 threeWay[3] = {0, 1, 2}, twoWay[2] = {0, 2};
            for (int p = 0; p < l.partCount; ++p) {
                const QString &text = texts[p];
                if (text.isEmpty())
                    continue;
                const quint8 align = l.partCount == 1 ? quint8(l.align)
                                     : l.partCount == 2 ? twoWay[p] : threeWay[p];
                const QStringList lines = l.partCount == 1 ? oneLines : QStringList{text};
                for (int i = 0; i < lines.size(); ++i)
                    add(Item{Item::Text, f, align, QRectF(left, y + i * lh, width, lh), lines[i]}, pageNumbers[p]);
            }
            if (const QString title = joinedParts(texts, pageNumbers); titlesTo && !title.isEmpty())
                titlesTo->append(title);
            break;
        }
        case BandLine::Headings: {
            const Body &b = *c.b;
            for (int i = 0; i < heads.size(); ++i)
                for (int k = 0; k < heads[i].size(); ++k)
                    add(Item{Item::Text, f, quint8(b.columns[i].align), cell(b, i, y + k * lh, lh), heads[i][k]});
            break;
        }
        case BandLine::Totals: {
            const Body &b = *c.b;
            const auto values = totalValues(l, c);
            const double room = labelEnd(l, b) - t.gap;
            for (int i = 0; i < label.size(); ++i)
                if (!label[i].isEmpty())
                    add(Item{Item::Text, f, 0, QRectF(left + t.gap / 2, y + 2 + i * lh, room, lh), label[i]});
            for (const auto &[col, value] : values) {
                const QRectF r = cell(b, col, y + 2, lh);
                add(Item{Item::Line, 0, 0, QRectF(r.left(), y + 1, r.width(), 0.5), {}});
                QString format = b.columns[col].format;
                if (format.isEmpty())
                    format = value.typeId() == QMetaType::LongLong ? QStringLiteral("int") : QStringLiteral("qty");
                add(Item{Item::Text, f, quint8(b.columns[col].align), r, formatValue(value, format)});
            }
            break;
        }
        }
        y += h;
    }

    // The values of a totals line, by column of its body.
    QVector<std::pair<int, QVariant>> totalValues(const BandLine &l, const Ctx &c) const
    {
        const Body &b = *c.b;
        const CtxScope scope(*this, c);
        QVector<std::pair<int, QVariant>> out;
        for (const TotalDef &td : l.totals) {
            QVector<int> cols;
            if (td.column == QLatin1String("*")) {
                for (int i = 0; i < b.columns.size(); ++i)
                    if (b.columns[i].field.startsWith(CrossPrefix))
                        cols << i;
            } else {
                cols << int(std::find_if(b.columns.begin(), b.columns.end(), [&](const ColumnDef &cd) {
                            return cd.field.compare(td.column, Qt::CaseInsensitive) == 0;
                        }) - b.columns.begin());
            }
            for (int col : cols) {
                QVariant v;
                if (!td.formula.isEmpty())
                    v = evalExpr(b.t->formula(td.formula)->expr, scope);
                else
                    v = c.acc->value(td.agg, td.agg == Agg::Count ? -1 : b.aggIndex(b.columns[col].field));
                if (td.agg == Agg::Count && td.formula.isEmpty())
                    v = v.toLongLong();
                out.append({col, v});
            }
        }
        return out;
    }

    // Whether a cell's text stays on one line of its column; a text that
    // needs no format is measured where it lies.
    bool fitsCell(const Body &b, const QVariant &v, int col) const
    {
        const ColumnDef &c = b.columns[col];
        const double room = b.colW[col] - b.t->gap;
        if (c.format.isEmpty() && v.typeId() == QMetaType::QString)
            return b.fit->fits(*static_cast<const QString *>(v.constData()), room);
        return b.fit->fits(formatValue(v, c.format), room);
    }

    void emitDetail(Body &b, QVariantList &row)
    {
        const Template &t = *b.t;
        const double rowH = t.fontSize * LineSpacing;
        const QVector<ColumnDef> &columns = b.columns;
        const QVector<int> &store = b.colStore;
        const int n = int(columns.size());
        // Columns that formulas of the totals fill: their values as of this row.
        for (int i = 0; i < n; ++i)
            if (b.colFormula[i])
                row[store[i]] = evalExpr(b.colFormula[i]->expr, CtxScope(*this, Ctx{&b, &row, &b.innermost()}));
        // Every row is kept as its values and written out when drawn; a row
        // whose text wraps is measured here for the lines it takes.
        bool oneLine = true;
        for (int i = 0; i < n && oneLine; ++i)
            oneLine = !columns[i].wrap || fitsCell(b, row.at(store[i]), i);
        int wrappedLines = 0;
        if (!oneLine) {
            const FontSpec spec{t.fontSize, false, false};
            wrappedLines = 1;
            for (int i = 0; i < n; ++i)
                if (columns[i].wrap)
                    wrappedLines = std::max(wrappedLines,
                                            wrappedLineCount(spec, formatValue(row.at(store[i]), columns[i].format),
                                                             b.colW[i] - t.gap));
        }
        const int lines = std::max(1, wrappedLines);
        if (b.isTop && breaksPage(lines * rowH))
            headerRow = row;
        ensure(lines * rowH);
        const bool shaded = t.zebra && (b.shown & 1);
        page().rows.append(PageRow{row, y, quint16(b.rowLayout), shaded, int(page().items.size()), wrappedLines});
        y += lines * rowH;
        ++b.shown;
        ++rowsShown;
        if (b.isTop)
            pageAcc = b.acc[0];
        b.table->rows.append(DataRow{row, b.groupValues, DataRow::Detail});
    }

    // ---------------------------------------------------------------- texts

    // The words after a total printed as 1 (a count) as one: the plural word
    // that follows ("{count} lines", "({count} drugs)") loses its s ("1 line",
    // "(1 drug)").
    static QString singular(const QString &after)
    {
        static const QRegularExpression plural(QStringLiteral("^(\\s+[A-Za-z]*[A-Za-rt-z])s\\b"));
        QString text = after;
        return text.replace(plural, QStringLiteral("\\1"));
    }

    QString eval(const Segments &segs, const Ctx &c, bool *pages) const
    {
        QString out;
        const CtxScope scope(*this, c);
        bool one = false;  // the segment before is a total printed as 1
        for (const Segment &s : segs) {
            switch (s.kind) {
            case Segment::Literal:
                out += one ? singular(s.text) : s.text;
                break;
            case Segment::Param: {
                const QVariant v = scope.param(s.text);
                QString format = s.format;
                if (format.isEmpty() && v.typeId() == QMetaType::QDate)
                    format = QStringLiteral("date");
                out += formatValue(v, format);
                break;
            }
            case Segment::Column:
                out += formatValue(scope.field(s.text), s.format.isEmpty() ? c.b->columnFormat(s.text) : s.format);
                break;
            case Segment::Aggregate: {
                QString format = s.format.isEmpty() ? c.b->columnFormat(s.text) : s.format;
                if (format.isEmpty())
                    format = s.agg == Agg::Count ? QStringLiteral("int") : QStringLiteral("qty");
                const QString total = formatValue(scope.aggregate(s.agg, s.text), format);
                out += total;
                one = total == QLatin1String("1");
                continue;
            }
            case Segment::Special:
                out += special(s.text, *c.b, pages);
                break;
            }
            one = false;
        }
        return out;
    }

    QString special(const QString &name, const Body &b, bool *pages) const
    {
        static const QHash<QString, QChar> marks = {{QStringLiteral("Page"), PageMark},
                                                    {QStringLiteral("Pages"), PagesMark},
                                                    {QStringLiteral("GroupPage"), GroupPageMark},
                                                    {QStringLiteral("GroupPages"), GroupPagesMark}};
        const auto mark = marks.constFind(name);
        if (mark != marks.constEnd()) {
            if (pages)
                *pages = true;
            return QString(*mark);
        }
        if (name == QLatin1String("Title"))
            return b.t->title;
        if (name == QLatin1String("PrintDate"))
            return printDate;
        if (name == QLatin1String("PrintTime"))
            return printTime;
        // The hospital text fieldSlots are set on the top report only.
        const Template &t = top.layout();
        for (int i = 0; i < 2; ++i)
            if (name == b.t->textSlots[i] || name == t.textSlots[i])
                return top.text(i);
        return {};
    }

    // Writes the page numbers into `d`'s pages. Unless `whole`, the pages
    // are those laid out so far: the count of the report, and of the group
    // still running, may grow ("of 5+").
    void numberPages(Document &d, bool whole) const
    {
        const int count = int(d.pages.size());
        const QString more = whole ? QString() : QStringLiteral("+");
        const QString total = QString::number(count) + more;
        QHash<int, int> runLength;
        for (int p = 0; p < count; ++p)
            ++runLength[groupStartOfPage[p]];
        const int lastRun = count > 0 ? groupStartOfPage[count - 1] : -1;
        for (const auto &[p, item] : numbered) {
            if (p >= count)
                continue;
            QString &text = d.pages[p].items[item].text;
            const int start = groupStartOfPage[p];
            text.replace(PageMark, QString::number(p + 1));
            text.replace(PagesMark, total);
            text.replace(GroupPageMark, QString::number(p - start + 1));
            text.replace(GroupPagesMark, QString::number(runLength.value(start)) + (start == lastRun ? more : QString()));
        }
    }

    friend class CtxScope;
};

QVariant CtxScope::field(const QString &name) const
{
    if (name == QLatin1String("Page"))
        return lay.pageNumber();
    if (name == QLatin1String("LastPage"))
        return lay.isLastPage();
    const int slot = c.b->askedSlot(name);
    if (slot >= 0)
        return c.row ? c.row->value(slot) : QVariant();
    if (const FormulaDef *f = c.b->t->formula(name))
        return evalExpr(f->expr, *this);
    return {};
}

}  // namespace

std::shared_ptr<Document> layOut(const Report &report, Db &db, FillProgress *progress)
{
    auto doc = std::make_shared<Document>();
    Layouter lay(report, *doc, db, progress);
    try {
        lay.run();
    } catch (const Layouter::Stopped &) {
        lay.endStopped();
    }
    return doc;
}

}  // namespace inv::report
