#pragma once

namespace fb { class Database; }

namespace data {

// The version of a firm database's schema, kept in the database itself (SEMA_SURUMU). A
// database made before versions were kept counts as 1.
namespace firmschema {

// 1: the tables, the debit/credit trigger and the balance detail procedures.
// 2: maintained balances (HAREKET_BAKIYE, its trigger and its compaction procedure).
// 3: the ascending (TARIH, ID) index of movements, which streamed listings read in, and
//    balance rows without indexes, summed by the lists in one read.
// 4: triggers that refuse to delete a client, case file or reference entry still in use.
// 5: foreign keys from case files and movements to their client and case file; triggers that refuse
//    a reference entry that is not there.
inline constexpr int CurrentVersion = 5;

int version(fb::Database& database);

// Brings an older firm database up to CurrentVersion. Needs the database to itself: another
// connection (a workstation signed in) stops it with a Turkish message before anything
// changes, and so does a database written by a newer program. Does nothing when current.
void upgrade(fb::Database& database);

// Folds the balance rows into one per client and case file, in a snapshot transaction of its
// own, then reads the table once so the clean-up of the old rows is done here and not in the
// next list. Another compaction at the same time wins: this one gives up and returns false.
bool compactBalances(fb::Database& database);

} // namespace firmschema

} // namespace data
