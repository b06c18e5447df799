/*
 * Binds grid columns to a dataset's fields and turns each cell into what the grid shows, exports,
 * searches and sorts by. Text comes from fieldText and the kind-specific accessors; searchText
 * feeds the folded search texts, and buildSortKeys makes one integer per row. The folded texts and
 * sort keys are cached per column in folded_ and keys_ and built on first request. reload()
 * empties both caches and must run whenever columns, dataset or rows change, or stale caches stay
 * in use.
 */
#include "GridData.h"
#include "TurkishText.h"
#include "text/TurkishCollation.h"

#include "fb/Dataset.h"
#include "fb/Field.h"
#include "text/TextFormat.h"

#include <QLocale>
#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <thread>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace grid {

namespace {

// The lowest qint64, so a null sorts before every real value, including any double passed through
// orderedBits that is not a NaN.
constexpr qint64 NullKey = std::numeric_limits<qint64>::min();
constexpr QChar ThousandsSeparator = u'.';
// Filter needles map this sign to an ASCII hyphen so that it matches the folded cell text.
constexpr QChar MinusSign = QChar(0x2212); // as some keyboards and pasted texts give it

// A double's bits rearranged so that integer order is numeric order.
qint64 orderedBits(double value)
{
    // A negative double has its top bit set, so all its bits are inverted and larger magnitudes
    // come out smaller. A non-negative double gets the top bit set instead, which puts it above
    // every negative one.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const std::uint64_t flipped = (bits >> 63) ? ~bits : bits | (std::uint64_t(1) << 63);
    // Flipping the top bit turns unsigned order into signed order. 1.0 ends as a positive key,
    // -1.0 as a negative one, and -0.0 as -1, just under 0.0's 0.
    return qint64(flipped ^ (std::uint64_t(1) << 63));
}

// From this many rows on, a plain text column is folded in two halves on two threads.
constexpr int RowsWorthTwoThreads = 200000;

// The folded text of rows [begin, end) of a text field, in a buffer sized by a first pass so
// that it is touched once and never moved.
FoldedRun foldRows(const fb::RowStore& rows, int field, int begin, int end)
{
    // The first pass only sums the raw UTF-8 sizes so the buffer can be allocated once.
    std::size_t bytes = 0;
    for (int row = begin; row < end; ++row)
        bytes += rows.utf8(row, field).size();
    // Folding keeps Latin text at its length or shortens it (ı and İ become i); the slack
    // leaves room for the rare letter that grows and for the last row's worst case.
    FoldedRun run(begin, std::size_t(end - begin), bytes + bytes / 4 + 16);
    for (int row = begin; row < end; ++row)
        run.appendUtf8(rows.utf8(row, field));
    return run;
}

} // namespace

// offsets_ already holds its leading 0, so row i spans offsets_[i] to offsets_[i + 1], and rows +
// 1 entries are reserved.
FoldedRun::FoldedRun(int firstRow, std::size_t rows, std::size_t bytes) : firstRow_(firstRow)
{
    offsets_.reserve(rows + 1);
    room(bytes);
}

// Returns space for at least `bytes` bytes past what is used, growing by doubling or to the exact
// need, whichever is larger. It does not advance used_, and the pointer is only valid until the
// next call.
char* FoldedRun::room(std::size_t bytes)
{
    if (used_ + bytes > capacity_) {
        const std::size_t capacity = std::max(capacity_ * 2, used_ + bytes);
        std::unique_ptr<char[]> grown(new char[capacity]);
        // The first allocation has nothing to copy, and bytes_ may still be null.
        if (used_ > 0)
            std::memcpy(grown.get(), bytes_.get(), used_);
        bytes_ = std::move(grown);
        capacity_ = capacity;
    }
    return bytes_.get() + used_;
}

void FoldedRun::appendUtf8(std::string_view utf8)
{
    // Fast path on the raw UTF-8, with room for twice its length. A negative result means it
    // declined the text; nothing it wrote is counted, so the QString path below overwrites it.
    const std::ptrdiff_t written = foldLatinTurkish(utf8, room(2 * utf8.size()));
    if (written < 0) {
        appendText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
        return;
    }
    used_ += std::size_t(written);
    // Offsets are 32-bit, so a run's folded bytes must stay under 4 GiB.
    offsets_.push_back(std::uint32_t(used_));
}

