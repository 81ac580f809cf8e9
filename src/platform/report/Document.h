#pragma once

#include "platform/report/Layout.h"

#include <QImage>
#include <QLineF>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>

class QIODevice;
class QPainter;
class QPrinter;

namespace report {

// One line of a text as the paper shows it, decided when the page was laid out: its letters,
// its font size and where it starts on its baseline (millimetres from the item's top left).
struct SetLine
{
    QString text;
    double pointSize = 0;
    QPointF baseline;
};

// One object as placed on a page: the text resolved, the picture chosen. Positions are
// millimetres from the paper's top left corner.
struct PlacedItem
{
    ItemKind kind = ItemKind::Text;
    QString name;
    QString section;
    QRectF rect;
    QLineF line;
    QString text;
    // Texts and fields: the lines they print, at the sizes and places decided for the paper
    // (what is drawn; `text` is the whole text as resolved).
    QList<SetLine> lines;
    QFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wrap = false;
    QColor color = Qt::black;
    QColor fill;
    double penWidth = 0.25;
    QImage picture;
    bool stretch = false;
};

struct Page
{
    QList<PlacedItem> items;
    // The texts of the page, one item a line, top to bottom as placed.
    QString text() const;
    // The placed items of a named object on this page.
    QList<const PlacedItem *> objects(const QString &name) const;
};

// A formatted report: every page laid out, ready to draw on any device.
class Document
{
public:
    QPageLayout pageLayout;
    QString title;
    QList<Page> pages;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.isEmpty(); }
    QString text() const;

    // Draws one page; the painter's origin is the paper's top left corner.
    void renderPage(QPainter &painter, int index, double dotsPerMm) const;
    // Prints the pages the printer's range asks for (all when none); false when the
    // printer cannot be started. A printer that writes a PDF file writes it whole or not at
    // all (a file of that name before stays as it was).
    bool print(QPrinter &printer) const;
    // The pages the printer's range asks for, first and last counted from 1 (all when none).
    QPair<int, int> pagesAsked(const QPrinter &printer) const;
    // Writes pages first to last (counted from 1) as a PDF document onto an open device.
    bool writePdf(QIODevice &device, int first, int last) const;
    // Writes a PDF file; false when the file cannot be written (nothing half-written stays).
    bool exportPdf(const QString &path) const;
    // The same of pages first to last: the file takes its name only once whole, and a file of
    // that name before stays as it was when it is not.
    bool writePdfFile(const QString &path, int first, int last) const;
};

} // namespace report
