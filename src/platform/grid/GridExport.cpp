#include "GridExport.h"
#include "DataGrid.h"
#include "GridModel.h"

namespace grid {

namespace {

constexpr int PixelsPerCharacter = 7;

excel::Cell cellOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double: return excel::Cell::fromNumber(value.toDouble());
    case QMetaType::QDate: return excel::Cell::fromDate(value.toDate());
    case QMetaType::QString: return excel::Cell::fromText(value.toString());
    default: return {};
    }
}

} // namespace

excel::Sheet gridSheet(const DataGrid& grid)
{
    std::vector<int> columns;
    excel::Sheet sheet;
    for (const QString& id : grid.shownColumns()) {
        const int c = grid.columnIndex(id);
        const GridColumn& col = grid.column(c);
        columns.push_back(c);
        sheet.columns.append({col.caption, col.kind == ColumnKind::Amount ? excel::Column::Amount : excel::Column::General,
                              std::max(1, grid.columnWidth(id) / PixelsPerCharacter)});
    }
    const std::vector<int>& rows = grid.rowsInOrder();
    const GridData& data = grid.model()->engine().data();
    sheet.rowCount = qsizetype(rows.size());
    sheet.fillRow = [&rows, &data, columns](qsizetype row, QList<excel::Cell>& cells) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            cells[qsizetype(i)] = cellOf(data.exportValue(rows[std::size_t(row)], columns[i]));
    };
    return sheet;
}

} // namespace grid
