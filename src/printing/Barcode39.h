#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// Code 39 drawing of order numbers (start and stop "*", no check character) for the
// barcode pictures of bills, tags and stickers.
namespace printing {

// The picture box that DrawCode39 draws on: its inner size in pixels, its font and colours,
// and the picture it holds. The drawing sets the width to fit the bars.
struct BarcodeSurface
{
    int width = 223; // 3345 twips
    int height = 75; // 1125 twips
    QFont font;
    QColor foreColor = Qt::black;
    QColor backColor = Qt::white;
    QImage picture;
};

// Draws the text as Code 39 bars with the text in plain letters under them and makes the
// drawing the surface's picture. An empty text leaves the picture as it was.
void DrawCode39(QString text, BarcodeSurface &surface);

// The pattern of one character code: "1" a narrow space and a narrow bar, "2" a narrow
// space and a wide bar, a blank one more narrow space; empty for codes that draw nothing.
QString code39Pattern(int code);
// The narrow unit of a surface of this inner height.
int code39Unit(int innerHeight);

// An order number as the barcode pictures name it: at least five digits ("00042").
QString orderCode(qint64 orderNumber);
// "00042.jpg": the picture file of an order code, in the folder "Bar".
QString barcodeFileName(const QString &orderCode);
// Draws the order code on the order forms' picture box and saves it as "Bar\<code>.jpg" of
// the application folder, replacing an earlier picture; returns the file's full path, or
// an empty text when it could not be written.
QString SaveBarcodePicture(const QString &orderCode);

} // namespace printing
