/*
 * Turns the JSON text of a report layout into a Layout: page size, orientation, margins, and a
 * list of sections with their items. Control runs from fromFile to fromJson, which reads the page
 * first and then each section, handing each item to readItem; values pass through a Reader, which
 * knows the source's name for its messages. The reading is strict: a key not foreseen, a value of
 * the wrong type or a word outside its list ends it with a ReportError, so no half-read Layout is
 * returned. The remaining methods answer questions about a layout already read: its paper, its
 * sections, and the columns and totals it needs from the data.
 */
#include "platform/report/Layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace report {

namespace {

// Callers rely on this not returning: after a call they go on as if the value were right, for
// example by dereferencing an iterator just compared with the end. A change that let it return
// would break them.
[[noreturn]] void invalid(const QString &source, const QString &what)
{
    throw ReportError(
        err::InvalidLayout,
        QStringLiteral("The report layout \"%1\" is not valid: %2.").arg(source, what));
}

// Typed access to JSON objects with one rule for all: an absent key gives the default, while a key
// that is there with another type is an error. An explicit null counts as there, so it is refused
// too. `where` names the place for the message, as in "item 2 of section 3".
class Reader
{
public:
    explicit Reader(QString source) : m_source(std::move(source)) {}

    // Without this check a misspelt optional key, "canGorw" say, would pass unseen and its default
    // would be used. Keys are compared with their case, so "Width" is unknown where "width" is
    // allowed.
    void checkKeys(const QJsonObject &o, const QStringList &allowed, const QString &where) const
    {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.contains(it.key()))
                invalid(m_source, QStringLiteral("unknown key \"%1\" in %2").arg(it.key(), where));
    }

    double number(const QJsonObject &o, const QString &key, double fallback,
                  const QString &where) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isDouble())
            invalid(m_source, QStringLiteral("\"%1\" of %2 must be a number").arg(key, where));
        return v.toDouble();
    }

    // An absent key and an empty text give the same result, so callers test isEmpty() for "not
    // given".
    QString text(const QJsonObject &o, const QString &key, const QString &where) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return {};
        if (!v.isString())
            invalid(m_source, QStringLiteral("\"%1\" of %2 must be a text").arg(key, where));
        return v.toString();
    }

    // Absent reads as false. Where absent must mean "as inherited", the caller has to test
    // contains() first, as font() does.
    bool flag(const QJsonObject &o, const QString &key, const QString &where) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return false;
        if (!v.isBool())
            invalid(m_source, QStringLiteral("\"%1\" of %2 must be true or false").arg(key, where));
        return v.toBool();
    }

    // An empty text counts as absent and gives the fallback. Other texts go through
    // QColor::fromString, which takes forms such as "#ff0000" and colour names such as "red".
    QColor colour(const QJsonObject &o, const QString &key, const QColor &fallback,
                  const QString &where) const
    {
        const QString t = text(o, key, where);
        if (t.isEmpty())
            return fallback;
        const QColor c = QColor::fromString(t);
        if (!c.isValid())
            invalid(m_source, QStringLiteral("\"%1\" of %2 is not a colour").arg(key, where));
        return c;
    }

    // Lays the given properties over a base font, one by one. With a base of Arial 9, {"bold":
    // true} gives Arial 9 bold and {"size": 12} gives Arial 12; what isn't named stays as in the
    // base.
    QFont font(const QJsonValue &v, const QFont &base, const QString &where) const
    {
        if (v.isUndefined())
            return base;
        if (!v.isObject())
            invalid(m_source, QStringLiteral("\"font\" of %1 must be an object").arg(where));
        const QJsonObject o = v.toObject();
        checkKeys(o,
                  {QStringLiteral("family"), QStringLiteral("size"), QStringLiteral("bold"),
                   QStringLiteral("italic"), QStringLiteral("underline")},
                  QStringLiteral("the font of ") + where);
        QFont f = base;
        const QString family = text(o, QStringLiteral("family"), where);
        if (!family.isEmpty())
            f.setFamily(family);
        // Zero stands for "no size given", so a size written as 0 keeps the base's size as an
        // absent one does.
        const double size = number(o, QStringLiteral("size"), 0, where);
        if (size < 0)
            invalid(m_source, QStringLiteral("the font size of %1 is negative").arg(where));
        if (size > 0)
            f.setPointSizeF(size);
        // Each style is set only when its key is there: flag() gives false for an absent key,
        // which would take the bold off a bold base font.
        if (o.contains(QStringLiteral("bold")))
            f.setBold(flag(o, QStringLiteral("bold"), where));
        if (o.contains(QStringLiteral("italic")))
            f.setItalic(flag(o, QStringLiteral("italic"), where));
        if (o.contains(QStringLiteral("underline")))
            f.setUnderline(flag(o, QStringLiteral("underline"), where));
        return f;
    }

    const QString &source() const { return m_source; }

