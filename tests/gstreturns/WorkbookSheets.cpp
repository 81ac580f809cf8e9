#include "WorkbookSheets.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace {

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
    if (book.names.isEmpty())
        return book;

    QStringList shared;
    QXmlStreamReader strings(member(path, QStringLiteral("xl/sharedStrings.xml")));
    while (!strings.atEnd()) {
        if (strings.readNext() == QXmlStreamReader::StartElement &&
            strings.name() == QLatin1String("t"))
            shared << strings.readElementText();
    }

    // The sheets are written as sheet1.xml, sheet2.xml ... in the workbook's order.
    for (int i = 0; i < book.names.size(); ++i) {
        QMap<QString, QString> cells;
        QXmlStreamReader xml(member(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1)));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement ||
                xml.name() != QLatin1String("c"))
                continue;
            const QString ref = xml.attributes().value("r").toString();
            const QString type = xml.attributes().value("t").toString();
            QString value;
            while (!(xml.isEndElement() && xml.name() == QLatin1String("c")) && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() &&
                    (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")))
                    value = xml.readElementText();
            }
            cells.insert(ref, type == QLatin1String("s") ? shared.value(value.toInt()) : value);
        }
        book.sheets.insert(book.names[i], cells);
    }
    book.ok = true;
    return book;
}
