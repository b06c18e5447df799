#pragma once
// A firm database on the loopback server, with the firm schema, and workstations on it.
#include "FirebirdServer.h"

#include "data/FirmDatabase.h"
#include "data/Schema.h"
#include "fb/Database.h"
#include "fb/Script.h"

namespace testsupport {

// Creates the firm database through `server` (started) and returns its connection name.
inline QString createServerFirm(FirebirdServer& server)
{
    const QString name = server.connectionPrefix() + server.databaseDir() + QStringLiteral("/firma.fdb");
    fb::Database::create(name, QStringLiteral("SYSDBA"), server.password());
    fb::Database setup;
    setup.setPassword(server.password());
    setup.setDatabaseName(name);
    setup.open();
    fb::runScript(&setup, data::firmSchemaScript());
    setup.close();
    return name;
}

// Signs a workstation's firm database in on the server's database `name`.
inline void openOnServer(data::FirmDatabase& db, const FirebirdServer& server, const QString& name)
{
    db.database->setPassword(server.password());
    db.open(name);
}

} // namespace testsupport
