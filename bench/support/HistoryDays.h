#pragma once

#include "data/Balances.h"
#include "data/Databases.h"
#include "data/Money.h"
#include "data/ReceiptRepair.h"
#include "data/ShopOptions.h"
#include "delivery/DeliveryAmounts.h"
#include "delivery/DeliveryStore.h"
#include "masters/AccountStore.h"
#include "movement/WholeLineDelivery.h"
#include "orders/JobArithmetic.h"
#include "orders/OrderFormPolicy.h"
#include "orders/OrderLines.h"
#include "orders/OrderLookups.h"
#include "orders/OrderStore.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "receipts/BillAdjustments.h"
#include "receipts/CombinedReceiptStore.h"
#include "receipts/QuickReceiptStore.h"
#include "support/BenchGstin.h"

#include <QDate>
#include <QStringList>

#include <cmath>
#include <iterator>
#include <stdexcept>
#include <utility>

// The days of a busy dry-cleaning shop, for companies with years of history.
//
// A day is booked through the counter's own stores, as the windows book it: the day's orders
// (one to four garment lines, each with its default job and now and then a pressing or a
// dyeing, colours and remarks as clerks type them, an advance on one order in four); two days
// later their GST bills, one order in ten delivered in two parts (the second part a day later,
// one in three of those changed in between: a garment added with the Update click); the money
// taken at delivery on one order in three; four days after booking a receipt settling the
// order on most of the others, now and then with a round-off discount, and one combined
// receipt of money on account from a customer in ten of the day (split into one receipt a
// customer by the repair at the next opening). One order in fifty goes home whole by the
// whole-line delivery, its balance taken on the receipt that delivery writes; one in a hundred
// is never collected. One bill in fifty of
// the day is on a booklet: the program that writes booklet bills marks it with the booklet
// leaf, numbered as the bill's order (the counter writes no booklet numbers itself). Every
// figure follows from the order's place in its day, so every day holds the same documents.
//
// Years of such days are copied with SQL from the first day booked through the stores: each
// copy takes the first day's rows with keys, numbers, dates, customers and line texts moved on
// as the stores would have written them (a test books two days both ways and compares them).
// A customer comes back every `customerDays` days: the day's customers are chosen by the
// date, so companies of any length hold the same customers on the same day. Some customers
// live in other states, registered there (a GSTIN of their state) or not; the counter charges
// them CGST and SGST like everyone else.
namespace history {

struct Shape
{
    int ordersPerDay = 300;
    int customerDays = 60;
    // Customers of other states in a hundred: about one in eight for a shop in town, a third
    // for a shop near a state border or one serving hotels.
    int outOfStatePercent = 12;
    int customers() const { return ordersPerDay * customerDays; }
};
constexpr int BorderShopOutOfStatePercent = 33;

// ---- what the shop sells

struct HistoryItem
{
    const char *name, *shortName;
    int tags;
    int defaultJob; // index into historyJobs()
    int rate;
};
struct HistoryJob
{
    const char *name, *shortName, *hsn;
    double sgst, cgst;
};

inline const QVector<HistoryJob> &historyJobs()
{
    static const QVector<HistoryJob> jobs{
        {"Dry Clean", "DC", "998712", 9, 9},   {"Press", "PR", "998713", 9, 9},
        {"Wash & Iron", "WI", "998711", 9, 9}, {"Starch", "ST", "998713", 9, 9},
        {"Dyeing", "DY", "998821", 2.5, 2.5},  {"Steam Press", "SP", "998713", 9, 9},
    };
    return jobs;
}
constexpr int HistoryPressJob = 1;
constexpr int HistoryDyeingJob = 4;

inline const QVector<HistoryItem> &historyItems()
{
    static const QVector<HistoryItem> items{
        {"Shirt", "SH", 1, 2, 60},      {"Trouser", "TR", 1, 2, 70},  {"Saree", "SR", 1, 0, 250},
        {"Suit 2 Pc", "S2", 2, 0, 450}, {"Blazer", "BL", 1, 0, 350},  {"Kurta", "KU", 1, 2, 80},
        {"Bedsheet", "BS", 1, 2, 120},  {"Blanket", "BK", 1, 0, 400}, {"Curtain", "CU", 1, 0, 220},
        {"Jacket", "JK", 1, 0, 380},    {"Lehenga", "LH", 2, 0, 900}, {"Sweater", "SW", 1, 0, 180},
        {"Tie", "TI", 1, 5, 40},        {"Dupatta", "DU", 1, 0, 90},
    };
    return items;
}

// ---- the texts of a garment line, chosen by its TransactionID

inline const QStringList &historyColours()
{
    static const QStringList c{"White",
                               "Black",
                               "Blue",
                               "Navy Blue",
                               "Sky Blue",
                               "Red",
                               "Maroon",
                               "Pink",
                               "Green",
                               "Olive",
                               "Yellow",
                               "Cream",
                               "Beige",
                               "Brown",
                               "Grey",
                               "Silver",
                               "Golden",
                               "Orange",
                               "Purple",
                               "Peach",
                               "Off White",
                               "Checks",
                               "Stripes",
                               QStringLiteral("Multi-colour"),
                               QStringLiteral("हल्का नीला")};
    return c;
}
inline const QStringList &historyDefects()
{
    static const QStringList d{"Stain",     "Oil stain",     "Ink mark",       "Button missing",
                               "Torn",      "Colour fading", "Loose thread",   "Zip broken",
                               "Burn mark", "Tea stain",     "Turmeric stain", "Hole"};
    return d;
}
inline const QStringList &historyPlaces()
{
    static const QStringList p{"collar", "cuff", "pocket", "sleeve", "front",
                               "back",   "hem",  "waist",  "border", QStringLiteral("पल्लू")};
    return p;
}

// Eight lines in ten carry a colour, three in ten a remark: a defect on a place, and one
// remark in 400 lines one of its own, as a clerk types it.
inline QString historyColour(qint64 line)
{
    const QStringList &c = historyColours();
    return line % 10 < 8 ? c.at(int(line * 7 % c.size())) : QString(QLatin1String(""));
}
inline QString historyRemarks(qint64 line)
{
    if (line % 10 >= 3)
        return QString(QLatin1String(""));
    if (line % 400 == 0)
        return QStringLiteral("Keep with slip %1, customer's own marking").arg(line);
    const QStringList &d = historyDefects(), &p = historyPlaces();
    return d.at(int(line / 10 % d.size())) + QStringLiteral(" on ") +
           p.at(int(line / 10 / d.size() % p.size()));
}

// ---- customers

inline QString historyCustomerName(qint64 id)
{
    static const char *first[] = {"RAJESH", "SUNITA", "AMIT",   "PRIYA", "MOHAN", "KAVITA",
                                  "SANJAY", "ANITA",  "VIJAY",  "REKHA", "ARUN",  "MEERA",
                                  "FARHAN", "NEHA",   "JOSEPH", "LATA"};
    static const char *last[] = {"SHARMA", "VERMA",   "GUPTA",  "PATEL", "SINGH", "KUMAR",
                                 "JOSHI",  "MEHTA",   "NAIR",   "RAO",   "IYER",  "DAS",
                                 "KHAN",   "D'SOUZA", "PILLAI", "DESAI"};
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(first[id % 16]), QLatin1String(last[id / 16 % 16]))
        .arg(id);
}
// One customer in ten is registered for GST: their bills go to B2B.
inline bool historyRegistered(qint64 id)
{
    return (id - 1) % 10 == 2;
}

