#pragma once
#include <QStringList>

namespace fb { class Database; }

namespace data::registryschema {

// The registry's schema version, kept as the firm databases keep theirs.
// 1: the firm and user tables.
// 2: a firm code belongs to one firm only (a unique constraint), so a signed-in firm is never
//    another firm of the same code.
inline constexpr int CurrentVersion = 2;

int version(fb::Database& database);

// Brings the registry up to CurrentVersion as far as its rows allow. Codes that several firms
// already share keep the constraint away and nothing is dropped: they come back, so that the
// sign-in can name them; the next upgrade, once they are told apart, adds it.
QStringList upgrade(fb::Database& database);

// The firm codes that more than one firm holds.
QStringList duplicateFirmCodes(fb::Database& database);

} // namespace data::registryschema
