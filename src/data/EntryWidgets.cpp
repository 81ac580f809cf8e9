/*
 * Fills entry combos from queries, shows or hides document buttons by the user's rights, and
 * checks typed boxes before a window uses them. The combo fillers turn a DbError into a message;
 * the user and box checks turn a platform::Refusal into a shown refusal and a bool, so the window
 * only tests the answer. An exception of another type passes through to the caller. The rights are
 * read at each call from CurrentUserPosition, which the program shares.
 */
#include "data/EntryWidgets.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/Money.h"
#include "data/Pieces.h"
#include "data/TextHelpers.h"
#include "platform/core/Refusal.h"
#include "platform/core/TypedText.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace data {

namespace {

void showFailure(const db::DbError &e)
{
    ui::message(QString::number(e.number()) + QLatin1Char('\n') + e.description());
}

} // namespace

void FillComboWithIds(QComboBox *combo, const std::function<db::Recordset()> &read, bool addNA)
{
    try {
        // A statement that fails leaves the list as it was.
        const db::Recordset rs = read();
        // The selection goes with the old rows and is not put back: a caller that needs the
        // earlier choice selects it again after the refill.
        combo->clear();
        if (addNA)
            combo->addItem(QStringLiteral("N.A."), qint64(0));
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QVariant text = rs.row(r).value(1);
            if (text.isNull())
                continue;
            // The id is rounded to the nearest whole number, not cut, so 41.9999 gives 42. It is
            // kept as qint64, the same type as the 0 of "N.A.".
            combo->addItem(db::variantText(text),
                           qint64(std::llround(NumOrZero(rs.row(r).value(0)))));
        }
    } catch (const db::DbError &e) {
        showFailure(e);
    }
}

void FillCombo(QComboBox *combo, const std::function<db::Recordset()> &read, bool addNA)
{
    try {
        const db::Recordset rs = read();
        combo->clear();
        if (addNA)
            combo->addItem(QStringLiteral("N.A."));
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QVariant text = rs.row(r).value(0);
            if (!text.isNull())
                combo->addItem(db::variantText(text));
        }
    } catch (const db::DbError &e) {
        showFailure(e);
    }
}

QDate ParseTypedDate(const QString &text, QDateEdit *picker)
{
    bool mismatch = false;
    const QDate d = ParseTypedDateText(text, &mismatch);
    if (mismatch) {
        ui::message(QStringLiteral("Information Message No. : 13\nType mismatch\n\nIf you "
                                   "continuously experience such errors then please contact "
                                   "your Program vendor. "));
        // Returned before setDate, so the picker still shows its earlier day while the caller gets
        // 30-12-1899, the day of data::EmptyDate.
        return QDate(1899, 12, 30);
    }
    if (d.isValid())
        picker->setDate(d);
    return picker->date();
}

namespace {

// Sets the visibility both ways, so a button hidden for an earlier document comes back when the
// right allows it.
void showDocumentButtonByRight(const QString &entry, const QString &action, QWidget *button)
{
    if (button)
        button->setVisible(isAllowed(CurrentUserPosition, entry, action));
}

} // namespace

bool ApplyOpenedDocumentRights(const QString &entry, QWidget *save, QWidget *remove, QWidget *print)
{
    if (!isAllowed(CurrentUserPosition, entry, rights::View))
        return false;
    showDocumentButtonByRight(entry, rights::Modify, save);
    showDocumentButtonByRight(entry, rights::Delete, remove);
    showDocumentButtonByRight(entry, rights::Print, print);
    return true;
}

// No View test, hence no answer. A user with Add but not Modify sees `save` here and not on an
// opened document.
void ApplyNewDocumentRights(const QString &entry, QWidget *save, QWidget *remove, QWidget *print)
{
    showDocumentButtonByRight(entry, rights::Add, save);
    showDocumentButtonByRight(entry, rights::Delete, remove);
    showDocumentButtonByRight(entry, rights::Print, print);
}

// True means stop. checkMayDeliver tells its refusal by throwing, so reaching the next line is the
// permission.
bool DeliveryRefusedToSignedInUser()
{
    try {
        checkMayDeliver(CompanyDb(), CurrentUserPosition);
        return false;
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal);
        return true;
    }
}

bool SignedInUserGone()
{
    try {
        // The position it returns is dropped: only whether it throws matters here.
        actingPosition(CompanyDb(), CurrentUserPosition);
        return false;
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal);
        return true;
    }
}

namespace {

// `read` refuses by throwing, and what it returns is ignored. The refused text stays in the box,
// selected, so the next typing replaces it.
template <typename Read> bool boxAccepted(QLineEdit *box, Read read)
{
    try {
        read(box->text());
        return true;
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, box->window());
        box->setFocus();
        box->selectAll();
        return false;
    }
}

} // namespace

bool AmountAccepted(QLineEdit *box, const QString &what, bool mayBeNegative)
{
    return boxAccepted(box, [&](const QString &text) {
        if (ui::holdsPastedNonNumber(box))
            throw notANumber(what);
        // Called only for its refusal. The box is rewritten after it, so a refused text stays as
        // typed, and an empty box stays empty.
        checkedAmount(text, what, mayBeNegative);
        // Grouped thousands (a figure the program wrote) stand as plain digits, which is how
        // the window reads the box from here on.
        if (const auto plain = platform::plainNumberText(text, true);
            plain && !plain->isEmpty() && *plain != text)
            box->setText(*plain);
    });
}

bool MoneyAccepted(QLineEdit *box, const QString &what, bool mayBeNegative)
{
    if (!AmountAccepted(box, what, mayBeNegative))
        return false;
    // Reads the box again, since AmountAccepted may just have replaced grouped thousands by plain
    // digits.
    const Money amount = checkedMoney(box->text(), what, mayBeNegative);
    // Compared as amounts, not texts, so only a box that rounding changed is rewritten: 1.999
    // against 2 differs. An empty box is not filled in.
    if (!box->text().trimmed().isEmpty() && Money::fromText(box->text()) != amount)
        box->setText(amount.toText());
    return true;
}

bool PercentAccepted(QLineEdit *box, const QString &what)
{
    return boxAccepted(box, [&](const QString &text) { checkedPercentage(text, what); });
}

bool WholeNumberAccepted(QLineEdit *box, const QString &what, int low, int high)
{
    return boxAccepted(box,
                       [&](const QString &text) { checkedWholeNumber(text, what, low, high); });
}

std::optional<Money> AskPieces(const QString &item, const Money &left, QWidget *parent)
{
    // Holds the proposal first and then whatever was typed, so a refused answer comes back for
    // correction.
    QString answer = left.toText();
    for (;;) {
        if (!ui::inputBox(QStringLiteral("Enter Delivered Qty"),
                          QStringLiteral("Total Qty Balance = ") + left.toText(), answer, parent))
            return std::nullopt;
        try {
            return checkedPieces(answer, left, item);
        } catch (const platform::Refusal &refusal) {
            ui::showRefusal(refusal, parent);
        }
    }
}

} // namespace data