// Where a customer lives: the shop's state or, for `outOfStatePercent` customers in every
// hundred, another one (two in ten of the registered ones and one in nine of the others at
// 12 in a hundred).
struct HistoryState
{
    const char *name, *code, *city;
};
inline bool historyOutOfState(const Shape &shape, qint64 id)
{
    return id * 37 % 100 < shape.outOfStatePercent;
}
inline const HistoryState &historyState(const Shape &shape, qint64 id)
{
    static const HistoryState home{"Maharashtra", "27", "Pune"};
    static const HistoryState others[] = {{"Gujarat", "24", "Surat"},
                                          {"Karnataka", "29", "Belagavi"},
                                          {"Goa", "30", "Margao"},
                                          {"Telangana", "36", "Hyderabad"},
                                          {"Madhya Pradesh", "23", "Indore"}};
    return historyOutOfState(shape, id) ? others[id / 7 % std::size(others)] : home;
}
inline QString historyCity(const Shape &shape, qint64 id)
{
    if (historyOutOfState(shape, id))
        return QString::fromUtf8(historyState(shape, id).city);
    return (id - 1) % 7 == 3 ? QStringLiteral("Pimpri") : QStringLiteral("Pune");
}

// A customer's house: a number on one of the town's streets.
inline QString historyHouse(qint64 id)
{
    static const char *streets[] = {"MG Road",     "Tilak Road", "FC Road",
                                    "JM Road",     "Karve Road", "Station Road",
                                    "Market Yard", "Laxmi Road", "Nagar Road"};
    return QStringLiteral("%1, %2")
        .arg(id % 500 + 1)
        .arg(QLatin1String(streets[id / 500 % std::size(streets)]));
}
// A customer's area: one of the town's, and a village at its edge for one in a hundred.
inline QString historyArea(qint64 id)
{
    static const char *areas[] = {"Kothrud",  "Aundh",         "Baner", "Viman Nagar",
                                  "Hadapsar", "Shivaji Nagar", "Camp",  "Kalyani Nagar",
                                  "Wakad",    "Deccan"};
    if (id % 100 == 42)
        return QStringLiteral("Sus Gaon");
    return QLatin1String(areas[id % std::size(areas)]);
}

// The customer of order `order` (from 0) of the day.
inline qint64 historyCustomer(const Shape &shape, const QDate &day, int order)
{
    return (day.toJulianDay() % shape.customerDays) * shape.ordersPerDay + order + 1;
}

