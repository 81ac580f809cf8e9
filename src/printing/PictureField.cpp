/*
 * Decodes the picture bytes of a database field in memory. The pixmap and label versions build on
 * the image version, which does the reading and checking.
 */
#include "printing/PictureField.h"

#include "platform/db/DbError.h"

#include <QLabel>

namespace printing {

bool LoadPictureFromField(QImage &target, const db::Recordset &recordset, const QString &fieldName)
{
    try {
        const QVariant value = recordset.value(fieldName);
        if (value.isNull())
            return false;
        const QByteArray bytes = value.toByteArray();
        QImage picture;
        if (bytes.isEmpty() || !picture.loadFromData(bytes))
            return false;
        // Assigned only after decoding has succeeded, so a failed load leaves the caller's picture
        // alone.
        target = picture;
        return true;
    } catch (const db::DbError &) {
        // Database errors become a plain false, so callers cannot tell a missing field from an
        // empty one.
        return false; // no such field, or no current row
    }
}

bool LoadPictureFromField(QPixmap &target, const db::Recordset &recordset, const QString &fieldName)
{
    QImage picture;
    if (!LoadPictureFromField(picture, recordset, fieldName))
        return false;
    target = QPixmap::fromImage(picture);
    return true;
}

bool LoadPictureFromField(QLabel *target, const db::Recordset &recordset, const QString &fieldName)
{
    QPixmap picture;
    // The null check comes first, so no field is read without a label.
    if (!target || !LoadPictureFromField(picture, recordset, fieldName))
        return false;
    target->setPixmap(picture);
    return true;
}

} // namespace printing
