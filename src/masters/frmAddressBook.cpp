/*
 * Builds the address book on top of PagedListWindow: the constructor sets up the columns, the
 * search fields, the date filter and the SMS panel, then runs the first search. For each search
 * the base window gets its result from search(), which reads the combo boxes and the search text,
 * and it turns keys into display rows through rows(). The content of the SMS panel comes from a
 * callback held for the whole program, so it has to be registered before a window is constructed;
 * later registration does not reach windows already open.
 */
#include "masters/frmAddressBook.h"

#include "data/EntryWidgets.h"
#include "data/TextHelpers.h"
#include "data/VoucherDispatch.h"
#include "masters/ListSearch.h"
#include "masters/frmAccounts.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/PagedList.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace masters;

namespace {

// Holds the callback in a function-local static, so it exists from the first call on, whichever
// source file asks first. Until one is set it is empty, and the constructor tests for that.
frmAddressBook::SmsPanelInstaller &installer()
{
    static frmAddressBook::SmsPanelInstaller i;
    return i;
}

} // namespace

void frmAddressBook::setSmsPanelInstaller(SmsPanelInstaller i)
{
    installer() = std::move(i);
}

frmAddressBook::frmAddressBook(QWidget *parent)
    : PagedListWindow(QStringLiteral("ADDRESS BOOK"), QStringLiteral("Page No. :"), 20, parent)
{
    setObjectName(QStringLiteral("frmAddressBook"));
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::Untitled, false});
    pagedList->setCheckable(true);
    pagedList->setColumns({"ID", "Customer", "Address", "Area", "City", "Phone", "Mobile1",
                           "Mobile2", "D.O.B.", "D.O.A."},
                          {70, 180, 150, 100, 100, 100, 95, 95, 80, 80});
    {
        using K = xlsx::ColumnKind;
        // Nine kinds for ten headings: they match Customer to D.O.A. in order, and ID gets none. A
        // new column needs its kind at the matching place.
        pagedList->setColumnKinds(
            {K::Text, K::Text, K::Text, K::Text, K::Code, K::Code, K::Code, K::Date, K::Date});
    }
    cboSearch->addItems(accountSearchFields());
    cboSearch->setCurrentIndex(0);

    cboAnniversary = new QComboBox(this);
    cboAnniversary->setObjectName(QStringLiteral("cboAnniversary"));
    cboAnniversary->addItems(dateFilterEntries());
    searchBar()->insertWidget(2, cboAnniversary, 1);
    form()->addField(cboAnniversary);
    data::installKeyFilter(txtSearch, data::KeyPressNoQuotes);

    cmdSMS = new QPushButton(QStringLiteral("&SMS"), this);
    cmdSMS->setObjectName(QStringLiteral("cmdSMS"));
    fraSMS = new QFrame(this);
    fraSMS->setObjectName(QStringLiteral("fraSMS"));
    fraSMS->setFrameShape(QFrame::StyledPanel);
    new QVBoxLayout(fraSMS);
    searchBar()->addWidget(cmdSMS);
    if (auto *layout = qobject_cast<QVBoxLayout *>(this->layout()))
        layout->insertWidget(layout->indexOf(pagedList) + 1, fraSMS);
    // Swaps text and background colour at each click, with smsGradient as the temporary.
    // Afterwards smsGradient equals the new smsBack, so both gradient stops are the same and the
    // button is filled flat.
    connect(cmdSMS, &QPushButton::clicked, this, [this] {
        fraSMS->setVisible(!fraSMS->isVisible());
        smsGradient = smsFore;
        smsFore = smsBack;
        smsBack = smsGradient;
        paintSmsButton();
    });
    paintSmsButton();

    // Loading.
    fraSMS->setVisible(false);
    cboAnniversary->setCurrentIndex(int(dateFilterEntries().indexOf(QStringLiteral("Show All"))));
    if (installer())
        installer()(this);
    // Has to come last: search() reads cboAnniversary, and the overrides of this class are
    // reachable only once the base constructor has finished.
    SearchList();
}

void frmAddressBook::paintSmsButton()
{
    cmdSMS->setStyleSheet(
        QStringLiteral(
            "QPushButton { color: %1; background: qlineargradient(x1:0, y1:0, x2:0, "
            "y2:1, stop:0 %2, stop:1 %3); border: 1px solid #9B9BAB; padding: 3px 12px; }")
            .arg(smsFore.name(), smsBack.name(), smsGradient.name()));
}

ListResult frmAddressBook::search()
{
    // The list position is cast straight to DateFilter, so dateFilterEntries() and the enum must
    // keep the same order. With nothing selected, index -1 becomes 0, the first entry.
    const auto filter = DateFilter(std::max(0, cboAnniversary->currentIndex()));
    const int m = month > 0 ? month : QDate::currentDate().month();
    return searchAccountPages(cboSearch->currentText(), txtSearch->text(), filter, m);
}

QVector<QStringList> frmAddressBook::rows(const QVector<qint64> &keys)
{
    return accountRows(keys);
}

void frmAddressBook::openRow(qint64 key)
{
    data::OpenAccountForModify(key);
}

QWidget *frmAddressBook::newMasterWindow()
{
    // A new customer window of its own, not the shared one another customer may be open in.
    auto *w = new frmAccounts;
    w->cmdAdd_Click();
    return w;
}