// The shop's masters and settings, written once before the first day through the open
// company (data::CompanyDb()): items, jobs and their rates, GST bills at delivery, and the
// customers, created as the customer window creates them.
inline void setUpShop(const Shape &shape)
{
    db::Database &d = data::CompanyDb();
    db::Transaction tx(d);
    d.execute(QStringLiteral("INSERT INTO Company (CompanyName, City, StateCode, GSTNo) VALUES "
                             "(?, 'Pune', '27', '27AAPFC1234D1ZR')"),
              {QStringLiteral("CITY DRY CLEANERS")});
    data::ShopOptions options = data::loadShopOptions(d);
    options.GstEnabled = true;
    options.GstInclusive = false;
    options.DiscountBeforeTax = true;
    options.DaysToDelivery = 2;
    data::saveShopOptions(d, options);
    const QVector<HistoryJob> &jobs = historyJobs();
    for (int j = 0; j < jobs.size(); ++j)
        d.execute(QStringLiteral("INSERT INTO Job (JobID, JobName, JobShortName, ON1, ON2, ON4, "
                                 "OT3) VALUES (?, ?, ?, ?, ?, 0, ?)"),
                  {j + 1, QString::fromUtf8(jobs[j].name), QString::fromUtf8(jobs[j].shortName),
                   jobs[j].sgst, jobs[j].cgst, QString::fromUtf8(jobs[j].hsn)});
    const QVector<HistoryItem> &items = historyItems();
    qint64 rateId = 0;
    for (int i = 0; i < items.size(); ++i) {
        const HistoryItem &it = items[i];
        d.execute(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemShortName, NoOfTags) "
                                 "VALUES (?, ?, ?, ?)"),
                  {i + 1, QString::fromUtf8(it.name), QString::fromUtf8(it.shortName), it.tags});
        // The default job at the item's rate; pressing and dyeing on every card.
        for (int j = 0; j < jobs.size(); ++j) {
            const bool isDefault = j == it.defaultJob;
            if (!isDefault && j != HistoryPressJob && j != HistoryDyeingJob)
                continue;
            const int rate = isDefault ? it.rate : j == HistoryPressJob ? 20 : 150;
            d.execute(QStringLiteral("INSERT INTO JobRate (JobRateID, ItemID, JobID, JobName, "
                                     "Rate, DefaultJob) VALUES (?, ?, ?, ?, ?, ?)"),
                      {++rateId, i + 1, j + 1, QString::fromUtf8(jobs[j].name), rate,
                       isDefault ? QStringLiteral("Y") : QStringLiteral("N")});
        }
    }
    for (qint64 id = 1; id <= shape.customers(); ++id) {
        masters::AccountRecord a;
        a.accountName = historyCustomerName(id);
        const HistoryState &state = historyState(shape, id);
        a.city = historyCity(shape, id);
        a.state = QString::fromUtf8(state.name);
        a.stateCode = QString::fromUtf8(state.code);
        a.mobile1 = QStringLiteral("98%1").arg(id * 7919 % 100000000, 8, 10, QLatin1Char('0'));
        // Where the clerk finds them, as a shop's customers carry it: house, ward, area, a
        // landline for one in three and a second mobile for one in five.
        a.address = historyHouse(id);
        a.address2 = QStringLiteral("Ward %1").arg(id % 80 + 1);
        a.area = historyArea(id);
        if (id % 3 == 0)
            a.phone =
                QStringLiteral("020-2%1").arg(id * 104729 % 10000000, 7, 10, QLatin1Char('0'));
        if (id % 5 == 0)
            a.mobile2 =
                QStringLiteral("97%1").arg(id * 15485863 % 100000000, 8, 10, QLatin1Char('0'));
        if (historyRegistered(id))
            a.gstNo = benchGstin(QStringLiteral("%1AAACR%2K1Z")
                                     .arg(a.stateCode)
                                     .arg(id % 10000, 4, 10, QLatin1Char('0')));
        if (masters::addAccount(QString(), a) != id)
            throw std::runtime_error("the customers must be the shop's first accounts");
    }
    tx.commit();
}

// ---- a day through the stores

// What a day's documents are numbered by: orders by day and place, receipts in turn.
inline qint64 historyOrderNo(const Shape &shape, int dayIndex, int order)
{
    return qint64(dayIndex) * shape.ordersPerDay + order + 1;
}
// One bill of the day in this many is on a booklet.
constexpr int HistoryBillsPerBooklet = 50;
// Never collected: the garments wait at the shop, the order in the delivery window's list.
inline bool historyLeftAtTheShop(int order)
{
    return order % 100 == 8;
}
// Handed over whole by the whole-line delivery, which takes its money.
inline bool historyWholeLine(int order)
{
    return order % 50 == 24;
}
inline bool historyReceiptAfterwards(int order)
{
    return order % 3 != 0 && order % 50 != 49 && !historyWholeLine(order);
}
// A line of the day's combined receipt: money on account from the order's customer.
inline bool historyOnAccount(int order)
{
    return order % 10 == 7;
}
// The receipt numbers a day takes: its quick receipts', then its combined receipt's lines'.
inline int historyReceiptsPerDay(const Shape &shape)
{
    int n = 0;
    for (int i = 0; i < shape.ordersPerDay; ++i)
        n += historyReceiptAfterwards(i) + historyOnAccount(i);
    return n;
}

