#pragma once
#include <QString>

namespace data {

// The schema scripts that ship inside the program.
QString registrySchemaScript();
QString firmSchemaScript();
// A script shipped with the program, by its file name (the schema upgrades).
QString resourceScript(const QString& fileName);

// Create a new database file with the registry's or a firm's tables; fails if the file exists.
void createRegistryDatabase(const QString& path);
void createFirmDatabase(const QString& path);

} // namespace data
