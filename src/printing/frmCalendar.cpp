/*
 * Draws one month at a time into a fixed grid of 42 labels. The month and year lists are the only
 * input: the arrows just move a list's index, and the list's signal leads to MonthYearChanged,
 * which sets ShownMonth and redraws. Clicks on day cells arrive through the event filter. The
 * selection is kept as the text of a cell, so it carries over from month to month.
 */
#include "printing/frmCalendar.h"

#include "platform/ui/WindowShape.h"
#include "printing/Calendar.h"
#include "printing/WindowHelpers.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The year list runs from FirstYear to LastYear without gaps, so an index is the year minus
// FirstYear: 2024 is at 2024 - 1899 = 125.
constexpr int FirstYear = 1899;
constexpr int LastYear = 2101;
// Sunday comes first, matching column 0 of the day grid.
const char *const Heads[] = {"  Sun", "  Mon", "  Tue", "  Wed", "  Thu", "  Fri", "  Sat"};

QToolButton *arrow(QWidget *parent, Qt::ArrowType type, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(type);
    b->setFixedSize(18, 11);
    return b;
}
} // namespace

// Form_Load comes last because it fills the lists and draws into cells that must already exist.
// The day given is kept for the window's life.
frmCalendar::frmCalendar(QDate today, QWidget *parent) : QWidget(parent), m_today(today)
{
    setObjectName(QStringLiteral("frmCalendar"));
    ui::setWindowShape(this, {ui::Placement::Centred, ui::Frame::Titled, true});
    setWindowTitle(QStringLiteral("Calendar"));
    setAttribute(Qt::WA_DeleteOnClose);

    MonthYearLabel = new QLabel(this);
    MonthYearLabel->setObjectName(QStringLiteral("MonthYearLabel"));
    MonthYearLabel->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint the Window colour set below.
    MonthYearLabel->setAutoFillBackground(true);
    QPalette titlePalette = MonthYearLabel->palette();
    titlePalette.setColor(QPalette::Window, Qt::black);
    titlePalette.setColor(QPalette::WindowText, QColor(0, 255, 0));
    MonthYearLabel->setPalette(titlePalette);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSizeF(9);
    titleFont.setBold(true);
    MonthYearLabel->setFont(titleFont);
    MonthYearLabel->setMinimumWidth(130);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Monthup = arrow(Picture1, Qt::UpArrow, "Monthup");
    MonthDn = arrow(Picture1, Qt::DownArrow, "MonthDn");
    auto *monthArrows = new QVBoxLayout(Picture1);
    monthArrows->setContentsMargins(0, 0, 0, 0);
    monthArrows->setSpacing(0);
    monthArrows->addWidget(Monthup);
    monthArrows->addWidget(MonthDn);

    MonthList = new QComboBox(this);
    MonthList->setObjectName(QStringLiteral("MonthList"));
    MonthList->setEditable(false);

    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    YearUp = arrow(Picture2, Qt::UpArrow, "YearUp");
    YearDn = arrow(Picture2, Qt::DownArrow, "YearDn");
    auto *yearArrows = new QVBoxLayout(Picture2);
    yearArrows->setContentsMargins(0, 0, 0, 0);
    yearArrows->setSpacing(0);
    yearArrows->addWidget(YearUp);
    yearArrows->addWidget(YearDn);

    YearList = new QComboBox(this);
    YearList->setObjectName(QStringLiteral("YearList"));
    YearList->setEditable(false);

    Picture3 = new QWidget(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    auto *grid = new QGridLayout(Picture3);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    QFont headFont(QStringLiteral("Arial Narrow"));
    headFont.setPointSizeF(8.25);
    for (int c = 0; c < 7; ++c) {
        auto *head = new QLabel(QLatin1String(Heads[c]), Picture3);
        head->setObjectName(QStringLiteral("Label%1").arg(c + 1));
        head->setFont(headFont);
        head->setAutoFillBackground(true);
        QPalette p = head->palette();
        p.setColor(QPalette::Window, QColor(0, 192, 192));
        if (c == 0)
            p.setColor(QPalette::WindowText, QColor(255, 0, 0));
        head->setPalette(p);
        weekdayHeads[size_t(c)] = head;
        grid->addWidget(head, 0, c);
    }
    QFont dayFont(QStringLiteral("MS Sans Serif"));
    dayFont.setPointSizeF(8.25);
    dayFont.setBold(true);
    // Six weeks of seven days hold the longest case: a month of 31 days that starts on a Saturday
    // runs from cell 6 to cell 36, in the sixth row.
    for (int i = 0; i < 42; ++i) {
        auto *cell = new QLabel(Picture3);
        cell->setObjectName(QStringLiteral("dateLabel%1").arg(i));
        cell->setFont(dayFont);
        cell->setAutoFillBackground(true);
        cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cell->setMinimumSize(28, 18);
        cell->setFrameShadow(QFrame::Plain);
        cell->setLineWidth(1);
        // The event filter reads this property to learn which cell was pressed.
        cell->setProperty("cell", i);
        if (i % 7 == 0) {
            QPalette p = cell->palette();
            p.setColor(QPalette::WindowText, QColor(192, 0, 0));
            cell->setPalette(p);
        }
        cell->installEventFilter(this);
        dateLabel[size_t(i)] = cell;
        // Row 0 holds the weekday heads, so cell 8 goes to row 1 + 1 = 2, column 1.
        grid->addWidget(cell, 1 + i / 7, i % 7);
    }

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto *top = new QHBoxLayout;
    top->addWidget(MonthYearLabel, 1);
    top->addWidget(Picture1);
    top->addWidget(MonthList);
    top->addWidget(Picture2);
    top->addWidget(YearList);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Picture3);
    layout->addLayout(bottom);
    // Holds the window at the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(MonthList, &QComboBox::currentIndexChanged, this, &frmCalendar::MonthYearChanged);
    connect(YearList, &QComboBox::currentIndexChanged, this, &frmCalendar::MonthYearChanged);
    connect(Monthup, &QToolButton::clicked, this, &frmCalendar::Monthup_Click);
    connect(MonthDn, &QToolButton::clicked, this, &frmCalendar::MonthDn_Click);
    connect(YearUp, &QToolButton::clicked, this, &frmCalendar::YearUp_Click);
    connect(YearDn, &QToolButton::clicked, this, &frmCalendar::YearDn_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { ui::closeWindow(this); });

    Form_Load();
}

