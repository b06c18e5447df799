#include "GridExport.h"
#include "DataGrid.h"
#include "GridModel.h"

#include <memory>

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
    const GridEngine& engine = grid.model()->engine();
    const auto lines = std::make_shared<const std::vector<FlatRow>>(engine.expandedLines());
    sheet.rowCount = qsizetype(lines->size());
    sheet.fillRow = [&engine, lines, columns](qsizetype row, QList<excel::Cell>& cells) {
        const FlatRow& line = (*lines)[std::size_t(row)];
        switch (line.kind) {
        case RowKind::Data:
            for (std::size_t i = 0; i < columns.size(); ++i)
                cells[qsizetype(i)] = cellOf(engine.data().exportValue(engine.rows()[std::size_t(line.ref)], columns[i]));
            break;
        case RowKind::Group:
            if (!cells.isEmpty())
                cells[0] = excel::Cell::fromText(engine.groupText(line.ref));
            break;
        case RowKind::Footer:
            for (std::size_t i = 0; i < columns.size(); ++i)
                if (const int k = engine.groups().sumIndex(columns[i]); k >= 0)
                    cells[qsizetype(i)] = excel::Cell::fromNumber(double(engine.groups().sum(line.ref, k)) / 100.0);
            break;
        }
    };
    return sheet;
}

} // namespace grid
