/*
 * Checks the calendar's date arithmetic first and then the window that shows it. Month and year
 * pairs go straight through DaysInMonth and FirstWeekdayOf; the window tests pick a month with the
 * two lists or the arrows and read back the 42 cells of the grid, six rows of seven with Sunday
 * first. The window is handed a fixed today, so the results do not depend on the day of the run.
 */
#include "printing/Calendar.h"
#include "printing/frmCalendar.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace printing;

TEST(Calendar, DaysAndFirstWeekdays)
{
    // Weekdays count from 1 for Sunday to 7 for Saturday. The Februaries cover the century rule:
    // 2000 divides by 400 and has 29 days, while 1900 and 2100 do not and have 28. January 1899
    // and December 2101 are the two ends of the window's range.
    const struct
    {
        int month, year, days, firstWeekday;
    } cases[] = {
        {2, 2000, 29, 3}, {2, 2024, 29, 5}, {2, 1900, 28, 5}, {2, 2100, 28, 2}, {2, 2015, 28, 1},
        {4, 2024, 30, 2}, {9, 2024, 30, 1}, {3, 2025, 31, 7}, {1, 1899, 31, 1}, {12, 2101, 31, 5},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
        EXPECT_EQ(FirstWeekdayOf(c.month, c.year), c.firstWeekday) << c.month << "/" << c.year;
    }
}

class CalendarWindow : public ::testing::Test
{
protected:
    // Today is Thursday 15 February 2024.
    frmCalendar w{QDate(2024, 2, 15)};

    void show(int month, int year)
    {
        // Index 0 is 1899, so 2024 is index 125. With the year set first, the window passes
        // through the old month of the new year.
        w.YearList->setCurrentIndex(year - 1899);
        w.MonthList->setCurrentIndex(month - 1);
    }
    QList<int> shownCells() const
    {
        QList<int> out;
        for (int i = 0; i < 42; ++i)
            if (w.cellShown(i))
                out << i;
        return out;
    }
    // A cell must be shown as well as framed to count, so a frame on a hidden cell is left out.
    QList<int> framedCells() const
    {
        QList<int> out;
        for (int i = 0; i < 42; ++i)
            if (w.cellShown(i) && w.cellFramed(i))
                out << i;
        return out;
    }
    QList<int> range(int from, int to) const
    {
        QList<int> out;
        for (int i = from; i <= to; ++i)
            out << i;
        return out;
    }
};

TEST_F(CalendarWindow, OpensOnTodayColouredAndFramed)
{
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Calendar"));
    EXPECT_EQ(w.YearList->count(), 203);
    EXPECT_EQ(w.YearList->itemText(0), QStringLiteral("1899"));
    EXPECT_EQ(w.MonthList->currentText(), QStringLiteral("2"));
    EXPECT_EQ(w.YearList->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(w.MonthYearLabel->text(), QLocale().monthName(2) + QStringLiteral("  2024"));
    // February 2024 starts on a Thursday: cells 4 to 32; the 15th is cell 18.
    EXPECT_EQ(shownCells(), range(4, 32));
    EXPECT_EQ(w.dateLabel[4]->text(), QStringLiteral("  1"));
    EXPECT_EQ(w.dateLabel[18]->text(), QStringLiteral(" 15"));
    EXPECT_EQ(w.cellColour(18), frmCalendar::todayColour());
    EXPECT_EQ(framedCells(), QList<int>{18});
    EXPECT_EQ(w.SelectedDayText, QStringLiteral(" 15"));
}

TEST_F(CalendarWindow, MonthsFillTheGridFromTheirFirstWeekday)
{
    show(9, 2024); // starts on a Sunday
    EXPECT_EQ(shownCells(), range(0, 29));
    show(3, 2025); // 31 days from a Saturday: all six rows
    EXPECT_EQ(shownCells(), range(6, 36));
    EXPECT_EQ(w.dateLabel[36]->text(), QStringLiteral(" 31"));
    show(2, 2015); // 28 days from a Sunday: exactly four rows
    EXPECT_EQ(shownCells(), range(0, 27));
    // February 2000 starts on a Tuesday, weekday 3, so the 29th belongs in cell 29 + 3 - 2 = 30.
    show(2, 2000);
    EXPECT_EQ(w.dateLabel[CellOfDay(29, 3)]->text(), QStringLiteral(" 29"));
    show(2, 2100);
    EXPECT_EQ(shownCells().size(), 28);
}

TEST_F(CalendarWindow, TheArrowsStepAndStopAtTheEnds)
{
    show(12, 2024);
    QTest::mouseClick(w.Monthup, Qt::LeftButton);
    EXPECT_EQ(w.ShownMonth, QDate(2025, 1, 1));
    EXPECT_EQ(w.MonthList->currentText(), QStringLiteral("1"));
    EXPECT_EQ(w.YearList->currentText(), QStringLiteral("2025"));
    QTest::mouseClick(w.MonthDn, Qt::LeftButton);
    EXPECT_EQ(w.ShownMonth, QDate(2024, 12, 1));
    QTest::mouseClick(w.YearUp, Qt::LeftButton);
    EXPECT_EQ(w.ShownMonth, QDate(2025, 12, 1));

    // At either end the clicks leave the month as it is: no wrapping round and no step outside the
    // year list.
    show(1, 1899);
    QTest::mouseClick(w.MonthDn, Qt::LeftButton);
    QTest::mouseClick(w.YearDn, Qt::LeftButton);
    EXPECT_EQ(w.ShownMonth, QDate(1899, 1, 1));
    show(12, 2101);
    QTest::mouseClick(w.Monthup, Qt::LeftButton);
    QTest::mouseClick(w.YearUp, Qt::LeftButton);
    EXPECT_EQ(w.ShownMonth, QDate(2101, 12, 1));
    EXPECT_EQ(w.MonthYearLabel->text(), QLocale().monthName(12) + QStringLiteral("  2101"));
}

TEST_F(CalendarWindow, TodayIsColouredOnlyInItsOwnMonth)
{
    show(3, 2024);
    for (int i = 0; i < 42; ++i)
        EXPECT_NE(w.cellColour(i), frmCalendar::todayColour()) << i;
    // Here the 15th is in cell 20. The loop covers all 42 cells, so a colour left behind in cell
    // 18 would be caught too.
    show(2, 2025); // the same month of another year
    for (int i = 0; i < 42; ++i)
        EXPECT_NE(w.cellColour(i), frmCalendar::todayColour()) << i;
    show(2, 2024);
    EXPECT_EQ(w.cellColour(18), frmCalendar::todayColour());
}

TEST_F(CalendarWindow, TheClickedDayIsFramedFromMonthToMonth)
{
    show(1, 2024); // starts on a Monday: day 31 in cell 31
    QTest::mouseClick(w.dateLabel[31], Qt::LeftButton);
    EXPECT_EQ(framedCells(), QList<int>{31});
    EXPECT_EQ(w.ShownMonth, QDate(2024, 1, 1)); // a click changes only the frame

    // The frame follows the day number and not the cell: cell 31 is shown here as the 28th, yet
    // has no frame. The chosen 31 is remembered meanwhile and returns in March in cell 31 + 6 - 2
    // = 35.
    QTest::mouseClick(w.Monthup, Qt::LeftButton); // February has no 31st
    EXPECT_TRUE(framedCells().isEmpty());
    QTest::mouseClick(w.Monthup, Qt::LeftButton); // March 2024 starts on a Friday
    EXPECT_EQ(framedCells(), QList<int>{CellOfDay(31, 6)});
}
