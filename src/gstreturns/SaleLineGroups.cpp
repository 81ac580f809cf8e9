#include "gstreturns/SaleLineGroups.h"

#include "gstreturns/ExactSums.h"
#include "gstreturns/ReturnFiles.h"
#include "gstreturns/SectionSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"

#include <QSet>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace gstreturns {

// The names below are kept apart from those of other files built in the same unit.
namespace saleLineGrouping {

// The columns of the pass over the lines. The conditions of the sections are worked out by
// the database, so a Null amount, region or flag counts exactly as in the sections' rules.
enum LineColumn {
    EntryDate,
    VoucherId,
    IgstRate,
    CgstRate,
    SgstRate,
    AdditionalRate,
    Ot3,
    Taxable,
    Igst,
    Cgst,
    Sgst,
    AdditionalTax,
    HsnCode,
    State,
    ExportedRate,
    ToRegistered,
    LargeInterstate,
    SmallSupply,
    Gst,
    Export,
    NilRated,
    ZeroTaxType,
    InputTaxCredit,
    RowId,
    DocIgst,
    Gstin,
};

// The period's sale lines, with the conditions of the sections worked out. Lines under
// another tax system count only as exports and nil-rated or exempt supplies. DocIgst tells
// whether the line's bill charged integrated tax (saleLineOfIgstBill(), whose mark, the
// shop's state, is the first).
const QString &saleLinesOfPeriod()
{
    static const QString sql =
        QStringLiteral(
            "SELECT EntryDate, VoucherID, IGSTPercentage, CGSTPercentage, SGSTPercentage, "
            "AdditionalTaxPercentage, OT3, TaxableAmt, IGSTAmount, CGSTAmount, SGSTAmount, "
            "AdditionalTaxAmount, HSNCode, "
            "%3, "
            // The exported rate: IGST, else CGST + SGST.
            "CASE WHEN IFNULL(IGSTPercentage, 0) <> 0 THEN IGSTPercentage "
            "ELSE IFNULL(CGSTPercentage, 0) + IFNULL(SGSTPercentage, 0) END, "
            "InputTaxCredit = 'Y', "
            // The marks of several terms as CASEs, which the engine stops working out at the
            // first false term (as a plain value it would work out every term of each).
            // An export is reported with the exports only, never also as a sale to consumers.
            "CASE WHEN Region = 'Central' AND InputTaxCredit = 'N' AND TotalAmount > 250000 AND "
            "NOT %1 THEN 1 END, "
            "CASE WHEN InputTaxCredit = 'N' AND NOT (TotalAmount > 250000 AND Region = "
            "'Central') AND NOT %1 THEN 1 END, "
            "TaxSystem = 'GST', %1, "
            // Nil-rated and exempt supplies, in exemp alone; an export is reported with the
            // exports.
            "CASE WHEN %2 AND NOT %1 THEN 1 END, CASE WHEN ZeroTaxType = 'Exempt' THEN "
            "'Exempt' ELSE 'Zero Rated' END, InputTaxCredit, rowid, "
            "%4, GSTIN FROM VAT WHERE EntryDate >= ? AND EntryDate < ? AND TransactionType = "
            "'Sale'")
            .arg(exportSaleLine(), untaxedLine(), twoDigitState(QStringLiteral("StateCode")),
                 saleLineOfIgstBill());
    return sql;
}

// The sums of a group: taxable value, IGST, CGST, SGST and additional tax, and its lines.
struct Sums
{
    std::array<ExactSum, 5> amounts;
    qint64 lines = 0;

