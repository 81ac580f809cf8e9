#include "platform/report/Report.h"

#include "platform/core/AppFolder.h"
#include "platform/report/TextSetting.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr double Epsilon = 1e-6;
const QChar PageMark(0xE000);
const QChar PagesMark(0xE001);

QString columnOf(const QString &field)
{
    static const QRegularExpression formula(
        QStringLiteral("^\\{(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)\\}$"));
    const auto m = formula.match(field);
    return m.hasMatch() ? m.captured(1) : field;
}

bool isNumberType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString plainNumber(double d)
{
    if (std::floor(d) == d && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    QString s = QString::number(d, 'f', 6);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

QString formattedNumber(double d, const QString &format)
{
    const int point = int(format.indexOf(QLatin1Char('.')));
    int decimals = 0;
    if (point >= 0)
        for (int i = point + 1; i < format.size(); ++i)
            if (format[i] == QLatin1Char('0') || format[i] == QLatin1Char('#'))
                ++decimals;
    QString s = QString::number(std::fabs(d), 'f', decimals);
    const bool negative = d < 0 && s.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (format.contains(QLatin1Char(','))) {
        const int dot = int(s.indexOf(QLatin1Char('.')));
        for (int i = (dot < 0 ? int(s.size()) : dot) - 3; i > 0; i -= 3)
            s.insert(i, QLatin1Char(','));
    }
    return negative ? QLatin1Char('-') + s : s;
}

QDateTime dateOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString t = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(t.left(10), Qt::ISODate), QTime(0, 0));
    return dt;
}

// A sum and a count of one column over the rows of a scope: the report or one group.
struct Tally
{
    double sum = 0;
    int count = 0;

    void add(const QVariant &v)
    {
        if (v.isNull())
            return;
        ++count;
        sum += db::variantNumber(v);
    }
};
using Tallies = QHash<QString, Tally>; // by column

// Where a formatting stands: the stage of the report, the row, the group level and the
// section of the next band to place.
enum class FormatStage {
    ReportHeader,
    FirstPageHeaders,
    GroupFooters, // of the groups the row before closes
    GroupHeaders, // of the groups the row opens
    AddRow,       // the row counted into its groups' totals
    Detail,
    EndFooters, // of the groups the last row closes
    ReportFooter,
    Finish, // the last page's footers
    Done
};

struct FormatCursor
{
    FormatStage stage = FormatStage::ReportHeader;
    int row = 0;
    int level = 0;
    int section = 0;
    int changed = 0; // the first group level the row starts anew
};

// What a page is laid out again from: the band it begins with, the row its page headers
// show, the row of the band before, and the totals of the groups open then.
struct PageStart
{
    FormatCursor cursor;
    int headerRow = -1;
    int lastRow = -1;
    QVector<Tallies> groupTallies;
    bool first = false; // the report's first page, which begins with its header
};

// Fills in a page's number and the count of pages.
void numberPage(Page &page, int index, const QString &count)
{
    for (PlacedItem &item : page.items)
        if (item.text.contains(PageMark) || item.text.contains(PagesMark)) {
            item.text.replace(PageMark, QString::number(index + 1));
            item.text.replace(PagesMark, count);
            // The number's own width decides its line, as any text's does.
            setTextLines(item, false);
        }
}

struct Band
{
    const Section *section = nullptr;
    int row = -1;
    double height = 0;
    QList<PlacedItem> items; // y relative to the band's top
};

