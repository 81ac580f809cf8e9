#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "data/TextHelpers.h"
#include "platform/db/Database.h"

// The searches of the address book and the items list. A search keeps the keys of the rows
// it found, in list order, so that paging shows that result without searching again; the
// rows of a page are read by their keys. The searched column is one of a fixed list; the
// typed text is always a bound value.
namespace masters {

using data::literalPrefix;
using data::startsWithPattern;

// What a list's search found: how many rows, and the keys of rows `first` to
// `first + count - 1` in list order (fewer at the end).
struct ListResult
{
    int count = 0;
    std::function<QVector<qint64>(int first, int count)> keys;

    // A result whose keys were all read by the search.
    static ListResult ofKeys(QVector<qint64> keys);
};

// ---- address book ------------------------------------------------------------------

// The search fields offered, in their order ("Customer Name" first).
const QStringList &accountSearchFields();
enum class DateFilter { AnniversariesThisMonth, BirthdaysThisMonth, ShowAll };
const QStringList &dateFilterEntries();

// AccountIDs of the accounts whose field begins with the text (regardless of letter case
// for the Latin letters), narrowed to a month's birthdays or anniversaries, in name order.
// An unknown field finds nothing.
QVector<qint64> searchAccounts(const QString &field, const QString &text, DateFilter filter,
                               int month);
// The same search as the address book pages it. A search that finds every named account (an
// empty box, or only "*", on the names, without a date filter) reads no key: it counts the
// accounts, and a page reads its keys from the index of names when it is shown.
ListResult searchAccountPages(const QString &field, const QString &text, DateFilter filter,
                              int month);
// The list rows of these accounts in the given order: ID, Customer, Address, Area, City,
// Phone, Mobile1, Mobile2, D.O.B., D.O.A. Keys without a row are left out.
QVector<QStringList> accountRows(const QVector<qint64> &ids);

// ---- items list ----------------------------------------------------------------------

const QStringList &itemSearchFields();
// ItemIDs of the items whose chosen column begins with the text, sorted by that column.
QVector<qint64> searchItems(const QString &field, const QString &text);
// Item ID, Item Name, Short Name, No. of Tags.
QVector<QStringList> itemRows(const QVector<qint64> &ids);

} // namespace masters
