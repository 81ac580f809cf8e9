#pragma once

#include <QString>

namespace printing {

// Shows the report preview frmCRViewer with the report that the hand-over values name
// (data::ReportNumber, and for 1001 data::ReportFileName and data::ReportTableName), after
// the caller has filled the staging table. The preview is one window: when it is open
// already it loads the new report and comes to the front, so it never shows an earlier
// document. The two texts are not used. Errors of the load (DbError, ReportError) reach
// the caller.
void ShowReportViewer(const QString &first = QString(), const QString &second = QString());

// Shows the tag and sticker window frmReport, maximised, with the rows of Cake that the
// caller has just filled; when it is open already it loads them again.
void ShowTagReport();

} // namespace printing
