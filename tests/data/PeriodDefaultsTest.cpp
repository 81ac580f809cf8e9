/*
 * Checks the default dates a window starts from: a working day and a first document date, both
 * worked out from the FinancialYear bounds and the dates in Voucher. The fixture creates a company
 * for each test, and the tests write their rows by plain SQL before asking for a date. The
 * database functions are given today as an argument, so fixed dates can be used, while the picker
 * functions are not, so their test builds its rows around the current date.
 */
#include "data/PeriodDefaults.h"
#include "data/Databases.h"
#include "support/DialogScript.h"
#include "support/TestApp.h"

#include <QDateEdit>

#include <gtest/gtest.h>

using namespace data;

namespace {

class PeriodDefaults : public ::testing::Test
{
protected:
    void SetUp() override { app.createCompany(); }
    void exec(const QString &sql, const db::Params &p = {}) { CompanyDb().execute(sql, p); }
    // Replaces the year instead of adding one, so a test may call it again with other bounds and
    // the table still holds one row.
    void year(const QVariant &start, const QVariant &end)
    {
        exec(QStringLiteral("DELETE FROM FinancialYear"));
        exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
             {start, end});
    }
    void voucher(qint64 id, const char *type, const QVariant &date)
    {
        exec(QStringLiteral(
                 "INSERT INTO Voucher (VoucherID, TransactionType, Date) VALUES (?, ?, ?)"),
             {id, QString::fromLatin1(type), date});
    }
    test::TestApp app;
};

const QDate Start(2024, 4, 1), End(2025, 3, 31);

} // namespace

TEST_F(PeriodDefaults, TheWorkingDayIsTodayWithinTheYearElseTheLatestDocument)
{
    db::Database &d = CompanyDb();
    year(Start, End);
    // No documents: today, wherever today lies.
    EXPECT_EQ(workingDay(d, QDate(2030, 1, 1)), QDate(2030, 1, 1));
    EXPECT_EQ(firstDocumentDate(d, QDate(2030, 1, 1)), QDate(2030, 1, 1));

    voucher(1, "Order Form", QStringLiteral("2024-03-30"));    // before the year
    // The time has to be dropped on reading, as the expected answer is the plain date 2025-06-02.
    voucher(2, "Sale", QStringLiteral("2025-06-02 17:10:00")); // after it, with a time
    voucher(3, "Receipt", QStringLiteral("2024-09-09"));
    voucher(4, "Receipt", QVariant());
    const struct
    {
        const char *what;
        QDate today, expected;
    } cases[] = {
        {"first day of the year", Start, Start},
        {"last day of the year", End, End},
        {"within", QDate(2024, 12, 25), QDate(2024, 12, 25)},
        {"after the year", QDate(2025, 4, 1), QDate(2025, 6, 2)},
        {"before the year", QDate(2024, 3, 31), QDate(2025, 6, 2)},
    };
    // On 2025-04-01, one day past the end, the answer is the date of voucher 2, although that date
    // is later than both the year and today. Both bounds count as inside the year.
    for (const auto &c : cases)
        EXPECT_EQ(workingDay(d, c.today), c.expected) << c.what;

    // A bound missing, or no year at all: the latest document.
    year(Start, QVariant());
    EXPECT_EQ(workingDay(d, QDate(2024, 12, 25)), QDate(2025, 6, 2));
    exec(QStringLiteral("DELETE FROM FinancialYear"));
    EXPECT_EQ(workingDay(d, QDate(2024, 12, 25)), QDate(2025, 6, 2));

    // The first document, even before the year; an undated one does not count.
    EXPECT_EQ(firstDocumentDate(d, QDate(2024, 12, 25)), QDate(2024, 3, 30));
}

TEST_F(PeriodDefaults, ThePickerShowsDayMonthYearAfterwards)
{
    const QDate today = QDate::currentDate();
    // Today lies inside this year, so the To date must be today and not the newest voucher, which
    // is three days older.
    year(today.addDays(-10), today.addDays(10));
    voucher(1, "Order Form", today.addDays(-3));
    QDateEdit from, to;
    EXPECT_EQ(DefaultToDate(&to), today);
    EXPECT_EQ(DefaultFromDate(&from), today.addDays(-3));
    EXPECT_EQ(to.displayFormat(), QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(from.displayFormat(), QStringLiteral("dd-MM-yyyy"));

    test::DialogScript dialogs;
    // With the database closed the lookup fails: one error box, an invalid date as the result, and
    // a picker whose format has not been touched.
    CloseCompanyDatabase();
    QDateEdit broken;
    EXPECT_FALSE(DefaultToDate(&broken).isValid());
    EXPECT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error No. : ")));
    EXPECT_NE(broken.displayFormat(), QStringLiteral("dd-MM-yyyy"));
}
