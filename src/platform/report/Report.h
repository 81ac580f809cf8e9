#pragma once

#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "platform/report/Layout.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QImage>

#include <memory>

#include <functional>

namespace report {

// What a per-section hook sees while one section is formatted for one row, and the one
// thing it may change: the picture a picture object shows in this formatting.
class SectionFormat
{
public:
    SectionFormat(const Layout &layout, const Section &section, const db::Recordset &rows, int row);

    const Section &section() const { return m_section; }
    // The report objects of the section, in their order.
    const QList<Item> &objects() const { return m_section.items; }
    // The current row, or -1 when the report has no rows.
    int row() const { return m_row; }
    // The value of a field object (its formula name "{dao.C15}" or its column "C15") in the
    // row being formatted; a null value when there is no row.
    QVariant fieldValue(const QString &field) const;
    QVariant value(const Item &fieldObject) const { return fieldValue(fieldObject.column); }
    QString tableAlias() const { return m_layout.tableAlias(); }

    // The picture that the named picture object shows in this formatting; a null image
    // shows no picture.
    void setFormattedPicture(const QString &objectName, const QImage &picture);
    const QHash<QString, QImage> &formattedPictures() const { return m_pictures; }

private:
    const Layout &m_layout;
    const Section &m_section;
    const db::Recordset &m_rows;
    int m_row;
    QHash<QString, QImage> m_pictures;
};

using FormatHandler = std::function<void(SectionFormat &)>;

// A layout bound to its rows. Formatting lays out every page and runs the section hooks
// once for each formatting of their section, before it is placed.
class Report
{
public:
    explicit Report(Layout layout);

    const Layout &layout() const { return m_layout; }
    // The rows of the report's table (every row, in the order given).
    void setDataSource(const db::Recordset &rows) { m_rows = rows; }
    const db::Recordset &dataSource() const { return m_rows; }
    // The hook of a named section; an empty handler removes it.
    void setFormatHandler(const QString &sectionName, FormatHandler handler);
    bool hasFormatHandler(const QString &sectionName) const;

    // The whole document in one go. Throws ReportError 3265 when the layout names a column
    // the rows lack.
    Document format() const;

private:
    friend class PagedReport;
    void checkColumns() const;

    Layout m_layout;
    db::Recordset m_rows;
    QHash<QString, FormatHandler> m_handlers; // by lower-case section name
};

// A report formatted a slice at a time, on the thread that shows it: the pages are counted as
// the rows go by, keeping for each only the small record it starts from, and a page asked for
// is laid out again from its record (the last few asked for are kept laid out). So a long
// report's first page shows at once, and what it holds is its rows and a record a page. The
// pages are those the whole document in one go holds; the section hooks run again each time a
// page is laid out again. Rows still coming (a fed recordset: a long fill under way) are
// formatted as they come, each slice waiting for more until its deadline; a layout with totals
// waits for every row before it starts, and the whole document for every row.
class PagedReport
{
public:
    // Throws ReportError 3265 when the layout names a column the rows lack.
    explicit PagedReport(const Report &report);
    ~PagedReport();
    PagedReport(const PagedReport &) = delete;
    PagedReport &operator=(const PagedReport &) = delete;

    // Formats on until the deadline passes or the report has ended; true once it has.
    bool formatUntil(const QDeadlineTimer &deadline);
    // Formats on until `pages` pages are whole (or the report has ended, or the deadline passed).
    bool formatPages(int pages, const QDeadlineTimer &deadline);
    bool isFinished() const;
    // The pages whole so far; all of them once the report has ended.
    int pageCount() const;
    // A whole page, counted from 0. Until the report has ended, its count of pages reads as
    // the count so far and " ...".
    Page page(int index);
    QPageLayout pageLayout() const;
    QString title() const;
    void setTitle(const QString &title);
    // The whole document: the rest formatted now and every page laid out (a short report, a
    // print).
    Document document();

private:
    struct State;
    std::unique_ptr<State> d;
};

// The text of a value as a field shows it: numbers by a format such as "0.00" or
// "#,##0.00", dates by one such as "dd-MM-yyyy", anything else as it stands.
QString formatValue(const QVariant &value, const QString &format, bool blankWhenZero = false);

} // namespace report
