#include "platform/report/reportlayout.h"

#include "platform/apperror.h"
#include "platform/report/report.h"
#include "platform/report/reporterrors.h"

#include <QDateTime>

namespace inv::report {

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;
constexpr double LineSpacing = 1.4;   // line height per point of font size
constexpr double CellPad = 2;         // points between a cell's text and its column edge
const QChar PageMark(0x01), PagesMark(0x02);

struct Accum {
    qint64 count = 0;
    QVector<double> sums;
};

// One template being laid out: the top report or a sub-report.
struct Body {
    const Report *rep = nullptr;
    const Template *t = nullptr;
    Rows rows;
    QVector<int> colIdx, groupIdx, aggIdx;
    QStringList aggFields;
    QVector<double> colX, colW;
    QVector<Accum> acc;  // [0] the whole report, [g + 1] group g
};

struct Ctx {
    const Body *b = nullptr;
    const Row *row = nullptr;
    const Accum *acc = nullptr;
};

int rowIndex(const Row &r, const QString &field)
{
    for (int i = 0; i < r.columnCount(); ++i)
        if (r.columnName(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

class Layouter {
public:
    Layouter(const Report &top, Document &doc) : top(top), doc(doc), printedAt(QDateTime::currentDateTime())
    {
        const Template &t = top.layout();
        QSizeF size = QPageSize(t.pageSize).size(QPageSize::Point);
        if (t.orientation == QPageLayout::Landscape)
            size.transpose();
        doc.pageSize = size;
        doc.pageId = t.pageSize;
        doc.orientation = t.orientation;
        doc.title = t.title;
        const double margin = t.marginMm * PointsPerMm;
        left = margin;
        doc.contentLeft = margin;
        width = size.width() - 2 * margin;
        topY = margin;
        bottomY = size.height() - margin;
    }

    void run(Body &main, std::vector<Body> &subs)
    {
        current = &main;
        footerHeight = bandHeight(top.layout().pageFooter, top.layout());
        newPage(false);
        emitBand(top.layout().reportHeader, Ctx{&main, main.rows.isEmpty() ? nullptr : &main.rows.first(), &main.acc[0]});
        emitPageHeader();
        body(main, true);
        for (Body &sub : subs) {
            current = &sub;
            const Ctx c{&sub, sub.rows.isEmpty() ? nullptr : &sub.rows.first(), &sub.acc[0]};
            emitBand(sub.t->reportHeader, c);
            emitBand(sub.t->pageHeader, c);
            body(sub, false);
        }
        finishPage();
        const QString total = QString::number(doc.pages.size());
        for (const auto &[page, item] : numbered) {
            QString &text = doc.pages[page].items[item].text;
            text.replace(PageMark, QString::number(page + 1));
            text.replace(PagesMark, total);
        }
    }

    static void prepare(Body &b, double width)
    {
        const Template &t = *b.t;
        double weight = 0;
        for (const ColumnDef &c : t.columns)
            weight += c.width;
        const double scale = weight > 0 ? width / weight : 1;
        double x = 0;
        for (const ColumnDef &c : t.columns) {
            b.colX << x;
            b.colW << c.width * scale;
            x += c.width * scale;
        }
        // Fields that totals and {sum()} / {avg()} read.
        QVector<const Band *> bands = {&t.reportHeader, &t.pageHeader, &t.pageFooter, &t.reportFooter};
        for (const GroupDef &g : t.groups)
            bands << &g.header << &g.footer;
        auto addAgg = [&b](const QString &f) {
            for (const QString &a : b.aggFields)
                if (a.compare(f, Qt::CaseInsensitive) == 0)
                    return;
            b.aggFields << f;
        };
        for (const Band *band : bands)
            for (const BandLine &l : *band) {
                for (const TotalDef &td : l.totals)
                    if (td.agg != Agg::Count)
                        addAgg(td.column);
                for (int p = 0; p < l.partCount; ++p)
                    for (const Segment &s : l.parts[p])
                        if (s.kind == Segment::Aggregate && s.agg != Agg::Count)
                            addAgg(s.text);
            }
        b.acc = QVector<Accum>(t.groups.size() + 1, Accum{0, QVector<double>(b.aggFields.size(), 0.0)});
        if (b.rows.isEmpty())
            return;
        const Row &r = b.rows.first();
        auto need = [&](const QString &field) {
            const int i = rowIndex(r, field);
            if (i < 0)
                throw AppError(TemplateErrorNumber, QStringLiteral("Report engine"),
                               QStringLiteral("%1: the field %2 is not in the query's result").arg(t.name, field));
            return i;
        };
        for (const ColumnDef &c : t.columns)
            b.colIdx << need(c.field);
        for (const GroupDef &g : t.groups)
            b.groupIdx << need(g.field);
        for (const QString &f : b.aggFields)
            b.aggIdx << need(f);
    }

private:
    const Report &top;
    Document &doc;
    const QDateTime printedAt;
    Body *current = nullptr;
    double left = 0, width = 0, topY = 0, bottomY = 0, footerHeight = 0;
    double y = 0, bodyStart = 0;
    bool pageOpen = false;
    QVector<std::pair<int, int>> numbered;  // items that show page numbers
    // Headers of the groups open in the current body, repeated at the top of
    // each new page so a continued group is named on every page.
    QVector<std::pair<const Band *, Ctx>> openGroups;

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

    static double lineHeight(const BandLine &l, const Template &t)
    {
        const double size = l.style.size > 0 ? l.style.size : t.fontSize;
        switch (l.kind) {
        case BandLine::Rule: return l.amount + 3;
        case BandLine::Space: return l.amount;
        case BandLine::Totals: return size * LineSpacing + 2;
        default: return size * LineSpacing;
        }
    }

    static double bandHeight(const Band &band, const Template &t)
    {
        double h = 0;
        for (const BandLine &l : band)
            h += lineHeight(l, t);
        return h;
    }

    void newPage(bool withHeader)
    {
        if (pageOpen)
            finishPage();
        doc.pages.append(Page{});
        pageOpen = true;
        y = topY;
        if (withHeader) {
            emitPageHeader();
            for (const auto &[band, ctx] : openGroups)
                for (const BandLine &l : *band)
                    if (l.kind != BandLine::Space)
                        emitLine(l, ctx, *ctx.b->t);
            bodyStart = y;
        }
    }

    void emitPageHeader()
    {
        const Template &t = top.layout();
        const Ctx c{current, current->rows.isEmpty() ? nullptr : &current->rows.first(), &current->acc[0]};
        for (const BandLine &l : t.pageHeader)
            emitLine(l, c, t);
        bodyStart = y;
    }

    void finishPage()
    {
        y = bottomY - footerHeight;
        const Ctx c{current, nullptr, &current->acc[0]};
        for (const BandLine &l : top.layout().pageFooter)
            emitLine(l, c, top.layout());
        pageOpen = false;
    }

    // Starts a new page unless `h` points still fit (or the page has nothing
    // but its header, so an oversized band cannot loop).
    void ensure(double h)
    {
        if (y + h > bottomY - footerHeight && y > bodyStart)
            newPage(true);
    }

    void emitBand(const Band &band, const Ctx &c, double keepWithNext = 0)
    {
        if (band.isEmpty())
            return;
        ensure(bandHeight(band, *c.b->t) + keepWithNext);
        for (const BandLine &l : band)
            emitLine(l, c, *c.b->t);
    }

    void add(Item item, bool hasPageNumbers = false)
    {
        page().items.append(std::move(item));
        if (hasPageNumbers)
            numbered.append({int(doc.pages.size() - 1), int(page().items.size() - 1)});
    }

    void emitLine(const BandLine &l, const Ctx &c, const Template &t)
    {
        const double h = lineHeight(l, t);
        if (l.style.shade && l.kind != BandLine::Space)
            add(Item{Item::Fill, 0, 0, QRectF(left, y, width, h), {}});
        switch (l.kind) {
        case BandLine::Space:
            break;
        case BandLine::Rule:
            add(Item{Item::Line, 0, 0, QRectF(left, y + 1.5, width, l.amount), {}});
            break;
        case BandLine::Text: {
            const quint8 f = font(l.style, t);
            static const quint8 threeWay[3] = {0, 1, 2}, twoWay[2] = {0, 2};
            for (int p = 0; p < l.partCount; ++p) {
                bool pages = false;
                const QString text = eval(l.parts[p], c, &pages);
                if (text.isEmpty())
                    continue;
                const quint8 align = l.partCount == 1 ? quint8(l.align)
                                     : l.partCount == 2 ? twoWay[p] : threeWay[p];
                add(Item{Item::Text, f, align, QRectF(left, y, width, h), text}, pages);
            }
            break;
        }
        case BandLine::Headings: {
            const Body &b = *current;
            const quint8 f = font(l.style, t);
            for (int i = 0; i < b.t->columns.size(); ++i)
                add(Item{Item::Text, f, quint8(b.t->columns[i].align), cell(b, i, y, h), b.t->columns[i].heading});
            break;
        }
        case BandLine::Totals: {
            const Body &b = *c.b;
            const quint8 f = font(l.style, t);
            double labelEnd = width;
            for (const TotalDef &td : l.totals)
                labelEnd = std::min(labelEnd, b.colX[b.t->columnIndex(td.column)]);
            const QString label = eval(l.parts[0], c, nullptr);
            if (!label.isEmpty())
                add(Item{Item::Text, f, 0, QRectF(left + CellPad, y + 2, labelEnd - 2 * CellPad, h - 2), label});
            for (const TotalDef &td : l.totals) {
                const int col = b.t->columnIndex(td.column);
                const QRectF r = cell(b, col, y + 2, h - 2);
                add(Item{Item::Line, 0, 0, QRectF(r.left(), y + 1, r.width(), 0.5), {}});
                add(Item{Item::Text, f, quint8(b.t->columns[col].align), r, aggregateText(b, *c.acc, td.agg, td.column, b.t->columns[col].format)});
            }
            break;
        }
        }
        y += h;
    }

    QRectF cell(const Body &b, int col, double top, double h) const
    {
        return QRectF(left + b.colX[col] + CellPad, top, b.colW[col] - 2 * CellPad, h);
    }

    QString aggregateText(const Body &b, const Accum &acc, Agg agg, const QString &field, const QString &format) const
    {
        if (agg == Agg::Count)
            return formatValue(acc.count, QStringLiteral("int"));
        int k = 0;
        while (k < b.aggFields.size() && b.aggFields[k].compare(field, Qt::CaseInsensitive) != 0)
            ++k;
        const double sum = k < acc.sums.size() ? acc.sums[k] : 0;
        const double v = agg == Agg::Sum ? sum : (acc.count ? sum / double(acc.count) : 0);
        return formatValue(v, format.isEmpty() ? QStringLiteral("qty") : format);
    }

    QString columnFormat(const Body &b, const QString &field) const
    {
        const int i = b.t->columnIndex(field);
        return i < 0 ? QString() : b.t->columns[i].format;
    }

    QString eval(const Segments &segs, const Ctx &c, bool *pages) const
    {
        QString out;
        for (const Segment &s : segs) {
            switch (s.kind) {
            case Segment::Literal:
                out += s.text;
                break;
            case Segment::Param: {
                const QVariant v = c.b->rep->parameterValue(s.text);
                out += formatValue(v, s.format.isEmpty() && v.typeId() == QMetaType::QDate ? QStringLiteral("date") : s.format);
                break;
            }
            case Segment::Column:
                if (c.row && c.row->has(s.text))
                    out += formatValue(c.row->value(s.text), s.format.isEmpty() ? columnFormat(*c.b, s.text) : s.format);
                break;
            case Segment::Aggregate:
                out += aggregateText(*c.b, *c.acc, s.agg, s.text, s.format.isEmpty() ? columnFormat(*c.b, s.text) : s.format);
                break;
            case Segment::Special:
                out += special(s.text, *c.b, pages);
                break;
            }
        }
        return out;
    }

    QString special(const QString &name, const Body &b, bool *pages) const
    {
        const Template &t = top.layout();
        if (name == QLatin1String("Page") || name == QLatin1String("Pages")) {
            if (pages)
                *pages = true;
            return name == QLatin1String("Page") ? QString(PageMark) : QString(PagesMark);
        }
        if (name == QLatin1String("Title"))
            return b.t->title;
        if (name == QLatin1String("PrintDate"))
            return printedAt.toString(QStringLiteral("MM/dd/yyyy"));
        if (name == QLatin1String("PrintTime"))
            return printedAt.toString(QStringLiteral("hh:mm AP"));
        // The hospital text slots are set on the top report only.
        for (int i = 0; i < 2; ++i)
            if (name == b.t->textSlots[i] || name == t.textSlots[i])
                return top.text(i);
        return {};
    }

    void body(Body &b, bool isTop)
    {
        const Template &t = *b.t;
        const int groups = int(t.groups.size());
        const double rowH = t.fontSize * LineSpacing;
        const quint8 detailFont = font(Style{}, t);
        QVector<QVariant> currentKey(groups);
        const Row *prev = nullptr;
        qint64 n = 0;
        if (isTop) {
            for (const GroupDef &g : t.groups) {
                const int ci = t.columnIndex(g.field);
                doc.data.headings << g.field;
                doc.data.formats << (ci < 0 ? QString() : t.columns[ci].format);
            }
            for (const ColumnDef &c : t.columns) {
                doc.data.headings << (c.heading.isEmpty() ? c.field : c.heading);
                doc.data.formats << c.format;
            }
            doc.data.rows.reserve(b.rows.size());
        }
        for (const Row &r : b.rows) {
            int level = groups;
            if (!prev)
                level = 0;
            else
                for (int g = 0; g < groups; ++g)
                    if (r.value(b.groupIdx[g]) != currentKey[g]) {
                        level = g;
                        break;
                    }
            for (int g = groups - 1; prev && g >= level; --g) {
                openGroups.resize(g + 1);
                emitBand(t.groups[g].footer, Ctx{&b, prev, &b.acc[g + 1]});
            }
            openGroups.resize(level);
            for (int g = level; g < groups; ++g) {
                currentKey[g] = r.value(b.groupIdx[g]);
                b.acc[g + 1] = Accum{0, QVector<double>(b.aggFields.size(), 0.0)};
                const Band &header = t.groups[g].header;
                ensure(bandHeight(header, t) + rowH);
                if (isTop)
                    doc.groups.append(GroupNode{g, formatValue(currentKey[g], columnFormat(b, t.groups[g].field)),
                                                int(doc.pages.size() - 1)});
                emitBand(header, Ctx{&b, &r, &b.acc[g + 1]});
                openGroups.append({&header, Ctx{&b, &r, &b.acc[g + 1]}});
            }
            // Detail row.
            ensure(rowH);
            if (t.zebra && (n & 1))
                add(Item{Item::Fill, 0, 0, QRectF(left, y, width, rowH), {}});
            for (int i = 0; i < b.colIdx.size(); ++i)
                add(Item{Item::Text, detailFont, quint8(t.columns[i].align), cell(b, i, y, rowH),
                         formatValue(r.value(b.colIdx[i]), t.columns[i].format)});
            y += rowH;
            ++n;
            for (Accum &a : b.acc) {
                ++a.count;
                for (int k = 0; k < b.aggIdx.size(); ++k)
                    a.sums[k] += r.value(b.aggIdx[k]).toDouble();
            }
            if (isTop) {
                QVariantList values;
                values.reserve(groups + b.colIdx.size());
                for (int g = 0; g < groups; ++g)
                    values << currentKey[g];
                for (int idx : b.colIdx)
                    values << r.value(idx);
                doc.data.rows.append(values);
            }
            prev = &r;
        }
        for (int g = groups - 1; prev && g >= 0; --g) {
            openGroups.resize(g + 1);
            emitBand(t.groups[g].footer, Ctx{&b, prev, &b.acc[g + 1]});
        }
        openGroups.clear();
        emitBand(t.reportFooter, Ctx{&b, prev, &b.acc[0]});
    }
};

}  // namespace

std::shared_ptr<Document> layOut(const Report &report, const Rows &rows, Db &db)
{
    auto doc = std::make_shared<Document>();
    Layouter lay(report, *doc);
    const Template &t = report.layout();
    QSizeF size = QPageSize(t.pageSize).size(QPageSize::Point);
    if (t.orientation == QPageLayout::Landscape)
        size.transpose();
    const double width = size.width() - 2 * t.marginMm * PointsPerMm;

    Body main;
    main.rep = &report;
    main.t = &t;
    main.rows = rows;
    Layouter::prepare(main, width);
    double weight = 0;
    for (const ColumnDef &c : t.columns)
        weight += c.width;
    // Text exports give each column its width in characters plus one blank.
    doc->charWidth = weight > 0 ? width / (weight + t.columns.size()) : width / 100;

    std::vector<Body> subs;
    for (const auto &sub : report.subreports()) {
        Body b;
        b.rep = sub.get();
        b.t = &sub->layout();
        b.rows = sub->runQuery(db);
        Layouter::prepare(b, width);
        subs.push_back(std::move(b));
    }
    lay.run(main, subs);
    return doc;
}

}  // namespace inv::report
