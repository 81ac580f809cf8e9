/*
 * Runs the order reports on a database filled with a few May orders and compares what they return
 * with figures worked out by hand. A test fills in a search (period, book, column searches),
 * passes it with db() to a report function and reads the rows back as text. Registers and lists
 * hold places instead of strings, so a row's text is read through the result it came from. The
 * database tests share the same orders, so a change to the May data or to SetUp() shifts expected
 * figures in several of them. The test of the text block itself needs no database.
 */
#include "ReportsFixture.h"

#include "reports/OrderReports.h"
#include "reports/ReportTexts.h"

using namespace reports;
using data::Money;

namespace {

class OrderReports : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // The UPDATE below changes only rows already stored, so the orders have to be filled in
        // first. Run earlier it would match nothing and raise no error, and the "in store" case
        // would then find no line.
        fillMay();
        // Order 2's three shirts: two sent to the store, one of them back in the shop, as
        // the transfer windows count them.
        exec(QStringLiteral("UPDATE [Transaction] SET ON16 = 2, ON17 = 1 WHERE VoucherID = ?"),
             {order2});
    }
};

// "<order no.> <item>" of each listed line.
QStringList lines(const Register &reg)
{
    QStringList out;
    for (const RegisterLine &l : reg.lines)
        out << reg.text(l.vchNo) + QLatin1Char(' ') + reg.text(l.item);
    return out;
}

} // namespace

