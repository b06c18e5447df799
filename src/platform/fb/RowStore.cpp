/*
 * Keeps a dataset's rows column by column: each column has fixed-width cells, one null bit per row
 * and, for Text and Binary, an arena whose references sit in the cells. Every new row, whether
 * fetched, inserted or rewritten, takes the next physical index from newPhysicalRow, which marks
 * it null in every column before any value is stored. Readers take a position, map it through
 * order_ to a physical index and read that column's cell. Editing and sorting change only order_,
 * so physical rows and their bytes stay until clear or reset, and reset must run first because it
 * builds the columns.
 */
#include "RowStore.h"
#include "Codec.h"
#include "Statement.h"

#include <ibase.h>

#include <QCollator>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_map>

namespace fb {

namespace {

// A physical index i lives in chunk i / RowsPerChunk, at slot i % RowsPerChunk.
constexpr std::uint32_t RowsPerChunk = 1u << 16;
// Doubling 16 twelve times gives exactly RowsPerChunk, so the first chunk ends at full size.
constexpr std::uint32_t FirstChunkRows = 16;

// Fixed-size cells in chunks, so growing never copies more than the first chunk. That one
// starts small and doubles up to a full chunk, so a dataset of a few rows stays small.
class FixedSlots
{
public:
    explicit FixedSlots(unsigned width = 8) : width_(width) {}
    unsigned width() const { return width_; }
    // Grows on demand. For i = 20 with a 16-row first chunk, grow makes that chunk 32 rows; for i
    // = 70000 it fills chunk 0 to full size and adds chunk 1. Growing moves the first chunk, so a
    // pointer from an earlier call can go stale.
    unsigned char* at(std::uint32_t i)
    {
        const std::size_t c = i / RowsPerChunk;
        if (c >= chunks_.size() || (c == 0 && i >= firstRows_))
            grow(i);
        return chunks_[c].get() + std::size_t(i % RowsPerChunk) * width_;
    }
    // Never grows, so the slot must already have been reached through the non-const at.
    const unsigned char* at(std::uint32_t i) const
    {
        return chunks_[i / RowsPerChunk].get() + std::size_t(i % RowsPerChunk) * width_;
    }
    std::size_t bytes() const { return allocatedRows_ * width_; }

private:
    void grow(std::uint32_t i)
    {
        const std::size_t c = i / RowsPerChunk;
        // A later chunk needs a full first chunk before it, so that every index keeps the i /
        // RowsPerChunk layout.
        const std::uint32_t firstNeeded = c > 0 ? RowsPerChunk : i + 1;
        if (firstRows_ < firstNeeded) {
            std::uint32_t rows = firstRows_ ? firstRows_ : FirstChunkRows;
            while (rows < firstNeeded)
                rows *= 2;
            // make_unique of an array value-initializes it, so new slots start as zero bytes.
            auto first = std::make_unique<unsigned char[]>(std::size_t(rows) * width_);
            if (chunks_.empty()) {
                chunks_.push_back(std::move(first));
            } else {
                // Only the first chunk is ever reallocated, and its old rows are copied across;
                // later chunks never move.
                std::memcpy(first.get(), chunks_[0].get(), std::size_t(firstRows_) * width_);
                chunks_[0] = std::move(first);
            }
            allocatedRows_ += rows - firstRows_;
            firstRows_ = rows;
        }
        // Adds full chunks up to c, including any that lie between the last chunk and c.
        while (chunks_.size() <= c) {
            chunks_.push_back(std::make_unique<unsigned char[]>(std::size_t(RowsPerChunk) * width_));
            allocatedRows_ += RowsPerChunk;
        }
    }

    unsigned width_;
    std::uint32_t firstRows_ = 0;
    std::size_t allocatedRows_ = 0;
    std::vector<std::unique_ptr<unsigned char[]>> chunks_;
};

// UTF-8 values, each with a varint length, in 1 MiB chunks; a reference packs chunk and position.
class TextArena
{
public:
    // The low 20 bits of a reference give the offset in its chunk, and the higher bits the chunk
    // index.
    static constexpr unsigned PositionBits = 20;
    static constexpr std::size_t ChunkSize = std::size_t(1) << PositionBits;
    static constexpr std::size_t FirstChunkSize = 256;

