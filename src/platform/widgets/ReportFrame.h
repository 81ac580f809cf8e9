#pragma once

#include "platform/ui/WindowsOnly.h"
#include "platform/xlsx/Workbook.h"

#include <QDate>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QBoxLayout;
class QDateEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace ui {
class EntryForm;
}

namespace widgets {

class PagedList;

// The period a report window asks for: none, one day ("Report Date") or two dates.
enum class ReportPeriod { None, OneDay, FromTo };

// What every report and register window shares: a header whose caption names the book
// shown (F9 moves it along its cycle and searches again), the period pickers, the OK,
// Print, Excel and Close buttons (Esc presses Close), a row for the window's search
// controls, its lists, and a footer of total boxes. Enter moves on from field to field; on
// a list it opens the row. The window brings its query, lists, totals and print; what
// needs the database (the options' book switch, default dates, rights) it gives through
// the hooks below.
class ReportFrame : public QWidget
{
    Q_OBJECT
public:
    ~ReportFrame() override;

    QLabel *lblHeader = nullptr;
    QDateEdit *dtpFromDate = nullptr; // none in a window of one day
    QDateEdit *dtpToDate = nullptr;   // none in a window without a period
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdExcel = nullptr; // none in a window without the export
    QPushButton *cmdClose = nullptr;
    QFrame *fraTotals = nullptr; // the footer's total boxes

    // The place of the header's caption in its book cycle: 0 for the cycle's first caption
    // and for a caption outside every cycle (the standard book), 1 the second book, 2 both.
    int bookIndex() const;
    // The caption after `caption` in its cycle (the last goes back to the first); a caption
    // outside every cycle is followed by the first cycle's first caption.
    static QString nextCaption(const QList<QStringList> &cycles, const QString &caption);

    // The path of the last workbook the export wrote (empty before).
    QString lastExportPath() const { return m_lastExport; }

    // What the rows on screen were searched with: the header's caption (the book) and the
    // period, as they stood when the search ran.
    struct Searched
    {
        QString header;
        QDate from; // invalid in a window without a "from" picker
        QDate to;   // invalid in a window without a period
    };
    const Searched &searched() const { return m_searched; }

protected:
    struct Design
    {
        QString objectName;
        QString title; // the window's caption
        QString header;
        ReportPeriod period = ReportPeriod::FromTo;
        bool excel = true;
        QList<QStringList> bookCycles; // none: F9 does nothing
        QPoint offset;                 // from the top left of the main window, in pixels
        QSize size{1014, 565};         // 15210 x 8475 twips
    };
    explicit ReportFrame(const Design &design, QWidget *parent = nullptr);

    // Between the header and the lists: the window's search controls.
    QHBoxLayout *searchRow() const { return m_searchRow; }
    // The lists.
    QVBoxLayout *listArea() const { return m_listArea; }
    // The footer's left part, before the total boxes.
    QHBoxLayout *footerRow() const { return m_footerRow; }
    // A locked, right-aligned total box under its caption, in the footer.
    QLineEdit *addTotal(const QString &caption);
    // A striped paged list in `into` (the list area when none); Enter, Space or a double
    // click on a row emits its rowOpened. Its counters and page links are hidden.
    PagedList *addPagedList(const QString &objectName, QBoxLayout *into = nullptr);

    // Once the window's controls stand: Enter moves on through them (lists excepted), in the
    // order a clerk reads them: the period and the search row's fields, then OK and the other
    // buttons; the search row's own buttons, the lists and the footer follow.
    void finishControls();

    // Connects a button of the window to its action: a date still being typed is taken first,
    // or refused and nothing runs (OK, Print, Excel, Close and the window's own buttons alike).
    void onClick(QAbstractButton *button, std::function<void()> action);

    // OK's work; F9 runs it after switching the book.
    virtual void runSearch() = 0;
    // Whether F9 may switch the book now.
    virtual bool bookSwitchAllowed() { return true; }
    // F9: the next caption of the header's cycle, then the search.
    void switchBook();
    // Searches again whenever the window becomes active (while `when` says so and the period
    // is not reversed).
    void refreshOnActivation(std::function<bool()> when = {});

    // Notes the header and the pickers as they stand as those of the rows the window shows
    // now: a search calls it when it puts its rows on screen. Prints and exports carry what
    // was noted (searched(), periodText()), whatever the controls were changed to since.
    void noteSearch();
    // "<from><dd-MM-yyyy><to><dd-MM-yyyy>" of the period last searched.
    QString periodText(const QString &from, const QString &to) const;

    // Writes a new workbook into the application's "Temp" folder ("<base> yyyyMMdd-HHmmss",
    // never over an earlier one): the titles from A1 on, the headings in row 3 and the rows
    // from row 4, every cell bold, columns fitted, each row's cells as `kinds` says of their
    // columns (xlsx::writeReport). Then says where the file went and opens it, or says why it
    // could not be written; returns whether it was.
    bool exportWorkbook(const QString &base, const QStringList &titles, const QStringList &headings,
                        const QVector<QStringList> &rows, const QList<xlsx::ColumnKind> &kinds);

    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<QStringList> m_cycles;
    QHBoxLayout *m_topRow = nullptr;
    QHBoxLayout *m_searchRow = nullptr;
    QVBoxLayout *m_listArea = nullptr;
    QHBoxLayout *m_footerRow = nullptr;
    QHBoxLayout *m_totalsRow = nullptr;
    ui::EntryForm *m_form = nullptr;
    QString m_lastExport;
    Searched m_searched;
};

} // namespace widgets