TEST_F(OrderReports, RegisterListsTheLinesOfTheStateAndPeriodAsked)
{
    // An empty search text accepts whatever value the column holds, but the column is still
    // tested: a line whose column is Null drops out, as the case on Address shows.
    const ColumnSearch anyCustomer{QStringLiteral("AccountName"), QString()};
    const ColumnSearch anyItem{QStringLiteral("ItemName"), QString()};
    const struct Case
    {
        const char *name;
        LineStatus status;
        // Chooses the date the period is held against. False takes the day of booking; true takes
        // the delivery side, which is the day the line was fully delivered for Delivered and the
        // promised day for Due.
        bool byDelivery;
        QDate from, to;
        Book book;
        // Both searches must match for a line to be listed, and letter case is ignored: "asha"
        // finds Asha Rao and "sa" finds Saree.
        ColumnSearch customer, line;
        // Compared in order, so the sorting is tested too. In "both books" the single "1 Shirt" of
        // 2 May belongs to the second book, since the standard book's order 1 would bring its
        // saree along.
        QStringList listed;
    } cases[] = {
        {"all",
         LineStatus::Any,
         false,
         may(1),
         may(31),
         Book::Standard,
         anyCustomer,
         anyItem,
         {"1 Shirt", "1 Saree", "2 Shirt", "3 Saree"}},
        {"due",
         LineStatus::Due,
         false,
         may(1),
         may(31),
         Book::Standard,
         anyCustomer,
         anyItem,
         {"2 Shirt", "3 Saree"}},
        {"delivered, booked in May",
         LineStatus::Delivered,
         false,
         may(1),
         may(31),
         Book::Standard,
         anyCustomer,
         anyItem,
         {"1 Shirt", "1 Saree"}},
        {"delivered on the 6th",
         LineStatus::Delivered,
         true,
         may(6),
         may(6),
         Book::Standard,
         anyCustomer,
         anyItem,
         {"1 Shirt", "1 Saree"}},
        {"delivered on the 5th: only in part",
         LineStatus::Delivered,
         true,
         may(5),
         may(5),
         Book::Standard,
         anyCustomer,
         anyItem,
         {}},
        {"in store",
         LineStatus::InStore,
         false,
         may(1),
         may(31),
         Book::Standard,
         anyCustomer,
         anyItem,
         {"2 Shirt"}},
        {"ready",
         LineStatus::Ready,
         false,
         may(1),
         may(31),
         Book::Standard,
         anyCustomer,
         anyItem,
         {"2 Shirt", "3 Saree"}},
        {"due on the 20th",
         LineStatus::Due,
         true,
         may(20),
         may(20),
         Book::Standard,
         anyCustomer,
         anyItem,
         {"2 Shirt"}},
        {"second book",
         LineStatus::Any,
         false,
         may(1),
         may(31),
         Book::Second,
         anyCustomer,
         anyItem,
         {"1 Shirt"}},
        {"both books",
         LineStatus::Any,
         false,
         may(2),
         may(2),
         Book::Both,
         anyCustomer,
         anyItem,
         {"1 Shirt", "2 Shirt"}},
        {"a customer",
         LineStatus::Any,
         false,
         may(1),
         may(31),
         Book::Standard,
         {QStringLiteral("AccountName"), QStringLiteral("asha")},
         anyItem,
         {"1 Shirt", "1 Saree", "3 Saree"}},
        {"a Null column never matches",
         LineStatus::Any,
         false,
         may(1),
         may(31),
         Book::Standard,
         {QStringLiteral("Address"), QString()},
         anyItem,
         {}},
        {"the line's item",
         LineStatus::Any,
         false,
         may(1),
         may(31),
         Book::Standard,
         anyCustomer,
         {QStringLiteral("ItemName"), QStringLiteral("sa")},
         {"1 Saree", "3 Saree"}},
        {"a column outside the lists",
         LineStatus::Any,
         false,
         may(1),
         may(31),
         Book::Standard,
         anyCustomer,
         {QStringLiteral("Qty) OR (1=1"), QString()},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that no setting is carried over from the case before.
        RegisterSearch s;
        s.from = c.from;
        s.to = c.to;
        s.book = c.book;
        s.status = c.status;
        s.byDelivery = c.byDelivery;
        s.customer = c.customer;
        s.line = c.line;
        EXPECT_EQ(lines(orderRegister(db(), s)), c.listed);
    }
}

TEST_F(OrderReports, RegisterLineCarriesItsPiecesAmountsAndTotals)
{
    // Book, status and byDelivery keep their defaults, and the four lines expected are as many as
    // the "all" case lists.
    RegisterSearch s;
    s.from = may(1);
    s.to = may(31);
    s.customer = {QStringLiteral("AccountName"), QString()};
    s.line = {QStringLiteral("ItemName"), QString()};
    const Register reg = orderRegister(db(), s);
    // Stops the test here if the count is off, because the lines are picked by index below.
    ASSERT_EQ(reg.lines.size(), 4);
    const RegisterLine &l = reg.lines[2]; // order 2's shirts
    EXPECT_EQ(l.voucherId, order2);
    const auto texts = [&reg](std::initializer_list<TextPlace> places) {
        QStringList out;
        for (TextPlace p : places)
            out << reg.text(p);
        return out;
    };
    EXPECT_EQ(reg.text(l.customer), QStringLiteral("Ravi & Sons 100%"));
    // None of these shirts is delivered yet, so this is the promised day.
    EXPECT_EQ(l.deliveryDate, may(20));
    // Three shirts at 2 tags each make 6 tags. With 2 sent to the store and 1 back, 1 is still
    // there, which leaves 3 - 1 = 2 ready.
    EXPECT_EQ(texts({l.qty, l.tags, l.delivered, l.toStore, l.toShop, l.ready}),
              QStringList({"3", "6", "0", "2", "1", "2"}));
    // The basic amount here already has the tax in it: 354 is the 300 + 27 + 27 that the tax
    // report shows separately for this order.
    EXPECT_EQ(texts({l.basic, l.discountRate, l.discountAmt, l.net}),
              QStringList({"354", "0", "0", "354"}));
    EXPECT_EQ(reg.text(reg.lines[0].delivered), QStringLiteral("2"));
    // The totals run over the listed lines: 3 + 3 + 1 pieces, 5 + 6 + 1 tags, and 354 + 354 + 118
    // = 826 net.
    EXPECT_EQ(reg.qty.toText(), QStringLiteral("7"));
    EXPECT_EQ(reg.tags.toText(), QStringLiteral("12"));
    EXPECT_EQ(reg.net.toFixed(), QStringLiteral("826.00"));
}

TEST_F(OrderReports, OrderListShowsEachOrderWithItsCustomerAndPayment)
{
    OrderListSearch s;
    s.from = may(1);
    s.to = may(31);
    s.customer = {QStringLiteral("Address"), QString()};
    // Matches every order of the May data, so the empty list below comes from the customer search
    // alone.
    s.voucher = {QStringLiteral("AccountName"), QString()};
    // Every customer's address is empty (Null): the first search column finds no one.
    EXPECT_TRUE(orderList(db(), s).isEmpty());
    s.customer = {QStringLiteral("City"), QString()};
    // The search gives only the ids, in list order; orderListRows() then reads the rows for the
    // ids it is handed.
    const QVector<qint64> ids = orderList(db(), s);
    EXPECT_EQ(ids, QVector<qint64>({order1, order2, order3}));
    const OrderListRows list = orderListRows(db(), ids);
    ASSERT_EQ(list.rows.size(), 3);
    const OrderListRow &o = list.rows[0];
    EXPECT_EQ(QStringList({list.text(o.customer), list.text(o.area), list.text(o.city),
                           list.text(o.mobile1), list.text(o.mobile2)}),
              QStringList({"Asha Rao", "Kothrud", "Pune", "98220", ""}));
    // The balance is the net less what was received: 354 - 54 = 300.
    EXPECT_EQ(QStringList({o.qty.toText(), o.tags.toText(), o.net.toFixed(), o.cash.toFixed(),
                           o.received.toFixed(), o.balance.toFixed()}),
              QStringList({"3", "5", "354.00", "54.00", "54.00", "300.00"}));

    s.customer = {QStringLiteral("Mobile1"), QStringLiteral("982")};
    EXPECT_EQ(orderList(db(), s), QVector<qint64>({order1, order3}));
    s.customer = {QStringLiteral("City"), QString()};
    s.orderNo = QStringLiteral("3");
    EXPECT_EQ(orderList(db(), s), QVector<qint64>({order3}));
    // The conditions add up, so a number left in place would shut out the second book's order,
    // which is number 1.
    s.orderNo.clear();
    s.book = Book::Both;
    s.voucher = {QStringLiteral("AccountName"), QStringLiteral("zo")};
    EXPECT_EQ(orderList(db(), s), QVector<qint64>({myOrder}));
}

// A long list's texts kept in one block read back whole, with their lengths as their strings
// count them, whatever their script.
TEST(ListTextsTest, GivesBackEachTextAndItsLength)
{
    // The lengths must be those of QString, not of the UTF-8 bytes handed in: the emoji is four
    // bytes but counts as 2. Empty texts stand at both ends to try the edges of the block. A null
    // and an empty QString compare equal, so either may come back.
    const QStringList texts{QString(),
                            QStringLiteral("Asha Rao"),
                            QStringLiteral("'100%' _*"),
                            QStringLiteral("रवि & संस"),
                            QStringLiteral("Ünïcødé 😀 shirt"),
                            QString()};
    // Every text is added before the first is read, so the places given out early must still hold
    // after the block has grown.
    ListTexts list;
    QList<TextPlace> places;
    for (const QString &t : texts)
        places << list.add(t.toUtf8());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(list.text(places.at(i)), texts.at(i)) << i;
        EXPECT_EQ(list.length(places.at(i)), texts.at(i).size()) << i;
    }
    EXPECT_TRUE(list.text(0).isEmpty());
    EXPECT_EQ(list.length(0), 0);
    // The block's size is the first place past its end, and it has to read as an empty text too.
    EXPECT_EQ(list.length(TextPlace(list.size())), 0);
    EXPECT_TRUE(list.text(TextPlace(list.size())).isEmpty());
}

