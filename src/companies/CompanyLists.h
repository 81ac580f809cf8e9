#pragma once

#include <QStringList>

// The fixed lists of the company window.
namespace companies {

// 234 countries as "name   {code}"; India, the default, is at DefaultCountryIndex.
const QStringList &countryEntries();
constexpr int DefaultCountryIndex = 95;
// The 37 names offered for the state and the district.
const QStringList &stateNames();

} // namespace companies
