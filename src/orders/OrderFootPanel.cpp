/*
 * Builds the boxes under the order's lines and keeps them in step with the order the form holds. A
 * change in a box raises a handler, which takes a fresh foot from the form's policy or works from
 * the net amount shown, and writes the results back into other boxes; m_busy marks those writes so
 * that they do not start the handlers again. The payment pop-up feeds the amount received. show()
 * and fill() carry a stored record into the boxes and back out, while the order's id, its tax rate
 * and its carried tax are kept beside them. The constructor must run before layOut() and wire(),
 * which use the boxes it makes.
 */
#include "orders/OrderFootPanel.h"

#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/TextHelpers.h"
#include "orders/BilledOrder.h"
#include "orders/OrderFormWindow.h"
#include "orders/OrderPopups.h"
#include "orders/OrderStore.h"
#include "orders/VariantJobs.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

using data::Money;
using namespace orders;

namespace {

Money footNumber(const QLineEdit *box)
{
    return Money::fromText(box->text());
}

QLineEdit *footBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

// The panel belongs to the form but the boxes belong to `parent`, so the box pointers hold only
// while that widget lives. The form's policy must be ready by now, since the constructor asks it
// which boxes to show.
OrderFootPanel::OrderFootPanel(OrderFormWindow *form, QWidget *parent) : QObject(form), f(form)
{
    txtTotalQty = footBox(parent, "txtTotalQty");
    txtTotalTags = footBox(parent, "txtTotalTags");
    // Read-only stops typing but not setText(), so OrderTotals() can still write these two;
    // without focus they are also passed over by Tab.
    for (QLineEdit *locked : {txtTotalQty, txtTotalTags}) {
        locked->setReadOnly(true);
        locked->setFocusPolicy(Qt::NoFocus);
        QPalette grey = locked->palette();
        grey.setColor(QPalette::Base, QColor(224, 224, 224));
        locked->setPalette(grey);
    }
    txtTotal1 = footBox(parent, "txtTotal1");
    txtTotalDiscountPercentage = footBox(parent, "txtTotalDiscountPercentage");
    txtDiscount = footBox(parent, "txtDiscount");
    txtServiceTaxAmt = footBox(parent, "txtServiceTaxAmt");
    txtNetAmount = footBox(parent, "txtNetAmount");
    txtAdvance = footBox(parent, "txtAdvance");
    cmdPaymentOptions = new QPushButton(QStringLiteral("+"), parent);
    cmdPaymentOptions->setObjectName(QStringLiteral("cmdPaymentOptions"));
    txtTotalAmount = footBox(parent, "txtTotalAmount");
    // The totals follow the lines, the discount and the amount received: what is typed over
    // them would not be kept, so they take no typing.
    for (QLineEdit *worked : {txtTotal1, txtNetAmount, txtTotalAmount})
        worked->setReadOnly(true);
    txtTotalAmount->setAlignment(Qt::AlignRight);
    txtRefNo = footBox(parent, "txtRefNo");
    txtLongNarration = footBox(parent, "txtLongNarration");
    // This has to come before layOut(), which leaves out the boxes hidden here. The hidden boxes
    // still exist and take text, so show() and fill() need no special case for a missing widget.
    const FormControls shown = f->policy().formControls();
    txtServiceTaxAmt->setVisible(shown.serviceTaxBox);
    txtRefNo->setVisible(shown.refNo);

    fraPayment = orderPopup(QColor(187, 221, 238), parent, "fraPayment");
    auto *pay = new QGridLayout(fraPayment);
    auto *title = new QPushButton(QStringLiteral("Payment Options                  X"), fraPayment);
    title->setObjectName(QStringLiteral("lblClose3"));
    title->setFlat(true);
    connect(title, &QPushButton::clicked, fraPayment, &QWidget::hide);
    pay->addWidget(title, 0, 0, 1, 4);
    txtCashAmt = footBox(fraPayment, "txtCashAmt");
    txtCardAmt = footBox(fraPayment, "txtCardAmt");
    txtCardTransactionNo = footBox(fraPayment, "txtCardTransactionNo");
    txtWalletAmt = footBox(fraPayment, "txtWalletAmt");
    txtWalletTransactionNo = footBox(fraPayment, "txtWalletTransactionNo");
    txtChequeAmt = footBox(fraPayment, "txtChequeAmt");
    txtChequeNo = footBox(fraPayment, "txtChequeNo");
    dtpChequeDate = new QDateEdit(fraPayment);
    dtpChequeDate->setObjectName(QStringLiteral("dtpChequeDate"));
    dtpChequeDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    cmdOK = new QPushButton(QStringLiteral("OK"), fraPayment);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    int r = 1;
    // `r` is captured by reference and moves down one row with each call. The title has row 0, the
    // five calls below fill rows 1 to 5, and the OK button then lands in row 6.
    auto payRow = [&](const QString &a, QWidget *wa, const QString &b = {}, QWidget *wb = nullptr) {
        pay->addWidget(new QLabel(a, fraPayment), r, 0);
        pay->addWidget(wa, r, 1);
        if (wb) {
            pay->addWidget(new QLabel(b, fraPayment), r, 2);
            pay->addWidget(wb, r, 3);
        }
        ++r;
    };
    payRow(QStringLiteral("Cash Amt."), txtCashAmt);
    payRow(QStringLiteral("Card Amt"), txtCardAmt, QStringLiteral("Transaction No."),
           txtCardTransactionNo);
    payRow(QStringLiteral("e-Wallet Amt"), txtWalletAmt, QStringLiteral("Transaction No."),
           txtWalletTransactionNo);
    payRow(QStringLiteral("Cheque Amt"), txtChequeAmt, QStringLiteral("Chq No."), txtChequeNo);
    payRow(QStringLiteral("Cheque Date"), dtpChequeDate);
    pay->addWidget(cmdOK, r, 3);
    for (QLineEdit *amount : {txtCashAmt, txtCardAmt, txtWalletAmt, txtChequeAmt}) {
        amount->setAlignment(Qt::AlignRight);
        QPalette red = amount->palette();
        red.setColor(QPalette::Text, Qt::red);
        amount->setPalette(red);
    }
    fraPayment->setGeometry(560, 300, 440, 230);
}

void OrderFootPanel::layOut(QGridLayout *grid)
{
    QWidget *parent = txtTotal1->parentWidget();
    const QList<QPair<QString, QWidget *>> foot{
        {"Qty", txtTotalQty},          {"Tags", txtTotalTags},
        {"Total Amt", txtTotal1},      {"Disc %", txtTotalDiscountPercentage},
        {"Discount Amt", txtDiscount}, {"Service Tax", txtServiceTaxAmt},
        {"Net Amount", txtNetAmount},  {"Amt. Received", txtAdvance},
        {"+", cmdPaymentOptions},      {"Bal. Amt.", txtTotalAmount},
        {"Ref. No.", txtRefNo},        {"Note", txtLongNarration}};
    auto *footRow = new QGridLayout;
    int column = 0;
    for (const auto &[caption, box] : foot) {
        // isHidden() tells a box hidden on purpose from one whose window is not on screen yet;
        // isVisible() would be false for every box before the window opens. The column number
        // advances only for a box that is placed, so a hidden one leaves no gap.
        if (box->isHidden())
            continue;
        // The button carries its own "+" as text and needs no label above it.
        if (box != cmdPaymentOptions)
            footRow->addWidget(new QLabel(caption, parent), 0, column);
        footRow->addWidget(box, 1, column++);
    }
    grid->addLayout(footRow, 6, 0, 1, 8);
}

void OrderFootPanel::wire()
{
    ui::EntryForm *form = f->entryForm();
    for (QLineEdit *box :
         {txtTotal1, txtTotalDiscountPercentage, txtDiscount, txtServiceTaxAmt, txtNetAmount,
          txtAdvance, txtTotalAmount, txtRefNo, txtLongNarration, txtCashAmt, txtCardAmt,
          txtCardTransactionNo, txtWalletAmt, txtWalletTransactionNo, txtChequeAmt, txtChequeNo})
        form->addTextBox(box);
    for (QWidget *field : std::initializer_list<QWidget *>{cmdPaymentOptions, dtpChequeDate, cmdOK})
        form->addField(field);
    // The reference, the note and the transaction and cheque numbers are missing here because they
    // may hold letters.
    for (QLineEdit *box :
         {txtTotal1, txtTotalDiscountPercentage, txtDiscount, txtServiceTaxAmt, txtNetAmount,
          txtAdvance, txtTotalAmount, txtCashAmt, txtCardAmt, txtWalletAmt, txtChequeAmt})
        data::installKeyFilter(box, data::KeyPressDecimal);

    // textChanged also fires when the program sets the text, which is why the handlers of these
    // four boxes test m_busy first.
    connect(txtTotalDiscountPercentage, &QLineEdit::textChanged, this,
            &OrderFootPanel::discountPercentChanged);
    // While a percentage stands, OrderTotals() writes the worked-out discount back over whatever
    // is typed here; a typed amount stays only when the percentage is zero.
    connect(txtDiscount, &QLineEdit::textChanged, this, [this] {
        if (!m_busy)
            OrderTotals();
    });
    connect(txtAdvance, &QLineEdit::textChanged, this, &OrderFootPanel::advanceChanged);
    connect(txtServiceTaxAmt, &QLineEdit::textChanged, this, &OrderFootPanel::serviceTaxChanged);

    // an amount no shop can hold is refused as it is entered
    for (const AmountBox &amount : amountBoxes())
        form->onEnter(amount.box, [amount] { return accepted(amount); });

    connect(cmdPaymentOptions, &QPushButton::clicked, this, &OrderFootPanel::openPayment);
    // The cash amount that openPayment() fills in raises no textEdited, so PaymentTotal() must run
    // here for a split accepted without any typing.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        PaymentTotal();
        fraPayment->hide();
    });
    // textEdited fires for the clerk's typing alone. With textChanged, show() would set off
    // PaymentTotal() while it is still filling the split boxes one after another.
    for (QLineEdit *amount : {txtCashAmt, txtCardAmt, txtWalletAmt, txtChequeAmt})
        connect(amount, &QLineEdit::textEdited, this, &OrderFootPanel::PaymentTotal);
    // Escape in the pop-up closes it as the form's Cancel does while it is shown, and the
    // clerk goes on from the button that opened it.
    new QShortcut(
        QKeySequence(Qt::Key_Escape), fraPayment,
        [this] {
            // Closing this way undoes nothing: each edit has already carried the split into the
            // amount received. Only a cash amount filled in on opening and never edited has not
            // been passed on.
            closePayment();
            cmdPaymentOptions->setFocus();
        },
        Qt::WidgetWithChildrenShortcut);
}

