#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace printing {

// Shows the report preview frmCRViewer with the report that the hand-over values name
// (data::ReportNumber, and for 1001 data::ReportFileName), over `rows`: what the caller's fill
// of the staging table read back (FillStagingTable), never the table as it stands when the
// preview loads. The preview is one window: when it is open already it loads the new report
// and comes to the front, so it never shows an earlier document. Errors of the load (DbError,
// ReportError) reach the caller.
void ShowReportViewer(const db::Recordset &rows);

// Shows the tag and sticker window frmReport, maximised, with `rows`, what the caller's fill of
// Cake read back; when it is open already it loads them again.
void ShowTagReport(const db::Recordset &rows);

// The rows handed to the preview or the tag window being loaded by the calls above; no rows
// (and no columns) outside them, so a window opened by name has nothing to show.
const db::Recordset &rowsHandedOver();

} // namespace printing
