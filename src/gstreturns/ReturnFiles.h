#pragma once

#include "data/Money.h"
#include "gstreturns/SectionGrid.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace db {
class Database;
}

// What the GSTR-1 files carry, as the government's offline tool reads them: its place of
// supply, HSN and description texts, and one row per key with the amounts summed (the tool
// overwrites a second row of the same key instead of adding it).
namespace gstreturns {

// "NN-State name" for a GST state code of 01 to 38, 96 or 97 ("7" and "07" are one code),
// including the codes the windows' table lacks ("28-Andhra Pradesh", "38-Ladakh",
// "96-Foreign Country"); empty for any other text.
QString placeOfSupply(const QString &code);
// The place of supply a file writes: that of the party's state code; for a party without
// one, that of its GST number's first two digits; without either, the shop's own.
QString filePlace(const QString &code, const QString &gstin, const QString &shopState);
// The place of supply of a document as the tax it charged decides it: one that charged
// integrated tax is a supply to the party's state (filePlace of its state code and GST
// number); any other is a supply inside the shop's own state (the party's place only when the
// shop has no state of its own).
QString chargedPlace(bool chargedIgst, const QString &partyState, const QString &partyGstin,
                     const QString &shopState);
// The two digits of a place of supply text ("07-Delhi" gives "07").
QString placeCode(const QString &place);
// The shop's own GST state code: the first two digits of its GST number, else its state code;
// empty when neither names a place of supply.
QString shopStateCode(db::Database &company);
// Refuses (platform::Refusal) to prepare a return for a shop whose state is not known: the
// place of every supply and its tax heads follow from it.
void checkShopCanFile(db::Database &company);

// An HSN code as the tool takes it: its digits only.
QString hsnDigits(const QString &code);
// A description as the tool takes it: letters, digits, blanks and _ @ . / & - only, at
// most 30 characters.
QString hsnDescription(const QString &text);
// Whether the HSN rows of a period are keyed by rate (periods from May 2021) rather than by
// description.
bool hsnRowsByRate(const Period &period);

// Rows made one per key: a row whose key cells equal an earlier row's adds its amount cells
// to that row's, exactly; the rows keep the order in which their keys first came. Empty
// amounts count as 0 and every summed cell is written as its plain number.
class FileRows
{
public:
    FileRows(QVector<int> keyColumns, QVector<int> amountColumns);
    void add(const QStringList &cells);
    QVector<QStringList> rows() const;

private:
    QVector<int> m_keys, m_amounts;
    QVector<QStringList> m_rows;
    // The sums of a row that took a second one; a row alone keeps its cells' texts.
    QHash<int, QVector<data::Money>> m_sums;
    QHash<QString, int> m_index;
};

// Rows made one per document and rate, as FileRows makes them one per key, for the sections
// whose key is a document (a bill, a note) and its rate: a long listing is merged by the
// document's id rather than by texts.
class DocumentRows
{
public:
    DocumentRows(int rateColumn, QVector<int> amountColumns);
    void add(qint64 document, QStringList cells);
    QVector<QStringList> rows() const;

private:
    int m_rate;
    QVector<int> m_amounts;
    QVector<QStringList> m_rows;
    QHash<qint64, QVector<int>> m_ofDocument; // the rows of each document
    QHash<int, QVector<data::Money>> m_sums;  // as in FileRows
};

} // namespace gstreturns
