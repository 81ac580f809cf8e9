/*
 * Shows the lines of a period's orders in a sortable grid, with filters by customer, line and
 * status, and prints, exports or opens them. DoSearch reads a complete Register apart from the
 * window, stores it in m_register and gives the grid a function that makes cells from a copy. A
 * grid row's tag is the index of its line in that register, which lets printing follow the grid's
 * order while reading the original lines. The column table, the switch in registerLineCell and the
 * staging names are parallel and must change together. SetGridColumns has to run before rows are
 * shown.
 */
#include "reports/frmOrderRegister.h"

#include "data/Databases.h"
#include "platform/core/AppFolder.h"
#include "platform/db/DbError.h"
#include "platform/db/StopSwitch.h"
#include "platform/widgets/Grid.h"
#include "reports/OrderReports.h"
#include "reports/ReportTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace reports;

namespace {

// The position in this list is the value: DoSearch casts the chosen index to LineStatus, so the
// entries must stay in the order of that enumeration.
const QStringList RegisterStatuses{QStringLiteral("---Status of Items----"),
                                   QStringLiteral("Due Items"), QStringLiteral("Delivered Items"),
                                   QStringLiteral("In Store"),
                                   QStringLiteral("Ready for Delivery")};

// The grid's columns: caption, width in twips, alignment, number, format, shown.
using Kind = xlsx::ColumnKind;
// One entry describes a column both for the grid, through SetGridColumns, and for the export,
// which takes only the kind from here.
struct RegisterColumn
{
    const char *caption;
    int twips;
    Qt::Alignment align;
    bool number;
    const char *format;
    bool shown;
    Kind kind; // in an export
};
constexpr Qt::Alignment RegisterLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment RegisterCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment RegisterRight = Qt::AlignRight | Qt::AlignVCenter;
// The position of an entry is its column number, used by registerLineCell, RegisterStaging and
// RegisterIdColumn. Putting a column in the middle shifts all later ones: a new entry before Basic
// Amt, now 17, would need new case numbers from there on and a new staging name at the same place.
const RegisterColumn RegisterColumns[] = {
    {"Date", 1300, RegisterLeft, false, "", true, Kind::Date},
    {"ID", 0, RegisterLeft, true, "", false, Kind::Code},
    {"Series", 0, RegisterLeft, false, "", true, Kind::Code},
    {"No.", 800, RegisterLeft, true, "", true, Kind::Code},
    {"Customer", 3000, RegisterLeft, false, "", true, Kind::Text},
    {"Del.Dt.", 1300, RegisterLeft, false, "", true, Kind::Date},
    {"Mode", 1500, RegisterLeft, false, "", true, Kind::Text},
    {"Item", 2000, RegisterLeft, false, "", true, Kind::Text},
    {"Remarks", 1500, RegisterLeft, false, "", true, Kind::Text},
    {"Color", 1500, RegisterLeft, false, "", true, Kind::Text},
    {"Status", 0, RegisterLeft, false, "", false, Kind::Text},
    {"Order", 1000, RegisterCentre, true, "", true, Kind::Number},
    {"Tags", 1000, RegisterCentre, true, "", true, Kind::Number},
    {"Deli.", 1000, RegisterCentre, true, "", true, Kind::Number},
    {"To Store", 1000, RegisterCentre, true, "", true, Kind::Number},
    {"To Shop", 1000, RegisterCentre, true, "", true, Kind::Number},
    {"Ready", 1000, RegisterCentre, true, "", true, Kind::Number},
    {"Basic Amt", 1000, RegisterRight, true, "0.00", true, Kind::Amount},
    {"D.%", 1000, RegisterRight, true, "0.00", true, Kind::Number},
    {"D. Amt.", 1000, RegisterRight, true, "0.00", true, Kind::Amount},
    {"Net Amt", 1000, RegisterRight, true, "0.00", true, Kind::Amount},
};
// Must point at the ID entry above. Opening an order reads this column, and the export leaves it
// out.
constexpr int RegisterIdColumn = 1;

// The staging columns of grid columns 0 to 20, in order; column 1 (the id) goes to N1.
const char *const RegisterStaging[] = {"T1",  nullptr, "T2",  "T3",  "T4",  "T5",  "T6",
                                       "T7",  "T8",    "T9",  "T10", "T11", "T17", "T31",
                                       "T32", "T33",   "T34", "T35", "T12", "T13", "T14"};

// The grid's cell of `column` of line `index` of the register: a following line of an order
// leaves the order's columns to its first.
QString registerLineCell(const Register &reg, qsizetype index, int column)
{
    const RegisterLine &l = reg.lines.at(index);
    const auto first = [&reg, &l, index] {
        return index == 0 || reg.lines.at(index - 1).voucherId != l.voucherId;
    };
    switch (column) {
    case 0:
        return first() ? dayText(l.date) : QString();
    case 1:
        // Given on every line, also where the order's other columns are blank, because
        // Grid_DblClick needs the id whichever line is current.
        return QString::number(l.voucherId);
    case 2:
        return first() ? reg.text(l.series) : QString();
    case 3:
        return first() ? reg.text(l.vchNo) : QString();
    case 4:
        return first() ? reg.text(l.customer) : QString();
    case 5:
        // The delivery date belongs to the line and not to the order, so it is repeated even when
        // the lines of an order share it.
        return dayText(l.deliveryDate);
    case 6:
        return first() ? reg.text(l.mode) : QString();
    case 7:
        return reg.text(l.item);
    case 8:
        return reg.text(l.remarks);
    case 9:
        return reg.text(l.colour);
    case 10:
        return reg.text(l.status);
    case 11:
        return reg.text(l.qty);
    case 12:
        return reg.text(l.tags);
    case 13:
        return reg.text(l.delivered);
    case 14:
        return reg.text(l.toStore);
    case 15:
        return reg.text(l.toShop);
    case 16:
        return reg.text(l.ready);
    case 17:
        return reg.text(l.basic);
    case 18:
        return reg.text(l.discountRate);
    case 19:
        return reg.text(l.discountAmt);
    case 20:
        return reg.text(l.net);
    default:
        return QString();
    }
}

QStringList registerLineCells(const Register &reg, qsizetype index)
{
    QStringList cells;
    // Sized and looped by the column table, so cells.at(c) is column c, hidden ones included; the
    // print relies on this when it pairs cells with staging names.
    cells.reserve(int(std::size(RegisterColumns)));
    for (int c = 0; c < int(std::size(RegisterColumns)); ++c)
        cells << registerLineCell(reg, index, c);
    return cells;
}

} // namespace

