#pragma once
#include <QString>
#include <QStringList>

namespace fb {

class Database;

// Splits an isql-style script into statements: ";" ends a statement, "SET TERM x ;" changes
// the terminator for PSQL bodies, comments and literals are respected.
QStringList splitScript(const QString& script);

// Runs every statement of a script, committing after each one, so later statements can use
// the objects that earlier ones created.
void runScript(Database* database, const QString& script);

} // namespace fb