// Setting the same text again would still move the cursor to the end and drop the selection and
// the undo history, so an unchanged box is left alone. The comparison is of text, not value: "5"
// and "5.00" count as different.
void OrderFootPanel::setText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

// The list order is the order in which amountsAccepted() checks, and so decides which refusal is
// seen first. wire() keeps copies of the entries in its handlers, so a rule must work out what it
// compares with when it is called, as the discount's does with the current lines.
QList<OrderFootPanel::AmountBox> OrderFootPanel::amountBoxes() const
{
    return {
        {txtTotalDiscountPercentage, QStringLiteral("Disc %"), false, &checkBillDiscountPercent},
        {txtDiscount, QStringLiteral("Discount Amt"), false,
         [this](const Money &discount) {
             // the total does not depend on a tax rate
             checkBillDiscountAmount(discount,
                                     f->policy().footAtRate(f->currentOrder(), {}).total1);
         },
         true},
        {txtServiceTaxAmt, QStringLiteral("Service Tax"), false, {}, true},
        {txtAdvance, QStringLiteral("Amt. Received"), true, {}, true},
        {txtCashAmt, QStringLiteral("Cash Amt."), true, {}, true},
        {txtCardAmt, QStringLiteral("Card Amt"), true, {}, true},
        {txtWalletAmt, QStringLiteral("e-Wallet Amt"), true, {}, true},
        {txtChequeAmt, QStringLiteral("Cheque Amt"), true, {}, true}};
}