class Formatter
{
public:
    Formatter(const Layout &layout, const db::Recordset &rows,
              const QHash<QString, FormatHandler> &handlers)
        : m_layout(layout), m_rows(rows), m_handlers(handlers)
    {
        m_page = layout.pageSizeMm();
        m_margins = layout.marginsMm();
        for (const Section &s : layout.sections()) {
            if (s.kind == SectionKind::PageFooter)
                m_footerHeight += s.height;
        }
        m_bodyBottom = m_page.height() - m_margins.bottom() - m_footerHeight;
        // Sums and counts are added up once as the rows go by, never again for each place
        // that shows them: the report's totals first (a page header may show them), a
        // group's as its rows are laid out.
        for (const Section &s : layout.sections())
            for (const Item &item : s.items)
                if (item.aggregate != Aggregate::None && !m_aggregated.contains(item.column))
                    m_aggregated << item.column;
        // The layout's column names are looked up once, not for every value of every row.
        QHash<QString, int> byLowerName;
        for (int i = rows.fieldCount() - 1; i >= 0; --i)
            byLowerName.insert(rows.fieldName(i).toLower(), i); // the first of equal names wins
        const QStringList names = layout.columnsUsed() + layout.groupColumns() + m_aggregated;
        for (const QString &name : names) {
            const auto it = byLowerName.constFind(name.toLower());
            if (it != byLowerName.constEnd())
                m_columns.insert(name, *it);
        }
        // The report's totals need every row: rows still coming are waited for.
        if (!m_aggregated.isEmpty())
            rows.fetchAll();
        for (int r = 0; r < rows.recordCount(); ++r)
            addRow(m_reportTallies, r);
        // The sections of each kind are found once.
        m_levels = layout.groupLevels();
        m_reportHeaders = sectionsOf(SectionKind::ReportHeader);
        m_pageHeaders = sectionsOf(SectionKind::PageHeader);
        m_details = sectionsOf(SectionKind::Detail);
        m_reportFooters = sectionsOf(SectionKind::ReportFooter);
        m_pageFooters = sectionsOf(SectionKind::PageFooter);
        for (int l = 0; l < m_levels; ++l) {
            m_groupHeaders << sectionsOf(SectionKind::GroupHeader, l);
            m_groupFooters << sectionsOf(SectionKind::GroupFooter, l);
            double keepWith = 0;
            for (const Section &s : layout.sections())
                if (s.kind == SectionKind::Detail ||
                    (s.kind == SectionKind::GroupHeader && s.groupLevel > l))
                    keepWith += s.height;
            m_keepWith << keepWith;
        }
    }

    // Starts the first page. A formatting that keeps its pages holds every page laid out (the
    // whole document in one go); one that does not only counts them, keeping the record each
    // page starts from.
    void start(bool keepPages)
    {
        m_keep = keepPages;
        m_replay = false;
        m_doc = Document();
        m_doc.pageLayout = m_layout.pageLayout();
        m_doc.title = m_layout.sourceName();
        m_doc.pages.append(Page());
        m_y = m_margins.top();
        m_pageHasBody = false;
        m_breakPending = false;
        m_lastRow = -1;
        m_groupTallies = QVector<Tallies>(m_levels);
        m_cursor = FormatCursor();
        m_starts.clear();
        PageStart first;
        first.first = true;
        first.groupTallies = m_groupTallies;
        m_starts.append(first);
    }

    // Places bands until the report ends, the deadline passes or `pagesBegun` pages have
    // begun; true once it has ended.
    bool advance(const QDeadlineTimer &deadline, qsizetype pagesBegun = -1)
    {
        m_deadline = deadline;
        while (m_cursor.stage != FormatStage::Done) {
            step();
            if (m_waiting) { // for rows still coming, until the deadline
                m_waiting = false;
                break;
            }
            if (deadline.hasExpired() || (pagesBegun >= 0 && m_starts.size() >= pagesBegun))
                break;
        }
        return m_cursor.stage == FormatStage::Done;
    }

    bool finished() const { return m_cursor.stage == FormatStage::Done; }
    const QList<PageStart> &starts() const { return m_starts; }

    // The whole document in one go: every page laid out and numbered.
    Document run()
    {
        start(true);
        advance(QDeadlineTimer(QDeadlineTimer::Forever));
        const QString count = QString::number(m_doc.pages.size());
        for (int p = 0; p < m_doc.pages.size(); ++p)
            numberPage(m_doc.pages[p], p, count);
        return m_doc;
    }

