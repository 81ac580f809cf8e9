/*
 * Turns state codes, GST numbers and item texts into the cell texts of return files, and merges
 * rows that share a key. The place functions form a chain: chargedPlace can fall through to
 * filePlace, which tries placeOfSupply on one source after another, and an empty text means that
 * the source names no state. FileRows and DocumentRows take rows one at a time through add; rows()
 * writes the sums into a copy, so adding can go on afterwards.
 */
#include "gstreturns/ReturnFiles.h"

#include "data/CompanyRecord.h"
#include "gstreturns/ReturnLookups.h"
#include "platform/core/Refusal.h"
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
    // A code that names no state falls through like a missing one: code "99" with a GST number
    // starting "27" gives "27-Maharashtra".
    if (place.isEmpty())
        place = placeOfSupply(gstin.trimmed().left(2));
    if (place.isEmpty())
        place = placeOfSupply(shopState);
    return place;
}

QString chargedPlace(bool chargedIgst, const QString &partyState, const QString &partyGstin,
                     const QString &shopState)
{
    if (!chargedIgst) {
        const QString shop = placeOfSupply(shopState);
        if (!shop.isEmpty())
            return shop;
    }
    return filePlace(partyState, partyGstin, shopState);
}

QString placeCode(const QString &place)
{
    return place.left(2);
}

QString shopStateCode(db::Database &company)
{
    const data::CompanyRecord shop = data::loadCompanyRecord(company);
    const QString registered = shop.GSTNo.trimmed().left(2);
    if (!placeOfSupply(registered).isEmpty())
        return registered;
    // Padded so that a state code of "7" is returned as "07", the form that placeCode cuts from a
    // place text.
    const QString code = twoDigitStateCode(shop.StateCode.trimmed());
    return placeOfSupply(code).isEmpty() ? QString() : code;
}

void checkShopCanFile(db::Database &company)
{
    if (shopStateCode(company).isEmpty())
        throw platform::Refusal(
            QStringLiteral("The company's GSTIN and State Code are not set: set them in Company "
                           "Details before preparing returns."));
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
        // isLetterOrNumber also accepts letters of other scripts, so the ASCII test has to go with
        // it.
        const bool ascii = c.unicode() < 128;
        if (ascii && (c.isLetterOrNumber() || allowed.contains(c)))
            out += c;
    }
    // Blanks left beside dropped characters are collapsed before the cut, so they take up none of
    // the 30; the cut itself can end on a blank, hence the last trim.
    return out.simplified().left(30).trimmed();
}

bool hsnRowsByRate(const Period &period)
{
    // The end of the period decides, so April to June 2021 goes by rate, and so does a period
    // without a valid end.
    return !period.to.isValid() || period.to >= QDate(2021, 5, 1);
}

FileRows::FileRows(QVector<int> keyColumns, QVector<int> amountColumns)
    : m_keys(std::move(keyColumns)), m_amounts(std::move(amountColumns))
{}

void FileRows::add(const QStringList &cells)
{
    QString key;
    for (const int c : m_keys) {
        // The separator keeps the cells "1", "23" apart from "12", "3"; a missing cell counts as
        // an empty one.
        key += cells.value(c);
        key += QChar(0x1f);
    }
    const auto found = m_index.constFind(key);
    if (found == m_index.constEnd()) {
        m_index.insert(key, int(m_rows.size()));
        m_rows.append(cells);
        return;
    }
    const int row = *found;
    auto sums = m_sums.find(row);
    if (sums == m_sums.end()) {
        // The first row's own amounts open the sums: 100.50 followed by 20.25 gives 120.75. m_rows
        // keeps the first row's texts, and its cells that are neither key nor amount are the ones
        // written.
        QVector<data::Money> first;
        for (const int c : m_amounts)
            first << data::Money::fromText(m_rows[row].value(c));
        sums = m_sums.insert(row, first);
    }
    for (int i = 0; i < m_amounts.size(); ++i)
        (*sums)[i] += data::Money::fromText(cells.value(m_amounts[i]));
}

QVector<QStringList> FileRows::rows() const
{
    QVector<QStringList> out = m_rows;
    for (int r = 0; r < out.size(); ++r) {
        const auto sums = m_sums.constFind(r);
        for (int i = 0; i < m_amounts.size(); ++i) {
            const int c = m_amounts[i];
            while (out[r].size() <= c)
                out[r] << QString();
            if (sums != m_sums.constEnd())
                out[r][c] = (*sums)[i].toText();
            else if (out[r][c].trimmed().isEmpty())
                out[r][c] = QStringLiteral("0");
        }
    }
    return out;
}

DocumentRows::DocumentRows(int rateColumn, QVector<int> amountColumns)
    : m_rate(rateColumn), m_amounts(std::move(amountColumns))
{}

void DocumentRows::add(qint64 document, QStringList cells)
{
    QVector<int> &rows = m_ofDocument[document];
    for (const int row : std::as_const(rows)) {
        // Rates are compared as texts, so "18" and "18.00" of one document stay two rows.
        if (m_rows[row].value(m_rate) != cells.value(m_rate))
            continue;
        auto sums = m_sums.find(row);
        if (sums == m_sums.end()) {
            QVector<data::Money> first;
            for (const int c : m_amounts)
                first << data::Money::fromText(m_rows[row].value(c));
            sums = m_sums.insert(row, first);
        }
        for (int i = 0; i < m_amounts.size(); ++i)
            (*sums)[i] += data::Money::fromText(cells.value(m_amounts[i]));
        return;
    }
    // The size before the append is the new row's index, so this line has to come first.
    rows.append(int(m_rows.size()));
    m_rows.append(std::move(cells));
}

QVector<QStringList> DocumentRows::rows() const
{
    QVector<QStringList> out = m_rows;
    for (int r = 0; r < out.size(); ++r) {
        const auto sums = m_sums.constFind(r);
        QStringList &cells = out[r];
        for (int i = 0; i < m_amounts.size(); ++i) {
            const int c = m_amounts[i];
            if (sums != m_sums.constEnd()) {
                while (cells.size() <= c)
                    cells << QString();
                cells[c] = (*sums)[i].toText();
            } else if (cells.value(c).isEmpty()) {
                while (cells.size() <= c)
                    cells << QString();
                cells[c] = QStringLiteral("0");
            }
        }
    }
    return out;
}

} // namespace gstreturns
