#pragma once
#include "fb/RowSource.h"

#include <QString>
#include <memory>

namespace fb { class Database; }

namespace data {

// Which balance rows a list sums.
enum class BalanceOf { Client, CaseFile };

// A list's own rows from `select`, each with its debit, credit and balance appended (BORCU,
// ALACAGI, BAKIYE; 0 without movements), in the Turkish order of the text column `orderBy`
// (empty ones first, ties by ID). The balance rows are summed in one grouped read of their
// table and joined to the rows by ID in memory: joined in the engine, they were summed again
// for every row. The order is made in memory too, where it costs a fraction of the engine's
// sort. Rows and sums are read in one read-only snapshot, so they agree.
std::unique_ptr<fb::RowSource> balancedList(fb::Database& database, const QString& select, BalanceOf balanceOf,
                                            const QString& orderBy);

} // namespace data