// A garment line as the order form adds it: the item's default job, the jobs the clerk adds
// in the grid, the amount their total.
inline orders::GarmentLine historyGarment(db::Database &d, int itemIndex, int qty,
                                          const QList<int> &extraJobs)
{
    using namespace orders;
    const OrderFormPolicy &policy = discountBeforeTaxPolicy();
    const HistoryItem &it = historyItems().at(itemIndex);
    const data::Money pieces(qty);
    QList<JobRow> grid = defaultJobRows(d, itemIndex + 1, pieces, TaxMode::Exclusive, policy);
    for (const int job : extraJobs) {
        grid.append(emptyJobRow());
        grid.last()[ColJob] = QString::fromUtf8(historyJobs().at(job).shortName);
        placeTypedJob(d, grid, int(grid.size()) - 1, itemIndex + 1, pieces, TaxMode::Exclusive,
                      policy);
    }
    const qint64 line = nextTransactionId(d);
    const QString amount = jobGridTotal(grid);
    OrderLines lines;
    lines.addLine({QString::number(qty), QString::number(itemIndex + 1), QString::fromUtf8(it.name),
                   historyColour(line), historyRemarks(line), amount, QStringLiteral("0"),
                   QStringLiteral("0"), amount, QString::number(it.tags), QString::number(line)},
                  grid);
    return lines.lines().first();
}