    // One page laid out again from the record it starts from, its numbers not yet filled in.
    Page layOut(const PageStart &start)
    {
        m_keep = true;
        m_replay = true;
        m_stop = false;
        m_doc.pages = {Page()};
        m_cursor = start.cursor;
        m_groupTallies = start.groupTallies;
        m_lastRow = start.lastRow;
        m_breakPending = false;
        m_pageHasBody = false;
        m_y = m_margins.top();
        if (!start.first)
            placePageHeaders(start.headerRow);
        // A whole page's rows have come; should one still be coming, it is waited for.
        m_deadline = QDeadlineTimer(QDeadlineTimer::Forever);
        while (!m_stop && m_cursor.stage != FormatStage::Done)
            step();
        Page page = std::move(m_doc.pages.first());
        m_doc.pages.clear();
        return page;
    }

private:
    QList<const Section *> sectionsOf(SectionKind kind, int level = -1) const
    {
        QList<const Section *> out;
        for (const Section &s : m_layout.sections())
            if (s.kind == kind && (level < 0 || s.groupLevel == level))
                out << &s;
        return out;
    }

    void addRow(Tallies &tallies, int row) const
    {
        for (const QString &column : m_aggregated)
            tallies[column].add(valueAt(row, column));
    }

    // A group header shows its first row, and totals over that row; a footer shows the
    // group's last row and its totals.
    bool placeGroupSection(const Section &section, int level, int row)
    {
        if (section.kind == SectionKind::GroupHeader) {
            Tallies firstRow;
            addRow(firstRow, row);
            // A group header keeps the group's first line with it on its page.
            return place(build(section, row, firstRow), m_keepWith.value(level));
        }
        return place(build(section, row, m_groupTallies[level]));
    }

    // The group level from which row `row` starts new groups: 0 for the first row, the
    // number of levels when it stays in the groups of the row before.
    int changedLevel(int row) const
    {
        if (row == 0)
            return 0;
        const QStringList &columns = m_layout.groupColumns();
        for (int l = 0; l < m_levels; ++l)
            if (db::variantText(valueAt(row, columns[l])) !=
                db::variantText(valueAt(row - 1, columns[l])))
                return l;
        return m_levels;
    }

    void enterRow(int row)
    {
        const int n = m_rows.recordCount();
        if (row >= n) {
            m_cursor = {n > 0 ? FormatStage::EndFooters : FormatStage::ReportFooter, n - 1,
                        m_levels - 1, 0, 0};
            return;
        }
        const int changed = changedLevel(row);
        m_cursor = {row > 0 ? FormatStage::GroupFooters : FormatStage::GroupHeaders, row,
                    row > 0 ? m_levels - 1 : changed, 0, changed};
    }

    // Places the band the cursor stands at (or does what comes between bands) and moves the
    // cursor on; a page laid out again stops, the cursor unmoved, at the band that would
    // begin the next page.
    // Whether row `row` is there or the rows have ended before it. Rows still coming are
    // waited for until the deadline; without them the formatting waits (m_waiting), its
    // cursor unmoved.
    bool rowSettled(int row)
    {
        while (row >= m_rows.recordCount() && !m_rows.isWhole()) {
            if (!m_rows.fetchMore(m_deadline) && m_deadline.hasExpired()) {
                m_waiting = true;
                return false;
            }
        }
        return true;
    }

