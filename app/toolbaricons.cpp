/*
 * Draws small pictures with QPainter on a canvas of 32 by 32 units and returns them as icons, one
 * picture per text key. toolbarIcon makes a transparent pixmap for each size, scales the painter
 * to the canvas and hands it to paint, which builds the picture from the shared helpers and
 * strokes of its own. The helpers leave their pen and brush set on the painter, so the code after
 * them must set what it needs, and later shapes cover earlier ones. imageListIcon maps image
 * numbers onto the same pictures.
 */
#include "app/toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
const QColor Ink(0x2f, 0x3e, 0x4e);
const QColor Paper(0xfb, 0xfb, 0xf7);
const QColor Blue(0x2f, 0x7d, 0xc4);
const QColor Green(0x2e, 0x9e, 0x5b);
const QColor Orange(0xe0, 0x8a, 0x1e);
const QColor Red(0xc9, 0x3c, 0x3c);
const QColor Box(0xc8, 0x9b, 0x5e);

void sheet(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRoundedRect(r, 1.5, 1.5);
}

void lines(QPainter &p, qreal x, qreal y, qreal w, int count, qreal gap = 4)
{
    // The last line lies at y + (count - 1) * gap: the requisition form's four lines fall at 9,
    // 13, 17 and 21, inside a sheet that ends at 28.
    p.setPen(QPen(Ink.lighter(160), 1.4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x, y + i * gap), QPointF(x + w, y + i * gap));
}

void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c)
{
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = to - from;
    // The two ends must differ, because this length is a divisor below. u is the unit vector along
    // the arrow and n the one across it.
    const qreal len = std::hypot(d.x(), d.y());
    const QPointF u = d / len, n(-u.y(), u.x());
    // The tip reaches 2.5 units past `to`, and the base lies 5 behind it, 9 wide. From (16, 2) to
    // (16, 13) the tip is (16, 15.5) and the base corners are (11.5, 8) and (20.5, 8).
    QPolygonF head{to + u * 2.5, to - u * 5 + n * 4.5, to - u * 5 - n * 4.5};
    // A thin pen for the outline; the shaft's 3-unit pen would swell the head.
    p.setPen(QPen(c, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    p.drawPolygon(head);
}

void carton(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Box);
    p.drawRect(r);
    p.setBrush(Box.lighter(115));
    // The lid is the top 30 percent, 4.2 units of a carton 14 high; the seam below stops at the
    // same depth.
    p.drawRect(QRectF(r.x(), r.y(), r.width(), r.height() * 0.3));
    p.setPen(QPen(Ink, 1));
    p.drawLine(QPointF(r.center().x(), r.y()), QPointF(r.center().x(), r.y() + r.height() * 0.3));
}

// A key that matches no branch draws nothing, and its pixmaps stay transparent.
void paint(QPainter &p, const QString &key)
{
    if (key == QLatin1String("Search")) {  // a magnifying glass (the pick lists' search button)
        p.setPen(QPen(Ink, 3.5, Qt::SolidLine, Qt::RoundCap));
        // The handle goes first, so that the filled lens covers its rounded inner end.
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
        p.setPen(QPen(Ink, 2.4));
        p.setBrush(Blue.lighter(170));
        p.drawEllipse(QPointF(13, 13), 8.5, 8.5);
    } else if (key == QLatin1String("RIV")) {  // a requisition form with a pen
        sheet(p, QRectF(6, 3, 18, 25));
        lines(p, 9, 9, 12, 4);
        p.setPen(QPen(Blue, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(29, 12), QPointF(18, 27));
        p.setPen(QPen(Ink, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 27), QPointF(16.5, 29.5));
    } else if (key == QLatin1String("PurchaseOrder")) {  // an order form with a cart
        sheet(p, QRectF(4, 3, 18, 22));
        lines(p, 7, 8, 12, 3);
        QPainterPath cart;
        cart.moveTo(12, 17);
        cart.lineTo(15, 17);
        cart.lineTo(18, 25);
        cart.lineTo(28, 25);
        cart.lineTo(30, 19);
        cart.lineTo(16, 19);
        p.setPen(QPen(Green, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Green.lighter(170));
        // The path is left open: the fill closes it from the last point to the first, but no
        // stroke is drawn there.
        p.drawPath(cart);
        p.setBrush(Green);
        p.drawEllipse(QPointF(19.5, 28.5), 1.6, 1.6);
        p.drawEllipse(QPointF(26.5, 28.5), 1.6, 1.6);
    } else if (key == QLatin1String("Purchase")) {  // goods coming in
        carton(p, QRectF(6, 15, 20, 14));
        arrow(p, QPointF(16, 2), QPointF(16, 13), Green);
    } else if (key == QLatin1String("Withdraw")) {  // goods going out
        carton(p, QRectF(4, 15, 18, 14));
        arrow(p, QPointF(13, 12), QPointF(29, 4), Orange);
    } else if (key == QLatin1String("Return")) {  // goods sent back
        carton(p, QRectF(10, 15, 18, 14));
        p.setPen(QPen(Red, 3, Qt::SolidLine, Qt::RoundCap));
        // carton leaves its box brush set, which would fill the area under the open curve.
        p.setBrush(Qt::NoBrush);
        QPainterPath back;
        back.moveTo(26, 11);
        back.cubicTo(24, 2, 10, 2, 8, 11);
        p.drawPath(back);
        arrow(p, QPointF(8.5, 8), QPointF(7.5, 14), Red);
    } else if (key == QLatin1String("StockCard")) {  // a ledger card
        sheet(p, QRectF(3, 6, 26, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        // Inset by 0.6, half the sheet's 1.2 pen, so that the band does not paint over the
        // outline.
        p.drawRect(QRectF(3.6, 6.6, 24.8, 4.5));
        lines(p, 6, 15, 20, 3);
        p.setPen(QPen(Ink.lighter(160), 1));
        p.drawLine(QPointF(18, 12), QPointF(18, 25));
    } else if (key == QLatin1String("Count")) {  // a checked count sheet
        sheet(p, QRectF(5, 3, 20, 26));
        p.setPen(QPen(Green, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (int i = 0; i < 3; ++i) {
            const qreal y = 9 + i * 7;
            p.drawPolyline(QPolygonF{{8, y}, {10, y + 2}, {13.5, y - 2}});
        }
        // The gap of 7 matches the step of the ticks, which puts both at 9, 16 and 23.
        lines(p, 15, 9, 7, 3, 7);
        p.setPen(QPen(Orange, 2.5));
        // Without a brush the ring stays hollow and the sheet shows through it.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(25, 24), 4.2, 4.2);
        p.drawLine(QPointF(28, 27), QPointF(31, 30));
    }
}
}  // namespace

QIcon toolbarIcon(const QString &key)
{
    QIcon icon;
    for (const int size : {32, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // The drawing code knows only the 32-unit canvas; at 64 pixels the factor is 2, so strokes
        // are redrawn at double width rather than stretched.
        p.scale(size / 32.0, size / 32.0);
        paint(p, key);
        // Painting must be finished before the icon takes the pixmap.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QIcon imageListIcon(int image)
{
    // Another number gives a null icon, whereas an unknown key to toolbarIcon gives an icon of
    // transparent pixmaps.
    switch (image) {
    case 1: return toolbarIcon(QStringLiteral("Purchase"));
    case 2: return toolbarIcon(QStringLiteral("Withdraw"));
    case 3: return toolbarIcon(QStringLiteral("Return"));
    default: return {};
    }
}
