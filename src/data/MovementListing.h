#pragma once
#include "data/MovementListQuery.h"

#include "fb/RowSource.h"

#include <memory>

namespace fb { class Database; }

namespace data::movementlist {

// "Tüm Kayıtlar" (an empty filter) and "Sorgula": the movements in date order, ties by key,
// read plainly from their table through the date index, so the first rows come at once. The
// names of type, action, staff member, client and case file (with its court, subject and
// closed flag) are joined in memory from the small tables, read once at the start. Rows,
// names and conditions are all read in one read-only snapshot, so they agree. The columns
// are those of every movement listing (MovementListQuery.h).
std::unique_ptr<fb::RowSource> streamedListing(fb::Database& database, const Filter& filter);

} // namespace data::movementlist