// Books day `dayIndex` (from 0, on `day`) through the stores, inside the caller's
// transaction if there is one: its orders, their bills, changes and receipts.
inline void bookDay(db::Database &d, const Shape &shape, const QDate &day, int dayIndex)
{
    using namespace orders;
    const OrderFormPolicy &policy = discountBeforeTaxPolicy();
    const int itemCount = int(historyItems().size());
    QVector<qint64> orderIds(shape.ordersPerDay);
    for (int i = 0; i < shape.ordersPerDay; ++i) {
        const qint64 customer = historyCustomer(shape, day, i);
        OrderRecord o;
        o.transactionType = QStringLiteral("Order Form");
        o.date = day;
        o.deliveryDate = day.addDays(2);
        o.vchNo = QString::number(historyOrderNo(shape, dayIndex, i));
        o.accountId = customer;
        o.accountName = historyCustomerName(customer);
        const int garments = 1 + i % 4;
        for (int g = 0; g < garments; ++g) {
            QList<int> extra;
            const int item = (i * 5 + g * 3) % itemCount;
            if ((i + g) % 3 == 0 && historyItems().at(item).defaultJob != HistoryPressJob)
                extra << HistoryPressJob;
            if ((i + 2 * g) % 17 == 0)
                extra << HistoryDyeingJob;
            o.lines << historyGarment(d, item, 1 + (i + g) % 3, extra);
        }
        if (i % 4 == 1) {
            o.received = data::Money(100);
            o.payment.cash = o.received;
        }
        orderIds[i] = policy.save(d, QString(), o, false).voucherId;
    }

    delivery::DeliveryStore store(d);
    int billOfDay = 0;
    const auto deliver = [&](int i, const QDate &date, bool firstPiece, bool last) {
        delivery::DeliveryInput in;
        in.orderId = orderIds[i];
        in.details.date = date;
        in.details.deliveredTo = i % 5 == 0 ? QStringLiteral("Self") : QStringLiteral("Driver");
        if (last && i % 3 == 0)
            in.details.amountReceived = data::CustomerBalances(d).billBalance(orderIds[i]).toText();
        // The first part: one piece of the first garment line.
        for (const delivery::OrderLine &l : store.deliverableLines(orderIds[i])) {
            in.lines << delivery::LineDelivery{l.transactionId,
                                               firstPiece ? QStringLiteral("1")
                                                          : delivery::generalNumber(l.balance)};
            if (firstPiece)
                break;
        }
        const qint64 bill = store.save(QString(), in);
        if (billOfDay++ % HistoryBillsPerBooklet == 0)
            d.execute(QStringLiteral("UPDATE Voucher SET BookletNo = ? WHERE VoucherID = ?"),
                      {QString::number(historyOrderNo(shape, dayIndex, i)), bill});
    };
    const auto split = [](int i) { return i % 10 == 9; };
    movement::WholeLineDeliveryStore wholeLines(d);
    for (int i = 0; i < shape.ordersPerDay; ++i) {
        if (historyLeftAtTheShop(i))
            continue;
        if (!historyWholeLine(i)) {
            deliver(i, day.addDays(2), split(i), !split(i));
            continue;
        }
        movement::WholeLineDelivery whole;
        whole.orderId = orderIds[i];
        whole.details.date = day.addDays(2);
        whole.details.deliveredTo = QStringLiteral("Self");
        whole.details.amountReceived = data::CustomerBalances(d).billBalance(orderIds[i]).toText();
        for (const movement::WholeLine &l : wholeLines.dueLines(orderIds[i]))
            whole.lines << movement::WholeLineTick{l.transactionId, true};
        wholeLines.deliver(QString(), whole);
    }
    // One split order in three gets a garment more after its first part went home.
    for (int i = 0; i < shape.ordersPerDay; ++i) {
        if (i % 30 != 29)
            continue;
        const auto loaded = loadOrder(d, policy, orderIds[i]);
        if (!loaded)
            throw std::runtime_error("an order booked today is gone");
        OrderRecord o = loaded->record;
        o.lines << historyGarment(d, (i + 7) % itemCount, 1, {});
        policy.save(d, QString(), o, false);
    }
    for (int i = 0; i < shape.ordersPerDay; ++i)
        if (split(i))
            deliver(i, day.addDays(3), false, true);

    qint64 receiptNo = qint64(dayIndex) * historyReceiptsPerDay(shape);
    for (int i = 0; i < shape.ordersPerDay; ++i) {
        if (!historyReceiptAfterwards(i))
            continue;
        const qint64 customer = historyCustomer(shape, day, i);
        const data::Money balance = data::CustomerBalances(d).billBalance(orderIds[i]);
        receipts::QuickReceipt r;
        r.number = QString::number(++receiptNo);
        r.date = day.addDays(4);
        r.accountId = customer;
        r.accountText =
            historyCustomerName(customer) + QStringLiteral(" : ") + historyCity(shape, customer);
        r.amount = balance;
        // A remark typed on one receipt in five, which the receipt keeps as its narration too.
        if (i % 5 == 1)
            r.remark =
                i % 3 == 0 ? QStringLiteral("Paid by UPI") : QStringLiteral("Cash at counter");
        if (i % 7 == 2) { // the paise let go
            r.amount = data::Money::fromDouble(std::floor(balance.toDouble()));
            r.discount = balance - r.amount;
        }
        receipts::BillRow bill;
        bill.refId = orderIds[i];
        bill.billNo = QString::number(historyOrderNo(shape, dayIndex, i));
        bill.date = day;
        bill.refAmt = balance;
        bill.adjAmt = balance;
        r.adjustments = {bill};
        r.orderNos = receipts::settledBillNos(r.adjustments);
        receipts::saveQuickReceipt(d, QString(), r);
    }
    receipts::CombinedReceipt onAccount;
    onAccount.date = day.addDays(4);
    onAccount.longNarration = QStringLiteral("Money on account");
    for (int i = 0; i < shape.ordersPerDay; ++i) {
        if (!historyOnAccount(i))
            continue;
        const qint64 customer = historyCustomer(shape, day, i);
        onAccount.lines.append({QString::number(++receiptNo), customer,
                                historyCustomerName(customer), data::Money(50),
                                i % 20 == 7 ? QStringLiteral("UPI") : QStringLiteral("Cash")});
    }
    if (!onAccount.lines.isEmpty()) {
        // Its Vch No. is free among the book's vouchers: its first line's receipt number, which
        // no quick receipt holds, running on from day to day as the receipts' numbers do.
        onAccount.vchNo = onAccount.lines.first().receiptNo;
        receipts::saveCombinedReceipt(d, QString(), onAccount);
        data::RepairReceipts(d);
    }
}

// ---- days copied with SQL

