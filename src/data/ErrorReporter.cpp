/*
 * Builds and shows the box for a numbered database error, with its text and title also available
 * alone. Both print the number through one helper, so they agree.
 */
#include "data/ErrorReporter.h"

#include "platform/ui/Dialogs.h"

#include <QLocale>

namespace data {

namespace {
QString numberText(double number)
{
    // Up to 15 significant digits and no grouping, so 3265 prints as "3265".
    return QLocale::c().toString(number, 'g', 15);
}
} // namespace

QString reportDatabaseErrorText(double number, const QString &description)
{
    QString text = QStringLiteral("Info No. : ") + numberText(number) + QStringLiteral("\n\n")
                   + description;
    if (number == 94)
        text += QStringLiteral("\n\nTry Help-->Remove Null-->Remove Null");
    else if (number == 3265)
        text += QStringLiteral("\n\nUpdate your database by clicking on Help --> Remove Null");
    return text;
}

QString reportDatabaseErrorTitle(double number)
{
    // The same two numbers that get a repair hint in the text.
    if (number == 94 || number == 3265)
        return ui::programTitle();
    return QStringLiteral("Info No. : ") + numberText(number);
}

void ReportDatabaseError(double number, const QString &description)
{
    ui::message(reportDatabaseErrorText(number, description), ui::Buttons::Ok,
                ui::Icon::Information, reportDatabaseErrorTitle(number));
}

} // namespace data
