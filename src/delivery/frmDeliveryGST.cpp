#include "delivery/frmDeliveryGST.h"
#include "platform/ui/WindowShape.h"

#include "data/Balances.h"
#include "data/OrderSearch.h"
#include "delivery/DeliveryAmounts.h"
#include "delivery/DeliveryHooks.h"
#include "delivery/GstBillNumber.h"
#include "delivery/PendingOrders.h"

#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/ShopOptions.h"
#include "data/TextHelpers.h"
#include "platform/core/Refusal.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/EntryWidgets.h"
#include "platform/ui/FocusKeeping.h"
#include "platform/widgets/PagedList.h"
#include "printing/ReportViewer.h"
#include "printing/Reports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using data::Money;
using namespace delivery;

namespace {

const QString Sales = QStringLiteral("Sales");
const QString StandardHeader = QStringLiteral("DELIVERY FORM");
const QString SecondHeader = QStringLiteral("MY DELIVERY FORM");

QString money(const Money &v)
{
    return formatAmount(v);
}

bool allowed(const char *entry, const char *action)
{
    return data::isAllowed(data::CurrentUserPosition, QLatin1String(entry), QLatin1String(action));
}

// A new bill asks "Add" on "Sales" and the right to deliver; a bill saved again "Modify".
bool mayStoreBill(bool newBill)
{
    return newBill ? allowed("Sales", "Add") && data::mayDeliver(data::CurrentUserPosition)
                   : allowed("Sales", "Modify");
}

// Runs a handler's work; a failure shows the error box and leaves the window usable.
template <typename F> bool guarded(F &&work)
{
    try {
        work();
        return true;
    } catch (const DeliveryRefused &e) {
        ui::message(e.text(), ui::Buttons::Ok, ui::Icon::Information);
    } catch (const platform::Refusal &e) {
        ui::showRefusal(e);
    } catch (const report::ReportError &e) {
        ui::errorBox(e.number(), e.description());
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
    return false;
}

QLabel *boxLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(120);
    return l;
}

// The order as the window opens it, which the delivery's save must still find.
data::OpenedDocument openedOrder(qint64 orderId)
{
    return {data::VoucherField(orderId, QStringLiteral("TransactionType")).toString(),
            data::VoucherField(orderId, QStringLiteral("VchNo")).toString()};
}

} // namespace

