// Times the list statements of the three tabs on a synthetic firm of a given size: each
// through fb::Dataset and, beside it, through a plain fetch loop on the same client API,
// so the cost of our data layer shows as a ratio. Also reports the memory the rows take.
#include "ListQueries.h"
#include "data/FirmSchema.h"
#include "fb/Dataset.h"
#include "Measure.h"
#include "SyntheticFirm.h"

#include "fb/Database.h"
#include "fb/Error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Each timing is the best of this many runs; the insert test below uses the same count.
constexpr int Runs = 3;
// Above these ratios printTable marks a cell with "!"; they only affect the printout, not the AIM
// lines.
constexpr double AimTimeRatio = 1.3;
constexpr double AimMemoryRatio = 2.0;

struct Figures {
    QString title;
    bench::PlainRun plain;     // best of the runs
    bench::DatasetRun dataset; // best time of the runs; memory of the first
    std::int64_t peakKb = 0;
    double floorMs = 0;        // best plain fetch of the list's own rows; 0 without a floor
    double first100Ms = 0;     // to the 100th row of the list's statement
};

// One line a script can read: the aim's name, what was measured, its limit and the verdict.
struct Aim {
    // printAims prints "ok" when measured is at most limit, else "MISSED".
    QString name;
    double measured;
    double limit;
};

// Measures one list query: a warm-up run that is not counted, then Runs rounds of a plain fetch
// and a dataset open, the floor query if one is given, and the time to the first 100 rows.
Figures measure(fb::Database* db, const bench::ListQuery& query)
{
    Figures f;
    f.title = query.title;
    // Queries with a source are opened as a Dataset over that row source; the others open a
    // Dataset on the SQL text.
    const fb::RowSourceFactory listing = query.source ? query.source(*db) : nullptr;
    const auto loading = query.streamed ? fb::Dataset::Loading::InSlices : fb::Dataset::Loading::AllAtOnce;
    // A streamed listing's joined select is only the comparison, and slow: it runs once.
    const int plainRuns = query.streamed ? 1 : Runs;
    if (listing) // warms the page cache
        bench::sourcedOpen(listing, loading);
    else
        bench::plainFetch(db, query.sql);
    // Plain and dataset runs alternate so both see the same cache state; the dataset keeps the
    // memory figures of its first run and only the best time of the later ones.
    for (int run = 0; run < Runs; ++run) {
        if (run < plainRuns) {
            const bench::PlainRun plain = bench::plainFetch(db, query.sql);
            if (run == 0 || plain.ms < f.plain.ms)
                f.plain = plain;
        }
        const bench::DatasetRun dataset = listing ? bench::sourcedOpen(listing, loading) : bench::datasetOpen(db, query.sql);
        if (run == 0)
            f.dataset = dataset;
        else
            f.dataset.ms = std::min(f.dataset.ms, dataset.ms);
    }
    // Read after the runs, so it is the process's peak so far, including all earlier queries.
    f.peakKb = bench::peakResidentKb();
    // The floor ratio stays 0 without a floor statement, which printFloors shows as "-" and main
    // skips when building aims.
    if (!query.floorSql.isEmpty()) {
        for (int run = 0; run < Runs; ++run) {
            const double ms = bench::plainFetch(db, query.floorSql).ms;
            f.floorMs = run == 0 ? ms : std::min(f.floorMs, ms);
        }
    }
    // Streamed listings are timed to their first visible rows; the others to the 100th row of
    // their plain statement.
    f.first100Ms = query.streamed ? bench::streamedFirstRowsMs(listing) : bench::firstRowsMs(db, query.sql, 100);
    return f;
}

void printFloors(QTextStream& out, const std::vector<Figures>& all)
{
    // One row per query: floor time, dataset time over floor time, and time to the first 100 rows.
    // Example: dataset 130 ms over floor 100 ms prints 1.30.
    out << u"\nSorgu                   Taban ms  Oran  İlk 100 ms\n"_s;
    for (const Figures& f : all) {
        out << f.title.leftJustified(22)
            << (f.floorMs > 0 ? QString::number(f.floorMs, 'f', 1) : u"-"_s).rightJustified(10)
            << (f.floorMs > 0 ? QString::number(f.dataset.ms / f.floorMs, 'f', 2) : u"-"_s).rightJustified(6)
            << QString::number(f.first100Ms, 'f', 1).rightJustified(12) << '\n';
    }
}