private:
    QString m_source;
};

// Gives the bare column name, or an empty text when the field has neither form, which callers turn
// into an error. "{dao.T1}", "{T1}" and "T1" all give "T1"; "dao.T1" without braces gives nothing.
// The alias before the dot is dropped without being compared with the layout's table.
QString columnOfFieldText(const QString &field)
{
    // "{dao.T1}" or "T1"
    static const QRegularExpression formula(
        QStringLiteral("^\\{(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)\\}$"));
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const auto m = formula.match(field);
    if (m.hasMatch())
        return m.captured(1);
    if (plain.match(field).hasMatch())
        return field;
    return {};
}

// The words are matched with their case, and an absent kind arrives here as an empty text, so it
// is refused like an unknown one.
SectionKind sectionKind(const Reader &r, const QString &kind, const QString &where)
{
    static const QHash<QString, SectionKind> kinds{
        {QStringLiteral("reportHeader"), SectionKind::ReportHeader},
        {QStringLiteral("pageHeader"), SectionKind::PageHeader},
        {QStringLiteral("groupHeader"), SectionKind::GroupHeader},
        {QStringLiteral("detail"), SectionKind::Detail},
        {QStringLiteral("groupFooter"), SectionKind::GroupFooter},
        {QStringLiteral("reportFooter"), SectionKind::ReportFooter},
        {QStringLiteral("pageFooter"), SectionKind::PageFooter}};
    const auto it = kinds.constFind(kind);
    if (it == kinds.constEnd())
        invalid(r.source(), QStringLiteral("%1 has no valid \"kind\"").arg(where));
    return *it;
}