// Fills the lists, draws today's month and selects today. Meant to run once: a second run would
// append the years and months again.
void frmCalendar::Form_Load()
{
    // A combo box makes its first item current and signals it. Loading keeps MonthYearChanged from
    // acting while the lists are half filled.
    Loading = true;
    for (int year = FirstYear; year <= LastYear; ++year)
        YearList->addItem(QString::number(year), year);
    for (int month = 1; month <= 12; ++month)
        MonthList->addItem(QString::number(month), month);
    // Here the date keeps today's day, later it is the first of the month; only its month and year
    // are read.
    ShownMonth = m_today;
    MonthList->setCurrentIndex(m_today.month() - 1);
    YearList->setCurrentIndex(m_today.year() - FirstYear);
    Loading = false;
    // The signals were ignored during loading, so the label and the grid are drawn here directly.
    writeMonthYearLabel();
    DrawMonth();
    // Finds today's cell by the colour HighlightToday gave it and takes its text as the first
    // selection.
    for (int i = 0; i < 42; ++i)
        if (cellColour(i) == todayColour()) {
            SelectedDayText = dateLabel[size_t(i)]->text();
            MarkSelectedDay(SelectedDayText);
            break;
        }
}

int frmCalendar::shownMonthNumber() const
{
    return ShownMonth.month();
}

int frmCalendar::shownYear() const
{
    return ShownMonth.year();
}

// The month name follows the default locale; in English this gives "March  2024", with two spaces
// between.
void frmCalendar::writeMonthYearLabel()
{
    MonthYearLabel->setText(QLocale().monthName(shownMonthNumber(), QLocale::LongFormat) +
                            QStringLiteral("  ") + QString::number(shownYear()));
}

// Changes only the background role of the cell's own palette, so the red text of the Sunday column
// survives.
void frmCalendar::setCellColour(int index, const QColor &colour)
{
    QLabel *cell = dateLabel[size_t(index)];
    QPalette p = cell->palette();
    p.setColor(QPalette::Window, colour);
    cell->setPalette(p);
}

// isHidden() reports only the cell's own state, so the answer is right even before the window is
// shown; isVisible() would then be false.
bool frmCalendar::cellShown(int index) const
{
    return !dateLabel[size_t(index)]->isHidden();
}

bool frmCalendar::cellFramed(int index) const
{
    return dateLabel[size_t(index)]->frameShape() == QFrame::Box;
}

QColor frmCalendar::cellColour(int index) const
{
    return dateLabel[size_t(index)]->palette().color(QPalette::Window);
}