void FoldedRun::appendText(const QString& text)
{
    // The general path goes through QString and foldTurkish for any text the byte fold declines,
    // and for texts made by searchText.
    const QByteArray folded = foldTurkish(text).toUtf8();
    std::copy(folded.begin(), folded.end(), room(std::size_t(folded.size())));
    used_ += std::size_t(folded.size());
    offsets_.push_back(std::uint32_t(used_));
}

GridData::GridData() = default;
GridData::~GridData() = default;

void GridData::setColumns(std::vector<GridColumn> columns)
{
    columns_ = std::move(columns);
    reload();
}

void GridData::setDataset(fb::Dataset* dataset)
{
    dataset_ = dataset;
    reload();
}

void GridData::reload()
{
    // Columns whose field is not resolved keep -1, which isNull treats as null.
    fields_.assign(columns_.size(), -1);
    if (dataset_) {
        for (std::size_t c = 0; c < columns_.size(); ++c)
            fields_[c] = dataset_->fieldIndex(columns_[c].field);
    }
    // Clearing and then resizing leaves a null cache entry per column, so folded() and sortKeys()
    // rebuild each on its next use.
    folded_.clear();
    folded_.resize(columns_.size());
    keys_.clear();
    keys_.resize(columns_.size());
}

int GridData::rowCount() const
{
    // dataset_ is a QPointer, so a destroyed dataset reads as no rows.
    return dataset_ ? dataset_->rowCount() : 0;
}

int GridData::columnIndex(const QString& id) const
{
    for (std::size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].id == id)
            return int(c);
    return -1;
}

bool GridData::isNull(int row, int c) const
{
    const int f = field(c);
    // An unbound column counts as null, so the accessors below return before reaching dataset_.
    return f < 0 || dataset_->rows().isNull(row, f);
}

QString GridData::fieldText(int row, int f) const
{
    const fb::RowStore& rows = dataset_->rows();
    switch (rows.type(f)) {
    case fb::FieldType::Text: return rows.text(row, f);
    // The integer carries -scale decimal places, so a field of scale -2 is printed with two.
    case fb::FieldType::Integer: return platform::formatFixed(rows.integer(row, f), -rows.scale(f));
    case fb::FieldType::Double: return QLocale(QLocale::Turkish).toString(rows.real(row, f), 'g', 15);
    case fb::FieldType::Date: return platform::formatDate(QDate::fromJulianDay(rows.julianDay(row, f)));
    case fb::FieldType::Time: return platform::formatTime(rows.value(row, f).toTime());
    case fb::FieldType::Timestamp: {
        const QDateTime at = rows.value(row, f).toDateTime();
        return platform::formatDate(at.date()) + u' ' + platform::formatTime(at.time());
    }
    // The text spellings match the "True" that isChecked compares text fields against.
    case fb::FieldType::Boolean: return rows.integer(row, f) ? u"True"_s : u"False"_s;
    case fb::FieldType::Binary: return {};
    }
    return {};
}

QString GridData::displayText(int row, int c) const
{
    if (isNull(row, c))
        return {};
    switch (column(c).kind) {
    // The cell shows amounts with formatMoneySigned, while valueText uses formatMoney.
    case ColumnKind::Amount: return platform::formatMoneySigned(cents(row, c));
    case ColumnKind::Date: return platform::formatDate(date(row, c));
    case ColumnKind::CheckBox:
    case ColumnKind::Icon: return {};
    case ColumnKind::Text: break;
    }
    return fieldText(row, field(c));
}

QString GridData::valueText(int row, int c) const
{
    if (isNull(row, c))
        return {};
    switch (column(c).kind) {
    case ColumnKind::Amount: return platform::formatMoney(cents(row, c));
    case ColumnKind::CheckBox: return isChecked(row, c) ? u"Evet"_s : u"Hayır"_s;
    case ColumnKind::Icon: {
        const BalanceKind kind = balanceKind(row, c);
        // Codes other than debit and credit name nothing, so such group rows and hints show an
        // empty value.
        return kind == BalanceKind::Debit ? u"Borç"_s : kind == BalanceKind::Credit ? u"Alacak"_s : QString();
    }
    default: return displayText(row, c);
    }
}