    void step()
    {
        FormatCursor &c = m_cursor;
        // The report's header shows its first row; a row's end, whether another follows.
        if ((c.stage == FormatStage::ReportHeader && !rowSettled(0)) ||
            (c.stage == FormatStage::Detail && c.section >= m_details.size() &&
             !rowSettled(c.row + 1)))
            return;
        const int n = m_rows.recordCount();
        const int firstRow = n > 0 ? 0 : -1;
        switch (c.stage) {
        case FormatStage::ReportHeader:
            if (c.section < m_reportHeaders.size()) {
                if (place(build(*m_reportHeaders[c.section], firstRow, m_reportTallies)))
                    ++c.section;
                return;
            }
            c = {FormatStage::FirstPageHeaders, 0, 0, 0, 0};
            return;
        case FormatStage::FirstPageHeaders:
            placePageHeaders(firstRow);
            enterRow(0);
            return;
        case FormatStage::GroupFooters:
            if (c.level < c.changed) {
                c = {FormatStage::GroupHeaders, c.row, c.changed, 0, c.changed};
                return;
            }
            if (c.section < m_groupFooters[c.level].size()) {
                if (placeGroupSection(*m_groupFooters[c.level][c.section], c.level, c.row - 1))
                    ++c.section;
                return;
            }
            --c.level;
            c.section = 0;
            return;
        case FormatStage::GroupHeaders:
            if (c.level >= m_levels) {
                c = {FormatStage::AddRow, c.row, 0, 0, c.changed};
                return;
            }
            if (c.section == 0)
                m_groupTallies[c.level].clear(); // again when laid out again: the same
            if (c.section < m_groupHeaders[c.level].size()) {
                if (placeGroupSection(*m_groupHeaders[c.level][c.section], c.level, c.row))
                    ++c.section;
                return;
            }
            ++c.level;
            c.section = 0;
            return;
        case FormatStage::AddRow:
            for (Tallies &group : m_groupTallies)
                addRow(group, c.row);
            c = {FormatStage::Detail, c.row, 0, 0, c.changed};
            return;
        case FormatStage::Detail:
            if (c.section < m_details.size()) {
                if (place(build(*m_details[c.section], c.row, m_reportTallies)))
                    ++c.section;
                return;
            }
            enterRow(c.row + 1);
            return;
        case FormatStage::EndFooters:
            if (c.level < 0) {
                c = {FormatStage::ReportFooter, n - 1, 0, 0, 0};
                return;
            }
            if (c.section < m_groupFooters[c.level].size()) {
                if (placeGroupSection(*m_groupFooters[c.level][c.section], c.level, n - 1))
                    ++c.section;
                return;
            }
            --c.level;
            c.section = 0;
            return;
        case FormatStage::ReportFooter:
            if (c.section < m_reportFooters.size()) {
                if (place(build(*m_reportFooters[c.section], n - 1, m_reportTallies)))
                    ++c.section;
                return;
            }
            c = {FormatStage::Finish, 0, 0, 0, 0};
            return;
        case FormatStage::Finish:
            finishPage();
            c = {FormatStage::Done, 0, 0, 0, 0};
            return;
        case FormatStage::Done:
            return;
        }
    }

    QVariant valueAt(int row, const QString &column) const
    {
        if (row < 0)
            return {};
        const auto it = m_columns.constFind(column);
        return it != m_columns.constEnd() && row < m_rows.recordCount() ? m_rows.cell(row, *it)
                                                                        : m_rows.at(row, column);
    }

    QString resolveText(const QString &text, int row) const
    {
        const QList<Placeholder> marks = placeholdersOf(text);
        if (marks.isEmpty())
            return text;
        QString out;
        int at = 0;
        for (const Placeholder &p : marks) {
            out += text.mid(at, p.start - at);
            if (p.page)
                out += PageMark;
            else if (p.pages)
                out += PagesMark;
            else
                out += formatValue(valueAt(row, p.column), QString());
            at = p.start + p.length;
        }
        return out + text.mid(at);
    }

