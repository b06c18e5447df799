#pragma once
// The registry as a signed-in session holds it: open on a test data folder, its user list
// standing on the folder's administrator, whose right the test may change.
#include "TempDataFolder.h"

#include "data/RegistryDatabase.h"
#include "fb/Dataset.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

namespace testsupport {

struct SignedInRegistry {
    data::RegistryDatabase registry;

    explicit SignedInRegistry(const TempDataFolder& folder)
    {
        registry.open(folder.folder());
        registry.signInUsers->open();
        if (!registry.signInUsers->locate(QStringLiteral("KULLANICI_ADI"), folder.request().userName))
            qFatal("the test folder has no user %s", qPrintable(folder.request().userName));
    }

    // Stores the administrator flag as given (exactly "True" grants the right).
    void setAdministrator(const QString& flag)
    {
        fb::Transaction tr(registry.database);
        fb::Statement s(registry.database, &tr);
        s.setSql(QStringLiteral("update kullanici set yonetici = ?"));
        s.setParam(0, flag);
        s.execute();
        tr.commit();
        registry.signInUsers->refresh();
    }
};

} // namespace testsupport
