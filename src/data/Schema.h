#pragma once

#include <QString>

namespace data {

enum class SchemaKind { Company, CompanyList, Sms, Report, Package };

// The SQL that creates a database of the given kind, with the rows it ships.
QString schemaScript(SchemaKind kind);

// Creates a new database file from its schema in one transaction; a failure leaves no
// file behind. Throws DbError.
void createDatabaseFromSchema(const QString &path, const QString &password, SchemaKind kind);

} // namespace data
