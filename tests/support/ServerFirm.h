#pragma once
// A firm database on the loopback server, with the firm schema, and workstations on it.
#include "FirebirdServer.h"

#include "data/DataFolder.h"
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

// A whole data folder made on the server's disk, as on the office server; the server is started
// with the password the program uses. `folder` is its path there, `onServer` how workstations
// name it.
struct ServerDataFolder {
    QString folder;
    QString onServer;
};

inline ServerDataFolder createServerDataFolder(FirebirdServer& server)
{
    server.setPassword(QString::fromLatin1(fb::Database::DefaultPassword));
    if (!server.start())
        qFatal("the loopback server did not start: %s", qPrintable(server.errorString()));
    data::NewDataFolder request;
    request.folder = server.databaseDir() + QStringLiteral("/tirvo");
    data::createDataFolder(request);
    return {request.folder, server.connectionPrefix() + request.folder};
}

// Signs a workstation's firm database in on the server's database `name`.
inline void openOnServer(data::FirmDatabase& db, const FirebirdServer& server, const QString& name)
{
    db.database->setPassword(server.password());
    db.open(name);
}

} // namespace testsupport
