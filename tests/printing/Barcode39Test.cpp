#include "printing/Barcode39.h"
#include "support/TestApp.h"

#include <QPainter>

#include <zbar.h>

#include <gtest/gtest.h>

using namespace printing;
using namespace zbar;

namespace {

// Reads the picture as a scanner reads a printed tag: the picture sits on white paper, so
// it gets a white margin (the quiet zone) before it is scanned.
QStringList scan(const QImage &picture)
{
    QImage paper(picture.width() + 60, picture.height() + 20, QImage::Format_Grayscale8);
    paper.fill(Qt::white);
    {
        QPainter p(&paper);
        p.drawImage(30, 10, picture);
    }
    QByteArray bytes;
    for (int y = 0; y < paper.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(paper.constScanLine(y)), paper.width());

    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_CODE39, ZBAR_CFG_ENABLE, 1);
    zbar_image_t *image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(paper.width()), unsigned(paper.height()));
    zbar_image_set_data(image, bytes.constData(), unsigned(bytes.size()), nullptr);
    QStringList found;
    if (zbar_scan_image(scanner, image) > 0)
        for (const zbar_symbol_t *s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s))
            found << QString::fromLatin1(zbar_symbol_get_data(s));
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    found.removeDuplicates();
    return found;
}

BarcodeSurface drawn(const QString &text, int height = 75)
{
    BarcodeSurface surface;
    surface.height = height;
    surface.font = QFont(QStringLiteral("Arial"));
    surface.font.setPointSizeF(8);
    DrawCode39(text, surface);
    return surface;
}

} // namespace

TEST(Code39, AScannerReadsWhatWasDrawn)
{
    const struct
    {
        const char *text;
        const char *read;
    } cases[] = {
        {"00042", "00042"},
        {"1234567890", "1234567890"},
        {"ABCDEFGHIJKLM", "ABCDEFGHIJKLM"},
        {"NOPQRSTUVWXYZ", "NOPQRSTUVWXYZ"},
        {"A-B.C D$E/F+G%H", "A-B.C D$E/F+G%H"},
        {"ord7b", "ORD7B"}, // lower case draws the capitals
        {"AB#C@D", "ABCD"}, // outside the set: no bars, no room
        {"12\xc3\xa9"
         "3",
         "123"}, // above code 90 after upper-casing
    };
    for (const auto &c : cases) {
        const BarcodeSurface s = drawn(QString::fromUtf8(c.text));
        EXPECT_EQ(scan(s.picture), QStringList{QLatin1String(c.read)}) << c.text;
    }
}

TEST(Code39, TheSavedOrderPictureScans)
{
    test::TestApp app;
    EXPECT_EQ(orderCode(42), QStringLiteral("00042"));
    EXPECT_EQ(orderCode(123456), QStringLiteral("123456"));
    const QString path = SaveBarcodePicture(orderCode(42));
    EXPECT_EQ(path, app.path(QStringLiteral("Bar/00042.jpg")));
    const QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(scan(saved), QStringList{QStringLiteral("00042")});

    // A later drawing for the same order replaces the file.
    EXPECT_EQ(SaveBarcodePicture(QStringLiteral("00042")), path);
    EXPECT_EQ(QDir(app.path(QStringLiteral("Bar"))).entryList(QDir::Files),
              QStringList{"00042.jpg"});
}

TEST(Code39, ThePatternsAreTheSymbologys)
{
    EXPECT_EQ(code39Pattern('0'), QStringLiteral("11 221"));
    EXPECT_EQ(code39Pattern('A'), QStringLiteral("211 12"));
    EXPECT_EQ(code39Pattern('$'), QStringLiteral("1 1 1 11"));
    for (int marker : {1, 2, int('*')})
        EXPECT_EQ(code39Pattern(marker), QStringLiteral("1 1221"));
    for (int none : {0, 3, int('#'), int('@'), int(','), 91, int('a')})
        EXPECT_TRUE(code39Pattern(none).isEmpty()) << none;
    // Every drawable character is 13 narrow units: six narrow and three wide elements
    // with the leading gap.
    for (int code = 0; code <= 90; ++code) {
        const QString p = code39Pattern(code);
        if (p.isEmpty())
            continue;
        const int units = int(p.count(QLatin1Char('1'))) * 2 + int(p.count(QLatin1Char('2'))) * 3 +
                          int(p.count(QLatin1Char(' ')));
        EXPECT_EQ(units, 13) << code;
    }
}

TEST(Code39, TheUnitAndWidthFollowTheSurface)
{
    const struct
    {
        int height;
        int unit;
    } units[] = {{20, 1}, {59, 1}, {60, 2}, {75, 2}, {100, 2}, {140, 4}, {180, 4}};
    for (const auto &c : units)
        EXPECT_EQ(code39Unit(c.height), c.unit) << c.height;

    // (n + 2) x 13u of bars and gaps, a white unit, and a unit of the background colour.
    BarcodeSurface s;
    s.height = 75;
    s.backColor = QColor(200, 200, 200);
    DrawCode39(QStringLiteral("AB#C"), s);
    const int u = 2;
    EXPECT_EQ(s.width, (3 + 2) * 13 * u + 2 * u);
    EXPECT_EQ(s.picture.width(), s.width);
    EXPECT_EQ(s.picture.height(), 75);
    EXPECT_EQ(QColor(s.picture.pixel(0, 0)), QColor(Qt::white)); // the start's gap
    EXPECT_EQ(QColor(s.picture.pixel(u, 0)), QColor(Qt::black)); // its first bar
    EXPECT_EQ(QColor(s.picture.pixel(s.width - u - 1, 0)), QColor(Qt::white));
    EXPECT_EQ(QColor(s.picture.pixel(s.width - 1, 0)), s.backColor);
    // The bars stop one and a half text heights above the bottom.
    EXPECT_EQ(QColor(s.picture.pixel(u, 40)), QColor(Qt::black));
    EXPECT_NE(QColor(s.picture.pixel(u, 74)), QColor(Qt::black));
}

TEST(Code39, AnEmptyTextKeepsThePicture)
{
    BarcodeSurface s = drawn(QStringLiteral("00042"));
    const QImage before = s.picture;
    DrawCode39(QString(), s);
    EXPECT_EQ(s.picture, before);
    EXPECT_EQ(scan(s.picture), QStringList{QStringLiteral("00042")});
}
