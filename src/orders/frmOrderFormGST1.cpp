#include "orders/frmOrderFormGST1.h"
#include "platform/ui/WindowShape.h"

#include "data/Balances.h"
#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/Money.h"
#include "data/TextHelpers.h"
#include "data/VoucherDispatch.h"
#include "orders/OrderTotals.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/PagedList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

using data::Money;
using namespace orders;

namespace {

const QString OrderFormCaption = QStringLiteral("ORDER FORM");
const QString MyOrderCaption = QStringLiteral("MY ORDER");
const QString CloseCaption = QStringLiteral("Clos&e");
const QString CancelCaption = QStringLiteral("Canc&el");
const QString LineTip = QStringLiteral("Double Click to edit.  Press <Delete> to Delete.");

constexpr int CustomerList = 3;
constexpr int ItemList = 5;
constexpr int JobList = 6;

Money num(const QLineEdit *box)
{
    return Money::fromText(box->text());
}

qint64 idIn(const QLineEdit *box)
{
    return qint64(Money::fromText(box->text()).rounded(0).toDouble());
}

QFrame *popup(const QColor &colour, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, colour);
    f->setPalette(p);
    f->hide();
    return f;
}

QTreeWidget *listView(const QStringList &headings, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headings);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// Runs a handler's database work; an error shows the standard box and the form stays open.
template <typename F> void guarded(F &&work)
{
    try {
        work();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

} // namespace

frmOrderFormGST1::frmOrderFormGST1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmOrderFormGST1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    // No caption and no control box; at the top left of the main window.
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::Untitled, false});
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(237, 243, 243));
    setPalette(p);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    buildWindow();
    buildPrintPanel();
    wire();
    wirePrintPanel();
    Form_Load();
}

frmOrderFormGST1::~frmOrderFormGST1()
{
    if (m_form)
        m_form->release();
}

QLineEdit *frmOrderFormGST1::hiddenBox(const QString &name)
{
    auto *box = new QLineEdit(fraHidden);
    box->setObjectName(name);
    return box;
}

