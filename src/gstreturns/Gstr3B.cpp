#include "gstreturns/Gstr3B.h"

#include "gstreturns/Amounts.h"
#include "gstreturns/FormatValue.h"
#include "platform/db/Database.h"

namespace gstreturns {

namespace {

const QString Sale = QStringLiteral("Sale");
const QString Purchase = QStringLiteral("Purchase");
const QString Gst = QStringLiteral("GST");
const QString Central = QStringLiteral("Central");
const QString Unregistered = QStringLiteral("Unregistered Dealer");
const QString Import = QStringLiteral("Import");
const QString Money = QStringLiteral("0.00");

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

db::Recordset vatQuery(db::Database &company, const char *select, const QString &where,
                       const db::Params &params, const Period &period)
{
    return company.query(QStringLiteral("SELECT %1 FROM VAT WHERE EntryDate >= ? AND EntryDate < ? "
                                        "AND TransactionType = ? AND TaxSystem = ? AND %2")
                             .arg(QLatin1String(select), where),
                         db::Params{period.from, period.to.addDays(1)} + params);
}

QString money(const QVariant &v)
{
    return FormatValue(v, Money);
}

QString orZero(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("0") : plainText(v);
}

const QString UnregisteredTypes = QStringLiteral(
    "PurchaseTypeID IN (SELECT PurchaseTypeID FROM PurchaseType WHERE TaxationType = ?)");

// The company's heading columns of the print.
QList<QPair<QString, QVariant>> companyHeading(db::Database &company)
{
    const db::Recordset rs = company.query(QStringLiteral(
        "SELECT CompanyName, Address, Address2, City, phone, Mobile, email, GSTNo, CSTNo, OT4 "
        "FROM Company ORDER BY rowid LIMIT 1"));
    QList<QPair<QString, QVariant>> out;
    const char *const names[] = {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "C8", "C9", "C10"};
    for (int i = 0; i < 10; ++i) {
        QVariant v = rs.isEmpty() ? QVariant() : rs.value(i);
        if (i == 9 && v.isNull())
            v = QStringLiteral(""); // the spare column: an empty text, never Null
        out.append({QString::fromLatin1(names[i]), v});
    }
    return out;
}

// A grid column as one text: each row's cell followed by a carriage return.
QString columnText(const SectionGrid &grid, int column)
{
    QString out;
    for (const GridRow &r : grid.rows)
        out += r.cells.value(column) + QLatin1Char('\r');
    return out;
}

} // namespace

SectionGrid gstr3bOutwardSupplies(db::Database &company, const Period &period)
{
    SectionGrid g;
    g.columns = {text("Particulars"), amount("Taxable Amt."), amount("IGST"),
                 amount("CGST"),      amount("SGST"),         amount("Cess")};
    const char *sums = "SUM(TaxableAmt) AS a, SUM(IGSTAmount) AS b, SUM(CGSTAmount) AS c, "
                       "SUM(SGSTAmount) AS d, SUM(AdditionalTaxAmount) AS e";
    auto sumRow = [&](const char *label, const QString &type, const QString &where,
                      const db::Params &params) {
        const db::Recordset rs =
            vatQuery(company, sums, where, db::Params{type, Gst} + params, period);
        QStringList cells{QString::fromUtf8(label)};
        for (int i = 0; i < 5; ++i)
            cells << money(rs.value(i));
        return GridRow{cells, 0};
    };
    const QString zeroRates =
        QStringLiteral("(SGSTPercentage = 0 AND CGSTPercentage = 0 AND IGSTPercentage = 0)");
    g.rows << sumRow("Outward taxable Supplies other than zero rated, nil rated", Sale,
                     QStringLiteral("NOT ") + zeroRates, {})
           << sumRow("Outwared Taxable Supplies (Zero Rated)", Sale, zeroRates, {})
           << GridRow{{QStringLiteral("Other Outward Supplies (Nil Rated)")}, 0}
           << sumRow("Inward Supplies Liable to reverse charge", Purchase, UnregisteredTypes,
                     {Unregistered})
           << GridRow{
                  {QStringLiteral("Non-GST outward supplies"), Money, Money, Money, Money, Money},
                  0};
    return g;
}

SectionGrid gstr3bInterStateSupplies(db::Database &company, const Period &period)
{
    SectionGrid g;
    g.columns = {text("Particulars"), text("Place of Supply"), amount("Taxable Amt."),
                 amount("IGST ")};
    g.columns[1].width = 2000;
    const QString where = QStringLiteral(
        "Region = ? AND InputTaxCredit = ? AND PartyID IN (SELECT AccountID FROM Account WHERE "
        "PartyType %1 ?) GROUP BY StateCode");
    auto group = [&](const char *label, const char *compare) {
        const db::Recordset rs = vatQuery(
            company,
            "StateCode, SUM(TaxableAmt) AS a, SUM(IGSTAmount) AS b, "
            "SUM(AdditionalTaxAmount) AS e",
            where.arg(QLatin1String(compare)),
            {Sale, Gst, Central, QStringLiteral("N"), QStringLiteral("Composite Dealer")}, period);
        if (rs.isEmpty()) {
            g.rows << GridRow{{QString::fromUtf8(label)}, 0};
            return;
        }
        for (int i = 0; i < rs.recordCount(); ++i) {
            const QVector<QVariant> &r = rs.row(i);
            QString tax;
            if (!r[2].isNull() || !r[3].isNull())
                tax = money(db::variantNumber(r[2]) + db::variantNumber(r[3]));
            g.rows << GridRow{{QString::fromUtf8(label), plainText(r[0]), money(r[1]), tax}, 0};
        }
    };
    group("Supplies made to Unregistered persons", "<>");
    group("Supplies made to Composition Taxable Person", "=");
    g.rows << GridRow{{QStringLiteral("Supplies made to UIN Holders")}, 0};
    return g;
}

SectionGrid gstr3bEligibleItc(db::Database &company, const Period &period)
{
    SectionGrid g;
    g.columns = {text("Details"), amount("Integrated Tax"), amount("Central Tax"),
                 amount("State/UT Tax"), amount("Cess")};
    double totals[4] = {0, 0, 0, 0};
    auto sumRow = [&](const char *label, const QString &where, const db::Params &params) {
        const db::Recordset rs = vatQuery(company,
                                          "SUM(IGSTAmount) AS b, SUM(CGSTAmount) AS c, "
                                          "SUM(SGSTAmount) AS d, SUM(AdditionalTaxAmount) AS e",
                                          where, db::Params{Purchase, Gst} + params, period);
        QStringList cells{QString::fromUtf8(label)};
        for (int i = 0; i < 4; ++i) {
            cells << orZero(rs.value(i));
            totals[i] += db::variantNumber(rs.value(i));
        }
        return GridRow{cells, 0};
    };
    auto label = [](const char *l) { return GridRow{{QString::fromUtf8(l)}, 0}; };
    const QString importOf = QStringLiteral("TaxCategory = ? AND Region = ? AND ") +
                             QStringLiteral("PurchaseTypeID IN (SELECT PurchaseTypeID FROM "
                                            "PurchaseType WHERE TypeOfCentralTransaction = ?)");
    // Lines that the import rows count, written so that a Null column leaves a line out of
    // them rather than out of the rest.
    const QString anImport = QStringLiteral(
        "(COALESCE(Region, '') = ? AND COALESCE(TaxCategory, '') IN (?, ?) AND EXISTS (SELECT 1 "
        "FROM PurchaseType p WHERE p.PurchaseTypeID = VAT.PurchaseTypeID AND "
        "p.TypeOfCentralTransaction = ?))");
    g.rows << label("(A) ITC Available (whether in Full or Part)")
           << sumRow("      1) Import of Goods", importOf,
                     {QStringLiteral("Goods"), Central, Import})
           << sumRow("      2) Import of Services", importOf,
                     {QStringLiteral("Services"), Central, Import})
           << sumRow("      3) Inward supplies liable to reverse charge",
                     QStringLiteral("InputTaxCredit = ? AND ") + UnregisteredTypes,
                     {QStringLiteral("Y"), Unregistered})
           << label("      4) Inward supplies from isd")
           << sumRow("      5) All Other ITC",
                     QStringLiteral("InputTaxCredit = ? AND PurchaseTypeID NOT IN (SELECT "
                                    "PurchaseTypeID FROM PurchaseType WHERE TaxationType = ?) "
                                    "AND NOT ") +
                         anImport,
                     {QStringLiteral("Y"), Unregistered, Central, QStringLiteral("Goods"),
                      QStringLiteral("Services"), Import})
           << label("(B) ITC Reversed") << label("      1) as per rules 42 and 43 of CGST Rules")
           << label("      2) Others");
    QStringList net{QStringLiteral("(C) Net ITC Available (A)-(B)")};
    for (double t : totals)
        net << plainNumber(t);
    g.rows << GridRow{net, 0} << label("(D) Ineligible ITC")
           << label("      1) As per section 17(5)") << label("      2) Others");
    return g;
}

SectionGrid gstr3bExemptInward(db::Database &company, const Period &period)
{
    SectionGrid g;
    g.columns = {text("Details"), amount("Interstate Tax"), amount("IntraState Tax")};
    QStringList cells{QStringLiteral("From a Supplier Under Composition Scheme, Exempt or nil "
                                     "rated.")};
    for (const char *region : {"Central", "Local"}) {
        const db::Recordset rs = vatQuery(
            company, "SUM(TaxableAmt) AS b", QStringLiteral("Region = ? AND TaxationType = ?"),
            {Purchase, Gst, QString::fromLatin1(region), QStringLiteral("Tax Free")}, period);
        cells << orZero(rs.value(0));
    }
    g.rows << GridRow{cells, 0};
    return g;
}

Gstr3BReturn gstr3b(db::Database &company, const Period &period)
{
    return {gstr3bOutwardSupplies(company, period), gstr3bInterStateSupplies(company, period),
            gstr3bEligibleItc(company, period), gstr3bExemptInward(company, period)};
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
