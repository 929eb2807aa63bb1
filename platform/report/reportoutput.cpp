/*
 * Turns a laid-out Document into painted pages, printer output, PDF, plain text and xlsx
 * workbooks. Painting starts in pageItems(), which expands a page's compact rows into positioned
 * items; paintPage() draws them for renderPage(), printDocument() and exportPdf(), while
 * pageText() sets the same items on a character grid. The delimited, fixed-width and xlsx exports
 * bypass the pages and read doc.data instead. One shared Measure answers the questions of text
 * width, wrapping and fit, so rows measured during layout break into the same lines when they are
 * painted. Failures to write a file or start a printer are thrown as AppError.
 */
#include "platform/report/reportoutput.h"

#include "platform/apperror.h"
#include "platform/barcode/barcode.h"
#include "platform/report/report.h"
#include "platform/report/reporterrors.h"

#include <QFile>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include "platform/report/xlsxapi.h"

namespace inv::report {

namespace {

// Measuring and drawing both get this family through reportFont(), so measured widths belong to
// the glyphs that are drawn.
const QString FontFamily = QStringLiteral("DejaVu Sans");

// Text widths in points, measured on a 720 dpi device so that hinting does
// not round them.
class Measure {
public:
    // The one-pixel image is not drawn on; it lends its resolution to the font metrics. At 720 dpi
    // a point is ten dots, which is why advance() divides by 10. The image takes dots per metre,
    // hence the 0.0254 metres of an inch.
    Measure() : device(1, 1, QImage::Format_RGB32)
    {
        device.setDotsPerMeterX(qRound(720 / 0.0254));
        device.setDotsPerMeterY(qRound(720 / 0.0254));
    }

    // The sum of the characters' advances: kerning only narrows a text, so a
    // text that fits by this measure fits when drawn.
    double width(const FontSpec &f, const QString &text) { return width(metrics(f), text); }

    // No line break, and no wider than `room`. Most cells of a list are
    // short: a text whose characters all could be the font's widest fits
    // without being measured.
    bool fits(const FontSpec &f, const QString &text, double room)
    {
        // With a widest character of 9 points, a text of 10 characters needs at most 90 and passes
        // for a room of 100 without a sum. A text that fails this test is still measured exactly
        // below.
        const double w = widest(f);
        if (text.size() * w <= room && !text.contains(QLatin1Char('\n')))
            return true;
        return !text.contains(QLatin1Char('\n')) && width(f, text) <= room;
    }

    // A copy of the widths below 256, made for LineFit, which then sums them without looking the
    // font up again for each cell.
    std::array<double, 256> advances(const FontSpec &f)
    {
        Fonts &m = metrics(f);
        std::array<double, 256> out;
        for (int u = 0; u < 256; ++u)
            out[u] = advance(m, char16_t(u));
        return out;
    }

    // The widest of the characters below 256.
    double widest(const FontSpec &f)
    {
        Fonts &m = metrics(f);
        // A negative value means not worked out yet, so the loop runs once per font. It starts at
        // 32 to leave out the control characters, and fills the advance table on the way.
        if (m.widest < 0) {
            for (int u = 32; u < 256; ++u)
                m.widest = std::max(m.widest, advance(m, char16_t(u)));
        }
        return m.widest;
    }

