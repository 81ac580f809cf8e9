/*
 * Builds a search window over a paged list and runs its commands, leaving the query, the reading
 * of rows, the opening of a row and the export titles to virtual methods of the derived window.
 * SearchList gets a count and a source of keys from search(), and the list then asks for its rows
 * through rows(). Print works from the texts the list holds and runs no query of its own. The
 * constructor calls none of the virtual methods, since the derived part does not exist yet at that
 * point.
 */
#include "masters/PagedListWindow.h"

#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/Globals.h"
#include "masters/ListExport.h"
#include "masters/MasterHelpers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/ExportNotice.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/PagedList.h"
#include "platform/xlsx/Workbook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace masters {

PagedListWindow::PagedListWindow(const QString &title, const QString &pageCaption, int pageSize,
                                 QWidget *parent)
    : QWidget(parent)
{
    // Qt deletes the window once a close is accepted, so a plain pointer to it must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1014, 565); // 15210 x 8475 twips
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(0xED, 0xF3, 0xF3));
    setPalette(back);

    lblTitle = new QLabel(title, this);
    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(20);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);

    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setMaxLength(50);
    QFont searchFont(QStringLiteral("Trebuchet MS"));
    searchFont.setPointSize(12);
    searchFont.setBold(true);
    txtSearch->setFont(searchFont);
    cboSearch = new QComboBox(this);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    chkEnableFastSearch = new QCheckBox(QStringLiteral("Enable &Fast Search"), this);
    chkEnableFastSearch->setObjectName(QStringLiteral("chkEnableFastSearch"));
    chkEnableFastSearch->setChecked(true);

    pagedList = new widgets::PagedList(this);
    pagedList->setPageSize(pageSize);
    pagedList->setPageCaption(pageCaption);
    // These four are parts that pagedList hands out, kept here as shortcuts; this window does not
    // create them itself.
    fraWindow = pagedList->counterFrame();
    lv1 = pagedList->list();
    T_Results = pagedList->resultsLabel();
    T_Showing_Records = pagedList->showingLabel();

    cmdNew = new QPushButton(QStringLiteral("&New"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdSendToExcel = new QPushButton(QStringLiteral("&Print"), this);
    cmdSendToExcel->setObjectName(QStringLiteral("cmdSendToExcel"));
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));

    m_searchBar = new QHBoxLayout;
    m_searchBar->addWidget(txtSearch, 2);
    m_searchBar->addWidget(cboSearch, 1);
    m_searchBar->addWidget(chkEnableFastSearch);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdNew);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSendToExcel);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addLayout(m_searchBar);
    layout->addWidget(pagedList, 1);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdSendToExcel, &QPushButton::clicked, this, [this] { cmdSendToExcel_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // The list reports the key as text. toLongLong gives 0 for text that is no number, and openRow
    // would then receive that 0.
    connect(pagedList, &widgets::PagedList::rowOpened, this,
            [this](const QString &key) { openRow(key.toLongLong()); });

    m_form = new ui::EntryForm(this);
    // The casts give the braced list a single element type; three different pointer types would
    // not compile here.
    for (QWidget *w : {static_cast<QWidget *>(txtSearch), static_cast<QWidget *>(cboSearch),
                       static_cast<QWidget *>(chkEnableFastSearch)})
        m_form->addField(w);

    // The common loading steps; the window's own follow in its constructor.
    data::StripeListView(lv1);
    data::OpenCompanyDatabase();
}

void PagedListWindow::SearchList()
{
    // Declared outside the try so that the list is touched only after the search has succeeded.
    ListResult result;
    try {
        result = search();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return; // the list stays as it was
    }
    // A page takes its keys from the result and reads the rows of those keys.
    pagedList->setResult(result.count, [this, keys = std::move(result.keys)](int first, int count) {
        // The list runs this after the try above has been left, so a database error has to be
        // caught here. The page then comes back empty.
        try {
            return rows(keys(first, count));
        } catch (const db::DbError &e) {
            ui::errorBox(e.number(), e.description());
            return QVector<QStringList>();
        }
    });
    // Both ways read through the callback just set, so setResult has to come first.
    if (chkEnableFastSearch->isChecked())
        pagedList->fillListPage(0);
    else
        pagedList->fillWholeList();
}

void PagedListWindow::cmdSendToExcel_Click()
{
    if (pagedList->rowCount() == 0) {
        widgets::Grid::tellNoRowsToExport(this);
        return;
    }
    // The rows come from the list as it stands, so text typed into the search box since the last
    // search does not change them.
    QVector<QStringList> shown;
    for (int r = 0; r < pagedList->rowCount(); ++r)
        shown << pagedList->rowTexts(r);
    // Settled once, so that the file written and the one named in either notice are the same.
    const QString path = listWorkbookPath(exportTitle1(), exportTitle2());
    try {
        writeListWorkbook(path, exportTitle1(), exportTitle2(), pagedList->headings(), shown,
                          pagedList->columnKinds());
    } catch (const xlsx::Error &e) {
        widgets::showFailedExport(path, e.reason());
        return;
    }
    // Reached only after a successful write; a failed one leaves the path of the earlier workbook
    // in place.
    m_lastExport = path;
    widgets::showWrittenExport(path);
}

void PagedListWindow::cmdNew_Click()
{
    // Has to be set before the master is created: frmAccounts, for one, reads it while being
    // constructed and would load a stored customer if it were still 1.
    data::ModifyMode = 0;
    QWidget *master = newMasterWindow();
    ui::showWindow(master);
    // Comes last because closing may delete this window, and no member may be used after that.
    ui::closeWindow(this);
}

void PagedListWindow::cmdClose_Click()
{
    ui::closeWindow(this);
}

PagedListWindow::~PagedListWindow()
{
    // Runs while the controls still exist; the QWidget destructor deletes the child widgets,
    // m_form among them, afterwards.
    m_form->release();
}

} // namespace masters
