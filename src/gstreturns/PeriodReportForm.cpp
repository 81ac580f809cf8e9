/*
 * Builds the common frame of the period reports and drives their searches and exports. A typed
 * date is completed into its picker, and the period is read from the pickers alone, so both OK and
 * the export buttons take the typed dates first. A search that succeeds leaves its period in
 * m_listedPeriod; the notes and the exports work from that period, and an invalid one means that
 * nothing is listed. Derived forms supply the sections through virtual methods such as okClicked,
 * templateName and templateCells. Database work started by a button runs inside runTrapped, and
 * flags set within it tell the code after it how far it came.
 */
#include "gstreturns/PeriodReportForm.h"

#include "data/Databases.h"
#include "data/PeriodDefaults.h"
#include "gstreturns/DateServices.h"
#include "gstreturns/FormatValue.h"
#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/ReturnFiles.h"
#include "gstreturns/ReturnLookups.h"
#include "gstreturns/ReturnsWindowsSupport.h"
#include "gstreturns/Templates.h"
#include "platform/core/TypedText.h"
#include "platform/db/DbError.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryWidgets.h"
#include "platform/widgets/Grid.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace gstreturns {

namespace {

// One colour for the header, the date text, the grid's headings and selection, and every second
// totals box.
const char *const Theme = "#3EB3DF";

// The point size is given in hundredths, so that whole numbers can carry fractions: 1575 becomes
// 15.75 pt. The label sizes itself to its first text, so a caller that changes the text later has
// to call adjustSize again.
QLabel *label(QWidget *parent, const QString &text, int x, int y, int pointSize, bool bold,
              bool underline = false)
{
    auto *l = new QLabel(text, parent);
    QFont f(QStringLiteral("Calibri"));
    f.setPointSizeF(pointSize / 100.0);
    f.setBold(bold);
    f.setUnderline(underline);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    l->move(px(x), px(y));
    l->adjustSize();
    return l;
}

QPushButton *button(QWidget *parent, const QString &caption, int x, int width)
{
    auto *b = new QPushButton(caption, parent);
    b->setGeometry(px(x), px(165), px(width), px(495));
    QFont f(QStringLiteral("Calibri"));
    f.setPointSize(12);
    f.setBold(true);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { color: #308DB1; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        "stop:0 white, stop:1 #EDF3F3); border: 1px solid #9B9BAB; }"));
    return b;
}

// Left leaves the switch by break and shares the last return, which also serves a value outside
// the three cases.
Qt::Alignment alignmentOf(Align a)
{
    switch (a) {
    case Align::Centre:
        return Qt::AlignCenter;
    case Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

PeriodReportForm::PeriodReportForm(QWidget *parent) : QWidget(parent)
{
    setFixedSize(px(15210), px(9615));
    setAutoFillBackground(true);
    // Style sheets write the :: of a namespaced class as two hyphens. Naming the class keeps the
    // white background on the form and its derived forms, and off the child widgets.
    setStyleSheet(QStringLiteral("gstreturns--PeriodReportForm { background: white; }"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);

    auto *header = new QFrame(this);
    header->setGeometry(0, 0, px(15300), px(900));
    header->setStyleSheet(QStringLiteral("background: %1;").arg(QLatin1String(Theme)));
    lblHeader = label(header, QString(), 120, 60, 1575, true, true);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader1 = label(header, QString(), 465, 480, 1125, true);
    lblHeader1->setObjectName(QStringLiteral("lblHeader1"));
    m_fromCaption = label(header, QStringLiteral("From"), 4200, 75, 825, true);
    m_toCaption = label(header, QStringLiteral("To"), 6450, 120, 825, true);

    auto picker = [&](int x) {
        auto *p = new QDateEdit(header);
        p->setCalendarPopup(true);
        p->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        p->setGeometry(px(x), px(345), px(2070), px(375));
        p->setStyleSheet(QStringLiteral("background: white;"));
        p->installEventFilter(this);
        // The box over it is where dates are typed; the picker shows only its button, so
        // Tab and Enter pass it by and a click on the button opens its calendar.
        p->setFocusPolicy(Qt::ClickFocus);
        ui::acceptTypedDates(p); // typed into after a click, as every date box is
        return p;
    };
    auto box = [&](int x) {
        auto *b = new QLineEdit(header);
        b->setFrame(false);
        b->setAlignment(Qt::AlignCenter);
        QFont f(QStringLiteral("Calibri"));
        f.setPointSizeF(14.25);
        f.setBold(true);
        b->setFont(f);
        b->setStyleSheet(QStringLiteral("color: %1; background: white;").arg(QLatin1String(Theme)));
        b->setGeometry(px(x), px(345), px(1830), px(365));
        b->installEventFilter(this);
        return b;
    };
    dtpFromDate = picker(3420);
    txtFromDate = box(3390);
    dtpToDate = picker(5685);
    txtDate = box(5640);
    dtpFromDate->setObjectName(QStringLiteral("dtpFromDate"));
    dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
    txtFromDate->setObjectName(QStringLiteral("txtFromDate"));
    txtDate->setObjectName(QStringLiteral("txtDate"));
    dtpDate = new QDateEdit(this);
    dtpDate->hide();
    // These connections carry a picker's new date into its box. dateChanged is emitted only when
    // the date differs from the one held, so code that must be sure of the box's text sets it
    // directly as well.
    connect(dtpFromDate, &QDateEdit::dateChanged, this,
            [this](const QDate &d) { txtFromDate->setText(DateText(d)); });
    connect(dtpToDate, &QDateEdit::dateChanged, this,
            [this](const QDate &d) { txtDate->setText(DateText(d)); });
    setTabOrder(txtFromDate, txtDate);

    cmdOK = button(header, QStringLiteral("&OK"), 10440, 615);
    cmdExcel = button(header, QStringLiteral("CSV Format"), 11160, 1455);
    cmdExport = button(header, QStringLiteral("xlsx Format"), 12720, 1455);
    cmdClose = button(header, QStringLiteral("&Close"), 14280, 855);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdOK->setToolTip(QStringLiteral("OK"));
    cmdExcel->setToolTip(QStringLiteral("Send To Excel"));
    cmdExport->setToolTip(QStringLiteral("Send To Excel"));
    cmdClose->setToolTip(QStringLiteral("Send To Excel"));
    // The typed dates go first: if one is refused, no search runs and the grid keeps what it
    // lists.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (takeTypedDates())
            searchPeriodShown(true);
    });
    connect(cmdExcel, &QPushButton::clicked, this,
            [this] { exportPeriodShown(TemplateKind::Csv); });
    connect(cmdExport, &QPushButton::clicked, this,
            [this] { exportPeriodShown(TemplateKind::Xlsx); });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        // Inside the main window the sub-window goes with its form.
        if (parentWidget() && parentWidget()->inherits("QMdiSubWindow"))
            parentWidget()->close();
        else
            close();
    });

    Grid = new widgets::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setGeometry(0, px(840), width(), px(8055));
    // Cells go through the same FormatValue as the totals boxes in the footer, so amounts in both
    // places follow one set of format rules.
    Grid->setFormatter(
        [](const QString &text, const QString &format) { return FormatValue(text, format); });
    Grid->setAllowEdit(false);
    Grid->setStyleSheet(
        QStringLiteral("QTableView { background: white; alternate-background-color: #E0E0E0; "
                       "gridline-color: #9B9BAB; selection-background-color: %1; } "
                       "QHeaderView::section { background: %1; color: white; }")
            .arg(QLatin1String(Theme)));
    // Bold headings through the header's own font, so the columns are sized for what is
    // painted (a style sheet's font is not the header's font).
    QFont headings = Grid->horizontalHeader()->font();
    headings.setBold(true);
    Grid->horizontalHeader()->setFont(headings);
    Grid->setAlternatingRowColors(true);
    // The tag is the voucher to open. Filler rows are added with tag 0, so a double click on them
    // does nothing.
    connect(Grid, &widgets::Grid::cellDoubleClicked, this, [this](int row, int) {
        const qint64 tag = Grid->rowTag(row);
        if (tag != 0)
            ShowVoucher(tag);
    });

    footer = new QFrame(this);
    // The footer begins where the grid ends, 840 + 8055 = 8895, and fills the form to its height,
    // 8895 + 720 = 9615. A change to one of these heights needs the others adjusted.
    footer->setGeometry(0, px(8895), width(), px(720));
    footer->setStyleSheet(QStringLiteral("background: #808080;"));

    // The default period: the single day of the latest voucher.
    runTrapped([this] {
        if (!data::isCompanyDatabaseOpen() && !data::OpenCompanyDatabase())
            return;
        const QDate d = LastVoucherDate(data::CompanyDb());
        // The text is set apart from the picker because setDate is silent when the picker already
        // holds that date, and the box would then stay empty.
        txtDate->setText(DateText(d));
        dtpToDate->setDate(d);
        txtFromDate->setText(DateText(d));
        dtpFromDate->setDate(d);
    });
}

Period PeriodReportForm::period() const
{
    // Typed text that has not been completed is not seen here; takeTypedDates has to run before
    // this for the period to match the boxes.
    return {dtpFromDate->date(), dtpToDate->date()};
}

// Reads the rows back out of the grid as it stands, filler rows included. Only the tag and the
// cell texts are copied; inTotals keeps its default whatever the grid row was set to.
QVector<GridRow> PeriodReportForm::gridRows() const
{
    QVector<GridRow> rows;
    rows.reserve(Grid->rowCount());
    for (int r = 0; r < Grid->rowCount(); ++r) {
        GridRow row;
        row.tag = Grid->rowTag(r);
        for (int c = 0; c < Grid->columnCount(); ++c)
            row.cells << Grid->cellText(r, c);
        rows << row;
    }
    return rows;
}

namespace {

// Rebuilds the grid from nothing, so rows have to be added after it, never before. With fit set,
// the columns are sized while the grid has no rows; fill widens them later for the values.
void layOut(widgets::Grid *grid, const QVector<GridColumn> &columns, bool totalsLine, bool fit)
{
    grid->setRedraw(false);
    grid->clearAll();
    grid->setMinRowHeight(px(300));
    grid->setColumnSortAllowed(true);
    grid->setAllowEdit(false);
    grid->setTotalsLineShown(totalsLine);
    for (const GridColumn &c : columns)
        grid->addColumn(c.caption, px(c.width), alignmentOf(c.align),
                        c.numeric ? widgets::ColumnType::Number : widgets::ColumnType::Text,
                        c.format, c.visible, true);
    if (fit)
        grid->fitColumns();
    grid->setRedraw(true);
}

void fill(widgets::Grid *grid, const QVector<GridRow> &rows)
{
    grid->setRedraw(false);
    for (const GridRow &r : rows) {
        // The grid takes a row as one tab-separated string, so a cell's text must not contain a
        // tab, or the cells after it would move one column to the right.
        const int at = grid->addItem(r.cells.join(QLatin1Char('\t')), r.tag);
        // Marked by the index addItem returned, and only for the rows that are to stay out of the
        // grid's totals.
        if (!r.inTotals)
            grid->setRowInTotals(at, false);
    }
    grid->setRedraw(true);
    grid->widenToValues(); // a GST number or a date is never cut
}

} // namespace

void PeriodReportForm::layOutColumns(const QVector<GridColumn> &columns, bool totalsLine, bool fit)
{
    layOut(Grid, columns, totalsLine, fit);
}

void PeriodReportForm::addRows(const QVector<GridRow> &rows)
{
    fill(Grid, rows);
}

void PeriodReportForm::showSection(const SectionGrid &section, bool totalsLine)
{
    showSection(Grid, section, totalsLine);
}

void PeriodReportForm::showSection(widgets::Grid *grid, const SectionGrid &section, bool totalsLine)
{
    layOut(grid, section.columns, totalsLine, true);
    fill(grid, section.rows);
    // Totals supplied by the section are set once its columns and rows are in place. A total
    // without a value becomes an empty text rather than a zero, which keeps the later totals under
    // their own columns. A section without totals leaves the line as the grid has it.
    if (!section.totals.isEmpty()) {
        QStringList totals;
        for (const std::optional<data::Money> &total : section.totals)
            totals << (total ? total->toText() : QString());
        grid->setGivenTotals(totals);
    }
}

void PeriodReportForm::PadGrid()
{
    Grid->setRedraw(false);
    // Counts on from the rows present up to index 26, which makes 27 rows: with 5 rows, n runs
    // from 5 to 26 and adds 22. A grid of 27 or more rows gets none. The count includes earlier
    // filler rows, so a second call adds nothing.
    for (int n = Grid->rowCount(); n <= 26; ++n)
        Grid->addItem(QString(), 0);
    Grid->setRedraw(true);
}

// Moves each box with its picker and caption, keeping the constructor's offsets: the From box at
// 3390 has its picker at 3420 (+30) and its caption at 4200 (+810), the To box at 5640 has them at
// 5685 (+45) and 6450 (+810). The heights stay as they are.
void PeriodReportForm::placePeriodBoxes(int fromX, int toX)
{
    txtFromDate->move(px(fromX), txtFromDate->y());
    dtpFromDate->move(px(fromX + 30), dtpFromDate->y());
    m_fromCaption->move(px(fromX + 810), m_fromCaption->y());
    txtDate->move(px(toX), txtDate->y());
    dtpToDate->move(px(toX + 45), dtpToDate->y());
    m_toCaption->move(px(toX + 810), m_toCaption->y());
}

void PeriodReportForm::showEmptyTotals(const QStringList &captions)
{
    QVector<TotalBox> empty;
    for (const QString &caption : captions)
        empty.append({caption, 0});
    // setTotals is called for its captions and boxes; it also writes the zero amounts as text, so
    // the boxes are cleared afterwards to look unsearched.
    setTotals(empty);
    for (QLineEdit *box : std::as_const(m_boxes))
        box->clear();
}

// Puts a label of its own name in the place of lblHeader1, which is hidden but still lends its
// font, style and position. The period boxes are moved last, when the label has its final width.
QLabel *PeriodReportForm::addSubtitle(const QString &text, const QString &objectName)
{
    lblHeader1->hide();
    auto *label = new QLabel(text, lblHeader->parentWidget());
    label->setObjectName(objectName);
    label->setFont(lblHeader1->font());
    label->setStyleSheet(lblHeader1->styleSheet());
    label->move(lblHeader1->pos());
    label->adjustSize();
    keepPeriodBoxesClearOf(label);
    return label;
}

void PeriodReportForm::keepPeriodBoxesClearOf(const QLabel *label, int endBefore)
{
    // A title longer than the room before the period boxes moves them right, as far as the
    // buttons leave room, so that it is read whole.
    const int gap = px(120);
    if (endBefore < 0)
        endBefore = cmdOK->x() - gap;
    // The shift is what the title needs or what the room allows, whichever is less. With a gap of
    // 8, a title ending at 260 and the From box at 226, 42 pixels are needed; if only 30 are free,
    // the boxes move 30. Zero or less moves nothing, so the boxes never go left. All six widgets
    // take the same shift and keep their distances.
    const int shift = std::min(label->geometry().right() + gap - txtFromDate->x(),
                               endBefore - (dtpToDate->x() + dtpToDate->width()));
    if (shift > 0)
        for (QWidget *w : std::initializer_list<QWidget *>{txtFromDate, dtpFromDate, m_fromCaption,
                                                           txtDate, dtpToDate, m_toCaption})
            w->move(w->x() + shift, w->y());
}

// The boxes are rebuilt only when their number changes; otherwise the existing ones get new
// captions and amounts. A rebuild deletes the old widgets at once, so a pointer to a totals box
// must not be kept across calls.
void PeriodReportForm::setTotals(const QVector<TotalBox> &totals)
{
    if (m_boxes.size() != totals.size()) {
        qDeleteAll(m_boxes);
        qDeleteAll(m_captions);
        m_boxes.clear();
        m_captions.clear();
        // At least 1 is used as the divisor, because an empty list of totals would otherwise
        // divide by zero.
        const int width = this->width() / std::max<int>(1, int(totals.size()));
        for (int i = 0; i < totals.size(); ++i) {
            auto *caption = new QLabel(footer);
            caption->setGeometry(i * width, 0, width, px(255));
            caption->setAlignment(Qt::AlignCenter);
            caption->setStyleSheet(
                QStringLiteral("color: white; font: bold 9pt 'Calibri'; background: transparent;"));
            auto *box = new QLineEdit(footer);
            box->setObjectName(QStringLiteral("txtV%1").arg(i + 1));
            box->setReadOnly(true);
            box->setFrame(false);
            box->setAlignment(Qt::AlignCenter);
            box->setGeometry(i * width, px(255), width, px(465));
            box->setStyleSheet(QStringLiteral("color: white; font: bold 15pt 'Calibri'; "
                                              "background: %1;")
                                   .arg(QLatin1String(i % 2 ? Theme : "#808080")));
            caption->show();
            box->show();
            m_captions << caption;
            m_boxes << box;
        }
    }
    for (int i = 0; i < totals.size(); ++i) {
        m_captions[i]->setText(totals[i].caption);
        // Totals arrive as whole paise and are divided only for display: 123456 is formatted as
        // 1234.56.
        m_boxes[i]->setText(FormatValue(double(totals[i].paise) / 100, QStringLiteral("#,##0.00")));
    }
}

// Switches the form to a single export of the grid itself. A non-empty m_gridExport is what sends
// exportClicked down that path, so the name must not be empty. The second export button loses its
// connection and is hidden.
void PeriodReportForm::exportGridAs(const QString &name)
{
    m_gridExport = name;
    cmdExcel->setText(QStringLiteral("Excel"));
    disconnect(cmdExport, nullptr, this, nullptr);
    cmdExport->hide();
}

bool PeriodReportForm::searchPeriodShown(bool tellRepeatedNumbers)
{
    // Set as the last step inside the trap, so an error at any earlier step leaves it false and
    // the clean-up below runs.
    bool listed = false;
    runTrapped([&] {
        const Period asked = period();
        // A reversed period is refused before any section reads it.
        data::checkPeriod(asked.from, asked.to);
        if (preparesReturn())
            checkShopCanFile(data::CompanyDb());
        m_listedPeriod = asked;
        okClicked();
        listed = true;
    });
    // A failed search shows nothing of the period listed before it.
    if (!listed) {
        m_listedPeriod = {};
        Grid->clearRows();
        for (QLineEdit *box : std::as_const(m_boxes))
            box->clear();
        return false;
    }
    if (tellRepeatedNumbers) {
        // The notes have a trap of their own: an error while they are gathered does not undo the
        // search, which still counts as listed.
        runTrapped([this] {
            QStringList notes{repeatedNumbersNote(), refusedRatesNote()};
            notes.removeAll(QString());
            if (!notes.isEmpty())
                ui::message(notes.join(QStringLiteral("\n\n")), ui::Buttons::Ok,
                            ui::Icon::Exclamation);
        });
    }
    return true;
}

void PeriodReportForm::exportPeriodShown(TemplateKind kind)
{
    if (!takeTypedDates())
        return;
    // The file holds the period the boxes show: one typed or picked since the last search is
    // searched first (the export's message says what the search would), so the grid shows
    // what was written. Before any search there is nothing to write.
    const Period shown = period();
    // With April listed and May now in the boxes, May is searched before it is written. The search
    // is told not to show its notes, since the export's message carries the same ones. With
    // nothing listed yet the condition fails at its first test, and the export goes on to
    // readyToExport, which tells the clerk.
    if (m_listedPeriod.from.isValid() &&
        (shown.from != m_listedPeriod.from || shown.to != m_listedPeriod.to) &&
        !searchPeriodShown(false))
        return;
    exportClicked(kind);
}

QString PeriodReportForm::repeatedNumbersNote() const
{
    if (!checksInvoiceNumbers())
        return QString();
    // Looks at the period last listed, not at the pickers, so the note belongs to the rows on show
    // even if a date has been changed since.
    return repeatedInvoiceNumbersNote(repeatedInvoiceNumbers(data::CompanyDb(), m_listedPeriod));
}

QString PeriodReportForm::refusedRatesNote() const
{
    // An empty list of line types means that the form has no rates to check, and the database is
    // not asked.
    const QStringList types = ratedLineTypes();
    if (types.isEmpty())
        return QString();
    return linesAtRefusedRatesNote(linesAtRefusedRates(data::CompanyDb(), m_listedPeriod, types));
}

bool PeriodReportForm::readyToExport()
{
    // Before a search the grid lists nothing of any period (whatever empty rows it shows): no
    // file is written.
    if (!m_listedPeriod.from.isValid()) {
        widgets::Grid::tellNoRowsToExport(this);
        return false;
    }
    if (preparesReturn())
        checkShopCanFile(data::CompanyDb());
    return true;
}

void PeriodReportForm::exportClicked(TemplateKind kind)
{
    // A form given a grid export name writes its grid and stops here; the kind of file asked for
    // plays no part in that.
    if (!m_gridExport.isEmpty()) {
        runTrapped([this] {
            if (readyToExport())
                Grid->exportToFolder(m_gridExport);
        });
        return;
    }
    runTrapped([this, kind] {
        const QString name = templateName(kind);
        // A form without a template for this kind returns an empty name, and the click ends
        // without a message. The name is tested first, so the clerk is not told about missing rows
        // for a file that does not exist.
        if (name.isEmpty() || !readyToExport())
            return;
        const QVector<QStringList> cells = templateCells(kind);
        const ExportResult r = exportTemplate(name, cells);
        // Nothing after this runs for a file that was not written: m_lastExport keeps its earlier
        // path and no document is opened. A failed write is shown as an error, another reason as
        // information.
        if (!r.written) {
            ui::message(r.message, ui::Buttons::Ok,
                        r.writeFailed ? ui::Icon::Critical : ui::Icon::Information);
            return;
        }
        m_lastExport = r.path;
        QStringList notes;
        // The tool takes a section's headings alone: the file is written, and the clerk told.
        if (cells.isEmpty())
            notes << QFileInfo(r.path).fileName() +
                         QStringLiteral(" holds no rows of this period; the file has its "
                                        "headings only.");
        notes << exportNote();
        notes << repeatedNumbersNote();
        notes << refusedRatesNote();
        // An empty note would leave a blank paragraph in the joined message, so empty ones are
        // taken out first.
        notes.removeAll(QString());
        ui::message(exportWrittenMessage(r.path, notes.join(QStringLiteral("\n\n"))),
                    ui::Buttons::Ok, ui::Icon::Information);
        shell::openDocument(r.path);
    });
}

// Turns the typed text into a date and stores it in the picker. Returns false only when the text
// was refused and the focus was kept at the box; a refusal that is passed over, or an error caught
// by the trap, returns true with the picker's date unchanged.
bool PeriodReportForm::completeBox(QLineEdit *box, QDateEdit *picker, bool from,
                                   Qt::FocusReason reason)
{
    std::optional<QString> refused;
    runTrapped([&] {
        db::Database &company = data::CompanyDb();
        // The From box is completed against the first voucher's date, the To box against the last.
        // Each end of the financial year that is not valid takes its year from this date,
        // independently of the other end: a year from April 2024 to March 2025 gives 2024 and
        // 2025.
        const QDate fallback = from ? FirstVoucherDate(company) : LastVoucherDate(company);
        const FinancialYear year = financialYear(company);
        const int startYear = year.start.isValid() ? year.start.year() : fallback.year();
        const int endYear = year.end.isValid() ? year.end.year() : fallback.year();
        const CompletedDate done = CompleteDate(box->text(), fallback, startYear, endYear);
        if (done.date)
            picker->setDate(*done.date);
        else
            refused = done.boxText;
    });
    // The box is rewritten from the picker in every case, so it shows the new date after success
    // and the former one after a refusal or an error.
    box->setText(DateText(picker->date()));
    // A date no calendar holds is refused while the clerk is at the box; another window or a
    // calendar taking the focus, or the window going, leaves the box its date without a word.
    if (!refused || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        !box->isVisible())
        return true;
    if (!box->hasFocus())
        box->setFocus(Qt::NoFocusReason); // given back as it was: nothing else took it
    box->selectAll();
    if (reason == Qt::MouseFocusReason)
        ui::dropTheClickUnderWay(); // the button clicked runs nothing and is not left down
    ui::showRefusal(platform::notADate(*refused), this);
    return false;
}

bool PeriodReportForm::takeTypedDates()
{
    // An accelerator presses its button without taking the focus from the box typed into.
    for (QLineEdit *box : {txtFromDate, txtDate}) {
        QDateEdit *picker = box == txtFromDate ? dtpFromDate : dtpToDate;
        // Text equal to the picker's date is already completed and is skipped. The neutral focus
        // reason makes completeBox show a refusal here, as it passes over only window and popup
        // changes or a hidden box. A refused From date ends the loop before the To date is looked
        // at.
        if (box->text() != DateText(picker->date()) &&
            !completeBox(box, picker, box == txtFromDate, Qt::OtherFocusReason))
            return false;
    }
    return true;
}

// Returning true stops an event before the watched widget sees it; what is not stopped goes on to
// the base class. The boxes complete their dates when they lose the focus, and the pickers write
// theirs back.
bool PeriodReportForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box == txtFromDate || box == txtDate) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // The selection waits for the next turn of the event loop, because the mouse press
            // that brought the focus would place the cursor and undo it. With the box as context,
            // the call is dropped if the box is gone by then.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
            break;
        case QEvent::FocusOut:
            if (!completeBox(box, box == txtFromDate ? dtpFromDate : dtpToDate, box == txtFromDate,
                             static_cast<QFocusEvent *>(event)->reason()))
                return true; // refused: the box keeps the focus
            break;
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Moving the focus sends this box its FocusOut, and that is where the date is
                // completed or refused.
                focusNextChild(); // Enter moves on as Tab does, completing the date
                return true;
            }
            const QString text = key->text();
            // Only single characters from code 32 up are put to DateKeyFilter, where 0 means
            // refused. Backspace (code 8) and keys without text, such as the arrows, pass
            // untouched, so editing and moving still work.
            if (text.size() == 1 && text.at(0).unicode() >= 32 &&
                DateKeyFilter(text.at(0).unicode()) == 0)
                return true; // dropped
            break;
        }
        default:
            break;
        }
    } else if ((watched == dtpFromDate || watched == dtpToDate) &&
               event->type() == QEvent::FocusOut) {
        // Leaving a picker writes its date to the box even when the date did not change, a case in
        // which dateChanged stays silent.
        auto *picker = static_cast<QDateEdit *>(watched);
        (picker == dtpFromDate ? txtFromDate : txtDate)->setText(DateText(picker->date()));
    }
    return QWidget::eventFilter(watched, event);
}

// Catches Enter when the child with the focus has not used it and moves on to the next one, as the
// date boxes do through the event filter.
void PeriodReportForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace gstreturns
