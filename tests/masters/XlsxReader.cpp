/*
 * Unpacks three XML members of a workbook with the unzip program and joins them into one
 * SheetContents. The shared texts and the styles are read first, into lists, because a cell holds
 * only indexes into them. The pass over the sheet then looks up each cell's text, number format
 * and boldness by those indexes. A caller should check ok before using the rest.
 */
#include "XlsxReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

// Gives an empty array when unzip can't be started, takes over ten seconds or ends with an error,
// as it does for a member the archive lacks.
QByteArray zipMember(const QString &path, const QString &name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
    if (!unzip.waitForFinished(10000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

} // namespace

SheetContents readFirstSheet(const QString &path)
{
    SheetContents sheet;
    const QByteArray sheetXml = zipMember(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Returns with ok still false, which tells an unreadable workbook from an empty sheet.
    if (sheetXml.isEmpty())
        return sheet;

    QStringList shared;
    QXmlStreamReader strings(zipMember(path, QStringLiteral("xl/sharedStrings.xml")));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement &&
            strings.name() == QLatin1String("t"))
            shared << strings.readElementText();

    // Bold styles: the cell formats whose font is bold.
    QList<bool> boldFonts;
    QList<bool> boldStyles;
    QStringList styleFormats;
    // The built-in formats have fixed numbers and need no numFmt element in the file, so they are
    // entered here; the file's own are added as they are met.
    QMap<int, QString> formatCodes{{0, QStringLiteral("General")},
                                   {2, QStringLiteral("0.00")},
                                   {4, QStringLiteral("#,##0.00")},
                                   {14, QStringLiteral("mm-dd-yy")}};
    QXmlStreamReader styles(zipMember(path, QStringLiteral("xl/styles.xml")));
    // Fonts and xf elements also occur in other parts of the styles, and counting those would
    // shift the indexes that the cells use.
    bool inFonts = false, inXfs = false;
    while (!styles.atEnd()) {
        const auto token = styles.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (styles.name() == QLatin1String("fonts"))
                inFonts = true;
            else if (styles.name() == QLatin1String("cellXfs"))
                inXfs = true;
            else if (inFonts && styles.name() == QLatin1String("font"))
                boldFonts << false;
            else if (inFonts && styles.name() == QLatin1String("b") && !boldFonts.isEmpty())
                boldFonts.last() = true;
            else if (styles.name() == QLatin1String("numFmt"))
                formatCodes.insert(styles.attributes().value("numFmtId").toInt(),
                                   styles.attributes().value("formatCode").toString());
            else if (inXfs && styles.name() == QLatin1String("xf")) {
                // Fonts and number formats come before cellXfs in the styles, so both can be
                // looked up at once. A fontId past the list counts as not bold.
                boldStyles << boldFonts.value(styles.attributes().value("fontId").toInt());
                styleFormats << formatCodes.value(styles.attributes().value("numFmtId").toInt());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (styles.name() == QLatin1String("fonts"))
                inFonts = false;
            else if (styles.name() == QLatin1String("cellXfs"))
                inXfs = false;
        }
    }

    // Starts true and is cleared by the first cell that isn't bold; a later bold cell can't set it
    // again.
    sheet.allBold = true;
    QXmlStreamReader xml(sheetXml);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("c"))
            continue;
        const QString ref = xml.attributes().value("r").toString();
        const QString type = xml.attributes().value("t").toString();
        const int style = xml.attributes().value("s").toInt();
        // A cell without a t attribute is a number by the format's default.
        sheet.types.insert(ref, type.isEmpty() ? QStringLiteral("n") : type);
        // A cell without an s attribute gives 0 here and so takes the first style.
        sheet.formats.insert(ref, styleFormats.value(style, QStringLiteral("General")));
        sheet.allBold = sheet.allBold && boldStyles.value(style);
        QString value;
        // Goes on to the cell's end tag, so a formula is passed over and its v is taken. A text
        // written in place is found in a t element.
        while (!(xml.isEndElement() && xml.name() == QLatin1String("c")) && !xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() &&
                (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")))
                value = xml.readElementText();
        }
        // For type "s" the value is an index: "2" stands for the third shared text.
        sheet.cells.insert(ref, type == QLatin1String("s") ? shared.value(value.toInt()) : value);
    }
    // A sheet without a cols element leaves columns empty.
    const QRegularExpression cols(QStringLiteral("<cols>.*</cols>"));
    sheet.columns = cols.match(QString::fromUtf8(sheetXml)).captured(0);
    sheet.ok = true;
    return sheet;
}
