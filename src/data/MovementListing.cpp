#include "data/MovementListing.h"

#include "data/FilterCondition.h"

#include "fb/Codec.h"
#include "fb/Database.h"
#include "fb/RowStore.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QSet>
#include <optional>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace data::movementlist {

namespace {

using TextRef = fb::RowStore::TextRef;

// Up to this many matching clients or case files, their keys go to the server, which then
// reads only their movements; more of them are cheaper to sort out while the rows stream in.
constexpr int MaxKeysSentToServer = 100;
// The engine takes at most 1,500 values in one IN list.
constexpr qsizetype MaxKeysInList = 1000;

// Shared names by key; keys drawn from a generator are dense, so mostly a plain vector.
class NameIndex
{
public:
    void add(qint64 key, TextRef name)
    {
        if (key >= 0 && key < DenseLimit) {
            if (std::size_t(key) >= dense_.size())
                dense_.resize(std::size_t(key) + 1, Missing);
            dense_[std::size_t(key)] = name;
        } else {
            sparse_[key] = name;
        }
    }
    std::optional<TextRef> find(qint64 key) const
    {
        if (key >= 0 && std::size_t(key) < dense_.size()) {
            const TextRef name = dense_[std::size_t(key)];
            return name == Missing ? std::nullopt : std::optional(name);
        }
        const auto it = sparse_.find(key);
        return it == sparse_.end() ? std::nullopt : std::optional(it->second);
    }

private:
    static constexpr qint64 DenseLimit = 1 << 24;
    static constexpr TextRef Missing = ~TextRef(0);
    std::vector<TextRef> dense_;
    std::unordered_map<qint64, TextRef> sparse_;
};

qint64 integerAt(const fb::Statement& s, int column)
{
    return fb::detail::integerAt(s.column(column), s.rowBuffer());
}

// The result columns the names fill, after the movement's own.
enum Joined { TypeName, ActionName, StaffName, ClientName, FileNumber, CourtName, Subject, Closed, RunningBalance };

class MovementListing final : public fb::RowSource
{
public:
    MovementListing(fb::Database& database, const Filter& filter)
        : filter_(filter), transaction_(&database), movements_(&database, &transaction_)
    {
        transaction_.setSnapshot(true);
        transaction_.setReadOnly(true);
    }

    std::vector<fb::Column> open(fb::RowStore& rows) override;
    bool fetch(fb::RowStore& rows, int count) override;
    bool finish(fb::RowStore& rows) override;

private:
    // The keys of the rows of `table` that meet `conditions`; none when there are no conditions.
    std::optional<QSet<qint64>> matchingKeys(const QString& table, const QString& conditions);
    QString prepareConditions();
    // Reads `select id, <names> from <table>` and hands each row with a key to `take`.
    template <typename Take>
    void readNames(const QString& sql, Take take);
    TextRef share(fb::RowStore& rows, Joined column, const fb::Statement& names, int index) const;
    // Reads the names of the case files that `where` picks (all when empty).
    void readFiles(fb::RowStore& rows, const QString& where);
    std::optional<qint64> key(int column) const;
    bool kept(std::optional<qint64> client, std::optional<qint64> file) const;
    void setName(fb::RowStore& rows, int row, Joined column, const NameIndex& names, std::optional<qint64> key) const;
    // False when the case file's names are not read (yet).
    bool setFileNames(fb::RowStore& rows, int row, qint64 file) const;
    void addRunningBalance(fb::RowStore& rows, int row, std::optional<qint64> client);
    // The sum of `client`'s movements before the first listed row in date order.
    qint64 carriedIn(qint64 client);

    Filter filter_;
    fb::Transaction transaction_;
    fb::Statement movements_;
    bool nothingToRead_ = false;
    int ownColumns_ = 0;
    int clientColumn_ = -1, fileColumn_ = -1, typeColumn_ = -1, actionColumn_ = -1, staffColumn_ = -1;
    int debitColumn_ = -1, creditColumn_ = -1, dateColumn_ = -1, idColumn_ = -1;

