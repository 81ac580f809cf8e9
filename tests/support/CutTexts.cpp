/*
 * Measures the texts of a laid-out window and reports, as readable lines, those that do not fit or
 * run into each other. cutTexts first compares the drawn areas of captions and buttons pair by
 * pair, then visits each shown child to see whether an ancestor's edge cuts it and whether its own
 * text fits its width. cutCells does the width check separately for the top-level rows of a tree
 * list. The helpers share one list of faults that they only append to, so an empty result means
 * nothing was found. Widths come from font metrics and style metrics, so they depend on the font
 * and style in use.
 */
#include "support/CutTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTextDocument>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>

namespace test {

namespace {

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// Doubled ampersands are parked as a control character first, so that removing the single ones
// cannot take them too: "Save && E&xit" becomes "Save & Exit".
QString shown(QString text)
{
    // A mnemonic's '&' takes no room; "&&" shows one.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Lines are drawn under one another, so the longest one decides the width, not their sum. A run of
// line breaks counts as one split.
int widestLine(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
        widest = qMax(widest, fm.horizontalAdvance(line));
    return widest;
}

// Wrapped and rich texts are passed over, because a single line's advance says nothing about the
// width they need.
void checkLabel(const QLabel *label, QStringList &faults)
{
    const QString text = label->text();
    if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text) ||
        label->textFormat() == Qt::RichText)
        return;
    // The margin is taken off on both sides, the indent once. A negative indent is QLabel's way of
    // saying none was set and counts as 0. Contents 100 px wide with margin 2 and indent 4 leave
    // 92.
    const int room = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
    const int needed = widestLine(label->fontMetrics(), shown(text));
    // One pixel of excess is tolerated: with room for 92, a text of 93 passes and one of 94 is
    // reported.
    if (needed > room + 1)
        faults << QStringLiteral("label %1 \"%2\" needs %3 px, has %4")
                      .arg(nameOf(label), text)
                      .arg(needed)
                      .arg(room);
}

// Adds to the text's width whatever the kind of button draws beside it. Buttons that are neither
// tick boxes, radio buttons nor push buttons are measured by their text alone.
void checkButton(const QAbstractButton *button, QStringList &faults)
{
    const QString text = shown(button->text());
    if (text.isEmpty())
        return;
    int needed = widestLine(button->fontMetrics(), text);
    if (qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(button);
        const bool check = qobject_cast<const QCheckBox *>(button);
        // The style decides the size of the indicator and its distance from the text, so both are
        // asked for rather than assumed.
        needed += button->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth
                                                     : QStyle::PM_ExclusiveIndicatorWidth,
                                               &option, button) +
                  button->style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                                     : QStyle::PM_RadioButtonLabelSpacing,
                                               &option, button);
    } else if (qobject_cast<const QPushButton *>(button)) {
        // A text of 50 px with a 16 px icon needs 50 + 4 + 16 + 4 = 74 px; a button 73 px wide is
        // reported. Unlike labels, buttons get no pixel of tolerance.
        needed += 4; // the frame's own edge
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
    }
    if (needed > button->width())
        faults << QStringLiteral("button %1 \"%2\" needs %3 px, has %4")
                      .arg(nameOf(button), button->text())
                      .arg(needed)
                      .arg(button->width());
}

void checkHeadings(const QAbstractItemView *view, QStringList &faults)
{
    // Trees and tables keep their header under different accessors. Any other view leaves this
    // null and has no headings to check.
    const QHeaderView *header = nullptr;
    if (auto *tree = qobject_cast<const QTreeView *>(view))
        header = tree->header();
    else if (auto *table = qobject_cast<const QTableView *>(view))
        header = table->horizontalHeader();
    if (!header || header->isHidden() || !view->model())
        return;
    // Headings measured in the header's font are painted in it only when no style sheet gives
    // the sections a font of their own.
    for (const QWidget *w = header; w; w = w->parentWidget())
        if (w->styleSheet().contains(QStringLiteral("QHeaderView::section")) &&
            w->styleSheet().contains(QStringLiteral("font")))
            faults << QStringLiteral("list %1 headings take a style sheet's font, not the "
                                     "header's: their widths are not what is painted")
                          .arg(nameOf(view));
    // A style sheet fault above does not end the check; the widths are still compared, in the
    // header's own font.
    const QFontMetrics fm = header->fontMetrics();
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) < 4)
            continue; // a column kept out of sight on purpose
        const QString heading =
            view->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        // The trimmed text is what gets measured, so padding blanks in a heading do not count as
        // needed room.
        if (heading.trimmed().isEmpty())
            continue;
        // The heading's text and the header's own margins on both sides.
        const int needed =
            widestLine(fm, heading.trimmed()) +
            2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // A heading 40 px wide with a header margin of 4 needs 48 px; a section of 47 is reported.
        if (needed > header->sectionSize(section))
            faults << QStringLiteral("list %1 heading \"%2\" needs %3 px, has %4")
                          .arg(nameOf(view), heading)
                          .arg(needed)
                          .arg(header->sectionSize(section));
    }
}

