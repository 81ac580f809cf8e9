// The preview is its paper: every document's lines are drawn at the same size, place and
// letters on the screen at 96 and 192 dpi as in the PDF, and amounts print whole.
#include "platform/report/PagesView.h"
#include "platform/report/Report.h"
#include "platform/report/TextSetting.h"
#include "printing/AmountInWords.h"
#include "LayoutFiles.h"

#include <QDirIterator>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <QTextItem>

#include <gtest/gtest.h>

#include <cmath>

using namespace report;

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;

// A text as a device was asked to draw it, in the paper's millimetres and points.
struct DrawnText
{
    QString text;
    double points = 0;
    QPointF at; // the start of its baseline
    QRectF box; // its advance by its ascent and descent
};

// A paint device that keeps the texts drawn on it, at the resolution it says it has.
class TextRecordingEngine : public QPaintEngine
{
public:
    explicit TextRecordingEngine(int dpi) : QPaintEngine(AllFeatures), m_dpi(dpi) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    {}
    void drawRects(const QRectF *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    Type type() const override { return User; }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QTransform t = painter()->combinedTransform();
        const double dotsPerMm = m_dpi / 25.4;
        const double scale = std::sqrt(std::abs(t.determinant()));
        const QFont font = item.font();
        const double userPixels =
            font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * m_dpi / 72.0;
        DrawnText d;
        d.text = item.text();
        d.points = userPixels * scale / dotsPerMm * PointsPerMm;
        d.at = t.map(p) / dotsPerMm;
        const QRectF box = t.mapRect(
            QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        d.box = QRectF(box.topLeft() / dotsPerMm, box.size() / dotsPerMm);
        texts << d;
    }

    QList<DrawnText> texts;

private:
    int m_dpi;
};

class TextRecordingDevice : public QPaintDevice
{
public:
    TextRecordingDevice(int dpi, const QSizeF &paperMm)
        : m_engine(dpi), m_dpi(dpi), m_paper(paperMm)
    {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<DrawnText> texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return qRound(m_paper.width() * m_dpi / 25.4);
        case PdmHeight:
            return qRound(m_paper.height() * m_dpi / 25.4);
        case PdmWidthMM:
            return qRound(m_paper.width());
        case PdmHeightMM:
            return qRound(m_paper.height());
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable TextRecordingEngine m_engine;
    int m_dpi;
    QSizeF m_paper;
};

// A whole document as the pages view's source.
class PaperLinesPages : public report::PageSource
{
public:
    explicit PaperLinesPages(const Document &doc) : m_doc(doc) {}
    int pageCount() const override { return m_doc.pageCount(); }
    QSizeF paperSizeMm() const override
    {
        return m_doc.pageLayout.fullRect(QPageLayout::Millimeter).size();
    }
    void renderPage(QPainter &painter, int index, double dotsPerMm) override
    {
        m_doc.renderPage(painter, index, dotsPerMm);
    }

private:
    const Document &m_doc;
};

QSizeF paperOf(const Document &doc)
{
    return doc.pageLayout.fullRect(QPageLayout::Millimeter).size();
}

// Each page as the preview shows it: the program's own pages view, its scene drawn onto a
// device of the screen's resolution.
QList<QList<DrawnText>> previewRecord(const Document &doc, int dpi)
{
    PaperLinesPages source(doc);
    PagesView view;
    view.setSource(&source);
    view.updatePreview();
    const QSizeF paper = paperOf(doc);
    constexpr double gap = 12; // the pages view's grey between pages, in points
    QList<QList<DrawnText>> pages;
    for (int p = 0; p < doc.pageCount(); ++p) {
        TextRecordingDevice device(dpi, paper);
        QPainter painter(&device);
        const QRectF source(gap, gap + p * (paper.height() * PointsPerMm + gap),
                            paper.width() * PointsPerMm, paper.height() * PointsPerMm);
        view.view()->scene()->render(&painter, QRectF(QPointF(), paper * (dpi / 25.4)), source,
                                     Qt::IgnoreAspectRatio);
        painter.end();
        pages << device.texts();
    }
    return pages;
}

// Each page as the PDF writer and the printer draw it, at their 1,200 dpi.
QList<QList<DrawnText>> paperRecord(const Document &doc)
{
    QList<QList<DrawnText>> pages;
    for (int p = 0; p < doc.pageCount(); ++p) {
        TextRecordingDevice device(1200, paperOf(doc));
        QPainter painter(&device);
        doc.renderPage(painter, p, 1200 / 25.4);
        painter.end();
        pages << device.texts();
    }
    return pages;
}

// What differs between two records of the same document (empty when they agree): text,
// size and place within a tenth of a millimetre.
QString recordsDiffer(const QList<QList<DrawnText>> &a, const QList<QList<DrawnText>> &b)
{
    if (a.size() != b.size())
        return QStringLiteral("%1 pages against %2").arg(a.size()).arg(b.size());
    QStringList out;
    for (int p = 0; p < a.size(); ++p) {
        if (a[p].size() != b[p].size()) {
            out << QStringLiteral("page %1: %2 texts against %3")
                       .arg(p + 1)
                       .arg(a[p].size())
                       .arg(b[p].size());
            continue;
        }
        for (int i = 0; i < a[p].size() && out.size() < 8; ++i) {
            const DrawnText &x = a[p][i], &y = b[p][i];
            if (x.text != y.text || std::abs(x.at.x() - y.at.x()) > 0.1 ||
                std::abs(x.at.y() - y.at.y()) > 0.1 ||
                std::abs(x.points - y.points) * 25.4 / 72 > 0.1)
                out << QStringLiteral("page %1: \"%2\" %3pt at %4,%5 against \"%6\" %7pt at %8,%9")
                           .arg(p + 1)
                           .arg(x.text)
                           .arg(x.points, 0, 'f', 2)
                           .arg(x.at.x(), 0, 'f', 2)
                           .arg(x.at.y(), 0, 'f', 2)
                           .arg(y.text)
                           .arg(y.points, 0, 'f', 2)
                           .arg(y.at.x(), 0, 'f', 2)
                           .arg(y.at.y(), 0, 'f', 2);
        }
    }
    return out.join(QLatin1Char('\n'));
}

// A word of a PDF page as pdftotext finds it, in millimetres.
struct PdfWord
{
    QString text;
    QRectF box;
};

QList<QList<PdfWord>> pdfWords(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<QList<PdfWord>> pages;
    for (const QString &page : xml.split(QStringLiteral("<page ")).mid(1)) {
        QList<PdfWord> words;
        for (auto it = word.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            QString text = m.captured(5);
            text.replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&apos;"), QLatin1String("'"))
                .replace(QLatin1String("&amp;"), QLatin1String("&"));
            const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
            words << PdfWord{text, QRectF(from / PointsPerMm, to / PointsPerMm)};
        }
        pages << words;
    }
    return pages;
}

bool isPlainLatin(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7e)
            return false;
    return true;
}

// Where the PDF does not show a recorded text's first word where it was drawn (empty when it
// does): texts of plain Latin letters, the first word's start within a tenth of a millimetre,
// its baseline inside the word's box.
QString pdfDiffers(const QList<QList<DrawnText>> &record, const QList<QList<PdfWord>> &pdf)
{
    if (record.size() != pdf.size())
        return QStringLiteral("%1 pages against %2 in the PDF").arg(record.size()).arg(pdf.size());
    QStringList out;
    for (int p = 0; p < record.size(); ++p)
        for (const DrawnText &d : record[p]) {
            const QString first = d.text.trimmed().section(QLatin1Char(' '), 0, 0);
            if (first.isEmpty() || !isPlainLatin(d.text) || d.text.front().isSpace())
                continue;
            // pdftotext makes one word of texts that touch (a name cut at its box's end and
            // the next column's number): such a word ends with a text of one word.
            const bool oneWord = first == d.text.trimmed();
            bool found = false;
            for (const PdfWord &w : pdf[p])
                found = found ||
                        (d.at.y() >= w.box.top() && d.at.y() <= w.box.bottom() &&
                         ((w.text.startsWith(first) && std::abs(w.box.left() - d.at.x()) <= 0.1) ||
                          (oneWord && w.text.endsWith(first) &&
                           std::abs(w.box.right() - d.box.right()) <= 0.1)));
            if (!found && out.size() < 8)
                out << QStringLiteral("page %1: \"%2\" at %3,%4 is not in the PDF there")
                           .arg(p + 1)
                           .arg(first)
                           .arg(d.at.x(), 0, 'f', 2)
                           .arg(d.at.y(), 0, 'f', 2);
        }
    return out.join(QLatin1Char('\n'));
}

// Rows for any layout: every column it names, each text column holding in turn a long Latin
// name, a long Devanagari name and an amount, each number column a crore amount.
db::Recordset mixedRowsFor(const Layout &layout)
{
    const QStringList texts = {
        QStringLiteral("SRINIVASARAGHAVAN VENKATARAMANUJAM LONG NAME OF A CUSTOMER"),
        QStringLiteral("श्रीनिवास राघवन् वेङ्कटरामानुजम् क्षत्रिय"), QStringLiteral("98765432.10")};
    QStringList columns = layout.columnsUsed();
    columns.removeDuplicates();
    QVector<QVector<QVariant>> rows;
    for (int r = 0; r < 3; ++r) {
        QVector<QVariant> row;
        for (int c = 0; c < columns.size(); ++c) {
            const QString name = columns[c].toUpper();
            if (name.startsWith(QLatin1Char('N')))
                row << QVariant(98765432.1 + r);
            else if (name == QLatin1String("FILENAME"))
                row << QVariant(QString());
            else if (name.startsWith(QLatin1Char('M')))
                row << QVariant(texts[(c + r) % 3] + QLatin1Char('\n') + texts[(c + r + 1) % 3]);
            else
                row << QVariant(texts[(c + r) % 3]);
        }
        rows << row;
    }
    return db::Recordset(columns, rows);
}


// The delivery bill of a crore: 8-digit tax amounts in its HSN table and its lines, the
// amounts in words long enough to take two lines.
Document croreDeliveryBill()
{
    const Layout layout = Layout::fromFile(QStringLiteral(LORVANE_TEST_APP_DIR "/Delivery.rpt"));
    QStringList columns = layout.columnsUsed();
    columns.removeDuplicates();
    const QHash<QString, QVariant> values = {
        {"C1", "SHRI GANESH DRY CLEANERS AND LAUNDRY SERVICES"},
        {"T1", "SRINIVASARAGHAVAN VENKATARAMANUJAM"},
        {"T16", "Silk Saree"},
        {"T20", "Dry Clean"},
        {"T38", "998311"},
        {"T15", "1"},
        {"N3", 98765432.1},
        {"N4", 98765432.1},
        {"N7", 12345678.9},
        {"N9", 86419753.2},
        {"M1", "998311\n998312"},
        {"M2", "18.00\n12.00"},
        {"M3", "89910261.10\n8991026.10"},
        {"M5", "8991026.10\n12345678.90"},
        {"M6", "8991026.10\n12345678.90"},
        {"M10", "0.00\n0.00"},
        {"C10", "12345678.90"},
        {"C14", "98765432.10"},
        {"M12", printing::AmountInWords(QStringLiteral("987654321.99"))},
        {"M11", printing::AmountInWords(QStringLiteral("17982052.20"))},
        {"M7", printing::AmountInWords(QStringLiteral("987654321.99"))},
        {"T28", "Delivered in full"},
    };
    QVector<QVariant> row;
    for (const QString &c : std::as_const(columns))
        row << values.value(c.toUpper(), QVariant(QString()));
    Report r(layout);
    r.setDataSource(db::Recordset(columns, {row}));
    return r.format();
}

} // namespace