    QString fieldText(const Item &item, int row, const Tallies &tallies) const
    {
        QVariant value;
        if (item.aggregate == Aggregate::None) {
            value = valueAt(row, item.column);
        } else {
            const Tally t = tallies.value(item.column);
            value = item.aggregate == Aggregate::Sum ? QVariant(t.sum) : QVariant(t.count);
        }
        QString text = formatValue(value, item.format, item.blankWhenZero);
        // Staged texts of several lines may end each line with a carriage return alone,
        // which the painter would draw as a blank.
        if (text.contains(QLatin1Char('\r'))) {
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        }
        return text.isEmpty() ? text : item.prefix + text + item.suffix;
    }

    QImage defaultPicture(const QString &file)
    {
        if (file.isEmpty())
            return {};
        auto it = m_pictures.find(file);
        if (it == m_pictures.end())
            it = m_pictures.insert(file, QImage(platform::appPath(file)));
        return *it;
    }

    Band build(const Section &section, int row, const Tallies &tallies)
    {
        SectionFormat format(m_layout, section, m_rows, row);
        const auto handler = m_handlers.constFind(section.name.toLower());
        if (!section.name.isEmpty() && handler != m_handlers.constEnd() && *handler)
            (*handler)(format);

        Band band;
        band.section = &section;
        band.row = row;
        band.height = section.height;
        band.items.reserve(section.items.size());
        QList<QPair<int, double>> grown; // the items that grew, with their heights before
        const double left = m_margins.left();
        for (const Item &item : section.items) {
            if (item.suppress)
                continue;
            PlacedItem p;
            p.kind = item.kind;
            p.name = item.name;
            p.section = section.name;
            p.rect = QRectF(left + item.x, item.y, item.w, item.h);
            p.font = item.font;
            p.align = item.align;
            p.wrap = item.wrap;
            p.color = item.color;
            p.fill = item.fill;
            p.penWidth = item.penWidth;
            p.stretch = item.stretch;
            switch (item.kind) {
            case ItemKind::Text:
                p.text = resolveText(item.text, row);
                break;
            case ItemKind::Field:
                p.text = fieldText(item, row, tallies);
                break;
            case ItemKind::Line:
                p.line = QLineF(left + item.x, item.y, left + item.x2, item.y2);
                break;
            case ItemKind::Box:
                break;
            case ItemKind::Picture: {
                const auto set = format.formattedPictures().constFind(item.name.toLower());
                p.picture =
                    set != format.formattedPictures().constEnd() ? *set : defaultPicture(item.file);
                break;
            }
            }
            if (item.kind == ItemKind::Text || item.kind == ItemKind::Field) {
                // The lines are decided here, once, for every device; a field whose value is a
                // number is an amount, whatever its prefix says.
                const QStringView value =
                    item.isField() && !p.text.isEmpty()
                        ? QStringView(p.text).mid(item.prefix.size(), p.text.size() -
                                                                          item.prefix.size() -
                                                                          item.suffix.size())
                        : QStringView();
                const double height = setTextLines(p, item.canGrow, value);
                if (height > item.h + Epsilon) {
                    grown.append({int(band.items.size()), p.rect.height()});
                    p.rect.setHeight(height);
                }
            }
            band.items.append(std::move(p));
        }
        // What lies below a growing text moves down with it, and the band grows as much.
        band.height += pushDownBelowGrown(band.items, grown);
        return band;
    }

    // The band's items move onto the page: a register holds hundreds of thousands of them,
    // and copying each (font, names, text) again costs more than laying it out. A count of
    // the pages keeps none of them.
    void put(Band &&band)
    {
        if (m_keep) {
            Page &page = m_doc.pages.last();
            for (PlacedItem &item : band.items) {
                item.rect.translate(0, m_y);
                item.line.translate(0, m_y);
                page.items.append(std::move(item));
            }
        }
        m_y += band.height;
    }