// Each text is widened by this much on both sides, so two texts collide when fewer than 4 px lie
// between them. One ending at pixel 19 and one starting at 23 both reach pixel 21; starting at 24,
// the second reaches only 22 and they stay apart.
constexpr int TextGap = 2;

// Where a caption, a button's text or a tick box's text is drawn, in the window's
// coordinates, as far as it is in view; empty for a widget without text.
QRegion drawnText(const QWidget *w, const QWidget *window)
{
    QRect drawn;
    if (auto *label = qobject_cast<const QLabel *>(w)) {
        const QString text = shown(label->text());
        if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text) ||
            label->textFormat() == Qt::RichText)
            return {};
        const QFontMetrics fm = label->fontMetrics();
        // QLabel's margin lies inside its contents rectangle and is taken off all four sides
        // before the text is aligned.
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                          -label->margin(), -label->margin());
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        // Text larger than its room is clipped to it here; that it does not fit is for checkLabel
        // to report.
        const QSize size(std::min(widestLine(fm, text), room.width()),
                         std::min(fm.height() * lines, room.height()));
        // The layout direction matters because left and right alignment swap in a right-to-left
        // layout.
        drawn = QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, room);
    } else if (auto *button = qobject_cast<const QAbstractButton *>(w)) {
        // A button with only an icon still occupies space and can be overlapped, so it is kept.
        if (shown(button->text()).isEmpty() && button->icon().isNull())
            return {};
        if (qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const bool check = qobject_cast<const QCheckBox *>(button);
            const QRect contents = button->style()->subElementRect(
                check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option,
                button);
            const int width = widestLine(button->fontMetrics(), shown(button->text()));
            // The indicator is joined to the text as one rectangle, so the gap between them counts
            // as drawn and a caption lying there is found.
            drawn = QRect(contents.topLeft(),
                          QSize(std::min(width, contents.width()), contents.height()))
                        .united(button->style()->subElementRect(
                            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator,
                            &option, button));
        } else {
            // Push and tool buttons draw their text, with any icon, in the middle of the face.
            int width = widestLine(button->fontMetrics(), shown(button->text()));
            if (!button->icon().isNull())
                width += button->iconSize().width() + 4;
            const QSize size(std::min(width, button->width()),
                             std::min(button->fontMetrics().height(), button->height()));
            drawn = QStyle::alignedRect(button->layoutDirection(), Qt::AlignCenter, size,
                                        button->rect());
        }
    } else {
        return {};
    }
    // What ancestors cut off and what lies under a pop-up shown over it is not in view. Texts
    // closer than a blank's width run into one another ("Dis. Amt.Net Amt.").
    QRegion inView = w->visibleRegion() & drawn;
    // The widening comes after the clipping, because the visible region ends at the widget's own
    // edge and would take the gap off again. With nothing in view the bounding rectangle has no
    // height, so widening it sideways leaves the region empty.
    inView = QRegion(inView.boundingRect().adjusted(-TextGap, 0, TextGap, 0)) &
             QRegion(drawn.adjusted(-TextGap, 0, TextGap, 0));
    // Moves the region from the widget's coordinates to the window's; without this, regions of
    // different widgets could not be compared.
    return inView.translated(w->mapTo(window, QPoint()));
}

QString describe(const QWidget *w)
{
    QString text;
    if (auto *label = qobject_cast<const QLabel *>(w))
        text = label->text();
    else if (auto *button = qobject_cast<const QAbstractButton *>(w))
        text = button->text();
    return QStringLiteral("%1 \"%2\"").arg(nameOf(w), text);
}

// Gathers the drawn region of each text first, then compares every pair once. The window has to be
// on screen: visibleRegion is empty for a widget that is not visible, and no overlap would then be
// found.
void checkOverlaps(const QWidget *window, QStringList &faults)
{
    struct Drawn
    {
        const QWidget *widget;
        QRegion region;
    };
    QList<Drawn> texts;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        // A combo box's inner widgets belong to its own drawing, and a separate window does not
        // share this one's layout.
        if (!w->isVisibleTo(window) || w->isWindow() ||
            qobject_cast<const QComboBox *>(w->parentWidget()))
            continue;
        const QRegion region = drawnText(w, window);
        if (!region.isEmpty())
            texts.append({w, region});
    }
    for (int a = 0; a < texts.size(); ++a)
        for (int b = a + 1; b < texts.size(); ++b) {
            // A button that holds a caption (a tick box's own label...) is one control.
            if (texts[a].widget->isAncestorOf(texts[b].widget) ||
                texts[b].widget->isAncestorOf(texts[a].widget))
                continue;
            const QRegion both = texts[a].region & texts[b].region;
            if (both.isEmpty())
                continue;
            // The regions include the widening, so the reported rectangle does too: texts 3 px
            // apart give an overlap 1 px wide, although their letters do not touch.
            const QRect r = both.boundingRect();
            faults << QStringLiteral("%1 and %2 overlap (%3,%4 %5x%6)")
                          .arg(describe(texts[a].widget), describe(texts[b].widget))
                          .arg(r.x())
                          .arg(r.y())
                          .arg(r.width())
                          .arg(r.height());
        }
}

} // namespace

