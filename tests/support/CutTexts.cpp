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
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTextDocument>
#include <QTreeView>

namespace test {

namespace {

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

QString shown(QString text)
{
    // A mnemonic's '&' takes no room; "&&" shows one.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int widestLine(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
        widest = qMax(widest, fm.horizontalAdvance(line));
    return widest;
}

void checkLabel(const QLabel *label, QStringList &faults)
{
    const QString text = label->text();
    if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text) ||
        label->textFormat() == Qt::RichText)
        return;
    const int room = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
    const int needed = widestLine(label->fontMetrics(), shown(text));
    if (needed > room + 1)
        faults << QStringLiteral("label %1 \"%2\" needs %3 px, has %4")
                      .arg(nameOf(label), text)
                      .arg(needed)
                      .arg(room);
}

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
        needed += button->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth
                                                     : QStyle::PM_ExclusiveIndicatorWidth,
                                               &option, button) +
                  button->style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                                     : QStyle::PM_RadioButtonLabelSpacing,
                                               &option, button);
    } else if (qobject_cast<const QPushButton *>(button)) {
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
    const QFontMetrics fm = header->fontMetrics();
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) < 4)
            continue; // a column kept out of sight on purpose
        const QString heading =
            view->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        if (heading.trimmed().isEmpty())
            continue;
        // The heading's text and the header's own margins on both sides.
        const int needed =
            widestLine(fm, heading.trimmed()) +
            2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        if (needed > header->sectionSize(section))
            faults << QStringLiteral("list %1 heading \"%2\" needs %3 px, has %4")
                          .arg(nameOf(view), heading)
                          .arg(needed)
                          .arg(header->sectionSize(section));
    }
}

} // namespace

QStringList cutTexts(const QWidget *window)
{
    QStringList faults;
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
        bool scrolled = false;
        for (const QWidget *a = w->parentWidget(); a && a != window; a = a->parentWidget()) {
            if (a->inherits("QAbstractScrollArea") || a->inherits("QMdiSubWindow"))
                scrolled = true;
            room &= QRect(a->mapTo(window, QPoint()), a->size());
        }
        // A frame that only holds others may run past the edge (its own children are
        // checked); anything else loses what lies past it, beyond a pixel of its border.
        const bool holder = (w->metaObject() == &QFrame::staticMetaObject ||
                             w->metaObject() == &QWidget::staticMetaObject) &&
                            !w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty();
        const QRect placed(w->mapTo(window, QPoint()), w->size());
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
