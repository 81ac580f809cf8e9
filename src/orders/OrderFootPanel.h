#pragma once

#include "orders/OrderRecord.h"
#include "orders/OrderTotals.h"

#include <QObject>

#include <functional>

class QDateEdit;
class QFrame;
class QGridLayout;
class QLineEdit;
class QPushButton;
class OrderFormWindow;

// The order's foot: the totals of the lines, the bill discount (percentage or amount), the
// net amount, the amount received with its split over cash, card, e-wallet and cheque, the
// balance, the reference and the note.
class OrderFootPanel : public QObject
{
    Q_OBJECT
public:
    OrderFootPanel(OrderFormWindow *form, QWidget *parent);

    // Lays the foot out in row 6 of the grid.
    void layOut(QGridLayout *grid);
    void wire();

    // The totals afresh from the order the form holds.
    void OrderTotals();
    void clear();
    // The foot of a saved order shown again.
    void show(const orders::OrderRecord &order);
    // What the foot holds, into the record.
    void fill(orders::OrderRecord &order) const;
    // Checks every amount typed into the foot; false (the refusal shown) on the first refused.
    bool amountsAccepted();
    void setDiscountPercent(const data::Money &rate);
    void closePayment();

    QLineEdit *txtTotalQty, *txtTotalTags, *txtTotal1, *txtTotalDiscountPercentage, *txtDiscount;
    // The tax on the bill: shown on the form without GST, at the options' rate or as typed.
    QLineEdit *txtServiceTaxAmt;
    QLineEdit *txtNetAmount, *txtAdvance, *txtTotalAmount, *txtRefNo, *txtLongNarration;
    QLineEdit *txtCashAmt, *txtCardAmt, *txtCardTransactionNo, *txtWalletAmt,
        *txtWalletTransactionNo, *txtChequeAmt, *txtChequeNo;
    QDateEdit *dtpChequeDate;
    QPushButton *cmdPaymentOptions, *cmdOK;
    QFrame *fraPayment;

private:
    // An amount box a clerk types into, with the caption a refusal names it by.
    struct AmountBox
    {
        QLineEdit *box;
        QString caption;
        bool mayBeNegative;                            // discounts may not be
        std::function<void(const data::Money &)> rule; // the core's own check of the amount
        bool money = false;                            // read to the paisa (data::MoneyAccepted)
    };
    QList<AmountBox> amountBoxes() const;
    // The amount within bounds and its rule kept; otherwise the refusal is shown and the box
    // keeps the focus with its text selected.
    static bool accepted(const AmountBox &amount);
    void discountPercentChanged();
    void advanceChanged();
    void serviceTaxChanged();
    bool showsServiceTax() const;
    // The service tax rate the foot follows (empty without one): the rate the order's save
    // will store (rateToStore()), where the form shows service tax.
    std::optional<data::Money> serviceTaxRate();
    orders::OrderFoot currentFoot();
    // The net amount and the balance from the order, formatted "0.00".
    void writeNetToPaisa();
    void PaymentTotal();
    void openPayment();
    void setText(QLineEdit *box, const QString &text);

    OrderFormWindow *f;
    // the tax on the bill an opened order was stored with, where the form shows no box for it
    data::Money m_carriedTax;
    bool m_busy = false; // a change handler is writing the foot
    // the order shown (0 for a new one), and the service tax rate its save will store, read
    // once for it (a stored order's when it is shown, a new one's when the foot first needs it;
    // a failed read is not tried again for that order)
    qint64 m_orderId = 0;
    bool m_rateRead = false;
    std::optional<data::Money> m_rateToStore;
    std::optional<data::Money> rateToStore();
};
