#include "platform/report/TextSetting.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>

namespace report {

namespace {

// Half a dot: widths within it of the box fit.
constexpr double TextSettingSlack = 0.5;
// How far below its size a text that is not a number is set to fit.
constexpr double TextSettingFloor = 0.6;

const QImage &textSettingDevice()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(PaperDpi / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return image;
}

// A font at one size as the paper measures it, with the widths of the texts it measured
// lately: a register measures the same few fonts over and over, and many of the same texts
// (dates, amounts, names down a group).
struct TextSettingFont
{
    QFont font;
    double pointSize = 0;
    QFontMetricsF metrics;
    double ascent = 0, descent = 0, leading = 0;
    QHash<QString, double> widths;

    double width(const QString &text)
    {
        if (text.isEmpty())
            return 0;
        const auto it = widths.constFind(text);
        if (it != widths.constEnd())
            return *it;
        if (widths.size() >= 4096)
            widths.clear();
        const double w = metrics.horizontalAdvance(text);
        widths.insert(text, w);
        return w;
    }
};

TextSettingFont &textSettingFont(const QFont &font, double pointSize)
{
    // Kept to the program's end and never destroyed: fonts must not outlive the application
    // object, which goes before a thread's own objects do.
    thread_local QList<TextSettingFont *> *const kept = new QList<TextSettingFont *>;
    thread_local TextSettingFont *last = nullptr;
    if (last && last->pointSize == pointSize && last->font == font)
        return *last;
    for (TextSettingFont *k : std::as_const(*kept))
        if (k->pointSize == pointSize && k->font == font)
            return *(last = k);
    if (kept->size() >= 16)
        delete kept->takeFirst();
    const QFontMetricsF metrics(paperFont(font, pointSize), &textSettingDevice());
    kept->append(new TextSettingFont{font,
                                     pointSize,
                                     metrics,
                                     metrics.ascent(),
                                     metrics.descent(),
                                     std::max(0.0, metrics.leading()),
                                     {}});
    return *(last = kept->last());
}

double textSettingWidth(const QFont &font, double pointSize, const QString &text)
{
    return textSettingFont(font, pointSize).width(text);
}

// The vowel killers of the Indic scripts: a consonant after one joins the one before it.
bool isTextSettingVirama(QChar c)
{
    switch (c.unicode()) {
    case 0x094D: // Devanagari
    case 0x09CD: // Bengali
    case 0x0A4D: // Gurmukhi
    case 0x0ACD: // Gujarati
    case 0x0B4D: // Oriya
    case 0x0BCD: // Tamil
    case 0x0C4D: // Telugu
    case 0x0CCD: // Kannada
    case 0x0D4D: // Malayalam
        return true;
    default:
        return false;
    }
}

// The ends of the text's letters as a reader sees them: grapheme clusters (a vowel sign stays
// with its consonant), a conjunct ("क्ष") whole.
QList<int> textSettingLetterEnds(const QString &text)
{
    QList<int> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        if (at < text.size() && isTextSettingVirama(text.at(at - 1)) && text.at(at).isLetter())
            continue;
        ends << int(at);
    }
    return ends;
}

// How many of the letters from `from` fit `width` at this size (the letters' ends given).
int textSettingLettersThatFit(const QFont &font, double pointSize, const QString &text,
                              const QList<int> &ends, int fromLetter, double width)
{
    const int start = fromLetter > 0 ? ends[fromLetter - 1] : 0;
    int lo = 0, hi = int(ends.size()) - fromLetter; // lo letters fit; find the most
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        const QString part = text.mid(start, ends[fromLetter + mid - 1] - start);
        if (textSettingWidth(font, pointSize, part) <= width + TextSettingSlack)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

struct TextSettingLine
{
    QString text;
    double pointSize = 0;
    double width = 0; // dots
    bool amount = false;
};

// One line set into `boxWidth` dots: as it is, smaller, cut, or (a number) broken. Whether
// it reads as a number is asked only when it does not fit.
using TextSettingLines = QVarLengthArray<TextSettingLine, 2>;

template <typename ValueIsAmount>
void setOneLine(const QFont &font, double pointSize, const QString &text, double boxWidth,
                const ValueIsAmount &valueIsAmount, TextSettingLines &out)
{
    const double width = textSettingWidth(font, pointSize, text);
    if (width <= boxWidth + TextSettingSlack) {
        out.append({text, pointSize, width, false});
        return;
    }
    const bool amount = valueIsAmount() || readsAsNumber(text);
    const double floor = amount ? std::min(pointSize * TextSettingFloor, SmallestAmountPoints)
                                : pointSize * TextSettingFloor;
    // Sizes to a hundredth of a point: the same on every run and every machine's arithmetic.
    double size = std::max(std::floor(pointSize * boxWidth / width * 98) / 100, floor);
    double smallerWidth = textSettingWidth(font, size, text);
    while (smallerWidth > boxWidth + TextSettingSlack && size - 0.1 >= floor) {
        size -= 0.1;
        smallerWidth = textSettingWidth(font, size, text);
    }
    if (smallerWidth <= boxWidth + TextSettingSlack) {
        out.append({text, size, smallerWidth, amount});
        return;
    }
    const QList<int> ends = textSettingLetterEnds(text);
    if (!amount) {
        const int fit = textSettingLettersThatFit(font, size, text, ends, 0, boxWidth);
        QString shown = fit > 0 ? text.left(ends[fit - 1]) : QString();
        while (!shown.isEmpty() && shown.back().isSpace())
            shown.chop(1);
        out.append({shown, size, textSettingWidth(font, size, shown), false});
        return;
    }
    // Every digit shows: the number goes on over as many lines as it needs.
    for (int letter = 0; letter < ends.size();) {
        const int fit =
            std::max(1, textSettingLettersThatFit(font, size, text, ends, letter, boxWidth));
        const int start = letter > 0 ? ends[letter - 1] : 0;
        const QString part = text.mid(start, ends[letter + fit - 1] - start);
        out.append({part, size, textSettingWidth(font, size, part), true});
        letter += fit;
    }
}

// A paragraph broken at its words to the box's width, as the paper's measure breaks it.
QStringList wrappedAtWords(const QFont &font, double pointSize, const QString &paragraph,
                           double boxWidth)
{
    QTextLayout layout(paragraph, paperFont(font, pointSize), &textSettingDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(boxWidth);
        QString text = paragraph.mid(line.textStart(), line.textLength());
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        lines << text;
    }
    layout.endLayout();
    return lines.isEmpty() ? QStringList{QString()} : lines;
}

} // namespace

QFont paperFont(const QFont &font, double pointSize)
{
    QFont f = font;
    f.setPointSizeF(pointSize);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

bool readsAsNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral(
            "^\\s*[-+\\x{2212}]?\\s*\\(?\\s*(?:\\x{20B9}|Rs\\.?)?\\s*[-+\\x{2212}]?\\d[\\d,]*"
            "(?:\\.\\d+)?\\s*%?\\s*\\)?\\s*(?:Dr|Cr)?\\.?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // Past eighteen digits a run of digits is no amount the program keeps (an older order's
    // number of thousands of digits): it is cut as any text is.
    constexpr int mostDigits = 18;
    if (text.isEmpty() || text.size() > 4 * mostDigits)
        return false;
    int digits = 0;
    for (const QChar c : text)
        digits += c.isDigit();
    return digits <= mostDigits && number.match(text).hasMatch();
}

double setTextLines(PlacedItem &item, bool canGrow, QStringView value)
{
    item.lines.clear();
    if (item.text.isEmpty())
        return item.rect.height();
    const double size = item.font.pointSizeF() > 0 ? item.font.pointSizeF() : 9.0;
    const double boxWidth = item.rect.width() * PaperDotsPerMm;
    const double boxHeight = item.rect.height() * PaperDotsPerMm;

    int valueIsNumber = -1; // not asked yet
    const auto amount = [&] {
        if (valueIsNumber < 0)
            valueIsNumber = !value.isEmpty() && readsAsNumber(value.toString());
        return valueIsNumber == 1;
    };
    const auto notAmount = [] { return false; };
    TextSettingLines lines;
    if (!item.wrap) {
        // One line: breaks in the text print as spaces.
        QString text = item.text;
        if (text.contains(QLatin1Char('\n')))
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        setOneLine(item.font, size, text, boxWidth, amount, lines);
    } else {
        for (const QString &paragraph : item.text.split(QLatin1Char('\n'))) {
            // A number is not broken at its separators: it is set smaller first.
            if (textSettingWidth(item.font, size, paragraph) <= boxWidth + TextSettingSlack ||
                amount() || readsAsNumber(paragraph)) {
                setOneLine(item.font, size, paragraph, boxWidth, amount, lines);
                continue;
            }
            for (const QString &line : wrappedAtWords(item.font, size, paragraph, boxWidth))
                setOneLine(item.font, size, line, boxWidth, notAmount, lines);
        }
    }

    // Line under line, each as tall as its own size, its font's leading between.
    const int n = int(lines.size());
    QVarLengthArray<double, 4> tops(n), ascents(n), heights(n);
    double y = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            y += textSettingFont(item.font, lines[i - 1].pointSize).leading;
        const TextSettingFont &f = textSettingFont(item.font, lines[i].pointSize);
        tops[i] = y;
        ascents[i] = f.ascent;
        heights[i] = f.ascent + f.descent;
        y += heights[i];
    }
    int kept = n;
    bool grows = canGrow;
    if (!canGrow && y > boxHeight + TextSettingSlack) {
        kept = 1;
        while (kept < n && tops[kept] + heights[kept] <= boxHeight + TextSettingSlack)
            ++kept;
        // A number below the box makes the box grow rather than be left out.
        for (int i = kept; i < n; ++i)
            if (lines[i].amount || amount() || readsAsNumber(lines[i].text)) {
                kept = n;
                grows = true;
            }
    }
    const double used = tops[kept - 1] + heights[kept - 1];
    double top = 0;
    if (used < boxHeight) {
        if (item.align & Qt::AlignVCenter)
            top = (boxHeight - used) / 2;
        else if (item.align & Qt::AlignBottom)
            top = boxHeight - used;
    }
    item.lines.reserve(kept);
    for (int i = 0; i < kept; ++i) {
        double x = 0;
        if (item.align & Qt::AlignHCenter)
            x = (boxWidth - lines[i].width) / 2;
        else if (item.align & Qt::AlignRight)
            x = boxWidth - lines[i].width;
        item.lines.append({lines[i].text, lines[i].pointSize,
                           QPointF(std::max(0.0, x) / PaperDotsPerMm,
                                   (top + tops[i] + ascents[i]) / PaperDotsPerMm)});
    }
    // A line taller than a box that does not grow stands over its edge, as it always did.
    return (grows ? used : std::min(used, boxHeight)) / PaperDotsPerMm;
}

double pushDownBelowGrown(QList<PlacedItem> &items, const QList<QPair<int, double>> &grownFrom)
{
    if (grownFrom.isEmpty())
        return 0;
    constexpr double slack = 0.05; // mm: an item starting where another ends lies below it
    const int n = int(items.size());
    const auto topOf = [](const PlacedItem &i) {
        return i.kind == ItemKind::Line ? std::min(i.line.y1(), i.line.y2()) : i.rect.top();
    };
    QList<double> tops(n), shifts(n, 0.0);
    QList<int> order(n);
    for (int i = 0; i < n; ++i) {
        tops[i] = topOf(items[i]);
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return tops[a] < tops[b]; });
    double bandGrowth = 0;
    for (const int i : std::as_const(order)) {
        for (const auto &[g, heightBefore] : grownFrom)
            if (g != i && tops[g] + heightBefore <= tops[i] + slack)
                shifts[i] = std::max(shifts[i], shifts[g] + items[g].rect.height() - heightBefore);
    }
    for (const auto &[g, heightBefore] : grownFrom)
        bandGrowth = std::max(bandGrowth, shifts[g] + items[g].rect.height() - heightBefore);
    for (int i = 0; i < n; ++i)
        if (shifts[i] > 0) {
            items[i].rect.translate(0, shifts[i]);
            items[i].line.translate(0, shifts[i]);
        }
    return bandGrowth;
}

} // namespace report
