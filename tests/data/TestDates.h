#pragma once

#include <QDate>

namespace {

// A day of 2024, the year the books of these tests run in.
inline QDate day(int month, int d)
{
    return QDate(2024, month, d);
}

} // namespace