void frmOrderFormGST1::buildWindow()
{
    auto named = [](auto *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    fraItem = named(new QFrame(this), "fraItem");
    auto *grid = new QGridLayout(fraItem);

    // header
    dtpDate = named(new QDateEdit(fraItem), "dtpDate");
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpDate->setCalendarPopup(true);
    lblDay = named(new QLabel(fraItem), "lblDay");
    cboSeriesName = named(new QComboBox(fraItem), "cboSeriesName");
    txtVchNo = named(new QLineEdit(fraItem), "txtVchNo");
    txtVchNo->setAlignment(Qt::AlignCenter);
    txtAccountName = named(new QLineEdit(fraItem), "txtAccountName");
    lblOPBal = named(new QLabel(fraItem), "lblOPBal");
    dtpDeliveryDate = named(new QDateEdit(fraItem), "dtpDeliveryDate");
    dtpDeliveryDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpDeliveryDate->setCalendarPopup(true);
    cboDeliveryModeName = named(new QComboBox(fraItem), "cboDeliveryModeName");
    lblRemarks = named(new QLabel(fraItem), "lblRemarks");
    lblMobile = named(new QLabel(fraItem), "lblMobile");
    lblInfo = named(new QLabel(fraItem), "lblInfo");
    auto caption = [&](const QString &text, QWidget *extra = nullptr) {
        auto *box = new QHBoxLayout;
        box->addWidget(new QLabel(text, fraItem));
        if (extra)
            box->addWidget(extra);
        box->addStretch();
        return box;
    };
    grid->addLayout(caption(QStringLiteral("Date"), lblDay), 0, 0);
    grid->addWidget(dtpDate, 1, 0);
    grid->addLayout(caption(QStringLiteral("Series")), 0, 1);
    grid->addWidget(cboSeriesName, 1, 1);
    grid->addLayout(caption(QStringLiteral("Order No.")), 0, 2);
    grid->addWidget(txtVchNo, 1, 2);
    grid->addLayout(caption(QStringLiteral("Customer Name"), lblOPBal), 0, 3, 1, 3);
    grid->addWidget(txtAccountName, 1, 3, 1, 3);
    grid->addLayout(caption(QStringLiteral("Date Of Delivery")), 0, 6);
    grid->addWidget(dtpDeliveryDate, 1, 6);
    grid->addLayout(caption(QStringLiteral("Delivery Mode")), 0, 7);
    grid->addWidget(cboDeliveryModeName, 1, 7);
    auto *info = new QHBoxLayout;
    info->addWidget(lblRemarks);
    info->addWidget(lblMobile);
    info->addWidget(lblInfo, 1);
    grid->addLayout(info, 2, 0, 1, 8);

    // garment entry row
    txtQty = named(new QLineEdit(fraItem), "txtQty");
    txtItemName = named(new QLineEdit(fraItem), "txtItemName");
    cboColour = named(new QComboBox(fraItem), "cboColour");
    cboColour->setEditable(true);
    cboRemarks = named(new QComboBox(fraItem), "cboRemarks");
    cboRemarks->setEditable(true);
    txtBasicAmount = named(new QLineEdit(fraItem), "txtBasicAmount");
    cmdAddItem = named(new QPushButton(QStringLiteral("&Add"), fraItem), "cmdAddItem");
    grid->addLayout(caption(QStringLiteral("Qty")), 3, 0);
    grid->addWidget(txtQty, 4, 0);
    grid->addLayout(caption(QStringLiteral("Item Name")), 3, 1, 1, 2);
    grid->addWidget(txtItemName, 4, 1, 1, 2);
    grid->addLayout(caption(QStringLiteral("Colour")), 3, 3);
    grid->addWidget(cboColour, 4, 3);
    grid->addLayout(caption(QStringLiteral("Remarks [F4]")), 3, 4, 1, 2);
    grid->addWidget(cboRemarks, 4, 4, 1, 2);
    grid->addLayout(caption(QStringLiteral("Net Amt")), 3, 6);
    grid->addWidget(txtBasicAmount, 4, 6);
    grid->addWidget(cmdAddItem, 4, 7);

    // the lines
    LV1 = named(listView({"Qty", "ID", "Item Name", "Colour", "Remarks", "Basic Amt", "D. %",
                          "Dis. Amt.", "Net Amt.", "NoOfTags", "TransactionID"},
                         fraItem),
                "LV1");
    for (int c : {GItemId, GBasicAmount, GDiscountRate, GDiscountAmt, GNoOfTags, GTransactionId})
        LV1->setColumnHidden(c, true);
    LV1->headerItem()->setTextAlignment(GSubtotal, Qt::AlignRight);
    LV3 = named(
        listView({"Qty", "", "Item", "Colour", "Remarks", "", "Job", "", "Rate", "Value"}, fraItem),
        "LV3");
    LV3->setColumnCount(JobLineColumnCount);
    for (int c = 0; c < JobLineColumnCount; ++c)
        if (c != JQty && c != JItemName && c != JColour && c != JRemarks && c != JJobName &&
            c != JRate && c != JValue)
            LV3->setColumnHidden(c, true);
    for (QTreeWidget *list : {LV1, LV3})
        list->setToolTip(LineTip);
    grid->addWidget(LV1, 5, 0, 1, 8);
    grid->addWidget(LV3, 5, 0, 1, 8);
    grid->setRowStretch(5, 1);

    // totals
    txtTotalQty = named(new QLineEdit(fraItem), "txtTotalQty");
    txtTotalTags = named(new QLineEdit(fraItem), "txtTotalTags");
    for (QLineEdit *locked : {txtTotalQty, txtTotalTags}) {
        locked->setReadOnly(true);
        locked->setFocusPolicy(Qt::NoFocus);
        QPalette grey = locked->palette();
        grey.setColor(QPalette::Base, QColor(224, 224, 224));
        locked->setPalette(grey);
    }
    txtTotal1 = named(new QLineEdit(fraItem), "txtTotal1");
    txtTotalDiscountPercentage = named(new QLineEdit(fraItem), "txtTotalDiscountPercentage");
    txtDiscount = named(new QLineEdit(fraItem), "txtDiscount");
    txtNetAmount = named(new QLineEdit(fraItem), "txtNetAmount");
    txtAdvance = named(new QLineEdit(fraItem), "txtAdvance");
    cmdPaymentOptions = named(new QPushButton(QStringLiteral("+"), fraItem), "cmdPaymentOptions");
    txtTotalAmount = named(new QLineEdit(fraItem), "txtTotalAmount");
    txtTotalAmount->setReadOnly(true);
    txtTotalAmount->setAlignment(Qt::AlignRight);
    txtRefNo = named(new QLineEdit(fraItem), "txtRefNo");
    txtLongNarration = named(new QLineEdit(fraItem), "txtLongNarration");
    const QList<QPair<QString, QWidget *>> foot{
        {"Qty", txtTotalQty},          {"Tags", txtTotalTags},
        {"Total Amt", txtTotal1},      {"Disc %", txtTotalDiscountPercentage},
        {"Discount Amt", txtDiscount}, {"Net Amount", txtNetAmount},
        {"Amt. Received", txtAdvance}, {"+", cmdPaymentOptions},
        {"Bal. Amt.", txtTotalAmount}, {"Ref. No.", txtRefNo},
        {"Note", txtLongNarration}};
    auto *footRow = new QGridLayout;
    for (int i = 0; i < foot.size(); ++i) {
        if (foot.at(i).second != cmdPaymentOptions)
            footRow->addWidget(new QLabel(foot.at(i).first, fraItem), 0, i);
        footRow->addWidget(foot.at(i).second, 1, i);
    }
    grid->addLayout(footRow, 6, 0, 1, 8);

    // button bar
    cmdNew = named(new QPushButton(ui::caption::New, this), "cmdNew");
    chkSendSMS = named(new QCheckBox(QStringLiteral("Send SMS"), this), "chkSendSMS");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), this), "cmdPrint");
    lblHeader = named(new QLabel(OrderFormCaption, this), "lblHeader");
    lblHeader->setAlignment(Qt::AlignCenter);
    lblHeader->setFont(QFont(QStringLiteral("Tahoma"), 10, QFont::Bold));
    cmdEditDelivery = named(new QPushButton(QStringLiteral("Delivery"), this), "cmdEditDelivery");
    cmdPhoto = named(new QPushButton(QStringLiteral("P&hoto"), this), "cmdPhoto");
    cmdPhoto->setCheckable(true);
    cmdDelete = named(new QPushButton(QStringLiteral("De&lete"), this), "cmdDelete");
    cmdClose = named(new QPushButton(QStringLiteral("Close"), this), "cmdClose");
    auto *bar = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{cmdNew, chkSendSMS, cmdPrint, lblHeader,
                                                       cmdEditDelivery, cmdPhoto, cmdDelete})
        bar->addWidget(w);
    cmdFirst = named(new QPushButton(QStringLiteral("<<"), this), "cmdFirst");
    cmdPrev = named(new QPushButton(QStringLiteral("<"), this), "cmdPrev");
    cmdNext = named(new QPushButton(QStringLiteral(">"), this), "cmdNext");
    cmdLast = named(new QPushButton(QStringLiteral(">>"), this), "cmdLast");
    auto *paging = new QGridLayout;
    paging->addWidget(cmdFirst, 0, 0);
    paging->addWidget(cmdPrev, 0, 1);
    paging->addWidget(cmdNext, 1, 0);
    paging->addWidget(cmdLast, 1, 1);
    for (QPushButton *b : {cmdFirst, cmdPrev, cmdNext, cmdLast})
        b->setFocusPolicy(Qt::ClickFocus); // outside the Tab order
    bar->addLayout(paging);
    bar->addStretch();
    bar->addWidget(cmdClose);

    auto *outer = new QHBoxLayout(this);
    outer->addWidget(fraItem, 1);
    outer->addLayout(bar);
    resize(1016, 565);

    // search list
    fraLV = named(popup(QColor(192, 192, 255), fraItem), "fraLV");
    cboSearch = named(new QComboBox(fraLV), "cboSearch");
    cboSearch->addItems(customerSearchFields());
    LV4 = named(new widgets::PagedList(fraLV), "LV4");
    LV4->setPageSize(15);
    LV4->setPageCaption(QStringLiteral("Watch Window No. :"));
    auto *close5 = named(new QPushButton(QStringLiteral("X"), fraLV), "Label5");
    connect(close5, &QPushButton::clicked, fraLV, &QWidget::hide);
    auto *lv = new QGridLayout(fraLV);
    lv->addWidget(cboSearch, 0, 0);
    lv->addWidget(close5, 0, 1);
    lv->addWidget(LV4, 1, 0, 1, 2);
    fraLV->setGeometry(304, 72, 545, 417);

    // mobile pop-up
    fraMobile = named(popup(QColor(192, 0, 0), fraItem), "fraMobile");
    txtMobile = named(new QLineEdit(fraMobile), "txtMobile");
    auto *mobile = new QHBoxLayout(fraMobile);
    mobile->addWidget(new QLabel(QStringLiteral("Mobile No."), fraMobile));
    mobile->addWidget(txtMobile);
    auto *close1 = named(new QPushButton(QStringLiteral("X"), fraMobile), "lblClose1");
    connect(close1, &QPushButton::clicked, fraMobile, &QWidget::hide);
    mobile->addWidget(close1);
    fraMobile->setGeometry(304, 60, 300, 40);

    // payment pop-up
    fraPayment = named(popup(QColor(187, 221, 238), fraItem), "fraPayment");
    auto *pay = new QGridLayout(fraPayment);
    auto *title =
        named(new QPushButton(QStringLiteral("Payment Options                  X"), fraPayment),
              "lblClose3");
    title->setFlat(true);
    connect(title, &QPushButton::clicked, fraPayment, &QWidget::hide);
    pay->addWidget(title, 0, 0, 1, 4);
    txtCashAmt = named(new QLineEdit(fraPayment), "txtCashAmt");
    txtCardAmt = named(new QLineEdit(fraPayment), "txtCardAmt");
    txtCardTransactionNo = named(new QLineEdit(fraPayment), "txtCardTransactionNo");
    txtWalletAmt = named(new QLineEdit(fraPayment), "txtWalletAmt");
    txtWalletTransactionNo = named(new QLineEdit(fraPayment), "txtWalletTransactionNo");
    txtChequeAmt = named(new QLineEdit(fraPayment), "txtChequeAmt");
    txtChequeNo = named(new QLineEdit(fraPayment), "txtChequeNo");
    dtpChequeDate = named(new QDateEdit(fraPayment), "dtpChequeDate");
    dtpChequeDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    cmdOK = named(new QPushButton(QStringLiteral("OK"), fraPayment), "cmdOK");
    int r = 1;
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

    // photos
    fraPhoto = named(popup(QColor(255, 255, 0), fraItem), "fraPhoto");
    txtPhotoTitle = named(new QLineEdit(fraPhoto), "txtPhotoTitle");
    cmdBrowse = named(new QPushButton(QStringLiteral("..."), fraPhoto), "cmdBrowse");
    txtPath = named(new QLineEdit(fraPhoto), "txtPath");
    cmdAddPhoto = named(new QPushButton(QStringLiteral("+"), fraPhoto), "cmdAddPhoto");
    LV6 = named(listView({"Photo Title", "Path"}, fraPhoto), "LV6");
    LV6->setToolTip(LineTip);
    imgDocument = named(new QLabel(fraPhoto), "imgDocument");
    imgDocument->setMinimumSize(200, 150);
    imgDocument->setScaledContents(true);
    auto *closePhoto = named(new QPushButton(QStringLiteral("X"), fraPhoto), "lblClosePhoto");
    connect(closePhoto, &QPushButton::clicked, this, [this] {
        cmdPhoto->setChecked(false);
        fraPhoto->hide();
    });
    auto *ph = new QGridLayout(fraPhoto);
    ph->addWidget(new QLabel(QStringLiteral("Photo Title"), fraPhoto), 0, 0);
    ph->addWidget(txtPhotoTitle, 0, 1);
    ph->addWidget(closePhoto, 0, 3);
    ph->addWidget(new QLabel(QStringLiteral("Photo Path"), fraPhoto), 1, 0);
    ph->addWidget(txtPath, 1, 1);
    ph->addWidget(cmdBrowse, 1, 2);
    ph->addWidget(cmdAddPhoto, 1, 3);
    ph->addWidget(LV6, 2, 0, 1, 2);
    ph->addWidget(imgDocument, 2, 2, 1, 2);
    fraPhoto->setGeometry(100, 120, 700, 320);

    // job frame
    fraJob = named(popup(QColor(255, 255, 0), fraItem), "fraJob");
    lblAmount = named(new QLabel(fraJob), "lblAmount");
    cmdContinue = named(new QPushButton(QStringLiteral("&Continue >>"), fraJob), "cmdContinue");
    cmdBack1 = named(new QPushButton(QStringLiteral("<< Back"), fraJob), "cmdBack1");
    LynxGrid1 = named(new widgets::Grid(fraJob), "LynxGrid1");
    LV5 = named(listView({"ID", "Job", "S. Name", "Rate"}, fraJob), "LV5");
    LV5->setColumnHidden(0, true);
    LV5->hide();
    auto *job = new QGridLayout(fraJob);
    job->addWidget(LynxGrid1, 0, 0, 1, 3);
    job->addWidget(LV5, 0, 3);
    job->setColumnStretch(0, 1);
    job->addWidget(lblAmount, 1, 0);
    job->addWidget(cmdBack1, 1, 1);
    job->addWidget(cmdContinue, 1, 2);
    fraJob->setGeometry(20, 140, 960, 300);

    // working fields
    fraHidden = named(new QFrame(this), "fraHidden");
    fraHidden->hide();
    txtAccountID = hiddenBox(QStringLiteral("txtAccountID"));
    txtItemID = hiddenBox(QStringLiteral("txtItemID"));
    txtVoucherID = hiddenBox(QStringLiteral("txtVoucherID"));
    txtTransactionID = hiddenBox(QStringLiteral("txtTransactionID"));
    txtCategoryName = hiddenBox(QStringLiteral("txtCategoryName"));
    txtNoOfTags = hiddenBox(QStringLiteral("txtNoOfTags"));
    txtDiscountRate = hiddenBox(QStringLiteral("txtDiscountRate"));
    txtDiscountAmt = hiddenBox(QStringLiteral("txtDiscountAmt"));
    txtSubtotal = hiddenBox(QStringLiteral("txtSubtotal"));
    txtServiceTaxAmt = hiddenBox(QStringLiteral("txtServiceTaxAmt"));
    txtTotalDiscount = hiddenBox(QStringLiteral("txtTotalDiscount"));
    txtTotalBasicAmount = hiddenBox(QStringLiteral("txtTotalBasicAmount"));

    // tab order of the entry
    QWidget *order[] = {dtpDate,
                        cboSeriesName,
                        txtVchNo,
                        txtAccountName,
                        txtMobile,
                        dtpDeliveryDate,
                        cboDeliveryModeName,
                        txtQty,
                        txtItemName,
                        cboColour,
                        cboRemarks,
                        cmdContinue,
                        cmdBack1,
                        txtBasicAmount,
                        cmdAddItem,
                        LV1,
                        LV3,
                        txtTotal1,
                        txtTotalDiscountPercentage,
                        txtDiscount,
                        txtNetAmount,
                        txtAdvance,
                        cmdPaymentOptions,
                        txtCashAmt,
                        txtCardAmt,
                        txtCardTransactionNo,
                        txtWalletAmt,
                        txtWalletTransactionNo,
                        txtChequeAmt,
                        txtChequeNo,
                        dtpChequeDate,
                        cmdOK,
                        txtTotalAmount,
                        txtRefNo,
                        txtLongNarration,
                        cmdNew,
                        cmdPrint,
                        cmdEditDelivery,
                        cmdPhoto,
                        cmdDelete,
                        cmdClose};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmOrderFormGST1::wire()
{
    m_form = new ui::EntryForm(this);
    for (QLineEdit *box : {txtVchNo,
                           txtAccountName,
                           txtMobile,
                           txtQty,
                           txtItemName,
                           txtBasicAmount,
                           txtTotal1,
                           txtTotalDiscountPercentage,
                           txtDiscount,
                           txtNetAmount,
                           txtAdvance,
                           txtTotalAmount,
                           txtRefNo,
                           txtLongNarration,
                           txtCashAmt,
                           txtCardAmt,
                           txtCardTransactionNo,
                           txtWalletAmt,
                           txtWalletTransactionNo,
                           txtChequeAmt,
                           txtChequeNo})
        m_form->addTextBox(box);
    for (QWidget *field : std::initializer_list<QWidget *>{
             dtpDate, cboSeriesName, dtpDeliveryDate, cboDeliveryModeName, cboColour, cboRemarks,
             cmdAddItem, cmdPaymentOptions, dtpChequeDate, cmdOK})
        m_form->addField(field);

    // key filters
    for (QLineEdit *box : {txtVchNo, txtItemName, txtMobile})
        data::installKeyFilter(box, data::KeyPressNoQuotes);
    for (QComboBox *combo : {cboColour, cboRemarks})
        m_form->filterKeys(combo, data::KeyPressNoQuotes);
    for (QLineEdit *box :
         {txtQty, txtBasicAmount, txtTotal1, txtTotalDiscountPercentage, txtDiscount, txtNetAmount,
          txtAdvance, txtTotalAmount, txtCashAmt, txtCardAmt, txtWalletAmt, txtChequeAmt})
        data::installKeyFilter(box, data::KeyPressDecimal);

    // the focus of an entry field gives the form its keys back
    for (QWidget *field : std::initializer_list<QWidget *>{
             txtVchNo, txtQty, txtBasicAmount, dtpDate, cboSeriesName, cboDeliveryModeName,
             cboColour, cboRemarks, txtAccountName, txtItemName})
        m_form->onFocus(field, [this] { FormKeysActive = true; });
    m_form->onFocus(cboDeliveryModeName, [this] {
        FormKeysActive = true;
        HideSearchList();
    });
    m_form->onFocusOut(dtpDate, [this] {
        lblDay->setText(QLatin1Char('(') + QLocale::c().toString(dtpDate->date(), u"ddd") +
                        QLatin1Char(')'));
    });
    m_form->onFocusOut(dtpDeliveryDate, [this] {
        if (dtpDeliveryDate->date() < dtpDate->date()) {
            ui::message(QStringLiteral("Delivery Date can not be less than order date"),
                        ui::Buttons::Ok, ui::Icon::Information);
            dtpDeliveryDate->setFocus();
        }
    });

    new QShortcut(
        QKeySequence(Qt::Key_F9), this, [this] { switchBook(); }, Qt::WidgetWithChildrenShortcut);

    // customer
    txtAccountName->installEventFilter(this);
    txtItemName->installEventFilter(this);
    m_form->onEnter(txtAccountName, [this] { return customerEnter(); });
    m_form->onKey(txtAccountName, Qt::Key_Down, [this] {
        if (fraLV->isVisible())
            LV4->list()->setFocus();
    });
    m_form->onKey(txtAccountName, Qt::Key_F3, [this] {
        PendingRefresh = 3;
        ui::openWindow(QStringLiteral("frmAccounts"));
    });
    m_form->onEnter(txtMobile, [this] {
        mobileEnter();
        return true;
    });
    connect(LV4, &widgets::PagedList::rowOpened, this, &frmOrderFormGST1::pickFromList);
    LV4->list()->installEventFilter(this);

    // item
    m_form->onEnter(txtItemName, [this] { return itemEnter(); });
    m_form->onKey(txtItemName, Qt::Key_Down, [this] {
        if (fraLV->isVisible() && LV4->rowCount() > 0)
            LV4->list()->setFocus();
    });
    m_form->onKey(txtItemName, Qt::Key_F3, [this] {
        PendingRefresh = 5;
        ui::openWindow(QStringLiteral("frmItems"));
    });
    m_form->onKey(txtItemName, Qt::Key_F2, [this] { focusTotalIfLines(); });

    // quantity, colour, remarks
    m_form->onEnter(txtQty, [this] {
        if (!txtQty->text().isEmpty())
            return true;
        if (m_lines.isEmpty())
            return false; // no line yet: stay for the first one
        txtTotalDiscountPercentage->setFocus();
        return false;
    });
    m_form->onKey(txtQty, Qt::Key_F2, [this] { focusTotalIfLines(); });
    m_form->onKey(txtBasicAmount, Qt::Key_F2, [this] { focusTotalIfLines(); });
    m_form->onEnter(cboColour, [this] {
        const QString t = cboColour->currentText();
        if (t != t.toUpper())
            cboColour->setEditText(data::ProperCase(t));
        return true;
    });
    m_form->onKey(cboColour, Qt::Key_F2, [this] { focusTotalIfLines(); });
    m_form->onKey(cboRemarks, Qt::Key_F2, [this] { focusTotalIfLines(); });
    m_form->onEnter(cboRemarks, [this] {
        openJobFrame();
        return false;
    });
    m_form->onEnter(cboSeriesName, [] { return true; }); // numbering plugs in here
    m_form->onKey(cboSeriesName, Qt::Key_F3, [this] {
        PendingRefresh = 2;
        ui::openWindow(QStringLiteral("frmSeries"));
    });

    // colours and remarks complete from the list unless the settings say typed freely;
    // Delete and Backspace are not undone by the completion
    for (QComboBox *combo : {cboColour, cboRemarks}) {
        combo->lineEdit()->installEventFilter(this);
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, combo] {
            guarded([this, combo] {
                m_options = readOrderOptions(data::CompanyDb());
                if (!m_options.freeColourText)
                    data::ComboTypeAhead(combo);
            });
        });
    }
    lblMobile->installEventFilter(this);

    // lines
    connect(cmdAddItem, &QPushButton::clicked, this, &frmOrderFormGST1::cmdAddItem_Click);
    for (QTreeWidget *list : {LV1, LV3}) {
        list->installEventFilter(this);
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] {
            const int i = list->indexOfTopLevelItem(list->currentItem());
            if (i < 0)
                return;
            takeBack(list == LV1 ? m_lines.takeBackGarmentLine(i) : m_lines.takeBackJobLine(i));
        });
    }

    // amounts
    connect(txtTotalDiscountPercentage, &QLineEdit::textChanged, this,
            &frmOrderFormGST1::discountPercentChanged);
    connect(txtDiscount, &QLineEdit::textChanged, this, [this] {
        if (!m_busy)
            OrderTotals();
    });
    connect(txtAdvance, &QLineEdit::textChanged, this, &frmOrderFormGST1::advanceChanged);
    connect(txtServiceTaxAmt, &QLineEdit::textChanged, this, [this] {
        if (m_busy)
            return;
        const Money net = num(txtTotal1) - num(txtDiscount) + num(txtServiceTaxAmt);
        setText(txtNetAmount, net.toFixed());
        setText(txtTotalAmount, (net - num(txtAdvance)).toFixed());
    });
    // the line's discount follows its rate and its amount
    auto lineDiscount = [this] {
        if (m_busy)
            return;
        const LineAmounts a = lineAmounts(num(txtBasicAmount), num(txtDiscountRate));
        setText(txtDiscountAmt, a.discountAmt.toFixed());
        setText(txtSubtotal, a.subtotal.toFixed());
    };
    connect(txtDiscountRate, &QLineEdit::textChanged, this, lineDiscount);
    connect(txtBasicAmount, &QLineEdit::textEdited, this, lineDiscount);

    // an amount no shop can hold is refused as it is entered
    QList<AmountBox> typed = footAmounts();
    typed.append({txtBasicAmount, QStringLiteral("Net Amt"), true});
    for (const AmountBox &amount : std::as_const(typed))
        m_form->onEnter(amount.box, [amount] {
            return data::AmountAccepted(amount.box, amount.caption, amount.mayBeNegative);
        });

    // payment
    connect(cmdPaymentOptions, &QPushButton::clicked, this, &frmOrderFormGST1::openPayment);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        PaymentTotal();
        fraPayment->hide();
    });
    for (QLineEdit *amount : {txtCashAmt, txtCardAmt, txtWalletAmt, txtChequeAmt})
        connect(amount, &QLineEdit::textEdited, this, &frmOrderFormGST1::PaymentTotal);

    // photos
    connect(cmdPhoto, &QPushButton::toggled, fraPhoto, &QWidget::setVisible);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmOrderFormGST1::cmdBrowse_Click);
    connect(cmdAddPhoto, &QPushButton::clicked, this, &frmOrderFormGST1::cmdAddPhoto_Click);
    connect(LV6, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { ShowPhoto(item->text(1)); });
    connect(LV6, &QTreeWidget::itemDoubleClicked, this, &frmOrderFormGST1::takeBackPhoto);
    LV6->installEventFilter(this);

    // job frame
    layOutJobGrid();
    LynxGrid1->setRedraw(true);
    connect(
        LynxGrid1, &widgets::Grid::keyDown, this,
        [this](int key, Qt::KeyboardModifiers, bool *suppress) { jobGridKeyDown(key, suppress); });
    connect(LynxGrid1, &widgets::Grid::keyUp, this, [this] { jobGridKeyUp(); });
    connect(LynxGrid1, &widgets::Grid::editKeyPress, this, [this](int column, QChar *c) {
        if (*c == QLatin1Char(' ')) {
            *c = QChar();
            // After the key event: Continue hides the frame the editor lives in.
            QMetaObject::invokeMethod(
                this, [this] { cmdContinue_Click(); }, Qt::QueuedConnection);
            return;
        }
        if (column == ColJob) {
            SearchKind = JobList;
            JobPickRow = LynxGrid1->currentRow();
            FillJobPickList();
        }
    });
    connect(LynxGrid1, &widgets::Grid::afterEdit, this,
            [this](int row, int column, QString *newText, bool *) {
                if (column != ColRate)
                    return;
                QList<JobRow> rows = jobRows();
                computeRateCommit(rows[row], *newText, taxMode());
                rows[row][ColRate] = LynxGrid1->cellText(row, ColRate); // the grid stores it
                putJobRow(row, rows.at(row));
            });
    connect(LV5, &QTreeWidget::itemDoubleClicked, this, &frmOrderFormGST1::jobPickFromList);
    LV5->installEventFilter(this);
    connect(cmdContinue, &QPushButton::clicked, this, &frmOrderFormGST1::cmdContinue_Click);
    connect(cmdBack1, &QPushButton::clicked, this, [this] {
        fraJob->hide();
        FormKeysActive = true;
    });

    // buttons
    connect(cmdNew, &QPushButton::clicked, this, &frmOrderFormGST1::cmdNew_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmOrderFormGST1::cmdClose_Click);
    connect(cmdFirst, &QPushButton::clicked, this, &frmOrderFormGST1::cmdFirst_Click);
    connect(cmdPrev, &QPushButton::clicked, this, &frmOrderFormGST1::cmdPrev_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmOrderFormGST1::cmdNext_Click);
    connect(cmdLast, &QPushButton::clicked, this, &frmOrderFormGST1::cmdLast_Click);
    connect(cmdEditDelivery, &QPushButton::clicked, this, &frmOrderFormGST1::cmdEditDelivery_Click);
    ui::onActivated(this, [this] {
        if (PendingRefresh != 2)
            return;
        guarded([this] {
            data::FillComboWithIds(
                cboSeriesName, [] { return seriesChoices(data::CompanyDb()); }, false);
        });
        cboSeriesName->setFocus();
    });
}