void printAims(QTextStream& out, const QList<Aim>& aims)
{
    // One line per aim, e.g. measured 1.2 against limit 1.15 prints "AIM <name> 1.200 1.150
    // MISSED".
    for (const Aim& a : aims)
        out << u"AIM %1 %2 %3 %4\n"_s.arg(a.name)
                   .arg(a.measured, 0, 'f', 3)
                   .arg(a.limit, 0, 'f', 3)
                   .arg(a.measured <= a.limit ? u"ok"_s : u"MISSED"_s);
}

// Bytes to MiB with one decimal: 1572864 bytes prints 1.5.
QString mib(double bytes) { return QString::number(bytes / (1024.0 * 1024.0), 'f', 1); }

void printTable(QTextStream& out, const std::vector<Figures>& all)
{
    const QStringList header{u"Sorgu"_s, u"Satır"_s, u"Düz ms"_s, u"Dataset ms"_s, u"Oran"_s, u"Ham MiB"_s,
                             u"Bellek MiB"_s, u"Bellek/Ham"_s, u"RSS artışı MiB"_s, u"Heap artışı MiB"_s,
                             u"Tepe RSS MiB"_s};
    // One width per column of the header, in the same order; the first column is left-justified,
    // the rest right-justified.
    const std::vector<int> widths{22, 9, 9, 11, 6, 9, 11, 11, 15, 16, 13};
    auto printRow = [&](const QStringList& cells) {
        for (int i = 0; i < cells.size(); ++i)
            out << (i == 0 ? cells[i].leftJustified(widths[0]) : cells[i].rightJustified(widths[size_t(i)]));
        out << '\n';
    };
    printRow(header);
    for (const Figures& f : all) {
        // Both ratios print as 0.00 when the plain run gave no time or no raw bytes, instead of
        // dividing by zero.
        const double timeRatio = f.plain.ms > 0 ? f.dataset.ms / f.plain.ms : 0;
        const double memoryRatio = f.plain.rawBytes > 0 ? double(f.dataset.storeBytes) / double(f.plain.rawBytes) : 0;
        printRow({f.title, QString::number(f.dataset.rows), QString::number(f.plain.ms, 'f', 1),
                  QString::number(f.dataset.ms, 'f', 1),
                  QString::number(timeRatio, 'f', 2) + (timeRatio > AimTimeRatio ? u"!"_s : u" "_s),
                  mib(double(f.plain.rawBytes)), mib(double(f.dataset.storeBytes)),
                  QString::number(memoryRatio, 'f', 2) + (memoryRatio > AimMemoryRatio ? u"!"_s : u" "_s),
                  mib(double(f.dataset.rssGrowthKb) * 1024), mib(double(f.dataset.heapGrowth)),
                  mib(double(f.peakKb) * 1024)});
    }
    out << u"Hedef: oran ≤ %1, bellek ≤ %2 × ham bayt (aşanlar \"!\" ile işaretli). Süreler %3 çalıştırmanın en "
           u"iyisi; bellek ilk açılıştan. Tepe RSS o sorgudan sonra süreç tepesi (VmHWM).\n"_s
               .arg(AimTimeRatio)
               .arg(AimMemoryRatio)
               .arg(Runs);
    out << u"Akışlı listelerde (Tüm Kayıtlar, Sorgula) \"Düz\" aynı listenin motorda birleştirilen tek sorgusudur "
           u"(bir kez); Dataset süresi son satıra kadar yüklemedir.\n"_s;
}