TEST_F(OrderReports, JobsAndTheirTaxAreSummedAsListed)
{
    JobSearch s;
    s.from = may(1);
    s.to = may(31);
    s.first = {QStringLiteral("JobName"), QString()};
    s.second = {QStringLiteral("ItemName"), QString()};
    const OrderDetails details = orderDetails(db(), s);
    QStringList jobs;
    for (const JobRow &j : details.jobs)
        jobs << QStringLiteral("%1 %2 %3 %4")
                    .arg(details.text(j.vchNo), details.text(j.item), j.qty.toText(),
                         j.amount.toFixed());
    // Job amounts are before tax, at 100 a piece here.
    EXPECT_EQ(jobs, QStringList({"1 Shirt 2 200.00", "1 Saree 1 100.00", "2 Shirt 3 300.00",
                                 "3 Saree 1 100.00"}));
    EXPECT_EQ(details.qty.toFixed(), QStringLiteral("7.00"));
    // With the 63 of SGST and 63 of CGST from the tax report, these 700 come to the 826 net.
    EXPECT_EQ(details.amount.toFixed(), QStringLiteral("700.00"));

    const TaxReport tax = taxReport(db(), s);
    QStringList orders;
    for (const TaxRow &t : tax.orders)
        orders << QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(t.vchNo, t.basic.toText(), t.sgst.toText(), t.cgst.toText(),
                           t.igst.toText(), t.net.toText());
    // One row an order, its jobs summed: order 1 has 200 + 100 = 300, 9% of it twice is 27 and 27,
    // and the net is 354.
    EXPECT_EQ(orders, QStringList({"1 300 27 27 0 354", "2 300 27 27 0 354", "3 100 9 9 0 118"}));
    EXPECT_EQ(tax.net.toFixed(), QStringLiteral("826.00"));

    // The searches pick the jobs summed; the second book never enters the tax report.
    s.second = {QStringLiteral("ItemName"), QStringLiteral("SAR")};
    s.book = Book::Both;
    EXPECT_EQ(orderDetails(db(), s).jobs.size(), 2);
    orders.clear();
    for (const TaxRow &t : taxReport(db(), s).orders)
        orders << t.vchNo + QLatin1Char(' ') + t.net.toText();
    // Order 1 falls from 354 to 118 because only its saree is summed, and order 2, which has no
    // saree, gets no row.
    EXPECT_EQ(orders, QStringList({"1 118", "3 118"}));
}