void frmOrderFormGST1::Form_Load()
{
    guarded([this] {
        if (data::UserRight(data::CurrentUserPosition, QStringLiteral("Purchase"),
                            QStringLiteral("Add"))
                .toString() == QLatin1String("N"))
            cmdNew->hide();
        dtpDate->setDate(QDate::currentDate());
        dtpChequeDate->setDate(QDate::currentDate());
        LockOrderEntry();
        cmdDelete->setEnabled(false);
        cmdPrint->setEnabled(false);
        FormKeysActive = true;
        DirectPrintBySave = false;
        m_options = readOrderOptions(data::CompanyDb());
        const int field = cboSearch->findText(m_options.customerSearchField);
        cboSearch->setCurrentIndex(field);
        chkSendSMS->setVisible(m_options.sendSms);
        chkSendSMS->setChecked(m_options.sendSms);
        LV3->setVisible(m_options.showJobLines);
        LV1->setVisible(!m_options.showJobLines);
        (m_options.startOnPrint ? optPrint : optPreview)->setChecked(true);
        data::StripeListView(LV1);
        data::StripeListView(LV3);
    });
}

// ---- states --------------------------------------------------------------------------

void frmOrderFormGST1::LockOrderEntry()
{
    UnlockOrderEntry();
    fraItem->setEnabled(false);
}

