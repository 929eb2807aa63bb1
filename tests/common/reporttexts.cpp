/*
 * Turns laid-out report pages and query rows into plain strings that tests can compare. The page
 * functions all start from pageItems: documentTexts gathers pageTexts page by page, misprints puts
 * each expectation to prints, and cutTexts measures texts against their rectangles. Its finds can
 * go to cutFaults, with neededWhole as the filter, to become messages. Nothing is kept between
 * calls except compiled patterns.
 */
#include "common/reporttexts.h"

#include <QRegularExpression>
#include <map>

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

bool prints(const QStringList &texts, const QString &what)
{
    // Only an optional minus with digits, dots and commas counts as a figure: "24.00" must equal
    // an item, while "24.00 PC" is looked for inside the items.
    static const QRegularExpression figure(QStringLiteral("^-?[0-9.,]+$"));
    if (figure.match(what).hasMatch())
        return texts.contains(what);
    for (const QString &t : texts)
        if (t.contains(what))
            return true;
    return false;
}

QString misprints(const QStringList &texts, const QStringList &printed, const QStringList &leftOut)
{
    QStringList wrong;
    for (const QString &p : printed)
        if (!prints(texts, p))
            wrong << QStringLiteral("missing: ") + p;
    for (const QString &p : leftOut)
        if (prints(texts, p))
            wrong << QStringLiteral("printed: ") + p;
    if (wrong.isEmpty())
        return {};
    return wrong.join(QLatin1Char('\n')) + QStringLiteral("\nin\n") + texts.join(QLatin1Char('\n'));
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
            // Null is tested first so that it stays empty and does not become a zero. Text that
            // reads as a number is formatted too: "12.5" with two decimals gives "12.50", and a
            // code of digits such as "007" gives "7.00".
            cells << (v.isNull() ? QString() : number ? QString::number(d, 'f', decimals) : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QString CutText::describe() const
{
    return QStringLiteral("page %1: \"%2\" needs %3 pt, has %4").arg(page + 1).arg(text).arg(needed, 0, 'f', 1).arg(room, 0, 'f', 1);
}

QList<CutText> cutTexts(const inv::report::Document &doc)
{
    QList<CutText> out;
    for (int p = 0; p < doc.pages.size(); ++p)
        for (const inv::report::Item &i : inv::report::pageItems(doc, p)) {
            if (i.kind != inv::report::Item::Text)
                continue;
            const inv::report::FontSpec &font = doc.fonts.at(i.font);
            // fitsOnOneLine alone decides whether a text is cut; textWidth only supplies the
            // figure for the message.
            if (!inv::report::fitsOnOneLine(font, i.text, i.rect.width()))
                out << CutText{p, i.text, i.rect.width(), inv::report::textWidth(font, i.text)};
        }
    return out;
}

QStringList cutFaults(const QList<CutText> &cuts, const QString &what, const std::function<bool(const QString &)> &counts)
{
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    std::map<QString, std::pair<CutText, int>> shapes;
    // With its digits made 9, "1,250.00" and "3,480.00" share the shape "9,999.99". try_emplace
    // keeps the first cut of a shape and the increment runs either way, so the message describes
    // that first cut with the full count. The map also orders the messages by shape, not by page.
    for (const CutText &cut : cuts)
        if (!counts || counts(cut.text))
            shapes.try_emplace(QString(cut.text).replace(digit, QStringLiteral("9")), cut, 0).first->second.second++;
    QStringList out;
    for (const auto &[shape, cut] : shapes)
        out << QStringLiteral("%1 %2 (%3 times)").arg(what, cut.first.describe()).arg(cut.second);
    return out;
}

bool neededWhole(const QString &text)
{
    static const QRegularExpression dated(QStringLiteral("^\\d{1,4}[/-]\\d{1,2}[/-]\\d{1,4}( \\d{1,2}:\\d{2}(:\\d{2})?)?$"));
    // "2024-02-29 23:59" has a space but matches the date pattern, so it is needed whole; "GAUZE
    // PAD" does not match and may be cut. Text without an inner space, even empty text, is needed
    // whole.
    return !text.trimmed().contains(QLatin1Char(' ')) || dated.match(text.trimmed()).hasMatch();
}

}  // namespace testreport
