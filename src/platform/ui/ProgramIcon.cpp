/*
 * Draws the icon from shapes given as fractions of its side, so one routine serves each size, and
 * hands the set to the application.
 */
#include "platform/ui/ProgramIcon.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ui {

namespace {

QPixmap drawProgramIcon(int size, QChar initial, const QColor &colour)
{
    QPixmap pixmap(size, size);
    // A new pixmap's content is undefined; clearing it leaves the corners outside the rounded tile
    // see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);

    // The hanger: a hook and a triangle across the upper half.
    QPen pen(Qt::white, qMax<qreal>(1.0, s * 0.06), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath hanger;
    hanger.moveTo(s * 0.42, s * 0.20);
    // Starts at the left of the circle and sweeps clockwise over the top and right to its bottom,
    // (0.50, 0.26), just above the triangle's tip.
    hanger.arcTo(QRectF(s * 0.42, s * 0.10, s * 0.16, s * 0.16), 180, -270);
    hanger.lineTo(s * 0.50, s * 0.32);
    hanger.lineTo(s * 0.16, s * 0.52);
    hanger.lineTo(s * 0.84, s * 0.52);
    hanger.closeSubpath();
    p.drawPath(hanger);

    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(qMax(6, int(s * 0.40)));
    p.setFont(font);
    p.drawText(QRectF(0, s * 0.52, s, s * 0.46), Qt::AlignCenter, QString(initial));
    return pixmap;
}

} // namespace

QIcon programIcon(QChar initial, const QColor &colour)
{
    QIcon icon;
    // Drawn afresh per size, not scaled: at 16 the stroke, 0.96, is raised to 1 pixel.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(drawProgramIcon(size, initial, colour));
    return icon;
}

void installProgramIcon(QChar initial, const QColor &colour)
{
    QApplication::setWindowIcon(programIcon(initial, colour));
}

} // namespace ui