    void add(const std::array<db::Value, 5> &line)
    {
        for (size_t i = 0; i < amounts.size(); ++i)
            amounts[i].add(line[i]);
        ++lines;
    }
    // The sums of the same group in a later run of days.
    void add(const Sums &later)
    {
        for (size_t i = 0; i < amounts.size(); ++i)
            amounts[i].add(later.amounts[i]);
        lines += later.lines;
    }
};

template <size_t N> struct KeyOrder
{
    bool operator()(const std::array<db::Value, N> &a, const std::array<db::Value, N> &b) const
    {
        for (size_t i = 0; i < N; ++i) {
            const int c = db::compare(a[i], b[i]);
            if (c != 0)
                return c < 0;
        }
        return false;
    }
};

// Groups in the order of their keys, which is the order the sections list them in.
template <size_t N> using Groups = std::map<std::array<db::Value, N>, Sums, KeyOrder<N>>;

template <size_t N>
void addTo(Groups<N> &groups, std::array<db::Value, N> &&key, const std::array<db::Value, 5> &line)
{
    auto it = groups.find(key);
    if (it == groups.end())
        it = groups.emplace(std::move(key), Sums()).first;
    it->second.add(line);
}

// The bills' values: taxable value, taxes and cess of all their lines, by their whole-number
// keys. A bill's lines come one after another, so a run of them adds to one entry; entries of
// one bill from several runs are added up by billValues().
struct BillRun
{
    qint64 voucher;
    ExactSum value;
};
using BillValues = std::vector<BillRun>;

// The groups one part of the period gives. A small supply's group is keyed first by whether
// its bill charged integrated tax, the party's state and GST number: the place of supply they
// make is worked out once per group after the pass.
struct PartGroups
{
    Groups<7> b2b;
    Groups<4> large;
    Groups<8> small;
    Groups<1> hsn;
    Groups<2> hsnRates;
    Groups<3> nilRated;
    BillValues bills;
    std::vector<qint64> exports;
    // The bills that charged integrated tax, for the place of supply of their b2b and b2cl rows.
    QSet<qint64> igstBills;
    // What the sections read of the bills of the b2b and b2cl groups (billsOf()).
    QHash<qint64, QVector<QVariant>> billFields;
};

bool wholeKey(const db::Value &v, qint64 *key)
{
    if (v.type == db::Value::Type::Integer) {
        *key = v.integer;
        return true;
    }
    if (v.type == db::Value::Type::Real && std::fabs(v.real) < 9e15 &&
        v.real == std::nearbyint(v.real)) {
        *key = qint64(v.real);
        return true;
    }
    return false;
}

template <size_t N> void mergeInto(Groups<N> &into, Groups<N> &from)
{
    for (auto it = from.begin(); it != from.end();) {
        const auto next = std::next(it);
        const auto there = into.find(it->first);
        if (there == into.end())
            into.insert(from.extract(it));
        else
            there->second.add(it->second);
        it = next;
    }
}

// A period of fewer sale lines than this is read in one run on the caller's connection,
// whose pages stay cached from one listing to the next: beside so few lines, handing parts
// to other connections (each reading and decrypting its pages afresh) costs more than it
// saves.
constexpr qint64 OneRunLines = 20000;

// What the sections read of a bill: its number and date, the buyer's GST number and state as
// billed.
// Bills are found by their whole-number key, as the sections' join finds them.
QHash<qint64, QVector<QVariant>> billsOf(db::Database &company, const QVector<qint64> &vouchers)
{
    QHash<qint64, QVector<QVariant>> bills = db::columnsByKey(
        company, vouchers,
        QStringLiteral("SELECT vo.VoucherID, vo.PurchaseBillNo, vo.EntryDate, "
                       "%2, %3 FROM Voucher vo "
                       "LEFT JOIN Account acc ON acc.AccountID = vo.PartyID "
                       "WHERE vo.VoucherID IN (%1)")
            .arg(QStringLiteral("%1"),
                 billedParty(QStringLiteral("vo.VoucherID"), QStringLiteral("GSTIN"),
                             QStringLiteral("acc.OT21")),
                 billedParty(QStringLiteral("vo.VoucherID"), QStringLiteral("StateCode"),
                             QStringLiteral("acc.OT23"))));
    // What a bill saved with its Bill Amount asks for is its value (BillAmount).
    const QHash<qint64, data::Money> asked = storedBillAmounts(company, vouchers);
    for (auto it = bills.begin(); it != bills.end(); ++it) {
        const auto amount = asked.constFind(it.key());
        it->append(amount == asked.cend() ? QVariant() : QVariant(amount->toDouble()));
    }
    return bills;
}

template <size_t N> void collectVouchers(const Groups<N> &groups, QSet<qint64> &vouchers)
{
    for (const auto &[key, sums] : groups) {
        if (key[1].type == db::Value::Type::Integer)
            vouchers.insert(key[1].integer);
    }
}

// One entry per bill, in the order of their keys, adding up the runs of each bill in the
// order they come.
BillValues billValues(BillValues runs)
{
    const auto byKey = [](const BillRun &a, const BillRun &b) { return a.voucher < b.voucher; };
    if (!std::is_sorted(runs.begin(), runs.end(), byKey))
        std::stable_sort(runs.begin(), runs.end(), byKey);
    BillValues values;
    values.reserve(runs.size());
    for (const BillRun &run : runs) {
        if (!values.empty() && values.back().voucher == run.voucher)
            values.back().value.add(run.value);
        else
            values.push_back(run);
    }
    return values;
}

// The period in up to four runs of whole days, read side by side. The split depends on the
// period and on whether it holds OneRunLines sale lines, so a return adds its amounts up the
// same way on every computer.
QVector<Period> partsOf(db::Database &company, const Period &period)
{
    const qint64 days = period.from.daysTo(period.to) + 1;
    if (!period.from.isValid() || !period.to.isValid() || days < 2)
        return {period};
    // Counted on the type and date index alone, and no further than the limit.
    const qint64 lines =
        company
            .scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM VAT WHERE "
                                   "TransactionType = 'Sale' AND EntryDate >= ? AND "
                                   "EntryDate < ? LIMIT ?)"),
                    periodParams(period) + db::Params{OneRunLines})
            .toLongLong();
    if (lines < OneRunLines)
        return {period};
    const qint64 count = std::min<qint64>(4, days);
    QVector<Period> parts;
    for (qint64 i = 0; i < count; ++i)
        parts.append({period.from.addDays(days * i / count),
                      period.from.addDays(days * (i + 1) / count - 1)});
    return parts;
}

