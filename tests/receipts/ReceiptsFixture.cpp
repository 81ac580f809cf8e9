/*
 * Builds the starting data for the receipt tests and gives them short calls to post orders, save
 * receipts and read balances. SetUp has to run first, since the other helpers work on the company
 * database that db() returns. The id from order() doubles as its bill's RefID: order() opens the
 * bill, saveSpread() settles open bills through the receipt functions, and bill() and customer()
 * read what is left.
 */
#include "ReceiptsFixture.h"

#include "data/Balances.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/WindowRegistry.h"
#include "receipts/Windows.h"

using namespace receipts;
using data::Money;

// Places a month within the financial year of the fixture: day(4, 1) is 1 April 2024, its first
// day, and day(3, 31) is 31 March 2025, its last.
QDate day(int month, int d)
{
    return QDate(month >= 4 ? 2024 : 2025, month, d);
}

void ReceiptsFixture::SetUp()
{
    app.createCompany();
    exec(QStringLiteral("DELETE FROM FinancialYear"));
    exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
         {QDate(2024, 4, 1), QDate(2025, 3, 31)});
    exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = 'Automatic'"));
    // The ids must agree with the fields asha and ravi, and the names and cities with the account
    // text that receipt() fills in.
    exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, City, OpBal, DC) VALUES "
                        "(1, 'Asha', 'Pune', 0, 'D'), (2, 'Ravi', 'Nashik', 0, 'D')"));
}

void ReceiptsFixture::registerReceiptWindowsForClerk()
{
    data::CurrentUserPosition = QStringLiteral("Clerk");
    ui::clearWindowRegistry();
    registerReceiptsWindows();
}

db::Database &ReceiptsFixture::db()
{
    return data::CompanyDb();
}

void ReceiptsFixture::exec(const QString &sql, const db::Params &params)
{
    db().execute(sql, params);
}

int ReceiptsFixture::count(const QString &sql, const db::Params &params)
{
    return db().scalar(sql, params).toInt();
}

qint64 ReceiptsFixture::order(qint64 account, const QString &number, const QDate &date, double net,
                              double advance, const QString &type)
{
    // On an empty Voucher table max() is NULL, and IFNULL turns that into 0, so the first order
    // gets id 1.
    const qint64 id =
        db().scalar(QStringLiteral("SELECT IFNULL(max(VoucherID), 0) + 1 FROM Voucher"))
            .toLongLong();
    const QString name = db().scalar(QStringLiteral("SELECT AccountName FROM Account WHERE "
                                                    "AccountID = ?"),
                                     {account})
                             .toString();
    // With net 500 and advance 200, the voucher total and the bill are 300 and the credit posting
    // is 200.
    const double balance = net - advance;
    exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, AccountID, "
                        "AccountName, NetAmount, Advance, TotalAmount, OT1) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'Order')"),
         {id, type, number, date, account, name, net, advance, balance});
    if (advance != 0)
        exec(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, AccountName, "
                            "Amount, DC) VALUES (?, ?, ?, ?, ?, ?, 'C')"),
             {id, date, type, account, name, advance});
    // An advance equal to the net leaves no bill at all, so such an order has no row in Ref.
    if (balance != 0)
        exec(QStringLiteral("INSERT INTO Ref (VoucherID, Date, VchNo, TransactionType, AccountID, "
                            "AccountName, RefID, Method, RefNo, RefAmount, DC, DueDate) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, 'New Ref', ?, ?, 'D', ?)"),
             {id, date, Money::fromText(number).toDouble(), type, account, name, id,
              Money::fromText(number).toDouble(), balance, date});
    return id;
}

QuickReceipt ReceiptsFixture::receipt(qint64 account, const QDate &date, double amount,
                                      double discount, Book book)
{
    QuickReceipt r;
    r.book = book;
    r.number = QString::number(nextReceiptNo(db(), book));
    r.date = date;
    r.accountId = account;
    r.accountText =
        account == asha ? QStringLiteral("Asha : Pune") : QStringLiteral("Ravi : Nashik");
    r.amount = Money::fromDouble(amount);
    r.discount = Money::fromDouble(discount);
    r.adjustments = outstandingBills(db(), account, book);
    // The discount settles bills just as the money does: 90 with a discount of 10 spreads 100. The
    // bill numbers are taken afterwards, because they depend on how the amount was spread.
    spreadReceipt(r.adjustments, r.amount + r.discount);
    r.orderNos = settledBillNos(r.adjustments);
    return r;
}

qint64 ReceiptsFixture::saveSpread(qint64 account, const QDate &date, double amount,
                                   double discount, Book book)
{
    const QuickReceipt r = receipt(account, date, amount, discount, book);
    // A failed expectation does not stop the helper, so the receipt is still saved and the test
    // goes on with a failure recorded.
    EXPECT_FALSE(checkQuickReceipt(db(), r).has_value());
    return saveQuickReceipt(db(), test::FullRights, r);
}

double ReceiptsFixture::bill(qint64 refId, Book book)
{
    // The one balance of a bill, which knows its book: a second-book bill is its Ref amount
    // less its Ref1 payments. The windows' shared operation of the book gives the same.
    const Money balance = data::CustomerBalances(db()).billBalance(refId);
    // The book picks the function to compare with, not the balance returned, so a test must name
    // the book the bill belongs to.
    EXPECT_EQ((book == Book::Second ? data::BillRef1Balance(refId) : data::BillRefBalance(refId)),
              balance);
    return balance.toDouble();
}

double ReceiptsFixture::customer(qint64 account, Book book)
{
    return data::CustomerBalances(db()).asOn(account, QDate(), book == Book::Second).toDouble();
}
