#include "platform/report/reportoutput.h"

#include "platform/apperror.h"
#include "platform/report/report.h"
#include "platform/report/reporterrors.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <xlsxwriter.h>

namespace inv::report {

namespace {

const QString FontFamily = QStringLiteral("DejaVu Sans");

AppError outputError(const QString &what)
{
    return AppError(PrintErrorNumber, QStringLiteral("Report engine"), what);
}

QPageLayout pageLayout(const Document &doc)
{
    return QPageLayout(QPageSize(doc.pageId), doc.orientation, QMarginsF());
}

}  // namespace

void paintPage(QPainter &painter, const Document &doc, int index, double dotsPerPoint)
{
    const Page &page = doc.pages.at(index);
    const double deviceDpi = painter.device()->logicalDpiY();
    QVector<QFont> fonts;
    for (const FontSpec &f : doc.fonts) {
        QFont font(FontFamily);
        font.setPointSizeF(f.size * dotsPerPoint * 72.0 / deviceDpi);
        font.setBold(f.bold);
        font.setItalic(f.italic);
        fonts << font;
    }
    const QColor shade(236, 236, 236);
    int currentFont = -1;
    auto scaled = [dotsPerPoint](const QRectF &r) {
        return QRectF(r.x() * dotsPerPoint, r.y() * dotsPerPoint, r.width() * dotsPerPoint, r.height() * dotsPerPoint);
    };
    painter.save();
    painter.setPen(Qt::black);
    for (const Item &item : page.items) {
        const QRectF r = scaled(item.rect);
        switch (item.kind) {
        case Item::Fill:
            painter.fillRect(r, shade);
            break;
        case Item::Line:
            painter.fillRect(QRectF(r.left(), r.top(), r.width(), std::max(r.height(), dotsPerPoint * 0.5)), Qt::black);
            break;
        case Item::Text: {
            if (item.font != currentFont) {
                currentFont = item.font;
                painter.setFont(fonts.at(currentFont));
            }
            static const Qt::Alignment aligns[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
            const QFontMetricsF fm = painter.fontMetrics();
            const QString text = fm.horizontalAdvance(item.text) > r.width()
                                     ? fm.elidedText(item.text, Qt::ElideRight, r.width())
                                     : item.text;
            painter.drawText(r, aligns[item.align % 3] | Qt::AlignVCenter, text);
            break;
        }
        }
    }
    painter.restore();
}

QImage renderPage(const Document &doc, int index, double dpi)
{
    const double dpp = dpi / 72.0;
    QImage image(QSizeF(doc.pageSize * dpp).toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPage(p, doc, index, dpp);
    return image;
}

void printDocument(const Document &doc, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(doc));
    const int count = int(doc.pages.size());
    int first = 0, last = count - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, count - 1);
        last = std::clamp(printer.toPage() - 1, first, count - 1);
    }
    QPainter p;
    if (!p.begin(&printer))
        throw outputError(QStringLiteral("The printer could not be started."));
    const double dpp = printer.resolution() / 72.0;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            printer.newPage();
        paintPage(p, doc, i, dpp);
    }
    p.end();
}

void exportPdf(const Document &doc, const QString &path)
{
    constexpr int Resolution = 300;
    QPdfWriter writer(path);
    writer.setResolution(Resolution);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Hospital Inventory"));
    writer.setPageLayout(pageLayout(doc));
    QPainter p;
    if (!p.begin(&writer))
        throw outputError(QStringLiteral("The file %1 could not be written.").arg(path));
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        paintPage(p, doc, i, Resolution / 72.0);
    }
    p.end();
    if (!QFileInfo(path).size())
        throw outputError(QStringLiteral("The file %1 could not be written.").arg(path));
}

