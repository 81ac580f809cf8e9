/*
 * Builds the header controls of an order and decides which customer the order belongs to. The
 * constructor creates the controls, layOut places them and wire connects keys and focus. Typing a
 * name refreshes the shared search list; a customer is then taken by picking from that list, by
 * Enter on a matching name, or by creating one through the mobile pop-up. These ways meet in
 * m_accountId, where 0 means that no customer is taken, and editing the name sets it back to 0. A
 * read-only name box marks a fixed customer, and both searching and picking respect it.
 */
#include "orders/OrderCustomerPanel.h"

#include "data/Balances.h"
#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/TextHelpers.h"
#include "orders/OrderFormWindow.h"
#include "orders/OrderPopups.h"
#include "orders/OrderSearchList.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/FocusKeeping.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/PagedList.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using data::Money;
using namespace orders;

namespace {

// Returns the control with its own type, so creating and naming fit in one expression.
template <typename T> T *namedControl(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QDateEdit *dateBox(QWidget *parent, const char *name)
{
    auto *d = namedControl(new QDateEdit(parent), name);
    d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    d->setCalendarPopup(true);
    // Today until the form sets its own date: never the toolkit's bare year 2000.
    d->setDate(QDate::currentDate());
    return d;
}

} // namespace

// The form owns this object, while the controls are children of the given parent widget; Qt
// deletes both with their owners.
OrderCustomerPanel::OrderCustomerPanel(OrderFormWindow *form, QWidget *parent,
                                       OrderSearchList *search)
    : QObject(form), f(form), m_search(search)
{
    dtpDate = dateBox(parent, "dtpDate");
    lblDay = namedControl(new QLabel(parent), "lblDay");
    cboSeriesName = namedControl(new QComboBox(parent), "cboSeriesName");
    txtVchNo = namedControl(new QLineEdit(parent), "txtVchNo");
    txtVchNo->setAlignment(Qt::AlignCenter);
    txtAccountName = namedControl(new QLineEdit(parent), "txtAccountName");
    lblOPBal = namedControl(new QLabel(parent), "lblOPBal");
    dtpDeliveryDate = dateBox(parent, "dtpDeliveryDate");
    cboDeliveryModeName = namedControl(new QComboBox(parent), "cboDeliveryModeName");
    lblRemarks = namedControl(new QLabel(parent), "lblRemarks");
    lblMobile = namedControl(new QLabel(parent), "lblMobile");
    lblInfo = namedControl(new QLabel(parent), "lblInfo");

    fraMobile = orderPopup(QColor(192, 0, 0), parent, "fraMobile");
    txtMobile = namedControl(new QLineEdit(fraMobile), "txtMobile");
    auto *mobile = new QHBoxLayout(fraMobile);
    mobile->addWidget(new QLabel(QStringLiteral("Mobile No."), fraMobile));
    mobile->addWidget(txtMobile);
    auto *close1 = namedControl(new QPushButton(QStringLiteral("X"), fraMobile), "lblClose1");
    // Closing only hides the pop-up: nothing is stored and the customer taken, if any, stays.
    connect(close1, &QPushButton::clicked, fraMobile, &QWidget::hide);
    mobile->addWidget(close1);
    // Fixed coordinates within the parent: the pop-up lies over the form and takes no cell in
    // layOut's grid.
    fraMobile->setGeometry(304, 60, 300, 40);
}

void OrderCustomerPanel::layOut(QGridLayout *grid)
{
    // Captions get the same parent as the fields, so they live in the same window area.
    QWidget *parent = txtAccountName->parentWidget();
    auto caption = [&](const QString &text, QWidget *extra = nullptr) {
        auto *box = new QHBoxLayout;
        box->addWidget(new QLabel(text, parent));
        // What a caption tells besides (the day, the balance) takes the room the field has
        // and never widens its column: the header row keeps its place as it fills.
        if (extra) {
            extra->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            box->addWidget(extra, 1);
        } else {
            box->addStretch();
        }
        return box;
    };
    grid->addLayout(caption(QStringLiteral("Date"), lblDay), 0, 0);
    grid->addWidget(dtpDate, 1, 0);
    grid->addLayout(caption(QStringLiteral("Series")), 0, 1);
    grid->addWidget(cboSeriesName, 1, 1);
    grid->addLayout(caption(QStringLiteral("Order No.")), 0, 2);
    grid->addWidget(txtVchNo, 1, 2);
    // Room for a five-figure balance from the start.
    lblOPBal->setMinimumWidth(
        lblOPBal->fontMetrics().horizontalAdvance(QStringLiteral("(Bal. = Rs. 99,999.00 Dr.)")));
    // The customer spans three of the eight columns, 3 to 5; a column added before it shifts the
    // later positions and the span of the info row too.
    grid->addLayout(caption(QStringLiteral("Customer Name"), lblOPBal), 0, 3, 1, 3);
    grid->addWidget(txtAccountName, 1, 3, 1, 3);
    grid->addLayout(caption(QStringLiteral("Date Of Delivery")), 0, 6);
    grid->addWidget(dtpDeliveryDate, 1, 6);
    grid->addLayout(caption(QStringLiteral("Delivery Mode")), 0, 7);
    grid->addWidget(cboDeliveryModeName, 1, 7);
    auto *info = new QHBoxLayout;
    info->addWidget(lblRemarks);
    info->addWidget(lblMobile);
    // The line on earlier orders can be long; with its width ignored it uses the space left over
    // and doesn't push the header wider.
    lblInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    info->addWidget(lblInfo, 1);
    grid->addLayout(info, 2, 0, 1, 8);
}

// Call once, after construction: it needs the controls and the form's EntryForm, and a second call
// would connect textEdited twice.
void OrderCustomerPanel::wire()
{
    ui::EntryForm *form = f->entryForm();
    for (QLineEdit *box : {txtVchNo, txtAccountName, txtMobile})
        form->addTextBox(box);
    for (QWidget *field : std::initializer_list<QWidget *>{dtpDate, cboSeriesName, dtpDeliveryDate,
                                                           cboDeliveryModeName})
        form->addField(field);
    for (QLineEdit *box : {txtVchNo, txtMobile})
        data::installKeyFilter(box, data::KeyPressNoQuotes);
    form->onFocusOut(dtpDate, [this] {
        // The C locale gives English day names whatever the system language, for example "(Mon)".
        // The label follows the date when the focus leaves the box, not while it is being changed.
        lblDay->setText(QLatin1Char('(') + QLocale::c().toString(dtpDate->date(), u"ddd") +
                        QLatin1Char(')'));
    });
    form->onFocusOut(dtpDeliveryDate, [this] {
        // A button taking the focus (Save, whose own check says the same) tells it itself:
        // the clerk is told once.
        if (qobject_cast<QAbstractButton *>(QApplication::focusWidget()))
            return;
        // Delivery on the order date itself is accepted; an earlier date brings the focus back
        // after the message.
        if (dtpDeliveryDate->date() < dtpDate->date()) {
            ui::message(QStringLiteral("Delivery Date can not be less than order date"),
                        ui::Buttons::Ok, ui::Icon::Information);
            dtpDeliveryDate->setFocus();
        }
    });
    // These three filters feed eventFilter: key releases in the name box, double clicks on the
    // mobile label and key presses in the search list.
    txtAccountName->installEventFilter(this);
    lblMobile->installEventFilter(this);
    m_search->LV4->list()->installEventFilter(this);
    form->onEnter(txtAccountName, [this] { return customerEnter(); });
    // textEdited reports the user's typing but not setText, so filling in a customer's name from
    // code doesn't let him go again.
    connect(txtAccountName, &QLineEdit::textEdited, this, &OrderCustomerPanel::letCustomerGo);
    form->onKey(txtAccountName, Qt::Key_Down, [this] {
        if (m_search->isVisible())
            m_search->focusList();
    });
    form->onKey(txtAccountName, Qt::Key_F3, [this] {
        f->PendingRefresh = 3;
        ui::openFrom(txtAccountName, [] { ui::openWindow(QStringLiteral("frmAccounts")); });
    });
    form->onEnter(txtMobile, [this] {
        mobileEnter();
        return true;
    });
}

// Sets id and name and nothing else. Call it before showStoredCustomer, which looks the customer
// up by this id.
void OrderCustomerPanel::setAccount(qint64 id, const QString &name)
{
    m_accountId = id;
    txtAccountName->setText(name);
}

void OrderCustomerPanel::showStoredCustomer(db::Database &db)
{
    // The booking message's {Mobile} and the mobile pop-up read these, as for a customer taken
    // from the list.
    const std::optional<Customer> c = customerById(db, m_accountId);
    lblMobile->setText(c ? c->mobile : QString());
    txtMobile->setText(lblMobile->text());
}

void OrderCustomerPanel::keepCustomerAndNumber(bool keep)
{
    // Besides stopping the keyboard, this flag is what customerSearch and pick test before they
    // offer or take another customer. Code can still set the text.
    txtAccountName->setReadOnly(keep);
    txtVchNo->setReadOnly(keep);
}

// Forgets the customer and empties the labels; the input boxes and dates keep their contents.
void OrderCustomerPanel::clear()
{
    m_accountId = 0;
    m_categoryName.clear();
    for (QLabel *label : {lblOPBal, lblDay, lblRemarks, lblMobile, lblInfo})
        label->clear();
    // Takes away the red ground that showCustomer puts behind remarks. The palette can stay, as an
    // empty label without a filled ground shows nothing.
    lblRemarks->setAutoFillBackground(false);
}

void OrderCustomerPanel::letCustomerGo()
{
    // textEdited comes with every keystroke; after the first one there is nothing left to let go.
    if (m_accountId == 0)
        return;
    // The name typed over is no longer the customer taken: nothing of his stays to be saved
    // with another name, nor his number for a customer created under the new one.
    m_accountId = 0;
    for (QLabel *label : {lblOPBal, lblRemarks, lblMobile, lblInfo})
        label->clear();
    lblRemarks->setAutoFillBackground(false);
    txtMobile->clear();
}

bool OrderCustomerPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The release is used and not the press, because by then the box already holds the typed
    // character and the search sees the full text.
    if (event->type() == QEvent::KeyRelease && watched == txtAccountName) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter and Down have their own handlers in wire; searching on them as well would bring up
        // the list again just after Enter had settled the customer.
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Down)
            customerSearch();
    } else if (event->type() == QEvent::KeyPress && watched == m_search->LV4->list() &&
               m_search->kind() == OrderSearchList::Kind::Customer) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Backspace leads from the list back to the name for further typing. Returning true keeps
        // the key from the list itself. The kind test above matters because the list also serves
        // searches that aren't for customers.
        if (key == Qt::Key_Backspace) {
            txtAccountName->setFocus();
            return true;
        }
        if (key == Qt::Key_F3) {
            ui::openFrom(m_search->LV4->list(),
                         [] { ui::openWindow(QStringLiteral("frmAccounts")); });
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == lblMobile) {
        // With a customer taken, Enter in this pop-up changes his number; without one it creates a
        // customer from the typed name, as mobileEnter decides by m_accountId.
        fraMobile->show();
        fraMobile->raise();
        txtMobile->setFocus();
    }
    // Whatever isn't consumed above goes on to the widget, so ordinary typing and clicks work as
    // usual.
    return false;
}