    // Lines no wider than `room`: broken at blanks, a word too long for a
    // line broken where it must. Widths are summed character by character
    // from the start of a line, as width() would sum the line's text.
    // Returns the number of lines; `lines`, when given, receives them (a
    // count alone makes no text).
    int wrap(const FontSpec &f, const QString &text, double room, QStringList *lines)
    {
        // fits() refuses a text with a line break, so such a text goes through the loop below
        // however short it is. A text returned here keeps its blanks as they are.
        if (fits(f, text, room)) {
            if (lines)
                *lines = {text};
            return 1;
        }
        Fonts &m = metrics(f);
        const double blank = advance(m, u' ');
        int count = 0;
        // Closes a line for both uses of wrap(): the count goes up even when the caller wants no
        // text.
        const auto end = [&](const QString &line) {
            ++count;
            if (lines)
                *lines << line;
        };
        // Empty parts are kept here, so an empty paragraph still takes a line: "a\n\nb" gives
        // three lines.
        for (const QStringView paragraph : QStringView(text).tokenize(u'\n')) {
            QString line;
            bool hasWords = false;
            double lineWidth = 0;
            // Runs of blanks collapse, since empty parts are skipped and a single blank is put
            // back between words.
            for (QStringView word : paragraph.tokenize(u' ', Qt::SkipEmptyParts)) {
                // Width of the line if this word joined it. With room 50, a line of 30, a blank of
                // 3 and a word of 20, the sum is 53, so the word moves to the next line.
                double w = hasWords ? lineWidth + blank : 0;
                for (const QChar ch : word)
                    w += advance(m, ch.unicode());
                if (w <= room) {
                    if (lines) {
                        if (hasWords)
                            line += QLatin1Char(' ');
                        line += word;
                    }
                    hasWords = true;
                    lineWidth = w;
                    continue;
                }
                // The word does not fit behind the others, so what the line holds is closed first
                // and the word starts afresh.
                if (hasWords)
                    end(line);
                // The longest head of the word (of one character at least,
                // never all of it) that fits, while the rest is too wide.
                while (word.size() > 1 && width(m, word) > room) {
                    // Starting at one character keeps the loop moving even when the room is
                    // narrower than a character. With room 20 and seven characters of 6 points,
                    // the first head takes three (18 points), the second three more, and one is
                    // left as the tail.
                    qsizetype n = 1;
                    double head = advance(m, word[0].unicode());
                    while (n + 1 < word.size()) {
                        const double longer = head + advance(m, word[n].unicode());
                        if (longer > room)
                            break;
                        head = longer;
                        ++n;
                    }
                    end(lines ? word.left(n).toString() : QString());
                    word = word.mid(n);
                }
                // What is left of the word opens the new line, and following words may still join
                // it; it is closed by a later word or by the end of the paragraph.
                if (lines)
                    line = word.toString();
                hasWords = true;
                lineWidth = width(m, word);
            }
            // Closes the paragraph's last line, which is empty when the paragraph held no words.
            end(line);
        }
        return count;
    }

private:
    struct Fonts {
        QFontMetricsF metrics;
        // Widths in points by character code; a negative entry has not been measured yet.
        double advance[256];
        double widest = -1;  // the widest of the characters below 256
    };

    static double width(Fonts &m, QStringView text)
    {
        double w = 0;
        for (const QChar ch : text)
            w += advance(m, ch.unicode());
        return w;
    }

    // Width of one character in points. Codes below 256 are measured once and remembered; the
    // others are asked of the metrics on each call.
    static double advance(Fonts &m, char16_t u)
    {
        if (u >= 256)
            return m.metrics.horizontalAdvance(QChar(u)) / 10.0;
        if (m.advance[u] < 0)
            m.advance[u] = m.metrics.horizontalAdvance(QChar(u)) / 10.0;
        return m.advance[u];
    }

    // Finds or makes the entry for a font. The returned reference stays valid while further fonts
    // are added, as std::map does not move its elements, so callers may hold it through a whole
    // text.
    Fonts &metrics(const FontSpec &f)
    {
        // Size in hundredths of a point, with the two lowest bits for bold and italic: 9 points
        // bold gives 900 * 4 + 1 = 3601. Sizes that differ by less than a hundredth can share an
        // entry.
        const int key = int(f.size * 100) * 4 + (f.bold ? 1 : 0) + (f.italic ? 2 : 0);
        auto it = cache.find(key);
        if (it == cache.end()) {
            it = cache.emplace(key, Fonts{QFontMetricsF(reportFont(f), &device), {}}).first;
            // The braces above leave zeros, which advance() would take for measured widths, so the
            // table is marked as unmeasured before its first use.
            std::fill(std::begin(it->second.advance), std::end(it->second.advance), -1.0);
        }
        return it->second;
    }

