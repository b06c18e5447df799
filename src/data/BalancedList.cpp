/*
 * Implements fb::RowSource for balancedList, and the calls must come in order: open, then fetch
 * until it returns false, then finish. open reads the movement balances into a map keyed by client
 * or case-file id. It then prepares the row select, appends three computed amount columns and
 * executes. fetch copies rows in batches and fills the appended columns from the map. finish
 * commits and sorts the stored rows in memory. All reads run in one snapshot transaction owned by
 * the object, and open sets the column indexes that fetch and finish use.
 */
#include "data/BalancedList.h"

#include "fb/Codec.h"
#include "fb/RowStore.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "text/TurkishCollation.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace data {

namespace {

class BalancedList final : public fb::RowSource
{
public:
    // key_ is the balance table's id column for the chosen kind. Only client lists are grouped by
    // the engine. The transaction is made snapshot and read-only before any statement runs on it.
    BalancedList(fb::Database& database, const QString& select, BalanceOf balanceOf, const QString& orderBy)
        : select_(select), key_(balanceOf == BalanceOf::Client ? u"muvekkil_id"_s : u"dosya_id"_s),
          sumInEngine_(balanceOf == BalanceOf::Client), orderBy_(orderBy),
          transaction_(&database), rows_(&database, &transaction_)
    {
        transaction_.setSnapshot(true);
        transaction_.setReadOnly(true);
    }

    std::vector<fb::Column> open(fb::RowStore& rows) override
    {
        // A client has a balance row for each of its case files, folded best by the engine; a
        // case file has about one once compacted, and the engine's grouping would only add a sort.
        fb::Statement sums(transaction_.database(), &transaction_);
        sums.setSql(sumInEngine_ ? u"select %1, sum(borcu), sum(alacagi) from hareket_bakiye where %1 is not null "
                                   u"group by %1"_s.arg(key_)
                                 : u"select %1, borcu, alacagi from hareket_bakiye where %1 is not null"_s.arg(key_));
        sums.execute();
        while (sums.fetch()) {
            // operator[] starts a new id at {0, 0}, so ungrouped case-file rows with the same id
            // still add up. For example, rows 100/0 and 0/40 for id 7 give {100, 40}.
            auto& [debit, credit] = sums_[value(sums, 0)];
            debit += value(sums, 1);
            credit += value(sums, 2);
        }

        rows_.setSql(select_);
        rows_.prepare();
        std::vector<fb::Column> columns = rows_.columns();
        // ownColumns_ is the index of the first appended column. With a 12-column select, BORCU is
        // column 12, ALACAGI 13 and BAKIYE 14.
        ownColumns_ = int(columns.size());
        idColumn_ = rows_.columnIndex(u"ID"_s);
        // Amounts like the summed ones.
        for (const auto& [name, like] : {std::pair{u"BORCU"_s, 1}, std::pair{u"ALACAGI"_s, 2}, std::pair{u"BAKIYE"_s, 1}})
            columns.push_back(sums.column(like).computedLike(name));
        // The store takes the widened column list before any row arrives, so appendFetched and
        // setInteger find room for the three amounts.
        rows.reset(columns);
        rows_.execute();
        return columns;
    }

    bool fetch(fb::RowStore& rows, int count) override
    {
        for (int n = 0; n < count; ++n) {
            if (!rows_.fetch())
                return false;
            rows.appendFetched(rows_);
            const int row = rows.rowCount() - 1;
            const auto it = sums_.find(value(rows_, idColumn_));
            // A row whose id has no movements gets 0 debit, 0 credit and so 0 balance.
            const auto [debit, credit] = it == sums_.end() ? std::pair<qint64, qint64>{0, 0} : it->second;
            rows.setInteger(row, ownColumns_, debit);
            rows.setInteger(row, ownColumns_ + 1, credit);
            // The balance is debit minus credit: 150 and 40 give 110, and more credit than debit
            // gives a negative balance.
            rows.setInteger(row, ownColumns_ + 2, debit - credit);
        }
        // true means the whole batch was filled. false, returned above, means the select ran out,
        // possibly after appending part of a batch.
        return true;
    }

    bool finish(fb::RowStore& rows) override
    {
        rows_.close();
        // The transaction is committed once the cursor is closed. The sort below works only on
        // stored rows and needs no transaction.
        transaction_.commit();
        const std::vector<qint64> ranks = fb::textRanks(rows, rows_.columnIndex(orderBy_), platform::turkishCollator());
        std::vector<int> positions(std::size_t(rows.rowCount()));
        std::iota(positions.begin(), positions.end(), 0);
        // positions is a permutation of row indexes, ordered by Turkish collation rank of the
        // orderBy column, with ID breaking ties so the order is stable between runs.
        std::sort(positions.begin(), positions.end(), [&](int a, int b) {
            if (ranks[std::size_t(a)] != ranks[std::size_t(b)])
                return ranks[std::size_t(a)] < ranks[std::size_t(b)];
            return rows.integer(a, idColumn_) < rows.integer(b, idColumn_);
        });
        rows.reorder(positions);
        return true;
    }

private:
    // A whole number or amount of the current row, 0 when null.
    static qint64 value(const fb::Statement& s, int column)
    {
        const fb::Column& c = s.column(column);
        return fb::detail::isNullAt(c, s.rowBuffer()) ? 0 : fb::detail::integerAt(c, s.rowBuffer());
    }

    QString select_;
    QString key_;
    bool sumInEngine_;
    QString orderBy_;
    fb::Transaction transaction_;
    fb::Statement rows_;
    // Maps each client or case-file id to its summed {debit, credit}. It is filled in open and
    // only read afterwards.
    std::unordered_map<qint64, std::pair<qint64, qint64>> sums_;
    int ownColumns_ = 0;
    int idColumn_ = -1;
};

} // namespace

std::unique_ptr<fb::RowSource> balancedList(fb::Database& database, const QString& select, BalanceOf balanceOf,
                                            const QString& orderBy)
{
    return std::make_unique<BalancedList>(database, select, balanceOf, orderBy);
}

} // namespace data