// The bounds come first, so a rule sees only an amount that has passed them. A rule refuses by
// throwing platform::Refusal; any other exception, such as a database error, goes on to the
// caller.
bool OrderFootPanel::accepted(const AmountBox &a)
{
    if (!(a.money ? data::MoneyAccepted(a.box, a.caption, a.mayBeNegative)
                  : data::AmountAccepted(a.box, a.caption, a.mayBeNegative)))
        return false;
    if (!a.rule)
        return true;
    try {
        a.rule(footNumber(a.box));
        return true;
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, a.box->window());
        a.box->setFocus();
        a.box->selectAll();
        return false;
    }
}

// The discount is measured here against the lines as they are now, so an amount accepted when it
// was entered can still be refused after the lines have changed.
bool OrderFootPanel::amountsAccepted()
{
    for (const AmountBox &a : amountBoxes())
        if (!accepted(a))
            return false;
    return true;
}

// All the boxes are written from one foot, worked out before the first write, so they agree with
// each other. The method ends by clearing m_busy, not by restoring it: a caller must finish its
// own guarded writes first, as discountPercentChanged() does.
void OrderFootPanel::OrderTotals()
{
    m_busy = true;
    const OrderFoot foot = currentFoot();
    setText(txtTotalQty, foot.totalQty.toText());
    setText(txtTotal1, foot.total1.toText());
    setText(txtTotalTags, foot.totalTags.toText());
    // With a percentage the amount is a result and is rewritten; at zero it is the clerk's own
    // input and must not be touched.
    if (!footNumber(txtTotalDiscountPercentage).isZero())
        setText(txtDiscount, foot.discount.toFixed());
    // at the options' rate the tax follows the bill and is not typed; without one the amount
    // typed stands
    if (showsServiceTax()) {
        const bool rated = serviceTaxRate().has_value();
        txtServiceTaxAmt->setReadOnly(rated);
        // The comparison is by value, so a box that already holds the right tax in another
        // notation is not rewritten.
        if (rated && foot.tax != footNumber(txtServiceTaxAmt))
            setText(txtServiceTaxAmt, foot.tax.toFixed());
    }
    setText(txtNetAmount, foot.netAmount.toText());
    setText(txtTotalAmount, foot.balance.toText());
    m_busy = false;
}