frmOrderRegister::frmOrderRegister(QWidget *parent)
    : ReportWindow(
          {QStringLiteral("frmOrderRegister"),
           QStringLiteral("Order Register"),
           QStringLiteral("ORDER REGISTER"),
           widgets::ReportPeriod::FromTo,
           true,
           {{QStringLiteral("ORDER REGISTER"), QStringLiteral("MY ORDER REGISTER"),
             QStringLiteral("FULL ORDER REGISTER")},
            {QStringLiteral("ORDERS MOVED TO STORE"), QStringLiteral("ORDERS MOVED TO MY STORE"),
             QStringLiteral("FULL ORDERS MOVED TO STORE")},
            {QStringLiteral("ORDERS BRING TO SHOP"), QStringLiteral("ORDERS BRING TO MY SHOP"),
             QStringLiteral("FULL ORDERS BRING TO SHOP")}},
           QPoint(0, 1),
           QSize(1025, 565)},
          parent)
{
    auto *searchFrame = new QGroupBox(QStringLiteral("Search"), this);
    auto *row = new QHBoxLayout(searchFrame);
    cboSearch = new QComboBox(searchFrame);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    cboSearch->addItems(registerCustomerColumns());
    txtSearch = new QLineEdit(searchFrame);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cboSearch1 = new QComboBox(searchFrame);
    cboSearch1->setObjectName(QStringLiteral("cboSearch1"));
    cboSearch1->addItems(registerLineColumns());
    txtSearch1 = new QLineEdit(searchFrame);
    txtSearch1->setObjectName(QStringLiteral("txtSearch1"));
    for (QLineEdit *t : {txtSearch, txtSearch1})
        t->setMaxLength(50);
    cboStatus = new QComboBox(searchFrame);
    cboStatus->setObjectName(QStringLiteral("cboStatus"));
    cboStatus->addItems(RegisterStatuses);
    row->addWidget(cboSearch);
    row->addWidget(txtSearch, 1);
    row->addWidget(cboSearch1);
    row->addWidget(txtSearch1, 1);
    row->addWidget(cboStatus);
    searchRow()->addWidget(searchFrame);

    Grid = new widgets::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    listArea()->addWidget(Grid, 1);

    chkDelivery = new QCheckBox(QStringLiteral("Show Deliveries In this Date range"), this);
    chkDelivery->setObjectName(QStringLiteral("chkDelivery"));
    footerRow()->addWidget(chkDelivery);
    txtV1 = addTotal(QStringLiteral("Total Qty"));
    txtV5 = addTotal(QStringLiteral("Total Tags"));
    txtV2 = addTotal(QStringLiteral("Basic Amt"));
    txtV3 = addTotal(QStringLiteral("Item Discount"));
    txtV4 = addTotal(QStringLiteral("Total Amount"));
    finishControls();

    // A new search runs at each change of the text, with the dates, status and other filter as
    // they stand at that moment.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { DoSearch(); });
    connect(txtSearch1, &QLineEdit::textChanged, this, [this] { DoSearch(); });
    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    onClick(cmdExcel, [this] { cmdExcel_Click(); });
    connect(Grid, &widgets::Grid::cellDoubleClicked, this, [this] { Grid_DblClick(); });
    connect(Grid, &widgets::Grid::keyDown, this,
            [this](int key, Qt::KeyboardModifiers, bool *suppress) {
                // Return, keypad Enter and Space open the order just as a double click does. The
                // key is marked as suppressed before the voucher opens, so the grid does not act
                // on it too.
                if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                    *suppress = true;
                    Grid_DblClick();
                }
            });
    Form_Load();
}

