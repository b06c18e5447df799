#pragma once
// The registry of a test's data folder as a sign-in leaves it: its user list stands on the
// folder's administrator, whom the administrator check reads.
#include "TempDataFolder.h"

#include "data/RegistryDatabase.h"

#include <QTest>
#include <memory>

namespace testsupport {

inline std::unique_ptr<data::RegistryDatabase> signedInRegistry(const TempDataFolder& folder)
{
    auto registry = std::make_unique<data::RegistryDatabase>();
    registry->open(folder.folder());
    registry->signInUsers->open();
    if (!registry->signInUsers->locate(QStringLiteral("KULLANICI_ADI"), folder.request().userName))
        qFatal("the data folder has no user %s", qPrintable(folder.request().userName));
    return registry;
}

} // namespace testsupport
