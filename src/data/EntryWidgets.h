#pragma once

#include "platform/db/Database.h"

#include <QColor>
#include <QDate>
#include <QString>

class QAbstractItemView;
class QComboBox;
class QDateEdit;
class QLineEdit;

// Helpers for the entry controls every window uses: combo boxes filled from the company
// database with each record's id kept in the entry's item data, typed-ahead completion,
// key filters on text boxes and striped report lists.
namespace data {

// Set while ComboTypeAhead changes a combo's text, so that change is not completed again;
// windows also set it on Delete and Backspace.
extern bool ComboTypeAheadBusy;

// Refills the combo from `sql` (id first, text second) on the company database; rows with
// a Null text add nothing. "N.A." with id 0 first when addNA. A failure shows the number
// and description and leaves the list as it was.
void FillComboWithIds(QComboBox *combo, const QString &sql, bool addNA,
                      const db::Params &params = {});
// Texts only, from the first column.
void FillCombo(QComboBox *combo, const QString &sql, bool addNA, const db::Params &params = {});
// The id of the selected entry, 0 when none is selected.
qint64 ComboSelectedId(const QComboBox *combo);
// The index of the (last) entry carrying `id`, 0 when none does.
int ComboIndexOfId(const QComboBox *combo, qint64 id);
// Opens the list; selects the first entry when none is selected.
void ComboDropDown(QComboBox *combo);
// Completes the typed text from the list, selecting the suggested rest.
void ComboTypeAhead(QComboBox *combo);
// Widens the drop-down list to its longest entry (+20 pixels, at most the screen less 20).
bool AutoSizeComboWidth(QComboBox *combo);

// Installs a key filter (KeyPressYesNo, KeyPressDecimal...) on a text box. Enter, Escape
// and Tab always pass to the window; Ctrl+letter counts as its control character.
void installKeyFilter(QLineEdit *edit, int (*filter)(int));

// Reads a typed day-month-year into the picker and returns its value; a text that is no
// valid date leaves the picker as it was. A part that is not a number shows the error box
// and returns 30-12-1899.
QDate ParseTypedDate(const QString &text, QDateEdit *picker);

// Report lists: every second row gets the window's stripe colour.
void StripeListView(QAbstractItemView *list, QColor colour = QColor(0xED, 0xF3, 0xF3));

} // namespace data
