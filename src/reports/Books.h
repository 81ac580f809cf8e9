#pragma once

#include <QString>
#include <QStringList>

// The two books of the shop's documents: the standard book (orders "Order Form", receipts
// "Receipt") and the second book ("My Order", "My Receipt"); a report shows one or both.
namespace reports {

enum class Book { Standard, Second, Both };

inline QStringList orderTypes(Book book)
{
    switch (book) {
    case Book::Second:
        return {QStringLiteral("My Order")};
    case Book::Both:
        return {QStringLiteral("Order Form"), QStringLiteral("My Order")};
    default:
        return {QStringLiteral("Order Form")};
    }
}

// The receipts of a book: the type of their vouchers and of their postings.
inline QStringList receiptTypes(Book book)
{
    switch (book) {
    case Book::Second:
        return {QStringLiteral("My Receipt")};
    case Book::Both:
        return {QStringLiteral("Receipt"), QStringLiteral("My Receipt")};
    default:
        return {QStringLiteral("Receipt")};
    }
}

// The receipt postings (Tran.TranType) a customer's balance subtracts: the standard book's
// include "Combined Receipt", so that a statement ends where the balance does.
inline QStringList balanceReceiptTypes(Book book)
{
    const QStringList standard{QStringLiteral("Receipt"), QStringLiteral("Combined Receipt")};
    switch (book) {
    case Book::Second:
        return {QStringLiteral("My Receipt")};
    case Book::Both:
        return standard + QStringList{QStringLiteral("My Receipt")};
    default:
        return standard;
    }
}

// The day summary's item quantities take the book as a number: 1 standard, 2 second, 3 both.
inline int bookNumber(Book book)
{
    return book == Book::Second ? 2 : book == Book::Both ? 3 : 1;
}

} // namespace reports
