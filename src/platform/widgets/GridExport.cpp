// The grid's comma-separated export and the report windows' export to a folder.
#include "platform/core/TypedText.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/GridModel.h"

#include <QDesktopServices>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

namespace widgets {

namespace {

// A cell a spreadsheet would take for a formula (or a command) is written after a single
// quote, so it opens as the text it is: a text beginning with "=", "+", "-", "@", a tab or a
// carriage return. A number column's numbers ("-250.00") stay numbers.
QString gridSpreadsheetText(const QString &text, bool numberColumn)
{
    if (text.isEmpty())
        return text;
    const QChar first = text.front();
    if (first != QLatin1Char('=') && first != QLatin1Char('+') && first != QLatin1Char('-') &&
        first != QLatin1Char('@') && first != QLatin1Char('\t') && first != QLatin1Char('\r'))
        return text;
    if (numberColumn) {
        const std::optional<QString> number = platform::plainNumberText(text, true);
        if (number && !number->isEmpty())
            return text;
    }
    return QLatin1Char('\'') + text;
}

QString gridCsvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

bool Grid::exportCsv(const QString &filePath, QString *error, int *errorNumber,
                     bool withTotals) const
{
    QList<int> shown;
    for (int c = 0; c < columnCount(); ++c)
        if (m_model->columns[c].visible)
            shown.append(c);

    QString out;
    out.reserve(rowCount() * shown.size() * 8 + 256);
    for (int c : shown)
        out += gridCsvField(m_model->columns[c].caption) + QLatin1Char(',');
    out += QLatin1String("\r\n");
    for (int r = 0; r < rowCount(); ++r) {
        for (int c : shown)
            out += gridCsvField(gridSpreadsheetText(m_model->cell(r, c),
                                            m_model->columns[c].type == ColumnType::Number)) +
                   QLatin1Char(',');
        out += QLatin1String("\r\n");
    }
    if (withTotals && m_totalsShown && rowCount() > 0) {
        for (int c : shown) {
            if (m_model->columns[c].type == ColumnType::Number)
                out += plainTotal(c);
            out += QLatin1Char(',');
        }
        out += QLatin1String("\r\n");
    }

    QSaveFile file(filePath);
    // The byte order mark lets spreadsheet programs read the file as UTF-8.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + out.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        if (errorNumber)
            *errorNumber = int(file.error());
        return false;
    }
    return true;
}

namespace {

// The reason a file could not be written: the system's words, else what its error number
// means (a failed commit can leave the words empty).
QString gridFileErrorText(int number, const QString &systemText)
{
    if (!systemText.trimmed().isEmpty())
        return systemText.trimmed();
    switch (QFileDevice::FileError(number)) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        return QStringLiteral("it could not be opened for writing.");
    case QFileDevice::ResourceError:
        return QStringLiteral("the disk is full or out of resources.");
    case QFileDevice::RenameError:
        return QStringLiteral("the finished file could not take its name.");
    default:
        return QStringLiteral("it could not be written (error %1).").arg(number);
    }
}

} // namespace

void Grid::tellNoRowsToExport(QWidget *parent)
{
    ui::message(QStringLiteral("No grid rows to export."), ui::Buttons::Ok, ui::Icon::Information,
                QString(), parent);
}

bool Grid::exportToFolder(const QString &name, const QString &folder)
{
    if (rowCount() == 0) {
        tellNoRowsToExport(this);
        return false;
    }
    const QString dir = folder.isEmpty()
                            ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                            : folder;
    const QString fileName = name + QLatin1String(".csv");
    // A desktop the system does not know (or that is not there) stops the export: nothing
    // is written anywhere else.
    if (dir.isEmpty() || !QDir(dir).exists()) {
        ui::message(QStringLiteral("File ") + fileName + QStringLiteral(" could not be saved: ") +
                        (dir.isEmpty()
                             ? QStringLiteral("the system names no desktop folder.")
                             : QStringLiteral("the folder ") + QDir::toNativeSeparators(dir) +
                                   QStringLiteral(" does not exist.")),
                    ui::Buttons::Ok, ui::Icon::Critical, QString(), this);
        return false;
    }
    const QString path = QDir(dir).filePath(fileName);
    QString error;
    int number = 0;
    if (!exportCsv(path, &error, &number, false)) {
        ui::message(QStringLiteral("File ") + QDir::toNativeSeparators(path) +
                        QStringLiteral(" could not be saved: ") + gridFileErrorText(number, error),
                    ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("LynxGrid.Export"), this);
        return false;
    }
    const ui::Answer open = ui::message(
        QStringLiteral("File ") + fileName + QStringLiteral(" was saved to your desktop.") +
            QLatin1Char('\n') + QStringLiteral("Do you want to open it?"),
        ui::Buttons::YesNo, ui::Icon::Question, QString(), this);
    if (open == ui::Answer::Yes && !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ui::message(QStringLiteral("Unable to open target file."), ui::Buttons::Ok,
                    ui::Icon::Information, QString(), this);
    return true;
}

} // namespace widgets