db::Value textValue(const char *text)
{
    db::Value v;
    v.type = db::Value::Type::Text;
    v.bytes = QByteArray(text);
    return v;
}

db::Value integerValue(qint64 n)
{
    db::Value v;
    v.type = db::Value::Type::Integer;
    v.integer = n;
    v.real = double(n);
    return v;
}

void groupPart(db::Database &company, const Period &part, int groupings, const QString &shopState,
               PartGroups &out)
{
    // The regions of exemp's rows, as the bills' tax places them.
    static const db::Value Central = textValue("Central"), Local = textValue("Local");
    static const db::Value Yes = integerValue(1), No = integerValue(0);
    // The columns of the current line; a text repeated from the line before (a date, a
    // place, a code) keeps its bytes.
    std::array<db::Value, Gstin + 1> at;
    company.forEachRow(
        saleLinesOfPeriod(), db::Params{shopState} + periodParams(part),
        [&](const db::RowView &row) {
            const auto v = [&at, &row](int column) -> const db::Value & {
                row.read(column, at[size_t(column)]);
                return at[size_t(column)];
            };
            if (row.isTrue(Export))
                out.exports.push_back(v(RowId).integer);
            const bool docIgst = row.isTrue(DocIgst);
            const bool nil = row.isTrue(NilRated);
            if ((groupings & SaleLineGroups::NilRated) && nil)
                addTo(out.nilRated, {v(ZeroTaxType), docIgst ? Central : Local, v(InputTaxCredit)},
                      {v(Taxable), db::Value(), db::Value(), db::Value(), db::Value()});
            if (!row.isTrue(Gst))
                return;
            const std::array<db::Value, 5> amounts = {v(Taxable), v(Igst), v(Cgst), v(Sgst),
                                                      v(AdditionalTax)};
            qint64 voucher = 0;
            // A line of no bill (a Null or 0 key) is in no invoice: the files skip it.
            const bool billed = wholeKey(v(VoucherId), &voucher) && voucher != 0;
            if (docIgst && billed)
                out.igstBills.insert(voucher);
            // A nil-rated line is reported in exemp alone; a line of no bill is in no invoice.
            if ((groupings & SaleLineGroups::B2b) && !nil && billed && row.isTrue(ToRegistered))
                addTo(out.b2b,
                      {v(EntryDate), v(VoucherId), v(IgstRate), v(CgstRate), v(SgstRate),
                       v(AdditionalRate), v(Ot3)},
                      amounts);
            if ((groupings & SaleLineGroups::B2cLarge) && !nil && billed &&
                row.isTrue(LargeInterstate))
                addTo(out.large, {v(EntryDate), v(VoucherId), v(ExportedRate), v(Ot3)}, amounts);
            if ((groupings & SaleLineGroups::B2cSmall) && !nil && row.isTrue(SmallSupply))
                addTo(out.small,
                      {docIgst ? Yes : No, v(State), v(Gstin), v(Ot3), v(IgstRate), v(CgstRate),
                       v(SgstRate), v(AdditionalRate)},
                      amounts);
            if (groupings & SaleLineGroups::Hsn)
                addTo(out.hsn, {v(HsnCode)}, amounts);
            if (groupings & SaleLineGroups::HsnRates)
                addTo(out.hsnRates, {v(HsnCode), v(ExportedRate)}, amounts);
            if ((groupings & (SaleLineGroups::B2b | SaleLineGroups::B2cLarge)) && billed) {
                if (out.bills.empty() || out.bills.back().voucher != voucher)
                    out.bills.push_back({voucher, ExactSum()});
                for (const db::Value &amount : amounts)
                    out.bills.back().value.add(amount);
            }
        });
}

