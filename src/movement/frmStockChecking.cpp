/*
 * Lists orders with their tag counts and credits a tag to an order when its number is entered in
 * txtOrderNo. Filling reads rows through StockCheckStore into Grid and, row by row, into m_totals
 * and m_listed, so the three must change together. A scan is looked up in the database, narrowed
 * to the listed rows, credited in their cells and confirmed by a stamp that Timer1 takes away. The
 * cells are the working copy: credits reach the store through cmdSaveTemporarily_Click, and a
 * refill clears them from the list. The caption of lblHeader doubles as the current book view.
 */
#include "movement/frmStockChecking.h"

#include "movement/WindowGuard.h"

#include "data/Databases.h"
#include "data/ShopOptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/Grid.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using widgets::twipsToPixels;

namespace {

const QColor StampRed(192, 0, 0);

// The rubber stamp shown after a credited scan.
QPixmap verifiedStamp(const QSize &size)
{
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the middle before the turn, so the stamp rotates about its own centre
    // and outer can lie evenly around 0,0. A 200 by 100 picture gives outer a corner at -84,-24
    // and a size of 168 by 48.
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.rotate(-12);
    QPen pen(StampRed, 5);
    p.setPen(pen);
    const QRectF outer(-size.width() * 0.42, -size.height() * 0.24, size.width() * 0.84,
                       size.height() * 0.48);
    p.drawRoundedRect(outer, 10, 10);
    // QPainter keeps its own copy of the pen, so the thinner width counts only after a second
    // setPen.
    pen.setWidth(2);
    p.setPen(pen);
    p.drawRoundedRect(outer.adjusted(7, 7, -7, -7), 6, 6);
    QFont font(QStringLiteral("Arial Black"));
    font.setBold(true);
    // Letters grow with the picture: a height of 100 gives 20 pixels. Below a height of 5 the cast
    // gives 0, a size Qt rejects.
    font.setPixelSize(int(size.height() * 0.2));
    p.setFont(font);
    p.drawText(outer, Qt::AlignCenter, QStringLiteral("VERIFIED"));
    return picture;
}

QLineEdit *stockTotalBox(QWidget *parent, const char *name)
{
    QLineEdit *box = ui::textBox(parent, name, 0);
    box->setReadOnly(true);
    // Neither Tab nor a click can focus a total, so the cursor stays in the scan box.
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Base, QColor(212, 208, 200));
    colours.setColor(QPalette::Text, QColor(128, 0, 0));
    box->setPalette(colours);
    box->setMaximumWidth(110);
    return box;
}

// A cell's text for the tab-separated row of the grid.
QString gridCell(QString text)
{
    // addListRow joins cells with tabs, so a tab inside a customer name would split it in two and
    // push the later cells one column right. The parameter is a copy because replace edits it in
    // place.
    return text.replace(QLatin1Char('\t'), QLatin1Char(' '));
}

} // namespace

