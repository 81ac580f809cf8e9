#include "platform/report/Document.h"

#include "platform/report/TextSetting.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>

namespace report {

QString Page::text() const
{
    QStringList lines;
    for (const PlacedItem &item : items)
        if (!item.text.isEmpty())
            lines << item.text;
    return lines.join(QLatin1Char('\n'));
}

QList<const PlacedItem *> Page::objects(const QString &name) const
{
    QList<const PlacedItem *> out;
    for (const PlacedItem &item : items)
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            out << &item;
    return out;
}

QString Document::text() const
{
    QStringList out;
    for (const Page &p : pages)
        out << p.text();
    return out.join(QLatin1Char('\n'));
}

void Document::renderPage(QPainter &painter, int index, double k) const
{
    if (index < 0 || index >= pages.size())
        return;
    const auto scaled = [k](const QRectF &r) {
        return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
    };
    // Fonts take their pixels from the device's resolution, whatever the painter's scale.
    const double deviceDpi = painter.device() && painter.device()->logicalDpiY() > 0
                                 ? painter.device()->logicalDpiY()
                                 : 96.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PlacedItem &item : pages[index].items) {
        switch (item.kind) {
        case ItemKind::Text:
        case ItemKind::Field: {
            if (item.text.isEmpty())
                break;
            // An item made by hand rather than by a layout is set here, at the same paper
            // measure, so it too draws alike everywhere.
            QList<SetLine> setHere;
            if (item.lines.isEmpty()) {
                PlacedItem copy = item;
                setTextLines(copy, false);
                setHere = copy.lines;
            }
            const QList<SetLine> &lines = item.lines.isEmpty() ? setHere : item.lines;
            // The lines as the layout set them for the paper: drawn in the paper's dots, each
            // at its size and place, so every device shows the same letters at the same
            // places (the font sized so that it measures on this device what it measured on
            // the paper).
            painter.setPen(item.color);
            painter.save();
            painter.scale(k / PaperDotsPerMm, k / PaperDotsPerMm);
            const QPointF origin = item.rect.topLeft();
            for (const SetLine &line : lines) {
                if (line.text.isEmpty())
                    continue;
                painter.setFont(paperFont(item.font, line.pointSize * PaperDpi / deviceDpi));
                painter.drawText((origin + line.baseline) * PaperDotsPerMm, line.text);
            }
            painter.restore();
            break;
        }
        case ItemKind::Line: {
            QPen pen(item.color, std::max(item.penWidth * k, 1.0));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QLineF(item.line.p1() * k, item.line.p2() * k));
            break;
        }
        case ItemKind::Box: {
            if (item.penWidth > 0)
                painter.setPen(QPen(item.color, std::max(item.penWidth * k, 1.0)));
            else
                painter.setPen(Qt::NoPen);
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(scaled(item.rect));
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case ItemKind::Picture: {
            if (item.picture.isNull())
                break;
            QRectF target = scaled(item.rect);
            if (!item.stretch) {
                QSizeF size =
                    QSizeF(item.picture.size()).scaled(target.size(), Qt::KeepAspectRatio);
                target = QRectF(target.x() + (target.width() - size.width()) / 2,
                                target.y() + (target.height() - size.height()) / 2, size.width(),
                                size.height());
            }
            painter.drawImage(target, item.picture);
            break;
        }
        }
    }
    painter.restore();
}

QPair<int, int> Document::pagesAsked(const QPrinter &printer) const
{
    int first = 1, last = pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    return {first, last};
}

bool Document::print(QPrinter &printer) const
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout);
    if (!title.isEmpty())
        printer.setDocName(title);
    const auto [first, last] = pagesAsked(printer);
    // A print to a file is the file: written through a file of its own that takes the name
    // only once whole, as the exports are (the printer's own PDF engine says its end went well
    // whatever its writes met, and would leave a file cut short).
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return writePdfFile(printer.outputFileName(), first, last);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double k = printer.resolution() / 25.4;
    for (int p = first; p <= last; ++p) {
        if (p > first)
            printer.newPage();
        renderPage(painter, p - 1, k);
    }
    return painter.end();
}

bool Document::writePdf(QIODevice &device, int first, int last) const
{
    QPdfWriter writer(&device);
    writer.setPageLayout(pageLayout);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Lorvane"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const double k = writer.resolution() / 25.4;
    for (int p = std::max(first, 1); p <= std::min(last, pageCount()); ++p) {
        if (p > std::max(first, 1))
            writer.newPage();
        renderPage(painter, p - 1, k);
    }
    return painter.end();
}

bool Document::exportPdf(const QString &path) const
{
    return writePdfFile(path, 1, pageCount());
}

bool Document::writePdfFile(const QString &path, int first, int last) const
{
    // A device or a pipe named is written as it is, every write checked: a file of ours put
    // in its place would replace it where the folder lets us.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly))
            return false;
        const bool written = writePdf(device, first, last) && device.flush();
        device.close();
        return written && device.error() == QFileDevice::NoError;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The last of the buffer is written here: the commit would not tell a write it cut short.
    if (!writePdf(file, first, last) || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace report
