#pragma once

#include "platform/ui/WindowsOnly.h"

#include <QString>

namespace data {

// The shared error box: "Info No. : " with the number and the description; for 94 and
// 3265 (Null values and missing columns of an old company database) it adds how to repair.
void ReportDatabaseError(double number, const QString &description);
// The box's text and title, for callers and tests that need them without a box.
QString reportDatabaseErrorText(double number, const QString &description);
QString reportDatabaseErrorTitle(double number);

} // namespace data
