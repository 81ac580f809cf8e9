/*
 * Paints the ribbon's button pictures in code, one 32 by 32 pixmap for each picture number.
 * ribbonPictures sends the numbers 1 to RibbonPictureCount through draw, which asks glyphOf for
 * the shape and works out the ink colour from the number itself, so numbers that share a shape
 * still differ in colour. Nothing is kept between calls: each call of ribbonPictures paints the
 * whole set again. QPixmap needs a running GUI application, so the first call must come after that
 * exists.
 */
#include "shell/RibbonPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace shell {

namespace {

// The shapes draw can paint. A new one needs a case in glyphOf and another in draw: the switch in
// draw has no default, so a shape without a case there would come out as an empty, transparent
// picture.
enum class Glyph {
    Tile,
    Document,
    List,
    Book,
    Coin,
    Shop,
    Clipboard,
    Person,
    Bars,
    Line,
    Gear,
    Key,
    Truck,
    Shirt,
    People,
    Info,
    Receipt,
    Check,
    Clock
};

// Several numbers may share a shape: 7 and 15 are both lists, 8 and 18 both books. A number
// without a case, such as 1 or 32, becomes the plain Tile, so any int gets a picture.
Glyph glyphOf(int picture)
{
    switch (picture) {
    case 6:
        return Glyph::Document;
    case 7:
    case 15:
        return Glyph::List;
    case 8:
    case 18:
        return Glyph::Book;
    case 11:
        return Glyph::Coin;
    case 12:
        return Glyph::Shop;
    case 14:
        return Glyph::Clipboard;
    case 16:
        return Glyph::Person;
    case 17:
        return Glyph::Bars;
    case 22:
        return Glyph::Line;
    case 23:
        return Glyph::Gear;
    case 24:
        return Glyph::Key;
    case 25:
        return Glyph::Truck;
    case 26:
        return Glyph::Shirt;
    case 27:
        return Glyph::People;
    case 30:
        return Glyph::Info;
    case 31:
        return Glyph::Receipt;
    case 33:
        return Glyph::Check;
    case 34:
        return Glyph::Clock;
    default:
        return Glyph::Tile;
    }
}

// Uses the pen and brush the painter has at the time, so the caller sets the brush first. `at` is
// a reference point inside the figure, not its corner: at scale 1 the flat base of the body runs
// from 11 left to 3 right of it, 6 below it.
void drawPerson(QPainter &p, QPointF at, qreal scale)
{
    // The head is centred over the body, as -4 is halfway between -11 and 3.
    p.drawEllipse(at + QPointF(-4 * scale, -12 * scale), 4.5 * scale, 4.5 * scale);
    QPainterPath body;
    body.moveTo(at + QPointF(-11 * scale, 6 * scale));
    // The control points at -6 pull the curve up without touching it: its top lies at (6 - 18 - 18
    // + 6) / 8 = -3, so 3 units above `at`.
    body.cubicTo(at + QPointF(-11 * scale, -6 * scale), at + QPointF(3 * scale, -6 * scale),
                 at + QPointF(3 * scale, 6 * scale));
    body.closeSubpath();
    p.drawPath(body);
}

QPixmap draw(int picture)
{
    QPixmap pm(32, 32);
    // A new pixmap's contents are undefined until it is filled, and the glyphs leave much of the
    // square unpainted.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The hue steps by 47 degrees and wraps at 360: picture 1 gets 47, picture 8 gets 376 - 360 =
    // 16. As 47 and 360 have no common factor, no two numbers of the ribbon get the same hue.
    const QColor ink = QColor::fromHsv((picture * 47) % 360, 170, 170);
    const QColor paper(0xFF, 0xFF, 0xF8);
    // Dark outline and paper filling are the starting state for each glyph; a case sets only what
    // it wants different.
    p.setPen(QPen(ink.darker(140), 1.5));
    p.setBrush(paper);
    switch (glyphOf(picture)) {
    case Glyph::Document:
    case Glyph::Check:
    case Glyph::Receipt: {
        QPainterPath sheet;
        sheet.moveTo(7, 3);
        sheet.lineTo(21, 3);
        sheet.lineTo(26, 8);
        if (glyphOf(picture) == Glyph::Receipt) {
            sheet.lineTo(26, 29);
            // Cuts the torn lower edge from right to left, one tooth per 4 units: from 26 to (24,
            // 27) and (22, 29), and so on. The last round, x = 10, ends at (6, 29), and closing
            // the path runs from there up to (7, 3).
            for (int x = 26; x > 7; x -= 4) {
                sheet.lineTo(x - 2, 27);
                sheet.lineTo(x - 4, 29);
            }
        } else {
            sheet.lineTo(26, 29);
            sheet.lineTo(7, 29);
        }
        sheet.closeSubpath();
        p.drawPath(sheet);
        p.setPen(QPen(ink, 1.5));
        for (int y = 11; y <= 21; y += 5)
            p.drawLine(10, y, 23, y);
        if (glyphOf(picture) == Glyph::Check) {
            // The tick is drawn after the text lines so that it lies over them.
            p.setPen(QPen(QColor(0x2E, 0x8B, 0x57), 3));
            p.drawPolyline(QPolygonF({QPointF(12, 23), QPointF(16, 27), QPointF(25, 16)}));
        }
        break;
    }
    case Glyph::List:
        p.setBrush(ink);
        // Four rows, at y = 7, 13, 19 and 25; the bar starts at y - 1 and is 2 high, which centres
        // it on its bullet.
        for (int y = 7; y <= 25; y += 6) {
            p.drawEllipse(QPointF(7, y), 2, 2);
            p.drawRect(12, y - 1, 16, 2);
        }
        break;
    case Glyph::Book:
        p.setBrush(ink);
        p.drawRoundedRect(6, 4, 20, 25, 2, 2);
        p.setBrush(paper);
        p.drawRect(10, 8, 13, 6);
        break;
    case Glyph::Coin:
        p.setBrush(QColor(0xF2, 0xC1, 0x4E));
        p.drawEllipse(QPointF(16, 16), 12, 12);
        p.setPen(QPen(QColor(0x8A, 0x5A, 0x00), 2));
        p.drawLine(11, 11, 21, 11);
        p.drawLine(11, 15, 21, 15);
        p.drawLine(13, 15, 20, 23);
        break;
    case Glyph::Shop:
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(4, 13), QPointF(16, 4), QPointF(28, 13)}));
        p.setBrush(paper);
        p.drawRect(7, 13, 18, 15);
        p.setBrush(ink.lighter(130));
        p.drawRect(13, 19, 6, 9);
        break;
    case Glyph::Clipboard:
        p.drawRoundedRect(6, 5, 20, 24, 2, 2);
        p.setBrush(ink);
        p.drawRect(11, 3, 10, 5);
        p.setPen(QPen(ink, 1.5));
        for (int y = 13; y <= 23; y += 5)
            p.drawLine(10, y, 22, y);
        break;
    case Glyph::Person:
        p.setBrush(ink);
        drawPerson(p, QPointF(20, 25), 1.3);
        break;
    case Glyph::People:
        // The paler figure behind goes first, so that the front one overlaps it.
        p.setBrush(ink.lighter(130));
        drawPerson(p, QPointF(26, 24), 1.0);
        p.setBrush(ink);
        drawPerson(p, QPointF(16, 27), 1.2);
        break;
    case Glyph::Bars:
        p.setBrush(ink);
        p.drawRect(5, 18, 5, 10);
        p.drawRect(13, 10, 5, 18);
        p.drawRect(21, 5, 5, 23);
        break;
    case Glyph::Line:
        p.drawRect(4, 4, 24, 24);
        p.setPen(QPen(ink, 2.5));
        p.drawPolyline(
            QPolygonF({QPointF(6, 24), QPointF(12, 16), QPointF(18, 19), QPointF(26, 8)}));
        break;
    case Glyph::Gear: {
        p.setBrush(ink);
        // With the origin moved to the middle, each tooth is the same rectangle turned by 45
        // degrees, and eight turns make the full circle. The teeth reach from radius 14 in to 8,
        // so the disc of radius 10 must follow them to cover their inner ends.
        p.translate(16, 16);
        for (int i = 0; i < 8; ++i) {
            p.drawRect(QRectF(-2.5, -14, 5, 6));
            p.rotate(45);
        }
        p.drawEllipse(QPointF(0, 0), 10, 10);
        p.setBrush(paper);
        p.drawEllipse(QPointF(0, 0), 4, 4);
        break;
    }
    case Glyph::Key:
        p.setBrush(QColor(0xE0, 0xB0, 0x40));
        p.drawEllipse(QPointF(10, 16), 6, 6);
        p.drawRect(15, 14, 13, 4);
        p.drawRect(23, 18, 3, 5);
        p.setBrush(paper);
        p.drawEllipse(QPointF(9, 16), 2, 2);
        break;
    case Glyph::Truck:
        p.setBrush(ink);
        p.drawRect(2, 9, 18, 13);
        p.setBrush(ink.lighter(140));
        p.drawPolygon(QPolygonF(
            {QPointF(20, 12), QPointF(26, 12), QPointF(30, 17), QPointF(30, 22), QPointF(20, 22)}));
        p.setBrush(QColor(0x30, 0x30, 0x30));
        p.drawEllipse(QPointF(8, 24), 3, 3);
        p.drawEllipse(QPointF(24, 24), 3, 3);
        break;
    case Glyph::Shirt:
        p.setBrush(ink.lighter(120));
        p.drawPolygon(QPolygonF({QPointF(11, 4), QPointF(4, 9), QPointF(7, 15), QPointF(10, 13),
                                 QPointF(10, 28), QPointF(22, 28), QPointF(22, 13), QPointF(25, 15),
                                 QPointF(28, 9), QPointF(21, 4), QPointF(16, 8)}));
        break;
    case Glyph::Info:
        p.setBrush(ink);
        p.drawEllipse(QPointF(16, 16), 13, 13);
        // Without a pen the dot and the stem get no dark outline, which would crowd shapes this
        // small.
        p.setPen(Qt::NoPen);
        p.setBrush(paper);
        p.drawEllipse(QPointF(16, 9.5), 2.2, 2.2);
        p.drawRoundedRect(QRectF(14, 13.5, 4, 11), 1, 1);
        break;
    case Glyph::Clock:
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.setPen(QPen(ink, 2.5));
        p.drawLine(16, 16, 16, 8);
        p.drawLine(16, 16, 22, 19);
        break;
    case Glyph::Tile:
        p.setBrush(ink);
        p.drawRoundedRect(5, 5, 22, 22, 5, 5);
        break;
    }
    return pm;
}

} // namespace

QList<QIcon> ribbonPictures()
{
    QList<QIcon> pictures;
    // Numbers must be added in rising order without gaps, because a picture is found by its
    // position: number 8 is entry 7.
    for (int n = 1; n <= RibbonPictureCount; ++n)
        pictures << QIcon(draw(n));
    return pictures;
}

} // namespace shell
