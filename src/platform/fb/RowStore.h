#pragma once
#include "Column.h"

#include <QString>
#include <QVariant>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

class QCollator;

namespace fb {

class Statement;

// The rows of a dataset, held by column in compact form so that a million rows fit easily:
// fixed-size values at their SQL width, texts as UTF-8 in a per-column arena, nulls as bits.
// Rows are addressed by position; positions map to physical rows, so inserting and
// removing a row moves four bytes a row, not the values.
class RowStore
{
public:
    struct ColumnSpec {
        FieldType type;
        int scale = 0;
        unsigned width = 0; // bytes of a fixed-size value; 0 picks the type's natural width
    };

    RowStore();
    ~RowStore();
    RowStore(RowStore&&) noexcept;
    RowStore& operator=(RowStore&&) noexcept;

    void reset(const std::vector<ColumnSpec>& columns);
    // Lays the store out for a result's columns.
    void reset(const std::vector<Column>& columns);
    void clear(); // drops the rows, keeps the columns

    int rowCount() const { return int(order_.size()); }
    int columnCount() const { return int(columns_.size()); }
    FieldType type(int column) const;
    int scale(int column) const;

    bool isNull(int row, int column) const;
    qint64 integer(int row, int column) const;   // Integer in units of 10^scale; Boolean as 0/1
    double real(int row, int column) const;
    std::string_view utf8(int row, int column) const; // Text and Binary
    QString text(int row, int column) const;
    qint64 julianDay(int row, int column) const;  // Date and Timestamp
    QVariant value(int row, int column) const;
    std::vector<QVariant> rowValues(int row) const;

    // Appends the current row of a statement into the first columns, which match the
    // statement's; any further columns start null.
    void appendFetched(const Statement& statement);
    // A text kept once in a column and shared by every row that shows it, so that names
    // joined from small tables cost four bytes a row.
    using TextRef = std::uint32_t;
    TextRef shareText(int column, std::string_view utf8);
    // One value of a row, without copying the row.
    void setText(int row, int column, TextRef text);
    void setInteger(int row, int column, qint64 value);
    // Every row's value of the column becomes null.
    void clearColumn(int column);
    void insertRow(int position, const std::vector<QVariant>& values);
    void setRow(int position, const std::vector<QVariant>& values);
    void removeRow(int position);
    // Puts the rows in a new order: the row now at position i is the one that was at
    // `positions[i]`.
    void reorder(const std::vector<int>& positions);

    // Bytes held for the rows (values, arenas, null bits, the position map).
    std::size_t memoryBytes() const;

    static ColumnSpec specOf(const Column& column);

private:
    struct ColumnData;
    std::uint32_t newPhysicalRow();
    void store(std::uint32_t physical, int column, const QVariant& value);

    std::vector<std::unique_ptr<ColumnData>> columns_;
    std::vector<std::uint32_t> order_;
    std::uint32_t physicalRows_ = 0;
};

// Each row's place in the order of a text column by `collator`, nulls lowest (NullRank). Each
// distinct text is collated once; different texts get different ranks even where the collator
// calls them equal, so that two spellings never count as one.
inline constexpr qint64 NullRank = std::numeric_limits<qint64>::min();
std::vector<qint64> textRanks(const RowStore& rows, int column, const QCollator& collator);

} // namespace fb
