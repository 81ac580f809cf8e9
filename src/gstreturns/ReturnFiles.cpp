#include "gstreturns/ReturnFiles.h"

#include "gstreturns/ReturnLookups.h"
#include "platform/db/Database.h"

namespace gstreturns {

QString placeOfSupply(const QString &code)
{
    const QString two = twoDigitStateCode(code.trimmed());
    const QString known = StateNameFromCode(two);
    if (!known.isEmpty())
        return known;
    static const struct
    {
        const char *code, *text;
    } others[] = {{"28", "28-Andhra Pradesh"}, {"38", "38-Ladakh"}, {"96", "96-Foreign Country"}};
    for (const auto &o : others) {
        if (two == QLatin1String(o.code))
            return QLatin1String(o.text);
    }
    return QString();
}

QString filePlace(const QString &code, const QString &gstin, const QString &shopState)
{
    QString place = placeOfSupply(code);
    if (place.isEmpty())
        place = placeOfSupply(gstin.trimmed().left(2));
    if (place.isEmpty())
        place = placeOfSupply(shopState);
    return place;
}

QString placeCode(const QString &place)
{
    return place.left(2);
}

QString shopStateCode(db::Database &company)
{
    const db::Recordset rs = company.query(
        QStringLiteral("SELECT StateCode, GSTNo FROM Company ORDER BY rowid LIMIT 1"));
    if (rs.isEmpty())
        return QString();
    const QString code = twoDigitStateCode(rs.text(QStringLiteral("StateCode")).trimmed());
    if (!placeOfSupply(code).isEmpty())
        return code;
    return rs.text(QStringLiteral("GSTNo")).trimmed().left(2);
}

QString hsnDigits(const QString &code)
{
    QString digits;
    for (const QChar c : code) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

QString hsnDescription(const QString &text)
{
    static const QString allowed = QStringLiteral(" _@./&-");
    QString out;
    for (const QChar c : text) {
        const bool ascii = c.unicode() < 128;
        if (ascii && (c.isLetterOrNumber() || allowed.contains(c)))
            out += c;
    }
    return out.simplified().left(30).trimmed();
}

bool hsnRowsByRate(const Period &period)
{
    return !period.to.isValid() || period.to >= QDate(2021, 5, 1);
}

FileRows::FileRows(QVector<int> keyColumns, QVector<int> amountColumns)
    : m_keys(std::move(keyColumns)), m_amounts(std::move(amountColumns))
{}

void FileRows::add(const QStringList &cells)
{
    QStringList key;
    for (const int c : m_keys)
        key << cells.value(c);
    const QString joined = key.join(QChar(0x1f));
    auto it = m_index.constFind(joined);
    if (it == m_index.constEnd()) {
        it = m_index.insert(joined, int(m_rows.size()));
        m_rows.append(cells);
        m_sums.append(QVector<data::Money>(m_amounts.size()));
    }
    QVector<data::Money> &sums = m_sums[*it];
    for (int i = 0; i < m_amounts.size(); ++i)
        sums[i] += data::Money::fromText(cells.value(m_amounts[i]));
}

QVector<QStringList> FileRows::rows() const
{
    QVector<QStringList> out = m_rows;
    for (int r = 0; r < out.size(); ++r) {
        for (int i = 0; i < m_amounts.size(); ++i) {
            const int c = m_amounts[i];
            while (out[r].size() <= c)
                out[r] << QString();
            out[r][c] = m_sums[r][i].toText();
        }
    }
    return out;
}

} // namespace gstreturns
