// The encoder's file command of the windows: the core's encoding, then the backup's box.
#include "companies/HuffmanCoder.h"
#include "platform/ui/Dialogs.h"

namespace companies {

void clsHuffman::EncodeFile(const QString &SourceFile, const QString &DestFile)
{
    encodeFile(SourceFile, DestFile);
    ui::message(QStringLiteral("Your database is now Backed up and saved.\nRemember to Back your "
                               "database everyday"),
                ui::Buttons::Ok, ui::Icon::Information);
}

} // namespace companies