// The page cache of a connection that reads parts of a period for this pass alone, in KiB.
constexpr int PassCacheKiB = 2048;

// Reads the parts on this connection and on as many more as the computer has cores for,
// each taking the next part not yet taken. A connection that cannot be opened takes none;
// the first error of a part is thrown once every thread has stopped.
void readParts(db::Database &company, const QVector<Period> &parts, int groupings,
               const QString &shopState, std::vector<PartGroups> &found)
{
    std::atomic<int> next{0};
    std::mutex failed;
    std::exception_ptr error;
    const auto take = [&](db::Database &d) {
        try {
            for (int i; (i = next++) < parts.size();) {
                PartGroups &part = found[size_t(i)];
                groupPart(d, parts[i], groupings, shopState, part);
                // The part's bills are read on the connection that read its lines, beside
                // the other parts, rather than all of them after the pass on one.
                QSet<qint64> voucherSet;
                collectVouchers(part.b2b, voucherSet);
                collectVouchers(part.large, voucherSet);
                QVector<qint64> vouchers(voucherSet.cbegin(), voucherSet.cend());
                std::sort(vouchers.begin(), vouchers.end());
                part.billFields = billsOf(d, vouchers);
                part.bills = billValues(std::move(part.bills));
            }
        } catch (...) {
            next = int(parts.size());
            const std::lock_guard<std::mutex> lock(failed);
            if (!error)
                error = std::current_exception();
        }
    };
    // Lines written by an open transaction are seen by this connection only.
    const int helpers =
        company.inTransaction() ? 0 : std::min(int(parts.size()), QThread::idealThreadCount()) - 1;
    std::vector<std::thread> threads;
    const qint64 savedCache =
        helpers > 0 ? company.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong() : 0;
    for (int t = 0; t < helpers; ++t) {
        threads.emplace_back([&] {
            std::shared_ptr<db::Database> own;
            try {
                own = company.openAnother();
                // It reads each page of its parts once, and forgets them when handed back:
                // a small cache reuses the memory of pages read rather than taking fresh
                // memory for every page.
                own->executeScript(QStringLiteral("PRAGMA cache_size = -%1;").arg(PassCacheKiB));
            } catch (const db::DbError &) {
                return; // the others read its parts
            }
            take(*own);
            try {
                own->executeScript(QStringLiteral("PRAGMA cache_size = %1;").arg(savedCache));
            } catch (const db::DbError &) {
                own->close(); // not kept for another caller with the small cache
            }
        });
    }
    // This connection's part is read with the helpers' small cache too; its own size is put
    // back after.
    {
        std::optional<db::Database::PassingRead> passing;
        if (helpers > 0) {
            try {
                passing.emplace(company);
            } catch (const db::DbError &) {
            }
        }
        take(company);
    }
    for (std::thread &t : threads)
        t.join();
    if (error)
        std::rethrow_exception(error);
}

// A bill's column, or Null when the line names no bill that exists.
QVariant billField(const QHash<qint64, QVector<QVariant>> &bills, const db::Value &voucher,
                   int field)
{
    if (voucher.type != db::Value::Type::Integer)
        return QVariant();
    const auto it = bills.constFind(voucher.integer);
    return it == bills.constEnd() ? QVariant() : it->value(field);
}