frmDeliveryGST::frmDeliveryGST(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDeliveryGST"));
    setWindowTitle(QStringLiteral("Delivery"));
    setAttribute(Qt::WA_DeleteOnClose);
    // 12 twips from the top, at the left edge of the main window.
    ui::setWindowShape(this,
                       {ui::Placement::TopLeft, ui::Frame::Untitled, false, false, QPoint(0, 1)});

    lblHeader = new QLabel(StandardHeader, this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont header = lblHeader->font();
    header.setPointSizeF(15.75);
    header.setBold(true);
    lblHeader->setFont(header);
    cboSearch = new QComboBox(this);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    cboSearch->addItems(data::orderSearchFields());
    lblSearch = new QLabel(QStringLiteral("Order No."), this);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cmdClose = new QPushButton(QStringLiteral("X"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    LV1 = new widgets::PagedList(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setPageCaption(QStringLiteral("Page No. "));
    LV1->setColumns(
        {QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Order No."),
         QStringLiteral("Customer"), QStringLiteral("Del Mode"), QStringLiteral("Del Dt."),
         QStringLiteral("Order Amt"), QStringLiteral("Rect Amt"), QStringLiteral("Bal. Amt"),
         QStringLiteral("Address"), QStringLiteral("Area"), QStringLiteral("City"),
         QStringLiteral("Phone"), QStringLiteral("Category"), QStringLiteral("Occupation")},
        {0, 80, 70, 160, 80, 80, 80, 80, 80, 160, 100, 100, 160, 100, 100});

    LV2 = new QTreeWidget(this);
    LV2->setObjectName(QStringLiteral("LV2"));
    LV2->setRootIsDecorated(false);
    LV2->setHeaderLabels(
        {QStringLiteral("Item "), QStringLiteral("ID"), QStringLiteral("TransactionID"),
         QStringLiteral("Qty"), QStringLiteral("Remarks"), QStringLiteral("Colour"),
         QStringLiteral("Job"), QStringLiteral("Basic Amt"), QStringLiteral("D. %"),
         QStringLiteral("Dis. Amt."), QStringLiteral("Net Amt."), QStringLiteral("Delivered"),
         QStringLiteral("Balance"), QStringLiteral("To be")});
    LV2->setColumnHidden(ColVoucherID, true);
    LV2->setColumnHidden(ColTransactionID, true);
    data::StripeListView(LV2);
    // Every column in view at once, the tick boxes with "To be": the jobs take what is left
    // over, at least room for three jobs' names.
    const struct
    {
        LineColumn column;
        int width;
    } lineWidths[] = {{ColItem, 150},        {ColQty, 45},         {ColRemarks, 130},
                      {ColColour, 75},       {ColJob, 260},        {ColBasic, 75},
                      {ColDiscountRate, 50}, {ColDiscountAmt, 70}, {ColNet, 70},
                      {ColDelivered, 65},    {ColBalance, 60},     {ColToBe, 50}};
    int linesWidth = 2 * LV2->frameWidth() + LV2->verticalScrollBar()->sizeHint().width();
    for (const auto &c : lineWidths) {
        LV2->setColumnWidth(c.column, c.width);
        linesWidth += c.width;
    }
    LV2->header()->setStretchLastSection(false);
    LV2->header()->setSectionResizeMode(ColJob, QHeaderView::Stretch);
    chkSelectAll = new QCheckBox(QStringLiteral("&Select All"), this);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    cmdUpdate = new QPushButton(QStringLiteral("Final &Delivery"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));

    // The delivery frame, laid over the lists when shown.
    fraDelivery = new QFrame(this);
    fraDelivery->setObjectName(QStringLiteral("fraDelivery"));
    fraDelivery->setFrameShape(QFrame::Box);
    fraDelivery->setAutoFillBackground(true);
    lblClose = new QLabel(QStringLiteral("     Enter Details of Delivery with Photo          X"),
                          fraDelivery);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    lblClose->setCursor(Qt::PointingHandCursor);
    dtpDate = new QDateEdit(QDate::currentDate(), fraDelivery);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpDate->setCalendarPopup(true);
    txtDeliveredTo = new QLineEdit(fraDelivery);
    txtMobile = new QLineEdit(fraDelivery);
    txtRemarks = new QLineEdit(fraDelivery);
    txtAmountReceived = new QLineEdit(fraDelivery);
    txtDiscount = new QLineEdit(fraDelivery);
    for (QLineEdit *box : {txtAmountReceived, txtDiscount})
        box->setValidator(nullptr);
    txtDeliveredTo->setObjectName(QStringLiteral("txtDeliveredTo"));
    txtMobile->setObjectName(QStringLiteral("txtMobile"));
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtAmountReceived->setObjectName(QStringLiteral("txtAmountReceived"));
    txtDiscount->setObjectName(QStringLiteral("txtDiscount"));
    lblLedgerBal = boxLabel(fraDelivery);
    lblOrderBal = boxLabel(fraDelivery);
    lblBillAmt = boxLabel(fraDelivery);
    lblBillNo = boxLabel(fraDelivery);
    lblLedgerBal->setObjectName(QStringLiteral("lblLedgerBal"));
    lblOrderBal->setObjectName(QStringLiteral("lblOrderBal"));
    lblBillAmt->setObjectName(QStringLiteral("lblBillAmt"));
    lblBillNo->setObjectName(QStringLiteral("lblBillNo"));
    chkSendSMS = new QCheckBox(QStringLiteral("Send SMS"), fraDelivery);
    chkSendSMS->setObjectName(QStringLiteral("chkSendSMS"));
    imgPhoto = new QLabel(fraDelivery);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    imgPhoto->setFixedSize(160, 120);
    imgPhoto->setFrameShape(QFrame::Box);
    imgPhoto->setAlignment(Qt::AlignCenter);
    lblPhotoPath = new QLabel(fraDelivery);
    lblPhotoPath->setObjectName(QStringLiteral("lblPhotoPath"));
    lblName = boxLabel(fraDelivery);
    lblGSTNo = boxLabel(fraDelivery);
    lblStateCode = boxLabel(fraDelivery);
    lblPartyType = boxLabel(fraDelivery);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblGSTNo->setObjectName(QStringLiteral("lblGSTNo"));
    lblStateCode->setObjectName(QStringLiteral("lblStateCode"));
    lblPartyType->setObjectName(QStringLiteral("lblPartyType"));
    LV4 = new QTreeWidget(fraDelivery);
    LV4->setObjectName(QStringLiteral("LV4"));
    LV4->setRootIsDecorated(false);
    LV4->setHeaderLabels({QStringLiteral("HSN"), QStringLiteral("Tax%"), QStringLiteral("Amt"),
                          QStringLiteral("SGST"), QStringLiteral("CGST"), QStringLiteral("IGST"),
                          QStringLiteral("Cess"), QStringLiteral("SGST%"), QStringLiteral("CGST%"),
                          QStringLiteral("IGST%"), QStringLiteral("AdTax%")});
    for (int c = 7; c <= 10; ++c)
        LV4->setColumnHidden(c, true);
    LV4->header()->setStretchLastSection(false);
    for (int c = 0; c <= 6; ++c)
        LV4->setColumnWidth(c, 90);
    for (int c = 2; c <= 6; ++c)
        LV4->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    cmdDone = new QPushButton(QStringLiteral("Done"), fraDelivery);
    cmdDelete = new QPushButton(QStringLiteral("Delete"), fraDelivery);
    cmdPrint = new QPushButton(QStringLiteral("&Print"), fraDelivery);
    cmdPreview = new QPushButton(QStringLiteral("Pre&view"), fraDelivery);
    cmdEmail = new QPushButton(QStringLiteral("&Email"), fraDelivery);
    cmdWhatsapp = new QPushButton(QStringLiteral("&Whatsapp"), fraDelivery);
    cmdDone->setObjectName(QStringLiteral("cmdDone"));
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdEmail->setObjectName(QStringLiteral("cmdEmail"));
    cmdWhatsapp->setObjectName(QStringLiteral("cmdWhatsapp"));

    txtVoucherID = new QLineEdit(this);
    txtVoucherID1 = new QLineEdit(this);
    txtVoucherID->setObjectName(QStringLiteral("txtVoucherID"));
    txtVoucherID1->setObjectName(QStringLiteral("txtVoucherID1"));
    txtVoucherID->hide();
    txtVoucherID1->hide();

    // Layout.
    auto *frame = new QGridLayout(fraDelivery);
    frame->addWidget(lblClose, 0, 0, 1, 6);
    int row = 1;
    auto add = [&](const char *caption, QWidget *w, int column = 0) {
        frame->addWidget(new QLabel(QLatin1String(caption), fraDelivery), row, column);
        frame->addWidget(w, row, column + 1);
    };
    add("Date of Delivery", dtpDate);
    add("Ledger Bal.", lblLedgerBal, 2);
    ++row;
    add("Delivered to", txtDeliveredTo);
    add("Order Bal.", lblOrderBal, 2);
    add("Bill Amt.", lblBillAmt, 4);
    ++row;
    add("Mobile No.", txtMobile);
    add("Bill No.", lblBillNo, 2);
    ++row;
    add("Remarks", txtRemarks);
    add("Name", lblName, 2);
    ++row;
    add("Amount Received", txtAmountReceived);
    add("GST No.", lblGSTNo, 2);
    ++row;
    add("Discount (If Any)", txtDiscount);
    add("State Code", lblStateCode, 2);
    ++row;
    frame->addWidget(chkSendSMS, row, 1);
    add("Party Type", lblPartyType, 2);
    ++row;
    // The tax lines beside the photo, wide enough for every amount column.
    frame->addWidget(imgPhoto, row, 0);
    frame->addWidget(LV4, row, 1, 1, 5);
    ++row;
    frame->addWidget(lblPhotoPath, row, 0, 1, 6);
    ++row;
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdDone, cmdDelete, cmdPrint, cmdPreview, cmdEmail, cmdWhatsapp})
        buttons->addWidget(b);
    frame->addLayout(buttons, row, 0, 1, 6);

    auto *top = new QHBoxLayout;
    top->addWidget(lblHeader);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("Search"), this));
    top->addWidget(cboSearch);
    top->addWidget(lblSearch);
    top->addWidget(txtSearch);
    top->addWidget(cmdClose);
    auto *right = new QVBoxLayout;
    right->addWidget(chkSelectAll);
    right->addWidget(cmdUpdate);
    right->addStretch();
    auto *lines = new QHBoxLayout;
    lines->addWidget(LV2, 1);
    lines->addLayout(right);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(LV1, 3);
    main->addLayout(lines, 2);
    // The delivery frame lies over the lists, from the order list down: the window opens
    // tall and wide enough for the whole frame, so nothing of it is squeezed.
    fraDelivery->hide();
    fraDelivery->installEventFilter(this);
    const QMargins margins = main->contentsMargins();
    const QSize frameNeeds = fraDelivery->sizeHint();
    // The order list shows its columns up to the balance ("Bal. Amt"); the rest scroll.
    const QHeaderView *orderColumns = LV1->list()->header();
    const int listNeeds = orderColumns->sectionPosition(8) + orderColumns->sectionSize(8) +
                          2 * LV1->list()->frameWidth();
    // The lines list shows all its columns beside "Select All" and "Final Delivery".
    const int linesNeeds = linesWidth + lines->spacing() + right->sizeHint().width();
    resize(sizeHint().expandedTo(QSize(
        std::max({frameNeeds.width(), listNeeds, linesNeeds}) + margins.left() + margins.right(),
        top->sizeHint().height() + main->spacing() + frameNeeds.height() + margins.top() +
            margins.bottom())));

    m_form = new ui::EntryForm(this);
    m_form->addField(cboSearch); // the field to search by, then the search text
    m_form->addTextBox(txtSearch);
    m_form->addField(dtpDate); // a date typed whole is taken as typed
    for (QLineEdit *box : {txtDeliveredTo, txtMobile, txtRemarks, txtAmountReceived, txtDiscount})
        m_form->addTextBox(box);
    for (QLineEdit *box : {txtAmountReceived, txtDiscount})
        m_form->filterKeys(box, data::KeyPressDecimal);
    // The discount is the frame's last box: Enter moves on to Done, and Enter there presses it.
    m_form->onEnter(txtDiscount, [this] {
        cmdDone->setFocus();
        return false;
    });
    m_form->addField(cmdDone);
    // Esc presses Close: the frame closes first, then the window. The window opens on the search
    // box, where the order's number is typed or scanned.
    m_form->setCancelButton(cmdClose);
    ui::setOpeningFocus(this, txtSearch);

    connect(cboSearch, &QComboBox::currentIndexChanged, this, [this] { ShowSearchPrompt(); });
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { FillOrderPickList(0); });
    // A new bill is numbered by its date: the number shown follows the date as the save will.
    connect(dtpDate, &QDateEdit::dateChanged, this, [this] {
        if (fraDelivery->isVisible() && data::NumOrZero(txtVoucherID1->text()) == 0)
            guarded([&] { showNextBillNo(data::loadShopOptions(data::CompanyDb())); });
    });
    txtSearch->installEventFilter(this);
    connect(LV1->list(), &QTreeWidget::itemClicked, this, [this] {
        if (LV1->rowCount() > 0)
            FillOrderLinesList(qint64(data::NumOrZero(LV1->selectedKey())));
    });
    connect(LV1->list(), &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *now) {
        if (now && LV1->rowCount() > 0)
            FillOrderLinesList(qint64(data::NumOrZero(now->text(0))));
    });
    connect(LV1, &widgets::PagedList::rowOpened, this, [this] { cmdUpdate_Click(); });
    connect(chkSelectAll, &QCheckBox::clicked, this, [this](bool on) {
        for (int i = 0; i < LV2->topLevelItemCount(); ++i)
            LV2->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    });
    connect(LV2, &QTreeWidget::itemDoubleClicked, this, [this] { LV2_DblClick(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    lblClose->installEventFilter(this);
    imgPhoto->installEventFilter(this);
    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    // A bill that could not be staged is not sent: the table holds no other bill to send.
    connect(cmdEmail, &QPushButton::clicked, this, [this] {
        if (!emailBillHook())
            return;
        if (const std::optional<db::Recordset> bill = stageBill())
            emailBillHook()(this, QStringLiteral("Delivery.rpt"), *bill);
    });
    connect(cmdWhatsapp, &QPushButton::clicked, this, [this] {
        if (!whatsAppBillHook())
            return;
        if (const std::optional<db::Recordset> bill = stageBill())
            whatsAppBillHook()(this, QStringLiteral("Delivery.rpt"), *bill);
    });

    Form_Load();
}

frmDeliveryGST::~frmDeliveryGST()
{
    m_form->release();
}

bool frmDeliveryGST::secondBook() const
{
    return lblHeader->text() == SecondHeader;
}

QString frmDeliveryGST::CurrentOrderType() const
{
    return orderTypeOf(secondBook());
}

QString frmDeliveryGST::CurrentReceiptType() const
{
    return receiptTypeOf(secondBook());
}

void frmDeliveryGST::Form_Load()
{
    guarded([&] {
        if (!allowed("Inventory Reports", "View"))
            cmdUpdate->hide();
        dtpDate->setDate(QDate::currentDate());
        const data::ShopOptions options = data::loadShopOptions();
        if (options.DeliverySearchField < 0 || options.DeliverySearchField >= cboSearch->count())
            throw db::DbError(
                db::err::InvalidArgument,
                QStringLiteral("The delivery search field of the options is not valid."));
        cboSearch->setCurrentIndex(options.DeliverySearchField);
        ShowSearchPrompt();
        FillOrderPickList(0);
        setDocumentButtonsVisible(false);
        cmdDelete->hide();
        chkSendSMS->setVisible(!options.SmsUrlPart1.isEmpty());
        chkSendSMS->setChecked(!options.SmsUrlPart1.isEmpty());
    });
}

void frmDeliveryGST::ShowSearchPrompt()
{
    lblSearch->setText(QStringLiteral("Enter : ") + cboSearch->currentText());
}

void frmDeliveryGST::FillOrderPickList(int page)
{
    guarded([&] {
        db::Database &company = data::CompanyDb();
        // The whole list is read a page at a time, its length from the count the file keeps;
        // a search reads the orders it finds.
        m_showsWholeList = searchListsEveryOrder(cboSearch->currentText(), txtSearch->text());
        if (m_showsWholeList) {
            m_wholeListCount = pendingOrderCount(company, secondBook());
            m_wholeListIds.clear();
            m_wholeListRead.clear();
            m_wholeListPlace.reset();
            m_wholeListBook = secondBook() ? 2 : 1;
        } else {
            m_pendingIds =
                pendingOrderIds(company, secondBook(), cboSearch->currentText(), txtSearch->text());
        }
        showPendingPage(page);
    });
}

QVector<qint64> frmDeliveryGST::wholeListKeys(int first, int count)
{
    // The keys read so far are the list's first ones; those of a page further on are read
    // then, after the last one read, with how many orders follow them now. An order read
    // already that another counter moved on (re-dated, renumbered) is not shown again.
    const int wanted = first + count;
    while (wanted > m_wholeListIds.size()) {
        const int asked = wanted - int(m_wholeListIds.size());
        const PendingPage page =
            pendingOrdersAfter(data::CompanyDb(), m_wholeListBook == 2, m_wholeListPlace, asked);
        for (const qint64 id : page.ids)
            if (!m_wholeListRead.contains(id)) {
                m_wholeListRead.insert(id);
                m_wholeListIds << id;
            }
        if (page.last)
            m_wholeListPlace = page.last;
        m_wholeListCount = int(m_wholeListIds.size()) + page.following;
        LV1->setRecordCount(m_wholeListCount);
        if (page.ids.size() < asked)
            break;
    }
    return m_wholeListIds.mid(first,
                              std::max(0, std::min(count, int(m_wholeListIds.size()) - first)));
}

void frmDeliveryGST::dropDeliveredOrder(qint64 orderId)
{
    // The order just delivered goes from the list, and from the whole list as last read,
    // unless it has pieces still to hand over; neither is read again (what other counters did
    // ahead of the keys read shows at the next search). The whole list's length is the keys
    // kept and the orders that follow the last of them now, which the pages on will show.
    guarded([&] {
        if (orderId != 0 && !orderHasOpenLine(data::CompanyDb(), orderId)) {
            m_pendingIds.removeAll(orderId);
            m_wholeListIds.removeAll(orderId);
        }
        if (m_wholeListBook != 0)
            m_wholeListCount =
                int(m_wholeListIds.size()) +
                pendingOrdersFollowing(data::CompanyDb(), m_wholeListBook == 2, m_wholeListPlace);
        const int shown = m_showsWholeList ? m_wholeListCount : int(m_pendingIds.size());
        const int pages = (shown + LV1->pageSize() - 1) / LV1->pageSize();
        showPendingPage(std::min(LV1->currentPage(), std::max(pages - 1, 0)));
    });
}

void frmDeliveryGST::emptySearchAfterDelivery()
{
    if (txtSearch->text().isEmpty())
        return; // the list shown is the whole list, the delivered order dropped already
    {
        const QSignalBlocker quiet(txtSearch);
        txtSearch->clear();
    }
    // The whole list as last read, less what was delivered since; read only when the window
    // never read its book's whole list.
    if (m_wholeListBook != (secondBook() ? 2 : 1)) {
        FillOrderPickList(0);
        return;
    }
    m_showsWholeList = true;
    guarded([&] { showPendingPage(0); });
}

void frmDeliveryGST::showPendingPage(int page)
{
    m_listShowsPending = true;
    const auto rowsOf = [](const QVector<qint64> &ids) {
        const QVector<OrderSummary> orders = DeliveryStore(data::CompanyDb()).orderSummaries(ids);
        QVector<QStringList> rows;
        for (const OrderSummary &o : orders)
            rows << QStringList{QString::number(o.voucherId),
                                o.date.toString(QStringLiteral("dd-MM-yyyy")),
                                o.vchNo,
                                o.accountName,
                                o.deliveryModeName,
                                o.deliveryDate.toString(QStringLiteral("dd-MM-yyyy")),
                                money(o.netAmount),
                                money(o.advance),
                                money(o.totalAmount),
                                o.address,
                                o.area,
                                o.city,
                                o.phone,
                                o.category,
                                o.occupation};
        return rows;
    };
    if (m_showsWholeList) {
        LV1->setReadOnResult(m_wholeListCount, [this, rowsOf](int first, int count) {
            return rowsOf(wholeListKeys(first, count));
        });
    } else {
        const QVector<qint64> ids = m_pendingIds;
        LV1->setResult(int(ids.size()), [ids, rowsOf](int first, int count) {
            return rowsOf(ids.mid(first, count));
        });
    }
    LV1->fillListPage(page);
}

void frmDeliveryGST::addLine(const OrderLine &l, bool ticked, bool withToBe)
{
    auto *item = new QTreeWidgetItem(LV2);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setText(ColItem, l.itemName);
    item->setText(ColVoucherID, QString::number(l.voucherId));
    item->setText(ColTransactionID, QString::number(l.transactionId));
    item->setText(ColQty, generalNumber(l.inShop));
    item->setText(ColRemarks, l.remarks);
    item->setText(ColColour, l.colour);
    item->setText(ColJob, l.jobs);
    item->setText(ColBasic, money(l.basicAmount));
    item->setText(ColDiscountRate, money(l.discountRate));
    item->setText(ColDiscountAmt, money(l.discountAmt));
    item->setText(ColNet, money(l.subtotal));
    item->setText(ColDelivered, generalNumber(l.delivered));
    item->setText(ColBalance, generalNumber(l.balance));
    if (withToBe)
        item->setText(ColToBe, generalNumber(l.balance));
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void frmDeliveryGST::FillOrderLinesList(qint64 orderId)
{
    if (LV1->rowCount() == 0)
        return;
    guarded([&] {
        const QVector<OrderLine> lines = DeliveryStore(data::CompanyDb()).deliverableLines(orderId);
        LV2->clear();
        txtVoucherID->setText(QString::number(orderId));
        m_openedOrder = openedOrder(orderId);
        // Another order starts a new bill.
        txtVoucherID1->clear();
        m_openedBill = {};
        for (const OrderLine &l : lines)
            addLine(l, chkSelectAll->isChecked(), true);
    });
}

void frmDeliveryGST::LV2_DblClick()
{
    QTreeWidgetItem *item = LV2->currentItem();
    if (!item)
        return;
    const std::optional<Money> pieces =
        data::AskPieces(item->text(ColItem), Money::fromText(item->text(ColBalance)), this);
    // Cancelled: the clerk did not say how many go, so none do.
    if (!pieces)
        item->setCheckState(0, Qt::Unchecked);
    else
        item->setText(ColToBe, generalNumber(*pieces));
}

QVector<LineDelivery> frmDeliveryGST::tickedLines() const
{
    QVector<LineDelivery> lines;
    for (int i = 0; i < LV2->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LV2->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            lines << LineDelivery{qint64(data::NumOrZero(item->text(ColTransactionID))),
                                  item->text(ColToBe)};
    }
    return lines;
}

void frmDeliveryGST::showTaxRows(const QVector<TaxRow> &rows)
{
    LV4->clear();
    for (const TaxRow &r : rows) {
        auto *item = new QTreeWidgetItem(LV4);
        item->setText(0, r.hsn);
        item->setText(1, generalNumber(r.taxPercent));
        const Money amounts[] = {r.amount, r.sgst, r.cgst, r.igst, r.cess};
        for (int c = 0; c < 5; ++c) {
            item->setText(c + 2, money(amounts[c]));
            item->setTextAlignment(c + 2, Qt::AlignRight | Qt::AlignVCenter);
        }
        const Money rates[] = {r.sgstRate, r.cgstRate, r.igstRate, r.cessRate};
        for (int c = 0; c < 4; ++c)
            item->setText(c + 7, generalNumber(rates[c]));
    }
}

void frmDeliveryGST::showFrameBalances(const Balances &balances)
{
    lblLedgerBal->setText(formatBalance(balances.ledger));
    lblOrderBal->setText(formatBalance(balances.order));
    m_frameOrderBalance = balances.order;
}

void frmDeliveryGST::showSavedBill(const SavedBill &bill)
{
    lblBillNo->setText(bill.billNo);
    lblBillAmt->setText(money(bill.asked.amount()));
    lblName->setText(bill.party.name);
    lblGSTNo->setText(bill.party.gstin);
    lblStateCode->setText(bill.party.stateCode);
    lblPartyType->setText(bill.party.partyType);
    showTaxRows(bill.taxRows);
}

void frmDeliveryGST::cmdUpdate_Click()
{
    if (!ui::endDateTyping(this))
        return; // the date being typed is refused: nothing runs on the date shown before
    if (LV2->topLevelItemCount() == 0) {
        ui::message(QStringLiteral("No Items to Save"), ui::Buttons::Ok, ui::Icon::Information);
        LV1->list()->setFocus();
        return;
    }
    guarded([&] {
        db::Database &company = data::CompanyDb();
        DeliveryStore store(company);
        const qint64 orderId = qint64(data::NumOrZero(txtVoucherID->text()));
        const Balances b = store.frameBalances(orderId);
        // A new delivery starts from nothing of a bill shown before, whichever way its frame
        // was left, and without the saved bill's buttons; what was typed for it stays.
        const bool newDelivery = data::NumOrZero(txtVoucherID1->text()) == 0;
        if (newDelivery && data::DeliveryRefusedToSignedInUser())
            return;
        if (newDelivery && m_frameShowsBill)
            startNewDelivery();
        if (newDelivery) {
            notBeforeOrder(store, orderId);
            cmdDelete->hide();
            setDocumentButtonsVisible(false);
        }
        cmdDone->setVisible(mayStoreBill(newDelivery));
        showFrameBalances(b);
        m_frameOrderId = orderId;
        fraDelivery->show();
        dtpDate->setFocus(); // the frame's first box
        const data::ShopOptions options = data::loadShopOptions(company);
        const qint64 account =
            qint64(data::NumOrZero(data::VoucherField(orderId, QStringLiteral("AccountID"))));
        if (options.QuickBarcodeDelivery) {
            txtAmountReceived->setText(money(data::amountToCollect(b.order)));
            txtDeliveredTo->setText(
                data::VoucherField(orderId, QStringLiteral("AccountName")).toString());
            txtMobile->setText(data::AccountField(account, QStringLiteral("Mobile1")).toString());
            txtDiscount->setFocus();
        }
        if (options.GstEnabled) {
            // A saved bill keeps its own number; a new one gets the next.
            if (newDelivery)
                showNextBillNo(options);
            const Party party = store.party(account);
            lblName->setText(party.name);
            lblGSTNo->setText(party.gstin);
            lblStateCode->setText(party.stateCode);
            lblPartyType->setText(party.partyType);
            if (newDelivery)
                showTaxRows(store.taxRowsFor(orderId, tickedLines()));
        }
        if (newDelivery)
            showNewBillAmount(store, orderId);
    });
}

void frmDeliveryGST::notBeforeOrder(DeliveryStore &store, qint64 orderId)
{
    const QVector<OrderSummary> order = store.orderSummaries({orderId});
    if (!order.isEmpty() && dtpDate->date() < order.first().date)
        dtpDate->setDate(order.first().date);
}

void frmDeliveryGST::startNewDelivery()
{
    for (QLineEdit *box : {txtDeliveredTo, txtMobile, txtRemarks, txtAmountReceived, txtDiscount})
        box->clear();
    lblPhotoPath->clear();
    ShowDeliveryPhoto(QString());
    for (QLabel *label : {lblBillNo, lblBillAmt, lblName, lblGSTNo, lblStateCode, lblPartyType})
        label->clear();
    LV4->clear();
    dtpDate->setDate(QDate::currentDate());
    m_frameShowsBill = false;
}

void frmDeliveryGST::showNextBillNo(const data::ShopOptions &options)
{
    if (options.GstEnabled)
        lblBillNo->setText(
            QString::number(nextGstBillNo(data::CompanyDb(), dtpDate->date(), options)));
}

void frmDeliveryGST::showNewBillAmount(DeliveryStore &store, qint64 orderId)
{
    // Lines the save would refuse ask for nothing yet: the save says why.
    m_frameBillAmount.reset();
    m_billAmountLines = tickedLines();
    try {
        const Money amount = store.chargesFor(orderId, m_billAmountLines).amount();
        lblBillAmt->setText(money(amount));
        m_frameBillAmount = amount;
    } catch (const DeliveryRefused &) {
        lblBillAmt->clear();
    } catch (const platform::Refusal &) {
        lblBillAmt->clear();
    }
}

void frmDeliveryGST::resetForNextDelivery()
{
    for (QLineEdit *box : {txtDeliveredTo, txtMobile, txtRemarks, txtAmountReceived, txtDiscount})
        box->clear();
    lblPhotoPath->clear();
    ShowDeliveryPhoto(QString());
    const qint64 orderId = qint64(data::NumOrZero(txtVoucherID->text()));
    txtVoucherID->clear();
    txtVoucherID1->clear();
    m_openedOrder = m_openedBill = {};
    lblBillNo->clear();
    LV4->clear();
    // A bill opened from elsewhere showed its order alone: the list is read afresh.
    if (m_listShowsPending)
        dropDeliveredOrder(orderId);
    else
        FillOrderPickList(0);
    LV2->clear();
    txtSearch->setFocus();
}

void frmDeliveryGST::setDocumentButtonsVisible(bool visible)
{
    for (QPushButton *b : {cmdPrint, cmdPreview, cmdEmail, cmdWhatsapp})
        b->setVisible(visible);
}

void frmDeliveryGST::closeDeliveryFrame()
{
    fraDelivery->hide();
    ui::focusOrNext(cmdUpdate); // back to the button that opened the frame
    guarded([&] {
        if (data::loadShopOptions().ReceiptPrintMode == 5) {
            resetForNextDelivery();
            setDocumentButtonsVisible(false);
        }
    });
}

void frmDeliveryGST::cmdClose_Click()
{
    if (fraDelivery->isVisible())
        closeDeliveryFrame();
    else
        close();
}

void frmDeliveryGST::ShowDeliveryPhoto(const QString &path)
{
    if (path.isEmpty()) {
        imgPhoto->setPixmap(QPixmap());
        imgPhoto->setText(QStringLiteral("Photo"));
        imgPhoto->setToolTip(
            QStringLiteral("No Picture has been selected, Double Click here to select"));
        return;
    }
    QPixmap picture;
    if (picture.load(path))
        imgPhoto->setPixmap(picture.scaled(imgPhoto->size(), Qt::KeepAspectRatio));
    imgPhoto->setToolTip(QStringLiteral("Picture located at : ") + path);
}

std::optional<db::Recordset> frmDeliveryGST::stageBill()
{
    // A failed fill is reported, and the table it leaves empty is neither printed nor sent.
    // Every print and every sending asks the right as it stands now, whatever buttons show.
    try {
        data::checkRight(data::CompanyDb(), data::CurrentUserPosition, data::rights::Sales,
                         data::rights::Print);
        return FillDeliveryBillTable(qint64(data::NumOrZero(txtVoucherID1->text())));
    } catch (const DeliveryRefused &e) {
        ui::message(e.text(), ui::Buttons::Ok, ui::Icon::Information);
    } catch (const platform::Refusal &e) {
        ui::showRefusal(e, this);
    } catch (const db::DbError &e) {
        data::ReportDatabaseError(e.number(), e.description());
    }
    return std::nullopt;
}

void frmDeliveryGST::runBillReport(const db::Recordset &bill, bool toPrinter, int copies)
{
    if (!toPrinter) {
        data::ReportFileName = QStringLiteral("Delivery.rpt");
        data::ReportTableName = QStringLiteral("Printing2");
        data::ReportNumber = printing::ReportFileNumber;
        printing::ShowReportViewer(bill);
        return;
    }
    // Every run says its own copy count, sent with the one job: a two-copy save does not make
    // later prints double.
    printing::PrintReport(
        printing::OpenReportFile(QStringLiteral("Delivery.rpt"), bill),
        {QStringLiteral("delivery bill"), false,
         QStringLiteral("The delivery is saved: print its bill again from the delivery.")},
        copies);
}

void frmDeliveryGST::cmdDone_Click()
{
    if (!ui::endDateTyping(this))
        return; // the date being typed is refused: nothing runs on the date shown before
    const QVector<LineDelivery> lines = tickedLines();
    if (lines.isEmpty()) {
        ui::message(QStringLiteral("No Items are selected to deliver"), ui::Buttons::Ok,
                    ui::Icon::Information);
        return;
    }
    DeliveryInput in;
    in.orderId = qint64(data::NumOrZero(txtVoucherID->text()));
    in.billId = qint64(data::NumOrZero(txtVoucherID1->text()));
    in.openedOrder = m_openedOrder;
    in.openedBill = m_openedBill;
    if (!guarded([&] {
            data::checkRight(data::CompanyDb(), data::CurrentUserPosition, data::rights::Sales,
                             in.billId == 0 ? data::rights::Add : data::rights::Modify);
        }))
        return;
    if (in.billId == 0 && data::DeliveryRefusedToSignedInUser())
        return;
    // Amounts that are no number, or that no shop can hold, are refused here, with the box
    // to mend them; money received may be negative (handed back), a discount not.
    if (!data::MoneyAccepted(txtAmountReceived, QStringLiteral("Amount Received")) ||
        !data::MoneyAccepted(txtDiscount, QStringLiteral("Discount"), false))
        return;
    in.secondBook = secondBook();
    in.details = {dtpDate->date(),     txtDeliveredTo->text(),    txtMobile->text(),
                  txtRemarks->text(),  txtAmountReceived->text(), txtDiscount->text(),
                  lblPhotoPath->text()};
    in.lines = lines;
    DeliveryStore store(data::CompanyDb());
    // Another order chosen above the open frame: its balances replace those shown.
    if (in.orderId != m_frameOrderId &&
        !guarded([&] { showFrameBalances(store.frameBalances(in.orderId)); }))
        return;
    // Other lines or pieces chosen since "Bill Amt." was worked out: it shows what they ask.
    if (in.billId == 0 && (in.orderId != m_frameOrderId || lines != m_billAmountLines) &&
        !guarded([&] { showNewBillAmount(store, in.orderId); }))
        return;
    in.shownBalance = m_frameOrderBalance;
    in.shownBillAmount = m_frameBillAmount;
    qint64 bill = 0;
    QByteArray savedDigest;
    if (!guarded([&] { bill = store.save(data::CurrentUserPosition, in, &savedDigest); })) {
        // What the bill asks for now, should another counter have billed the order.
        if (in.billId == 0)
            guarded([&] { showNewBillAmount(store, in.orderId); });
        return;
    }
    m_frameOrderId = in.orderId;
    m_frameShowsBill = true;
    // The frame shows the bill as saved, which the store computed from the lines as they are.
    guarded([&] {
        const SavedBill saved = store.savedBill(bill);
        m_openedBill = {SaleType, saved.billNo, savedDigest};
        showSavedBill(saved);
    });
    txtVoucherID1->setText(QString::number(bill));
    // A position that may not print is neither asked nor printed for.
    bool mayPrint = false;
    guarded([&] {
        mayPrint = data::isAllowed(data::CompanyDb(), data::CurrentUserPosition,
                                   data::rights::Sales, data::rights::Print);
    });
    // The bill's rows are read back as they are staged, before the messages and the boxes: the
    // print below is of this bill, whatever another counter stages meanwhile.
    const std::optional<db::Recordset> staged =
        mayPrint ? stageBill() : std::optional<db::Recordset>();
    QString smsStatus;
    if (chkSendSMS->isChecked() && deliverySmsHook())
        smsStatus = deliverySmsHook()(this, in.orderId);
    ui::message(QStringLiteral("Orders Delivered Successfully") + smsStatus, ui::Buttons::Ok,
                ui::Icon::Information, QStringLiteral("Delivery Successful"));

    int mode = -1;
    guarded([&] { mode = data::loadShopOptions().ReceiptPrintMode; });
    if (mode == 5) {
        // The frame stays open on this bill, with its balances as saved; its pieces are in
        // the lines already, so a further "Done" saves the same bill without adding them again.
        guarded([&] { showFrameBalances(store.load(bill).balances); });
        for (int i = 0; i < LV2->topLevelItemCount(); ++i)
            LV2->topLevelItem(i)->setText(ColToBe, QString());
        setDocumentButtonsVisible(mayPrint);
        return;
    }
    fraDelivery->hide();
    resetForNextDelivery();
    bool previewed = false;
    guarded([&] {
        if (!staged)
            return;
        switch (mode) {
        case 3:
            runBillReport(*staged, true, 1);
            break;
        case 4:
            runBillReport(*staged, true, 2);
            break;
        case 2:
            if (ui::message(QStringLiteral("Do you want to Preview Receipt...?"),
                            ui::Buttons::YesNo, ui::Icon::Question,
                            QStringLiteral("Print Preview Receipt")) == ui::Answer::Yes) {
                emptySearchAfterDelivery();
                runBillReport(*staged, false, 1);
                previewed = true;
                return;
            }
            break;
        case 1:
            if (ui::message(QStringLiteral("Do you want to Print Receipt...?"), ui::Buttons::YesNo,
                            ui::Icon::Question, QStringLiteral("Print Receipt")) == ui::Answer::Yes)
                runBillReport(*staged, true, 1);
            break;
        default:
            break;
        }
    });
    // The preview stays in front: the window takes the keyboard back only without one.
    if (previewed)
        return;
    emptySearchAfterDelivery();
    txtSearch->setFocus();
}

void frmDeliveryGST::cmdDelete_Click()
{
    if (!allowed("Sales", "Delete")) {
        ui::message(QStringLiteral("No Rights"), ui::Buttons::Ok, ui::Icon::Critical);
        return;
    }
    // The bill shown alone, and only the order's latest: each bill's pieces follow those of
    // the bills before it.
    const qint64 billId = qint64(data::NumOrZero(txtVoucherID1->text()));
    BillDeletion bill;
    if (!guarded([&] { bill = DeliveryStore(data::CompanyDb()).deletion(billId); }))
        return;
    if (ui::message(bill.question(), ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    if (!guarded([&] {
            DeliveryStore(data::CompanyDb())
                .undoBill(data::CurrentUserPosition, billId, m_openedBill);
        }))
        return;
    ui::message(QStringLiteral("Deleted Successfully"));
    close();
}

void frmDeliveryGST::cmdPrint_Click()
{
    if (const std::optional<db::Recordset> bill = stageBill())
        guarded([&] { runBillReport(*bill, true, 1); });
}

void frmDeliveryGST::cmdPreview_Click()
{
    if (const std::optional<db::Recordset> bill = stageBill())
        guarded([&] { runBillReport(*bill, false, 1); });
}

void frmDeliveryGST::switchBook()
{
    guarded([&] {
        if (!data::loadShopOptions().PersonalAccountsDisabled)
            lblHeader->setText(lblHeader->text() == StandardHeader ? SecondHeader : StandardHeader);
        FillOrderPickList(0);
    });
}

bool frmDeliveryGST::ModifyFields(qint64 voucherId)
{
    bool gone = false;
    if (!guarded([&] { gone = data::SignedInUserGone(); }) || gone)
        return false; // his rights would read as none: he is told why
    if (!allowed("Sales", "View"))
        return true;
    bool refused = false;
    guarded([&] {
        DeliveryStore store(data::CompanyDb());
        const LoadedDelivery d = store.load(voucherId);
        // An order without a bill opens a new delivery: refused, its frame does not open, as
        // from the list.
        if (d.billId == 0 && (refused = data::DeliveryRefusedToSignedInUser()))
            return;
        // Done saves a new bill of an order without one; Delete and the documents are a
        // saved bill's.
        cmdDone->setVisible(mayStoreBill(d.billId == 0));
        cmdDelete->setVisible(d.billId && allowed("Sales", "Delete"));
        setDocumentButtonsVisible(d.billId && allowed("Sales", "Print"));
        lblHeader->setText(d.secondBook ? SecondHeader : StandardHeader);
        LV2->clear();
        txtVoucherID->setText(QString::number(d.orderId));
        txtVoucherID1->setText(d.billId ? QString::number(d.billId) : QString());
        m_openedOrder = openedOrder(d.orderId);
        m_openedBill = d.billId ? data::OpenedDocument{SaleType, d.billNo, d.billDigest}
                                : data::OpenedDocument{};
        const OrderSummary &o = d.order;
        m_listShowsPending = false;
        // Its delivery reads the list afresh: the whole list kept is not followed meanwhile.
        m_wholeListBook = 0;
        LV1->setResult(1, [o](int, int) {
            return QVector<QStringList>{
                {QString::number(o.voucherId), o.date.toString(QStringLiteral("dd-MM-yyyy")),
                 o.vchNo, o.accountName, o.deliveryModeName,
                 o.deliveryDate.toString(QStringLiteral("dd-MM-yyyy")), money(o.netAmount),
                 money(o.advance), money(o.totalAmount), o.address, o.area, o.city, o.phone,
                 o.category, o.occupation}};
        });
        LV1->fillListPage(0);
        // Without a bill nothing was delivered: the balances are offered to hand over.
        for (int i = 0; i < d.lines.size(); ++i)
            addLine(d.lines.at(i), d.ticked.at(i), d.billId == 0);
        if (d.hasDetails) {
            dtpDate->setDate(d.details.date);
            txtDeliveredTo->setText(d.details.deliveredTo);
            txtMobile->setText(d.details.mobile);
            txtRemarks->setText(d.details.remarks);
            txtAmountReceived->setText(d.details.amountReceived);
            txtDiscount->setText(d.details.discount);
            lblPhotoPath->setText(d.details.photoPath);
            ShowDeliveryPhoto(d.details.photoPath);
        }
        lblName->setText(d.party.name);
        lblGSTNo->setText(d.party.gstin);
        lblStateCode->setText(d.party.stateCode);
        lblPartyType->setText(d.party.partyType);
        showTaxRows(d.taxRows);
        if (!d.billId)
            notBeforeOrder(store, d.orderId);
        // An order without a bill is a new delivery: the number it will get is shown.
        if (d.billId)
            lblBillNo->setText(d.billNo);
        else
            showNextBillNo(data::loadShopOptions(data::CompanyDb()));
        showFrameBalances(d.balances);
        m_frameOrderId = d.orderId;
        m_frameShowsBill = true;
        if (d.billId)
            lblBillAmt->setText(money(d.billAmount));
        else
            showNewBillAmount(store, d.orderId);
        fraDelivery->show();
        dtpDate->setFocus(); // the frame's first box
    });
    return !refused;
}

void frmDeliveryGST::placeDeliveryFrame()
{
    const QMargins margins = layout()->contentsMargins();
    fraDelivery->setGeometry(
        QRect(QPoint(margins.left(), LV1->geometry().top()),
              QPoint(width() - margins.right() - 1, height() - margins.bottom() - 1)));
    fraDelivery->raise();
}

void frmDeliveryGST::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeDeliveryFrame();
}

bool frmDeliveryGST::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched == fraDelivery) {
        layout()->activate();
        placeDeliveryFrame();
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == lblClose) {
        closeDeliveryFrame();
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == imgPhoto) {
        const QString file = ui::openFile(QString(), lblPhotoPath->text(), QString(), this);
        if (!file.isEmpty()) {
            lblPhotoPath->setText(file);
            ShowDeliveryPhoto(file);
        }
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == txtSearch) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down && LV1->rowCount() > 0) {
            LV1->list()->setFocus();
            return true;
        }
        // The Tab that Enter sends on to move the focus is not a second key of its own: the
        // scan is taken once, and a refusal said once.
        const bool tab = key == Qt::Key_Tab && event->spontaneous();
        bool opened = false;
        if (key == Qt::Key_Return || key == Qt::Key_Enter || tab) {
            guarded([&] {
                if (data::loadShopOptions().QuickBarcodeDelivery && LV1->rowCount() == 1 &&
                    cboSearch->currentIndex() == 0) {
                    FillOrderLinesList(
                        qint64(data::NumOrZero(LV1->list()->topLevelItem(0)->text(0))));
                    cmdUpdate_Click();
                    opened = fraDelivery->isVisible();
                }
            });
        }
        // A scanned order goes straight to its delivery: the frame keeps the focus.
        if (opened)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmDeliveryGST::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F9) {
        // The open frame delivers its order in that order's book: the book stays.
        if (!fraDelivery->isVisible())
            switchBook();
        return;
    }
    QWidget::keyPressEvent(event);
}
