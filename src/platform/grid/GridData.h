#pragma once
#include "GridColumn.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fb { class Dataset; }

namespace grid {

// The debit/credit mark of an icon column.
enum class BalanceKind { Neutral, Debit, Credit };

// The Turkish-folded texts of consecutive rows, as UTF-8 in one buffer.
class FoldedRun
{
public:
    FoldedRun(int firstRow, std::size_t rows, std::size_t bytes);
    void appendUtf8(std::string_view utf8); // folds the next row's text
    void appendText(const QString& text);   // folds the next row's text

    int firstRow() const { return firstRow_; }
    std::string_view at(int row) const
    {
        const std::size_t i = std::size_t(row - firstRow_);
        return {bytes_.get() + offsets_[i], offsets_[i + 1] - offsets_[i]};
    }

private:
    char* room(std::size_t bytes);

    int firstRow_;
    // Not value-initialised: a million rows' worth of zeros would cost as much as the folding.
    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    std::vector<std::uint32_t> offsets_{0};
};

// Every row's folded text of one column, in one run or a few runs folded side by side.
class FoldedColumn
{
public:
    void addRun(FoldedRun run) { runs_.push_back(std::move(run)); }
    std::string_view at(int row) const
    {
        std::size_t r = runs_.size() - 1;
        while (r > 0 && row < runs_[r].firstRow())
            --r;
        return runs_[r].at(row);
    }

private:
    std::vector<FoldedRun> runs_;
};

// The grid's columns bound to a dataset's fields: what each cell shows, sorts by and exports.
// The folded texts and sort keys are built on first use and kept until the rows change.
class GridData
{
public:
    GridData();
    ~GridData();

    void setColumns(std::vector<GridColumn> columns);
    void setDataset(fb::Dataset* dataset);
    // The dataset's rows or fields changed: look the fields up again and drop what was built.
    void reload();

    int rowCount() const;
    int columnCount() const { return int(columns_.size()); }
    const GridColumn& column(int c) const { return columns_[std::size_t(c)]; }
    const std::vector<GridColumn>& columns() const { return columns_; }
    int columnIndex(const QString& id) const; // -1 when missing

    bool isNull(int row, int c) const;
    QString displayText(int row, int c) const;   // as the cell shows it
    // As a group row or a hint names the value: check boxes "Evet"/"Hayır", debit/credit
    // marks "Borç"/"Alacak".
    QString valueText(int row, int c) const;
    bool isChecked(int row, int c) const;
    BalanceKind balanceKind(int row, int c) const;
    qint64 cents(int row, int c) const;          // amounts in kuruş; 0 when null
    QDate date(int row, int c) const;
    // The cell as a spreadsheet should hold it: invalid when empty, else a double, a QDate or
    // a QString (check boxes and debit/credit marks as valueText() names them).
    QVariant exportValue(int row, int c) const;

    // The folded text of every row that the filter row and the typed search look in: as the
    // cell shows it, but amounts without thousands separators ("1417,00", "-1086,00") and
    // check boxes as their "Evet"/"Hayır".
    const FoldedColumn& folded(int c);
    // What a filter typed in the column looks for in folded(c): folded alike, and for amounts
    // with the thousands separators dropped, so "1417", "1.417" and "1417,00" all find
    // 1.417,00 and "-1086" finds -1.086,00.
    std::string filterNeedle(int c, const QString& typed) const;
    // One integer per row whose order is the column's order by value: dates by day, amounts
    // by amount, text by its rank in the Turkish alphabet. Null is lowest.
    const std::vector<qint64>& sortKeys(int c);

private:
    int field(int c) const { return fields_[std::size_t(c)]; }
    QString fieldText(int row, int field) const;
    QString searchText(int row, int c) const;
    void buildFolded(int c);
    void buildSortKeys(int c);
    std::vector<qint64> textRanks(int field) const;

    std::vector<GridColumn> columns_;
    QPointer<fb::Dataset> dataset_;
    std::vector<int> fields_;
    std::vector<std::unique_ptr<FoldedColumn>> folded_;
    std::vector<std::unique_ptr<std::vector<qint64>>> keys_;
};

} // namespace grid