    QImage device;
    std::map<int, Fonts> cache;
};

// The one instance behind the measuring functions below, made on first use, so that layout and
// painting share the widths already measured.
Measure &measure()
{
    static Measure m;
    return m;
}

AppError outputError(const QString &what)
{
    return AppError(PrintErrorNumber, QStringLiteral("Report engine"), what);
}

// No margins: item positions count from the corner of the paper, so a margin here would shift the
// whole page.
QPageLayout pageLayout(const Document &doc)
{
    return QPageLayout(doc.paper, doc.orientation, QMarginsF());
}

// Scales the barcode to the height of its place and keeps its proportions unless it would be too
// wide. An image of 200 by 50 in a place of 100 by 20 becomes 80 wide, leaving 10 on either side
// when centred. Empty data draws nothing.
void drawBarcode(QPainter &painter, const QRectF &r, const QString &data, int align)
{
    const QImage image = barcodeImage(data);
    if (image.isNull() || data.isEmpty())
        return;
    const double w = std::min(r.width(), image.width() * r.height() / image.height());
    const double x = align == 2 ? r.right() - w : align == 1 ? r.center().x() - w / 2 : r.left();
    painter.save();
    // Smoothing would blur the edges between bars and gaps into grey when the image is scaled.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(x, r.top(), w, r.height()), image);
    painter.restore();
}

}  // namespace

double textWidth(const FontSpec &font, const QString &text) { return measure().width(font, text); }

QStringList wrapText(const FontSpec &font, const QString &text, double room)
{
    QStringList lines;
    measure().wrap(font, text, room, &lines);
    return lines;
}

// Takes the same path through wrap() as wrapText(), so the count matches the lines that
// pageItems() later places for the same font, text and room.
int wrappedLineCount(const FontSpec &font, const QString &text, double room)
{
    return measure().wrap(font, text, room, nullptr);
}

bool fitsOnOneLine(const FontSpec &font, const QString &text, double room)
{
    return measure().fits(font, text, room);
}

// Copies the font's widths once, so that testing many cells of a column needs no font lookup per
// text.
LineFit::LineFit(const FontSpec &font) : font(font), advance(measure().advances(font)), widest(measure().widest(font)) {}

// Gives the answer of Measure::fits() from the copied widths, with the same quick test first and
// the full sum after it.
bool LineFit::fits(const QString &text, double room) const
{
    if (text.size() * widest <= room && !text.contains(QLatin1Char('\n')))
        return true;
    double w = 0;  // summed as Measure::width sums
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // The table ends at 255. At the first character beyond it the sum so far is dropped and
        // the shared measure judges the whole text.
        if (u >= 256)
            return fitsOnOneLine(font, text, room);
        if (u == u'\n')
            return false;
        w += advance[u];
    }
    return w <= room;
}

// Builds the Qt font for a report font. Measuring uses the plain point size; paintPage() passes a
// scale that makes up for the device's resolution.
QFont reportFont(const FontSpec &spec, double scale)
{
    QFont font(FontFamily);
    font.setPointSizeF(spec.size * scale);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    return font;
}

// Expands a page into items in drawing order. Each row names in `at` how many of the page's own
// items come before it, so the two sequences are merged by a single walk; this relies on rows
// being stored with rising `at`. A page without rows returns its items unchanged.
QVector<Item> pageItems(const Document &doc, int index)
{
    const Page &page = doc.pages.at(index);
    if (page.rows.isEmpty())
        return page.items;
    QVector<Item> out;
    // Room for about eight cells a row, to save reallocations; a wider row still fits, as the
    // vector grows.
    out.reserve(page.items.size() + page.rows.size() * 8);
    int next = 0;
    for (const PageRow &row : page.rows) {
        // `next` carries over from row to row. With `at` = 3 for the first row, items 0 to 2 are
        // placed before it, and a following row with the same `at` adds none.
        for (; next < row.at; ++next)
            out.append(page.items[next]);
        const RowLayout &l = doc.rowLayouts[row.layout];
        // The shade goes in ahead of the row's texts so that it is painted beneath them. A row
        // without wrapped cells has wrappedLines 0 and still gets one line's height; three wrapped
        // lines of 12 points give 36.
        if (row.shaded)
            out.append(Item{Item::Fill, 0, 0,
                            QRectF(l.left, row.y, l.right - l.left, std::max(1, row.wrappedLines) * l.height), {}});
        for (int c = 0; c < l.x.size(); ++c) {
            QString text = formatValue(row.values.value(l.columnSlots[c]), l.formats[c]);
            // In a row with wrapped cells, just the columns marked for wrapping are broken up; the
            // others stay on the row's first line.
            if (row.wrappedLines > 0 && l.wrap[c]) {
                const QStringList lines = wrapText(doc.fonts[l.font], text, l.width[c]);
                // Empty lines yield no item, but k still counts them, so the lines below keep
                // their distance.
                for (int k = 0; k < lines.size(); ++k)
                    if (!lines[k].isEmpty())
                        out.append(Item{Item::Text, l.font, l.align[c],
                                        QRectF(l.x[c], row.y + k * l.height, l.width[c], l.height), lines[k]});
            } else if (!text.isEmpty()) {
                out.append(Item{Item::Text, l.font, l.align[c], QRectF(l.x[c], row.y, l.width[c], l.height), std::move(text)});
            }
        }
    }
    // Items that belong after the last row.
    for (; next < page.items.size(); ++next)
        out.append(page.items[next]);
    return out;
}

namespace {
// A font's glyphs, read once per character: report texts are drawn as runs
// of those glyphs, which spares the text shaping that a plain drawText does
// for every cell (a third of the time of a PDF export). Marks that combine
// with their neighbour, surrogate pairs and characters the font lacks go
// through drawText. The ellipsis of a cut text is drawn as one of the run,
// so a cut cell has the size and spacing of its neighbours on every device.
class GlyphFont {
public:
    // Sizes the raw font in the device's own pixels: 9 points at 300 dpi are 9 * 300 / 72 = 37.5
    // pixels.
    GlyphFont(const QFont &font, const QPaintDevice *device) : raw(QRawFont::fromFont(font))
    {
        raw.setPixelSize(font.pointSizeF() * device->logicalDpiY() / 72.0);
    }