void frmOrderFormGST1::FillSeriesAndDeliveryModes()
{
    data::FillComboWithIds(
        cboSeriesName, [] { return seriesChoices(data::CompanyDb()); }, false);
    data::FillComboWithIds(
        cboDeliveryModeName, [] { return deliveryModeChoices(data::CompanyDb()); }, true);
}

void frmOrderFormGST1::UnlockOrderEntry()
{
    fraItem->setEnabled(true);
    fraJob->hide();
    fraPhoto->hide();
    cmdPhoto->setChecked(false);
    fraMobile->hide();
    cmdEditDelivery->hide();
    fraPayment->hide();
    fraPrint->hide();
}

void frmOrderFormGST1::HideSearchList()
{
    fraLV->hide();
}

QString frmOrderFormGST1::CurrentTransactionType() const
{
    return lblHeader->text() == MyOrderCaption ? QStringLiteral("My Order")
                                               : QStringLiteral("Order Form");
}

TaxMode frmOrderFormGST1::taxMode() const
{
    if (lblHeader->text() == MyOrderCaption)
        return TaxMode::SecondBook;
    return m_options.gstInclusive ? TaxMode::Inclusive : TaxMode::Exclusive;
}

void frmOrderFormGST1::switchBook()
{
    if (!FormKeysActive || !txtVchNo->text().isEmpty())
        return;
    guarded([this] {
        m_options = readOrderOptions(data::CompanyDb());
        if (m_options.mayChangeBook)
            lblHeader->setText(lblHeader->text() == OrderFormCaption ? MyOrderCaption
                                                                     : OrderFormCaption);
    });
}