TEST(PaperLines, EveryDocumentDrawsTheSameLinesOnScreenAndOnPaper)
{
    QTemporaryDir dir;
    const QStringList files = test::everyLayoutFile();
    ASSERT_GE(files.size(), 20);
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const Layout layout = Layout::fromFile(file);
        Report report(layout);
        report.setDataSource(mixedRowsFor(layout));
        const Document doc = report.format();
        const auto paper = paperRecord(doc);
        const auto screen = previewRecord(doc, 96);
        const auto sharp = previewRecord(doc, 192);
        ASSERT_FALSE(paper.value(0).isEmpty());
        EXPECT_EQ(recordsDiffer(screen, paper), QString());
        EXPECT_EQ(recordsDiffer(sharp, paper), QString());
        const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
        ASSERT_TRUE(doc.exportPdf(pdf));
        EXPECT_EQ(pdfDiffers(screen, pdfWords(pdf)), QString());
    }
}

TEST(PaperLines, LinesTooWideAreCutAtALetterAndNumbersSetSmaller)
{
    QImage paper(1, 1, QImage::Format_RGB32);
    paper.setDotsPerMeterX(qRound(1200 / 0.0254));
    paper.setDotsPerMeterY(qRound(1200 / 0.0254));
    const struct
    {
        QString text;
        double width; // mm
        bool wrap;
        bool wholeShown;
        int lines; // 0: more than one
        double atMostPoints;
    } cases[] = {
        // A name too long is set smaller, to 0.6 of its size, and cut after a whole letter:
        // a Devanagari consonant keeps its vowel sign and its conjunct.
        {QStringLiteral("SRINIVASARAGHAVAN VENKATARAMANUJAM LONG NAME"), 30, false, false, 1, 5.4},
        {QStringLiteral("श्रीनिवास राघवन् वेङ्कटरामानुजम् क्षत्रिय कृष्णमूर्ति"), 25, false, false, 1, 5.4},
        // A number is never cut: smaller (a wrapped one too), below 0.6 of its size if need
        // be, then over more lines.
        {QStringLiteral("8991026.10"), 16, true, true, 1, 8.99},
        {QStringLiteral("8991026.10"), 10, false, true, 1, 5.39},
        {QStringLiteral("98765432109876.10"), 8, false, true, 0, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        PlacedItem item;
        item.text = c.text;
        item.font = QFont(QStringLiteral("Arial"));
        item.font.setPointSizeF(9);
        item.rect = QRectF(0, 0, c.width, 4.5);
        item.wrap = c.wrap;
        item.align = Qt::AlignRight | Qt::AlignTop;
        const double height = setTextLines(item, false);
        if (c.lines > 0) {
            ASSERT_EQ(item.lines.size(), c.lines);
        } else {
            ASSERT_GT(item.lines.size(), 1);
        }
        QString shown;
        for (const SetLine &line : std::as_const(item.lines)) {
            shown += line.text;
            const double width = QFontMetricsF(paperFont(item.font, line.pointSize), &paper)
                                     .horizontalAdvance(line.text) /
                                 (1200 / 25.4);
            EXPECT_LE(width, c.width + 0.05) << line.text.toStdString();
            EXPECT_GE(line.baseline.x(), 0);
            EXPECT_LE(line.pointSize, c.atMostPoints);
            EXPECT_GE(line.pointSize, std::min(c.atMostPoints, c.wholeShown ? 5.0 : 5.4) - 0.01);
        }
        if (c.wholeShown) {
            EXPECT_EQ(shown, c.text);
        } else {
            ASSERT_LT(shown.size(), c.text.size());
            EXPECT_TRUE(c.text.startsWith(shown));
            QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, c.text);
            letters.setPosition(shown.size());
            EXPECT_TRUE(letters.isAtBoundary());
            const QChar next = c.text.at(shown.size());
            EXPECT_FALSE(next.isMark()) << "a vowel sign left behind";
            EXPECT_FALSE(shown.back() == QChar(0x094D) && next.isLetter()) << "a conjunct broken";
        }
        if (c.lines != 1) {
            EXPECT_GT(height, 4.5);
        }
    }
    // Cut at every width: always after a whole letter, never inside a conjunct.
    const QString name = QStringLiteral("क्षत्रिय श्रीनिवास राघवन् वेङ्कटरामानुजम् कृष्णमूर्ति");
    for (double width = 4; width < 40; width += 0.25) {
        PlacedItem item;
        item.text = name;
        item.font = QFont(QStringLiteral("Arial"));
        item.font.setPointSizeF(9);
        item.rect = QRectF(0, 0, width, 4.5);
        setTextLines(item, false);
        ASSERT_EQ(item.lines.size(), 1);
        const QString shown = item.lines[0].text;
        ASSERT_TRUE(name.startsWith(shown)) << width;
        if (shown.isEmpty() || shown.size() == name.size())
            continue;
        EXPECT_FALSE(name.at(shown.size()).isMark()) << width;
        // A word may end on its vowel killer ("राघवन्"); a conjunct goes whole.
        EXPECT_FALSE(shown.back() == QChar(0x094D) && name.at(shown.size()).isLetter()) << width;
    }
}

