/*
 * Supplies the item-specific steps of a paged list window. A change in the search text leads to a
 * search that yields item keys, itemRows turns keys into the cells to show, and a row's key opens
 * that item for modification.
 */
#include "masters/frmItemsList.h"

#include "data/VoucherDispatch.h"
#include "masters/ListSearch.h"
#include "masters/frmItems.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/PagedList.h"

#include <QComboBox>
#include <QLineEdit>

using namespace masters;

frmItemsList::frmItemsList(QWidget *parent)
    : PagedListWindow(QStringLiteral("List Of Items"), QStringLiteral("Watch Window No. :"), 26,
                      parent)
{
    setObjectName(QStringLiteral("frmItemsList"));
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::Untitled, false});
    pagedList->setSpaceOpens(true);
    // Headings and widths pair up by position, so the Item ID column has width 0 and takes no room
    // on screen.
    pagedList->setColumns({"Item ID", "Item Name", "Short Name", "No. of Tags"},
                          {0, 400, 250, 120});
    pagedList->setColumnKinds(
        {xlsx::ColumnKind::Text, xlsx::ColumnKind::Text, xlsx::ColumnKind::Number});
    cboSearch->addItems(itemSearchFields());
    cboSearch->setCurrentIndex(0);
    // Every change of the text searches again.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { SearchList(); });
    // The first search comes last because search() reads the field chosen in cboSearch, which must
    // be filled by then.
    SearchList();
}

ListResult frmItemsList::search()
{
    return ListResult::ofKeys(searchItems(cboSearch->currentText(), txtSearch->text()));
}

QVector<QStringList> frmItemsList::rows(const QVector<qint64> &keys)
{
    return itemRows(keys);
}

void frmItemsList::openRow(qint64 key)
{
    data::OpenItemForModify(key);
}

QWidget *frmItemsList::newMasterWindow()
{
    // Created without a parent, so the window passes to the caller, with its Add click already
    // run.
    auto *w = new frmItems;
    w->cmdAdd_Click();
    return w;
}
