/*
 * Reads written files back so that tests can compare them with what was meant to be exported.
 * readWorkbook takes one part after another out of the zip archive by member and parses each as a
 * stream: sheet names, shared texts, styles, then the sheets, whose cells refer to the texts and
 * styles by index and so must come last. readSheetAsTool works on the finished result of
 * readWorkbook, while readCsvAsTool reads its file directly through csvFields. Both give records
 * keyed by heading, and ok stays false where there was nothing to read.
 */
#include "WorkbookSheets.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

namespace {

// Runs unzip with -p, which writes the named entry to standard output instead of to disk. A
// program that does not start, takes over 30 seconds or exits with an error gives an empty array;
// the XML readers then stop at once, so the caller sees a part without elements.
QByteArray member(const QString &path, const QString &name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

} // namespace

WorkbookContents readWorkbook(const QString &path)
{
    WorkbookContents book;
    QXmlStreamReader workbook(member(path, QStringLiteral("xl/workbook.xml")));
    while (!workbook.atEnd()) {
        if (workbook.readNext() == QXmlStreamReader::StartElement &&
            workbook.name() == QLatin1String("sheet"))
            book.names << workbook.attributes().value("name").toString();
    }
    // An unreadable file also ends here, since it yields no names, and ok is still false.
    if (book.names.isEmpty())
        return book;

    QStringList shared;
    QXmlStreamReader strings(member(path, QStringLiteral("xl/sharedStrings.xml")));
    while (!strings.atEnd()) {
        if (strings.readNext() == QXmlStreamReader::StartElement &&
            strings.name() == QLatin1String("t"))
            shared << strings.readElementText();
    }

    // The number format of each cell style: built-in 2 and any format "0.00" show two
    // decimals.
    QVector<bool> twoDecimals;
    {
        QMap<QString, QString> codes;
        QXmlStreamReader styles(member(path, QStringLiteral("xl/styles.xml")));
        // Only the xf entries inside cellXfs count, because a cell's style number is an index into
        // that list. The styles part can hold xf elements in other lists too, and taking those in
        // would shift every index.
        bool inCellXfs = false;
        while (!styles.atEnd()) {
            styles.readNext();
            if (styles.isStartElement() && styles.name() == QLatin1String("numFmt"))
                codes.insert(styles.attributes().value("numFmtId").toString(),
                             styles.attributes().value("formatCode").toString());
            if (styles.name() == QLatin1String("cellXfs"))
                inCellXfs = styles.isStartElement();
            if (inCellXfs && styles.isStartElement() && styles.name() == QLatin1String("xf")) {
                const QString id = styles.attributes().value("numFmtId").toString();
                // The numFmt elements stand before cellXfs in a styles part, so codes is already
                // filled here. With numFmtId 164 declared as "0.00", an xf naming 164 adds true.
                twoDecimals << (id == QLatin1String("2") ||
                                codes.value(id) == QLatin1String("0.00"));
            }
        }
    }

    // The sheets are written as sheet1.xml, sheet2.xml ... in the workbook's order.
    for (int i = 0; i < book.names.size(); ++i) {
        QMap<QString, QString> cells, shown;
        QXmlStreamReader xml(member(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1)));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement ||
                xml.name() != QLatin1String("c"))
                continue;
            const QString ref = xml.attributes().value("r").toString();
            const QString type = xml.attributes().value("t").toString();
            // A cell without a style attribute gives 0, the first entry of cellXfs.
            const int style = xml.attributes().value("s").toInt();
            QString value;
            // Reads on to the end of this cell, so the outer loop resumes at the next one. A
            // number or shared index stands in v, an inline text in t; a cell with neither keeps
            // an empty value.
            while (!(xml.isEndElement() && xml.name() == QLatin1String("c")) && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() &&
                    (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")))
                    value = xml.readElementText();
            }
            // For type "s" the value is a position in the shared texts: "3" takes the fourth. A
            // position past the end gives an empty string.
            const QString stored = type == QLatin1String("s") ? shared.value(value.toInt()) : value;
            cells.insert(ref, stored);
            const bool number = type.isEmpty() || type == QLatin1String("n");
            // 1234.5 is shown as "1234.50" under a two-decimal style and as "1234.5" otherwise.
            // Texts are shown as stored.
            shown.insert(ref, !number ? stored
                              : twoDecimals.value(style)
                                  ? QString::number(value.toDouble(), 'f', 2)
                                  : QString::number(value.toDouble(), 'g', 10));
        }
        book.sheets.insert(book.names[i], cells);
        book.shown.insert(book.names[i], shown);
    }
    book.ok = true;
    return book;
}

namespace {

// Turns a column counted from 0 into its letters. There is no zero digit, hence the c - 1 in both
// steps: 0 gives A, 25 gives Z, and 26 starts with c = 27, yields A, goes on with c = 1, yields A
// again and ends as AA.
QString columnName(int column)
{
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar('A' + (c - 1) % 26));
    return name;
}

QStringList csvFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // A doubled quote stands for one quote, and ++i steps over the second. Thus "A, B
            // ""x""" becomes A B "x".
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                field += line.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else if (c != QLatin1Char(','))
                field += c; // the tool deletes a comma inside a value
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // No comma follows the last field, so it is added here; an empty line therefore gives one
    // empty field.
    fields << field;
    return fields;
}

} // namespace

ToolRecords readCsvAsTool(const QString &path)
{
    ToolRecords out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    // The line end after the last record leaves an empty string behind the split, which would
    // otherwise be counted as a dropped line.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return out;
    out.headings = lines.takeFirst().split(QLatin1Char(','));
    for (const QString &line : lines) {
        const QStringList fields = csvFields(line);
        if (fields.size() != out.headings.size()) {
            ++out.dropped;
            continue;
        }
        QMap<QString, QString> record;
        for (int c = 0; c < fields.size(); ++c)
            record.insert(out.headings[c], fields[c]);
        out.rows << record;
    }
    out.ok = true;
    return out;
}

ToolRecords readSheetAsTool(const WorkbookContents &book, const QString &sheet)
{
    ToolRecords out;
    if (!book.names.contains(sheet))
        return out;
    const QMap<QString, QString> cells = book.shown.value(sheet);
    // Headings run from A4 to the right up to the first cell that is absent from the sheet.
    for (int c = 0; cells.contains(columnName(c) + QLatin1Char('4')); ++c)
        out.headings << cells.value(columnName(c) + QLatin1Char('4'));
    // The loop has no upper row: it ends at the first row with nothing under any heading. Without
    // headings that is row 5, giving no records.
    for (int r = 5;; ++r) {
        QMap<QString, QString> record;
        bool any = false;
        for (int c = 0; c < out.headings.size(); ++c) {
            const QString value = cells.value(columnName(c) + QString::number(r));
            any = any || !value.isEmpty();
            record.insert(out.headings[c], value);
        }
        if (!any)
            break;
        out.rows << record;
    }
    out.ok = true;
    return out;
}
