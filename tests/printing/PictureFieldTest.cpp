/*
 * Checks that LoadPictureFromField decodes a picture from the bytes in a recordset field, into a
 * QImage or onto a QLabel, without leaving a file behind. The good loads come first and give both
 * targets a known colour; the failing cases then run against those same targets, so the order of
 * the two halves matters. TMPDIR points to an empty folder meanwhile, which is looked into at the
 * end.
 */
#include "printing/PictureField.h"
#include "platform/db/Recordset.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using printing::LoadPictureFromField;

namespace {
QByteArray pngBytes(const QColor &colour)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

db::Recordset rowWith(const QVariant &picture)
{
    // One column and one row. A null QVariant still gives a row, with a Null field, unlike the
    // recordset without rows below.
    return db::Recordset({QStringLiteral("SplashPicture")}, {{picture}});
}
} // namespace

TEST(PictureField, LoadsTheBytesOfTheFieldWithoutAnyFile)
{
    // Every path runs with a temporary folder of its own, which must stay empty.
    QTemporaryDir temp;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());

    QImage target;
    // The column is called SplashPicture but is asked for in lower case here, so the lookup has to
    // ignore case.
    ASSERT_TRUE(
        LoadPictureFromField(target, rowWith(pngBytes(Qt::red)), QStringLiteral("splashpicture")));
    EXPECT_EQ(target.size(), QSize(6, 4));
    EXPECT_EQ(QColor(target.pixel(0, 0)), QColor(Qt::red));

    QLabel label;
    EXPECT_TRUE(
        LoadPictureFromField(&label, rowWith(pngBytes(Qt::blue)), QStringLiteral("SplashPicture")));
    EXPECT_EQ(label.pixmap().size(), QSize(6, 4));

    // Empty, Null, not a picture, no such field, no current row: false, the target unchanged.
    const db::Recordset noRow({QStringLiteral("SplashPicture")}, {});
    const struct
    {
        db::Recordset rows;
        const char *field;
    } failing[] = {{rowWith(QByteArray()), "SplashPicture"},
                   {rowWith(QVariant()), "SplashPicture"},
                   {rowWith(QByteArray("this is no picture")), "SplashPicture"},
                   {rowWith(pngBytes(Qt::green)), "Picture"},
                   {noRow, "SplashPicture"}};
    for (const auto &c : failing) {
        EXPECT_FALSE(LoadPictureFromField(target, c.rows, QLatin1String(c.field)));
        // Red and blue are left from the loads above, so a failed load that cleared or replaced
        // its target would show here.
        EXPECT_EQ(QColor(target.pixel(0, 0)), QColor(Qt::red));
        EXPECT_FALSE(LoadPictureFromField(&label, c.rows, QLatin1String(c.field)));
        EXPECT_EQ(label.pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
    }
    EXPECT_TRUE(QDir(temp.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
    qputenv("TMPDIR", previous);
}
