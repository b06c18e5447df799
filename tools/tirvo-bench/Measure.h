#pragma once
#include "fb/Dataset.h"
#include "fb/RowSource.h"

#include <QString>
#include <cstdint>

namespace fb { class Database; }

namespace bench {

// What a plain fetch loop saw: the floor our data layer can reach on the same client API.
struct PlainRun {
    int rows = 0;
    double ms = 0;
    // Bytes the Firebird messages carried for the rows: per field a 2-byte null indicator and,
    // when not null, the value (VARCHAR 2 + its length, blob ids 8, other types their size).
    std::int64_t rawBytes = 0;
};

// What opening a fb::Dataset on the same statement cost.
struct DatasetRun {
    int rows = 0;
    double ms = 0;
    std::int64_t storeBytes = 0;   // RowStore::memoryBytes()
    std::int64_t rssGrowthKb = 0;  // VmRSS after the open minus before
    std::int64_t heapGrowth = 0;   // bytes malloc had handed out, after minus before
};

// Each run prepares, executes and fetches every row in a transaction of its own.
PlainRun plainFetch(fb::Database* database, const QString& sql);
DatasetRun datasetOpen(fb::Database* database, const QString& sql);

// A dataset opened on a row source and loaded to its last row, as `loading` says.
DatasetRun sourcedOpen(const fb::RowSourceFactory& listing, fb::Dataset::Loading loading);

// Milliseconds from executing a statement to its `rows`-th row (or its last, if fewer).
double firstRowsMs(fb::Database* database, const QString& sql, int rows);
// Milliseconds until a dataset opened on a streamed listing shows its first rows.
double streamedFirstRowsMs(const fb::RowSourceFactory& listing);

// Milliseconds to insert `count` movements in one transaction, which is then rolled back, with
// the balance trigger active or not.
double insertMovementsMs(fb::Database* database, int count, bool balanceTrigger);

// The optimizer's plan of a statement.
QString planOf(fb::Database* database, const QString& sql);

// Memory of this process from /proc/self/status, in KiB.
std::int64_t residentKb();
std::int64_t peakResidentKb();

} // namespace bench
