#pragma once
#include "Column.h"

#include <functional>
#include <memory>
#include <vector>

namespace fb {

class RowStore;

// Rows that arrive a slice at a time, from a cursor that does work of its own for each row
// (a dataset opened on it shows the first rows while the rest are still coming).
class RowSource
{
public:
    virtual ~RowSource() = default;
    // Runs the query, lays `rows` out for its result and returns the result's columns.
    virtual std::vector<Column> open(RowStore& rows) = 0;
    // Reads up to `count` rows of its cursor and appends those it keeps; false once the
    // cursor has no more.
    virtual bool fetch(RowStore& rows, int count) = 0;
    // When no more rows will be fetched (the last came in, or the loading was stopped): a
    // last pass over those loaded; true when it changed any.
    virtual bool finish(RowStore& rows) { (void)rows; return false; }
};

using RowSourceFactory = std::function<std::unique_ptr<RowSource>()>;

} // namespace fb