    // The run of `text` from its left end at x = 0, and its width; false
    // when the text needs shaping.
    bool layOut(const QString &text, QGlyphRun &run, double &width)
    {
        // On every return of false, `run` and `width` are left untouched, and the caller draws the
        // text with drawText instead.
        if (!raw.isValid())
            return false;
        QList<quint32> indexes;
        QList<QPointF> positions;
        indexes.reserve(text.size());
        positions.reserve(text.size());
        double x = 0;
        for (const QChar ch : text) {
            const ushort u = ch.unicode();
            Glyph *g = u < 256 ? &latin[u] : nullptr;
            if (!g) {
                // Tested before the lookup, so neither surrogates nor marks get an entry in
                // `others`.
                if (ch.isSurrogate() || ch.isMark())
                    return false;
                g = &others[u];
            }
            // The first use of a character asks the font; later uses take the stored glyph.
            if (g->index == Unknown) {
                const QList<quint32> found = raw.glyphIndexesForString(QString(ch));
                // Index 0 is the font's missing glyph. It is stored as well, so an absent
                // character is looked up once and from then on sends its texts to drawText at
                // once.
                g->index = found.size() == 1 ? found.first() : 0;
                g->advance = g->index ? raw.advancesForGlyphIndexes(found).value(0).x() : 0;
            }
            if (g->index == 0)
                return false;
            indexes << g->index;
            positions << QPointF(x, 0);
            x += g->advance;
        }
        run.setRawFont(raw);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        width = x;
        return true;
    }

private:
    // Must differ from 0, which records that the font was asked and lacks the character.
    static constexpr quint32 Unknown = 0xffffffff;
    struct Glyph {
        quint32 index = Unknown;
        double advance = 0;
    };
    QRawFont raw;
    std::array<Glyph, 256> latin{};
    QHash<char16_t, Glyph> others;
};

// Kept for the whole run, so that the font engines' glyph caches stay warm
// from page to page.
GlyphFont &glyphFont(const QFont &font, const QPaintDevice *device)
{
    static QMutex lock;
    // The resolution is part of the key because a GlyphFont fixes its pixel size for one device
    // resolution; the same font on screen and in a PDF needs two entries.
    static std::map<std::pair<QString, int>, std::unique_ptr<GlyphFont>> fonts;
    const QMutexLocker locker(&lock);
    auto &slot = fonts[{font.key(), device->logicalDpiY()}];
    if (!slot)
        slot = std::make_unique<GlyphFont>(font, device);
    return *slot;
}
}  // namespace