// Returns overlaps first, then the faults of each child. The text checks compare a widget's text
// with its own size, so they also run for widgets that the edge check excuses.
QStringList cutTexts(const QWidget *window)
{
    QStringList faults;
    checkOverlaps(window, faults);
    const QRect inside = window->rect();
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        // Something shown inside a combo box or a view belongs to it.
        if (qobject_cast<const QComboBox *>(w->parentWidget()))
            continue;
        // The part of the window its ancestors leave it: what lies outside is cut off.
        // A scrolling area's contents are meant to be scrolled to, not cut.
        QRect room = inside;
        // Excuses only the edge check below. The walk goes through all ancestors up to the window,
        // since the scrolling area may lie several levels up.
        bool scrolled = false;
        for (const QWidget *a = w->parentWidget(); a && a != window; a = a->parentWidget()) {
            if (a->inherits("QAbstractScrollArea") || a->inherits("QMdiSubWindow"))
                scrolled = true;
            // Each ancestor can only shrink the room, so the narrowest one on the way up decides.
            room &= QRect(a->mapTo(window, QPoint()), a->size());
        }
        // A frame that only holds others may run past the edge (its own children are
        // checked); anything else loses what lies past it, beyond a pixel of its border.
        const bool holder = (w->metaObject() == &QFrame::staticMetaObject ||
                             w->metaObject() == &QWidget::staticMetaObject) &&
                            !w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty();
        // The holder test above compares the exact class: a subclass of QFrame or QWidget is not
        // excused, even when it has children.
        const QRect placed(w->mapTo(window, QPoint()), w->size());
        // A widget 100 px wide that keeps 99 passes, and one that keeps 98 is reported. One lying
        // wholly outside its room keeps nothing and is passed over.
        const QRect kept = placed.intersected(room);
        if (!scrolled && !holder && !placed.isEmpty() && !kept.isEmpty() &&
            (placed.width() - kept.width() > 1 || placed.height() - kept.height() > 1))
            faults << QStringLiteral("%1 is cut by the edge of what holds it (%2,%3 %4x%5)")
                          .arg(nameOf(w))
                          .arg(placed.x())
                          .arg(placed.y())
                          .arg(placed.width())
                          .arg(placed.height());
        if (auto *label = qobject_cast<const QLabel *>(w))
            checkLabel(label, faults);
        else if (auto *button = qobject_cast<const QAbstractButton *>(w))
            checkButton(button, faults);
        else if (auto *view = qobject_cast<const QAbstractItemView *>(w))
            checkHeadings(view, faults);
    }
    return faults;
}

} // namespace test

namespace test {

// Covers top-level items only; child rows are not visited. Texts are measured in the list's font,
// so a font set on a single item is not taken into account.
QStringList cutCells(const QTreeWidget *list)
{
    QStringList faults;
    const QFontMetrics fm = list->fontMetrics();
    const QStyle *style = list->style();
    // Item views pad a cell's text by the focus frame margin plus one pixel on each side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = list->topLevelItem(r);
        for (int c = 0; c < list->columnCount(); ++c) {
            if (list->isColumnHidden(c) || item->text(c).isEmpty())
                continue;
            int room = list->columnWidth(c) - 2 * margin;
            // A valid check state means that a tick box is drawn in the cell, with its own
            // margins. A column of 80 px with margin 3 leaves 74; a 16 px indicator takes 16 + 6
            // more, leaving 52.
            if (item->data(c, Qt::CheckStateRole).isValid())
                room -= style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list) + 2 * margin;
            const int needed = fm.horizontalAdvance(item->text(c));
            // There is no tolerance here: with 52 px of room, a text of 53 is reported.
            if (needed > room)
                faults << QStringLiteral("row %1 column \"%2\" \"%3\" needs %4 px, has %5")
                              .arg(r)
                              .arg(list->headerItem()->text(c), item->text(c))
                              .arg(needed)
                              .arg(room);
        }
    }
    return faults;
}

} // namespace test