// Makes the columns before any result can be shown and puts the choices on their first entries.
// m_totalsShown is settled here once and later decides three things: what is visible, whether
// DoSearch heeds chkDelivery, and whether the print carries totals.
void frmOrderRegister::Form_Load()
{
    openWithDefaults(false);
    SetGridColumns();
    cboStatus->setCurrentIndex(0);
    cboSearch->setCurrentIndex(0);
    cboSearch1->setCurrentIndex(0);
    // A user who may not see the totals does not see the delivery dates' choice either.
    m_totalsShown = totalsAllowed();
    fraTotals->setVisible(m_totalsShown);
    chkDelivery->setVisible(m_totalsShown);
}

void frmOrderRegister::SetGridColumns()
{
    // Redraw is off until all columns are in, so the grid is not painted half built. clearAll
    // comes first, which keeps a second call from adding the columns twice.
    Grid->setRedraw(false);
    Grid->clearAll();
    Grid->setAllowEdit(false);
    Grid->setColumnSortAllowed(true);
    // A twip is 1/1440 inch, so 300 of them come to 20 pixels at 96 dots per inch. With word wrap
    // on, this is the least height and longer texts may need more.
    Grid->setMinRowHeight(widgets::twipsToPixels(300));
    for (const RegisterColumn &c : RegisterColumns)
        Grid->addColumn(QLatin1String(c.caption), widgets::twipsToPixels(c.twips), c.align,
                        c.number ? widgets::ColumnType::Number : widgets::ColumnType::Text,
                        QLatin1String(c.format), c.shown);
    Grid->setWordWrap(true);
    Grid->setRedraw(true);
}

// Empties grid, register and boxes together after a failed search, so that a later print or export
// cannot pick up lines the grid no longer shows.
void frmOrderRegister::clearResult()
{
    Grid->clearRows();
    m_register = Register();
    for (QLineEdit *box : {txtV1, txtV5, txtV2, txtV3, txtV4})
        box->clear();
}

void frmOrderRegister::DoSearch()
{
    RegisterSearch s;
    s.from = dtpFromDate->date();
    s.to = dtpToDate->date();
    s.book = book();
    // A combo box with nothing chosen reports -1; qMax turns that into 0, the first status, before
    // the cast.
    s.status = LineStatus(qMax(0, cboStatus->currentIndex()));
    // The box counts only where it is visible: for a user without totals the search goes by order
    // date even if it is ticked.
    s.byDelivery = m_totalsShown && chkDelivery->isChecked();
    s.customer = {cboSearch->currentText(), txtSearch->text()};
    s.line = {cboSearch1->currentText(), txtSearch1->text()};
    // The lines are read apart from the window; Cancel leaves the grid as it was. A cell's text
    // is made when the grid shows it.
    Register reg;
    try {
        // Fills the local reg, so a cancelled search returns with m_register and the grid still
        // matching each other.
        if (!searchApart([&](db::Database &database, const db::StopSwitch &) {
                reg = orderRegister(database, s);
            }))
            return;
    } catch (const db::DbError &e) {
        clearResult();
        showError(e);
        return;
    } catch (const platform::Refusal &r) {
        clearResult();
        showRefusal(r);
        return;
    }
    noteSearch();
    // The old rows go before m_register is replaced, and painting waits until the new rows are in
    // place, so no half-changed grid is seen.
    Grid->setRedraw(false);
    Grid->clearRows();
    m_register = std::move(reg);
    // The function owns its copy of the register, so cells can still be made however m_register
    // changes later. Only the number of lines is given now; nothing is formatted until a cell is
    // asked for.
    Grid->setSourceRows(m_register.lines.size(), [reg = m_register](qint64 tag, int column) {
        return tag >= 0 && tag < reg.lines.size() ? registerLineCell(reg, tag, column) : QString();
    });
    Grid->setRedraw(true);
    // With no line the two counts stay blank, as there is nothing to count.
    const bool none = m_register.lines.isEmpty();
    txtV1->setText(none ? QString() : m_register.qty.toText());
    txtV5->setText(none ? QString() : m_register.tags.toText());
    // These sums come ready with the register and are not added up here. The amounts are written
    // even when there are no lines.
    txtV2->setText(m_register.basic.toFixed());
    txtV3->setText(m_register.discount.toFixed());
    txtV4->setText(m_register.net.toFixed());
}