namespace copying {

// How far one day moves each kind of key and number on, read from the first day.
struct DaySteps
{
    qint64 vouchers = 0, lines = 0, bills = 0, receipts = 0;
};

// Day 0's documents are the vouchers before the first order of a later day.
inline DaySteps daySteps(db::Database &d, const Shape &shape, const QDate &firstDay)
{
    DaySteps s;
    s.vouchers = d.scalar(QStringLiteral("SELECT IFNULL((SELECT min(VoucherID) - 1 FROM Voucher "
                                         "WHERE TransactionType = 'Order Form' AND Date > ?), "
                                         "(SELECT max(VoucherID) FROM Voucher))"),
                          {firstDay})
                     .toLongLong();
    s.lines = d.scalar(QStringLiteral("SELECT max(TransactionID) FROM [Transaction] WHERE "
                                      "VoucherID <= ?"),
                       {s.vouchers})
                  .toLongLong();
    s.bills = d.scalar(QStringLiteral("SELECT max(CAST(PurchaseBillNo AS INTEGER)) FROM Voucher "
                                      "WHERE TransactionType = 'Sale' AND VoucherID <= ?"),
                       {s.vouchers})
                  .toLongLong();
    s.receipts = historyReceiptsPerDay(shape);
    return s;
}

// SQL over the seed row `s`, the day offset `k` and the steps and texts `c` (see copyDays).
inline QString shifted(const QString &column, const char *step)
{
    return QStringLiteral("CASE WHEN s.%1 > 0 THEN s.%1 + k * c.%2 ELSE s.%1 END")
        .arg(column, QLatin1String(step));
}
inline QString shiftedText(const QString &column, const char *step)
{
    return QStringLiteral("CASE WHEN s.%1 GLOB '[0-9]*' THEN CAST(CAST(s.%1 AS INTEGER) + "
                          "k * c.%2 AS TEXT) ELSE s.%1 END")
        .arg(column, QLatin1String(step));
}
inline QString shiftedDate(const QString &column)
{
    return QStringLiteral("CASE WHEN length(s.%1) >= 10 THEN date(substr(s.%1, 1, 10), '+' || "
                          "k || ' days') || substr(s.%1, 11) ELSE s.%1 END")
        .arg(column);
}
inline QString customerOf(const QString &column)
{
    return QStringLiteral("CASE WHEN s.%1 > 0 THEN s.%1 + ((c.day0 + k) % c.days - c.day0 % "
                          "c.days) * c.perDay ELSE s.%1 END")
        .arg(column);
}
inline QString nameOf(const QString &column, const QString &account, bool withCity = false)
{
    return QStringLiteral("CASE WHEN s.%1 IS NULL THEN NULL ELSE (SELECT a.AccountName%2 FROM "
                          "Account a WHERE a.AccountID = %3) END")
        .arg(column,
             withCity ? QStringLiteral(" || c.cityAfter || IFNULL(a.City, c.empty)") : QString(),
             customerOf(account));
}
// A tax line's copy of a column of its customer's account.
inline QString accountColumn(const QString &column, const QString &accountColumn)
{
    return QStringLiteral("CASE WHEN s.%1 IS NULL THEN NULL ELSE (SELECT a.%2 FROM Account a "
                          "WHERE a.AccountID = %3) END")
        .arg(column, accountColumn, customerOf(QStringLiteral("AccountID")));
}
// The same for a column a bill keeps as billed: an empty text where the account holds none.
inline QString billedColumn(const QString &column, const QString &accountColumn)
{
    return QStringLiteral("CASE WHEN s.%1 IS NULL THEN NULL ELSE coalesce((SELECT a.%2 FROM "
                          "Account a WHERE a.AccountID = %3), '') END")
        .arg(column, accountColumn, customerOf(QStringLiteral("AccountID")));
}
// The word `n` of a vocabulary table, the index taken modulo its size.
inline QString word(const char *table, const QString &n)
{
    return QStringLiteral("(SELECT t FROM temp.%1 WHERE n = (%2) % (SELECT count(*) FROM "
                          "temp.%1))")
        .arg(QLatin1String(table), n);
}
// historyColour and historyRemarks of the line whose id is `line`.
inline QString colourOfLine(const QString &line)
{
    return QStringLiteral("CASE WHEN (%1) % 10 < 8 THEN %2 ELSE c.empty END")
        .arg(line, word("history_colour", QStringLiteral("(%1) * 7").arg(line)));
}
inline QString remarksOfLine(const QString &line)
{
    return QStringLiteral("CASE WHEN (%1) % 10 >= 3 THEN c.empty WHEN (%1) % 400 = 0 THEN "
                          "c.slipBefore || (%1) || c.slipAfter ELSE %2 || c.placeBefore || %3 "
                          "END")
        .arg(line, word("history_defect", QStringLiteral("(%1) / 10").arg(line)),
             word("history_place", QStringLiteral("(%1) / 10 / (SELECT count(*) FROM "
                                                  "temp.history_defect)")
                                       .arg(line)));
}

// The vocabularies of the line texts, in small tables of this connection only.
inline void writeVocabularies(db::Database &d)
{
    const struct
    {
        const char *table;
        const QStringList &words;
    } lists[] = {{"history_colour", historyColours()},
                 {"history_defect", historyDefects()},
                 {"history_place", historyPlaces()}};
    for (const auto &l : lists) {
        d.executeScript(QStringLiteral("DROP TABLE IF EXISTS temp.%1; CREATE TEMP TABLE %1 (n "
                                       "INTEGER PRIMARY KEY, t TEXT);")
                            .arg(QLatin1String(l.table)));
        for (int n = 0; n < l.words.size(); ++n)
            d.execute(QStringLiteral("INSERT INTO temp.%1 (n, t) VALUES (?, ?)")
                          .arg(QLatin1String(l.table)),
                      {n, l.words.at(n)});
    }
}

} // namespace copying