void OrderFootPanel::discountPercentChanged()
{
    // show() sets the percentage before the stored discount; without this test the foot would be
    // worked out from a half-filled panel.
    if (m_busy)
        return;
    // The amount always follows the percentage to the paisa; an emptied one leaves 0.00.
    if (footNumber(txtTotalDiscountPercentage).isZero()) {
        // The amount must be zeroed before the totals are taken. If 10 % of 1000.00 had put 100.00
        // in the box, clearing the percentage alone would leave that 100.00 standing as a typed
        // discount.
        m_busy = true;
        setText(txtDiscount, QStringLiteral("0.00"));
        m_busy = false;
    }
    OrderTotals();
    // The net amount and the balance as the discount's change writes them, to the paisa.
    writeNetToPaisa();
}

void OrderFootPanel::writeNetToPaisa()
{
    const OrderFoot foot = currentFoot();
    m_busy = true;
    setText(txtNetAmount, foot.netAmount.toFixed());
    setText(txtTotalAmount, foot.balance.toFixed());
    m_busy = false;
}

void OrderFootPanel::advanceChanged()
{
    if (m_busy)
        return;
    // The balance comes from the net amount shown, without working out the order again: a net
    // amount of 1250.50 with 500 received gives 750.50. The balance box has no change handler, so
    // no guard is needed.
    setText(txtTotalAmount,
            (footNumber(txtNetAmount) - footNumber(txtAdvance)).rounded().toFixed());
}

bool OrderFootPanel::showsServiceTax() const
{
    return f->policy().formControls().serviceTaxBox;
}

std::optional<Money> OrderFootPanel::serviceTaxRate()
{
    // What the save will charge: an order is shown at the rate it will be stored with.
    if (!showsServiceTax())
        return std::nullopt;
    const std::optional<Money> rate = rateToStore();
    // A rate of zero counts as no rate. Otherwise OrderTotals() would lock the tax box at 0.00 and
    // the clerk could not type an amount.
    if (!rate || rate->isZero())
        return std::nullopt;
    return rate;
}

std::optional<Money> OrderFootPanel::rateToStore()
{
    // The rate the order was stored with; the options' for a new order.
    if (!m_rateRead && data::isCompanyDatabaseOpen()) {
        // Set before the read, so that a failure shows its error box once and not at every
        // recalculation. While no company database is open the flag stays false, and a later call
        // tries again.
        m_rateRead = true;
        try {
            m_rateToStore = serviceTaxRateToStore(data::CompanyDb(), m_orderId);
        } catch (const db::DbError &e) {
            ui::errorBox(e.number(), e.description());
        }
    }
    return m_rateToStore;
}

OrderFoot OrderFootPanel::currentFoot()
{
    return f->policy().footAtRate(f->currentOrder(), serviceTaxRate());
}

// A typed tax changes nothing above the net amount, so only that and the balance are written. When
// OrderTotals() writes the tax itself, it goes on to write both and this handler stands aside.
void OrderFootPanel::serviceTaxChanged()
{
    if (m_busy)
        return;
    writeNetToPaisa();
}

// Nothing is guarded here on purpose: a new percentage runs discountPercentChanged() and so renews
// the whole foot, while the same text changes nothing.
void OrderFootPanel::setDiscountPercent(const Money &rate)
{
    setText(txtTotalDiscountPercentage, rate.toText());
}

void OrderFootPanel::openPayment()
{
    showPopupInside(fraPayment);
    // Only an untouched split takes the amount received as cash: with 500 received and all four
    // boxes empty, cash starts at 500. Any text, even a zero, counts as filled, so reopening the
    // pop-up keeps what was entered.
    if (txtCashAmt->text().isEmpty() && txtCardAmt->text().isEmpty() &&
        txtWalletAmt->text().isEmpty() && txtChequeAmt->text().isEmpty())
        txtCashAmt->setText(txtAdvance->text());
    txtCashAmt->setFocus();
}