// Exits with status 2 when the value is not an integer or is zero or negative, before any database
// is touched.
int positiveOption(const QCommandLineParser& parser, const QCommandLineOption& option, QTextStream& err)
{
    bool ok = false;
    const int n = parser.value(option).toInt(&ok);
    if (!ok || n <= 0) {
        err << u"--%1 için pozitif bir tam sayı verin.\n"_s.arg(option.names().first());
        std::exit(2);
    }
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"tirvo-bench"_s);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Liste sorgularının hızını ve belleğini sentetik bir firmada ölçer."_s);
    parser.addHelpOption();
    const QCommandLineOption clients(u"clients"_s, u"Müvekkil sayısı."_s, u"N"_s, u"10000"_s);
    const QCommandLineOption files(u"files"_s, u"Dosya sayısı."_s, u"N"_s, u"30000"_s);
    const QCommandLineOption movements(u"movements"_s, u"Hareket sayısı."_s, u"N"_s, u"1000000"_s);
    const QCommandLineOption dir(u"dir"_s, u"Sentetik firmanın tutulduğu klasör."_s, u"KLASÖR"_s,
                                 u"/tmp/tirvo-bench"_s);
    const QCommandLineOption insertsOnly(u"inserts-only"_s,
                                         u"Yalnızca hareket eklemeyi (bakiye tetikleyicisiyle ve tetikleyicisiz) ölçer."_s);
    parser.addOptions({clients, files, movements, dir, insertsOnly});
    parser.process(app);

    // The sizes also name the database file, so each distinct size builds its own firm.
    const bench::FirmSize size{positiveOption(parser, clients, err), positiveOption(parser, files, err),
                               positiveOption(parser, movements, err)};
    try {
        bench::SyntheticFirm firm(QDir(parser.value(dir)).absolutePath(), size);
        firm.ensureBuilt(out);

        fb::Database db;
        db.setDatabaseName(firm.path());
        db.open();
        // As signing in does: a firm made by an earlier build is brought up to date, the
        // balance rows compacted.
        data::firmschema::upgrade(db);
        data::firmschema::compactBalances(db);

        // With --inserts-only the list is empty, so the plan, table and floor sections print
        // nothing and only the insert timing runs.
        const QList<bench::ListQuery> queries = parser.isSet(insertsOnly) ? QList<bench::ListQuery>() : bench::listQueries();
        for (const bench::ListQuery& q : queries) {
            // planSql, when given, is the statement whose plan is shown instead of the list's own
            // SQL.
            const QString plan = bench::planOf(&db, q.planSql.isEmpty() ? q.sql : q.planSql);
            out << q.title << u":\n  "_s << QString(plan).replace(u'\n', u"\n  "_s) << '\n';
            // Only a warning: measuring goes on even when the expected plan text is missing.
            if (!q.expectedInPlan.isEmpty() && !plan.contains(q.expectedInPlan))
                out << u"  UYARI: planda \"%1\" yok.\n"_s.arg(q.expectedInPlan);
        }
        out << Qt::flush;

        std::vector<Figures> all;
        for (const bench::ListQuery& q : queries) {
            all.push_back(measure(&db, q));
            out << u"  ölçüldü: %1\n"_s.arg(q.title) << Qt::flush;
        }
        out << '\n';
        printTable(out, all);
        printFloors(out, all);

        QList<Aim> aims;
        // queries and all have the same order because measure was called once per query in turn,
        // so index i pairs each query with its figures.
        for (size_t i = 0; i < all.size(); ++i) {
            const bench::ListQuery& q = queries[qsizetype(i)];
            // Queries without a floor give no aim here, since the ratio would be meaningless.
            if (!q.aim.isEmpty() && all[i].floorMs > 0)
                aims.append({q.aim, all[i].dataset.ms / all[i].floorMs, q.aimLimit});
            if (q.aim == u"all_movements_vs_floor"_s) {
                // The first 100 rows must appear within 2% of the full load time, and the rows
                // must take at most twice their raw message bytes; max(1, ...) avoids dividing by
                // zero bytes.
                aims.append({u"all_movements_first_rows_share"_s, all[i].first100Ms / all[i].dataset.ms, 0.02});
                aims.append({u"all_movements_memory_vs_raw"_s,
                             double(all[i].dataset.storeBytes) / double(std::max<std::int64_t>(1, all[i].plain.rawBytes)),
                             2.0});
            }
        }
        constexpr int Inserts = 10000;
        double with = 0, without = 0;
        // With and without the trigger are run in turn in each round, and the best of each is
        // kept.
        for (int run = 0; run < Runs; ++run) {
            const double w = bench::insertMovementsMs(&db, Inserts, true);
            const double wo = bench::insertMovementsMs(&db, Inserts, false);
            with = run == 0 ? w : std::min(with, w);
            without = run == 0 ? wo : std::min(without, wo);
        }
        out << u"\n%1 hareket ekleme: bakiye tetikleyicisiyle %2 ms, tetikleyicisiz %3 ms\n\n"_s.arg(Inserts)
                   .arg(with, 0, 'f', 1)
                   .arg(without, 0, 'f', 1);
        // The balance trigger may add at most 15% to the insert time.
        aims.append({u"insert_with_balances_vs_without"_s, with / without, 1.15});
        printAims(out, aims);
        db.close();
    } catch (const fb::Error& e) {
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}
