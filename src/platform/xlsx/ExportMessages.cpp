/*
 * Builds the sentences that tell how an export went, showing the path with the platform's own
 * separators.
 */
#include "platform/xlsx/ExportMessages.h"

#include <QDir>

namespace xlsx {

QString exportWrittenMessage(const QString &path, const QString &note)
{
    QString text = QStringLiteral("The file was saved as ") + QDir::toNativeSeparators(path) +
                   QLatin1Char('.');
    if (!note.isEmpty())
        text += QStringLiteral("\n\n") + note;
    return text;
}

QString exportFailedMessage(const QString &path, const QString &reason)
{
    const QString file = QDir::toNativeSeparators(path);
    // A reason of nothing but blanks counts as none, so the sentence does not end in a bare colon.
    if (reason.trimmed().isEmpty())
        return QStringLiteral("The file ") + file + QStringLiteral(" could not be written.");
    return QStringLiteral("The file ") + file + QStringLiteral(" could not be written: ") +
           reason.trimmed();
}

} // namespace xlsx