bool GridData::isChecked(int row, int c) const
{
    if (isNull(row, c))
        return false;
    const fb::RowStore& rows = dataset_->rows();
    const int f = field(c);
    if (rows.type(f) == fb::FieldType::Text)
        return rows.utf8(row, f) == "True";
    return rows.integer(row, f) != 0;
}

BalanceKind GridData::balanceKind(int row, int c) const
{
    if (isNull(row, c))
        return BalanceKind::Neutral;
    const fb::RowStore& rows = dataset_->rows();
    const int f = field(c);
    // Text that does not parse as an integer gives 0, which maps to Neutral, like any code other
    // than 1 or 2.
    const qint64 code = rows.type(f) == fb::FieldType::Text ? rows.text(row, f).trimmed().toLongLong()
                                                            : rows.integer(row, f);
    return code == 1 ? BalanceKind::Debit : code == 2 ? BalanceKind::Credit : BalanceKind::Neutral;
}

qint64 GridData::cents(int row, int c) const
{
    if (isNull(row, c))
        return 0;
    const fb::RowStore& rows = dataset_->rows();
    const int f = field(c);
    switch (rows.type(f)) {
    // The integer is moved from the field's own scale to hundredths, so a scale -2 field passes
    // through unchanged.
    case fb::FieldType::Integer: return fb::rescale(rows.integer(row, f), rows.scale(f), -2);
    case fb::FieldType::Double: return std::llround(rows.real(row, f) * 100);
    // Text is read in Turkish notation, with a comma as decimal mark. Unparsable text reads as 0.
    case fb::FieldType::Text: return std::llround(QLocale(QLocale::Turkish).toDouble(rows.text(row, f)) * 100);
    default: return 0;
    }
}

QDate GridData::date(int row, int c) const
{
    if (isNull(row, c))
        return {};
    const fb::RowStore& rows = dataset_->rows();
    const int f = field(c);
    switch (rows.type(f)) {
    case fb::FieldType::Date:
    case fb::FieldType::Timestamp: return QDate::fromJulianDay(rows.julianDay(row, f));
    case fb::FieldType::Text: return platform::parseDate(rows.text(row, f));
    default: return {};
    }
}

QVariant GridData::exportValue(int row, int c) const
{
    if (isNull(row, c))
        return {};
    const fb::FieldType type = dataset_->rows().type(field(c));
    switch (column(c).kind) {
    case ColumnKind::Amount: return double(cents(row, c)) / 100.0;
    case ColumnKind::Date: return date(row, c);
    case ColumnKind::CheckBox:
    case ColumnKind::Icon: return valueText(row, c);
    case ColumnKind::Text: break;
    }
    switch (type) {
    case fb::FieldType::Integer:
    case fb::FieldType::Double: return dataset_->rows().real(row, field(c));
    case fb::FieldType::Date: return date(row, c);
    default: return fieldText(row, field(c));
    }
}

QString GridData::searchText(int row, int c) const
{
    switch (column(c).kind) {
    // Two decimals with the thousands dots removed, so -108600 kuruş becomes "-1086,00" as the
    // filter needle expects.
    case ColumnKind::Amount: return isNull(row, c) ? QString() : platform::formatFixed(cents(row, c), 2).remove(ThousandsSeparator);
    case ColumnKind::CheckBox: return valueText(row, c);
    default: return displayText(row, c);
    }
}

std::string GridData::filterNeedle(int c, const QString& typed) const
{
    if (column(c).kind != ColumnKind::Amount)
        return foldedTurkishUtf8(typed);
    QString plain = typed;
    plain.remove(ThousandsSeparator).replace(MinusSign, u'-');
    return foldedTurkishUtf8(plain);
}

