#pragma once

#include "platform/report/ReportError.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A report layout: the page and the bands of one printed document, bound by column name to
// the rows of a staging table. Layouts are JSON files of our own; all sizes are millimetres.
//
//   {
//     "comment": "...",                        free text for the reader
//     "table": "dao",                          name that field formulas use: "{dao.C15}"
//     "page": {"size": "A4", "orientation": "portrait",      or "width"/"height" in mm
//              "margins": 10},                 one number, or {"left","top","right","bottom"}
//     "font": {"family": "Arial", "size": 9},  default font of every item
//     "sections": [
//       {"name": "RHa", "kind": "reportHeader", "height": 30, "items": [...]},
//       {"kind": "pageHeader" | "groupHeader" | "detail" | "groupFooter" | "reportFooter"
//                | "pageFooter", ...}
//     ]
//   }
//
// Sections: "name" (optional, unique; the per-row hooks find a section by it), "kind",
// "height", "group" (group headers and footers: the column whose change starts a new group;
// groups nest in the order their columns first appear), "newPageBefore", "newPageAfter",
// "items". Several sections of one kind print one after the other in the order given.
//
// Items ("type" and a position "x", "y", "w", "h"; lines take "x1", "y1", "x2", "y2"):
//   "text":    "text" (may hold {COLUMN}, {dao.COLUMN}, {page} and {pages})
//   "field":   "field" (a column, "T1" or "{dao.T1}"), "format" ("0.00", "#,##0.00",
//              "dd-MM-yyyy"...), "prefix", "suffix", "blankWhenZero", "aggregate" ("sum" or
//              "count" over the group in group footers, over the report elsewhere)
//   text and field: "align" (left, center, right), "valign" (top, middle, bottom), "wrap",
//              "canGrow" (the band grows to fit the wrapped text), "font", "color"
//   "line":    "width" (pen, mm), "color"
//   "box":     "width", "color", "fill"
//   "picture": "file" (default picture, relative to the application folder), "stretch"
// Every item may have a "name"; a per-row hook replaces a named picture's picture. An item
// with "suppress" is not printed, but its value is there for the hooks.
// Unknown keys are errors, so a misspelt key never goes unnoticed.
namespace report {

enum class ItemKind { Text, Field, Line, Box, Picture };
enum class Aggregate { None, Sum, Count };
enum class SectionKind {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    ReportFooter,
    PageFooter
};

struct Item
{
    ItemKind kind = ItemKind::Text;
    QString name;
    double x = 0, y = 0, w = 0, h = 0; // lines: from (x, y) to (x2, y2)
    double x2 = 0, y2 = 0;
    QString text;   // text items
    QString column; // field items
    QString format;
    QString prefix, suffix;
    bool blankWhenZero = false;
    Aggregate aggregate = Aggregate::None;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wrap = false;
    bool canGrow = false;
    QFont font;
    QColor color = Qt::black;
    QColor fill; // invalid: not filled
    double penWidth = 0.25;
    QString file; // picture items
    bool stretch = false;
    bool suppress = false;

    bool isField() const { return kind == ItemKind::Field; }
    // The field's formula name as the hooks compare it: "{dao.C15}".
    QString formulaName(const QString &tableAlias) const;
};

struct Section
{
    QString name;
    SectionKind kind = SectionKind::Detail;
    double height = 0;
    QString groupColumn;
    int groupLevel = -1; // 0 = outermost group
    bool newPageBefore = false;
    bool newPageAfter = false;
    QList<Item> items;

    // The item of this name, or nullptr; names match regardless of case.
    const Item *object(const QString &name) const;
};

class Layout
{
public:
    // Throws ReportError: 3024 when the file is missing, 3000 when it is not a valid layout.
    static Layout fromFile(const QString &path);
    static Layout fromJson(const QByteArray &json, const QString &sourceName);

    QString sourceName() const { return m_source; }
    QString tableAlias() const { return m_alias; }
    QPageLayout pageLayout() const;
    QSizeF pageSizeMm() const; // as printed, orientation applied
    QMarginsF marginsMm() const { return m_margins; }

    const QList<Section> &sections() const { return m_sections; }
    // The section of this name, or nullptr; names match regardless of case.
    const Section *section(const QString &name) const;
    int groupLevels() const { return int(m_groupColumns.size()); }
    QStringList groupColumns() const { return m_groupColumns; }
    // Every column that a field, placeholder or group names.
    QStringList columnsUsed() const;
    // Whether a field shows a sum or a count: formatting it needs every row.
    bool hasTotals() const;

private:
    QString m_source;
    QString m_alias = QStringLiteral("dao");
    QPageSize m_pageSize{QPageSize::A4};
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins{10, 10, 10, 10};
    QList<Section> m_sections;
    QStringList m_groupColumns;
};

// The placeholders of a text item: {COLUMN}, {alias.COLUMN}, {page}, {pages}.
struct Placeholder
{
    int start = 0;
    int length = 0;
    QString column; // empty for page and pages
    bool page = false;
    bool pages = false;
};
QList<Placeholder> placeholdersOf(const QString &text);

} // namespace report
