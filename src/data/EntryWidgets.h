#pragma once

#include "platform/ui/WindowsOnly.h"

#include "platform/db/Database.h"
#include "platform/ui/EntryWidgets.h"

#include "data/Money.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QWidget;

// The entry controls' helpers that read the company database or show its boxes; the
// widget-only helpers live in platform/ui and are named here too, so windows find them all
// under data::.
namespace data {

using ui::AutoSizeComboWidth;
using ui::ComboDropDown;
using ui::ComboIndexOfId;
using ui::ComboSelectedId;
using ui::ComboTypeAhead;
using ui::ComboTypeAheadBusy;
using ui::installKeyFilter;
using ui::installTypeAhead;
using ui::StripeListView;

// Refills the combo from the rows a store's query returns (id first, text second); rows with
// a Null text add nothing. "N.A." with id 0 first when addNA. A failure shows the number
// and description and leaves the list as it was.
void FillComboWithIds(QComboBox *combo, const std::function<db::Recordset()> &read, bool addNA);
// Texts only, from the first column.
void FillCombo(QComboBox *combo, const std::function<db::Recordset()> &read, bool addNA);

// The buttons of a document opened for modification, by the signed-in user's rights on
// `entry`, read now: each shows unless its right is "N" ("Modify" for `save`, "Delete" for
// `remove`, "Print" for `print`; a null button is left alone). False when the user may not
// view the document; nothing changes then.
bool ApplyOpenedDocumentRights(const QString &entry, QWidget *save, QWidget *remove,
                               QWidget *print);
// The same for a new document: `save` by "Add", `remove` by "Delete", `print` by "Print".
void ApplyNewDocumentRights(const QString &entry, QWidget *save, QWidget *remove = nullptr,
                            QWidget *print = nullptr);
// A new delivery reached by whatever path (a button, Enter or a double click on a list, a
// window opened on an order) without the signed-in user's right to deliver (checkMayDeliver):
// says why (NoDeliveryRightText, or his user or position gone) and answers true.
bool DeliveryRefusedToSignedInUser();
// The signed-in user whose row or position is gone (actingPosition): says so and answers true.
bool SignedInUserGone();

// Reads a typed day-month-year into the picker and returns its value; a text that is no
// valid date leaves the picker as it was. A part that is not a number shows the error box
// and returns 30-12-1899.
QDate ParseTypedDate(const QString &text, QDateEdit *picker);

// A typed amount, refused as data::checkedAmount refuses it (no number, beyond what a shop
// can hold, or negative where `mayBeNegative` is false) and when a text pasted into the box
// is no number by the box's own rule (ui::holdsPastedNonNumber): the refusal is shown, naming
// the amount by `what`, and the box keeps the focus with its text selected. Whether the
// amount was accepted; an accepted amount stands in the box as plain digits.
bool AmountAccepted(QLineEdit *box, const QString &what, bool mayBeNegative = true);

// AmountAccepted for a money box: the amount is read by data::checkedMoney, and an accepted
// amount stands in the box rounded to the paisa ("1.999" shows "2"), so the box shows what
// is stored.
bool MoneyAccepted(QLineEdit *box, const QString &what, bool mayBeNegative = true);

// A tax percentage typed in `box` (data::checkedPercentage) or a whole number from `low` to
// `high` (data::checkedWholeNumber): a refusal is shown and the box keeps the focus with its
// text selected. Whether the box was accepted.
bool PercentAccepted(QLineEdit *box, const QString &what);
bool WholeNumberAccepted(QLineEdit *box, const QString &what, int low, int high);

// Asks the pieces of a ticked line's `item` to hand over or move, `left` proposed, until an
// answer data::checkedPieces takes: a refused one is told why and asked again as typed.
// Nothing when the clerk cancels.
std::optional<Money> AskPieces(const QString &item, const Money &left, QWidget *parent);

} // namespace data
