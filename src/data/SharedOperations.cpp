// The shared operations of the windows on the company database: each runs the GUI-free
// query of the core and, after an error, shows the box the windows expect.
#include "data/Balances.h"
#include "data/Databases.h"
#include "data/ErrorReporter.h"
#include "data/ItemQuantities.h"
#include "data/Lookups.h"
#include "data/PeriodDefaults.h"
#include "data/Upgrade.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongWork.h"

#include <QDateEdit>
#include <QLocale>

namespace data {

namespace {

// Runs a sum on the customer balances and turns a DbError into a message box and nullopt, so a
// caller can tell a failure from a balance of zero. CompanyDb() is called inside the try, so a
// DbError from it is shown in the same way.
template <typename F> std::optional<Money> trapped(F &&sum, ui::Icon icon = ui::Icon::None)
{
    try {
        return sum(CustomerBalances(CompanyDb()));
    } catch (const db::DbError &e) {
        ui::message(ui::errorBoxText(e.number(), e.description()), ui::Buttons::Ok, icon);
        return std::nullopt;
    }
}

// Works as trapped does, but hands the error to ReportDatabaseError, so there is no icon to
// choose.
template <typename F> std::optional<Money> reported(F &&sum)
{
    try {
        return sum(CustomerBalances(CompanyDb()));
    } catch (const db::DbError &e) {
        ReportDatabaseError(e.number(), e.description());
        return std::nullopt;
    }
}

// The counterpart of trapped for item quantities, which are plain doubles; the error goes to
// ui::errorBox.
template <typename F> std::optional<double> trappedQuantity(F &&count)
{
    try {
        return count(ItemQuantities(CompanyDb()));
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return std::nullopt;
    }
}

// Calls `date` with the company database and the current date. An invalid date returned here means
// either a failure already shown or an invalid result from `date` itself.
template <typename F> QDate prepared(QDateEdit *picker, F &&date)
{
    // Set before the database is touched, so an error leaves the picker with this format;
    // dd-MM-yyyy replaces it only once the date is known.
    if (picker)
        picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    try {
        const QDate d = date(CompanyDb(), QDate::currentDate());
        if (picker)
            picker->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        return d;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return QDate();
    }
}

} // namespace

std::optional<Money> CustomerBalance(qint64 accountId)
{
    // The lambda may capture by reference because trapped calls it before returning.
    return trapped([&](const CustomerBalances &b) { return b.balance(accountId); });
}

std::optional<Money> CustomerBalanceAsOn(qint64 accountId, const QDate &date, bool secondBook)
{
    return trapped([&](const CustomerBalances &b) { return b.asOn(accountId, date, secondBook); });
}

std::optional<Money> CustomerBalanceBefore(qint64 accountId, const QDate &date, bool secondBook)
{
    return trapped(
        [&](const CustomerBalances &b) { return b.before(accountId, date, secondBook); });
}

std::optional<Money> CustomerBalanceBeforeVoucher(qint64 accountId, qint64 voucherId)
{
    return trapped(
        [&](const CustomerBalances &b) { return b.beforeVoucher(accountId, voucherId); });
}

std::optional<Money> OrdersBetween(qint64 accountId, const QDate &from, const QDate &to,
                                   bool secondBook)
{
    // The two sums over a period show their errors with the Information icon; the other callers of
    // trapped keep the default of none.
    return trapped(
        [&](const CustomerBalances &b) { return b.ordersBetween(accountId, from, to, secondBook); },
        ui::Icon::Information);
}

std::optional<Money> ReceiptsBetween(qint64 accountId, const QDate &from, const QDate &to,
                                     bool secondBook)
{
    return trapped(
        [&](const CustomerBalances &b) {
            return b.receiptsBetween(accountId, from, to, secondBook);
        },
        ui::Icon::Information);
}

std::optional<Money> OrderBalanceDue(qint64 voucherId)
{
    // The same billBalance as in BillRefBalance below; only the way an error is shown differs.
    return trapped([&](const CustomerBalances &b) { return b.billBalance(voucherId); });
}

std::optional<Money> BillRefBalance(qint64 refId)
{
    return reported([&](const CustomerBalances &b) { return b.billBalance(refId); });
}

std::optional<Money> BillRef1Balance(qint64 refId)
{
    return reported([&](const CustomerBalances &b) { return b.billBalance(refId); });
}

std::optional<double> ItemPendingQtyBefore(qint64 itemId, const QDate &date, int book)
{
    // The book is a number here, not the yes or no of the balance functions, and is passed on
    // unchanged.
    return trappedQuantity(
        [&](const ItemQuantities &q) { return q.pendingBefore(itemId, date, book); });
}

std::optional<double> ItemPendingQtyUpTo(qint64 itemId, const QDate &date, int book)
{
    return trappedQuantity(
        [&](const ItemQuantities &q) { return q.pendingUpTo(itemId, date, book); });
}

std::optional<double> ItemPendingQtyBetween(qint64 itemId, const QDate &from, const QDate &to,
                                            int book)
{
    return trappedQuantity(
        [&](const ItemQuantities &q) { return q.pendingBetween(itemId, from, to, book); });
}

std::optional<double> ItemDeliveredQtyBetween(qint64 itemId, const QDate &from, const QDate &to,
                                              int book)
{
    return trappedQuantity(
        [&](const ItemQuantities &q) { return q.deliveredBetween(itemId, from, to, book); });
}

QDate DefaultToDate(QDateEdit *picker)
{
    // With a financial year ended on 31 March, today 5 April and the latest voucher dated 30
    // March, workingDay gives 30 March.
    return prepared(picker, workingDay);
}

QDate DefaultFromDate(QDateEdit *picker)
{
    // The financial year plays no part here, so the date may lie before its start.
    return prepared(picker, firstDocumentDate);
}

void OpenAccountRecord(qint64 accountId)
{
    try {
        RowOf(QStringLiteral("Account"), QStringLiteral("AccountID"), accountId);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void UpgradeCompanyDatabase()
{
    db::Database &company = CompanyDb();
    // Asked first, so that the long work is not started when there is nothing to upgrade.
    if (!upgradeIsDue(company))
        return;
    // The upgrade returns its error as a value. It is kept here, outside the lambda, and shown
    // only after runLongWork has returned, so no message box opens from inside the work.
    std::optional<db::DbError> failure;
    ui::runLongWork(company, true,
                    [&failure](db::Database &database, platform::Progress *progress) {
                        failure = upgradeCompanyDatabase(database, progress);
                    });
    if (failure)
        ui::message(QString::number(failure->number()) + QStringLiteral("  ") +
                    failure->description());
}

void UpgradeCompanyListDatabase()
{
    // Opening comes first because the upgrade works on the connection that CompanyListDb() gives.
    OpenCompanyListDatabase();
    upgradeCompanyListDatabase(CompanyListDb());
}

} // namespace data
