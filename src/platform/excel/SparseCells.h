#pragma once

#include "SheetReader.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace excel {

// The cells a sheet holds, as the readers collect them: only the cells present, so a
// single cell far to the right or far down costs what any other cell costs, and memory
// follows the cells in the file rather than the area they span. Rows and columns are
// 1-based. Cells come in any order; finish() sorts them, after which find() answers.
// A later cell at the same place replaces an earlier one.
template <typename Value>
class SparseCells
{
public:
    // Takes a cell, or refuses it (false, refusal() says why) when it lies beyond the
    // columns or the count of cells a sheet may have. A blank cell is not held: it only
    // stretches the sheet's size, and beyond the last column it is formatting, not data.
    bool add(int row, int column, Value value, bool blank)
    {
        if (column > MaxSheetColumns) {
            if (blank)
                return true;
            m_refusal = sheetTooWide(row, column);
            return false;
        }
        m_rowCount = std::max(m_rowCount, row);
        m_columnCount = std::max(m_columnCount, column);
        if (blank)
            return true;
        if (qsizetype(m_cells.size()) >= MaxSheetCells) {
            m_refusal = sheetTooLarge();
            return false;
        }
        m_cells.push_back({key(row, column), std::move(value)});
        return true;
    }

    void finish()
    {
        std::stable_sort(m_cells.begin(), m_cells.end(),
                         [](const Entry &a, const Entry &b) { return a.key < b.key; });
        // Of equal places the last one read stays.
        auto kept = m_cells.begin();
        for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
            if (std::next(it) != m_cells.end() && std::next(it)->key == it->key)
                continue;
            if (kept != it)
                *kept = std::move(*it);
            ++kept;
        }
        m_cells.erase(kept, m_cells.end());
        m_cells.shrink_to_fit();
    }

    const Value *find(int row, int column) const
    {
        const quint64 wanted = key(row, column);
        const auto it = std::lower_bound(m_cells.begin(), m_cells.end(), wanted,
                                         [](const Entry &entry, quint64 k) { return entry.key < k; });
        return it != m_cells.end() && it->key == wanted ? &it->value : nullptr;
    }

    // The last row with a cell for which `accept(value)` holds; 0 when none has one.
    template <typename Accept>
    int lastRow(Accept accept) const
    {
        for (auto it = m_cells.rbegin(); it != m_cells.rend(); ++it) {
            if (accept(it->value))
                return int(it->key >> 32);
        }
        return 0;
    }

    // The last row and column holding a cell, blank ones included.
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    const QString &refusal() const { return m_refusal; }

    void clear()
    {
        m_cells = {};
        m_rowCount = 0;
        m_columnCount = 0;
        m_refusal.clear();
    }

private:
    struct Entry {
        quint64 key; // row in the high half, column in the low: sorts row by row
        Value value;
    };
    static quint64 key(int row, int column) { return quint64(quint32(row)) << 32 | quint32(column); }

    std::vector<Entry> m_cells;
    int m_rowCount = 0;
    int m_columnCount = 0;
    QString m_refusal;
};

} // namespace excel