// Draws one page at `dotsPerPoint` device dots to the point. Page positions are in points and are
// scaled here rather than by a painter transform, so fonts have to be scaled to match. The
// painter's state is restored at the end.
void paintPage(QPainter &painter, const Document &doc, int index, double dotsPerPoint)
{
    const QVector<Item> items = pageItems(doc, index);
    const double deviceDpi = painter.device()->logicalDpiY();
    QVector<QFont> fonts;
    QVector<double> ascent, descent;
    std::vector<GlyphFont *> glyphFonts;
    for (const FontSpec &f : doc.fonts) {
        // The device turns point sizes into dots by its own dpi, which this factor cancels out.
        // With 2 dots per point on a 96 dpi device the factor is 1.5: 9 points become 13.5, drawn
        // 18 dots high, which is 9 * 2.
        fonts << reportFont(f, dotsPerPoint * 72.0 / deviceDpi);
        const QFontMetricsF fm(fonts.last(), painter.device());
        ascent << fm.ascent();
        descent << fm.descent();
        glyphFonts.push_back(&glyphFont(fonts.last(), painter.device()));
    }
    QGlyphRun run;
    const QColor shade(236, 236, 236);
    // No font is set yet; -1 matches no index, so the first text sets one.
    int currentFont = -1;
    auto scaled = [dotsPerPoint](const QRectF &r) {
        return QRectF(r.x() * dotsPerPoint, r.y() * dotsPerPoint, r.width() * dotsPerPoint, r.height() * dotsPerPoint);
    };
    painter.save();
    painter.setPen(Qt::black);
    for (const Item &item : items) {
        const QRectF r = scaled(item.rect);
        switch (item.kind) {
        case Item::Fill:
            painter.fillRect(r, shade);
            break;
        case Item::Line:
            // A rule is at least half a point thick, so that a flat rectangle still shows.
            painter.fillRect(QRectF(r.left(), r.top(), r.width(), std::max(r.height(), dotsPerPoint * 0.5)), Qt::black);
            break;
        case Item::Barcode:
            drawBarcode(painter, r, item.text, item.align);
            break;
        case Item::Text: {
            // Consecutive texts mostly share a font, so the painter is told just when it changes.
            if (item.font != currentFont) {
                currentFont = item.font;
                painter.setFont(fonts.at(currentFont));
            }
            // Texts are placed at their baseline, centred in their line; most
            // fit by the quick measure, only the others are shaped to be cut.
            QString text = item.text;
            // The sum of advances leaves kerning out and so errs on the wide side; a text found
            // too wide is measured again as shaped before anything is cut.
            double w = textWidth(doc.fonts.at(currentFont), text) * dotsPerPoint;
            if (w > r.width()) {
                const QFontMetricsF fm = painter.fontMetrics();
                w = fm.horizontalAdvance(text);
                if (w > r.width()) {
                    text = fm.elidedText(text, Qt::ElideRight, r.width());
                    w = fm.horizontalAdvance(text);
                }
            }
            // Centres the span from ascent to descent on the line. With the centre at 100, ascent
            // 18 and descent 4, the baseline is at 107 and the span runs from 89 to 111.
            const double baseline = r.center().y() + (ascent[currentFont] - descent[currentFont]) / 2;
            double runWidth = 0;
            // A glyph run is aligned by its own width, since its advances come from the raw font
            // and may differ slightly from the measured ones.
            if (glyphFonts[currentFont]->layOut(text, run, runWidth)) {
                const double x = item.align == 2   ? r.right() - runWidth
                                 : item.align == 1 ? r.center().x() - runWidth / 2
                                                   : r.left();
                painter.drawGlyphRun(QPointF(x, baseline), run);
            } else {
                // Without a run, `w` is the width by whichever measure settled the fit above.
                const double x = item.align == 2 ? r.right() - w : item.align == 1 ? r.center().x() - w / 2 : r.left();
                painter.drawText(QPointF(x, baseline), text);
            }
            break;
        }
        }
    }
    painter.restore();
}

