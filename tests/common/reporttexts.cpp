#include "common/reporttexts.h"

#include "platform/report/reportoutput.h"

namespace testreport {

QStringList pageTexts(const inv::report::Document &doc, int page)
{
    QStringList out;
    for (const inv::report::Item &i : inv::report::pageItems(doc, page))
        if (i.kind == inv::report::Item::Text)
            out << i.text;
    return out;
}

QStringList documentTexts(const inv::report::Document &doc)
{
    QStringList out;
    for (int p = 0; p < doc.pages.size(); ++p)
        out << pageTexts(doc, p);
    return out;
}

QStringList rowTexts(const inv::Rows &rows, const QStringList &columns, int decimals)
{
    QStringList out;
    for (const inv::Row &r : rows) {
        QStringList cells;
        for (const QString &c : columns) {
            const QVariant v = r.value(c);
            bool number = false;
            const double d = v.toDouble(&number);
            cells << (v.isNull() ? QString() : number ? QString::number(d, 'f', decimals) : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace testreport