// Reads one item in two steps: the type decides which keys are allowed, then the fields are read
// mostly without regard to type. That works because checkKeys has already refused keys of other
// types, so reading "file" on a text item finds nothing and gives the default. A new key must
// therefore be added both to its type's list and to the reads below.
Item readItem(const Reader &r, const QJsonObject &o, const QFont &baseFont, const QString &where)
{
    Item item;
    const QString type = r.text(o, QStringLiteral("type"), where);
    QStringList keys{QStringLiteral("type"), QStringLiteral("name"), QStringLiteral("suppress")};
    const QStringList box{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"),
                          QStringLiteral("h")};
    const QStringList textKeys{QStringLiteral("align"), QStringLiteral("valign"),
                               QStringLiteral("wrap"),  QStringLiteral("canGrow"),
                               QStringLiteral("font"),  QStringLiteral("color")};
    if (type == QLatin1String("text")) {
        item.kind = ItemKind::Text;
        keys << box << textKeys << QStringLiteral("text");
    } else if (type == QLatin1String("field")) {
        item.kind = ItemKind::Field;
        keys << box << textKeys << QStringLiteral("field") << QStringLiteral("format")
             << QStringLiteral("prefix") << QStringLiteral("suffix")
             << QStringLiteral("blankWhenZero") << QStringLiteral("aggregate");
    } else if (type == QLatin1String("line")) {
        item.kind = ItemKind::Line;
        keys << QStringLiteral("x1") << QStringLiteral("y1") << QStringLiteral("x2")
             << QStringLiteral("y2") << QStringLiteral("width") << QStringLiteral("color");
    } else if (type == QLatin1String("box")) {
        item.kind = ItemKind::Box;
        keys << box << QStringLiteral("width") << QStringLiteral("color") << QStringLiteral("fill");
    } else if (type == QLatin1String("picture")) {
        item.kind = ItemKind::Picture;
        keys << box << QStringLiteral("file") << QStringLiteral("stretch");
    } else {
        invalid(r.source(), QStringLiteral("%1 has no valid \"type\"").arg(where));
    }
    // Must come after the type is known, as the list depends on it, and before the reads, which
    // count on foreign keys being gone.
    r.checkKeys(o, keys, where);

    item.name = r.text(o, QStringLiteral("name"), where);
    // The second end falls back to the first, so a straight rule needs only one more coordinate:
    // x1 10, y1 5 and x2 100 give a level line from (10, 5) to (100, 5). Lines have no size check,
    // since a width or height of zero is normal for them.
    if (item.kind == ItemKind::Line) {
        item.x = r.number(o, QStringLiteral("x1"), 0, where);
        item.y = r.number(o, QStringLiteral("y1"), 0, where);
        item.x2 = r.number(o, QStringLiteral("x2"), item.x, where);
        item.y2 = r.number(o, QStringLiteral("y2"), item.y, where);
    } else {
        item.x = r.number(o, QStringLiteral("x"), 0, where);
        item.y = r.number(o, QStringLiteral("y"), 0, where);
        item.w = r.number(o, QStringLiteral("w"), 0, where);
        item.h = r.number(o, QStringLiteral("h"), 0, where);
        // The defaults of 0 above make a missing width or height fail here as well as a negative
        // one.
        if (item.w <= 0 || item.h <= 0)
            invalid(r.source(), QStringLiteral("%1 needs a width and a height").arg(where));
    }
    item.penWidth = r.number(o, QStringLiteral("width"), 0.25, where);
    item.color = r.colour(o, QStringLiteral("color"), Qt::black, where);
    // An absent fill stays an invalid QColor, the form that Document::renderPage draws as no fill;
    // a default of white would cover what lies beneath the box.
    item.fill = r.colour(o, QStringLiteral("fill"), QColor(), where);
    item.font = r.font(o.value(QStringLiteral("font")), baseFont, where);
    item.wrap = r.flag(o, QStringLiteral("wrap"), where);
    item.canGrow = r.flag(o, QStringLiteral("canGrow"), where);
    // Growing implies wrapping: canGrow wins even over a "wrap" written as false.
    if (item.canGrow)
        item.wrap = true;
    item.stretch = r.flag(o, QStringLiteral("stretch"), where);
    item.suppress = r.flag(o, QStringLiteral("suppress"), where);
    item.file = r.text(o, QStringLiteral("file"), where);
    item.text = r.text(o, QStringLiteral("text"), where);
    item.format = r.text(o, QStringLiteral("format"), where);
    item.prefix = r.text(o, QStringLiteral("prefix"), where);
    item.suffix = r.text(o, QStringLiteral("suffix"), where);
    item.blankWhenZero = r.flag(o, QStringLiteral("blankWhenZero"), where);

    // Horizontal and vertical parts are kept apart so that either may be left out: "align":
    // "right" alone gives right and top.
    Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignTop;
    const QString align = r.text(o, QStringLiteral("align"), where);
    if (align == QLatin1String("center"))
        h = Qt::AlignHCenter;
    else if (align == QLatin1String("right"))
        h = Qt::AlignRight;
    else if (!align.isEmpty() && align != QLatin1String("left"))
        invalid(r.source(),
                QStringLiteral("\"align\" of %1 is not left, center or right").arg(where));
    const QString valign = r.text(o, QStringLiteral("valign"), where);
    if (valign == QLatin1String("middle"))
        v = Qt::AlignVCenter;
    else if (valign == QLatin1String("bottom"))
        v = Qt::AlignBottom;
    else if (!valign.isEmpty() && valign != QLatin1String("top"))
        invalid(r.source(),
                QStringLiteral("\"valign\" of %1 is not top, middle or bottom").arg(where));
    item.align = h | v;

    // The column is required for a field, so later code such as columnsUsed can take it without
    // testing for an empty one. Other types never set an aggregate here, as their keys don't allow
    // it.
    if (item.kind == ItemKind::Field) {
        const QString field = r.text(o, QStringLiteral("field"), where);
        item.column = columnOfFieldText(field);
        if (item.column.isEmpty())
            invalid(r.source(), QStringLiteral("%1 has no valid \"field\"").arg(where));
        const QString aggregate = r.text(o, QStringLiteral("aggregate"), where);
        if (aggregate == QLatin1String("sum"))
            item.aggregate = Aggregate::Sum;
        else if (aggregate == QLatin1String("count"))
            item.aggregate = Aggregate::Count;
        else if (!aggregate.isEmpty())
            invalid(r.source(),
                    QStringLiteral("\"aggregate\" of %1 is not sum or count").arg(where));
    }
    return item;
}

} // namespace

