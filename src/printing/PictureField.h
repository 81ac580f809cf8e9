#pragma once

#include "platform/db/Recordset.h"

#include <QImage>
#include <QPixmap>

class QLabel;

// Pictures stored as the raw bytes of a picture file in a database field (the splash
// picture of the branding database). The bytes are read in memory: no file is written.
namespace printing {

// Shows the picture of the field in the recordset's current row. False, with the target
// unchanged, when the field is missing or empty or its bytes are not a picture.
bool LoadPictureFromField(QImage &target, const db::Recordset &recordset, const QString &fieldName);
bool LoadPictureFromField(QPixmap &target, const db::Recordset &recordset,
                          const QString &fieldName);
bool LoadPictureFromField(QLabel *target, const db::Recordset &recordset, const QString &fieldName);

} // namespace printing
