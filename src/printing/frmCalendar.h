#pragma once

#include <QColor>
#include <QDate>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// A month calendar for looking up days and weekdays: one month as a grid of day cells
// under the weekday heads, today coloured, the clicked day framed.
class frmCalendar : public QWidget
{
    Q_OBJECT
public:
    // `today` is the day the window counts as today (the system's date in use).
    explicit frmCalendar(QDate today = QDate::currentDate(), QWidget *parent = nullptr);

    static QColor todayColour() { return QColor(255, 224, 192); }

    QLabel *MonthYearLabel = nullptr;
    QWidget *Picture1 = nullptr;
    QWidget *Picture2 = nullptr;
    QWidget *Picture3 = nullptr;
    QToolButton *Monthup = nullptr;
    QToolButton *MonthDn = nullptr;
    QToolButton *YearUp = nullptr;
    QToolButton *YearDn = nullptr;
    QComboBox *MonthList = nullptr;
    QComboBox *YearList = nullptr;
    std::array<QLabel *, 7> weekdayHeads{}; // Label1 to Label7
    std::array<QLabel *, 42> dateLabel{};
    QPushButton *cmdClose = nullptr;

    QDate ShownMonth;
    int FirstWeekday = 1;
    QString SelectedDayText;
    bool Loading = false;

    // The state of a day cell as a person sees it.
    bool cellShown(int index) const;
    bool cellFramed(int index) const;
    QColor cellColour(int index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void DrawMonth();
    void HighlightToday();
    void MarkSelectedDay(const QString &text);
    void MonthYearChanged();
    void writeMonthYearLabel();
    void dateLabel_Click(int index);
    void Monthup_Click();
    void MonthDn_Click();
    void YearUp_Click();
    void YearDn_Click();
    int shownMonthNumber() const;
    int shownYear() const;
    void setCellColour(int index, const QColor &colour);

    QDate m_today;
};