void frmOrderFormGST1::cmdNew_Click()
{
    if (cmdNew->text() == ui::caption::New)
        startEntry();
    else
        saveEntry();
}

void frmOrderFormGST1::startEntry()
{
    guarded([this] {
        UnlockOrderEntry();
        m_options = readOrderOptions(data::CompanyDb());
        QDate delivery = dtpDate->date().addDays(m_options.deliveryDays);
        if (delivery.dayOfWeek() == Qt::Sunday)
            delivery = delivery.addDays(1);
        dtpDeliveryDate->setDate(delivery);
        cmdNew->setText(ui::caption::Save);
        cmdClose->setText(CancelCaption);
        cmdPrint->setEnabled(false);
        cmdDelete->setEnabled(false);
        HideSearchList();
        FillSeriesAndDeliveryModes();
        const auto fillTexts = [](QComboBox *combo, LineText which) {
            combo->clear();
            combo->addItems(usedLineTexts(data::CompanyDb(), which));
            combo->setEditText(QString());
        };
        fillTexts(cboRemarks, LineText::Remarks);
        fillTexts(cboColour, LineText::Colour);
        cboSeriesName->setCurrentIndex(cboSeriesName->count() > 0 ? 0 : -1);
        cboDeliveryModeName->setCurrentIndex(0);
        dtpDate->setFocus();
    });
}

void frmOrderFormGST1::saveEntry()
{
    // A line taken back into the entry goes back into the order before it is stored; one
    // that cannot (its item no longer valid) stops the save, so no line is lost.
    if (EditingLine && !addItem())
        return;
    if (idIn(txtAccountID) == 0) {
        ui::message(QStringLiteral("Party Name is not Valid"), ui::Buttons::Ok,
                    ui::Icon::Information);
        txtAccountName->setFocus();
        return;
    }
    if (m_lines.isEmpty()) {
        ui::message(QStringLiteral("No Items to Save"));
        return;
    }
    for (const AmountBox &a : footAmounts())
        if (!data::AmountAccepted(a.box, a.caption, a.mayBeNegative))
            return;
    if (!m_save || !m_save(currentOrder()))
        return;
    cmdNew->setText(ui::caption::New);
    cmdClose->setText(CloseCaption);
    LockOrderEntry();
    HideSearchList();
    AskPrintAfterSave();
}

void frmOrderFormGST1::cmdClose_Click()
{
    if (fraPayment->isVisible())
        return fraPayment->hide();
    if (fraLV->isVisible())
        return fraLV->hide();
    if (fraJob->isVisible())
        return fraJob->hide();
    if (fraPhoto->isVisible()) {
        cmdPhoto->setChecked(false);
        return fraPhoto->hide();
    }
    if (fraMobile->isVisible())
        return fraMobile->hide();
    if (fraPrint->isVisible())
        return lblClose_Click();
    if (cmdClose->text() != CancelCaption)
        return ui::closeWindow(this);
    if (ui::message(QStringLiteral("Do you want to Cancel Transaction?"), ui::Buttons::YesNo,
                    ui::Icon::Question, QStringLiteral(" ")) != ui::Answer::Yes)
        return;
    ClearOrderForm();
    LockOrderEntry();
    cmdNew->setText(ui::caption::New);
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    cmdClose->setText(CloseCaption);
    HideSearchList();
}

void frmOrderFormGST1::ClearOrderForm()
{
    m_busy = true;
    for (QLineEdit *box : findChildren<QLineEdit *>())
        if (!qobject_cast<QComboBox *>(box->parentWidget()) &&
            !qobject_cast<QAbstractSpinBox *>(box->parentWidget()))
            box->clear();
    m_busy = false;
    m_lines.clear();
    LynxGrid1->clearRows();
    LV5->clear();
    LV5->hide();
    refreshLists();
    LV6->clear();
    for (QLabel *label : {lblOPBal, lblDay, lblRemarks, lblMobile, lblInfo})
        label->clear();
    lblRemarks->setAutoFillBackground(false);
    lblAmount->clear();
    EditingLine = false;
    HideSearchList();
    ShowPhoto(QString());
}

void frmOrderFormGST1::ClearItemEntry()
{
    for (QLineEdit *box : {txtQty, txtNoOfTags, txtDiscountRate, txtDiscountAmt, txtBasicAmount,
                           txtSubtotal, txtTransactionID, txtItemID, txtItemName})
        box->clear();
    cboRemarks->setEditText(QString());
    cboColour->setEditText(QString());
    fraLV->hide();
}

// ---- search list, customer and item ---------------------------------------------------

bool frmOrderFormGST1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Stepping through the photos previews each one.
        if (watched == LV6 && LV6->currentItem() &&
            (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Space))
            ShowPhoto(LV6->currentItem()->text(1));
        if (watched == txtAccountName && key != Qt::Key_Return && key != Qt::Key_Enter &&
            key != Qt::Key_Down)
            customerSearch();
        else if (watched == txtItemName && key != Qt::Key_Return && key != Qt::Key_Enter &&
                 key != Qt::Key_Down)
            itemSearch();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Space in an empty item, colour or remarks box finishes the order at its total.
        const bool empty =
            (watched == txtItemName && txtItemName->text().isEmpty()) ||
            (watched == cboColour->lineEdit() && cboColour->currentText().isEmpty()) ||
            (watched == cboRemarks->lineEdit() && cboRemarks->currentText().isEmpty());
        if (key == Qt::Key_Space && empty)
            return focusTotalIfLines();
        if ((watched == cboColour->lineEdit() || watched == cboRemarks->lineEdit()) &&
            (key == Qt::Key_Delete || key == Qt::Key_Backspace))
            data::ComboTypeAheadBusy = true;
        if (watched == LV5) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                jobPickFromList();
                return true;
            }
            if (key == Qt::Key_Backspace && SearchKind == JobList) {
                LynxGrid1->setFocus();
                return true;
            }
            if (key == Qt::Key_F3) {
                data::OpenItemForModify(idIn(txtItemID));
                return true;
            }
        }
        if (watched == LV4->list() && key == Qt::Key_Backspace) {
            (SearchKind == CustomerList ? txtAccountName : txtItemName)->setFocus();
            return true;
        }
        if (watched == LV4->list() && key == Qt::Key_F3) {
            ui::openWindow(SearchKind == CustomerList ? QStringLiteral("frmAccounts")
                                                      : QStringLiteral("frmItems"));
            return true;
        }
        if ((watched == LV1 || watched == LV3) && (key == Qt::Key_Delete || key == Qt::Key_Space)) {
            lineListKey(static_cast<QTreeWidget *>(watched), key);
            return true;
        }
        if (watched == LV6) {
            if (key == Qt::Key_Delete && LV6->currentItem() &&
                ui::message(QStringLiteral("Are you sure to delete this Photo attachment..?"),
                            ui::Buttons::YesNo, ui::Icon::Question,
                            QStringLiteral("Confirm Delete")) == ui::Answer::Yes) {
                delete LV6->currentItem();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                takeBackPhoto();
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == lblMobile) {
        fraMobile->show();
        fraMobile->raise();
        txtMobile->setFocus();
    } else if (event->type() == QEvent::FocusIn && watched == txtItemName) {
        itemSearch();
    }
    return QWidget::eventFilter(watched, event);
}

void frmOrderFormGST1::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
}

void frmOrderFormGST1::customerSearch()
{
    guarded([this] {
        SearchKind = CustomerList;
        cboSearch->show();
        fillSearch(CustomerList, searchCustomers(data::CompanyDb(), cboSearch->currentText(),
                                                 txtAccountName->text()));
    });
}

void frmOrderFormGST1::itemSearch()
{
    guarded([this] {
        m_options = readOrderOptions(data::CompanyDb());
        SearchKind = ItemList;
        cboSearch->hide();
        fillSearch(ItemList,
                   searchItems(data::CompanyDb(), m_options.itemSearchField, txtItemName->text()));
    });
}