const FoldedColumn& GridData::folded(int c)
{
    // Built on first use and cached until reload(). That is why this accessor is not const.
    if (!folded_[std::size_t(c)])
        buildFolded(c);
    return *folded_[std::size_t(c)];
}

void GridData::buildFolded(int c)
{
    auto folded = std::make_unique<FoldedColumn>();
    const int n = rowCount();
    const int f = field(c);
    // Only raw text fields of Text columns can be folded straight from their UTF-8. Every other
    // column is folded from searchText, so amounts and check boxes are searched as the header
    // describes.
    const bool plainText = f >= 0 && column(c).kind == ColumnKind::Text
                           && dataset_->rows().type(f) == fb::FieldType::Text;
    if (plainText && n >= RowsWorthTwoThreads) {
        // The first typed character waits for this; with two cores free, two halves at once
        // take half the time. The rows are only read.
        std::optional<FoldedRun> secondHalf;
        // The worker folds the upper half while this thread folds the lower half. The captured
        // references live until join() below.
        std::thread worker([&] { secondHalf.emplace(foldRows(dataset_->rows(), f, n / 2, n)); });
        folded->addRun(foldRows(dataset_->rows(), f, 0, n / 2));
        worker.join();
        // Runs are added in ascending firstRow order, which FoldedColumn::at relies on when it
        // searches them from the last one back.
        folded->addRun(std::move(*secondHalf));
    } else if (plainText) {
        folded->addRun(foldRows(dataset_->rows(), f, 0, n));
    } else {
        // About 12 bytes per row is only a starting size; room() grows the buffer if the texts are
        // longer.
        FoldedRun run(0, std::size_t(n), std::size_t(n) * 12);
        for (int row = 0; row < n; ++row)
            run.appendText(searchText(row, c));
        folded->addRun(std::move(run));
    }
    folded_[std::size_t(c)] = std::move(folded);
}

const std::vector<qint64>& GridData::sortKeys(int c)
{
    if (!keys_[std::size_t(c)])
        buildSortKeys(c);
    return *keys_[std::size_t(c)];
}

void GridData::buildSortKeys(int c)
{
    const int n = rowCount();
    const int f = field(c);
    auto keys = std::make_unique<std::vector<qint64>>();
    if (f < 0) {
        // A column without a field sorts every row as null.
        keys->assign(std::size_t(n), NullKey);
        keys_[std::size_t(c)] = std::move(keys);
        return;
    }
    const fb::RowStore& rows = dataset_->rows();
    const fb::FieldType type = rows.type(f);
    // Text Date columns are parsed into day numbers below; other text columns take collation
    // ranks.
    if (type == fb::FieldType::Text && column(c).kind != ColumnKind::Date) {
        *keys = textRanks(f);
    } else {
        keys->resize(std::size_t(n));
        for (int row = 0; row < n; ++row) {
            qint64 key = NullKey;
            if (!rows.isNull(row, f)) {
                switch (type) {
                case fb::FieldType::Integer:
                case fb::FieldType::Boolean: key = rows.integer(row, f); break;
                case fb::FieldType::Double: key = orderedBits(rows.real(row, f)); break;
                case fb::FieldType::Date: key = rows.julianDay(row, f); break;
                case fb::FieldType::Time: key = rows.value(row, f).toTime().msecsSinceStartOfDay(); break;
                case fb::FieldType::Timestamp: key = rows.value(row, f).toDateTime().toMSecsSinceEpoch(); break;
                // Text that does not parse as a date sorts with the nulls.
                case fb::FieldType::Text: key = date(row, c).isValid() ? date(row, c).toJulianDay() : NullKey; break;
                default: key = NullKey; break;
                }
            }
            (*keys)[std::size_t(row)] = key;
        }
    }
    keys_[std::size_t(c)] = std::move(keys);
}

// A row's key is its text's place in the Turkish order.
std::vector<qint64> GridData::textRanks(int f) const
{
    // fb::textRanks gives nulls NullRank; this keeps them equal to NullKey, the lowest key of
    // every other column type.
    static_assert(fb::NullRank == NullKey);
    return fb::textRanks(dataset_->rows(), f, platform::turkishCollator());
}

} // namespace grid
