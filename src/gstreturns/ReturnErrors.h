#pragma once

#include <QString>

// The returns program's error box text: "Info No. : " and the number, an empty line, the
// description (and two more line breaks for 3265). The title is "Info No. : " and the
// number, except for 94 and 3265, which show the program's own title (an empty text here).
namespace gstreturns {

QString reportDatabaseErrorText(double number, const QString &description);
QString reportDatabaseErrorTitle(double number);

} // namespace gstreturns