    // False when the band begins the next page of a page laid out again: it is not placed.
    bool place(Band &&band, double keepWith = 0)
    {
        const bool breakNow = band.section->newPageBefore || m_breakPending;
        if (m_pageHasBody && (breakNow || m_y + band.height + keepWith > m_bodyBottom + Epsilon)) {
            if (m_replay) {
                finishPage();
                m_stop = true;
                return false;
            }
            m_breakPending = false;
            newPage(band.row);
        }
        m_breakPending = false;
        const int row = band.row;
        const bool breakAfter = band.section->newPageAfter;
        put(std::move(band));
        m_pageHasBody = true;
        m_lastRow = row;
        if (breakAfter)
            m_breakPending = true;
        return true;
    }

    void placePageHeaders(int row)
    {
        for (const Section *s : m_pageHeaders)
            put(build(*s, row, m_reportTallies));
    }

    void finishPage()
    {
        m_y = m_page.height() - m_margins.bottom() - m_footerHeight;
        for (const Section *s : m_pageFooters) {
            Band band = build(*s, m_lastRow, m_reportTallies);
            band.height = s->height; // the footer's room is fixed
            put(std::move(band));
        }
    }

    // The band that does not fit begins a new page: what the page starts from is noted, so
    // that the page can be laid out again alone.
    void newPage(int row)
    {
        finishPage();
        PageStart start;
        start.cursor = m_cursor;
        start.headerRow = row;
        start.lastRow = m_lastRow;
        start.groupTallies = m_groupTallies;
        m_starts.append(start);
        if (m_keep)
            m_doc.pages.append(Page());
        m_y = m_margins.top();
        m_pageHasBody = false;
        placePageHeaders(row);
    }

    const Layout &m_layout;
    const db::Recordset &m_rows;
    const QHash<QString, FormatHandler> &m_handlers;
    QSizeF m_page;
    QMarginsF m_margins;
    double m_footerHeight = 0;
    double m_bodyBottom = 0;
    double m_y = 0;
    bool m_pageHasBody = false;
    bool m_breakPending = false;
    int m_lastRow = -1;
    QHash<QString, QImage> m_pictures;
    QStringList m_aggregated;      // the columns that sums and counts name
    QHash<QString, int> m_columns; // a layout's column name -> its index in the rows
    Tallies m_reportTallies;
    QVector<Tallies> m_groupTallies; // of the groups open at the row being laid out
    Document m_doc;
    int m_levels = 0;
    QList<const Section *> m_reportHeaders, m_pageHeaders, m_details, m_reportFooters,
        m_pageFooters;
    QVector<QList<const Section *>> m_groupHeaders, m_groupFooters; // by level
    QVector<double> m_keepWith;                                     // by level
    FormatCursor m_cursor;
    QDeadlineTimer m_deadline; // of the advance under way
    bool m_waiting = false;    // for rows still coming
    QList<PageStart> m_starts; // of every page begun
    bool m_keep = true;        // the pages' items are kept (not only counted)
    bool m_replay = false;     // one page is laid out again from its start
    bool m_stop = false;       // that page is whole
};

} // namespace

SectionFormat::SectionFormat(const Layout &layout, const Section &section,
                             const db::Recordset &rows, int row)
    : m_layout(layout), m_section(section), m_rows(rows), m_row(row)
{}

QVariant SectionFormat::fieldValue(const QString &field) const
{
    if (m_row < 0)
        return {};
    return m_rows.at(m_row, columnOf(field));
}

void SectionFormat::setFormattedPicture(const QString &objectName, const QImage &picture)
{
    m_pictures.insert(objectName.toLower(), picture);
}

Report::Report(Layout layout) : m_layout(std::move(layout)) {}

void Report::setFormatHandler(const QString &sectionName, FormatHandler handler)
{
    if (handler)
        m_handlers.insert(sectionName.toLower(), std::move(handler));
    else
        m_handlers.remove(sectionName.toLower());
}

bool Report::hasFormatHandler(const QString &sectionName) const
{
    return m_handlers.contains(sectionName.toLower());
}

