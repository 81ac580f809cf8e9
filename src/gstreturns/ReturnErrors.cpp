/*
 * Builds the text and the title of an error box from a number and a description, writing the
 * number through plainNumber in both so that they agree.
 */
#include "gstreturns/ReturnErrors.h"

#include "gstreturns/Amounts.h"

namespace gstreturns {

QString reportDatabaseErrorText(double number, const QString &description)
{
    QString text =
        QStringLiteral("Info No. : ") + plainNumber(number) + QStringLiteral("\n\n") + description;
    if (number == 3265)
        text += QStringLiteral("\n\n");
    return text;
}

QString reportDatabaseErrorTitle(double number)
{
    if (number == 94 || number == 3265)
        return QString();
    return QStringLiteral("Info No. : ") + plainNumber(number);
}

} // namespace gstreturns
