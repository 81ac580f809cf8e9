#pragma once

#include "platform/ui/WindowsOnly.h"

#include <QColor>

#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QTreeWidget;
class QWidget;

// Helpers for the entry controls every window uses: combo boxes with each record's id kept
// in the entry's item data, typed-ahead completion, key filters on text boxes and striped
// report lists. The fills from the company database are in data/EntryWidgets.h.
namespace ui {

// Set while ComboTypeAhead changes a combo's text, so that change is not completed again;
// windows also set it on Delete and Backspace.
extern bool ComboTypeAheadBusy;

// The id of the selected entry, 0 when none is selected.
qint64 ComboSelectedId(const QComboBox *combo);
// The index of the (last) entry carrying `id`, 0 when none does.
int ComboIndexOfId(const QComboBox *combo, qint64 id);
// Opens the list; selects the first entry when none is selected.
void ComboDropDown(QComboBox *combo);
// Completes the typed text from the list, selecting the suggested rest: the rest of the first
// entry that begins with it (letter case aside) is appended to what was typed.
void ComboTypeAhead(QComboBox *combo);
// Makes ComboTypeAhead the one completion of an editable combo as the clerk types: the combo's
// own completer is taken off (two completions garble the text), each typed change is
// completed while `enabled` says so, and Delete and Backspace remove what they remove.
// Typing gives exactly what was typed, with the completion offered selected.
void installTypeAhead(QComboBox *combo, std::function<bool()> enabled);
// A date box takes a date typed as a clerk types it: digits alone ("01042026", "3101") or with
// a separator after each part ("01-04-2026", "1/4/2026", "31-01"), read by
// platform::dateTypedOver from the part the typing starts in. What is typed shows as typed
// over the rest of the date shown and becomes the date when the typing ends: at a whole date's
// last key (so the next key begins another date), at Enter, Tab, another key or a click, or
// when the box is left. Backspace after a whole date takes back the last character the box
// shows, and the typing goes on from there. What names no date ("15-13-2024", "15--2024",
// "15-03-202") or a date no calendar holds ("31-04", "29-02-2023") is refused with
// "<as typed> is not a date.": the box shows its date again and keeps the focus. The entry
// form gives every date field this.
void acceptTypedDates(QDateTimeEdit *edit);
// Ends the typing in every date box of `within` as leaving the box would: false when a date
// typed is refused (told, and the box keeps its date and the focus). An action that reads a
// date box runs this first, so a button clicked by the program or by a key that leaves the
// focus in the box acts on the date typed, or not at all.
bool endDateTyping(QWidget *within);
// Connects a button of a window with date boxes to its action, which reads them: however the
// button is clicked (the mouse, its accelerator, the program), the typing is ended first
// (`datesTaken`; by default endDateTyping of the button's window) and nothing runs when a date
// typed is refused. The button is drawn released before anything runs, so a box the action or
// the refusal opens does not leave it drawn down.
void onDatedClick(QAbstractButton *button, std::function<void()> action,
                  std::function<bool()> datesTaken = {});
// A box that refuses what was typed as a mouse press takes the focus from it calls this: the
// press and its release go no further, so the widget pressed (a button) runs nothing and is
// not left drawn down. The clicks inside a modal box shown meanwhile pass; with no press under
// way, nothing is dropped.
void dropTheClickUnderWay();
// Widens the drop-down list to its longest entry (+20 pixels, at most the screen less 20).
bool AutoSizeComboWidth(QComboBox *combo);

// Installs a key filter (KeyPressYesNo, KeyPressDecimal...) on a text box. Enter, Escape
// and Tab always pass to the window; Ctrl+letter counts as its control character. A box whose
// filter takes numbers only takes the paste keys (Ctrl+V, Shift+Insert) and reads what is
// pasted into it, by keys or its menu, as typed digits (readPastedNumbers).
void installKeyFilter(QLineEdit *edit, int (*filter)(int));

// An amount or quantity box, one whose key filter takes the digits and the point and no letter,
// ',' or '/' (KeyPressDecimal), reads a text pasted or dropped into it as typed digits are
// read, by platform::plainNumberText: a number stands as its plain digits ("1,000" becomes
// 1000), so what the window works out from the box is what its save stores; any other text
// stays as pasted for the save to refuse, and holdsPastedNonNumber says so. A minus is a
// number's sign only where the filter takes one. Does nothing for any other filter.
void readPastedNumbers(QLineEdit *box, int (*filter)(int));
// Whether the box holds a text pasted into it that its rule reads as no number.
bool holdsPastedNonNumber(const QLineEdit *box);

// Report lists: every second row gets the window's stripe colour.
void StripeListView(QAbstractItemView *list, QColor colour = QColor(0xED, 0xF3, 0xF3));
// Widens each shown column of a filled list to its widest cell (text, tick box and margins),
// so no value is cut; a column is never made narrower than it is, and hidden ones stay hidden.
void widenColumnsToCells(QTreeWidget *list);

} // namespace ui
