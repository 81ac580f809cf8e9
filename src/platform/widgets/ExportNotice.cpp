/*
 * Tells the user how an export ended; after a success the box comes first, and the written file is
 * opened once ui::message has returned.
 */
#include "platform/widgets/ExportNotice.h"

#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/xlsx/ExportMessages.h"

namespace widgets {

void showWrittenExport(const QString &path)
{
    ui::message(xlsx::exportWrittenMessage(path), ui::Buttons::Ok, ui::Icon::Information);
    shell::openDocument(path);
}

void showFailedExport(const QString &path, const QString &reason)
{
    ui::message(xlsx::exportFailedMessage(path, reason), ui::Buttons::Ok, ui::Icon::Critical);
}

} // namespace widgets