    std::optional<QSet<qint64>> clients_, files_; // rows kept: the clients and files that match
    NameIndex types_, actions_, staff_, clientNames_, courts_;
    struct FileNames {
        std::optional<TextRef> number, subject, closed;
        std::optional<qint64> court;
    };
    std::unordered_map<qint64, FileNames> fileNames_;
    // The case files are many: the first screenful reads only its own, the next slice all.
    bool fetchedOnce_ = false;
    bool allFilesRead_ = false;

    // The running balance holds while every row with a client has the same one. It starts from
    // what that client's movements before the first listed row carry in, so that each row shows
    // the client's balance after it, whatever the conditions left out before the list begins.
    qint64 balance_ = 0;
    QVariant firstDate_;
    qint64 firstId_ = 0;
    qint64 carried_ = 0;
    int rowsBeforeClient_ = 0; // listed before the first row with a client, so without the carry
    std::optional<qint64> onlyClient_;
    bool severalClients_ = false;
};

std::optional<QSet<qint64>> MovementListing::matchingKeys(const QString& table, const QString& conditions)
{
    if (conditions.isEmpty())
        return std::nullopt;
    fb::Statement select(transaction_.database(), &transaction_);
    select.setSql(u"select id from %1 where 1=1%2"_s.arg(table, conditions));
    select.execute();
    QSet<qint64> keys;
    while (select.fetch())
        keys.insert(select.value(0).toLongLong());
    return keys;
}

// The conditions the server applies; the clients and case files that match are kept for the
// rows' own check.
QString MovementListing::prepareConditions()
{
    QString where = keyEqualsCondition(u"dosya_hareket.PERSONEL_ID"_s, filter_.staffKey)
                    + keyEqualsCondition(u"dosya_hareket.islem_turu"_s, filter_.typeKey);
    where += dateRangeCondition(u"dosya_hareket.tarih"_s, filter_.from, filter_.to);
    clients_ = matchingKeys(u"muvekkil"_s, textContainsCondition(u"adi_unvani"_s, filter_.clientName));
    files_ = matchingKeys(u"dosya"_s, textContainsCondition(u"DOSYA_NO"_s, filter_.fileNumber)
                                          + closedCondition(u"kapandi"_s, filter_.closed));
    for (const auto& [keys, column] : {std::pair{&clients_, u"muvekkil_id"_s}, std::pair{&files_, u"dosya_id"_s}}) {
        if (!*keys)
            continue;
        if ((*keys)->isEmpty())
            nothingToRead_ = true;
        if ((*keys)->size() > MaxKeysSentToServer)
            continue;
        QStringList list;
        for (qint64 k : **keys)
            list << QString::number(k);
        if (!list.isEmpty())
            where += u" and dosya_hareket.%1 in (%2)"_s.arg(column, list.join(u','));
    }
    return where;
}

template <typename Take>
void MovementListing::readNames(const QString& sql, Take take)
{
    fb::Statement select(transaction_.database(), &transaction_);
    select.setSql(sql);
    select.execute();
    while (select.fetch())
        if (!select.isNull(0))
            take(select);
}

std::vector<fb::Column> MovementListing::open(fb::RowStore& rows)
{
    movements_.setSql(u"select dosya_hareket.* from dosya_hareket where 1=1%1\n"
                      u"order by dosya_hareket.TARIH, dosya_hareket.ID"_s.arg(prepareConditions()));
    movements_.prepare();
    std::vector<fb::Column> columns = movements_.columns();
    ownColumns_ = int(columns.size());
    clientColumn_ = movements_.columnIndex(u"MUVEKKIL_ID"_s);
    fileColumn_ = movements_.columnIndex(u"DOSYA_ID"_s);
    typeColumn_ = movements_.columnIndex(u"ISLEM_TURU"_s);
    actionColumn_ = movements_.columnIndex(u"ISLEM_TURU_DETAY"_s);
    staffColumn_ = movements_.columnIndex(u"PERSONEL_ID"_s);
    debitColumn_ = movements_.columnIndex(u"BORCU"_s);
    creditColumn_ = movements_.columnIndex(u"ALACAGI"_s);
    dateColumn_ = movements_.columnIndex(u"TARIH"_s);
    idColumn_ = movements_.columnIndex(u"ID"_s);

    // The store is laid out before the names are read, so that each name is kept in its
    // column once; the lengths are those of the small tables' columns.
    auto textColumn = [&](const QString& name, unsigned charLength) {
        fb::Column c;
        c.name = name;
        c.type = fb::FieldType::Text;
        c.charLength = charLength;
        return c;
    };
    const QList<QPair<QString, unsigned>> names{
        {u"ISLEM_TURU1"_s, 250}, {u"ISLEM_TURU_DETAY1"_s, 250}, {u"ADI_UNVANI"_s, 250}, {u"MUVEKKIL"_s, 250},
        {u"DOSYA_NO"_s, 50},     {u"MAHKEME"_s, 250},           {u"KONUSU"_s, 250},     {u"KAPANDI"_s, 10}};
    for (const auto& [name, length] : names)
        columns.push_back(textColumn(name, length));
    columns.push_back(movements_.column(debitColumn_).computedLike(u"YURUYEN_BAKIYE"_s)); // an amount
    rows.reset(columns);

    auto simple = [&](const QString& table, const QString& field, Joined joined, NameIndex& index) {
        readNames(u"select id, %1 from %2"_s.arg(field, table), [&](const fb::Statement& s) {
            if (!s.isNull(1))
                index.add(integerAt(s, 0), share(rows, joined, s, 1));
        });
    };
    simple(u"islem_turu"_s, u"islem_turu"_s, TypeName, types_);
    simple(u"islem_turu_detay"_s, u"islem_turu_detay"_s, ActionName, actions_);
    simple(u"personel"_s, u"adi_unvani"_s, StaffName, staff_);
    simple(u"muvekkil"_s, u"adi_unvani"_s, ClientName, clientNames_);
    simple(u"mahkeme"_s, u"mahkeme"_s, CourtName, courts_);
    if (!nothingToRead_)
        movements_.execute();
    return columns;
}

// Straight from the fetched message: there are tens of thousands of names.
TextRef MovementListing::share(fb::RowStore& rows, Joined column, const fb::Statement& names, int index) const
{
    return rows.shareText(ownColumns_ + int(column), fb::detail::textAt(names.column(index), names.rowBuffer()));
}

void MovementListing::readFiles(fb::RowStore& rows, const QString& where)
{
    readNames(u"select id, dosya_no, konusu, kapandi, mahkeme_id from dosya "_s + where, [&](const fb::Statement& s) {
        FileNames& f = fileNames_[integerAt(s, 0)];
        if (!s.isNull(1))
            f.number = share(rows, FileNumber, s, 1);
        if (!s.isNull(2))
            f.subject = share(rows, Subject, s, 2);
        if (!s.isNull(3))
            f.closed = share(rows, Closed, s, 3);
        if (!s.isNull(4))
            f.court = integerAt(s, 4);
    });
}

std::optional<qint64> MovementListing::key(int column) const
{
    const fb::Column& c = movements_.column(column);
    if (fb::detail::isNullAt(c, movements_.rowBuffer()))
        return std::nullopt;
    return fb::detail::integerAt(c, movements_.rowBuffer());
}

bool MovementListing::kept(std::optional<qint64> client, std::optional<qint64> file) const
{
    if (clients_ && !(client && clients_->contains(*client)))
        return false;
    return !files_ || (file && files_->contains(*file));
}

void MovementListing::setName(fb::RowStore& rows, int row, Joined column, const NameIndex& names,
                              std::optional<qint64> key) const
{
    if (!key)
        return;
    if (const auto name = names.find(*key))
        rows.setText(row, ownColumns_ + int(column), *name);
}

bool MovementListing::setFileNames(fb::RowStore& rows, int row, qint64 file) const
{
    const auto it = fileNames_.find(file);
    if (it == fileNames_.end())
        return false;
    const FileNames& f = it->second;
    for (const auto& [joined, name] :
         {std::pair{FileNumber, f.number}, std::pair{Subject, f.subject}, std::pair{Closed, f.closed}})
        if (name)
            rows.setText(row, ownColumns_ + int(joined), *name);
    setName(rows, row, CourtName, courts_, f.court);
    return true;
}

qint64 MovementListing::carriedIn(qint64 client)
{
    fb::Statement sum(transaction_.database(), &transaction_);
    const QString before = firstDate_.isNull()
                               ? u"tarih is null and id < ?"_s
                               : u"(tarih is null or tarih < ? or (tarih = ? and id < ?))"_s;
    sum.setSql(u"select cast(coalesce(sum(borcu - alacagi), 0) * 100 as bigint) from dosya_hareket "
               u"where muvekkil_id = ? and "_s + before);
    int param = 0;
    sum.setParam(param++, client);
    if (!firstDate_.isNull()) {
        sum.setParam(param++, firstDate_);
        sum.setParam(param++, firstDate_);
    }
    sum.setParam(param, firstId_);
    sum.execute();
    const qint64 cents = sum.fetch() ? sum.value(0).toLongLong() : 0;
    sum.close();
    return cents;
}

void MovementListing::addRunningBalance(fb::RowStore& rows, int row, std::optional<qint64> client)
{
    if (row == 0) {
        firstDate_ = movements_.value(dateColumn_);
        firstId_ = key(idColumn_).value_or(0);
    }
    if (client && !severalClients_) {
        if (!onlyClient_) {
            onlyClient_ = client;
            carried_ = carriedIn(*client);
            balance_ += carried_;
            rowsBeforeClient_ = row;
        } else if (*onlyClient_ != *client) {
            severalClients_ = true; // a list of several clients has no running balance
            rows.clearColumn(ownColumns_ + RunningBalance);
        }
    }
    if (severalClients_)
        return;
    // As sum(BORCU - ALACAGI) over the date order: a row missing either amount adds nothing.
    const auto debit = key(debitColumn_), credit = key(creditColumn_);
    if (debit && credit)
        balance_ += *debit - *credit;
    rows.setInteger(row, ownColumns_ + RunningBalance, balance_);
}

bool MovementListing::fetch(fb::RowStore& rows, int count)
{
    if (nothingToRead_)
        return false;
    if (fetchedOnce_ && !allFilesRead_) {
        readFiles(rows, QString());
        allFilesRead_ = true;
    }
    std::vector<std::pair<int, qint64>> waiting; // rows whose case file is not read yet
    bool more = true;
    for (int n = 0; n < count; ++n) {
        if (!movements_.fetch()) {
            more = false;
            break;
        }
        const auto client = key(clientColumn_), file = key(fileColumn_);
        if (!kept(client, file))
            continue;
        rows.appendFetched(movements_);
        const int row = rows.rowCount() - 1;
        setName(rows, row, TypeName, types_, key(typeColumn_));
        setName(rows, row, ActionName, actions_, key(actionColumn_));
        setName(rows, row, StaffName, staff_, key(staffColumn_));
        setName(rows, row, ClientName, clientNames_, client);
        if (file && !setFileNames(rows, row, *file) && !allFilesRead_)
            waiting.emplace_back(row, *file);
        addRunningBalance(rows, row, client);
    }
    fetchedOnce_ = true;
    if (!waiting.empty()) {
        QSet<qint64> keys;
        for (const auto& [row, file] : waiting)
            keys.insert(file);
        QStringList list;
        for (qint64 k : keys)
            list << QString::number(k);
        for (qsizetype first = 0; first < list.size(); first += MaxKeysInList)
            readFiles(rows, u"where id in (%1)"_s.arg(list.mid(first, MaxKeysInList).join(u',')));
        for (const auto& [row, file] : waiting)
            setFileNames(rows, row, file);
    }
    return more;
}

bool MovementListing::finish(fb::RowStore& rows)
{
    movements_.close();
    transaction_.commit();
    // Rows none of which has a client have no running balance either.
    if (!onlyClient_) {
        if (rows.rowCount() == 0)
            return false;
        rows.clearColumn(ownColumns_ + RunningBalance);
        return true;
    }
    // Rows without a client before the client's first were listed before the carry was known.
    if (severalClients_ || carried_ == 0 || rowsBeforeClient_ == 0)
        return false;
    for (int row = 0; row < rowsBeforeClient_; ++row)
        rows.setInteger(row, ownColumns_ + RunningBalance, rows.integer(row, ownColumns_ + RunningBalance) + carried_);
    return true;
}

} // namespace

std::unique_ptr<fb::RowSource> streamedListing(fb::Database& database, const Filter& filter)
{
    return std::make_unique<MovementListing>(database, filter);
}

} // namespace data::movementlist