frmStockChecking::frmStockChecking(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmStockChecking"));
    setWindowTitle(QStringLiteral("Stock Checking"));
    // Closing deletes the window, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    ui::setWindowShape(this,
                       {ui::Placement::TopLeft, ui::Frame::Untitled, false, false, QPoint(0, 1)});
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(back);
    resize(twipsToPixels(15165), twipsToPixels(8475));

    lblHeader = new QLabel(QStringLiteral("Stock Checking"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont headerFont(QStringLiteral("Calibri"));
    headerFont.setPointSizeF(18);
    headerFont.setBold(true);
    lblHeader->setFont(headerFont);
    QPalette red = lblHeader->palette();
    red.setColor(QPalette::WindowText, StampRed);
    lblHeader->setPalette(red);
    txtOrderNo = ui::textBox(this, "txtOrderNo", 50);
    QFont scanFont(QStringLiteral("Trebuchet MS"));
    scanFont.setPointSizeF(12);
    scanFont.setBold(true);
    txtOrderNo->setFont(scanFont);
    txtOrderNo->setAlignment(Qt::AlignCenter);
    txtOrderNo->setMinimumWidth(200);
    cmdPrint = ui::button(this, QStringLiteral("&Excel"), "cmdPrint");
    cmdClose = ui::button(this, QStringLiteral("&Close"), "cmdClose");

    Grid = new widgets::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    cboSearch2 = ui::dropDownList(this, "cboSearch2", movement::stockCheckFilters());
    cmdOK = ui::button(this, QStringLiteral("&OK"), "cmdOK");
    cmdSaveTemporarily = ui::button(this, QStringLiteral("Save Temporarily"), "cmdSaveTemporarily");
    txtV1 = stockTotalBox(this, "txtV1");
    txtV2 = stockTotalBox(this, "txtV2");
    txtV3 = stockTotalBox(this, "txtV3");
    txtV4 = stockTotalBox(this, "txtV4");

    fraVerified = new QFrame(this);
    fraVerified->setObjectName(QStringLiteral("fraVerified"));
    fraVerified->setAutoFillBackground(true);
    QPalette frame = fraVerified->palette();
    frame.setColor(QPalette::Window, StampRed);
    fraVerified->setPalette(frame);
    fraVerified->resize(twipsToPixels(3550), twipsToPixels(2775));
    Image1 = new QLabel(fraVerified);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The picture leaves 4 pixels of the red frame showing on each side. It is sized from the
    // frame, so the frame's resize must come first.
    Image1->setGeometry(fraVerified->rect().adjusted(4, 4, -4, -4));
    Image1->setPixmap(verifiedStamp(Image1->size()));
    // The frame joins no layout: it floats over the list, and resizeEvent places it.
    fraVerified->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Half a second of stamp. The timer would repeat, so Timer1_Timer stops it at its first tick.
    Timer1->setInterval(500);

    auto *top = new QHBoxLayout;
    top->addWidget(lblHeader);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("Input your Barcode or Order No. "), this));
    top->addWidget(txtOrderNo);
    top->addWidget(cmdPrint);
    top->addSpacing(20);
    top->addWidget(cmdClose);
    auto *bottom = new QGridLayout;
    bottom->addWidget(cboSearch2, 1, 0);
    bottom->addWidget(cmdOK, 1, 1);
    bottom->addWidget(cmdSaveTemporarily, 1, 2);
    bottom->setColumnStretch(3, 1);
    // The captions and boxes run in parallel: index 2 puts "Verified Tags" over txtV3 in column 6.
    // Column 3 takes the spare width and pushes the totals to the right.
    const char *totals[] = {"Total Qty", "No. of Tags", "Verified Tags", "Difference"};
    QLineEdit *boxes[] = {txtV1, txtV2, txtV3, txtV4};
    for (int i = 0; i < 4; ++i) {
        bottom->addWidget(new QLabel(QLatin1String(totals[i]), this), 0, 4 + i);
        bottom->addWidget(boxes[i], 1, 4 + i);
    }
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(Grid, 1);
    main->addLayout(bottom);

    movement::setTabOrder(
        {txtOrderNo, Grid, cboSearch2, cmdOK, cmdSaveTemporarily, cmdPrint, cmdClose});
    m_form = new ui::EntryForm(this);
    m_form->addTextBox(txtOrderNo);
    m_form->addField(cboSearch2);
    m_form->setCancelButton(cmdClose);
    // A scanner ends every number with Enter: the box keeps the focus, its text selected, so
    // the next scan replaces it and never lands on a button.
    m_form->onEnter(txtOrderNo, [this] {
        // The text is selected after every outcome, an unknown number included. Timer1_Timer also
        // relies on this selection to recognise a scan nobody has typed over.
        VerifyScannedOrder();
        txtOrderNo->selectAll();
        return false;
    });

    connect(cmdOK, &QPushButton::clicked, this, [this] { FillStockCheckGrid(); });
    connect(cmdSaveTemporarily, &QPushButton::clicked, this,
            [this] { cmdSaveTemporarily_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // Comes last because loading writes to the grid, the filter box and the four totals, which
    // must all exist by now.
    Form_Load();
}

frmStockChecking::~frmStockChecking()
{
    // Runs while the child widgets still exist; the QWidget destructor deletes them afterwards.
    m_form->release();
}

void frmStockChecking::Form_Load()
{
    // Columns first, then the filter, then the rows, since the fill adds to those columns and
    // reads that filter. Choosing another filter later reloads nothing until cmdOK is pressed.
    SetupStockCheckGrid();
    cboSearch2->setCurrentIndex(0);
    FillStockCheckGrid();
}

void frmStockChecking::SetupStockCheckGrid()
{
    Grid->setRedraw(false);
    Grid->clearAll();
    Grid->setAllowEdit(false);
    // Sorting can put rows in a new order, so a row number is no lasting key. Lookups go by
    // rowTag, the order's voucher id.
    Grid->setColumnSortAllowed(true);
    Grid->setWordWrap(true);
    Grid->setMinRowHeight(twipsToPixels(300));
    QFont font(QStringLiteral("Calibri"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    Grid->setFont(font);
    Grid->horizontalHeader()->setFont(font);
    Grid->horizontalHeader()->setSectionsMovable(false);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    using widgets::ColumnType;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    // The columns must follow the order of the Column enum and of the cells in addListRow, because
    // listRow reads them back by those indexes.
    Grid->addColumn(QStringLiteral("Date"), twipsToPixels(1300), left);
    Grid->addColumn(QStringLiteral("ID"), 0, left, ColumnType::Number, QString(), false);
    Grid->addColumn(QStringLiteral("No."), twipsToPixels(800), centre, ColumnType::Number);
    Grid->addColumn(QStringLiteral("Customer"), twipsToPixels(4500), left);
    Grid->addColumn(QStringLiteral("No. of Items"), twipsToPixels(1500), centre);
    Grid->addColumn(QStringLiteral("Total Qty"), twipsToPixels(1500), centre);
    Grid->addColumn(QStringLiteral("No. of Tags"), twipsToPixels(1500), centre);
    Grid->addColumn(QStringLiteral("Tags Verified"), twipsToPixels(1700), centre,
                    ColumnType::Number);
    Grid->addColumn(QStringLiteral("Difference"), twipsToPixels(1700), centre, ColumnType::Number);
    Grid->setRedraw(true);
}

void frmStockChecking::addListRow(const movement::StockCheckRow &r)
{
    // One text for each column, in Column order. A cell left out here would shift all that follow
    // it.
    const QStringList cells{gridCell(r.date),
                            QString::number(r.voucherId),
                            gridCell(r.vchNo),
                            gridCell(r.customer),
                            r.noOfItems,
                            r.totalQty,
                            r.tags,
                            gridCell(r.verified),
                            gridCell(r.difference)};
    // The voucher id goes in twice, as a cell and as the row's tag; listRow and VerifyScannedOrder
    // use the tag.
    Grid->addItem(cells.join(QLatin1Char('\t')), r.voucherId);
    // Totals and the set of ids grow with each row, so a fill that stops halfway still shows
    // totals for exactly the rows it added.
    m_totals.add(r);
    m_listed.insert(r.voucherId);
}

movement::StockCheckRow frmStockChecking::listRow(int row) const
{
    // The values are matched by position, so their order must stay that of StockCheckRow's fields.
    // They come from the cells and therefore include tags credited since the fill.
    return {Grid->cellText(row, ColDate),      Grid->rowTag(row),
            Grid->cellText(row, ColNo),        Grid->cellText(row, ColCustomer),
            Grid->cellText(row, ColItems),     Grid->cellText(row, ColTotalQty),
            Grid->cellText(row, ColTags),      Grid->cellText(row, ColVerified),
            Grid->cellText(row, ColDifference)};
}

void frmStockChecking::FillStockCheckGrid()
{
    Grid->setRedraw(false);
    Grid->clearRows();
    // Both start again from nothing; otherwise a refill would count the old rows too, and scans
    // would match orders no longer listed.
    m_totals = {};
    m_listed.clear();
    // A failing fill keeps the rows added before it.
    const auto shown = qScopeGuard([this] {
        Grid->setRedraw(true);
        ShowStockCheckTotals();
    });
    // The guard above was set up first, so drawing is switched on again and the totals are written
    // when the function leaves, whether the read succeeded or not. The store gets the filter's
    // index and the header caption, which carries the book view.
    movement::runGuarded([&] {
        movement::StockCheckStore(data::CompanyDb())
            .readRows(cboSearch2->currentIndex(), lblHeader->text(),
                      [this](const movement::StockCheckRow &r) { addListRow(r); });
    });
}

void frmStockChecking::ShowStockCheckTotals()
{
    // The texts come in the order of the captions: quantity, tags, verified tags, difference.
    const QStringList texts = m_totals.texts();
    txtV1->setText(texts.at(0));
    txtV2->setText(texts.at(1));
    txtV3->setText(texts.at(2));
    txtV4->setText(texts.at(3));
}

void frmStockChecking::VerifyScannedOrder()
{
    // Nothing is credited unless the number is found, listed and, where it fits several orders,
    // chosen. Each way out before that leaves cells and totals as they were.
    const QString scan = txtOrderNo->text();
    if (scan.isEmpty())
        return;
    QVector<qint64> orders;
    if (!movement::runGuarded(
            [&] { orders = movement::StockCheckStore(data::CompanyDb()).scannedOrders(scan); }))
        return;
    // The orders of the scanned number that the list holds, as it lists them; the clerk says
    // which when more than one does.
    if (std::none_of(orders.cbegin(), orders.cend(),
                     [this](qint64 id) { return m_listed.contains(id); }))
        return;
    // Collects the candidates, one row for each order. An order may fill several rows, so seen
    // keeps it from being offered twice: matching rows tagged 7, 7 and 9 give two candidates, not
    // three. The row's own number must fit the scan as well as its id.
    QVector<movement::StockCheckRow> named;
    QSet<qint64> seen;
    for (int r = 0; r < Grid->rowCount(); ++r) {
        const qint64 id = Grid->rowTag(r);
        if (orders.contains(id) && !seen.contains(id) &&
            movement::scanNamesOrder(scan, Grid->cellText(r, ColNo))) {
            seen.insert(id);
            named << listRow(r);
        }
    }
    if (named.isEmpty())
        return;
    // A single candidate is taken without asking. With more, the prompt starts at 1, and
    // cancelling it or giving an answer that names none of them ends the scan.
    qint64 order = named.first().voucherId;
    if (named.size() > 1) {
        QString answer = QStringLiteral("1");
        if (!ui::inputBox(movement::whichScannedOrderPrompt(named), windowTitle(), answer, this))
            return;
        const std::optional<qint64> chosen = movement::whichScannedOrder(named, answer);
        if (!chosen)
            return;
        order = *chosen;
    }
    bool credited = false;
    // Rows are looked up afresh by order id, not by numbers kept from the first pass, since the
    // prompt may have stood between. There is no break: a further row with the same order and
    // number is credited too.
    for (int r = 0; r < Grid->rowCount(); ++r) {
        if (Grid->rowTag(r) != order || !movement::scanNamesOrder(scan, Grid->cellText(r, ColNo)))
            continue;
        movement::StockCheckRow row = listRow(r);
        // The row's old figures leave the totals before creditTag changes them, and the new ones
        // go in after. Adding without removing would count the row twice.
        m_totals.remove(row);
        movement::creditTag(row);
        m_totals.add(row);
        Grid->setCellText(r, ColVerified, row.verified);
        Grid->setCellText(r, ColDifference, row.difference);
        credited = true;
    }
    if (!credited)
        return;
    ShowStockCheckTotals();
    // Remembered so that Timer1_Timer can tell this scan from one begun while the stamp is up.
    m_creditedScan = scan;
    fraVerified->show();
    fraVerified->raise();
    // Starting a running timer begins its interval again, so after two quick credits the stamp
    // stays for 500 ms from the second.
    Timer1->start();
}

void frmStockChecking::Timer1_Timer()
{
    // If "1052" was credited and the clerk has already typed "10" of the next number, the text
    // differs and is kept.
    Timer1->stop();
    fraVerified->hide();
    // Emptied only while it still holds the credited scan: the next one may be under way.
    if (txtOrderNo->text() == m_creditedScan && txtOrderNo->selectedText() == m_creditedScan)
        txtOrderNo->clear();
    // The focus returns even when the text is kept, and also if the clerk clicked elsewhere
    // meanwhile.
    txtOrderNo->setFocus();
}

void frmStockChecking::cmdSaveTemporarily_Click()
{
    // An empty list is never handed to the store, and no message appears.
    if (Grid->rowCount() == 0)
        return;
    QVector<movement::StockCheckRow> rows;
    rows.reserve(Grid->rowCount());
    for (int r = 0; r < Grid->rowCount(); ++r)
        rows << listRow(r);
    // The message depends on runGuarded's result, so a failed save does not report success.
    if (movement::runGuarded(
            [&] { movement::StockCheckStore(data::CompanyDb()).saveTemporarily(rows); }))
        ui::message(QStringLiteral("Stock verfication saved temporarily"));
}

void frmStockChecking::cmdPrint_Click()
{
    movement::runGuarded([&] { Grid->exportToFolder(QStringLiteral("StockVerify")); });
}

void frmStockChecking::switchBookView()
{
    // With personal accounts disabled the view stays as it is. Otherwise the caption must change
    // before the fill, which reads the view from it. Credits not yet saved leave the list here.
    movement::runGuarded([&] {
        if (data::loadShopOptions().PersonalAccountsDisabled)
            return;
        lblHeader->setText(movement::nextStockCheckView(lblHeader->text()));
        FillStockCheckGrid();
    });
}

void frmStockChecking::cmdClose_Click()
{
    ui::closeWindow(this);
}

void frmStockChecking::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F9) {
        switchBookView();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmStockChecking::resizeEvent(QResizeEvent *event)
{
    // Grid and the stamp share this window as parent, so their coordinates compare directly. A
    // grid centre of 500,300 and a 200 by 160 stamp, whose own centre is 99,79, place it at
    // 401,221.
    QWidget::resizeEvent(event);
    // The stamp stands over the middle of the list.
    fraVerified->move(Grid->geometry().center() - fraVerified->rect().center());
}