void Report::checkColumns() const
{
    for (const QString &column : m_layout.columnsUsed())
        if (!m_rows.hasField(column))
            throw ReportError(err::UnknownColumn,
                              QStringLiteral("The report layout \"%1\" names the column %2, which "
                                             "its table does not have.")
                                  .arg(m_layout.sourceName(), column));
}

Document Report::format() const
{
    checkColumns();
    return Formatter(m_layout, m_rows, m_handlers).run();
}

// The pages laid out again that are kept: those on screen and about.
constexpr int PagedReportKept = 6;

struct PagedReport::State
{
    explicit State(const Report &r)
        : report(r), counting(report.m_layout, report.m_rows, report.m_handlers),
          replaying(counting)
    {
        counting.start(false);
        title = report.m_layout.sourceName();
    }

    Report report;
    Formatter counting;  // goes through the rows once, noting where each page starts
    Formatter replaying; // lays one page out again
    QString title;
    QList<QPair<int, Page>> kept; // the latest first, their numbers not filled in
};

PagedReport::PagedReport(const Report &report)
{
    report.checkColumns();
    d = std::make_unique<State>(report);
}

PagedReport::~PagedReport() = default;

bool PagedReport::formatUntil(const QDeadlineTimer &deadline)
{
    return d->counting.advance(deadline);
}

bool PagedReport::formatPages(int pages, const QDeadlineTimer &deadline)
{
    // The page is whole once the one after it has begun.
    if (pageCount() < pages)
        d->counting.advance(deadline, pages + 1);
    return d->counting.finished();
}

bool PagedReport::isFinished() const
{
    return d->counting.finished();
}

int PagedReport::pageCount() const
{
    // The page being counted is whole only once the next has begun or the report has ended.
    const int begun = int(d->counting.starts().size());
    return d->counting.finished() ? begun : begun - 1;
}

Page PagedReport::page(int index)
{
    if (index < 0 || index >= pageCount())
        return {};
    Page page;
    const auto it = std::find_if(d->kept.begin(), d->kept.end(),
                                 [index](const auto &k) { return k.first == index; });
    if (it != d->kept.end()) {
        page = it->second;
        if (it != d->kept.begin())
            d->kept.move(it - d->kept.begin(), 0);
    } else {
        page = d->replaying.layOut(d->counting.starts().at(index));
        d->kept.prepend({index, page});
        while (d->kept.size() > PagedReportKept)
            d->kept.removeLast();
    }
    numberPage(page, index,
               isFinished() ? QString::number(pageCount())
                            : QString::number(pageCount()) + QStringLiteral(" ..."));
    return page;
}

QPageLayout PagedReport::pageLayout() const
{
    return d->report.m_layout.pageLayout();
}

QString PagedReport::title() const
{
    return d->title;
}

void PagedReport::setTitle(const QString &title)
{
    d->title = title;
}

Document PagedReport::document()
{
    formatUntil(QDeadlineTimer(QDeadlineTimer::Forever));
    Document document;
    document.pageLayout = pageLayout();
    document.title = title();
    const QString count = QString::number(pageCount());
    for (int p = 0; p < pageCount(); ++p) {
        Page page = d->replaying.layOut(d->counting.starts().at(p));
        numberPage(page, p, count);
        document.pages.append(std::move(page));
    }
    return document;
}

QString formatValue(const QVariant &value, const QString &format, bool blankWhenZero)
{
    if (!value.isValid() || value.isNull())
        return {};
    const bool numeric = format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'));
    if (isNumberType(value) || numeric) {
        bool ok = isNumberType(value);
        const double d = ok ? value.toDouble() : value.toString().trimmed().toDouble(&ok);
        if (ok) {
            if (blankWhenZero && d == 0)
                return {};
            return numeric ? formattedNumber(d, format) : plainNumber(d);
        }
        return value.toString();
    }
    if (!format.isEmpty()) {
        const QDateTime dt = dateOf(value);
        if (dt.isValid())
            return dt.toString(format);
    }
    return value.toString();
}

} // namespace report
