#include "gstreturns/Gstr3B.h"

#include "data/CompanyRecord.h"
#include "data/RecordValues.h"
#include "gstreturns/Amounts.h"
#include "gstreturns/ExactSums.h"
#include "gstreturns/FormatValue.h"
#include "gstreturns/ReturnFiles.h"
#include "gstreturns/SectionSupport.h"
#include "platform/db/Database.h"

#include <QHash>

#include <array>
#include <map>
#include <vector>

namespace gstreturns {

namespace {

using namespace stored;

const QString Gst = QStringLiteral("GST");
const QString Unregistered = QStringLiteral("Unregistered Dealer");
const QString Import = QStringLiteral("Import");
const QString Money = QStringLiteral("0.00");
const QString DebitNote = QStringLiteral("Debit.Note");
const QString CreditNote = QStringLiteral("Credit.Note");
const QString SaleReturn = QStringLiteral("Sale Return");

GridColumn text(const char *caption)
{
    GridColumn c;
    c.caption = QString::fromUtf8(caption);
    c.width = 8000;
    return c;
}

GridColumn amount(const char *caption)
{
    GridColumn c;
    c.caption = QString::fromUtf8(caption);
    c.width = 1500;
    c.align = Align::Right;
    c.numeric = true;
    c.format = Money;
    return c;
}

const QString UnregisteredTypes = QStringLiteral(
    "PurchaseTypeID IN (SELECT PurchaseTypeID FROM PurchaseType WHERE TaxationType = ?)");

// The company's heading columns of the print.
QList<QPair<QString, QVariant>> companyHeading(db::Database &company)
{
    const data::CompanyRecord c = data::loadCompanyRecord(company);
    using data::record::textValue;
    return {{QStringLiteral("c1"), textValue(c.CompanyName)},
            {QStringLiteral("c2"), textValue(c.Address)},
            {QStringLiteral("c3"), textValue(c.Address2)},
            {QStringLiteral("c4"), textValue(c.City)},
            {QStringLiteral("c5"), textValue(c.phone)},
            {QStringLiteral("c6"), textValue(c.Mobile)},
            {QStringLiteral("c7"), textValue(c.email)},
            {QStringLiteral("C8"), textValue(c.GSTNo)},
            {QStringLiteral("C9"), textValue(c.CSTNo)},
            // The spare column: an empty text, never Null.
            {QStringLiteral("C10"), data::record::entered(c.ReturnHeadingNote)}};
}

// A grid column as one text: each row's cell followed by a carriage return.
// A column's cells one per line, as the grid shows them: amounts in their picture.
QString columnText(const SectionGrid &grid, int column)
{
    const QString format = grid.columns.value(column).format;
    QString out;
    for (const GridRow &r : grid.rows) {
        const QString cell = r.cells.value(column);
        out += (format.isEmpty() || cell.isEmpty() ? cell : FormatValue(cell, format)) +
               QLatin1Char('\r');
    }
    return out;
}

} // namespace

namespace {

// The sums of tables 3.1, 4 and 5 in one pass over the period's lines: each line is marked
// once for every row it counts in (a line may count in several), then each row sums its
// marked lines. A Null mark (a Null column the row tests) counts the line nowhere.
struct Marks
{
    const char *name;
    QString condition;
    db::Params params;
};

QVector<Marks> rowMarks()
{
    const QString importType =
        QStringLiteral("PurchaseTypeID IN (SELECT PurchaseTypeID FROM PurchaseType WHERE "
                       "TypeOfCentralTransaction = ?)");
    // The lines the import rows count, written so that a Null column leaves a line out of
    // them rather than out of "All Other ITC" too.
    const QString anImport = QStringLiteral(
        "(COALESCE(Region, '') = ? AND COALESCE(TaxCategory, '') IN (?, ?) AND EXISTS (SELECT 1 "
        "FROM PurchaseType p WHERE p.PurchaseTypeID = VAT.PurchaseTypeID AND "
        "p.TypeOfCentralTransaction = ?))");
    const QString Y = QStringLiteral("Y");
    const QString goods = QStringLiteral("Goods"), services = QStringLiteral("Services");
    return {
        // 3.1 (d); the outward rows are summed by outwardRow() below.
        {"reverse",
         QStringLiteral("TransactionType = ? AND ") + UnregisteredTypes,
         {Purchase, Unregistered}},
        // 4
        {"goods",
         QStringLiteral("TransactionType = ? AND TaxCategory = ? AND Region = ? AND ") + importType,
         {Purchase, goods, Central, Import}},
        {"services",
         QStringLiteral("TransactionType = ? AND TaxCategory = ? AND Region = ? AND ") + importType,
         {Purchase, services, Central, Import}},
        {"urd",
         QStringLiteral("TransactionType = ? AND InputTaxCredit = ? AND ") + UnregisteredTypes,
         {Purchase, Y, Unregistered}},
        {"other",
         QStringLiteral("TransactionType = ? AND InputTaxCredit = ? AND PurchaseTypeID NOT IN "
                        "(SELECT PurchaseTypeID FROM PurchaseType WHERE TaxationType = ?) AND "
                        "NOT ") +
             anImport,
         {Purchase, Y, Unregistered, Central, goods, services, Import}},
        // 5
        {"inter",
         QStringLiteral("TransactionType = ? AND Region = ? AND TaxationType = ?"),
         {Purchase, Central, QStringLiteral("Tax Free")}},
        {"intra",
         QStringLiteral("TransactionType = ? AND Region = ? AND TaxationType = ?"),
         {Purchase, QStringLiteral("Local"), QStringLiteral("Tax Free")}},
    };
}

// The outward sums of 3.1 a line counts in, as one number worked out by the database once
// per line: -1 for none, else 3 x the kind of document (a sale, a debit note, a credit note or
// sale return) + the row of the supply (0: taxed, (a); 1: an export, (b); 2: nil-rated or
// exempt, (c)). Each outward supply is in one row, and a note or return nets into the row of
// the supply it amends.
QString outwardRow()
{
    return QStringLiteral(
               "CASE TransactionType WHEN 'Sale' THEN CASE WHEN %1 THEN 1 WHEN %3 THEN 2 ELSE "
               "0 END WHEN 'Debit.Note' THEN 3 + CASE WHEN %2 THEN 1 WHEN %3 THEN 2 ELSE 0 END "
               "WHEN 'Credit.Note' THEN 6 + CASE WHEN %2 THEN 1 WHEN %3 THEN 2 ELSE 0 END WHEN "
               "'Sale Return' THEN 6 + CASE WHEN %2 THEN 1 WHEN %3 THEN 2 ELSE 0 END ELSE -1 END")
        .arg(exportSaleLine(), noteOnExport(), untaxedLine());
}
// The names of the nine outward sums, in outwardRow()'s numbering.
const char *const OutwardSums[9] = {
    "outward",        "zero",          "nil",         "debitNotes",
    "zeroDebitNotes", "nilDebitNotes", "creditNotes", "zeroCreditNotes",
    "nilCreditNotes"};

// Row name -> the five sums (taxable, IGST, CGST, SGST, additional tax), exact, Null where
// nothing was summed.
using TableSums = QHash<QString, std::array<ExactSum, 5>>;

// The sales to other states that 3.2 lists, by kind of buyer (1 for a composition dealer, 0
// for another party type), state and GST number as the lines carry them: taxable value, IGST
// and cess.
using InterStateGroups = std::map<std::array<db::Value, 3>, std::array<ExactSum, 3>>;

// A line's kind of buyer for 3.2, as one column over the tax lines (VAT) with
// interStateParams(): Null for a line 3.2 does not list. It lists the taxed sales under GST to
// buyers without ITC of bills that charged integrated tax (this line did, or, for a party
// outside the shop's state, another line of the bill did), not an export, a nil-rated line
// (reported with their own) nor a buyer with no party type or no account. The party type is
// the one the bill was made out with (an empty one is none), or for a document that keeps
// none its account's as it stands. The engine works the terms out one after the other and
// stops at the first false one: for most lines, whether their bill charged integrated tax.
QString interStateKind()
{
    return QStringLiteral(
               "CASE WHEN TransactionType = ? AND TaxSystem = ? AND InputTaxCredit = ? AND %1 "
               "AND NOT %2 AND NOT %3 THEN (CASE WHEN (SELECT vo.PartyType FROM Voucher vo "
               "WHERE vo.VoucherID = VAT.VoucherID) IS NOT NULL THEN (SELECT "
               "nullif(vo.PartyType, '') = ? FROM Voucher vo WHERE vo.VoucherID = "
               "VAT.VoucherID) ELSE (SELECT a.PartyType = ? FROM Account a WHERE a.AccountID = "
               "VAT.PartyID AND a.PartyType IS NOT NULL) END) END")
        .arg(saleLineOfIgstBill(), exportSaleLine(), untaxedLine());
}
db::Params interStateParams(const QString &shop)
{
    const QString composite = QStringLiteral("Composite Dealer");
    return {Sale, Gst, QStringLiteral("N"), shop, composite, composite};
}

// Adds a line whose kind (interStateKind()), state and GST number are the columns from
// `kind` on, and whose taxable value, IGST and cess are `amounts`.
void addInterStateLine(InterStateGroups &groups, const db::RowView &row, int kind,
                       const db::Value &taxable, const db::Value &igst, const db::Value &cess)
{
    std::array<db::Value, 3> key;
    row.read(kind, key[0]);
    if (key[0].type == db::Value::Type::Null)
        return;
    row.read(kind + 1, key[1]);
    row.read(kind + 2, key[2]);
    std::array<ExactSum, 3> &sum = groups[key];
    sum[0].add(taxable);
    sum[1].add(igst);
    sum[2].add(cess);
}

TableSums tableSums(db::Database &company, const Period &period, const QString &shop,
                    InterStateGroups &interState)
{
    const QVector<Marks> marks = rowMarks();
    QStringList flags;
    db::Params params;
    for (const Marks &m : marks) {
        // As a CASE the engine stops at the first false term of the condition (a line of
        // another kind at its type); as a plain value it would work out every term of every
        // mark for every line.
        flags << QStringLiteral("CASE WHEN %1 THEN 1 END").arg(m.condition);
        params += m.params;
    }
    params += interStateParams(shop);
    params += db::Params{period.from, period.to.addDays(1), Sale,       Purchase,
                         DebitNote,   CreditNote,           SaleReturn, Gst};
    std::vector<std::array<ExactSum, 5>> sums(size_t(marks.size()));
    std::array<std::array<ExactSum, 5>, 9> outward;
    std::array<db::Value, 5> amounts;
    db::Value row3_1;
    // The kind of buyer of 3.2, state and GST number follow the marks.
    const int interStateColumn = 6 + int(marks.size());
    company.forEachRow(
        QStringLiteral("SELECT TaxableAmt, IGSTAmount, CGSTAmount, SGSTAmount, "
                       "AdditionalTaxAmount, %2, %1, %3, StateCode, GSTIN FROM VAT WHERE "
                       "EntryDate >= ? AND EntryDate < ? AND TransactionType IN (?, ?, ?, ?, ?) "
                       "AND TaxSystem = ?")
            .arg(flags.join(QStringLiteral(", ")), outwardRow(), interStateKind()),
        params, [&](const db::RowView &row) {
            for (int i = 0; i < 5; ++i)
                row.read(i, amounts[size_t(i)]);
            row.read(5, row3_1);
            if (row3_1.type == db::Value::Type::Integer && row3_1.integer >= 0 &&
                row3_1.integer < 9) {
                for (size_t i = 0; i < 5; ++i)
                    outward[size_t(row3_1.integer)][i].add(amounts[i]);
            }
            for (int m = 0; m < marks.size(); ++m) {
                if (!row.isTrue(6 + m))
                    continue;
                for (size_t i = 0; i < 5; ++i)
                    sums[size_t(m)][i].add(amounts[i]);
            }
            addInterStateLine(interState, row, interStateColumn, amounts[0], amounts[1],
                              amounts[4]);
        });
    TableSums out;
    for (int m = 0; m < marks.size(); ++m)
        out.insert(QLatin1String(marks[m].name), sums[size_t(m)]);
    for (size_t r = 0; r < outward.size(); ++r)
        out.insert(QLatin1String(OutwardSums[r]), outward[r]);
    return out;
}

// A sum as the grid's "0.00" text, empty where nothing was summed.
QString money(const ExactSum &sum)
{
    return sum.isNull() ? QString() : paiseText(toPaise(sum.value(), Rounding::HalfAwayFromZero));
}

SectionGrid outwardSupplies(const TableSums &sums)
{
    SectionGrid g;
    g.columns = {text("Particulars"), amount("Taxable Amt."), amount("IGST"),
                 amount("CGST"),      amount("SGST"),         amount("Cess")};
    auto sumRow = [&](const char *label, const std::array<ExactSum, 5> &five) {
        QStringList cells{QString::fromUtf8(label)};
        for (const ExactSum &v : five)
            cells << money(v);
        return GridRow{cells, 0};
    };
    // A row's supplies, their debit notes added, their credit notes and sale returns taken off.
    const auto netted = [&sums](const char *supplies, const char *debitNotes,
                                const char *creditNotes) {
        std::array<ExactSum, 5> row = sums.value(QLatin1String(supplies));
        const std::array<ExactSum, 5> debit = sums.value(QLatin1String(debitNotes));
        const std::array<ExactSum, 5> credit = sums.value(QLatin1String(creditNotes));
        for (size_t i = 0; i < 5; ++i) {
            row[i].add(debit[i]);
            if (!credit[i].isNull())
                row[i].add(-credit[i].value());
        }
        return row;
    };
    GridRow inward =
        sumRow("Inward Supplies Liable to reverse charge", sums.value(QStringLiteral("reverse")));
    inward.inTotals = false; // the totals line adds the outward supplies only
    g.rows << sumRow("Outward taxable Supplies other than zero rated, nil rated",
                     netted("outward", "debitNotes", "creditNotes"))
           << sumRow("Outwared Taxable Supplies (Zero Rated)",
                     netted("zero", "zeroDebitNotes", "zeroCreditNotes"))
           << sumRow("Other Outward Supplies (Nil Rated)",
                     netted("nil", "nilDebitNotes", "nilCreditNotes"))
           << inward
           << GridRow{
                  {QStringLiteral("Non-GST outward supplies"), Money, Money, Money, Money, Money},
                  0};
    return g;
}

SectionGrid eligibleItc(const TableSums &sums)
{
    SectionGrid g;
    g.columns = {text("Details"), amount("Integrated Tax"), amount("Central Tax"),
                 amount("State/UT Tax"), amount("Cess")};
    ExactSum totals[4];
    auto sumRow = [&](const char *label, const char *marks) {
        const std::array<ExactSum, 5> five = sums.value(QLatin1String(marks));
        QStringList cells{QString::fromUtf8(label)};
        for (size_t i = 0; i < 4; ++i) {
            const ExactSum &v = five[i + 1]; // the taxes, without the taxable value
            cells << (v.isNull() ? QStringLiteral("0") : v.value().toText());
            totals[i].add(v.value());
        }
        return GridRow{cells, 0};
    };
    auto label = [](const char *l) { return GridRow{{QString::fromUtf8(l)}, 0}; };
    g.rows << label("(A) ITC Available (whether in Full or Part)")
           << sumRow("      1) Import of Goods", "goods")
           << sumRow("      2) Import of Services", "services")
           << sumRow("      3) Inward supplies liable to reverse charge", "urd")
           << label("      4) Inward supplies from isd")
           << sumRow("      5) All Other ITC", "other") << label("(B) ITC Reversed")
           << label("      1) as per rules 42 and 43 of CGST Rules") << label("      2) Others");
    QStringList net{QStringLiteral("(C) Net ITC Available (A)-(B)")};
    for (const ExactSum &t : totals)
        net << t.value().toText();
    g.rows << GridRow{net, 0} << label("(D) Ineligible ITC")
           << label("      1) As per section 17(5)") << label("      2) Others");
    return g;
}

SectionGrid exemptInward(const TableSums &sums)
{
    SectionGrid g;
    g.columns = {text("Details"), amount("Interstate Tax"), amount("IntraState Tax")};
    const auto taxable = [&sums](const char *marks) {
        const ExactSum v = sums.value(QLatin1String(marks))[0];
        return v.isNull() ? QStringLiteral("0") : v.value().toText();
    };
    g.rows << GridRow{{QStringLiteral("From a Supplier Under Composition Scheme, Exempt or nil "
                                      "rated."),
                       taxable("inter"), taxable("intra")},
                      0};
    return g;
}

SectionGrid interStateGrid(const InterStateGroups &groups, const QString &shop)
{
    SectionGrid g;
    g.columns = {text("Particulars"), text("Place of Supply"), amount("Taxable Amt."),
                 amount("IGST ")};
    g.columns[1].width = 2000;
    // Unregistered buyers first, then composition dealers. Only supplies of bills that
    // charged integrated tax are listed: their place is the buyer's state ("7" and "07" are
    // one), else his GST number's first two digits.
    // composite, place -> taxable, IGST, cess
    std::map<std::pair<int, QString>, std::array<ExactSum, 3>> places;
    for (const auto &[key, lineSums] : groups) {
        const QString place = placeCode(chargedPlace(true, db::variantText(key[1].toVariant()),
                                                     db::variantText(key[2].toVariant()), shop));
        std::array<ExactSum, 3> &sum = places[{int(db::variantNumber(key[0].toVariant())), place}];
        for (size_t c = 0; c < 3; ++c)
            sum[c].add(lineSums[c].result());
    }
    QVector<QVector<QVariant>> merged;
    for (const auto &[key, sum] : places)
        merged.append({key.first, key.second, sum[0].result(), sum[1].result(), sum[2].result()});
    const db::Recordset rs({QStringLiteral("composite"), QStringLiteral("StateCode"),
                            QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("e")},
                           std::move(merged));
    const char *const labels[] = {"Supplies made to Unregistered persons",
                                  "Supplies made to Composition Taxable Person"};
    for (int composite = 0; composite < 2; ++composite) {
        const QString label = QString::fromUtf8(labels[composite]);
        bool any = false;
        for (int i = 0; i < rs.recordCount(); ++i) {
            const QVector<QVariant> &r = rs.row(i);
            if (db::variantNumber(r[0]) != composite)
                continue;
            any = true;
            QString tax;
            if (!r[3].isNull() || !r[4].isNull()) {
                ExactSum sum;
                sum.add(r[3]);
                sum.add(r[4]);
                tax = money(sum);
            }
            ExactSum taxable;
            taxable.add(r[2]);
            g.rows << GridRow{{label, plainText(r[1]), money(taxable), tax}, 0};
        }
        if (!any)
            g.rows << GridRow{{label}, 0};
    }
    g.rows << GridRow{{QStringLiteral("Supplies made to UIN Holders")}, 0};
    return g;
}

} // namespace

SectionGrid gstr3bInterStateSupplies(db::Database &company, const Period &period)
{
    const QString shop = shopStateCode(company);
    InterStateGroups groups;
    company.forEachRow(QStringLiteral("SELECT %1, StateCode, GSTIN, TaxableAmt, IGSTAmount, "
                                      "AdditionalTaxAmount FROM VAT WHERE EntryDate >= ? AND "
                                      "EntryDate < ? AND TransactionType = ?")
                           .arg(interStateKind()),
                       interStateParams(shop) + db::Params{period.from, period.to.addDays(1), Sale},
                       [&](const db::RowView &row) {
                           addInterStateLine(groups, row, 0, row.value(3), row.value(4),
                                             row.value(5));
                       });
    return interStateGrid(groups, shop);
}

Gstr3BReturn gstr3b(db::Database &company, const Period &period)
{
    // Tables 3.1, 3.2, 4 and 5 from one pass over the period's lines.
    const QString shop = shopStateCode(company);
    InterStateGroups interState;
    const auto sums = tableSums(company, period, shop, interState);
    return {outwardSupplies(sums), interStateGrid(interState, shop), eligibleItc(sums),
            exemptInward(sums)};
}

QList<printing::StagingRow> gstr3bStagingRows(db::Database &company, const Gstr3BReturn &shown)
{
    QList<QPair<QString, QString>> texts;
    for (int c = 0; c < 4; ++c)
        texts.append({QStringLiteral("m%1").arg(c + 1), columnText(shown.interState, c)});
    for (int c = 0; c < 5; ++c)
        texts.append({QStringLiteral("m%1").arg(c + 6), columnText(shown.eligibleItc, c)});
    for (int c = 0; c < 3; ++c)
        texts.append({QStringLiteral("m%1").arg(c + 11), columnText(shown.exemptInward, c)});
    const auto heading = companyHeading(company);

    QList<printing::StagingRow> rows;
    for (int i = 0; i < shown.outward.rows.size(); ++i) {
        const GridRow &r = shown.outward.rows[i];
        printing::StagingRow s;
        s.set(QStringLiteral("n1"), i);
        for (int c = 0; c < 6; ++c)
            s.set(QStringLiteral("T%1").arg(c + 1), r.cells.value(c));
        for (const auto &[name, value] : texts)
            s.set(name, value);
        for (const auto &[name, value] : heading)
            s.set(name, value);
        rows << s;
    }
    return rows;
}

} // namespace gstreturns