// Paints a page to an image: 612 by 792 points at 150 dpi give 1275 by 1650 pixels. The image is
// given the same dpi, so that paintPage() scales the fonts by a factor close to 1.
QImage renderPage(const Document &doc, int index, double dpi)
{
    const double dpp = dpi / 72.0;
    QImage image(QSizeF(doc.pageSize * dpp).toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage holds undefined pixels, so the paper has to be filled in first.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPage(p, doc, index, dpp);
    return image;
}

void printDocument(const Document &doc, QPrinter &printer)
{
    // Full page puts the origin at the corner of the paper instead of the printable area, in
    // keeping with the item positions.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(doc));
    const int count = int(doc.pages.size());
    int first = 0, last = count - 1;
    // The dialog counts pages from 1, the document from 0. For ten pages, a range of 3 to 20
    // becomes 2 to 9, and an end before the start prints the start page alone.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, count - 1);
        last = std::clamp(printer.toPage() - 1, first, count - 1);
    }
    QPainter p;
    if (!p.begin(&printer))
        throw outputError(QStringLiteral("The printer could not be started."));
    const double dpp = printer.resolution() / 72.0;
    for (int i = first; i <= last; ++i) {
        // begin() has already opened the first page; asking for a new one before it would put out
        // a blank sheet.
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
    // Set before the painter begins, so that the first page already has the document's paper and
    // orientation.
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
    // Checked after end(), which completes the file: a file that is missing or empty by then
    // counts as a failure even though painting could start.
    if (!QFileInfo(path).size())
        throw outputError(QStringLiteral("The file %1 could not be written.").arg(path));
}

// Sets a page as plain text on a grid of charWidth columns. Items with the same rounded top form a
// line, and each is put at the column its position falls on. Shading is left out, rules become
// dashes and barcodes appear as their data.
QString pageText(const Document &doc, int index)
{
    const double cw = doc.charWidth;
    const int lineWidth = qRound(doc.contentWidth / cw);
    // Points into `all` below, which therefore has to live as long as this list and stay
    // unchanged.
    QVector<const Item *> items;
    const QVector<Item> all = pageItems(doc, index);
    for (const Item &item : all)
        if (item.kind != Item::Fill)
            items << &item;
    // Tops are compared as rounded, so 99.8 and 100.3 fall on the same line. The stable sort keeps
    // the drawing order among them.
    std::stable_sort(items.begin(), items.end(), [](const Item *a, const Item *b) {
        return qRound(a->rect.top()) < qRound(b->rect.top());
    });
    QStringList lines;
    // Each pass of the loop gathers one line of text. Vertical gaps on the page leave no blank
    // lines, because a line arises just where an item has its top.
    for (int i = 0; i < items.size();) {
        const int top = qRound(items[i]->rect.top());
        // The texts of one line where their places put them, left to right.
        // A text is never cut: one wider than its place pushes the texts
        // after it to the right, a blank apart, as do the parts of a
        // "left | centre | right" line that would run into each other.
        QVector<std::pair<int, QString>> placed;
        for (; i < items.size() && qRound(items[i]->rect.top()) == top; ++i) {
            const Item &it = *items[i];
            // With charWidth 5 and contentLeft 36, a cell from 136 to 196 starts at column 20 and
            // has room for 12 characters, less one for the blank to its neighbour.
            const int start = std::clamp(qRound((it.rect.left() - doc.contentLeft) / cw), 0, lineWidth);
            int room = std::clamp(int((it.rect.right() - doc.contentLeft) / cw + 0.5) - start, 0, lineWidth - start);
            // Places of half a line or more, such as full-width titles and rules, keep their whole
            // room.
            if (room < lineWidth / 2 && room > 1)
                --room;  // a blank between neighbouring cells
            QString text = it.kind == Item::Line ? QString(room, QLatin1Char('-')) : it.text;
            // A text of 3 characters in a room of 11 has a pad of 8: right-aligned it moves 8
            // columns, centred 4. A text wider than its room has no pad and starts at the left
            // edge of its place.
            const int pad = std::max(0, room - int(text.size()));
            const int offset = it.align == 2 ? pad : it.align == 1 ? pad / 2 : 0;
            placed.append({start + offset, std::move(text)});
        }
        // Ordered by column, so that a text which runs over pushes the ones to its right.
        std::stable_sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QString line(lineWidth, QLatin1Char(' '));
        int used = 0;
        for (const auto &[at, text] : placed) {
            // When the text before ended at column 14, one meant for column 10 starts at 15.
            // Nothing has been placed while `used` is 0, so no blank is put in front.
            const int from = used > 0 ? std::max(at, used + 1) : at;
            // The line grows past its nominal width rather than cutting a text.
            if (line.size() < from + text.size())
                line.resize(from + text.size(), QLatin1Char(' '));
            line.replace(from, text.size(), text);
            used = from + int(text.size());
        }
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

// A cell of the exports' table as a file holds it: a run of underscores is a
// line printed to write on by hand, which a file leaves empty.
QVariant exportedValue(const DataTable &data, const DataRow &row, int column)
{
    QVariant v = data.value(row, column);
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed();
        // The test for an empty text is needed because all_of is true for an empty range; an empty
        // string is passed on as it is.
        if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar ch) { return ch == QLatin1Char('_'); }))
            return {};
    }
    return v;
}

// Cuts or pads to exactly `width` characters, as one longer cell would shift the columns after it.
// Centred cells are padded like left-aligned ones.
QString fixedCell(const QString &text, int width, quint8 align)
{
    const QString cut = text.left(width);
    return align == 2 ? cut.rightJustified(width) : cut.leftJustified(width);
}

