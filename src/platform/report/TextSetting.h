#pragma once

#include "platform/report/Document.h"

#include <QList>
#include <QString>
#include <QStringView>

// How a text or field is set into its box, decided once when its band is laid out, at the
// paper's own measure (1,200 dots to the inch, fonts unhinted): the size of each line, the
// letters it shows and where a wrapped or growing text breaks. Every device draws those lines
// as they stand, so the screen, the PDF and the printer show the same letters at the same
// places.
namespace report {

// The resolution texts are measured at, whatever they are drawn on.
constexpr double PaperDpi = 1200;
constexpr double PaperDotsPerMm = PaperDpi / 25.4;
// The smallest size a number is set at to show all its digits.
constexpr double SmallestAmountPoints = 5;

// The font a line is measured and drawn with at `pointSize`.
QFont paperFont(const QFont &font, double pointSize);

// Whether a text reads as a number: digits with their separators, a sign, brackets, a
// percent or a "Dr"/"Cr" ("-1,23,456.50", "(12.00)", "18%", "250.00 Dr"), of at most
// eighteen digits.
bool readsAsNumber(const QString &text);

// Sets the item's text into item.lines and returns the height the lines need (mm). A line too
// wide for the box is set smaller, to at most 0.6 of its size, and cut at the end of the last
// letter that fits (a letter as a reader sees it: a Devanagari letter keeps its vowel signs, a
// conjunct goes whole). A number is never cut: it is set smaller still, down to
// SmallestAmountPoints, and past that broken into more lines. `value` is a field's value within
// its text (without its prefix and suffix): when it reads as a number the whole text is an
// amount ("Total : 1,23,456.00"). Lines below the box are left out unless the item grows
// (`canGrow`) or they hold a number; then the returned height is taller than the box.
double setTextLines(PlacedItem &item, bool canGrow, QStringView value = {});

// A band's items moved down below those that grew: an item lying wholly below a grown item's
// first bottom moves down by as much as that item grew (and as far as the items above it
// moved). `grownFrom` pairs an item's index with its height before growing. Returns how much
// the band grows.
double pushDownBelowGrown(QList<PlacedItem> &items, const QList<QPair<int, double>> &grownFrom);

} // namespace report
