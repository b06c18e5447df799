/*
 * Times and sizes the reads the benchmark compares: a statement's first rows, a batch of inserts
 * with or without the balance trigger, and a plain fetch that touches every raw column byte. It
 * also measures a dataset opened from SQL or from a row source, a streamed listing's first
 * screenful, and a statement's plan. Memory figures come from /proc/self/status and glibc's
 * mallinfo2. Each measurement uses its own transaction. The first-rows and insert runs roll back
 * their data.
 */
#include "Measure.h"

#include "fb/Client.h"
#include "fb/Database.h"
#include "fb/Dataset.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFile>
#include <chrono>
#include <cstring>
#include <ibase.h>
#include <malloc.h>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Returns the number from a line such as "VmRSS:\t  52340 kB". After the prefix the rest is
// trimmed to "52340 kB" and split at the space, giving 52340. It returns 0 when the file can't be
// read or the key is missing.
std::int64_t statusKb(const char* key)
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// uordblks counts bytes allocated from the main heap, and hblkhd counts bytes in separately mapped
// large blocks.
std::int64_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return std::int64_t(m.uordblks + m.hblkhd);
}

// Keeps the compiler from dropping the reads of the plain loop.
volatile std::uint64_t sink;

} // namespace

double firstRowsMs(fb::Database* database, const QString& sql, int rows)
{
    const auto start = Clock::now();
    fb::Transaction transaction(database);
    fb::Statement statement(database, &transaction);
    statement.setSql(sql);
    statement.execute();
    // The time covers preparing, executing and up to `rows` fetches, and ends early when the
    // result is shorter.
    for (int n = 0; n < rows && statement.fetch(); ++n) {
    }
    const double ms = msSince(start);
    statement.close();
    transaction.rollback();
    return ms;
}

double insertMovementsMs(fb::Database* database, int count, bool balanceTrigger)
{
    // The trigger change is committed on its own, so it is in effect before the insert transaction
    // starts.
    auto setTrigger = [&](bool active) {
        fb::Transaction ddl(database);
        fb::Statement s(database, &ddl);
        s.setSql(u"alter trigger dosya_hareket_bakiye %1"_s.arg(active ? u"active"_s : u"inactive"_s));
        s.execute();
        ddl.commit();
    };
    if (!balanceTrigger)
        setTrigger(false);
    fb::Transaction transaction(database);
    fb::Statement insert(database, &transaction);
    insert.setSql(u"insert into dosya_hareket (id, tarih, muvekkil_id, dosya_id, islem_turu, tutar) "
                  u"values (gen_id(gen_dosya_hareket_id, 1), current_date, ?, ?, 1, 100)"_s);
    // The clock starts after setup, so only the executes are timed.
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        // Keys cycle through 1–1000 and 1–3000; for example, i = 1500 gives client 501 and file
        // 1501.
        insert.setParam(0, 1 + i % 1000);
        insert.setParam(1, 1 + i % 3000);
        insert.execute();
    }
    const double ms = msSince(start);
    insert.close();
    // The rows are rolled back, but the generator values taken by gen_id stay used.
    transaction.rollback();
    if (!balanceTrigger)
        setTrigger(true);
    return ms;
}

PlainRun plainFetch(fb::Database* database, const QString& sql)
{
    PlainRun run;
    std::uint64_t checksum = 0;
    const auto start = Clock::now();
    {
        fb::Transaction transaction(database);
        fb::Statement statement(database, &transaction);
        statement.setSql(sql);
        statement.execute();
        const std::vector<fb::Column>& columns = statement.columns();
        while (statement.fetch()) {
            const unsigned char* row = statement.rowBuffer();
            for (const fb::Column& c : columns) {
                // Every column counts its two-byte null indicator, even when it is null.
                run.rawBytes += sizeof(short);
                short null;
                std::memcpy(&null, row + c.nullOffset, sizeof null);
                if (null)
                    continue;
                const unsigned char* value = row + c.offset;
                unsigned size = c.length;
                // A VARCHAR counts its length prefix plus its actual bytes, so 'abc' counts 2 + 3
                // = 5. A blob counts only its 8-byte id; its contents are never read.
                if (c.sqlType == SQL_VARYING) {
                    ISC_USHORT length;
                    std::memcpy(&length, value, sizeof length);
                    size = sizeof length + length;
                } else if (c.isBlob) {
                    size = sizeof(ISC_QUAD);
                }
                run.rawBytes += size;
                for (unsigned k = 0; k < size; ++k)
                    checksum += value[k];
            }
            ++run.rows;
        }
        transaction.commit();
    }
    run.ms = msSince(start);
    sink = checksum;
    return run;
}

namespace {

// Opens the dataset through `open` and measures it, with the time and memory it took.
template <typename Open>
DatasetRun measuredOpen(fb::Dataset& dataset, Open open)
{
    DatasetRun run;
    // Growth is a difference taken around open(), so it can be negative when memory is freed
    // meanwhile.
    const std::int64_t rssBefore = residentKb();
    const std::int64_t heapBefore = heapInUse();
    const auto start = Clock::now();
    open();
    run.ms = msSince(start);
    run.rssGrowthKb = residentKb() - rssBefore;
    run.heapGrowth = heapInUse() - heapBefore;
    run.rows = dataset.rowCount();
    run.storeBytes = std::int64_t(dataset.rows().memoryBytes());
    return run;
}

} // namespace

DatasetRun datasetOpen(fb::Database* database, const QString& sql)
{
    fb::Transaction transaction(database);
    fb::Dataset dataset(u"bench"_s);
    dataset.setDatabase(database);
    dataset.setTransaction(&transaction);
    dataset.setSelectSql(sql);
    return measuredOpen(dataset, [&] { dataset.open(); });
}

DatasetRun sourcedOpen(const fb::RowSourceFactory& listing, fb::Dataset::Loading loading)
{
    fb::Dataset dataset(u"bench"_s);
    return measuredOpen(dataset, [&] {
        // fetchAll() after openFrom() makes a sliced loading run to its last row too.
        dataset.openFrom(listing, loading);
        dataset.fetchAll();
    });
}

double streamedFirstRowsMs(const fb::RowSourceFactory& listing)
{
    fb::Dataset dataset(u"bench"_s);
    const auto start = Clock::now();
    dataset.openFrom(listing, fb::Dataset::Loading::InSlices); // returns with the first screenful
    // Only the time until openFrom() returns is measured; close() is left out.
    const double ms = msSince(start);
    dataset.close();
    return ms;
}

// Prepares the statement without running it and returns the engine's legacy plan text, in which
// ListQuery::expectedInPlan is searched. Errors from the Firebird API are rethrown as fb::Error.
QString planOf(fb::Database* database, const QString& sql)
{
    fb::Transaction transaction(database);
    fb::detail::Status st;
    try {
        const QByteArray text = sql.toUtf8();
        fb::detail::Ref<Firebird::IStatement> statement(database->attachment()->prepare(
            &st, transaction.handle(), 0, text.constData(), SQL_DIALECT_V6, Firebird::IStatement::PREPARE_PREFETCH_LEGACY_PLAN));
        const QString plan = QString::fromUtf8(statement->getPlan(&st, false)).trimmed();
        statement.reset();
        transaction.commit();
        return plan;
    } catch (const Firebird::FbException& e) {
        throw fb::Error::fromStatus(e.getStatus());
    }
}

// VmRSS is the current resident set and VmHWM its peak, both in kB.
std::int64_t residentKb() { return statusKb("VmRSS"); }
std::int64_t peakResidentKb() { return statusKb("VmHWM"); }

} // namespace bench