// Quotes a cell just when it holds the delimiter, a quote or a line break, and doubles the quotes
// inside: 5" pipe becomes "5"" pipe".
QString delimitedCell(const QString &text, const QString &delimiter)
{
    if (!text.contains(delimiter) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

}  // namespace

// Gives the text export as UTF-8 in one of three shapes: the pages as pageText() sets them, with a
// form feed between them, or the detail rows of doc.data with fixed widths or with a delimiter.
// The row shapes carry no headings, totals or sub-reports.
QByteArray documentText(const Document &doc)
{
    const DataTable &data = doc.data;
    QString out;
    if (data.textKind == DataTable::Pages) {
        for (int i = 0; i < doc.pages.size(); ++i) {
            if (i > 0)
                out += QLatin1String("\n\f\n");
            out += pageText(doc, i);
        }
        return (out + QLatin1Char('\n')).toUtf8();
    }
    // Only the detail rows, numbers without thousands separators.
    for (const DataRow &row : data.rows) {
        if (row.kind != DataRow::Detail)
            continue;
        QStringList cells;
        // The leading group columns are left out.
        for (int c = data.groupColumns; c < data.headings.size(); ++c) {
            const QString text = formatValue(exportedValue(data, row, c), data.formats[c], false);
            cells << (data.textKind == DataTable::Fixed ? fixedCell(text, data.widths[c], data.aligns[c])
                                                        : delimitedCell(text, data.delimiter));
        }
        // Fixed-width cells need nothing between them, since their widths mark where each begins.
        out += cells.join(data.textKind == DataTable::Fixed ? QString() : data.delimiter) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

void exportText(const Document &doc, const QString &path)
{
    QFile f(path);
    // Opened without the Text flag, so line ends stay a plain "\n" on every platform.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw outputError(QStringLiteral("The file %1 could not be written: %2").arg(path, f.errorString()));
    f.write(documentText(doc));
    // Pushes out what QFile still buffers while an error can be reported; closing in the
    // destructor would swallow it.
    if (!f.flush())
        throw outputError(QStringLiteral("The file %1 could not be written: %2").arg(path, f.errorString()));
}

namespace {

// Cell formats of one workbook, by report format and weight.
class XlsxFormats {
public:
    explicit XlsxFormats(lxw_workbook *wb) : wb(wb) {}

    // Makes one workbook format per pair of report format and weight and hands it out again for
    // later cells. The workbook owns the formats and frees them when it closes, so nothing is
    // released here.
    lxw_format *get(const QString &format, bool bold)
    {
        const auto key = std::make_pair(format, bold);
        auto it = made.find(key);
        if (it != made.end())
            return it->second;
        lxw_format *f = libxlsxwriter().workbook_add_format(wb);
        static const std::map<QString, const char *> patterns = {
            {QStringLiteral("money"), "#,##0.00"}, {QStringLiteral("money4"), "#,##0.0000"},
            {QStringLiteral("qty"), "General"},    {QStringLiteral("qty2"), "#,##0.00"},
            {QStringLiteral("int"), "#,##0"},      {QStringLiteral("pct"), "0.00"},
            {QStringLiteral("percent"), "0.00\"%\""},
            {QStringLiteral("date"), "mm/dd/yyyy"}, {QStringLiteral("datetime"), "mm/dd/yyyy hh:mm"}};
        const auto p = patterns.find(format);
        // A report format without a pattern leaves the cell's number format at the default.
        if (p != patterns.end())
            libxlsxwriter().format_set_num_format(f, p->second);
        if (bold)
            libxlsxwriter().format_set_bold(f);
        made.emplace(key, f);
        return f;
    }

private:
    lxw_workbook *wb;
    std::map<std::pair<QString, bool>, lxw_format *> made;
};

bool isDateFormat(const QString &f) { return f == QLatin1String("date") || f == QLatin1String("datetime"); }

}  // namespace

namespace {

// The sheet of a workbook export, written a table at a time: its headings,
// then its rows, with a sub-report's table where it printed, after a blank
// row and the sub-report's title lines.
class XlsxSheet {
public:
    XlsxSheet(lxw_workbook *wb, lxw_worksheet *ws) : ws(ws), formats(wb)
    {
        // Kept apart from the shared cell formats, as headings also have a bottom border and
        // wrapped text.
        heading = libxlsxwriter().workbook_add_format(wb);
        libxlsxwriter().format_set_bold(heading);
        libxlsxwriter().format_set_bottom(heading, LXW_BORDER_THIN);
        libxlsxwriter().format_set_text_wrap(heading);
    }

    lxw_row_t r = 0;           // the row to write next (a table: the row of its headings)
    lxw_row_t headingRow = 0;  // the main table's
    lxw_row_t tableEnd = 0;    // the main table's last row before its first sub-report
    QVector<int> widths;       // characters, by column

    void title(const QString &line, bool bold)
    {
        libxlsxwriter().worksheet_write_string(ws, r++, 0, line.toUtf8().constData(), formats.get({}, bold));
    }

    // Writes the headings at row r and the data rows beneath, calling itself for a sub-report in
    // place of its Part row. Rows step r before they write, so on return r is the last row
    // written, not the next free one; the caller's next row steps on from there.
    void table(const DataTable &data, bool main)
    {
        const int cols = int(data.headings.size());
        // Sub-reports share the sheet's columns with the main table, so widths only grow; new
        // columns start at 6 characters.
        if (widths.size() < cols)
            widths.resize(cols, 6);
        if (main)
            headingRow = r;
        for (int c = 0; c < cols; ++c) {
            libxlsxwriter().worksheet_write_string(ws, r, lxw_col_t(c), data.headings[c].toUtf8().constData(), heading);
            // Headings wrap, so half their length is enough: one of 16 characters asks for 9.
            widths[c] = std::max<int>(widths[c], int(data.headings[c].size()) / 2 + 1);
        }
        bool filtered = main;  // the main table's rows up to its first part
        if (filtered)
            tableEnd = r;
        for (const DataRow &row : data.rows) {
            ++r;
            if (row.kind == DataRow::Part) {
                // The filter has to be one unbroken block, so tableEnd stays where it is from the
                // first sub-report on, even if more rows of the main table follow.
                filtered = false;
                const DataTable &part = data.parts[size_t(row.extra)];
                // The step at the top of the loop left the last row, this one skips the blank.
                // After a last row 10, row 11 stays empty, a single title line goes to 12 and the
                // headings to 13.
                ++r;  // one blank row
                for (const QString &line : part.titleLines)
                    title(line, true);
                table(part, false);
                continue;
            }
            if (filtered)
                tableEnd = r;
            writeRow(data, row, cols);
        }
    }

private:
    // Writes one row at r. Rows other than details put their label in the first column and their
    // values behind it; a Text row has nothing but the label.
    void writeRow(const DataTable &data, const DataRow &row, int cols)
    {
        const bool total = row.kind != DataRow::Detail;
        const QString label = data.label(row);
        if (total && !label.isEmpty())
            libxlsxwriter().worksheet_write_string(ws, r, 0, label.toUtf8().constData(), formats.get({}, row.bold));
        if (row.kind == DataRow::Text)
            return;
        for (int c = 0; c < cols; ++c) {
            const QVariant v = exportedValue(data, row, c);
            // Empty values leave the cell unwritten, and a label in the first column is not
            // overwritten by that column's value.
            if (v.isNull() || (total && c == 0 && !label.isEmpty()))
                continue;
            const QString &fmt = data.formats[c];
            const int decimals = formatDecimals(fmt);
            if (isDateFormat(fmt)) {
                // A plain date is taken at the start of its day, as the sheet's date cells need a
                // time as well.
                const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : toDateTime(v);
                lxw_datetime x{dt.date().year(), dt.date().month(), dt.date().day(),
                               dt.time().hour(), dt.time().minute(), double(dt.time().second())};
                libxlsxwriter().worksheet_write_datetime(ws, r, lxw_col_t(c), &x, formats.get(fmt, total));
            } else if (decimals >= 0) {
                // Stores the number rounded to the decimals of its format, so that sums in the
                // sheet agree with what is shown: 12.3456 with two decimals becomes 1235 / 100 =
                // 12.35.
                const double scale = std::pow(10.0, decimals);
                libxlsxwriter().worksheet_write_number(ws, r, lxw_col_t(c), std::round(v.toDouble() * scale) / scale, formats.get(fmt, total));
            } else {
                libxlsxwriter().worksheet_write_string(ws, r, lxw_col_t(c), v.toString().toUtf8().constData(), formats.get({}, total));
            }
            // Totals and labels do not widen a column; detail values count by their printed
            // length.
            if (!total)
                widths[c] = std::max<int>(widths[c], int(formatValue(v, fmt).size()));
        }
    }

    lxw_worksheet *ws;
    XlsxFormats formats;
    lxw_format *heading;
};

}  // namespace

// Writes doc.data to a one-sheet workbook. Titles come first, then the table, and then the
// settings that depend on them: column widths, frozen headings and the filter range are known once
// all rows are written.
void exportXlsx(const Document &doc, const QString &path)
{
    const DataTable &data = doc.data;
    lxw_workbook *wb = libxlsxwriter().workbook_new(QFile::encodeName(path).constData());
    if (!wb)
        throw outputError(QStringLiteral("The file %1 could not be written.").arg(path));
    lxw_worksheet *ws = libxlsxwriter().workbook_add_worksheet(wb, "Report");
    XlsxSheet sheet(wb, ws);

    // The title lines, one blank row, the headings, then the rows.
    for (const QString &line : data.titleLines)
        sheet.title(line, sheet.r == 0);
    // Without titles the headings go to the top row and no blank is left.
    if (sheet.r > 0)
        ++sheet.r;
    sheet.table(data, true);
    // Capped at 60 characters so that a long text cannot stretch the sheet, plus 2 to spare: 6
    // gives 8, and 90 gives 62.
    for (int c = 0; c < sheet.widths.size(); ++c)
        libxlsxwriter().worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::min(sheet.widths[c], 60) + 2, nullptr);
    if (!data.headings.isEmpty()) {
        // Freezes all rows down to the headings, the title lines included.
        libxlsxwriter().worksheet_freeze_panes(ws, sheet.headingRow + 1, 0);
        libxlsxwriter().worksheet_autofilter(ws, sheet.headingRow, 0, sheet.tableEnd, lxw_col_t(data.headings.size() - 1));
    }
    // libxlsxwriter writes the file at this point, so failures to write come out here. Closing
    // also frees the workbook with its sheets and formats, so it has to be the last use of them.
    if (libxlsxwriter().workbook_close(wb) != LXW_NO_ERROR)
        throw outputError(QStringLiteral("The file %1 could not be written.").arg(path));
}

}  // namespace inv::report