void frmOrderFormGST1::fillSearch(int kind, const QVector<qint64> &ids)
{
    if (kind == CustomerList)
        LV4->setColumns(
            {"ID", "Customer", "Address", "Mobile", "Area", "City", "Remarks", "Phone", "Mobile2"},
            {0, 267, 133, 67, 67, 67, 67, 67, 67});
    else
        LV4->setColumns({"ID", "Item", "Short Name", "Tags"}, {0, 267, 133, 67});
    LV4->setResult(int(ids.size()), [kind, ids](int first, int count) {
        const QVector<qint64> page = ids.mid(first, count);
        QVector<QStringList> rows;
        guarded([&] {
            rows = kind == CustomerList ? customerRows(data::CompanyDb(), page)
                                        : itemRows(data::CompanyDb(), page);
        });
        return rows;
    });
    fraLV->show();
    fraLV->raise();
    LV4->fillListPage(0);
}

void frmOrderFormGST1::pickFromList(const QString &key)
{
    if (key.isEmpty())
        return;
    guarded([&] {
        if (SearchKind == CustomerList) {
            setText(txtAccountID, key);
            if (const auto c = customerById(data::CompanyDb(), idIn(txtAccountID)))
                showCustomer(*c, true);
            fraLV->hide();
            txtAccountName->setFocus();
        } else if (SearchKind == ItemList) {
            if (const auto item = itemById(data::CompanyDb(), Money::fromText(key).toDouble())) {
                setText(txtItemID, key);
                setText(txtItemName, item->name);
            }
            fraLV->hide();
            txtItemName->setFocus();
        }
    });
}

void frmOrderFormGST1::showCustomer(const Customer &c, bool fromList)
{
    db::Database &db = data::CompanyDb();
    const auto balance =
        data::CustomerBalanceAsOn(c.id, dtpDate->date(), lblHeader->text() != OrderFormCaption);
    lblOPBal->setText(balanceLine(balance.value_or(Money())));
    lblRemarks->setText(c.remarks);
    lblMobile->setText(c.mobile);
    txtMobile->setText(c.mobile);
    if (!c.remarks.isEmpty()) {
        lblRemarks->setAutoFillBackground(true);
        QPalette warn = lblRemarks->palette();
        warn.setColor(QPalette::Window, Qt::red);
        warn.setColor(QPalette::WindowText, Qt::white);
        lblRemarks->setPalette(warn);
    }
    if (fromList)
        lblInfo->setText(earlierOrdersLine(db, c.id));
    txtAccountName->setText(c.name);
    if (const auto category = categoryDiscount(db, c.categoryId)) {
        setText(txtTotalDiscountPercentage, category->rate.toText());
        setText(txtCategoryName, category->name);
    }
}

bool frmOrderFormGST1::customerEnter()
{
    const QString name = txtAccountName->text();
    if (idIn(txtAccountID) != 0)
        return true;
    if (name.isEmpty())
        return false;
    if (LV4->rowCount() > 1)
        return true;
    bool moveOn = true;
    guarded([&] {
        if (const auto c = findCustomerByName(data::CompanyDb(), name)) {
            setText(txtAccountID, QString::number(c->id));
            showCustomer(*c, false);
            return;
        }
        m_options = readOrderOptions(data::CompanyDb());
        const QString rule = m_options.unmatchedCustomer;
        bool create = rule == QLatin1String("Create Without Asking");
        if (rule == QLatin1String("Ask me before creating"))
            create = ui::message(QStringLiteral("Customer Name ") + name +
                                     QStringLiteral("\n does not exist\nDo you wish to create a "
                                                    "New Customer"),
                                 ui::Buttons::YesNo, ui::Icon::Question,
                                 QStringLiteral("Create New Customer")) == ui::Answer::Yes;
        if (create) {
            fraLV->hide();
            fraMobile->show();
            fraMobile->raise();
            txtMobile->setFocus();
        }
        moveOn = false;
    });
    return moveOn;
}

void frmOrderFormGST1::mobileEnter()
{
    guarded([this] {
        const qint64 id = idIn(txtAccountID);
        const QString action = id != 0 ? QStringLiteral("Modify") : QStringLiteral("Add");
        if (!data::isAllowed(data::CurrentUserPosition, QStringLiteral("Customer"), action)) {
            ui::message(QStringLiteral("You are not allowed to ") + action.toLower() +
                            QStringLiteral(" customers."),
                        ui::Buttons::Ok, ui::Icon::Information);
            return;
        }
        if (id != 0) {
            updateCustomerMobile(data::CompanyDb(), id, txtMobile->text());
        } else {
            const qint64 created =
                createQuickCustomer(data::CompanyDb(), txtAccountName->text(), txtMobile->text());
            if (created == 0) {
                ui::message(QStringLiteral("Party Name is not Valid"), ui::Buttons::Ok,
                            ui::Icon::Information);
                fraMobile->hide();
                txtAccountName->setFocus();
                return;
            }
            setText(txtAccountID, QString::number(created));
            lblOPBal->setText(QStringLiteral("Customer has been created successfully"));
        }
        fraMobile->hide();
        lblMobile->setText(txtMobile->text());
        dtpDeliveryDate->setFocus();
    });
}

bool frmOrderFormGST1::itemEnter()
{
    bool moveOn = true;
    guarded([&] {
        if (const auto item = findItem(data::CompanyDb(), txtItemName->text())) {
            setText(txtItemID, QString::number(item->id));
            setText(txtItemName, item->name);
            fraLV->hide();
            return;
        }
        if (txtItemName->text().isEmpty() || idIn(txtItemID) == 0)
            moveOn = false;
    });
    return moveOn;
}

// ---- lines ---------------------------------------------------------------------------

void frmOrderFormGST1::cmdAddItem_Click()
{
    addItem();
}

bool frmOrderFormGST1::addItem()
{
    if (txtItemName->text().isEmpty() || idIn(txtItemID) == 0) {
        ui::message(QStringLiteral("Item Name is not valid"), ui::Buttons::Ok, ui::Icon::Critical);
        txtItemName->setFocus();
        return false;
    }
    FormKeysActive = true;
    bool added = false;
    guarded([&] {
        db::Database &db = data::CompanyDb();
        const auto item = itemById(db, idIn(txtItemID));
        if (!item || item->name != txtItemName->text()) {
            ui::message(QStringLiteral("Item Name is not Valid.\nPlease Select a Valid Item Name "
                                       "From List"),
                        ui::Buttons::Ok, ui::Icon::Critical);
            txtItemName->setFocus();
            return;
        }
        LineEntry e{txtQty->text(),           txtItemID->text(),         txtItemName->text(),
                    cboColour->currentText(), cboRemarks->currentText(), txtBasicAmount->text(),
                    txtDiscountRate->text(),  txtDiscountAmt->text(),    txtSubtotal->text(),
                    item->noOfTags.toText(),  txtTransactionID->text()};
        const QList<JobRow> jobs = jobRows();
        try {
            checkLineEntry(e, jobs);
        } catch (const platform::Refusal &refusal) {
            ui::showRefusal(refusal, this);
            txtBasicAmount->setFocus();
            return;
        }
        setText(txtNoOfTags, e.noOfTags);
        // Every line gets its own id, also one added without the job frame.
        if (idIn(txtTransactionID) == 0)
            setText(txtTransactionID, QString::number(nextTransactionId(db)));
        e.transactionId = txtTransactionID->text();
        m_lines.addLine(e, jobs);
        LynxGrid1->clearRows();
        lblAmount->clear();
        ClearItemEntry();
        refreshLists();
        txtQty->setFocus();
        EditingLine = false;
        OrderTotals();
        added = true;
    });
    return added;
}

void frmOrderFormGST1::refreshLists()
{
    const auto fill = [](QTreeWidget *list, const QList<QStringList> &rows, int amountColumn) {
        list->clear();
        for (const QStringList &row : rows) {
            auto *item = new QTreeWidgetItem(list, row);
            item->setTextAlignment(amountColumn, Qt::AlignRight);
        }
    };
    fill(LV1, m_lines.garmentLines(), GSubtotal);
    fill(LV3, m_lines.jobLines(), JValue);
}

void frmOrderFormGST1::takeBack(const TakenLine &line)
{
    EditingLine = true;
    const LineEntry &e = line.entry;
    setText(txtQty, e.qty);
    cboColour->setEditText(e.colour);
    cboRemarks->setEditText(e.remarks);
    setText(txtBasicAmount, e.basicAmount);
    setText(txtDiscountRate, e.discountRate);
    setText(txtDiscountAmt, e.discountAmt);
    setText(txtSubtotal, e.subtotal);
    setText(txtNoOfTags, e.noOfTags);
    setText(txtTransactionID, e.transactionId);
    setText(txtItemID, e.itemId);
    setText(txtItemName, e.itemName);
    setJobRows(line.jobs);
    refreshLists();
    OrderTotals();
    JobGridTotals();
}

