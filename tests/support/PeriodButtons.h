#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

class QAbstractButton;
class QWidget;

namespace test {

// The buttons a clerk can click in a window, found from the window itself: every shown one
// outside its lists (a list's corner button is the list's own), in the order they were made.
QList<QAbstractButton *> windowButtons(QWidget *window);

// What a window lists and totals, as a clerk reads it: each list's cells row by row (the
// window's own lists, shown, not a calendar's or a drop-down's) and each read-only box.
QStringList listedTexts(const QWidget *window);

// A period box of a window and a date typed into it over the period picked.
struct TypedPeriod
{
    QString box;              // the box's name, as the window driver knows it
    QDate from, to;           // the period picked and listed before the typing
    QString typed;            // what is typed into the box
    QDate typedFrom, typedTo; // the period the box then shows
};

// What the walk over a kind of period window's buttons needs of the window.
struct PeriodWindowDriver
{
    // A new window of the kind, shown and active.
    std::function<QWidget *()> create;
    // Picks the period and lists it (the window's search), the clerk's starting point: what the
    // window did before is forgotten (effects and words are counted from here).
    std::function<void(QWidget *, const QDate &from, const QDate &to)> list;
    // Picks the period as the pickers do (no typing).
    std::function<void(QWidget *, const QDate &from, const QDate &to)> pick;
    // Types into the named box as a clerk does (the focus put there first, no Enter or Tab).
    std::function<void(QWidget *, const QString &box, const QString &text)> type;
    // The named box's widget, which keeps the focus when a date typed is refused, and the date
    // its picker holds.
    std::function<QWidget *(QWidget *, const QString &box)> boxWidget;
    std::function<QDate(QWidget *, const QString &box)> boxDate;
    // What the window's actions have done since it was opened: what it lists and searched, the
    // files written, the prints staged, whether it is closed (the window may be gone: null).
    std::function<QStringList(QWidget *)> effects;
    // Everything the program has said so far (the dialogs' texts, files named alike).
    std::function<QStringList()> said;
};

// Clicks every button of the window by the mouse, by the program and by its accelerator,
// while a date is being typed into the period box: each runs as it runs on the period typed when
// that is picked (the same effects and words, the typing taken), or, on a date refused, runs
// nothing, says only the refusal ("<typed> is not a date.", which a push button always says)
// and leaves the box its date and the focus; the button is drawn released after every click.
// The buttons shown have accelerators of their own. Each button's clicks are made in a window of
// their own, listed again before each click (a window closed is opened anew).
void walkPeriodButtons(const PeriodWindowDriver &driver, const TypedPeriod &p,
                       const QString &refused);

// One test of a walk over every period window of a program: the box typed into, and the share
// of the windows it walks (those whose place among them is `share` modulo `shares`). The shares
// of both boxes walk every window, none walking them all.
struct PeriodWalkShare
{
    const char *box; // "From" or "To"
    int share, shares;
    bool walks(int window) const { return window % shares == share; }
};
// Every share of each box.
std::vector<PeriodWalkShare> periodWalkShares(int shares);
// "From1of3", as a test's name, and as the test shows its parameter.
std::string periodWalkShareName(const PeriodWalkShare &share);
void PrintTo(const PeriodWalkShare &share, std::ostream *out);

} // namespace test