enum BillField { BillNo, BillDate, BuyerGstin, BuyerState, BillAmount };

// The two digits of the place of supply of a bill's rows, as its tax decides it.
QVariant billPlace(const QHash<qint64, QVector<QVariant>> &bills, const db::Value &voucher,
                   const QSet<qint64> &igstBills, const QString &shopState)
{
    qint64 key = 0;
    const bool igst = wholeKey(voucher, &key) && igstBills.contains(key);
    return placeCode(chargedPlace(igst, billField(bills, voucher, BuyerState).toString(),
                                  billField(bills, voucher, BuyerGstin).toString(), shopState));
}

db::Value placeValue(const QString &code)
{
    db::Value v;
    v.type = db::Value::Type::Text;
    v.bytes = code.toUtf8();
    return v;
}

// The small supplies' groups by their place of supply: those of bills without integrated tax
// in the shop's state, the others in the party's.
Groups<6> smallByPlace(const Groups<8> &small, const QString &shopState)
{
    Groups<6> out;
    const auto text = [](const db::Value &v) {
        return v.type == db::Value::Type::Text ? QString::fromUtf8(v.bytes)
                                               : db::variantText(v.toVariant());
    };
    for (const auto &[k, sums] : small) {
        const bool igst = k[0].type == db::Value::Type::Integer && k[0].integer != 0;
        const QString place = placeCode(chargedPlace(igst, text(k[1]), text(k[2]), shopState));
        std::array<db::Value, 6> key = {placeValue(place), k[3], k[4], k[5], k[6], k[7]};
        auto it = out.find(key);
        if (it == out.end())
            out.emplace(std::move(key), sums);
        else
            it->second.add(sums);
    }
    return out;
}

// The nil-rated and exempt notes and returns of the period (not those on exports), into the
// nil-rated groups: debit notes add, credit notes and sale returns take off.
void addNilNotes(db::Database &company, const Period &period, Groups<3> &nilRated)
{
    static const QString sql =
        QStringLiteral(
            "SELECT CASE WHEN ZeroTaxType = 'Exempt' THEN 'Exempt' ELSE 'Zero Rated' END, "
            "CASE WHEN VoucherID IN (SELECT VoucherID FROM VAT WHERE TransactionType IN "
            "('Debit.Note', 'Credit.Note', 'Sale Return') AND EntryDate >= ? AND EntryDate < ? "
            "AND %1) THEN 'Central' ELSE 'Local' END, InputTaxCredit, TaxableAmt, "
            "TransactionType = 'Debit.Note' FROM VAT WHERE TransactionType IN ('Debit.Note', "
            "'Credit.Note', 'Sale Return') AND EntryDate >= ? AND EntryDate < ? AND %2 AND NOT "
            "%3")
            .arg(igstLine(), untaxedLine(), noteOnExport());
    std::array<db::Value, 3> key;
    db::Value amount;
    company.forEachRow(sql, periodParams(period) + periodParams(period),
                       [&](const db::RowView &row) {
                           for (int k = 0; k < 3; ++k)
                               row.read(k, key[size_t(k)]);
                           row.read(3, amount);
                           const data::Money m = moneyOf(amount.toVariant());
                           auto it = nilRated.find(key);
                           if (it == nilRated.end())
                               it = nilRated.emplace(key, Sums()).first;
                           it->second.amounts[0].add(row.isTrue(4) ? m : -m);
                           ++it->second.lines;
                       });
}

// The bill's value as its tax invoice prints it: the Bill Amount it was saved with, else the
// taxable value, taxes and cess of its lines (not the money received, which its voucher
// keeps).
QVariant billValue(const BillValues &bills, const QHash<qint64, QVector<QVariant>> &fields,
                   const db::Value &voucher)
{
    qint64 key = 0;
    if (!wholeKey(voucher, &key))
        return QVariant();
    if (const QVariant asked = billField(fields, voucher, BillAmount); !asked.isNull())
        return asked;
    const auto it =
        std::lower_bound(bills.begin(), bills.end(), key,
                         [](const BillRun &run, qint64 wanted) { return run.voucher < wanted; });
    return it == bills.end() || it->voucher != key ? QVariant() : it->value.result();
}

} // namespace saleLineGrouping