void frmOrderFormGST1::lineListKey(QTreeWidget *list, int key)
{
    const int i = list->indexOfTopLevelItem(list->currentItem());
    if (i < 0)
        return;
    if (key == Qt::Key_Delete) {
        if (list == LV1)
            m_lines.removeGarmentLine(i);
        else
            m_lines.removeByJobLine(i);
        refreshLists();
        OrderTotals();
        return;
    }
    // Space: the line's jobs in the job frame, the lists unchanged.
    setJobRows(list == LV1 ? m_lines.jobsOfGarmentLine(i) : m_lines.jobsOfJobLine(i));
    fraJob->show();
    fraJob->raise();
    JobGridTotals();
    showJobGridFocus();
}

// ---- amounts -------------------------------------------------------------------------

void frmOrderFormGST1::setText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

void frmOrderFormGST1::OrderTotals()
{
    m_busy = true;
    const OrderFoot foot = orderTotals(m_lines.garmentLines(), num(txtTotalDiscountPercentage),
                                       num(txtDiscount), num(txtServiceTaxAmt), num(txtAdvance));
    setText(txtTotalQty, foot.totalQty.toText());
    setText(txtTotal1, foot.total1.toText());
    setText(txtTotalTags, foot.totalTags.toText());
    setText(txtTotalBasicAmount, foot.totalBasic.toText());
    setText(txtTotalDiscount, foot.totalDiscount.toText());
    if (!num(txtTotalDiscountPercentage).isZero())
        setText(txtDiscount, foot.discount.toFixed());
    setText(txtNetAmount, foot.netAmount.toText());
    setText(txtTotalAmount, foot.balance.toText());
    m_busy = false;
}

QList<frmOrderFormGST1::AmountBox> frmOrderFormGST1::footAmounts() const
{
    return {{txtTotalDiscountPercentage, QStringLiteral("Disc %"), false},
            {txtDiscount, QStringLiteral("Discount Amt"), false},
            {txtAdvance, QStringLiteral("Amt. Received"), true},
            {txtCashAmt, QStringLiteral("Cash Amt."), true},
            {txtCardAmt, QStringLiteral("Card Amt"), true},
            {txtWalletAmt, QStringLiteral("e-Wallet Amt"), true},
            {txtChequeAmt, QStringLiteral("Cheque Amt"), true}};
}

void frmOrderFormGST1::discountPercentChanged()
{
    if (m_busy)
        return;
    // The amount always follows the percentage to the paisa; an emptied one leaves 0.00.
    if (num(txtTotalDiscountPercentage).isZero()) {
        m_busy = true;
        setText(txtDiscount, QStringLiteral("0.00"));
        m_busy = false;
    }
    OrderTotals();
}

void frmOrderFormGST1::advanceChanged()
{
    if (m_busy)
        return;
    setText(txtTotalAmount, (num(txtNetAmount) - num(txtAdvance)).rounded().toFixed());
}

void frmOrderFormGST1::openPayment()
{
    fraPayment->show();
    fraPayment->raise();
    if (txtCashAmt->text().isEmpty() && txtCardAmt->text().isEmpty() &&
        txtWalletAmt->text().isEmpty() && txtChequeAmt->text().isEmpty())
        txtCashAmt->setText(txtAdvance->text());
    txtCashAmt->setFocus();
}

void frmOrderFormGST1::PaymentTotal()
{
    const PaymentSplit split{txtCashAmt->text(), txtCardAmt->text(), txtWalletAmt->text(),
                             txtChequeAmt->text()};
    setText(txtAdvance, split.received().toText());
    setText(txtTotalAmount, (num(txtNetAmount) - num(txtAdvance)).toText());
    txtAdvance->setReadOnly(split.locksReceived());
}

bool frmOrderFormGST1::focusTotalIfLines()
{
    if (m_lines.isEmpty())
        return false;
    txtTotal1->setFocus();
    return true;
}

// ---- job frame -----------------------------------------------------------------------

void frmOrderFormGST1::openJobFrame()
{
    const QString remarks = cboRemarks->currentText();
    if (remarks != remarks.toUpper())
        cboRemarks->setEditText(data::ProperCase(remarks));
    guarded([this] {
        db::Database &db = data::CompanyDb();
        if (!EditingLine && idIn(txtItemID) != 0) {
            m_options = readOrderOptions(db);
            setJobRows(defaultJobRows(db, idIn(txtItemID), num(txtQty), taxMode()));
        }
        FormKeysActive = false;
        fraJob->show();
        fraJob->raise();
        if (txtTransactionID->text().isEmpty())
            setText(txtTransactionID, QString::number(nextTransactionId(db)));
        JobGridTotals();
        showJobGridFocus();
    });
}

void frmOrderFormGST1::cmdContinue_Click()
{
    FormKeysActive = true;
    setText(txtBasicAmount, lblAmount->text().isEmpty() ? QStringLiteral("0") : lblAmount->text());
    const LineAmounts a = lineAmounts(num(txtBasicAmount), num(txtDiscountRate));
    setText(txtDiscountAmt, a.discountAmt.toFixed());
    setText(txtSubtotal, a.subtotal.toFixed());
    fraJob->hide();
    txtBasicAmount->setFocus();
}

// ---- job grid ------------------------------------------------------------------------

namespace {
struct GridColumn
{
    const char *caption;
    int twips;
    bool number;
    const char *format;
    bool shown;
    bool locked;
};
const GridColumn JobGridColumns[JobColumnCount] = {
    {"ID", 0, true, "", false, true},
    {"Job", 3000, false, "", true, false},
    {"Qty", 1000, true, "", true, false},
    {"Rate", 1200, true, "0.00", true, false},
    {"Value", 1200, true, "0.00", true, true},
    {"D.%", 1200, true, "0.00", true, false},
    {"Disc.", 1200, true, "0.00", true, false},
    {"Taxable", 1200, true, "0.00", true, false},
    {"Tax", 1200, true, "0.00", true, true},
    {"Net Amt", 1200, true, "0.00", true, true},
    {"SGST%", 1200, true, "0.00", false, true},
    {"SGSTAmt", 1200, true, "0.00", false, true},
    {"CGST%", 1200, true, "0.00", false, true},
    {"CGSTAmt", 1200, true, "0.00", false, true},
    {"IGST%", 1200, true, "0.00", false, true},
    {"IGSTAmt", 1200, true, "0.00", false, true},
    {"AdditionalTax%", 1200, true, "0.00", false, true},
    {"AdditionalTaxAmt", 1200, true, "0.00", false, true},
};
} // namespace