// Builds the braced form that columnOfFieldText takes apart: alias "dao" and column "T1" give
// "{dao.T1}".
QString Item::formulaName(const QString &tableAlias) const
{
    return QLatin1Char('{') + tableAlias + QLatin1Char('.') + column + QLatin1Char('}');
}

// Gives the first match, without regard to case; item names are not checked for duplicates when
// read, so a later item of the same name is not reached. The pointer leads into this section's own
// list and is good only while that list lives unchanged.
const Item *Section::object(const QString &objectName) const
{
    for (const Item &item : items)
        if (item.name.compare(objectName, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

// Finds the braced names within a longer text, left to right, with positions counted in the text
// as given. "Page {page} of {pages}" gives page at 5, length 6, and pages at 15, length 7. Putting
// values in from the first on shifts the later positions, so a caller must allow for that or work
// from the last. Braces around something that isn't a name, "{a b}", are passed over and stay
// plain text.
QList<Placeholder> placeholdersOf(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("\\{(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)\\}"));
    QList<Placeholder> out;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        Placeholder p;
        p.start = int(m.capturedStart());
        p.length = int(m.capturedLength());
        // The capture leaves out the alias, so "{dao.page}" is the page number too. The comparison
        // minds case: "{Page}" is a column named "Page".
        const QString name = m.captured(1);
        if (name == QLatin1String("page"))
            p.page = true;
        else if (name == QLatin1String("pages"))
            p.pages = true;
        else
            p.column = name;
        out << p;
    }
    return out;
}

// A missing path and a folder get the same error as a file that can't be opened, with other words.
// Only the file's name, without its folder, goes on as the source shown in layout errors.
Layout Layout::fromFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        throw ReportError(
            err::FileNotFound,
            QStringLiteral("Could not find file '%1'.").arg(QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            err::FileNotFound,
            QStringLiteral("Could not open file '%1'.").arg(QDir::toNativeSeparators(path)));
    return fromJson(file.readAll(), QFileInfo(path).fileName());
}

// The order of the steps matters: the base font is read before the items that inherit it, and size
// and orientation before the margins that are measured against them.
Layout Layout::fromJson(const QByteArray &json, const QString &sourceName)
{
    Reader r(sourceName);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        invalid(sourceName, error.errorString() + QStringLiteral(" at character ") +
                                QString::number(error.offset));
    if (!doc.isObject())
        invalid(sourceName, QStringLiteral("it is not a JSON object"));
    const QJsonObject root = doc.object();
    r.checkKeys(root,
                {QStringLiteral("table"), QStringLiteral("page"), QStringLiteral("font"),
                 QStringLiteral("sections"), QStringLiteral("comment")},
                QStringLiteral("the layout"));

    Layout layout;
    layout.m_source = sourceName;
    const QString alias = r.text(root, QStringLiteral("table"), QStringLiteral("the layout"));
    if (!alias.isEmpty())
        layout.m_alias = alias;

    // Two levels of inheritance start here: Arial 9, then the layout's "font" over it, then each
    // item's own over that. A layout size of 11 and an item with only "italic" give Arial 11
    // italic.
    QFont base(QStringLiteral("Arial"));
    base.setPointSizeF(9);
    base = r.font(root.value(QStringLiteral("font")), base, QStringLiteral("the layout"));

    // Without a "page" key this is an empty object, and every read below then leaves the layout's
    // defaults in place.
    const QJsonObject page = root.value(QStringLiteral("page")).toObject();
    const QString where = QStringLiteral("the page");
    r.checkKeys(page,
                {QStringLiteral("size"), QStringLiteral("width"), QStringLiteral("height"),
                 QStringLiteral("orientation"), QStringLiteral("margins")},
                where);
    const QString size = r.text(page, QStringLiteral("size"), where);
    const double width = r.number(page, QStringLiteral("width"), 0, where);
    const double height = r.number(page, QStringLiteral("height"), 0, where);
    // One measure alone is enough to enter here, so that a width without a height, or measures
    // beside a named size, are refused rather than partly ignored.
    if (width > 0 || height > 0) {
        if (width <= 0 || height <= 0 || !size.isEmpty())
            invalid(sourceName,
                    QStringLiteral("the page needs either a size or a width and a height"));
        // ExactMatch keeps the measures as written; the default policy would swap a size close to
        // a standard one for that standard.
        layout.m_pageSize = QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(),
                                      QPageSize::ExactMatch);
    } else if (!size.isEmpty()) {
        static const QHash<QString, QPageSize::PageSizeId> sizes{
            {QStringLiteral("A3"), QPageSize::A3},
            {QStringLiteral("A4"), QPageSize::A4},
            {QStringLiteral("A5"), QPageSize::A5},
            {QStringLiteral("A6"), QPageSize::A6},
            {QStringLiteral("Letter"), QPageSize::Letter},
            {QStringLiteral("Legal"), QPageSize::Legal}};
        const auto it = sizes.constFind(size);
        if (it == sizes.constEnd())
            invalid(sourceName, QStringLiteral("the page size \"%1\" is not known").arg(size));
        layout.m_pageSize = QPageSize(*it);
    }
    const QString orientation = r.text(page, QStringLiteral("orientation"), where);
    if (orientation == QLatin1String("landscape"))
        layout.m_orientation = QPageLayout::Landscape;
    else if (!orientation.isEmpty() && orientation != QLatin1String("portrait"))
        invalid(sourceName, QStringLiteral("the orientation is not portrait or landscape"));
    // Three forms: a number sets all four sides, an object sets each side, and an absent key keeps
    // the default margins. In an object a side left out is 0, not its default: {"left": 20} gives
    // 20, 0, 0, 0.
    const QJsonValue margins = page.value(QStringLiteral("margins"));
    if (margins.isDouble()) {
        const double m = margins.toDouble();
        layout.m_margins = QMarginsF(m, m, m, m);
    } else if (margins.isObject()) {
        const QJsonObject m = margins.toObject();
        r.checkKeys(m,
                    {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("right"),
                     QStringLiteral("bottom")},
                    QStringLiteral("the margins"));
        layout.m_margins = QMarginsF(r.number(m, QStringLiteral("left"), 0, where),
                                     r.number(m, QStringLiteral("top"), 0, where),
                                     r.number(m, QStringLiteral("right"), 0, where),
                                     r.number(m, QStringLiteral("bottom"), 0, where));
    } else if (!margins.isUndefined()) {
        invalid(sourceName, QStringLiteral("the margins must be a number or an object"));
    }

    // pageSizeMm has the orientation applied, so the sides are compared as the paper lies. On
    // upright A4, 210 mm wide, margins of 105 leave exactly nothing and are refused; on landscape
    // A4, left and right may add up to anything under 297.
    const QSizeF pageMm = layout.pageSizeMm();
    if (layout.m_margins.left() + layout.m_margins.right() >= pageMm.width() ||
        layout.m_margins.top() + layout.m_margins.bottom() >= pageMm.height())
        invalid(sourceName, QStringLiteral("the margins leave no room on the page"));

    const QJsonValue sections = root.value(QStringLiteral("sections"));
    if (!sections.isArray())
        invalid(sourceName, QStringLiteral("it has no \"sections\" list"));
    // Holds names in lower case because section() looks them up without regard to case: "Head" and
    // "head" could not be told apart there. Sections without a name are left out, so there may be
    // several.
    QSet<QString> names;
    int index = 0;
    for (const QJsonValue &sv : sections.toArray()) {
        ++index;
        if (!sv.isObject())
            invalid(sourceName, QStringLiteral("section %1 is not an object").arg(index));
        const QJsonObject so = sv.toObject();
        Section s;
        // The name isn't known yet, so an error in it is told by the section's number, counted
        // from 1; from the next line on, messages use the name where there is one.
        s.name = r.text(so, QStringLiteral("name"), QStringLiteral("section %1").arg(index));
        const QString sw = s.name.isEmpty() ? QStringLiteral("section %1").arg(index)
                                            : QStringLiteral("section \"%1\"").arg(s.name);
        r.checkKeys(so,
                    {QStringLiteral("name"), QStringLiteral("kind"), QStringLiteral("height"),
                     QStringLiteral("group"), QStringLiteral("newPageBefore"),
                     QStringLiteral("newPageAfter"), QStringLiteral("items")},
                    sw);
        if (!s.name.isEmpty()) {
            if (names.contains(s.name.toLower()))
                invalid(sourceName, QStringLiteral("two sections are named \"%1\"").arg(s.name));
            names.insert(s.name.toLower());
        }
        s.kind = sectionKind(r, r.text(so, QStringLiteral("kind"), sw), sw);
        s.height = r.number(so, QStringLiteral("height"), 0, sw);
        if (s.height < 0)
            invalid(sourceName, QStringLiteral("%1 has a negative height").arg(sw));
        s.newPageBefore = r.flag(so, QStringLiteral("newPageBefore"), sw);
        s.newPageAfter = r.flag(so, QStringLiteral("newPageAfter"), sw);
        const QString group = r.text(so, QStringLiteral("group"), sw);
        const bool isGroup =
            s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter;
        if (isGroup) {
            s.groupColumn = columnOfFieldText(group);
            if (s.groupColumn.isEmpty())
                invalid(sourceName, QStringLiteral("%1 has no valid \"group\" column").arg(sw));
            // A header and a footer on the same column must share one level, so the column is
            // first looked for among those already met, without regard to case.
            for (int i = 0; i < layout.m_groupColumns.size(); ++i)
                if (layout.m_groupColumns[i].compare(s.groupColumn, Qt::CaseInsensitive) == 0)
                    s.groupLevel = i;
            // A level still negative means a new column, which takes the next level. Levels thus
            // follow first mention in the file: headers on Region and City, then footers on City
            // and region, get 0, 1, 1, 0, with Region and City as the group columns. Reordering
            // sections in a layout can change its grouping.
            if (s.groupLevel < 0) {
                s.groupLevel = int(layout.m_groupColumns.size());
                layout.m_groupColumns << s.groupColumn;
            }
        } else if (!group.isEmpty()) {
            invalid(sourceName, QStringLiteral("%1 is not a group section").arg(sw));
        }
        // No "items" key is allowed and gives a section without items, since toArray() of an
        // undefined value is empty.
        const QJsonValue items = so.value(QStringLiteral("items"));
        if (!items.isUndefined() && !items.isArray())
            invalid(sourceName, QStringLiteral("the items of %1 are not a list").arg(sw));
        int itemIndex = 0;
        for (const QJsonValue &iv : items.toArray()) {
            ++itemIndex;
            const QString iw = QStringLiteral("item %1 of %2").arg(itemIndex).arg(sw);
            if (!iv.isObject())
                invalid(sourceName, QStringLiteral("%1 is not an object").arg(iw));
            s.items << readItem(r, iv.toObject(), base, iw);
        }
        layout.m_sections << s;
    }
    return layout;
}

