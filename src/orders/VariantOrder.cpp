#include "orders/VariantOrder.h"

#include "orders/OrderLines.h"
#include "orders/OrderNumbering.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"

using data::Money;

namespace orders {

QString windowNameOf(VariantForm form)
{
    return form == VariantForm::TaxOnGross ? QStringLiteral("frmOrderFormGST")
                                           : QStringLiteral("frmOrderForm");
}

Money shownAmount(const Money &amount)
{
    return amount.roundedAway(2);
}

VariantFoot variantFoot(const VariantOrder &o, VariantForm form,
                        const std::optional<Money> &serviceTaxPercent)
{
    VariantFoot f;
    for (const VariantLine &line : o.lines) {
        f.totalQty += line.qty;
        f.totalTags += line.qty * line.noOfTags;
        f.totalBasic += shownAmount(line.basicAmount);
        f.totalLineDiscount += shownAmount(line.discountAmt);
        f.total1 += shownAmount(line.subtotal);
    }
    f.discount = o.discountPercent.isZero()
                     ? o.typedDiscount.rounded(2)
                     : (f.total1 * o.discountPercent / Money(100)).rounded(2);
    f.taxAmount = o.typedTax;
    if (form == VariantForm::WithoutGst && serviceTaxPercent && !serviceTaxPercent->isZero())
        f.taxAmount = ((f.total1 - f.discount) * *serviceTaxPercent / Money(100)).rounded(2);
    f.netAmount = f.total1 - f.discount + f.taxAmount;
    f.balance = f.netAmount - o.advance;
    return f;
}

std::optional<Money> serviceTaxPercent(db::Database &db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT ON2 FROM Options LIMIT 1"));
    const Money rate = Money::fromVariant(v);
    if (rate.isZero())
        return std::nullopt;
    return rate;
}

LineFigures lineFromDiscountRate(const Money &basic, const Money &discountRate)
{
    const Money discount = (basic * discountRate / Money(100)).rounded(2);
    return {discount, shownAmount(basic - discount)};
}

LineFigures lineFromDiscountAmount(const Money &basic, const Money &discountAmt)
{
    return {discountAmt, shownAmount(basic - discountAmt)};
}

void checkVariantOrder(const VariantOrder &o, VariantForm form,
                       const std::optional<Money> &serviceTaxPercent)
{
    if (o.accountId == 0)
        throw platform::Refusal(QStringLiteral("Party Name is not Valid"));
    if (o.lines.isEmpty())
        throw platform::Refusal(QStringLiteral("No Items to Save"));
    const auto check = [](const Money &m, const QString &what, bool mayBeNegative = true) {
        data::checkAmount(m, what, mayBeNegative);
    };
    for (const VariantLine &line : o.lines) {
        const QString item = QStringLiteral(" of ") + line.itemName;
        check(line.qty, QStringLiteral("Qty") + item);
        check(line.basicAmount, QStringLiteral("Basic Amt") + item);
        check(line.discountRate, QStringLiteral("D. %") + item, false);
        check(line.discountAmt, QStringLiteral("Dis. Amt.") + item, false);
        check(line.subtotal, QStringLiteral("Net Amt.") + item);
        for (const VariantJob &job : line.jobs) {
            const QString of = QStringLiteral(" of ") + job.jobName + item;
            check(job.qty, QStringLiteral("Qty") + of);
            check(job.rate, QStringLiteral("Rate") + of);
            check(job.value, QStringLiteral("Value") + of);
            check(job.netAmount, QStringLiteral("Net Amt") + of);
        }
    }
    check(o.discountPercent, QStringLiteral("Disc %"), false);
    check(o.typedDiscount, QStringLiteral("Discount Amt"), false);
    check(o.typedTax, form == VariantForm::WithoutGst ? QStringLiteral("Service Tax")
                                                      : QStringLiteral("Tax Amt."));
    check(o.advance, QStringLiteral("Amt. Received"));
    check(o.cashAmt, QStringLiteral("Cash Amt."));
    check(o.cardAmt, QStringLiteral("Card Amt"));
    check(o.walletAmt, QStringLiteral("e-Wallet Amt"));
    check(o.chequeAmt, QStringLiteral("Cheque Amt"));
    // Amounts each within bounds can still add up beyond them.
    const VariantFoot f = variantFoot(o, form, serviceTaxPercent);
    check(f.total1, QStringLiteral("Total Amt"));
    check(f.netAmount, QStringLiteral("Net Amount"));
    check(f.balance, QStringLiteral("Bal. Amt."));
}

void checkVariantOrderNumber(db::Database &db, const VariantOrder &o)
{
    if (o.voucherId != 0 || o.vchNo.isEmpty())
        return;
    if (orderNumberExists(db, o.transactionType, o.seriesId, o.vchNo))
        throw platform::Refusal(QStringLiteral("Order No. Already exists."));
}

std::optional<QString> proposeVariantOrderNo(db::Database &db, const QString &type, qint64 seriesId)
{
    // The latest number's own shape decides; a number that gives no counter (as nextOrderNo
    // reports it) leaves the box for the clerk rather than stopping the entry.
    constexpr int TypeMismatch = 13;
    try {
        return nextOrderNo(db, type, seriesId);
    } catch (const db::DbError &e) {
        if (e.number() == TypeMismatch || e.number() == db::err::InvalidUseOfNull ||
            e.number() == db::err::NoCurrentRecord)
            return std::nullopt;
        throw;
    }
}

OrderRecord toOrderRecord(const VariantOrder &o, VariantForm form, const VariantFoot &foot)
{
    OrderRecord r;
    r.voucherId = o.voucherId;
    r.transactionType = o.transactionType;
    r.date = o.date;
    r.seriesId = o.seriesId;
    r.seriesName = o.seriesName;
    r.vchNo = o.vchNo;
    r.accountId = o.accountId;
    r.accountName = o.accountName;
    r.deliveryDate = o.deliveryDate;
    r.deliveryModeId = o.deliveryModeId;
    r.deliveryModeName = o.deliveryModeName;
    for (const VariantLine &line : o.lines) {
        const QString id = QString::number(line.transactionId);
        r.garmentLines.append({line.qty.toText(), QString::number(line.itemId), line.itemName,
                               line.colour, line.remarks, shownAmount(line.basicAmount).toFixed(),
                               line.discountRate.toFixed(), line.discountAmt.toFixed(),
                               line.subtotal.toFixed(), line.noOfTags.toText(), id});
        for (const VariantJob &j : line.jobs) {
            QStringList row{line.qty.toText(),
                            QString::number(line.itemId),
                            line.itemName,
                            line.colour,
                            line.remarks,
                            QString::number(j.jobId),
                            j.jobName,
                            j.qty.toText(),
                            j.rate.toText(),
                            j.value.toText(),
                            line.basicAmount.toText(),
                            line.discountRate.toText(),
                            line.discountAmt.toText(),
                            line.subtotal.toText(),
                            line.noOfTags.toText(),
                            id};
            // No discount of its own: the job's taxable value is its gross value.
            row << QStringLiteral("0") << QStringLiteral("0") << j.value.toText();
            if (form == VariantForm::TaxOnGross)
                row << j.tax.toText() << j.netAmount.toText() << j.sgstPercent.toText()
                    << j.sgstAmount.toText() << j.cgstPercent.toText() << j.cgstAmount.toText()
                    << j.igstPercent.toText() << j.igstAmount.toText()
                    << j.additionalPercent.toText() << j.additionalAmount.toText();
            else
                row << QStringLiteral("0") << j.value.toText() << QStringList(8, "0");
            r.jobLines.append(row);
        }
    }
    r.totalQty = foot.totalQty.toText();
    r.totalTags = foot.totalTags.toText();
    r.total1 = foot.total1.toText();
    r.discountPercent = o.discountPercent.toText();
    r.discount = foot.discount.toText();
    r.taxAmount = foot.taxAmount.toText();
    r.netAmount = foot.netAmount.toText();
    r.advance = o.advance.toText();
    r.totalAmount = foot.balance.toText();
    r.totalBasicAmount = foot.totalBasic.toText();
    r.totalLineDiscount = foot.totalLineDiscount.toText();
    r.cashAmt = o.cashAmt.toText();
    r.cardAmt = o.cardAmt.toText();
    r.walletAmt = o.walletAmt.toText();
    r.chequeAmt = o.chequeAmt.toText();
    r.cardTransactionNo = o.cardTransactionNo;
    r.walletTransactionNo = o.walletTransactionNo;
    r.chequeNo = o.chequeNo;
    r.chequeDate = o.chequeDate;
    r.narration = o.narration;
    r.photos = o.photos;
    return r;
}

} // namespace orders