QString pageText(const Document &doc, int index)
{
    const double cw = doc.charWidth;
    const int lineWidth = qRound((doc.pageSize.width() - 2 * doc.contentLeft) / cw);
    QVector<const Item *> items;
    for (const Item &item : doc.pages.at(index).items)
        if (item.kind != Item::Fill)
            items << &item;
    std::stable_sort(items.begin(), items.end(), [](const Item *a, const Item *b) {
        return qRound(a->rect.top()) < qRound(b->rect.top());
    });
    QStringList lines;
    for (int i = 0; i < items.size();) {
        const int top = qRound(items[i]->rect.top());
        QString line(lineWidth, QLatin1Char(' '));
        for (; i < items.size() && qRound(items[i]->rect.top()) == top; ++i) {
            const Item &it = *items[i];
            const int start = std::clamp(qRound((it.rect.left() - doc.contentLeft) / cw), 0, lineWidth);
            int room = std::clamp(int((it.rect.right() - doc.contentLeft) / cw + 0.5) - start, 0, lineWidth - start);
            if (room < lineWidth / 2 && room > 1)
                --room;  // a blank between neighbouring cells
            QString text = it.kind == Item::Line ? QString(room, QLatin1Char('-')) : it.text.left(room);
            const int pad = room - int(text.size());
            const int offset = it.align == 2 ? pad : it.align == 1 ? pad / 2 : 0;
            line.replace(start + offset, text.size(), text);
        }
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

void exportText(const Document &doc, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        throw outputError(QStringLiteral("The file %1 could not be written: %2").arg(path, f.errorString()));
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (i > 0)
            f.write("\n\f\n");
        f.write(pageText(doc, i).toUtf8());
    }
    f.write("\n");
    if (!f.flush())
        throw outputError(QStringLiteral("The file %1 could not be written: %2").arg(path, f.errorString()));
}

void exportXlsx(const Document &doc, const QString &path)
{
    const DataTable &data = doc.data;
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    if (!wb)
        throw outputError(QStringLiteral("The file %1 could not be written.").arg(path));
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Report");
    lxw_format *money = workbook_add_format(wb);
    format_set_num_format(money, "#,##0.00");
    lxw_format *qty = workbook_add_format(wb);
    format_set_num_format(qty, "#,##0.##");
    lxw_format *whole = workbook_add_format(wb);
    format_set_num_format(whole, "#,##0");
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "mm/dd/yyyy");
    lxw_format *dateTime = workbook_add_format(wb);
    format_set_num_format(dateTime, "mm/dd/yyyy hh:mm");

    const int cols = int(data.headings.size());
    for (int r = 0; r < data.rows.size(); ++r) {
        const QVariantList &row = data.rows[r];
        for (int c = 0; c < cols && c < row.size(); ++c) {
            const QVariant &v = row[c];
            if (v.isNull())
                continue;
            const QString &fmt = data.formats[c];
            const lxw_row_t xr = lxw_row_t(r + 1);
            const lxw_col_t xc = lxw_col_t(c);
            if (fmt == QLatin1String("date") || fmt == QLatin1String("datetime")) {
                const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : toDateTime(v);
                lxw_datetime x{dt.date().year(), dt.date().month(), dt.date().day(),
                               dt.time().hour(), dt.time().minute(), double(dt.time().second())};
                worksheet_write_datetime(ws, xr, xc, &x, fmt == QLatin1String("date") ? date : dateTime);
            } else if (fmt == QLatin1String("money") || fmt == QLatin1String("qty") || fmt == QLatin1String("int") ||
                       fmt == QLatin1String("pct")) {
                worksheet_write_number(ws, xr, xc, v.toDouble(),
                                       fmt == QLatin1String("money") ? money
                                       : fmt == QLatin1String("int") ? whole : qty);
            } else {
                worksheet_write_string(ws, xr, xc, v.toString().toUtf8().constData(), nullptr);
            }
        }
    }
    // The rows as an Excel table whose headers are the report's headings.
    std::vector<QByteArray> names;
    std::vector<lxw_table_column> columns(cols);
    std::vector<lxw_table_column *> columnList;
    for (int c = 0; c < cols; ++c) {
        names.push_back(data.headings[c].toUtf8());
        columns[c] = lxw_table_column{};
        columnList.push_back(&columns[c]);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::clamp(double(data.headings[c].size()) + 4, 10.0, 40.0), nullptr);
    }
    for (int c = 0; c < cols; ++c)
        columns[c].header = names[c].data();
    columnList.push_back(nullptr);
    if (cols > 0) {
        lxw_table_options options{};
        options.columns = columnList.data();
        options.style_type = LXW_TABLE_STYLE_TYPE_LIGHT;
        options.style_type_number = 9;
        // An Excel table needs one data row, even an empty one.
        const lxw_row_t lastRow = lxw_row_t(std::max<qsizetype>(data.rows.size(), 1));
        worksheet_add_table(ws, 0, 0, lastRow, lxw_col_t(cols - 1), &options);
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw outputError(QStringLiteral("The file %1 could not be written.").arg(path));
}

}  // namespace inv::report