TEST(PaperLines, TheCroreDeliveryBillPrintsEveryDigitAndNoTextOverAnother)
{
    const Document doc = croreDeliveryBill();
    ASSERT_EQ(doc.pageCount(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
    ASSERT_TRUE(doc.exportPdf(pdf));
    const QList<PdfWord> words = pdfWords(pdf).value(0);
    const QList<DrawnText> preview = previewRecord(doc, 96).value(0);
    ASSERT_FALSE(words.isEmpty());

    // Every amount of the table and the lines, whole, in the PDF and in the preview.
    const QStringList amounts = {"89910261.10", "8991026.10",  "12345678.90",
                                 "98765432.10", "86419753.20", "12345678.90"};
    for (const QString &amount : amounts) {
        int inPdf = 0, inPreview = 0;
        for (const PdfWord &w : words)
            inPdf += w.text == amount;
        for (const DrawnText &d : preview)
            inPreview += int(d.text.split(QLatin1Char(' ')).count(amount));
        EXPECT_GE(inPdf, 1) << amount.toStdString();
        EXPECT_EQ(inPdf, inPreview) << amount.toStdString();
    }
    // Every word of the amounts in words, the crore's taking two lines.
    const QString words12 = printing::AmountInWords(QStringLiteral("987654321.99"));
    QString pdfText;
    for (const PdfWord &w : words)
        pdfText += w.text + QLatin1Char(' ');
    for (const QString &w : words12.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        EXPECT_TRUE(pdfText.contains(w)) << w.toStdString();
    const QList<const PlacedItem *> inWords = [&] {
        QList<const PlacedItem *> out;
        for (const PlacedItem &item : doc.pages[0].items)
            if (item.text.startsWith(QLatin1String("Bill Amount : ")) && item.lines.size() > 1)
                out << &item;
        return out;
    }();
    ASSERT_EQ(inWords.size(), 1) << "the crore in words takes two lines";

    // No two words share paper, in the PDF or in the preview.
    const auto overlapping = [](const QRectF &a, const QRectF &b) {
        const QRectF common = a.intersected(b);
        return common.width() > 0.05 && common.height() > 0.05;
    };
    for (int a = 0; a < words.size(); ++a)
        for (int b = a + 1; b < words.size(); ++b)
            EXPECT_FALSE(overlapping(words[a].box, words[b].box))
                << words[a].text.toStdString() << " over " << words[b].text.toStdString();
    for (int a = 0; a < preview.size(); ++a)
        for (int b = a + 1; b < preview.size(); ++b)
            EXPECT_FALSE(overlapping(preview[a].box, preview[b].box))
                << preview[a].text.toStdString() << " over " << preview[b].text.toStdString();

    // The preview is the paper: its page at 100 dpi against the PDF's, pixel by pixel, as a
    // smoke test (each rasteriser has its own edges): the ink of one lies on the ink of the
    // other.
    const QString base = dir.filePath(QStringLiteral("bill"));
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                  QStringLiteral("-singlefile"), pdf, base});
    ASSERT_TRUE(raster.waitForFinished(60000));
    const QImage printed =
        QImage(base + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(printed.isNull());
    QImage shown(printed.size(), QImage::Format_Grayscale8);
    shown.setDotsPerMeterX(qRound(100 / 0.0254));
    shown.setDotsPerMeterY(qRound(100 / 0.0254));
    shown.fill(Qt::white);
    {
        PaperLinesPages source(doc);
        PagesView view;
        view.setSource(&source);
        view.updatePreview();
        QPainter painter(&shown);
        const QSizeF paper = paperOf(doc);
        view.view()->scene()->render(
            &painter, QRectF(QPointF(), QSizeF(shown.size())),
            QRectF(12, 12, paper.width() * PointsPerMm, paper.height() * PointsPerMm),
            Qt::IgnoreAspectRatio);
    }
    const auto inkOnInk = [](const QImage &a, const QImage &b) {
        qint64 ink = 0, matched = 0;
        for (int y = 1; y + 1 < a.height(); ++y)
            for (int x = 1; x + 1 < a.width(); ++x) {
                if (a.constScanLine(y)[x] >= 128)
                    continue;
                ++ink;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = b.constScanLine(y + dy)[x + dx] < 160;
                matched += near;
            }
        return ink > 0 ? double(matched) / ink : 0.0;
    };
    EXPECT_GT(inkOnInk(shown, printed), 0.97);
    EXPECT_GT(inkOnInk(printed, shown), 0.97);
}