    std::uint32_t add(std::string_view s)
    {
        unsigned char prefix[5];
        unsigned n = 0;
        // The length is a varint: seven bits a byte, lowest first, with the high bit set on every
        // byte but the last, so 300 becomes 0xAC 0x02. An empty value still takes one prefix byte,
        // so need is never zero.
        for (std::size_t len = s.size();; len >>= 7) {
            prefix[n++] = static_cast<unsigned char>((len & 0x7f) | (len >= 0x80 ? 0x80 : 0));
            if (len < 0x80)
                break;
        }
        const std::size_t need = n + s.size();
        if (chunks_.empty() || used_ + need > capacity_) {
            // Chunks start small and double up to the full size, so a short list stays small;
            // a value larger than a chunk gets a chunk of its own.
            const std::size_t next = chunks_.empty() ? FirstChunkSize : std::min(ChunkSize, capacity_ * 2);
            // A value bigger than the planned chunk gets a chunk of exactly its size. That chunk
            // is then full, and doubling goes on from its size.
            capacity_ = std::max(next, need);
            chunks_.push_back(std::make_unique<char[]>(capacity_));
            used_ = 0;
            allocated_ += capacity_;
        }
        char* p = chunks_.back().get() + used_;
        std::memcpy(p, prefix, n);
        std::memcpy(p + n, s.data(), s.size());
        // The reference is taken before used_ advances, so it points at the prefix. Chunks never
        // move, so references and views from get stay valid while the arena lives.
        const std::uint32_t ref = std::uint32_t(((chunks_.size() - 1) << PositionBits) | used_);
        used_ += need;
        return ref;
    }

    std::string_view get(std::uint32_t ref) const
    {
        // Decodes the prefix that add wrote and returns a view of the bytes after it, without
        // copying.
        const char* p = chunks_[ref >> PositionBits].get() + (ref & (ChunkSize - 1));
        std::size_t len = 0;
        unsigned shift = 0;
        for (;; shift += 7) {
            const auto b = static_cast<unsigned char>(*p++);
            len |= std::size_t(b & 0x7f) << shift;
            if (!(b & 0x80))
                break;
        }
        return {p, len};
    }

    std::size_t bytes() const { return allocated_; }

private:
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
    std::size_t allocated_ = 0;
};

// Used when a spec gives no width. Text and Binary cells hold a four-byte arena reference, and
// Timestamp holds a date plus a time.
unsigned naturalWidth(FieldType type)
{
    switch (type) {
    case FieldType::Integer: return 8;
    case FieldType::Double: return 8;
    case FieldType::Date: return 4;
    case FieldType::Time: return 4;
    case FieldType::Timestamp: return 8;
    case FieldType::Boolean: return 1;
    case FieldType::Text:
    case FieldType::Binary: return 4;
    }
    return 8;
}

// Uses memcpy, so a value can be written at any byte address whatever T's alignment.
template <typename T>
void put(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

} // namespace

// The cell at physical row p means something only while bit p of nullBits is clear.
struct RowStore::ColumnData {
    FieldType type;
    int scale;
    FixedSlots cells;
    // Holds 64 rows a word: row p is bit p & 63 of word p >> 6, and a set bit means null.
    std::vector<std::uint64_t> nullBits;
    TextArena arena;

    ColumnData(const ColumnSpec& layout)
        : type(layout.type), scale(layout.scale), cells(layout.width ? layout.width : naturalWidth(layout.type)) {}