void frmOrderFormGST1::layOutJobGrid()
{
    LynxGrid1->setRedraw(false);
    LynxGrid1->clearAll();
    LynxGrid1->setMinRowHeight(widgets::twipsToPixels(315));
    LynxGrid1->setEditMove(widgets::EditMove::Right);
    for (const GridColumn &c : JobGridColumns)
        LynxGrid1->addColumn(QLatin1String(c.caption), widgets::twipsToPixels(c.twips),
                             (c.number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                             c.number ? widgets::ColumnType::Number : widgets::ColumnType::Text,
                             QLatin1String(c.format), c.shown, c.locked);
}

void frmOrderFormGST1::setJobRows(const QList<JobRow> &rows)
{
    layOutJobGrid();
    for (const JobRow &row : rows)
        LynxGrid1->addItem(jobRowTabText(row));
    LynxGrid1->fitColumns();
    LynxGrid1->setRedraw(true);
}

QList<JobRow> frmOrderFormGST1::jobRows() const
{
    QList<JobRow> rows;
    for (int r = 0; r < LynxGrid1->rowCount(); ++r) {
        JobRow row;
        for (int c = 0; c < JobColumnCount; ++c)
            row[c] = LynxGrid1->cellText(r, c);
        rows << row;
    }
    return rows;
}

void frmOrderFormGST1::putJobRow(int r, const JobRow &row)
{
    for (int c = 0; c < JobColumnCount; ++c)
        if (LynxGrid1->cellText(r, c) != row[c])
            LynxGrid1->setCellText(r, c, row[c]);
}

void frmOrderFormGST1::JobGridTotals()
{
    lblAmount->setText(jobGridTotal(jobRows()));
}

void frmOrderFormGST1::showJobGridFocus()
{
    LynxGrid1->setFocus();
    if (LynxGrid1->rowCount() == 0)
        LynxGrid1->addItem();
    else
        LynxGrid1->setCurrentCell(1, ColJob);
    if (LynxGrid1->currentColumn() != ColJob)
        LynxGrid1->setCurrentColumn(ColJob);
}

void frmOrderFormGST1::FillJobPickList()
{
    LV5->show();
    LV5->raise();
    if (SearchKind != JobList)
        return;
    guarded([this] {
        m_options = readOrderOptions(data::CompanyDb());
        LV5->clear();
        for (const QStringList &row :
             jobPickList(data::CompanyDb(), idIn(txtItemID), m_options.jobsOfItemOnly))
            new QTreeWidgetItem(LV5, row);
        if (LV5->topLevelItemCount() > 0)
            LV5->setCurrentItem(LV5->topLevelItem(0));
    });
}

void frmOrderFormGST1::jobPickFromList()
{
    QTreeWidgetItem *item = LV5->currentItem();
    if (SearchKind != JobList || !item)
        return;
    QStringList pick;
    for (int c = 0; c < 4; ++c)
        pick << item->text(c);
    guarded([&] {
        LynxGrid1->commitEdit();
        QList<JobRow> rows = jobRows();
        const JobPlacement p =
            placePickedJob(data::CompanyDb(), rows, JobPickRow, pick, num(txtQty), taxMode());
        if (p.result == JobPlacement::Duplicate) {
            ui::message(QStringLiteral("Job ") + p.jobName +
                        QStringLiteral(" already selected at row no. ") +
                        QString::number(p.duplicateRow + 1));
            LynxGrid1->setCurrentColumn(ColJob);
            LynxGrid1->setFocus();
            return;
        }
        if (p.result != JobPlacement::Placed)
            return;
        putJobRow(JobPickRow, rows.at(JobPickRow));
        LV5->hide();
        LynxGrid1->setFocus();
        LynxGrid1->setCurrentCell(JobPickRow, ColQty);
        JobGridTotals();
    });
}

void frmOrderFormGST1::jobGridKeyDown(int key, bool *suppress)
{
    const int row = LynxGrid1->currentRow();
    const int col = LynxGrid1->currentColumn();
    if (key == Qt::Key_Space) {
        *suppress = true;
        // After the key event: Continue hides the frame the grid lives in.
        QMetaObject::invokeMethod(
            this, [this] { cmdContinue_Click(); }, Qt::QueuedConnection);
        return;
    }
    if (key == Qt::Key_Down || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        if (col == ColJob && LV5->isVisible() && LV5->topLevelItemCount() > 0) {
            JobPickRow = row;
            LV5->setFocus();
            *suppress = true;
        }
        return;
    }
    if (key == Qt::Key_F3 && col == ColJob) {
        data::OpenItemForModify(idIn(txtItemID));
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    *suppress = true;
    guarded([&] {
        if (col == ColJob) {
            LynxGrid1->commitEdit();
            QList<JobRow> rows = jobRows();
            const JobPlacement p = placeTypedJob(data::CompanyDb(), rows, row, idIn(txtItemID),
                                                 num(txtQty), taxMode());
            if (p.result == JobPlacement::Duplicate) {
                ui::message(QStringLiteral("Job ") + p.jobName +
                            QStringLiteral(" already selected at row no. ") +
                            QString::number(p.duplicateRow + 1));
                LynxGrid1->setCurrentColumn(ColJob);
                LynxGrid1->setFocus();
                return;
            }
            putJobRow(row, rows.at(row));
            if (p.result == JobPlacement::Placed)
                LynxGrid1->setCurrentCell(row, ColQty);
            else
                LynxGrid1->commitEdit(true);
        } else if (col == ColQty || col == ColRate || col == ColDiscountPercent) {
            LynxGrid1->commitEdit();
            QList<JobRow> rows = jobRows();
            computeKeyRecomputation(rows[row], taxMode());
            putJobRow(row, rows.at(row));
            LynxGrid1->setCurrentCell(row, col == ColDiscountPercent ? ColDiscount : col + 1);
        } else if (col == ColDiscount) {
            LynxGrid1->commitEdit();
            if (row == LynxGrid1->rowCount() - 1) {
                LynxGrid1->addItem();
                LynxGrid1->setCurrentCell(LynxGrid1->rowCount() - 1, ColJob);
                JobGridTotals();
                FillJobPickList();
            } else {
                LynxGrid1->setCurrentCell(row + 1, ColJob);
                JobGridTotals();
            }
        }
        // The key's release may reach the cell editor rather than the grid: the total
        // follows here too.
        JobGridTotals();
    });
}

void frmOrderFormGST1::jobGridKeyUp()
{
    const int row = LynxGrid1->currentRow();
    const int col = LynxGrid1->currentColumn();
    if (col == ColJob) {
        SearchKind = JobList;
        JobPickRow = row;
        FillJobPickList();
    } else if (row >= 0 && (col == ColQty || col == ColRate || col == ColDiscountPercent ||
                            col == ColDiscount)) {
        QList<JobRow> rows = jobRows();
        computeKeyRecomputation(rows[row], taxMode());
        putJobRow(row, rows.at(row));
    }
    JobGridTotals();
}

// ---- photos --------------------------------------------------------------------------

void frmOrderFormGST1::cmdBrowse_Click()
{
    const QString file = ui::openFile(QString());
    if (file.isEmpty())
        return;
    txtPath->setText(file);
    ShowPhoto(file);
    txtPath->setFocus();
}

void frmOrderFormGST1::cmdAddPhoto_Click()
{
    if (txtPhotoTitle->text().isEmpty())
        return;
    new QTreeWidgetItem(LV6, {txtPhotoTitle->text(), txtPath->text()});
    txtPhotoTitle->clear();
    txtPath->clear();
    txtPhotoTitle->setFocus();
}

void frmOrderFormGST1::ShowPhoto(const QString &path)
{
    if (path.isEmpty()) {
        imgDocument->clear();
        return;
    }
    QPixmap picture;
    if (picture.load(path))
        imgDocument->setPixmap(picture);
}

void frmOrderFormGST1::takeBackPhoto()
{
    QTreeWidgetItem *item = LV6->currentItem();
    if (!item)
        return;
    txtPhotoTitle->setText(item->text(0));
    txtPath->setText(item->text(1));
    delete item;
    txtPhotoTitle->setFocus();
    txtPhotoTitle->selectAll();
}

// ---- the order for the save ------------------------------------------------------------

OrderRecord frmOrderFormGST1::currentOrder() const
{
    OrderRecord o;
    o.voucherId = idIn(txtVoucherID);
    o.transactionType = CurrentTransactionType();
    o.date = dtpDate->date();
    o.seriesId = data::ComboSelectedId(cboSeriesName);
    o.seriesName = cboSeriesName->currentText();
    o.vchNo = txtVchNo->text();
    o.accountId = idIn(txtAccountID);
    o.accountName = txtAccountName->text();
    o.deliveryDate = dtpDeliveryDate->date();
    o.deliveryModeId = data::ComboSelectedId(cboDeliveryModeName);
    o.deliveryModeName = cboDeliveryModeName->currentText();
    o.garmentLines = m_lines.garmentLines();
    o.jobLines = m_lines.jobLines();
    o.totalQty = txtTotalQty->text();
    o.totalTags = txtTotalTags->text();
    o.total1 = txtTotal1->text();
    o.discountPercent = txtTotalDiscountPercentage->text();
    o.discount = txtDiscount->text();
    o.taxAmount = txtServiceTaxAmt->text();
    o.netAmount = txtNetAmount->text();
    o.advance = txtAdvance->text();
    o.totalAmount = txtTotalAmount->text();
    o.totalBasicAmount = txtTotalBasicAmount->text();
    o.totalLineDiscount = txtTotalDiscount->text();
    o.cashAmt = txtCashAmt->text();
    o.cardAmt = txtCardAmt->text();
    o.walletAmt = txtWalletAmt->text();
    o.chequeAmt = txtChequeAmt->text();
    o.cardTransactionNo = txtCardTransactionNo->text();
    o.walletTransactionNo = txtWalletTransactionNo->text();
    o.chequeNo = txtChequeNo->text();
    o.chequeDate = dtpChequeDate->date();
    o.refNo = txtRefNo->text();
    o.narration = txtLongNarration->text();
    o.sendSms = chkSendSMS->isChecked();
    for (int i = 0; i < LV6->topLevelItemCount(); ++i)
        o.photos.append({LV6->topLevelItem(i)->text(0), LV6->topLevelItem(i)->text(1)});
    return o;
}