void OrderFootPanel::closePayment()
{
    fraPayment->hide();
}

void OrderFootPanel::PaymentTotal()
{
    const PaymentSplit split{txtCashAmt->text(), txtCardAmt->text(), txtWalletAmt->text(),
                             txtChequeAmt->text()};
    // A new amount here runs advanceChanged(), which writes the balance to two decimals. The next
    // line writes it again in the plain form, and also covers the case where the received text did
    // not change and no handler ran.
    setText(txtAdvance, split.received().toText());
    setText(txtTotalAmount, (footNumber(txtNetAmount) - footNumber(txtAdvance)).toText());
    txtAdvance->setReadOnly(split.locksReceived());
}

// Resets what the boxes do not show and unlocks the amount received; the texts in the boxes are
// left as they are.
void OrderFootPanel::clear()
{
    m_orderId = 0; // a new order takes the options as they stand now
    m_rateRead = false;
    m_rateToStore.reset();
    // Without this, a form that shows no tax box would store the previous order's tax with the new
    // one, through fill().
    m_carriedTax = Money();
    txtAdvance->setReadOnly(false);
}

// Handlers are held off throughout, so the stored figures appear as they were saved. The quantity,
// total, net amount and balance are not written here; they need a call of OrderTotals()
// afterwards.
void OrderFootPanel::show(const OrderRecord &o)
{
    m_busy = true;
    m_orderId = o.voucherId;
    m_rateRead = false;
    m_rateToStore.reset();
    // The id must be set and the old rate dropped before this call. It is read at once because
    // fill() is const and only copies the rate, and a form without the tax box would otherwise
    // never read it.
    rateToStore();
    setText(txtTotalDiscountPercentage, o.discountPercent.toText());
    setText(txtDiscount, o.typedDiscount.toText());
    m_carriedTax = o.carriedTax;
    setText(txtServiceTaxAmt, o.carriedTax.toFixed());
    setText(txtAdvance, o.received.toText());
    setText(txtRefNo, o.refNo);
    if (!o.narration.isEmpty())
        setText(txtLongNarration, o.narration);
    // A zero share is shown as an empty box, which is also what openPayment() looks for.
    const auto amount = [](const Money &m) { return m.isZero() ? QString() : m.toText(); };
    const PaymentRecord &p = o.payment;
    setText(txtCashAmt, amount(p.cash));
    setText(txtCardAmt, amount(p.card));
    setText(txtWalletAmt, amount(p.wallet));
    setText(txtChequeAmt, amount(p.cheque));
    setText(txtCardTransactionNo, p.cardTransactionNo);
    setText(txtWalletTransactionNo, p.walletTransactionNo);
    setText(txtChequeNo, p.chequeNo);
    dtpChequeDate->setDate(p.chequeDate);
    // An order saved without a split shows all it received as cash, the amount still typed.
    const bool noSplit =
        p.cash.isZero() && p.card.isZero() && p.wallet.isZero() && p.cheque.isZero();
    if (noSplit)
        setText(txtCashAmt, o.received.toText());
    // With a split, the amount received is the result of the split boxes and may not be typed
    // over.
    txtAdvance->setReadOnly(!noSplit);
    m_busy = false;
}

void OrderFootPanel::fill(OrderRecord &o) const
{
    o.discountPercent = footNumber(txtTotalDiscountPercentage);
    o.typedDiscount = footNumber(txtDiscount);
    // Where the form has no tax box, the tax the order was opened with goes back unchanged, so
    // saving does not lose it.
    o.carriedTax = showsServiceTax() ? footNumber(txtServiceTaxAmt) : m_carriedTax;
    o.serviceTaxRate = m_rateToStore;
    o.received = footNumber(txtAdvance);
    PaymentRecord &p = o.payment;
    p.cash = footNumber(txtCashAmt);
    p.card = footNumber(txtCardAmt);
    p.wallet = footNumber(txtWalletAmt);
    p.cheque = footNumber(txtChequeAmt);
    p.cardTransactionNo = txtCardTransactionNo->text();
    p.walletTransactionNo = txtWalletTransactionNo->text();
    p.chequeNo = txtChequeNo->text();
    p.chequeDate = dtpChequeDate->date();
    o.refNo = txtRefNo->text();
    o.narration = txtLongNarration->text();
}
