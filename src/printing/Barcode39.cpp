/*
 * Draws a text as a Code 39 barcode with the text printed beneath, and saves such pictures as JPEG
 * files. The symbol table is turned once into patterns of bars and blanks, which DrawCode39()
 * looks up character by character and paints from left to right in multiples of one unit width.
 * The caller sets the height, font and colours of the surface and gets its width and picture back.
 * SaveBarcodePicture() runs the whole path from a code to a file.
 */
#include "printing/Barcode39.h"

#include "platform/core/AppFolder.h"
#include "platform/core/FileOps.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <array>
#include <cmath>

namespace printing {

namespace {

// The published Code 39 characters: bar, space, bar ... bar, "1" marking a wide element.
struct Symbol
{
    char character;
    const char *elements;
};
constexpr std::array<Symbol, 44> Symbols{{
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"},
    {'4', "000110001"}, {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"},
    {'8', "100100100"}, {'9', "001100100"}, {'A', "100001001"}, {'B', "001001001"},
    {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"}, {'F', "001011000"},
    {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"},
    {'O', "100010010"}, {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"},
    {'S', "001000110"}, {'T', "000010110"}, {'U', "110000001"}, {'V', "011000001"},
    {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"}, {'Z', "011010000"},
    {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
    {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"}, {'*', "010010100"},
}};

// Each bar becomes "1" (narrow) or "2" (wide) after its narrow gap; a wide space before a
// bar adds a blank, the second narrow unit of that space.
QString patternOf(const char *elements)
{
    // Even places in the elements are bars and odd ones spaces: "000110100" for '0' has bars 0 0 1
    // 1 0 and spaces 0 1 0 0, and becomes "11 221".
    QString out;
    for (int bar = 0; bar < 5; ++bar) {
        if (bar > 0 && elements[2 * bar - 1] == '1')
            out += QLatin1Char(' ');
        out += elements[2 * bar] == '1' ? QLatin1Char('2') : QLatin1Char('1');
    }
    return out;
}

// Indexed by character code up to 'Z' (90) and built on first use; a code without a symbol keeps
// an empty pattern.
const std::array<QString, 91> &patternTable()
{
    static const std::array<QString, 91> table = [] {
        std::array<QString, 91> t;
        for (const Symbol &s : Symbols)
            t[size_t(s.character)] = patternOf(s.elements);
        t[1] = t[2] = t[size_t('*')]; // the start and stop markers
        return t;
    }();
    return table;
}

} // namespace

QString code39Pattern(int code)
{
    if (code < 0 || code > 90)
        return {};
    return patternTable()[size_t(code)];
}

// Width of a narrow bar in pixels, a fortieth of the height but at least 1: 60 gives 1.5 and so 2,
// 100 gives 2.5 and so 2, 10 gives 0.25 and so 1.
int code39Unit(int innerHeight)
{
    // Halves go to the even number, as the unit rule says.
    const int u = int(std::nearbyint(innerHeight / 40.0));
    return u < 1 ? 1 : u;
}

void DrawCode39(QString text, BarcodeSurface &surface)
{
    if (text.isEmpty())
        return;
    text = text.toUpper();
    const int u = code39Unit(surface.height);

    // The font is measured against an image, so that the sizes match the resolution the text is
    // painted at below.
    QImage canvas(1, 1, QImage::Format_RGB32);
    const QFontMetricsF metrics(surface.font, &canvas);
    const double th = metrics.height();
    const double tw = metrics.horizontalAdvance(text);

    // Codes 1 and 2 draw the bars of '*' but stay out of the caption, which is painted from the
    // text alone.
    const QString drawn = QChar(1) + text + QChar(2);
    const int y1 = 0;
    // Leaves one and a half text heights under the bars. With height 60 and th 12, y2 is 42, the
    // bars fill rows 0 to 42 and the caption runs from 45 to 57.
    const int y2 = int(std::lround(surface.height - 1.5 * th));
    const int barHeight = std::max(0, y2 - y1 + 1);

    // Wide enough for every character; the final width is set once the bars are drawn.
    const int roomy = int(std::ceil(1.1 * drawn.size() * 15 * u));
    canvas = QImage(roomy, surface.height, QImage::Format_RGB32);
    canvas.fill(surface.backColor);
    QPainter painter(&canvas);
    const auto rect = [&](int x, int width, const QColor &colour) {
        if (barHeight > 0)
            painter.fillRect(QRect(x, y1, width, barHeight), colour);
    };
    int x = 0;
    for (const QChar c : drawn) {
        int code = c.unicode();
        if (code > 90)
            code = 0;
        // Every symbol paints one white unit first, so a blank only widens the gap. "11 221" takes
        // 6 white and 7 black units, 13 in all, within the 16.5 per character that the canvas
        // allows.
        for (const QChar symbol : code39Pattern(code)) {
            rect(x, u, Qt::white);
            x += u;
            if (symbol == QLatin1Char('1')) {
                rect(x, u, Qt::black);
                x += u;
            } else if (symbol == QLatin1Char('2')) {
                rect(x, 2 * u, Qt::black);
                x += 2 * u;
            }
        }
    }
    rect(x, u, Qt::white);
    x += u;
    // One more unit stays in the background colour: five characters and both markers give 7 x 13 +
    // 2 = 93 units.
    const int width = x + u;

    painter.setFont(surface.font);
    painter.setPen(surface.foreColor);
    const double textY = y2 + 0.25 * th;
    painter.drawText(QPointF((width - tw) / 2, textY + metrics.ascent()), text);
    painter.end();

    surface.width = width;
    surface.picture = canvas.copy(0, 0, width, surface.height);
}

// Pads with zeros to five digits, so 42 gives "00042"; a longer number such as 123456 is kept
// whole.
QString orderCode(qint64 orderNumber)
{
    return QStringLiteral("%1").arg(orderNumber, 5, 10, QLatin1Char('0'));
}

QString barcodeFileName(const QString &orderCode)
{
    return orderCode + QStringLiteral(".jpg");
}

// Returns the path of the written picture, or an empty text when there is nothing to draw or the
// encoding or writing fails, so the caller must test the result.
QString SaveBarcodePicture(const QString &code)
{
    BarcodeSurface surface;
    surface.font = QFont(QStringLiteral("Arial"));
    surface.font.setPointSizeF(8);
    DrawCode39(code, surface);
    if (surface.picture.isNull())
        return {};
    const QString path = platform::appPath(QStringLiteral("Bar/") + barcodeFileName(code));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Encoded in memory and written through a temporary file, so a label printed while the
    // picture is rewritten never reads half a file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !surface.picture.save(&buffer, "JPG", 100))
        return {};
    try {
        platform::writeFileAtomically(path, bytes);
    } catch (const db::DbError &) {
        return {};
    }
    return path;
}

} // namespace printing
