/*
 * Reads a CSV export back and compares it with the grid it came from. csvText loads and decodes
 * the file, and csvRecords walks that text one character at a time. expectCsvHoldsGrid takes
 * records already read and uses runsInASpreadsheet twice: on the written field, and on the cell to
 * work out the text to expect.
 */
#include "support/CsvRecords.h"

#include "platform/widgets/Grid.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace test {

QString csvText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QVector<QStringList> csvRecords(const QString &path)
{
    const QString text = csvText(path);
    QVector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one: "a""b" gives a"b, where
            // the other order would end the quoting after the a.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                field += text[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            record << field;
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                   text[i + 1] == QLatin1Char('\n')) {
            records << record;
            record.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return records;
}

// The pattern lets -250.5 through, but not -1+2 or +5. Emptiness is tested first because front()
// needs a character.
bool runsInASpreadsheet(const QString &field)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return !field.isEmpty() && QStringLiteral("=+-@\t\r").contains(field.front()) &&
           !number.match(field).hasMatch();
}

void expectCsvHoldsGrid(const QVector<QStringList> &records, const widgets::Grid *grid)
{
    // A fatal check, since records[r + 1] below relies on this size.
    ASSERT_EQ(records.size(), grid->rowCount() + 1);
    for (int r = 0; r < grid->rowCount(); ++r) {
        int field = 0;
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (!grid->isColumnVisible(c))
                continue;
            const QString cell = grid->cellText(r, c);
            // `field` moves on for visible columns only: with column 1 hidden, column 2 is read
            // from field 1. value() gives an empty string where the record is too short.
            const QString written = records[r + 1].value(field++);
            SCOPED_TRACE((grid->columnCaption(c) + QStringLiteral(": ") + cell).toStdString());
            EXPECT_FALSE(runsInASpreadsheet(written)) << written.toStdString();
            EXPECT_EQ(written, runsInASpreadsheet(cell) ? QLatin1Char('\'') + cell : cell);
            bool number = false;
            cell.toDouble(&number);
            if (grid->columnType(c) == widgets::ColumnType::Number && number) {
                EXPECT_EQ(written.toDouble(), cell.toDouble()) << written.toStdString();
            }
        }
    }
}

} // namespace test