void OrderCustomerPanel::customerSearch()
{
    if (txtAccountName->isReadOnly())
        return; // the order keeps its customer: no other is offered
    // Runs within event handling, which a C++ exception must not leave under Qt; a database error
    // is therefore shown here.
    try {
        m_search->showCustomers(searchCustomers(
            data::CompanyDb(), m_search->cboSearch->currentText(), txtAccountName->text()));
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void OrderCustomerPanel::pick(const QString &key)
{
    // A list still open when the customer became fixed is just closed, without taking the pick.
    if (txtAccountName->isReadOnly()) {
        m_search->hide();
        return;
    }
    try {
        // The list hands over the id as text; it is read as a number, rounded to a whole one and
        // converted, so "42" becomes 42.
        m_accountId = qint64(Money::fromText(key).rounded(0).toDouble());
        if (const auto c = customerById(data::CompanyDb(), m_accountId))
            showCustomer(*c, true);
        m_search->hide();
        txtAccountName->setFocus();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

// Fills the header for a customer whose id the caller has already put in m_accountId. A pick
// passes true for fromList and gets the line on earlier orders; a name settled by Enter passes
// false and doesn't.
void OrderCustomerPanel::showCustomer(const Customer &c, bool fromList)
{
    db::Database &db = data::CompanyDb();
    // The balance is taken as on the order date and for the book the form is in, so both must be
    // set before a customer is shown. No balance counts as zero.
    const auto balance = data::CustomerBalanceAsOn(c.id, dtpDate->date(), f->isSecondBook());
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
    if (const auto category = orders::categoryDiscount(db, c.categoryId)) {
        m_categoryName = category->name;
        // The rate goes out before the message below, so the bill has it by the time the clerk
        // answers.
        emit categoryDiscount(category->rate);
        if (!category->notGiven.isEmpty())
            ui::message(category->notGiven, ui::Buttons::Ok, ui::Icon::Exclamation, QString(),
                        txtAccountName->window());
    }
}

// Tries the cheapest answer first: a customer already taken, then the whole name, then its
// beginning, and last the option for unknown names. True lets the focus move on; false keeps it
// from moving because the name is empty, a choice is open or a customer is still to be created.
bool OrderCustomerPanel::customerEnter()
{
    // " asha " is ASHA: blanks at the ends are no part of a name.
    const QString name = txtAccountName->text().trimmed();
    if (m_accountId != 0)
        return true;
    if (name.isEmpty())
        return false;
    bool moveOn = true;
    try {
        db::Database &db = data::CompanyDb();
        // A name typed whole wins over the names that begin with it; a name several customers
        // share is never taken for one of them: they are listed to be chosen from.
        const QVector<qint64> named = customersNamed(db, name);
        if (named.size() > 1) {
            m_search->showCustomers(named);
            return false;
        }
        if (named.size() == 1) {
            // If the record can't be read, the search by beginning gets its turn.
            if (const auto c = customerById(db, named.first())) {
                m_accountId = c->id;
                showCustomer(*c, false);
                return true;
            }
        }
        // A name typed in part: the one customer whose name begins so, as the search list
        // finds them; several stay in the list to be chosen from.
        const QVector<qint64> beginning = searchCustomers(db, QStringLiteral("AccountName"), name);
        if (beginning.size() == 1) {
            if (const auto c = customerById(db, beginning.first())) {
                m_accountId = c->id;
                showCustomer(*c, false);
                m_search->hide();
                return true;
            }
        }
        if (beginning.size() > 1) {
            m_search->showCustomers(beginning);
            return false;
        }
        const QString rule = readOrderOptions(data::CompanyDb()).unmatchedCustomer;
        // Any option text other than the two tested here leaves create false: no customer is made
        // and the clerk stays with the name.
        bool create = rule == QLatin1String("Create Without Asking");
        if (rule == QLatin1String("Ask me before creating"))
            create = ui::message(QStringLiteral("Customer Name ") + name +
                                     QStringLiteral("\n does not exist\nDo you wish to create a "
                                                    "New Customer"),
                                 ui::Buttons::YesNo, ui::Icon::Question,
                                 QStringLiteral("Create New Customer")) == ui::Answer::Yes;
        if (create) {
            m_search->hide();
            // The customer isn't stored yet and m_accountId is still 0; that is what makes
            // mobileEnter create one.
            fraMobile->show();
            fraMobile->raise();
            txtMobile->setFocus();
        }
        // False even when creating: the focus has just been given to the mobile box, and moving on
        // would take it away.
        moveOn = false;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
    return moveOn;
}

void OrderCustomerPanel::mobileEnter()
{
    try {
        // The id decides between changing and creating.
        if (m_accountId != 0) {
            updateCustomerMobile(data::CompanyDb(), data::CurrentUserPosition, m_accountId,
                                 txtMobile->text());
        } else {
            // The name is trimmed as in customerEnter, so the customer is stored under the same
            // name that was looked up.
            const qint64 created =
                createQuickCustomer(data::CompanyDb(), data::CurrentUserPosition,
                                    txtAccountName->text().trimmed(), txtMobile->text());
            // An id of 0 means nothing was created; the clerk goes back to the name, and
            // m_accountId stays 0.
            if (created == 0) {
                ui::message(QStringLiteral("Party Name is not Valid"), ui::Buttons::Ok,
                            ui::Icon::Information);
                fraMobile->hide();
                txtAccountName->setFocus();
                return;
            }
            // Kept at once, so that another Enter in the pop-up updates this customer and doesn't
            // create a second one.
            m_accountId = created;
            lblOPBal->setText(QStringLiteral("Customer has been created successfully"));
        }
        // Reached only after the store succeeded; an exception skips these lines, leaving the
        // pop-up open and the label with the old number.
        fraMobile->hide();
        lblMobile->setText(txtMobile->text());
        dtpDeliveryDate->setFocus();
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, txtMobile->window()); // nothing stored: the mobile box stays
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}