// Copies day 0 (booked through the stores on `firstDay` as the company's first documents)
// into days [from, to): each copy's rows as the stores would have written them that day.
// Runs inside the caller's transaction if there is one.
inline void copyDays(db::Database &d, const Shape &shape, const QDate &firstDay, int from, int to)
{
    using namespace copying;
    if (from >= to)
        return;
    const DaySteps steps = daySteps(d, shape, firstDay);
    writeVocabularies(d);
    const QString line = shifted(QStringLiteral("TransactionID"), "lines");
    const QString colour = colourOfLine(line);
    const QString remarks = remarksOfLine(line);
    const QString dates[] = {QStringLiteral("Date"),         QStringLiteral("EntryDate"),
                             QStringLiteral("DeliveryDate"), QStringLiteral("DueDate"),
                             QStringLiteral("DeliveredOn"),  QStringLiteral("ChequeDate")};
    struct Column
    {
        QString name, sql;
    };
    const auto copyTable = [&](const QString &table, const QVector<Column> &changed) {
        const QStringList columns = d.columns(table);
        QStringList select;
        for (const QString &c : columns) {
            QString sql = QStringLiteral("s.") + db::quoteName(c);
            for (const QString &date : dates)
                if (c == date)
                    sql = shiftedDate(c);
            for (const Column &ch : changed)
                if (ch.name == c)
                    sql = ch.sql;
            select << sql;
        }
        QStringList quoted;
        for (const QString &c : columns)
            quoted << db::quoteName(c);
        d.execute(
            QStringLiteral(
                "WITH RECURSIVE c(vouchers, lines, bills, receipts, orders, day0, days, perDay, "
                "lastDay, empty, placeBefore, slipBefore, slipAfter, cityAfter) AS (SELECT ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?), "
                "n(k) AS (SELECT ? UNION ALL SELECT k + 1 FROM n, c WHERE k + 1 < c.lastDay) "
                "INSERT INTO %1 (%2) SELECT %3 FROM n, c, %1 s WHERE s.VoucherID BETWEEN 1 AND "
                "c.vouchers ORDER BY k, s.rowid")
                .arg(db::quoteName(table), quoted.join(QStringLiteral(", ")),
                     select.join(QStringLiteral(", "))),
            {steps.vouchers, steps.lines, steps.bills, steps.receipts, shape.ordersPerDay,
             firstDay.toJulianDay(), shape.customerDays, shape.ordersPerDay, to,
             QString(QLatin1String("")), QStringLiteral(" on "), QStringLiteral("Keep with slip "),
             QStringLiteral(", customer's own marking"), QStringLiteral(" : "), from});
    };
    const QString type = QStringLiteral("s.TransactionType");
    const QString voucher = shifted(QStringLiteral("VoucherID"), "vouchers");
    const QString account = customerOf(QStringLiteral("AccountID"));
    const QString name = nameOf(QStringLiteral("AccountName"), QStringLiteral("AccountID"));
    db::Transaction tx(d);
    copyTable(
        QStringLiteral("Voucher"),
        {{QStringLiteral("VoucherID"), voucher},
         // a whole-line delivery's receipt is numbered as its order, which it names in ON2
         {QStringLiteral("VchNo"),
          QStringLiteral("CASE WHEN %1 = 'Receipt' AND IFNULL(s.ON2, 0) = 0 THEN %2 ELSE %3 END")
              .arg(type, shiftedText(QStringLiteral("VchNo"), "receipts"),
                   shiftedText(QStringLiteral("VchNo"), "orders"))},
         {QStringLiteral("PurchaseBillNo"),
          QStringLiteral("CASE WHEN %1 = 'Sale' THEN %2 WHEN %1 = 'Receipt' AND IFNULL(s.ON2, 0) "
                         "= 0 THEN %3 WHEN %1 = 'Receipt' THEN %4 ELSE s.PurchaseBillNo END")
              .arg(type, shiftedText(QStringLiteral("PurchaseBillNo"), "bills"),
                   shiftedText(QStringLiteral("PurchaseBillNo"), "receipts"),
                   shiftedText(QStringLiteral("PurchaseBillNo"), "orders"))},
         {QStringLiteral("GRRRNo"), shiftedText(QStringLiteral("GRRRNo"), "orders")},
         {QStringLiteral("BookletNo"), shiftedText(QStringLiteral("BookletNo"), "orders")},
         {QStringLiteral("ON2"),
          QStringLiteral("CASE WHEN %1 = 'Sale' OR (%1 = 'Receipt' AND s.ON2 > 0) THEN %2 ELSE "
                         "s.ON2 END")
              .arg(type, shifted(QStringLiteral("ON2"), "vouchers"))},
         {QStringLiteral("AccountID"), account},
         {QStringLiteral("AccountName"), name},
         {QStringLiteral("PartyID"), customerOf(QStringLiteral("PartyID"))},
         {QStringLiteral("PartyName"),
          nameOf(QStringLiteral("PartyName"), QStringLiteral("PartyID"))},
         // A bill's party as billed: its customer's as the delivery took them, empty for none.
         {QStringLiteral("GSTIN"), billedColumn(QStringLiteral("GSTIN"), QStringLiteral("OT21"))},
         {QStringLiteral("StateCode"),
          billedColumn(QStringLiteral("StateCode"), QStringLiteral("OT23"))},
         {QStringLiteral("AdharCardNo"),
          billedColumn(QStringLiteral("AdharCardNo"), QStringLiteral("OT22"))},
         {QStringLiteral("PartyType"),
          billedColumn(QStringLiteral("PartyType"), QStringLiteral("PartyType"))},
         {QStringLiteral("ITPAN"),
          billedColumn(QStringLiteral("ITPAN"), QStringLiteral("ITPAN"))}});
    const QVector<Column> lineColumns{
        {QStringLiteral("VoucherID"), voucher},
        {QStringLiteral("TransactionID"), line},
        {QStringLiteral("VchNo"), shiftedText(QStringLiteral("VchNo"), "orders")},
        {QStringLiteral("AccountID"), account},
        {QStringLiteral("AccountName"), name},
        {QStringLiteral("Colour"), colour},
        {QStringLiteral("Remarks"), remarks}};
    QVector<Column> garmentColumns = lineColumns;
    garmentColumns.append({QStringLiteral("ON2"), shifted(QStringLiteral("ON2"), "vouchers")});
    copyTable(QStringLiteral("Transaction"), garmentColumns);
    copyTable(QStringLiteral("Details"), lineColumns);
    // A delivery's postings carry the order (ON2) and its number (ON1); a receipt's its own.
    copyTable(QStringLiteral("Tran"),
              {{QStringLiteral("VoucherID"), voucher},
               {QStringLiteral("AccountID"), account},
               {QStringLiteral("AccountName"), name},
               {QStringLiteral("ON2"), shifted(QStringLiteral("ON2"), "vouchers")},
               {QStringLiteral("ON1"),
                QStringLiteral("CASE WHEN s.TranType <> 'Receipt' THEN s.ON1 WHEN s.ON2 > 0 THEN "
                               "%1 ELSE %2 END")
                    .arg(shifted(QStringLiteral("ON1"), "orders"),
                         shifted(QStringLiteral("ON1"), "receipts"))}});
    // An order's bill row, and a receipt's adjustments against it.
    const QString adjustment = QStringLiteral("s.Method = 'Adjustment'");
    copyTable(QStringLiteral("Ref"),
              {{QStringLiteral("VoucherID"), voucher},
               {QStringLiteral("RefID"), shifted(QStringLiteral("RefID"), "vouchers")},
               {QStringLiteral("VchNo"),
                QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
                    .arg(adjustment, shifted(QStringLiteral("VchNo"), "receipts"),
                         shifted(QStringLiteral("VchNo"), "orders"))},
               {QStringLiteral("RefNo"), shifted(QStringLiteral("RefNo"), "orders")},
               {QStringLiteral("AccountID"), account},
               {QStringLiteral("AccountName"),
                QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
                    .arg(adjustment,
                         nameOf(QStringLiteral("AccountName"), QStringLiteral("AccountID"), true),
                         name)}});
    copyTable(
        QStringLiteral("VAT"),
        {{QStringLiteral("VoucherID"), voucher},
         {QStringLiteral("PartyID"), customerOf(QStringLiteral("PartyID"))},
         {QStringLiteral("AccountID"), account},
         {QStringLiteral("PartyName"),
          nameOf(QStringLiteral("PartyName"), QStringLiteral("PartyID"))},
         {QStringLiteral("AccountName"), name},
         {QStringLiteral("PurchaseBillNo"), shiftedText(QStringLiteral("PurchaseBillNo"), "bills")},
         {QStringLiteral("GSTIN"), accountColumn(QStringLiteral("GSTIN"), QStringLiteral("OT21"))},
         {QStringLiteral("StateCode"),
          accountColumn(QStringLiteral("StateCode"), QStringLiteral("OT23"))},
         {QStringLiteral("AdharCardNo"),
          accountColumn(QStringLiteral("AdharCardNo"), QStringLiteral("OT22"))},
         {QStringLiteral("VchNo"), shifted(QStringLiteral("VchNo"), "bills")}});
    copyTable(QStringLiteral("BillPieces"),
              {{QStringLiteral("VoucherID"), voucher},
               {QStringLiteral("OrderID"), shifted(QStringLiteral("OrderID"), "vouchers")},
               {QStringLiteral("TransactionID"), line}});
    copyTable(QStringLiteral("BillShares"),
              {{QStringLiteral("VoucherID"), voucher},
               {QStringLiteral("OrderID"), shifted(QStringLiteral("OrderID"), "vouchers")}});
    // A key day 0 gave above every key left (a document it deleted), each copied day gives
    // too: the mark of the last day's, as its stores would have left it.
    if (d.hasTable(QStringLiteral("KeyMarks")))
        for (const auto &[table, step] : {std::pair{QStringLiteral("Voucher"), steps.vouchers},
                                          std::pair{QStringLiteral("Transaction"), steps.lines}})
            if (step > 0)
                d.execute(QStringLiteral("UPDATE KeyMarks SET Highest = max(Highest, (Highest - 1) "
                                         "% ? + 1 + (? - 1) * ?) WHERE KeyTable = ?"),
                          {step, to, step, table});
    tx.commit();
}

} // namespace history
