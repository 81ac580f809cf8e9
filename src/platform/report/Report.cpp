#include "platform/report/Report.h"

#include "platform/core/AppFolder.h"
#include "platform/report/TextSetting.h"

#include <QRegularExpression>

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
        for (int r = 0; r < rows.recordCount(); ++r)
            addRow(m_reportTallies, r);
    }

    Document run()
    {
        m_doc.pageLayout = m_layout.pageLayout();
        m_doc.title = m_layout.sourceName();
        const int n = m_rows.recordCount();
        const int levels = m_layout.groupLevels();

        m_doc.pages.append(Page());
        m_y = m_margins.top();
        for (const Section *s : sectionsOf(SectionKind::ReportHeader))
            place(build(*s, n > 0 ? 0 : -1, m_reportTallies));
        placePageHeaders(n > 0 ? 0 : -1);

        m_groupTallies = QVector<Tallies>(levels);
        QStringList previous;
        for (int r = 0; r < n; ++r) {
            QStringList keys;
            for (const QString &column : m_layout.groupColumns())
                keys << db::variantText(valueAt(r, column));
            int changed = levels;
            if (r == 0)
                changed = 0;
            else
                for (int l = 0; l < levels; ++l)
                    if (keys[l] != previous[l]) {
                        changed = l;
                        break;
                    }
            if (r > 0)
                for (int l = levels - 1; l >= changed; --l)
                    placeGroup(SectionKind::GroupFooter, l, r - 1);
            for (int l = changed; l < levels; ++l) {
                m_groupTallies[l].clear();
                placeGroup(SectionKind::GroupHeader, l, r);
            }
            for (Tallies &group : m_groupTallies)
                addRow(group, r);
            for (const Section *s : sectionsOf(SectionKind::Detail))
                place(build(*s, r, m_reportTallies));
            previous = keys;
        }
        if (n > 0)
            for (int l = levels - 1; l >= 0; --l)
                placeGroup(SectionKind::GroupFooter, l, n - 1);
        for (const Section *s : sectionsOf(SectionKind::ReportFooter))
            place(build(*s, n - 1, m_reportTallies));
        finishPage();

        const QString count = QString::number(m_doc.pages.size());
        for (int p = 0; p < m_doc.pages.size(); ++p)
            for (PlacedItem &item : m_doc.pages[p].items)
                if (item.text.contains(PageMark) || item.text.contains(PagesMark)) {
                    item.text.replace(PageMark, QString::number(p + 1));
                    item.text.replace(PagesMark, count);
                    setTextLines(item, false);
                }
        return m_doc;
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
    void placeGroup(SectionKind kind, int level, int row)
    {
        Tallies firstRow;
        if (kind == SectionKind::GroupHeader)
            addRow(firstRow, row);
        const Tallies &tallies =
            kind == SectionKind::GroupHeader ? firstRow : m_groupTallies[level];
        // A group header keeps the group's first line with it on its page.
        double keepWith = 0;
        if (kind == SectionKind::GroupHeader)
            for (const Section &s : m_layout.sections())
                if (s.kind == SectionKind::Detail ||
                    (s.kind == SectionKind::GroupHeader && s.groupLevel > level))
                    keepWith += s.height;
        for (const Section *s : sectionsOf(kind, level))
            place(build(*s, row, tallies), keepWith);
    }

    QVariant valueAt(int row, const QString &column) const
    {
        if (row < 0)
            return {};
        const auto it = m_columns.constFind(column);
        return it != m_columns.constEnd() && row < m_rows.recordCount() ? m_rows.row(row).at(*it)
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
    // and copying each (font, names, text) again costs more than laying it out.
    void put(Band &&band)
    {
        Page &page = m_doc.pages.last();
        for (PlacedItem &item : band.items) {
            item.rect.translate(0, m_y);
            item.line.translate(0, m_y);
            page.items.append(std::move(item));
        }
        m_y += band.height;
    }

    void place(Band &&band, double keepWith = 0)
    {
        const bool breakNow = band.section->newPageBefore || m_breakPending;
        m_breakPending = false;
        if (m_pageHasBody && (breakNow || m_y + band.height + keepWith > m_bodyBottom + Epsilon))
            newPage(band.row);
        const int row = band.row;
        const bool breakAfter = band.section->newPageAfter;
        put(std::move(band));
        m_pageHasBody = true;
        m_lastRow = row;
        if (breakAfter)
            m_breakPending = true;
    }

    void placePageHeaders(int row)
    {
        for (const Section *s : sectionsOf(SectionKind::PageHeader))
            put(build(*s, row, m_reportTallies));
    }

    void finishPage()
    {
        m_y = m_page.height() - m_margins.bottom() - m_footerHeight;
        for (const Section *s : sectionsOf(SectionKind::PageFooter)) {
            Band band = build(*s, m_lastRow, m_reportTallies);
            band.height = s->height; // the footer's room is fixed
            put(std::move(band));
        }
    }

    void newPage(int row)
    {
        finishPage();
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

Document Report::format() const
{
    for (const QString &column : m_layout.columnsUsed())
        if (!m_rows.hasField(column))
            throw ReportError(err::UnknownColumn,
                              QStringLiteral("The report layout \"%1\" names the column %2, which "
                                             "its table does not have.")
                                  .arg(m_layout.sourceName(), column));
    return Formatter(m_layout, m_rows, m_handlers).run();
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