TEST_F(OrderReports, DaySummaryCountsItemsAndTheDaysMoney)
{
    const ItemSummary all = itemSummary(db(), may(1), may(31), Book::Standard, ItemFilter::All);
    QStringList items;
    for (const ItemSummaryRow &i : all.items) {
        items << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(i.name, i.opening.toText(), i.booked.toText(), i.delivered.toText(),
                          i.closing.toText());
        // Delivered pieces are not taken off here, as booked already leaves them out: May's orders
        // hold 5 shirts, 2 are delivered, booked says 3, and with 1 from before the closing is 4.
        EXPECT_EQ(i.closing, i.opening + i.booked);
    }
    // With ItemFilter::All an item without any movement, the coat, is listed with zeros.
    EXPECT_EQ(items, QStringList({"Coat 0 0 0 0", "Saree 0 1 1 1", "Shirt 1 3 2 4"}));
    EXPECT_EQ(all.delivered.toFixed(), QStringLiteral("3.00"));
    EXPECT_EQ(itemSummary(db(), may(1), may(31), Book::Standard, ItemFilter::Opening).items.size(),
              1);
    EXPECT_EQ(itemSummary(db(), may(1), may(31), Book::Standard, ItemFilter::Delivered)
                  .delivered.toText(),
              QStringLiteral("3"));

    // Ravi pays 20 and is given 5 off.
    receipt(ravi, may(13), 20, QStringLiteral("cash"), false, 5);
    const DayFigures f = dayFigures(db(), may(1), may(31), Book::Standard);
    EXPECT_EQ(f.bookings, 3);
    EXPECT_EQ(f.bookedQty.toText(), QStringLiteral("7"));
    // The three cash figures can be unset, hence the arrow; the quiet day below leaves them so.
    EXPECT_EQ(f.advance->toFixed(), QStringLiteral("72.00"));
    // Cloths are counted in tags, not pieces: 5 shirts at 2 and 2 sarees at 1 make 12.
    EXPECT_EQ(f.clothsBooked.toText(), QStringLiteral("12"));
    EXPECT_EQ(f.cashAtDelivery->toFixed(), QStringLiteral("150.00"));
    // 200, 40 and 20: neither the 10 given off at delivery nor the 5 with the receipt is cash.
    EXPECT_EQ(f.cashReceipts->toFixed(), QStringLiteral("260.00"));
    // Advance, cash at delivery and receipts together: 72 + 150 + 260.
    EXPECT_EQ(f.totalCash().toFixed(), QStringLiteral("482.00"));
    // Counted by the promised day alone: order 1 is fully delivered and still counts.
    EXPECT_EQ(f.ordersDue, 2); // orders 1 and 2 promised in May
    EXPECT_TRUE(f.anyDelivered);
    EXPECT_EQ(f.clothsDelivered.toText(), QStringLiteral("5"));

    const DayFigures quiet = dayFigures(db(), QDate(2024, 7, 1), QDate(2024, 7, 1), Book::Both);
    EXPECT_EQ(quiet.bookings, 0);
    // A day without money leaves the figures unset, which a caller can tell from a zero.
    EXPECT_FALSE(quiet.advance || quiet.cashAtDelivery || quiet.cashReceipts);
    EXPECT_FALSE(quiet.anyBooked || quiet.anyDelivered);

    // A line counts the tags per piece it was stored with, whatever its item has now, or
    // whether it is gone; an older line stored without them, its item's, and cannot be counted
    // once its item is gone.
    exec(QStringLiteral("UPDATE Items SET NoOfTags = NoOfTags + 1"));
    exec(QStringLiteral("DELETE FROM Items WHERE ItemID = ?"), {saree});
    EXPECT_EQ(dayFigures(db(), may(1), may(31), Book::Standard).clothsBooked.toText(),
              QStringLiteral("12"));
    // Item 1 is the shirt. Without a stored number its lines fall back on the item's raised one,
    // so 5 x 3 + 2 x 1 = 17.
    exec(QStringLiteral("UPDATE \"Transaction\" SET NoOfTags = NULL WHERE ItemID = 1"));
    // the shirts' 5 at 3 tags now, the sarees' 2 as stored
    EXPECT_EQ(dayFigures(db(), may(1), may(31), Book::Standard).clothsBooked.toText(),
              QStringLiteral("17"));
    exec(QStringLiteral("UPDATE \"Transaction\" SET NoOfTags = NULL WHERE ItemID = ?"), {saree});
    // The report fails as a whole instead of leaving the sarees out of a total that would look
    // complete.
    EXPECT_THROW(dayFigures(db(), may(1), may(31), Book::Standard), db::DbError);
}