// Hides the cells before day 1, fills one cell per day and hides the rest. With 30 days starting
// on a Wednesday, FirstWeekday is 4: cells 0 to 2 are hidden, 3 to 32 show the days and 33 to 41
// are hidden.
void frmCalendar::DrawMonth()
{
    const int month = shownMonthNumber(), year = shownYear();
    const int days = printing::DaysInMonth(month, year);
    // Counted from 1 for Sunday. It must be set before CellOfDay is used here and in
    // HighlightToday.
    FirstWeekday = printing::FirstWeekdayOf(month, year);
    for (int i = 0; i <= FirstWeekday - 2; ++i)
        dateLabel[size_t(i)]->hide();
    const QColor light = palette().color(QPalette::Midlight);
    for (int d = 1; d <= days; ++d) {
        const int i = printing::CellOfDay(d, FirstWeekday);
        dateLabel[size_t(i)]->show();
        // Also wipes today's colour left in this cell by a month drawn earlier.
        setCellColour(i, light);
        // Pads the number to three characters, as in "  7" or " 31". MarkSelectedDay compares
        // these texts, so the format must be the same for every month.
        dateLabel[size_t(i)]->setText(QStringLiteral("%1").arg(d, 3));
    }
    for (int i = printing::CellOfDay(days, FirstWeekday) + 1; i < 42; ++i)
        dateLabel[size_t(i)]->hide();
    // Must follow the loop above, which would paint over today's colour.
    HighlightToday();
}

void frmCalendar::HighlightToday()
{
    if (shownMonthNumber() == m_today.month() && shownYear() == m_today.year())
        setCellColour(printing::CellOfDay(m_today.day(), FirstWeekday), todayColour());
}

// Frames the shown cell with this text and unframes the others. A selected " 31" has no match in a
// month of 30 days, but is framed again in the next month that has one. Hidden cells are skipped
// because they keep the text of an earlier month.
void frmCalendar::MarkSelectedDay(const QString &text)
{
    for (QLabel *cell : dateLabel)
        if (!cell->isHidden())
            cell->setFrameShape(cell->text() == text ? QFrame::Box : QFrame::NoFrame);
}

void frmCalendar::MonthYearChanged()
{
    if (Loading)
        return;
    const int month = MonthList->currentData().toInt();
    const int year = YearList->currentData().toInt();
    // With no current entry the data is an invalid QVariant, which converts to 0 and is refused
    // here.
    if (month < 1 || year < FirstYear)
        return;
    ShownMonth = QDate(year, month, 1);
    writeMonthYearLabel();
    DrawMonth();
    // Cells shown again by DrawMonth may still carry an old frame, so the marking is redone after
    // it.
    MarkSelectedDay(SelectedDayText);
}

void frmCalendar::dateLabel_Click(int index)
{
    SelectedDayText = dateLabel[size_t(index)]->text();
    MarkSelectedDay(SelectedDayText);
}

// Months count from 1 and list entries from 0, so the shown month's number is the index of the
// next one: for March, 3 is April. December moves on to January of the next year, and in the last
// year nothing moves.
void frmCalendar::Monthup_Click()
{
    if (shownMonthNumber() < 12) {
        MonthList->setCurrentIndex(shownMonthNumber()); // the next month
    } else if (shownYear() < LastYear) {
        // Changing both lists redraws twice, first as January of the old year. ShownMonth still
        // has the old year after that, so the next line adds one to the right value.
        MonthList->setCurrentIndex(0);
        YearList->setCurrentIndex(shownYear() + 1 - FirstYear);
    }
    MonthList->setFocus();
}

// For March the index is 3 - 2 = 1, February. January goes back to December of the year before,
// except in FirstYear, where the month stays.
void frmCalendar::MonthDn_Click()
{
    if (shownMonthNumber() > 1) {
        MonthList->setCurrentIndex(shownMonthNumber() - 2); // the previous month
    } else if (shownYear() > FirstYear) {
        MonthList->setCurrentIndex(11);
        YearList->setCurrentIndex(shownYear() - 1 - FirstYear);
    }
    MonthList->setFocus();
}

// Keeps the month and stops at LastYear. From 2024 the new index is 2024 + 1 - 1899 = 126.
void frmCalendar::YearUp_Click()
{
    if (shownYear() < LastYear)
        YearList->setCurrentIndex(shownYear() + 1 - FirstYear);
    YearList->setFocus();
}

// The mirror of YearUp_Click, stopping at FirstYear.
void frmCalendar::YearDn_Click()
{
    if (shownYear() > FirstYear)
        YearList->setCurrentIndex(shownYear() - 1 - FirstYear);
    YearList->setFocus();
}

// A QLabel has no clicked signal, so left presses on the day cells are caught here and consumed.
// Other buttons and other events go on to the base class.
bool frmCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QVariant cell = watched->property("cell");
        if (cell.isValid() && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            dateLabel_Click(cell.toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
