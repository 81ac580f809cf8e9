#pragma once

#include <QDate>
#include <QString>

namespace db {
class Database;
}
namespace platform {
class Progress;
}

// The GST return classes of the tax lines (VAT.OT11 and the sub-class OT12), computed from
// each line's columns by one fixed sequence of rules; later rules overwrite what earlier
// ones wrote, so the order is part of the definition.
namespace gstreturns {

// Every line ends with the classes that the rules, applied in order over cleared columns,
// give it: a line that no longer matches keeps no stale class. The lines are read without
// holding the company file, and only those whose class changes are written, in short
// transactions with pauses between them, so that a counter saving a document meanwhile is
// kept waiting only briefly. Throws DbError; after a failure each line carries either its
// right class or the one it had.
void ClassifyVatRows(db::Database &company);
// The same for the lines whose class may have changed since the last time: the file marks
// the document of every line written or changed, and of every line whose document's
// booklet number or purchase type changed (VatClassDue). Run before every search, it costs
// what was written since the one before, whatever the years behind it. A line written
// while it runs is classed by the next one. When many documents are due (the first search
// of a file made before the marks: its whole history), `progress` is started with
// "Classifying the tax lines for the returns..." and a step for each document, and told
// the documents done after each batch.
void ClassifyDueVatRows(db::Database &company, platform::Progress *progress = nullptr);
// The number of documents due from which the classification may take long enough for its
// progress to be shown: days of a busy counter are classed in a fraction of a second.
constexpr qsizetype ManyDocumentsDue = 5000;
// Whether at least that many documents are due, counted without reading them all.
bool manyVatClassesDue(db::Database &company);

// The day-wise sale register's "MRP Value": always 0.
double MrpValue(const QDate &day, const QString &type, const QString &condition);

} // namespace gstreturns