// The layout's margins are kept apart in m_margins and are not part of this result, which has zero
// margins; code that needs them must take them from the layout.
QPageLayout Layout::pageLayout() const
{
    return QPageLayout(m_pageSize, m_orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Width and height as the paper lies: A4 gives 210 by 297 upright and 297 by 210 in landscape.
QSizeF Layout::pageSizeMm() const
{
    return pageLayout().fullRect(QPageLayout::Millimeter).size();
}

// An empty name finds the first section that has none. The pointer leads into the layout's own
// list, so it must not outlive the layout; null when nothing matches.
const Section *Layout::section(const QString &name) const
{
    for (const Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// Group columns come first, then the others in the order of the sections and items. Fields give
// their column and texts the columns in their placeholders; prefixes and suffixes are not
// searched. A text "{T1}, page {page}" adds only T1, because page numbers carry no column.
QStringList Layout::columnsUsed() const
{
    QStringList out = m_groupColumns;
    for (const Section &s : m_sections)
        for (const Item &item : s.items) {
            if (item.kind == ItemKind::Field)
                out << item.column;
            else if (item.kind == ItemKind::Text)
                for (const Placeholder &p : placeholdersOf(item.text))
                    if (!p.column.isEmpty())
                        out << p.column;
        }
    // Duplicates are told by exact spelling and the first is kept, so the order above stays.
    out.removeDuplicates();
    return out;
}

// Stops at the first item with an aggregate, a count as well as a sum.
bool Layout::hasTotals() const
{
    for (const Section &s : m_sections)
        for (const Item &item : s.items)
            if (item.aggregate != Aggregate::None)
                return true;
    return false;
}

} // namespace report