    // Never resizes, so p must come from newPhysicalRow, which sets that bit in every column.
    bool isNull(std::uint32_t p) const { return (nullBits[p >> 6] >> (p & 63)) & 1u; }
    void setNull(std::uint32_t p, bool null)
    {
        if (nullBits.size() <= (p >> 6))
            nullBits.resize((p >> 6) + 1, 0);
        if (null)
            nullBits[p >> 6] |= (std::uint64_t(1) << (p & 63));
        else
            nullBits[p >> 6] &= ~(std::uint64_t(1) << (p & 63));
    }

    // Width 1 is read unsigned, so such a cell holds 0 to 255; this is the range putInteger's
    // check allows, and it is how Boolean cells yield 0 or 1.
    qint64 integerAt(std::uint32_t p) const
    {
        const unsigned char* s = cells.at(p);
        switch (cells.width()) {
        case 1: return *s;
        case 2: return detail::load<qint16>(s);
        case 4: return detail::load<qint32>(s);
        default: return detail::load<qint64>(s);
        }
    }

    // Stores an integer at the column's width; a value too wide for it widens the column.
    void putInteger(std::uint32_t p, qint64 v, std::uint32_t physicalRows)
    {
        const unsigned w = cells.width();
        // A value fits when it survives a round trip through the width. A width-2 SMALLINT cell
        // takes 30000 but not 40000, because qint16(40000) differs.
        const bool fits = w >= 8 || (w == 4 && v == qint32(v)) || (w == 2 && v == qint16(v)) || (w == 1 && v == quint8(v));
        if (!fits) {
            // Copies every other physical row as 64 bits and skips p, which is written just below.
            // physicalRows must already count p. The column then stays at width 8, also after
            // clear.
            FixedSlots wider(8);
            for (std::uint32_t i = 0; i < physicalRows; ++i)
                if (i != p)
                    put<qint64>(wider.at(i), integerAt(i));
            cells = std::move(wider);
        }
        unsigned char* s = cells.at(p);
        switch (cells.width()) {
        case 1: *s = static_cast<unsigned char>(v); break;
        case 2: put<qint16>(s, qint16(v)); break;
        case 4: put<qint32>(s, qint32(v)); break;
        default: put<qint64>(s, v); break;
        }
    }
};

RowStore::RowStore() = default;
RowStore::~RowStore() = default;
RowStore::RowStore(RowStore&&) noexcept = default;
RowStore& RowStore::operator=(RowStore&&) noexcept = default;

// Integer cells take their SQL type's width: SMALLINT 2, INTEGER 4, any other 8. Other types keep
// 0 and get naturalWidth.
RowStore::ColumnSpec RowStore::specOf(const Column& c)
{
    ColumnSpec layout{c.type, c.scale, 0};
    if (c.type == FieldType::Integer)
        layout.width = c.sqlType == SQL_SHORT ? 2 : c.sqlType == SQL_LONG ? 4 : 8;
    return layout;
}

// Drops every row and arena, so views and TextRefs taken before no longer apply.
void RowStore::reset(const std::vector<ColumnSpec>& columns)
{
    columns_.clear();
    for (const ColumnSpec& request : columns)
        columns_.push_back(std::make_unique<ColumnData>(request));
    order_.clear();
    physicalRows_ = 0;
}

void RowStore::reset(const std::vector<Column>& columns)
{
    std::vector<ColumnSpec> layouts;
    for (const Column& c : columns)
        layouts.push_back(specOf(c));
    reset(layouts);
}

void RowStore::clear()
{
    std::vector<ColumnSpec> layouts;
    for (const auto& c : columns_)
        layouts.push_back({c->type, c->scale, c->type == FieldType::Integer ? c->cells.width() : 0});
    reset(layouts);
}

FieldType RowStore::type(int column) const { return columns_[size_t(column)]->type; }
int RowStore::scale(int column) const { return columns_[size_t(column)]->scale; }

bool RowStore::isNull(int row, int column) const
{
    return columns_[size_t(column)]->isNull(order_[size_t(row)]);
}

// A null gives 0. A Double is truncated toward zero by the cast, so 2.9 gives 2.
qint64 RowStore::integer(int row, int column) const
{
    const ColumnData& c = *columns_[size_t(column)];
    const std::uint32_t p = order_[size_t(row)];
    if (c.isNull(p))
        return 0;
    if (c.type == FieldType::Double)
        return qint64(detail::load<double>(c.cells.at(p)));
    return c.integerAt(p);
}

double RowStore::real(int row, int column) const
{
    const ColumnData& c = *columns_[size_t(column)];
    const std::uint32_t p = order_[size_t(row)];
    if (c.isNull(p))
        return 0;
    if (c.type == FieldType::Double)
        return detail::load<double>(c.cells.at(p));
    // Divides by ten once for each negative scale step: a cell of 1250 with scale -2 gives 12.5. A
    // positive scale is not applied.
    double v = double(c.integerAt(p));
    for (int s = c.scale; s < 0; ++s)
        v /= 10;
    return v;
}

// Empty for null and for non-text columns. Otherwise the view points into the column's arena and
// lasts until the store is cleared or reset.
std::string_view RowStore::utf8(int row, int column) const
{
    const ColumnData& c = *columns_[size_t(column)];
    const std::uint32_t p = order_[size_t(row)];
    if (c.isNull(p) || (c.type != FieldType::Text && c.type != FieldType::Binary))
        return {};
    return c.arena.get(detail::load<std::uint32_t>(c.cells.at(p)));
}

QString RowStore::text(int row, int column) const
{
    const std::string_view s = utf8(row, column);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

qint64 RowStore::julianDay(int row, int column) const
{
    const ColumnData& c = *columns_[size_t(column)];
    const std::uint32_t p = order_[size_t(row)];
    if (c.isNull(p))
        return 0;
    // The first four bytes of an ISC_TIMESTAMP are its date, so loading an ISC_DATE from the
    // cell's start reads the day of either type. A null gives 0.
    return detail::IscDateBase + detail::load<ISC_DATE>(c.cells.at(p));
}

QVariant RowStore::value(int row, int column) const
{
    const ColumnData& c = *columns_[size_t(column)];
    const std::uint32_t p = order_[size_t(row)];
    if (c.isNull(p))
        return {};
    const unsigned char* s = c.cells.at(p);
    switch (c.type) {
    case FieldType::Integer: return QVariant(qlonglong(c.integerAt(p)));
    case FieldType::Double: return QVariant(detail::load<double>(s));
    case FieldType::Date: return QVariant(detail::decodeDate(detail::load<ISC_DATE>(s)));
    case FieldType::Time: return QVariant(detail::decodeTime(detail::load<ISC_TIME>(s)));
    case FieldType::Timestamp: return QVariant(detail::decodeTimestamp(detail::load<ISC_TIMESTAMP>(s)));
    case FieldType::Boolean: return QVariant(*s != 0);
    // Text goes through text(), which maps the row again; Binary comes out as raw bytes.
    case FieldType::Text: return QVariant(text(row, column));
    case FieldType::Binary: {
        const std::string_view b = utf8(row, column);
        return QVariant(QByteArray(b.data(), qsizetype(b.size())));
    }
    }
    return {};
}

std::vector<QVariant> RowStore::rowValues(int row) const
{
    std::vector<QVariant> values;
    values.reserve(columns_.size());
    for (int c = 0; c < columnCount(); ++c)
        values.push_back(value(row, c));
    return values;
}

std::uint32_t RowStore::newPhysicalRow()
{
    // Physical indices only grow, and none is reused after its row is removed or replaced.
    const std::uint32_t p = physicalRows_++;
    for (auto& c : columns_)
        c->setNull(p, true);
    return p;
}

void RowStore::appendFetched(const Statement& statement)
{
    // Takes a fresh physical row, so a null source value, or a column the statement lacks, needs
    // no write.
    const std::uint32_t p = newPhysicalRow();
    const unsigned char* row = statement.rowBuffer();
    const size_t fetched = std::min(columns_.size(), size_t(statement.columnCount()));
    for (size_t i = 0; i < fetched; ++i) {
        ColumnData& c = *columns_[i];
        const Column& src = statement.column(int(i));
        if (detail::isNullAt(src, row))
            continue;
        c.setNull(p, false);
        unsigned char* s = c.cells.at(p);
        switch (c.type) {
        // physicalRows_ already counts p here, so a widening copy reaches every earlier row.
        case FieldType::Integer: c.putInteger(p, detail::integerAt(src, row), physicalRows_); break;
        case FieldType::Double: put<double>(s, detail::doubleAt(src, row)); break;
        case FieldType::Date:
        // Copies the message's raw ISC bytes, the same form that value() and julianDay decode.
        case FieldType::Time: std::memcpy(s, row + src.offset, 4); break;
        case FieldType::Timestamp: std::memcpy(s, row + src.offset, 8); break;
        case FieldType::Boolean: *s = row[src.offset] ? 1 : 0; break;
        case FieldType::Text:
        case FieldType::Binary:
            if (src.isBlob) {
                // Each blob is read from the server while the statement's row is current, one read
                // per row.
                const QByteArray blob = statement.readBlob(int(i));
                put<std::uint32_t>(s, c.arena.add({blob.constData(), size_t(blob.size())}));
            } else {
                put<std::uint32_t>(s, c.arena.add(detail::textAt(src, row)));
            }
            break;
        }
    }
    order_.push_back(p);
}

// The reference points into this column's own arena, so it only means something to setText on the
// same column.
RowStore::TextRef RowStore::shareText(int column, std::string_view utf8)
{
    return columns_[size_t(column)]->arena.add(utf8);
}

void RowStore::setText(int row, int column, TextRef text)
{
    ColumnData& c = *columns_[size_t(column)];
    const std::uint32_t p = order_[size_t(row)];
    c.setNull(p, false);
    // Overwrites the row's current cell in place, unlike setRow; an earlier text's bytes stay in
    // the arena.
    put<std::uint32_t>(c.cells.at(p), text);
}

void RowStore::setInteger(int row, int column, qint64 value)
{
    ColumnData& c = *columns_[size_t(column)];
    const std::uint32_t p = order_[size_t(row)];
    c.setNull(p, false);
    // Also writes in place, and a value too wide for the column widens it for every row.
    c.putInteger(p, value, physicalRows_);
}

void RowStore::clearColumn(int column)
{
    ColumnData& c = *columns_[size_t(column)];
    // Sets every bit, one word per 64 physical rows: 100 rows give 2 words. The cells keep their
    // bytes but are no longer read.
    c.nullBits.assign((physicalRows_ + 63) / 64, ~std::uint64_t(0));
}

void RowStore::store(std::uint32_t p, int column, const QVariant& v)
{
    ColumnData& c = *columns_[size_t(column)];
    // A null QVariant only sets the bit, and the cell keeps whatever it held.
    c.setNull(p, v.isNull());
    if (v.isNull())
        return;
    unsigned char* s = c.cells.at(p);
    switch (c.type) {
    // Values are converted through QVariant, so for Integer a text that does not parse stores 0.
    case FieldType::Integer: c.putInteger(p, v.toLongLong(), physicalRows_); break;
    case FieldType::Double: put<double>(s, v.toDouble()); break;
    case FieldType::Date: put<ISC_DATE>(s, detail::encodeDate(v.toDate())); break;
    case FieldType::Time: put<ISC_TIME>(s, detail::encodeTime(v.toTime())); break;
    case FieldType::Timestamp: {
        const QDateTime dt = v.toDateTime();
        put<ISC_TIMESTAMP>(s, ISC_TIMESTAMP{detail::encodeDate(dt.date()), detail::encodeTime(dt.time())});
        break;
    }
    case FieldType::Boolean: *s = v.toBool() ? 1 : 0; break;
    case FieldType::Text: {
        const QByteArray b = v.toString().toUtf8();
        put<std::uint32_t>(s, c.arena.add({b.constData(), size_t(b.size())}));
        break;
    }
    case FieldType::Binary: {
        const QByteArray b = v.toByteArray();
        put<std::uint32_t>(s, c.arena.add({b.constData(), size_t(b.size())}));
        break;
    }
    }
}

void RowStore::insertRow(int position, const std::vector<QVariant>& values)
{
    const std::uint32_t p = newPhysicalRow();
    // Ignores values beyond columnCount, and columns given no value stay null. A position equal to
    // rowCount appends.
    for (int c = 0; c < columnCount() && c < int(values.size()); ++c)
        store(p, c, values[size_t(c)]);
    order_.insert(order_.begin() + position, p);
}

void RowStore::setRow(int position, const std::vector<QVariant>& values)
{
    // A changed row is written afresh; the old arena bytes stay until the store is cleared.
    const std::uint32_t p = newPhysicalRow();
    for (int c = 0; c < columnCount() && c < int(values.size()); ++c)
        store(p, c, values[size_t(c)]);
    // The old physical row is no longer reachable from any position.
    order_[size_t(position)] = p;
}

void RowStore::removeRow(int position)
{
    // Drops only the mapping; the physical row and its bytes stay until clear or reset.
    order_.erase(order_.begin() + position);
}

void RowStore::reorder(const std::vector<int>& positions)
{
    std::vector<std::uint32_t> order;
    order.reserve(positions.size());
    // positions is not checked as a permutation: rowCount becomes positions.size(), and a repeated
    // position shows its row twice.
    for (const int position : positions)
        order.push_back(order_[size_t(position)]);
    order_ = std::move(order);
}

std::vector<qint64> textRanks(const RowStore& rows, int column, const QCollator& collator)
{
    const int n = rows.rowCount();
    std::vector<qint64> ranks(std::size_t(n), NullRank);
    std::unordered_map<std::string_view, int> ids;
    std::vector<std::string_view> distinct;
    std::vector<int> rowIds(std::size_t(n), -1);
    // Gives each distinct text an id, keyed by views into the arena, so equal texts share an id
    // without copying.
    for (int row = 0; row < n; ++row) {
        if (rows.isNull(row, column))
            continue;
        const std::string_view text = rows.utf8(row, column);
        const auto [it, added] = ids.try_emplace(text, int(distinct.size()));
        if (added)
            distinct.push_back(text);
        rowIds[std::size_t(row)] = it->second;
    }
    // Builds one collator sort key per distinct text, however many rows show it.
    std::vector<QCollatorSortKey> collated;
    collated.reserve(distinct.size());
    for (const std::string_view text : distinct)
        collated.push_back(collator.sortKey(QString::fromUtf8(text.data(), qsizetype(text.size()))));
    std::vector<int> order(distinct.size());
    std::iota(order.begin(), order.end(), 0);
    // Ties in collation fall back to byte order, so texts the collator calls equal still get
    // separate, stable ranks.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int byCollation = collated[std::size_t(a)].compare(collated[std::size_t(b)]);
        return byCollation != 0 ? byCollation < 0 : distinct[std::size_t(a)] < distinct[std::size_t(b)];
    });
    std::vector<qint64> rankOf(distinct.size());
    // A text's rank is its place in the sorted list. For rows "b", "A", "b", null, with "A"
    // sorting first, the ranks are 1, 0, 1, NullRank.
    for (std::size_t position = 0; position < order.size(); ++position)
        rankOf[std::size_t(order[position])] = qint64(position);
    for (int row = 0; row < n; ++row)
        if (rowIds[std::size_t(row)] >= 0)
            ranks[std::size_t(row)] = rankOf[std::size_t(rowIds[std::size_t(row)])];
    return ranks;
}

std::size_t RowStore::memoryBytes() const
{
    // Counts capacities, so the total includes space allocated but not yet filled.
    std::size_t total = order_.capacity() * sizeof(std::uint32_t);
    for (const auto& c : columns_)
        total += c->cells.bytes() + c->nullBits.capacity() * sizeof(std::uint64_t) + c->arena.bytes();
    return total;
}

} // namespace fb