SaleLineGroups groupSaleLines(db::Database &company, const Period &period, int groupings)
{
    using namespace saleLineGrouping;
    const QVector<Period> parts = partsOf(company, period);
    const QString shop = shopStateCode(company);
    std::vector<PartGroups> found(size_t(parts.size()));
    readParts(company, parts, groupings, shop, found);
    // The parts in date order: those of b2cs and the HSN summary add up their parts' sums. A
    // group of b2b or b2cl lies in one part, whose days come after those of the parts before
    // (the date leads its key and each part holds only its own days), so the parts' groups
    // follow one another in key order and are made into rows part by part, side by side.
    PartGroups all = std::move(found[0]);
    for (size_t i = 1; i < found.size(); ++i) {
        mergeInto(all.small, found[i].small);
        all.igstBills.unite(found[i].igstBills);
        mergeInto(all.hsn, found[i].hsn);
        mergeInto(all.hsnRates, found[i].hsnRates);
        mergeInto(all.nilRated, found[i].nilRated);
        all.exports.insert(all.exports.end(), found[i].exports.begin(), found[i].exports.end());
        all.bills.insert(all.bills.end(), found[i].bills.begin(), found[i].bills.end());
    }
    // Each part's bills are in the order of their keys already; a bill of several parts adds
    // up their values (exact sums, whatever their order).
    if (found.size() > 1)
        all.bills = billValues(std::move(all.bills));
    const Groups<6> small = smallByPlace(all.small, shop);
    if (groupings & SaleLineGroups::NilRated)
        addNilNotes(company, period, all.nilRated);
    const Groups<1> &hsn = all.hsn;
    const Groups<2> &hsnRates = all.hsnRates;

    SaleLineGroups out;
    out.exportLines = QVector<qint64>(all.exports.begin(), all.exports.end());
    const auto sum = [](const Sums &s, int i) { return s.amounts[size_t(i)].result(); };
    using Rows = QVector<QVector<QVariant>>;
    // A part's rows take its bills' columns from what that part read.
    const auto b2bRows = [&](const Groups<7> &b2b, const QHash<qint64, QVector<QVariant>> &bills) {
        Rows rows;
        rows.reserve(qsizetype(b2b.size()));
        for (const auto &[k, s] : b2b)
            rows.append({k[0].toVariant(), k[1].toVariant(), k[2].toVariant(), k[3].toVariant(),
                         k[4].toVariant(), k[5].toVariant(), k[6].toVariant(), sum(s, 0), sum(s, 1),
                         sum(s, 2), sum(s, 3), sum(s, 4), billField(bills, k[1], BillNo),
                         billField(bills, k[1], BillDate), billValue(all.bills, bills, k[1]),
                         billField(bills, k[1], BuyerGstin),
                         billPlace(bills, k[1], all.igstBills, shop)});
        return rows;
    };
    const auto largeRows = [&](const Groups<4> &large,
                               const QHash<qint64, QVector<QVariant>> &bills) {
        Rows rows;
        rows.reserve(qsizetype(large.size()));
        for (const auto &[k, s] : large)
            rows.append({k[0].toVariant(), k[1].toVariant(), k[3].toVariant(), k[2].toVariant(),
                         sum(s, 0), sum(s, 1), sum(s, 4), billField(bills, k[1], BillNo),
                         billValue(all.bills, bills, k[1]),
                         billPlace(bills, k[1], all.igstBills, shop)});
        return rows;
    };
    // found[0]'s groups were moved into `all`.
    const auto partB2b = [&](size_t i) -> const Groups<7> & { return i ? found[i].b2b : all.b2b; };
    const auto partLarge = [&](size_t i) -> const Groups<4> & {
        return i ? found[i].large : all.large;
    };
    const auto partBills = [&](size_t i) -> const QHash<qint64, QVector<QVariant>> & {
        return i ? found[i].billFields : all.billFields;
    };
    std::vector<std::future<std::pair<Rows, Rows>>> later;
    for (size_t i = 1; i < found.size(); ++i)
        later.push_back(std::async(std::launch::async, [&, i] {
            return std::make_pair(b2bRows(partB2b(i), partBills(i)),
                                  largeRows(partLarge(i), partBills(i)));
        }));
    Rows b2b = b2bRows(partB2b(0), partBills(0));
    Rows large = largeRows(partLarge(0), partBills(0));
    for (std::future<std::pair<Rows, Rows>> &part : later) {
        std::pair<Rows, Rows> rows = part.get();
        b2b.append(std::move(rows.first));
        large.append(std::move(rows.second));
    }
    out.b2b = db::Recordset(
        {QStringLiteral("EntryDate"), QStringLiteral("VoucherID"), QStringLiteral("IGSTPercentage"),
         QStringLiteral("CGSTPercentage"), QStringLiteral("SGSTPercentage"),
         QStringLiteral("AdditionalTaxPercentage"), QStringLiteral("OT3"), QStringLiteral("a"),
         QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"),
         QStringLiteral("BillNo"), QStringLiteral("BillDate"), QStringLiteral("BillTotal"),
         QStringLiteral("BuyerGSTIN"), QStringLiteral("Place")},
        std::move(b2b));
    out.b2cLarge = db::Recordset(
        {QStringLiteral("EntryDate"), QStringLiteral("VoucherID"), QStringLiteral("OT3"),
         QStringLiteral("Rate"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
         QStringLiteral("BillNo"), QStringLiteral("BillTotal"), QStringLiteral("Place")},
        std::move(large));
    {
        QVector<QVector<QVariant>> rows;
        rows.reserve(qsizetype(small.size()));
        for (const auto &[k, s] : small)
            rows.append({k[0].toVariant(), k[1].toVariant(), sum(s, 0), k[2].toVariant(), sum(s, 1),
                         k[3].toVariant(), sum(s, 2), k[4].toVariant(), sum(s, 3), k[5].toVariant(),
                         sum(s, 4)});
        out.b2cSmall = db::Recordset(
            {QStringLiteral("State"), QStringLiteral("OT3"), QStringLiteral("TaxableAmt"),
             QStringLiteral("IGSTPercentage"), QStringLiteral("IGSTAmount"),
             QStringLiteral("CGSTPercentage"), QStringLiteral("CGSTAmount"),
             QStringLiteral("SGSTPercentage"), QStringLiteral("SGSTAmount"),
             QStringLiteral("AdditionalTaxPercentage"), QStringLiteral("AdditionalTaxAmount")},
            std::move(rows));
    }
    {
        QVector<QVector<QVariant>> rows;
        rows.reserve(qsizetype(hsn.size()));
        for (const auto &[k, s] : hsn)
            rows.append({k[0].toVariant(), QVariant(qlonglong(s.lines)), sum(s, 0), sum(s, 1),
                         sum(s, 2), sum(s, 3), sum(s, 4)});
        out.hsn = db::Recordset({QStringLiteral("HSNCode"), QStringLiteral("n"),
                                 QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                 QStringLiteral("d"), QStringLiteral("e")},
                                std::move(rows));
    }
    {
        QVector<QVector<QVariant>> rows;
        rows.reserve(qsizetype(hsnRates.size()));
        for (const auto &[k, s] : hsnRates)
            rows.append({k[0].toVariant(), k[1].toVariant(), QVariant(qlonglong(s.lines)),
                         sum(s, 0), sum(s, 1), sum(s, 2), sum(s, 3), sum(s, 4)});
        out.hsnRates =
            db::Recordset({QStringLiteral("HSNCode"), QStringLiteral("Rate"), QStringLiteral("n"),
                           QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d"), QStringLiteral("e")},
                          std::move(rows));
    }
    {
        QVector<QVector<QVariant>> rows;
        rows.reserve(qsizetype(all.nilRated.size()));
        for (const auto &[k, s] : all.nilRated)
            rows.append({k[0].toVariant(), k[1].toVariant(), k[2].toVariant(), sum(s, 0)});
        out.nilRated = db::Recordset({QStringLiteral("ZeroTaxType"), QStringLiteral("Region"),
                                      QStringLiteral("InputTaxCredit"), QStringLiteral("a")},
                                     std::move(rows));
    }
    return out;
}

} // namespace gstreturns
