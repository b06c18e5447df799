/*
 * Builds a worksheet from a grid as it stands. The header lists the shown columns in order, with a
 * leading label column when the grid is grouped. The row count comes from a snapshot of the
 * engine's fully expanded lines, and `fillRow` fills each sheet row from that snapshot on demand.
 * `fillRow` holds the engine by reference, so the grid's model must outlive any call to it.
 */
#include "GridExport.h"
#include "DataGrid.h"
#include "GridModel.h"

#include <QString>

#include <memory>

using namespace Qt::StringLiterals;

namespace grid {

namespace {

// Pixel widths become character widths by division: a 150 px column gives 21 characters, and
// `std::max(1, …)` keeps a column under 7 px at 1.
constexpr int PixelsPerCharacter = 7;
constexpr int LabelWidthCharacters = 40;

// Doubles, dates and strings keep their kind; a value of any other type gives a
// default-constructed cell.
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
    const GridEngine& engine = grid.model()->engine();
    // A grouped sheet opens with the label column: empty on data rows, so a filter on it for
    // empty cells leaves only the data, and a SUMIF on it sums the data alone.
    const bool grouped = !engine.grouping().empty();
    // Offset of the first data column within `cells`; the label column takes index 0 when grouped.
    const qsizetype first = grouped ? 1 : 0;
    std::vector<int> columns;
    excel::Sheet sheet;
    if (grouped)
        sheet.columns.append({u"Grup"_s, excel::Column::General, LabelWidthCharacters});
    for (const QString& id : grid.shownColumns()) {
        const int c = grid.columnIndex(id);
        const GridColumn& col = grid.column(c);
        columns.push_back(c);
        sheet.columns.append({col.name(), col.kind == ColumnKind::Amount ? excel::Column::Amount : excel::Column::General,
                              std::max(1, grid.columnWidth(id) / PixelsPerCharacter)});
    }
    // Held by shared pointer, so every copy of the callback reads the same snapshot without
    // copying the lines.
    const auto lines = std::make_shared<const std::vector<FlatRow>>(engine.expandedLines());
    sheet.rowCount = qsizetype(lines->size());
    sheet.fillRow = [&engine, lines, columns, first](qsizetype row, QList<excel::Cell>& cells) {
        const FlatRow& line = (*lines)[std::size_t(row)];
        switch (line.kind) {
        case RowKind::Data:
            // `line.ref` is a position in `rows()`, which maps it to the dataset row.
            for (std::size_t i = 0; i < columns.size(); ++i)
                cells[first + qsizetype(i)] =
                    cellOf(engine.data().exportValue(engine.rows()[std::size_t(line.ref)], columns[i]));
            break;
        case RowKind::Group:
            cells[0] = excel::Cell::fromText(engine.groupText(line.ref)).emphasised();
            break;
        case RowKind::Footer:
            cells[0] = excel::Cell::fromText(engine.footerText(line.ref)).emphasised();
            // Only columns with a sum index get a footer cell; the stored sum is divided by 100,
            // so 12345 is written as 123.45.
            for (std::size_t i = 0; i < columns.size(); ++i)
                if (const int k = engine.groups().sumIndex(columns[i]); k >= 0)
                    cells[first + qsizetype(i)] =
                        excel::Cell::fromNumber(double(engine.groups().sum(line.ref, k)) / 100.0).emphasised();
            break;
        }
    };
    return sheet;
}

} // namespace grid