void frmOrderRegister::cmdPrint_Click()
{
    if (Grid->rowCount() == 0)
        return;
    // Each register under its own title: the book the rows were searched in.
    const QString book = searched().header.trimmed().isEmpty() ? QStringLiteral("ORDER REGISTER")
                                                               : searched().header.trimmed();
    // A blank header falls back to the plain name, so the title then starts with ORDER REGISTER
    // FROM and goes on with the period.
    const QString title = periodText(book + QStringLiteral(" FROM "), QStringLiteral(" TO "));
    // In the grid's order, each row made from its line as it is staged: a year's register
    // keeps no list of its rows. The rows are made from a copy of the register (shared until
    // the window searches again), as a long fill goes on after this returns.
    const Register reg = m_register;
    QVector<qint64> order;
    order.reserve(Grid->rowCount());
    for (int r = 0; r < Grid->rowCount(); ++r) {
        const qint64 index = Grid->rowTag(r);
        if (index >= 0 && index < reg.lines.size())
            order << index;
    }
    const bool totals = m_totalsShown;
    const printing::StagingSource rows{
        order.size(), [reg, order, title, totals](qsizetype i) {
            const qint64 index = order.at(i);
            const QStringList cells = registerLineCells(reg, index);
            printing::StagingRow row;
            row.set(QStringLiteral("T16"), title);
            row.set(QStringLiteral("N1"), reg.lines.at(index).voucherId);
            // A null name marks the id column, already stored as a number in N1. The names do not
            // rise with the columns: Basic Amt, column 17, goes to T35, while D.% in column 18
            // goes to T12.
            for (int c = 0; c < int(std::size(RegisterStaging)); ++c)
                if (RegisterStaging[c])
                    row.set(QLatin1String(RegisterStaging[c]), cells.at(c));
            // The totals go to print only for a user who may see them.
            if (totals) {
                // The same five sums are set on every row. Tags take T25, after the three amounts,
                // although their box stands second on the window.
                row.set(QStringLiteral("T21"), reg.qty.toText())
                    .set(QStringLiteral("T22"), reg.basic.toFixed())
                    .set(QStringLiteral("T23"), reg.discount.toFixed())
                    .set(QStringLiteral("T24"), reg.net.toFixed())
                    .set(QStringLiteral("T25"), reg.tags.toText());
            }
            return row;
        }};
    const QString file = QStringLiteral("Order Register.rpt");
    // Looked for at each print: a report file in the application's folder goes before the built-in
    // design. Both ways get the same rows, so a field renamed above has to be renamed in both
    // layouts.
    if (QFileInfo::exists(platform::appPath(file)))
        printReportFile(file, rows, true);
    else
        printDesign(601, rows, true, true);
}

void frmOrderRegister::cmdExcel_Click()
{
    // Every column but the order's hidden id, as the grid shows it.
    QStringList headings;
    QList<xlsx::ColumnKind> kinds;
    for (int c = 0; c < Grid->columnCount(); ++c)
        if (c != RegisterIdColumn) {
            headings << Grid->columnCaption(c);
            // Indexing the table by grid column holds because SetGridColumns adds exactly one
            // column per entry. Only the id is skipped, so the hidden Status column is exported as
            // well.
            kinds << RegisterColumns[c].kind;
        }
    QVector<QStringList> rows;
    for (int r = 0; r < Grid->rowCount(); ++r) {
        QStringList cells;
        // Leaves out the same column as the loop over the headings; if the two tests differed,
        // cells would stand under the wrong headings.
        for (int c = 0; c < Grid->columnCount(); ++c)
            if (c != RegisterIdColumn)
                cells << Grid->displayText(r, c);
        rows << cells;
    }
    // A grid without rows still gets here, with headings and kinds but no lines.
    exportList(searched().header,
               {QStringLiteral("Order"), QStringLiteral("Register"),
                periodText(QStringLiteral("From "), QStringLiteral(" To "))},
               headings, rows, kinds);
}

void frmOrderRegister::Grid_DblClick()
{
    // Reached from the keyboard as well as the mouse, so there may be rows but no current one; the
    // row is checked before its hidden id is read.
    if (Grid->rowCount() == 0 || Grid->currentRow() < 0)
        return;
    openVoucher(Grid->cellText(Grid->currentRow(), RegisterIdColumn));
}
