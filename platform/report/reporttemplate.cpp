/*
 * Turns the text of a report template into a Template tree, one line at a time. loadTemplate reads
 * a file and passes its text to parseTemplate, which hands the lines to a Parser. The parser
 * remembers the open section and band, and these decide how the next line is read. Each nested
 * sub-report gets a Parser of its own, and its result joins the main template's subreports. Names
 * that may be declared further down are checked only after the last line. A fault at any point
 * throws AppError, so a caller gets a whole template or none.
 */
#include "platform/report/reporttemplate.h"

#include "platform/apperror.h"
#include "platform/report/reporterrors.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSizeF>

namespace inv::report {

// Letter case is ignored, and when a field is printed in two columns the first one is found. The
// answer is -1 when no column has the field.
int Template::columnIndex(const QString &field) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The pointer leads into `formulas`, so it holds only until that list changes. It is null for an
// unknown name, which validate() uses to reject a total.
const FormulaDef *Template::formula(const QString &name) const
{
    for (const FormulaDef &f : formulas)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// The pointers lead into this Template and must not outlive it, nor a later append to `groups`,
// which may move the group bands. Groups come last, header before footer, in their own order.
QVector<const Band *> Template::bands() const
{
    QVector<const Band *> out = {&reportHeader, &pageHeader, &pageFooter, &reportFooter, &lastPageFooter};
    for (const GroupDef &g : groups)
        out << &g.header << &g.footer;
    return out;
}

// parseSegments compares these names with exact case: {Page} is the page number, while {page} is
// read as a column.
const QStringList &specialNames()
{
    static const QStringList names = {QStringLiteral("Title"), QStringLiteral("Page"), QStringLiteral("Pages"),
                                      QStringLiteral("GroupPage"), QStringLiteral("GroupPages"),
                                      QStringLiteral("PrintDate"), QStringLiteral("PrintTime")};
    return names;
}

namespace {

// Reads one template and is used once. A non-null `band` takes the lines that follow; otherwise
// the text of `section` picks their reader.
class Parser {
public:
    Parser(QString name) : tpl(std::make_shared<Template>()) { tpl->name = std::move(name); }

    // `firstLine` is the number of lines[0] in the whole file, so a sub-report's faults carry the
    // file's line numbers and not its own count.
    std::shared_ptr<Template> parse(const QStringList &lines, int firstLine)
    {
        lineNo = firstLine;
        for (int i = 0; i < lines.size(); ++i, ++lineNo) {
            const QString raw = lines[i];
            const QString line = raw.trimmed();
            // Query and request text is kept raw, with its indentation and blank lines, and only #
            // lines are dropped. A line starting with [ ends the text, so a query line must not
            // begin with a bracket.
            if ((section == QLatin1String("query") || section == QLatin1String("request")) && !line.startsWith(QLatin1Char('['))) {
                if (!line.startsWith(QLatin1Char('#')))
                    (section == QLatin1String("query") ? tpl->query : tpl->request) += raw + QLatin1Char('\n');
                continue;
            }
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            if (line.startsWith(QLatin1Char('['))) {
                if (!line.endsWith(QLatin1Char(']')))
                    fail(QStringLiteral("a section name must end with ]"));
                const QString head = line.mid(1, line.size() - 2).simplified();
                if (head.startsWith(QLatin1String("subreport "))) {
                    // The index returned is that of the [end subreport] line, and the loop steps
                    // past it. `section` and `band` stay as they were, so lines after the
                    // sub-report still belong to the section that was open before it.
                    i = readSubreport(lines, i, head.mid(10).trimmed());
                    continue;
                }
                openSection(head);
                continue;
            }
            readLine(line);
        }
        // Runs once all sections are in, as a band may use a parameter, column or formula declared
        // below it.
        validate();
        return tpl;
    }

private:
    std::shared_ptr<Template> tpl;
    QString section = QStringLiteral("report");  // settings may open a sub-report without [report]
    // May point into an element of tpl->groups, which moves when a group is appended. That is
    // sound because groups are added only through openSection(), which sets this pointer anew each
    // time.
    Band *band = nullptr;
    int lineNo = 0;

    // Being noreturn lets functions with a result, such as align() and readSubreport(), end in a
    // call to it without a return statement.
    [[noreturn]] void fail(const QString &what) const
    {
        throw AppError(TemplateErrorNumber, QStringLiteral("Report engine"),
                       QStringLiteral("%1, line %2: %3").arg(tpl->name).arg(lineNo).arg(what));
    }

    // Reads the slot names as they are at the time of the call, so "texts =" has to stand above
    // the lines that use its names. Until then the defaults from Template count as the slots.
    QStringList specials() const
    {
        return specialNames() + QStringList{tpl->textSlots[0], tpl->textSlots[1]};
    }

    int readSubreport(const QStringList &lines, int start, const QString &name)
    {
        // Counts nested sub-reports, so that an inner [end subreport] does not close the outer
        // one. The inner ones are parsed later, by the Parser of the sub-report that holds them.
        int depth = 1;
        for (int j = start + 1; j < lines.size(); ++j) {
            const QString l = lines[j].trimmed().simplified();
            if (l.startsWith(QLatin1String("[subreport ")))
                ++depth;
            else if (l == QLatin1String("[end subreport]") && --depth == 0) {
                Parser sub(name);
                tpl->subreports.append(sub.parse(lines.mid(start + 1, j - start - 1), lineNo + 1));
                lineNo += j - start;
                return j;
            }
        }
        fail(QStringLiteral("[subreport %1] has no [end subreport]").arg(name));
    }

    // Finds the group or adds it, so a header and a footer for the same field share one GroupDef
    // in whatever order they come. The first mention of each field fixes the order of the groups.
    GroupDef &group(const QString &field)
    {
        for (GroupDef &g : tpl->groups)
            if (g.field.compare(field, Qt::CaseInsensitive) == 0)
                return g;
        tpl->groups.append(GroupDef{field, {}, {}});
        return tpl->groups.last();
    }

    void openSection(const QString &head)
    {
        section = head;
        // Without this, lines of a section that has no band, such as [detail], would go on into
        // the band opened before it. Opening the same band again adds to its lines, while a second
        // [crosstab] starts an empty one.
        band = nullptr;
        if (head == QLatin1String("report header"))
            band = &tpl->reportHeader;
        else if (head == QLatin1String("page header"))
            band = &tpl->pageHeader;
        else if (head == QLatin1String("page footer"))
            band = &tpl->pageFooter;
        else if (head == QLatin1String("report footer"))
            band = &tpl->reportFooter;
        else if (head == QLatin1String("last page footer"))
            band = &tpl->lastPageFooter;
        else if (head.startsWith(QLatin1String("group header ")))
            band = &group(head.mid(13).trimmed()).header;
        else if (head.startsWith(QLatin1String("group footer ")))
            band = &group(head.mid(13).trimmed()).footer;
        else if (head == QLatin1String("crosstab"))
            tpl->crossTab = std::make_shared<CrossTab>();
        else if (head != QLatin1String("report") && head != QLatin1String("parameters") &&
                 head != QLatin1String("query") && head != QLatin1String("request") && head != QLatin1String("detail") &&
                 head != QLatin1String("formulas"))
            fail(QStringLiteral("unknown section [%1]").arg(head));
    }

    void readLine(const QString &line)
    {
        // The band is asked first, because band sections have no reader of their own below. A line
        // that bandOption() takes is not stored as a printed line.
        if (band)
            return bandOption(line) ? void() : band->lines.append(bandLine(line));
        if (section == QLatin1String("report"))
            return reportKey(line);
        if (section == QLatin1String("parameters"))
            return parameter(line);
        if (section == QLatin1String("detail"))
            return column(line);
        if (section == QLatin1String("formulas"))
            return formula(line);
        if (section == QLatin1String("crosstab"))
            return crossTabKey(line);
        fail(QStringLiteral("text outside a section"));
    }

    // Splits at the first =, so the value may hold more of them: "Same = A = B" gives "Same" and
    // "A = B". Without an = the whole line is the key and the value is empty.
    static std::pair<QString, QString> keyValue(const QString &line)
    {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            return {line, {}};
        return {line.left(eq).trimmed(), line.mid(eq + 1).trimmed()};
    }

    void reportKey(const QString &line)
    {
        const auto [key, value] = keyValue(line);
        const QString k = key.toLower();
        if (k == QLatin1String("title"))
            tpl->title = value;
        else if (k == QLatin1String("page")) {
            // The words may come in any order and each changes only its own setting, so
            // "landscape" alone keeps the paper as it was.
            const QStringList words = value.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &w : words) {
                if (w == QLatin1String("a4")) tpl->paper = QPageSize(QPageSize::A4);
                else if (w == QLatin1String("letter")) tpl->paper = QPageSize(QPageSize::Letter);
                else if (w == QLatin1String("legal")) tpl->paper = QPageSize(QPageSize::Legal);
                // A half-page form: a Letter sheet cut across, 8.5 x 5.5 inches.
                else if (w == QLatin1String("half"))
                    tpl->paper = QPageSize(QSizeF(8.5, 5.5), QPageSize::Inch, QStringLiteral("Half Letter"),
                                           QPageSize::ExactMatch);
                else if (w == QLatin1String("portrait")) tpl->orientation = QPageLayout::Portrait;
                else if (w == QLatin1String("landscape")) tpl->orientation = QPageLayout::Landscape;
                else fail(QStringLiteral("unknown page setting %1").arg(w));
            }
        } else if (k == QLatin1String("margins")) {
            const QStringList n = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (n.size() != 1 && n.size() != 4)
                fail(QStringLiteral("margins are one number, or four: top right bottom left"));
            // One number serves all four sides; four fill the array in its own order of top,
            // right, bottom, left.
            for (int i = 0; i < 4; ++i)
                tpl->margins[i] = number(n[n.size() == 1 ? 0 : i]);
        } else if (k == QLatin1String("font"))
            tpl->fontSize = number(value);
        else if (k == QLatin1String("gap"))
            tpl->gap = number(value);
        else if (k == QLatin1String("textexport")) {
            const QString v = value.toLower();
            if (v == QLatin1String("fixed"))
                tpl->textExport = TextExport::Fixed;
            else if (v.startsWith(QLatin1String("delimited"))) {
                tpl->textExport = TextExport::Delimited;
                // Taken from `value` and not from the lower-case copy, so a delimiter keeps its
                // case. "delimited" has 9 letters: alone it gives a comma, "delimited tab" a tab
                // character and "delimited ;" a semicolon.
                const QString d = value.mid(9).trimmed();
                tpl->delimiter = d.isEmpty() ? QStringLiteral(",") : d == QLatin1String("tab") ? QStringLiteral("\t") : d;
            } else if (v == QLatin1String("pages"))
                tpl->textExport = TextExport::Pages;
            else
                fail(QStringLiteral("textexport is pages, fixed or delimited"));
        } else if (k == QLatin1String("place")) {
            const QString v = value.simplified().toLower();
            if (v == QLatin1String("report footer"))
                tpl->placement = Placement::BeforeReportFooter;
            else if (v == QLatin1String("end"))
                tpl->placement = Placement::AfterReportFooter;
            else if (v.startsWith(QLatin1String("group footer "))) {
                tpl->placement = Placement::GroupFooter;
                // "group footer " is 13 characters long. The field name comes from the text as
                // written, since `v` is in lower case.
                tpl->placementGroup = value.simplified().mid(13);
            } else
                fail(QStringLiteral("place is report footer, end or group footer Field"));
        } else if (k == QLatin1String("link")) {
            for (const QString &item : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const auto [param, field] = keyValue(item.trimmed());
                if (!param.startsWith(QLatin1String("{?")) || field.isEmpty())
                    fail(QStringLiteral("a link is {?Param} = Field"));
                // Only the form is checked here. Whether the parameter exists is left to
                // validate(), because [parameters] may come later.
                tpl->links.append({param, field});
            }
        } else if (k == QLatin1String("summary")) {
            auto def = std::make_shared<SummaryDef>();
            // parseSummary gives back a fault text instead of throwing; fail() adds the template's
            // name and the line to it.
            if (const QString fault = parseSummary(value, def.get()); !fault.isEmpty())
                fail(fault);
            tpl->summary = def;
        }
        else if (k == QLatin1String("texts")) {
            const QStringList names = value.split(QLatin1Char(','));
            if (names.size() != 2)
                fail(QStringLiteral("texts names two slots"));
            tpl->textSlots[0] = names[0].trimmed();
            tpl->textSlots[1] = names[1].trimmed();
        } else if (k == QLatin1String("tables")) {
            for (const QString &t : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                tpl->tables << t.trimmed();
        } else
            fail(QStringLiteral("unknown setting %1").arg(key));
    }

    double number(const QString &text) const
    {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("%1 is not a number").arg(text));
        return v;
    }

    void parameter(const QString &line)
    {
        const auto [name, type] = keyValue(line);
        // The name is stored with its braces, the same form that parseSegments gives to a
        // parameter segment, so hasParam() can compare the two directly.
        if (!name.startsWith(QLatin1String("{?")) || !name.endsWith(QLatin1Char('}')))
            fail(QStringLiteral("a parameter field is written {?Name}"));
        ParamDef p{name, ParamType::Text};
        const QString t = type.toLower();
        if (t == QLatin1String("number"))
            p.type = ParamType::Number;
        else if (t == QLatin1String("date"))
            p.type = ParamType::Date;
        else if (t == QLatin1String("datetime"))
            p.type = ParamType::DateTime;
        else if (!t.isEmpty() && t != QLatin1String("text"))
            fail(QStringLiteral("unknown parameter type %1").arg(type));
        tpl->params.append(p);
    }

    void column(const QString &line)
    {
        if (line == QLatin1String("zebra")) {
            tpl->zebra = true;
            return;
        }
        if (line.startsWith(QLatin1String("hide when "))) {
            tpl->hideDetailWhen = expr(line.mid(10));
            return;
        }
        // Empty parts count, so a blank format still needs its bars, and a heading cannot hold
        // one. "SupplierName | 30 | right wrap | | Supplier" gives width 30, right alignment,
        // wrapping, no format and the heading "Supplier".
        const QStringList f = line.split(QLatin1Char('|'));
        if (f.size() != 5)
            fail(QStringLiteral("a column is: field | width | align | format | heading"));
        ColumnDef c;
        c.field = f[0].trimmed();
        c.width = number(f[1].trimmed());
        QStringList how = f[2].simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // "wrap" is taken out before the alignment is read, as align() would reject it. With
        // "wrap" alone an empty word is left, which means left alignment.
        c.wrap = how.removeAll(QStringLiteral("wrap")) > 0;
        c.align = align(how.join(QLatin1Char(' ')));
        c.format = f[3].trimmed().toLower();
        c.heading = f[4].trimmed();
        tpl->columns.append(c);
    }

    void formula(const QString &line)
    {
        const auto [name, text] = keyValue(line);
        if (name.isEmpty() || text.isEmpty())
            fail(QStringLiteral("a formula is Name = expression"));
        const Expr e = expr(text);
        // The aggregate test is made once here and kept as perGroup, which tells formulas to be
        // evaluated where they are printed from the others.
        tpl->formulas.append(FormulaDef{name, e, exprHasAggregate(e)});
    }

    void crossTabKey(const QString &line)
    {
        // The pointer is set by then: openSection() creates the cross-tab as it opens the section,
        // and only lines of that section come here.
        CrossTab &x = *tpl->crossTab;
        const auto [key, value] = keyValue(line);
        const QString k = key.toLower();
        if (k == QLatin1String("across"))
            x.across = value;
        else if (k == QLatin1String("values")) {
            for (const QString &v : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                x.values << v.trimmed();
        } else if (k == QLatin1String("heading"))
            x.heading = segments(value);
        else if (k == QLatin1String("total"))
            x.totalHeading = value;
        else if (k == QLatin1String("cell")) {
            // Four parts, not the five of a detail column, as the headings come from the "heading"
            // setting. The third part is an alignment only; "wrap" is a fault here.
            const QStringList f = value.split(QLatin1Char('|'));
            if (f.size() != 4)
                fail(QStringLiteral("a cross-tab cell is: field | width | align | format"));
            x.cell.field = f[0].trimmed();
            x.cell.width = number(f[1].trimmed());
            x.cell.align = align(f[2].trimmed());
            x.cell.format = f[3].trimmed().toLower();
        } else
            fail(QStringLiteral("unknown cross-tab setting %1").arg(key));
    }

    Expr expr(const QString &text) const
    {
        return parseExpr(text.trimmed(), QStringLiteral("%1, line %2").arg(tpl->name).arg(lineNo));
    }

    // Lines that set an option of the whole band.
    bool bandOption(const QString &line)
    {
        if (line.startsWith(QLatin1String("hide when "))) {
            band->hideWhen = expr(line.mid(10));
            return true;
        }
        if (line == QLatin1String("new page")) {
            // `section` still holds the whole header text, field included, so testing its start is
            // enough to tell a group header from the other bands.
            if (!section.startsWith(QLatin1String("group header ")))
                fail(QStringLiteral("new page belongs in a group header"));
            band->newPage = true;
            return true;
        }
        return false;
    }

    Align align(const QString &word) const
    {
        const QString w = word.toLower();
        if (w == QLatin1String("right"))
            return Align::Right;
        if (w == QLatin1String("center"))
            return Align::Center;
        if (w == QLatin1String("left") || w.isEmpty())
            return Align::Left;
        fail(QStringLiteral("unknown alignment %1").arg(word));
    }

    // Reads "kind options when condition: body". For "text bold 10 when X: Total | {Amount}" the
    // kind is text, the style bold at size 10, the condition X, and the body has two parts.
    BandLine bandLine(const QString &line)
    {
        // The first colon ends the head, so a condition cannot hold one, while the body can, as in
        // {InvoiceDate:fmt}.
        const int colon = line.indexOf(QLatin1Char(':'));
        QString head = colon < 0 ? line : line.left(colon);
        const QString body = colon < 0 ? QString() : line.mid(colon + 1).trimmed();
        BandLine b;
        const int when = int(head.indexOf(QLatin1String(" when ")));
        if (when >= 0) {
            // The condition is cut off before the head is split into words; otherwise its words
            // would be taken for options and rejected.
            b.when = expr(head.mid(when + 6));
            head = head.left(when);
        }
        QStringList words = head.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString kind = words.isEmpty() ? QString() : words.takeFirst().toLower();
        for (const QString &w : words) {
            const QString lw = w.toLower();
            bool isNumber = false;
            // A bare number means the height for space and barcode lines and the type size for the
            // other kinds: "space 10" sets `amount`, "text 10" sets style.size.
            const double n = lw.toDouble(&isNumber);
            if (lw == QLatin1String("bold")) b.style.bold = true;
            else if (lw == QLatin1String("italic")) b.style.italic = true;
            else if (lw == QLatin1String("shade")) b.style.shade = true;
            else if (lw == QLatin1String("thick")) b.amount = 1.5;
            else if (lw == QLatin1String("left") || lw == QLatin1String("center") || lw == QLatin1String("right"))
                b.align = align(lw);
            else if (isNumber) (kind == QLatin1String("space") || kind == QLatin1String("barcode") ? b.amount : b.style.size) = n;
            else fail(QStringLiteral("unknown option %1").arg(w));
        }
        if (kind == QLatin1String("text")) {
            b.kind = BandLine::Text;
            // Empty parts are kept, because the position decides where a part prints: "| {Title}"
            // leaves the left part empty and puts the title in the centre. An empty body still
            // gives one empty part.
            const QStringList parts = body.split(QLatin1Char('|'));
            if (parts.size() > 3)
                fail(QStringLiteral("a text line has at most three parts"));
            b.partCount = parts.size();
            for (int i = 0; i < parts.size(); ++i)
                b.parts[i] = segments(parts[i].trimmed());
        } else if (kind == QLatin1String("headings")) {
            b.kind = BandLine::Headings;
            b.style.bold = true;
        } else if (kind == QLatin1String("totals")) {
            b.kind = BandLine::Totals;
            // The last semicolon parts the label from the totals, so a label may hold semicolons
            // itself. Without one the whole body is label and the line has no totals.
            const int semi = body.lastIndexOf(QLatin1Char(';'));
            b.parts[0] = segments(semi < 0 ? body : body.left(semi).trimmed());
            for (const QString &item : (semi < 0 ? QString() : body.mid(semi + 1)).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const auto [col, what] = keyValue(item.trimmed());
                TotalDef td{col, Agg::Sum, {}};
                // "NetAmount=max" sets the aggregate and "Margin=Ratio" names the formula Ratio. A
                // bare "NetAmount" leaves the formula empty and so keeps the default sum.
                if (!aggregate(what, &td.agg))
                    td.formula = what;
                b.totals.append(td);
            }
        } else if (kind == QLatin1String("barcode")) {
            b.kind = BandLine::Barcode;
            b.parts[0] = segments(body);
            // Zero stands for "not given", so "barcode 0" also gets the default height. Rule and
            // space lines below follow the same pattern.
            if (b.amount == 0)
                b.amount = 28;
        } else if (kind == QLatin1String("rule")) {
            b.kind = BandLine::Rule;
            if (b.amount == 0)
                b.amount = 0.5;
        } else if (kind == QLatin1String("space")) {
            b.kind = BandLine::Space;
            if (b.amount == 0)
                b.amount = 6;
        } else
            fail(QStringLiteral("unknown band line %1").arg(kind));
        return b;
    }

    // On an unknown word *agg is left as it was, and the false result makes the caller take the
    // word for a formula's name.
    static bool aggregate(const QString &word, Agg *agg)
    {
        // The index is cast to Agg, so this order must be that of the enum's values. The same
        // holds for aggNames in parseSegments.
        static const QStringList names = {QStringLiteral("sum"), QStringLiteral("avg"), QStringLiteral("count"),
                                          QStringLiteral("min"), QStringLiteral("max")};
        const int i = int(names.indexOf(word.toLower()));
        if (i >= 0)
            *agg = Agg(i);
        return i >= 0;
    }

    Segments segments(const QString &text) const { return parseSegments(text, specials()); }

    // Bands may come before [parameters] or [detail], so names are checked at the end.
    void validate() const
    {
        for (const auto &[param, field] : tpl->links)
            if (!hasParam(param))
                fail(QStringLiteral("the link names %1, which is no parameter field").arg(param));
        // Trimmed because every blank line under [query] adds a line break, and a section with
        // nothing else in it still counts as empty.
        if (tpl->summary && !tpl->query.trimmed().isEmpty())
            fail(QStringLiteral("a summary has no [query]: its rows are the main report's"));
        if (tpl->summary && tpl->placement == Placement::GroupFooter)
            fail(QStringLiteral("a summary prints at the report footer or the end"));
        if (tpl->crossTab && (tpl->crossTab->across.isEmpty() || tpl->crossTab->cell.field.isEmpty()))
            fail(QStringLiteral("[crosstab] needs across and cell"));
        for (const Band *b : tpl->bands())
            for (const BandLine &l : b->lines) {
                for (const TotalDef &t : l.totals) {
                    // With a cross-tab, * is accepted as well, since the columns it makes from
                    // field values are not in `columns`.
                    if (tpl->columnIndex(t.column) < 0 && !(tpl->crossTab && t.column == QLatin1String("*")))
                        fail(QStringLiteral("totals name %1, which is no column of [detail]").arg(t.column));
                    if (!t.formula.isEmpty() && !tpl->formula(t.formula))
                        fail(QStringLiteral("unknown total %1 (sum, avg, count, min, max or a formula)").arg(t.formula));
                }
                // Covers totals and barcode lines too: their text is in parts[0] and their
                // partCount stays at 1. Column names are not checked here.
                for (int i = 0; i < l.partCount; ++i)
                    for (const Segment &seg : l.parts[i])
                        if (seg.kind == Segment::Param && !hasParam(seg.text))
                            fail(QStringLiteral("%1 is no parameter field").arg(seg.text));
            }
    }

    // Unlike columns and formulas, parameters must match in letter case.
    bool hasParam(const QString &name) const
    {
        for (const ParamDef &p : tpl->params)
            if (p.name == name)
                return true;
        return false;
    }
};

}  // namespace

// Each {...} becomes one segment and the text between them literals. "Page {Page} of {Pages}"
// gives the literal "Page ", the special Page, the literal " of " and the special Pages; with both
// names in `specials`, nothing is left over for a tail.
Segments parseSegments(const QString &text, const QStringList &specials)
{
    // Needs at least one character and no inner brace, so {} and a lone brace stay in the literal
    // text.
    static const QRegularExpression field(QStringLiteral("\\{([^{}]+)\\}"));
    // Lower case and no blanks: {sum(NetAmount)} is an aggregate, while {Sum(NetAmount)} falls
    // through to a column. The name may be empty, as in {count()}.
    static const QRegularExpression aggExpr(QStringLiteral("^(sum|avg|count|min|max)\\((\\w*)\\)$"));
    static const QStringList aggNames = {QStringLiteral("sum"), QStringLiteral("avg"), QStringLiteral("count"),
                                         QStringLiteral("min"), QStringLiteral("max")};
    Segments out;
    int pos = 0;
    auto it = field.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedStart() > pos)
            out.append(Segment{Segment::Literal, text.mid(pos, m.capturedStart() - pos), {}, Agg::Count});
        pos = m.capturedEnd();
        QString inner = m.captured(1).trimmed();
        Segment s;
        if (inner.startsWith(QLatin1Char('?'))) {
            s.kind = Segment::Param;
            const int colon = int(inner.indexOf(QLatin1Char(':')));
            if (colon >= 0) {
                s.format = inner.mid(colon + 1).trimmed().toLower();
                inner = inner.left(colon).trimmed();
            }
            // The braces go back on without the format, so {?From:fmt} is stored as "{?From}" with
            // format "fmt" and matches the declared name.
            s.text = QLatin1Char('{') + inner + QLatin1Char('}');
            out.append(s);
            continue;
        }
        const int colon = inner.indexOf(QLatin1Char(':'));
        // The format has to come off first, as aggExpr matches only up to the closing bracket:
        // {sum(NetAmount):fmt} would otherwise be taken for a column.
        if (colon >= 0) {
            s.format = inner.mid(colon + 1).trimmed().toLower();
            inner = inner.left(colon).trimmed();
        }
        const auto am = aggExpr.match(inner);
        if (am.hasMatch()) {
            s.kind = Segment::Aggregate;
            s.agg = Agg(aggNames.indexOf(am.captured(1)));
            s.text = am.captured(2);
        } else if (inner == QLatin1String("count")) {
            s.kind = Segment::Aggregate;
            s.agg = Agg::Count;
        } else if (specials.contains(inner)) {
            // Aggregates and specials are tried before columns, so a field named count or Page
            // cannot be reached by that name in a text.
            s.kind = Segment::Special;
            s.text = inner;
        } else {
            s.kind = Segment::Column;
            s.text = inner;
        }
        out.append(s);
    }
    if (pos < text.size())
        out.append(Segment{Segment::Literal, text.mid(pos), {}, Agg::Count});
    return out;
}

std::shared_ptr<Template> parseTemplate(const QString &text, const QString &name)
{
    Parser p(name);
    return p.parse(text.split(QLatin1Char('\n')), 1);
}

std::shared_ptr<Template> loadTemplate(const QString &filePath)
{
    QFile f(filePath);
    // Text mode turns \r\n into \n. Other lines are trimmed anyway, but query lines are stored raw
    // and would keep the \r.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw AppError(FileNotFoundNumber, QStringLiteral("Report engine"),
                       QStringLiteral("Cannot open the report template %1: %2").arg(filePath, f.errorString()));
    return parseTemplate(QString::fromUtf8(f.readAll()), QFileInfo(filePath).fileName());
}

}  // namespace inv::report
